#pragma once
// The 2D layer's recording: a list of shapes and text in window pixels (origin bottom-left, y up,
// as Input reports positions) built by the UI each frame and drawn over the 3D scene by
// GlRenderer::DrawUi. Recording needs no GL context, so headless runs and tests can build and
// inspect lists. Later commands draw over earlier ones. Clear() keeps the storage, so a list
// reused every frame does not allocate once it has grown.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Color.h"
#include "platform/core/EnumInfo.h"

class Font;
struct Texture2D;

// The outline a 2D shape fills; the edges are anti-aliased by a distance function in the shader.
STAIRBLADE_ENUM(ImageShape, RECT, ROUNDED_RECT, CIRCLE, RING, CROSS, HAND)
// How fillAmount cuts a shape: HORIZONTAL grows from the left (origin 0) or right (1), VERTICAL
// from the bottom (0) or top (1), RADIAL_360 sweeps around the centre starting at the bottom (0),
// right (1), top (2) or left (3).
STAIRBLADE_ENUM(FillMethod, HORIZONTAL, VERTICAL, RADIAL_360)
STAIRBLADE_ENUM(TextAlign, LEFT, CENTER, RIGHT)
STAIRBLADE_ENUM(TextVerticalAlign, TOP, MIDDLE, BOTTOM)

// An axis-aligned rectangle in window pixels.
struct Rect2D {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    static Rect2D FromCenter(glm::vec2 center, glm::vec2 size) {
        return {center - size * 0.5f, center + size * 0.5f};
    }
};

// One shape: everything a UI image can ask for.
struct Shape2D {
    ImageShape shape = ImageShape::RECT;
    Rect2D rect;
    Color color = Color::White();
    // ROUNDED_RECT: corner radius in pixels (clamped to half the shorter side).
    float cornerRadius = 0.0f;
    // CROSS: stroke width; RING: ring width; in pixels. 0 picks a fifth of the shorter side.
    float thickness = 0.0f;
    // Degrees counter-clockwise about `pivot` (0..1 across the rect).
    float rotation = 0.0f;
    glm::vec2 pivot{0.5f};
    // Filled images: only the part given by fillAmount (0..1) is drawn.
    bool filled = false;
    FillMethod fillMethod = FillMethod::HORIZONTAL;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Optional image, multiplied by `color`; `uv` picks the part of it (0..1, y up). The list
    // keeps the texture alive until Clear().
    std::shared_ptr<const Texture2D> texture;
    Rect2D uv{{0.0f, 0.0f}, {1.0f, 1.0f}};
};

// How a string is set.
struct TextStyle {
    // Pixel height of one line (ascent + descent) at which the text is drawn.
    float size = 32.0f;
    Color color = Color::White();
    TextAlign align = TextAlign::CENTER;
    TextVerticalAlign verticalAlign = TextVerticalAlign::MIDDLE;
    // Extra space between lines, as a fraction of `size`.
    float lineSpacing = 0.0f;
};

class DrawList2D {
  public:
    // One recorded draw (what the backend reads). Glyph commands carry their atlas in `font`.
    struct Command {
        Shape2D shape;
        const Font* font = nullptr;  // set for text glyph quads: shape.uv is the glyph's atlas box
    };

    // Forgets every command, keeping the storage.
    void Clear();
    // Room for `commands` commands, so that recording as many grows nothing.
    void Reserve(size_t commands) { commands_.reserve(commands); }
    bool Empty() const { return commands_.empty(); }
    const std::vector<Command>& Commands() const { return commands_; }

    // Records any shape.
    void Add(const Shape2D& shape);
    // Convenience forms of Add.
    void Rect(const Rect2D& rect, Color color);
    void RoundedRect(const Rect2D& rect, float cornerRadius, Color color);
    void Circle(glm::vec2 center, float radius, Color color);
    void Ring(glm::vec2 center, float radius, float width, Color color);
    // An X filling `rect` with strokes `thickness` pixels wide (0: a fifth of the shorter side).
    void Cross(const Rect2D& rect, float thickness, Color color);
    // A pointing-hand icon filling `rect` (the fingertip at the top centre).
    void Hand(const Rect2D& rect, Color color);
    // A textured quad, tinted by `color`.
    void Image(const Rect2D& rect, std::shared_ptr<const Texture2D> texture, Color color,
               const Rect2D& uv = {{0.0f, 0.0f}, {1.0f, 1.0f}});

    // Sets `text` (UTF-8, "\n" breaks lines) inside `box` by the style's alignment; a zero-size
    // box aligns around a point. Nothing is recorded when the font is not loaded. Returns the
    // rectangle the text covers.
    Rect2D Text(const Font& font, std::string_view text, const Rect2D& box, const TextStyle& style);

  private:
    std::vector<Command> commands_;
};
