/*
 * Creates an object within its scene and handles the changes the scene must hear about: activation
 * and added components.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Scene.h"

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    // Stored before the call, since the scene is told only which object changed, not the new
    // state.
    activeSelf_ = active;
    scene_.RefreshActivation(*this);
}

std::string GameObject::Path() const {
    std::string path = name_;
    // Built from the leaf up: "Title" becomes "Canvas/Title".
    for (const Transform* t = transform_.Parent(); t != nullptr; t = t->Parent()) {
        path = t->GetGameObject().Name() + "/" + path;
    }
    return path;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* added = component.get();
    // Owner and list entry are set before the scene is notified, so the component is already
    // attached by then.
    added->owner_ = this;
    components_.push_back(std::move(component));
    scene_.OnComponentAdded(*added);
    return added;
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
    for (const auto& component : components_) {
        if (component->Type().Name() == typeName) {
            return component.get();
        }
    }
    return nullptr;
}
