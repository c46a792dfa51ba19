#pragma once
// A ready-made object tree (an object template) that can be instantiated into any scene. The tree
// lives in a scene of its own that never runs, so its components get no lifecycle calls.
#include <memory>
#include <string>

#include "platform/core/Scene.h"

class ObjectTemplate {
  public:
    static constexpr const char* kAssetKind = "template";

    explicit ObjectTemplate(std::string name)
        : name_(std::move(name)), holder_(std::make_unique<Scene>(name_, /*simulated=*/false)) {}

    const std::string& Name() const { return name_; }
    // The scene that holds the tree while it is built; the first root is the template.
    Scene& Holder() { return *holder_; }
    // The template's root object (the first root of the holder), or null while empty.
    const GameObject* Root() const;

  private:
    std::string name_;
    std::unique_ptr<Scene> holder_;
};
