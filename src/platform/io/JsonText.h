#pragma once
// JSON helpers shared by every reader of content and saved files: parsing in linear time with
// messages that give line and column (keys given twice and nesting past kMaxDepth refused, a
// number too big for a double reported like any other mistake), reading only regular files,
// float range checks, compact float output, and bounded descriptions of values for messages.
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// Content JSON keeps the key order of the file (error messages and reports follow it).
using Json = nlohmann::ordered_json;

class JsonText {
  public:
    // Deepest nesting of arrays and objects accepted. Real content stays far below it; deeper
    // text is refused before it is built, so no reader or message recurses without bound.
    static constexpr int kMaxDepth = 256;

    // What Parse does with a key given twice in one object.
    enum class Duplicates { REFUSE, KEEP };

    // Parses `text`. False with `error` = "<label>:<line>:<column>: malformed JSON: ..." on a
    // syntax error, a number out of range, nesting deeper than kMaxDepth, or (REFUSE) a key
    // given twice in one object. With KEEP both entries stay in the object, in file order, for
    // the caller to judge (iterate items(); find() gives the first).
    static bool Parse(std::string_view text, const std::string& label, Json& out,
                      std::string& error, Duplicates duplicates = Duplicates::REFUSE);
    // Reads the whole file at `path`, which must be a regular file (a FIFO or device would block
    // or never end). False with `error` naming the file when it cannot be read.
    static bool ReadFile(const std::string& path, std::string& text, std::string& error);
    // The number as a float: false when `value` is not a number or lies outside the float range
    // (1e39 would become infinity). Values too small for a float read as zero.
    static bool ToFloat(const Json& value, float& out);
    // The number as an int: false unless `value` is written as a whole number (3, not 3.0 or
    // 1e3) from `low` to `high`, so that nothing wraps or is cut on the way (4294967297, 3.7).
    static bool ToInt(const Json& value, int& out, int low = std::numeric_limits<int>::min(),
                      int high = std::numeric_limits<int>::max());
    // The float as the shortest decimal that reads back as the same float (0.4f gives 0.4).
    static Json Float(float value);
    // A short description of a value for messages: "fast" in quotes, 3.5, true, null,
    // [1, 2], "an array of 20 values", "an object". Never longer than about 60 characters.
    static std::string Describe(const Json& value);
    // `text` in double quotes, cut to about its first `limit` bytes (then "...") so that a huge
    // name from a hostile file cannot flood a message.
    static std::string Quote(std::string_view text, size_t limit = 60);
    // `text` when it has at most `limit` bytes, else its start followed by "...", at most `limit`
    // bytes in all. Never cuts a UTF-8 character in two, so the result is still valid text.
    static std::string Cut(std::string_view text, size_t limit);
    // The candidate closest to `name` when it is a likely misspelling, else empty.
    static std::string Closest(std::string_view name, const std::vector<std::string>& candidates);
    // The names joined by ", ", at most `limit` of them and then "...".
    static std::string JoinNames(const std::vector<std::string>& names, size_t limit = 12);
};
