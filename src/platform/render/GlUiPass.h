#pragma once
// Internal to the GL backend (include from platform .cpp files only): draws a DrawList2D as
// batches of quads, one batch per run of commands sharing a shader variant and a texture, all of
// the frame's quads uploaded at once; keeps the GL copies of the textures it has shown (font
// atlases and images), re-uploading one whose version changed.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/GlApi.h"

#include "platform/render/DrawList2D.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlyphInk.h"

struct Texture2D;

class GlUiPass {
  public:
    // Makes the buffers and the white texture; the shader variants are built as they are drawn
    // with. Call with the GL context current.
    void Init(bool gles);
    void Destroy();
    // Draws `list` over the bound framebuffer, in the `width` x `height` view whose bottom-left
    // corner is at `origin`; returns the number of draw calls made.
    int Draw(const DrawList2D& list, glm::ivec2 origin, int width, int height);

  private:
    struct Vertex {
        float position[2];
        float local[2];
        float uv[2];
        float color[4];
        float shape[4];
        float fill[4];
    };
    struct GpuTexture {
        GLuint id = 0;
        uint64_t version = 0;
        int width = 0;
        int height = 0;
        int channels = 0;
        uint64_t lastUsedFrame = 0;
        GlyphInk ink;  // for a font atlas: where its glyphs show
    };
    // A shader variant: the group of shape kinds it cuts, whether it samples an image, whether it
    // fills. Built when first drawn with: a screen uses a handful of the variants, and each one
    // built costs the GL driver about a megabyte and the start a millisecond or more.
    struct Variant {
        GlProgram program;
        GLint viewport = -1;
        bool built = false;
        bool failed = false;  // its build failed (said once); its shapes are not drawn
    };
    // One shape's quad as it is placed on the screen, linked to the next quad of its batch.
    struct Quad {
        Vertex corners[4];
        glm::vec2 low{0.0f};  // screen bounds
        glm::vec2 high{0.0f};
        int32_t next = -1;
    };
    // Quads drawn in one call: the same shader variant and texture. A shape joins a batch drawn
    // before others only where it overlaps none of their quads, so the picture is the same as
    // drawing every shape in order.
    struct Batch {
        int variant = 0;
        GLuint texture = 0;
        int32_t first = -1;  // quads_ index, linked on by Quad::next
        int32_t last = -1;
        uint32_t quads = 0;
        uint32_t firstVertexQuad = 0;  // where its quads start in the uploaded vertices
        glm::vec2 low{0.0f};           // bounds of all its quads
        glm::vec2 high{0.0f};
    };
    // Kinds (ImageShape in order, then glyphs) go in pairs whose shapes differ by a step or two
    // of their distance function, one program for each pair: rectangles with rounded ones,
    // ellipses with rings, crosses with hands; glyphs alone.
    static constexpr int kShapeGroups = 4;
    static constexpr uint32_t kMaxQuadsSearched = 64;
    static constexpr int kVariants = kShapeGroups * 4;
    static int VariantIndex(int kind, bool textured, bool filled) {
        return kind / 2 * 4 + (textured ? 2 : 0) + (filled ? 1 : 0);
    }

    // The variant of `index`, built now if it is the first use; null where it cannot be built.
    const Variant* VariantFor(int index);
    // The GL texture showing `texture` (white for none); `ink` is set to its glyph record.
    GLuint TextureFor(const Texture2D* texture, GlyphInk** ink);
    // Uploads a one-channel texture to the bound GL texture.
    static void UploadCoverage(const Texture2D& texture);
    static bool CutToInk(const DrawList2D::Command& command, GlyphInk& ink, glm::vec2 half,
                         glm::vec2& lo, glm::vec2& hi);
    // Files quads_.back() into a batch of `variant` and `texture` (see Batch).
    void Place(int variant, GLuint texture);
    bool Overlaps(const Batch& batch, const Quad& quad) const;
    void Upload();

    Variant variants_[kVariants];
    bool gles_ = false;
    GLuint vao_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    size_t vertexCapacity_ = 0;
    size_t indexCapacity_ = 0;  // quads the index buffer covers
    GLuint whiteTexture_ = 0;
    uint64_t frame_ = 0;
    std::vector<Quad> quads_;
    std::vector<Batch> batches_;
    std::vector<Vertex> vertices_;
    std::vector<GLuint> indices_;
    std::unordered_map<const Texture2D*, GpuTexture> textures_;
};
