#pragma once
// The upgrade shop of the earlier template: two buttons with their costs. In this game the
// handlers only read the balance; nothing is charged or upgraded.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

class Image;
class ParticleSystem;
class Text;

class PowerUpManager : public Component, public Singleton<PowerUpManager> {
    STAIRBLADE_COMPONENT(PowerUpManager)
  public:
    static void RegisterMethods(ComponentType& type);

    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;

    // Tints each button's image half transparent while its upgrade costs more than the stored
    // balance, fully transparent otherwise. No caller in the game.
    void CheckIfCanUpgrade();
    // The two shop buttons: read the balance and change nothing.
    void OnClickUpgradeSpeed();
    void OnClickUpgradeWagons();

    // Settings keys; no operation uses them.
    std::string keyExtraSpeedToBeAdded = "extraSpeedToBeAdded";
    std::string keyExtraWagonsToBeAdded = "extraWagonsToBeAdded";
    std::string keyCurrentCostOfSpeedUpgrade = "currentCostOfSpeedUpgrade";
    std::string keyCurrentCostOfWagonUpgrade = "currentCostOfWagonUpgrade";
    int startSpeedUpgardeCost = 100;
    int startWagonsUpgardeCost = 1000;
    int currentSpeedUpgradeCost = 100;
    int currentWagonUpgradeCost = 1000;
    Ref<Text> speedCostText;
    Ref<Text> wagonsCostText;
    Ref<Image> speedUpBtn;
    Ref<Image> extraWagonBtn;
    Ref<ParticleSystem> speedUpBtnFX;
    Ref<ParticleSystem> extraWagonBtnFX;
};
