/*
 * Plays the flow of a level on a scene built by FlowScene and checks that the screens, the game
 * state and the stored progress agree. The store is filled before the managers' first frame; after
 * that the tests tap, add coins or raise events. Hits gather in coinsEarnedInThisLevel, and a
 * clear multiplies them by the goal's multiplier, adds them to the balance and stores it with the
 * next level. Other endings pay a fixed reward, or nothing. The crash tests run the same clear
 * against a store on disk and cut its writes short.
 */
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <utility>

#include "flow/EventTriggerTest.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/SceneManager.h"
#include "platform/render/RenderSettings.h"
#include "support/FlowScene.h"
#include "support/SceneFixture.h"

namespace {

class GameProgressTest : public SceneFixture {
  protected:
    // Builds the level with the store as given and runs its first frame (every Start).
    void Launch(int storedLevel, int storedCoins) {
        // Stored before Build and Step, because the managers pick up the level and the balance as
        // they start; a later write is seen only by code that reads the store again.
        SettingsStore::SetInt("levelNumber", storedLevel);
        SettingsStore::SetInt("coins", storedCoins);
        flow.Build(*scene);
        Step();
    }
    GAME_STATE State() const { return flow.state->gameState; }

    FlowScene flow;
};

TEST_F(GameProgressTest, FirstLaunchShowsLevelZeroAndAnEmptyBalanceUnderFog) {
    // Built without Launch, so this test writes no level or balance and the zeros on screen are
    // what missing keys read as.
    flow.Build(*scene);
    Step();
    EXPECT_EQ(flow.ui->levelText->text, "LEVEL 0");
    EXPECT_EQ(flow.ui->coinsTextTitle->text, "$ 0");
    EXPECT_EQ(flow.ui->goalCoinsCountText->text, "+ $0");
    EXPECT_EQ(flow.levels->level1->text, "0") << "level 0 starts its own group";
    EXPECT_EQ(flow.markers[0]->color, flow.levels->activeColor);
    EXPECT_TRUE(flow.ui->panelTitle->ActiveSelf());
    EXPECT_EQ(State(), GAME_STATE::TITLE);

    const RenderSettings& look = RenderSettings::Of(*scene);
    EXPECT_TRUE(look.fog);
    EXPECT_EQ(look.fogMode, FogMode::EXPONENTIAL_SQUARED);
    EXPECT_FLOAT_EQ(look.fogDensity, 0.001f);
}

TEST_F(GameProgressTest, StartShowsTheHudWithTheStoredBalanceAndLevelNumbers) {
    Launch(5, 40);
    SettingsStore::SetInt("coins", 55);  // Started reads the store again, not coinsCount
    flow.ui->OnTapStart();
    EXPECT_EQ(State(), GAME_STATE::GAME_ACTIVE);
    EXPECT_FALSE(flow.ui->panelTitle->ActiveSelf());
    EXPECT_TRUE(flow.ui->panelGameplay->ActiveSelf());
    EXPECT_EQ(flow.ui->coinsText->text, "$ 55");
    EXPECT_EQ(flow.levels->inGameStartLevelText->text, "5");
    EXPECT_EQ(flow.levels->inGameNextLevelText->text, "6");
}

TEST_F(GameProgressTest, TheQKeyStartsPlayButLeavesTheTitleUp) {
    Launch(1, 0);
    // The key is handled by this component, which the test has to add itself. It starts play
    // without going through OnTapStart, the call that takes the title panel down.
    Make("Debug")->AddComponent<EventTriggerTest>();
    InputState q;
    q.keysDown = {"q"};
    Step(1, q);
    EXPECT_EQ(State(), GAME_STATE::GAME_ACTIVE);
    EXPECT_TRUE(flow.ui->panelTitle->ActiveSelf());
}

// A stored level and the level that a clear must store in its place.
struct Advance {
    int stored;
    int next;
};
// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter when a
// case fails.
void PrintTo(const Advance& advance, std::ostream* os) {
    *os << advance.stored << " to " << advance.next;
}
class ClearAdvanceTest : public GameProgressTest, public ::testing::WithParamInterface<Advance> {};

TEST_P(ClearAdvanceTest, AClearStoresTheNextLevelWrappingAfterTheLast) {
    Launch(GetParam().stored, 0);
    // Level 6 is the last and wraps to 1, not to 0, so level 0 is not part of the loop. INT_MAX
    // must reach 1 too, which rules out adding one before the range is checked, as that would
    // overflow.
    EventManager::TriggerEvent(EVENT_TYPE::LEVEL_CLEAR);
    EXPECT_EQ(SettingsStore::GetInt("levelNumber"), GetParam().next);
}

// 9: a store written by a build with more levels; -3: a damaged store, played as level 0. (In a
// real launch a missing level's scene falls back first; that is a level run's test.)
INSTANTIATE_TEST_SUITE_P(Levels, ClearAdvanceTest,
                         ::testing::Values(Advance{0, 1}, Advance{5, 6}, Advance{6, 1},
                                           Advance{9, 1}, Advance{-3, 1}, Advance{INT_MAX, 1}));

TEST_F(GameProgressTest, AClearPaysTheLevelsCoinsTimesTheMultiplierOnce) {
    Launch(3, 100);
    flow.ui->OnTapStart();
    // Three hits of 1 and one of 2 earn 5; times the multiplier of 3 that is 15, and 100 + 15 =
    // 115.
    for (int body = 0; body < 3; ++body) {
        flow.game->AddCoin(1);
    }
    flow.game->AddCoin(2);
    EXPECT_EQ(flow.ui->coinsText->text, "$ 100") << "hits do not show on the balance";
    flow.game->currentGoalMultiple = 3;
    EventManager::TriggerEvent(EVENT_TYPE::LEVEL_CLEAR);

    EXPECT_EQ(State(), GAME_STATE::LEVEL_CLEAR);
    EXPECT_EQ(SettingsStore::GetInt("coins"), 115);
    EXPECT_EQ(flow.ui->coinsText->text, "$ 115");
    EXPECT_EQ(flow.ui->goalCoinsCountText->text, "+ $15");
    EXPECT_TRUE(flow.ui->panelClear->ActiveSelf());
    AudioSource& sfx = *flow.sound->sfxSource;
    EXPECT_EQ(sfx.playsStarted, 1);
    EXPECT_EQ(sfx.LastStarted().clip.get(), flow.sound->win.Get());

    // A second clear in the same level reaches the screens again, but pays nothing.
    flow.ui->panelClear->SetActive(false);
    // The panel was switched off just before, so finding it on again proves that this second event
    // reached the screens. The play count staying at 1 shows that the win sound is not repeated.
    EventManager::TriggerEvent(EVENT_TYPE::LEVEL_CLEAR);
    EXPECT_EQ(State(), GAME_STATE::LEVEL_CLEAR);
    EXPECT_TRUE(flow.ui->panelClear->ActiveSelf());
    EXPECT_EQ(SettingsStore::GetInt("coins"), 115);
    EXPECT_EQ(SettingsStore::GetInt("levelNumber"), 4);
    EXPECT_EQ(sfx.playsStarted, 1);

    // A game over after the clear changes the state only.
    EventManager::TriggerEvent_String(EVENT_TYPE::GAME_OVER, "MISSED TOO MANY");
    EXPECT_EQ(State(), GAME_STATE::GAME_OVER);
    EXPECT_EQ(SettingsStore::GetInt("coins"), 115);
    EXPECT_EQ(SettingsStore::GetInt("levelNumber"), 4);
}

// A crash at any save of a clear leaves the progress of before the clear or of after it: never
// the coins paid with the level not advanced, which would pay the level again. The parameter is
// the write of the clear from which on nothing reaches the disk, as if the process died there.
class ClearCrashTest : public GameProgressTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        GameProgressTest::SetUp();
        // mkdtemp writes the unique name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/stairblade-clear-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        GameProgressTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    std::string dir;
};

TEST_P(ClearCrashTest, LeavesTheOldProgressOrTheNewNeverAMix) {
    const std::pair<int, int> before{4, 123};
    // One level on, and 123 + 50 * 1 = 173 coins.
    const std::pair<int, int> after{5, 173};
    // Set before Launch, so that the starting progress is itself on disk for an interrupted clear
    // to fall back on.
    SettingsStore::SetDataDir(dir);
    Launch(before.first, before.second);
    int writes = 0;
    // Installed after Launch, so only the clear's own writes are counted. The gate lets a write
    // through while its number is below the parameter: with 1 the first is already refused, with 2
    // the first passes and the second would be refused.
    AtomicFile::SetRenameGate([&](const std::string&) { return ++writes < GetParam(); });
    flow.ui->OnTapStart();
    flow.game->AddCoin(50);
    flow.game->currentGoalMultiple = 1;
    EventManager::TriggerEvent(EVENT_TYPE::LEVEL_CLEAR);
    // The gate captures locals of this test by reference, so it must be gone before they are.
    AtomicFile::SetRenameGate({});
    EXPECT_EQ(writes, 1) << "the clear saves once";

    SettingsStore::SetDataDir(dir);  // the next start
    const std::pair<int, int> stored{SettingsStore::GetInt("levelNumber"),
                                     SettingsStore::GetInt("coins")};
    // Level and coins are compared as one pair, so a new balance beside an old level fails in
    // either case. As a clear makes one write, only parameter 1 stops it and expects the old pair.
    EXPECT_EQ(stored, GetParam() == 1 ? before : after)
        << "level " << stored.first << " with " << stored.second << " coins";
}

// Cuts at 2 and 3 lie beyond the single write and expect the new progress; they would matter if a
// clear came to save in several steps.
INSTANTIATE_TEST_SUITE_P(CutAtWrite, ClearCrashTest, ::testing::Values(1, 2, 3));

TEST_F(GameProgressTest, GameOverPaysNothingAndKeepsTheLevel) {
    Launch(2, 30);
    flow.ui->OnTapStart();
    // Coins are earned first, so that an unchanged balance of 30 means they were dropped and not
    // that there were none.
    flow.game->AddCoin(5);
    EventManager::TriggerEvent_String(EVENT_TYPE::GAME_OVER, "MISSED TOO MANY");
    EXPECT_EQ(State(), GAME_STATE::GAME_OVER);
    EXPECT_EQ(flow.ui->gameOverTitle->text, "MISSED TOO MANY");
    EXPECT_TRUE(flow.ui->panelGameOver->ActiveSelf());
    EXPECT_FALSE(flow.ui->panelGameplay->ActiveSelf());
    EXPECT_EQ(SettingsStore::GetInt("coins"), 30);
    EXPECT_EQ(SettingsStore::GetInt("levelNumber"), 2);
}

// Signed overflow is undefined in C++, so sums and products have to stop at the limits. The
// earnings stay at INT_MAX through a second AddCoin and a multiplier of 10, and the balance, only
// 5 below the limit, stops there as well.
TEST_F(GameProgressTest, CoinArithmeticHoldsAtTheIntegerLimits) {
    Launch(1, INT_MAX - 5);
    flow.game->AddCoin(INT_MAX);
    flow.game->AddCoin(INT_MAX);
    EXPECT_EQ(flow.game->coinsEarnedInThisLevel, INT_MAX);
    flow.game->currentGoalMultiple = 10;
    EventManager::TriggerEvent(EVENT_TYPE::LEVEL_CLEAR);
    EXPECT_EQ(flow.game->coinsEarnedInThisLevel, INT_MAX);
    EXPECT_EQ(SettingsStore::GetInt("coins"), INT_MAX);

    // One above the lowest value, less 10, must stop at INT_MIN. The field is set directly because
    // the upgrade works from coinsCount.
    flow.game->coinsCount = INT_MIN + 1;
    flow.game->ReduceCoinsOnUpgrade(10);
    EXPECT_EQ(SettingsStore::GetInt("coins"), INT_MIN);
    EXPECT_EQ(flow.ui->coinsText->text, "$ " + std::to_string(INT_MIN));
}

TEST_F(GameProgressTest, AFixedRewardPaysAndLoadsTheNextLevelTwoSecondsLater) {
    Launch(2, 10);
    flow.game->AddCoin(4);
    // The fixed 50 replaces the level's earnings: 10 + 50 = 60, while the 4 coins earned are shown
    // but not paid.
    flow.game->AddCoinsOnClear(50);
    EXPECT_EQ(SettingsStore::GetInt("coins"), 60);
    EXPECT_EQ(flow.ui->coinsText->text, "$ 60");
    EXPECT_EQ(flow.ui->goalCoinsCountText->text, "+ $4");
    EXPECT_EQ(SettingsStore::GetInt("levelNumber"), 3);
    // The two waits add up to the two seconds: no load may be pending after 1.9, and one must be
    // after the last 0.1.
    StepSeconds(1.9f);
    EXPECT_FALSE(SceneManager::HasPendingLoad());
    StepSeconds(0.1f);
    EXPECT_TRUE(SceneManager::HasPendingLoad());
    // It left LEVEL_CLEAR, so a goal hit meanwhile pays nothing more.
    EventManager::TriggerEvent(EVENT_TYPE::LEVEL_CLEAR);
    EXPECT_EQ(SettingsStore::GetInt("coins"), 60);
}

TEST_F(GameProgressTest, ABonusClearStoresTheBalanceUnchangedAndAdvances) {
    Launch(6, 10);
    flow.game->AddCoin(4);
    // The 4 coins earned appear on the screen but are not added to the 10, and level 6, the last,
    // wraps to 1.
    flow.game->AddCoinsOnClearBONUS_LEVEL();
    EXPECT_EQ(SettingsStore::GetInt("coins"), 10);
    EXPECT_EQ(SettingsStore::GetInt("levelNumber"), 1);
    EXPECT_EQ(flow.ui->goalCoinsCountText->text, "+ $4");
}

}  // namespace
