// Touches and the game's screens, played headless on level 0 with input scripts: a press the
// screens take (the title, the pause screen, a control) never reaches the blade, and one finger
// read both as a touch and as the pointer is one press, whichever frame each reading reports.
#include <string>

#include "PlayFixture.h"
#include "level/LevelData.h"
#include "platform/app/InputScript.h"
#include "player/PlayerControl.h"
#include "support/PointerLag.h"
#include "ui/UIPause.h"

namespace {

// One event of an input script, written in the script's own JSON; positions are window
// fractions, y up.
std::string At(glm::vec2 at) {
    return ", \"x\": " + std::to_string(at.x) + ", \"y\": " + std::to_string(at.y) + "}";
}
std::string Frame(int frame) {
    return "{\"frame\": " + std::to_string(frame);
}
std::string Pointer(int frame, bool down, glm::vec2 at) {
    return Frame(frame) + ", \"type\": \"" + (down ? "press" : "release") + "\"" + At(at);
}
std::string Finger(int frame, int id, const char* phase, glm::vec2 at) {
    return Frame(frame) + ", \"type\": \"touch\", \"id\": " + std::to_string(id) +
           ", \"phase\": \"" + phase + "\"" + At(at);
}
std::string Key(int frame, const char* key, const char* phase = nullptr) {
    const std::string keyPhase =
        phase != nullptr ? std::string(", \"phase\": \"") + phase + "\"" : "";
    return Frame(frame) + ", \"type\": \"key\", \"key\": \"" + key + "\"" + keyPhase + "}";
}
std::string Then(const std::string& first, const std::string& second) {
    return first.empty() ? second : first + ", " + second;
}

// How a player's finger reaches the game.
enum class Reading { POINTER, TOUCH, TOUCH_AND_POINTER };

// A tap of `id` at `at`: down on `frame`, up `frames` later. Read as both a touch and the
// pointer, the pointer goes down and up with the touch (as a phone's browser or SDL reports it).
std::string TapOf(Reading reading, int frame, glm::vec2 at, int frames = 2, int id = 0) {
    std::string events;
    if (reading != Reading::POINTER) {
        events = Then(Finger(frame, id, "began", at), Finger(frame + frames, id, "ended", at));
    }
    if (reading != Reading::TOUCH) {
        events = Then(events, Then(Pointer(frame, true, at), Pointer(frame + frames, false, at)));
    }
    return events;
}

class MenuTouchTest : public PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        ASSERT_TRUE(SceneManager::LoadSceneNow("_Level0"));
    }
    void Play(const std::string& events) {
        InputScript script;
        std::string error;
        ASSERT_TRUE(InputScript::Parse("{\"events\": [" + events + "]}", "touches", script, error))
            << error << "\n"
            << events;
        driver.SetScript(std::move(script));
    }
    // Runs up to and including frame `frame` of the script.
    void RunTo(int frame) { driver.Run(frame - driver.FramesRun()); }
    // The middle of the control at `path`, in window fractions.
    glm::vec2 MiddleOf(const std::string& path) {
        const GameObject* control = Find(path);
        EXPECT_NE(control, nullptr) << path;
        if (control == nullptr) {
            return glm::vec2(0.5f);
        }
        return control->GetComponent<RectTransform>()->WindowRect().Center() /
               glm::vec2(driver.Mapper().DrawableSize());
    }
    static int Lives() { return LevelData::Instance->lives; }
    static PLAYER_STATE Blade() { return PlayerControl::Instance->playerState; }

    // Open play: away from every control of the title and the HUD.
    static constexpr glm::vec2 kField{0.5f, 0.55f};
    static constexpr glm::vec2 kAside{0.25f, 0.4f};
    // A frame by which a level started with Enter on frame 10 has its blade resting, whatever
    // the start did (a spin lasts 1.25 s here).
    static constexpr int kRested = 120;
};

TEST_F(MenuTouchTest, StrayDoubleTapsBehindTheTitleCostNoLifeAndDrawNoGameOver) {
    // Three double taps, one for each way a finger is read, each far enough from the next for a
    // thrown blade to land; then PLAY.
    const Reading readings[] = {Reading::POINTER, Reading::TOUCH, Reading::TOUCH_AND_POINTER};
    std::string events;
    int frame = 10;
    for (Reading reading : readings) {
        events = Then(events, TapOf(reading, frame, kField));
        events = Then(events, TapOf(reading, frame + 6, kAside));
        frame += 150;
    }
    const int play = frame;
    events = Then(events, TapOf(Reading::POINTER, play, MiddleOf("Canvas/Title/StartButton")));
    Play(events);

    RunTo(play - 1);
    EXPECT_EQ(State(), GAME_STATE::TITLE);
    EXPECT_EQ(Blade(), PLAYER_STATE::IDLE);
    EXPECT_EQ(Lives(), 3);
    EXPECT_FALSE(Shown("Canvas/GameOver"));
    RunTo(play + 30);
    EXPECT_EQ(State(), GAME_STATE::GAME_ACTIVE);
    EXPECT_TRUE(Shown("Canvas/Gameplay"));
    EXPECT_FALSE(Shown("Canvas/GameOver"));
    EXPECT_EQ(Lives(), 3);
}

struct StartCase {
    const char* name;
    Reading reading;  // for a press on PLAY; unused when `key` is set
    const char* key;  // a key held on frame 10 and let go on frame 14
};

class MenuStartTest : public MenuTouchTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(MenuStartTest, ThePressAndReleaseOfPlayLeaveTheBladeResting) {
    const StartCase& c = GetParam();
    Play(c.key != nullptr ? Then(Key(10, c.key, "down"), Key(14, c.key, "up"))
                          : TapOf(c.reading, 10, MiddleOf("Canvas/Title/StartButton"), 4));
    RunTo(16);
    ASSERT_EQ(State(), GAME_STATE::GAME_ACTIVE);
    for (int frame = 17; frame < 80; frame += 7) {
        RunTo(frame);
        EXPECT_EQ(Blade(), PLAYER_STATE::IDLE) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuStartTest,
    ::testing::Values(StartCase{"Pointer", Reading::POINTER, nullptr},
                      StartCase{"Touch", Reading::TOUCH, nullptr},
                      StartCase{"TouchAndPointer", Reading::TOUCH_AND_POINTER, nullptr},
                      StartCase{"Space", Reading::POINTER, "space"},
                      StartCase{"Enter", Reading::POINTER, "return"}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// A hold that aims the spin, with a pause taken while it is down: the finger lets go while the
// level is paused or after it is resumed.
struct PauseCase {
    const char* name;
    Reading reading;
    bool releaseWhilePaused;
    bool pauseByControl;  // the HUD's pause control, tapped by a second finger; else Esc
};

class MenuPauseTest : public MenuTouchTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(MenuPauseTest, AHoldBegunBeforeAPauseNeverThrows) {
    const PauseCase& c = GetParam();
    constexpr int kFlip = kRested;    // a tap in the open starts the spin
    constexpr int kHold = kFlip + 8;  // a press during the spin slows it to aim
    constexpr int kPause = kHold + 6;
    constexpr int kResume = kPause + 30;
    const int release = c.releaseWhilePaused ? kPause + 15 : kResume + 15;
    std::string events = Key(10, "return");
    events = Then(events, TapOf(c.reading, kFlip, kField));
    events = Then(events, TapOf(c.reading, kHold, kField, release - kHold));
    if (c.pauseByControl) {
        events = Then(events,
                      TapOf(Reading::TOUCH, kPause, MiddleOf("Canvas/Gameplay/PauseButton"), 2, 1));
        events = Then(events,
                      TapOf(Reading::TOUCH, kResume, MiddleOf("Canvas/Pause/ResumeButton"), 2, 1));
    } else {
        events = Then(events, Then(Key(kPause, "escape"), Key(kResume, "escape")));
    }
    Play(events);

    RunTo(kHold + 2);
    ASSERT_EQ(Blade(), PLAYER_STATE::FLIPING);
    RunTo(kPause + 3);
    ASSERT_TRUE(UIPause::IsGamePaused());
    RunTo(kResume - 1);
    EXPECT_EQ(Blade(), PLAYER_STATE::FLIPING) << "nothing is thrown behind the pause screen";
    RunTo(kResume + 3);
    ASSERT_FALSE(UIPause::IsGamePaused());
    RunTo(release + 90);
    EXPECT_EQ(Blade(), PLAYER_STATE::FLIPING) << "the blade still hangs, aimed, for a new tap";
    EXPECT_EQ(Lives(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuPauseTest,
    ::testing::Values(PauseCase{"PointerLetGoWhilePaused", Reading::POINTER, true, false},
                      PauseCase{"PointerLetGoAfterResume", Reading::POINTER, false, false},
                      PauseCase{"FingerLetGoWhilePaused", Reading::TOUCH_AND_POINTER, true, false},
                      PauseCase{"FingerWithThePauseControl", Reading::TOUCH, true, true},
                      PauseCase{"FingerWithThePauseControlLetGoAfter", Reading::TOUCH, false,
                                true}),
    [](const ::testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.name); });

class MenuLagTest : public MenuTouchTest, public ::testing::WithParamInterface<PointerLag> {};

TEST_P(MenuLagTest, OneFingerIsOnePressWhateverFrameEachReadingReportsIt) {
    const PointerLag& c = GetParam();
    // Two taps of one finger: the first starts the spin, the second (a press and a release
    // during it) throws.
    const auto tap = [&](int down, int up) {
        return Then(Then(Finger(down, 0, "began", kField), Finger(up, 0, "ended", kField)),
                    Then(Pointer(down + c.pressLag, true, kField),
                         Pointer(up + c.releaseLag, false, kField)));
    };
    constexpr int kFlip = kRested;
    constexpr int kThrow = kRested + 20;
    Play(Then(Key(10, "return"), Then(tap(kFlip, kFlip + 3), tap(kThrow, kThrow + 3))));

    RunTo(kThrow - 1);
    EXPECT_EQ(Blade(), PLAYER_STATE::FLIPING) << "one release started the spin, and no throw";
    EXPECT_EQ(Lives(), 3);
    RunTo(kThrow + 4);
    EXPECT_EQ(Blade(), PLAYER_STATE::SHOOTING) << "the second tap throws";
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuLagTest, PointerLags(), PointerLagName);

}  // namespace
