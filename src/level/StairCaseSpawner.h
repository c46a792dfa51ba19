#pragma once
// One staircase of the level: builds its steps (and the pedestal it stands on) as children of
// its own object when the level's StairCasesSpawner asks, and reports its height and the x of its
// top step back.
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Callback.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"

class StairCaseSpawner : public Component {
    STAIRBLADE_COMPONENT(StairCaseSpawner)
  public:
    void Fields(FieldVisitor& visitor) override;
    // Reports a step template without a Stair and steps that narrow to nothing.
    void CheckContent(std::vector<std::string>& problems) const override;

    // Builds a pedestal of height `initialStairYScale` when `spawnInitialBlock`, then
    // countSteps steps coloured `clr`, registers the top step's positions with LevelData, and
    // as its last act calls `callback(rise, lastX)` exactly once. Needs prefabStair set.
    void Spawn(const Callback<float, float>& callback, bool spawnInitialBlock,
               float initialStairYScale, Color clr);

    Asset<ObjectTemplate> prefabStair;
    int countSteps = 2;
    float stepYScale = 0.3f;
    float stepXScale = 0.3f;
    bool isRightStair = false;
    float currentLocalPosX = 0.0f;
    float currentLocalPosY = 0.0f;
    float currentLocalXScale = 0.0f;
    float offsetXPos = 0.0f;
    float offsetYPos = 0.0f;
};
