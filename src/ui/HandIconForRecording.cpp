/*
 * Places an icon on a world point and pulses it with a looping scale tween, until a hide kills the
 * tween and switches the icon's object off. Both paths dereference handIcon untested, so the scene
 * must set it.
 */
#include "ui/HandIconForRecording.h"

#include "platform/core/Fields.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace {
constexpr float kPulseScale = 2.25f;
constexpr float kPulseSeconds = 0.5f;
constexpr int kPulseLoops = 100;
}  // namespace

void HandIconForRecording::RegisterMethods(ComponentType& type) {
    type.Method("HideTouchHand", &HandIconForRecording::HideTouchHand);
}

void HandIconForRecording::Awake() {
    RegisterInstance();
}

void HandIconForRecording::OnDestroy() {
    ClearInstance();
}

void HandIconForRecording::Fields(FieldVisitor& v) {
    v.Field("handIcon", handIcon);
    v.Field("offset", offset);
}

void HandIconForRecording::ShowTouchHandRecording(const glm::vec3& pos) {
    RectTransform& icon = *handIcon;
    icon.GetGameObject().SetActive(true);
    icon.PlaceAtWorldPoint(pos, offset);
    // Each YOYO loop is one leg, so 100 loops of 0.5 s pulse for 50 s and end on the scale the
    // icon started from.
    UiTweens::Scale(icon, kPulseScale, kPulseSeconds).SetLoops(kPulseLoops, LoopType::YOYO);
}

void HandIconForRecording::HideTouchHand() {
    RectTransform& icon = *handIcon;
    Tweens::Kill(icon.GetGameObject());
    icon.GetGameObject().SetActive(false);
}
