#pragma once
// Replaces a small file so that a crash, a power cut or a full disk never leaves it torn: the
// new contents go to a temporary file in the same folder, are flushed and read back, the
// temporary file is renamed over the old one, and the folder is flushed. The new file keeps the
// old one's permissions, and a read-only file is not replaced. Used by the settings store.
#include <cstddef>
#include <functional>
#include <string>

class AtomicFile {
  public:
    // Asked before each rename with the file's path: true lets the write finish, false fails it
    // there, as a crash at that moment would leave the disk. The crash tests use it to cut a run
    // between saves; empty (every write finishes) by default and after an engine reset.
    using RenameGate = std::function<bool(const std::string& path)>;
    static void SetRenameGate(RenameGate gate);

    // What a replace works in: the paths and the read-back copy. Kept from one replace of a file
    // to the next, with room made ahead (KeepRoom), a replace takes no memory.
    struct Room {
        std::string path;
        std::string tempPath;
        std::string readBack;
    };
    // Makes room in `room` for replacing dir/fileName with a text of up to `textSize` bytes.
    static void KeepRoom(Room& room, const std::string& dir, const std::string& fileName,
                         size_t textSize);

    // Makes `dir` (and its parents) if needed and replaces dir/fileName with `text`. False with
    // `error` saying what failed; the old file is then untouched and no temporary file is left.
    static bool Replace(const std::string& dir, const std::string& fileName,
                        const std::string& text, std::string& error);
    // The same, working in `room`.
    static bool Replace(const std::string& dir, const std::string& fileName,
                        const std::string& text, std::string& error, Room& room);
    // The name prefix of the temporary files for `fileName` ("settings.json.tmp-"); any such
    // file found later is the leftover of a write that was cut short.
    static std::string TempPrefix(const std::string& fileName);
    static constexpr const char* kTempSuffix = ".tmp-";
};
