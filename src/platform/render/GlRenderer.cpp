#include "platform/render/GlRenderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/geometry/Mesh.h"
#include "platform/render/Camera.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlMeshCache.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlUiPass.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"

// Index: collecting the scene | drawing | the public face | pixels

namespace {
constexpr uint8_t kUnlit = 1;
// Outline widths are given for a screen this many pixels high.
constexpr float kOutlineReferenceHeight = 1280.0f;
// How a renderer without a material is drawn.
const Material kNoMaterial;

// One instance as the shaders read it: model matrix, colour, and emission (outline: width).
// It is left unset when made, so that buffers of them are sized without being cleared first.
struct InstanceData {
    InstanceData() {}  // NOLINT(modernize-use-equals-default): = default would clear it
    float model[16];
    float color[4];
    float extra[4];
};
// A renderer's slot holds its instance in the same layout, so it goes out in one copy.
static_assert(offsetof(RenderWorld::DrawSlot, color) ==
                  offsetof(RenderWorld::DrawSlot, model) + offsetof(InstanceData, color) &&
              offsetof(RenderWorld::DrawSlot, emission) ==
                  offsetof(RenderWorld::DrawSlot, model) + offsetof(InstanceData, extra));

struct DrawItem {
    GpuMesh* mesh = nullptr;
    // A renderer's slot, whose instance is written out once the order is known; null for items
    // whose instances are collected already (particles, outline rims).
    const RenderWorld::DrawSlot* slot = nullptr;
    uint32_t instance = 0;  // the first of its instances in the collected ones
    uint32_t count = 1;     // a particle system's cubes go as one item
    // Who it is, the same from frame to frame while the lists stand: a renderer's slot in the
    // lists, particle systems numbered after the renderers.
    uint32_t id = 0;
    uint8_t flags = 0;
    float depth = 0.0f;  // along the camera's view, from the camera
};

// An opaque item as the sort moves it: small, so that moving it is cheap.
struct SortEntry {
    // Opaque order in one number: the mesh's batch this frame, the flags, then the depth.
    uint64_t key;
    uint32_t id;    // the item's id, which breaks ties
    uint32_t item;  // where the item is in this frame's collected opaque ones
};

// A float's bits as an unsigned number that sorts as the floats do.
uint32_t SortableBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

// Four floats worked on at once (SSE on desktops, NEON on phones).
using Lanes = float __attribute__((vector_size(16)));

// The camera's view volume as six world-space planes; a point p is inside when
// a.x * p.x + a.y * p.y + a.z * p.z + a.w >= 0 for every plane a. Kept a component per group of
// four planes, the last two padded with planes nothing is outside of, so that a test is a few
// wide operations and one branch.
struct Frustum {
    Lanes x[2], y[2], z[2], w[2];
};

Frustum FrustumOf(const glm::mat4& clip) {
    const auto row = [&](int i) {
        return glm::vec4(clip[0][i], clip[1][i], clip[2][i], clip[3][i]);
    };
    const glm::vec4 x = row(0), y = row(1), z = row(2), w = row(3);
    const glm::vec4 planes[6] = {w + x, w - x, w + y, w - y, w + z, w - z};
    Frustum frustum{};
    for (int i = 0; i < 8; ++i) {
        glm::vec4 plane(0.0f, 0.0f, 0.0f, 1.0f);
        if (i < 6) {
            plane = planes[i] / glm::length(glm::vec3(planes[i]));
        }
        frustum.x[i / 4][i % 4] = plane.x;
        frustum.y[i / 4][i % 4] = plane.y;
        frustum.z[i / 4][i % 4] = plane.z;
        frustum.w[i / 4][i % 4] = plane.w;
    }
    return frustum;
}

// True only when the sphere (centre, radius) lies wholly on the outer side of one plane, so
// nothing partly in view is ever skipped. The planes are normalised, so a distance compares with
// the radius.
bool OutsideView(const Frustum& f, const glm::vec4& sphere) {
    const Lanes limit = Lanes{} - sphere.w;
    const Lanes first = f.x[0] * sphere.x + f.y[0] * sphere.y + f.z[0] * sphere.z + f.w[0];
    const Lanes second = f.x[1] * sphere.x + f.y[1] * sphere.y + f.z[1] * sphere.z + f.w[1];
    const auto out = (first < limit) | (second < limit);
    return (out[0] | out[1] | out[2] | out[3]) != 0;
}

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

bool DrawnBefore(const SortEntry& a, const SortEntry& b) {
    return a.key != b.key ? a.key < b.key : a.id < b.id;
}

// Sorts `items` by key (ties by id). Fast when they are nearly in order already, as last frame's
// order is under a camera that moved a little: an insertion sort, which hands over to a full
// sort once it has moved items more than a few places each on average.
void SortByKey(std::vector<SortEntry>& items) {
    ptrdiff_t budget = 4 * static_cast<ptrdiff_t>(items.size()) + 64;
    for (size_t i = 1; i < items.size(); ++i) {
        if (!DrawnBefore(items[i], items[i - 1])) {
            continue;
        }
        const SortEntry moving = items[i];
        size_t j = i;
        while (j > 0 && DrawnBefore(moving, items[j - 1])) {
            items[j] = items[j - 1];
            --j;
        }
        items[j] = moving;
        budget -= static_cast<ptrdiff_t>(i - j);
        if (budget < 0) {
            std::sort(items.begin(), items.end(), DrawnBefore);
            return;
        }
    }
}

// A stretch of sorted opaque items drawn as one instanced call, and how near its nearest is
// (the sortable bits of its depth).
struct OpaqueRun {
    uint32_t first = 0;
    uint32_t count = 0;
    uint32_t nearest = 0;
};

// Lit programs come in one per fog mode (none, linear, exponential, exponential squared) for
// each of flat and smooth shading.
constexpr int kFogModes = 4;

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
}  // namespace

struct GlRenderer::Impl {
    bool ready = false;
    bool gles = false;
    glm::ivec2 viewportOrigin{0};
    struct LitProgram {
        GlProgram program;
        GLint view = -1, projection = -1, lightDirection = -1, lightColor = -1, ambient = -1,
              unlit = -1, fogParams = -1, fogColor = -1;
        uint64_t uniformsFrame = 0;  // the frame whose values it holds
        bool built = false;
        bool failed = false;  // its build failed; the plain program stands in
    };
    LitProgram lit[2][kFogModes];  // [smooth][fog mode]
    // What every lit program reads this frame, uploaded to each on its first use in the frame.
    struct {
        glm::mat4 view{1.0f};
        glm::mat4 projection{1.0f};
        glm::vec3 lightDirection{0.0f};
        glm::vec3 lightColor{0.0f};
        glm::vec3 ambient{0.0f};
        glm::vec3 fogParams{0.0f};
        glm::vec3 fogColor{0.0f};
        int fogMode = 0;
    } litFrame;
    LitProgram* boundLit = nullptr;
    GlProgram outline;
    bool outlineBuilt = false;
    bool outlineFailed = false;
    GlUiPass ui;
    struct {
        GLint view, projection, viewport;
    } outlineUniforms{};
    GLuint instanceBuffer = 0;
    size_t instanceCapacity = 0;
    GlMeshCache meshes;
    std::shared_ptr<Mesh> particleCube;
    uint64_t frame = 0;
    Stats stats;

    // Per-frame scratch, kept between frames so a steady frame does not allocate.
    std::vector<InstanceData> collected;
    std::vector<InstanceData> ordered;
    std::vector<DrawItem> opaque;
    // The opaque instanced calls in drawing order, one item each.
    std::vector<DrawItem> opaqueBatches;
    // Last frame's opaque order by item id, where this frame's sort starts from.
    std::vector<uint32_t> lastOrder;
    std::vector<uint32_t> itemOfId;
    std::vector<SortEntry> sortEntries;
    std::vector<OpaqueRun> opaqueRuns;
    std::vector<DrawItem> transparent;
    std::vector<DrawItem> outlines;
    // Renderers under an enabled outline this frame, with the outline nearest above each.
    struct Outlined {
        const MeshRenderer* renderer;
        int depth;  // of the outline's object in the hierarchy
        const Outline* outline;
    };
    std::vector<Outlined> outlined;
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraForward{0.0f, 0.0f, 1.0f};
    float outlineScale = 1.0f;
    Frustum frustum{};
    size_t opaqueInstances = 0;
    size_t outlineInstances = 0;
    // The last mesh looked up this frame: renderers built one after another share theirs.
    const Mesh* lastMesh = nullptr;
    GpuMesh* lastGpu = nullptr;
    uint32_t nextBatch = 0;

    void Prepare(const Camera& camera, RenderWorld& world, const glm::mat4& clip, int height);
    void MapOutlines(const RenderWorld& world);
    const Outline* OutlineOf(const MeshRenderer& renderer) const;
    GpuMesh* GpuOf(const std::shared_ptr<Mesh>& mesh) {
        return mesh.get() == lastMesh ? lastGpu : LookUpGpu(mesh);
    }
    GpuMesh* LookUpGpu(const std::shared_ptr<Mesh>& mesh);
    void AddRenderer(const MeshRenderer& renderer, RenderWorld::DrawSlot& slot, uint32_t id);
    void AddParticles(const ParticleSystem& system, uint32_t id);
    // Orders the opaque items, which it writes out (as Emit does) and batches.
    void OrderOpaque(uint32_t ids);
    // Writes the instances of `items`, in their order, after those already in `ordered`.
    void Emit(const std::vector<DrawItem>& items);
    // Writes one item's instances at `at` in `ordered`; returns how many.
    uint32_t EmitItem(const DrawItem& item, size_t at);
    bool BuildLit(int smooth, int mode, std::string& error);
    // Builds the program on its first use; false (said once) where it cannot be built.
    bool EnsureLit(int smooth, int mode);
    bool EnsureOutline();
    void DestroyPrograms();
    // Null where neither the program asked for nor the plain one can be built.
    LitProgram* UseLit(bool smooth);
    // Draws `items` with the lit programs (`lit`) or with the bound outline program.
    void DrawRuns(const std::vector<DrawItem>& items, size_t firstInstance, bool lit);
    void PointInstances(size_t firstInstance) const;
};

// --- collecting the scene ---

// Outlines are rare (a goal block that was hit), so their trees are walked each frame to find the
// renderers they ring; every other renderer pays one emptiness check.
void GlRenderer::Impl::MapOutlines(const RenderWorld& world) {
    outlined.clear();
    for (const Outline* outline : world.Outlines()) {
        int depth = 0;
        for (const Transform* t = outline->GetTransform().Parent(); t != nullptr; t = t->Parent()) {
            ++depth;
        }
        const auto visit = [&](const auto& self, const GameObject& object) -> void {
            if (!object.ActiveInHierarchy()) {
                return;
            }
            for (const auto& component : object.Components()) {
                if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get())) {
                    outlined.push_back({renderer, depth, outline});
                }
            }
            for (const Transform* child : object.GetTransform().Children()) {
                self(self, child->GetGameObject());
            }
        };
        visit(visit, outline->GetGameObject());
    }
    // Per renderer, the deepest outline first: it is the nearest one above it.
    std::sort(outlined.begin(), outlined.end(), [](const Outlined& a, const Outlined& b) {
        return a.renderer != b.renderer ? a.renderer < b.renderer : a.depth > b.depth;
    });
}

const Outline* GlRenderer::Impl::OutlineOf(const MeshRenderer& renderer) const {
    if (outlined.empty()) {
        return nullptr;
    }
    const auto it = std::lower_bound(
        outlined.begin(), outlined.end(), &renderer,
        [](const Outlined& entry, const MeshRenderer* key) { return entry.renderer < key; });
    return it != outlined.end() && it->renderer == &renderer ? it->outline : nullptr;
}

GpuMesh* GlRenderer::Impl::LookUpGpu(const std::shared_ptr<Mesh>& mesh) {
    lastMesh = mesh.get();
    lastGpu = meshes.Get(mesh, frame);
    if (lastGpu->batchFrame != frame) {
        lastGpu->batchFrame = frame;
        lastGpu->batch = nextBatch++;
    }
    return lastGpu;
}

// The renderer's bounds are kept in its slot and measured again only once its transform, its
// mesh or the mesh's contents changed: a still block costs a culling test and its item.
void GlRenderer::Impl::AddRenderer(const MeshRenderer& renderer, RenderWorld::DrawSlot& slot,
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
    if (OutsideView(frustum, slot.sphere)) {
        stats.culled += 1;
        return;
    }
    const Material* material = renderer.DrawnMaterial();
    if (material == nullptr) {
        material = &kNoMaterial;
    }
    // Filled where it lies: an item built aside and copied in costs more than the rest of this
    // function (its fields are read back wider than they were written).
    DrawItem& item = (material->transparent ? transparent : opaque).emplace_back();
    item.mesh = gpu;
    item.slot = &slot;
    item.id = id;
    item.flags = material->unlit ? kUnlit : 0;
    item.depth = glm::dot(glm::vec3(slot.model[3]) - cameraPosition, cameraForward);
    slot.color = material->color.ToVec4();
    slot.emission = material->emissionColor.ToVec4();
    if (const Outline* outline = OutlineOf(renderer)) {
        DrawItem rim = item;
        rim.slot = nullptr;
        rim.instance = static_cast<uint32_t>(collected.size());
        collected.push_back(
            Instance(slot.model, outline->outlineColor,
                     glm::vec4(outline->outlineWidth * outlineScale, 0.0f, 0.0f, 0.0f)));
        outlines.push_back(rim);
    }
}

// A system's cubes go out as one instanced item, placed in depth by their middle.
void GlRenderer::Impl::AddParticles(const ParticleSystem& system, uint32_t id) {
    if (system.particles.empty()) {
        return;
    }
    DrawItem item;
    item.id = id;
    item.mesh = GpuOf(particleCube);
    item.instance = static_cast<uint32_t>(collected.size());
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
        collected.push_back(Instance(model, color, glm::vec4(0.0f)));
        seeThrough = seeThrough || color.a < 0.999f;
        sum += p.position;
    }
    item.count = static_cast<uint32_t>(collected.size()) - item.instance;
    if (item.count == 0) {
        return;
    }
    item.depth = glm::dot(sum / static_cast<float>(item.count) - cameraPosition, cameraForward);
    (seeThrough ? transparent : opaque).push_back(item);
}

// --- drawing ---

// Opaque surfaces go front to back so the depth test turns away the pixels they hide before any
// shading is spent on them, while renderers sharing a mesh still draw as one instanced call: the
// items of each batch nearest first, and the batches by their nearest item. The sort starts from
// last frame's order (items by their `id`, below `ids`), which a still or slowly moving camera
// leaves nearly right. Writes their instances into `ordered` and the calls into
// `opaqueBatches`.
void GlRenderer::Impl::OrderOpaque(uint32_t ids) {
    constexpr uint32_t kNone = UINT32_MAX;
    itemOfId.assign(ids, kNone);
    for (uint32_t i = 0; i < opaque.size(); ++i) {
        itemOfId[opaque[i].id] = i;
    }
    const auto entry = [&](uint32_t i) {
        const DrawItem& item = opaque[i];
        return SortEntry{static_cast<uint64_t>(item.mesh->batch) << 33 |
                             static_cast<uint64_t>(item.flags & kUnlit) << 32 |
                             SortableBits(item.depth),
                         item.id, i};
    };
    // Last frame's items in last frame's order, then the ones new to this frame.
    sortEntries.clear();
    for (const uint32_t id : lastOrder) {
        if (id < ids && itemOfId[id] != kNone) {
            sortEntries.push_back(entry(itemOfId[id]));
            itemOfId[id] = kNone;
        }
    }
    for (uint32_t i = 0; i < opaque.size(); ++i) {
        if (itemOfId[opaque[i].id] == i) {
            sortEntries.push_back(entry(i));
        }
    }
    SortByKey(sortEntries);
    lastOrder.clear();
    opaqueRuns.clear();
    for (uint32_t i = 0; i < sortEntries.size(); ++i) {
        const SortEntry& e = sortEntries[i];
        lastOrder.push_back(e.id);
        if (i == 0 || e.key >> 32 != sortEntries[i - 1].key >> 32) {
            opaqueRuns.push_back({i, 0, static_cast<uint32_t>(e.key)});
        }
        opaqueRuns.back().count += 1;
    }
    std::sort(opaqueRuns.begin(), opaqueRuns.end(), [](const OpaqueRun& a, const OpaqueRun& b) {
        return a.nearest != b.nearest ? a.nearest < b.nearest : a.first < b.first;
    });
    // The instances run by run, and one call per run.
    opaqueBatches.clear();
    size_t at = ordered.size();
    ordered.resize(at + sortEntries.size() + collected.size());
    for (const OpaqueRun& run : opaqueRuns) {
        DrawItem& batch = opaqueBatches.emplace_back(opaque[sortEntries[run.first].item]);
        batch.count = 0;
        for (uint32_t i = run.first; i < run.first + run.count; ++i) {
            const uint32_t count = EmitItem(opaque[sortEntries[i].item], at);
            at += count;
            batch.count += count;
        }
    }
    ordered.resize(at);
}

void GlRenderer::Impl::PointInstances(size_t firstInstance) const {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const size_t base = firstInstance * sizeof(InstanceData);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<const void*>(base + offsetof(InstanceData, model) +
                                                            column * 4 * sizeof(float)));
    }
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(base + offsetof(InstanceData, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(base + offsetof(InstanceData, extra)));
}

bool GlRenderer::Impl::EnsureLit(int smooth, int mode) {
    LitProgram& p = lit[smooth][mode];
    if (!p.built && !p.failed) {
        std::string error;
        if (!BuildLit(smooth, mode, error)) {
            Log::Error("drawing: " + error);
            p.program.Destroy();
            p.failed = true;
        }
    }
    return p.built;
}

bool GlRenderer::Impl::EnsureOutline() {
    if (!outlineBuilt && !outlineFailed) {
        std::string error;
        if (outline.Build("outline", gl_shaders::kOutlineVertex, gl_shaders::kOutlineFragment, gles,
                          error)) {
            outlineUniforms = {outline.Uniform("uView"), outline.Uniform("uProjection"),
                               outline.Uniform("uViewport")};
            outlineBuilt = true;
        } else {
            Log::Error("drawing: " + error);
            outlineFailed = true;
        }
    }
    return outlineBuilt;
}

GlRenderer::Impl::LitProgram* GlRenderer::Impl::UseLit(bool smooth) {
    // Drawn without its fog or shading rather than not at all.
    const int shading = smooth ? 1 : 0;
    LitProgram* chosen = EnsureLit(shading, litFrame.fogMode) ? &lit[shading][litFrame.fogMode]
                         : EnsureLit(0, 0)                    ? &lit[0][0]
                                                              : nullptr;
    if (chosen == nullptr) {
        return nullptr;
    }
    LitProgram& p = *chosen;
    if (boundLit != &p) {
        p.program.Use();
        boundLit = &p;
    }
    if (p.uniformsFrame != frame) {
        p.uniformsFrame = frame;
        glUniformMatrix4fv(p.view, 1, GL_FALSE, glm::value_ptr(litFrame.view));
        glUniformMatrix4fv(p.projection, 1, GL_FALSE, glm::value_ptr(litFrame.projection));
        glUniform3fv(p.lightDirection, 1, glm::value_ptr(litFrame.lightDirection));
        glUniform3fv(p.lightColor, 1, glm::value_ptr(litFrame.lightColor));
        glUniform3fv(p.ambient, 1, glm::value_ptr(litFrame.ambient));
        glUniform3fv(p.fogParams, 1, glm::value_ptr(litFrame.fogParams));
        glUniform3fv(p.fogColor, 1, glm::value_ptr(litFrame.fogColor));
    }
    return &p;
}

// Draws `items` (already in `ordered` from `firstInstance` on) as one instanced call per run of
// neighbours sharing a mesh and flags.
void GlRenderer::Impl::DrawRuns(const std::vector<DrawItem>& items, size_t firstInstance,
                                bool lit) {
    size_t start = 0;
    size_t instance = firstInstance;
    while (start < items.size()) {
        size_t end = start + 1;
        size_t instances = items[start].count;
        while (end < items.size() && items[end].mesh == items[start].mesh &&
               items[end].flags == items[start].flags) {
            instances += items[end].count;
            ++end;
        }
        const GpuMesh& mesh = *items[start].mesh;
        const bool unlit = (items[start].flags & kUnlit) != 0;
        const size_t first = instance;
        instance += instances;
        start = end;
        if (lit) {
            const LitProgram* p = UseLit(!mesh.flatNormals);
            if (p == nullptr) {
                continue;  // said once by UseLit
            }
            glUniform1i(p->unlit, unlit ? 1 : 0);
        }
        glBindVertexArray(mesh.vao);
        PointInstances(first);
        const auto count = static_cast<GLsizei>(instances);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
        stats.drawCalls += 1;
        stats.instances += count;
        stats.triangles += mesh.indexCount / 3 * count;
    }
}

// Each of the eight lit programs, and the outline's, is built when first drawn with, since a
// level uses one fog mode and few shadings: each program built costs the GL driver about a
// megabyte and the start a few milliseconds of shader compiling. A program that does not compile
// is reported at its first draw.
bool GlRenderer::Impl::BuildLit(int smooth, int mode, std::string& error) {
    static const char* const kFogNames[kFogModes] = {"", " (linear fog)", " (exponential fog)",
                                                     " (exponential squared fog)"};
    const std::string defines = "#define FOG_MODE " + std::to_string(mode) + "\n#define SHADING " +
                                (smooth != 0 ? "" : "flat") + "\n";
    const std::string name = std::string(smooth != 0 ? "smooth mesh" : "mesh") + kFogNames[mode];
    LitProgram& p = lit[smooth][mode];
    if (!p.program.Build(name.c_str(), (defines + gl_shaders::kLitVertex).c_str(),
                         (defines + gl_shaders::kLitFragment).c_str(), gles, error)) {
        return false;
    }
    p.view = p.program.Uniform("uView");
    p.projection = p.program.Uniform("uProjection");
    p.lightDirection = p.program.Uniform("uLightDirection");
    p.lightColor = p.program.Uniform("uLightColor");
    p.ambient = p.program.Uniform("uAmbient");
    p.unlit = p.program.Uniform("uUnlit");
    p.fogParams = p.program.Uniform("uFogParams");
    p.fogColor = p.program.Uniform("uFogColor");
    p.uniformsFrame = 0;
    p.built = true;
    return true;
}

void GlRenderer::Impl::DestroyPrograms() {
    for (auto& shading : lit) {
        for (LitProgram& p : shading) {
            p.program.Destroy();
            p.built = false;
            p.failed = false;
        }
    }
    outline.Destroy();
    outlineBuilt = false;
    outlineFailed = false;
    boundLit = nullptr;
}

uint32_t GlRenderer::Impl::EmitItem(const DrawItem& item, size_t at) {
    if (item.slot != nullptr) {
        std::memcpy(static_cast<void*>(&ordered[at]), glm::value_ptr(item.slot->model),
                    sizeof(InstanceData));
    } else {
        std::copy_n(collected.begin() + item.instance, item.count, ordered.begin() + at);
    }
    return item.count;
}

// Makes room for the most the items can hold (a renderer's one instance each, and at most every
// collected one), then cuts back to what they did hold.
void GlRenderer::Impl::Emit(const std::vector<DrawItem>& items) {
    size_t at = ordered.size();
    ordered.resize(at + items.size() + collected.size());
    for (const DrawItem& item : items) {
        at += EmitItem(item, at);
    }
    ordered.resize(at);
}

// Collects what the lists hold and the camera sees into `ordered`, in drawing order.
void GlRenderer::Impl::Prepare(const Camera& camera, RenderWorld& world, const glm::mat4& clip,
                               int height) {
    // Collect what the lists hold and the camera sees.
    collected.clear();
    opaque.clear();
    transparent.clear();
    outlines.clear();
    cameraPosition = camera.GetTransform().Position();
    cameraForward = camera.GetTransform().Forward();
    outlineScale = static_cast<float>(height) / kOutlineReferenceHeight;
    frustum = FrustumOf(clip);
    lastMesh = nullptr;
    lastGpu = nullptr;
    nextBatch = 0;
    MapOutlines(world);
    const std::vector<MeshRenderer*>& renderers = world.Renderers();
    std::vector<RenderWorld::DrawSlot>& slots = world.DrawSlots();
    auto id = static_cast<uint32_t>(renderers.size());
    for (uint32_t i = 0; i < id; ++i) {
        AddRenderer(*renderers[i], slots[i], i);
    }
    for (const ParticleSystem* system : world.ParticleSystems()) {
        AddParticles(*system, id++);
    }

    // Order: opaques by mesh so that instances batch, transparents back to front.
    const auto byMesh = [](const DrawItem& a, const DrawItem& b) {
        return std::tie(a.mesh, a.flags, a.instance) < std::tie(b.mesh, b.flags, b.instance);
    };
    std::sort(outlines.begin(), outlines.end(), byMesh);
    std::sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.id < b.id;
    });
    ordered.clear();
    OrderOpaque(id);
    opaqueInstances = ordered.size();
    Emit(outlines);
    outlineInstances = ordered.size() - opaqueInstances;
    Emit(transparent);
}

// --- the public face ---

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(std::string& error) {
    Impl& r = *impl_;
    if (r.ready) {
        return true;
    }
    r.gles = !GlApi::IsDesktop();
    const int version = GlApi::Version();
    if (version < (r.gles ? 30 : 33)) {
        error = "the GL context is version " + std::to_string(version / 10) + "." +
                std::to_string(version % 10) + "; drawing needs OpenGL 3.3 or OpenGL ES 3.0";
        return false;
    }
    r.ui.Init(r.gles);
    glGenBuffers(1, &r.instanceBuffer);
    r.particleCube = Mesh::Box();
    r.ready = true;
    return true;
}

bool GlRenderer::IsReady() const {
    return impl_->ready;
}

void GlRenderer::Shutdown() {
    Impl& r = *impl_;
    if (!r.ready) {
        return;
    }
    r.meshes.Clear();
    glDeleteBuffers(1, &r.instanceBuffer);
    r.instanceBuffer = 0;
    r.instanceCapacity = 0;
    r.DestroyPrograms();
    r.ui.Destroy();
    r.ready = false;
}

void GlRenderer::Render(Scene& scene, int width, int height) {
    Impl& r = *impl_;
    r.stats = {};
    if (!r.ready || width <= 0 || height <= 0) {
        return;
    }
    ++r.frame;
    const glm::ivec2 origin = r.viewportOrigin;
    glViewport(origin.x, origin.y, width, height);
    const Camera* camera = Camera::MainOf(scene);
    RenderWorld* world = RenderWorld::Of(scene);
    const Color background = camera != nullptr ? camera->backgroundColor : Color::Black();
    glClearColor(background.r, background.g, background.b, background.a);
    glDepthMask(GL_TRUE);
    // A clear ignores the viewport: the scissor keeps it off whatever lies beside the view.
    const bool offset = origin != glm::ivec2(0);
    if (offset) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(origin.x, origin.y, width, height);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (offset) {
        glDisable(GL_SCISSOR_TEST);
    }
    if (camera == nullptr || world == nullptr) {
        return;
    }
    const glm::mat4 view = camera->GlViewMatrix();
    const glm::mat4 projection =
        camera->GlProjectionMatrix(static_cast<float>(width) / static_cast<float>(height));

    r.Prepare(*camera, *world, projection * view, height);
    const Light* light = world->MainLight();
    if (r.ordered.empty()) {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, r.instanceBuffer);
    const size_t bytes = r.ordered.size() * sizeof(InstanceData);
    if (r.ordered.size() > r.instanceCapacity) {
        r.instanceCapacity = std::max(r.ordered.size(), r.instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(r.instanceCapacity * sizeof(InstanceData)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), r.ordered.data());

    // Shared state.
    const RenderSettings& look = RenderSettings::Of(scene);
    glm::vec3 lightDirection = glm::normalize(glm::vec3(0.3f, -1.0f, 0.6f));
    glm::vec3 lightColor(1.0f);
    if (light != nullptr) {
        lightDirection = glm::normalize(light->GetTransform().Forward());
        lightColor = glm::vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
    }
    // A face turned straight at a light of intensity 1 shows its own colour: the light fills
    // what the ambient leaves.
    const glm::vec3 ambient(look.ambientLight.r, look.ambientLight.g, look.ambientLight.b);
    lightColor *= std::max(0.0f, 1.0f - std::max({ambient.r, ambient.g, ambient.b}));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    // Meshes wind counter-clockwise seen from outside in the world's left-handed view, which
    // the z flip of the view matrix turns into clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    // exp(x) = exp2(x * log2(e)): the shader's fog is one exp2 of a product, never above 1 (a
    // negative density is no fog, as a clamp would have it).
    constexpr float kLog2E = 1.44269504f;
    const float fogScale = look.fogMode == FogMode::EXPONENTIAL
                               ? std::min(-look.fogDensity * kLog2E, 0.0f)
                               : -look.fogDensity * look.fogDensity * kLog2E;
    r.litFrame.view = view;
    r.litFrame.projection = projection;
    r.litFrame.lightDirection = lightDirection;
    r.litFrame.lightColor = lightColor;
    r.litFrame.ambient = ambient;
    r.litFrame.fogParams = glm::vec3(look.fogStartDistance, look.fogEndDistance, fogScale);
    r.litFrame.fogColor = glm::vec3(look.fogColor.r, look.fogColor.g, look.fogColor.b);
    r.litFrame.fogMode = look.fog ? static_cast<int>(look.fogMode) + 1 : 0;
    r.boundLit = nullptr;

    glCullFace(GL_BACK);
    r.DrawRuns(r.opaqueBatches, 0, true);

    if (!r.outlines.empty() && r.EnsureOutline()) {
        r.outline.Use();
        r.boundLit = nullptr;
        glUniformMatrix4fv(r.outlineUniforms.view, 1, GL_FALSE, glm::value_ptr(view));
        glUniformMatrix4fv(r.outlineUniforms.projection, 1, GL_FALSE, glm::value_ptr(projection));
        glUniform2f(r.outlineUniforms.viewport, static_cast<float>(width),
                    static_cast<float>(height));
        glCullFace(GL_FRONT);
        r.DrawRuns(r.outlines, r.opaqueInstances, false);
        glCullFace(GL_BACK);
    }

    if (!r.transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        r.DrawRuns(r.transparent, r.opaqueInstances + r.outlineInstances, true);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    if (r.frame % 300 == 0) {
        r.meshes.ForgetUnused(r.frame);
    }
}

void GlRenderer::Prepare(Scene& scene, int width, int height) {
    Impl& r = *impl_;
    r.stats = {};
    const Camera* camera = Camera::MainOf(scene);
    RenderWorld* world = RenderWorld::Of(scene);
    if (!r.ready || width <= 0 || height <= 0 || camera == nullptr || world == nullptr) {
        return;
    }
    ++r.frame;
    const glm::mat4 clip =
        camera->GlProjectionMatrix(static_cast<float>(width) / static_cast<float>(height)) *
        camera->GlViewMatrix();
    r.Prepare(*camera, *world, clip, height);
}

void GlRenderer::DrawUi(const DrawList2D& list, int width, int height) {
    if (impl_->ready) {
        impl_->stats.drawCalls += impl_->ui.Draw(list, impl_->viewportOrigin, width, height);
    }
}

void GlRenderer::SetViewportOrigin(glm::ivec2 origin) {
    impl_->viewportOrigin = origin;
}

void GlRenderer::Clear(const Color& color) {
    if (!impl_->ready) {
        return;
    }
    glClearColor(color.r, color.g, color.b, color.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

const GlRenderer::Stats& GlRenderer::LastStats() const {
    return impl_->stats;
}

// --- pixels ---

std::vector<uint8_t> GlRenderer::ReadPixels(int width, int height) const {
    std::vector<uint8_t> pixels;
    if (width <= 0 || height <= 0) {
        return pixels;
    }
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFinish();
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    pixels.resize(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * y), row,
                    pixels.begin() + static_cast<std::ptrdiff_t>(row * (height - 1 - y)));
    }
    // A shown frame is opaque whatever alpha the sky and the materials carry (a level's gradient
    // fades alpha towards its end colour), so a screenshot shows what the window shows.
    for (size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255;
    }
    return pixels;
}

bool GlRenderer::WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width,
                          int height, std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        error = "no image to write to " + path + " (" + std::to_string(width) + " x " +
                std::to_string(height) + " pixels, " + std::to_string(rgba.size()) + " bytes)";
        return false;
    }
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        error = "cannot write the image " + path + " (is the folder there and writable?)";
        return false;
    }
    return true;
}

bool GlRenderer::WritePng(const std::string& path, int width, int height,
                          std::string& error) const {
    return WritePng(path, ReadPixels(width, height), width, height, error);
}
