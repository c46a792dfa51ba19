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
    // `input`, in a screen of `screenSize` drawable pixels. Does nothing to the scene when none
    // is loaded, but time still advances.
    static void RunFrame(const InputState& input, glm::vec2 screenSize, float measuredSeconds);
};
