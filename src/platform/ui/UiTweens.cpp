/*
 * Each method turns a change of one UI property into a tween and returns its handle. Most give
 * Tweens::To the component, a getter, a setter, an end value and a duration; the uniform scale
 * goes through Tweens::Scale instead. No state is kept here, so two tweens on one component clash
 * just where their setters write the same value.
 */
#include "platform/ui/UiTweens.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// The getters and setters capture the component by pointer: the tween stops on its own once the
// component is destroyed, before they could be called again.

Tween UiTweens::AnchorPos(RectTransform& target, glm::vec2 end, float duration, bool snapping) {
    RectTransform* rect = &target;
    return Tweens::To(
               target, [rect] { return rect->AnchoredPosition(); },
               [rect](const glm::vec2& v) { rect->SetAnchoredPosition(v); }, end, duration)
        .SetSnapping(snapping);
}

Tween UiTweens::AnchorPosX(RectTransform& target, float end, float duration, bool snapping) {
    RectTransform* rect = &target;
    return Tweens::To(
               target, [rect] { return rect->AnchoredPosition().x; },
               [rect](float x) {
                   // y is read afresh on each step, not remembered from the start, so an
                   // AnchorPosY tween can run on the same element: once that one has moved y from
                   // 40 to 44, this writes {x, 44}.
                   rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
               },
               end, duration)
        .SetSnapping(snapping);
}

Tween UiTweens::AnchorPosY(RectTransform& target, float end, float duration, bool snapping) {
    RectTransform* rect = &target;
    return Tweens::To(
               target, [rect] { return rect->AnchoredPosition().y; },
               [rect](float y) {
                   rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
               },
               end, duration)
        .SetSnapping(snapping);
}

// Anchors are fractions, so with snapping on, a move from 0 to 1 jumps between whole values
// instead of gliding.
Tween UiTweens::AnchorMin(RectTransform& target, glm::vec2 end, float duration, bool snapping) {
    RectTransform* rect = &target;
    return Tweens::To(
               target, [rect] { return rect->AnchorMin(); },
               [rect](const glm::vec2& v) { rect->SetAnchorMin(v); }, end, duration)
        .SetSnapping(snapping);
}

Tween UiTweens::AnchorMax(RectTransform& target, glm::vec2 end, float duration, bool snapping) {
    RectTransform* rect = &target;
    return Tweens::To(
               target, [rect] { return rect->AnchorMax(); },
               [rect](const glm::vec2& v) { rect->SetAnchorMax(v); }, end, duration)
        .SetSnapping(snapping);
}

Tween UiTweens::SizeDelta(RectTransform& target, glm::vec2 end, float duration) {
    RectTransform* rect = &target;
    return Tweens::To(
        target, [rect] { return rect->SizeDelta(); },
        [rect](const glm::vec2& v) { rect->SetSizeDelta(v); }, end, duration);
}

// The element's Transform, not its RectTransform, is what gets passed on as the thing to scale.
Tween UiTweens::Scale(RectTransform& target, float end, float duration) {
    return Tweens::Scale(target.GetTransform(), end, duration);
}

// Inside the class, Color names these overloads, so the type has to be written ::Color.
Tween UiTweens::Color(Text& target, const ::Color& end, float duration) {
    Text* text = &target;
    return Tweens::To(
        target, [text] { return text->color; }, [text](const ::Color& c) { text->color = c; }, end,
        duration);
}

// Writes alpha alone, yet a Color tween on the same text writes alpha too, so running both at once
// makes them overwrite each other.
Tween UiTweens::Fade(Text& target, float alpha, float duration) {
    Text* text = &target;
    return Tweens::To(
        target, [text] { return text->color.a; }, [text](float a) { text->color.a = a; }, alpha,
        duration);
}

Tween UiTweens::Color(Image& target, const ::Color& end, float duration) {
    Image* image = &target;
    return Tweens::To(
        target, [image] { return image->color; }, [image](const ::Color& c) { image->color = c; },
        end, duration);
}

Tween UiTweens::Fade(Image& target, float alpha, float duration) {
    Image* image = &target;
    return Tweens::To(
        target, [image] { return image->color.a; }, [image](float a) { image->color.a = a; }, alpha,
        duration);
}

// Steps go through SetFillAmount, unlike the colours, which are plain fields.
Tween UiTweens::Fill(Image& target, float end, float duration) {
    Image* image = &target;
    return Tweens::To(
        target, [image] { return image->FillAmount(); },
        [image](float f) { image->SetFillAmount(f); }, end, duration);
}
