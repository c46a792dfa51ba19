#include "platform/io/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/EngineContext.h"
#include "platform/io/BrowserStorage.h"

namespace fs = std::filesystem;

namespace {

AtomicFile::RenameGate& Gate() {
    static AtomicFile::RenameGate gate;
    return gate;
}

[[maybe_unused]] const bool kResetHooked = EngineContext::AddResetHook([] { Gate() = {}; });

std::string ErrnoText() {
    return std::strerror(errno);
}

bool WriteAll(int fd, const std::string& text) {
    size_t written = 0;
    // One write may take only part of the data, so the rest is sent from where it stopped. An
    // interrupted call is repeated; other errors leave errno for the caller.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

// Reads the file back (into `back`) to check that what reached it is exactly `text`.
bool ReadsBackAs(int fd, const std::string& text, std::string& back) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return false;
    }
    if (static_cast<size_t>(info.st_size) != text.size()) {
        errno = EIO;
        return false;
    }
    back.assign(text.size(), '\0');
    size_t done = 0;
    while (done < back.size()) {
        const ssize_t n =
            ::pread(fd, back.data() + done, back.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            errno = n == 0 ? EIO : errno;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (back != text) {
        errno = EIO;
        return false;
    }
    return true;
}

// The name pattern of a temporary file beside `path`, for mkstemp.
void TempPattern(const std::string& path, std::string& tempPath) {
    tempPath.assign(path).append(AtomicFile::kTempSuffix).append("XXXXXX");
}

// Writes `text` to a new temporary file beside `path` (named in `room.tempPath`), with the old
// file's permissions when `old` is given, flushed, read back and closed. False with `error` when
// a step failed; no temporary file is left then.
bool WriteTempFile(const std::string& dir, const struct stat* old, const std::string& text,
                   AtomicFile::Room& room, std::string& error) {
    std::string& tempPath = room.tempPath;
    TempPattern(room.path, tempPath);
    const int fd = ::mkstemp(tempPath.data());
    if (fd < 0) {
        error = "cannot create a file in " + dir + " (" + ErrnoText() + ")";
        return false;
    }
    const auto fail = [&](const std::string& what) {
        error = what + " " + tempPath + " (" + ErrnoText() + ")";
        ::close(fd);
        ::unlink(tempPath.c_str());
        return false;
    };
    // The new file keeps the old one's permissions (a new one stays private to its owner).
    if (old != nullptr && ::fchmod(fd, old->st_mode & 07777) != 0) {
        return fail("cannot set the permissions of");
    }
    if (!WriteAll(fd, text)) {
        return fail("cannot write");
    }
    if (::fsync(fd) != 0) {
        return fail("cannot flush");
    }
    if (!ReadsBackAs(fd, text, room.readBack)) {
        return fail("wrong contents read back from");
    }
    if (::close(fd) != 0) {
        error = "cannot close " + tempPath + " (" + ErrnoText() + ")";
        ::unlink(tempPath.c_str());
        return false;
    }
    return true;
}

// Renames the temporary file over `path`, unless the gate cuts the write here. False with
// `error` when it did not happen; the temporary file is removed then.
bool MoveIntoPlace(const std::string& tempPath, const std::string& path, std::string& error) {
    if (Gate() && !Gate()(path)) {
        error = "the write to " + path + " was cut before its rename";
        ::unlink(tempPath.c_str());
        return false;
    }
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        error = "cannot rename " + tempPath + " to " + path + " (" + ErrnoText() + ")";
        ::unlink(tempPath.c_str());
        return false;
    }
    return true;
}

// The rename is only durable once the folder entry itself reaches the disk.
bool FlushFolder(const std::string& dir, std::string& error) {
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0 || ::fsync(dirFd) != 0) {
        error = "saved, but cannot flush the folder " + dir + " (" + ErrnoText() + ")";
        if (dirFd >= 0) {
            ::close(dirFd);
        }
        return false;
    }
    ::close(dirFd);
    return true;
}

// Makes `dir` and its parents unless it is a folder already.
bool MakeFolder(const std::string& dir, std::string& error) {
    struct stat info {};
    if (::stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        return true;
    }
    // The usual first save: only the game's own folder is missing.
    if (::mkdir(dir.c_str(), 0777) == 0) {
        return true;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot create the folder " + dir + " (" + ec.message() + ")";
        return false;
    }
    return true;
}

}  // namespace

void AtomicFile::KeepRoom(Room& room, const std::string& dir, const std::string& fileName,
                          size_t textSize) {
    room.path.assign(dir).append("/").append(fileName);
    TempPattern(room.path, room.tempPath);
    room.readBack.reserve(textSize);
}

bool AtomicFile::Replace(const std::string& dir, const std::string& fileName,
                         const std::string& text, std::string& error) {
    Room room;
    return Replace(dir, fileName, text, error, room);
}

bool AtomicFile::Replace(const std::string& dir, const std::string& fileName,
                         const std::string& text, std::string& error, Room& room) {
    if (!MakeFolder(dir, error)) {
        return false;
    }
    const std::string& path = room.path.assign(dir).append("/").append(fileName);
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    if (replacing && (old.st_mode & S_IWUSR) == 0) {
        error = path + " is read-only (make it writable to replace it)";
        return false;
    }
    if (!WriteTempFile(dir, replacing ? &old : nullptr, text, room, error) ||
        !MoveIntoPlace(room.tempPath, path, error) || !FlushFolder(dir, error)) {
        return false;
    }
    BrowserStorage::Persist();
    return true;
}

void AtomicFile::SetRenameGate(RenameGate gate) {
    Gate() = std::move(gate);
}

std::string AtomicFile::TempPrefix(const std::string& fileName) {
    // Built from the same suffix as in Replace, so the two must change together.
    return fileName + kTempSuffix;
}
