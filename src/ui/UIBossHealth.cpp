#include "ui/UIBossHealth.h"

#include <algorithm>
#include <string>

#include "enemies/Enemy.h"
#include "level/LevelData.h"
#include "platform/core/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
// Long enough to see the bar empty with the killing hit.
constexpr float kEmptyBarShownSeconds = 0.6f;
}  // namespace

void UIBossHealth::DeclareNeeds(ComponentType& type) {
    type.NeedsInstance<LevelData>("a level scene holds one LevelData");
}

void UIBossHealth::Awake() {
    RegisterInstance();
    Enemy::OnBossDamaged.Subscribe(this, &UIBossHealth::Hit);
}

void UIBossHealth::OnEnable() {
    Enemy::OnBossArrived.Subscribe(this, &UIBossHealth::Show);
    Enemy::OnEnemyDead.Subscribe(this, &UIBossHealth::BossDead);
}

void UIBossHealth::Start() {
    // The bar always names the level's last enemy: that is where a level keeps its boss.
    std::string name;
    const LevelData* level = LevelData::Require("UIBossHealth.Start");
    // An empty list, an unset last entry or a template without an Enemy leaves the name empty, so
    // the label is cleared and the bar is still filled.
    if (level != nullptr && !level->prefabEnemies.empty() && level->prefabEnemies.back()) {
        if (const GameObject* root = level->prefabEnemies.back()->Root()) {
            if (const Enemy* enemy = root->GetComponent<Enemy>()) {
                name = enemy->bossName;
            }
        }
    }
    bossName->SetText(name);
    healthFill->SetFillAmount(1.0f);
}

void UIBossHealth::OnDisable() {
    Enemy::OnBossArrived.Unsubscribe(this, &UIBossHealth::Show);
    Enemy::OnEnemyDead.Unsubscribe(this, &UIBossHealth::BossDead);
}

void UIBossHealth::OnDestroy() {
    Enemy::OnBossDamaged.Unsubscribe(this, &UIBossHealth::Hit);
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
    // Before any arrival (a boss made without one) the total is 0: any hit empties the bar.
    const float spent = static_cast<float>(currentShots) / static_cast<float>(totalShotsToKill);
    // With 10 shots to kill, 3 spent give 0.7; a headshot that takes the count from 9 to 11 is
    // capped, so the fill stops at 0.
    healthFill->SetFillAmount(1.0f - std::min(spent, 1.0f));
}

void UIBossHealth::AfterFirstFrame() {
    KeepRoutineRoom(1);
}

void UIBossHealth::BossDead() {
    // Only the boss dies while its bar is up: it is a level's last enemy.
    if (!health->ActiveSelf()) {
        return;
    }
    StartRoutine(kEmptyBarShownSeconds, [this] { health->SetActive(false); });
}
