// The marks of the presses the UI takes, and the pointer's copy of a touch, across frames.
#include <gtest/gtest.h>

#include "platform/core/EngineContext.h"
#include "platform/core/Input.h"

namespace {

// Input is kept in global engine state, so it is reset on both sides of a test: a mark left over
// would show up in the next one.
class InputTest : public ::testing::Test {
  protected:
    void SetUp() override { EngineContext::Reset(); }
    void TearDown() override { EngineContext::Reset(); }

    // One state stands for one frame. `pressed` and `released` are set in the frame where that
    // happens and `down` for as long as the press is held, so a press frame has both `pressed` and
    // `down`.
    static InputState Pointer(bool pressed, bool down, bool released) {
        InputState state;
        state.pointerPressed = pressed;
        state.pointerDown = down;
        state.pointerReleased = released;
        return state;
    }
    static InputState Finger(int id, TouchPhase phase) {
        InputState state;
        state.touches.push_back(Touch{id, phase, {10.0f, 10.0f}});
        return state;
    }
};

TEST_F(InputTest, ATakenPointerPressStaysTakenUpToItsReleaseFrame) {
    Input::SetState(Pointer(true, true, false));
    Input::TakePointer();
    Input::SetState(Pointer(false, true, false));
    EXPECT_TRUE(Input::IsPointerTaken());
    Input::SetState(Pointer(false, false, true));
    EXPECT_TRUE(Input::IsPointerTaken()) << "its release is the UI's too";
    Input::SetState(Pointer(true, true, false));
    EXPECT_FALSE(Input::IsPointerTaken()) << "the next press is a new one";
    // A press that vanishes without a release (a lost window) ends its mark as well.
    Input::TakePointer();
    Input::SetState({});
    // Down without a new press: had the mark outlived the empty frame before it, this would read
    // as taken.
    Input::SetState(Pointer(false, true, false));
    EXPECT_FALSE(Input::IsPointerTaken());
}

TEST_F(InputTest, ATakenTouchStaysTakenUntilItsFingerBeginsAgainOrGoes) {
    Input::SetState(Finger(4, TouchPhase::BEGAN));
    Input::TakeTouch(4);
    Input::SetState(Finger(4, TouchPhase::MOVED));
    Input::SetState(Finger(4, TouchPhase::ENDED));
    EXPECT_TRUE(Input::IsTouchTaken(4));
    // The same id beginning again is another touch, so the old mark must not carry over.
    Input::SetState(Finger(4, TouchPhase::BEGAN));
    EXPECT_FALSE(Input::IsTouchTaken(4));
    Input::TakeAllPresses();  // a menu comes up over the new touch
    EXPECT_TRUE(Input::IsTouchTaken(4));
    EXPECT_FALSE(Input::IsPointerTaken()) << "no pointer press to take";
    // The finger drops out of the list without an ENDED. When its id is listed again, even without
    // a BEGAN, the mark has to be gone.
    Input::SetState({});
    Input::SetState(Finger(4, TouchPhase::STATIONARY));
    EXPECT_FALSE(Input::IsTouchTaken(4));
}

TEST_F(InputTest, APointerPressMadeWhileATouchIsListedIsThatTouchsCopyUntilReleased) {
    InputState press = Finger(0, TouchPhase::STATIONARY);
    press.pointerPressed = press.pointerDown = true;
    Input::SetState(press);
    EXPECT_TRUE(Input::IsPointerATouch());
    // The touch ends a frame before the pointer's release, and the release frame lists no touch,
    // so the answer has to be remembered from the press.
    InputState touchEnds = Finger(0, TouchPhase::ENDED);
    touchEnds.pointerDown = true;
    Input::SetState(touchEnds);
    Input::SetState(Pointer(false, false, true));
    EXPECT_TRUE(Input::IsPointerATouch()) << "a release after the touch ended";
    Input::SetState(Pointer(true, true, false));
    EXPECT_FALSE(Input::IsPointerATouch()) << "a mouse press with no touch about";
    // A key held as the finger is never a touch's copy.
    Input::SetState({});
    // The frame is the one from the start of the test, touch included, so this flag alone turns
    // the answer.
    press.pointerByKey = true;
    Input::SetState(press);
    EXPECT_FALSE(Input::IsPointerATouch());
}

}  // namespace
