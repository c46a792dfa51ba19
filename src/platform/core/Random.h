#pragma once
// The one seedable random generator of the game, so that a headless run repeats exactly.
// Integer ranges exclude the upper bound; float ranges include both bounds.
#include <cstdint>

class Random {
  public:
    static void Seed(uint64_t seed);
    // The seed last given (0x5eed before any): what else draws its own numbers for the run
    // (the human-paced bot) starts from it, leaving the game's sequence untouched.
    static uint64_t LastSeed();
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is
    // empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    static float Value();
};
