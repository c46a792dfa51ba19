/*
 * Parses the text of an enumerator list once, in the constructor, into value and name pairs kept
 * in declaration order. The lookups scan those pairs from the front, so when two names share a
 * value, NameOf gives the one declared first.
 */
#include "platform/core/EnumInfo.h"

#include <cstdlib>

namespace {
std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\n\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t\n\r");
    return text.substr(first, last - first + 1);
}
}  // namespace

EnumInfo::EnumInfo(std::string typeName, std::string_view declaration)
    : typeName_(std::move(typeName)) {
    int nextValue = 0;
    while (!declaration.empty()) {
        const size_t comma = declaration.find(',');
        std::string_view item = Trim(declaration.substr(0, comma));
        // The last item has no comma: substr(0, npos) has taken all the text left, and the empty
        // view ends the loop.
        declaration =
            comma == std::string_view::npos ? std::string_view{} : declaration.substr(comma + 1);
        if (item.empty()) {
            continue;
        }
        const size_t equals = item.find('=');
        if (equals != std::string_view::npos) {
            nextValue = std::atoi(std::string(Trim(item.substr(equals + 1))).c_str());
            item = Trim(item.substr(0, equals));
        }
        // "Up, Down = 5, Left" is stored as 0, 5 and 6, because a written value restarts the count
        // just as it does in C++.
        entries_.emplace_back(nextValue, std::string(item));
        ++nextValue;
    }
}

std::string EnumInfo::NameOf(int value) const {
    for (const auto& [entryValue, name] : entries_) {
        if (entryValue == value) {
            return name;
        }
    }
    return std::to_string(value);
}

bool EnumInfo::ValueOf(std::string_view name, int& value) const {
    for (const auto& [entryValue, entryName] : entries_) {
        if (entryName == name) {
            value = entryValue;
            return true;
        }
    }
    // `value` is left untouched here, so a caller's default survives an unknown name.
    return false;
}

std::string EnumInfo::AllNames() const {
    std::string joined;
    for (const auto& entry : entries_) {
        if (!joined.empty()) {
            joined += ", ";
        }
        joined += entry.second;
    }
    return joined;
}
