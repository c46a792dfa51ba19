#include "platform/io/JsonText.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// Line and column (both from 1) of the byte at `offset`.
void LineAndColumn(std::string_view text, size_t offset, size_t& line, size_t& column) {
    line = 1;
    column = 1;
    offset = std::min(offset, text.size());
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

// Optimal string alignment distance: insertions, deletions, substitutions and swaps of two
// neighbouring letters each cost 1, letter case is ignored.
size_t EditDistance(std::string_view a, std::string_view b) {
    const auto same = [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    };
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) {
        d[i][0] = i;
    }
    for (size_t j = 0; j <= b.size(); ++j) {
        d[0][j] = j;
    }
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                                d[i - 1][j - 1] + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
            if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1])) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

bool JsonText::Parse(std::string_view text, const std::string& label, Json& out,
                     std::string& error) {
    // nlohmann keeps one of two equal keys silently; a second "speed" in one component is
    // almost always a mistake, so the parser callback watches the keys of each open object.
    std::vector<std::set<std::string>> openObjects;
    std::string duplicate;
    const Json::parser_callback_t watchKeys = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                openObjects.emplace_back();
                break;
            case Json::parse_event_t::object_end:
                if (!openObjects.empty()) {
                    openObjects.pop_back();
                }
                break;
            case Json::parse_event_t::key:
                if (!openObjects.empty() &&
                    !openObjects.back().insert(parsed.get<std::string>()).second &&
                    duplicate.empty()) {
                    duplicate = parsed.get<std::string>();
                }
                break;
            default:
                break;
        }
        return true;
    };
    try {
        out = Json::parse(text.begin(), text.end(), watchKeys);
    } catch (const Json::parse_error& e) {
        size_t line = 0;
        size_t column = 0;
        LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0, line, column);
        std::string what = e.what();
        // Drop nlohmann's own "[json.exception...] parse error at line L, column C: " prefix.
        if (const size_t colon = what.find(": ");
            colon != std::string::npos && what.find("parse error") < colon) {
            what = what.substr(colon + 2);
        }
        error = label + ":" + std::to_string(line) + ":" + std::to_string(column) +
                ": malformed JSON: " + what +
                " (check for a missing comma, quote or bracket just before this point)";
        return false;
    }
    if (!duplicate.empty()) {
        error = label + ": malformed JSON: the key \"" + duplicate +
                "\" appears twice in one object (keep one of them)";
        return false;
    }
    return true;
}

bool JsonText::ReadFile(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be opened (does the file exist?)";
        return false;
    }
    std::stringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    text = content.str();
    return true;
}

Json JsonText::Float(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text) - 1, value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

std::string JsonText::Describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::string: {
            std::string text = value.get<std::string>();
            if (text.size() > 40) {
                text.replace(37, std::string::npos, "...");
            }
            return "\"" + text + "\"";
        }
        case Json::value_t::array:
        case Json::value_t::object: {
            const std::string text = value.dump();
            if (text.size() <= 40) {
                return text;
            }
            if (value.is_object()) {
                return "an object";
            }
            return "an array of " + std::to_string(value.size()) +
                   (value.size() == 1 ? " value" : " values");
        }
        default:
            return value.dump();
    }
}

std::string JsonText::Closest(std::string_view name, const std::vector<std::string>& candidates) {
    std::string best;
    size_t bestDistance = 0;
    for (const std::string& candidate : candidates) {
        const size_t distance = EditDistance(name, candidate);
        if (best.empty() || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    // A misspelling changes a few letters; anything further is a different name.
    const size_t allowed = std::max<size_t>(1, std::min<size_t>(3, name.size() / 3));
    return bestDistance <= allowed ? best : std::string();
}

std::string JsonText::JoinNames(const std::vector<std::string>& names, size_t limit) {
    std::string joined;
    for (size_t i = 0; i < names.size() && i < limit; ++i) {
        joined += (i == 0 ? "" : ", ") + names[i];
    }
    if (names.size() > limit) {
        joined += ", ...";
    }
    return joined.empty() ? "none" : joined;
}
