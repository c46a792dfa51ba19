#include "platform/io/JsonText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_set>

#include "platform/core/FloatText.h"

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

std::string Where(std::string_view text, const std::string& label, size_t offset) {
    size_t line = 0;
    size_t column = 0;
    LineAndColumn(text, offset, line, column);
    return label + ":" + std::to_string(line) + ":" + std::to_string(column);
}

// The offset of the bracket that opens level kMaxDepth + 1, or npos. Brackets inside strings do
// not count.
size_t TooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > JsonText::kMaxDepth) {
                return i;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

// Builds the document from the parser's events. nlohmann's own callback parser rescans the
// enclosing array after every object and the ordered object type finds keys by walking them, so
// both grow with the square of the size; here every value is appended once and keys given twice
// are caught with one hash set per open object.
class DomBuilder {
  public:
    using Number = Json::number_integer_t;
    using Unsigned = Json::number_unsigned_t;
    using Float = Json::number_float_t;

    DomBuilder(Json& root, JsonText::Duplicates duplicates)
        : root_(root), refuseDuplicates_(duplicates == JsonText::Duplicates::REFUSE) {}

    bool null() { return Add(nullptr); }
    bool boolean(bool value) { return Add(value); }
    bool number_integer(Number value) { return Add(value); }
    bool number_unsigned(Unsigned value) { return Add(value); }
    bool number_float(Float value, const std::string&) { return Add(value); }
    bool string(std::string& value) { return Add(std::move(value)); }
    bool binary(Json::binary_t& value) { return Add(std::move(value)); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(std::string& name) {
        if (refuseDuplicates_ && !open_.back().keys.insert(name).second) {
            duplicate_ = name;
            hasDuplicate_ = true;
            return false;
        }
        key_ = std::move(name);
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& e) {
        errorOffset_ = position > 0 ? position - 1 : 0;
        syntaxError_ = e.what();
        outOfRange_ = e.id == 406;
        return false;
    }

    bool TooDeep() const { return tooDeep_; }
    bool HasDuplicate() const { return hasDuplicate_; }
    const std::string& Duplicate() const { return duplicate_; }
    bool OutOfRange() const { return outOfRange_; }
    const std::string& SyntaxError() const { return syntaxError_; }
    size_t ErrorOffset() const { return errorOffset_; }

  private:
    struct OpenValue {
        Json* value;
        std::unordered_set<std::string> keys;
    };

    // Appends `value` to the innermost open array or object (or makes it the document). Only the
    // innermost open value grows, so the pointers to the open ones stay valid.
    template <class V>
    Json* Append(V&& value) {
        if (open_.empty()) {
            root_ = Json(std::forward<V>(value));
            return &root_;
        }
        Json& parent = *open_.back().value;
        if (parent.is_array()) {
            auto& array = parent.get_ref<Json::array_t&>();
            array.emplace_back(std::forward<V>(value));
            return &array.back();
        }
        auto& object = parent.get_ref<Json::object_t&>();
        object.emplace_back(std::move(key_), Json(std::forward<V>(value)));
        return &object.back().second;
    }
    template <class V>
    bool Add(V&& value) {
        Append(std::forward<V>(value));
        return true;
    }
    bool Open(Json&& empty) {
        if (open_.size() >= JsonText::kMaxDepth) {
            tooDeep_ = true;
            return false;
        }
        open_.push_back({Append(std::move(empty)), {}});
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    Json& root_;
    bool refuseDuplicates_;
    std::vector<OpenValue> open_;
    std::string key_;
    bool tooDeep_ = false;
    bool hasDuplicate_ = false;
    bool outOfRange_ = false;
    std::string duplicate_;
    std::string syntaxError_;
    size_t errorOffset_ = 0;
};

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

bool JsonText::Parse(std::string_view text, const std::string& label, Json& out, std::string& error,
                     Duplicates duplicates) {
    // The parser takes a NUL byte for the end of the text, so whatever followed one would be
    // dropped unread. JSON has no raw NUL anywhere (a string writes it as \u0000): one is damage.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        error = Where(text, label, nul) + ": malformed JSON: a NUL byte at byte offset " +
                std::to_string(nul) +
                " (JSON text has none; the file is damaged or has something after its end)";
        return false;
    }
    Json document;
    DomBuilder builder(document, duplicates);
    bool parsed = false;
    try {
        parsed = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const nlohmann::json::exception& e) {
        error = label + ": malformed JSON: " + e.what();
        return false;
    }
    if (parsed) {
        out = std::move(document);
        return true;
    }
    if (builder.TooDeep()) {
        const size_t at = TooDeepAt(text);
        error = Where(text, label, at == std::string_view::npos ? 0 : at) +
                ": malformed JSON: nested more than " + std::to_string(kMaxDepth) +
                " levels deep (content never needs this many; flatten the structure)";
        return false;
    }
    if (builder.HasDuplicate()) {
        error = label + ": malformed JSON: the key " + Quote(builder.Duplicate()) +
                " appears twice in one object (keep one of them)";
        return false;
    }
    std::string what = builder.SyntaxError();
    // Drop nlohmann's own "[json.exception...] parse error at line L, column C: " prefix.
    if (const size_t colon = what.find(": ");
        colon != std::string::npos && what.find("parse error") < colon) {
        what = what.substr(colon + 2);
    } else if (const size_t bracket = what.find("] "); bracket != std::string::npos) {
        what = what.substr(bracket + 2);
    }
    // The offending token is quoted whole by the library; a hostile file may make it huge.
    what = Cut(what, 200);
    error = Where(text, label, builder.ErrorOffset()) + ": malformed JSON: " + what +
            (builder.OutOfRange()
                 ? " (the number is too large to be stored; write a smaller one)"
                 : " (check for a missing comma, quote or bracket just before this point)");
    return false;
}

bool JsonText::ReadFile(const std::string& path, std::string& text, std::string& error) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": cannot be opened (" + std::strerror(errno) +
                (errno == ENOENT ? "; does the file exist?)" : ")");
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = path + ": is not a regular file (replace it with a plain file)";
        return false;
    }
    std::string content;
    content.reserve(static_cast<size_t>(info.st_size));
    char buffer[1 << 16];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = path + ": cannot be read (" + std::strerror(errno) + ")";
            ::close(fd);
            return false;
        }
        if (n == 0) {
            break;
        }
        content.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    text = std::move(content);
    return true;
}

bool JsonText::ToInt(const Json& value, int& out, int low, int high) {
    if (!value.is_number_integer()) {
        return false;
    }
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() > static_cast<uint64_t>(std::max(high, 0)) ||
            static_cast<int64_t>(value.get<uint64_t>()) < low) {
            return false;
        }
    } else if (value.get<int64_t>() < low || value.get<int64_t>() > high) {
        return false;
    }
    out = static_cast<int>(value.get<int64_t>());
    return true;
}

bool JsonText::ToFloat(const Json& value, float& out) {
    if (!value.is_number()) {
        return false;
    }
    const double number = value.get<double>();
    constexpr double kMax = std::numeric_limits<float>::max();
    // Half a step above the largest float still rounds to it (the shortest text of FLT_MAX,
    // 3.4028235e+38, reads back as a double just above it).
    constexpr double kRoundsToMax = kMax + 0x1p103;
    if (!(std::fabs(number) < kRoundsToMax)) {
        return false;
    }
    out = std::fabs(number) > kMax ? static_cast<float>(std::copysign(kMax, number))
                                   : static_cast<float>(number);
    return true;
}

Json JsonText::Float(float value) {
    return std::strtod(FloatText::Shortest(value).c_str(), nullptr);
}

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
