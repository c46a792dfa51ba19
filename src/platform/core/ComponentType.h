#pragma once
// What the engine knows of one component class: its registered name, how to make an empty one,
// which per-frame callbacks it overrides (only those are visited each frame), and its methods that
// can be called by name (Invoke, and UI buttons bound as "Component.Method").
//
// Each component class names itself with STAIRBLADE_COMPONENT(ClassName) in its body. A class with
// by-name methods adds `static void RegisterMethods(ComponentType& type)` and calls
// type.Method("Name", &Class::Name) for each.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

class Component;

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
        return made;
    }();
    return *type;
}
