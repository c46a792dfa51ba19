/*
 * Turns successive clock readings into frame lengths, counting a backward step as zero.
 */
#include "platform/app/FrameClock.h"

float FrameClock::NextFrame(double now) {
    const double elapsed = now > last_ ? now - last_ : 0.0;
    last_ = now;
    return static_cast<float>(elapsed);
}
