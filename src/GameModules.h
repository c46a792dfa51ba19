#pragma once
// The game's component types, registered folder by folder, for scene files, reports and button
// handlers. Call once after RegisterPlatformComponents; calling it again is harmless.
#include "enemies/EnemyModule.h"
#include "flow/FlowModule.h"
#include "level/LevelModule.h"
#include "player/PlayerModule.h"
#include "template/TemplateModule.h"
#include "ui/GameUiModule.h"

inline void RegisterGameComponents() {
    RegisterFlowComponents();
    RegisterGameUiComponents();
    RegisterPlayerComponents();
    RegisterLevelComponents();
    RegisterEnemyComponents();
    RegisterTemplateComponents();
}
