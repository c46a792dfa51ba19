#pragma once
// Turns window input into the engine's per-frame InputState: touches with their phases, the
// primary pointer's press / hold / release, keys that went down and up. The window loop feeds it
// every SDL event; input scripts call the same operations directly, so both paths behave alike.
// Positions come out in the play area's pixels (PlayArea: the 9:16 part of the window the game is
// played in) with y growing upwards; positions given to it are drawable pixels, y up.
//
// The primary pointer is the player's finger, held by any of: the mouse's left button, Space,
// Enter, and a game controller's A button. It goes down when the first of them goes down and up
// when the last is let go; a press that began from a key or a controller is marked
// (InputState::pointerByKey) so the UI gives it to the screen's default button.
//
// One frame = BeginFrame(), then the frame's events, then State(). A change that would hide
// another in the same frame (a touch that begins and ends, a click pressed and released between
// two frames) is carried over so the game sees every edge: the end comes one frame later.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/app/PlayArea.h"
#include "platform/core/Event.h"
#include "platform/core/Input.h"

union SDL_Event;

class InputMapper {
  public:
    InputMapper();

    // The window's size in SDL's event coordinates and its drawable size in pixels (they differ
    // on HiDPI screens); the play area is fitted into the drawable. Call on start and on every
    // resize.
    void SetWindowSize(glm::vec2 windowSize, glm::vec2 drawableSize);
    glm::vec2 DrawableSize() const { return drawableSize_; }
    // The play area in the drawable: its size is the screen the game sees (FrameLoop).
    const PlayArea& Area() const { return area_; }

    // Starts a frame: touches that ended last frame go, the rest become stationary until they
    // move, carried-over edges land, pointer edges and keys are cleared.
    void BeginFrame();
    // Applies one SDL event to the current frame; events other than touch, mouse, key and game
    // controller buttons are ignored. Mouse events SDL makes from a touch count as the pointer
    // (as on phones); touch events SDL makes from the mouse are ignored, so a desktop mouse is the
    // pointer only.
    void Handle(const SDL_Event& event);

    // Direct operations, in drawable pixels (y up). The pointer position moves with presses too.
    void PointerMove(glm::vec2 position);
    // Press (true) or release (false) of the mouse's primary button; a repeat of the current
    // state is ignored.
    void PointerButton(bool down, glm::vec2 position);
    // Touches by finger id. A begin for a finger that is down, or a move or end for one that is
    // not, is ignored.
    void TouchBegin(int fingerId, glm::vec2 position);
    void TouchMove(int fingerId, glm::vec2 position);
    void TouchEnd(int fingerId, glm::vec2 position, bool cancelled);
    // `name` is a key name ("q", "escape", "space", "return"), stored lower-case. Space, Enter
    // and keypad Enter also hold the pointer where it is (going down twice holds it once).
    void KeyDown(std::string_view name);
    void KeyUp(std::string_view name);
    // A button of game controller `controller` (SDL's instance id): reported as the key
    // "controller <button>" ("controller a", "controller start"); A also holds the pointer.
    void ControllerButton(int controller, std::string_view button, bool down);
    // The window lost focus: every touch is cancelled and the pointer is let go by every key and
    // button holding it, since their ends may never arrive.
    void ReleaseAll();

    // Every pointer, touch, key and controller operation as it arrives, for whoever observes
    // the input (the recorder of --record): positions in drawable pixels (y up), then the
    // drawable's size.
    struct Operations {
        // A press (true) or release of the mouse's button; a repeat of its state is not raised.
        Event<bool, glm::vec2, glm::vec2> pointer;
        Event<glm::vec2, glm::vec2> pointerMove;
        // Only the changes the mapper applies (not a begin for a finger that is down, ...).
        Event<int, TouchPhase, glm::vec2, glm::vec2> touch;
        // Lower-case; "controller <button>" for a controller's button.
        Event<std::string_view, bool> key;
    };
    Operations operations;

    // The state of the current frame.
    const InputState& State();

    // SDL's finger position (0..1 across the window, y down) in drawable pixels, y up.
    glm::vec2 FromNormalized(float x, float y) const;
    // SDL's mouse position (window coordinates, y down) in drawable pixels, y up.
    glm::vec2 FromWindow(float x, float y) const;

    // Whether `name` (lower-case) is one of the keys that act as the finger.
    static bool IsFingerKey(std::string_view name);

  private:
    struct Slot {
        Touch touch;
        bool fromSdl = false;
        int64_t sdlFinger = 0;
        bool endPending = false;  // ended in the frame it began: reported next frame
        bool cancelPending = false;
    };
    // What holds the pointer down: one bit each.
    static constexpr uint32_t kMouse = 1u;
    static constexpr uint32_t kFirstKeyBit = 1u << 1;         // Space, Enter, keypad Enter
    static constexpr uint32_t kFirstControllerBit = 1u << 4;  // then one bit per controller
    static constexpr int kControllerBits = 28;

    Slot* FindSlot(int fingerId);
    Slot* FindSdlSlot(int64_t sdlFinger);
    int FreeFingerId() const;
    void HoldPointer(uint32_t source, bool down);
    void ApplyPointerToggle(bool byKey);
    void Key(std::string_view name, bool down);
    static void AddKey(std::vector<std::string>& keys, std::string_view name);

    std::vector<Slot> slots_;
    InputState state_;
    glm::vec2 windowSize_{720.0f, 1280.0f};
    glm::vec2 drawableSize_{720.0f, 1280.0f};
    PlayArea area_;
    uint32_t pointerHolders_ = 0;
    bool pointerEdgeThisFrame_ = false;
    // Presses / releases waiting for a later frame, oldest first; each says whether it came from
    // a key or controller.
    std::vector<uint8_t> pendingPointerToggles_;
};
