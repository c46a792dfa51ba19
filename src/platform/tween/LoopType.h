#pragma once
// How a looping tween starts each loop after the first. Scene data names them (tutorial steps).
#include "platform/core/EnumInfo.h"

// RESTART: each loop starts again from the start value.
// YOYO: loops alternate forward and backward (a loop count of 2 goes there and back).
// INCREMENTAL: each loop continues from where the last one ended, by the same change.
STAIRBLADE_ENUM(LoopType, RESTART, YOYO, INCREMENTAL)
