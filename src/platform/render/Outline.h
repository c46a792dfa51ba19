#pragma once
// Highlights an object with a coloured rim around every renderer in its tree (a goal block
// that was hit). The component's enabled flag is the switch: SetOn(true) shows the rim, and a
// scene entry with "enabled": false starts it off. Drawn as an inverted hull pushed out by a
// fixed number of pixels, so the rim keeps its width at any distance.
#include "platform/core/Color.h"
#include "platform/core/Component.h"

class Outline : public Component {
    STAIRBLADE_COMPONENT(Outline)

  public:
    Color outlineColor = Color::White();
    // Rim width in pixels at a 1280-pixel-high screen; it scales with the screen height.
    float outlineWidth = 6.0f;

    void Fields(FieldVisitor& v) override;
    // Joins and leaves the scene's draw lists (RenderWorld).
    void OnEnable() override;
    void OnDisable() override;

    // Shows or hides the rim.
    void SetOn(bool on) { SetEnabled(on); }
    bool IsOn() const { return IsActiveAndEnabled(); }

  private:
    friend class RenderWorld;
    int renderSlot_ = -1;  // where RenderWorld lists it, -1 when not listed
};
