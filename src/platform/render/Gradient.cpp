/*
 * Evaluates a ramp by running one key search, Sample, over the colour keys and again over the
 * alpha keys, then joining red, green and blue from the first with the alpha of the second. An
 * alpha stored in a colour key therefore has no effect. Evaluate clamps t before either search and
 * leaves both key lists as they are.
 */
#include "platform/render/Gradient.h"

#include <algorithm>

#include "platform/core/Fields.h"

namespace {
// Interpolates `value(key)` over keys sorted by time (a copy is sorted when they are not).
template <class Key, class Value, class Lerp>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value fallback,
             Value (*value)(const Key&), Lerp lerp) {
    if (keys.empty()) {
        return fallback;
    }
    const auto byTime = [](const Key& a, const Key& b) { return a.time < b.time; };
    const std::vector<Key>* sorted = &keys;
    std::vector<Key> copy;
    if (!std::is_sorted(keys.begin(), keys.end(), byTime)) {
        copy = keys;
        // Stable, so keys that share a time keep the order they were given in, which decides the
        // colours on either side of a hard step.
        std::stable_sort(copy.begin(), copy.end(), byTime);
        sorted = &copy;
    }
    const std::vector<Key>& k = *sorted;
    if (t <= k.front().time) {
        return value(k.front());
    }
    // Earlier keys all lie before t, so the first match closes the interval. Keys at 0.2 and 0.6
    // with t = 0.3 give span 0.4 and f = 0.25; FIXED returns the key at 0.6 unblended.
    for (size_t i = 1; i < k.size(); ++i) {
        if (t <= k[i].time) {
            if (mode == GradientMode::FIXED) {
                return value(k[i]);
            }
            const float span = k[i].time - k[i - 1].time;
            const float f = span > 0.0f ? (t - k[i - 1].time) / span : 1.0f;
            return lerp(value(k[i - 1]), value(k[i]), f);
        }
    }
    return value(k.back());
}

Color ColorOf(const GradientColorKey& key) {
    return key.color;
}
float AlphaOf(const GradientAlphaKey& key) {
    return key.alpha;
}
}  // namespace

void GradientColorKey::Fields(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("time", time);
}

void GradientAlphaKey::Fields(FieldVisitor& v) {
    v.Field("alpha", alpha);
    v.Field("time", time);
}

void Gradient::Fields(FieldVisitor& v) {
    v.Field("colorKeys", colorKeys);
    v.Field("alphaKeys", alphaKeys);
    v.Field("mode", mode);
}

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    colorKeys = std::move(colors);
    alphaKeys = std::move(alphas);
}

Color Gradient::Evaluate(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    const Color rgb =
        Sample(colorKeys, t, mode, Color::White(), &ColorOf,
               [](const Color& a, const Color& b, float f) { return Color::Lerp(a, b, f); });
    const float alpha = Sample(alphaKeys, t, mode, 1.0f, &AlphaOf,
                               [](float a, float b, float f) { return a + (b - a) * f; });
    return Color(rgb.r, rgb.g, rgb.b, alpha);
}
