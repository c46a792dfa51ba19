// FieldJsonVisitor, second part: the fields that name something else: references to objects and
// their components, assets loaded by name, and handlers ("Component.Method"). Plain values,
// nested objects and lists are read in FieldJsonVisitor.cpp.
#include "platform/io/FieldJsonVisitor.h"

#include <memory>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/FieldJsonReader.h"

void FieldJsonVisitor::VisitRef(const char* key, RefSlot& ref) {
    const Json* j = Lookup(key);
    if (j == nullptr) {
        return;
    }
    // Null clears the reference and is handled before the resolver check, so it is accepted even
    // where references cannot be written.
    if (j->is_null()) {
        ref.Bind(nullptr, {});
        return;
    }
    const std::string expected = ref.ExpectedKind();
    if (!j->is_string() || j->get<std::string>().empty()) {
        return Mismatch(*j, "a reference to a " + expected,
                        "write the object's path such as \"Player/Model\", or null");
    }
    if (resolver_ == nullptr) {
        return Fail(Name(), "is a reference, and references cannot be written here",
                    "leave it out");
    }
    // "Path/To/Object#ComponentType" names one of the object's components.
    const std::string text = j->get<std::string>();
    const size_t hash = text.find('#');
    // Without a '#', `hash` is npos and substr takes the whole text as the path.
    // "Canvas/Title#UIManager" splits into "Canvas/Title" and "UIManager".
    const std::string path = text.substr(0, hash);
    const std::string typeName = hash == std::string::npos ? "" : text.substr(hash + 1);
    // `hasType` is passed separately because an empty `typeName` is ambiguous: "Player#" and
    // "Player" both give one, but only the first contains a '#'. The type is checked before the
    // path is resolved, so a misspelt type is reported ahead of a missing object.
    if (!CheckRefType(expected, hash != std::string::npos, typeName)) {
        return;
    }
    std::string problem;
    GameObject* target = resolver_->Resolve(path, problem);
    if (target == nullptr) {
        return Fail(Name(), problem, "");
    }
    // The slot decides whether the object suits it; a refusal is only turned into a message by
    // FailBind.
    if (!ref.Bind(target, typeName)) {
        FailBind(*target, text, path, typeName, expected);
    }
}

bool FieldJsonVisitor::CheckRefType(const std::string& expected, bool hasType,
                                    const std::string& typeName) {
    // These two kinds are reached by the object's path alone, so a "#type" after it is refused
    // even when that type is registered.
    const bool wantsObject = expected == "GameObject" || expected == "Transform";
    if (hasType && wantsObject) {
        Fail(Name(), "refers to a " + expected + ", which takes a plain path",
             "drop \"#" + typeName + "\"");
        return false;
    }
    if (hasType && ComponentRegistry::Find(typeName) == nullptr) {
        Fail(Name(),
             "names the component type " + JsonText::Quote(typeName) + ", which is not registered",
             "check the spelling after '#'");
        return false;
    }
    return true;
}

void FieldJsonVisitor::FailBind(const GameObject& target, const std::string& text,
                                const std::string& path, const std::string& typeName,
                                const std::string& expected) {
    // Separates two causes of a failed bind. Here the object does hold the named component, but it
    // is of a kind the slot does not take; below, the wanted component is not on the object at
    // all, and the message lists what it does hold.
    if (!typeName.empty() && target.GetComponentByTypeName(typeName) != nullptr) {
        return Fail(Name(),
                    "refers to \"" + text + "\", but a " + typeName + " is not a " + expected,
                    "point it at a " + expected);
    }
    std::vector<std::string> held;
    for (const auto& component : target.Components()) {
        held.push_back(component->Type().Name());
    }
    Fail(Name(),
         "refers to \"" + path + "\", which has no " + (typeName.empty() ? expected : typeName) +
             " component",
         "its components: " + JsonText::JoinNames(held));
}

void FieldJsonVisitor::VisitAsset(const char* key, AssetSlot& asset) {
    const Json* j = Lookup(key);
    if (j == nullptr) {
        return;
    }
    // Null empties the slot, name and asset together, without calling the asset library.
    if (j->is_null()) {
        asset.Set({}, nullptr);
        return;
    }
    if (!j->is_string()) {
        return Mismatch(*j, std::string("the name of a ") + asset.Kind(),
                        "write the asset's name in quotes, or null");
    }
    const std::string name = j->get<std::string>();
    std::string problem;
    // Loaded before the slot is touched, so a failed load leaves the previous name and asset in
    // place. The slot's kind selects what is loaded, and the result is an untyped pointer that the
    // slot receives together with the name.
    std::shared_ptr<void> loaded = AssetLibrary::Load(asset.Kind(), name, problem);
    if (loaded == nullptr) {
        return Fail(
            Name(),
            std::string("cannot load the ") + asset.Kind() + " \"" + name + "\": " + problem, "");
    }
    asset.Set(name, std::move(loaded));
}

void FieldJsonVisitor::VisitHandler(const char* key, Handler& handler) {
    const Json* j = Lookup(key);
    if (j == nullptr) {
        return;
    }
    // Null and "" both mean no handler, so they skip the checks below.
    if (j->is_null() || (j->is_string() && j->get<std::string>().empty())) {
        handler.name.clear();
        return;
    }
    if (!j->is_string()) {
        return Mismatch(*j, "a handler", "write \"Component.Method\"");
    }
    const std::string text = j->get<std::string>();
    const size_t dot = text.find('.');
    // Needs text on both sides of the first dot: "OnTapStart", ".OnTapStart" and "UIManager." are
    // all refused. Only the first dot splits, so any later one stays in the method name and is
    // looked up with it.
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
        return Fail(Name(), "has the handler \"" + text + "\", which is not Component.Method",
                    "write it as \"UIManager.OnTapStart\"");
    }
    const std::string typeName = text.substr(0, dot);
    const std::string method = text.substr(dot + 1);
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (type == nullptr) {
        return Fail(Name(),
                    "has the handler \"" + text + "\", but no component type \"" + typeName +
                        "\" is registered",
                    "check the spelling of the component name");
    }
    // Both halves are checked against the registry while reading, so a misspelt name is reported
    // with its field here. Only the text is stored; neither the type nor the method found is kept.
    if (type->FindMethod(method) == nullptr) {
        return Fail(Name(),
                    "has the handler \"" + text + "\", but " + typeName +
                        " has no public handler \"" + method + "\"",
                    "check the method name, or register it in " + typeName + "::RegisterMethods");
    }
    handler.name = text;
}
