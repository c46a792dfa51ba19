/*
 * Plays generated tones through AudioSource components on a real but silent OpenAL output and
 * reads back which voices sound, with what clip, gain and pitch. The fixture supplies the output
 * and one source; Play drives the source's own clip, PlayOneShot adds overlapping voices, and Step
 * carries later changes of the source's settings to what sounds. The output is shared by the
 * cases, so one that swaps or loses it has to let the next start on the null output again. Where
 * the end of a clip matters a loopback output takes over, since there time passes only through
 * Mix.
 */
#include <cstdlib>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "support/SceneFixture.h"

namespace {

// OpenAL Soft's null output: sources really play (in real time) but nothing is heard. Chosen
// before the first OpenAL call, also when the binary is run by hand.
const bool kNullOutput = setenv("ALSOFT_DRIVERS", "null", 1) == 0;

// A square wave that flips every 25 samples: 50 samples a period at 22,050 a second is 441 Hz. The
// length is cut to whole samples, so 3 s gives 66,150 of them and 0.05 s (1,102.5) gives 1,102.
Asset<AudioClip> Tone(const char* name, float seconds) {
    const int rate = 22050;
    std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = (i / 25) % 2 == 0 ? 4000 : -4000;
    }
    return {name, std::make_shared<AudioClip>(name, rate, std::move(samples))};
}

class AudioSourceTest : public SceneFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(kNullOutput);
        SceneFixture::SetUp();
        // The output stays open from case to case, so it is opened here only when there is none.
        if (!AudioDevice::IsOpen()) {
            ASSERT_TRUE(AudioDevice::Open());
        }
        source = Make("Sfx")->AddComponent<AudioSource>();
        source->playOnAwake = false;
    }
    void TearDown() override {
        SceneFixture::TearDown();
        // Only an output that is gone is replaced here, which is why the cases that open a
        // loopback output close it themselves.
        if (!AudioDevice::IsOpen()) {
            AudioDevice::Open();
        }
    }

    AudioSource* source = nullptr;
    // Three seconds is far longer than a case should take, so on the null output, which runs in
    // real time, these still sound when the voices are read.
    Asset<AudioClip> first = Tone("first", 3.0f);
    Asset<AudioClip> second = Tone("second", 3.0f);
};

TEST_F(AudioSourceTest, OneShotsOverlapInsteadOfCuttingEachOther) {
    source->clip = Tone("music", 3.0f);
    source->Play();
    source->PlayOneShot(first);
    source->PlayOneShot(second);
    // The source's own clip comes first in the list, then the one-shots in the order they started;
    // the indices below rest on that.
    const auto voices = source->SoundingVoices();
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_EQ(voices[0].clip, source->clip.ptr);
    EXPECT_FALSE(voices[0].oneShot);
    EXPECT_EQ(voices[1].clip, first.ptr);
    EXPECT_EQ(voices[2].clip, second.ptr);
    EXPECT_TRUE(voices[2].oneShot);
    EXPECT_EQ(source->playsStarted, 3);
}

// The output is opened with only what the game needs (no effect sends, no head filtering): the
// most a level sounds at once, music and effects each with every one-shot voice busy, still plays.
TEST_F(AudioSourceTest, EveryVoiceOfTheMusicAndTheEffectsSoundsAtOnce) {
    AudioSource* music = Make("Music")->AddComponent<AudioSource>();
    music->playOnAwake = false;
    // Every one-shot gets a clip of its own, held here past the loop, so 2 * (1 + kOneShotVoices)
    // different clips have to sound together.
    std::vector<Asset<AudioClip>> tones;
    for (AudioSource* each : {source, music}) {
        each->clip = Tone("own", 3.0f);
        each->Play();
        for (int i = 0; i < AudioSource::kOneShotVoices; ++i) {
            tones.push_back(Tone("shot", 3.0f));
            each->PlayOneShot(tones.back());
        }
    }
    for (AudioSource* each : {source, music}) {
        EXPECT_EQ(each->SoundingVoices().size(), 1u + AudioSource::kOneShotVoices);
    }
}

// With N one-shot voices, `first` and N - 1 plays of `second` fill them all. The two plays after
// that cost `first` and one `second`, which leaves N - 2 of `second` and one each of `third` and
// `fourth`.
TEST_F(AudioSourceTest, BeyondItsVoicesANewOneShotReplacesTheOldest) {
    source->PlayOneShot(first);
    for (int i = 1; i < AudioSource::kOneShotVoices; ++i) {
        source->PlayOneShot(second);
    }
    const Asset<AudioClip> third = Tone("third", 3.0f);
    const Asset<AudioClip> fourth = Tone("fourth", 3.0f);
    source->PlayOneShot(third);   // replaces `first`
    source->PlayOneShot(fourth);  // replaces the oldest `second`, not `third`
    int counts[4] = {0, 0, 0, 0};
    for (const auto& voice : source->SoundingVoices()) {
        ++counts[voice.clip == first.ptr    ? 0
                 : voice.clip == second.ptr ? 1
                 : voice.clip == third.ptr  ? 2
                                            : 3];
    }
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[1], AudioSource::kOneShotVoices - 2);
    EXPECT_EQ(counts[2], 1);
    EXPECT_EQ(counts[3], 1);
}

TEST_F(AudioSourceTest, PitchAppliesToOneShotsStartedAfterItIsSet) {
    source->pitch = 0.95f;
    source->PlayOneShot(first);
    source->pitch = 1.05f;
    Step();
    source->PlayOneShot(second);
    const auto voices = source->SoundingVoices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_FLOAT_EQ(voices[0].pitch, 0.95f);
    EXPECT_FLOAT_EQ(voices[1].pitch, 1.05f);
    EXPECT_FLOAT_EQ(source->LastStarted().pitch, 1.05f);
    EXPECT_EQ(source->LastStarted().clip, second.ptr);
}

// Unlike a one-shot, the source's own clip takes a new pitch while it sounds, by the next step.
TEST_F(AudioSourceTest, OwnClipFollowsPitchAtOnce) {
    source->clip = first;
    source->loop = true;
    source->Play();
    source->pitch = 1.5f;
    Step();
    const auto voices = source->SoundingVoices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_FLOAT_EQ(voices[0].pitch, 1.5f);
    EXPECT_TRUE(voices[0].looping);
}

// A voice's gain is its own scale times the source's volume, and the scale survives a volume of 0:
// raised to 1, the voices come back at 0.5 * 1 and 1 * 1. Silenced voices are not stopped, so both
// stay in the list throughout.
TEST_F(AudioSourceTest, VolumeZeroSilencesWhatSoundsAndWhatStartsUntilRaised) {
    source->PlayOneShot(first, 0.5f);
    source->volume = 0.0f;
    Step();
    source->PlayOneShot(second);
    EXPECT_EQ(source->LastStarted().gain, 0.0f);
    auto voices = source->SoundingVoices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0].gain, 0.0f);
    EXPECT_EQ(voices[1].gain, 0.0f);

    source->volume = 1.0f;
    Step();
    voices = source->SoundingVoices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_FLOAT_EQ(voices[0].gain, 0.5f);
    EXPECT_FLOAT_EQ(voices[1].gain, 1.0f);

    // The volume is still 1 here, so the silence comes from mute alone.
    source->mute = true;
    Step();
    EXPECT_EQ(source->SoundingVoices()[1].gain, 0.0f);
}

TEST_F(AudioSourceTest, PlayRestartsItsOwnClipAndStopSilencesEverything) {
    source->clip = first;
    source->Play();
    // Starts the same clip over instead of adding a voice, so with the one-shot there are two
    // voices, not three.
    source->Play();
    source->PlayOneShot(second);
    EXPECT_EQ(source->SoundingVoices().size(), 2u);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->SoundingVoices().empty());
}

TEST_F(AudioSourceTest, ASoundStopsByItselfWhenItsClipEnds) {
    // On the loopback output sound moves on only as the test mixes it: the blip is 1,102 frames
    // at the output's rate.
    ASSERT_TRUE(AudioDevice::OpenLoopback(22050));
    source->PlayOneShot(Tone("blip", 0.05f));
    // 1,000 of the 1,102 frames leave the blip sounding; the 200 after that carry the mix past its
    // end.
    AudioDevice::Mix(1000);
    EXPECT_TRUE(source->IsPlaying()) << "the end of the clip is still to sound";
    AudioDevice::Mix(200);
    EXPECT_FALSE(source->IsPlaying());
    AudioDevice::Close();  // the next case gets the null output again
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
    GameObject* music = Make("Music");
    // Added to an inactive object, the source is not enabled yet, so its clip and loop can be set
    // before play-on-awake, left at its default here, acts on them.
    music->SetActive(false);
    auto* bgm = music->AddComponent<AudioSource>();
    bgm->clip = first;
    bgm->loop = true;
    EXPECT_FALSE(bgm->IsPlaying());
    music->SetActive(true);
    EXPECT_TRUE(bgm->IsPlaying());
    music->SetActive(false);
    EXPECT_FALSE(bgm->IsPlaying());
}

TEST_F(AudioSourceTest, WithoutAnOutputTheGameRunsSilentWithOneLogLine) {
    Log::SetEcho(false);
    // The failed open leaves no output behind, and Ensure must not log the failure again: a single
    // line has to cover both calls and the three plays below.
    EXPECT_FALSE(AudioDevice::Open("no such output"));
    EXPECT_FALSE(AudioDevice::Ensure());
    source->clip = first;
    source->Play();
    source->pitch = 1.02f;
    source->PlayOneShot(second);
    source->PlayOneShot(second);
    Step();
    // Turned back on before the ASSERT below, which would leave the function on failure and keep
    // the echo off for later tests.
    Log::SetEcho(true);

    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].text.find("no sound output named \"no such output\""),
              std::string::npos);
    // Without an output, plays are still counted and the last one is recorded with the pitch set
    // just before it; only the voices are missing.
    EXPECT_EQ(source->playsStarted, 3);
    EXPECT_EQ(source->LastStarted().clip, second.ptr);
    EXPECT_FLOAT_EQ(source->LastStarted().pitch, 1.02f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->SoundingVoices().empty());
    source->Stop();
}

TEST_F(AudioSourceTest, SourcesPlayAgainAfterTheOutputIsReopened) {
    source->PlayOneShot(first);
    // Closing ends every voice, and reopening does not bring them back: only the sound started
    // afterwards is listed.
    AudioDevice::Close();
    EXPECT_FALSE(source->IsPlaying());
    ASSERT_TRUE(AudioDevice::Open());
    source->PlayOneShot(second);
    const auto voices = source->SoundingVoices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip, second.ptr);
    // The clip's voices on the old output went with it.
    source->PlayOneShot(first);
    EXPECT_EQ(source->SoundingVoices().size(), 2u);
}

// A clip's voices are shared: one that has finished goes to the next play of the clip, from any
// source, and the source that played it before no longer reaches it.
TEST_F(AudioSourceTest, AVoiceTakenOverByAnotherSourceIsNoLongerTheFirstOnes) {
    ASSERT_TRUE(AudioDevice::OpenLoopback(22050));
    const Asset<AudioClip> blip = Tone("blip", 0.05f);
    source->PlayOneShot(blip);
    AudioDevice::Mix(2000);  // the blip ends
    AudioSource* other = Make("Other")->AddComponent<AudioSource>();
    other->playOnAwake = false;
    other->PlayOneShot(blip, 0.5f);
    EXPECT_EQ(blip->Voices().Count(), 1) << "the finished voice was not taken again";
    // The first source once played on the voice that now sounds for `other`. Neither its volume
    // nor its Stop may reach that voice, which has to stay at 0.5.
    source->volume = 0.0f;
    Step();
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    const auto voices = other->SoundingVoices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_FLOAT_EQ(voices[0].gain, 0.5f);
    AudioDevice::Close();  // the next case gets the null output again
}

// The limit of kOneShotVoices holds per source, not per clip, so the shared clip has to supply
// twice that many voices at once.
TEST_F(AudioSourceTest, AClipSharedBySourcesSoundsOnMoreVoicesThanOneSourceHas) {
    AudioSource* other = Make("Other")->AddComponent<AudioSource>();
    other->playOnAwake = false;
    for (AudioSource* each : {source, other}) {
        for (int i = 0; i < AudioSource::kOneShotVoices; ++i) {
            each->PlayOneShot(first);
        }
    }
    EXPECT_EQ(source->SoundingVoices().size(), size_t{AudioSource::kOneShotVoices});
    EXPECT_EQ(other->SoundingVoices().size(), size_t{AudioSource::kOneShotVoices});
}

TEST_F(AudioSourceTest, MusicAskedForWhileTheOutputIsHeldStartsWhenItIsAllowed) {
    // SetUp has opened an output, yet none may be open while it is held. A Play made in the
    // meantime is kept for later, and Stop withdraws it.
    AudioDevice::HoldUntilAllowed();
    source->clip = first;
    source->loop = true;
    source->Play();
    source->PlayOneShot(second);  // a one-shot is of its moment: not kept for later
    AudioSource* stopped = Make("Stopped")->AddComponent<AudioSource>();
    stopped->clip = second;
    stopped->loop = true;
    stopped->Play();
    stopped->Stop();
    Step();
    EXPECT_FALSE(AudioDevice::IsOpen()) << "a held output opened before it was allowed";

    AudioDevice::Allow();
    ASSERT_TRUE(AudioDevice::IsOpen());
    // The voices are read only after a step, which gives the sources their chance to start what
    // they kept.
    Step();
    const auto voices = source->SoundingVoices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip, first.ptr);
    EXPECT_TRUE(voices[0].looping);
    EXPECT_FALSE(stopped->IsPlaying());
}

TEST_F(AudioSourceTest, RegisteredUnderItsNameWithItsFields) {
    RegisterAudioComponents();
    const ComponentType* type = ComponentRegistry::Find("AudioSource");
    ASSERT_NE(type, nullptr);
    // Changes of pitch and volume reach sounding voices in a step, so the type has to be
    // registered as one that updates.
    EXPECT_TRUE(type->HasUpdate());
}

}  // namespace
