// The frame-time summary the run report carries.
#include <gtest/gtest.h>

#include "platform/core/FrameTimes.h"

namespace {

// The p99 is the value at rank ceil(0.99 * n) of the sorted list: rank 4 of 4 gives 10, rank 99 of
// 100 gives 99. An even count takes the mean of the middle two as its median, so 2 and 3 give 2.5.
TEST(FrameTimesTest, MedianNearestRankP99AndMax) {
    struct Case {
        std::vector<double> values;
        double median, p99, max;
    };
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i) {
        hundred.push_back(i);  // unsorted on purpose
    }
    std::vector<double> withSpike(1000, 2.0);
    withSpike[500] = 40.0;  // one slow frame in a thousand sits above the 99th percentile
    const Case cases[] = {{{3}, 3, 3, 3},
                          {{4, 1, 3}, 3, 4, 4},
                          {{1, 2, 3, 10}, 2.5, 10, 10},
                          {hundred, 50.5, 99, 100},
                          {withSpike, 2, 2, 40}};
    for (const Case& c : cases) {
        const FrameTimes::Spread s = FrameTimes::SpreadOf(c.values);
        EXPECT_EQ(s.count, c.values.size());
        EXPECT_DOUBLE_EQ(s.median, c.median);
        EXPECT_DOUBLE_EQ(s.p99, c.p99);
        EXPECT_DOUBLE_EQ(s.max, c.max);
    }
    EXPECT_EQ(FrameTimes::SpreadOf({}).count, 0u);
}

// Marks go in as seconds and spreads come out in milliseconds. Updates take 1 ms and draws 4, 8
// and 12 ms, so the longest frame is 1 + 12 = 13 ms. The ten seconds between frame starts must not
// count.
TEST(FrameTimesTest, TheMarksSplitEachFrameIntoUpdateAndDraw) {
    // The recorded frames are static state, so the test clears them before and after.
    FrameTimes::Reset();
    for (int i = 0; i < 3; ++i) {
        const double start = 10.0 * i;
        FrameTimes::BeginFrame(start);
        FrameTimes::UpdateDone(start + 0.001);
        FrameTimes::DrawDone(start + 0.001 + 0.004 * (i + 1));
    }
    const FrameTimes::Summary summary = FrameTimes::Summarize();
    EXPECT_EQ(summary.frame.count, 3u);
    EXPECT_NEAR(summary.update.median, 1.0, 1e-3);
    EXPECT_NEAR(summary.draw.median, 8.0, 1e-3);
    EXPECT_NEAR(summary.draw.max, 12.0, 1e-3);
    EXPECT_NEAR(summary.frame.max, 13.0, 1e-3);
    FrameTimes::Reset();
    EXPECT_EQ(FrameTimes::Summarize().frame.count, 0u);
}

}  // namespace
