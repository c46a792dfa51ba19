// What a level's play allocates after its first frame, by every allocator (the game's, the
// standard library's, Bullet's, OpenAL's), in the frames themselves, counted over a whole clear
// of each level: the head bot's clear is recorded first, as --record writes it, then replayed
// headless from the recording with no bot in the process (the clear stays a clear as the game's
// levels change): its throws, contacts, hits, kills, ragdolls, fractures, popups, coin bursts
// and the goal.
//
// Bullet takes nothing from the heap in play, and the bot that plays a level allocates nothing
// as it plays. Objects the game makes from templates in play are kept ahead in pools
// (InstancePools): the fresh blade after each throw, effects, score popups, the clear screen's
// flying coins and each thrower's first explosives are taken and given back, and renderers have
// their own materials before play.
// The game still allocates where it makes what no pool holds: a fracture's pieces, the
// animation states and bone bindings of a character as it first plays, a ragdoll's joints and
// pushes, a thrown explosive's body (added as it starts, so a thrown one is not kept), a
// popup's text, tweens whose getters do not fit a std::function's own room, and where OpenAL is
// handed a clip's sound or starts a voice. Each level's clear is held to what it makes today and
// a tenth more (another play of a level, a throw more, makes a little more; an allocation in
// every frame is hundreds more), and the figures come down as those go.
//
// Set STAIRBLADE_TRACE_ALLOCATIONS=N to print the call stacks of the first N allocations after
// the first frame.
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>

#include "bot/AutoPlayer.h"
#include "platform/app/InputRecorder.h"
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
    StartLevel(level);
    driver.SetScript(std::move(script));

    driver.StepFrame();
    const long bulletBlocks = BulletHeap::Current().heapBlocks;
    TraceIfAsked();
    long total = 0;
    std::string allocating;
    for (int i = 0; i < frames; ++i) {
        const long before = HeapCounter::ThisThreadCount();
        driver.StepFrame();
        const long made = HeapCounter::ThisThreadCount() - before;
        total += made;
        if (made > 0 && allocating.size() < 1500) {
            allocating += std::to_string(driver.FramesRun()) + ": " + std::to_string(made) + ", ";
        }
    }
    HeapCounter::TraceNext(0);

    ASSERT_EQ(State(), GAME_STATE::LEVEL_CLEAR) << "the replay is a clear of " << level;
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

// Before Bullet had its pool, the physics world its spare records, a fracture's cuts their
// spare faces and the scene its kept lists, a clear made thousands (17,222 on _Level6 when first
// measured, counting every thread); before the pools of template copies, 375 to 781 (742 on
// _Level6), the clear screen's burst of up to 14 flying coins alone about 160 of them.
INSTANTIATE_TEST_SUITE_P(EveryLevel, ClearAllocationTest,
                         ::testing::Values(LevelCase{0, 164}, LevelCase{1, 201}, LevelCase{2, 330},
                                           LevelCase{3, 219}, LevelCase{4, 387}, LevelCase{5, 382},
                                           LevelCase{6, 352}),
                         [](const auto& info) { return LevelName(info.param.level); });

}  // namespace
