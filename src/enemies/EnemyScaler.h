#pragma once
// The shrinking boss: each hit it survives shrinks it to the next entry of scalesOnHit, pushes it
// aside along x (away from the player's side), plays the pain clip and taunts again a second later.
// A boss that survives more hits than the table holds keeps its last scale.
#include <string>
#include <vector>

#include "enemies/CharacterAnimationController.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class EnemyScaler : public Component {
    STAIRBLADE_COMPONENT(EnemyScaler)
  public:
    void Fields(FieldVisitor& visitor) override;
    // Reports a table shorter than the hits the boss beside it can survive (shotsToKill - 1,
    // all body hits): past its end the boss keeps its last scale.
    void CheckContent(std::vector<std::string>& problems) const override;

    // One surviving boss hit: shrink, push, pain clip, taunt one second later.
    void Hit();

    std::vector<float> scalesOnHit;
    float xPosOffsetMovementOnHit = 1.0f;
    float duration = 1.0f;
    Ref<CharacterAnimationController> animationController;
    int currentIndex = 0;

  private:
    // The one-second routine started by each Hit: a random taunt on the enemy.
    void PlayNormalAnim();
};
