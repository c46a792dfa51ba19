#pragma once
// One walk over a component's data model. Each component lists its fields once, in
// `void Fields(FieldVisitor&)`, binding a key (the field's own name) to the member; scene loading,
// template instantiation and run reports are all visitors over that list.
//
//   void Fields(FieldVisitor& v) override { v.Field("gameState", gameState); }
//
// Field() dispatches on the member's type: plain values, enumerations (by name), Ref<T>, Asset<T>,
// Handler,
// std::vector of any of these, and structs that have a Fields(FieldVisitor&) of their own.
// Include "platform/core/Fields.h" where Field() is used with Ref, Asset, list or struct members.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Color.h"
#include "platform/core/EnumInfo.h"

class GameObject;
class Component;

// A public handler named "Component.Method" (a UI button's action), written as that text.
struct Handler {
    std::string name;
    bool operator==(const Handler&) const = default;
};

// The values a number field may take, written beside its entry in Fields:
//   v.Field("countSteps", countSteps, FieldRange{1, 400});
// Both ends are included; every component of a vector must lie within. The content reader refuses
// a file that sets the field outside it (so the loader and --check refuse alike); the limits are
// the field's sensible domain with room to spare, so a real level never meets them.
struct FieldRange {
    double min;
    double max;
};

// A reference member seen through the visitor.
class RefSlot {
  public:
    virtual ~RefSlot() = default;
    // The object referred to (the owner, for a transform or component reference), or null.
    virtual GameObject* TargetObject() const = 0;
    // The component referred to, or null when this is not a component reference or it is empty.
    virtual Component* TargetComponent() const = 0;
    // Points the reference at `object`: the object itself, its transform, or the component of the
    // reference's type (the one named `componentType` when given). Null clears it. False when
    // the object holds nothing of the right type.
    virtual bool Bind(GameObject* object, std::string_view componentType) = 0;
    // What the reference expects, for messages ("GameObject", "Transform", "Component").
    virtual const char* ExpectedKind() const = 0;
};

// An Asset<T> member seen through the visitor.
class AssetSlot {
  public:
    virtual ~AssetSlot() = default;
    virtual const char* Kind() const = 0;
    virtual const std::string& Name() const = 0;
    virtual std::shared_ptr<void> Get() const = 0;
    // Stores `asset` (which must be of this slot's kind) under `name`.
    virtual void Set(const std::string& name, std::shared_ptr<void> asset) = 0;
};

// A std::vector member seen through the visitor.
class ListSlot {
  public:
    virtual ~ListSlot() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t size) = 0;
    // Visits element `index` with a null key.
    virtual void VisitElement(size_t index, class FieldVisitor& visitor) = 0;
};

// A struct member that lists its own fields.
class StructSlot {
  public:
    virtual ~StructSlot() = default;
    virtual void VisitFields(class FieldVisitor& visitor) = 0;
};

class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;

    virtual void Visit(const char* key, bool& value) = 0;
    virtual void Visit(const char* key, int& value) = 0;
    virtual void Visit(const char* key, float& value) = 0;
    virtual void Visit(const char* key, std::string& value) = 0;
    virtual void Visit(const char* key, glm::vec2& value) = 0;
    virtual void Visit(const char* key, glm::vec3& value) = 0;
    virtual void Visit(const char* key, glm::vec4& value) = 0;
    virtual void Visit(const char* key, glm::quat& value) = 0;
    virtual void Visit(const char* key, Color& value) = 0;
    virtual void VisitEnum(const char* key, int& value, const EnumInfo& info) = 0;
    virtual void VisitRef(const char* key, RefSlot& ref) = 0;
    virtual void VisitAsset(const char* key, AssetSlot& asset) = 0;
    virtual void VisitList(const char* key, ListSlot& list) = 0;
    virtual void VisitStruct(const char* key, StructSlot& fields) = 0;
    virtual void VisitHandler(const char* key, Handler& handler) = 0;
    // Told right after a ranged field was visited, with its value now (each component of a
    // vector); only visitors that judge content need it.
    virtual void VisitRange(const char* key, const double* values, size_t count,
                            const FieldRange& range) {
        (void)key, (void)values, (void)count, (void)range;
    }

    // Visits one member; see the header comment for the supported types.
    template <class T>
    void Field(const char* key, T& value);
    // Visits a number or vector member that must lie in `range`.
    template <class T>
    void Field(const char* key, T& value, const FieldRange& range);
};
