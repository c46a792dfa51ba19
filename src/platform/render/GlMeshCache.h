#pragma once
// Internal to the GL backend (include from platform .cpp files only): the GL copies of meshes,
// made on first draw (or ahead, for a level's meshes) and made again when a mesh's revision
// changes. A copy is freed once its mesh is gone or, unless it was made ahead, has not been drawn
// for a while. Uploads work in room the cache keeps, so uploading takes no memory of ours once
// the largest mesh has been met.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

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
    // Uploaded ahead of its first showing: kept however long it goes undrawn, while it lives.
    bool keptAhead = false;
    // The renderer's number for this mesh's batch in the frame `batchFrame`.
    uint32_t batch = 0;
    uint64_t batchFrame = 0;
};

class GlMeshCache {
  public:
    // The GPU copy of `mesh`, uploaded now if it is new or changed; valid until ForgetUnused
    // or Clear.
    GpuMesh* Get(const std::shared_ptr<const Mesh>& mesh, uint64_t frame);
    // Uploads `mesh` now, before it is first drawn, and keeps its copy while the mesh lives.
    void UploadAhead(const std::shared_ptr<const Mesh>& mesh, uint64_t frame);
    // Frees the copies of meshes that are gone or were not drawn for a while.
    void ForgetUnused(uint64_t frame);
    // Frees every copy (the context must be current).
    void Clear();

  private:
    // Fills the GL buffers of `gpu` with `mesh` and points its vertex array at them.
    void Upload(GpuMesh& gpu, const Mesh& mesh);
    // Fills vertices_ with each vertex's position, flat normal and smoothed normal.
    void Interleave(const Mesh& mesh);

    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    // An upload's scratch, kept between uploads.
    std::vector<float> vertices_;
    std::vector<uint32_t> byPosition_;
};
