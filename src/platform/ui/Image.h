#pragma once
// A coloured shape filling its RectTransform (button faces, markers, lives crosses, hand icons),
// cut by its fill amount for bars, timers and progress.
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/EnumInfo.h"
#include "platform/render/DrawList2D.h"

// Images with raycastTarget catch pointer presses, so an image over a button shields it; a
// button's own image (or one inside it) is how the button is hit.
class Image : public Component {
    STAIRBLADE_COMPONENT(Image)

  public:
    STAIRBLADE_NESTED_ENUM(Shape, RECTANGLE, ROUNDED_RECTANGLE, CIRCLE, RING, CROSS, HAND_ICON)

    Color color = Color::White();
    Shape shape = Shape::RECTANGLE;
    // ROUNDED_RECTANGLE: corner radius in the element's units (clamped to half the shorter side).
    float cornerRadius = 16.0f;
    // CROSS: stroke width; RING: ring width; in the element's units. 0: a fifth of the shorter
    // side.
    float thickness = 0.0f;
    FillMethod fillMethod = FillMethod::HORIZONTAL;
    // HORIZONTAL: 0 grows from the left, 1 from the right. VERTICAL: 0 from the bottom, 1 from
    // the top. RADIAL_360: the sweep starts at the bottom (0), right (1), top (2) or left (3).
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Catches pointer presses (shielding what lies below) while true.
    bool raycastTarget = true;

    void Fields(FieldVisitor& v) override;

    // The part of the shape drawn, 0..1 (1: all of it).
    float FillAmount() const { return fillAmount_; }
    // Clamps to 0..1; a value that is not a number reads as 0.
    void SetFillAmount(float amount);
    void SetAlpha(float alpha) { color.a = alpha; }

    // The shape as drawn into the pixel rectangle `rect`; `unitsToPixels` converts the corner
    // radius and thickness, `tint` multiplies the colour (button feedback).
    Shape2D ToShape(const Rect2D& rect, float rotation, glm::vec2 pivot, float unitsToPixels,
                    const Color& tint) const;

  private:
    float fillAmount_ = 1.0f;
};
