#pragma once
// How the tutorial hand is animated; scene data names the values. The stored numbers are part of
// scene data; keep them as they are.
#include "platform/core/EnumInfo.h"

// SCALE: pulses from scale 2 toward 1.75, endlessly. MOVE_Y: down by 25 and back, 100 loops.
// MOVE_X: right by 5 and back, 100 loops. MOVE_ALONG_POSITIONS: the travelling hand visits the
// tutorial's world points while the tutorial hand stands still.
STAIRBLADE_ENUM(TWEEN_TYPE, SCALE = 0, MOVE_Y = 1, MOVE_X = 2, MOVE_ALONG_POSITIONS = 3)
