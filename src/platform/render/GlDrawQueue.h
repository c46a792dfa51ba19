#pragma once
// Internal to the GL backend (include from platform .cpp files only): collects what a frame
// draws from a scene's RenderWorld (mesh renderers, outline rims, particle cubes), skips what the
// camera cannot see, and writes the instances out in drawing order: opaques front to back in
// mesh batches, then outline rims by mesh, then transparents back to front. GlRenderer owns one
// and uploads what it wrote. Keeps its buffers between frames so a steady frame does not
// allocate; needs the GL context current, since meshes are uploaded as they are first met.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/render/DrawItem.h"
#include "platform/render/GlMeshCache.h"
#include "platform/render/OpaqueOrder.h"
#include "platform/render/OutlineMap.h"
#include "platform/render/ViewFrustum.h"

class Camera;
class MeshRenderer;
class ParticleSystem;

class GlDrawQueue {
  public:
    // Makes the particles' cube; call once before the first Prepare.
    void Init();
    // Collects, culls and orders what `world` holds as seen by `camera` through `clip`
    // (projection times view) into a view `height` pixels high, in the renderer's `frame`.
    // What it wrote is valid until the next call.
    void Prepare(const Camera& camera, RenderWorld& world, const glm::mat4& clip, int height,
                 uint64_t frame);

    // Every instance of the frame in drawing order: the opaque batches', the outline rims', then
    // the transparent items'.
    const std::vector<InstanceData>& Instances() const { return ordered_; }
    // The opaque instanced calls in drawing order, one item each, from instance 0.
    const std::vector<DrawItem>& OpaqueBatches() const { return opaqueBatches_; }
    // The outline rims by mesh, from instance OpaqueInstances().
    const std::vector<DrawItem>& Outlines() const { return outlines_; }
    // The transparent items back to front, after the rims' instances.
    const std::vector<DrawItem>& Transparent() const { return transparent_; }
    size_t OpaqueInstances() const { return opaqueInstances_; }
    size_t OutlineInstances() const { return outlineInstances_; }
    // Mesh renderers the last Prepare skipped as wholly outside the view.
    int Culled() const { return culled_; }

    // Frees the GL copies of meshes that are gone or were not drawn for a while.
    void ForgetUnusedMeshes(uint64_t frame) { meshes_.ForgetUnused(frame); }
    // Frees the GL copies of all meshes (the context must be current).
    void ClearMeshes() { meshes_.Clear(); }

  private:
    // Once the world has surveyed its scene (the end of its first frame): uploads the meshes it
    // hands over ahead and keeps room in every list for all it held, so that more coming into
    // view grows nothing.
    void KeepReady(RenderWorld& world);
    // Empties the lists and takes the camera's place and view for this frame.
    void Begin(const Camera& camera, const glm::mat4& clip, int height, uint64_t frame);
    GpuMesh* GpuOf(const std::shared_ptr<Mesh>& mesh) {
        return mesh.get() == lastMesh_ ? lastGpu_ : LookUpGpu(mesh);
    }
    GpuMesh* LookUpGpu(const std::shared_ptr<Mesh>& mesh);
    void AddRenderer(const MeshRenderer& renderer, RenderWorld::DrawSlot& slot, uint32_t id);
    // Queues the outline rim of an item that `outline` rings.
    void AddRim(const DrawItem& item, const RenderWorld::DrawSlot& slot, const Outline& outline);
    void AddParticles(const ParticleSystem& system, uint32_t id);
    // Sorts the rims by mesh and the transparents back to front, then writes every instance out.
    void Order(uint32_t ids);
    // Writes the opaque instances run by run, and one call per run into opaqueBatches_.
    void EmitOpaque();
    // Writes the instances of `items`, in their order, after those already in ordered_.
    void Emit(const std::vector<DrawItem>& items);
    // Writes one item's instances at `at` in ordered_; returns how many.
    uint32_t EmitItem(const DrawItem& item, size_t at);

    GlMeshCache meshes_;
    std::shared_ptr<Mesh> particleCube_;
    uint64_t frame_ = 0;
    std::vector<InstanceData> collected_;
    std::vector<InstanceData> ordered_;
    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> opaqueBatches_;
    std::vector<DrawItem> transparent_;
    std::vector<DrawItem> outlines_;
    OpaqueOrder opaqueOrder_;
    OutlineMap outlineMap_;
    glm::vec3 cameraPosition_{0.0f};
    glm::vec3 cameraForward_{0.0f, 0.0f, 1.0f};
    float outlineScale_ = 1.0f;
    ViewFrustum frustum_;
    size_t opaqueInstances_ = 0;
    size_t outlineInstances_ = 0;
    int culled_ = 0;
    // The last mesh looked up this frame: renderers built one after another share theirs.
    const Mesh* lastMesh_ = nullptr;
    GpuMesh* lastGpu_ = nullptr;
    uint32_t nextBatch_ = 0;
};
