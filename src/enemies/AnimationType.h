#pragma once
// The clips every character can play. Each value is also the index of its clip in the level's
// shared clip table (AnimationsManager::characterAnimations), so the order is content: keep it.
#include "platform/core/EnumInfo.h"

STAIRBLADE_ENUM(ANIMATION_TYPE, IDLE = 0, SCARED = 1, POINT_GUN = 2, HURT = 3, FALL_BACK = 4,
                CLAP = 5, GIVE_CPR = 6, RECEIVE_CPR = 7, RUN = 8, SIT = 9, WAVE = 10, AIM_IDLE = 11,
                JUMP = 12, JOG = 13, TALK1 = 14, TALK2 = 15, TALK3 = 16, TALK4 = 17, TALK5 = 18,
                INSULT = 19, STRONG_GESTURE = 20, TAUNT1 = 21, TAUNT2 = 22, TAUNT3 = 23, PAIN = 24,
                JOYFUL_JUMP = 25)

// How many values ANIMATION_TYPE has: the length a complete clip table needs.
inline constexpr int kAnimationTypeCount = 26;
