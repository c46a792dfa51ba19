#include "ui/UIScoreText.h"

#include "platform/core/Fields.h"
#include "platform/core/Random.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

void UIScoreText::DeclareNeeds(ComponentType& type) {
    type.NeedsSibling<RectTransform>("give the score text a RectTransform");
}

void UIScoreText::Fields(FieldVisitor& v) {
    v.Field("minDuration", minDuration);
    v.Field("maxDuration", maxDuration);
    v.Field("valueText", valueText);
    v.Field("textRect", textRect);
    v.Field("isFaded", isFaded);
}

void UIScoreText::SetUp(const glm::vec3& pos, int t, float scale,
                        const std::string& prependString) {
    textRect = GetComponent<RectTransform>();
    isFaded = false;
    Text& label = *valueText;
    // Written into the label's own string, which keeps its room from one popup to the next.
    label.SetText(prependString);
    label.text += std::to_string(t);
    // Pinned to where the hit was seen; the text does not follow the camera afterwards.
    textRect->PlaceAtWorldPoint(pos);
    const float growSeconds = Random::Range(minDuration, maxDuration);
    Ref<UIScoreText> self(this);
    Tweens::Scale(label.GetTransform(), glm::vec3(scale), growSeconds).OnComplete([self] {
        if (!self || !self->valueText) {
            return;
        }
        Text& fading = *self->valueText;
        const float fadeSeconds = Random::Range(self->minDuration, self->maxDuration);
        Color clear = fading.color;
        clear.a = 0.0f;
        UiTweens::Color(fading, clear, fadeSeconds).OnComplete([self] {
            if (self) {
                self->isFaded = true;
            }
        });
    });
}
