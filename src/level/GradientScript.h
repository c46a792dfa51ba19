#pragma once
// A level's palette: a two-colour gradient built once on creation. The staircase build reads the
// ground colour at 0, the staircases along it and the sky at 1.
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/Gradient.h"

class GradientScript : public Component {
    STAIRBLADE_COMPONENT(GradientScript)
  public:
    void Awake() override;
    void Fields(FieldVisitor& visitor) override;

    // The gradient's colour at `f`, clamped to [0, 1]: red, green and blue blend from colorKey1
    // to colorKey2, alpha falls from 1 to 0 whatever the colours' own alpha.
    Color GetColorAt(float f) const;

    Color colorKey1;
    Color colorKey2;
    Gradient gradient;
    std::vector<GradientColorKey> colorKey;
    std::vector<GradientAlphaKey> alphaKey;

  private:
    // Builds `gradient` from fresh key arrays of the colours held now.
    void GenerateGradient();
};
