#pragma once
// Internal to the GL backend (include from platform .cpp files only): the GL copies of meshes,
// made on first draw and made again when a mesh's revision changes. A copy is freed once its
// mesh is gone or has not been drawn for a while.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/GlApi.h"

#include <glm/vec3.hpp>

struct Mesh;

// One mesh on the GPU: positions, flat normals and smoothed normals (for outlines) in
// attributes 0-2; attributes 3-8 are per-instance and pointed at by the renderer per draw.
struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    unsigned revision = 0;
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    // Every triangle's corners share one normal (faces repeat their vertices), so light worked
    // out per vertex is the same over the whole face.
    bool flatNormals = true;
    // A sphere around the mesh (its box's centre and half diagonal), for culling.
    glm::vec3 boundsCenter{0.0f};
    float boundsRadius = 0.0f;
    uint64_t lastUsedFrame = 0;
    // The renderer's number for this mesh's batch in the frame `batchFrame`.
    uint32_t batch = 0;
    uint64_t batchFrame = 0;
};

class GlMeshCache {
  public:
    // The GPU copy of `mesh`, uploaded now if it is new or changed; valid until ForgetUnused
    // or Clear.
    GpuMesh* Get(const std::shared_ptr<const Mesh>& mesh, uint64_t frame);
    // Frees the copies of meshes that are gone or were not drawn for a while.
    void ForgetUnused(uint64_t frame);
    // Frees every copy (the context must be current).
    void Clear();

  private:
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
};
