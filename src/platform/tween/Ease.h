#pragma once
// Easing curves for tweens: how the fraction of a tween's value follows the fraction of its time.
// Scene data names them (tutorial hands, effects), so they are written by name.
#include "platform/core/EnumInfo.h"

STAIRBLADE_ENUM(Ease, LINEAR, IN_SINE, OUT_SINE, IN_OUT_SINE, IN_QUAD, OUT_QUAD, IN_OUT_QUAD,
                IN_CUBIC, OUT_CUBIC, IN_OUT_CUBIC, IN_QUART, OUT_QUART, IN_OUT_QUART, IN_EXPO,
                OUT_EXPO, IN_OUT_EXPO, IN_BACK, OUT_BACK, IN_OUT_BACK, IN_ELASTIC, OUT_ELASTIC,
                IN_OUT_ELASTIC, IN_BOUNCE, OUT_BOUNCE, IN_OUT_BOUNCE)

// The ease a tween gets when none is set.
inline constexpr Ease kDefaultEase = Ease::OUT_QUAD;

// Eased fraction of `t` in 0..1. Every curve gives 0 at 0 and 1 at 1; Back and Elastic leave
// 0..1 in between (overshoot), the others stay inside it.
float ApplyEase(Ease ease, float t);
