// What a level's play allocates after its first frame, by every allocator (the game's, the
// standard library's, Bullet's, OpenAL's) on every thread (the main one, the sound worker's,
// OpenAL's mixer), in the frames themselves, counted over a whole clear of every shipped level:
// the head bot's clear is recorded first, as --record writes it, then replayed headless from the
// recording with no bot in the process (the clear stays a clear as the game's levels change):
// its throws, contacts, hits, kills, ragdolls, fractures, popups, coin bursts, the goal and the
// clear screen; and a newcomer's slower plays of a few levels, which last longer and may end in a
// game over. None: a frame of play takes no memory at all.
//
// What makes it so, each mechanism with a test of its own: objects the game makes from templates
// in play are kept ahead in pools (InstancePools: the fresh blade after each throw, effects,
// score popups, the clear screen's flying coins, each thrower's explosives), with their
// materials, fracture pieces and a place under the parent they are woken under. At the end of a
// level's first frame every system and component keeps the room play will need (draw lists,
// start lists, children, routines, events' listeners, particles, a blade's contacts). Bullet
// takes from its own pools; a character's clips are readied when it is made; tweens are kept in
// their slots; a fracture's cuts work in kept faces; the level's sounds are handed to the output
// in its first frame, each clip with voices holding its buffer and OpenAL's records of playing
// voices made then; texts are written into their labels' own strings; the settings store keeps
// room for the keys a clear counts and saves in kept room. The bot that plays a level allocates
// nothing as it plays either.
//
// Set STAIRBLADE_TRACE_ALLOCATIONS=N to print the call stacks of the first N allocations after
// the first frame.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "bot/AutoPlayer.h"
#include "platform/app/FrameDrawer.h"
#include "platform/app/InputRecorder.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/physics/BulletHeap.h"
#include "play/PlayFixture.h"
#include "support/HeapCounter.h"
#include "support/OffscreenGl.h"

namespace {

constexpr uint64_t kSeed = 1;
// Frames run after the script's last event: the clear screen comes up and settles.
constexpr int kFramesAfterScript = 150;
// The most frames a bot's play may take (a newcomer's longest is about 4,000).
constexpr int kBotFrames = 8000;
// The sound output of the counted replay: a loopback one, mixed a frame's worth after each frame,
// so that sounds end on game time as they do on a device at 60 frames a second (a headless run
// is far faster than that, and on a device every voice would still be sounding).
constexpr int kMixRate = 48000;
constexpr int kMixFramesPerFrame = kMixRate / 60;
// How much of the list of frames that allocated a failure shows.
constexpr size_t kNotedLength = 1500;

std::string LevelName(int level) {
    return "_Level" + std::to_string(level);
}

// Records a bot's play of a level and replays it, counting.
class ReplayFixture : public PlayFixture {
  protected:
    static void TraceIfAsked() {
        if (const char* trace = std::getenv("STAIRBLADE_TRACE_ALLOCATIONS")) {
            HeapCounter::TraceNext(std::atoi(trace));
        }
    }

    // Starts `level` as a fresh headless run does: seed 1, an empty store kept in memory.
    static void StartLevel(const std::string& level) {
        Random::Seed(kSeed);
        SettingsStore::UseMemoryOnly();
        ASSERT_TRUE(SceneManager::LoadSceneNow(level));
    }

    // `bot`'s play of `level`, recorded as `--record` writes it (the bot then leaves).
    static InputScript RecordPlay(const std::string& level, AutoPlayer& bot) {
        InputScript script;
        StartLevel(level);
        InputRecorder recorder;
        recorder.Begin(kSeed, level, glm::ivec2(720, 1280), Json::object());
        HeadlessDriver recording;
        recording.SetInputProvider(&bot);
        recording.SetRecorder(&recorder);
        recording.Run(kBotFrames);
        std::string error;
        EXPECT_TRUE(InputScript::Parse(recorder.Script().dump(), level, script, error)) << error;
        EngineContext::Reset();
        return script;
    }

    // Replays `script` on its own, as `--headless --inputs` does (no bot in the process), calling
    // `draw` after each frame (the first too), and expects no allocation on any thread after the
    // level's first frame; `ended` says whether the play came to the end it must come to.
    void ExpectReplayAllocatesNothing(
        const std::string& level, InputScript script, bool (*ended)(GAME_STATE),
        const std::function<void()>& draw = [] {}) {
        ASSERT_GT(script.LastFrame(), 0) << "the bot played " << level;
        const int frames = script.LastFrame() + kFramesAfterScript;
        ASSERT_TRUE(AudioDevice::OpenLoopback(kMixRate));
        StartLevel(level);
        driver.SetScript(std::move(script));

        driver.StepFrame();
        draw();
        AudioDevice::Mix(kMixFramesPerFrame);
        const long bulletBlocks = BulletHeap::Current().heapBlocks;
        long total = 0;
        // Room made now, so that noting the frames allocates nothing while the process is counted.
        std::string allocating;
        allocating.reserve(kNotedLength + 64);
        TraceIfAsked();
        const long processBefore = HeapCounter::Count();
        const long mainBefore = HeapCounter::ThisThreadCount();
        for (int i = 0; i < frames; ++i) {
            const long before = HeapCounter::Count();
            driver.StepFrame();
            draw();
            AudioDevice::Mix(kMixFramesPerFrame);
            const long made = HeapCounter::Count() - before;
            total += made;
            if (made > 0 && allocating.size() < kNotedLength) {
                allocating +=
                    std::to_string(driver.FramesRun()) + ": " + std::to_string(made) + ", ";
            }
        }
        HeapCounter::TraceNext(0);
        const long otherThreads =
            (HeapCounter::Count() - processBefore) - (HeapCounter::ThisThreadCount() - mainBefore);
        AudioDevice::Close();  // the next case opens the null output again
        // In the test's XML or JSON output (--gtest_output), for the figures of
        // docs/performance.md.
        RecordProperty("allocations", static_cast<int>(total));

        ASSERT_TRUE(ended(State()))
            << "the replay of " << level << " ends in state " << static_cast<int>(State());
        EXPECT_EQ(otherThreads, 0) << "the sound worker or OpenAL's mixer allocated in play";
        EXPECT_EQ(BulletHeap::Current().heapBlocks, bulletBlocks) << "Bullet took from the heap";
        EXPECT_EQ(total, 0) << "frames that allocated (frame: allocations): " << allocating;
    }
};

class ClearAllocationTest : public ReplayFixture, public ::testing::WithParamInterface<int> {};

bool IsClear(GAME_STATE state) {
    return state == GAME_STATE::LEVEL_CLEAR;
}

bool IsOver(GAME_STATE state) {
    return state == GAME_STATE::LEVEL_CLEAR || state == GAME_STATE::GAME_OVER;
}

TEST_P(ClearAllocationTest, ARecordedClearAllocatesNothingAfterItsFirstFrame) {
    const std::string level = LevelName(GetParam());
    AutoPlayer bot(AutoPlayer::Mode::HEAD);
    ExpectReplayAllocatesNothing(level, RecordPlay(level, bot), IsClear);
}

// A person's play takes two to four times as long as the head bot's clear: throwers throw more,
// popups and effects pile up, lives are lost and a level can end in a game over (a newcomer
// loses _Level6 and _Level29 with seed 1, and takes a minute over _Level20's thrower).
using PersonPacedAllocationTest = ClearAllocationTest;

TEST_P(PersonPacedAllocationTest, ANewcomersPlayAllocatesNothingAfterItsFirstFrame) {
    const std::string level = LevelName(GetParam());
    AutoPlayer bot(HumanSkill::Newcomer());
    ExpectReplayAllocatesNothing(level, RecordPlay(level, bot), IsOver);
}

// A clear drawn as the window draws it, the 3D scene and the interface, at a phone's size:
// everything but the GL driver's own work (the software rasteriser and its shader compiler,
// left out of the count) allocates nothing either. Drawing is what a headless replay skips, so
// a few levels with every kind of thing drawn: effects, outlines, popups, ragdolls, a boss's
// bar, thrown explosives, the goal column and the clear screen (_Level9's with a new blade's
// note). Every mesh the level holds is uploaded at the end of its first frame, and the draw
// lists, the interface's included, keep room for all it holds; glyphs are measured into room
// kept for the whole font; a shader variant first drawn in play and the 2D index buffer's
// growth take no memory of ours.
class DrawnClearAllocationTest : public ReplayFixture, public ::testing::WithParamInterface<int> {
  protected:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 640;
    static void SetUpTestSuite() {
        PlayFixture::SetUpTestSuite();
        OffscreenGl::Open(kWidth, kHeight);
    }
    static void TearDownTestSuite() { OffscreenGl::Close(); }
};

TEST_P(DrawnClearAllocationTest, ADrawnClearAllocatesNothingButInTheGlDriver) {
    const std::string level = LevelName(GetParam());
    AutoPlayer bot(AutoPlayer::Mode::HEAD);
    InputScript script = RecordPlay(level, bot);
    ASSERT_TRUE(OffscreenGl::MakeCurrent());
    FrameDrawer drawer;
    std::string error;
    ASSERT_TRUE(drawer.Init(error)) << error;
    Input::SetScreenSize({kWidth, kHeight});
    HeapCounter::LeaveOutGlDriver();
    const long driverBefore = HeapCounter::DriverCount();
    ExpectReplayAllocatesNothing(level, std::move(script), IsClear, [&] {
        drawer.Draw(SceneManager::ActiveScene(), kWidth, kHeight);
    });
    EXPECT_GT(HeapCounter::DriverCount(), driverBefore) << "the driver's share was told apart";
    EXPECT_GT(drawer.Renderer().LastStats().instances, 20) << "the level was drawn";
    drawer.Shutdown();
}

INSTANTIATE_TEST_SUITE_P(SomeLevels, DrawnClearAllocationTest, ::testing::Values(0, 5, 9, 20),
                         [](const auto& info) { return LevelName(info.param); });

// Counts what the bot allocates itself as it plays, apart from the game it plays.
class CountedBot : public InputProvider {
  public:
    CountedBot() : bot_(AutoPlayer::Mode::HEAD) {}
    void Feed(InputMapper& mapper) override {
        const long before = HeapCounter::ThisThreadCount();
        bot_.Feed(mapper);
        // The report the bot writes as it finishes is made once, in its last frame.
        if (counting && !bot_.Finished()) {
            allocations += HeapCounter::ThisThreadCount() - before;
        }
    }
    bool Finished() const override { return bot_.Finished(); }
    Json Report() const override { return bot_.Report(); }

    bool counting = false;
    long allocations = 0;

  private:
    AutoPlayer bot_;
};

TEST_P(ClearAllocationTest, TheBotPlaysALevelWithoutAllocating) {
    const std::string level = LevelName(GetParam());
    StartLevel(level);
    CountedBot bot;
    driver.SetInputProvider(&bot);
    driver.StepFrame();
    bot.counting = true;
    TraceIfAsked();
    driver.Run(kBotFrames);
    HeapCounter::TraceNext(0);
    ASSERT_TRUE(bot.Finished()) << level;
    EXPECT_EQ(bot.Report()["state"], "LEVEL_CLEAR") << bot.Report().dump(1);
    EXPECT_EQ(bot.allocations, 0);
}

// Sound effects played one after another, each on a voice that has finished: once every clip
// has sounded on a voice, playing them again costs OpenAL nothing (a voice that took another
// clip's buffer would make OpenAL a new queue entry each time).
TEST(SoundAllocationTest, OneShotsOnFinishedVoicesHoldingTheirClipsAllocateNothing) {
    ASSERT_TRUE(AudioDevice::OpenLoopback(kMixRate));
    Scene scene("Sounds");
    auto* source = scene.CreateObject("Sfx")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    auto tone = [](const char* name) {
        std::vector<int16_t> samples(kMixRate / 20, 3000);
        return Asset<AudioClip>{name, std::make_shared<AudioClip>(name, kMixRate, samples)};
    };
    const Asset<AudioClip> clips[] = {tone("throw"), tone("hit"), tone("coin")};
    auto playEach = [&] {
        for (const Asset<AudioClip>& clip : clips) {
            source->PlayOneShot(clip);
            AudioDevice::Mix(kMixRate / 10);  // the clip ends
            ASSERT_FALSE(source->IsPlaying());
        }
    };
    // Every clip finds its voice, and OpenAL its records for a playing voice.
    playEach();
    playEach();
    // This thread's count: the loopback output mixes here, so every voice's work is in it. The
    // output's own helper thread, made as it opens, may start only now on a busy machine, and
    // the address checker's bookkeeping for a starting thread allocates; the clear test above
    // holds the other threads to zero over whole clears.
    const long before = HeapCounter::ThisThreadCount();
    for (int round = 0; round < 10; ++round) {
        playEach();
    }
    EXPECT_EQ(HeapCounter::ThisThreadCount() - before, 0);
    EXPECT_EQ(source->playsStarted, 36);
    AudioDevice::Close();
}

// Before Bullet had its pool, the physics world its spare records, a fracture's cuts their
// spare faces and the scene its kept lists, a clear made thousands (17,222 on _Level6 when first
// measured, counting every thread); before the pools of template copies, 375 to 781. Every
// shipped level, so that each kind of enemy, target and boss is counted.
INSTANTIATE_TEST_SUITE_P(EveryLevel, ClearAllocationTest, ::testing::Range(0, kShippedLevels),
                         [](const auto& info) { return LevelName(info.param); });
INSTANTIATE_TEST_SUITE_P(SlowPlays, PersonPacedAllocationTest, ::testing::Values(5, 6, 20, 29),
                         [](const auto& info) { return LevelName(info.param); });

}  // namespace
