#pragma once
// Builds the objects of a scene or template file into a Scene, in two passes: first every object
// and component (template instances included), then every component's fields, so that references
// may point at objects written later in the file. Used by SceneFile; the first problem stops the
// build and the caller discards the half-built scene.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/io/JsonText.h"
#include "platform/io/ScenePathResolver.h"

class Component;
class ComponentType;
class GameObject;
class Scene;
class Transform;

class SceneBuilder final {
  public:
    // How paths in the file are read: from the scene's roots ("Canvas/Title"), or relative to the
    // template's root ("Model/Head", "." for the root itself).
    using PathMode = ScenePathResolver::PathMode;

    // `label` names the file in messages. `target` must outlive the builder and be suspended
    // (or not simulated) so that no lifecycle call runs while it is built.
    SceneBuilder(Scene& target, std::string label, PathMode mode);

    // Pass 1: builds the entries of the array `entries` as root objects.
    bool AddRoots(const Json& entries, std::string& error);
    // Pass 1: builds one entry as a root; `defaultName` is used when it gives no name.
    bool AddRoot(const Json& entry, const std::string& defaultName, std::string& error);
    // Pass 2: applies the fields of every component entry read in pass 1. The JSON given to
    // AddRoot(s) must still be alive.
    bool ApplyFields(std::string& error);

  private:
    struct PendingFields {
        Component* component = nullptr;
        const Json* entry = nullptr;
    };
    enum class EntryKind { OBJECT, INSTANCE, OVERRIDE };
    // On a template instance, how many components of each type its entries have changed so far.
    using TypeOrdinals = std::vector<std::pair<std::string, size_t>>;
    // The most objects one file may build, template instances' objects included: ten times what
    // a shipped level holds, and far below what would stall the physics or exhaust the memory.
    static constexpr size_t kMaxObjects = 2048;

    bool BuildEntry(const Json& entry, Transform* parent, const std::string& where,
                    const std::string& defaultName);
    bool CheckEntryKeys(const Json& entry, bool isInstance, const std::string& where);
    // The object the entry makes: a template's copy or a new object; null after Fail.
    GameObject* CreateObject(const Json& entry, bool isInstance, Transform* parent,
                             const std::string& where, const std::string& defaultName);
    bool ApplyEntry(GameObject& object, const Json& entry, EntryKind kind,
                    const std::string& entryWhere);
    bool ReadName(GameObject& object, const Json& name, const std::string& entryWhere);
    bool ReadTagAndActive(GameObject& object, const Json& entry);
    bool ReadTransform(GameObject& object, const Json& transform);
    bool ReadComponents(GameObject& object, const Json& components, bool mergeWithExisting);
    // The registered type a component entry names; null after Fail.
    const ComponentType* ReadComponentType(const Json& entry, const std::string& entryWhere);
    // The component an entry of `type` changes: on an instance the next one of that type the
    // template gave the object, else (or when there is none left) a new one.
    static Component* ComponentToChange(GameObject& object, const ComponentType& type,
                                        bool mergeWithExisting, TypeOrdinals& seen);
    bool ReadChildren(GameObject& object, const Json& children);
    bool ReadOverrides(GameObject& instance, const Json& overrides);
    bool Fail(const std::string& where, const std::string& problem);
    static std::string Where(const GameObject& object);

    Scene& target_;
    std::string label_;
    ScenePathResolver paths_;
    std::vector<PendingFields> pending_;
    std::string error_;
};
