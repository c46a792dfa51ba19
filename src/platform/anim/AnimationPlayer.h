#pragma once
// Plays animation clips on the bones under its object: the character's animation player. It keeps
// one AnimationState per clip, advances the playing ones on game time in LateUpdate (after the
// game's Update, so a clip started there shows the same frame) and writes the blended pose into
// the bones' local rotations and positions. Bones are found by name once, when a clip is first
// played; a steady frame allocates nothing. A character made ahead of its entry learns the clips
// it will play with Prepare, so that its first plays allocate nothing either.
#include <memory>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationState.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class AnimationPlayer : public Component {
    STAIRBLADE_COMPONENT(AnimationPlayer)

  public:
    // The clips this player knows by name (scene data). Playing a clip asset adds it.
    std::vector<Asset<AnimationClip>> clips;
    // Played from Start when playAutomatically is set.
    Asset<AnimationClip> clip;
    bool playAutomatically = false;

    // Plays the clip alone at full weight: every other state stops. A clip that is not playing
    // starts from its beginning; one already playing goes on where it is. Returns its state, which
    // lives as long as this player; null (with an error line) when no known clip has that name.
    AnimationState* Play(std::string_view clipName);
    // The same for a clip asset, which this player learns if it did not know it. Null for an
    // empty asset.
    AnimationState* Play(const Asset<AnimationClip>& clipAsset);
    // Fades the clip in over `fadeLength` seconds while every other playing state fades out and
    // stops; a fade length of 0 or less is a plain Play.
    AnimationState* CrossFade(std::string_view clipName, float fadeLength);
    AnimationState* CrossFade(const Asset<AnimationClip>& clipAsset, float fadeLength);
    // Stops the clip's state and rewinds it; the bones keep the pose they have.
    void Stop(std::string_view clipName);
    // Stops and rewinds every state; the bones keep the pose they have.
    void StopAll();
    // True while any state plays.
    bool IsPlaying() const;
    bool IsPlaying(std::string_view clipName) const;

    // The state of the known clip with that name (made on first request); null, with an error
    // line naming the known clips, when there is none.
    AnimationState* GetState(std::string_view clipName);
    // Learns `clipAsset` (once; a clip of the same name is the same clip) and returns its state.
    AnimationState* AddClip(const Asset<AnimationClip>& clipAsset);
    const std::vector<std::unique_ptr<AnimationState>>& States() const { return states_; }
    // Does ahead what the first plays of these clips would: makes their states and finds their
    // bones, so that playing them later allocates nothing. The clips are learnt (listed in
    // `clips`, given a state in States()) only when first played, as without this, and the
    // bones' rest pose is still the one they have when a clip first needs them.
    void Prepare(const std::vector<Asset<AnimationClip>>& clipsToCome);

    // Writes the pose of the current states into the bones without advancing time.
    void Sample();
    // Forgets the bones found so far; they are found again, and their present pose taken as the
    // rest pose, when next sampled. Call after rebuilding the bones under this object.
    void Rebind();

    void Start() override;
    void LateUpdate(float dt) override;
    void Fields(FieldVisitor& v) override;

  private:
    struct Bone {
        Ref<Transform> transform;
        // The pose the bone had when found: what a blend below full weight mixes with.
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 restPosition{0.0f};
        // The pose at the start of a cross-fade, mixed in instead of the rest pose until it ends.
        glm::quat fadeFromRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 fadeFromPosition{0.0f};
        // Blend accumulators of one sampling pass.
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 position{0.0f};
        float rotationWeight = 0.0f;
        float positionWeight = 0.0f;
        // False for a bone found ahead (Prepare) that no played clip has needed yet.
        bool rested = true;
    };
    // A clip made ready by Prepare: its state, and its entry for `clips`.
    struct PreparedClip {
        Asset<AnimationClip> listing;
        std::unique_ptr<AnimationState> state;
    };

    AnimationState* FindState(std::string_view clipName) const;
    AnimationState* StartFade(AnimationState* state, float fadeLength);
    void Bind(AnimationState& state);
    int BoneSlot(const std::string& boneName);
    // The bone of that name in bones_, found under this object (at its present pose) if it is not
    // there yet; -1 when there is none.
    int FindBone(const std::string& boneName);
    // Takes the state of a prepared clip of that name into states_; null when none is prepared.
    AnimationState* TakePrepared(const std::string& name, bool listed);
    void Advance(AnimationState& state, float dt);
    void ApplyPose();

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<Bone> bones_;
    std::vector<PreparedClip> prepared_;
    // A cross-fade is running from a snapshot of the pose (see Bone::fadeFrom*).
    bool fadingFromSnapshot_ = false;
};
