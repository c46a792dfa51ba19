/*
 * Keeps a map from a CPU texture's address to its GL copy, and turns a texture into a GL name to
 * draw with. For looks the entry up, stamps it with the frame, and uploads only when the recorded
 * version, size or channel count no longer matches. ForgetIdle reads those stamps to drop old
 * entries. Init must run before For, which hands out the white texture in place of an unusable
 * one.
 */
#include "platform/render/GlUiTextures.h"

#include <vector>

#include "platform/render/Texture2D.h"

namespace {
// Textures not drawn for this many frames are freed.
constexpr uint64_t kTextureIdleFrames = 600;
}  // namespace

void GlUiTextures::Init() {
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter reads mipmaps, and with only level 0 present the texture would
    // be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void GlUiTextures::Destroy() {
    for (auto& [key, texture] : textures_) {
        glDeleteTextures(1, &texture.id);
    }
    textures_.clear();
    glDeleteTextures(1, &white_);
    white_ = 0;
}

GLuint GlUiTextures::For(const Texture2D* texture, uint64_t frame, GlyphInk** ink) {
    if (texture == nullptr || !texture->IsValid()) {
        // `ink` is left as the caller set it on this path.
        return white_;
    }
    // A first sight adds an entry with id 0, which forces an upload below. Rehashing does not move
    // map entries, so the `ink` pointer holds until the entry is erased.
    GpuTexture& gpu = textures_[texture];
    gpu.lastUsedFrame = frame;
    *ink = &gpu.ink;
    if (gpu.id != 0 && gpu.version == texture->version && gpu.width == texture->width &&
        gpu.height == texture->height && gpu.channels == texture->channels) {
        return gpu.id;
    }
    // The glyph boxes were measured on the old texels.
    gpu.ink.Clear();
    if (gpu.id == 0) {
        glGenTextures(1, &gpu.id);
    }
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    Upload(*texture, gpu);
    return gpu.id;
}

void GlUiTextures::Upload(const Texture2D& texture, GpuTexture& gpu) {
    // Rows are tightly packed; at the default alignment of 4, a one-channel row 5 texels wide
    // would be read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (texture.channels == 1) {
        UploadCoverage(texture);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture.pixels.data());
    }
    const GLint filter = texture.smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gpu.version = texture.version;
    gpu.width = texture.width;
    gpu.height = texture.height;
    gpu.channels = texture.channels;
}

// One channel reads as white with that channel as alpha.
void GlUiTextures::UploadCoverage(const Texture2D& texture) {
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
        // Texel 2 fills bytes 8 to 11, its coverage going to byte 11.
        widened[i * 4 + 3] = texture.pixels[i];
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, widened.data());
}

void GlUiTextures::ForgetIdle(uint64_t frame) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // Last used in frame 100, a texture survives frame 700 and goes at 701.
        if (frame - it->second.lastUsedFrame > kTextureIdleFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}
