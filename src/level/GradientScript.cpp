/*
 * Builds a gradient from two colours in Awake and answers colour queries from it. Changing a
 * colour field later has no effect on those answers.
 */
#include "level/GradientScript.h"

#include "platform/core/Fields.h"

void GradientScript::Awake() {
    GenerateGradient();
}

void GradientScript::Fields(FieldVisitor& v) {
    v.Field("colorKey1", colorKey1);
    v.Field("colorKey2", colorKey2);
    v.Field("gradient", gradient);
    v.Field("colorKey", colorKey);
    v.Field("alphaKey", alphaKey);
}

void GradientScript::GenerateGradient() {
    colorKey = {{colorKey1, 0.0f}, {colorKey2, 1.0f}};
    alphaKey = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    // Starting from a fresh gradient discards whatever the scene data had put there.
    gradient = Gradient{};
    gradient.mode = GradientMode::BLEND;
    gradient.SetKeys(colorKey, alphaKey);
}

Color GradientScript::GetColorAt(float f) const {
    return gradient.Evaluate(f);
}
