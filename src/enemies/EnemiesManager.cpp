#include "enemies/EnemiesManager.h"

#include <string>

#include "level/LevelData.h"
#include "level/StairCasesSpawner.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

void EnemiesManager::Awake() {
    RegisterInstance();
}

void EnemiesManager::OnEnable() {
    StairCasesSpawner::OnFinishedSpawningStaircases.Subscribe(this, &EnemiesManager::Spawn);
}

void EnemiesManager::OnDisable() {
    StairCasesSpawner::OnFinishedSpawningStaircases.Unsubscribe(this, &EnemiesManager::Spawn);
}

void EnemiesManager::OnDestroy() {
    ClearInstance();
}

void EnemiesManager::Fields(FieldVisitor& v) {
    v.Field("goalMultipleSpawner", goalMultipleSpawner);
    v.Field("currentIndex", currentIndex);
}

void EnemiesManager::Spawn() {}

void EnemiesManager::EnemyDead() {}

void EnemiesManager::BossHit() {}
