#include "platform/io/SettingsSaver.h"

#include <sys/stat.h>

#include "platform/io/SettingsDocument.h"
#include "platform/io/SettingsFolder.h"

namespace {

constexpr const char* kFileName = SettingsFolder::kFileName;

// Whether `path` is a link, whose target a save replaces (SettingsFolder::SaveTarget).
bool IsLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

void SettingsSaver::KeepRoom(const SettingsStore::Values& values, const std::string& dir,
                             std::string_view key) {
    // The entry's line takes the key (each character escaped at most), its indent, quotes, the
    // number and the line's end. Twice the whole, so that numbers growing by a digit or two later
    // find room too.
    SettingsDocument::SerializeInto(values, text_);
    const size_t room = 2 * (text_.size() + 2 * key.size() + 32);
    text_.reserve(room);
    AtomicFile::KeepRoom(file_, dir, kFileName, room);
}

bool SettingsSaver::Save(const SettingsStore::Values& values, const std::string& dir,
                         std::string& error) {
    SettingsDocument::SerializeInto(values, text_);
    if (text_.size() > kMaxFileBytes) {
        error = "the settings would take " + std::to_string(text_.size()) +
                " bytes, more than the " + std::to_string(kMaxFileBytes) + " a settings file may";
        return false;
    }
    if (!IsLink(file_.path.assign(dir).append("/").append(kFileName))) {
        return AtomicFile::Replace(dir, kFileName, text_, error, file_);
    }
    std::string targetDir;
    std::string targetName;
    return SettingsFolder::SaveTarget(dir, targetDir, targetName, error) &&
           AtomicFile::Replace(targetDir, targetName, text_, error, file_);
}
