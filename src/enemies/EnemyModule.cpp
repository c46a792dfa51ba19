#include "enemies/EnemyModule.h"

// Each component type of this folder is registered here as it lands.
void RegisterEnemyComponents() {}
