/*
 * Plays whole levels through the interface: tapping buttons, raising the clear and game over
 * events directly, and stepping frames to let waits run out. The tests follow coins, level number
 * and sound switches from the running level into the store and back into the next scene. Settings
 * are stored before the launch, which reads them. Waits are measured in frames, so the frame
 * counts must change with the waits they bracket.
 */
#include <unistd.h>

#include <filesystem>
#include <string>

#include "flow/EventManager.h"
#include "flow/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "play/PlayFixture.h"
#include "ui/UIPause.h"

namespace {

class LevelRunTest : public PlayFixture {
  protected:
    // The level's coins as contact resolution pays them: three body hits and one head hit.
    static void HitFourTimes() {
        // Comes to 3 x 1 + 2 = 5 coins, the sum the payouts below are worked out from.
        for (int body = 0; body < 3; ++body) {
            GameManager::Instance->AddCoin(1);
        }
        GameManager::Instance->AddCoin(2);
    }
    // The goal hit as the player raises it: the block's multiplier first, then the clear.
    static void HitGoal(int multiplier) {
        // The clear pays out with this multiplier, so it has to be set before the event is raised.
        GameManager::Instance->currentGoalMultiple = multiplier;
        EventManager::TriggerEvent(EVENT_TYPE::LEVEL_CLEAR);
    }
};

TEST_F(LevelRunTest, StartPlayClearAndGoOnToTheNextLevel) {
    // Starting one below the last level lets one test cover both the ordinary step to the next
    // level and the wrap after the last.
    SettingsStore::SetInt("levelNumber", kLastLevel - 1);
    SettingsStore::SetInt("coins", 20);
    Launch();
    ASSERT_EQ(SceneName(), "_Level" + std::to_string(kLastLevel - 1));

    Tap("Canvas/Title/StartButton");
    EXPECT_EQ(State(), GAME_STATE::GAME_ACTIVE);
    EXPECT_FALSE(Shown("Canvas/Title"));
    EXPECT_TRUE(Shown("Canvas/Gameplay"));
    EXPECT_EQ(TextOf("Canvas/Gameplay/CoinPill/Amount"), "$ 20");
    EXPECT_EQ(TextOf("Canvas/Gameplay/LevelProgress/Current/Number"),
              std::to_string(kLastLevel - 1));
    EXPECT_EQ(TextOf("Canvas/Gameplay/LevelProgress/Next/Number"), std::to_string(kLastLevel));

    HitFourTimes();
    HitGoal(3);
    EXPECT_EQ(State(), GAME_STATE::LEVEL_CLEAR);
    EXPECT_TRUE(Shown("Canvas/Clear"));
    EXPECT_EQ(TextOf("Canvas/Clear/Multiplier"), "x3");
    // 5 coins times 3 gives 15, and with the 20 stored at the start the balance is 35.
    EXPECT_EQ(TextOf("Canvas/Clear/EarnedPill/Amount"), "+ $15");
    EXPECT_EQ(SettingsStore::GetInt("coins"), 35);
    EXPECT_EQ(SettingsStore::GetInt("levelNumber"), kLastLevel);
    AudioSource& sfx = *SoundManager::Instance->sfxSource;
    EXPECT_EQ(sfx.LastStarted().clip.get(), SoundManager::Instance->win.Get());

    // Raises the clear again with another multiplier: a second payout of any size would move the
    // balance from 35.
    HitGoal(5);
    EXPECT_EQ(SettingsStore::GetInt("coins"), 35) << "a second clear pays nothing";

    WaitForNextLevel();
    Tap("Canvas/Clear/NextButton");
    ASSERT_EQ(SceneName(), "_Level" + std::to_string(kLastLevel));
    EXPECT_EQ(TextOf("Canvas/Title/LevelText"), "LEVEL " + std::to_string(kLastLevel));
    EXPECT_EQ(TextOf("Canvas/Title/CoinPill/Amount"), "$ 35");
    EXPECT_EQ(State(), GAME_STATE::TITLE);

    // The last level wraps round to level 1.
    Tap("Canvas/Title/StartButton");
    HitGoal(1);
    EXPECT_EQ(SettingsStore::GetInt("levelNumber"), 1);
    WaitForNextLevel();
    Tap("Canvas/Clear/NextButton");
    EXPECT_EQ(SceneName(), "_Level1");
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(LevelRunTest, GameOverThenReplayKeepsTheStoredBalance) {
    SettingsStore::SetInt("levelNumber", 2);
    SettingsStore::SetInt("coins", 50);
    Launch();
    Tap("Canvas/Title/StartButton");
    HitFourTimes();
    // The text sent with the event is what the headline must show.
    EventManager::TriggerEvent_String(EVENT_TYPE::GAME_OVER, "MISSED TOO MANY");
    EXPECT_EQ(State(), GAME_STATE::GAME_OVER);
    EXPECT_TRUE(Shown("Canvas/GameOver"));
    EXPECT_FALSE(Shown("Canvas/Gameplay"));
    EXPECT_EQ(TextOf("Canvas/GameOver/Headline"), "MISSED TOO MANY");

    Tap("Canvas/GameOver/ReplayButton");
    EXPECT_EQ(SceneName(), "_Level2");
    EXPECT_EQ(State(), GAME_STATE::TITLE);
    EXPECT_TRUE(Shown("Canvas/Title"));
    // The 5 coins of the failed run are lost: only a clear adds to the stored balance, and the
    // level's own count starts again from 0.
    EXPECT_EQ(TextOf("Canvas/Title/CoinPill/Amount"), "$ 50");
    EXPECT_EQ(GameManager::Instance->coinsEarnedInThisLevel, 0);
    EXPECT_EQ(SettingsStore::GetInt("levelNumber"), 2);
}

TEST_F(LevelRunTest, MutedSoundStaysMutedInTheNextScene) {
    // The store on disk, so the fresh start below reads what the first run saved.
    const std::filesystem::path dataDir =
        std::filesystem::path(::testing::TempDir()) / ("level-run-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    SettingsStore::SetDataDir(dataDir.string());
    SettingsStore::SetInt("levelNumber", 1);
    Launch();
    Tap("Canvas/Title/SoundSwitch");
    Tap("Canvas/Title/MusicSwitch");
    EXPECT_EQ(SettingsStore::GetInt("sfxMuted"), 1);
    EXPECT_EQ(SettingsStore::GetInt("musicMuted"), 1);
    EXPECT_FLOAT_EQ(SoundManager::Instance->sfxSource->volume, 0.0f);
    EXPECT_FLOAT_EQ(SoundManager::Instance->bgmSource->volume, 0.0f);

    // A fresh start of the game reads the switches back: nothing but the file carries over.
    SceneManager::UnloadAll();
    SettingsStore::UseMemoryOnly();
    SettingsStore::SetDataDir(dataDir.string());
    Launch();
    ASSERT_EQ(SceneName(), "_Level1");
    EXPECT_FLOAT_EQ(SoundManager::Instance->sfxSource->volume, 0.0f);
    EXPECT_FLOAT_EQ(SoundManager::Instance->bgmSource->volume, 0.0f);
    EXPECT_TRUE(Shown("Canvas/Title/SoundSwitch/Off"));

    Tap("Canvas/Title/SoundSwitch");
    EXPECT_EQ(SettingsStore::GetInt("sfxMuted"), 0);
    EXPECT_FLOAT_EQ(SoundManager::Instance->sfxSource->volume, 1.0f);
    EXPECT_FALSE(Shown("Canvas/Title/SoundSwitch/Off"));
    // Takes the store off the directory before it is deleted.
    SettingsStore::UseMemoryOnly();
    std::filesystem::remove_all(dataDir);
}

TEST_F(LevelRunTest, WaitAndShowNextLevelLoadsTheStoredLevelAfterItsWait) {
    SettingsStore::SetInt("levelNumber", 3);
    Launch();
    Tap("Canvas/Title/StartButton");
    // Level 5 is neither the running level 3 nor the one after it, so reaching it shows that the
    // number came from the store.
    SettingsStore::SetInt("levelNumber", 5);  // as a clear of level 4 would have stored it
    GameManager::Instance->WaitAndShowNextLevel();
    // The wait must end between 110 and 130 frames, which leaves some room around its two seconds.
    driver.Run(110);
    EXPECT_EQ(SceneName(), "_Level3") << "not before its two seconds";
    driver.Run(20);
    EXPECT_EQ(SceneName(), "_Level5");
    EXPECT_EQ(State(), GAME_STATE::TITLE);
}

TEST_F(LevelRunTest, PauseFreezesGameTimeUntilResumed) {
    SettingsStore::SetInt("levelNumber", 3);
    Launch();
    Tap("Canvas/Title/StartButton");
    // A two-second wait in game time (the reward's wait before it loads the stored level, here
    // level 3 again).
    GameManager::Instance->WaitAndShowNextLevel();
    driver.Run(60);

    Tap("Canvas/Gameplay/PauseButton");
    EXPECT_TRUE(UIPause::IsGamePaused());
    EXPECT_TRUE(Shown("Canvas/Pause"));
    EXPECT_FALSE(Shown("Canvas/Gameplay/PauseButton"));
    // Scene time is compared across the pause as a second sign, beside the wait, that game time
    // stands still.
    const float frozenAt = Active().TimeSinceLoad();
    // Far more frames than the whole wait needs, so a wait that ignored the pause would surely run
    // out here.
    driver.Run(600);
    // The state is checked because the wait reloads level 3 itself: the scene's name would stay
    // the same, but a fresh load returns to TITLE.
    EXPECT_EQ(State(), GAME_STATE::GAME_ACTIVE) << "the wait must not run out while paused";
    EXPECT_FLOAT_EQ(Active().TimeSinceLoad(), frozenAt);

    Tap("Canvas/Pause/ResumeButton");
    EXPECT_FALSE(UIPause::IsGamePaused());
    EXPECT_TRUE(Shown("Canvas/Gameplay/PauseButton"));
    // With the 60 frames before the pause this makes 110, still short of the wait. The 10 after it
    // bring the end, so the time before the pause was kept and not started again.
    driver.Run(50);
    EXPECT_EQ(State(), GAME_STATE::GAME_ACTIVE);
    driver.Run(10);
    EXPECT_EQ(State(), GAME_STATE::TITLE) << "the wait ran out and the level loaded afresh";
    EXPECT_EQ(SceneName(), "_Level3");
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

}  // namespace
