#include "ui/UIBossHealth.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void UIBossHealth::Awake() {
    RegisterInstance();
}

void UIBossHealth::OnEnable() {}

void UIBossHealth::Start() {
    healthFill->SetFillAmount(1.0f);
}

void UIBossHealth::OnDisable() {}

void UIBossHealth::OnDestroy() {
    ClearInstance();
}

void UIBossHealth::Fields(FieldVisitor& v) {
    v.Field("bossName", bossName);
    v.Field("healthFill", healthFill);
    v.Field("health", health);
    v.Field("totalShotsToKill", totalShotsToKill);
    v.Field("currentShots", currentShots);
}

void UIBossHealth::Show(int shotsToKill) {
    totalShotsToKill = shotsToKill;
    health->SetActive(true);
}

void UIBossHealth::Hit(int count) {
    currentShots += count;
    const float spent = static_cast<float>(currentShots) / static_cast<float>(totalShotsToKill);
    healthFill->SetFillAmount(1.0f - std::min(spent, 1.0f));
}
