/*
 * Checks gradients of two and of five key colours, sampled at a fraction that is meant to run from
 * 0 to 1. The keys are set while the lifecycle is suspended, because a component builds its
 * gradient as it is created and does not look at the keys again. Alpha falls from 1 to 0 along the
 * gradient.
 */
#include <gtest/gtest.h>

#include "level/GradientScript.h"
#include "level/GradientScript5Colors.h"
#include "support/SceneFixture.h"

namespace {

constexpr float kTol = 1e-5f;

struct Sample {
    float f;
    Color expected;
};

// Compares channel by channel within kTol, since a blend in floats need not hit the decimal value
// exactly.
void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, kTol);
    EXPECT_NEAR(actual.g, expected.g, kTol);
    EXPECT_NEAR(actual.b, expected.b, kTol);
    EXPECT_NEAR(actual.a, expected.a, kTol);
}

class GradientScriptTest : public SceneFixture {};

TEST_F(GradientScriptTest, BlendsTwoColoursWithAlphaFromItsKeysOnly) {
    scene->SuspendLifecycle();
    auto* g = Make("Palette")->AddComponent<GradientScript>();
    // The scene colours' own alpha (0.2, 0.9) plays no part.
    g->colorKey1 = {0.2f, 0.4f, 0.6f, 0.2f};
    g->colorKey2 = {1.0f, 0.0f, 0.4f, 0.9f};
    scene->ResumeLifecycle();
    // Halfway, red is (0.2 + 1.0) / 2 = 0.6 and alpha is 0.5.
    for (const Sample& s :
         {Sample{0.0f, {0.2f, 0.4f, 0.6f, 1.0f}}, Sample{0.5f, {0.6f, 0.2f, 0.5f, 0.5f}},
          Sample{1.0f, {1.0f, 0.0f, 0.4f, 0.0f}},
          // 1/N added N times can pass 1 a little; past the ends the ends hold
          Sample{1.0000001f + 0.2f, {1.0f, 0.0f, 0.4f, 0.0f}},
          Sample{-0.3f, {0.2f, 0.4f, 0.6f, 1.0f}}}) {
        SCOPED_TRACE(s.f);
        ExpectColor(g->GetColorAt(s.f), s.expected);
    }
}

TEST_F(GradientScriptTest, KeepsTheGradientBuiltOnCreation) {
    // The lifecycle runs here, so the gradient is already built from the default keys when
    // AddComponent returns.
    auto* g = Make("Palette")->AddComponent<GradientScript>();
    const Color built = g->GetColorAt(0.0f);
    g->colorKey1 = {0.0f, 0.0f, 0.0f, 1.0f};
    ExpectColor(g->GetColorAt(0.0f), built);
}

TEST_F(GradientScriptTest, FiveColoursArePiecewiseLinearOverTheQuarters) {
    scene->SuspendLifecycle();
    auto* g = Make("Palette")->AddComponent<GradientScript5Colors>();
    g->colorKey1 = {0.0f, 0.0f, 0.0f, 0.3f};
    g->colorKey2 = {1.0f, 0.0f, 0.0f, 0.3f};
    g->colorKey3 = {1.0f, 1.0f, 0.0f, 0.3f};
    g->colorKey4 = {0.0f, 1.0f, 1.0f, 0.3f};
    g->colorKey5 = {1.0f, 1.0f, 1.0f, 0.3f};
    scene->ResumeLifecycle();
    // The keys sit at 0, 0.25, 0.5, 0.75 and 1. The sample at 0.625 is midway between the third
    // and fourth, which gives (0.5, 1, 0.5), with alpha 1 - 0.625 = 0.375.
    for (const Sample& s :
         {Sample{0.0f, {0.0f, 0.0f, 0.0f, 1.0f}}, Sample{0.125f, {0.5f, 0.0f, 0.0f, 0.875f}},
          Sample{0.25f, {1.0f, 0.0f, 0.0f, 0.75f}}, Sample{0.625f, {0.5f, 1.0f, 0.5f, 0.375f}},
          Sample{1.0f, {1.0f, 1.0f, 1.0f, 0.0f}}, Sample{3.0f, {1.0f, 1.0f, 1.0f, 0.0f}}}) {
        SCOPED_TRACE(s.f);
        ExpectColor(g->GetColorAt(s.f), s.expected);
    }
}

}  // namespace
