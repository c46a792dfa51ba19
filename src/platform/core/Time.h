#pragma once
// Game time. The frame loop sets the frame time once per frame; components read it.
// Game time is the measured frame time, clamped to kMaxFrameTime and scaled by the time scale.
class Time {
  public:
    static constexpr float kMaxFrameTime = 0.1f;
    static constexpr float kFixedStep = 1.0f / 60.0f;

    // Called by the frame loop at the start of a frame with the measured (unscaled) frame time.
    static void BeginFrame(float measuredSeconds);
    // Scaled, clamped frame time of the current frame.
    static float DeltaTime() { return deltaTime; }
    static float UnscaledDeltaTime() { return unscaledDeltaTime; }
    static float TimeScale() { return timeScale; }
    // 0 freezes game time (pause); 1 is normal speed.
    static void SetTimeScale(float scale);
    // Game time since the start of the process.
    static double TimeSinceStart() { return timeSinceStart; }
    static long FrameCount() { return frameCount; }
    // Puts every value back to its start (tests).
    static void Reset();

  private:
    static inline float deltaTime = 0.0f;
    static inline float unscaledDeltaTime = 0.0f;
    static inline float timeScale = 1.0f;
    static inline double timeSinceStart = 0.0;
    static inline long frameCount = 0;
};
