#include <cstdlib>

#include "platform/audio/AudioDevice.h"
#include "support/FlowScene.h"
#include "support/SceneFixture.h"

namespace {

// OpenAL Soft's null output plays (silently) and reports its voices, on any machine. The library
// reads its drivers once per process, so this is set before any case runs, over whatever the
// environment names.
const bool kNullAudio = setenv("ALSOFT_DRIVERS", "null", 1) == 0;

class SoundManagerTest : public SceneFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(kNullAudio);
        ASSERT_TRUE(AudioDevice::Open());
        SceneFixture::SetUp();
        flow.Build(*scene);
        Step();
    }
    AudioSource& Sfx() { return *flow.sound->sfxSource; }
    FlowScene flow;
};

TEST_F(SoundManagerTest, EveryEffectPitchLiesInTheRange) {
    float lowest = 2.0f;
    float highest = 0.0f;
    for (int i = 0; i < 200; ++i) {
        flow.sound->PlaySfx(flow.sound->win);
        lowest = std::min(lowest, Sfx().LastStarted().pitch);
        highest = std::max(highest, Sfx().LastStarted().pitch);
    }
    EXPECT_GE(lowest, 0.95f);
    EXPECT_LE(highest, 1.05f);
    EXPECT_LT(lowest, 0.97f) << "the pitch should spread over the range";
    EXPECT_GT(highest, 1.03f);

    flow.sound->lowPitchRange = 1.2f;
    flow.sound->highPitchRange = 1.2f;
    flow.sound->PlaySfx(flow.sound->win);
    EXPECT_FLOAT_EQ(Sfx().LastStarted().pitch, 1.2f);
}

TEST_F(SoundManagerTest, TwoEffectsInOneFrameBothSound) {
    Asset<AudioClip> other = FlowScene::Clip("hitMultiple");
    flow.sound->PlaySfx(flow.sound->win);
    flow.sound->PlaySfx(other);
    EXPECT_EQ(Sfx().playsStarted, 2);
    EXPECT_EQ(Sfx().clip.Get(), other.Get());
    EXPECT_EQ(Sfx().SoundingVoices().size(), 2u);
}

TEST_F(SoundManagerTest, EffectsAreSwitchedOnWhenTheManagerWakes) {
    // A source saved silent: only the manager's Awake can make it audible. (The fixture's
    // manager wakes before its sources are set, so it cannot show this.)
    GameObject* holder = Make("Sound2");
    holder->SetActive(false);
    auto* silent = Make("Sfx2", &holder->GetTransform())->AddComponent<AudioSource>();
    silent->playOnAwake = false;
    silent->volume = 0.0f;
    auto* manager = holder->AddComponent<SoundManager>();
    manager->sfxSource = silent;
    holder->SetActive(true);
    EXPECT_FLOAT_EQ(silent->volume, 1.0f);
}

TEST_F(SoundManagerTest, EffectsStaySilentFromStopSfxUntilPlaySfx) {
    flow.sound->StopSfx();
    flow.sound->PlaySfx(flow.sound->win);
    Step();
    flow.sound->PlaySfx(flow.sound->win);
    EXPECT_FLOAT_EQ(Sfx().LastStarted().gain, 0.0f);
    flow.sound->PlaySfx();
    flow.sound->PlaySfx(flow.sound->win);
    EXPECT_FLOAT_EQ(Sfx().LastStarted().gain, 1.0f);

    flow.sound->StopMusic();
    EXPECT_FLOAT_EQ(flow.sound->bgmSource->volume, 0.0f);
    flow.sound->PlayMusic();
    EXPECT_FLOAT_EQ(flow.sound->bgmSource->volume, 1.0f);
}

}  // namespace
