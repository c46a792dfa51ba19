/*
 * Keeps flat, unordered lists of a scene's enabled drawable components, so that joining and
 * leaving cost the same at any list length. Each component stores its own index in its list, and
 * the drawing data of renderers sits in a parallel vector that must change in step with the
 * renderer list. Because removal shuffles the lists, picking the main light or a tagged camera
 * compares positions in the hierarchy instead of list positions. A survey after the first frame
 * walks the whole scene once to size the lists and collect meshes.
 */
#include "platform/render/RenderWorld.h"

#include <algorithm>
#include <array>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"

RenderWorld::RenderWorld(Scene& scene) : scene_(scene) {}

RenderWorld* RenderWorld::Of(const Scene& scene) {
    return scene.FindSystem<RenderWorld>();
}

void RenderWorld::SurveyScene() {
    // Counts start from zero and meshes not yet taken are dropped, so a repeated survey replaces
    // the earlier one instead of adding to it.
    held_ = {};
    surveyNew_ = true;
    meshesToUpload_.clear();
    scene_.VisitEveryObject([&](const GameObject& object) {
        for (const auto& component : object.Components()) {
            if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get())) {
                held_.renderers += 1;
                if (renderer->mesh) {
                    meshesToUpload_.emplace_back(renderer->mesh.ptr);
                }
            } else if (const auto* system = dynamic_cast<const ParticleSystem*>(component.get())) {
                held_.particleSystems += 1;
                // A negative maxParticles counts as 0; cast directly to size_t it would become a
                // huge number.
                held_.particles += static_cast<size_t>(std::max(system->maxParticles, 0));
            } else {
                held_.lights += dynamic_cast<const Light*>(component.get()) != nullptr;
                held_.cameras += dynamic_cast<const Camera*>(component.get()) != nullptr;
                held_.outlines += dynamic_cast<const Outline*>(component.get()) != nullptr;
            }
        }
    });
}

void RenderWorld::AfterFirstFrame() {
    SurveyScene();
    // Only capacity grows here; the lists' contents and the components' slots stay as they are.
    renderers_.reserve(held_.renderers);
    drawSlots_.reserve(held_.renderers);
    lights_.reserve(held_.lights);
    cameras_.reserve(held_.cameras);
    particleSystems_.reserve(held_.particleSystems);
    outlines_.reserve(held_.outlines);
}

// Each listed component keeps its slot in its list, so leaving is a swap with the last entry
// however long the list is (a level unload empties thousands).
template <class T>
void RenderWorld::Add(std::vector<T*>& list, T& item) {
    // A slot of 0 or more means already listed; a second entry would leave a stale pointer behind
    // after one Remove.
    if (item.renderSlot_ >= 0) {
        return;
    }
    item.renderSlot_ = static_cast<int>(list.size());
    list.push_back(&item);
}

template <class T>
void RenderWorld::Remove(std::vector<T*>& list, T& item) {
    const int slot = item.renderSlot_;
    // The last test compares the entry itself, so an item whose slot number belongs to another
    // list cannot push out a stranger.
    if (slot < 0 || static_cast<size_t>(slot) >= list.size() || list[slot] != &item) {
        return;
    }
    // Removing A from [A, B, C] moves C to slot 0 and leaves [C, B]. If the item is itself the
    // last entry, it is written over itself, so its slot must be set to -1 after the line that
    // updates the last entry's slot.
    T* last = list.back();
    list[slot] = last;
    last->renderSlot_ = slot;
    list.pop_back();
    item.renderSlot_ = -1;
}

void RenderWorld::Join(MeshRenderer& renderer) {
    // Tested here as well as in Add, because a repeated join must not append a drawing slot
    // without a matching renderer.
    if (renderer.renderSlot_ < 0) {
        Add(renderers_, renderer);
        drawSlots_.emplace_back();
    }
}
void RenderWorld::Leave(MeshRenderer& renderer) {
    // Read before Remove, which resets it to -1. The size comparison then tells whether the
    // renderer was really listed, since only then may its drawing slot go.
    const int slot = renderer.renderSlot_;
    const size_t before = renderers_.size();
    Remove(renderers_, renderer);
    if (renderers_.size() < before) {
        // The last renderer moved into the freed slot: its drawing data moves with it.
        drawSlots_[slot] = std::move(drawSlots_.back());
        drawSlots_.pop_back();
    }
}
void RenderWorld::Join(Light& light) {
    Add(lights_, light);
}
void RenderWorld::Leave(Light& light) {
    Remove(lights_, light);
}
void RenderWorld::Join(Camera& camera) {
    Add(cameras_, camera);
}
void RenderWorld::Leave(Camera& camera) {
    Remove(cameras_, camera);
}
void RenderWorld::Join(ParticleSystem& system) {
    Add(particleSystems_, system);
}
void RenderWorld::Leave(ParticleSystem& system) {
    Remove(particleSystems_, system);
}
void RenderWorld::Join(Outline& outline) {
    Add(outlines_, outline);
}
void RenderWorld::Leave(Outline& outline) {
    Remove(outlines_, outline);
}

// Scans for the minimum in hierarchy order, so the result does not depend on the order in which
// lights were enabled.
const Light* RenderWorld::MainLight() const {
    const Light* first = nullptr;
    for (const Light* light : lights_) {
        if (first == nullptr || HierarchyBefore(light->GetTransform(), first->GetTransform())) {
            first = light;
        }
    }
    return first;
}

Camera* RenderWorld::FirstCameraTagged(const char* tag) const {
    Camera* first = nullptr;
    for (Camera* camera : cameras_) {
        if (camera->GetGameObject().CompareTag(tag) &&
            (first == nullptr || HierarchyBefore(camera->GetTransform(), first->GetTransform()))) {
            first = camera;
        }
    }
    return first;
}

namespace {
// Deeper hierarchies than this compare by their top levels only, which is still an order.
constexpr size_t kMaxDepth = 64;

// Fills the chain from the root at index 0 down to `t` and returns how many entries are valid.
// Parents are only reachable upwards, so the first walk counts the levels and the second writes
// them backwards: three levels fill indices 2, 1, 0. At 70 levels, indices 69 to 64 are skipped
// and the top 64 are kept.
size_t Chain(const Transform& t, std::array<const Transform*, kMaxDepth>& chain) {
    size_t depth = 0;
    for (const Transform* at = &t; at != nullptr; at = at->Parent()) {
        ++depth;
    }
    size_t i = depth;
    for (const Transform* at = &t; at != nullptr; at = at->Parent()) {
        --i;
        if (i < kMaxDepth) {
            chain[i] = at;
        }
    }
    return depth < kMaxDepth ? depth : kMaxDepth;
}

// A root missing from the scene's list gets the list's size, which places it after the listed
// ones.
size_t RootIndex(const Transform& root) {
    const auto& roots = root.GetGameObject().GetScene().Roots();
    for (size_t i = 0; i < roots.size(); ++i) {
        if (roots[i] == &root) {
            return i;
        }
    }
    return roots.size();
}
}  // namespace

bool RenderWorld::HierarchyBefore(const Transform& a, const Transform& b) {
    if (&a == &b) {
        return false;
    }
    std::array<const Transform*, kMaxDepth> chainA{};
    std::array<const Transform*, kMaxDepth> chainB{};
    const size_t depthA = Chain(a, chainA);
    const size_t depthB = Chain(b, chainB);
    // The first level where the chains differ decides, whatever lies below it. There both
    // transforms share a parent, so sibling indices compare directly: under one parent, anything
    // below child 0 precedes anything below child 2. Roots have no parent, so their place in the
    // scene's root list is used.
    for (size_t i = 0; i < depthA && i < depthB; ++i) {
        if (chainA[i] != chainB[i]) {
            return i == 0 ? RootIndex(*chainA[0]) < RootIndex(*chainB[0])
                          : chainA[i]->SiblingIndex() < chainB[i]->SiblingIndex();
        }
    }
    // One is above the other: the ancestor comes first.
    return depthA < depthB;
}

void RenderWorld::OnObjectDestroyed(GameObject& object) {
    // Every component left in OnDisable already; this only guards against one that never got it.
    for (const auto& component : object.Components()) {
        Component* c = component.get();
        if (auto* renderer = dynamic_cast<MeshRenderer*>(c)) {
            Leave(*renderer);
        } else if (auto* light = dynamic_cast<Light*>(c)) {
            Leave(*light);
        } else if (auto* camera = dynamic_cast<Camera*>(c)) {
            Leave(*camera);
        } else if (auto* system = dynamic_cast<ParticleSystem*>(c)) {
            Leave(*system);
        } else if (auto* outline = dynamic_cast<Outline*>(c)) {
            Leave(*outline);
        }
    }
}
