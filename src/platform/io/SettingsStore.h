#pragma once
// The persistent settings store: integer and float values by text key, the player's progress
// ("levelNumber", "coins"). A missing key reads 0. Kept as settings.json in the data folder.
//
// When it saves: every Set or Delete that changes a value writes the file at once (a phone game
// can be killed at any moment); writing a value it already holds costs nothing. Values that
// change together (the coins and the level of a clear, the coins and the blades of a purchase)
// are changed inside one Batch, which saves them in one write, so a crash leaves the old values
// or the new ones, never a mix. Each write goes
// to a temporary file in the same folder, is read back and flushed to disk, then renamed over the
// old file and the folder is flushed, so a crash or a full disk never leaves a torn file. A write
// that fails keeps the last good file and logs one error line; the values stay in memory.
// A file that is not a settings document at all (not JSON, not an object) is moved aside as
// settings.json.corrupt-<time> (never deleted) and the store starts empty with one error line.
// In a readable file, an entry that is wrong (a value of the wrong type or out of range, an
// unknown section, a key given twice) costs only itself: every good value is kept, each bad
// entry gets one error line, a copy of the original is kept aside, and the good values are
// saved back at once. Only a regular file is read (a FIFO is refused, not waited on);
// a settings.json that is a symbolic link stays one, and its target is replaced (never a file
// in a folder that is missing). A save keeps the file's permissions; a read-only file is read but
// never replaced, with one error line.
#include <map>
#include <string>
#include <string_view>

class SettingsStore {
  public:
    struct Values {
        std::map<std::string, int, std::less<>> ints;
        std::map<std::string, float, std::less<>> floats;
    };

    // One change set: while any Batch is alive, Set and Delete change the values in memory only;
    // when the outermost one ends, everything that changed is saved in one write. Batches nest
    // (an operation made of smaller ones saves once). Keep one on the stack of the operation.
    class Batch {
      public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // The value under `key`, or `fallback` when the key is missing or holds the other type.
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    // Stores the value (replacing one of the other type under the same key) and saves.
    static void SetInt(std::string_view key, int value);
    // Makes room for an integer under `key`, so that setting it (a count a level keeps in play)
    // takes no memory, its save included when the values are whole numbers under plain keys.
    // Call as the level is built. A key not held yet is not held until it is set: it is neither
    // read nor saved before, and HasKey stays false.
    static void KeepRoomForInt(std::string_view key);
    // Non-finite values cannot be stored; they are refused with an error line.
    static void SetFloat(std::string_view key, float value);
    static bool HasKey(std::string_view key);
    // Removes the key (of either type) and saves.
    static void DeleteKey(std::string_view key);
    // Removes every key and saves.
    static void DeleteAll();
    // Writes the file now, even when nothing changed. False (with an error line) when it failed.
    static bool Save();
    // Every value held, for run reports.
    static const Values& AllValues();

    // Uses `folder` from now on (the --data-dir option) and reads its settings.json.
    // Call before the first scene loads; calling it again re-reads the file.
    static void SetDataDir(std::string folder);
    // Keeps values in memory only: nothing is read or written (tests, benchmarks). Starts empty.
    static void UseMemoryOnly();
    // Keeps the settings in the player's data folder again (the default), read on first use.
    static void UseDefaultDir();
    // The folder in use: the one set, else $XDG_DATA_HOME/stairblade, else
    // ~/.local/share/stairblade. Empty when memory only or no home folder is known.
    static std::string DataDir();
    // DataDir() + "/settings.json", or empty.
    static std::string FilePath();
};
