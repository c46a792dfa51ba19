#pragma once
// What every fuzz target shares: the text of one input, and a quiet log so that the millions of
// refused inputs do not flood the output (the log keeps its bounded tail in memory).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Log.h"

inline std::string_view FuzzText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void QuietLog() {
    Log::SetEcho(false);
    Log::Clear();
}
