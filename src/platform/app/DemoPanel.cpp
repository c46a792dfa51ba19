#include "platform/app/DemoPanel.h"

#include <glm/vec3.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

void DemoPanel::Fields(FieldVisitor& v) {
    v.Field("label", label);
    v.Field("sound", sound);
    v.Field("pulseScale", pulseScale);
    v.Field("pulseDuration", pulseDuration);
    v.Field("pressedPrefix", pressedPrefix);
    v.Field("presses", presses);
}

void DemoPanel::RegisterMethods(ComponentType& type) {
    type.Method("OnPress", &DemoPanel::OnPress);
}

void DemoPanel::OnPress() {
    ++presses;
    if (AudioSource* source = sound.Get()) {
        source->Play();
    }
    Text* text = label.Get();
    if (text == nullptr) {
        return;
    }
    text->SetText(pressedPrefix + std::to_string(presses));
    // A press during a pulse starts a fresh one from the resting size, so quick presses do not
    // make the label creep larger.
    Transform& transform = text->GetTransform();
    Tweens::Kill(transform);
    transform.SetLocalScale(glm::vec3(1.0f));
    Tweens::Scale(transform, pulseScale, pulseDuration * 0.5f)
        .SetLoops(2, LoopType::YOYO)
        .SetEase(Ease::OUT_QUAD);
}
