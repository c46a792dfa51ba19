/*
 * Enters the game flow's component types, one call per type, into the ComponentRegistry.
 */
#include "flow/FlowModule.h"

#include "flow/BladeCatalog.h"
#include "flow/EventManager.h"
#include "flow/EventTriggerTest.h"
#include "flow/GameManager.h"
#include "flow/GameStateManager.h"
#include "flow/LevelsData.h"
#include "flow/SceneLoader.h"
#include "flow/SoundManager.h"
#include "flow/Test1.h"
#include "flow/UIBonusLevel.h"
#include "platform/core/ComponentRegistry.h"

// A component type added to the flow needs its own line here. BladeCollection has none because it
// is a plain class of static functions, not a Component.
void RegisterFlowComponents() {
    ComponentRegistry::Register<EventManager>();
    ComponentRegistry::Register<EventTriggerTest>();
    ComponentRegistry::Register<Test1>();
    ComponentRegistry::Register<GameStateManager>();
    ComponentRegistry::Register<GameManager>();
    ComponentRegistry::Register<SceneLoader>();
    ComponentRegistry::Register<LevelsData>();
    ComponentRegistry::Register<UIBonusLevel>();
    ComponentRegistry::Register<SoundManager>();
    ComponentRegistry::Register<BladeCatalog>();
}
