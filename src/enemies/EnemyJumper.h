#pragma once
// An enemy that keeps jumping in place once it has reached its step. While it is present, Enemy
// leaves the height to the jump.
#include "platform/core/Component.h"

class EnemyJumper : public Component {
    STAIRBLADE_COMPONENT(EnemyJumper)
  public:
    void Fields(FieldVisitor& visitor) override;

    // Starts the endless jump in place at the enemy's current position (on arrival).
    void StartJump();

    float jumpHeight = 1.0f;
    float duration = 1.0f;
};
