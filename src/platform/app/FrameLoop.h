#pragma once
// One frame of the game in the engine's order, shared by the window loop and the headless
// driver: input -> the running scene's Tick (physics steps, Start, Update, routines, tweens,
// LateUpdate, deferred destroys) -> a scene load asked for during the frame. Drawing follows,
// by the caller, so the frame drawn is the one just simulated.
#include <glm/vec2.hpp>

struct InputState;

class FrameLoop {
  public:
    // Runs one frame of `measuredSeconds` (clamped and scaled into game time by Time) with
    // `input`, in a screen of `screenSize` pixels (the play area). Does nothing to the scene when
    // none is loaded, but time still advances. The frame's Back and P keys go to AppCommands
    // first. Returns false when the program should quit after this frame (a Back nothing took, a
    // quit control).
    static bool RunFrame(const InputState& input, glm::vec2 screenSize, float measuredSeconds);
};
