/*
 * Translates an image's fields into the Shape2D that describes it in pixels. The fill amount is
 * kept within 0..1 when it is set, while radius, thickness and fill origin are stored as given and
 * limited only in ToShape.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/core/Fields.h"

void Image::Fields(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("shape", shape);
    v.Field("cornerRadius", cornerRadius);
    v.Field("thickness", thickness);
    v.Field("fillMethod", fillMethod);
    v.Field("fillAmount", fillAmount_);
    v.Field("fillOrigin", fillOrigin);
    v.Field("fillClockwise", fillClockwise);
    v.Field("raycastTarget", raycastTarget);
    // Scene data may give any number; hold the same invariant as SetFillAmount.
    SetFillAmount(fillAmount_);
}

void Image::SetFillAmount(float amount) {
    // NaN fails the comparison and becomes 0, where std::clamp would let it through; 1.4 becomes
    // 1.
    fillAmount_ = amount >= 0.0f ? std::min(amount, 1.0f) : 0.0f;
}

namespace {
ImageShape DrawnShape(Image::Shape shape) {
    switch (shape) {
        case Image::Shape::RECTANGLE:
            return ImageShape::RECT;
        case Image::Shape::ROUNDED_RECTANGLE:
            return ImageShape::ROUNDED_RECT;
        case Image::Shape::CIRCLE:
            return ImageShape::CIRCLE;
        case Image::Shape::RING:
            return ImageShape::RING;
        case Image::Shape::CROSS:
            return ImageShape::CROSS;
        case Image::Shape::HAND_ICON:
            return ImageShape::HAND;
    }
    // Reached only by a value outside the enumerators, which is drawn as a rectangle.
    return ImageShape::RECT;
}
}  // namespace

Shape2D Image::ToShape(const Rect2D& rect, float rotation, glm::vec2 pivot, float unitsToPixels,
                       const Color& tint) const {
    Shape2D drawn;
    drawn.shape = DrawnShape(shape);
    drawn.rect = rect;
    drawn.color = {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    // A radius of 16 at 0.5 pixels per unit becomes 8. Negative values count as 0, which for the
    // thickness selects the default width.
    drawn.cornerRadius = std::max(cornerRadius, 0.0f) * unitsToPixels;
    drawn.thickness = std::max(thickness, 0.0f) * unitsToPixels;
    drawn.rotation = rotation;
    drawn.pivot = pivot;
    drawn.filled = fillAmount_ < 1.0f;
    drawn.fillMethod = fillMethod;
    drawn.fillAmount = fillAmount_;
    // Only the radial fill has four origins. An origin of 3 left over from it acts as 1 once the
    // method is horizontal or vertical; the field itself is not changed.
    drawn.fillOrigin = std::clamp(fillOrigin, 0, fillMethod == FillMethod::RADIAL_360 ? 3 : 1);
    drawn.fillClockwise = fillClockwise;
    return drawn;
}
