/*
 * Flattens the scene's object tree into a list, collects the type names of the components found
 * there, then goes through the components' declared needs. A sibling need is looked up on the
 * object itself and any other need in the collected names, so the collecting pass must finish
 * before the first need is judged. The walk stops at the first unmet need and turns it into a
 * message; nothing in the scene is changed.
 */
#include "platform/io/NeedsCheck.h"

#include <set>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace {

// Every object of the scene, parents before their children, in file order.
std::vector<const GameObject*> AllObjects(const Scene& scene) {
    std::vector<const GameObject*> objects;
    // Pushed in reverse because the stack is popped from the back. With roots A (children C, D)
    // and B, pending starts as B, A; popping A adds D, C, so the order is A, C, D, B.
    std::vector<const Transform*> pending(scene.Roots().rbegin(), scene.Roots().rend());
    while (!pending.empty()) {
        const Transform* next = pending.back();
        pending.pop_back();
        objects.push_back(&next->GetGameObject());
        const auto& children = next->Children();
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return objects;
}

bool HasType(const GameObject& object, const std::string& typeName) {
    for (const auto& component : object.Components()) {
        if (component->Type().Name() == typeName) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool NeedsCheck::Check(const Scene& scene, const std::string& label, Scope scope,
                       std::string& error) {
    const std::vector<const GameObject*> objects = AllObjects(scene);
    // Names from the whole scene, so a need may be met by an object that comes later in the file.
    std::set<std::string, std::less<>> present;
    for (const GameObject* object : objects) {
        for (const auto& component : object->Components()) {
            present.insert(component->Type().Name());
        }
    }
    for (const GameObject* object : objects) {
        for (const auto& component : object->Components()) {
            for (const ComponentNeed& need : component->Type().Needs()) {
                const bool sibling = need.kind == ComponentNeed::Kind::SIBLING;
                if (!sibling && scope == Scope::TEMPLATE) {
                    continue;
                }
                if (sibling ? HasType(*object, need.typeName) : present.count(need.typeName) > 0) {
                    continue;
                }
                // The type's own advice wins over the generic text.
                const std::string fix = !need.fix.empty() ? need.fix
                                        : sibling
                                            ? "add a " + need.typeName + " to this object"
                                            : "add an object with a " + need.typeName +
                                                  " to the scene, or the template that holds one";
                error = label + ": object \"" + object->Path() + "\", component " +
                        component->Type().Name() + " needs a " + need.typeName +
                        (sibling ? " on the same object" : " in the scene") + " (" + fix + ")";
                return false;
            }
        }
    }
    return true;
}
