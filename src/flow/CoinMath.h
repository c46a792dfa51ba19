#pragma once
// Coin arithmetic that saturates at the limits of int, so that no run of hits, multipliers or
// payments can wrap a balance into a negative number.
#include <cstdint>
#include <limits>

namespace coin_math {

inline int Clamp(int64_t value) {
    if (value > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (value < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

// a + b, held at the int limits.
inline int Add(int a, int b) {
    return Clamp(static_cast<int64_t>(a) + b);
}
// a - b, held at the int limits.
inline int Subtract(int a, int b) {
    return Clamp(static_cast<int64_t>(a) - b);
}
// a × b, held at the int limits (the product of two ints always fits in 64 bits).
inline int Multiply(int a, int b) {
    return Clamp(static_cast<int64_t>(a) * b);
}

}  // namespace coin_math
