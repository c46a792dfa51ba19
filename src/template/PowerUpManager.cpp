/*
 * Compares the stored coin balance with two upgrade costs and shows the result as a tint on each
 * button. The balance is read from SettingsStore at every check and no copy is kept here, so the
 * tints follow a changed balance or cost only when CheckIfCanUpgrade runs again. That check and
 * both click handlers are registered by name, and they share StoredBalance as their one way to the
 * balance.
 */
#include "template/PowerUpManager.h"

#include "flow/GameManager.h"
#include "platform/core/Fields.h"
#include "platform/io/SettingsStore.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
// Both tints are white and differ in alpha alone.
constexpr Color kCannotAfford{1.0f, 1.0f, 1.0f, 0.5f};
constexpr Color kCanAfford{1.0f, 1.0f, 1.0f, 0.0f};

// The balance as the progress keeper stores it.
int StoredBalance() {
    // The live manager's key wins over the default, so a changed key is followed; with no manager
    // registered the default key still gives a reading.
    const GameManager* manager = GameManager::Instance;
    return SettingsStore::GetInt(manager != nullptr ? std::string_view(manager->keyCoins)
                                                    : GameManager::kDefaultKeyCoins);
}
}  // namespace

void PowerUpManager::RegisterMethods(ComponentType& type) {
    type.Method("OnClickUpgradeSpeed", &PowerUpManager::OnClickUpgradeSpeed);
    type.Method("OnClickUpgradeWagons", &PowerUpManager::OnClickUpgradeWagons);
    type.Method("CheckIfCanUpgrade", &PowerUpManager::CheckIfCanUpgrade);
}

void PowerUpManager::Awake() {
    RegisterInstance();
}

void PowerUpManager::OnDestroy() {
    ClearInstance();
}

void PowerUpManager::Fields(FieldVisitor& v) {
    v.Field("keyExtraSpeedToBeAdded", keyExtraSpeedToBeAdded);
    v.Field("keyExtraWagonsToBeAdded", keyExtraWagonsToBeAdded);
    v.Field("keyCurrentCostOfSpeedUpgrade", keyCurrentCostOfSpeedUpgrade);
    v.Field("keyCurrentCostOfWagonUpgrade", keyCurrentCostOfWagonUpgrade);
    v.Field("startSpeedUpgardeCost", startSpeedUpgardeCost);
    v.Field("startWagonsUpgardeCost", startWagonsUpgardeCost);
    v.Field("currentSpeedUpgradeCost", currentSpeedUpgradeCost);
    v.Field("currentWagonUpgradeCost", currentWagonUpgradeCost);
    v.Field("speedCostText", speedCostText);
    v.Field("wagonsCostText", wagonsCostText);
    v.Field("speedUpBtn", speedUpBtn);
    v.Field("extraWagonBtn", extraWagonBtn);
    v.Field("speedUpBtnFX", speedUpBtnFX);
    v.Field("extraWagonBtnFX", extraWagonBtnFX);
}

void PowerUpManager::CheckIfCanUpgrade() {
    const int balance = StoredBalance();
    // The comparison is strict, so a balance equal to the cost counts as enough: at cost 100, a
    // balance of 99 gives alpha 0.5 and 100 gives 0. Both button images must be assigned before
    // this runs.
    speedUpBtn->color = balance < currentSpeedUpgradeCost ? kCannotAfford : kCanAfford;
    extraWagonBtn->color = balance < currentWagonUpgradeCost ? kCannotAfford : kCanAfford;
}

void PowerUpManager::OnClickUpgradeSpeed() {
    // The shop charges nothing in this game: the balance is read and left as it is.
    (void)StoredBalance();
}

void PowerUpManager::OnClickUpgradeWagons() {
    (void)StoredBalance();
}
