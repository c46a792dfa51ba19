#pragma once
// Caps the window loop at the display's refresh rate where vsync does not hold it back (some
// drivers, Xvfb): a frame that finishes early sleeps the rest of its period, so the game does not
// burn a core and scripted inputs land on their frames as nearly as real time allows. Pure over
// the times it is given, so it is tested on a fake clock.
class FramePacer {
  public:
    // Refresh rate used when the display does not say.
    static constexpr double kFallbackHz = 60.0;

    // The display's refresh rate in Hz; 0 or less (unknown) means kFallbackHz.
    void SetRefreshRate(double hz);
    double Period() const { return period_; }

    // A frame begins at `now` (seconds from any fixed origin).
    void BeginFrame(double now) { frameStart_ = now; }
    // The frame's work is done at `now`: the seconds to sleep before the next frame begins. A
    // frame that is late, or within a small slack of its period (vsync already waited), sleeps
    // nothing, so a working vsync is never fought.
    double SleepTime(double now) const;

  private:
    double period_ = 1.0 / kFallbackHz;
    double frameStart_ = 0.0;
};
