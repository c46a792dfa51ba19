#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"

void Canvas::Fields(FieldVisitor& v) {
    v.Field("referenceResolution", referenceResolution);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
    v.Field("sortOrder", sortOrder);
}

void Canvas::Awake() {
    // Making the system here is what gets layout, buttons and drawing going for this scene.
    GetScene().GetSystem<UiSystem>();
    // Its fades and moves run on tweens: their system is made with the scene, not by the first
    // tween of play.
    GetScene().GetSystem<TweenSystem>();
}

void Canvas::OnEnable() {
    GetScene().GetSystem<UiSystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
    // Only looks the system up: if it is already gone there is no list to leave, and disabling
    // must not create a new one.
    if (UiSystem* system = GetScene().FindSystem<UiSystem>()) {
        system->RemoveCanvas(*this);
    }
}

float Canvas::ScaleFactorFor(glm::vec2 window, glm::vec2 reference, float match) {
    // Written as a negated "all positive" test so that NaN, which fails every comparison, also
    // ends up here.
    if (!(window.x > 0.0f && window.y > 0.0f && reference.x > 0.0f && reference.y > 0.0f)) {
        return 1.0f;
    }
    // Blending the logarithms keeps a half-way match symmetric: a window twice as wide and half
    // as tall as the reference gets scale 1, not 1.25.
    const float t = std::clamp(std::isfinite(match) ? match : 0.0f, 0.0f, 1.0f);
    const float byWidth = std::log2(window.x / reference.x);
    const float byHeight = std::log2(window.y / reference.y);
    // With a 1080x1920 reference and a 540x1920 window the logarithms are -1 and 0: match 0 gives
    // 0.5, match 1 gives 1 and match 0.5 about 0.71.
    return std::exp2(byWidth + (byHeight - byWidth) * t);
}

float Canvas::ScaleFactor() const {
    return ScaleFactorFor(Input::ScreenSize(), referenceResolution, matchWidthOrHeight);
}

glm::vec2 Canvas::Size() const {
    return Input::ScreenSize() / ScaleFactor();
}

void Canvas::Apply() {
    const glm::vec2 window = Input::ScreenSize();
    const float scale = ScaleFactor();
    Transform& transform = GetTransform();
    glm::vec3 parentScale(1.0f);
    if (const Transform* parent = transform.Parent()) {
        parentScale = parent->LossyScale();
    }
    // Dividing by the parent's scale cancels it, leaving the canvas at the wanted world scale; a
    // parent scale near zero counts as 1 to avoid dividing by it.
    const auto safe = [](float s) { return std::abs(s) > 1e-12f ? s : 1.0f; };
    transform.SetLocalScale(
        {scale / safe(parentScale.x), scale / safe(parentScale.y), 1.0f / safe(parentScale.z)});
    transform.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform.SetPosition({window.x * 0.5f, window.y * 0.5f, 0.0f});
}
