#pragma once
// Tweens of UI elements on top of the tween module, for the screens' animations: anchored-position
// and anchor moves, sizes, text and image colours and fades, image fills, and uniform scales.
#include <glm/vec2.hpp>

#include "platform/core/Color.h"
#include "platform/tween/Tween.h"

class Image;
class RectTransform;
class Text;

// Each returns the tween's handle (set ease, loops, completion on it); each tween belongs to the
// component it moves, so Tweens::Kill on that component, or on its game object, stops it.
class UiTweens {
  public:
    // anchoredPosition to `end` over `duration` seconds; `snapping` rounds to whole units.
    static Tween AnchorPos(RectTransform& target, glm::vec2 end, float duration,
                           bool snapping = false);
    // One axis of anchoredPosition; the other is left to whatever else moves it.
    static Tween AnchorPosX(RectTransform& target, float end, float duration,
                            bool snapping = false);
    static Tween AnchorPosY(RectTransform& target, float end, float duration,
                            bool snapping = false);
    // The minimum or the maximum anchor to `end` (fractions of the parent's rectangle).
    static Tween AnchorMin(RectTransform& target, glm::vec2 end, float duration,
                           bool snapping = false);
    static Tween AnchorMax(RectTransform& target, glm::vec2 end, float duration,
                           bool snapping = false);
    static Tween SizeDelta(RectTransform& target, glm::vec2 end, float duration);
    // Uniform local scale of the element's Transform (Tweens::Scale).
    static Tween Scale(RectTransform& target, float end, float duration);

    // The label's whole colour, or its alpha alone (red, green and blue stay free).
    static Tween Color(Text& target, const ::Color& end, float duration);
    static Tween Fade(Text& target, float alpha, float duration);
    // The image's whole colour, its alpha alone, or its fill amount (held to 0..1).
    static Tween Color(Image& target, const ::Color& end, float duration);
    static Tween Fade(Image& target, float alpha, float duration);
    static Tween Fill(Image& target, float end, float duration);
};
