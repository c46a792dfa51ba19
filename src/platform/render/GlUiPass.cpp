#include "platform/render/GlUiPass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <limits>

#include <glm/common.hpp>
#include <glm/vector_relational.hpp>

#include "platform/core/Log.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Font.h"
#include "platform/render/Texture2D.h"

// Index: setting up | shapes into quads | drawing

namespace {
// Kinds the fragment shader knows (ImageShape in order, then glyphs).
constexpr int kGlyphKind = 6;

// Nothing to see: no area, no opacity, or filled to nothing.
bool Unseen(const Shape2D& s, glm::vec2 half) {
    return half.x <= 0.0f || half.y <= 0.0f || s.color.a <= 0.0f ||
           (s.filled && s.fillAmount <= 0.0f);
}

// The number the shape's distance function takes besides its size: a corner radius or a
// stroke's thickness.
float ShapeParameter(const Shape2D& s, glm::vec2 half) {
    if (s.shape == ImageShape::ROUNDED_RECT) {
        return s.cornerRadius;
    }
    if (s.shape == ImageShape::CROSS || s.shape == ImageShape::RING) {
        return s.thickness > 0.0f ? s.thickness : std::min(half.x, half.y) * 0.4f;
    }
    return 0.0f;
}

// Turns the quad's corners `locals` (in the shape's own frame: centred, unrotated) about the
// shape's pivot into `placed` screen points, and bounds them with `low` and `high`.
void PlaceCorners(const Shape2D& s, const glm::vec2 (&locals)[4], glm::vec2 (&placed)[4],
                  glm::vec2& low, glm::vec2& high) {
    const glm::vec2 center = s.rect.Center();
    const glm::vec2 pivot = s.rect.min + s.rect.Size() * s.pivot;
    // Most shapes are upright: no trigonometry for them.
    const float radians = s.rotation * 3.14159265f / 180.0f;
    const float cosR = s.rotation != 0.0f ? std::cos(radians) : 1.0f;
    const float sinR = s.rotation != 0.0f ? std::sin(radians) : 0.0f;
    low = glm::vec2(std::numeric_limits<float>::max());
    high = glm::vec2(std::numeric_limits<float>::lowest());
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 offset = center + locals[i] - pivot;
        placed[i] =
            pivot + glm::vec2(offset.x * cosR - offset.y * sinR, offset.x * sinR + offset.y * cosR);
        low = glm::min(low, placed[i]);
        high = glm::max(high, placed[i]);
    }
}
}  // namespace

// --- setting up ---

void GlUiPass::Init(bool gles) {
    gles_ = gles;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const auto attribute = [](GLuint location, GLint size, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, offsetof(Vertex, position));
    attribute(1, 2, offsetof(Vertex, local));
    attribute(2, 2, offsetof(Vertex, uv));
    attribute(3, 4, offsetof(Vertex, color));
    attribute(4, 4, offsetof(Vertex, shape));
    attribute(5, 4, offsetof(Vertex, fill));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBindVertexArray(0);
    textures_.Init();
    batcher_.Reserve();
    vertices_.reserve(4 * 256);
}

void GlUiPass::Destroy() {
    for (Variant& variant : variants_) {
        variant.program.Destroy();
        variant.built = false;
        variant.failed = false;
    }
    textures_.Destroy();
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteVertexArrays(1, &vao_);
    vertexBuffer_ = indexBuffer_ = vao_ = 0;
}

const GlUiPass::Variant* GlUiPass::VariantFor(int index) {
    Variant& variant = variants_[index];
    if (!variant.built && !variant.failed) {
        const int group = index / 4;
        const int textured = (index / 2) % 2;
        const int filled = index % 2;
        // Written where they are kept, so that a variant first drawn in play takes no memory.
        std::array<char, 64> defines{};
        std::snprintf(defines.data(), defines.size(),
                      "#define SHAPES %d\n#define TEXTURED %d\n#define FILL %d\n", group, textured,
                      filled);
        std::string error;
        if (variant.program.Build("2D", defines.data(), gl_shaders::kUiVertex,
                                  gl_shaders::kUiFragment, gles_, error)) {
            variant.viewport = variant.program.Uniform("uViewport");
            variant.program.Use();
            glUniform1i(variant.program.Uniform("uTexture"), 0);
            variant.built = true;
        } else {
            Log::Error("drawing: " + error);
            variant.failed = true;
        }
    }
    return variant.built ? &variant : nullptr;
}

// --- shapes into quads ---

// Glyph quads carry the distance field's spread around the letter; most of it never shows. Cuts
// [lo, hi] (the quad around the glyph's centre) down to the part that can. False when nothing of
// the glyph shows at this size.
bool GlUiPass::CutToInk(const DrawList2D::Command& command, GlyphInk& ink, glm::vec2 half,
                        glm::vec2& lo, glm::vec2& hi) {
    const Shape2D& s = command.shape;
    const Texture2D& atlas = command.font->Atlas();
    // The glyph's box in atlas texels; a uv box off the texel grid is left whole.
    const glm::vec2 texels(static_cast<float>(atlas.width), static_cast<float>(atlas.height));
    const glm::vec2 from = s.uv.min * texels;
    const glm::vec2 to = s.uv.max * texels;
    const glm::vec2 first = glm::round(from);
    const glm::vec2 last = glm::round(to);
    if (glm::any(glm::greaterThan(glm::abs(from - first), glm::vec2(1e-3f))) ||
        glm::any(glm::greaterThan(glm::abs(to - last), glm::vec2(1e-3f))) ||
        !glm::all(glm::greaterThan(last, first))) {
        return true;
    }
    const glm::vec2 span = last - first;
    const glm::vec2 pixelsPerTexel = 2.0f * half / span;
    ink.KeepRoom(command.font->GlyphCount());
    const GlyphInk::Box box = ink.Visible(
        atlas, static_cast<int>(first.x), static_cast<int>(first.y), static_cast<int>(last.x),
        static_cast<int>(last.y), std::min(pixelsPerTexel.x, pixelsPerTexel.y), s.rotation != 0.0f);
    if (box.empty) {
        return false;
    }
    lo = (glm::vec2(box.x0, box.y0) - first) * pixelsPerTexel - half;
    hi = (glm::vec2(box.x1, box.y1) - first) * pixelsPerTexel - half;
    return true;
}

void GlUiPass::AddShape(const DrawList2D::Command& command, glm::vec2 screen) {
    const Shape2D& s = command.shape;
    const bool glyph = command.font != nullptr;
    const glm::vec2 size = s.rect.Size();
    const glm::vec2 half(std::abs(size.x) * 0.5f, std::abs(size.y) * 0.5f);
    if (Unseen(s, half)) {
        return;
    }
    // Shapes cut out by a distance function get a pixel of margin for their soft edge.
    const bool soft = !glyph && s.shape != ImageShape::RECT;
    const float margin = soft ? 1.0f : 0.0f;
    const int kind = glyph ? kGlyphKind : static_cast<int>(s.shape);
    GlyphInk* ink = nullptr;
    const GLuint texture =
        textures_.For(glyph ? &command.font->Atlas() : s.texture.get(), frame_, &ink);
    // The quad in the shape's own frame (centred, unrotated); a glyph's is cut down to where its
    // soft edge can show.
    glm::vec2 lo = -(half + glm::vec2(margin));
    glm::vec2 hi = half + glm::vec2(margin);
    if (glyph && ink != nullptr && !CutToInk(command, *ink, half, lo, hi)) {
        return;
    }
    const glm::vec2 locals[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    glm::vec2 placed[4];
    glm::vec2 low;
    glm::vec2 high;
    PlaceCorners(s, locals, placed, low, high);
    // Wholly off the screen: nothing to draw.
    if (high.x <= 0.0f || high.y <= 0.0f || low.x >= screen.x || low.y >= screen.y) {
        return;
    }
    UiBatcher::Quad& quad = batcher_.NewQuad();
    quad.low = low;
    quad.high = high;
    const float parameter = ShapeParameter(s, half);
    const float fillMethod = s.filled ? static_cast<float>(s.fillMethod) : -1.0f;
    for (int i = 0; i < 4; ++i) {
        // Texture coordinates follow the quad's edges (margin or cut) so the image keeps its
        // place.
        const glm::vec2 t = (locals[i] / half) * 0.5f + 0.5f;
        const glm::vec2 uv = s.uv.min + (s.uv.max - s.uv.min) * t;
        quad.corners[i] = Vertex{{placed[i].x, placed[i].y},
                                 {locals[i].x, locals[i].y},
                                 {uv.x, uv.y},
                                 {s.color.r, s.color.g, s.color.b, s.color.a},
                                 {static_cast<float>(kind), half.x, half.y, parameter},
                                 {fillMethod, s.fillAmount, static_cast<float>(s.fillOrigin),
                                  s.fillClockwise ? 1.0f : 0.0f}};
    }
    batcher_.Place(VariantIndex(kind, !glyph && texture != textures_.White(), s.filled), texture);
}

// --- drawing ---

int GlUiPass::Draw(const DrawList2D& list, glm::ivec2 origin, int width, int height) {
    ++frame_;
    int drawCalls = 0;
    batcher_.Clear();
    const glm::vec2 screen(static_cast<float>(width), static_cast<float>(height));
    if (!list.Empty() && width > 0 && height > 0) {
        for (const DrawList2D::Command& command : list.Commands()) {
            AddShape(command, screen);
        }
    }
    if (!batcher_.Empty()) {
        Upload();
        drawCalls = DrawBatches(origin, width, height);
    }
    // Free the GL copies of images that are no longer shown.
    textures_.ForgetIdle(frame_);
    return drawCalls;
}

// Puts every quad of the frame into the vertex buffer in one go, batch by batch: a second write to
// a buffer that the frame has already drawn from would make the driver wait for that drawing.
void GlUiPass::Upload() {
    batcher_.Gather(vertices_);
    const size_t quads = vertices_.size() / 4;
    glBindVertexArray(vao_);
    if (quads > indexCapacity_) {
        indexCapacity_ = std::max(quads, indexCapacity_ * 2);
        WriteIndices();
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    if (vertices_.size() > vertexCapacity_) {
        vertexCapacity_ = std::max(vertices_.size(), vertexCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, vertexCapacity_ * sizeof(Vertex), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
}

// Two triangles per quad, written a stretch at a time from the stack: growing the buffer takes
// no memory of ours however many quads it must cover.
void GlUiPass::WriteIndices() const {
    constexpr size_t kQuadsPerWrite = 64;
    constexpr GLuint kCorners[6] = {0u, 1u, 2u, 0u, 2u, 3u};
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indexCapacity_ * 6 * sizeof(GLuint)), nullptr,
                 GL_STATIC_DRAW);
    std::array<GLuint, kQuadsPerWrite * 6> stretch{};
    for (size_t first = 0; first < indexCapacity_; first += kQuadsPerWrite) {
        const size_t quads = std::min(kQuadsPerWrite, indexCapacity_ - first);
        for (size_t q = 0; q < quads; ++q) {
            for (size_t k = 0; k < 6; ++k) {
                stretch[q * 6 + k] = static_cast<GLuint>((first + q) * 4) + kCorners[k];
            }
        }
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(first * 6 * sizeof(GLuint)),
                        static_cast<GLsizeiptr>(quads * 6 * sizeof(GLuint)), stretch.data());
    }
}

int GlUiPass::DrawBatches(glm::ivec2 origin, int width, int height) {
    glViewport(origin.x, origin.y, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    int drawCalls = 0;
    int boundVariant = -1;
    GLuint boundTexture = 0;
    for (const UiBatcher::Batch& batch : batcher_.Batches()) {
        if (batch.variant != boundVariant) {
            const Variant* v = VariantFor(batch.variant);
            if (v == nullptr) {
                continue;
            }
            v->program.Use();
            glUniform2f(v->viewport, static_cast<float>(width), static_cast<float>(height));
            boundVariant = batch.variant;
        }
        if (batch.texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, batch.texture);
            boundTexture = batch.texture;
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quads * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<size_t>(batch.firstVertexQuad) *
                                                     6 * sizeof(GLuint)));
        ++drawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return drawCalls;
}
