// A run recorded with --record (in the window, at the machine's own frame times, or headless)
// replays with --headless --inputs to the same end: the same state, store, texts and fields.
#include <string>

#include "play/ProgramRun.h"
#include "support/PrivateDisplay.h"

namespace {

constexpr const char* kFields =
    " --report-fields GameStateManager.gameState,LevelData.lives,"
    "GameManager.coinsEarnedInThisLevel,PlayerControl.playerState";

class RecordReplayTest : public ProgramRunTest {
  protected:
    static void SetUpTestSuite() { PrivateDisplay::Start(); }
    static void TearDownTestSuite() { PrivateDisplay::Stop(); }
    // The report as far as the game is concerned: what a window run logs about its window and
    // sound device, how long the machine took for each frame, and the bot's own account are not
    // the game's end.
    static Json GameEnd(Json report) {
        report.erase("log");
        report.erase("frameTimes");
        report.erase("autoplay");
        return report;
    }
    void ExpectReplaysAlike(const ProgramRun& recorded) {
        ASSERT_EQ(recorded.code, 0);
        ASSERT_TRUE(recorded.report.is_object());
        const ProgramRun replayed =
            RunGame("--headless --inputs " + (folder / "run.json").string() + kFields,
                    folder / "replayed.json");
        ASSERT_EQ(replayed.code, 0);
        EXPECT_EQ(GameEnd(recorded.report).dump(1), GameEnd(replayed.report).dump(1));
    }
};

TEST_F(RecordReplayTest, AHeadlessRunReplaysFromItsRecording) {
    // Begun from a stored level and balance, which the recording carries.
    const ProgramRun first =
        RunGame("--headless --scene _Level1 --autoplay=body --seed 3 --frames 4000 --record " +
                    (folder / "run.json").string() + kFields,
                folder / "recorded.json");
    ASSERT_EQ(first.report["fields"]["GameStateManager.gameState"], "LEVEL_CLEAR")
        << first.report.dump(1);
    ExpectReplaysAlike(first);
}

TEST_F(RecordReplayTest, AHumanPacedRunReplaysFromItsRecording) {
    // The human-paced player's presses and releases are pointer events like any other: played
    // back without it, they end the level the same way.
    const ProgramRun first = RunGame(
        "--headless --scene _Level1 --autoplay=human:newcomer --seed 4 --frames 4000 --record " +
            (folder / "run.json").string() + kFields,
        folder / "recorded.json");
    ASSERT_GT(first.report["autoplay"]["throws"].get<int>(), 0) << first.report.dump(1);
    ExpectReplaysAlike(first);
}

TEST_F(RecordReplayTest, AWindowRunAtItsOwnFrameTimesReplaysHeadless) {
    ASSERT_TRUE(PrivateDisplay::Ready());
    // The bot's taps stand in for a player's: they reach the game through the same mapper as
    // the window's events, at the window's uneven frame times.
    const ProgramRun first =
        RunGame("--scene _Level0 --autoplay --frames 700 --data-dir " + (folder / "data").string() +
                    " --record " + (folder / "run.json").string() + kFields,
                folder / "recorded.json");
    ASSERT_GT(first.report["autoplay"]["throws"].get<int>(), 0) << first.report.dump(1);
    ExpectReplaysAlike(first);
}

}  // namespace
