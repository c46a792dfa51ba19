/*
 * Turns a label's fields into text commands on a 2D draw list. Record scales them to pixels and
 * lays the effect copies down first, so that the label covers them. MostGlyphsDrawn gives the
 * matching upper bound, so its copy counts must follow Record's calls to list.Text.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/render/Font.h"

void Text::Fields(FieldVisitor& v) {
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("color", color);
    v.Field("alignment", alignment);
    v.Field("verticalAlignment", verticalAlignment);
    v.Field("lineSpacing", lineSpacing);
    v.Field("effect", effect);
    v.Field("effectColor", effectColor);
    v.Field("effectDistance", effectDistance);
    v.Field("raycastTarget", raycastTarget);
}

namespace {
Color Tinted(const Color& color, const Color& tint) {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}
Rect2D Moved(const Rect2D& rect, glm::vec2 by) {
    return {rect.min + by, rect.max + by};
}
}  // namespace

size_t Text::MostGlyphsDrawn() const {
    // The label itself counts too: kept room for 20 characters gives 40 with SHADOW and 100 with
    // OUTLINE.
    const size_t copies = effect == Effect::SHADOW ? 2 : effect == Effect::OUTLINE ? 5 : 1;
    return std::max(text.size(), text.capacity()) * copies;
}

Rect2D Text::Record(DrawList2D& list, const Font& font, const Rect2D& box, float unitsToPixels,
                    const Color& tint) const {
    TextStyle style;
    style.size = fontSize * unitsToPixels;
    style.align = alignment;
    style.verticalAlign = verticalAlignment;
    style.lineSpacing = lineSpacing;
    if (effect != Effect::NONE && !text.empty()) {
        style.color = Tinted(effectColor, tint);
        // A fading label fades its shadow with it.
        style.color.a *= color.a;
        // With unitsToPixels 2 the default distance (3, -3) becomes (6, -6) pixels, right and down
        // as y points up.
        const glm::vec2 d = effectDistance * unitsToPixels;
        if (effect == Effect::SHADOW) {
            list.Text(font, text, Moved(box, d), style);
        } else {
            list.Text(font, text, Moved(box, {d.x, d.y}), style);
            list.Text(font, text, Moved(box, {-d.x, d.y}), style);
            list.Text(font, text, Moved(box, {d.x, -d.y}), style);
            list.Text(font, text, Moved(box, {-d.x, -d.y}), style);
        }
    }
    // The style still holds the effect's colour here. The returned rectangle leaves the copies
    // out.
    style.color = Tinted(color, tint);
    return list.Text(font, text, box, style);
}
