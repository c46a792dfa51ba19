#include "platform/io/SettingsStore.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/JsonText.h"
#include "platform/io/SettingsDocument.h"
#include "platform/io/SettingsFolder.h"
#include "platform/io/SettingsSaver.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = SettingsFolder::kFileName;
constexpr uintmax_t kMaxFileBytes = SettingsSaver::kMaxFileBytes;

using IntEntry = decltype(SettingsStore::Values::ints)::node_type;

struct StoreState {
    bool loaded = false;
    bool memoryOnly = false;
    bool dirChosen = false;
    // Set when a file exists that we could neither read nor move aside: saving would overwrite
    // it, so nothing is saved this run.
    bool writeBlocked = false;
    // Open batches, and whether a change waits for the outermost one to end.
    int batchDepth = 0;
    bool batchChanged = false;
    std::string dir;
    SettingsStore::Values values;
    // Entries made ahead for keys not held yet (KeepRoomForInt), each taken by the key's first
    // SetInt.
    std::vector<IntEntry> spareInts;
    SettingsSaver saver;
};

StoreState& State() {
    static StoreState state;
    return state;
}

// Declared early because LoadFromDisk saves a repaired file, while Persist is defined further
// down.
bool Persist();

// Moves a file that cannot be read as settings out of the way, kept, so the run starts empty.
void MoveAside(StoreState& state, const std::string& path, const std::string& reason) {
    const std::string aside = SettingsFolder::CorruptName(state.dir);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        state.writeBlocked = true;
        Log::Error("settings: " + path + " cannot be read as settings (" + reason +
                   ") and could not be moved aside (" + ec.message() +
                   "); starting with empty settings, nothing will be saved this run");
        return;
    }
    Log::Error("settings: " + path + " cannot be read as settings (" + reason + "); kept it as " +
               aside + " and started with empty settings");
}

// After entries were left out of `text`: the next save writes only what was read, so the original
// is kept beside it first. The copy is written as a save is, so a full disk leaves no copy rather
// than a torn one.
void KeepCopyAndSaveBack(StoreState& state, const std::string& path, const std::string& text) {
    const std::string aside = SettingsFolder::CorruptName(state.dir);
    std::string copyError;
    if (!AtomicFile::Replace(state.dir, fs::path(aside).filename().string(), text, copyError)) {
        state.writeBlocked = true;
        Log::Error("settings: could not keep a copy of " + path + " (" + copyError +
                   "); nothing will be saved this run so the left-out entries are not lost");
        return;
    }
    Log::Error("settings: kept a copy of the original file as " + aside +
               "; the values that were read are kept and saved back now");
    // Saved at once, so the next start reads a clean file instead of copying it again.
    Persist();
}

// The text of the settings file at `path`; false when there is none to read: no file, or one
// that was moved aside or refused (said in one error line).
bool ReadSettingsText(StoreState& state, const std::string& path, std::string& text) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        return false;
    }
    if (const uintmax_t size = fs::file_size(path, ec); !ec && size > kMaxFileBytes) {
        MoveAside(state, path,
                  "it holds " + std::to_string(size) + " bytes, more than the " +
                      std::to_string(kMaxFileBytes) + " a settings file may");
        return false;
    }
    std::string readError;
    if (!JsonText::ReadFile(path, text, readError)) {
        state.writeBlocked = true;
        Log::Error("settings: " + readError +
                   "; progress will not be saved this run so the file is not overwritten (check "
                   "its permissions, or move it away)");
        return false;
    }
    return true;
}

// A save the player made read-only is theirs to keep as it is.
void BlockWriteIfReadOnly(StoreState& state, const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!ec && (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
        state.writeBlocked = true;
        Log::Error("settings: " + path +
                   " is read-only; it is read but progress will not be saved this run (make it "
                   "writable to save)");
    }
}

// Takes the values of the file's `text`: all of them, or the good ones of a file with wrong
// entries (the original kept aside), or none of a file that is not settings (moved aside).
void AdoptValues(StoreState& state, const std::string& path, const std::string& text) {
    SettingsStore::Values parsed;
    std::vector<std::string> dropped;
    std::string reason;
    if (!SettingsDocument::Parse(text, path, parsed, dropped, reason)) {
        MoveAside(state, path, reason);
        return;
    }
    state.values = std::move(parsed);
    BlockWriteIfReadOnly(state, path);
    if (dropped.empty()) {
        return;
    }
    for (const std::string& line : dropped) {
        Log::Error("settings: " + path + ": " + line);
    }
    KeepCopyAndSaveBack(state, path, text);
}

void LoadFromDisk(StoreState& state) {
    state.values = {};
    state.writeBlocked = false;
    if (state.memoryOnly) {
        return;
    }
    if (state.dir.empty()) {
        Log::Error(
            "settings: no home folder is known (HOME is not set); progress is kept in memory only "
            "for this run (pass --data-dir to choose a folder)");
        return;
    }
    SettingsFolder::RemoveStaleTemps(state.dir);
    const std::string path = state.dir + "/" + kFileName;
    std::string text;
    if (ReadSettingsText(state, path, text)) {
        AdoptValues(state, path, text);
    }
}

void EnsureLoaded() {
    StoreState& state = State();
    if (state.loaded) {
        return;
    }
    state.loaded = true;
    if (!state.dirChosen && !state.memoryOnly) {
        state.dir = SettingsFolder::DefaultDir();
    }
    LoadFromDisk(state);
}

bool Persist() {
    StoreState& state = State();
    if (state.memoryOnly) {
        return true;
    }
    if (state.dir.empty() || state.writeBlocked) {
        return false;  // said once when the store was read
    }
    std::string error;
    if (!state.saver.Save(state.values, state.dir, error)) {
        Log::Error("settings: could not save (" + error +
                   "); the last saved settings file is kept");
        return false;
    }
    return true;
}

// Holds `value` under `key`, which is not held yet, in the room kept for it if there is some.
void AddInt(StoreState& state, std::string_view key, int value) {
    auto& spares = state.spareInts;
    const auto spare = std::find_if(spares.begin(), spares.end(),
                                    [&](const IntEntry& entry) { return entry.key() == key; });
    if (spare == spares.end()) {
        state.values.ints.emplace(std::string(key), value);
        return;
    }
    spare->mapped() = value;
    state.values.ints.insert(std::move(*spare));
    spares.erase(spare);
}

// A change is saved at once, or when the batch it belongs to ends.
void SaveChange() {
    StoreState& state = State();
    if (state.batchDepth > 0) {
        state.batchChanged = true;
        return;
    }
    Persist();
}

}  // namespace

SettingsStore::Batch::Batch() {
    EnsureLoaded();
    ++State().batchDepth;
}

SettingsStore::Batch::~Batch() {
    StoreState& state = State();
    if (state.batchDepth == 0) {
        return;  // the store was reset while this batch was open; it has nothing left to save
    }
    if (--state.batchDepth == 0 && state.batchChanged) {
        state.batchChanged = false;
        Persist();
    }
}

// Looks only among the ints: a key stored as a float gives the fallback, not a converted number.
int SettingsStore::GetInt(std::string_view key, int fallback) {
    EnsureLoaded();
    const auto& ints = State().values.ints;
    const auto it = ints.find(key);
    return it == ints.end() ? fallback : it->second;
}

float SettingsStore::GetFloat(std::string_view key, float fallback) {
    EnsureLoaded();
    const auto& floats = State().values.floats;
    const auto it = floats.find(key);
    return it == floats.end() ? fallback : it->second;
}

void SettingsStore::SetInt(std::string_view key, int value) {
    EnsureLoaded();
    StoreState& state = State();
    Values& values = state.values;
    const auto it = values.ints.find(key);
    if (it != values.ints.end() && it->second == value) {
        return;
    }
    if (it != values.ints.end()) {
        it->second = value;
    } else {
        AddInt(state, key, value);
    }
    if (const auto other = values.floats.find(key); other != values.floats.end()) {
        values.floats.erase(other);
    }
    SaveChange();
}

void SettingsStore::KeepRoomForInt(std::string_view key) {
    EnsureLoaded();
    StoreState& state = State();
    const bool kept = std::any_of(state.spareInts.begin(), state.spareInts.end(),
                                  [&](const IntEntry& entry) { return entry.key() == key; });
    if (!kept && state.values.ints.find(key) == state.values.ints.end()) {
        decltype(Values::ints) made;
        made.emplace(std::string(key), 0);
        state.spareInts.push_back(made.extract(made.begin()));
    }
    if (!state.memoryOnly && !state.dir.empty()) {
        state.saver.KeepRoom(state.values, state.dir, key);
    }
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    EnsureLoaded();
    if (!std::isfinite(value)) {
        Log::Error("settings: refused to store a non-finite float under \"" + std::string(key) +
                   "\"");
        return;
    }
    Values& values = State().values;
    const auto it = values.floats.find(key);
    if (it != values.floats.end() && it->second == value) {
        return;
    }
    values.floats[std::string(key)] = value;
    if (const auto other = values.ints.find(key); other != values.ints.end()) {
        values.ints.erase(other);
    }
    SaveChange();
}

bool SettingsStore::HasKey(std::string_view key) {
    EnsureLoaded();
    const Values& values = State().values;
    return values.ints.find(key) != values.ints.end() ||
           values.floats.find(key) != values.floats.end();
}

void SettingsStore::DeleteKey(std::string_view key) {
    EnsureLoaded();
    Values& values = State().values;
    bool changed = false;
    if (const auto it = values.ints.find(key); it != values.ints.end()) {
        values.ints.erase(it);
        changed = true;
    }
    if (const auto it = values.floats.find(key); it != values.floats.end()) {
        values.floats.erase(it);
        changed = true;
    }
    if (changed) {
        SaveChange();
    }
}

void SettingsStore::DeleteAll() {
    EnsureLoaded();
    Values& values = State().values;
    if (values.ints.empty() && values.floats.empty()) {
        return;
    }
    values = {};
    SaveChange();
}

// Writes even when nothing has changed, which makes it a way to retry after a failed save. False
// means there is no folder, saving is blocked or the write failed.
bool SettingsStore::Save() {
    EnsureLoaded();
    return Persist();
}

// Hands out the live store, so later sets and deletes show through the reference.
const SettingsStore::Values& SettingsStore::AllValues() {
    EnsureLoaded();
    return State().values;
}

// Reads the new folder at once. Values held in memory are dropped, not carried over to it.
void SettingsStore::SetDataDir(std::string folder) {
    StoreState& state = State();
    state.memoryOnly = false;
    state.dirChosen = true;
    state.dir = std::move(folder);
    // "/data//" becomes "/data", while "/" alone is kept because it would otherwise turn into the
    // empty "no folder" value.
    while (state.dir.size() > 1 && state.dir.back() == '/') {
        state.dir.pop_back();
    }
    state.loaded = true;
    LoadFromDisk(state);
}

void SettingsStore::UseDefaultDir() {
    // Only resets the state; the default folder is worked out and read on the next access.
    State() = StoreState{};
}

void SettingsStore::UseMemoryOnly() {
    StoreState& state = State();
    state.memoryOnly = true;
    state.dirChosen = false;
    state.dir.clear();
    // Marked as loaded so that no later access goes looking for the default folder.
    state.loaded = true;
    // Returns early in this mode, after emptying the values and lifting any save block.
    LoadFromDisk(state);
}

std::string SettingsStore::DataDir() {
    // Asking for the folder can itself trigger the first read of the settings, with its clean-up
    // and log lines.
    EnsureLoaded();
    return State().dir;
}

std::string SettingsStore::FilePath() {
    const std::string dir = DataDir();
    // Stays empty without a folder, so callers do not get "/settings.json" at the file system
    // root.
    return dir.empty() ? std::string() : dir + "/" + kFileName;
}

namespace {
// The context's reset empties the store and keeps it in memory: no reset touches the saves.
[[maybe_unused]] const bool kResetHooked = EngineContext::AddResetHook([] {
    State() = StoreState{};
    // A fresh state alone would read the default folder on the next access.
    SettingsStore::UseMemoryOnly();
});
}  // namespace
