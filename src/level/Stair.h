#pragma once
// The component of the step template: colours its block and, on a staircase's top step,
// registers where the enemy comes from and stands and where the player will rest.
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class MeshRenderer;
class Transform;

class Stair : public Component {
    STAIRBLADE_COMPONENT(Stair)
  public:
    void Fields(FieldVisitor& visitor) override;

    // Gives the block its own material coloured `c` and remembers the staircase's side.
    void Setup(Color c, bool isRt);
    // Registers this step's points with LevelData::AddPositions: the enemy stands at the left
    // end of a right staircase's top step and the player rests at the other end, and the
    // reverse on a left one. `index` is not used.
    void CreateEnemy(int index);

    Ref<MeshRenderer> stairCube;
    Ref<Transform> spawnPosLeft;
    Ref<Transform> spawnPosRight;
    Ref<Transform> spawnPosLeftStart;
    Ref<Transform> spawnPosRightStart;
    bool isRight = false;
};
