#pragma once
// What the engine knows of one component class: its registered name, how to make an empty one,
// which per-frame callbacks it overrides (only those are visited each frame), and its methods that
// can be called by name (Invoke, and UI buttons bound as "Component.Method").
//
// Each component class names itself with STAIRBLADE_COMPONENT(ClassName) in its body. A class with
// by-name methods adds `static void RegisterMethods(ComponentType& type)` and calls
// type.Method("Name", &Class::Name) for each. A class that relies on a manager's single instance
// or on a sibling component adds `static void DeclareNeeds(ComponentType& type)` and calls
// type.NeedsInstance<UIManager>() or type.NeedsSibling<Rigidbody>(); scene loading and --check
// then refuse a scene without them, naming the object and what would fix it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Component;

// One thing a component type cannot run without.
struct ComponentNeed {
    enum class Kind { INSTANCE, SIBLING };
    // INSTANCE: a component of `typeName` somewhere in the same scene (a manager reached through
    // its static Instance); SIBLING: one on the same object.
    Kind kind = Kind::INSTANCE;
    std::string typeName;
    // What to do when it is missing, for the message ("add the template flow/Canvas").
    std::string fix;
};

class ComponentType {
  public:
    using Factory = std::unique_ptr<Component> (*)();
    using MethodCall = std::function<void(Component&)>;

    // The one descriptor of class T, made on first use.
    template <class T>
    static ComponentType& For();

    const std::string& Name() const { return name_; }
    std::unique_ptr<Component> Create() const { return factory_(); }
    bool HasUpdate() const { return hasUpdate_; }
    bool HasLateUpdate() const { return hasLateUpdate_; }

    // Makes `method` callable by `name` on components of this type.
    template <class T>
    void Method(std::string name, void (T::*method)()) {
        methods_[std::move(name)] = [method](Component& c) { (static_cast<T&>(c).*method)(); };
    }
    // The method registered under `name`, or null.
    const MethodCall* FindMethod(std::string_view name) const;

    // Declares that components of this type need a T in their scene (call from DeclareNeeds).
    template <class T>
    void NeedsInstance(std::string fix = {}) {
        needs_.push_back({ComponentNeed::Kind::INSTANCE, T::kTypeName, std::move(fix)});
    }
    // The same for a manager named by its registered type, for a component whose folder lies
    // below the manager's and so cannot include it.
    void NeedsInstance(std::string typeName, std::string fix) {
        needs_.push_back({ComponentNeed::Kind::INSTANCE, std::move(typeName), std::move(fix)});
    }
    // Declares that components of this type need a T on their own object.
    template <class T>
    void NeedsSibling(std::string fix = {}) {
        needs_.push_back({ComponentNeed::Kind::SIBLING, T::kTypeName, std::move(fix)});
    }
    // Everything declared, in declaration order.
    const std::vector<ComponentNeed>& Needs() const { return needs_; }

  private:
    ComponentType(std::string name, Factory factory, bool hasUpdate, bool hasLateUpdate)
        : name_(std::move(name)),
          factory_(factory),
          hasUpdate_(hasUpdate),
          hasLateUpdate_(hasLateUpdate) {}

    std::string name_;
    Factory factory_;
    bool hasUpdate_;
    bool hasLateUpdate_;
    std::unordered_map<std::string, MethodCall> methods_;
    std::vector<ComponentNeed> needs_;
};

#define STAIRBLADE_COMPONENT(ClassName)                  \
  public:                                                \
    static constexpr const char* kTypeName = #ClassName; \
    const ComponentType& Type() const override {         \
        return ComponentType::For<ClassName>();          \
    }                                                    \
                                                         \
  private:

template <class T>
ComponentType& ComponentType::For() {
    static ComponentType* type = [] {
        constexpr bool overridesUpdate =
            !std::is_same_v<decltype(&T::Update), void (Component::*)(float)>;
        constexpr bool overridesLateUpdate =
            !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)(float)>;
        auto* made = new ComponentType(
            T::kTypeName, []() -> std::unique_ptr<Component> { return std::make_unique<T>(); },
            overridesUpdate, overridesLateUpdate);
        if constexpr (requires(ComponentType & t) { T::RegisterMethods(t); }) {
            T::RegisterMethods(*made);
        }
        if constexpr (requires(ComponentType & t) { T::DeclareNeeds(t); }) {
            T::DeclareNeeds(*made);
        }
        return made;
    }();
    return *type;
}
