#pragma once
// Internal to the GL backend (include from platform .cpp files only): the GL copies of the
// textures the 2D layer shows (font atlases and images), uploaded when first shown and again
// when a texture's version or size changes, and freed once not shown for a while; also the
// white texture that untextured shapes draw with. GlUiPass owns it.
#include <cstdint>
#include <unordered_map>

#include "platform/render/GlApi.h"
#include "platform/render/GlyphInk.h"

struct Texture2D;

class GlUiTextures {
  public:
    // Makes the white texture. Call with the GL context current.
    void Init();
    // Frees every GL texture; call while the context is still current.
    void Destroy();
    // The white one-texel texture.
    GLuint White() const { return white_; }
    // The GL texture showing `texture` in `frame` (White() for none or an empty one), uploaded
    // now where it is new or changed. For a real texture `ink` is set to its glyph record, which
    // lives while the texture is kept.
    GLuint For(const Texture2D* texture, uint64_t frame, GlyphInk** ink);
    // Frees the GL copies of textures not shown for a while before `frame`.
    void ForgetIdle(uint64_t frame);

  private:
    struct GpuTexture {
        GLuint id = 0;
        uint64_t version = 0;
        int width = 0;
        int height = 0;
        int channels = 0;
        uint64_t lastUsedFrame = 0;
        GlyphInk ink;  // for a font atlas: where its glyphs show
    };
    // Uploads `texture` into `gpu`'s GL texture, bound by then, with its filter.
    static void Upload(const Texture2D& texture, GpuTexture& gpu);
    // Uploads a one-channel texture to the bound GL texture.
    static void UploadCoverage(const Texture2D& texture);

    GLuint white_ = 0;
    std::unordered_map<const Texture2D*, GpuTexture> textures_;
};
