#pragma once
// Turns window input into the engine's per-frame InputState: touches with their phases, the
// primary pointer's press / hold / release, keys that went down. The window loop feeds it every
// SDL event; input scripts call the same operations directly, so both paths behave alike.
// Positions come out in drawable pixels with y growing upwards.
//
// One frame = BeginFrame(), then the frame's events, then State(). A change that would hide
// another in the same frame (a touch that begins and ends, a click pressed and released between
// two frames) is carried over so the game sees every edge: the end comes one frame later.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Input.h"

union SDL_Event;

class InputMapper {
  public:
    InputMapper();

    // The window's size in SDL's event coordinates and its drawable size in pixels (they differ
    // on HiDPI screens). Call on start and on every resize.
    void SetWindowSize(glm::vec2 windowSize, glm::vec2 drawableSize);
    glm::vec2 DrawableSize() const { return drawableSize_; }

    // Starts a frame: touches that ended last frame go, the rest become stationary until they
    // move, carried-over edges land, pointer edges and keys are cleared.
    void BeginFrame();
    // Applies one SDL event to the current frame; events other than touch, mouse and key are
    // ignored. Mouse events SDL makes from a touch count as the pointer (as on phones); touch
    // events SDL makes from the mouse are ignored, so a desktop mouse is the pointer only.
    void Handle(const SDL_Event& event);

    // Direct operations, in drawable pixels (y up). The pointer position moves with presses too.
    void PointerMove(glm::vec2 position);
    // Press (true) or release (false) of the primary button; a repeat of the current state is
    // ignored.
    void PointerButton(bool down, glm::vec2 position);
    // Touches by finger id. A begin for a finger that is down, or a move or end for one that is
    // not, is ignored.
    void TouchBegin(int fingerId, glm::vec2 position);
    void TouchMove(int fingerId, glm::vec2 position);
    void TouchEnd(int fingerId, glm::vec2 position, bool cancelled);
    // `name` is a lower-case key name ("q", "escape", "f11").
    void KeyDown(std::string_view name);
    // The window lost focus: every touch is cancelled and a held pointer is released, since
    // their ends may never arrive.
    void ReleaseAll();

    // The state of the current frame.
    const InputState& State();

    // SDL's finger position (0..1 across the window, y down) in drawable pixels, y up.
    glm::vec2 FromNormalized(float x, float y) const;
    // SDL's mouse position (window coordinates, y down) in drawable pixels, y up.
    glm::vec2 FromWindow(float x, float y) const;

  private:
    struct Slot {
        Touch touch;
        bool fromSdl = false;
        int64_t sdlFinger = 0;
        bool endPending = false;  // ended in the frame it began: reported next frame
        bool cancelPending = false;
    };

    Slot* FindSlot(int fingerId);
    Slot* FindSdlSlot(int64_t sdlFinger);
    int FreeFingerId() const;
    void ApplyPointerToggle();

    std::vector<Slot> slots_;
    InputState state_;
    glm::vec2 windowSize_{720.0f, 1280.0f};
    glm::vec2 drawableSize_{720.0f, 1280.0f};
    bool pointerEdgeThisFrame_ = false;
    int pendingPointerToggles_ = 0;  // presses / releases waiting for a later frame
};
