#include "platform/io/SettingsStore.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/io/AtomicFile.h"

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
    return document.dump(2) + "\n";
}

// Reads the settings document into `values`; false with `reason` when it is not one.
bool ParseValues(const std::string& text, SettingsStore::Values& values, std::string& reason) {
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        reason = "it is not valid JSON";
        return false;
    }
    if (!document.is_object()) {
        reason = "it is not a JSON object";
        return false;
    }
    for (const auto& [section, entries] : document.items()) {
        if (section != "int" && section != "float") {
            reason = "it has an unknown section \"" + section + "\"";
            return false;
        }
        if (!entries.is_object()) {
            reason = "its \"" + section + "\" section is not an object";
            return false;
        }
        for (const auto& [key, value] : entries.items()) {
            if (section == "int") {
                if (!value.is_number_integer() ||
                    value.get<int64_t>() < std::numeric_limits<int>::min() ||
                    value.get<int64_t>() > std::numeric_limits<int>::max()) {
                    reason = "int \"" + key + "\" is not a whole number in range";
                    return false;
                }
                values.ints[key] = value.get<int>();
            } else {
                if (!value.is_number() || !std::isfinite(value.get<double>())) {
                    reason = "float \"" + key + "\" is not a number";
                    return false;
                }
                values.floats[key] = value.get<float>();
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
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        state.writeBlocked = true;
        Log::Error("settings: cannot read " + path +
                   "; progress will not be saved this run so the file is not overwritten (check "
                   "its permissions)");
        return;
    }
    SettingsStore::Values parsed;
    std::string reason;
    if (ParseValues(text.str(), parsed, reason)) {
        state.values = std::move(parsed);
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

bool Persist() {
    StoreState& state = State();
    if (state.memoryOnly) {
        return true;
    }
    if (state.dir.empty() || state.writeBlocked) {
        return false;  // said once when the store was read
    }
    std::string error;
    if (!AtomicFile::Replace(state.dir, kFileName, Serialize(state.values), error)) {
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
    Persist();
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
    Persist();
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
        Persist();
    }
}

void SettingsStore::DeleteAll() {
    EnsureLoaded();
    Values& values = State().values;
    if (values.ints.empty() && values.floats.empty()) {
        return;
    }
    values = {};
    Persist();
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
