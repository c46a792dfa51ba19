#pragma once
// Level-wide player data: where the player root stands when the level starts.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Singleton.h"

class CommonData : public Component, public Singleton<CommonData> {
    STAIRBLADE_COMPONENT(CommonData)
  public:
    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;

    glm::vec3 playerStartPos{-0.35f, 0.1f, -0.35f};
};
