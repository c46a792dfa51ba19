/*
 * Takes in one frame's input and carries the UI's marks on presses over from the frame before.
 * SetState first compares the new state with the stored one to see which presses go on, and then
 * overwrites it. The Take calls add marks to the presses of the stored state, so they belong after
 * SetState in the same frame.
 */
#include "platform/core/Input.h"

#include <algorithm>

void Input::SetState(const InputState& newState) {
    // Worked out while `state` still holds the last frame; after the assignments below there would
    // be nothing left to compare.
    const bool pressGoesOn = PointerPressGoesOn(newState);
    pointerTaken = pointerTaken && pressGoesOn;
    if (newState.pointerPressed) {
        // Decided on the press frame and then held until the press ends, so a touch that is listed
        // later does not turn a mouse press into a touch.
        pointerIsTouch = !newState.pointerByKey && !newState.touches.empty();
    } else {
        pointerIsTouch = pointerIsTouch && pressGoesOn;
    }
    KeepTakenTouchesOf(newState);
    // Assign member-wise so the vectors keep their capacity from frame to frame.
    state.touches.assign(newState.touches.begin(), newState.touches.end());
    state.keysDown.assign(newState.keysDown.begin(), newState.keysDown.end());
    state.keysUp.assign(newState.keysUp.begin(), newState.keysUp.end());
    state.pointerPressed = newState.pointerPressed;
    state.pointerDown = newState.pointerDown;
    state.pointerReleased = newState.pointerReleased;
    state.pointerPosition = newState.pointerPosition;
    state.pointerByKey = newState.pointerByKey;
}

bool Input::GetKeyDown(std::string_view key) {
    return std::find(state.keysDown.begin(), state.keysDown.end(), key) != state.keysDown.end();
}

bool Input::GetKeyUp(std::string_view key) {
    return std::find(state.keysUp.begin(), state.keysUp.end(), key) != state.keysUp.end();
}

// --- presses taken by the UI ---

bool Input::PointerPressGoesOn(const InputState& next) {
    // A press that was released last frame is over, even though that frame may have reported it as
    // down.
    const bool wasDown = state.pointerDown && !state.pointerReleased;
    return wasDown && !next.pointerPressed && (next.pointerDown || next.pointerReleased);
}

void Input::KeepTakenTouchesOf(const InputState& next) {
    // A mark outlives the frame in which its touch ends, as that touch is still listed, and goes
    // on the next. BEGAN under the same finger id is a new press, which must not inherit the mark.
    std::erase_if(takenTouches, [&next](int fingerId) {
        return std::none_of(next.touches.begin(), next.touches.end(), [fingerId](const Touch& t) {
            return t.fingerId == fingerId && t.phase != TouchPhase::BEGAN;
        });
    });
}

void Input::TakePointer() {
    if (state.pointerDown || state.pointerReleased) {
        pointerTaken = true;
    }
}

void Input::TakeTouch(int fingerId) {
    if (!IsTouchTaken(fingerId)) {
        takenTouches.push_back(fingerId);
    }
}

void Input::TakeAllPresses() {
    // The pointer and the touches are marked separately, since one finger may be reported as both.
    TakePointer();
    for (const Touch& touch : state.touches) {
        TakeTouch(touch.fingerId);
    }
}

bool Input::IsTouchTaken(int fingerId) {
    return std::find(takenTouches.begin(), takenTouches.end(), fingerId) != takenTouches.end();
}
