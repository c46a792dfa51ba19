#pragma once
// The playing state of one clip on one AnimationPlayer: where in the clip it is, how fast it runs
// and how much it counts in a blend. The player keeps one state per clip and owns it; game code
// gets it from AnimationPlayer::Play and may keep it in a Ref<AnimationState>, which tests false
// once the player is gone.
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Asset.h"
#include "platform/core/Object.h"

class AnimationPlayer;
class FieldVisitor;
class GameObject;

class AnimationState : public Object {
  public:
    // Lets a Ref<AnimationState> field say what it expects in messages.
    static constexpr const char* kTypeName = "AnimationState";

    explicit AnimationState(AnimationPlayer& player) : player_(player) {}

    Asset<AnimationClip> clip;
    // Clip seconds per second of game time; negative plays backwards.
    float speed = 1.0f;
    // Seconds into the clip, 0 to its length.
    float time = 0.0f;
    // Share of the pose in a blend, 0..1; a lone state at 1 shows the clip exactly.
    float weight = 1.0f;
    bool playing = false;
    // A running fade moves the weight towards fadeTarget by fadeRate per second; at a target of
    // 0 the state stops. fadeRate 0: no fade.
    float fadeTarget = 1.0f;
    float fadeRate = 0.0f;

    // The clip's name (empty when the state has no clip).
    const std::string& Name() const;
    // The clip's length in seconds (0 when the state has no clip).
    float Length() const;
    // time / length: 0 at the start, 1 at the end.
    float NormalizedTime() const;
    // The player this state belongs to.
    AnimationPlayer& Player() const { return player_; }
    // The player's object (so that a Ref<AnimationState> can be listed among a component's fields).
    GameObject& GetGameObject() const;

    // The state's data, runtime values included.
    void Fields(FieldVisitor& v);

  private:
    friend class AnimationPlayer;

    AnimationPlayer& player_;
    // Per clip track: the index of its bone in the player's bone list, or -1 when the player's
    // object has no bone of that name.
    std::vector<int> boneSlots_;
    // The clip boneSlots_ was made for; a different clip (set through the fields, as on a copied
    // player) is bound again before it is sampled.
    const AnimationClip* boundClip_ = nullptr;
};
