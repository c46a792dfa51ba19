#include "platform/io/SettingsStore.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>

#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/JsonText.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "settings.json";

struct StoreState {
    bool loaded = false;
    bool memoryOnly = false;
    bool dirChosen = false;
    // Set when a file exists that we could neither read nor move aside: saving would overwrite
    // it, so nothing is saved this run.
    bool writeBlocked = false;
    std::string dir;
    SettingsStore::Values values;
    // Open batches, and whether a change waits for the outermost one to end.
    int batches = 0;
    bool changedInBatch = false;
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
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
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

// Temporary files left by a write that was cut short never hold the last good values.
void RemoveStaleTemps(const std::string& dir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().filename().string().rfind(AtomicFile::TempPrefix(kFileName), 0) == 0) {
            fs::remove(entry.path(), ec);
        }
    }
}

bool Persist();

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
        if (dropped.empty()) {
            return;
        }
        for (const std::string& line : dropped) {
            Log::Error("settings: " + path + ": " + line);
        }
        // The next save writes only what was read; the original stays on disk beside it.
        const std::string aside = CorruptName(state.dir);
        fs::copy_file(path, aside, ec);
        if (ec) {
            state.writeBlocked = true;
            Log::Error("settings: could not keep a copy of " + path + " (" + ec.message() +
                       "); nothing will be saved this run so the left-out entries are not lost");
            return;
        }
        Log::Error("settings: kept a copy of the original file as " + aside +
                   "; the values that were read are kept and saved back now");
        // Saved at once, so the next start reads a clean file instead of copying it again.
        Persist();
        return;
    }
    const std::string aside = CorruptName(state.dir);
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

// A value changed: saved now, or when the open batch ends.
void Changed() {
    StoreState& state = State();
    if (state.batches > 0) {
        state.changedInBatch = true;
        return;
    }
    Persist();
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
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        const fs::path target = fs::weakly_canonical(path, ec);
        if (ec) {
            Log::Error("settings: could not save (cannot follow the link " + path.string() + ": " +
                       ec.message() + "); the last saved settings file is kept");
            return false;
        }
        dir = target.parent_path().string();
        name = target.filename().string();
    }
    std::string error;
    if (!AtomicFile::Replace(dir, name, Serialize(state.values), error)) {
        Log::Error("settings: could not save (" + error +
                   "); the last saved settings file is kept");
        return false;
    }
    return true;
}

}  // namespace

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
    Changed();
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
    Changed();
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
        Changed();
    }
}

void SettingsStore::DeleteAll() {
    EnsureLoaded();
    Values& values = State().values;
    if (values.ints.empty() && values.floats.empty()) {
        return;
    }
    values = {};
    Changed();
}

SettingsStore::Batch::Batch() {
    EnsureLoaded();
    ++State().batches;
}

SettingsStore::Batch::~Batch() {
    StoreState& state = State();
    if (--state.batches == 0 && state.changedInBatch) {
        state.changedInBatch = false;
        Persist();
    }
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
