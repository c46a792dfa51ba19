/*
 * Runs the level's enemies in order, one step per kill. Once the staircases are built, Spawn
 * places enemy currentIndex and, the first time, also prepares the later ones under an inactive
 * holder. EnemyDead sends the player on, advances currentIndex and sets arrivalFrame_; Update
 * waits for that frame and calls BringOnNext, which spawns the next enemy or, past the last, moves
 * the goal column. Between a kill and the arrival, currentIndex therefore already names the enemy
 * still to come. The same index reads all of LevelData's lists.
 */
#include "enemies/EnemiesManager.h"

#include <string>

#include "enemies/CharacterAnimationController.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyEffects.h"
#include "enemies/EnemyExplosiveSpawner.h"
#include "enemies/TargetBody.h"
#include "level/GoalMultiplierSpawnerVertical.h"
#include "level/LevelData.h"
#include "level/StairCasesSpawner.h"
#include "platform/anim/AnimatedRagdoll.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/InstancePools.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

namespace {
constexpr const char* kHop = "PlayerSetPos";
constexpr const char* kPlayer = "PlayerControl";
// Explosives each thrower's first throws take from copies made with the level.
constexpr size_t kExplosivesAhead = 3;
}  // namespace

void EnemiesManager::DeclareNeeds(ComponentType& type) {
    type.NeedsInstance<LevelData>("add a LevelData with the level's enemies and staircases");
    type.NeedsInstance(kHop, "add the template player/Player, whose root hops on");
    type.NeedsInstance(kPlayer, "add the template player/Player");
}

void EnemiesManager::Awake() {
    RegisterInstance();
}

void EnemiesManager::OnEnable() {
    StairCasesSpawner::OnFinishedSpawningStaircases.Subscribe(this, &EnemiesManager::Spawn);
    Enemy::OnEnemyDead.Subscribe(this, &EnemiesManager::EnemyDead);
    Enemy::OnBossHit.Subscribe(this, &EnemiesManager::BossHit);
}

void EnemiesManager::OnDisable() {
    StairCasesSpawner::OnFinishedSpawningStaircases.Unsubscribe(this, &EnemiesManager::Spawn);
    Enemy::OnEnemyDead.Unsubscribe(this, &EnemiesManager::EnemyDead);
    Enemy::OnBossHit.Unsubscribe(this, &EnemiesManager::BossHit);
}

void EnemiesManager::OnDestroy() {
    ClearInstance();
}

void EnemiesManager::Update(float dt) {
    (void)dt;
    if (arrivalFrame_ >= 0 && Time::FrameCount() >= arrivalFrame_) {
        // Cleared before the call, so that one kill brings on one arrival and Update does not
        // repeat it in the next frame.
        arrivalFrame_ = -1;
        BringOnNext();
    }
}

void EnemiesManager::Fields(FieldVisitor& v) {
    v.Field("goalMultipleSpawner", goalMultipleSpawner);
    v.Field("currentIndex", currentIndex);
}

void EnemiesManager::CheckContent(std::vector<std::string>& problems) const {
    if (!goalMultipleSpawner ||
        goalMultipleSpawner->GetComponent<GoalMultiplierSpawnerVertical>() == nullptr) {
        problems.push_back(
            "goalMultipleSpawner must name the object of the GoalMultiplierSpawnerVertical (the "
            "goal column moved onto the last staircase)");
    }
}

void EnemiesManager::Spawn() {
    const LevelData* data = LevelData::Require("EnemiesManager.Spawn");
    if (data == nullptr) {
        return;
    }
    const LevelData& level = *data;
    const auto i = static_cast<size_t>(currentIndex);
    if (currentIndex < 0 || i >= level.prefabEnemies.size() ||
        i >= level.enemyPositionsStart.size()) {
        Log::Error("EnemiesManager in scene \"" + GetScene().Name() + "\": no enemy " +
                   std::to_string(currentIndex) + " to spawn (" +
                   std::to_string(level.prefabEnemies.size()) + " enemy template(s), " +
                   std::to_string(level.enemyPositionsStart.size()) +
                   " staircase(s)); a level needs an enemy template and a staircase for each "
                   "enemy, and one staircase more for the goal");
        return;
    }
    // The first enemy is copied from its template here, as nothing is waiting yet. Later ones
    // normally come from the copies made ahead, and a missing copy falls back to the template.
    GameObject* enemy = TakeWaiting(i);
    if (enemy == nullptr) {
        enemy = GetScene().Instantiate(*level.prefabEnemies[i]->Root());
    }
    // The three lists are read at the same index, so enemyPositions and enemyRotations must be at
    // least as long as enemyPositionsStart, the one tested above.
    enemy->GetComponent<Enemy>()->SetUp(level.enemyPositionsStart[i], level.enemyPositions[i],
                                        level.enemyRotations[i]);
    // The holder doubles as the mark that the preparation is done: while it exists, later spawns
    // skip this block. The first enemy has no waiting copy, so its own targets and held bodies are
    // prepared here instead of in PrepareWaitingEnemies.
    if (!waitingHolder_) {
        PrepareWaitingEnemies(level.prefabEnemies);
        PrepareTargets(*enemy);
        target_body::AddHeldBodiesAhead(*enemy);
    }
}

void EnemiesManager::PrepareWaitingEnemies(const std::vector<Asset<ObjectTemplate>>& templates) {
    Scene& scene = GetScene();
    GameObject* holder = scene.CreateObject("Enemies Waiting");
    // Switched off before anything is put under it, so that the copies made below arrive under an
    // inactive parent and do not wake.
    holder->SetActive(false);
    waitingHolder_ = holder;
    // Sized to the templates so that a copy sits at its own enemy index. With four templates and
    // currentIndex 0, entries 1 to 3 are filled and entry 0 stays empty.
    waiting_.assign(templates.size(), Ref<GameObject>());
    for (size_t i = static_cast<size_t>(currentIndex) + 1; i < templates.size(); ++i) {
        if (templates[i]) {
            waiting_[i] = scene.Instantiate(*templates[i]->Root(), &holder->GetTransform());
            // The argument true includes inactive objects, which these are while they wait under
            // the holder.
            for (AnimatedRagdoll* ragdoll :
                 waiting_[i]->GetComponentsInChildren<AnimatedRagdoll>(true)) {
                ragdoll->BuildBones();
            }
            for (auto* animation :
                 waiting_[i]->GetComponentsInChildren<CharacterAnimationController>(true)) {
                animation->PrepareClips();
            }
            PrepareTargets(*waiting_[i]);
            target_body::AddHeldBodiesAhead(*waiting_[i]);
            // Its colour is set as it comes in: the renderers' own materials are made now.
            for (MeshRenderer* renderer :
                 waiting_[i]->GetComponentsInChildren<MeshRenderer>(true)) {
                renderer->GetMaterial();
            }
        }
    }
    enemy_effects::PreparePools(scene);
}

void EnemiesManager::PrepareTargets(GameObject& enemy) {
    target_body::PrepareShapes(enemy);
    auto& pools = GetScene().GetSystem<InstancePools>();
    for (auto* spawner : enemy.GetComponentsInChildren<EnemyExplosiveSpawner>(true)) {
        // The amount asked of the pool is what it has already made plus kExplosivesAhead, so
        // throwers that share a template each add their own three copies instead of counting on
        // the same ones.
        if (spawner->explosiveTemplate) {
            const GameObject& explosive = *spawner->explosiveTemplate->Root();
            target_body::PrepareShapes(explosive);
            // A thrown explosive's template holds its body switched off (it is switched on as the
            // explosive starts), so a thrown one goes back to the pool when it is gone.
            pools.Prepare(explosive, pools.Made(explosive) + kExplosivesAhead);
            spawner->KeepRoomForExplosives(kExplosivesAhead);
        }
    }
}

GameObject* EnemiesManager::TakeWaiting(size_t index) {
    // Before PrepareWaitingEnemies has run the list is empty, so the first enemy gets null here
    // and Spawn copies it from the template.
    if (index >= waiting_.size()) {
        return nullptr;
    }
    GameObject* enemy = waiting_[index].Get();
    // The entry is emptied as the copy is taken, so the same enemy cannot be handed out twice.
    waiting_[index].Reset();
    if (enemy != nullptr) {
        GetScene().Wake(*enemy);
    }
    return enemy;
}

void EnemiesManager::EnemyDead() {
    const LevelData* data = LevelData::Require("EnemiesManager.EnemyDead");
    if (data == nullptr) {
        return;
    }
    const LevelData& level = *data;
    // A kill before the last one's arrival (only a test or a cheat can be that quick) brings
    // that one on first, so that every enemy still comes in turn.
    if (arrivalFrame_ >= 0) {
        arrivalFrame_ = -1;
        // This has to run before currentIndex moves on, since BringOnNext reads it; otherwise the
        // pending enemy would be skipped.
        BringOnNext();
    }
    // Taken before the increment, because the hop goes by the killed enemy's index: killing enemy
    // 0 sends the blade to knifePositions[0].
    const auto dead = static_cast<size_t>(currentIndex);
    // With no point for this index no hop is raised, but the listeners are still counted, so that
    // a missing one gets reported either way.
    if (dead < level.knifePositions.size()) {
        RaiseForManager(OnHopToNext, "EnemiesManager.EnemyDead", kHop,
                        level.knifePositions[dead]->Position());
    } else if (OnHopToNext.Count() == 0) {
        ReportMissingManager("EnemiesManager.EnemyDead", kHop);
    }
    currentIndex = currentIndex + 1;
    // With three enemies the kills move currentIndex to 1, 2 and 3, and 3 is no longer below the
    // size, so the third kill turns the throws to the goal. That happens at once, while the goal
    // column follows with the arrival.
    if (static_cast<size_t>(currentIndex) >= level.prefabEnemies.size()) {
        RaiseForManager(OnLastEnemyDead, "EnemiesManager.EnemyDead", kPlayer);
    }
    // A kill in frame 100 makes the arrival due in frame 102. The goal column is timed the same
    // way as an enemy.
    arrivalFrame_ = Time::FrameCount() + kFramesToArrival;
}

void EnemiesManager::BringOnNext() {
    const LevelData* data = LevelData::Require("EnemiesManager.BringOnNext");
    if (data == nullptr) {
        return;
    }
    const LevelData& level = *data;
    if (static_cast<size_t>(currentIndex) < level.prefabEnemies.size()) {
        Spawn();
        return;
    }
    // After three enemies currentIndex is 3, so the column goes to the fourth staircase and
    // enemyPositions needs at least four entries.
    const auto goal = static_cast<size_t>(currentIndex);
    if (goal < level.enemyPositions.size()) {
        goalMultipleSpawner->GetTransform().SetPosition(level.enemyPositions[goal]->Position());
    } else {
        Log::Error("EnemiesManager in scene \"" + GetScene().Name() + "\": no staircase " +
                   std::to_string(currentIndex) +
                   " for the goal column (a level needs one staircase more than enemies); "
                   "the column stays where it is");
    }
}

void EnemiesManager::BossHit() {
    // currentIndex and arrivalFrame_ stay as they are: the boss is still the current enemy and
    // nothing new is due.
    RaiseForManager(OnHopBack, "EnemiesManager.BossHit", kHop);
}
