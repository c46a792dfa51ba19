/*
 * Copies each frame's input into the shared static state and answers key queries by a linear
 * search of its name lists, so until SetState runs, a query still sees the previous frame's keys.
 */
#include "platform/core/Input.h"

#include <algorithm>

void Input::SetState(const InputState& newState) {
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

// The match is exact, so a name with capitals misses the lower-case entries.
bool Input::GetKeyDown(std::string_view key) {
    return std::find(state.keysDown.begin(), state.keysDown.end(), key) != state.keysDown.end();
}

bool Input::GetKeyUp(std::string_view key) {
    return std::find(state.keysUp.begin(), state.keysUp.end(), key) != state.keysUp.end();
}
