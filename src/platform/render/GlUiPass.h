#pragma once
// Internal to the GL backend (include from platform .cpp files only): draws a DrawList2D as
// batches of quads, one batch per run of commands sharing a shader variant and a texture, all of
// the frame's quads uploaded at once. UiBatcher files the quads into the batches; GlUiTextures
// keeps the GL copies of the textures shown (font atlases and images).
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/GlApi.h"

#include "platform/render/DrawList2D.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlUiTextures.h"
#include "platform/render/GlyphInk.h"
#include "platform/render/UiBatcher.h"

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
    using Vertex = UiBatcher::Vertex;
    // A shader variant: the group of shape kinds it cuts, whether it samples an image, whether it
    // fills. Built when first drawn with: a screen uses a handful of the variants, and each one
    // built costs the GL driver about a megabyte and the start a millisecond or more.
    struct Variant {
        GlProgram program;
        GLint viewport = -1;
        bool built = false;
        bool failed = false;  // its build failed (said once); its shapes are not drawn
    };
    // Kinds (ImageShape in order, then glyphs) go in pairs whose shapes differ by a step or two
    // of their distance function, one program for each pair: rectangles with rounded ones,
    // ellipses with rings, crosses with hands; glyphs alone.
    static constexpr int kShapeGroups = 4;
    static constexpr int kVariants = kShapeGroups * 4;
    static int VariantIndex(int kind, bool textured, bool filled) {
        return kind / 2 * 4 + (textured ? 2 : 0) + (filled ? 1 : 0);
    }

    // The variant of `index`, built now if it is the first use; null where it cannot be built.
    const Variant* VariantFor(int index);
    static bool CutToInk(const DrawList2D::Command& command, GlyphInk& ink, glm::vec2 half,
                         glm::vec2& lo, glm::vec2& hi);
    // Makes the quad of `command` and files it, unless nothing of it shows on the `screen`.
    void AddShape(const DrawList2D::Command& command, glm::vec2 screen);
    // Puts every quad of the frame into the vertex buffer, and the index buffer as it must grow.
    void Upload();
    // Fills the index buffer (bound) with the triangles of indexCapacity_ quads.
    void WriteIndices() const;
    // Draws the batches into the view; returns the number of draw calls made.
    int DrawBatches(glm::ivec2 origin, int width, int height);

    Variant variants_[kVariants];
    bool gles_ = false;
    GLuint vao_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    size_t vertexCapacity_ = 0;
    size_t indexCapacity_ = 0;  // quads the index buffer covers
    uint64_t frame_ = 0;
    UiBatcher batcher_;
    GlUiTextures textures_;
    std::vector<Vertex> vertices_;
};
