/*
 * Enters the level's component types in the ComponentRegistry, one Register call for each, and
 * keeps no state of its own. A new component of this module needs its header and a Register line
 * here as well.
 */
#include "level/LevelModule.h"

#include "level/GoalMultipleBlock.h"
#include "level/GoalMultiplierSpawnerVertical.h"
#include "level/GradientScript.h"
#include "level/GradientScript5Colors.h"
#include "level/LevelData.h"
#include "level/Stair.h"
#include "level/StairCaseSpawner.h"
#include "level/StairCasesSpawner.h"
#include "platform/core/ComponentRegistry.h"

void RegisterLevelComponents() {
    ComponentRegistry::Register<LevelData>();
    ComponentRegistry::Register<StairCasesSpawner>();
    ComponentRegistry::Register<StairCaseSpawner>();
    ComponentRegistry::Register<Stair>();
    ComponentRegistry::Register<GradientScript>();
    ComponentRegistry::Register<GradientScript5Colors>();
    ComponentRegistry::Register<GoalMultiplierSpawnerVertical>();
    ComponentRegistry::Register<GoalMultipleBlock>();
}
