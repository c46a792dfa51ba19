#pragma once
// A colour ramp over 0..1 made of colour keys and alpha keys, evaluated separately: red, green
// and blue come from the colour keys, alpha from the alpha keys alone. Used to colour a level's
// stairs, ground and sky.
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/EnumInfo.h"

class FieldVisitor;

struct GradientColorKey {
    Color color = Color::White();
    float time = 0.0f;

    void Fields(FieldVisitor& v);
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;

    void Fields(FieldVisitor& v);
};

// BLEND interpolates linearly between the keys around t; FIXED takes the first key at or after t.
STAIRBLADE_ENUM(GradientMode, BLEND, FIXED)

struct Gradient {
    // Kept in the order given; Evaluate sorts a copy only when they are out of order.
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    GradientMode mode = GradientMode::BLEND;

    void Fields(FieldVisitor& v);

    // Replaces both key lists.
    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
    // The colour at `t`, clamped to 0..1. With no colour keys the colour is white; with no alpha
    // keys alpha is 1. Before the first key and after the last, the end keys hold.
    Color Evaluate(float t) const;
};
