/*
 * Drives an EnemiesManager through small levels built in memory and checks how it reacts to the
 * static events that enemies raise. BuildLevel sets up staircases, enemy templates, goal column,
 * player and manager, then runs one frame, after which the first enemy stands in the scene. A test
 * then raises a kill or a boss hit and steps frames, since the player's hop and the next arrival
 * both take time. Progress is read back from the manager's index, the enemies found in the scene,
 * the player's position and the goal column's place. WakeRecorder sits on each enemy template to
 * show when a waiting copy really wakes.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "enemies/EnemiesManager.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyExplosiveSpawner.h"
#include "level/GoalMultiplierSpawnerVertical.h"
#include "player/CameraController.h"
#include "player/PlayerCollider.h"
#include "player/PlayerControl.h"
#include "player/PlayerLives.h"
#include "player/PlayerSetPos.h"
#include "support/LevelScene.h"
#include "support/SceneFixture.h"

namespace {

constexpr float kTol = 1e-4f;

// Records its wake-up: how often Awake and OnEnable ran, and whether its object's child was
// already active when Awake ran (a copy wakes as a whole tree).
class WakeRecorder : public Component {
    STAIRBLADE_COMPONENT(WakeRecorder)

  public:
    int awakes = 0;
    int enables = 0;
    bool childActiveAtAwake = false;
    void Awake() override {
        ++awakes;
        const Transform& own = GetTransform();
        // With no child the flag is false, so it can only turn true on an object like the ones
        // EnemyTemplate makes, whose root has a "Body" child.
        childActiveAtAwake =
            own.ChildCount() > 0 && own.Child(0).GetGameObject().ActiveInHierarchy();
    }
    void OnEnable() override { ++enables; }
};

class EnemiesManagerTest : public SceneFixture {
  protected:
    // The staircase event is static and would carry its listeners into the next test, so it is
    // emptied here. The scene is destroyed first, so whatever its objects do while going away
    // happens before the clear and before the base fixture's own teardown.
    void TearDown() override {
        scene.reset();
        StairCasesSpawner::OnFinishedSpawningStaircases.Clear();
        SceneFixture::TearDown();
    }

    // An enemy template named after its place in the level; `shots` > 1 makes a boss.
    static Asset<ObjectTemplate> EnemyTemplate(const std::string& name, int shots) {
        auto made = std::make_shared<ObjectTemplate>(name);
        GameObject* root = made->Holder().CreateObject(name);
        root->SetTag("Enemy");
        root->AddComponent<Enemy>()->shotsToKill = shots;
        root->AddComponent<WakeRecorder>();
        // This child has no components of its own; it exists so that WakeRecorder can tell whether
        // the tree was active when the root's Awake ran.
        made->Holder().CreateObject("Body", &root->GetTransform());
        return {name, made};
    }
    // An enemy template whose root throws a plain object every `interval` seconds.
    static Asset<ObjectTemplate> ThrowerTemplate(const std::string& name, float interval) {
        Asset<ObjectTemplate> thrower = EnemyTemplate(name, 1);
        auto bomb = std::make_shared<ObjectTemplate>("Thrown");
        bomb->Holder().CreateObject("Thrown");
        // The first root is the enemy itself, because EnemyTemplate creates it first and hangs
        // "Body" under it instead of beside it.
        GameObject& root = thrower.ptr->Holder().Roots()[0]->GetGameObject();
        auto* spawner = root.AddComponent<EnemyExplosiveSpawner>();
        spawner->explosiveTemplate = {"Thrown", bomb};
        spawner->spawnInterval = interval;
        return thrower;
    }

    // A run of `staircases` staircases (alternating sides, starting right), `enemies` enemy
    // templates (the last one a boss of `bossShots` when that is more than 1), the goal column
    // and the player root; the build runs in the first frame.
    void BuildLevel(size_t staircases, int enemies, int bossShots = 1) {
        std::vector<bool> sides;
        for (size_t k = 0; k < staircases; ++k) {
            sides.push_back(k % 2 == 0);
        }
        run.Build(*scene, sides);
        run.level->availableEnemyColors.assign(8, Color::White());
        for (int i = 0; i < enemies; ++i) {
            // Only the last enemy can be a boss: with enemies = 3 and bossShots = 3 the shots are
            // 1, 1, 3. When lastThrows is set, bossShots has no effect, since ThrowerTemplate
            // makes its enemy with a single shot.
            const int shots = i == enemies - 1 ? bossShots : 1;
            const std::string name = "Enemy" + std::to_string(i);
            run.level->prefabEnemies.push_back(i == enemies - 1 && lastThrows
                                                   ? ThrowerTemplate(name, kThrowInterval)
                                                   : EnemyTemplate(name, shots));
        }
        goal = Make("GoalColumn");
        GameObject* player = Make("Player");
        player->GetTransform().SetPosition({-0.35f, 0.1f, -0.1f});
        control = player->AddComponent<PlayerControl>();
        setPos = player->AddComponent<PlayerSetPos>();
        Make("PlayerLives")->AddComponent<PlayerLives>();
        Make("CameraRig")->AddComponent<CameraController>();
        manager = Make("Enemies")->AddComponent<EnemiesManager>();
        manager->goalMultipleSpawner = goal;
        // The lifecycle resumes only now that the level's lists, the player and the manager's goal
        // reference are in place; the frame that follows runs on a complete level.
        scene->ResumeLifecycle();
        Step();
    }
    // The enemies alive in the scene, oldest first.
    std::vector<Enemy*> Enemies() const { return scene->FindObjectsOfType<Enemy>(); }
    // A kill, then the frames up to what it brings on.
    void Kill() {
        Enemy::OnEnemyDead.Raise();
        Step(EnemiesManager::kFramesToArrival);
    }
    // Lets the hop started by a kill or a boss hit land.
    void LandHop() { StepSeconds(setPos->jumpDuration + 0.1f); }

    static constexpr float kThrowInterval = 0.5f;
    // Whether BuildLevel makes the last enemy a thrower.
    bool lastThrows = false;
    LevelScene run;
    GameObject* goal = nullptr;
    PlayerControl* control = nullptr;
    PlayerSetPos* setPos = nullptr;
    EnemiesManager* manager = nullptr;
};

// Three enemies on four staircases: kills 0 and 1 each bring the next enemy, and the third moves
// the index to 3, where there is a staircase but no enemy, so the goal column takes that place.
TEST_F(EnemiesManagerTest, BringsEachEnemyOntoItsStaircaseInTurnThenOpensTheGoal) {
    BuildLevel(4, 3);
    const LevelData& level = *run.level;
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const std::vector<Enemy*> enemies = Enemies();
        ASSERT_EQ(enemies.size(), static_cast<size_t>(k + 1)) << "one new enemy per step";
        Enemy& current = *enemies.back();
        EXPECT_EQ(current.GetGameObject().Name(), "Enemy" + std::to_string(k));
        EXPECT_EQ(current.GetTransform().Parent(), nullptr);
        EXPECT_EQ(current.startPos.Get(), level.enemyPositionsStart[k].Get());
        EXPECT_EQ(current.targetPos.Get(), level.enemyPositions[k].Get());
        EXPECT_EQ(manager->currentIndex, k);
        EXPECT_FALSE(control->isShootingToGoal);

        // Raised without Kill so that the start of the hop can be seen before a frame has passed.
        // The time LandHop takes also covers the frames to the next arrival, which the following
        // round counts on.
        Enemy::OnEnemyDead.Raise();
        EXPECT_TRUE(setPos->isSettingNewPosition);
        LandHop();
        // The player comes to rest 0.1 above the knife position of the staircase just cleared, not
        // of the one it will throw at next.
        const glm::vec3 rest = level.knifePositions[k]->Position() + glm::vec3(0, 0.1f, 0);
        const glm::vec3 at = control->GetTransform().Position();
        EXPECT_NEAR(at.x, rest.x, kTol);
        EXPECT_NEAR(at.y, rest.y, kTol);
        EXPECT_NEAR(at.z, rest.z, kTol);
    }
    EXPECT_EQ(manager->currentIndex, 3);
    EXPECT_EQ(Enemies().size(), 3u) << "no enemy after the last";
    EXPECT_TRUE(control->isShootingToGoal);
    const glm::vec3 column = goal->GetTransform().Position();
    const glm::vec3 stand = level.enemyPositions[3]->Position();
    EXPECT_NEAR(column.x, stand.x, kTol);
    EXPECT_NEAR(column.y, stand.y, kTol);
    EXPECT_NEAR(column.z, stand.z, kTol);
}

TEST_F(EnemiesManagerTest, AThrowerMadeAheadListsItsFirstThrowsInTheRoomKeptForThem) {
    lastThrows = true;
    BuildLevel(3, 2);
    Kill();
    auto* spawner = Enemies().back()->GetComponent<EnemyExplosiveSpawner>();
    ASSERT_NE(spawner, nullptr);
    // The address of the vector's storage changes if it has to grow, so an equal address after the
    // throws proves that room had been reserved before StartSpawn.
    const Ref<GameObject>* room = spawner->explosives.data();
    spawner->StartSpawn();
    // 2.2 intervals of 0.5 s make 1.1 s, enough for throws at 0, 0.5 and 1.0 s but not for a
    // fourth at 1.5 s, hence the three entries below.
    StepSeconds(2.2f * kThrowInterval);
    ASSERT_EQ(spawner->explosives.size(), 3u);
    EXPECT_EQ(spawner->explosives.data(), room) << "the list of throws grew in play";
    EXPECT_TRUE(spawner->explosives.back());
}

// Separates what happens at once on a kill (the index, the turn to the goal) from what is put off
// by kFramesToArrival frames (the next enemy, the column's move).
TEST_F(EnemiesManagerTest, WhatAKillBringsOnArrivesAFewFramesLaterAndTheEnemyStillWalksIn) {
    BuildLevel(3, 2);
    const LevelData& level = *run.level;
    const glm::vec3 columnBefore = goal->GetTransform().Position();
    Enemy::OnEnemyDead.Raise();
    EXPECT_EQ(manager->currentIndex, 1) << "the progress moves on with the hit";
    // Starts at 1, so it runs one frame fewer than the delay and sees no arrival in any of them;
    // the single Step after the loop is the frame that brings the enemy.
    for (int k = 1; k < EnemiesManager::kFramesToArrival; ++k) {
        Step();
        EXPECT_EQ(Enemies().size(), 1u) << "frame " << k;
    }
    Step();
    ASSERT_EQ(Enemies().size(), 2u);
    Enemy& next = *Enemies().back();
    EXPECT_EQ(next.GetGameObject().Name(), "Enemy1");
    EXPECT_TRUE(next.isMoving);
    // The walk takes distance divided by speed; half a second more is added so that the arrival is
    // surely over.
    StepSeconds(glm::distance(level.enemyPositionsStart[1]->Position(),
                              level.enemyPositions[1]->Position()) /
                    next.speed +
                0.5f);
    EXPECT_FALSE(next.isMoving) << "it reached its standing point";
    EXPECT_NEAR(glm::distance(next.GetTransform().Position(), level.enemyPositions[1]->Position()),
                0.0f, 0.05f);

    // The last kill turns the throws to the goal at once; the column follows with the same delay.
    Enemy::OnEnemyDead.Raise();
    EXPECT_TRUE(control->isShootingToGoal);
    // No frame has passed since the kill, so the column must still be where it stood before the
    // level's first kill.
    EXPECT_NEAR(glm::distance(goal->GetTransform().Position(), columnBefore), 0.0f, kTol);
    Step(EnemiesManager::kFramesToArrival);
    EXPECT_NEAR(glm::distance(goal->GetTransform().Position(), level.enemyPositions[2]->Position()),
                0.0f, kTol);
    EXPECT_EQ(Enemies().size(), 2u);
}

TEST_F(EnemiesManagerTest, KillsQuickerThanTheArrivalStillBringEveryEnemyInTurn) {
    BuildLevel(4, 3);
    Enemy::OnEnemyDead.Raise();
    // The second kill comes with no frame in between, while Enemy1 is still due. That enemy has to
    // appear at once, or its turn would be lost when Enemy2 becomes the one that is due.
    Enemy::OnEnemyDead.Raise();
    ASSERT_EQ(Enemies().size(), 2u) << "the second kill brought on the first one's due enemy";
    Step(EnemiesManager::kFramesToArrival);
    const std::vector<Enemy*> enemies = Enemies();
    ASSERT_EQ(enemies.size(), 3u);
    // Checks name and start point together, so an enemy that was skipped, doubled or put on
    // another staircase would show up.
    for (size_t k = 0; k < enemies.size(); ++k) {
        EXPECT_EQ(enemies[k]->GetGameObject().Name(), "Enemy" + std::to_string(k));
        EXPECT_EQ(enemies[k]->startPos.Get(), run.level->enemyPositionsStart[k].Get());
    }
    EXPECT_EQ(manager->currentIndex, 2);
}

// Follows one copy, the second enemy, from asleep to awake and compares pointers, so a new copy
// made on its turn would not pass for the waiting one.
TEST_F(EnemiesManagerTest, LaterEnemiesWaitAsleepAndWakeOnTheirTurnAsAFreshCopyWould) {
    BuildLevel(4, 3);
    // The later two are copied with the level's build and wait inactive.
    const std::vector<Enemy*> all = scene->FindObjectsOfType<Enemy>(true);
    ASSERT_EQ(all.size(), 3u);
    ASSERT_EQ(Enemies().size(), 1u);
    Enemy* second = all[1];
    EXPECT_EQ(second->GetGameObject().Name(), "Enemy1");
    EXPECT_FALSE(second->GetGameObject().ActiveInHierarchy());
    const auto* recorder = second->GetComponent<WakeRecorder>();
    // The recorder was added to the template, but neither callback may run on the copy while it is
    // inactive; both counts have to go from 0 to exactly 1 on its turn.
    EXPECT_EQ(recorder->awakes, 0);
    EXPECT_EQ(recorder->enables, 0);
    // Asleep, it hears no hits: the first enemy's body shot kills only the first.
    PlayerCollider::OnEnemyHitRagdoll.Raise(false);
    EXPECT_TRUE(all[0]->isDead);
    EXPECT_FALSE(second->isDead);
    EXPECT_EQ(second->shotsToKill, 1);
    Step(EnemiesManager::kFramesToArrival);

    // The kill woke the second, as a root, once, with its whole tree active.
    ASSERT_EQ(Enemies().size(), 2u);
    EXPECT_EQ(Enemies().back(), second);
    EXPECT_EQ(second->GetTransform().Parent(), nullptr);
    EXPECT_EQ(recorder->awakes, 1);
    EXPECT_EQ(recorder->enables, 1);
    EXPECT_TRUE(recorder->childActiveAtAwake);
    EXPECT_EQ(second->startPos.Get(), run.level->enemyPositionsStart[1].Get());
    Step();
    // Awake now, it takes the hits meant for the current enemy.
    PlayerCollider::OnEnemyHitRagdoll.Raise(false);
    EXPECT_TRUE(second->isDead);
    // The third enemy is still asleep, so the second body shot must leave it alone just as the
    // first one left the second.
    EXPECT_FALSE(all[2]->isDead);
}

TEST_F(EnemiesManagerTest, WaitingEnemiesDestroyedWithTheirHolderAreMadeAfreshInTurn) {
    BuildLevel(4, 3);
    // The holder is looked up by name, so this string has to match the name the manager gives it.
    GameObject* holder = scene->Find("Enemies Waiting");
    ASSERT_NE(holder, nullptr);
    scene->Destroy(holder);
    // The destruction is finished by this frame. Only Enemy0 is then left, even with inactive
    // objects counted, so the next kill has no waiting copy to wake and needs a new one from the
    // template.
    Step();
    EXPECT_EQ(scene->FindObjectsOfType<Enemy>(true).size(), 1u);
    Kill();
    ASSERT_EQ(Enemies().size(), 2u);
    EXPECT_EQ(Enemies().back()->GetGameObject().Name(), "Enemy1");
    EXPECT_EQ(Enemies().back()->GetComponent<WakeRecorder>()->awakes, 1);
}

// Makes sure nothing carries over from one scene to the next: neither the kill whose enemy was
// still due nor the index it had moved on.
TEST_F(EnemiesManagerTest, ALevelPlayedAgainStartsWithItsOwnWaitingEnemies) {
    BuildLevel(4, 3);
    Enemy::OnEnemyDead.Raise();
    // The level is loaded again: the old scene goes, with its enemies awake or waiting.
    scene = std::make_unique<Scene>("Again");
    Scene::SetActive(scene.get());
    run = LevelScene{};
    BuildLevel(4, 3);
    EXPECT_EQ(scene->FindObjectsOfType<Enemy>(true).size(), 3u);
    ASSERT_EQ(Enemies().size(), 1u);
    EXPECT_EQ(Enemies()[0]->GetGameObject().Name(), "Enemy0");
    Kill();
    ASSERT_EQ(Enemies().size(), 2u);
    EXPECT_EQ(Enemies()[1]->GetGameObject().Name(), "Enemy1");
    // One kill in this scene gives index 1; had the earlier kill counted as well, it would be 2.
    EXPECT_EQ(manager->currentIndex, 1);
}

TEST_F(EnemiesManagerTest, ABossHitSendsThePlayerBackAndKeepsTheIndex) {
    BuildLevel(2, 1, 3);
    const glm::vec3 takeOff = control->GetTransform().Position();
    control->currentRestPos = takeOff;
    // Puts the player half a unit away from its rest position, as if in the middle of a throw, so
    // that the hop back has a distance to cover.
    control->GetTransform().SetPosition(takeOff + glm::vec3(0.5f, 0.5f, 0.0f));
    Enemy::OnBossHit.Raise();
    EXPECT_TRUE(setPos->isSettingNewPosition);
    LandHop();
    EXPECT_NEAR(glm::distance(control->GetTransform().Position(), takeOff), 0.0f, kTol);
    EXPECT_EQ(manager->currentIndex, 0);
    EXPECT_EQ(Enemies().size(), 1u);
    EXPECT_FALSE(control->isShootingToGoal);

    // Its last hit is a death like any other: the goal opens on staircase 1.
    Enemy::OnEnemyDead.Raise();
    EXPECT_EQ(manager->currentIndex, 1);
    EXPECT_TRUE(control->isShootingToGoal);
}

// Case one fails on the first frame, as index 0 has no enemy. Case two brings on enemy 0 and fails
// after the kill, as index 1 has an enemy but only staircase 0 exists.
TEST_F(EnemiesManagerTest, AnIndexPastTheListsWritesOneErrorAndSpawnsNothing) {
    struct Case {
        const char* name;
        size_t staircases;
        int enemies;
    };
    for (const Case c : {Case{"no enemy", 2, 0}, Case{"fewer staircases than enemies", 1, 2}}) {
        SCOPED_TRACE(c.name);
        // Each round needs its own scene, since the previous one still holds a level. The name
        // matters too: the log text checked at the end contains it.
        scene = std::make_unique<Scene>("Test");
        Scene::SetActive(scene.get());
        run = LevelScene{};
        Log::Clear();
        // The error is expected here, so it is kept out of the test's output; echoing is switched
        // on again before the results are checked.
        Log::SetEcho(false);
        BuildLevel(c.staircases, c.enemies);
        if (c.enemies > 0) {
            EXPECT_EQ(Enemies().size(), 1u);
            Kill();  // enemy 1 has no staircase
        }
        Log::SetEcho(true);
        EXPECT_EQ(Enemies().size(), c.enemies > 0 ? 1u : 0u);
        int errors = 0;
        for (const LogLine& line : Log::Lines()) {
            errors += line.level == LogLevel::ERROR ? 1 : 0;
        }
        EXPECT_EQ(errors, 1);
        EXPECT_TRUE(LogHas("EnemiesManager in scene \"Test\""));
    }
}

TEST_F(EnemiesManagerTest, CheckNamesAGoalReferenceThatIsNotTheGoalColumn) {
    BuildLevel(2, 1);
    std::vector<std::string> problems;
    manager->CheckContent(problems);
    EXPECT_EQ(problems.size(), 1u) << "a bare object is no goal column";
    goal->AddComponent<GoalMultiplierSpawnerVertical>();
    // CheckContent appends to the list it is given, so the first problem has to be removed before
    // the second call.
    problems.clear();
    manager->CheckContent(problems);
    EXPECT_TRUE(problems.empty());
}

}  // namespace
