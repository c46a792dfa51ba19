#include "level/LevelModule.h"

// Each component type of this folder is registered here as it lands.
void RegisterLevelComponents() {}
