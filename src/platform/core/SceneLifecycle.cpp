// The scene, second file: lifecycle delivery. Activation changes down a tree, Awake and OnEnable
// when a component may have them, OnDisable and OnDestroy as objects go, and the bookkeeping
// that forgets a component.
#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace {
// Room for each list of children the walks down a tree go over: wider trees than the game's grow
// it once.
constexpr size_t kChildWalkRoom = 64;
}  // namespace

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
