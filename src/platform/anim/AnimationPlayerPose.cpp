// AnimationPlayer's posing: finding a clip's bones (once, when it is first played or prepared)
// and writing the blended pose of the playing states into them. The rest of the class, playing
// and fading states on game time, is in AnimationPlayer.cpp.
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/AnimationPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

// Makes one slot per track, in track order, with -1 for a bone that was not found. ApplyPose walks
// tracks and slots by the same index, so missing bones must keep their place.
void AnimationPlayer::Bind(AnimationState& state) {
    state.boneSlots_.clear();
    // Recorded even when bones are missing, so that the error below is logged once per binding and
    // not on every frame.
    state.boundClip_ = state.clip.Get();
    if (!state.clip) {
        return;
    }
    std::string missing;
    state.boneSlots_.reserve(state.clip->tracks.size());
    for (const AnimationClip::Track& track : state.clip->tracks) {
        const int slot = BoneSlot(track.bone);
        if (slot < 0) {
            missing += (missing.empty() ? "\"" : ", \"") + track.bone + "\"";
        }
        state.boneSlots_.push_back(slot);
    }
    if (!missing.empty()) {
        Log::Error("AnimationPlayer on \"" + GetGameObject().Path() + "\": clip \"" + state.Name() +
                   "\" animates " + missing +
                   ", not found under this object; those tracks are skipped");
    }
}

// Used when a clip really needs the bone, whereas Prepare calls FindBone directly and so leaves
// the rest pose open.
int AnimationPlayer::BoneSlot(const std::string& boneName) {
    const int slot = FindBone(boneName);
    if (slot >= 0 && !bones_[static_cast<size_t>(slot)].rested) {
        // Found ahead: its rest pose is the one it has now, when a clip first needs it.
        Bone& bone = bones_[static_cast<size_t>(slot)];
        bone.rested = true;
        bone.restRotation = bone.transform->LocalRotation();
        bone.restPosition = bone.transform->LocalPosition();
        bone.fadeFromRotation = bone.restRotation;
        bone.fadeFromPosition = bone.restPosition;
    }
    return slot;
}

int AnimationPlayer::FindBone(const std::string& boneName) {
    for (size_t i = 0; i < bones_.size(); ++i) {
        const Transform* transform = bones_[i].transform.Get();
        // Entries whose transform is gone are skipped but not erased, since erasing would shift
        // the indices held in the states' slots. If a new object has that name, it gets an entry
        // of its own.
        if (transform != nullptr && transform->GetGameObject().Name() == boneName) {
            return static_cast<int>(i);
        }
    }
    Transform* found = GetTransform().FindDeep(boneName);
    if (found == nullptr) {
        return -1;
    }
    // This may reallocate bones_, so no reference to a Bone may be held across a call; that is why
    // slots are indices.
    Bone& bone = bones_.emplace_back();
    bone.transform = found;
    bone.restRotation = found->LocalRotation();
    bone.restPosition = found->LocalPosition();
    bone.fadeFromRotation = bone.restRotation;
    bone.fadeFromPosition = bone.restPosition;
    return static_cast<int>(bones_.size() - 1);
}

void AnimationPlayer::ApplyPose() {
    // Resetting the weights is enough: at weight 0 the first state to reach a bone overwrites the
    // old rotation or position.
    for (Bone& bone : bones_) {
        bone.rotationWeight = 0.0f;
        bone.positionWeight = 0.0f;
    }
    for (const auto& state : states_) {
        if (!state->playing || state->weight <= 0.0f || !state->clip) {
            continue;
        }
        // Catches states whose clip was changed or whose binding was dropped by Rebind. Bones
        // added here start with zero weights, so they can join a pass already under way.
        if (state->boundClip_ != state->clip.Get()) {
            Bind(*state);
        }
        const float weight = state->weight;
        const auto& tracks = state->clip->tracks;
        for (size_t i = 0; i < tracks.size(); ++i) {
            const int slot = state->boneSlots_[i];
            if (slot < 0) {
                continue;
            }
            Bone& bone = bones_[static_cast<size_t>(slot)];
            const AnimationClip::Track& track = tracks[i];
            // Each state joins the running blend with its share of the weight so far, which makes
            // the result the weighted average whatever the order of the states.
            if (track.animatesRotation) {
                const glm::quat sampled = track.SampleRotation(state->time);
                bone.rotation = bone.rotationWeight <= 0.0f
                                    ? sampled
                                    : glm::slerp(bone.rotation, sampled,
                                                 weight / (bone.rotationWeight + weight));
                bone.rotationWeight += weight;
            }
            if (track.animatesPosition) {
                const glm::vec3 sampled = track.SamplePosition(state->time);
                // With weights 0.5, 0.25 and 0.25 the first sample is taken whole, the second
                // joins by 0.25 / 0.75 and the third by 0.25 / 1, which leaves shares of 0.5, 0.25
                // and 0.25.
                bone.position =
                    bone.positionWeight <= 0.0f
                        ? sampled
                        : glm::mix(bone.position, sampled, weight / (bone.positionWeight + weight));
                bone.positionWeight += weight;
            }
        }
    }
    for (Bone& bone : bones_) {
        Transform* transform = bone.transform.Get();
        if (transform == nullptr) {
            continue;
        }
        // A bone that no playing state animates is not written, so it keeps its present pose.
        // Rotation and position are weighed separately, so a track with rotation alone leaves the
        // position untouched.
        if (bone.rotationWeight > 0.0f) {
            const glm::quat& base = fadingFromSnapshot_ ? bone.fadeFromRotation : bone.restRotation;
            // The base fills whatever the weights leave short of 1: at a total of 0.25 the bone is
            // a quarter of the way from base to clip. At 1 or more the blend is already an average
            // and is used as it is.
            transform->SetLocalRotation(bone.rotationWeight >= 1.0f
                                            ? bone.rotation
                                            : glm::slerp(base, bone.rotation, bone.rotationWeight));
        }
        if (bone.positionWeight > 0.0f) {
            const glm::vec3& base = fadingFromSnapshot_ ? bone.fadeFromPosition : bone.restPosition;
            transform->SetLocalPosition(bone.positionWeight >= 1.0f
                                            ? bone.position
                                            : glm::mix(base, bone.position, bone.positionWeight));
        }
    }
}
