#pragma once
// Small builders for the tests of the feedback pieces (HUD, tutorial, rewards, template
// features): UI elements under a canvas, a main camera, and object templates made in code.
#include <memory>
#include <string>

#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace feedback_test {

inline GameObject* CanvasRoot(Scene& scene, const char* name = "Canvas") {
    GameObject* canvas = scene.CreateObject(name);
    canvas->AddComponent<Canvas>();
    return canvas;
}

inline RectTransform* Rect(Scene& scene, const std::string& name, Transform* parent) {
    return scene.CreateObject(name, parent)->AddComponent<RectTransform>();
}

inline Text* Label(Scene& scene, const std::string& name, Transform* parent) {
    return Rect(scene, name, parent)->GetGameObject().AddComponent<Text>();
}

inline Image* Picture(Scene& scene, const std::string& name, Transform* parent) {
    return Rect(scene, name, parent)->GetGameObject().AddComponent<Image>();
}

// A rectangle stretched over its whole parent, so that anchors are fractions of the screen.
inline RectTransform* FullScreen(Scene& scene, const std::string& name, Transform* parent) {
    RectTransform* rect = Rect(scene, name, parent);
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    return rect;
}

// The camera the game converts world points with: at `position`, looking along +z.
inline Camera* MainCamera(Scene& scene, const glm::vec3& position = {0.0f, 0.0f, -10.0f}) {
    GameObject* eye = scene.CreateObject("Main Camera");
    eye->SetTag("MainCamera");
    eye->GetTransform().SetPosition(position);
    return eye->AddComponent<Camera>();
}

// An object template whose root is made by `build` in the template's holder scene.
template <class Build>
Asset<ObjectTemplate> MakeTemplate(const std::string& name, Build&& build) {
    auto made = std::make_shared<ObjectTemplate>(name);
    GameObject* root = made->Holder().CreateObject(name);
    build(*root);
    return {name, made};
}

}  // namespace feedback_test
