/*
 * Answers questions about a state from its clip or its player, with an empty name and zero times
 * standing in when there is no clip.
 */
#include "platform/anim/AnimationState.h"

#include "platform/anim/AnimationPlayer.h"
#include "platform/core/Fields.h"

const std::string& AnimationState::Name() const {
    // Static because a reference to it is returned and must outlive the call.
    static const std::string none;
    return clip ? clip->name : none;
}

float AnimationState::Length() const {
    return clip ? clip->length : 0.0f;
}

float AnimationState::NormalizedTime() const {
    const float length = Length();
    return length > 0.0f ? time / length : 0.0f;
}

GameObject& AnimationState::GetGameObject() const {
    return player_.GetGameObject();
}

void AnimationState::Fields(FieldVisitor& v) {
    v.Field("clip", clip);
    v.Field("speed", speed);
    v.Field("time", time);
    v.Field("weight", weight);
    v.Field("playing", playing);
    v.Field("fadeTarget", fadeTarget);
    v.Field("fadeRate", fadeRate);
}
