#pragma once
// An enemy that throws explosives: from the start of play (or its arrival on its step) it makes a
// fresh explosive at spawnPos every spawnInterval seconds until the level ends or it dies; its
// death removes every explosive it made.
#include <cstddef>
#include <string>
#include <vector>

#include "flow/EventManager.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"

class GameObject;
class Transform;

class EnemyExplosiveSpawner : public Component {
    STAIRBLADE_COMPONENT(EnemyExplosiveSpawner)
  public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& visitor) override;

    // Makes room in `explosives` for `count` throws, so that they are listed without allocating:
    // called as the level is built, with the copies its pool keeps ahead for this spawner. More
    // throws grow the list, as they grow the pool.
    void KeepRoomForExplosives(size_t count);
    // Starts the SpawnOne routine unless one was ever started (a stopped spawner stays stopped).
    void StartSpawn();
    // The enemy died: stop, remove every explosive made, then remove this component.
    void Dead();
    // Bus handlers: the first start begins spawning; a clear or game over stops it.
    void Started();
    void Cleared();
    void GameOver(const std::string& s);

    Ref<Transform> spawnPos;
    Asset<ObjectTemplate> explosiveTemplate;
    float spawnInterval = 3.0f;
    std::vector<Ref<GameObject>> explosives;
    // The running SpawnOne; stays set after a stop, so the spawner is never started twice.
    RoutineHandle spawnRoutine;
    Ref<GameObject> explosive;
    EventManager::Listener onStarted;
    EventManager::Listener onCleared;
    EventManager::TextListener onGameOver;

  private:
    // One pass: make an explosive now, then start a fresh pass spawnInterval seconds later.
    void SpawnOne();
};
