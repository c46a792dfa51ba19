/*
 * Checks the colour a gradient gives at a point, with colour and alpha each worked out from their
 * own list of keys. The tests cover blending, points outside the keys, unsorted keys, the fixed
 * mode and missing keys.
 */
#include <gtest/gtest.h>

#include "platform/render/Gradient.h"

namespace {
void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}
}  // namespace

TEST(GradientTest, ColourAndAlphaBlendFromTheirOwnKeys) {
    Gradient g;
    // Scene colours carry alpha, which the colour keys ignore: alpha comes from alpha keys only.
    g.SetKeys({{Color(1, 0, 0, 0.2f), 0.0f}, {Color(0, 0, 1, 0.9f), 1.0f}},
              {{1.0f, 0.0f}, {0.0f, 1.0f}});
    struct Case {
        float t;
        Color expected;
    };
    // Points before the first key or after the last take that key's value, so -3 gives the same as
    // 0 and 7 the same as 1.
    const Case cases[] = {
        {0.0f, {1, 0, 0, 1}}, {0.5f, {0.5f, 0, 0.5f, 0.5f}}, {0.25f, {0.75f, 0, 0.25f, 0.75f}},
        {1.0f, {0, 0, 1, 0}}, {-3.0f, {1, 0, 0, 1}},         {7.0f, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectColor(g.Evaluate(c.t), c.expected);
    }
}

TEST(GradientTest, FiveKeysArePiecewiseAndKeysMayComeInAnyOrder) {
    Gradient g;
    g.SetKeys({{Color(1, 1, 1), 1.0f},
               {Color(0, 0, 0), 0.0f},
               {Color(1, 0, 0), 0.25f},
               {Color(0, 1, 0), 0.5f},
               {Color(0, 0, 1), 0.75f}},
              {{1.0f, 0.0f}, {0.75f, 0.25f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {0.0f, 1.0f}});
    ExpectColor(g.Evaluate(0.25f), {1, 0, 0, 0.75f});
    // Halfway between green at 0.5 and blue at 0.75.
    ExpectColor(g.Evaluate(0.625f), {0, 0.5f, 0.5f, 0.375f});
    ExpectColor(g.Evaluate(0.875f), {0.5f, 0.5f, 1.0f, 0.125f});

    g.mode = GradientMode::FIXED;
    // Fixed mode takes the next key instead of the nearest: 0.3 gives the key at 0.5, though 0.25
    // is closer.
    ExpectColor(g.Evaluate(0.3f), {0, 1, 0, 0.5f});
}

TEST(GradientTest, MissingKeysGiveWhiteAndOpaque) {
    Gradient g;
    ExpectColor(g.Evaluate(0.4f), Color::White());
    // A single key colours the whole range, on both sides of it.
    g.colorKeys = {{Color(0.2f, 0.4f, 0.6f), 0.5f}};
    ExpectColor(g.Evaluate(0.0f), {0.2f, 0.4f, 0.6f, 1.0f});
    ExpectColor(g.Evaluate(1.0f), {0.2f, 0.4f, 0.6f, 1.0f});
}
