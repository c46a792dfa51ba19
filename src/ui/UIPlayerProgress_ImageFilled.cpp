#include "ui/UIPlayerProgress_ImageFilled.h"

#include "enemies/EnemiesManager.h"
#include "enemies/Enemy.h"
#include "level/LevelData.h"
#include "platform/core/Fields.h"
#include "platform/ui/Image.h"

void UIPlayerProgress_ImageFilled::DeclareNeeds(ComponentType& type) {
    type.NeedsInstance<LevelData>("a level scene holds one LevelData");
    type.NeedsInstance<EnemiesManager>("a level scene holds one EnemiesManager");
}

void UIPlayerProgress_ImageFilled::Awake() {
    RegisterInstance();
}

void UIPlayerProgress_ImageFilled::OnEnable() {
    // Joined only from the first activation on (see Start), after every OnEnable of the level's
    // load, so EnemiesManager is always ahead of the bar on the death event.
    if (subscribeWhenEnabled) {
        Subscribe();
    }
}

void UIPlayerProgress_ImageFilled::Start() {
    progressFill->SetFillAmount(0.0f);
    subscribeWhenEnabled = true;
    Subscribe();
}

void UIPlayerProgress_ImageFilled::Subscribe() {
    Enemy::OnEnemyDead.Subscribe(this, &UIPlayerProgress_ImageFilled::EnemyHit);
    Enemy::OnBossArrived.Subscribe(this, &UIPlayerProgress_ImageFilled::Hide);
}

void UIPlayerProgress_ImageFilled::OnDisable() {
    Enemy::OnEnemyDead.Unsubscribe(this, &UIPlayerProgress_ImageFilled::EnemyHit);
    Enemy::OnBossArrived.Unsubscribe(this, &UIPlayerProgress_ImageFilled::Hide);
}

void UIPlayerProgress_ImageFilled::OnDestroy() {
    ClearInstance();
}

void UIPlayerProgress_ImageFilled::Fields(FieldVisitor& v) {
    v.Field("progressFill", progressFill);
    v.Field("progress", progress);
}

void UIPlayerProgress_ImageFilled::EnemyHit() {
    // EnemiesManager has already counted this death (it hears the event first), so currentIndex
    // is the number of enemies dead: the bar reads k / n after the k-th death and is full exactly
    // when the last enemy falls.
    const LevelData* level = LevelData::Require("UIPlayerProgress_ImageFilled.EnemyHit");
    const EnemiesManager* enemies =
        EnemiesManager::Require("UIPlayerProgress_ImageFilled.EnemyHit");
    if (level == nullptr || enemies == nullptr || level->prefabEnemies.empty()) {
        return;
    }
    const auto total = static_cast<float>(level->prefabEnemies.size());
    progressFill->SetFillAmount(static_cast<float>(enemies->currentIndex) / total);
}

void UIPlayerProgress_ImageFilled::Hide(int s) {
    (void)s;
}
