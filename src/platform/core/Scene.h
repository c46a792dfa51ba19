#pragma once
// A scene owns its game objects and runs one frame at a time in the engine's frame order:
//   systems' EarlyUpdate, stage by stage (the UI's presses, then fixed physics steps and their
//   reports) -> Start of new components -> Update -> timed routines and invokes -> systems'
//   AfterRoutines (tweens) -> LateUpdate -> deferred destroys.
// Destroying the scene disables, then destroys, every object, so every subscriber unsubscribes.
//
// Index: objects and hierarchy | lookup | lifecycle building | frame | systems | routines
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/FieldCopy.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"

class GameObject;
class Component;
class Transform;
struct RoutineHandle;

class Scene {
  public:
    // A scene that is not `simulated` only holds objects (object templates): no lifecycle calls.
    explicit Scene(std::string name = "", bool simulated = true);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    bool IsSimulated() const { return simulated_; }

    // The scene that static lookups search (the loaded level). The first simulated scene made
    // becomes active; a destroyed active scene leaves none.
    static Scene* Active() { return active; }
    static void SetActive(Scene* scene) { active = scene; }

    // --- objects and hierarchy ---
    // Makes an empty active object under `parent` (null: a root), appended as the last child.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Deep copy of `original` (its children, components and fields; references inside the copied
    // tree point into the copy) placed under `parent` with the original's local placement.
    // Taken from the scene's InstancePools when `original` has a pool there.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    // The same, then placed at the given world position and rotation.
    GameObject* Instantiate(const GameObject& original, const glm::vec3& position,
                            const glm::quat& rotation, Transform* parent = nullptr);
    // Moves `object` under `parent` (null: a root) keeping its local placement, and wakes it as
    // Instantiate wakes a copy: the whole tree is made active first, then Awake and OnEnable go
    // out in hierarchy order. For a copy made ahead under an inactive holder (kept for later).
    void Wake(GameObject& object, Transform* parent = nullptr);
    // Destroys at the end of this frame, or after `delaySeconds` of game time. Null is ignored.
    // A pooled copy goes back to its pool instead of being freed (see InstancePools).
    void Destroy(GameObject* object, float delaySeconds = 0.0f);
    void Destroy(Component* component, float delaySeconds = 0.0f);
    // Destroys at once (OnDisable, OnDestroy, freed before returning). Rarely what game code wants.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    size_t ObjectCount() const { return objects_.size(); }
    const std::vector<Transform*>& Roots() const { return roots_; }

    // --- lookup ---
    // By slash-separated path from a root ("Canvas/Title"), active or not; null when absent.
    GameObject* Find(std::string_view path) const;
    // First active object with `tag`, in hierarchy order.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    // First component of type T on an active object, in hierarchy order.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // Calls visit(T*) for each component of type T, root by root, depth first, until it returns
    // false; makes no list, for code that runs every frame.
    template <class T, class Visit>
    void VisitComponents(bool includeInactive, Visit&& visit) const;
    // Calls visit(const GameObject&) for every object the scene holds, inactive ones and the
    // copies its pools keep included, in no particular order: for counting, not for play.
    template <class Visit>
    void VisitEveryObject(Visit&& visit) const {
        for (const auto& entry : objects_) {
            visit(*entry.second);
        }
    }

    // --- lifecycle building ---
    // While suspended, new objects and components get no lifecycle calls; the last Resume delivers
    // Awake and OnEnable to every active component still waiting, in hierarchy order. A scene load
    // builds the whole file this way, so every Awake/OnEnable runs before any Start.
    void SuspendLifecycle() { ++suspendDepth_; }
    void ResumeLifecycle();
    bool IsLifecycleSuspended() const { return suspendDepth_ > 0 || !simulated_; }

    // --- frame ---
    // Runs one frame of `dt` seconds of game time (already scaled and clamped).
    void Tick(float dt);
    float TimeSinceLoad() const { return timeSinceLoad_; }
    uint64_t FrameNumber() const { return frameNumber_; }

    // --- systems ---
    // The scene's system of type T, made on first use.
    template <class T>
    T& GetSystem();
    // The system of type T if it was made, or null.
    template <class T>
    T* FindSystem() const;

  private:
    // Places a new system after every system of its stage or an earlier one.
    SceneSystem& AddSystem(std::unique_ptr<SceneSystem> system);
    // Calls `hook` on every system, stage by stage, including systems made while it runs that
    // belong after the one being called.
    template <class Hook>
    void CallSystems(Hook&& hook);

    friend class Component;
    friend class GameObject;
    friend class Transform;
    friend class InstancePools;

    struct Routine {
        Component* owner = nullptr;
        uint64_t id = 0;
        float remaining = 0.0f;
        uint64_t startFrame = 0;
        std::function<void()> continuation;
        std::string invokeMethod;  // set for Invoke: called by name when due
    };
    struct DelayedDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        float remaining = 0.0f;
    };

    // Hierarchy bookkeeping (called by Transform and GameObject).
    void OnParentChanged(GameObject& object, bool wasRoot);
    void RefreshActivation(GameObject& object);
    // Calls visit(GameObject&) for each child of `object`, over a copy of the list.
    template <class Visit>
    void VisitChildren(GameObject& object, Visit&& visit);
    void OnComponentAdded(Component& component);
    void OnComponentEnabledChanged(Component& component);
    void Deliver(Component& component);
    void DeliverTree(GameObject& object);
    void SendDisable(Component& component);
    void SendDisableTree(GameObject& object);
    void SendDestroyTree(GameObject& object);
    void FreeTree(GameObject& object);
    void ForgetComponent(Component& component);
    GameObject* CloneTree(const GameObject& original, Transform* parent);

    // Routines (called by Component).
    RoutineHandle AddRoutine(Component& owner, float seconds, std::function<void()> continuation,
                             std::string invokeMethod);
    void StopRoutine(uint64_t id);
    void KeepRoutineRoom(size_t count);
    void StopRoutines(const Component& owner, bool routines, bool invokes,
                      std::string_view invokeMethod);
    bool HasInvoke(const Component& owner, std::string_view invokeMethod) const;

    // Frame phases. At the end of the first frame, once all the level made is there.
    void KeepRoomForPlay();
    void RunStarts();
    void RunUpdates(std::vector<Component*>& list, bool late, float dt);
    void RunRoutines(float dt);
    void RunDestroys(float dt);
    void CompactUpdateLists();

    // A routine or a delayed destroy is due once its remaining time is within rounding of zero,
    // so that a wait of 2 s at 1/60 s frames fires after exactly 120 frames.
    static constexpr float kDueEpsilon = 1e-5f;

    static inline Scene* active = nullptr;

    std::string name_;
    bool simulated_;
    int suspendDepth_ = 0;
    float timeSinceLoad_ = 0.0f;
    uint64_t frameNumber_ = 0;
    uint64_t nextRoutineId_ = 1;
    bool updateListsDirty_ = false;
    bool unloading_ = false;

    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    // The children the walks down a tree go over, one list per depth (VisitChildren).
    std::vector<std::vector<Transform*>> childWalks_;
    size_t childWalkDepth_ = 0;
    // What Instantiate works with while it copies a tree (no game code runs then), kept from
    // one copy to the next.
    ObjectRemap cloneRemap_;
    std::vector<std::pair<Component*, Component*>> cloneComponents_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Component>> startsRunning_;
    std::vector<Routine> routines_;
    size_t routineRoomKept_ = 0;  // routines promised room by KeepRoutineRoom
    std::vector<Ref<GameObject>> pendingDestroys_;
    std::vector<Ref<Component>> pendingComponentDestroys_;
    // The queues RunDestroys is working through while new destroys gather in the ones above.
    std::vector<Ref<GameObject>> destroyingObjects_;
    std::vector<Ref<Component>> destroyingComponents_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
};

#include "platform/core/GameObject.h"

template <class T, class Visit>
void Scene::VisitComponents(bool includeInactive, Visit&& visit) const {
    for (const Transform* root : roots_) {
        if (!root->GetGameObject().VisitComponentsInChildren<T>(includeInactive, visit)) {
            return;
        }
    }
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    VisitComponents<T>(includeInactive, [&](T* match) {
        found = match;
        return false;
    });
    return found;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    VisitComponents<T>(includeInactive, [&](T* match) {
        found.push_back(match);
        return true;
    });
    return found;
}

template <class T>
T& Scene::GetSystem() {
    if (T* existing = FindSystem<T>()) {
        return *existing;
    }
    return static_cast<T&>(AddSystem(std::make_unique<T>(*this)));
}

template <class Hook>
void Scene::CallSystems(Hook&& hook) {
    for (size_t i = 0; i < systems_.size(); ++i) {
        SceneSystem* called = systems_[i].get();
        hook(*called);
        // A system made by the hook may have been placed before this one: find it again.
        while (systems_[i].get() != called) {
            ++i;
        }
    }
}

template <class T>
T* Scene::FindSystem() const {
    for (const auto& system : systems_) {
        if (auto* match = dynamic_cast<T*>(system.get())) {
            return match;
        }
    }
    return nullptr;
}
