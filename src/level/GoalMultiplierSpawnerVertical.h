#pragma once
// The goal column at the end of a level: on first activation it stacks one block per multiplier
// (in shuffled order) and an "x1" block on top, as children of its own object, so moving the
// object moves the column.
#include <string>
#include <vector>

#include "flow/EventManager.h"
#include "platform/core/Asset.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Singleton.h"

class GoalMultiplierSpawnerVertical : public Component,
                                      public Singleton<GoalMultiplierSpawnerVertical> {
    STAIRBLADE_COMPONENT(GoalMultiplierSpawnerVertical)
  public:
    void Awake() override;
    // Listens for LEVEL_CLEAR (HideLabels).
    void OnEnable() override;
    // Builds the column.
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;
    // Reports a missing block template and each multiplier without a height and colour entry
    // (or with a height of 0).
    void CheckContent(std::vector<std::string>& problems) const override;

    // Does nothing (the column is built on first activation).
    void Spawn();
    // The level is cleared: the blocks' labels go, so that the clear screen's multiplier and
    // earnings pill are not drawn over numbers showing through its backdrop.
    void HideLabels();

    Asset<ObjectTemplate> prefabMultipleBlock;
    std::vector<int> allMultipleValues;
    std::vector<Color> multipleValueColors;
    std::vector<float> multipleValueScales;
    Color lastBlockColor;
    float yPos = 0.0f;

  private:
    EventManager::Listener onCleared;
};
