/*
 * Keeps a canvas label looking as if painted on a 3D goal block. SetUp fills in the block's
 * colour, text and value once, after the block object has been given its height. From then on
 * LateUpdate projects the block's front face through the main camera every frame and rewrites the
 * label's anchors and scale, so neither is worth setting elsewhere.
 */
#include "level/GoalMultipleBlock.h"

#include <cmath>
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/FloatText.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
// "x" and the shortest text that reads back as `value` ("x2", "x1.5"), whatever the locale.
std::string MultiplierText(float value) {
    return "x" + FloatText::Shortest(value);
}
}  // namespace

void GoalMultipleBlock::Fields(FieldVisitor& v) {
    v.Field("canvas", canvas);
    v.Field("meshRenderer", meshRenderer);
    v.Field("multipleText", multipleText);
    v.Field("multipleValue", multipleValue);
    v.Field("outlineHighlight", outlineHighlight);
    v.Field("labelHeightOfWidth", labelHeightOfWidth);
}

void GoalMultipleBlock::LateUpdate(float dt) {
    (void)dt;
    Text* label = multipleText.Get();
    RectTransform* rect = label != nullptr ? label->GetComponent<RectTransform>() : nullptr;
    const Camera* camera = Camera::MainOf(GetScene());
    const Canvas* screen = rect != nullptr ? rect->GetCanvas() : nullptr;
    // A missing label leaves rect and then screen null, so the test stops before it reads
    // label->fontSize. The font size must be above 0 because the scale below divides by it.
    if (camera == nullptr || screen == nullptr || !meshRenderer || label->fontSize <= 0.0f) {
        return;
    }
    const Transform& block = meshRenderer->GetTransform();
    const glm::vec3 frontFace = block.TransformPoint({0.0f, 0.0f, -0.5f});
    const glm::vec3 viewport = camera->WorldToViewportPoint(frontFace);
    Transform& labelTransform = label->GetTransform();
    // Off screen (or behind the camera) the label would still be drawn at its projected point.
    constexpr float kMargin = 0.25f;
    const bool onScreen = viewport.z > camera->nearClip && viewport.x > -kMargin &&
                          viewport.x < 1.0f + kMargin && viewport.y > -kMargin &&
                          viewport.y < 1.0f + kMargin;
    if (!onScreen) {
        // Zero scale hides the label without deactivating it; the next frame on screen sets a real
        // scale again.
        labelTransform.SetLocalScale(glm::vec3(0.0f));
        return;
    }
    rect->SetAnchors({viewport.x, viewport.y}, {viewport.x, viewport.y});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    // The world height the screen spans at the label's depth sets how many canvas units one
    // world unit there takes.
    const float screenWorldHeight =
        2.0f * viewport.z * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    const float letterWorldHeight = labelHeightOfWidth * block.LossyScale().x;
    // With a 60 degree view, depth 10, block width 2, canvas height 1920 and font size 100:
    // letters of 0.9 over a span of 11.55 give a scale of about 1.5.
    const float scale = letterWorldHeight / screenWorldHeight * screen->Size().y / label->fontSize;
    labelTransform.SetLocalScale({scale, scale, 1.0f});
}

void GoalMultipleBlock::SetUp(float scale, Color c, float value) {
    Transform& holder = canvas->GetTransform();
    const glm::vec3 held = holder.LocalScale();
    // The holder sits inside the stretched block: height 4 times 0.25 gives 1 again.
    holder.SetLocalScale({held.x, 1.0f / scale, held.z});
    meshRenderer->SetColor("_Color", c);
    multipleText->SetText(MultiplierText(value));
    multipleValue = value;
}

void GoalMultipleBlock::OnGoal() {
    outlineHighlight->SetOn(true);
}
