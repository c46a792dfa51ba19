/*
 * Builds the scene that the enemy tests share and offers helpers to load, place and walk enemies
 * in it. SetUp suspends the scene's lifecycle, creates and links the objects, and resumes it as
 * its last step. A test then usually calls SpawnEnemy, which makes an instance and sets it up at
 * spawnPoint, and WalkIn, which steps frames until it reaches standPoint. Meanwhile EventCounter
 * listens to the static events of the enemy and target classes, so a test can compare what was
 * raised with the state it sees.
 */
#pragma once
// A small level for the enemies' tests: the flow managers, the level data with a colour pool,
// the shared clip table (the real 26 clips), the boss bar, and a resting player (its control and
// respawn keeper awake but disabled, so only their fields count). Enemies, targets and effects
// come from the real templates in assets/templates/enemies. Events raised are counted.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameModules.h"
#include "enemies/AnimationsManager.h"
#include "enemies/Enemy.h"
#include "enemies/ExplosiveTarget.h"
#include "enemies/ExtraTarget.h"
#include "level/LevelData.h"
#include "platform/anim/AnimationClip.h"
#include "platform/app/PlatformModule.h"
#include "platform/core/Core.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerControl.h"
#include "player/PlayerLives.h"
#include "support/FlowScene.h"
#include "support/SceneFixture.h"
#include "ui/UIBossHealth.h"

// Counts the raises of the game's enemy and target events while it lives.
struct EventCounter {
    int enemyDead = 0;
    int bossHit = 0;
    // Holds the shot count passed with each arrival, in order, so a test can check both how many
    // bosses arrived and with what strength.
    std::vector<int> bossArrived;
    int targetHit = 0;
    int explosiveHit = 0;
    int explosiveDetonated = 0;

    void EnemyDead() { ++enemyDead; }
    void BossHit() { ++bossHit; }
    void BossArrived(int shots) { bossArrived.push_back(shots); }
    void TargetHit() { ++targetHit; }
    void ExplosiveHit() { ++explosiveHit; }
    void ExplosiveDetonated() { ++explosiveDetonated; }

    // The events are static and outlive this object, so each subscription here needs its matching
    // Unsubscribe in the destructor. Without it an event would call into a destroyed counter in a
    // later test.
    EventCounter() {
        Enemy::OnEnemyDead.Subscribe(this, &EventCounter::EnemyDead);
        Enemy::OnBossHit.Subscribe(this, &EventCounter::BossHit);
        Enemy::OnBossArrived.Subscribe(this, &EventCounter::BossArrived);
        ExtraTarget::OnTargetHit.Subscribe(this, &EventCounter::TargetHit);
        ExplosiveTarget::OnExplosiveHit.Subscribe(this, &EventCounter::ExplosiveHit);
        ExplosiveTarget::OnExplosiveDetonated.Subscribe(this, &EventCounter::ExplosiveDetonated);
    }
    ~EventCounter() {
        Enemy::OnEnemyDead.Unsubscribe(this, &EventCounter::EnemyDead);
        Enemy::OnBossHit.Unsubscribe(this, &EventCounter::BossHit);
        Enemy::OnBossArrived.Unsubscribe(this, &EventCounter::BossArrived);
        ExtraTarget::OnTargetHit.Unsubscribe(this, &EventCounter::TargetHit);
        ExplosiveTarget::OnExplosiveHit.Unsubscribe(this, &EventCounter::ExplosiveHit);
        ExplosiveTarget::OnExplosiveDetonated.Unsubscribe(this, &EventCounter::ExplosiveDetonated);
    }
    // The subscriptions are tied to this address. A copy would receive no events, yet its
    // destructor would try to unsubscribe.
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;
};

class EnemyScene : public SceneFixture {
  protected:
    // The position in this list is the clip's ANIMATION_TYPE value, for example RUN at 8, TAUNT1
    // at 21 and PAIN at 24. Reordering it would make enemies play the wrong clips, and a list
    // shorter than kAnimationTypeCount would end in null pointers.
    static constexpr const char* kClipNames[kAnimationTypeCount] = {
        "IDLE",        "SCARED", "POINT_GUN", "HURT",  "FALL_BACK",  "CLAP",   "GIVE_CPR",
        "RECEIVE_CPR", "RUN",    "SIT",       "WAVE",  "AIM_IDLE",   "JUMP",   "JOG",
        "TALK1",       "TALK2",  "TALK3",     "TALK4", "TALK5",      "INSULT", "STRONG_GESTURE",
        "TAUNT1",      "TAUNT2", "TAUNT3",    "PAIN",  "JOYFUL_JUMP"};

    // GoogleTest calls this once per suite, before the first test's SetUp, so the component types
    // are registered by the time templates are loaded.
    static void SetUpTestSuite() {
        RegisterPlatformComponents();
        RegisterGameComponents();
    }

    void SetUp() override {
        SceneFixture::SetUp();
        // Components are added below before their references are filled in. Suspending the
        // lifecycle holds their start-up back until the ResumeLifecycle call at the end, so new
        // objects for this scene belong between the two.
        scene->SuspendLifecycle();
        flow.Build(*scene);
        flow.game->prefabShrinkFX = Template("enemies/fx/Shrink");
        flow.game->prefabExplosionFX = Template("enemies/fx/Explosion");
        flow.game->prefabSmokeFX = Template("enemies/fx/Smoke");

        level = Make("Level")->AddComponent<LevelData>();
        // Each ordinary enemy takes one colour out of this pool, so two of them leave a single
        // colour. The three differ, which lets tests tell enemies apart.
        level->availableEnemyColors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        level->bossColor = {0.5f, 0.1f, 0.6f, 1};

        clips = Make("Animations")->AddComponent<AnimationsManager>();
        for (const char* name : kClipNames) {
            // Appended in list order, because the table is indexed by clip value.
            clips->characterAnimations->push_back(Clip(name));
        }

        GameObject* bar = Make("BossBar");
        bar->AddComponent<RectTransform>();
        bossBar = bar->AddComponent<UIBossHealth>();
        GameObject* health = Make("Health", &bar->GetTransform());
        health->AddComponent<RectTransform>();
        bossBar->health = health;
        bossBar->healthFill = health->AddComponent<Image>();
        GameObject* name = Make("Name", &bar->GetTransform());
        name->AddComponent<RectTransform>();
        bossBar->bossName = name->AddComponent<Text>();

        GameObject* player = Make("Player");
        // The player stands exactly at the rest position that PlayerLives is given below, so the
        // two agree from the start.
        player->GetTransform().SetPosition(kRest);
        control = player->AddComponent<PlayerControl>();
        control->SetEnabled(false);
        lives = player->AddComponent<PlayerLives>();
        lives->SetEnabled(false);
        lives->currentPlayerRestPosition = kRest;

        spawnPoint = &Make("Spawn")->GetTransform();
        // The two points differ only in x, so the walk is 4 units towards -x at a constant height
        // and takes one second at speed 4.
        spawnPoint->SetPosition({6.0f, 2.0f, 0.0f});
        standPoint = &Make("Stand")->GetTransform();
        standPoint->SetPosition({2.0f, 2.0f, 0.0f});
        scene->ResumeLifecycle();
    }

    void TearDown() override {
        // Dropping the counter first ends its subscriptions, so nothing raised while the scene is
        // torn down reaches it.
        counter.reset();
        SceneFixture::TearDown();
    }

    // A failed load is recorded as a test failure with the loader's message, but the empty asset
    // is still returned, so callers may have to test it.
    static Asset<ObjectTemplate> Template(const std::string& name) {
        std::string error;
        Asset<ObjectTemplate> asset{name, AssetLibrary::Load<ObjectTemplate>(name, error)};
        EXPECT_TRUE(asset) << error;
        return asset;
    }
    static Asset<AnimationClip> Clip(const std::string& name) {
        std::string error;
        Asset<AnimationClip> asset{name, AssetLibrary::Load<AnimationClip>(name, error)};
        EXPECT_TRUE(asset) << error;
        return asset;
    }

    // An instance of the template `name` (e.g. "enemies/Boss") at the world origin.
    GameObject* Spawn(const std::string& name) {
        const Asset<ObjectTemplate> asset = Template(name);
        // On a failed load this gives null, and Template has already recorded the reason.
        return asset ? scene->Instantiate(*asset->Root()) : nullptr;
    }
    // An enemy of template `name` with `shots` to kill, set up on the fixture's points and
    // facing the way the level faces enemies on a right-hand staircase.
    Enemy* SpawnEnemy(const std::string& name, int shots = 1) {
        GameObject* made = Spawn(name);
        Enemy* enemy = made->GetComponent<Enemy>();
        // Must come before SetUp, which announces a boss with the shot count it finds at that
        // moment.
        enemy->shotsToKill = shots;
        enemy->SetUp(spawnPoint, standPoint, level->enemyRotRight);
        return enemy;
    }
    // Runs frames until the enemy stands on its point (at most 10 seconds).
    void WalkIn(const Enemy& enemy) {
        // A frame is a sixtieth of a second, so 600 of them make the 10 seconds. An enemy that is
        // not moving passes through without a step.
        for (int i = 0; i < 600 && enemy.isMoving; ++i) {
            Step();
        }
        // ASSERT returns from this helper only; the calling test carries on after the failure.
        ASSERT_FALSE(enemy.isMoving) << "the enemy never arrived";
    }

    static constexpr glm::vec3 kRest{-3.0f, 1.0f, 0.0f};

    FlowScene flow;
    LevelData* level = nullptr;
    AnimationsManager* clips = nullptr;
    UIBossHealth* bossBar = nullptr;
    PlayerControl* control = nullptr;
    PlayerLives* lives = nullptr;
    Transform* spawnPoint = nullptr;
    Transform* standPoint = nullptr;
    // Created together with the fixture, so it already listens while SetUp runs. Each test gets a
    // new fixture and therefore starts from zero counts.
    std::unique_ptr<EventCounter> counter = std::make_unique<EventCounter>();
};
