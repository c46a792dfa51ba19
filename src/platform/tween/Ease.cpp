/*
 * Turns a tween's time fraction into its value fraction through a chosen curve. ApplyEase settles
 * both ends of the range first, then picks a formula. Power and bounce curves go through the
 * helpers, which are built by symmetry: an out curve is its in curve turned half a circle, and an
 * in-out curve joins the two at half size. Nothing is stored between calls, so a tween may change
 * its ease between steps.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The usual overshoot of the Back curves: about 10% past the end.
constexpr float kBackOvershoot = 1.70158f;

float OutBounce(float t) {
    // Four parabolic hops of decreasing height, the classic ball bounce.
    constexpr float n = 7.5625f;
    // n is d squared, so the first hop reaches 1 exactly at t = 1/d. The later offsets keep the
    // joins closed: at t = 2/d the second hop gives 0.5 * 0.5 + 0.75 = 1.
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Multiplies power - 1 times, so a power of 1 or less returns t itself.
float InPower(float t, int power) {
    float value = t;
    for (int i = 1; i < power; ++i) {
        value *= t;
    }
    return value;
}

float OutPower(float t, int power) {
    return 1.0f - InPower(1.0f - t, power);
}

// Each half runs its curve at double speed and half height. With power 2, t = 0.25 gives 0.5 *
// 0.25 = 0.125 and t = 0.75 gives 0.5 + 0.5 * 0.75 = 0.875.
float InOutPower(float t, int power) {
    return t < 0.5f ? 0.5f * InPower(2.0f * t, power)
                    : 0.5f + 0.5f * OutPower(2.0f * t - 1.0f, power);
}

}  // namespace

float ApplyEase(Ease ease, float t) {
    // The ends must be exact, and some formulas only come near them: IN_EXPO at 0 would give
    // 2^-10, about 0.001.
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    switch (ease) {
        case Ease::LINEAR:
            return t;
        case Ease::IN_SINE:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OUT_SINE:
            return std::sin(t * kPi * 0.5f);
        case Ease::IN_OUT_SINE:
            return 0.5f - 0.5f * std::cos(t * kPi);
        case Ease::IN_QUAD:
            return InPower(t, 2);
        case Ease::OUT_QUAD:
            return OutPower(t, 2);
        case Ease::IN_OUT_QUAD:
            return InOutPower(t, 2);
        case Ease::IN_CUBIC:
            return InPower(t, 3);
        case Ease::OUT_CUBIC:
            return OutPower(t, 3);
        case Ease::IN_OUT_CUBIC:
            return InOutPower(t, 3);
        case Ease::IN_QUART:
            return InPower(t, 4);
        case Ease::OUT_QUART:
            return OutPower(t, 4);
        case Ease::IN_OUT_QUART:
            return InOutPower(t, 4);
        case Ease::IN_EXPO:
            return std::exp2(10.0f * t - 10.0f);
        case Ease::OUT_EXPO:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::IN_OUT_EXPO:
            return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f)
                            : 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
        case Ease::IN_BACK:
            // Negative while t is below s / (s + 1), about 0.63, with s = kBackOvershoot; t = 0.5
            // gives about -0.088.
            return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
        case Ease::OUT_BACK: {
            const float u = t - 1.0f;
            return 1.0f + u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot);
        }
        case Ease::IN_OUT_BACK: {
            // The overshoot is scaled up so that each half overshoots as much as a whole Back.
            constexpr float s = kBackOvershoot * 1.525f;
            const float u = 2.0f * t;
            if (u < 1.0f) {
                return 0.5f * u * u * ((s + 1.0f) * u - s);
            }
            const float v = u - 2.0f;
            return 0.5f * (v * v * ((s + 1.0f) * v + s) + 2.0f);
        }
        case Ease::IN_ELASTIC:
            return -std::exp2(10.0f * t - 10.0f) *
                   std::sin((10.0f * t - 10.75f) * (2.0f * kPi / 3.0f));
        case Ease::OUT_ELASTIC:
            return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) +
                   1.0f;
        case Ease::IN_OUT_ELASTIC: {
            // Both halves share this wave. At t = 0.5 the sine's angle is -pi/2, so wave is -1 and
            // either branch gives 0.5, which leaves no jump at the middle.
            const float wave = std::sin((20.0f * t - 11.125f) * (2.0f * kPi / 4.5f));
            return t < 0.5f ? -0.5f * std::exp2(20.0f * t - 10.0f) * wave
                            : 0.5f * std::exp2(-20.0f * t + 10.0f) * wave + 1.0f;
        }
        case Ease::IN_BOUNCE:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OUT_BOUNCE:
            return OutBounce(t);
        case Ease::IN_OUT_BOUNCE:
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                            : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    }
    // Reached only by a value outside the listed eases, which then moves linearly.
    return t;
}
