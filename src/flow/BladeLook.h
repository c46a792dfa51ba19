#pragma once
// One blade of the shop: what it costs and how it looks. The look is drawn with the one blade
// model every level throws: the colours of its edge, guard, grip and outline, and the shape of
// its guard and grip (scales of their parts, so the collider stays as it is).
#include <string>

#include "platform/core/Color.h"
#include "platform/core/FieldVisitor.h"

struct BladeLook {
    // Where a grip of `baseLength` stands once it is gripLength times as long: it grows down
    // from under the guard, its middle moving down by half the growth and the pommel below it
    // by all of it. The same for the model (local y) and the shop's picture (anchored y).
    struct GripFit {
        float length;
        float middleShift;
        float pommelShift;
    };
    GripFit FitGrip(float baseLength) const {
        const float length = baseLength * gripLength;
        return {length, -(length - baseLength) * 0.5f, -(length - baseLength)};
    }

    std::string name;
    // Coins it costs in the shop; the first blade of a catalog is free and always owned.
    int price = 0;
    Color bladeColor = Color::White();
    // Added to the edge's lit colour: a faint glow for the finer blades.
    Color bladeGlow = Color::Black();
    Color guardColor = Color::White();
    Color gripColor = Color::White();
    Color outlineColor = Color::Black();
    float outlineWidth = 3.0f;
    // Multipliers on the guard's width across the blade and on the grip's length.
    float guardWidth = 1.0f;
    float gripLength = 1.0f;

    void Fields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("price", price);
        v.Field("bladeColor", bladeColor);
        v.Field("bladeGlow", bladeGlow);
        v.Field("guardColor", guardColor);
        v.Field("gripColor", gripColor);
        v.Field("outlineColor", outlineColor);
        v.Field("outlineWidth", outlineWidth);
        v.Field("guardWidth", guardWidth);
        v.Field("gripLength", gripLength);
    }
};
