// The window loop's frame cap on a fake clock: a frame that finishes early sleeps the rest of its
// period, a late one does not, and a frame that vsync already held to its period is left alone.
#include <gtest/gtest.h>

#include "platform/app/FramePacer.h"

namespace {

TEST(FramePacer, AnEarlyFrameSleepsTheRestOfItsPeriod) {
    FramePacer pacer;
    pacer.SetRefreshRate(60.0);
    pacer.BeginFrame(10.0);
    EXPECT_NEAR(pacer.SleepTime(10.004), 1.0 / 60.0 - 0.004, 1e-9);
    // The next frame is measured from its own start, not from the first one.
    pacer.BeginFrame(10.020);
    EXPECT_NEAR(pacer.SleepTime(10.021), 1.0 / 60.0 - 0.001, 1e-9);
}

TEST(FramePacer, ALateFrameDoesNotSleep) {
    FramePacer pacer;
    pacer.SetRefreshRate(60.0);
    pacer.BeginFrame(3.0);
    EXPECT_EQ(pacer.SleepTime(3.030), 0.0);
    EXPECT_EQ(pacer.SleepTime(3.0 + 1.0 / 60.0), 0.0) << "exactly on time";
    // Within a hair of its period (vsync's swap returned on the display's beat): left alone.
    EXPECT_EQ(pacer.SleepTime(3.0 + 1.0 / 60.0 - 0.0005), 0.0);
}

TEST(FramePacer, ThePeriodFollowsTheDisplayAndSixtyHertzWhenItIsUnknown) {
    struct Case {
        double hz, period;
    };
    const Case cases[] = {{144.0, 1.0 / 144.0},
                          {60.0, 1.0 / 60.0},
                          {0.0, 1.0 / 60.0},
                          {-1.0, 1.0 / 60.0},
                          {5000.0, 1.0 / 60.0}};
    for (const Case& c : cases) {
        FramePacer pacer;
        pacer.SetRefreshRate(c.hz);
        EXPECT_DOUBLE_EQ(pacer.Period(), c.period) << c.hz << " Hz";
        pacer.BeginFrame(0.0);
        EXPECT_NEAR(pacer.SleepTime(0.001), c.period - 0.001, 1e-12) << c.hz << " Hz";
    }
}

}  // namespace
