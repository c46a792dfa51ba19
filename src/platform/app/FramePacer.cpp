#include "platform/app/FramePacer.h"

#include <algorithm>

void FramePacer::SetRefreshRate(double hz) {
    // A display claiming more than 1000 Hz is misreporting; cap as if unknown.
    period_ = 1.0 / (hz > 0.0 && hz <= 1000.0 ? hz : kFallbackHz);
}

double FramePacer::SleepTime(double now) const {
    // With vsync the swap returns on the display's own beat, a hair off our idea of the period;
    // sleeping that hair would push the next swap past its vblank every few frames. Frames that
    // end this close to their period are taken as paced already.
    const double slack = std::min(0.002, period_ / 8.0);
    const double rest = period_ - (now - frameStart_);
    return rest > slack ? rest : 0.0;
}
