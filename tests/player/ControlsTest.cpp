/*
 * Feeds hand-made input frames to Controls and compares the touch and swipe reports it raises with
 * an expected, ordered log. The plain tests cover the pointer, touches, one finger read as both,
 * and swipes. The menu tests build a title, a pause screen and real buttons around it, then check
 * which presses reach play and which are kept from it. The reports are static events, so each test
 * subscribes its own log in SetUp and must unsubscribe it in TearDown.
 */
#include <string>
#include <vector>

#include "GameModules.h"
#include "flow/GameStateManager.h"
#include "platform/app/PlatformModule.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/RectTransform.h"
#include "player/Controls.h"
#include "support/FlowScene.h"
#include "support/PointerLag.h"
#include "support/SceneFixture.h"
#include "ui/UIPause.h"

namespace {

// Writes every report of Controls into one log, in order, e.g. "began", "swipe Right".
struct ReportLog {
    // One list for all four reports, so a comparison checks their order and the absence of extra
    // ones as well as their presence.
    std::vector<std::string> lines;
    // The full data of each swipe, in the same order as the swipe entries in `lines`, for tests
    // that look at positions.
    std::vector<SwipeData> swipes;

    void Began() { lines.push_back("began"); }
    void Hold() { lines.push_back("hold"); }
    void End() { lines.push_back("end"); }
    void Swipe(SwipeData sd) {
        lines.push_back("swipe " + EnumInfoOf(sd.Direction).NameOf(static_cast<int>(sd.Direction)));
        swipes.push_back(sd);
    }
};

class ControlsTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        controls = Make("Input")->AddComponent<Controls>();
        Controls::OnTouchBegan.Subscribe(&log, &ReportLog::Began);
        Controls::OnTouchHold.Subscribe(&log, &ReportLog::Hold);
        Controls::OnTouchEnd.Subscribe(&log, &ReportLog::End);
        Controls::OnSwipe.Subscribe(&log, &ReportLog::Swipe);
    }
    // The events outlive the fixture while `log` is a member of it, so a subscription left behind
    // would call into a destroyed object during the next test. The time scale is global too and
    // goes back to 1 here, whatever a pause did to it.
    void TearDown() override {
        Controls::OnTouchBegan.Unsubscribe(&log, &ReportLog::Began);
        Controls::OnTouchHold.Unsubscribe(&log, &ReportLog::Hold);
        Controls::OnTouchEnd.Unsubscribe(&log, &ReportLog::End);
        Controls::OnSwipe.Unsubscribe(&log, &ReportLog::Swipe);
        SceneFixture::TearDown();
        Time::SetTimeScale(1.0f);
    }
    // Builds a frame with a single touch. The pointer's position follows the finger but none of
    // its button flags are set, so the frame holds no pointer press.
    static InputState Touching(TouchPhase phase, glm::vec2 position, int finger = 0) {
        InputState input;
        input.pointerPosition = position;
        input.touches.push_back(Touch{finger, phase, position});
        return input;
    }
    // The flags are independent: a press frame needs both `pressed` and `down`, and a release
    // frame has `released` without `down`.
    static InputState Pointer(bool pressed, bool down, bool released, glm::vec2 position) {
        InputState input;
        input.pointerPressed = pressed;
        input.pointerDown = down;
        input.pointerReleased = released;
        input.pointerPosition = position;
        return input;
    }
    // A tap of the primary pointer at `position`: pressed (and down) on one frame, released on
    // the next, as the window backend reports it.
    void TapPointer(glm::vec2 position) {
        Step(1, Pointer(true, true, false, position));
        Step(1, Pointer(false, false, true, position));
    }

    Controls* controls = nullptr;
    ReportLog log;
};

TEST_F(ControlsTest, ThePointerPressFrameRaisesBeganThenHoldAndEveryDownFrameHolds) {
    const glm::vec2 at{100.0f, 200.0f};
    Step(1, Pointer(true, true, false, at));
    Step(1, Pointer(false, true, false, at));
    Step(1, Pointer(false, false, true, at));
    // The press frame gives both "began" and "hold", the second down frame another "hold", and the
    // release frame only "end".
    EXPECT_EQ(log.lines, (std::vector<std::string>{"began", "hold", "hold", "end"}));
}

class ControlsMirrorTest : public ControlsTest, public ::testing::WithParamInterface<PointerLag> {};

// The touch is the reading that counts. A touch raises no "hold" here while a pointer does, so a
// log of just "began" and "end" shows that the pointer's copy is dropped as a whole, even on
// frames where it arrives late or outlasts the touch.
TEST_P(ControlsMirrorTest, OneFingerReadAsTouchAndPointerIsOnePress) {
    const PointerLag& c = GetParam();
    const glm::vec2 at{300.0f, 400.0f};
    constexpr int kEnd = 3;  // the touch ends on frame 3 of 0..
    // Runs on until the pointer's own release. This needs a releaseLag of zero or more, or the
    // loop would stop before the touch has ended, and a pressLag of zero or more, or the press
    // frame would never come.
    for (int frame = 0; frame <= kEnd + c.releaseLag; ++frame) {
        InputState input;
        input.pointerPosition = at;
        // After frame 3 the touch is gone from the input, and for the remaining lag only the
        // pointer still reports the finger.
        if (frame <= kEnd) {
            const TouchPhase phase = frame == 0      ? TouchPhase::BEGAN
                                     : frame == kEnd ? TouchPhase::ENDED
                                                     : TouchPhase::STATIONARY;
            input.touches.push_back(Touch{0, phase, at});
        }
        input.pointerPressed = frame == c.pressLag;
        // With a pressLag of 1 and a releaseLag of 2, for instance, the pointer is pressed on
        // frame 1, down on frames 1 to 4 and released on frame 5, two frames after the touch
        // ended.
        input.pointerDown = frame >= c.pressLag && frame < kEnd + c.releaseLag;
        input.pointerReleased = frame == kEnd + c.releaseLag;
        Step(1, input);
    }
    EXPECT_EQ(log.lines, (std::vector<std::string>{"began", "end"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlsMirrorTest, PointerLags(), PointerLagName);

TEST_F(ControlsTest, AKeyHeldWhileAFingerIsDownIsThePointerStill) {
    InputState touch = Touching(TouchPhase::BEGAN, {10.0f, 10.0f});
    // `pointerByKey` marks the press as coming from a key, so it cannot be the finger's copy. Both
    // presses count: one "began" for the touch, then "began" and "hold" for the key.
    touch.pointerPressed = touch.pointerDown = touch.pointerByKey = true;
    Step(1, touch);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"began", "began", "hold"}));
}

// Listeners can't rely on every "began" being followed by an "end": a cancelled touch just goes
// quiet.
TEST_F(ControlsTest, ACancelledTouchRaisesNoEnd) {
    Step(1, Touching(TouchPhase::BEGAN, {10.0f, 10.0f}));
    Step(1, Touching(TouchPhase::CANCELLED, {10.0f, 10.0f}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"began"}));
}

struct SwipeCase {
    const char* name;
    glm::vec2 travel;      // from the point where the touch began
    const char* expected;  // nullptr: no swipe
};

class ControlsSwipeTest : public ControlsTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(ControlsSwipeTest, TravelBeyondTheMinimumReportsOneSwipeInItsDominantDirection) {
    const SwipeCase& c = GetParam();
    const glm::vec2 start{360.0f, 640.0f};
    Step(1, Touching(TouchPhase::BEGAN, start));
    // The BEGAN frame sets the point from which travel is measured, so this single move carries
    // the whole travel of the case.
    Step(1, Touching(TouchPhase::MOVED, start + c.travel));
    std::vector<std::string> expected{"began"};
    if (c.expected != nullptr) {
        expected.push_back(std::string("swipe ") + c.expected);
    }
    EXPECT_EQ(log.lines, expected);
}

// The minimum of 20 is exclusive: 20 reports nothing, 20.5 does. The axis with the longer travel
// gives the direction, so (25, 26) is Up, and equal travel goes to the horizontal one, so (30, 30)
// is Right. Positive y is up.
INSTANTIATE_TEST_SUITE_P(Cases, ControlsSwipeTest,
                         ::testing::Values(SwipeCase{"ExactlyTheMinimum", {20.0f, 0.0f}, nullptr},
                                           SwipeCase{"ExactlyTheMinimumUp", {0.0f, 20.0f}, nullptr},
                                           SwipeCase{"JustAboveRight", {20.5f, 0.0f}, "Right"},
                                           SwipeCase{"JustAboveLeft", {-20.5f, 3.0f}, "Left"},
                                           SwipeCase{"Up", {5.0f, 40.0f}, "Up"},
                                           SwipeCase{"Down", {-5.0f, -40.0f}, "Down"},
                                           SwipeCase{"TieGoesRight", {30.0f, 30.0f}, "Right"},
                                           SwipeCase{"TieGoesLeft", {-30.0f, -30.0f}, "Left"},
                                           SwipeCase{"DiagonalMostlyUp", {25.0f, 26.0f}, "Up"}),
                         [](const ::testing::TestParamInfo<SwipeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ControlsTest, ASwipeCarriesTheLatestPositionFirstAndMovesTheAnchor) {
    const glm::vec2 start{100.0f, 100.0f};
    Step(1, Touching(TouchPhase::BEGAN, start));
    Step(1, Touching(TouchPhase::MOVED, {130.0f, 100.0f}));
    ASSERT_EQ(log.swipes.size(), 1u);
    // StartPosition holds where the finger is now and EndPosition where the measured travel began,
    // so a listener that wants the travel must subtract End from Start.
    EXPECT_EQ(log.swipes[0].StartPosition, glm::vec2(130.0f, 100.0f));
    EXPECT_EQ(log.swipes[0].EndPosition, start);
    EXPECT_EQ(controls->fingerUpPosition, glm::vec2(130.0f, 100.0f));

    // Held still after the swipe: nothing more until it moves past the minimum again.
    Step(3, Touching(TouchPhase::STATIONARY, {130.0f, 100.0f}));
    // The anchor is now at 130, so 145 is only 15 away and stays silent, though it is 45 from
    // where the touch began; 155 is 25 away and makes the second swipe.
    Step(1, Touching(TouchPhase::MOVED, {145.0f, 100.0f}));
    EXPECT_EQ(log.swipes.size(), 1u);
    Step(1, Touching(TouchPhase::MOVED, {155.0f, 100.0f}));
    ASSERT_EQ(log.swipes.size(), 2u);
    EXPECT_EQ(log.swipes[1].EndPosition, glm::vec2(130.0f, 100.0f));
    // The ending frame makes no swipe check, however far the finger went.
    Step(1, Touching(TouchPhase::ENDED, {400.0f, 100.0f}));
    // The finger ended 245 beyond the last anchor at 155, far over the minimum, and still only
    // "end" is reported.
    EXPECT_EQ(log.swipes.size(), 2u);
    EXPECT_EQ(log.lines.back(), "end");
}

// The screens over play: a press that lands on a control belongs to the control, and while a
// full-screen menu is up (the title, the pause screen) no press reaches play, nor the end of one
// that was down when the menu came up.
class ControlsMenuTest : public ControlsTest {
  protected:
    // The buttons find their handlers among the registered component types.
    static void SetUpTestSuite() {
        // Has to happen before any button is tapped, since handlers are given as text such as
        // "UIPause.OnTapPause".
        RegisterPlatformComponents();
        RegisterGameComponents();
    }
    // Builds the screens on top of the base fixture, which has to come first because it provides
    // the scene and subscribes the log. The game starts on the title, with the pause panel hidden,
    // so tests about play first leave the title through OnTapStart.
    void SetUp() override {
        ControlsTest::SetUp();
        flow.Build(*scene);
        GameObject* canvas = scene->Find("Canvas");
        // With the reference resolution equal to the screen, one canvas unit is one pixel, and the
        // positions given to the buttons can be used unchanged as pointer positions.
        canvas->GetComponent<Canvas>()->referenceResolution = Input::ScreenSize();
        pauseButton = AddButton(canvas, "PauseButton", "UIPause.OnTapPause", {100.0f, 1180.0f});
        GameObject* title = flow.ui->panelTitle.Get();
        FullScreenMenu(title);
        startButton = AddButton(title, "StartButton", "UIManager.OnTapStart", {360.0f, 300.0f});
        GameObject* panel = Make("PausePanel", &canvas->GetTransform());
        FullScreenMenu(panel);
        resumeButton = AddButton(panel, "ResumeButton", "UIPause.OnTapResume", {360.0f, 640.0f});
        panel->SetActive(false);
        pause = Make("Pause")->AddComponent<UIPause>();
        pause->panelPause = panel;
        Step();
    }
    // Anchors at opposite corners with no extra size stretch the panel over its whole parent. The
    // ModalPanel added here is what makes it a menu that keeps presses from play. A RectTransform
    // already on the panel is reused.
    static void FullScreenMenu(GameObject* panel) {
        auto* rect = panel->GetComponent<RectTransform>();
        if (rect == nullptr) {
            rect = panel->AddComponent<RectTransform>();
        }
        rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
        panel->AddComponent<ModalPanel>();
    }
    GameObject* AddButton(GameObject* parent, const char* name, const char* handler, glm::vec2 at) {
        GameObject* button = scene->CreateObject(name, &parent->GetTransform());
        auto* rect = button->AddComponent<RectTransform>();
        // Both anchors sit in the parent's lower left corner, so `at` is measured from there, as
        // pointer positions are.
        rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect->SetAnchoredPosition(at);
        rect->SetSizeDelta({120.0f, 120.0f});
        button->AddComponent<Button>()->onClick = Handler{handler};
        return button;
    }

    FlowScene flow;
    UIPause* pause = nullptr;
    GameObject* pauseButton = nullptr;
    GameObject* startButton = nullptr;
    GameObject* resumeButton = nullptr;
};

TEST_F(ControlsMenuTest, NoPressReachesPlayBehindTheTitleNorFromItsStartControl) {
    // This point is away from the start button, so it tests the menu's background; the touch that
    // follows tests the same for a finger.
    TapPointer({500.0f, 900.0f});
    Step(1, Touching(TouchPhase::BEGAN, {200.0f, 700.0f}, 2));
    Step(1, Touching(TouchPhase::ENDED, {200.0f, 700.0f}, 2));
    EXPECT_EQ(flow.state->gameState, GAME_STATE::TITLE);
    TapPointer({360.0f, 300.0f});
    EXPECT_EQ(flow.state->gameState, GAME_STATE::GAME_ACTIVE);
    // The release on the start control is what begins play, so the log also shows that this very
    // release doesn't leak through as an "end".
    EXPECT_TRUE(log.lines.empty()) << ::testing::PrintToString(log.lines);

    // The same point as the first tap, now reported in full: it was the title that kept it back,
    // not the position.
    TapPointer({500.0f, 900.0f});
    EXPECT_EQ(log.lines, (std::vector<std::string>{"began", "hold", "end"})) << "play is on";
}

TEST_F(ControlsMenuTest, APressOnAControlOverPlayIsTheControlsWhicheverWayItIsRead) {
    flow.ui->OnTapStart();
    TapPointer({100.0f, 1180.0f});
    EXPECT_TRUE(UIPause::IsGamePaused()) << "the control itself still works";
    // Resumes by a direct call, so the second round starts in play without another tap that could
    // add to the log.
    pause->OnTapResume();
    // A touch on the pause control, also seen as the pointer.
    InputState press = Touching(TouchPhase::BEGAN, {100.0f, 1180.0f}, 3);
    press.pointerPressed = press.pointerDown = true;
    Step(1, press);
    InputState release = Touching(TouchPhase::ENDED, {100.0f, 1180.0f}, 3);
    release.pointerReleased = true;
    Step(1, release);
    EXPECT_TRUE(UIPause::IsGamePaused());
    EXPECT_TRUE(log.lines.empty()) << ::testing::PrintToString(log.lines);
}

// For a press made by key, the position is only where the mouse happens to rest, here over the
// pause control. The button must ignore it, and play gets the complete press.
TEST_F(ControlsMenuTest, AKeyActingAsTheFingerIsNotTakenByTheControlUnderTheMouse) {
    flow.ui->OnTapStart();
    InputState press = Pointer(true, true, false, {100.0f, 1180.0f});
    press.pointerByKey = true;
    Step(1, press);
    InputState release = Pointer(false, false, true, {100.0f, 1180.0f});
    release.pointerByKey = true;
    Step(1, release);
    EXPECT_FALSE(UIPause::IsGamePaused());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"began", "hold", "end"}));
}

TEST_F(ControlsMenuTest, APauseCancelsThePressThatWasDownAndTakesThoseMadeDuringIt) {
    flow.ui->OnTapStart();
    const glm::vec2 field{500.0f, 900.0f};
    Step(1, Pointer(true, true, false, field));
    // Called directly between two steps, so the pointer is still down when the menu comes up. The
    // next down frame gives no "hold" and the release no "end".
    pause->OnTapPause();  // Esc, between two frames of the hold
    Step(1, Pointer(false, true, false, field));
    Step(1, Pointer(false, false, true, field));
    Step(1, Touching(TouchPhase::BEGAN, field, 1));
    // The touch began behind the pause screen and stays taken after the resume until it is lifted;
    // otherwise its release would reach play as an "end" without a "began".
    pause->OnTapResume();  // the resume control, released while this touch is still down
    Step(1, Touching(TouchPhase::STATIONARY, field, 1));
    Step(1, Touching(TouchPhase::ENDED, field, 1));
    // Both entries come from the press before the pause.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"began", "hold"}));

    // The same finger's next touch, begun while playing, reaches play again.
    Step(1, Touching(TouchPhase::BEGAN, field, 1));
    Step(1, Touching(TouchPhase::ENDED, field, 1));
    // A finger is held back per press and not per id: once lifted, finger 1 is heard again.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"began", "hold", "began", "end"}));
}

TEST_F(ControlsMenuTest, AControlThatBringsAMenuUpCancelsAnotherFingersHold) {
    flow.ui->OnTapStart();
    const glm::vec2 field{500.0f, 900.0f};
    Step(1, Touching(TouchPhase::BEGAN, field, 0));
    InputState tap;
    // Finger 0 holds in the open while finger 1 lands on the pause control, which already belongs
    // to the control and so logs no "began".
    tap.touches = {Touch{0, TouchPhase::STATIONARY, field},
                   Touch{1, TouchPhase::BEGAN, {100.0f, 1180.0f}}};
    Step(1, tap);
    // Only finger 1 lifts. Its release opens the pause screen while finger 0 is still down, and
    // that cancels finger 0's press.
    tap.touches[1].phase = TouchPhase::ENDED;
    Step(1, tap);
    ASSERT_TRUE(UIPause::IsGamePaused());
    Step(1, Touching(TouchPhase::ENDED, field, 0));
    // Finger 0's later release adds no "end", so code that waits for one after "began" must also
    // cope with a pause.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"began"}));
}

}  // namespace
