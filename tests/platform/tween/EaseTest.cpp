/*
 * Checks ApplyEase curve by curve, together with the name lookup on the Ease enum. A table gives
 * the midpoint of each listed curve, and one parameterised test uses it to check the ends, the
 * middle and the clamping outside 0..1. Two further tests loop over groups of curves for what a
 * single point can't show: symmetry about the middle and steady growth.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

namespace {

struct EaseCase {
    Ease ease;
    float atHalf;  // the curve's value at t = 0.5
};

class EaseCurveTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurveTest, StartsAtZeroEndsAtOneAndHasItsShape) {
    const EaseCase& c = GetParam();
    // The ends are compared exactly and only the midpoint gets a tolerance, so a curve built on
    // sines or powers must still return 0 and 1 themselves.
    EXPECT_EQ(ApplyEase(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(ApplyEase(c.ease, 1.0f), 1.0f);
    EXPECT_NEAR(ApplyEase(c.ease, 0.5f), c.atHalf, 1e-4f) << EnumInfoOf(c.ease).NameOf(int(c.ease));
    // Outside 0..1 the curve holds its ends (a delayed or finished tween never extrapolates).
    EXPECT_EQ(ApplyEase(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(ApplyEase(c.ease, 1.5f), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, EaseCurveTest,
    ::testing::Values(EaseCase{Ease::LINEAR, 0.5f}, EaseCase{Ease::IN_SINE, 1.0f - std::sqrt(0.5f)},
                      EaseCase{Ease::OUT_SINE, std::sqrt(0.5f)}, EaseCase{Ease::IN_OUT_SINE, 0.5f},
                      EaseCase{Ease::IN_QUAD, 0.25f}, EaseCase{Ease::OUT_QUAD, 0.75f},
                      EaseCase{Ease::IN_OUT_QUAD, 0.5f}, EaseCase{Ease::IN_CUBIC, 0.125f},
                      EaseCase{Ease::OUT_CUBIC, 0.875f}, EaseCase{Ease::IN_OUT_CUBIC, 0.5f},
                      EaseCase{Ease::IN_QUART, 0.0625f}, EaseCase{Ease::OUT_QUART, 0.9375f},
                      EaseCase{Ease::IN_OUT_QUART, 0.5f}, EaseCase{Ease::IN_EXPO, 0.03125f},
                      EaseCase{Ease::OUT_EXPO, 0.96875f}, EaseCase{Ease::IN_OUT_EXPO, 0.5f},
                      EaseCase{Ease::IN_BACK, -0.0876975f}, EaseCase{Ease::OUT_BACK, 1.0876975f},
                      EaseCase{Ease::IN_OUT_BACK, 0.5f}, EaseCase{Ease::IN_ELASTIC, -0.015625f},
                      EaseCase{Ease::OUT_ELASTIC, 1.015625f}, EaseCase{Ease::IN_OUT_ELASTIC, 0.5f},
                      EaseCase{Ease::IN_BOUNCE, 0.234375f}, EaseCase{Ease::OUT_BOUNCE, 0.765625f},
                      EaseCase{Ease::IN_OUT_BOUNCE, 0.5f}));

TEST(EaseTest, InOutCurvesAreSymmetricAndContinuousAtTheMiddle) {
    for (Ease ease :
         {Ease::IN_OUT_SINE, Ease::IN_OUT_QUAD, Ease::IN_OUT_CUBIC, Ease::IN_OUT_QUART,
          Ease::IN_OUT_EXPO, Ease::IN_OUT_BACK, Ease::IN_OUT_ELASTIC, Ease::IN_OUT_BOUNCE}) {
        for (float t : {0.1f, 0.3f, 0.45f}) {
            EXPECT_NEAR(ApplyEase(ease, t) + ApplyEase(ease, 1.0f - t), 1.0f, 1e-4f)
                << EnumInfoOf(ease).NameOf(int(ease)) << " at " << t;
        }
        // The two halves meet at 0.5. These points lie 0.0002 apart, so the tolerance allows a
        // slope of 10 but catches a jump between the halves.
        EXPECT_NEAR(ApplyEase(ease, 0.4999f), ApplyEase(ease, 0.5001f), 2e-3f)
            << EnumInfoOf(ease).NameOf(int(ease));
    }
}

TEST(EaseTest, NonOvershootingCurvesNeverDecrease) {
    // Back, elastic and bounce are left out because they turn back on their way.
    for (Ease ease : {Ease::LINEAR, Ease::IN_SINE, Ease::OUT_SINE, Ease::IN_OUT_SINE, Ease::IN_QUAD,
                      Ease::OUT_QUAD, Ease::IN_OUT_QUAD, Ease::IN_CUBIC, Ease::OUT_CUBIC,
                      Ease::IN_OUT_CUBIC, Ease::IN_QUART, Ease::OUT_QUART, Ease::IN_OUT_QUART,
                      Ease::IN_EXPO, Ease::OUT_EXPO, Ease::IN_OUT_EXPO}) {
        float previous = 0.0f;
        for (int i = 1; i <= 100; ++i) {
            const float value = ApplyEase(ease, i / 100.0f);
            EXPECT_GE(value, previous) << EnumInfoOf(ease).NameOf(int(ease)) << " at " << i;
            previous = value;
        }
    }
}

TEST(EaseTest, EnumeratorsAreWrittenByName) {
    int value = -1;
    // ASSERT ends the test on a failed lookup, before the -1 is cast to an Ease.
    ASSERT_TRUE(EnumInfoOf(Ease{}).ValueOf("IN_OUT_BOUNCE", value));
    EXPECT_EQ(static_cast<Ease>(value), Ease::IN_OUT_BOUNCE);
    EXPECT_EQ(kDefaultEase, Ease::OUT_QUAD);
}

}  // namespace
