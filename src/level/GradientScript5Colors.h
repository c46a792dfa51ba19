#pragma once
// A five-colour gradient built once on creation (keys at 0, 0.25, 0.5, 0.75 and 1), for palettes
// that need more than two colours; the same question as GradientScript.
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/Gradient.h"

class GradientScript5Colors : public Component {
    STAIRBLADE_COMPONENT(GradientScript5Colors)
  public:
    void Awake() override;
    void Fields(FieldVisitor& visitor) override;

    // The colour at `f`, clamped to [0, 1]: piecewise linear over the four quarters, alpha
    // falling from 1 to 0.
    Color GetColorAt(float f) const;

    Color colorKey1;
    Color colorKey2;
    Color colorKey3;
    Color colorKey4;
    Color colorKey5;
    Gradient gradient;
    std::vector<GradientColorKey> colorKey;
    std::vector<GradientAlphaKey> alphaKey;

  private:
    void GenerateGradient();
};
