#pragma once
// The animation control of one character: on creation it fetches the shared clip table and starts
// one of its own start clips at random at `speed`; afterwards the enemy asks it for clips by
// ANIMATION_TYPE (running in, taunts, pain). The platform's AnimationPlayer on the same object
// does the playing.
#include <memory>
#include <string>
#include <vector>

#include "enemies/AnimationType.h"
#include "enemies/AnimationsManager.h"
#include "flow/EventManager.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/AnimationState.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GameObject;

class CharacterAnimationController : public Component {
    STAIRBLADE_COMPONENT(CharacterAnimationController)
  public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& visitor) override;
    // Reports a character with no start clip or no AnimationPlayer on its object.
    void CheckContent(std::vector<std::string>& problems) const override;

    // Fetches the table for `obj` and starts a random entry of startAnimationClips at `speed`.
    // Called on creation; needs AnimationsManager::Instance.
    void SetUp(GameObject& obj);
    // Stops everything on the player and plays the table's clip of `animationType` at `spd`.
    void PlayAnim(ANIMATION_TYPE animationType, float spd);
    // Readies on the player every clip this character may play (its start clips and the level's
    // table), so that none of its plays allocates: at creation, and for a character made ahead of
    // its entry (EnemiesManager), before it wakes.
    void PrepareClips();

    // Bus handlers; the character follows the bus but reacts to none of its moments.
    void Started();
    void Cleared();
    void GameOver(const std::string& s);

    EventManager::Listener onStarted;
    EventManager::Listener onCleared;
    EventManager::TextListener onGameOver;
    float speed = 1.0f;
    std::vector<Asset<AnimationClip>> startAnimationClips;
    Ref<AnimationPlayer> animationPlayer;
    Ref<AnimationState> animationState;
    std::shared_ptr<AnimationsManager::ClipTable> animationClips =
        std::make_shared<AnimationsManager::ClipTable>();
};
