// The scene, fourth file: the frame's phases (starts, updates, destroys) and the order of its
// systems.
//
// Index: frame | systems
#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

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
    if (frameNumber_ == 1) {
        KeepRoomForPlay();
    }
}

void Scene::KeepRoomForPlay() {
    // The two start lists trade places each frame: each gets the room the level's starts took.
    startsRunning_.reserve(pendingStarts_.capacity());
    pendingStarts_.reserve(startsRunning_.capacity());
    // Whatever play wakes at the top of the hierarchy (effects, characters brought on) is one
    // of the objects there now.
    roots_.reserve(objects_.size());
    CallSystems([](SceneSystem& system) { system.AfterFirstFrame(); });
    // Only room is made here (no object is made or freed), so the order does not matter.
    VisitEveryObject([](const GameObject& object) {
        for (const auto& component : object.components_) {
            component->AfterFirstFrame();
        }
    });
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
