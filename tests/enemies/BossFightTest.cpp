// The boss level played as a player plays it: the pointer starts the spin and throws when the
// blade points at the target. An enemy and a jumper fall, the crowned boss takes a body hit (the
// player hops back), two more and then dies; the goal column takes its place, and a throw into it
// clears the level.
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "enemies/Enemy.h"
#include "level/GoalMultipleBlock.h"
#include "level/LevelData.h"
#include "platform/io/AssetLibrary.h"
#include "play/PlayFixture.h"
#include "player/PlayerControl.h"

namespace {

class BossFightTest : public PlayFixture {
  protected:
    struct Counter {
        int dead = 0;
        int bossHits = 0;
        std::vector<int> bossArrived;
        void Dead() { ++dead; }
        void BossHit() { ++bossHits; }
        void Arrived(int shots) { bossArrived.push_back(shots); }
    };

    void SetUp() override {
        PlayFixture::SetUp();
        Enemy::OnEnemyDead.Subscribe(&counter, &Counter::Dead);
        Enemy::OnBossHit.Subscribe(&counter, &Counter::BossHit);
        Enemy::OnBossArrived.Subscribe(&counter, &Counter::Arrived);
    }
    void TearDown() override {
        Enemy::OnEnemyDead.Unsubscribe(&counter, &Counter::Dead);
        Enemy::OnBossHit.Unsubscribe(&counter, &Counter::BossHit);
        Enemy::OnBossArrived.Unsubscribe(&counter, &Counter::Arrived);
        PlayFixture::TearDown();
    }

    PLAYER_STATE PlayerState() const { return PlayerControl::Instance->playerState; }
    // The pointer down or up on the play area (clear of every control), then one frame.
    void Pointer(bool down) {
        driver.Mapper().PointerButton(down, driver.ScreenSize() * glm::vec2(0.5f, 0.6f));
        driver.StepFrame();
    }
    // Runs frames until `done` holds, at most `seconds` of game time; false when it never did.
    template <class Done>
    bool RunUntil(Done done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            if (done()) {
                return true;
            }
            driver.StepFrame();
        }
        return done();
    }
    Enemy* Living() const {
        for (Enemy* enemy : Active().FindObjectsOfType<Enemy>()) {
            if (!enemy->isDead) {
                return enemy;
            }
        }
        return nullptr;
    }
    // Waits for the enemy to stand, then throws at the middle of its body part `bone` ("Chest",
    // "Head").
    void ThrowAt(Enemy& enemy, const char* bone) {
        ASSERT_TRUE(RunUntil([&] { return !enemy.isMoving; }, 10.0f)) << "the enemy never stood";
        const Transform& target = *enemy.GetTransform().FindDeep(bone)->Find("Visual");
        ThrowAtPoint([&] { return target.Position(); });
    }
    // Waits for the player to rest, starts the spin, and taps when the blade points within a few
    // degrees of `point()`.
    template <class Point>
    void ThrowAtPoint(Point point) {
        ASSERT_TRUE(RunUntil([&] { return PlayerState() == PLAYER_STATE::IDLE; }, 5.0f));
        Pointer(true);
        Pointer(false);
        ASSERT_TRUE(RunUntil([&] { return PlayerState() == PLAYER_STATE::FLIPING; }, 1.0f));
        Transform& player = PlayerControl::Instance->GetTransform();
        const bool aimed = RunUntil(
            [&] {
                const glm::vec3 target = point();
                glm::vec2 pointing(player.Rotation() * glm::vec3(0.0f, -1.0f, 0.0f));
                glm::vec2 toTarget(target - player.Position());
                return glm::dot(glm::normalize(pointing), glm::normalize(toTarget)) >
                       std::cos(glm::radians(5.0f));
            },
            5.0f);
        ASSERT_TRUE(aimed) << "the blade never pointed at the target";
        Pointer(true);
        Pointer(false);
        ASSERT_TRUE(RunUntil([&] { return PlayerState() != PLAYER_STATE::SHOOTING; }, 3.0f));
    }

    Counter counter;
};

TEST_F(BossFightTest, TheBossLevelIsPlayedFromTheStartToTheClear) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("_Level3"));
    driver.Run(30);
    Tap("Canvas/Title/StartButton");
    ASSERT_EQ(State(), GAME_STATE::GAME_ACTIVE);
    const int lives = LevelData::Instance->lives;

    for (const char* kind : {"Enemy", "Jumper"}) {
        Enemy* enemy = Living();
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->GetGameObject().Name(), kind);
        ThrowAt(*enemy, "Chest");
        ASSERT_TRUE(enemy->isDead) << kind;
    }
    EXPECT_EQ(counter.dead, 2);

    Enemy* boss = Living();
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->isBoss);
    EXPECT_EQ(counter.bossArrived, std::vector<int>{3});
    EXPECT_EQ(boss->bodyRenderer->GetColor("_Color"), LevelData::Instance->bossColor);
    ASSERT_TRUE(
        RunUntil([&] { return !boss->isMoving && PlayerState() == PLAYER_STATE::IDLE; }, 10.0f));
    const glm::vec3 rest = PlayerControl::Instance->GetTransform().Position();

    ThrowAt(*boss, "Chest");
    EXPECT_FALSE(boss->isDead);
    EXPECT_EQ(boss->shotsToKill, 2);
    EXPECT_EQ(counter.bossHits, 1);
    ASSERT_TRUE(RunUntil([&] { return PlayerState() == PLAYER_STATE::IDLE; }, 3.0f));
    EXPECT_LT(glm::distance(PlayerControl::Instance->GetTransform().Position(), rest), 0.05f)
        << "the player hopped back to where it threw from";

    ThrowAt(*boss, "Head");
    EXPECT_TRUE(boss->isDead);
    EXPECT_EQ(boss->shotsToKill, 0);
    EXPECT_EQ(counter.dead, 3);
    EXPECT_EQ(counter.bossHits, 1);
    EXPECT_TRUE(PlayerControl::Instance->isShootingToGoal);
    EXPECT_EQ(Living(), nullptr);

    // The goal column now stands where a fourth enemy would: throw into its lowest block.
    const Transform* lowest = nullptr;
    for (const GoalMultipleBlock* block : Active().FindObjectsOfType<GoalMultipleBlock>()) {
        const Transform& placed = block->GetTransform();
        if (lowest == nullptr || placed.Position().y < lowest->Position().y) {
            lowest = &placed;
        }
    }
    ASSERT_NE(lowest, nullptr);
    ThrowAtPoint([&] { return lowest->Position(); });
    ASSERT_TRUE(RunUntil([&] { return State() == GAME_STATE::LEVEL_CLEAR; }, 3.0f));
    EXPECT_EQ(LevelData::Instance->lives, lives) << "no throw missed";
    EXPECT_EQ(ErrorLines(), 0);
}

}  // namespace
