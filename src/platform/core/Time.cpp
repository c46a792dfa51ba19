/*
 * Turns each measured frame time into game time and keeps the running totals: at scale 0.5, a 0.3
 * s frame clamps to 0.1 and adds 0.05.
 */
#include "platform/core/Time.h"

#include <algorithm>

void Time::BeginFrame(float measuredSeconds) {
    unscaledDeltaTime = std::clamp(measuredSeconds, 0.0f, kMaxFrameTime);
    deltaTime = unscaledDeltaTime * timeScale;
    timeSinceStart += deltaTime;
    ++frameCount;
}

void Time::SetTimeScale(float scale) {
    timeScale = std::max(scale, 0.0f);
}

void Time::Reset() {
    deltaTime = 0.0f;
    unscaledDeltaTime = 0.0f;
    timeScale = 1.0f;
    timeSinceStart = 0.0;
    frameCount = 0;
}
