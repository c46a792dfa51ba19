#pragma once
// The centre popup ("HEADSHOT!", the cheers for broken targets): it grows from startScale to
// targetScale, then fades out. TweenText listens to the contact rules
// (PlayerCollider::OnTextPopup).
#include <string>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

class RectTransform;
class Text;

class TextUI : public Component, public Singleton<TextUI> {
    STAIRBLADE_COMPONENT(TextUI)
  public:
    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;

    // Shows `s` at startScale and full alpha, grows it to targetScale over tweenTime, then fades
    // it out over 0.5 s. A second call restarts scale and alpha and replaces the text; the earlier
    // call's tweens run on. The popup stays shown at alpha 0 afterwards.
    void TweenText(const std::string& s);

    Ref<RectTransform> text;
    Ref<Text> textLabel;
    glm::vec3 startScale{1.0f, 1.0f, 1.0f};
    glm::vec3 targetScale{2.5f, 2.5f, 2.5f};
    float tweenTime = 1.5f;
};
