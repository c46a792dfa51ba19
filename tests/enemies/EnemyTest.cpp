/*
 * Follows an enemy from its set-up through the walk and the taunt to its death. Hits are simulated
 * by raising the player's static hit event, and the results are read from the enemy's fields, the
 * boss bar and the fixture's event counter. Ordinary enemies must die from any hit, while bosses
 * count their shots down and report each step to the bar. The impact tests then measure the thrown
 * ragdoll through the speeds and masses of its bones.
 */
#include "enemies/Enemy.h"

#include <glm/geometric.hpp>

#include "enemies/CharacterAnimationController.h"
#include "enemies/EnemyScene.h"
#include "platform/anim/AnimatedRagdoll.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/PlayerCollider.h"

namespace {

class EnemyTest : public EnemyScene {
  protected:
    // The event carries only the headshot flag and not which enemy was struck, so the tests that
    // call this keep a single enemy in the scene.
    static void Hit(bool headshot) { PlayerCollider::OnEnemyHitRagdoll.Raise(headshot); }
    // Gives a readable placeholder when no state is playing, so a comparison fails with a message
    // instead of dereferencing null.
    static std::string Playing(const Enemy& enemy) {
        const Ref<AnimationState>& state = enemy.animationController->animationState;
        return state ? state->Name() : "<none>";
    }
};

TEST_F(EnemyTest, SetUpPlacesItFacingTheStairAndItRunsToItsPointThenTaunts) {
    Enemy* enemy = Spawn("enemies/Enemy")->GetComponent<Enemy>();
    // Set before SetUp, which is why this test does not use SpawnEnemy. The spawn height of 2 plus
    // 0.25 gives the 2.25 expected throughout.
    enemy->offsetY = 0.25f;
    enemy->SetUp(spawnPoint, standPoint, level->enemyRotRight);
    Transform& body = enemy->GetTransform();
    EXPECT_EQ(body.Position().x, 6.0f);
    // A yaw of 270 turns local +z towards world -x, the direction of the walk from x = 6 to x = 2.
    EXPECT_NEAR(body.EulerAngles().y, 270.0f, 1e-3f);
    EXPECT_TRUE(enemy->isMoving);
    EXPECT_EQ(Playing(*enemy), "RUN");
    EXPECT_EQ(enemy->animationController->animationState->speed, 1.0f);

    enemy->speed = 2.0f;
    Step(30);  // half a second at 2 units per second: 1 unit on, held at the spawn height + offset
    EXPECT_NEAR(body.Position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(body.Position().y, 2.25f, 1e-5f);
    EXPECT_TRUE(enemy->isMoving);

    WalkIn(*enemy);
    // Compared exactly, because arrival must put the enemy on the point and not merely near it.
    // The height is checked separately, since it keeps the offset.
    EXPECT_EQ(body.Position().x, standPoint->Position().x) << "on the point itself";
    EXPECT_EQ(body.Position().z, standPoint->Position().z);
    EXPECT_NEAR(body.Position().y, 2.25f, 1e-5f);
    int value = -1;
    // Turns the clip's name back into its enum value, so the taunt can be tested against the
    // range. The lower bound is included and the upper one is not.
    ASSERT_TRUE(EnumInfoOf(ANIMATION_TYPE{}).ValueOf(Playing(*enemy), value)) << Playing(*enemy);
    EXPECT_GE(value, enemy->minIndexTaunt);
    EXPECT_LT(value, enemy->maxIndexTaunt);
    Step(60);
    EXPECT_NEAR(body.Position().y, 2.25f, 1e-5f) << "held at its height while standing";
}

TEST_F(EnemyTest, OrdinaryEnemiesDrawTheirColourFromThePoolAndBossesTakeTheBossColour) {
    Enemy* first = SpawnEnemy("enemies/Enemy");
    Enemy* second = SpawnEnemy("enemies/Jumper");
    Enemy* boss = SpawnEnemy("enemies/Boss", 3);
    // Three colours less one for each of the two ordinary enemies leaves one.
    EXPECT_EQ(level->availableEnemyColors.size(), 1u) << "the boss draws nothing from the pool";
    const Color a = first->bodyRenderer->GetColor("_Color");
    const Color b = second->bodyRenderer->GetColor("_Color");
    EXPECT_NE(a, b);
    EXPECT_EQ(boss->bodyRenderer->GetColor("_Color"), level->bossColor);
    // The sleeves share the shirt's material, so the whole body wears the colour.
    for (MeshRenderer* part : first->GetGameObject().GetComponentsInChildren<MeshRenderer>()) {
        // Parts with other materials, such as skin or shoes, may keep their own colours, so only
        // those sharing the shirt's material are compared.
        if (part->SharedMaterial() == first->bodyRenderer->SharedMaterial()) {
            EXPECT_EQ(part->GetColor("_Color"), a) << part->GetGameObject().Path();
        }
    }
}

struct KillCase {
    const char* name;
    bool headshot;
    // A body hit takes one shot and a headshot two, with no clamping at zero: from 1 shot the head
    // leaves -1.
    int shotsLeft;
};
void PrintTo(const KillCase& c, std::ostream* os) {
    *os << c.name;
}

class OrdinaryKillTest : public EnemyTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(OrdinaryKillTest, AnyHitKillsWithoutTouchingTheBossBar) {
    Enemy* enemy = SpawnEnemy("enemies/Enemy");
    GameObject& body = enemy->GetGameObject();
    Hit(GetParam().headshot);
    EXPECT_TRUE(enemy->isDead);
    EXPECT_EQ(enemy->shotsToKill, GetParam().shotsLeft);
    EXPECT_EQ(counter->enemyDead, 1);
    EXPECT_EQ(counter->bossHit, 0);
    EXPECT_TRUE(counter->bossArrived.empty());
    EXPECT_EQ(bossBar->currentShots, 0);

    // The body is the ragdoll's now: freed, its root box gone, the animation off.
    EXPECT_TRUE(body.GetComponent<AnimatedRagdoll>()->isRagdolled);
    EXPECT_FALSE(enemy->animationController->Enabled());
    EXPECT_FALSE(body.GetComponent<AnimationPlayer>()->Enabled());
    // The box is looked for only after a frame, since its removal need not take effect within the
    // hit itself.
    Step();
    EXPECT_EQ(body.GetComponent<BoxCollider>(), nullptr);

    // Dead enemies ignore hits and frames.
    const glm::vec3 where = body.GetTransform().Position();
    // A headshot would take two more shots if the dead enemy still listened, so an unchanged count
    // shows that it does not.
    Hit(true);
    EXPECT_EQ(enemy->shotsToKill, GetParam().shotsLeft);
    EXPECT_EQ(counter->enemyDead, 1);
    // Forces the walking flag back on, so that being dead is the only thing left to hold the body
    // in place.
    enemy->isMoving = true;
    Step(10);
    EXPECT_EQ(body.GetTransform().Position(), where) << "a dead enemy does not walk";
}

INSTANTIATE_TEST_SUITE_P(Hits, OrdinaryKillTest,
                         ::testing::Values(KillCase{"Body", false, 0}, KillCase{"Head", true, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BossCase {
    const char* name;
    int shots;
    std::vector<bool> hits;  // headshot per hit, in order
    // Runs in parallel with hits and barShots, so the three lists must have the same length.
    std::vector<int> shotsLeft;
    std::vector<int> barShots;  // the bar's count after each hit
    // The killing hit does not raise it: three body hits on a boss with 3 shots give 2.
    int bossHits;               // OnBossHit raises in all
};
void PrintTo(const BossCase& c, std::ostream* os) {
    *os << c.name;
}

class BossKillTest : public EnemyTest, public ::testing::WithParamInterface<BossCase> {};

TEST_P(BossKillTest, ShotsCountDownByOneForTheBodyAndTwoForTheHead) {
    const BossCase& c = GetParam();
    Enemy* boss = SpawnEnemy("enemies/Boss", c.shots);
    EXPECT_TRUE(boss->isBoss);
    // Raised once, during set-up, with the full count and before any hit.
    EXPECT_EQ(counter->bossArrived, std::vector<int>{c.shots});
    for (size_t i = 0; i < c.hits.size(); ++i) {
        Hit(c.hits[i]);
        EXPECT_EQ(boss->shotsToKill, c.shotsLeft[i]) << "hit " << i;
        // The bar counts shots taken and is not capped at the boss's total. With 2 shots, a body
        // hit and then a headshot give 1 and then 3.
        EXPECT_EQ(bossBar->currentShots, c.barShots[i]) << "hit " << i;
    }
    EXPECT_TRUE(boss->isDead);
    EXPECT_EQ(counter->enemyDead, 1);
    EXPECT_EQ(counter->bossHit, c.bossHits);
}

INSTANTIATE_TEST_SUITE_P(
    Fights, BossKillTest,
    ::testing::Values(BossCase{"BodyThenHead", 3, {false, true}, {2, 0}, {1, 3}, 1},
                      BossCase{"ThreeBody", 3, {false, false, false}, {2, 1, 0}, {1, 2, 3}, 2},
                      BossCase{"HeadWithOneLeft", 2, {false, true}, {1, -1}, {1, 3}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, ABossFlagWithOneShotTakesTheBossColourAndUpdatesTheBarWhenItDies) {
    GameObject* made = Spawn("enemies/Enemy");
    Enemy* enemy = made->GetComponent<Enemy>();
    // The flag must be set before SetUp, which picks the colour. The template keeps its single
    // shot, so no arrival is announced, yet the bar still counts the fatal hit.
    enemy->isBoss = true;
    enemy->SetUp(spawnPoint, standPoint, level->enemyRotRight);
    EXPECT_TRUE(counter->bossArrived.empty());
    EXPECT_EQ(enemy->bodyRenderer->GetColor("_Color"), level->bossColor);
    Hit(false);
    EXPECT_TRUE(enemy->isDead);
    EXPECT_EQ(bossBar->currentShots, 1);
}

// The death push: the bones start at V, then every bone is pushed by the impact power on each
// fixed step of 0.15 s (9 steps). Joints are inner forces, so with gravity off the body's whole
// momentum grows by exactly bones x steps x power.
struct ImpactCase {
    const char* name;
    STAIR_DIR direction;
    float yaw;
    float scale;
    // The velocity expected directly after the hit, with the enemy's scale and yaw already
    // applied.
    glm::vec3 velocity;  // world V
    glm::vec3 power;     // per bone and step
};
void PrintTo(const ImpactCase& c, std::ostream* os) {
    *os << c.name;
}

class DeathImpactTest : public EnemyTest, public ::testing::WithParamInterface<ImpactCase> {};

TEST_P(DeathImpactTest, TheRagdollIsThrownByTheImpactCarriedIntoWorldSpace) {
    const ImpactCase& c = GetParam();
    // Gravity would add momentum on each step and spoil the sum taken below.
    PhysicsWorld::Of(*scene).SetGravity({0.0f, 0.0f, 0.0f});
    level->targetStairDirection = c.direction;
    Enemy* enemy = SpawnEnemy("enemies/Enemy");
    enemy->JumpBoost = Enemy().JumpBoost;  // the construction default (the template tunes it)
    Transform& root = enemy->GetTransform();
    root.SetPosition({0.0f, 50.0f, 0.0f});
    // Turned and scaled after SpawnEnemy, because SetUp gives the enemy its own facing.
    root.SetEulerAngles({0.0f, c.yaw, 0.0f});
    root.SetLocalScale(glm::vec3(c.scale));
    Step();
    auto* ragdoll = enemy->GetComponent<AnimatedRagdoll>();
    const std::vector<Rigidbody*> bones = ragdoll->BoneBodies();
    Hit(false);
    float mass = 0.0f;
    for (Rigidbody* bone : bones) {
        // Read before any frame runs, so it sees the starting velocity alone, without the pushes.
        EXPECT_NEAR(glm::distance(bone->Velocity(), c.velocity), 0.0f, 1e-3f);
        mass += bone->Mass();
    }
    // Thirty frames are half a second, longer than the pushes last, so all nine are in the total.
    Step(30);
    glm::vec3 momentum{0.0f};
    for (Rigidbody* bone : bones) {
        momentum += bone->Mass() * bone->Velocity();
    }
    // Takes out the starting momentum and shares the rest among bones and steps, leaving one push
    // on one bone. For "Right", n bones pushed 9 times by 20 along x gain 180n, and dividing by 9n
    // gives 20 again. Single bones cannot be compared, because the joints pass momentum between
    // them.
    const glm::vec3 pushed = (momentum - mass * c.velocity) / (9.0f * bones.size());
    EXPECT_NEAR(pushed.x, c.power.x, 0.05f);
    EXPECT_NEAR(pushed.y, c.power.y, 0.05f);
    EXPECT_NEAR(pushed.z, c.power.z, 0.05f);
}

// The left stair only mirrors x. In the last case the "Right" velocity {5, 10, 1} doubles to {10,
// 20, 2} and then turns to {2, 20, -10}; the power {20, 16, 4} becomes {8, 32, -40} in the same
// way.
INSTANTIATE_TEST_SUITE_P(
    Directions, DeathImpactTest,
    ::testing::Values(
        ImpactCase{"Right", STAIR_DIR::RIGHT, 0.0f, 1.0f, {5, 10, 1}, {20, 16, 4}},
        ImpactCase{"Left", STAIR_DIR::LEFT, 0.0f, 1.0f, {-5, 10, 1}, {-20, 16, 4}},
        // Turned a quarter and twice as big: local +x is world -z, local +z world +x.
        ImpactCase{"TurnedAndScaled", STAIR_DIR::RIGHT, 90.0f, 2.0f, {2, 20, -10}, {8, 32, -40}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, AHitWhileWalkingKillsTheWalker) {
    Enemy* enemy = SpawnEnemy("enemies/Enemy");
    // Five frames are too few to cover the 4 units, and the assertion below confirms that the hit
    // lands in mid-walk.
    Step(5);
    ASSERT_TRUE(enemy->isMoving);
    Hit(false);
    EXPECT_TRUE(enemy->isDead);
    EXPECT_EQ(counter->enemyDead, 1);
}

}  // namespace
