#include "ui/GameUiModule.h"

#include "platform/core/ComponentRegistry.h"
#include "ui/LaunchSplash.h"
#include "ui/UILevelDisplay.h"
#include "ui/UIManager.h"
#include "ui/UIPause.h"
#include "ui/UISoundSettings.h"

void RegisterGameUiComponents() {
    ComponentRegistry::Register<UIManager>();
    ComponentRegistry::Register<UILevelDisplay>();
    ComponentRegistry::Register<UIPause>();
    ComponentRegistry::Register<UISoundSettings>();
    ComponentRegistry::Register<LaunchSplash>();
}
