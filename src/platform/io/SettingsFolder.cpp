#include "platform/io/SettingsFolder.h"

#include <cstdlib>
#include <ctime>

#include "platform/io/AtomicFile.h"

namespace fs = std::filesystem;

std::string SettingsFolder::DefaultDir() {
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::string(xdg) + "/stairblade";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return std::string(home) + "/.local/share/stairblade";
    }
    return {};
}

std::string SettingsFolder::CorruptName(const std::string& dir) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
    const std::string base = dir + "/" + kFileName + ".corrupt-" + stamp;
    std::string candidate = base;
    std::error_code ignored;
    for (int n = 1; fs::exists(candidate, ignored); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

// A copy kept aside is written as a save is, so a cut one leaves a temporary file too (its
// original is still on disk, or already kept).
void SettingsFolder::RemoveStaleTemps(const std::string& dir) {
    const std::string savePrefix = AtomicFile::TempPrefix(kFileName);
    const std::string copyPrefix = std::string(kFileName) + ".corrupt-";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        const bool cutCopy = name.rfind(copyPrefix, 0) == 0 &&
                             name.find(AtomicFile::TempPrefix("")) != std::string::npos;
        if (name.rfind(savePrefix, 0) == 0 || cutCopy) {
            fs::remove(entry.path(), ec);
        }
    }
}

// A settings.json that is a link (to a synced folder, say) stays one: its target is replaced.
bool SettingsFolder::SaveTarget(const std::string& dir, std::string& targetDir,
                                std::string& targetName, std::string& error) {
    targetDir = dir;
    targetName = kFileName;
    std::error_code ec;
    const fs::path path = fs::path(dir) / kFileName;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) {
        return true;
    }
    fs::path target;
    if (!LinkTarget(path, target, error)) {
        return false;
    }
    targetDir = target.parent_path().string();
    targetName = target.filename().string();
    return true;
}

// The file a chain of links ends at, each link's relative target read from its own folder. A
// link may point at a file that is not there yet (the first save makes it), but not into a folder
// that is missing: that folder may be an unmounted drive, where nothing should be written.
bool SettingsFolder::LinkTarget(const fs::path& link, fs::path& target, std::string& error) {
    constexpr int kMaxLinks = 40;  // as the kernel allows
    fs::path at = link;
    std::error_code ec;
    for (int hop = 0; fs::is_symlink(fs::symlink_status(at, ec)); ++hop) {
        const fs::path next = fs::read_symlink(at, ec);
        if (ec || hop == kMaxLinks) {
            error = "cannot follow the link " + at.string() + " (" +
                    (ec ? ec.message() : std::string("too many links")) + ")";
            return false;
        }
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    if (!fs::is_directory(at.parent_path(), ec)) {
        error = "the link " + link.string() + " points into " + at.parent_path().string() +
                ", which is not a folder here";
        return false;
    }
    target = at;
    return true;
}
