#include "platform/render/DrawList2D.h"

#include <algorithm>

#include "platform/render/Font.h"

void DrawList2D::Clear() {
    commands_.clear();
}

void DrawList2D::Add(const Shape2D& shape) {
    commands_.push_back(Command{shape, nullptr});
}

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
    shape.rect = Rect2D::FromCenter(center, glm::vec2(radius * 2.0f));
    shape.color = color;
    Add(shape);
}

void DrawList2D::Ring(glm::vec2 center, float radius, float width, Color color) {
    Shape2D shape;
    shape.shape = ImageShape::RING;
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
    shape.texture = std::move(texture);
    shape.uv = uv;
    Add(shape);
}

Rect2D DrawList2D::Text(const Font& font, std::string_view text, const Rect2D& box,
                        const TextStyle& style) {
    if (!font.IsLoaded() || text.empty() || style.size <= 0.0f) {
        return {box.Center(), box.Center()};
    }
    const glm::vec2 extent = font.Measure(text, style.size, style.lineSpacing);
    float top = box.max.y;
    if (style.verticalAlign == TextVerticalAlign::MIDDLE) {
        top = box.Center().y + extent.y * 0.5f;
    } else if (style.verticalAlign == TextVerticalAlign::BOTTOM) {
        top = box.min.y + extent.y;
    }
    const float lineAdvance = style.size * (1.0f + style.lineSpacing);
    float baseline = top - font.Ascent() * style.size;

    Rect2D covered{{box.max.x, top - extent.y}, {box.min.x, top}};
    size_t lineStart = 0;
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) {
            lineEnd = text.size();
        }
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        const float width = font.Measure(line, style.size).x;
        float penX = box.min.x;
        if (style.align == TextAlign::CENTER) {
            penX = box.Center().x - width * 0.5f;
        } else if (style.align == TextAlign::RIGHT) {
            penX = box.max.x - width;
        }
        covered.min.x = std::min(covered.min.x, penX);
        covered.max.x = std::max(covered.max.x, penX + width);

        uint32_t previous = 0;
        for (size_t i = 0; i < line.size();) {
            const uint32_t cp = Font::DecodeUtf8(line, i);
            const Font::Glyph* glyph = font.Find(cp);
            if (glyph == nullptr) {
                continue;
            }
            if (previous != 0) {
                penX += font.Kerning(previous, cp) * style.size;
            }
            if (glyph->size.x > 0.0f && glyph->size.y > 0.0f) {
                Command command;
                command.font = &font;
                command.shape.color = style.color;
                command.shape.rect.min = glm::vec2(penX, baseline) + glyph->offset * style.size;
                command.shape.rect.max = command.shape.rect.min + glyph->size * style.size;
                command.shape.uv = {glyph->uvMin, glyph->uvMax};
                commands_.push_back(command);
            }
            penX += glyph->advance * style.size;
            previous = cp;
        }
        baseline -= lineAdvance;
        lineStart = lineEnd + 1;
    }
    if (covered.min.x > covered.max.x) {
        covered.min.x = covered.max.x = box.Center().x;
    }
    return covered;
}
