/*
 * Makes the player's component types known to ComponentRegistry, one Register call per type, in a
 * single function that keeps no state of its own. A player component added later takes two lines
 * here: the include of its header and a Register call that names its class.
 */
#include "player/PlayerModule.h"

#include "platform/core/ComponentRegistry.h"
#include "player/BladeSkin.h"
#include "player/CameraController.h"
#include "player/CommonData.h"
#include "player/Controls.h"
#include "player/PlayerCollider.h"
#include "player/PlayerControl.h"
#include "player/PlayerFlip.h"
#include "player/PlayerLives.h"
#include "player/PlayerObjectModel.h"
#include "player/PlayerSetPos.h"
#include "player/PlayerShoot.h"

void RegisterPlayerComponents() {
    ComponentRegistry::Register<Controls>();
    ComponentRegistry::Register<PlayerControl>();
    ComponentRegistry::Register<PlayerFlip>();
    ComponentRegistry::Register<PlayerShoot>();
    ComponentRegistry::Register<BladeSkin>();
    ComponentRegistry::Register<PlayerObjectModel>();
    ComponentRegistry::Register<PlayerCollider>();
    ComponentRegistry::Register<PlayerSetPos>();
    ComponentRegistry::Register<PlayerLives>();
    ComponentRegistry::Register<CommonData>();
    ComponentRegistry::Register<CameraController>();
}
