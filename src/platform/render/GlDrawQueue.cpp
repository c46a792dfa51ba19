#include "platform/render/GlDrawQueue.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Color.h"
#include "platform/geometry/Mesh.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"

// Index: collecting the scene | ordering and writing out

namespace {
// Outline widths are given for a screen this many pixels high.
constexpr float kOutlineReferenceHeight = 1280.0f;
// How a renderer without a material is drawn.
const Material kNoMaterial;

// A sphere around `mesh` placed by `model`, in the world. No vector grows under the matrix by
// more than the root of the largest row sum of its columns' dot products (Gershgorin), which is
// the largest column length itself unless a non-uniform scale under a turn shears it.
glm::vec4 WorldSphere(const glm::mat4& model, const GpuMesh& mesh) {
    const glm::vec3 center = glm::vec3(model * glm::vec4(mesh.boundsCenter, 1.0f));
    const glm::vec3 c0(model[0]), c1(model[1]), c2(model[2]);
    const float d01 = std::abs(glm::dot(c0, c1));
    const float d02 = std::abs(glm::dot(c0, c2));
    const float d12 = std::abs(glm::dot(c1, c2));
    const float stretch = std::max(
        {glm::dot(c0, c0) + d01 + d02, glm::dot(c1, c1) + d01 + d12, glm::dot(c2, c2) + d02 + d12});
    return {center, mesh.boundsRadius * std::sqrt(stretch)};
}

// One instance's data; built whole so the buffer entry is written once, not zeroed first.
InstanceData Instance(const glm::mat4& model, const Color& color, const glm::vec4& extra) {
    InstanceData data;
    std::copy_n(glm::value_ptr(model), 16, data.model);
    data.color[0] = color.r;
    data.color[1] = color.g;
    data.color[2] = color.b;
    data.color[3] = color.a;
    std::copy_n(glm::value_ptr(extra), 4, data.extra);
    return data;
}

// How many instances `items` write out.
size_t InstancesIn(const std::vector<DrawItem>& items) {
    size_t instances = 0;
    for (const DrawItem& item : items) {
        instances += item.count;
    }
    return instances;
}
}  // namespace

void GlDrawQueue::Init() {
    particleCube_ = Mesh::Box();
    meshes_.UploadAhead(particleCube_, frame_);
}

void GlDrawQueue::Prepare(const Camera& camera, RenderWorld& world, const glm::mat4& clip,
                          int height, uint64_t frame) {
    Begin(camera, clip, height, frame);
    KeepReady(world);
    outlineMap_.Map(world);
    const std::vector<MeshRenderer*>& renderers = world.Renderers();
    std::vector<RenderWorld::DrawSlot>& slots = world.DrawSlots();
    auto id = static_cast<uint32_t>(renderers.size());
    for (uint32_t i = 0; i < id; ++i) {
        AddRenderer(*renderers[i], slots[i], i);
    }
    for (const ParticleSystem* system : world.ParticleSystems()) {
        AddParticles(*system, id++);
    }
    Order(id);
}

// --- collecting the scene ---

void GlDrawQueue::Begin(const Camera& camera, const glm::mat4& clip, int height, uint64_t frame) {
    frame_ = frame;
    culled_ = 0;
    collected_.clear();
    opaque_.clear();
    transparent_.clear();
    outlines_.clear();
    cameraPosition_ = camera.GetTransform().Position();
    cameraForward_ = camera.GetTransform().Forward();
    outlineScale_ = static_cast<float>(height) / kOutlineReferenceHeight;
    frustum_ = ViewFrustum::Of(clip);
    lastMesh_ = nullptr;
    lastGpu_ = nullptr;
    nextBatch_ = 0;
}

void GlDrawQueue::KeepReady(RenderWorld& world) {
    if (!world.TakeNewSurvey()) {
        return;
    }
    for (const std::weak_ptr<const Mesh>& held : world.TakeMeshesToUpload()) {
        if (const std::shared_ptr<const Mesh> mesh = held.lock()) {
            meshes_.UploadAhead(mesh, frame_);
        }
    }
    const RenderWorld::Held& held = world.HeldAtFirstFrame();
    const size_t items = held.renderers + held.particleSystems;
    opaque_.reserve(items);
    transparent_.reserve(items);
    outlines_.reserve(held.renderers);
    collected_.reserve(held.renderers + held.particles);
    ordered_.reserve(2 * held.renderers + held.particles);
    opaqueBatches_.reserve(items);
    opaqueOrder_.KeepRoom(items);
    outlineMap_.KeepRoom(held.renderers);
}

GpuMesh* GlDrawQueue::LookUpGpu(const std::shared_ptr<Mesh>& mesh) {
    lastMesh_ = mesh.get();
    lastGpu_ = meshes_.Get(mesh, frame_);
    if (lastGpu_->batchFrame != frame_) {
        lastGpu_->batchFrame = frame_;
        lastGpu_->batch = nextBatch_++;
    }
    return lastGpu_;
}

// The renderer's bounds are kept in its slot and measured again only once its transform, its
// mesh or the mesh's contents changed: a still block costs a culling test and its item.
void GlDrawQueue::AddRenderer(const MeshRenderer& renderer, RenderWorld::DrawSlot& slot,
                              uint32_t id) {
    if (!renderer.visible || !renderer.mesh) {
        return;
    }
    GpuMesh* gpu = GpuOf(renderer.mesh.ptr);
    if (gpu->indexCount == 0) {
        return;
    }
    // An unchanged stamp means the transform was not marked since its matrix was read here.
    const Transform& transform = renderer.GetTransform();
    if (slot.stamp != transform.ChangeStamp() || slot.mesh.get() != renderer.mesh.Get() ||
        slot.meshRevision != gpu->revision) {
        slot.model = transform.LocalToWorldMatrix();
        slot.sphere = WorldSphere(slot.model, *gpu);
        slot.stamp = transform.ChangeStamp();
        if (slot.mesh.get() != renderer.mesh.Get()) {
            slot.mesh = renderer.mesh.ptr;
        }
        slot.meshRevision = gpu->revision;
    }
    if (frustum_.Excludes(slot.sphere)) {
        culled_ += 1;
        return;
    }
    const Material* material = renderer.DrawnMaterial();
    if (material == nullptr) {
        material = &kNoMaterial;
    }
    // Filled where it lies: an item built aside and copied in costs more than the rest of this
    // function (its fields are read back wider than they were written).
    DrawItem& item = (material->transparent ? transparent_ : opaque_).emplace_back();
    item.mesh = gpu;
    item.slot = &slot;
    item.id = id;
    item.flags = material->unlit ? kUnlitItem : 0;
    item.depth = glm::dot(glm::vec3(slot.model[3]) - cameraPosition_, cameraForward_);
    slot.color = material->color.ToVec4();
    slot.emission = material->emissionColor.ToVec4();
    if (const Outline* outline = outlineMap_.Of(renderer)) {
        AddRim(item, slot, *outline);
    }
}

void GlDrawQueue::AddRim(const DrawItem& item, const RenderWorld::DrawSlot& slot,
                         const Outline& outline) {
    DrawItem rim = item;
    rim.slot = nullptr;
    rim.instance = static_cast<uint32_t>(collected_.size());
    collected_.push_back(
        Instance(slot.model, outline.outlineColor,
                 glm::vec4(outline.outlineWidth * outlineScale_, 0.0f, 0.0f, 0.0f)));
    outlines_.push_back(rim);
}

// A system's cubes go out as one instanced item, placed in depth by their middle.
void GlDrawQueue::AddParticles(const ParticleSystem& system, uint32_t id) {
    if (system.particles.empty()) {
        return;
    }
    DrawItem item;
    item.id = id;
    item.mesh = GpuOf(particleCube_);
    item.instance = static_cast<uint32_t>(collected_.size());
    bool seeThrough = false;
    glm::vec3 sum(0.0f);
    for (const Particle& p : system.particles) {
        const float size = system.CurrentSize(p);
        if (size <= 0.0f) {
            continue;
        }
        const Color color = system.CurrentColor(p);
        // Each cube tumbles about its own axis as it flies.
        const glm::mat4 model = glm::scale(
            glm::rotate(glm::translate(glm::mat4(1.0f), p.position), p.age * 6.0f, p.spinAxis),
            glm::vec3(size));
        collected_.push_back(Instance(model, color, glm::vec4(0.0f)));
        seeThrough = seeThrough || color.a < 0.999f;
        sum += p.position;
    }
    item.count = static_cast<uint32_t>(collected_.size()) - item.instance;
    if (item.count == 0) {
        return;
    }
    item.depth = glm::dot(sum / static_cast<float>(item.count) - cameraPosition_, cameraForward_);
    (seeThrough ? transparent_ : opaque_).push_back(item);
}

// --- ordering and writing out ---

void GlDrawQueue::Order(uint32_t ids) {
    const auto byMesh = [](const DrawItem& a, const DrawItem& b) {
        return std::tie(a.mesh, a.flags, a.instance) < std::tie(b.mesh, b.flags, b.instance);
    };
    std::sort(outlines_.begin(), outlines_.end(), byMesh);
    std::sort(transparent_.begin(), transparent_.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.id < b.id;
    });
    ordered_.clear();
    opaqueOrder_.Sort(opaque_, ids);
    EmitOpaque();
    opaqueInstances_ = ordered_.size();
    Emit(outlines_);
    outlineInstances_ = ordered_.size() - opaqueInstances_;
    Emit(transparent_);
}

void GlDrawQueue::EmitOpaque() {
    const std::vector<OpaqueOrder::Entry>& entries = opaqueOrder_.Entries();
    opaqueBatches_.clear();
    size_t at = ordered_.size();
    ordered_.resize(at + InstancesIn(opaque_));
    for (const OpaqueOrder::Run& run : opaqueOrder_.Runs()) {
        DrawItem& batch = opaqueBatches_.emplace_back(opaque_[entries[run.first].item]);
        batch.count = 0;
        for (uint32_t i = run.first; i < run.first + run.count; ++i) {
            const uint32_t count = EmitItem(opaque_[entries[i].item], at);
            at += count;
            batch.count += count;
        }
    }
}

void GlDrawQueue::Emit(const std::vector<DrawItem>& items) {
    size_t at = ordered_.size();
    ordered_.resize(at + InstancesIn(items));
    for (const DrawItem& item : items) {
        at += EmitItem(item, at);
    }
}

uint32_t GlDrawQueue::EmitItem(const DrawItem& item, size_t at) {
    if (item.slot != nullptr) {
        std::memcpy(static_cast<void*>(&ordered_[at]), glm::value_ptr(item.slot->model),
                    sizeof(InstanceData));
    } else {
        std::copy_n(collected_.begin() + item.instance, item.count, ordered_.begin() + at);
    }
    return item.count;
}
