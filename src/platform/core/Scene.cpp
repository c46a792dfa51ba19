// The scene: its making and unmaking, and the objects it owns and their hierarchy (making,
// copying, waking, destroying, re-parenting). The rest of the class lives in files named after
// their section: SceneLifecycle.cpp (delivery of Awake, OnEnable, OnDisable, OnDestroy),
// SceneLookup.cpp, SceneFrame.cpp (the frame's phases and the systems' order) and
// SceneRoutines.cpp.
//
// Index: making and unmaking | objects and hierarchy
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/FieldCopy.h"
#include "platform/core/GameObject.h"
#include "platform/core/InstancePools.h"

namespace {
// Room for the lists of children the walks down a tree go over (one list per depth, see
// VisitChildren): deeper trees than the game's grow it once.
constexpr size_t kChildWalkDepthRoom = 32;
// Objects and components of the biggest tree copied in play (a character with its bones).
constexpr size_t kCloneRoom = 512;
// Destroys queued in one frame (a fracture's pieces, an effect's particles going at once).
constexpr size_t kDestroysRoom = 128;
}  // namespace

// --- making and unmaking ---

Scene::Scene(std::string name, bool simulated) : name_(std::move(name)), simulated_(simulated) {
    childWalks_.reserve(kChildWalkDepthRoom);
    if (simulated_) {
        cloneRemap_.Reserve(kCloneRoom);
        cloneComponents_.reserve(kCloneRoom);
        for (auto* list : {&pendingDestroys_, &destroyingObjects_}) {
            list->reserve(kDestroysRoom);
        }
        for (auto* list : {&pendingComponentDestroys_, &destroyingComponents_}) {
            list->reserve(kDestroysRoom);
        }
        delayedDestroys_.reserve(kDestroysRoom);
    }
    if (simulated_ && active == nullptr) {
        active = this;
    }
}

Scene::~Scene() {
    unloading_ = true;
    // Disable everything first, then destroy, so that every OnDisable (where listeners
    // unsubscribe) runs while all other objects still exist.
    const std::vector<Transform*> roots = roots_;
    // Each pass covers all roots before the next begins. The walk uses a copy because callbacks
    // may change roots_.
    for (Transform* root : roots) {
        SendDisableTree(root->GetGameObject());
    }
    for (Transform* root : roots) {
        SendDestroyTree(root->GetGameObject());
    }
    for (Transform* root : roots) {
        FreeTree(root->GetGameObject());
    }
    roots_.clear();
    objects_.clear();
    // Systems go last, since FreeTree above still reports each freed object to them.
    systems_.clear();
    if (active == this) {
        active = nullptr;
    }
}

// --- objects and hierarchy ---

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    // objects_ owns the object; parent and child links are plain pointers, so whoever frees an
    // object must unlink it as well.
    auto made = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* object = made.get();
    objects_.emplace(object, std::move(made));
    Transform& transform = object->GetTransform();
    if (parent != nullptr) {
        transform.parent_ = parent;
        parent->children_.push_back(&transform);
    } else {
        roots_.push_back(&transform);
    }
    RefreshActivation(*object);
    return object;
}

GameObject* Scene::CloneTree(const GameObject& original, Transform* parent) {
    GameObject* clone = CreateObject(original.Name(), parent);
    cloneRemap_.Add(&original, clone);
    clone->SetTag(original.Tag());
    clone->activeSelf_ = original.activeSelf_;
    const Transform& from = original.GetTransform();
    Transform& to = clone->GetTransform();
    to.localPosition_ = from.localPosition_;
    to.localRotation_ = from.localRotation_;
    to.localScale_ = from.localScale_;
    to.MarkWorldDirty();
    clone->components_.reserve(original.Components().size());
    to.children_.reserve(from.Children().size());
    for (const auto& component : original.Components()) {
        Component* copy = clone->AddComponent(component->Type().Create());
        copy->enabled_ = component->enabled_;
        cloneComponents_.emplace_back(component.get(), copy);
    }
    for (const Transform* child : from.Children()) {
        CloneTree(child->GetGameObject(), &to);
    }
    return clone;
}

GameObject* Scene::Instantiate(const GameObject& original, Transform* parent) {
    if (auto* pools = FindSystem<InstancePools>(); pools != nullptr && pools->Keeps(original)) {
        return pools->Take(original, parent);
    }
    ++suspendDepth_;
    cloneRemap_.Clear();
    cloneComponents_.clear();
    GameObject* clone = CloneTree(original, parent);
    cloneRemap_.Sort();
    for (auto& [source, target] : cloneComponents_) {
        CopyFields(*source, *target, cloneRemap_);
    }
    --suspendDepth_;
    RefreshActivation(*clone);
    if (!IsLifecycleSuspended()) {
        DeliverTree(*clone);
    }
    return clone;
}

GameObject* Scene::Instantiate(const GameObject& original, const glm::vec3& position,
                               const glm::quat& rotation, Transform* parent) {
    // The extra level keeps the inner Instantiate from delivering, so Awake and OnEnable already
    // see the final position and rotation. From depth 0 the count goes 1, 2, 1, and delivery
    // happens after it returns to 0.
    ++suspendDepth_;
    GameObject* clone = Instantiate(original, parent);
    clone->GetTransform().SetPosition(position);
    clone->GetTransform().SetRotation(rotation);
    --suspendDepth_;
    if (!IsLifecycleSuspended()) {
        DeliverTree(*clone);
    }
    return clone;
}

// Moves an object under a new parent with delivery held back, then brings its activation up to
// date and sends the calls still owed to its tree.
void Scene::Wake(GameObject& object, Transform* parent) {
    ++suspendDepth_;
    object.GetTransform().SetParent(parent, false);
    --suspendDepth_;
    RefreshActivation(object);
    if (!IsLifecycleSuspended()) {
        DeliverTree(object);
    }
}

void Scene::Destroy(GameObject* object, float delaySeconds) {
    if (object == nullptr) {
        return;
    }
    if (delaySeconds > 0.0f) {
        // Only one of the two targets is set in an entry. The target stays fully alive during the
        // delay, and destroyPending_ is not yet set.
        delayedDestroys_.push_back({object, nullptr, delaySeconds});
        return;
    }
    // The flag lets an object enter the queue once, however often it is destroyed in a frame. It
    // is freed in RunDestroys.
    if (!object->destroyPending_) {
        object->destroyPending_ = true;
        pendingDestroys_.emplace_back(object);
    }
}

void Scene::Destroy(Component* component, float delaySeconds) {
    if (component == nullptr) {
        return;
    }
    if (delaySeconds > 0.0f) {
        delayedDestroys_.push_back({nullptr, component, delaySeconds});
        return;
    }
    if (!component->destroyed_) {
        // From here on Deliver and RunStarts pass the component over, but it stays in its owner's
        // list until RunDestroys.
        component->destroyed_ = true;
        pendingComponentDestroys_.emplace_back(component);
    }
}

void Scene::DestroyImmediate(GameObject* object) {
    if (object == nullptr || objects_.find(object) == objects_.end()) {
        return;
    }
    SendDisableTree(*object);
    SendDestroyTree(*object);
    if (auto* pools = FindSystem<InstancePools>(); pools != nullptr && pools->GiveBack(*object)) {
        return;
    }
    Transform& transform = object->GetTransform();
    if (transform.parent_ != nullptr) {
        transform.DetachFromParent();
    } else {
        std::erase(roots_, &transform);
    }
    FreeTree(*object);
}

void Scene::DestroyImmediate(Component* component) {
    if (component == nullptr) {
        return;
    }
    GameObject& owner = component->GetGameObject();
    SendDisable(*component);
    // OnDestroy is paired with Awake: a component that never awoke gets neither.
    if (component->awoken_ && simulated_) {
        component->OnDestroy();
    }
    // The update lists and routines hold raw pointers to the component, so they must let go before
    // the erase below frees it.
    ForgetComponent(*component);
    auto& list = owner.components_;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const auto& held) { return held.get() == component; }),
               list.end());
}

// Expects parent_ to hold the new parent already, with wasRoot telling the old state. This keeps
// roots_ equal to the parentless transforms; a move between two parents leaves the list alone.
void Scene::OnParentChanged(GameObject& object, bool wasRoot) {
    Transform& transform = object.GetTransform();
    if (wasRoot && transform.parent_ != nullptr) {
        std::erase(roots_, &transform);
    } else if (!wasRoot && transform.parent_ == nullptr) {
        roots_.push_back(&transform);
    }
    RefreshActivation(object);
}
