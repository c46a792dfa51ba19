// The scene, third file: lookups by path and by tag.
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

// Takes the first path segment as a root's name and hands the rest to Transform::Find, so
// "Level/Door/Handle" looks for "Door/Handle" under a root named "Level". Activity is not checked,
// so unlike the tag lookups below this also finds inactive objects.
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
        // A miss under one root goes on to the next root of the same name. After a trailing slash
        // the rest is empty, and Transform::Find then returns the root itself.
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
    // An inactive object ends the walk for its whole subtree, since nothing below it is active in
    // the hierarchy either.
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

// Walks in the same order as CollectWithTag, parent before children, but stops at the first match.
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
