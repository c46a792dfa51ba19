#include "platform/render/GlUiPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include <glm/common.hpp>
#include <glm/vector_relational.hpp>

#include "platform/core/Log.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Font.h"
#include "platform/render/Texture2D.h"

namespace {
// Kinds the fragment shader knows (ImageShape in order, then glyphs).
constexpr int kGlyphKind = 6;
// Textures not drawn for this many frames are freed.
constexpr uint64_t kTextureIdleFrames = 600;
}  // namespace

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

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    quads_.reserve(256);
    vertices_.reserve(4 * 256);
    batches_.reserve(64);
}

void GlUiPass::Destroy() {
    for (Variant& variant : variants_) {
        variant.program.Destroy();
        variant.built = false;
        variant.failed = false;
    }
    for (auto& [key, texture] : textures_) {
        glDeleteTextures(1, &texture.id);
    }
    textures_.clear();
    glDeleteTextures(1, &whiteTexture_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteVertexArrays(1, &vao_);
    whiteTexture_ = vertexBuffer_ = indexBuffer_ = vao_ = 0;
}

const GlUiPass::Variant* GlUiPass::VariantFor(int index) {
    Variant& variant = variants_[index];
    if (!variant.built && !variant.failed) {
        const int group = index / 4;
        const int textured = (index / 2) % 2;
        const int filled = index % 2;
        const std::string defines = "#define SHAPES " + std::to_string(group) +
                                    "\n#define TEXTURED " + std::to_string(textured) +
                                    "\n#define FILL " + std::to_string(filled) + "\n";
        std::string error;
        if (variant.program.Build("2D", (defines + gl_shaders::kUiVertex).c_str(),
                                  (defines + gl_shaders::kUiFragment).c_str(), gles_, error)) {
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

// One channel reads as white with that channel as alpha.
void GlUiPass::UploadCoverage(const Texture2D& texture) {
    if (GlApi::kHasTextureSwizzle) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture.width, texture.height, 0, GL_RED,
                     GL_UNSIGNED_BYTE, texture.pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        return;
    }
    std::vector<uint8_t> widened(texture.pixels.size() * 4, 255);
    for (size_t i = 0; i < texture.pixels.size(); ++i) {
        widened[i * 4 + 3] = texture.pixels[i];
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, widened.data());
}

GLuint GlUiPass::TextureFor(const Texture2D* texture, GlyphInk** ink) {
    if (texture == nullptr || !texture->IsValid()) {
        return whiteTexture_;
    }
    GpuTexture& gpu = textures_[texture];
    gpu.lastUsedFrame = frame_;
    *ink = &gpu.ink;
    if (gpu.id != 0 && gpu.version == texture->version && gpu.width == texture->width &&
        gpu.height == texture->height && gpu.channels == texture->channels) {
        return gpu.id;
    }
    gpu.ink.Clear();
    if (gpu.id == 0) {
        glGenTextures(1, &gpu.id);
    }
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (texture->channels == 1) {
        UploadCoverage(*texture);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->pixels.data());
    }
    const GLint filter = texture->smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gpu.version = texture->version;
    gpu.width = texture->width;
    gpu.height = texture->height;
    gpu.channels = texture->channels;
    return gpu.id;
}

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

namespace {
// Bounds that touch or come within a pixel may share a pixel.
bool Near(glm::vec2 lowA, glm::vec2 highA, glm::vec2 lowB, glm::vec2 highB) {
    return lowA.x <= highB.x + 1.0f && lowB.x <= highA.x + 1.0f && lowA.y <= highB.y + 1.0f &&
           lowB.y <= highA.y + 1.0f;
}
}  // namespace

bool GlUiPass::Overlaps(const Batch& batch, const Quad& quad) const {
    if (!Near(batch.low, batch.high, quad.low, quad.high)) {
        return false;
    }
    // A big batch whose bounds it touches counts as overlapped, to keep the search short.
    if (batch.quads > kMaxQuadsSearched) {
        return true;
    }
    for (int32_t q = batch.first; q >= 0; q = quads_[q].next) {
        if (Near(quads_[q].low, quads_[q].high, quad.low, quad.high)) {
            return true;
        }
    }
    return false;
}

void GlUiPass::Place(int variant, GLuint texture) {
    const auto index = static_cast<int32_t>(quads_.size() - 1);
    const Quad& quad = quads_.back();
    const auto same = [&](const Batch& b) { return b.variant == variant && b.texture == texture; };
    size_t into = batches_.size();
    if (!batches_.empty() && same(batches_.back())) {
        into = batches_.size() - 1;
    } else {
        // It must draw after the last batch it overlaps: into the first batch of its kind from
        // there on, or else into a new batch right after that one.
        size_t after = 0;  // one past the last batch it overlaps
        for (size_t b = batches_.size(); b-- > 0;) {
            if (Overlaps(batches_[b], quad)) {
                after = b + 1;
                break;
            }
        }
        for (size_t b = after > 0 ? after - 1 : 0; b < batches_.size(); ++b) {
            if (same(batches_[b])) {
                into = b;
                break;
            }
        }
        if (into == batches_.size()) {
            into = after;
            Batch fresh;
            fresh.variant = variant;
            fresh.texture = texture;
            fresh.low = quad.low;
            fresh.high = quad.high;
            batches_.insert(batches_.begin() + static_cast<std::ptrdiff_t>(into), fresh);
        }
    }
    Batch& batch = batches_[into];
    if (batch.last >= 0) {
        quads_[batch.last].next = index;
    } else {
        batch.first = index;
    }
    batch.last = index;
    batch.quads += 1;
    batch.low = glm::min(batch.low, quad.low);
    batch.high = glm::max(batch.high, quad.high);
}

// Puts every quad of the frame into the vertex buffer in one go, batch by batch: a second write to
// a buffer that the frame has already drawn from would make the driver wait for that drawing.
void GlUiPass::Upload() {
    vertices_.clear();
    for (Batch& batch : batches_) {
        batch.firstVertexQuad = static_cast<uint32_t>(vertices_.size() / 4);
        for (int32_t q = batch.first; q >= 0; q = quads_[q].next) {
            vertices_.insert(vertices_.end(), std::begin(quads_[q].corners),
                             std::end(quads_[q].corners));
        }
    }
    const size_t quads = vertices_.size() / 4;
    glBindVertexArray(vao_);
    if (quads > indexCapacity_) {
        indexCapacity_ = std::max(quads, indexCapacity_ * 2);
        indices_.clear();
        indices_.reserve(indexCapacity_ * 6);
        for (GLuint q = 0; q < indexCapacity_; ++q) {
            for (GLuint k : {0u, 1u, 2u, 0u, 2u, 3u}) {
                indices_.push_back(q * 4 + k);
            }
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices_.size() * sizeof(GLuint), indices_.data(),
                     GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    if (vertices_.size() > vertexCapacity_) {
        vertexCapacity_ = std::max(vertices_.size(), vertexCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, vertexCapacity_ * sizeof(Vertex), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
}

int GlUiPass::Draw(const DrawList2D& list, glm::ivec2 origin, int width, int height) {
    ++frame_;
    int drawCalls = 0;
    quads_.clear();
    batches_.clear();
    const glm::vec2 screen(static_cast<float>(width), static_cast<float>(height));
    if (!list.Empty() && width > 0 && height > 0) {
        for (const DrawList2D::Command& command : list.Commands()) {
            const Shape2D& s = command.shape;
            const bool glyph = command.font != nullptr;
            const glm::vec2 size = s.rect.Size();
            const glm::vec2 half(std::abs(size.x) * 0.5f, std::abs(size.y) * 0.5f);
            // Nothing to see: no area, no opacity, or filled to nothing.
            if (half.x <= 0.0f || half.y <= 0.0f || s.color.a <= 0.0f ||
                (s.filled && s.fillAmount <= 0.0f)) {
                continue;
            }
            // Shapes cut out by a distance function get a pixel of margin for their soft edge.
            const bool soft = !glyph && s.shape != ImageShape::RECT;
            const float margin = soft ? 1.0f : 0.0f;
            float parameter = 0.0f;
            if (s.shape == ImageShape::ROUNDED_RECT) {
                parameter = s.cornerRadius;
            } else if (s.shape == ImageShape::CROSS || s.shape == ImageShape::RING) {
                parameter = s.thickness > 0.0f ? s.thickness : std::min(half.x, half.y) * 0.4f;
            }
            const int kind = glyph ? kGlyphKind : static_cast<int>(s.shape);
            const float fillMethod = s.filled ? static_cast<float>(s.fillMethod) : -1.0f;
            GlyphInk* ink = nullptr;
            const GLuint texture =
                TextureFor(glyph ? &command.font->Atlas() : s.texture.get(), &ink);
            // The quad in the shape's own frame (centred, unrotated); a glyph's is cut down to
            // where its soft edge can show.
            glm::vec2 lo = -(half + glm::vec2(margin));
            glm::vec2 hi = half + glm::vec2(margin);
            if (glyph && ink != nullptr && !CutToInk(command, *ink, half, lo, hi)) {
                continue;
            }
            const glm::vec2 center = s.rect.Center();
            const glm::vec2 pivot = s.rect.min + size * s.pivot;
            // Most shapes are upright: no trigonometry for them.
            const float radians = s.rotation * 3.14159265f / 180.0f;
            const float cosR = s.rotation != 0.0f ? std::cos(radians) : 1.0f;
            const float sinR = s.rotation != 0.0f ? std::sin(radians) : 0.0f;
            const glm::vec2 locals[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
            glm::vec2 placed[4];
            glm::vec2 low(std::numeric_limits<float>::max());
            glm::vec2 high(std::numeric_limits<float>::lowest());
            for (int i = 0; i < 4; ++i) {
                const glm::vec2 offset = center + locals[i] - pivot;
                placed[i] = pivot + glm::vec2(offset.x * cosR - offset.y * sinR,
                                              offset.x * sinR + offset.y * cosR);
                low = glm::min(low, placed[i]);
                high = glm::max(high, placed[i]);
            }
            // Wholly off the screen: nothing to draw.
            if (high.x <= 0.0f || high.y <= 0.0f || low.x >= screen.x || low.y >= screen.y) {
                continue;
            }
            quads_.emplace_back();
            Quad& quad = quads_.back();
            quad.low = low;
            quad.high = high;
            for (int i = 0; i < 4; ++i) {
                // Texture coordinates follow the quad's edges (margin or cut) so the image keeps
                // its place.
                const glm::vec2 t = (locals[i] / half) * 0.5f + 0.5f;
                const glm::vec2 uv = s.uv.min + (s.uv.max - s.uv.min) * t;
                quad.corners[i] =
                    Vertex{{placed[i].x, placed[i].y},
                           {locals[i].x, locals[i].y},
                           {uv.x, uv.y},
                           {s.color.r, s.color.g, s.color.b, s.color.a},
                           {static_cast<float>(kind), half.x, half.y, parameter},
                           {fillMethod, s.fillAmount, static_cast<float>(s.fillOrigin),
                            s.fillClockwise ? 1.0f : 0.0f}};
            }
            Place(VariantIndex(kind, !glyph && texture != whiteTexture_, s.filled), texture);
        }
    }
    if (!batches_.empty()) {
        Upload();
        glViewport(origin.x, origin.y, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        int boundVariant = -1;
        GLuint boundTexture = 0;
        for (const Batch& batch : batches_) {
            if (batch.variant != boundVariant) {
                const Variant* v = VariantFor(batch.variant);
                if (v == nullptr) {
                    continue;
                }
                v->program.Use();
                glUniform2f(v->viewport, screen.x, screen.y);
                boundVariant = batch.variant;
            }
            if (batch.texture != boundTexture) {
                glBindTexture(GL_TEXTURE_2D, batch.texture);
                boundTexture = batch.texture;
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quads * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(
                               static_cast<size_t>(batch.firstVertexQuad) * 6 * sizeof(GLuint)));
            ++drawCalls;
        }
        glBindVertexArray(0);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    // Free the GL copies of images that are no longer shown.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsedFrame > kTextureIdleFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    return drawCalls;
}
