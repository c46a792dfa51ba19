#pragma once
// One flying coin icon of CoinsSpawner: once set up it moves its anchored position straight to
// the target at `speed` and destroys its object on arrival.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

class Coin : public Component {
    STAIRBLADE_COMPONENT(Coin)
  public:
    // It moves its own rectangle.
    static void DeclareNeeds(ComponentType& type);

    void Update(float dt) override;
    void Fields(FieldVisitor& visitor) override;

    // Starts the flight to (t.x, t.y) in the parent's anchored space.
    void SetUp(const glm::vec3& t);

    // UI units per second.
    float speed = 1.0f;
    // Only x and y are used.
    glm::vec3 target{0.0f, 0.0f, 0.0f};
    bool isMoving = false;
};
