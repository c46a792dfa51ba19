#include "platform/io/SettingsDocument.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/io/JsonText.h"

namespace {

// Reads one int entry; false with `problem` when it does not fit an int.
bool ReadNumber(const Json& value, int& out, std::string& problem) {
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

// Reads one float entry; false with `problem` when it is not a number a float can hold.
bool ReadNumber(const Json& value, float& out, std::string& problem) {
    if (!JsonText::ToFloat(value, out)) {
        problem = JsonText::Describe(value) +
                  (value.is_number() ? " is too large for a float" : " is not a number");
        return false;
    }
    return true;
}

// Reads the entry `key` of the "int" or "float" section, or says in `dropped` why it was left
// out. A key given twice keeps its first value.
template <class Number>
void ReadEntry(const std::string& section, const std::string& key, const Json& value,
               std::map<std::string, Number, std::less<>>& into,
               std::vector<std::string>& dropped) {
    const std::string where = section + " " + JsonText::Quote(key);
    if (into.count(key) > 0) {
        dropped.push_back(where + " is given twice; kept the first value and left out " +
                          JsonText::Describe(value));
        return;
    }
    Number number{};
    std::string problem;
    if (!ReadNumber(value, number, problem)) {
        dropped.push_back(where + ": " + problem + "; it was left out");
        return;
    }
    into.emplace(key, number);
}

// Reads one top-level section into `values`, or says in `dropped` why it was left out.
void ReadSection(const std::string& section, const Json& entries, SettingsStore::Values& values,
                 std::set<std::string, std::less<>>& seenSections,
                 std::vector<std::string>& dropped) {
    const std::string name = JsonText::Quote(section);
    if (section != "int" && section != "float") {
        dropped.push_back("the unknown section " + name +
                          " was left out (the sections are \"int\" and \"float\")");
        return;
    }
    if (!entries.is_object()) {
        dropped.push_back("the section " + name + " is not an object (" +
                          JsonText::Describe(entries) + ") and was left out");
        return;
    }
    if (!seenSections.insert(section).second) {
        dropped.push_back("the section " + name + " is given twice; the entries of both were read");
    }
    for (const auto& [key, value] : entries.items()) {
        if (section == "int") {
            ReadEntry(section, key, value, values.ints, dropped);
        } else {
            ReadEntry(section, key, value, values.floats, dropped);
        }
    }
}

// Keys written as they stand inside quotes, save for a quote or a backslash: the rest (control
// characters, bytes beyond ASCII) are left to the JSON library's escaping and its handling of
// text that is not UTF-8.
bool IsPlainKey(const std::string& key) {
    return std::all_of(key.begin(), key.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

bool WrittenByHand(const SettingsStore::Values& values) {
    return values.floats.empty() &&
           std::all_of(values.ints.begin(), values.ints.end(),
                       [](const auto& entry) { return IsPlainKey(entry.first); });
}

void AppendKey(std::string& text, const std::string& key) {
    text += '"';
    for (const char c : key) {
        if (c == '"' || c == '\\') {
            text += '\\';
        }
        text += c;
    }
    text += "\": ";
}

// The document as the JSON library indents it by two: {"float": {}, "int": {...}}, the keys in
// the order the store holds them (the library's objects keep them in the same order).
void WriteByHand(const SettingsStore::Values& values, std::string& text) {
    text.clear();
    text += "{\n  \"float\": {},\n  \"int\": {";
    bool first = true;
    for (const auto& [key, value] : values.ints) {
        text += first ? "\n    " : ",\n    ";
        first = false;
        AppendKey(text, key);
        char digits[16];
        const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
        text.append(digits, written.ptr);
    }
    text += first ? "}\n}\n" : "\n  }\n}\n";
}

}  // namespace

void SettingsDocument::SerializeInto(const SettingsStore::Values& values, std::string& text) {
    if (WrittenByHand(values)) {
        WriteByHand(values, text);
    } else {
        text = Serialize(values);
    }
}

std::string SettingsDocument::Serialize(const SettingsStore::Values& values) {
    nlohmann::json ints = nlohmann::json::object();
    for (const auto& [key, value] : values.ints) {
        ints[key] = value;
    }
    nlohmann::json floats = nlohmann::json::object();
    for (const auto& [key, value] : values.floats) {
        floats[key] = JsonText::Float(value).get<double>();
    }
    nlohmann::json document = {{"int", ints}, {"float", floats}};
    // Keys from game code are not checked for UTF-8; one that is not must not stop the save.
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool SettingsDocument::Parse(const std::string& text, const std::string& label,
                             SettingsStore::Values& values, std::vector<std::string>& dropped,
                             std::string& reason) {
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
        ReadSection(section, entries, values, seenSections, dropped);
    }
    return true;
}
