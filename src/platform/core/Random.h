#pragma once
// The one seedable random generator of the game, so that a headless run repeats exactly.
// Integer ranges exclude the upper bound; float ranges include both bounds.
#include <cstdint>

class Random {
  public:
    static void Seed(uint64_t seed);
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is
    // empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    static float Value();
};
