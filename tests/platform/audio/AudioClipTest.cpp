// A synthesised clip keeps its samples only until the sound output has its own copy, and makes
// them again from its recipe whenever they are wanted after that: on a new output, or when read.
#include <algorithm>
#include <cstdlib>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/SoundSynthesizer.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/JsonText.h"
#include "support/SceneFixture.h"

namespace {

const bool kNullOutput = setenv("ALSOFT_DRIVERS", "null", 1) == 0;

class AudioClipTest : public SceneFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(kNullOutput);
        SceneFixture::SetUp();
        RegisterAudioComponents();
        if (!AudioDevice::IsOpen()) {
            ASSERT_TRUE(AudioDevice::Open());
        }
    }
    static SoundRecipe RecipeOf(const char* name) {
        std::string text;
        std::string error;
        SoundRecipe recipe;
        EXPECT_TRUE(JsonText::ReadFile(
            AssetLibrary::PathOf(std::string("sounds/") + name + ".json"), text, error));
        EXPECT_TRUE(SoundRecipe::Parse(text, name, recipe, error)) << error;
        return recipe;
    }
};

TEST_F(AudioClipTest, AClipHandedToTheOutputLetsItsSamplesGoAndMakesThemAgainWhenAsked) {
    const SoundRecipe recipe = RecipeOf("hit");
    AudioClip clip("hit", recipe);
    const std::vector<int16_t> expected = SoundSynthesizer::Render(recipe);
    EXPECT_TRUE(clip.HoldsSamples());
    ASSERT_NE(clip.Buffer(), 0u);
    EXPECT_FALSE(clip.HoldsSamples()) << "the output holds the sound; the clip's copy went";
    EXPECT_EQ(clip.Samples(), expected) << "synthesised again, the same";
    EXPECT_EQ(clip.Duration(), static_cast<float>(expected.size()) / recipe.sampleRate);
}

TEST_F(AudioClipTest, AFreedClipPlaysAgainOnANewOutput) {
    const Asset<AudioClip> clip{"explosion",
                                std::make_shared<AudioClip>("explosion", RecipeOf("explosion"))};
    AudioSource* source = Make("Sfx")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->PlayOneShot(clip);
    ASSERT_EQ(source->SoundingVoices().size(), 1u);
    EXPECT_FALSE(clip->HoldsSamples());

    // A new output knows none of the old buffers: the clip is made again and handed over.
    ASSERT_TRUE(AudioDevice::Open());
    source->PlayOneShot(clip);
    const auto voices = source->SoundingVoices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip, clip.ptr);
    EXPECT_FALSE(clip->HoldsSamples());
}

// Waits for `clips` to be synthesised, then hands clips over one a call, as the app does once a
// frame: true when one call for each clip has put them all on the output.
bool HandOverOnceEach(const std::vector<std::shared_ptr<AudioClip>>& clips) {
    for (const auto& clip : clips) {
        clip->Samples();
    }
    for (size_t i = 0; i < clips.size(); ++i) {
        AudioClip::HandOverOne();
    }
    return std::none_of(clips.begin(), clips.end(),
                        [](const auto& clip) { return clip->HoldsSamples(); });
}

TEST_F(AudioClipTest, LoadedClipsGoToTheOutputBeforeTheyFirstPlay) {
    std::string error;
    const auto hit = AssetLibrary::Load<AudioClip>("hit", error);
    const auto win = AssetLibrary::Load<AudioClip>("win", error);
    ASSERT_NE(hit, nullptr) << error;
    ASSERT_NE(win, nullptr) << error;
    ASSERT_TRUE(HandOverOnceEach({hit, win})) << "never handed to the output";
    // Playing attaches the buffer made then: no upload at the first play.
    const unsigned buffer = win->Buffer();
    AudioSource* source = Make("Sfx")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->PlayOneShot({"win", win});
    EXPECT_EQ(win->Buffer(), buffer);
    EXPECT_EQ(source->SoundingVoices().size(), 1u);
}

TEST_F(AudioClipTest, WithoutAnOutputLoadedClipsWaitForOne) {
    AudioDevice::Close();
    std::string error;
    const auto lose = AssetLibrary::Load<AudioClip>("lose", error);
    ASSERT_NE(lose, nullptr) << error;
    lose->Samples();  // made: only the missing output holds it back
    for (int i = 0; i < 20; ++i) {
        AudioClip::HandOverOne();
    }
    EXPECT_TRUE(lose->HoldsSamples());
    ASSERT_TRUE(AudioDevice::Open());
    EXPECT_TRUE(HandOverOnceEach({lose}));
}

TEST_F(AudioClipTest, ClipsGivenTheirSamplesKeepThem) {
    AudioClip clip("tone", 22050, std::vector<int16_t>(2205, 4000));
    ASSERT_NE(clip.Buffer(), 0u);
    EXPECT_TRUE(clip.HoldsSamples()) << "there is no recipe to make them again from";
    EXPECT_EQ(clip.Samples().size(), 2205u);
}

TEST_F(AudioClipTest, ALevelsWorthOfClipsLoadedTogetherEachComeOutRight) {
    const char* const names[] = {"bombAppear", "click", "coinCollect", "explosion", "headshot",
                                 "hit",        "lose",  "music",       "win",       "woodBreak"};
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (const char* name : names) {
        clips.push_back(std::make_shared<AudioClip>(name, RecipeOf(name)));
    }
    // Asked for in the opposite order to the loads: each waits for its own.
    for (size_t i = clips.size(); i-- > 0;) {
        EXPECT_EQ(clips[i]->Samples(), SoundSynthesizer::Render(RecipeOf(names[i]))) << names[i];
    }
}

}  // namespace
