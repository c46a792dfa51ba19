#pragma once
// Places a row of pick-up coins in the world at first activation: `count` copies of coinTemplate
// under this object, the first at its own position, each next one `offsetAddition` further on.
#include <glm/vec3.hpp>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"

class CoinsPickUpSpawner : public Component {
    STAIRBLADE_COMPONENT(CoinsPickUpSpawner)
  public:
    void Start() override;
    void Fields(FieldVisitor& visitor) override;

    Asset<ObjectTemplate> coinTemplate;
    glm::vec3 offsetAddition{0.0f, 0.0f, 0.0f};
    int count = 0;
    // Where the next coin goes; starts at this object's world position.
    glm::vec3 currentSpawnPos{0.0f, 0.0f, 0.0f};
};
