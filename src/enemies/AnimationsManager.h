#pragma once
// Holds the level's one clip table, shared by every character: entry k is the clip of the
// ANIMATION_TYPE value k. Characters fetch it through ReturnAnimationList when they are created.
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Singleton.h"

class GameObject;

class AnimationsManager : public Component, public Singleton<AnimationsManager> {
    STAIRBLADE_COMPONENT(AnimationsManager)
  public:
    using ClipTable = std::vector<Asset<AnimationClip>>;

    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;
    // Reports every clip the level's enemies (LevelData.prefabEnemies) will ask for that the
    // table lacks: RUN, their taunt range, and PAIN for shrinking bosses.
    void CheckContent(std::vector<std::string>& problems) const override;

    // The shared table itself (not a copy) when `obj` carries a CharacterAnimationController,
    // otherwise a new empty table. Never null.
    std::shared_ptr<ClipTable> ReturnAnimationList(const GameObject& obj) const;

    // The shared table (scene data: the 26 clips in ANIMATION_TYPE order). Held by pointer so
    // that every controller sees later changes to it.
    std::shared_ptr<ClipTable> characterAnimations = std::make_shared<ClipTable>();
};
