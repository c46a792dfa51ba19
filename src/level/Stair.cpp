/*
 * Colours one step and, when asked, passes its marker points to LevelData. Setup must run before
 * CreateEnemy, which picks the points by the side that Setup stored.
 */
#include "level/Stair.h"

#include "level/LevelData.h"
#include "platform/core/Fields.h"
#include "platform/render/MeshRenderer.h"

void Stair::Fields(FieldVisitor& v) {
    v.Field("stairCube", stairCube);
    v.Field("spawnPosLeft", spawnPosLeft);
    v.Field("spawnPosRight", spawnPosRight);
    v.Field("spawnPosLeftStart", spawnPosLeftStart);
    v.Field("spawnPosRightStart", spawnPosRightStart);
    v.Field("isRight", isRight);
}

void Stair::Setup(Color c, bool isRt) {
    stairCube->SetColor("_Color", c);
    isRight = isRt;
}

void Stair::CreateEnemy(int index) {
    (void)index;
    LevelData* level = LevelData::Require("Stair.CreateEnemy");
    // Without a LevelData nothing is recorded, so this staircase gets no entry there.
    if (level == nullptr) {
        return;
    }
    if (isRight) {
        level->AddPositions(spawnPosLeftStart, spawnPosLeft, spawnPosRight, true);
    } else {
        level->AddPositions(spawnPosRightStart, spawnPosRight, spawnPosLeft, false);
    }
}
