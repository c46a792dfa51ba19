#pragma once
// A scene object: name, tag, active flag, a Transform, and the components it owns, in order.
// Objects are made and destroyed through their Scene.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"

class Component;
class Scene;

class GameObject : public Object {
  public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Shows or hides the object and its children, sending OnEnable / OnDisable (and Awake on the
    // first activation) to the components whose state changes.
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Scene& GetScene() const { return scene_; }
    // Slash-separated names from the root ("Canvas/Title").
    std::string Path() const;
    bool IsDestroyPending() const { return destroyPending_; }

    // Adds a new component of type T; it gets Awake/OnEnable now when the object is active.
    template <class T>
    T* AddComponent();
    // Adds `component` (made by a ComponentType); same lifecycle as above.
    Component* AddComponent(std::unique_ptr<Component> component);

    // The first component of type T (or derived from it), or null.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Searches this object and its descendants, depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Calls visit(T*) depth first until it returns false; returns false when it was stopped.
    // Unlike GetComponentsInChildren it makes no list, for code that runs every frame.
    template <class T, class Visit>
    bool VisitComponentsInChildren(bool includeInactive, Visit&& visit) const;
    // Searches this object and its ancestors.
    template <class T>
    T* GetComponentInParent() const;
    Component* GetComponentByTypeName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  private:
    friend class Scene;
    friend class InstancePools;

    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

#include "platform/core/Component.h"

// `component` as a T, or null. A final component class is told by its type descriptor: a
// dynamic_cast that fails walks the class tree and compares type names, and a lookup fails on
// most of the components it passes.
template <class T>
T* ComponentAs(Component* component) {
    if constexpr (std::is_final_v<T>) {
        return &component->Type() == &ComponentType::For<std::remove_cv_t<T>>()
                   ? static_cast<T*>(component)
                   : nullptr;
    } else {
        return dynamic_cast<T*>(component);
    }
}

template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(AddComponent(std::make_unique<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : components_) {
        if (auto* match = ComponentAs<T>(component.get())) {
            return match;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
        if (auto* match = ComponentAs<T>(component.get())) {
            found.push_back(match);
        }
    }
    return found;
}

template <class T, class Visit>
bool GameObject::VisitComponentsInChildren(bool includeInactive, Visit&& visit) const {
    if (!includeInactive && !activeInHierarchy_) {
        return true;
    }
    for (const auto& component : components_) {
        if (auto* match = ComponentAs<T>(component.get())) {
            if (!visit(match)) {
                return false;
            }
        }
    }
    for (const Transform* child : transform_.Children()) {
        if (!child->GetGameObject().VisitComponentsInChildren<T>(includeInactive, visit)) {
            return false;
        }
    }
    return true;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitComponentsInChildren<T>(includeInactive, [&](T* match) {
        found = match;
        return false;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    VisitComponentsInChildren<T>(includeInactive, [&](T* match) {
        found.push_back(match);
        return true;
    });
    return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t != nullptr; t = t->Parent()) {
        if (T* match = t->GetGameObject().GetComponent<T>()) {
            return match;
        }
    }
    return nullptr;
}
