#pragma once
// A directional light: it shines along its object's local +z (its forward), the same way from
// everywhere. The renderer uses the first active one it finds; without one it lights from above
// and in front of the view.
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/EnumInfo.h"

class Light : public Component {
    STAIRBLADE_COMPONENT(Light)

  public:
    STAIRBLADE_NESTED_ENUM(LightType, DIRECTIONAL)

    LightType lightType = LightType::DIRECTIONAL;
    Color color = Color::White();
    float intensity = 1.0f;

    void Fields(FieldVisitor& v) override;
    // Joins and leaves the scene's draw lists (RenderWorld).
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderWorld;
    int renderSlot_ = -1;  // where RenderWorld lists it, -1 when not listed
};
