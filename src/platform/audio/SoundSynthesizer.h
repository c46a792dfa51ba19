#pragma once
// Turns a SoundRecipe into mono 16-bit samples. The same recipe always gives the same samples:
// noise comes from the recipe's own seed, never from the game's random generator (which must
// repeat exactly between headless runs).
#include <cstdint>
#include <vector>

#include "platform/audio/SoundRecipe.h"

class SoundSynthesizer {
  public:
    // Mixes every layer (and its repeats) into Length() * sampleRate samples. A mix louder than
    // full scale is scaled down as a whole rather than clipped.
    static std::vector<int16_t> Render(const SoundRecipe& recipe);
    // How many samples Render makes for `recipe`.
    static size_t SampleCount(const SoundRecipe& recipe);
};
