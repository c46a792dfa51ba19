#include "ui/TextUI.h"

#include "platform/core/Fields.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "player/PlayerCollider.h"

namespace {
constexpr float kFadeSeconds = 0.5f;
}  // namespace

void TextUI::Awake() {
    RegisterInstance();
    PlayerCollider::OnTextPopup.Subscribe(this, &TextUI::TweenText);
}

void TextUI::OnDestroy() {
    PlayerCollider::OnTextPopup.Unsubscribe(this, &TextUI::TweenText);
    ClearInstance();
}

void TextUI::Fields(FieldVisitor& v) {
    v.Field("text", text);
    v.Field("textLabel", textLabel);
    v.Field("startScale", startScale);
    v.Field("targetScale", targetScale);
    v.Field("tweenTime", tweenTime);
}

void TextUI::TweenText(const std::string& s) {
    RectTransform& rect = *text;
    rect.GetGameObject().SetActive(true);
    rect.GetTransform().SetLocalScale(startScale);
    Text& label = *textLabel;
    label.SetAlpha(1.0f);
    label.SetText(s);
    // Earlier popups keep their tweens: a popup shown while another still grows restarts the
    // look, and the earlier fade still begins when its own growth ends.
    Ref<Text> fading(&label);
    Tweens::Scale(rect.GetTransform(), targetScale, tweenTime).OnComplete([fading] {
        if (fading) {
            UiTweens::Fade(*fading, 0.0f, kFadeSeconds);
        }
    });
}
