#include "platform/io/SettingsStore.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>

#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/EngineContext.h"
#include "platform/core/FloatText.h"
#include "platform/core/Log.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/JsonText.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "settings.json";
// The game's own settings take a few hundred bytes. A file far past that is not one of ours, and
// reading it whole could exhaust the memory of a phone; nothing larger is written either.
constexpr uintmax_t kMaxFileBytes = 1 << 20;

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
};

StoreState& State() {
    static StoreState state;
    return state;
}

std::string DefaultDir() {
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::string(xdg) + "/stairblade";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return std::string(home) + "/.local/share/stairblade";
    }
    return {};
}

// The shortest decimal text that reads back as the same float, as a JSON number, so that 0.4f is
// written "0.4" rather than "0.4000000059604645".
nlohmann::json FloatJson(float value) {
    return std::strtod(FloatText::Shortest(value).c_str(), nullptr);
}

std::string Serialize(const SettingsStore::Values& values) {
    nlohmann::json ints = nlohmann::json::object();
    for (const auto& [key, value] : values.ints) {
        ints[key] = value;
    }
    nlohmann::json floats = nlohmann::json::object();
    for (const auto& [key, value] : values.floats) {
        floats[key] = FloatJson(value);
    }
    nlohmann::json document = {{"int", ints}, {"float", floats}};
    // Keys from game code are not checked for UTF-8; one that is not must not stop the save.
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// Reads one int entry; false with `problem` when it does not fit an int.
bool ReadInt(const Json& value, int& out, std::string& problem) {
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) {
            problem = JsonText::Describe(value) + " is too large for a whole number here";
            return false;
        }
    } else if (!value.is_number_integer()) {
        problem = JsonText::Describe(value) + " is not a whole number";
        return false;
    } else if (value.get<int64_t>() < std::numeric_limits<int>::min() ||
               value.get<int64_t>() > std::numeric_limits<int>::max()) {
        problem = JsonText::Describe(value) + " is out of the range of a whole number here";
        return false;
    }
    out = static_cast<int>(value.get<int64_t>());
    return true;
}

// Reads the settings document into `values`. False with `reason` when the text is not a
// settings document at all; otherwise every entry that reads correctly is kept, and each one
// that does not is left out with a line in `dropped` naming it and what was wrong.
bool ParseValues(const std::string& text, const std::string& label, SettingsStore::Values& values,
                 std::vector<std::string>& dropped, std::string& reason) {
    Json document;
    // Keys given twice are kept here so that each can be judged on its own, not lost.
    if (!JsonText::Parse(text, label, document, reason, JsonText::Duplicates::KEEP)) {
        return false;
    }
    if (!document.is_object()) {
        reason = "it is not a JSON object";
        return false;
    }
    std::set<std::string, std::less<>> seenSections;
    for (const auto& [section, entries] : document.items()) {
        const std::string name = JsonText::Quote(section);
        if (section != "int" && section != "float") {
            dropped.push_back("the unknown section " + name +
                              " was left out (the sections are \"int\" and \"float\")");
            continue;
        }
        if (!entries.is_object()) {
            dropped.push_back("the section " + name + " is not an object (" +
                              JsonText::Describe(entries) + ") and was left out");
            continue;
        }
        if (!seenSections.insert(section).second) {
            dropped.push_back("the section " + name +
                              " is given twice; the entries of both were read");
        }
        const bool isInt = section == "int";
        for (const auto& [key, value] : entries.items()) {
            const std::string where = section + " " + JsonText::Quote(key);
            if (isInt ? values.ints.count(key) > 0 : values.floats.count(key) > 0) {
                dropped.push_back(where + " is given twice; kept the first value and left out " +
                                  JsonText::Describe(value));
                continue;
            }
            std::string problem;
            if (isInt) {
                int number = 0;
                if (!ReadInt(value, number, problem)) {
                    dropped.push_back(where + ": " + problem + "; it was left out");
                    continue;
                }
                values.ints.emplace(key, number);
            } else {
                float number = 0.0f;
                if (!JsonText::ToFloat(value, number)) {
                    dropped.push_back(
                        where + ": " + JsonText::Describe(value) +
                        (value.is_number() ? " is too large for a float" : " is not a number") +
                        "; it was left out");
                    continue;
                }
                values.floats.emplace(key, number);
            }
        }
    }
    return true;
}

std::string CorruptName(const std::string& dir) {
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

// Temporary files left by a write that was cut short never hold the last good values: those of
// a save, and those of a copy kept aside (whose original is still on disk, or already kept).
void RemoveStaleTemps(const std::string& dir) {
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

// The file a chain of links ends at, each link's relative target read from its own folder. A
// link may point at a file that is not there yet (the first save makes it), but not into a folder
// that is missing: that folder may be an unmounted drive, where nothing should be written.
bool LinkTarget(const fs::path& link, fs::path& target, std::string& error) {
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

bool Persist();

// Moves a file that cannot be read as settings out of the way, kept, so the run starts empty.
void MoveAside(StoreState& state, const std::string& path, const std::string& reason) {
    const std::string aside = CorruptName(state.dir);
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
    const std::string aside = CorruptName(state.dir);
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
    RemoveStaleTemps(state.dir);
    const std::string path = state.dir + "/" + kFileName;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        return;
    }
    if (const uintmax_t size = fs::file_size(path, ec); !ec && size > kMaxFileBytes) {
        MoveAside(state, path,
                  "it holds " + std::to_string(size) + " bytes, more than the " +
                      std::to_string(kMaxFileBytes) + " a settings file may");
        return;
    }
    std::string text;
    std::string readError;
    if (!JsonText::ReadFile(path, text, readError)) {
        state.writeBlocked = true;
        Log::Error("settings: " + readError +
                   "; progress will not be saved this run so the file is not overwritten (check "
                   "its permissions, or move it away)");
        return;
    }
    SettingsStore::Values parsed;
    std::vector<std::string> dropped;
    std::string reason;
    if (ParseValues(text, path, parsed, dropped, reason)) {
        state.values = std::move(parsed);
        // A save the player made read-only is theirs to keep as it is.
        const fs::file_status status = fs::status(path, ec);
        if (!ec && (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
            state.writeBlocked = true;
            Log::Error("settings: " + path +
                       " is read-only; it is read but progress will not be saved this run (make it "
                       "writable to save)");
        }
        if (dropped.empty()) {
            return;
        }
        for (const std::string& line : dropped) {
            Log::Error("settings: " + path + ": " + line);
        }
        KeepCopyAndSaveBack(state, path, text);
        return;
    }
    MoveAside(state, path, reason);
}

void EnsureLoaded() {
    StoreState& state = State();
    if (state.loaded) {
        return;
    }
    state.loaded = true;
    if (!state.dirChosen && !state.memoryOnly) {
        state.dir = DefaultDir();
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
    // A settings.json that is a link (to a synced folder, say) stays one: its target is replaced.
    std::string dir = state.dir;
    std::string name = kFileName;
    std::error_code ec;
    const fs::path path = fs::path(state.dir) / kFileName;
    std::string error;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        fs::path target;
        if (!LinkTarget(path, target, error)) {
            Log::Error("settings: could not save (" + error +
                       "); the last saved settings file is kept");
            return false;
        }
        dir = target.parent_path().string();
        name = target.filename().string();
    }
    const std::string text = Serialize(state.values);
    if (text.size() > kMaxFileBytes) {
        Log::Error("settings: could not save (the settings would take " +
                   std::to_string(text.size()) + " bytes, more than the " +
                   std::to_string(kMaxFileBytes) +
                   " a settings file may); the last saved settings file is kept");
        return false;
    }
    if (!AtomicFile::Replace(dir, name, text, error)) {
        Log::Error("settings: could not save (" + error +
                   "); the last saved settings file is kept");
        return false;
    }
    return true;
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
    Values& values = State().values;
    const auto it = values.ints.find(key);
    if (it != values.ints.end() && it->second == value) {
        return;
    }
    values.ints[std::string(key)] = value;
    if (const auto other = values.floats.find(key); other != values.floats.end()) {
        values.floats.erase(other);
    }
    SaveChange();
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

bool SettingsStore::Save() {
    EnsureLoaded();
    return Persist();
}

const SettingsStore::Values& SettingsStore::AllValues() {
    EnsureLoaded();
    return State().values;
}

void SettingsStore::SetDataDir(std::string folder) {
    StoreState& state = State();
    state.memoryOnly = false;
    state.dirChosen = true;
    state.dir = std::move(folder);
    while (state.dir.size() > 1 && state.dir.back() == '/') {
        state.dir.pop_back();
    }
    state.loaded = true;
    LoadFromDisk(state);
}

void SettingsStore::UseDefaultDir() {
    State() = StoreState{};
}

void SettingsStore::UseMemoryOnly() {
    StoreState& state = State();
    state.memoryOnly = true;
    state.dirChosen = false;
    state.dir.clear();
    state.loaded = true;
    LoadFromDisk(state);
}

std::string SettingsStore::DataDir() {
    EnsureLoaded();
    return State().dir;
}

std::string SettingsStore::FilePath() {
    const std::string dir = DataDir();
    return dir.empty() ? std::string() : dir + "/" + kFileName;
}

namespace {
// The context's reset empties the store and keeps it in memory: no reset touches the saves.
[[maybe_unused]] const bool kResetHooked = EngineContext::AddResetHook([] {
    State() = StoreState{};
    SettingsStore::UseMemoryOnly();
});
}  // namespace
