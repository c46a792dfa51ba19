/*
 * Runs a button's handler by name and works out the tint for its current state. Click splits the
 * name into component type and method, checks both against the ComponentRegistry, then searches
 * the scene's roots for a component to call. The press flags are only cleared and read here; the
 * code that follows the pointer sets them.
 */
#include "platform/ui/Button.h"

#include <string>
#include <string_view>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

void Button::Fields(FieldVisitor& v) {
    v.Field("onClick", onClick);
    v.Field("interactable", interactable);
    v.Field("isDefault", isDefault);
    v.Field("pressedScale", pressedScale);
    v.Field("pressedTint", pressedTint);
    v.Field("disabledTint", disabledTint);
    v.Field("pressed", pressed);
    v.Field("pointerOver", pointerOver);
}

void Button::OnDisable() {
    // A hidden screen forgets the press that was on it, so it does not come back looking held.
    pressed = false;
    pointerOver = false;
}

// The disabled case comes first because ShowsPressed is also false for such a button, which would
// give white. White changes nothing, as Image::ToShape multiplies by the tint.
Color Button::DrawTint() const {
    if (!interactable) {
        return disabledTint;
    }
    return ShowsPressed() ? pressedTint : Color::White();
}

namespace {
// Searches depth first, an object's own components before its children. An inactive object ends
// its whole branch, but a disabled component is only skipped and the children are still searched.
Component* FindActive(const Transform& transform, std::string_view typeName) {
    const GameObject& object = transform.GetGameObject();
    if (!object.ActiveInHierarchy()) {
        return nullptr;
    }
    for (const auto& component : object.Components()) {
        if (component->Type().Name() == typeName && component->Enabled()) {
            return component.get();
        }
    }
    for (const Transform* child : transform.Children()) {
        if (Component* found = FindActive(*child, typeName)) {
            return found;
        }
    }
    return nullptr;
}
}  // namespace

bool Button::Click() {
    if (!interactable || onClick.name.empty()) {
        return false;
    }
    const std::string& name = onClick.name;
    // Returns false so that each failure can log and leave in one statement.
    const auto fail = [&](const std::string& problem) {
        Log::Error("button \"" + GetGameObject().Path() + "\", handler \"" + name +
                   "\": " + problem);
        return false;
    };
    const size_t dot = name.find('.');
    // Rejects "OnTapStart", ".OnTapStart" and "UIManager.". In "UIManager.OnTapStart" the dot is
    // at 9, so the type is the first 9 characters and the method starts at 10.
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) {
        return fail("not written as Component.Method");
    }
    const std::string_view typeName = std::string_view(name).substr(0, dot);
    const std::string_view methodName = std::string_view(name).substr(dot + 1);
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (type == nullptr) {
        return fail("no component type \"" + std::string(typeName) + "\" is registered");
    }
    const ComponentType::MethodCall* method = type->FindMethod(methodName);
    if (method == nullptr) {
        return fail(std::string(typeName) + " has no public handler \"" + std::string(methodName) +
                    "\"");
    }
    Component* target = nullptr;
    for (const Transform* root : GetScene().Roots()) {
        if ((target = FindActive(*root, typeName)) != nullptr) {
            break;
        }
    }
    if (target == nullptr) {
        return fail("the scene holds no active " + std::string(typeName));
    }
    (*method)(*target);
    // Nothing of the button is read after the call, since a handler may change the scene the
    // button is in.
    return true;
}
