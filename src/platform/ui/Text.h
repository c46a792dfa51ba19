#pragma once
// A text label (level, coins, popups, score texts) set inside its RectTransform with the game's
// font, DejaVu Sans Bold, aligned left, centre or right and top, middle or bottom.
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/EnumInfo.h"
#include "platform/render/DrawList2D.h"

class Font;

// Its alpha is its colour's; hiding it is hiding its object. A drop shadow or an outline, drawn
// as offset copies under the text, keeps labels readable over the bright staircases.
class Text : public Component {
    STAIRBLADE_COMPONENT(Text)

  public:
    STAIRBLADE_NESTED_ENUM(Effect, NONE, SHADOW, OUTLINE)

    std::string text;
    // Line height in the element's units (canvas units unless a parent is scaled).
    float fontSize = 48.0f;
    Color color = Color::White();
    TextAlign alignment = TextAlign::CENTER;
    TextVerticalAlign verticalAlignment = TextVerticalAlign::MIDDLE;
    // Extra space between lines, as a fraction of fontSize.
    float lineSpacing = 0.0f;
    // SHADOW: one copy moved by effectDistance; OUTLINE: four copies moved diagonally by it.
    Effect effect = Effect::NONE;
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 effectDistance{3.0f, -3.0f};
    // Labels let presses through to what lies below unless this is set.
    bool raycastTarget = false;

    void Fields(FieldVisitor& v) override;

    // Copied into the label's own string, which keeps its room: a text no longer than the
    // longest set before (or reserved with ReserveText) takes no memory.
    void SetText(std::string_view value) { text.assign(value); }
    void ReserveText(size_t length) { text.reserve(length); }
    // The most glyphs the label draws, its effect's copies included, with a text as long as its
    // kept room.
    size_t MostGlyphsDrawn() const;
    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }

    // Records the label into `list` inside the pixel rectangle `box`; `unitsToPixels` converts
    // fontSize and the effect distance, `tint` multiplies the colours. Returns the rectangle the
    // text covers (empty at the box's centre when nothing was drawn).
    Rect2D Record(DrawList2D& list, const Font& font, const Rect2D& box, float unitsToPixels,
                  const Color& tint) const;
};
