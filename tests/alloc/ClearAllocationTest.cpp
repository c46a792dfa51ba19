// What a level's play allocates after its first frame, by every allocator (the game's, the
// standard library's, Bullet's, OpenAL's) on every thread (the main one, the sound worker's,
// OpenAL's mixer), in the frames themselves, counted over a whole clear of every shipped level:
// the head bot's clear is recorded first, as --record writes it, then replayed headless from the
// recording with no bot in the process (the clear stays a clear as the game's levels change):
// its throws, contacts, hits, kills, ragdolls, fractures, popups, coin bursts and the goal.
//
// Bullet takes nothing from the heap in play, and the bot that plays a level allocates nothing
// as it plays. Objects the game makes from templates in play are kept ahead in pools
// (InstancePools): the fresh blade after each throw, effects, score popups, the clear screen's
// flying coins and each thrower's explosives are taken and given back, and renderers have
// their own materials before play. Nothing is allocated either by a character's first plays of
// its clips (readied when it is made), the tweens started in play (kept in their slots), a
// fracture's pieces (made ahead, for what the level holds as it is built and for kept copies;
// their cuts in kept room), a ragdoll's joints (room kept as it is built), the level's sounds
// (synthesised and handed to the output by its first frame), the output's sources (made with
// the scene), a carried target's body (made switched off with its enemy) or the texts set in
// play (written into their labels' own strings, the tutorial's given room for its longest
// step); the sound worker and OpenAL's mixer allocate nothing in play. The game still allocates
// where lists grow (a pool's and a parent's the first time they hold more copies, events'
// lists), where the settings store saves as a tutorial step is counted, and OpenAL where a voice
// is given another clip's buffer (a queue entry each time) or first plays (the records of a
// playing voice). Each level's clear is held to what it makes today and a tenth more (another
// play of a level, a throw more, makes a little more; an allocation in every frame is hundreds
// more), and the figures come down as those go.
//
// Set STAIRBLADE_TRACE_ALLOCATIONS=N to print the call stacks of the first N allocations after
// the first frame.
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <ostream>
#include <string>

#include "bot/AutoPlayer.h"
#include "platform/app/InputRecorder.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/physics/BulletHeap.h"
#include "play/PlayFixture.h"
#include "support/HeapCounter.h"

namespace {

constexpr uint64_t kSeed = 1;
// Frames run after the script's last event: the clear screen comes up and settles.
constexpr int kFramesAfterScript = 150;
// The most frames a bot's clear may take.
constexpr int kBotFrames = 6000;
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

struct LevelCase {
    int level;
    long allowed;  // allocations after the first frame of the recorded clear
    friend void PrintTo(const LevelCase& each, std::ostream* out) {
        *out << LevelName(each.level) << " (at most " << each.allowed << ")";
    }
};

class ClearAllocationTest : public PlayFixture, public ::testing::WithParamInterface<LevelCase> {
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

    // The head bot's clear of `level`, recorded as `--record` writes it (the bot then leaves).
    static InputScript RecordClear(const std::string& level) {
        InputScript script;
        StartLevel(level);
        AutoPlayer bot(AutoPlayer::Mode::HEAD);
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
};

TEST_P(ClearAllocationTest, ARecordedClearAllocatesNoMoreThanItsObjectsNeed) {
    const std::string level = LevelName(GetParam().level);
    InputScript script = RecordClear(level);
    ASSERT_GT(script.LastFrame(), 0) << "the bot played " << level;
    // The replay runs on its own, as `--headless --inputs` does: no bot in the process.
    const int frames = script.LastFrame() + kFramesAfterScript;
    ASSERT_TRUE(AudioDevice::OpenLoopback(kMixRate));
    StartLevel(level);
    driver.SetScript(std::move(script));

    driver.StepFrame();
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
        AudioDevice::Mix(kMixFramesPerFrame);
        const long made = HeapCounter::Count() - before;
        total += made;
        if (made > 0 && allocating.size() < kNotedLength) {
            allocating += std::to_string(driver.FramesRun()) + ": " + std::to_string(made) + ", ";
        }
    }
    HeapCounter::TraceNext(0);
    const long otherThreads =
        (HeapCounter::Count() - processBefore) - (HeapCounter::ThisThreadCount() - mainBefore);
    AudioDevice::Close();  // the next case opens the null output again
    // In the test's XML or JSON output (--gtest_output), for the figures of docs/performance.md.
    RecordProperty("allocations", static_cast<int>(total));

    ASSERT_EQ(State(), GAME_STATE::LEVEL_CLEAR) << "the replay is a clear of " << level;
    EXPECT_EQ(otherThreads, 0) << "the sound worker or OpenAL's mixer allocated in play";
    EXPECT_EQ(BulletHeap::Current().heapBlocks, bulletBlocks) << "Bullet took from the heap";
    EXPECT_LE(total, GetParam().allowed)
        << "frames that allocated (frame: allocations): " << allocating;
}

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
    const std::string level = LevelName(GetParam().level);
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
// measured, counting every thread); before the pools of template copies, 375 to 781 (742 on
// _Level6), the clear screen's burst of up to 14 flying coins alone about 160 of them. Every
// shipped level, so that each kind of enemy, target and boss is counted.
const LevelCase kLevels[] = {
    {0, 42},  {1, 44},  {2, 58},  {3, 46},  {4, 62},  {5, 72},  {6, 60},  {7, 53},  {8, 64},
    {9, 61},  {10, 47}, {11, 64}, {12, 68}, {13, 47}, {14, 65}, {15, 51}, {16, 58}, {17, 66},
    {18, 65}, {19, 51}, {20, 68}, {21, 51}, {22, 50}, {23, 69}, {24, 62}, {25, 51}, {26, 61},
    {27, 57}, {28, 61}, {29, 54}, {30, 50}, {31, 52}, {32, 60}, {33, 62},
};
static_assert(std::size(kLevels) == kShippedLevels, "a case for every shipped level");

INSTANTIATE_TEST_SUITE_P(EveryLevel, ClearAllocationTest, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return LevelName(info.param.level); });

}  // namespace
