#include "platform/render/GlUiPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/render/DrawList2D.h"
#include "platform/render/Font.h"
#include "platform/render/Texture2D.h"

namespace {
// Kinds the fragment shader knows (ImageShape in order, then glyphs).
constexpr float kGlyphKind = 6.0f;
// Textures not drawn for this many frames are freed.
constexpr uint64_t kTextureIdleFrames = 600;
}  // namespace

bool GlUiPass::Init(bool gles, std::string& error) {
    if (!program_.Build("2D", gl_shaders::kUiVertex, gl_shaders::kUiFragment, gles, error)) {
        return false;
    }
    viewportUniform_ = program_.Uniform("uViewport");
    textureUniform_ = program_.Uniform("uTexture");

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
    vertices_.reserve(4 * 256);
    return true;
}

void GlUiPass::Destroy() {
    program_.Destroy();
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

GLuint GlUiPass::TextureFor(const Texture2D* texture) {
    if (texture == nullptr || !texture->IsValid()) {
        return whiteTexture_;
    }
    GpuTexture& gpu = textures_[texture];
    gpu.lastUsedFrame = frame_;
    if (gpu.id != 0 && gpu.version == texture->version && gpu.width == texture->width &&
        gpu.height == texture->height && gpu.channels == texture->channels) {
        return gpu.id;
    }
    if (gpu.id == 0) {
        glGenTextures(1, &gpu.id);
    }
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (texture->channels == 1) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture->width, texture->height, 0, GL_RED,
                     GL_UNSIGNED_BYTE, texture->pixels.data());
        // One channel reads as white with that channel as alpha.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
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

void GlUiPass::Flush(GLuint texture, int& drawCalls) {
    if (vertices_.empty()) {
        return;
    }
    const size_t quads = vertices_.size() / 4;
    if (quads > indexCapacity_) {
        indexCapacity_ = std::max(quads, indexCapacity_ * 2);
        std::vector<GLuint> indices;
        indices.reserve(indexCapacity_ * 6);
        for (GLuint q = 0; q < indexCapacity_; ++q) {
            for (GLuint k : {0u, 1u, 2u, 0u, 2u, 3u}) {
                indices.push_back(q * 4 + k);
            }
        }
        glBindVertexArray(vao_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLuint), indices.data(),
                     GL_STATIC_DRAW);
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    if (vertices_.size() > vertexCapacity_) {
        vertexCapacity_ = std::max(vertices_.size(), vertexCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, vertexCapacity_ * sizeof(Vertex), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++drawCalls;
    vertices_.clear();
}

int GlUiPass::Draw(const DrawList2D& list, int width, int height) {
    ++frame_;
    int drawCalls = 0;
    if (!list.Empty() && width > 0 && height > 0) {
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        program_.Use();
        glUniform2f(viewportUniform_, static_cast<float>(width), static_cast<float>(height));
        glUniform1i(textureUniform_, 0);

        GLuint batchTexture = 0;
        for (const DrawList2D::Command& command : list.Commands()) {
            const Shape2D& s = command.shape;
            const bool glyph = command.font != nullptr;
            const GLuint texture = TextureFor(glyph ? &command.font->Atlas() : s.texture.get());
            if (texture != batchTexture) {
                Flush(batchTexture, drawCalls);
                batchTexture = texture;
            }
            const glm::vec2 size = s.rect.Size();
            const glm::vec2 half(std::abs(size.x) * 0.5f, std::abs(size.y) * 0.5f);
            if (half.x <= 0.0f || half.y <= 0.0f) {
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
            const float kind = glyph ? kGlyphKind : static_cast<float>(s.shape);
            const float fillMethod = s.filled ? static_cast<float>(s.fillMethod) : -1.0f;
            const glm::vec2 center = s.rect.Center();
            const glm::vec2 pivot = s.rect.min + size * s.pivot;
            const float radians = s.rotation * 3.14159265f / 180.0f;
            const float cosR = std::cos(radians);
            const float sinR = std::sin(radians);
            const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const glm::vec2& corner : corners) {
                const glm::vec2 local = corner * (half + glm::vec2(margin));
                const glm::vec2 offset = center + local - pivot;
                const glm::vec2 placed = pivot + glm::vec2(offset.x * cosR - offset.y * sinR,
                                                           offset.x * sinR + offset.y * cosR);
                // Texture coordinates follow the margin so the image is not stretched.
                const glm::vec2 t = (local / half) * 0.5f + 0.5f;
                const glm::vec2 uv = s.uv.min + (s.uv.max - s.uv.min) * t;
                vertices_.push_back(
                    Vertex{{placed.x, placed.y},
                           {local.x, local.y},
                           {uv.x, uv.y},
                           {s.color.r, s.color.g, s.color.b, s.color.a},
                           {kind, half.x, half.y, parameter},
                           {fillMethod, s.fillAmount, static_cast<float>(s.fillOrigin),
                            s.fillClockwise ? 1.0f : 0.0f}});
            }
        }
        Flush(batchTexture, drawCalls);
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
