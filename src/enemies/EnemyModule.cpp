#include "enemies/EnemyModule.h"

#include "enemies/EnemiesManager.h"
#include "platform/core/ComponentRegistry.h"

// Each component type of this folder is registered here as it lands.
void RegisterEnemyComponents() {
    ComponentRegistry::Register<EnemiesManager>();
}
