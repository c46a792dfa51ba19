// Once a level's sounds are handed to the output, playing them allocates nothing, in our code or
// in OpenAL's: each clip has voices holding its buffer (attaching one makes the library a queue
// entry), and the output has the records of playing voices made ahead (the library makes one the
// first time so many voices play or change together).
#include <cstdlib>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/AssetLibrary.h"
#include "support/HeapCounter.h"
#include "support/SceneFixture.h"

namespace {

constexpr int kMixRate = 48000;
constexpr int kMixFrame = kMixRate / 60;

class OneShotAllocationTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterAudioComponents();
        // The loopback output mixes on this thread, as the test asks: its work is counted here.
        ASSERT_TRUE(AudioDevice::OpenLoopback(kMixRate));
        for (const char* name : {"coinCollect", "hit", "throwKnife"}) {
            std::string error;
            clips.push_back({name, AssetLibrary::Load<AudioClip>(name, error)});
            ASSERT_TRUE(clips.back()) << error;
        }
        source = Make("Sfx")->AddComponent<AudioSource>();
        source->playOnAwake = false;
    }
    void TearDown() override {
        SceneFixture::TearDown();
        clips.clear();
        AudioDevice::Close();
    }

    // What the clear screen does and more: the coin once a frame until every voice sounds, then
    // two more that cut off the oldest coins, and a pause in which everything ends.
    void PlayARound() {
        for (int i = 0; i < AudioSource::kOneShotVoices; ++i) {
            source->PlayOneShot(clips[0]);
            AudioDevice::Mix(kMixFrame);
        }
        source->PlayOneShot(clips[1], 0.5f);
        source->PlayOneShot(clips[2]);
        AudioDevice::Mix(kMixRate);
    }

    std::vector<Asset<AudioClip>> clips;
    AudioSource* source = nullptr;
};

TEST_F(OneShotAllocationTest, FromTheFirstPlayOnOverlappingOneShotsAllocateNothing) {
    AudioClip::HandOverAll();
    EXPECT_FALSE(source->IsPlaying()) << "readying the output left a voice sounding";
    AudioDevice::Mix(kMixRate);  // the mix keeps room for the longest it is asked for
    const long before = HeapCounter::ThisThreadCount();
    for (int round = 0; round < 3; ++round) {
        PlayARound();
    }
    EXPECT_EQ(HeapCounter::ThisThreadCount() - before, 0);
    EXPECT_EQ(source->playsStarted, 3 * (AudioSource::kOneShotVoices + 2));
    EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
