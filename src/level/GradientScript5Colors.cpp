/*
 * Spreads five colours evenly over a gradient in Awake and evaluates it on request; later changes
 * to the colour fields don't reach it.
 */
#include "level/GradientScript5Colors.h"

#include "platform/core/Fields.h"

void GradientScript5Colors::Awake() {
    GenerateGradient();
}

void GradientScript5Colors::Fields(FieldVisitor& v) {
    v.Field("colorKey1", colorKey1);
    v.Field("colorKey2", colorKey2);
    v.Field("colorKey3", colorKey3);
    v.Field("colorKey4", colorKey4);
    v.Field("colorKey5", colorKey5);
    v.Field("gradient", gradient);
    v.Field("colorKey", colorKey);
    v.Field("alphaKey", alphaKey);
}

void GradientScript5Colors::GenerateGradient() {
    colorKey = {{colorKey1, 0.0f},
                {colorKey2, 0.25f},
                {colorKey3, 0.5f},
                {colorKey4, 0.75f},
                {colorKey5, 1.0f}};
    alphaKey = {{1.0f, 0.0f}, {0.75f, 0.25f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {0.0f, 1.0f}};
    gradient = Gradient{};
    gradient.mode = GradientMode::BLEND;
    gradient.SetKeys(colorKey, alphaKey);
}

Color GradientScript5Colors::GetColorAt(float f) const {
    return gradient.Evaluate(f);
}
