#pragma once
// Paces a level: brings its enemies in one at a time onto the staircase of the same index, sends
// the player on after each kill (or back after a boss survives a hit), and after the last enemy
// moves the goal column onto the next staircase and turns the throws to the goal. What a kill
// brings on (the next enemy, or the goal column) arrives a couple of frames after the hit, so
// that the kill's own frames (the ragdoll freed and its first fall, the hit's effects) do not
// also pay for it. The next enemy runs in from the edge of the view either way, and the player
// is mid-hop: two frames (33 ms) later is not seen.
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include "platform/core/Asset.h"

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

class GameObject;
class ObjectTemplate;

class EnemiesManager : public Component, public Singleton<EnemiesManager> {
    STAIRBLADE_COMPONENT(EnemiesManager)
  public:
    static void DeclareNeeds(ComponentType& type);

    // For the player above this folder (PlayerSetPos and PlayerControl listen; each raised
    // through RaiseForManager). After a kill, the blade hops to the next staircase's point.
    static inline Event<const glm::vec3&> OnHopToNext;
    // A boss survived a hit: the blade hops back onto its own step.
    static inline Event<> OnHopBack;
    // The last enemy died: the throws go to the goal from now on.
    static inline Event<> OnLastEnemyDead;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Brings on what the last kill made due (see kFramesToArrival).
    void Update(float dt) override;
    void Fields(FieldVisitor& visitor) override;
    // Reports a goalMultipleSpawner that is not the goal column.
    void CheckContent(std::vector<std::string>& problems) const override;

    Ref<GameObject> goalMultipleSpawner;
    // Index of the current enemy in LevelData's lists; read by the level progress display.
    int currentIndex = 0;
    // Frames from a kill to the next enemy's (or the goal column's) arrival.
    static constexpr int kFramesToArrival = 2;

  private:
    // Brings in enemy `currentIndex` at its staircase; an index past LevelData's lists writes
    // one error line and spawns nothing.
    void Spawn();
    void EnemyDead();
    // Spawns enemy currentIndex, or past the last one moves the goal column onto its staircase.
    void BringOnNext();
    void BossHit();
    // Copies the enemies after the current one from their templates, inactive under one holder,
    // so that a kill wakes the next enemy instead of copying a whole character in the frame of
    // the hit. Done once, as the first enemy comes in with the level's build.
    void PrepareWaitingEnemies(const std::vector<Asset<ObjectTemplate>>& templates);
    // Works out ahead the shapes of the targets `enemy` carries or throws, and keeps the copies
    // and the room its throwers' first throws take.
    void PrepareTargets(GameObject& enemy);
    // The copy of enemy `index` taken out of waiting (null when there is none).
    GameObject* TakeWaiting(size_t index);

    Ref<GameObject> waitingHolder_;
    std::vector<Ref<GameObject>> waiting_;  // by enemy index; empty refs for taken ones
    long arrivalFrame_ = -1;                // the frame of the next BringOnNext (-1: none due)
};
