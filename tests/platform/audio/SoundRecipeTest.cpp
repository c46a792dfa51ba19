/*
 * Parses sound recipes from JSON, synthesises them to 16-bit samples and measures the result, with
 * sign changes per second standing for pitch and RMS for loudness, so no reference recordings are
 * needed. The shipped recipes go through AssetLibrary instead and are checked for length, loudness
 * and a quiet ending; tests that load clips call RegisterAudioComponents() first. A table of
 * broken recipes fixes the error text, from the file name to the field at fault. RecipeFileTest
 * repeats that for real files under a temporary asset root.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/SoundSynthesizer.h"
#include "platform/core/EngineContext.h"
#include "platform/io/AssetLibrary.h"

namespace {

// A recipe that fails to parse fails the test but does not stop it: gtest's ASSERT macros cannot
// be used in a function that returns a value.
std::vector<int16_t> Render(const std::string& json) {
    SoundRecipe recipe;
    std::string error;
    EXPECT_TRUE(SoundRecipe::Parse(json, "test.json", recipe, error)) << error;
    return SoundSynthesizer::Render(recipe);
}

// Sign changes per second over samples [from, to).
float CrossingsPerSecond(const std::vector<int16_t>& s, size_t from, size_t to, int rate) {
    int crossings = 0;
    // Starts one past `from` because each sample is compared with the one before it. Zero counts
    // as positive, so a stretch of silence adds no crossings.
    for (size_t i = from + 1; i < to; ++i) {
        if ((s[i] >= 0) != (s[i - 1] >= 0)) {
            ++crossings;
        }
    }
    return crossings * static_cast<float>(rate) / static_cast<float>(to - from);
}

// Loudness of samples [from, to) with full scale as 1: a square wave at +-16384 gives 0.5. The
// range must not be empty, since 0 / 0 would give NaN.
float Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) {
        sum += (s[i] / 32768.0) * (s[i] / 32768.0);
    }
    return static_cast<float>(std::sqrt(sum / (to - from)));
}

struct ShippedClip {
    const char* name;
    // Both bounds are inclusive, so equal ones, as for the music, ask for an exact length.
    float minSeconds;
    float maxSeconds;
};

class ShippedClipTest : public ::testing::TestWithParam<ShippedClip> {};

TEST_P(ShippedClipTest, LoadsThroughTheAssetLibraryAndIsAudible) {
    RegisterAudioComponents();
    const ShippedClip& c = GetParam();
    std::string error;
    const auto clip = AssetLibrary::Load<AudioClip>(c.name, error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Name(), c.name);
    EXPECT_GE(clip->Duration(), c.minSeconds);
    EXPECT_LE(clip->Duration(), c.maxSeconds);
    EXPECT_GT(clip->Rms(), 0.03f);
    // It ends in silence, so that nothing clicks when it stops (or, for music, loops).
    const auto& samples = clip->Samples();
    // 300 is under 1% of the 32767 full scale.
    EXPECT_LT(std::abs(samples.back()), 300);
}

// The lambda names each case after its clip, so clip names here must be unique and made of
// letters, digits or underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Game, ShippedClipTest,
    ::testing::Values(ShippedClip{"win", 0.6f, 2.0f}, ShippedClip{"lose", 0.8f, 2.5f},
                      ShippedClip{"hit", 0.05f, 0.5f}, ShippedClip{"waterSplash", 0.3f, 1.0f},
                      ShippedClip{"woodBreak", 0.2f, 0.8f}, ShippedClip{"coinCollect", 0.2f, 1.0f},
                      ShippedClip{"bombAppear", 0.2f, 1.0f}, ShippedClip{"hitMultiple", 0.2f, 1.0f},
                      ShippedClip{"throwKnife", 0.15f, 0.6f}, ShippedClip{"music", 4.0f, 4.0f},
                      ShippedClip{"click", 0.01f, 0.1f}, ShippedClip{"explosion", 0.8f, 2.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoundRecipeTest, MusicStartsWhereItEndsSoItLoopsWithoutAClick) {
    RegisterAudioComponents();
    std::string error;
    const auto music = AssetLibrary::Load<AudioClip>("music", error);
    ASSERT_NE(music, nullptr) << error;
    // The length is exact to the sample, 88200: one more or less would change the length of the
    // loop.
    EXPECT_EQ(music->Samples().size(), 4u * 22050u);
    // When the music loops these two samples are neighbours, and a large step between them would
    // be heard as a click.
    EXPECT_LT(std::abs(music->Samples().front() - music->Samples().back()), 300);
}

TEST(SoundRecipeTest, LengthIsGivenOrRunsToTheEndOfTheLastLayerAndItsRepeats) {
    // The layer lasts only 0.1 s, so the given length wins and the rest is filled up. No
    // sampleRate is given: 0.5 s making 11025 samples shows a default of 22050.
    EXPECT_EQ(Render(R"({"length": 0.5, "layers": [{"wave": "sine", "frequency": 300,
                                                    "duration": 0.1}]})")
                  .size(),
              11025u);
    // At 8000 samples a second the square layer sounds in samples 800-1600, 2400-3200 and
    // 4000-4800. The windows measured below keep 100 samples clear of the edges: 1700-2300 lies in
    // the first gap, 2500-3100 in the second sounding.
    const auto repeated = Render(R"({"sampleRate": 8000, "layers": [
        {"wave": "sine", "frequency": 300, "duration": 0.1},
        {"wave": "square", "note": "A4", "start": 0.1, "duration": 0.1,
         "repeat": {"count": 3, "interval": 0.2}}]})");
    EXPECT_EQ(repeated.size(), 8000u * 6u / 10u);  // 0.1 + 2 * 0.2 + 0.1 seconds
    // Silent between the repeats, sounding within them.
    EXPECT_LT(Rms(repeated, 1700, 2300), 0.01f);
    EXPECT_GT(Rms(repeated, 2500, 3100), 0.3f);
}

TEST(SoundRecipeTest, OscillatorsSoundAtTheirFrequencyAndSweep) {
    const auto tone = Render(R"({"layers": [{"wave": "sine", "note": "A4", "duration": 1.0}]})");
    // A wave changes sign twice a cycle, so 440 Hz shows as 880 crossings a second.
    EXPECT_NEAR(CrossingsPerSecond(tone, 0, tone.size(), 22050), 880.0f, 4.0f);
    for (const char* wave : {"square", "saw", "triangle"}) {
        const auto shaped = Render(std::string(R"({"layers": [{"wave": ")") + wave +
                                   R"(", "frequency": 200, "duration": 0.5}]})");
        // Over half a second the tolerance of 8 a second amounts to 4 crossings, room for those
        // lost at the ends.
        EXPECT_NEAR(CrossingsPerSecond(shaped, 0, shaped.size(), 22050), 400.0f, 8.0f) << wave;
    }
    const auto sweep = Render(
        R"({"layers": [{"wave": "sine", "frequency": 200, "frequencyEnd": 1600, "duration": 1}]})");
    const size_t n = sweep.size();
    // The sweep runs from 200 Hz, 400 crossings a second, to 1600 Hz, 3200 a second. Its first and
    // last eighths are measured apart, because an average over the whole would not show that the
    // pitch moves, or which way.
    EXPECT_LT(CrossingsPerSecond(sweep, 0, n / 8, 22050), 600.0f);
    EXPECT_GT(CrossingsPerSecond(sweep, n * 7 / 8, n, 22050), 2400.0f);
}

TEST(SoundRecipeTest, EnvelopeShapesTheLoudness) {
    // A square wave's RMS equals its level, so the windows below read the envelope directly. At
    // 22050 samples a second the attack ends at sample 4410, the decay at 8820, and the release
    // starts at 17640: it lies inside the duration and does not lengthen the sound.
    const auto s = Render(R"({"layers": [{"wave": "square", "frequency": 500, "duration": 1.0,
        "envelope": {"attack": 0.2, "decay": 0.2, "sustain": 0.25, "release": 0.2}}]})");
    const float rising = Rms(s, 0, 2205);          // first 0.1 s
    const float peak = Rms(s, 4190, 4630);         // around 0.2 s
    const float sustained = Rms(s, 11025, 13230);  // 0.5 .. 0.6 s
    const float released = Rms(s, 21500, 22050);   // last 25 ms
    // A straight rise from 0 to half the peak has an RMS of about 0.29 of the peak, well under the
    // 0.5 allowed.
    EXPECT_LT(rising, peak * 0.5f);
    EXPECT_NEAR(sustained / peak, 0.25f, 0.05f);
    EXPECT_LT(released, sustained * 0.2f);
}

TEST(SoundRecipeTest, FiltersRemoveWhatTheyShould) {
    // The layer is left without its closing brace so that a filter can be added to it; each recipe
    // below supplies the closing braces itself.
    const std::string tone = R"({"wave": "square", "frequency": 3000, "duration": 0.5)";
    const auto plain = Render(R"({"layers": [)" + tone + "}]}");
    const auto lowpassed =
        Render(R"({"layers": [)" + tone + R"(, "filter": {"type": "lowpass", "cutoff": 400}}]})");
    const auto highpassed =
        Render(R"({"layers": [)" + tone + R"(, "filter": {"type": "highpass", "cutoff": 400}}]})");
    // The tone's 3000 Hz is 7.5 times the cutoff of 400, and a square wave's other harmonics lie
    // higher still, so the low-pass has to take nearly everything and the high-pass hardly
    // anything.
    EXPECT_LT(Rms(lowpassed, 0, lowpassed.size()), Rms(plain, 0, plain.size()) * 0.1f);
    EXPECT_GT(Rms(highpassed, 0, highpassed.size()), Rms(plain, 0, plain.size()) * 0.8f);
}

TEST(SoundRecipeTest, NoiseRepeatsForItsSeedAndDiffersForAnother) {
    // Starts in the middle of the recipe object, so that each call can put its own seed in front.
    const std::string layers = R"("layers": [{"wave": "noise", "duration": 0.2}]})";
    const auto a = Render(R"({"seed": 4, )" + layers);
    // The same seed must give the same samples: AudioClip drops its copy once the output has one
    // and synthesises it again when asked.
    EXPECT_EQ(a, Render(R"({"seed": 4, )" + layers));
    EXPECT_NE(a, Render(R"({"seed": 5, )" + layers));
    EXPECT_GT(Rms(a, 0, a.size()), 0.3f);
}

TEST(SoundRecipeTest, ALoudMixIsScaledDownWholeRatherThanClipped) {
    // The two sines share frequency and start, so their crests fall together and the sum goes over
    // full scale.
    const auto s = Render(R"({"layers": [
        {"wave": "sine", "frequency": 100, "duration": 0.2},
        {"wave": "sine", "frequency": 100, "duration": 0.2, "volume": 2}]})");
    // In 0.2 s there are 4410 samples and 20 crests. The count allowed at full scale below is 4410
    // / 100 = 44, enough for a sample or two at each crest but not for flattened ones.
    const int peak = *std::max_element(s.begin(), s.end());
    EXPECT_EQ(peak, 32767);
    // Only the crests touch full scale; a clipped mix would sit there most of the time.
    EXPECT_LT(std::count(s.begin(), s.end(), 32767), static_cast<long>(s.size() / 100));
}

TEST(SoundRecipeTest, NotesNameTheirFrequencies) {
    EXPECT_FLOAT_EQ(SoundRecipe::NoteFrequency("A4"), 440.0f);
    // Equal temperament around A4: C4 is 9 semitones below, 440 * 2^(-9/12) = 261.63; C#5 is 4
    // above, 554.37; Eb3 is 18 below, 155.56.
    EXPECT_NEAR(SoundRecipe::NoteFrequency("C4"), 261.63f, 0.01f);
    EXPECT_NEAR(SoundRecipe::NoteFrequency("C#5"), 554.37f, 0.01f);
    EXPECT_NEAR(SoundRecipe::NoteFrequency("Eb3"), 155.56f, 0.01f);
    // 0 is the answer for a name that is no note, which no real note can have. Lower-case letters,
    // a missing octave and a two-digit octave are all refused.
    for (const char* bad : {"", "H4", "A", "A10", "a4", "A#"}) {
        EXPECT_EQ(SoundRecipe::NoteFrequency(bad), 0.0f) << bad;
    }
}

struct BrokenRecipe {
    const char* json;
    // A fragment the error has to contain, not the whole message.
    const char* message;
};

class BrokenRecipeTest : public ::testing::TestWithParam<BrokenRecipe> {};

TEST_P(BrokenRecipeTest, NamesTheFileAndTheField) {
    SoundRecipe recipe;
    std::string error;
    EXPECT_FALSE(SoundRecipe::Parse(GetParam().json, "sounds/broken.json", recipe, error));
    // rfind with position 0 can match only at the start, so the error has to begin with the file
    // name.
    EXPECT_EQ(error.rfind("sounds/broken.json:", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// Some limits come from sums. 11025 Hz is half the default rate of 22050, the highest frequency
// such samples can carry. A 20 s layer repeated 3 times every 10 s ends at 20 + 2 * 10 = 40 s.
// Five repeats of 30 s at interval 0 still end at 30 s, so the 5 * 30 = 150 s of sound to
// synthesise needs a limit of its own. 1e400 is too big for a double, while 1e39 fits a double but
// not a float. An unknown "volume" is reported ahead of the empty layer list beside it.
INSTANTIATE_TEST_SUITE_P(
    Errors, BrokenRecipeTest,
    ::testing::Values(
        BrokenRecipe{R"({"layers": [})", "malformed JSON"},
        BrokenRecipe{R"([1, 2])", "a recipe is an object"},
        BrokenRecipe{R"({"layers": []})", "field \"layers\": expected a list of 1 to 64 layers"},
        BrokenRecipe{R"({"gain": 1})", "field \"layers\": missing"},
        BrokenRecipe{R"({"volume": 1, "layers": []})", "field \"volume\": no such field"},
        BrokenRecipe{R"({"layers": [{"wave": "sine", "frequncy": 3, "duration": 1}]})",
                     "field \"layers[0].frequncy\": no such field (did you mean \"frequency\"?"},
        BrokenRecipe{
            R"({"layers": [{"frequency": 300, "duration": 1}]})",
            "field \"layers[0].wave\": missing (one of sine, square, saw, triangle, noise)"},
        BrokenRecipe{R"({"layers": [{"wave": "pulse", "frequency": 300, "duration": 1}]})",
                     "field \"layers[0].wave\": expected one of sine, square"},
        BrokenRecipe{R"({"layers": [{"wave": "sine", "frequency": 300}]})",
                     "field \"layers[0].duration\": missing"},
        BrokenRecipe{R"({"layers": [{"wave": "sine", "duration": 1}]})",
                     "field \"layers[0].frequency\": missing"},
        BrokenRecipe{R"({"layers": [{"wave": "sine", "frequency": 20000, "duration": 1}]})",
                     "field \"layers[0].frequency\": expected a number from 1 to 11025"},
        BrokenRecipe{R"({"layers": [{"wave": "sine", "note": "H2", "duration": 1}]})",
                     "field \"layers[0].note\": expected a note name"},
        BrokenRecipe{R"({"layers": [{"wave": "sine", "note": "A4", "frequency": 3,
                                    "duration": 1}]})",
                     "field \"layers[0].note\": give either"},
        BrokenRecipe{
            R"({"layers": [{"wave": "noise", "duration": 1},
                                    {"wave": "sine", "note": "A4", "duration": 1,
                                     "envelope": {"attack": -1}}]})",
            "field \"layers[1].envelope.attack\": expected a number from 0 to 30, found -1"},
        BrokenRecipe{R"({"layers": [{"wave": "sine", "note": "A4", "duration": 1,
                                    "filter": {"cutoff": 300}}]})",
                     "field \"layers[0].filter.type\": missing"},
        BrokenRecipe{R"({"layers": [{"wave": "sine", "note": "A4", "duration": "long"}]})",
                     "field \"layers[0].duration\": expected a number, found \"long\""},
        BrokenRecipe{R"({"sampleRate": 1000000, "layers": [{"wave": "noise", "duration": 1}]})",
                     "field \"sampleRate\": expected a whole number from 8000 to 48000"},
        BrokenRecipe{R"({"layers": [{"wave": "noise", "duration": 20,
                                    "repeat": {"count": 3, "interval": 10}}]})",
                     "field \"layers\": the sound would last 40 s; at most 30 s"},
        // Hostile recipes: each is refused before any sample is made.
        BrokenRecipe{R"({"gain": 1e400, "layers": []})", "number overflow"},
        BrokenRecipe{R"({"gain": 1, "gain": 2, "layers": []})", "\"gain\" appears twice"},
        BrokenRecipe{R"({"layers": [{"wave": "sine", "note": "A4", "duration": 1e39}]})",
                     "field \"layers[0].duration\": expected a number, found 1e+39"},
        BrokenRecipe{R"({"seed": 18446744073709551615, "layers": [{"wave": "noise",
                                                                    "duration": 1}]})",
                     "field \"seed\": expected a whole number"},
        BrokenRecipe{R"({"layers": [{"wave": "noise", "duration": 30,
                                    "repeat": {"count": 5, "interval": 0}}]})",
                     "field \"layers\": the layers sound for 150 s together"}));

class RecipeFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterAudioComponents();
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        root = std::filesystem::temp_directory_path() /
               ("stairblade-sounds-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "sounds");
        AssetLibrary::SetRoot(root.string());
    }
    void TearDown() override {
        EngineContext::Reset();
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
};

TEST_F(RecipeFileTest, ABrokenOrMissingRecipeFileLoadsNothingAndSaysWhereAndWhat) {
    // The unnamed stream is destroyed at the end of this statement, which closes the file, so the
    // text is complete on disk before Load reads it.
    std::ofstream(root / "sounds" / "broken.json")
        << R"({"layers": [{"wave": "sine", "note": "A4", "duration": 1,
               "envelope": {"sustain": 2}}]})";
    std::string error;
    EXPECT_EQ(AssetLibrary::Load<AudioClip>("broken", error), nullptr);
    // The message starts with the path relative to the asset root, without the temporary
    // directory.
    EXPECT_EQ(error.rfind("sounds/broken.json: field \"layers[0].envelope.sustain\": ", 0), 0u)
        << error;
    // Cleared between loads so that a message left from the one before cannot satisfy the next
    // check.
    error.clear();
    EXPECT_EQ(AssetLibrary::Load<AudioClip>("nothere", error), nullptr);
    EXPECT_NE(error.find("sounds/nothere.json: cannot open"), std::string::npos) << error;
    error.clear();
    // The name points out of the sounds directory. It must load nothing and give some reason; the
    // wording is left open.
    EXPECT_EQ(AssetLibrary::Load<AudioClip>("../secrets", error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
