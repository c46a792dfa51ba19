#pragma once
// JSON helpers shared by the scene and template loader and the field writer: parsing with
// messages that give line and column, compact float output, and descriptions of values for
// error messages.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// Content JSON keeps the key order of the file (error messages and reports follow it).
using Json = nlohmann::ordered_json;

class JsonText {
  public:
    // Parses `text`. False with `error` = "<label>:<line>:<column>: malformed JSON: ..." on a
    // syntax error or a key given twice in one object.
    static bool Parse(std::string_view text, const std::string& label, Json& out,
                      std::string& error);
    // Reads the whole file at `path`. False with `error` naming the file when it cannot be read.
    static bool ReadFile(const std::string& path, std::string& text, std::string& error);
    // The float as the shortest decimal that reads back as the same float (0.4f gives 0.4).
    static Json Float(float value);
    // A short description of a value for messages: "fast" in quotes, 3.5, true, null,
    // "an array of 2 values", "an object".
    static std::string Describe(const Json& value);
    // The candidate closest to `name` when it is a likely misspelling, else empty.
    static std::string Closest(std::string_view name, const std::vector<std::string>& candidates);
    // The names joined by ", ", at most `limit` of them and then "...".
    static std::string JoinNames(const std::vector<std::string>& names, size_t limit = 12);
};
