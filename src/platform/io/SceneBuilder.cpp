// Index: pass 1 (entries, transforms, components, overrides) | pass 2 (fields) | paths | messages
#include "platform/io/SceneBuilder.h"

#include <algorithm>
#include <array>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Scene.h"
#include "platform/io/AssetLibrary.h"

namespace {

constexpr std::array<std::string_view, 6> kObjectKeys = {"name",      "tag",        "active",
                                                         "transform", "components", "children"};
constexpr std::array<std::string_view, 2> kInstanceOnlyKeys = {"template", "overrides"};
constexpr std::array<std::string_view, 3> kTransformKeys = {"position", "rotation", "scale"};

bool IsOneOf(std::string_view key, auto const& keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::vector<std::string> Names(auto const& keys) {
    return {keys.begin(), keys.end()};
}

std::string Ordinal(size_t index) {
    return std::to_string(index + 1);
}

bool ReadVec3(const Json& j, glm::vec3& out) {
    if (!j.is_array() || j.size() != 3) {
        return false;
    }
    for (size_t i = 0; i < 3; ++i) {
        if (!JsonText::ToFloat(j[i], out[static_cast<int>(i)])) {
            return false;
        }
    }
    return true;
}

}  // namespace

SceneBuilder::SceneBuilder(Scene& target, std::string label, PathMode mode)
    : target_(target), label_(std::move(label)), mode_(mode) {}

bool SceneBuilder::AddRoots(const Json& entries, std::string& error) {
    if (!entries.is_array()) {
        Fail("\"objects\"", "expected an array of object entries, found " +
                                JsonText::Describe(entries) + " (write the objects in [ ])");
        error = error_;
        return false;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!BuildEntry(entries[i], nullptr, "root object entry " + Ordinal(i), "")) {
            error = error_;
            return false;
        }
    }
    return true;
}

bool SceneBuilder::AddRoot(const Json& entry, const std::string& defaultName, std::string& error) {
    if (!BuildEntry(entry, nullptr, "the template's root entry", defaultName)) {
        error = error_;
        return false;
    }
    return true;
}

// --- pass 2 ---

bool SceneBuilder::ApplyFields(std::string& error) {
    for (const PendingFields& pending : pending_) {
        Component& component = *pending.component;
        std::string problem;
        const bool applied =
            FieldJsonReader::Apply([&](FieldVisitor& v) { component.Fields(v); }, *pending.entry,
                                   {"type", "enabled"}, this, problem);
        if (!applied) {
            error = label_ + ": " + Where(component.GetGameObject()) + ", component " +
                    component.Type().Name() + ", " + problem;
            return false;
        }
    }
    return true;
}

// --- pass 1 ---

bool SceneBuilder::BuildEntry(const Json& entry, Transform* parent, const std::string& where,
                              const std::string& defaultName) {
    if (!entry.is_object()) {
        return Fail(where, "expected an object entry, found " + JsonText::Describe(entry) +
                               " (write the object as { \"name\": ... })");
    }
    const bool isInstance = entry.contains("template");
    for (const auto& [key, value] : entry.items()) {
        if (IsOneOf(key, kObjectKeys) || (isInstance && IsOneOf(key, kInstanceOnlyKeys))) {
            continue;
        }
        if (key == "overrides") {
            return Fail(where,
                        "\"overrides\" is only for template instances (add \"template\", "
                        "or write the changes on the objects themselves)");
        }
        std::vector<std::string> allowed = Names(kObjectKeys);
        allowed.insert(allowed.end(), kInstanceOnlyKeys.begin(), kInstanceOnlyKeys.end());
        const std::string near = JsonText::Closest(key, allowed);
        return Fail(where, "unknown key " + JsonText::Quote(key) + " (" +
                               (near.empty() ? "" : "did you mean \"" + near + "\"? ") +
                               "an object entry has: " + JsonText::JoinNames(allowed) + ")");
    }

    GameObject* object = nullptr;
    if (isInstance) {
        const Json& name = entry["template"];
        if (!name.is_string()) {
            return Fail(where, "\"template\" must be a template name, found " +
                                   JsonText::Describe(name) + " (write it as \"Enemy\")");
        }
        std::string problem;
        const std::shared_ptr<ObjectTemplate> prototype =
            AssetLibrary::Load<ObjectTemplate>(name.get<std::string>(), problem);
        if (prototype == nullptr || prototype->Root() == nullptr) {
            return Fail(where,
                        "template " + JsonText::Quote(name.get<std::string>()) +
                            " cannot be used: " + (problem.empty() ? "it is empty" : problem));
        }
        object = target_.Instantiate(*prototype->Root(), parent);
    } else {
        const auto name = entry.find("name");
        if (name == entry.end() && defaultName.empty()) {
            return Fail(where, "has no \"name\" (every object needs one; paths use it)");
        }
        object = target_.CreateObject(name == entry.end() ? defaultName : "", parent);
    }
    if (target_.ObjectCount() > kMaxObjects) {
        return Fail(where, "makes the file hold more than " + std::to_string(kMaxObjects) +
                               " objects (a level holds a few hundred; what is spawned in "
                               "play is not counted)");
    }
    return ApplyEntry(*object, entry, isInstance ? EntryKind::INSTANCE : EntryKind::OBJECT, where);
}

bool SceneBuilder::ApplyEntry(GameObject& object, const Json& entry, EntryKind kind,
                              const std::string& entryWhere) {
    if (const auto name = entry.find("name"); name != entry.end()) {
        if (!name->is_string() || name->get<std::string>().empty()) {
            return Fail(entryWhere,
                        "\"name\" must be non-empty text, found " + JsonText::Describe(*name));
        }
        const std::string text = name->get<std::string>();
        if (text.find_first_of("/#") != std::string::npos || text == "." || text == "..") {
            return Fail(entryWhere, "the name " + JsonText::Quote(text) +
                                        " cannot be used in paths (leave out '/' and '#')");
        }
        object.SetName(text);
    }
    const std::string where = Where(object);
    if (const auto tag = entry.find("tag"); tag != entry.end()) {
        if (!tag->is_string()) {
            return Fail(where, "\"tag\" must be text, found " + JsonText::Describe(*tag) +
                                   " (write it as \"Enemy\")");
        }
        object.SetTag(tag->get<std::string>());
    }
    if (const auto active = entry.find("active"); active != entry.end()) {
        if (!active->is_boolean()) {
            return Fail(where,
                        "\"active\" must be true or false, found " + JsonText::Describe(*active));
        }
        object.SetActive(active->get<bool>());
    }
    if (const auto transform = entry.find("transform"); transform != entry.end()) {
        if (!ReadTransform(object, *transform)) {
            return false;
        }
    }
    if (const auto components = entry.find("components"); components != entry.end()) {
        if (!ReadComponents(object, *components, kind != EntryKind::OBJECT)) {
            return false;
        }
    }
    if (const auto children = entry.find("children"); children != entry.end()) {
        if (!children->is_array()) {
            return Fail(where, "\"children\" must be an array of object entries, found " +
                                   JsonText::Describe(*children));
        }
        for (size_t i = 0; i < children->size(); ++i) {
            const std::string childWhere =
                "child entry " + Ordinal(i) + " of object \"" + object.Path() + "\"";
            if (!BuildEntry((*children)[i], &object.GetTransform(), childWhere, "")) {
                return false;
            }
        }
    }
    if (const auto overrides = entry.find("overrides"); overrides != entry.end()) {
        if (!ReadOverrides(object, *overrides)) {
            return false;
        }
    }
    return true;
}

bool SceneBuilder::ReadTransform(GameObject& object, const Json& transform) {
    const std::string where = Where(object);
    if (!transform.is_object()) {
        return Fail(where, "\"transform\" must be an object, found " +
                               JsonText::Describe(transform) +
                               " (write { \"position\": [x, y, z] })");
    }
    Transform& t = object.GetTransform();
    for (const auto& [key, value] : transform.items()) {
        if (!IsOneOf(key, kTransformKeys)) {
            return Fail(where, "transform key " + JsonText::Quote(key) +
                                   " is unknown (a transform has position, rotation, scale)");
        }
        glm::vec3 v(0.0f);
        if (!ReadVec3(value, v)) {
            return Fail(where, "transform \"" + key + "\": expected [x, y, z], found " +
                                   JsonText::Describe(value) + " (write three numbers" +
                                   (key == "rotation" ? ", Euler degrees" : "") + ")");
        }
        if (key == "position") {
            t.SetLocalPosition(v);
        } else if (key == "rotation") {
            t.SetLocalEulerAngles(v);
        } else {
            t.SetLocalScale(v);
        }
    }
    return true;
}

bool SceneBuilder::ReadComponents(GameObject& object, const Json& components,
                                  bool mergeWithExisting) {
    const std::string where = Where(object);
    if (!components.is_array()) {
        return Fail(where, "\"components\" must be an array of component entries, found " +
                               JsonText::Describe(components));
    }
    // On a template instance the n-th entry of a type changes the n-th component of that type
    // the template gave the object; further entries add components.
    std::vector<std::pair<std::string, size_t>> seen;
    for (size_t i = 0; i < components.size(); ++i) {
        const Json& entry = components[i];
        const std::string entryWhere = where + ", component entry " + Ordinal(i);
        if (!entry.is_object()) {
            return Fail(entryWhere,
                        "expected { \"type\": ... }, found " + JsonText::Describe(entry));
        }
        const auto type = entry.find("type");
        if (type == entry.end() || !type->is_string()) {
            return Fail(entryWhere,
                        "has no \"type\" (write the registered component name, such "
                        "as \"GameManager\")");
        }
        const std::string typeName = type->get<std::string>();
        const ComponentType* registered = ComponentRegistry::Find(typeName);
        if (registered == nullptr) {
            std::vector<std::string> known;
            for (const ComponentType* t : ComponentRegistry::All()) {
                known.push_back(t->Name());
            }
            const std::string near = JsonText::Closest(typeName, known);
            return Fail(entryWhere, "unknown component type " + JsonText::Quote(typeName) + " (" +
                                        (near.empty() ? "" : "did you mean \"" + near + "\"? ") +
                                        "check the spelling, or register the type in its module's "
                                        "Register...Components function)");
        }
        const auto enabled = entry.find("enabled");
        if (enabled != entry.end() && !enabled->is_boolean()) {
            return Fail(where + ", component " + typeName,
                        "\"enabled\" must be true or false, found " + JsonText::Describe(*enabled));
        }

        Component* component = nullptr;
        if (mergeWithExisting) {
            size_t& ordinal = [&]() -> size_t& {
                for (auto& entrySeen : seen) {
                    if (entrySeen.first == typeName) {
                        return entrySeen.second;
                    }
                }
                return seen.emplace_back(typeName, 0).second;
            }();
            size_t matched = 0;
            for (const auto& held : object.Components()) {
                if (&held->Type() == registered && matched++ == ordinal) {
                    component = held.get();
                    break;
                }
            }
            ++ordinal;
        }
        if (component == nullptr) {
            component = object.AddComponent(registered->Create());
        }
        if (enabled != entry.end()) {
            component->SetEnabled(enabled->get<bool>());
        }
        pending_.push_back({component, &entry});
    }
    return true;
}

bool SceneBuilder::ReadOverrides(GameObject& instance, const Json& overrides) {
    const std::string where = Where(instance);
    if (!overrides.is_object()) {
        return Fail(where, "\"overrides\" must map paths inside the instance to changes, found " +
                               JsonText::Describe(overrides) +
                               " (write { \"Model/Head\": { \"tag\": \"EnemyHead\" } })");
    }
    for (const auto& [path, change] : overrides.items()) {
        std::string hint;
        const std::vector<GameObject*> found =
            path == "." ? std::vector<GameObject*>{&instance}
                        : Match(instance.GetTransform().Children(), path, hint);
        if (found.size() != 1) {
            return Fail(where,
                        "override \"" + path + "\": " +
                            (found.empty() ? hint
                                           : "the path names " + std::to_string(found.size()) +
                                                 " objects (siblings share a name)") +
                            " (paths in overrides start below the instance's root)");
        }
        if (!change.is_object()) {
            return Fail(where, "override \"" + path + "\": expected an object of changes, found " +
                                   JsonText::Describe(change));
        }
        for (const auto& [key, value] : change.items()) {
            if (!IsOneOf(key, kObjectKeys)) {
                return Fail(where, "override \"" + path + "\": unknown key " +
                                       JsonText::Quote(key) + " (an override may change: " +
                                       JsonText::JoinNames(Names(kObjectKeys)) + ")");
            }
        }
        if (!ApplyEntry(*found.front(), change, EntryKind::OVERRIDE,
                        where + ", override \"" + path + "\"")) {
            return false;
        }
    }
    return true;
}

// --- paths ---

std::vector<GameObject*> SceneBuilder::Match(const std::vector<Transform*>& level,
                                             std::string_view path, std::string& hint) const {
    std::vector<const Transform*> candidates(level.begin(), level.end());
    std::string walked;
    while (true) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        std::vector<const Transform*> next;
        std::vector<std::string> names;
        for (const Transform* candidate : candidates) {
            if (candidate->GetGameObject().Name() == part) {
                next.push_back(candidate);
            }
            names.push_back(candidate->GetGameObject().Name());
        }
        if (next.empty()) {
            const std::string near = JsonText::Closest(part, names);
            const std::string name(part);
            hint = (walked.empty() ? "no object at the top is named \"" + name + "\""
                                   : "\"" + walked + "\" has no child \"" + name + "\"") +
                   " (" + (near.empty() ? "" : "did you mean \"" + near + "\"? ") +
                   (walked.empty() ? "the top objects: " : "its children: ") +
                   JsonText::JoinNames(names) + ")";
            return {};
        }
        walked += (walked.empty() ? "" : "/") + std::string(part);
        if (slash == std::string_view::npos) {
            std::vector<GameObject*> found;
            for (const Transform* t : next) {
                found.push_back(&t->GetGameObject());
            }
            return found;
        }
        path = path.substr(slash + 1);
        candidates.clear();
        for (const Transform* t : next) {
            candidates.insert(candidates.end(), t->Children().begin(), t->Children().end());
        }
    }
}

GameObject* SceneBuilder::Resolve(std::string_view path, std::string& error) const {
    std::vector<Transform*> level = target_.Roots();
    if (mode_ == PathMode::TEMPLATE) {
        if (level.empty()) {
            error = "the template has no root";
            return nullptr;
        }
        GameObject& root = level.front()->GetGameObject();
        if (path == ".") {
            return &root;
        }
        level = root.GetTransform().Children();
    }
    if (path.empty() || path.front() == '/' || path.back() == '/' ||
        path.find("//") != std::string_view::npos) {
        error = "\"" + std::string(path) + "\" is not a path";
        return nullptr;
    }
    std::string hint;
    const std::vector<GameObject*> found = Match(level, path, hint);
    if (found.empty()) {
        error = "refers to \"" + std::string(path) + "\", but " + hint +
                (mode_ == PathMode::TEMPLATE
                     ? " (in a template, paths start below its root; \".\" is the root)"
                     : "");
        return nullptr;
    }
    if (found.size() > 1) {
        error = "refers to \"" + std::string(path) + "\", which names " +
                std::to_string(found.size()) +
                " objects (siblings share a name; rename one so the path is unique)";
        return nullptr;
    }
    return found.front();
}

// --- messages ---

bool SceneBuilder::Fail(const std::string& where, const std::string& problem) {
    error_ = label_ + ": " + where + ": " + problem;
    return false;
}

std::string SceneBuilder::Where(const GameObject& object) {
    return "object \"" + object.Path() + "\"";
}
