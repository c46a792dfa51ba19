/*
 * Draws integers and floats from one shared Mersenne Twister, so a seed repeats a run only if the
 * same calls come in the same order.
 */
#include "platform/core/Random.h"

#include <random>

namespace {
constexpr uint64_t kFirstSeed = 0x5eedULL;
uint64_t lastSeed = kFirstSeed;

std::mt19937_64& Generator() {
    static std::mt19937_64 generator(kFirstSeed);
    return generator;
}
}  // namespace

void Random::Seed(uint64_t seed) {
    Generator().seed(seed);
    lastSeed = seed;
}

uint64_t Random::LastSeed() {
    return lastSeed;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range takes no draw and leaves the sequence where it was.
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> distribution(minInclusive, maxExclusive - 1);
    return distribution(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) {
        return minInclusive;
    }
    // Draw on a closed grid so that both bounds can come out.
    constexpr uint64_t kSteps = 1ULL << 24;
    std::uniform_int_distribution<uint64_t> distribution(0, kSteps);
    // A draw of 0 makes t 0, the lower bound; a draw of kSteps makes it 1, the upper.
    const double t = static_cast<double>(distribution(Generator())) / static_cast<double>(kSteps);
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * t);
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}
