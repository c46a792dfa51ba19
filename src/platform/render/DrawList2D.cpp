/*
 * Records 2D shapes and glyphs as commands in call order, without drawing them. The shape methods
 * fill in a Shape2D and pass it to Add, while Text appends its own commands, one for each glyph
 * with a visible area. Text walks each line twice: MeasureLine finds the width that alignment
 * needs and keeps the kerning values, then the second walk places the glyphs with them. Commands
 * pile up until Clear.
 */
#include "platform/render/DrawList2D.h"

#include <algorithm>

#include "platform/render/Font.h"

void DrawList2D::Clear() {
    commands_.clear();
}

void DrawList2D::Add(const Shape2D& shape) {
    // Shapes go in without a font; only the glyph commands made by Text set one.
    commands_.push_back(Command{shape, nullptr});
}

// Leaves the kind of shape at Shape2D's default, as Image does.
void DrawList2D::Rect(const Rect2D& rect, Color color) {
    Shape2D shape;
    shape.rect = rect;
    shape.color = color;
    Add(shape);
}

void DrawList2D::RoundedRect(const Rect2D& rect, float cornerRadius, Color color) {
    Shape2D shape;
    shape.shape = ImageShape::ROUNDED_RECT;
    shape.rect = rect;
    shape.cornerRadius = cornerRadius;
    shape.color = color;
    Add(shape);
}

void DrawList2D::Circle(glm::vec2 center, float radius, Color color) {
    Shape2D shape;
    shape.shape = ImageShape::CIRCLE;
    // The box spans the diameter, so a radius of 3 gives a 6 by 6 square about the centre.
    shape.rect = Rect2D::FromCenter(center, glm::vec2(radius * 2.0f));
    shape.color = color;
    Add(shape);
}

void DrawList2D::Ring(glm::vec2 center, float radius, float width, Color color) {
    Shape2D shape;
    shape.shape = ImageShape::RING;
    // The box comes from the radius alone; width goes into thickness and does not enlarge it.
    shape.rect = Rect2D::FromCenter(center, glm::vec2(radius * 2.0f));
    shape.thickness = width;
    shape.color = color;
    Add(shape);
}

void DrawList2D::Cross(const Rect2D& rect, float thickness, Color color) {
    Shape2D shape;
    shape.shape = ImageShape::CROSS;
    shape.rect = rect;
    shape.thickness = thickness;
    shape.color = color;
    Add(shape);
}

void DrawList2D::Hand(const Rect2D& rect, Color color) {
    Shape2D shape;
    shape.shape = ImageShape::HAND;
    shape.rect = rect;
    shape.color = color;
    Add(shape);
}

void DrawList2D::Image(const Rect2D& rect, std::shared_ptr<const Texture2D> texture, Color color,
                       const Rect2D& uv) {
    Shape2D shape;
    shape.rect = rect;
    shape.color = color;
    // The command takes over this shared pointer, so the texture stays alive at least as long as
    // the command does.
    shape.texture = std::move(texture);
    shape.uv = uv;
    Add(shape);
}

namespace {
// Kerning looks pairs up in the font's tables, the dearest part of setting text: a line's pairs
// are looked up once, while measuring it, and kept here for placing its glyphs.
constexpr size_t kKernsKept = 128;

// Width of `line` in line heights (as Font::Measure adds it up), keeping its first kerning
// values in `kerns`, one per glyph after the first.
float MeasureLine(const Font& font, std::string_view line, float* kerns) {
    float width = 0.0f;
    size_t pairs = 0;
    uint32_t previous = 0;
    for (size_t i = 0; i < line.size();) {
        const uint32_t cp = Font::DecodeUtf8(line, i);
        const Font::Glyph* glyph = font.Find(cp);
        if (glyph == nullptr) {
            // A code point without a glyph leaves `previous` alone, so the glyphs on either side
            // of it are kerned as neighbours. Text skips in the same way, which keeps its pair
            // index in step with the stored values.
            continue;
        }
        if (previous != 0) {
            const float kern = font.Kerning(previous, cp);
            if (pairs < kKernsKept) {
                kerns[pairs] = kern;
            }
            ++pairs;
            width += kern;
        }
        width += glyph->advance;
        previous = cp;
    }
    return width;
}
}  // namespace

// Lays out text line by line from the top and returns the area covered, measured by line widths
// and line heights, not by glyph outlines. An unloaded font, empty text or a size of zero or less
// adds nothing and returns an empty rectangle at the box's centre. Text is neither wrapped nor
// clipped to the box.
Rect2D DrawList2D::Text(const Font& font, std::string_view text, const Rect2D& box,
                        const TextStyle& style) {
    if (!font.IsLoaded() || text.empty() || style.size <= 0.0f) {
        return {box.Center(), box.Center()};
    }
    const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
    // Spacing falls between lines only: two lines of size 10 with lineSpacing 0.5 take (2 + 0.5) *
    // 10 = 25 units, with baselines 15 apart.
    const float height = (lines + (lines - 1.0f) * style.lineSpacing) * style.size;
    float top = box.max.y;
    if (style.verticalAlign == TextVerticalAlign::MIDDLE) {
        top = box.Center().y + height * 0.5f;
    } else if (style.verticalAlign == TextVerticalAlign::BOTTOM) {
        top = box.min.y + height;
    }
    const float lineAdvance = style.size * (1.0f + style.lineSpacing);
    float baseline = top - font.Ascent() * style.size;

    // Starts inside out in x, from the box's right edge to its left, so that the lines' own
    // extents decide the result.
    Rect2D covered{{box.max.x, top - height}, {box.min.x, top}};
    float kerns[kKernsKept];
    size_t lineStart = 0;
    // The test includes text.size() so that a trailing newline yields a last empty line, matching
    // the line count above: "a\n" gives two.
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) {
            lineEnd = text.size();
        }
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        const float width = MeasureLine(font, line, kerns) * style.size;
        float penX = box.min.x;
        if (style.align == TextAlign::CENTER) {
            penX = box.Center().x - width * 0.5f;
        } else if (style.align == TextAlign::RIGHT) {
            penX = box.max.x - width;
        }
        covered.min.x = std::min(covered.min.x, penX);
        covered.max.x = std::max(covered.max.x, penX + width);

        uint32_t previous = 0;
        size_t pair = 0;
        for (size_t i = 0; i < line.size();) {
            const uint32_t cp = Font::DecodeUtf8(line, i);
            const Font::Glyph* glyph = font.Find(cp);
            if (glyph == nullptr) {
                continue;
            }
            if (previous != 0) {
                // Must be the pair that MeasureLine stored at this index. The buffer holds the
                // current line only, and from the 129th pair on the font is asked again.
                const float kern = pair < kKernsKept ? kerns[pair] : font.Kerning(previous, cp);
                penX += kern * style.size;
                ++pair;
            }
            // Glyphs without area, such as a space, add no command but still move the pen below.
            if (glyph->size.x > 0.0f && glyph->size.y > 0.0f) {
                Command command;
                // The font is kept by address, so it must outlive the command.
                command.font = &font;
                command.shape.color = style.color;
                // The pen and baseline are in the box's units, while glyph offsets, sizes and
                // advances are in line heights and need style.size.
                command.shape.rect.min = glm::vec2(penX, baseline) + glyph->offset * style.size;
                command.shape.rect.max = command.shape.rect.min + glyph->size * style.size;
                command.shape.uv = {glyph->uvMin, glyph->uvMax};
                commands_.push_back(command);
            }
            penX += glyph->advance * style.size;
            previous = cp;
        }
        baseline -= lineAdvance;
        // Steps over the newline; after the last line this passes text.size() and ends the loop.
        lineStart = lineEnd + 1;
    }
    if (covered.min.x > covered.max.x) {
        covered.min.x = covered.max.x = box.Center().x;
    }
    return covered;
}
