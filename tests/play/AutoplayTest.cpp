// The shipped levels played start to end by the autoplay bot, through the pointer alone: every
// level can be cleared and pays what it should, a bot that always misses loses, progress survives
// a restart of the real program, and a seeded run repeats exactly.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bot/AutoPlayer.h"
#include "flow/EventManager.h"
#include "level/LevelData.h"
#include "platform/io/JsonText.h"
#include "play/PlayFixture.h"
#include "play/ProgramRun.h"

namespace {

// Twice the longest a level is meant to take a first-time player (90 s), at 60 frames a second.
constexpr int kLevelFrames = 180 * 60;

class AutoplayTest : public PlayFixture {
  protected:
    // Launches the game as stored and lets `bot` play until it has finished (or time is up).
    void PlayStoredLevel(AutoPlayer& bot) {
        driver.SetInputProvider(&bot);
        Launch();
        for (int frame = 0; frame < kLevelFrames && !bot.Finished(); ++frame) {
            driver.StepFrame();
        }
        driver.Run(60);  // the end screen comes up
    }
    std::string Describe(const AutoPlayer& bot) const { return bot.Report().dump(1); }
    static std::string ErrorText() {
        std::string text;
        for (const LogLine& line : Log::Lines()) {
            text += line.level == LogLevel::ERROR ? line.text + "\n" : "";
        }
        return text;
    }
};

class AutoplayLevelTest : public AutoplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(AutoplayLevelTest, TheBotClearsTheLevelAndItsPayIsStored) {
    const int level = GetParam();
    SettingsStore::SetInt("levelNumber", level);
    SettingsStore::SetInt("coins", 7);
    AutoPlayer bot(AutoPlayer::Mode::HEAD);
    PlayStoredLevel(bot);

    ASSERT_EQ(SceneName(), "_Level" + std::to_string(level));
    const Json report = bot.Report();
    ASSERT_EQ(report["state"], "LEVEL_CLEAR") << Describe(bot);
    EXPECT_TRUE(Shown("Canvas/Clear"));
    // What the throws earned, as the level pays a head and a body, times the block struck.
    const int earned = report["headshots"].get<int>() * LevelData::Instance->enemyHeadshotHitValue +
                       report["bodyHits"].get<int>() * LevelData::Instance->enemyHitValue;
    const int multiplier = report["goalMultiplier"].get<int>();
    EXPECT_GT(multiplier, 0);
    EXPECT_EQ(SettingsStore::GetInt("coins"), 7 + earned * multiplier) << Describe(bot);
    EXPECT_EQ(SettingsStore::GetInt("levelNumber"), level == kLastLevel ? 1 : level + 1);
    EXPECT_EQ(report["storedLevel"], SettingsStore::GetInt("levelNumber"));
    EXPECT_EQ(report["coins"], SettingsStore::GetInt("coins"));
    EXPECT_EQ(ErrorLines(), 0) << ErrorText();

    // A throw is snappy: what it hits, it hits well within half a second.
    for (const Json& thrown : report["throwLog"]) {
        const std::string outcome =
            thrown["outcome"].is_string() ? thrown["outcome"].get<std::string>() : "";
        if (outcome == "headshot" || outcome == "body" || outcome.rfind("goal", 0) == 0) {
            EXPECT_LT(thrown["flightFrames"].get<int>(), 30) << thrown.dump();
        }
    }

    // The bot aims at heads only: each enemy should have taken a headshot (a body hit means
    // its head could not be reached from where the blade rests).
    const int enemies = static_cast<int>(LevelData::Instance->prefabEnemies.size());
    for (int enemy = 0; enemy < enemies; ++enemy) {
        bool headshot = false;
        for (const Json& thrown : report["throwLog"]) {
            headshot = headshot || (thrown["enemy"] == enemy && thrown["outcome"] == "headshot");
        }
        EXPECT_TRUE(headshot) << "no headshot on enemy " << enemy << " of level " << level << ": "
                              << Describe(bot);
    }
}

// Every level loses to a bot that always misses, on its misses (no explosive ends it first).
TEST_P(AutoplayLevelTest, ABotThatAlwaysMissesLosesEveryLifeAndStoresNothing) {
    const int level = GetParam();
    SettingsStore::SetInt("levelNumber", level);
    SettingsStore::SetInt("coins", 40);
    AutoPlayer bot(AutoPlayer::Mode::MISS);
    PlayStoredLevel(bot);

    const Json report = bot.Report();
    ASSERT_EQ(report["state"], "GAME_OVER") << Describe(bot);
    EXPECT_EQ(TextOf("Canvas/GameOver/Headline"), "MISSED TOO MANY");
    EXPECT_TRUE(Shown("Canvas/GameOver"));
    EXPECT_EQ(report["lives"], 0);
    EXPECT_EQ(report["hits"], 0);
    // An explosive that reaches the blade may take one of the lives before the misses end it.
    EXPECT_GE(report["misses"].get<int>(), 1);
    EXPECT_EQ(SettingsStore::GetInt("levelNumber"), level);
    EXPECT_EQ(SettingsStore::GetInt("coins"), 40);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AutoplayLevelTest, ::testing::Range(0, kShippedLevels),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

// The scene list holds a scene for every level number the clears can store, and no more: the
// level count the game wraps at follows the levels that exist.
TEST_F(AutoplayTest, TheLevelCountFollowsTheLevelScenes) {
    int levelScenes = 0;
    for (const std::string& name : SceneManager::SceneNames()) {
        levelScenes += name.rfind("_Level", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(levelScenes, kShippedLevels);
    SettingsStore::SetInt("levelNumber", kLastLevel);
    Launch();
    ASSERT_EQ(SceneName(), "_Level" + std::to_string(kLastLevel));
    GameManager::Instance->currentGoalMultiple = 1;
    EventManager::TriggerEvent(EVENT_TYPE::LEVEL_CLEAR);
    EXPECT_EQ(SettingsStore::GetInt("levelNumber"), 1) << "the last level wraps to level 1";
}

TEST_F(AutoplayTest, TheBotStopsAtTheEndScreenAndTouchesNothingMore) {
    AutoPlayer bot(AutoPlayer::Mode::MISS);
    PlayStoredLevel(bot);
    ASSERT_TRUE(bot.Finished());
    driver.Run(600);
    EXPECT_EQ(State(), GAME_STATE::GAME_OVER);
    EXPECT_EQ(SceneName(), "_Level0") << "nobody pressed replay";
}

// --- the real program, run as a player would run it ---

using AutoplayProgramTest = ProgramRunTest;

TEST_F(AutoplayProgramTest, ProgressCarriesOverToTheNextStartOfTheGame) {
    const std::string data = "--data-dir " + (folder / "data").string();
    const ProgramRun first =
        RunGame("--headless --autoplay --frames 20000 " + data, folder / "first.json");
    ASSERT_EQ(first.code, 0);
    ASSERT_EQ(first.report["autoplay"]["level"], "_Level0") << first.report.dump(1);
    ASSERT_EQ(first.report["autoplay"]["state"], "LEVEL_CLEAR") << first.report.dump(1);
    const int balance = first.report["settings"]["int"]["coins"].get<int>();
    EXPECT_GT(balance, 0);

    const ProgramRun second = RunGame("--headless --frames 200 " + data, folder / "second.json");
    ASSERT_EQ(second.code, 0);
    EXPECT_EQ(second.report["scene"], "_Level1");
    EXPECT_EQ(second.report["settings"]["int"]["levelNumber"], 1);
    bool balanceShown = false;
    for (const Json& label : second.report["texts"]) {
        balanceShown = balanceShown ||
                       (label["shown"] == true && label["text"] == "$ " + std::to_string(balance));
    }
    EXPECT_TRUE(balanceShown) << second.report["texts"].dump(1);
}

// All of a run's report but how long the machine took for each frame.
std::string GameEnd(const ProgramRun& run) {
    Json end = run.report;
    end.erase("frameTimes");
    return end.dump(1);
}

TEST_F(AutoplayProgramTest, TheSameSeedAndInputsEndTheSameWayAndAnotherSeedDoesNot) {
    const std::string arguments = "--headless --scene _Level1 --autoplay=body --frames 20000";
    const ProgramRun first = RunGame(arguments + " --seed 11", folder / "first.json");
    const ProgramRun second = RunGame(arguments + " --seed 11", folder / "second.json");
    ASSERT_EQ(first.code, 0);
    ASSERT_TRUE(first.report.contains("autoplay"));
    EXPECT_GT(first.report["autoplay"]["throws"].get<int>(), 0);
    EXPECT_EQ(GameEnd(first), GameEnd(second));
    // The seed is what repeats the run: another one plays the level otherwise (the enemies'
    // animations, taunts and colours and the goal column's multipliers are drawn from it), and
    // this one ends otherwise: other hits, another multiplier, other coins.
    const ProgramRun other = RunGame(arguments + " --seed 12", folder / "other.json");
    ASSERT_EQ(other.code, 0);
    EXPECT_NE(first.report["autoplay"].dump(1), other.report["autoplay"].dump(1));
}

TEST_F(AutoplayProgramTest, TheHumanPacedPlayerDrawsFromTheRunsSeedAndRepeatsIt) {
    auto play = [&](int seed, const char* name) {
        const ProgramRun run = RunGame(
            "--headless --scene _Level2 --autoplay=human:practised "
            "--frames 20000 --seed " +
                std::to_string(seed),
            folder / name);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.report["autoplay"]["mode"], "human:practised");
        return run.report["autoplay"];
    };
    const Json first = play(5, "first.json");
    ASSERT_GT(first["throws"].get<int>(), 0) << first.dump(1);
    EXPECT_EQ(first["seed"], 5);
    EXPECT_EQ(first.dump(1), play(5, "again.json").dump(1));
    EXPECT_EQ(play(6, "other.json")["seed"], 6);
}

}  // namespace
