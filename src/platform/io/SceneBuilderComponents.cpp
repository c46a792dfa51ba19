// SceneBuilder, pass 1's component entries: the type each names, the component it changes on a
// template instance or adds, and whether it starts enabled. Its fields wait for pass 2.
#include "platform/io/SceneBuilder.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

// Stops at the first bad entry and returns false, with the components of earlier entries already
// on the object and in pending_. SceneFile copes with that by throwing the whole scene or template
// away.
bool SceneBuilder::ReadComponents(GameObject& object, const Json& components,
                                  bool mergeWithExisting) {
    const std::string where = Where(object);
    if (!components.is_array()) {
        return Fail(where, "\"components\" must be an array of component entries, found " +
                               JsonText::Describe(components));
    }
    // Counts entries per type for this one object; a fresh count per call makes the n-th entry
    // match the n-th component of the same object.
    TypeOrdinals seen;
    for (size_t i = 0; i < components.size(); ++i) {
        const Json& entry = components[i];
        const ComponentType* registered =
            ReadComponentType(entry, where + ", component entry " + std::to_string(i + 1));
        if (registered == nullptr) {
            return false;
        }
        // Checked before ComponentToChange, so a faulty flag neither adds nor alters a component.
        // Leaving the key out keeps whatever state the component already has.
        const auto enabled = entry.find("enabled");
        if (enabled != entry.end() && !enabled->is_boolean()) {
            return Fail(where + ", component " + entry["type"].get<std::string>(),
                        "\"enabled\" must be true or false, found " + JsonText::Describe(*enabled));
        }
        Component* component = ComponentToChange(object, *registered, mergeWithExisting, seen);
        if (enabled != entry.end()) {
            component->SetEnabled(enabled->get<bool>());
        }
        // Stores the address of the entry, not a copy, so the parsed document must stay alive and
        // unchanged until the fields are applied in pass 2.
        pending_.push_back({component, &entry});
    }
    return true;
}

const ComponentType* SceneBuilder::ReadComponentType(const Json& entry,
                                                     const std::string& entryWhere) {
    if (!entry.is_object()) {
        Fail(entryWhere, "expected { \"type\": ... }, found " + JsonText::Describe(entry));
        return nullptr;
    }
    const auto type = entry.find("type");
    if (type == entry.end() || !type->is_string()) {
        Fail(entryWhere,
             "has no \"type\" (write the registered component name, such as \"GameManager\")");
        return nullptr;
    }
    const std::string typeName = type->get<std::string>();
    const ComponentType* registered = ComponentRegistry::Find(typeName);
    if (registered == nullptr) {
        std::vector<std::string> known;
        for (const ComponentType* t : ComponentRegistry::All()) {
            known.push_back(t->Name());
        }
        const std::string near = JsonText::Closest(typeName, known);
        Fail(entryWhere, "unknown component type " + JsonText::Quote(typeName) + " (" +
                             (near.empty() ? "" : "did you mean \"" + near + "\"? ") +
                             "check the spelling, or register the type in its module's "
                             "Register...Components function)");
    }
    // An unknown type also gets here, after Fail, and then the result is null, which
    // ReadComponents takes as failure.
    return registered;
}

// On a template instance the n-th entry of a type changes the n-th component of that type the
// template gave the object; further entries add components.
Component* SceneBuilder::ComponentToChange(GameObject& object, const ComponentType& type,
                                           bool mergeWithExisting, TypeOrdinals& seen) {
    if (mergeWithExisting) {
        // Finds the running count for this type, or starts it at 0. If the template gave
        // components A, B, A, three entries of type A want 0, 1 and 2: the first A, the second A,
        // and one that does not exist, so it is added.
        size_t& ordinal = [&]() -> size_t& {
            for (auto& entrySeen : seen) {
                if (entrySeen.first == type.Name()) {
                    return entrySeen.second;
                }
            }
            return seen.emplace_back(type.Name(), 0).second;
        }();
        const size_t wanted = ordinal++;
        size_t matched = 0;
        for (const auto& held : object.Components()) {
            // The count in matched moves on for components of this type alone, because && skips
            // the increment when the types differ.
            if (&held->Type() == &type && matched++ == wanted) {
                return held.get();
            }
        }
    }
    // Without mergeWithExisting each entry comes straight here, repeated types included.
    return object.AddComponent(type.Create());
}
