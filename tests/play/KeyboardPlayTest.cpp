// The game played from the keyboard, headless on the real level scenes, with scripted key
// events: Enter presses a screen's main control, Esc and P pause and resume, Space is the finger
// that flips and throws, and Esc on the title screen quits.
#include <string>

#include "PlayFixture.h"
#include "platform/app/InputScript.h"
#include "platform/core/AppCommands.h"
#include "platform/ui/Button.h"
#include "player/Controls.h"
#include "player/PlayerControl.h"
#include "ui/UIPause.h"

namespace {

class KeyboardPlayTest : public PlayFixture {
  protected:
    void TearDown() override {
        AppCommands::TakeQuitRequest();
        PlayFixture::TearDown();
    }
    // Opens level 0 and plays `events` (the "events" list of an input script) from frame 1.
    void Play(const std::string& events) {
        ASSERT_TRUE(SceneManager::LoadSceneNow("_Level0"));
        InputScript script;
        std::string error;
        ASSERT_TRUE(InputScript::Parse("{\"events\": [" + events + "]}", "keys", script, error))
            << error;
        driver.SetScript(std::move(script));
    }
    // Runs up to and including frame `frame` of the script.
    void RunTo(int frame) { driver.Run(frame - driver.FramesRun()); }
    bool Paused() const { return UIPause::IsGamePaused(); }
    PLAYER_STATE Blade() const { return PlayerControl::Instance->playerState; }
};

TEST_F(KeyboardPlayTest, EnterStartsEscAndPPauseAndResumeEnterResumes) {
    Play(R"({"frame": 5, "type": "key", "key": "return"},
            {"frame": 20, "type": "key", "key": "escape"},
            {"frame": 30, "type": "key", "key": "escape"},
            {"frame": 40, "type": "key", "key": "p"},
            {"frame": 50, "type": "key", "key": "p"},
            {"frame": 60, "type": "key", "key": "escape"},
            {"frame": 70, "type": "key", "key": "return"})");
    RunTo(4);
    EXPECT_EQ(State(), GAME_STATE::TITLE);
    RunTo(10);
    EXPECT_EQ(State(), GAME_STATE::GAME_ACTIVE) << "Enter pressed PLAY";
    EXPECT_FALSE(Paused());
    RunTo(20);
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(Shown("Canvas/Pause"));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
    RunTo(30);
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(Shown("Canvas/Pause"));
    RunTo(40);
    EXPECT_TRUE(Paused());
    RunTo(50);
    EXPECT_FALSE(Paused());
    RunTo(60);
    EXPECT_TRUE(Paused());
    RunTo(72);
    EXPECT_FALSE(Paused()) << "Enter pressed RESUME";
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(driver.QuitRequested());
    EXPECT_EQ(ErrorLines(), 0);
}

// What the game's touch reader (Controls) hears of Space, frame by frame: the press, the hold
// and the release a finger gives, which flip the blade and throw it.
struct FingerLog {
    std::string heard;
    int frame = 0;
    void Began() { heard += " began@" + std::to_string(frame); }
    void Held() {
        heard += heardHold ? "" : " held@" + std::to_string(frame);
        heardHold = true;
    }
    void Ended() {
        heard += " ended@" + std::to_string(frame);
        heardHold = false;
    }
    bool heardHold = false;
};

TEST_F(KeyboardPlayTest, SpaceIsTheFingerThatFlipsAndThrows) {
    Play(R"({"frame": 20, "type": "key", "key": "space", "phase": "down"},
            {"frame": 24, "type": "key", "key": "space", "phase": "up"},
            {"frame": 30, "type": "key", "key": "space"})");
    driver.Run(2);
    Tap("Canvas/Title/StartButton");
    ASSERT_EQ(State(), GAME_STATE::GAME_ACTIVE);
    FingerLog log;
    Controls::OnTouchBegan.Subscribe(&log, &FingerLog::Began);
    Controls::OnTouchHold.Subscribe(&log, &FingerLog::Held);
    Controls::OnTouchEnd.Subscribe(&log, &FingerLog::Ended);
    while (driver.FramesRun() < 32) {
        log.frame = driver.FramesRun() + 1;
        driver.StepFrame();
    }
    Controls::OnTouchBegan.Unsubscribe(&log, &FingerLog::Began);
    Controls::OnTouchHold.Unsubscribe(&log, &FingerLog::Held);
    Controls::OnTouchEnd.Unsubscribe(&log, &FingerLog::Ended);
    EXPECT_EQ(log.heard, " began@20 held@20 ended@24 began@30 held@30 ended@31");
    EXPECT_NE(Blade(), PLAYER_STATE::IDLE) << "the blade was set going";
}

// Each screen's one main control is its default button, in every level: Enter, Space or a
// controller's A press it.
TEST_F(KeyboardPlayTest, EachScreensMainControlIsItsOneDefaultButton) {
    const std::pair<const char*, const char*> screens[] = {
        {"Canvas/Title", "Canvas/Title/StartButton"},
        {"Canvas/Clear", "Canvas/Clear/NextButton"},
        {"Canvas/GameOver", "Canvas/GameOver/ReplayButton"},
        {"Canvas/Pause", "Canvas/Pause/ResumeButton"},
    };
    for (const std::string& level : SceneManager::SceneNames()) {
        if (level.rfind("_Level", 0) != 0) {
            continue;
        }
        ASSERT_TRUE(SceneManager::LoadSceneNow(level));
        for (const auto& [screen, main] : screens) {
            std::vector<std::string> defaults;
            for (Button* button : Find(screen)->GetComponentsInChildren<Button>(true)) {
                if (button->isDefault) {
                    defaults.push_back(button->GetGameObject().Path());
                }
            }
            EXPECT_EQ(defaults, std::vector<std::string>{main}) << level << " " << screen;
        }
    }
}

TEST_F(KeyboardPlayTest, EscOnTheTitleScreenQuits) {
    Play(R"({"frame": 5, "type": "key", "key": "escape"})");
    driver.Run(20);
    EXPECT_TRUE(driver.QuitRequested());
    EXPECT_EQ(driver.FramesRun(), 5) << "the run ends with the frame that asked";
}

TEST_F(KeyboardPlayTest, ThePauseScreensQuitControlEndsTheRun) {
    Play(R"({"frame": 5, "type": "key", "key": "return"},
            {"frame": 20, "type": "key", "key": "escape"})");
    RunTo(25);
    ASSERT_TRUE(Paused());
    Tap("Canvas/Pause/QuitButton");
    EXPECT_TRUE(driver.QuitRequested());
}

}  // namespace
