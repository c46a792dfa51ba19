// Index: pass 1 (entries, transforms, children, overrides) | pass 2 (fields) | messages.
// Pass 1's component entries are read in SceneBuilderComponents.cpp, paths by ScenePathResolver.
#include "platform/io/SceneBuilder.h"

#include <algorithm>
#include <array>

#include "platform/core/Fields.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Scene.h"
#include "platform/io/AssetLibrary.h"

namespace {

// Turns parsed object entries into GameObjects in the target scene. BuildEntry checks an entry's
// keys, creates the object or instantiates its template, and hands it to ApplyEntry, which reads
// the parts in a fixed order; child entries lead back into BuildEntry, and overrides go through
// ApplyEntry again. ApplyFields runs after AddRoots or AddRoot, because it walks the component
// entries collected in pending_ and its paths may name any object built by then. In pass 1 a
// failure leaves its message in error_ and false or null travels up to the public method, which
// copies the message out; objects already built stay in the scene.
constexpr std::array<std::string_view, 6> kObjectKeys = {"name",      "tag",        "active",
                                                         "transform", "components", "children"};
// Accepted only on an entry that has "template". ReadOverrides checks against kObjectKeys alone,
// so an override can neither swap the template nor hold overrides of its own.
constexpr std::array<std::string_view, 2> kInstanceOnlyKeys = {"template", "overrides"};
constexpr std::array<std::string_view, 3> kTransformKeys = {"position", "rotation", "scale"};

bool IsOneOf(std::string_view key, auto const& keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::vector<std::string> Names(auto const& keys) {
    return {keys.begin(), keys.end()};
}

// Messages count entries from 1: index 0 reads as "1".
std::string Ordinal(size_t index) {
    return std::to_string(index + 1);
}

// On failure `out` may be half written: [1, "a", 3] sets x to 1 and then returns false, so the
// caller must drop the vector.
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
    : target_(target), label_(std::move(label)), paths_(target, mode) {}

// An empty array succeeds and builds nothing. `error` is written only on failure.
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

// --- pass 1 ---

bool SceneBuilder::BuildEntry(const Json& entry, Transform* parent, const std::string& where,
                              const std::string& defaultName) {
    if (!entry.is_object()) {
        return Fail(where, "expected an object entry, found " + JsonText::Describe(entry) +
                               " (write the object as { \"name\": ... })");
    }
    // The key's presence alone decides, whatever its value; CreateObject refuses a value that is
    // not a string.
    const bool isInstance = entry.contains("template");
    if (!CheckEntryKeys(entry, isInstance, where)) {
        return false;
    }
    // Until the object exists, messages can only name the entry by its position, which is what
    // `where` holds.
    GameObject* object = CreateObject(entry, isInstance, parent, where, defaultName);
    if (object == nullptr) {
        return false;
    }
    // Checked after creation, since one template instance can add many objects at once, and before
    // ApplyEntry, so that child entries stop recursing at the limit. A count of 2048 passes, 2049
    // fails.
    if (target_.ObjectCount() > kMaxObjects) {
        return Fail(where, "makes the file hold more than " + std::to_string(kMaxObjects) +
                               " objects (a level holds a few hundred; what is spawned in "
                               "play is not counted)");
    }
    return ApplyEntry(*object, entry, isInstance ? EntryKind::INSTANCE : EntryKind::OBJECT, where);
}

// Stops at the first unknown key, so that a misspelt one is reported instead of being silently
// ignored by ApplyEntry, which looks up only the keys it knows.
bool SceneBuilder::CheckEntryKeys(const Json& entry, bool isInstance, const std::string& where) {
    for (const auto& [key, value] : entry.items()) {
        if (IsOneOf(key, kObjectKeys) || (isInstance && IsOneOf(key, kInstanceOnlyKeys))) {
            continue;
        }
        // Reached only without "template". It needs its own message: "overrides" is in the
        // `allowed` list below, so Closest would suggest the very key that was written.
        if (key == "overrides") {
            return Fail(where,
                        "\"overrides\" is only for template instances (add \"template\", "
                        "or write the changes on the objects themselves)");
        }
        std::vector<std::string> allowed = Names(kObjectKeys);
        allowed.insert(allowed.end(), kInstanceOnlyKeys.begin(), kInstanceOnlyKeys.end());
        // "nmae" has 4 letters, so one edit is allowed, and the swap gives "name". "childs" has 6
        // and is allowed two, but "children" is three edits away, so no suggestion is made.
        const std::string near = JsonText::Closest(key, allowed);
        return Fail(where, "unknown key " + JsonText::Quote(key) + " (" +
                               (near.empty() ? "" : "did you mean \"" + near + "\"? ") +
                               "an object entry has: " + JsonText::JoinNames(allowed) + ")");
    }
    return true;
}

// `defaultName` counts only for a plain object. An instance may leave out "name" and then keeps
// the one Instantiate gave it.
GameObject* SceneBuilder::CreateObject(const Json& entry, bool isInstance, Transform* parent,
                                       const std::string& where, const std::string& defaultName) {
    if (!isInstance) {
        const auto name = entry.find("name");
        if (name == entry.end() && defaultName.empty()) {
            Fail(where, "has no \"name\" (every object needs one; paths use it)");
            return nullptr;
        }
        // A name in the entry is not passed on here: ReadName checks and sets it as the first step
        // of ApplyEntry.
        return target_.CreateObject(name == entry.end() ? defaultName : "", parent);
    }
    // operator[] on a const Json requires the key to exist; `isInstance` guarantees that.
    const Json& name = entry["template"];
    if (!name.is_string()) {
        Fail(where, "\"template\" must be a template name, found " + JsonText::Describe(name) +
                        " (write it as \"Enemy\")");
        return nullptr;
    }
    std::string problem;
    const std::shared_ptr<ObjectTemplate> prototype =
        AssetLibrary::Load<ObjectTemplate>(name.get<std::string>(), problem);
    if (prototype == nullptr || prototype->Root() == nullptr) {
        Fail(where, "template " + JsonText::Quote(name.get<std::string>()) +
                        " cannot be used: " + (problem.empty() ? "it is empty" : problem));
        return nullptr;
    }
    // The local shared_ptr keeps the template alive while its root is being copied.
    return target_.Instantiate(*prototype->Root(), parent);
}

// Parts that are absent leave the object as it is, which is how an instance or an override keeps
// the template's values.
bool SceneBuilder::ApplyEntry(GameObject& object, const Json& entry, EntryKind kind,
                              const std::string& entryWhere) {
    // The name comes first because the messages of the later steps identify the object by its
    // path.
    if (const auto name = entry.find("name"); name != entry.end()) {
        if (!ReadName(object, *name, entryWhere)) {
            return false;
        }
    }
    if (!ReadTagAndActive(object, entry)) {
        return false;
    }
    if (const auto transform = entry.find("transform"); transform != entry.end()) {
        if (!ReadTransform(object, *transform)) {
            return false;
        }
    }
    if (const auto components = entry.find("components"); components != entry.end()) {
        // Instances and overridden objects may already have components from the template, so their
        // entries merge with those; a plain object starts from its own entries.
        if (!ReadComponents(object, *components, kind != EntryKind::OBJECT)) {
            return false;
        }
    }
    if (const auto children = entry.find("children"); children != entry.end()) {
        if (!ReadChildren(object, *children)) {
            return false;
        }
    }
    // Overrides come after "children", so their paths can also reach children this same entry has
    // just added.
    if (const auto overrides = entry.find("overrides"); overrides != entry.end()) {
        if (!ReadOverrides(object, *overrides)) {
            return false;
        }
    }
    return true;
}

bool SceneBuilder::ReadName(GameObject& object, const Json& name, const std::string& entryWhere) {
    if (!name.is_string() || name.get<std::string>().empty()) {
        return Fail(entryWhere,
                    "\"name\" must be non-empty text, found " + JsonText::Describe(name));
    }
    const std::string text = name.get<std::string>();
    // These names would break path lookup: '/' separates the parts of a path, and "." stands for
    // the instance itself in ReadOverrides. Only the exact names "." and ".." are refused, so
    // "a.b" passes.
    if (text.find_first_of("/#") != std::string::npos || text == "." || text == "..") {
        return Fail(entryWhere, "the name " + JsonText::Quote(text) +
                                    " cannot be used in paths (leave out '/' and '#')");
    }
    object.SetName(text);
    return true;
}

bool SceneBuilder::ReadTagAndActive(GameObject& object, const Json& entry) {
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
    return true;
}

// Sets only the keys given: { "position": [0, 1, 0] } on an instance leaves the template's
// rotation and scale. Each value is applied as it is read, so an error in a later key comes after
// earlier ones took effect.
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
            // Only "scale" can get here, thanks to the kTransformKeys check above. A key added to
            // that list needs its own branch, or it would set the scale.
            t.SetLocalScale(v);
        }
    }
    return true;
}

// The entries are added to whatever children the object already has; on an instance they do not
// replace the template's.
bool SceneBuilder::ReadChildren(GameObject& object, const Json& children) {
    if (!children.is_array()) {
        return Fail(Where(object), "\"children\" must be an array of object entries, found " +
                                       JsonText::Describe(children));
    }
    for (size_t i = 0; i < children.size(); ++i) {
        const std::string childWhere =
            "child entry " + Ordinal(i) + " of object \"" + object.Path() + "\"";
        if (!BuildEntry(children[i], &object.GetTransform(), childWhere, "")) {
            return false;
        }
    }
    return true;
}

// Overrides are matched and applied one at a time in file order, so a rename affects later paths:
// once "Model" is renamed "Body", its head is found as "Body/Head".
bool SceneBuilder::ReadOverrides(GameObject& instance, const Json& overrides) {
    const std::string where = Where(instance);
    if (!overrides.is_object()) {
        return Fail(where, "\"overrides\" must map paths inside the instance to changes, found " +
                               JsonText::Describe(overrides) +
                               " (write { \"Model/Head\": { \"tag\": \"EnemyHead\" } })");
    }
    for (const auto& [path, change] : overrides.items()) {
        std::string hint;
        // "." is handled here because Match is given only the instance's children and so cannot
        // find the instance itself.
        const std::vector<GameObject*> found =
            path == "." ? std::vector<GameObject*>{&instance}
                        : ScenePathResolver::Match(instance.GetTransform().Children(), path, hint);
        // Exactly one object must match. With none, the message uses the hint from Match; with
        // several, picking one would be a guess between siblings of the same name.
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
        // CheckEntryKeys runs only for entries that create objects, so the keys of a change are
        // checked here.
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

// --- pass 2 ---

bool SceneBuilder::ApplyFields(std::string& error) {
    // The list holds plain pointers to components and JSON entries, so both must still exist. It
    // is not emptied here, and a second call would apply the same fields again.
    for (const PendingFields& pending : pending_) {
        Component& component = *pending.component;
        std::string problem;
        // The component presents its own fields to the visitor, so this code needs no knowledge of
        // component types. `paths_` is passed along for fields that refer to other objects by
        // path.
        const bool applied =
            FieldJsonReader::Apply([&](FieldVisitor& v) { component.Fields(v); }, *pending.entry,
                                   {"type", "enabled"}, &paths_, problem);
        if (!applied) {
            // Written straight to `error`; unlike the pass 1 methods, this one does not go through
            // Fail and error_.
            error = label_ + ": " + Where(component.GetGameObject()) + ", component " +
                    component.Type().Name() + ", " + problem;
            return false;
        }
    }
    return true;
}

// --- messages ---

bool SceneBuilder::Fail(const std::string& where, const std::string& problem) {
    // Returns false so that callers can report and leave in one statement; CreateObject, which
    // returns a pointer, calls it and then returns null. A later failure replaces the message.
    error_ = label_ + ": " + where + ": " + problem;
    return false;
}

// The path is built at the time of the call, so text made before ReadName would show the old name.
std::string SceneBuilder::Where(const GameObject& object) {
    return "object \"" + object.Path() + "\"";
}
