#pragma once
// Measures the window loop's frame time. Time spent paused (the window in the background) is not
// game time: the first frame after Resume measures from the moment play resumed, so the game
// does not jump. Long stalls are clamped later by Time::BeginFrame.
class FrameClock {
  public:
    // Starts measuring at `now` (seconds from any fixed origin).
    void Start(double now) { last_ = now; }
    // The seconds since the previous frame (or Start / Resume); never negative.
    float NextFrame(double now);
    // Play goes on at `now` after a pause.
    void Resume(double now) { last_ = now; }

  private:
    double last_ = 0.0;
};
