#pragma once
// Component types by registered name, for scene files, reports and button bindings.
// Each module registers its types once at start-up (RegisterPlatformComponents, and the game's
// own registration function); registering a type twice is harmless.
#include <string_view>
#include <vector>

#include "platform/core/ComponentType.h"

class ComponentRegistry {
  public:
    template <class T>
    static void Register() {
        Add(ComponentType::For<T>());
    }
    // The type registered under `name`, or null.
    static const ComponentType* Find(std::string_view name);
    static std::vector<const ComponentType*> All();

  private:
    static void Add(ComponentType& type);
};
