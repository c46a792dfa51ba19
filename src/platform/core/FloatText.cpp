/*
 * Writes a float as its shortest decimal text, through to_chars where the library offers it for
 * floats and otherwise by printing with more and more digits.
 */
#include "platform/core/FloatText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string FloatText::Shortest(float value) {
#if defined(__cpp_lib_to_chars)
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), value);
    // to_chars writes no terminating zero, so the end of the text comes from result.ptr.
    return std::string(text, result.ptr);
#else
    return ShortestByPrinting(value);
#endif
}

std::string FloatText::ShortestByPrinting(float value) {
    // NaN never equals itself, so the read-back test below could not recognise it.
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0.0f ? "-inf" : "inf";
    }
    char text[32];
    // Nine significant digits always read back as the same float.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        for (char* c = text; *c != '\0'; ++c) {
            if (*c == ',') {
                *c = '.';  // a locale's decimal comma
            }
        }
        // 1.5 prints as "2" with one digit, which reads back as another number, and as "1.5" with
        // two, where the loop stops.
        if (std::strtof(text, nullptr) == value || digits == 9) {
            break;
        }
    }
    return text;
}
