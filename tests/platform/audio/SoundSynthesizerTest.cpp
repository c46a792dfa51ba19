// The synthesizer works without a library power, sine or exponential per sample; what it makes
// must still be the sound the formulas describe, within a step or two of 16-bit output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/SoundSynthesizer.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/JsonText.h"

namespace {

// One sine layer worked out sample by sample from the formulas, with every power and sine taken
// exactly: the pitch sweep, the vibrato, the envelope with its curve, the 1.5 ms edge fades.
std::vector<double> Exact(const SoundRecipe& recipe) {
    const SoundRecipe::Layer& layer = recipe.layers.at(0);
    const double rate = recipe.sampleRate;
    const auto count = static_cast<size_t>(std::llround(layer.duration * rate));
    const SoundRecipe::Envelope& e = layer.envelope;
    const auto ads = [&](double time) {
        if (time < e.attack) {
            return time / e.attack;
        }
        const double into = time - e.attack;
        return into < e.decay
                   ? e.sustain + (1.0 - e.sustain) * std::pow(1.0 - into / e.decay, e.curve)
                   : static_cast<double>(e.sustain);
    };
    const double releaseStart = std::max(0.0, static_cast<double>(layer.duration - e.release));
    const double fade = std::min(0.0015, layer.duration * 0.25);
    std::vector<double> out(count);
    double phase = 0.0;
    double vibrato = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = i / rate;
        const double x = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
        double f = layer.sweep == SoundRecipe::Sweep::EXPONENTIAL
                       ? layer.frequency * std::pow(layer.frequencyEnd / layer.frequency, x)
                       : layer.frequency + (layer.frequencyEnd - layer.frequency) * x;
        f *= std::exp2(layer.vibratoDepth / 12.0 * std::sin(2.0 * std::numbers::pi * vibrato));
        vibrato += layer.vibratoRate / rate;
        double envelope = ads(t);
        if (t >= releaseStart && e.release > 0.0f) {
            envelope = ads(releaseStart) *
                       std::pow(1.0 - std::min(1.0, (t - releaseStart) / e.release), e.curve);
        }
        const double edge = std::min({1.0, t / fade, (layer.duration - t) / fade});
        out[i] = std::sin(2.0 * std::numbers::pi * phase) * layer.volume * edge * envelope;
        phase += std::min(f / rate, 0.5);
        phase -= phase >= 1.0 ? 1.0 : 0.0;
    }
    return out;
}

TEST(SoundSynthesizerTest, MatchesTheExactFormulasWithinTwoSteps) {
    const char* const cases[] = {
        R"({"layers": [{"wave": "sine", "frequency": 440, "duration": 0.5, "volume": 0.5}]})",
        R"({"layers": [{"wave": "sine", "frequency": 200, "frequencyEnd": 1800, "duration": 0.8,
            "volume": 0.6}]})",
        R"({"layers": [{"wave": "sine", "frequency": 900, "frequencyEnd": 300, "sweep": "linear",
            "duration": 0.4, "volume": 0.6}]})",
        R"({"layers": [{"wave": "sine", "frequency": 330, "duration": 0.6, "volume": 0.7,
            "vibrato": {"rate": 6, "depth": 1.5}}]})",
        R"({"layers": [{"wave": "sine", "frequency": 520, "duration": 0.7, "volume": 0.8,
            "envelope": {"attack": 0.01, "decay": 0.2, "sustain": 0.3, "release": 0.15,
                         "curve": 3}}]})",
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        SoundRecipe recipe;
        std::string error;
        ASSERT_TRUE(SoundRecipe::Parse(json, "test.json", recipe, error)) << error;
        const std::vector<int16_t> made = SoundSynthesizer::Render(recipe);
        const std::vector<double> exact = Exact(recipe);
        ASSERT_GE(made.size(), exact.size());
        double worst = 0.0;
        for (size_t i = 0; i < exact.size(); ++i) {
            worst = std::max(worst, std::abs(made[i] / 32767.0 - exact[i]));
        }
        EXPECT_LT(worst * 32767.0, 2.0);
    }
}

}  // namespace

namespace {

// A loaded clip is synthesised on a worker; what it hands out is the recipe's sound all the same,
// and its length is known before the samples are.
TEST(SoundSynthesizerTest, ALoadedClipHoldsItsRecipesSound) {
    RegisterAudioComponents();
    std::string error;
    const auto clip = AssetLibrary::Load<AudioClip>("music", error);
    ASSERT_NE(clip, nullptr) << error;
    std::string text;
    ASSERT_TRUE(JsonText::ReadFile(AssetLibrary::PathOf("sounds/music.json"), text, error));
    SoundRecipe recipe;
    ASSERT_TRUE(SoundRecipe::Parse(text, "music", recipe, error)) << error;
    EXPECT_FLOAT_EQ(clip->Duration(), recipe.Length());
    EXPECT_EQ(clip->Samples(), SoundSynthesizer::Render(recipe));
    EXPECT_EQ(&clip->Samples(), &clip->Samples()) << "made once";
}

}  // namespace
