// JsonText, second part: what messages say about values and names (bounded descriptions and
// quotes, the nearest valid name to a misspelt one, lists of names). Parsing, reading files and
// number ranges are in JsonText.cpp.
#include "platform/io/JsonText.h"

#include <algorithm>
#include <cctype>

namespace {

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

// Appends a compact dump of `value` to `out`, stopping once `out` is longer than `limit`, so
// neither the time nor the recursion depends on the value's size.
void BoundedDump(const Json& value, std::string& out, size_t limit) {
    if (out.size() > limit) {
        return;
    }
    switch (value.type()) {
        case Json::value_t::array: {
            out += '[';
            bool first = true;
            for (const Json& element : value) {
                if (out.size() > limit) {
                    return;
                }
                out += first ? "" : ", ";
                first = false;
                BoundedDump(element, out, limit);
            }
            out += ']';
            return;
        }
        case Json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, member] : value.items()) {
                if (out.size() > limit) {
                    return;
                }
                out += first ? "" : ", ";
                first = false;
                out += Json(JsonText::Cut(key, limit)).dump() + ": ";
                BoundedDump(member, out, limit);
            }
            out += '}';
            return;
        }
        case Json::value_t::string:
            out += Json(JsonText::Cut(value.get_ref<const std::string&>(), limit + 4)).dump();
            return;
        default:
            out += value.dump();
            return;
    }
}

}  // namespace

std::string JsonText::Describe(const Json& value) {
    constexpr size_t kLimit = 40;
    if (value.is_string()) {
        return Quote(value.get_ref<const std::string&>(), kLimit);
    }
    std::string text;
    BoundedDump(value, text, kLimit);
    if (text.size() <= kLimit) {
        return text;
    }
    if (value.is_object()) {
        return "an object";
    }
    if (value.is_array()) {
        return "an array of " + std::to_string(value.size()) +
               (value.size() == 1 ? " value" : " values");
    }
    return Cut(text, kLimit);
}

std::string JsonText::Quote(std::string_view text, size_t limit) {
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "literal" + string here.
    std::string quoted = "\"";
    quoted += Cut(text, limit);
    quoted += '"';
    return quoted;
}

std::string JsonText::Cut(std::string_view text, size_t limit) {
    if (text.size() <= limit) {
        return std::string(text);
    }
    size_t end = limit > 3 ? limit - 3 : 0;
    // Back up over continuation bytes (10xxxxxx) to the start of the character cut in two.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return std::string(text.substr(0, end)) + "...";
}

std::string JsonText::Closest(std::string_view name, const std::vector<std::string>& candidates) {
    // A misspelling changes a few letters; anything further is a different name.
    const size_t allowed = std::max<size_t>(1, std::min<size_t>(3, name.size() / 3));
    std::string best;
    size_t bestDistance = 0;
    for (const std::string& candidate : candidates) {
        // The distance is at least the difference in length: skip what cannot be near, so a
        // huge name costs nothing.
        const size_t gap = name.size() > candidate.size() ? name.size() - candidate.size()
                                                          : candidate.size() - name.size();
        if (gap > allowed) {
            continue;
        }
        const size_t distance = EditDistance(name, candidate);
        if (best.empty() || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return !best.empty() && bestDistance <= allowed ? best : std::string();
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
