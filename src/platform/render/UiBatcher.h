#pragma once
// Internal to the GL backend (include from platform .cpp files only): files the 2D layer's
// quads into batches, one draw call each, of quads sharing a shader variant and a texture. A
// quad joins a batch drawn before others only where it overlaps none of their quads, so the
// picture is the same as drawing every shape in order. GlUiPass owns one; it needs no GL.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/GlApi.h"

class UiBatcher {
  public:
    // One corner of a quad as the 2D shaders read it.
    struct Vertex {
        float position[2];
        float local[2];
        float uv[2];
        float color[4];
        float shape[4];
        float fill[4];
    };
    // One shape's quad as it is placed on the screen, linked to the next quad of its batch.
    struct Quad {
        Vertex corners[4];
        glm::vec2 low{0.0f};  // screen bounds
        glm::vec2 high{0.0f};
        int32_t next = -1;
    };
    // Quads drawn in one call: the same shader variant and texture.
    struct Batch {
        int variant = 0;
        GLuint texture = 0;
        int32_t first = -1;  // quad index, linked on by Quad::next
        int32_t last = -1;
        uint32_t quads = 0;
        uint32_t firstVertexQuad = 0;  // where its quads start in the gathered vertices
        glm::vec2 low{0.0f};           // bounds of all its quads
        glm::vec2 high{0.0f};
    };

    // Makes room for a busy screen's quads once, so a steady frame does not allocate.
    void Reserve();
    // Forgets the last frame's quads and batches.
    void Clear();
    // A new quad for the caller to fill, then to file with Place before the next one.
    Quad& NewQuad() { return quads_.emplace_back(); }
    // Files the newest quad into a batch of `variant` and `texture`.
    void Place(int variant, GLuint texture);
    bool Empty() const { return batches_.empty(); }
    // The batches in drawing order.
    const std::vector<Batch>& Batches() const { return batches_; }
    // Writes every quad's corners into `vertices`, batch by batch, and notes where each batch's
    // start.
    void Gather(std::vector<Vertex>& vertices);

  private:
    // A big batch whose bounds a quad touches counts as overlapped, to keep the search short.
    static constexpr uint32_t kMaxQuadsSearched = 64;

    bool Overlaps(const Batch& batch, const Quad& quad) const;
    // The batch the newest quad goes into, made where none of its kind may take it.
    size_t BatchFor(const Quad& quad, int variant, GLuint texture);

    std::vector<Quad> quads_;
    std::vector<Batch> batches_;
};
