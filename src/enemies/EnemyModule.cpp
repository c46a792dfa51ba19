/*
 * Registers the enemy component types with ComponentRegistry in a single call. Each type is named
 * as a template argument and needs its full definition, hence the includes. A new enemy component
 * needs both its include and a Register line here; its own header and source do not add it to this
 * list.
 */
#include "enemies/EnemyModule.h"

#include "enemies/AnimationsManager.h"
#include "enemies/CharacterAnimationController.h"
#include "enemies/EnemiesManager.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyExplosiveSpawner.h"
#include "enemies/EnemyExtraTargets.h"
#include "enemies/EnemyJumper.h"
#include "enemies/EnemyScaler.h"
#include "enemies/ExplosiveTarget.h"
#include "enemies/ExtraTarget.h"
#include "platform/core/ComponentRegistry.h"

void RegisterEnemyComponents() {
    ComponentRegistry::Register<EnemiesManager>();
    ComponentRegistry::Register<AnimationsManager>();
    ComponentRegistry::Register<CharacterAnimationController>();
    ComponentRegistry::Register<Enemy>();
    ComponentRegistry::Register<EnemyScaler>();
    ComponentRegistry::Register<EnemyJumper>();
    ComponentRegistry::Register<EnemyExtraTargets>();
    ComponentRegistry::Register<ExtraTarget>();
    ComponentRegistry::Register<ExplosiveTarget>();
    ComponentRegistry::Register<EnemyExplosiveSpawner>();
}
