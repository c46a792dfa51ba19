/*
 * Turns requests to play, fade and stop clips into changes on per-clip states, and moves those
 * states on each frame. A request by name or by asset is resolved to one state, which StartFade
 * then starts while it halts the others or sets them fading out. LateUpdate advances the states,
 * writes the pose, and only then marks finished clips as stopped, so that an end pose reaches the
 * bones. Clips made ready ahead wait in prepared_ and move into states_ when first asked for.
 */
#include "platform/anim/AnimationPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace {

// A clip reaches its end once its time is within rounding of it, so that a one-second clip at
// 1/60 s frames ends on exactly the 60th frame (as timed routines do).
constexpr float kEndEpsilon = 1e-5f;

// The clip's own name, or the asset's when the clip carries none (clips built in code).
const std::string& ClipName(const Asset<AnimationClip>& asset) {
    // The asset is dereferenced here, so it must not be empty; callers test it first. The result
    // is a reference into the asset or its clip and must not outlive them.
    return asset->name.empty() ? asset.name : asset->name;
}

// The states of a player seen as a list field, so that copies and reports see them too.
class StateListSlot final : public ListSlot {
  public:
    StateListSlot(AnimationPlayer& player, std::vector<std::unique_ptr<AnimationState>>& states)
        : player_(player), states_(states) {}
    size_t Size() const override { return states_.size(); }
    // Growing adds states without a clip and shrinking destroys the last ones. The states are held
    // by pointer, so those that remain keep their address.
    void Resize(size_t size) override {
        while (states_.size() > size) {
            states_.pop_back();
        }
        while (states_.size() < size) {
            states_.push_back(std::make_unique<AnimationState>(player_));
        }
    }
    void VisitElement(size_t index, FieldVisitor& visitor) override {
        visitor.Field(nullptr, *states_[index]);
    }

  private:
    AnimationPlayer& player_;
    std::vector<std::unique_ptr<AnimationState>>& states_;
};

// The weight is left as it is, because StartFade sets it again when it starts a state that is not
// playing.
void Halt(AnimationState& state) {
    state.playing = false;
    state.time = 0.0f;
    state.fadeRate = 0.0f;
    state.fadeTarget = 1.0f;
}

// Where a state starts: the beginning, or the end when it plays backwards.
float StartTime(const AnimationState& state) {
    // At speed -1 a 2 second clip starts at 2 and runs down to 0. Started at 0, one that does not
    // loop would be over on its first frame.
    return state.speed < 0.0f ? state.Length() : 0.0f;
}

}  // namespace

AnimationState* AnimationPlayer::Play(std::string_view clipName) {
    return StartFade(GetState(clipName), 0.0f);
}

AnimationState* AnimationPlayer::Play(const Asset<AnimationClip>& clipAsset) {
    return StartFade(AddClip(clipAsset), 0.0f);
}

AnimationState* AnimationPlayer::CrossFade(std::string_view clipName, float fadeLength) {
    return StartFade(GetState(clipName), fadeLength);
}

AnimationState* AnimationPlayer::CrossFade(const Asset<AnimationClip>& clipAsset,
                                           float fadeLength) {
    return StartFade(AddClip(clipAsset), fadeLength);
}

AnimationState* AnimationPlayer::StartFade(AnimationState* state, float fadeLength) {
    if (state == nullptr) {
        return nullptr;
    }
    // Binding can add bones to bones_ and take their rest pose, so it comes before the snapshot
    // below and before this clip has moved anything.
    if (state->boundClip_ != state->clip.Get()) {
        Bind(*state);
    }
    const bool fade = fadeLength > 0.0f;
    fadingFromSnapshot_ = fade;
    if (fade) {
        // Bones that the fading-out clips leave short of full weight blend from where they are
        // now, not from the rest pose, so the fade starts without a jump.
        for (Bone& bone : bones_) {
            if (Transform* transform = bone.transform.Get()) {
                bone.fadeFromRotation = transform->LocalRotation();
                bone.fadeFromPosition = transform->LocalPosition();
            }
        }
    }
    for (const auto& other : states_) {
        if (other.get() == state || !other->playing) {
            continue;
        }
        // Each state's rate is scaled to its own weight, so that all of them reach 0 together: a
        // weight of 0.5 over 0.25 seconds falls by 2 per second. A weight of 0 would give a rate
        // of 0, a fade that never ends, so such a state is halted at once.
        if (fade && other->weight > 0.0f) {
            other->fadeTarget = 0.0f;
            other->fadeRate = other->weight / fadeLength;
        } else {
            Halt(*other);
        }
    }
    // A state already playing keeps its time and weight. Its fade goes on from there at the full
    // rate, so from weight 0.5 a 1 second fade is done after half a second.
    if (!state->playing) {
        state->playing = true;
        state->time = StartTime(*state);
        state->weight = fade ? 0.0f : 1.0f;
    }
    state->fadeTarget = 1.0f;
    state->fadeRate = fade ? 1.0f / fadeLength : 0.0f;
    // A state that was already playing, perhaps halfway through a fade, is raised to full weight
    // here as well.
    if (!fade) {
        state->weight = 1.0f;
    }
    return state;
}

void AnimationPlayer::Stop(std::string_view clipName) {
    // FindState, unlike GetState, makes no state and logs nothing, so stopping a clip that was
    // never played is a quiet no-op.
    if (AnimationState* state = FindState(clipName)) {
        Halt(*state);
    }
}

void AnimationPlayer::StopAll() {
    for (const auto& state : states_) {
        Halt(*state);
    }
    fadingFromSnapshot_ = false;
}

bool AnimationPlayer::IsPlaying() const {
    return std::any_of(states_.begin(), states_.end(),
                       [](const auto& state) { return state->playing; });
}

bool AnimationPlayer::IsPlaying(std::string_view clipName) const {
    const AnimationState* state = FindState(clipName);
    return state != nullptr && state->playing;
}

AnimationState* AnimationPlayer::FindState(std::string_view clipName) const {
    for (const auto& state : states_) {
        if (state->clip && ClipName(state->clip) == clipName) {
            return state.get();
        }
    }
    return nullptr;
}

AnimationState* AnimationPlayer::GetState(std::string_view clipName) {
    if (AnimationState* state = FindState(clipName)) {
        return state;
    }
    for (const Asset<AnimationClip>& known : clips) {
        if (known && ClipName(known) == clipName) {
            // The name is already listed, so AddClip does not push to the list, and both this loop
            // and the reference into it stay valid.
            return AddClip(known);
        }
    }
    if (clip && ClipName(clip) == clipName) {
        return AddClip(clip);
    }
    std::string knownNames;
    for (const Asset<AnimationClip>& known : clips) {
        if (known) {
            knownNames += (knownNames.empty() ? "" : ", ") + ClipName(known);
        }
    }
    Log::Error("AnimationPlayer on \"" + GetGameObject().Path() + "\": no clip named \"" +
               std::string(clipName) + "\" (known clips: " +
               (knownNames.empty() ? "none" : knownNames) + "; add it to \"clips\")");
    return nullptr;
}

AnimationState* AnimationPlayer::AddClip(const Asset<AnimationClip>& clipAsset) {
    if (!clipAsset) {
        Log::Error("AnimationPlayer on \"" + GetGameObject().Path() +
                   "\": asked to play an empty clip");
        return nullptr;
    }
    const std::string& name = ClipName(clipAsset);
    // The name decides, not the asset: a second asset with the same name gets the state, and the
    // clip, of the first.
    if (AnimationState* state = FindState(name)) {
        return state;
    }
    const bool listed = std::any_of(clips.begin(), clips.end(), [&](const auto& known) {
        return known && ClipName(known) == name;
    });
    if (AnimationState* state = TakePrepared(name, listed)) {
        return state;
    }
    if (!listed) {
        clips.push_back(clipAsset);
    }
    auto& state = states_.emplace_back(std::make_unique<AnimationState>(*this));
    state->clip = clipAsset;
    return state.get();
}

AnimationState* AnimationPlayer::TakePrepared(const std::string& name, bool listed) {
    const auto found = std::find_if(prepared_.begin(), prepared_.end(), [&](const auto& each) {
        return ClipName(each.listing) == name;
    });
    if (found == prepared_.end()) {
        return nullptr;
    }
    // The listing is moved out only when the name is not yet in the list; otherwise it goes with
    // the erased entry. The erase comes last, as it invalidates the iterator.
    if (!listed) {
        clips.push_back(std::move(found->listing));
    }
    AnimationState* state = states_.emplace_back(std::move(found->state)).get();
    prepared_.erase(found);
    return state;
}

void AnimationPlayer::Prepare(const std::vector<Asset<AnimationClip>>& clipsToCome) {
    for (const Asset<AnimationClip>& asset : clipsToCome) {
        if (!asset) {
            continue;
        }
        const std::string& name = ClipName(asset);
        const bool known = FindState(name) != nullptr ||
                           std::any_of(prepared_.begin(), prepared_.end(), [&](const auto& each) {
                               return ClipName(each.listing) == name;
                           });
        // Clips that have a state or are already prepared are passed over, so repeated calls and
        // duplicates in the list do no harm.
        if (known) {
            continue;
        }
        PreparedClip& made = prepared_.emplace_back();
        made.listing = asset;
        made.state = std::make_unique<AnimationState>(*this);
        // The state stays unbound, so its first play still runs Bind, which takes the rest pose of
        // the bones at that moment. The slots reserved below keep that Bind from allocating.
        made.state->clip = asset;
        made.state->boneSlots_.reserve(asset->tracks.size());
        for (const AnimationClip::Track& track : asset->tracks) {
            const size_t before = bones_.size();
            // Only a bone this call has just added is marked. One that was in the list before
            // keeps its rest pose, since playing clips may be blending with it.
            if (FindBone(track.bone) >= 0 && bones_.size() > before) {
                bones_.back().rested = false;
            }
        }
    }
    // Room is made for everything still waiting, including clips from earlier calls, because each
    // of them may add one entry to both lists.
    states_.reserve(states_.size() + prepared_.size());
    clips.reserve(clips.size() + prepared_.size());
}

void AnimationPlayer::Sample() {
    ApplyPose();
}

void AnimationPlayer::Rebind() {
    bones_.clear();
    for (const auto& state : states_) {
        // The slots are indices into the list just cleared, so each state must be bound again
        // before it is sampled. Prepared states have not been bound yet and need no reset.
        state->boundClip_ = nullptr;
    }
    fadingFromSnapshot_ = false;
}

void AnimationPlayer::Start() {
    if (playAutomatically && clip) {
        Play(clip);
    }
}

void AnimationPlayer::LateUpdate(float dt) {
    bool fading = false;
    for (const auto& state : states_) {
        Advance(*state, dt);
        fading = fading || (state->playing && state->fadeRate > 0.0f);
    }
    ApplyPose();
    // A clip that is not looping stops once its end pose has been shown.
    for (const auto& state : states_) {
        // Advance sets the time to exactly the length or 0 at an end, which these comparisons rely
        // on. The time is not rewound here; the next Play does that, as the state no longer plays.
        if (state->playing && state->clip && !state->clip->loop &&
            ((state->speed > 0.0f && state->time >= state->clip->length) ||
             (state->speed < 0.0f && state->time <= 0.0f))) {
            state->playing = false;
        }
    }
    // Cleared only after the pose is written and no fade is left running. Any earlier, bones below
    // full weight would jump towards their rest pose.
    if (!fading) {
        fadingFromSnapshot_ = false;
    }
}

void AnimationPlayer::Advance(AnimationState& state, float dt) {
    if (!state.playing || !state.clip) {
        return;
    }
    if (state.fadeRate > 0.0f) {
        const float step = state.fadeRate * dt;
        // A weight within one step of its target lands on it exactly and cannot overshoot. At 4
        // per second and 0.1 second frames it goes 0, 0.4, 0.8, 1.
        if (std::abs(state.fadeTarget - state.weight) <= step) {
            state.weight = state.fadeTarget;
            state.fadeRate = 0.0f;
            if (state.fadeTarget <= 0.0f) {
                Halt(state);
                return;
            }
        } else {
            state.weight += state.weight < state.fadeTarget ? step : -step;
        }
    }
    const float length = state.clip->length;
    state.time += dt * state.speed;
    if (state.clip->loop) {
        state.time = std::fmod(state.time, length);
        // fmod keeps the sign of the time, so a clip playing backwards can come out negative: at
        // length 2, -0.5 becomes 1.5.
        if (state.time < 0.0f) {
            state.time += length;
        }
    } else if (state.time >= length - kEndEpsilon) {
        state.time = length;
    } else if (state.time <= kEndEpsilon) {
        state.time = 0.0f;
    }
}

void AnimationPlayer::Fields(FieldVisitor& v) {
    v.Field("clips", clips);
    v.Field("clip", clip);
    v.Field("playAutomatically", playAutomatically);
    // The states need this player to be constructed, so they are visited through a wrapper that
    // can make them when the list grows.
    StateListSlot states(*this, states_);
    v.VisitList("states", states);
}
