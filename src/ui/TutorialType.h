#pragma once
// The tutorial step: its value indexes every per-step list of TutorialData. The stored numbers are
// part of scene data; keep them as they are.
#include "platform/core/EnumInfo.h"

// ONE: the resting prompt (asked for every frame while the blade rests). TWO: the spinning prompt
// (asked for when a spin starts). THREE: a third prompt that only the stepping operations show.
STAIRBLADE_ENUM(TUTORIAL_TYPE, ONE = 0, TWO = 1, THREE = 2)
