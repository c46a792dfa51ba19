// JsonText, first part: parsing, reading files, number ranges. What messages say about values
// and names is in JsonTextMessages.cpp.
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

#include "platform/core/FloatText.h"
#include "platform/io/JsonDomBuilder.h"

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

// The parser's own message without its "[json.exception...] parse error at line L, column C: "
// prefix (Parse gives the place itself), cut short: the library quotes the offending token whole,
// and a hostile file may make it huge.
std::string SyntaxProblem(const JsonDomBuilder& builder) {
    std::string what = builder.SyntaxError();
    if (const size_t colon = what.find(": ");
        colon != std::string::npos && what.find("parse error") < colon) {
        what = what.substr(colon + 2);
    } else if (const size_t bracket = what.find("] "); bracket != std::string::npos) {
        what = what.substr(bracket + 2);
    }
    return JsonText::Cut(what, 200) +
           (builder.OutOfRange()
                ? " (the number is too large to be stored; write a smaller one)"
                : " (check for a missing comma, quote or bracket just before this point)");
}

// Why the builder stopped the parse of `text`, as Parse reports it.
std::string ParseFailure(std::string_view text, const std::string& label,
                         const JsonDomBuilder& builder) {
    if (builder.TooDeep()) {
        const size_t at = TooDeepAt(text);
        return Where(text, label, at == std::string_view::npos ? 0 : at) +
               ": malformed JSON: nested more than " + std::to_string(JsonText::kMaxDepth) +
               " levels deep (content never needs this many; flatten the structure)";
    }
    if (builder.HasDuplicate()) {
        return label + ": malformed JSON: the key " + JsonText::Quote(builder.Duplicate()) +
               " appears twice in one object (keep one of them)";
    }
    return Where(text, label, builder.ErrorOffset()) +
           ": malformed JSON: " + SyntaxProblem(builder);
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
    JsonDomBuilder builder(document, duplicates);
    bool parsed = false;
    try {
        parsed = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const nlohmann::json::exception& e) {
        error = label + ": malformed JSON: " + e.what();
        return false;
    }
    if (!parsed) {
        error = ParseFailure(text, label, builder);
        return false;
    }
    out = std::move(document);
    return true;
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
