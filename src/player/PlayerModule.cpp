#include "player/PlayerModule.h"

// Each component type of this folder is registered here as it lands.
void RegisterPlayerComponents() {}
