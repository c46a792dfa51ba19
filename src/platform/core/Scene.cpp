// The scene: ownership and hierarchy of objects, lifecycle delivery, lookups, the frame phases,
// deferred destroys and timed routines.
//
// Index: objects and hierarchy | lookup | frame | systems | routines
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/FieldCopy.h"
#include "platform/core/GameObject.h"
#include "platform/core/InstancePools.h"
#include "platform/core/Log.h"

namespace {
// A routine is due once its remaining time is within rounding of zero, so that a wait of 2 s at
// 1/60 s frames fires after exactly 120 frames.
constexpr float kDueEpsilon = 1e-5f;
// Room for the lists of children the walks down a tree go over: deeper or wider trees than the
// game's grow them once.
constexpr size_t kChildWalkDepthRoom = 32;
constexpr size_t kChildWalkRoom = 64;
// Objects and components of the biggest tree copied in play (a character with its bones).
constexpr size_t kCloneRoom = 512;
// Destroys queued in one frame (a fracture's pieces, an effect's particles going at once).
constexpr size_t kDestroysRoom = 128;
}  // namespace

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
    systems_.clear();
    if (active == this) {
        active = nullptr;
    }
}

// --- objects and hierarchy ---

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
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
        delayedDestroys_.push_back({object, nullptr, delaySeconds});
        return;
    }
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
    if (component->awoken_ && simulated_) {
        component->OnDestroy();
    }
    ForgetComponent(*component);
    auto& list = owner.components_;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const auto& held) { return held.get() == component; }),
               list.end());
}

void Scene::OnParentChanged(GameObject& object, bool wasRoot) {
    Transform& transform = object.GetTransform();
    if (wasRoot && transform.parent_ != nullptr) {
        std::erase(roots_, &transform);
    } else if (!wasRoot && transform.parent_ == nullptr) {
        roots_.push_back(&transform);
    }
    RefreshActivation(object);
}

// Callbacks made during a walk may re-parent children, so the walk goes over a copy of the list.
// The copies are kept, one per depth of the walks under way, so that a walk takes no memory in
// play; a deeper walk may add a list, so this one is looked up again for each child.
template <class Visit>
void Scene::VisitChildren(GameObject& object, Visit&& visit) {
    const size_t depth = childWalkDepth_;
    if (depth == childWalks_.size()) {
        childWalks_.emplace_back().reserve(kChildWalkRoom);
    }
    const std::vector<Transform*>& children = object.GetTransform().Children();
    childWalks_[depth].assign(children.begin(), children.end());
    ++childWalkDepth_;
    for (size_t i = 0; i < childWalks_[depth].size(); ++i) {
        visit(childWalks_[depth][i]->GetGameObject());
    }
    --childWalkDepth_;
}

void Scene::RefreshActivation(GameObject& object) {
    const Transform* parent = object.GetTransform().Parent();
    const bool parentActive = parent == nullptr || parent->GetGameObject().activeInHierarchy_;
    const bool nowActive = object.activeSelf_ && parentActive;
    if (nowActive != object.activeInHierarchy_) {
        object.activeInHierarchy_ = nowActive;
        if (nowActive) {
            for (size_t i = 0; i < object.components_.size(); ++i) {
                Deliver(*object.components_[i]);
            }
        } else {
            for (size_t i = 0; i < object.components_.size(); ++i) {
                SendDisable(*object.components_[i]);
                StopRoutines(*object.components_[i], true, false, {});
            }
        }
    }
    VisitChildren(object, [&](GameObject& child) { RefreshActivation(child); });
}

void Scene::OnComponentAdded(Component& component) {
    if (component.Type().HasUpdate()) {
        updaters_.push_back(&component);
    }
    if (component.Type().HasLateUpdate()) {
        lateUpdaters_.push_back(&component);
    }
    Deliver(component);
}

void Scene::OnComponentEnabledChanged(Component& component) {
    if (component.enabled_) {
        Deliver(component);
    } else {
        SendDisable(component);
    }
}

void Scene::Deliver(Component& component) {
    if (IsLifecycleSuspended() || component.destroyed_) {
        return;
    }
    GameObject& owner = component.GetGameObject();
    if (!owner.activeInHierarchy_) {
        return;
    }
    if (!component.awoken_) {
        component.awoken_ = true;
        component.Awake();
    }
    if (component.enabled_ && !component.enableSent_ && owner.activeInHierarchy_) {
        component.enableSent_ = true;
        component.OnEnable();
        if (!component.started_ && !component.startQueued_) {
            component.startQueued_ = true;
            pendingStarts_.emplace_back(&component);
        }
    }
}

void Scene::DeliverTree(GameObject& object) {
    if (!object.activeInHierarchy_) {
        return;
    }
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Deliver(*object.components_[i]);
    }
    VisitChildren(object, [&](GameObject& child) { DeliverTree(child); });
}

void Scene::ResumeLifecycle() {
    if (suspendDepth_ > 0) {
        --suspendDepth_;
    }
    if (IsLifecycleSuspended()) {
        return;
    }
    const std::vector<Transform*> roots = roots_;
    for (Transform* root : roots) {
        DeliverTree(root->GetGameObject());
    }
}

void Scene::SendDisable(Component& component) {
    if (component.enableSent_) {
        component.enableSent_ = false;
        component.OnDisable();
    }
}

void Scene::SendDisableTree(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        SendDisable(*object.components_[i]);
    }
    VisitChildren(object, [&](GameObject& child) { SendDisableTree(child); });
}

void Scene::SendDestroyTree(GameObject& object) {
    object.destroyPending_ = true;
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (component.awoken_ && !component.destroyed_) {
            component.destroyed_ = true;
            component.OnDestroy();
        }
        component.destroyed_ = true;
    }
    VisitChildren(object, [&](GameObject& child) { SendDestroyTree(child); });
}

void Scene::FreeTree(GameObject& object) {
    VisitChildren(object, [&](GameObject& child) { FreeTree(child); });
    CallSystems([&](SceneSystem& system) { system.OnObjectDestroyed(object); });
    for (const auto& component : object.components_) {
        ForgetComponent(*component);
    }
    objects_.erase(&object);
}

void Scene::ForgetComponent(Component& component) {
    StopRoutines(component, true, true, {});
    for (auto* list : {&updaters_, &lateUpdaters_}) {
        auto it = std::find(list->begin(), list->end(), &component);
        if (it != list->end()) {
            *it = nullptr;
            updateListsDirty_ = true;
        }
    }
}

// --- lookup ---

GameObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (Transform* root : roots_) {
        if (root->GetGameObject().Name() != rootName) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return &root->GetGameObject();
        }
        if (Transform* found = root->Find(path.substr(slash + 1))) {
            return &found->GetGameObject();
        }
    }
    return nullptr;
}

namespace {
void CollectWithTag(const Transform& transform, std::string_view tag,
                    std::vector<GameObject*>& found) {
    GameObject& object = transform.GetGameObject();
    if (!object.ActiveInHierarchy()) {
        return;
    }
    if (object.CompareTag(tag)) {
        found.push_back(&object);
    }
    for (const Transform* child : transform.Children()) {
        CollectWithTag(*child, tag, found);
    }
}

GameObject* FirstWithTag(const Transform& transform, std::string_view tag) {
    GameObject& object = transform.GetGameObject();
    if (!object.ActiveInHierarchy()) {
        return nullptr;
    }
    if (object.CompareTag(tag)) {
        return &object;
    }
    for (const Transform* child : transform.Children()) {
        if (GameObject* found = FirstWithTag(*child, tag)) {
            return found;
        }
    }
    return nullptr;
}
}  // namespace

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const Transform* root : roots_) {
        if (GameObject* found = FirstWithTag(*root, tag)) {
            return found;
        }
    }
    return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const Transform* root : roots_) {
        CollectWithTag(*root, tag, found);
    }
    return found;
}

// --- frame ---

void Scene::Tick(float dt) {
    ++frameNumber_;
    timeSinceLoad_ += dt;
    // A system may be made while they run (the first tween of a level started from a contact
    // report makes the tween system).
    CallSystems([dt](SceneSystem& system) { system.EarlyUpdate(dt); });
    RunStarts();
    RunUpdates(updaters_, false, dt);
    RunRoutines(dt);
    CallSystems([dt](SceneSystem& system) { system.AfterRoutines(dt); });
    RunUpdates(lateUpdaters_, true, dt);
    RunDestroys(dt);
    CompactUpdateLists();
}

void Scene::RunStarts() {
    // Starts may enable further components; those wait for the next frame.
    startsRunning_.swap(pendingStarts_);
    for (Ref<Component>& ref : startsRunning_) {
        Component* component = ref.Get();
        if (component == nullptr) {
            continue;
        }
        component->startQueued_ = false;
        if (!component->started_ && component->enableSent_ && !component->destroyed_) {
            component->started_ = true;
            component->Start();
        }
    }
    startsRunning_.clear();
}

void Scene::RunUpdates(std::vector<Component*>& list, bool late, float dt) {
    // Index loop: components added during the walk are appended and wait for their Start.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* component = list[i];
        if (component == nullptr || !component->started_ || !component->enableSent_) {
            continue;
        }
        if (late) {
            component->LateUpdate(dt);
        } else {
            component->Update(dt);
        }
    }
}

void Scene::CompactUpdateLists() {
    if (!updateListsDirty_) {
        return;
    }
    std::erase(updaters_, nullptr);
    std::erase(lateUpdaters_, nullptr);
    updateListsDirty_ = false;
}

void Scene::RunDestroys(float dt) {
    for (DelayedDestroy& delayed : delayedDestroys_) {
        delayed.remaining -= dt;
        if (delayed.remaining <= kDueEpsilon) {
            Destroy(delayed.object.Get());
            Destroy(delayed.component.Get());
            delayed.object.Reset();
            delayed.component.Reset();
        }
    }
    std::erase_if(delayedDestroys_,
                  [](const DelayedDestroy& d) { return !d.object && !d.component; });

    // Destroying may queue more destroys (OnDestroy of one object destroying another).
    // The lists taken are walked and handed back empty, so both keep their room.
    while (!pendingComponentDestroys_.empty() || !pendingDestroys_.empty()) {
        destroyingComponents_.swap(pendingComponentDestroys_);
        for (Ref<Component>& ref : destroyingComponents_) {
            if (Component* component = ref.Get()) {
                DestroyImmediate(component);
            }
        }
        destroyingComponents_.clear();
        destroyingObjects_.swap(pendingDestroys_);
        for (Ref<GameObject>& ref : destroyingObjects_) {
            DestroyImmediate(ref.Get());
        }
        destroyingObjects_.clear();
    }
}

// --- systems ---

SceneSystem& Scene::AddSystem(std::unique_ptr<SceneSystem> system) {
    const SystemStage stage = system->Stage();
    const auto place = std::find_if(systems_.begin(), systems_.end(),
                                    [stage](const auto& made) { return made->Stage() > stage; });
    return **systems_.insert(place, std::move(system));
}

// --- routines ---

RoutineHandle Scene::AddRoutine(Component& owner, float seconds, std::function<void()> continuation,
                                std::string invokeMethod) {
    Routine routine;
    routine.owner = &owner;
    routine.id = nextRoutineId_++;
    routine.remaining = seconds;
    routine.startFrame = frameNumber_;
    routine.continuation = std::move(continuation);
    routine.invokeMethod = std::move(invokeMethod);
    routines_.push_back(std::move(routine));
    return RoutineHandle{routines_.back().id};
}

void Scene::StopRoutine(uint64_t id) {
    for (Routine& routine : routines_) {
        if (routine.id == id) {
            routine.owner = nullptr;
        }
    }
}

void Scene::StopRoutines(const Component& owner, bool routines, bool invokes,
                         std::string_view invokeMethod) {
    for (Routine& routine : routines_) {
        if (routine.owner != &owner) {
            continue;
        }
        const bool isInvoke = !routine.invokeMethod.empty();
        if ((isInvoke && invokes &&
             (invokeMethod.empty() || routine.invokeMethod == invokeMethod)) ||
            (!isInvoke && routines)) {
            routine.owner = nullptr;
        }
    }
}

bool Scene::HasInvoke(const Component& owner, std::string_view invokeMethod) const {
    return std::any_of(routines_.begin(), routines_.end(), [&](const Routine& routine) {
        return routine.owner == &owner && !routine.invokeMethod.empty() &&
               (invokeMethod.empty() || routine.invokeMethod == invokeMethod);
    });
}

void Scene::RunRoutines(float dt) {
    // Only routines that existed when the phase began run; a routine's first frame is the one
    // after it was started, so its wait counts whole frames from then.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        if (routines_[i].owner == nullptr || routines_[i].startFrame == frameNumber_) {
            continue;
        }
        routines_[i].remaining -= dt;
        if (routines_[i].remaining > kDueEpsilon) {
            continue;
        }
        Component* owner = routines_[i].owner;
        routines_[i].owner = nullptr;
        // Move out: the continuation may start routines, which can reallocate the list.
        std::function<void()> continuation = std::move(routines_[i].continuation);
        const std::string method = std::move(routines_[i].invokeMethod);
        if (continuation) {
            continuation();
        } else if (const auto* call = owner->Type().FindMethod(method)) {
            (*call)(*owner);
        }
    }
    std::erase_if(routines_, [](const Routine& routine) { return routine.owner == nullptr; });
}
