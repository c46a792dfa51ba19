/*
 * Runs a chain of timed passes: each pass instantiates one explosive, lists it and schedules the
 * next pass. Bus events open and stop the chain, and the component listens to them while it is
 * enabled. The list only grows, because Dead later walks it to hide whatever was made.
 */
#include "enemies/EnemyExplosiveSpawner.h"

#include "enemies/ExplosiveTarget.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

void EnemyExplosiveSpawner::Awake() {
    // Built once and stored, because OnEnable, OnDisable and Started must all name the same
    // handles.
    onStarted = EventManager::Listener(this, &EnemyExplosiveSpawner::Started);
    onCleared = EventManager::Listener(this, &EnemyExplosiveSpawner::Cleared);
    onGameOver = EventManager::TextListener(this, &EnemyExplosiveSpawner::GameOver);
}

void EnemyExplosiveSpawner::OnEnable() {
    EventManager::StartListening(EVENT_TYPE::TAPPED_START, onStarted);
    EventManager::StartListening(EVENT_TYPE::LEVEL_CLEAR, onCleared);
    EventManager::StartListening(EVENT_TYPE::GAME_OVER, onGameOver);
}

void EnemyExplosiveSpawner::OnDisable() {
    EventManager::StopListening(EVENT_TYPE::TAPPED_START, onStarted);
    EventManager::StopListening(EVENT_TYPE::LEVEL_CLEAR, onCleared);
    EventManager::StopListening(EVENT_TYPE::GAME_OVER, onGameOver);
}

void EnemyExplosiveSpawner::Fields(FieldVisitor& v) {
    v.Field("spawnPos", spawnPos);
    v.Field("explosiveTemplate", explosiveTemplate);
    v.Field("spawnInterval", spawnInterval, FieldRange{0.05, 3600});
    v.Field("explosives", explosives);
    v.Field("explosive", explosive);
    // spawnRoutine is a live routine id, not data: it is neither read from scenes nor copied.
}

void EnemyExplosiveSpawner::Started() {
    StopAllRoutines();
    StartSpawn();
    EventManager::StopListening(EVENT_TYPE::TAPPED_START, onStarted);
}

void EnemyExplosiveSpawner::Cleared() {
    StopAllRoutines();
}

void EnemyExplosiveSpawner::GameOver(const std::string& s) {
    (void)s;
    StopAllRoutines();
}

void EnemyExplosiveSpawner::KeepRoomForExplosives(size_t count) {
    // Counts from the present size: with 2 listed and a count of 3, there is room for at least 5.
    explosives.reserve(explosives.size() + count);
}

void EnemyExplosiveSpawner::StartSpawn() {
    if (!spawnRoutine) {
        SpawnOne();
    }
}

void EnemyExplosiveSpawner::SpawnOne() {
    if (explosiveTemplate && explosiveTemplate->Root() != nullptr) {
        GameObject* made = GetScene().Instantiate(*explosiveTemplate->Root());
        if (spawnPos) {
            made->GetTransform().SetPosition(spawnPos->Position());
        }
        explosive = made;
        explosives.emplace_back(made);
    }
    // The first explosive comes at once and the wait follows it: an interval of 3 gives explosives
    // at 0, 3 and 6 seconds. The old handle is cleared before the next pass stores its own.
    spawnRoutine = StartRoutine(spawnInterval, [this] {
        spawnRoutine = RoutineHandle{};
        SpawnOne();
    });
}

void EnemyExplosiveSpawner::Dead() {
    StopAllRoutines();
    // ExplodeEarly hides an explosive without touching this list, so the walk stays valid; entries
    // whose object is gone are skipped.
    for (const Ref<GameObject>& made : explosives) {
        if (!made) {
            continue;
        }
        if (ExplosiveTarget* target = made->GetComponent<ExplosiveTarget>()) {
            target->ExplodeEarly();
        }
    }
    GetScene().Destroy(this);
}
