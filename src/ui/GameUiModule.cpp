/*
 * Hands the interface's component classes to ComponentRegistry, one Register call for each. The
 * class is passed as a template argument, so its header has to be included above. Adding a
 * component therefore takes two edits here, the include and the call.
 */
#include "ui/GameUiModule.h"

#include "platform/core/ComponentRegistry.h"
#include "ui/BladeShop.h"
#include "ui/ClearReward.h"
#include "ui/Coin.h"
#include "ui/CoinCollider.h"
#include "ui/CoinsPickUpSpawner.h"
#include "ui/CoinsSpawner.h"
#include "ui/EndLevelMultipleReward.h"
#include "ui/HandIconForRecording.h"
#include "ui/HitFeedback.h"
#include "ui/LaunchSplash.h"
#include "ui/LevelName.h"
#include "ui/PlayerLivesUI.h"
#include "ui/PromptPlacement.h"
#include "ui/TextUI.h"
#include "ui/TutorialData.h"
#include "ui/UIBossHealth.h"
#include "ui/UILevelDisplay.h"
#include "ui/UILevelEarnings.h"
#include "ui/UIManager.h"
#include "ui/UIPause.h"
#include "ui/UIPlayerProgress_ImageFilled.h"
#include "ui/UIScoreText.h"
#include "ui/UIScoreTextSpawner.h"
#include "ui/UISoundSettings.h"

// Takes no input and keeps no state of its own: what the calls build up lives in
// ComponentRegistry.
void RegisterGameUiComponents() {
    ComponentRegistry::Register<UIManager>();
    ComponentRegistry::Register<BladeShop>();
    ComponentRegistry::Register<ClearReward>();
    ComponentRegistry::Register<LevelName>();
    ComponentRegistry::Register<UILevelDisplay>();
    ComponentRegistry::Register<UILevelEarnings>();
    ComponentRegistry::Register<UIPause>();
    ComponentRegistry::Register<UISoundSettings>();
    ComponentRegistry::Register<LaunchSplash>();
    ComponentRegistry::Register<TextUI>();
    ComponentRegistry::Register<UIScoreTextSpawner>();
    ComponentRegistry::Register<UIScoreText>();
    ComponentRegistry::Register<UIBossHealth>();
    ComponentRegistry::Register<UIPlayerProgress_ImageFilled>();
    ComponentRegistry::Register<PlayerLivesUI>();
    ComponentRegistry::Register<PromptPlacement>();
    ComponentRegistry::Register<TutorialData>();
    ComponentRegistry::Register<HandIconForRecording>();
    ComponentRegistry::Register<EndLevelMultipleReward>();
    ComponentRegistry::Register<CoinsSpawner>();
    // CoinsSpawner looks for this type on each copy it makes and starts the flight through SetUp;
    // a copy without it is placed but not sent off.
    ComponentRegistry::Register<Coin>();
    ComponentRegistry::Register<CoinsPickUpSpawner>();
    ComponentRegistry::Register<CoinCollider>();
    ComponentRegistry::Register<HitFeedback>();
}
