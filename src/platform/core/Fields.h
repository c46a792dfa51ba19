/*
 * Sorts a field by its C++ type at compile time and hands it to the matching virtual call of
 * FieldVisitor. References, assets, lists and structs are first wrapped in a slot, a small object
 * on the stack that holds a reference to the field, so a visitor can read or change it without
 * knowing its type. Lists and structs lead back into Field for their contents, which is how nested
 * data gets walked. A slot must not be kept after the visit call it was made for.
 */
#pragma once
// The type dispatch of FieldVisitor::Field: include this where components list their fields.
#include <type_traits>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace field_detail {

// The general case has no Target, so Target can be named only in a branch that has already tested
// value. The asset and vector traits below work the same way.
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsAsset : std::false_type {};
template <class T>
struct IsAsset<Asset<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T>
class RefSlotFor final : public RefSlot {
  public:
    explicit RefSlotFor(Ref<T>& ref) : ref_(ref) {}

    GameObject* TargetObject() const override {
        T* target = ref_.Get();
        if (target == nullptr) {
            return nullptr;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            return target;
        } else {
            return &target->GetGameObject();
        }
    }
    // Null means either an empty reference or a T that is no Component, such as GameObject;
    // TargetObject still gives the object in the second case.
    Component* TargetComponent() const override {
        if constexpr (std::is_base_of_v<Component, T>) {
            return ref_.Get();
        } else {
            return nullptr;
        }
    }
    // Points the reference at `object`, or at something on it. A null object clears the reference
    // and counts as success; on false the old target stays in place.
    bool Bind(GameObject* object, std::string_view componentType) override {
        if (object == nullptr) {
            ref_ = nullptr;
            return true;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            ref_ = object;
        } else if constexpr (std::is_same_v<T, Transform>) {
            ref_ = &object->GetTransform();
        } else {
            // Without a type name the first component of type T wins. With one, the lookup goes by
            // name and the cast then refuses a component that is not a T, so a wrong name cannot
            // bind a wrong type.
            T* found = componentType.empty()
                           ? object->GetComponent<T>()
                           : dynamic_cast<T*>(object->GetComponentByTypeName(componentType));
            if (found == nullptr) {
                return false;
            }
            ref_ = found;
        }
        return true;
    }
    const char* ExpectedKind() const override {
        if constexpr (std::is_same_v<T, GameObject>) {
            return "GameObject";
        } else if constexpr (std::is_same_v<T, Transform>) {
            return "Transform";
        } else if constexpr (requires { T::kTypeName; }) {
            return T::kTypeName;
        } else {
            return "Component";
        }
    }

  private:
    Ref<T>& ref_;
};

template <class T>
class AssetSlotFor final : public AssetSlot {
  public:
    explicit AssetSlotFor(Asset<T>& asset) : asset_(asset) {}
    const char* Kind() const override { return T::kAssetKind; }
    const std::string& Name() const override { return asset_.name; }
    std::shared_ptr<void> Get() const override {
        // A shared_ptr<void> cannot point to const data, so the const of an asset type such as
        // `const Mesh` is taken off here; Set puts it back.
        return std::const_pointer_cast<std::remove_const_t<T>>(asset_.ptr);
    }
    void Set(const std::string& name, std::shared_ptr<void> asset) override {
        asset_.name = name;
        // The cast back from void is unchecked: `asset` must be null or hold the type that Get
        // hands out for this T.
        asset_.ptr = std::static_pointer_cast<T>(std::move(asset));
    }

  private:
    Asset<T>& asset_;
};

template <class V>
class ListSlotFor final : public ListSlot {
  public:
    explicit ListSlotFor(V& list) : list_(list) {}
    size_t Size() const override { return list_.size(); }
    void Resize(size_t size) override { list_.resize(size); }
    void VisitElement(size_t index, FieldVisitor& visitor) override;

  private:
    V& list_;
};

template <class T>
class StructSlotFor final : public StructSlot {
  public:
    explicit StructSlotFor(T& value) : value_(value) {}
    void VisitFields(FieldVisitor& visitor) override { value_.Fields(visitor); }

  private:
    T& value_;
};

}  // namespace field_detail

template <class T>
void FieldVisitor::Field(const char* key, T& value) {
    using namespace field_detail;
    // The visitor sees an enum as an int, and the number is written back afterwards so that a
    // visitor that loads can change it.
    if constexpr (std::is_enum_v<T>) {
        int number = static_cast<int>(value);
        VisitEnum(key, number, EnumInfoOf(T{}));
        value = static_cast<T>(number);
    } else if constexpr (IsRef<T>::value) {
        RefSlotFor<typename IsRef<T>::Target> slot(value);
        VisitRef(key, slot);
    } else if constexpr (IsAsset<T>::value) {
        AssetSlotFor<typename IsAsset<T>::Target> slot(value);
        VisitAsset(key, slot);
    } else if constexpr (IsVector<T>::value) {
        // The elements of std::vector<bool> are proxies, not bools, so VisitElement could not pass
        // one on as a T&.
        static_assert(!std::is_same_v<typename IsVector<T>::Element, bool>,
                      "use std::vector<int> for a list of flags");
        ListSlotFor<T> slot(value);
        VisitList(key, slot);
    } else if constexpr (std::is_same_v<T, Handler>) {
        // Handler is tested before the check for a Fields method, so it keeps its own visit
        // whatever members it has.
        VisitHandler(key, value);
    } else if constexpr (requires(FieldVisitor & v) { value.Fields(v); }) {
        StructSlotFor<T> slot(value);
        VisitStruct(key, slot);
    } else {
        // What is left must match one of the visitor's Visit overloads, or the field does not
        // compile.
        Visit(key, value);
    }
}

template <class V>
void field_detail::ListSlotFor<V>::VisitElement(size_t index, FieldVisitor& visitor) {
    // An element has no key of its own, hence the null. It goes through the full dispatch, so
    // lists of structs, references or further lists work too.
    visitor.Field(nullptr, list_[index]);
}

template <class T>
void FieldVisitor::Field(const char* key, T& value, const FieldRange& range) {
    // The value is visited before its range, so VisitRange gets the number as the visitor left it,
    // for example just loaded, and not the one from before.
    Field(key, value);
    if constexpr (std::is_arithmetic_v<T>) {
        const double number = static_cast<double>(value);
        VisitRange(key, &number, 1, range);
    } else {
        static_assert(std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3>,
                      "a range applies to numbers and 2- or 3-vectors");
        double components[3] = {};
        for (int i = 0; i < T::length(); ++i) {
            components[i] = static_cast<double>(value[i]);
        }
        // The length goes along because a vec2 fills two of the three components; the third stays
        // 0 and is not part of the value.
        VisitRange(key, components, static_cast<size_t>(T::length()), range);
    }
}
