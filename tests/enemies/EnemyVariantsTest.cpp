/*
 * Tests two enemy variants built from prefab templates: a boss that shrinks with each hit it
 * survives, and an enemy that keeps jumping. Hits are raised as the player's static hit event, so
 * the enemy's own handling decides between pain and death and the variant follows from that. Each
 * enemy first walks to its standing point; the tests then step time and compare scale, position
 * and animation with values set by the test itself. The shrink tests run one-second tweens, so
 * 1.05 s after a hit means the tween is over.
 */
#include <algorithm>

#include "enemies/EnemyJumper.h"
#include "enemies/EnemyScaler.h"
#include "enemies/EnemyScene.h"
#include "platform/anim/AnimatedRagdoll.h"
#include "player/PlayerCollider.h"

namespace {

class EnemyVariantsTest : public EnemyScene {
  protected:
    static void Hit(bool headshot) { PlayerCollider::OnEnemyHitRagdoll.Raise(headshot); }
    // A shrinking boss standing on its point, with the table's own scales.
    Enemy* ShrinkingBoss(int shots, std::vector<float> scales) {
        GameObject* made = Spawn("enemies/ShrinkingBoss");
        made->GetTransform().SetLocalScale(glm::vec3(1.0f));
        auto* scaler = made->GetComponent<EnemyScaler>();
        scaler->scalesOnHit = std::move(scales);
        scaler->duration = 1.0f;
        scaler->xPosOffsetMovementOnHit = 1.0f;
        Enemy* boss = made->GetComponent<Enemy>();
        boss->shotsToKill = shots;
        boss->SetUp(spawnPoint, standPoint, level->enemyRotRight);
        WalkIn(*boss);
        return boss;
    }
    static std::string Playing(const Enemy& enemy) {
        const Ref<AnimationState>& state = enemy.animationController->animationState;
        // The animation reference can be empty, so a placeholder name is returned instead of
        // reading through it.
        return state ? state->Name() : "<none>";
    }
    // Looks at root objects only; an effect parented to something else would not be counted.
    int Count(const std::string& name) const {
        int found = 0;
        for (Transform* root : scene->Roots()) {
            found += root->GetGameObject().Name() == name ? 1 : 0;
        }
        return found;
    }
};

struct PushCase {
    const char* name;
    STAIR_DIR direction;
    float push;
};
// GoogleTest finds this function by argument-dependent lookup and prints the case's name instead
// of its raw bytes.
void PrintTo(const PushCase& c, std::ostream* os) {
    *os << c.name;
}
class ShrinkTest : public EnemyVariantsTest, public ::testing::WithParamInterface<PushCase> {};

// Three shots and two scales give one scale for each survived hit. The direction decides the sign
// of the push, so the boss ends 2 units to the right or to the left of where it stood.
TEST_P(ShrinkTest, EachSurvivedHitShrinksAndPushesAwayThenTheLastHitKills) {
    level->targetStairDirection = GetParam().direction;
    Enemy* boss = ShrinkingBoss(3, {0.8f, 0.6f});
    Transform& root = boss->GetTransform();
    const float x0 = root.Position().x;

    Hit(false);
    EXPECT_EQ(Count("Shrink"), 1) << "the shrink effect";
    EXPECT_EQ(Playing(*boss), "PAIN");
    StepSeconds(0.5f);
    // Halfway from 1.0 to 0.8 the scale must have left both ends; the wide bounds do not depend on
    // the easing curve.
    EXPECT_GT(root.LocalScale().x, 0.82f) << "it shrinks over the tween's second";
    EXPECT_LT(root.LocalScale().x, 0.98f);
    StepSeconds(0.55f);
    EXPECT_NEAR(root.LocalScale().x, 0.8f, 1e-4f);
    EXPECT_NEAR(root.Position().x, x0 + GetParam().push, 1e-4f);
    EXPECT_NE(Playing(*boss), "PAIN") << "a taunt a second after the pain";

    Hit(false);
    StepSeconds(0.5f);
    // The second tween runs from 0.8 to 0.6 and is again checked midway, before 0.55 s more
    // completes it.
    EXPECT_GT(root.LocalScale().x, 0.62f) << "from 0.8, not from its target";
    StepSeconds(0.55f);
    EXPECT_NEAR(root.LocalScale().x, 0.6f, 1e-4f);
    EXPECT_NEAR(root.Position().x, x0 + 2.0f * GetParam().push, 1e-4f);
    EXPECT_EQ(counter->bossHit, 2);

    // The count is taken just before the killing hit, so the check holds whether or not earlier
    // effects are still in the scene.
    const int effects = Count("Shrink");
    Hit(false);
    EXPECT_TRUE(boss->isDead);
    EXPECT_EQ(Count("Shrink"), effects);
    StepSeconds(1.05f);
    EXPECT_NEAR(root.LocalScale().x, 0.6f, 1e-4f) << "the killing hit does not shrink";
}

INSTANTIATE_TEST_SUITE_P(Directions, ShrinkTest,
                         ::testing::Values(PushCase{"Right", STAIR_DIR::RIGHT, 1.0f},
                                           PushCase{"Left", STAIR_DIR::LEFT, -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyVariantsTest, AHeadshotFirstShrinksOnceBeforeTheNextHitKills) {
    Enemy* boss = ShrinkingBoss(3, {0.8f, 0.6f});
    Hit(true);
    // A headshot takes two shots at once, 3 to 1, yet it is one hit and uses one entry of the
    // table: 0.8, not 0.6.
    EXPECT_EQ(boss->shotsToKill, 1);
    StepSeconds(1.05f);
    EXPECT_NEAR(boss->GetTransform().LocalScale().x, 0.8f, 1e-4f);
    Hit(false);
    EXPECT_TRUE(boss->isDead);
}

// Two hits come without a frame between them. The index moves on to 2 although the table has one
// entry, and the scale stays at that entry's 0.8.
TEST_F(EnemyVariantsTest, ABossThatOutlastsItsScaleTableKeepsItsLastScale) {
    Enemy* boss = ShrinkingBoss(4, {0.8f});
    Hit(false);
    Hit(false);
    StepSeconds(1.05f);
    EXPECT_FALSE(boss->isDead);
    EXPECT_EQ(boss->GetComponent<EnemyScaler>()->currentIndex, 2);
    EXPECT_NEAR(boss->GetTransform().LocalScale().x, 0.8f, 1e-4f);
}

TEST_F(EnemyVariantsTest, ABoneAboveADeeperSpineTakesEachScaleAtOnceAsTheRootShrinksSlowly) {
    Enemy* boss = ShrinkingBoss(3, {0.8f, 0.6f});
    auto* ragdoll = boss->GetComponent<AnimatedRagdoll>();
    Transform* hips = boss->GetTransform().Find("Hips");
    ASSERT_NE(hips, nullptr);
    // Moving the spine's start down to "Spine" makes "Hips" a bone above it, which is the case
    // under test. No frame is stepped after the hit, so the bone's new scale must have been set
    // inside the event.
    ragdoll->spineStart = hips->Find("Spine");
    ASSERT_EQ(ragdoll->SpineStartBone()->Parent(), hips);
    Hit(false);
    EXPECT_EQ(hips->LocalScale(), glm::vec3(0.8f));
    EXPECT_GT(boss->GetTransform().LocalScale().x, 0.95f) << "the root's tween has only begun";
}

TEST_F(EnemyVariantsTest, AJumperKeepsJumpingInPlaceOnceItHasArrivedEvenWhenDead) {
    GameObject* made = Spawn("enemies/Jumper");
    auto* jumper = made->GetComponent<EnemyJumper>();
    jumper->jumpHeight = 1.0f;
    jumper->duration = 1.0f;
    Enemy* enemy = made->GetComponent<Enemy>();
    enemy->SetUp(spawnPoint, standPoint, level->enemyRotRight);
    WalkIn(*enemy);
    const glm::vec3 base = standPoint->Position();
    const float arrivedX = enemy->GetTransform().Position().x;
    // The highest point of each second-long jump, for six seconds, the enemy dying after three.
    for (int jump = 0; jump < 6; ++jump) {
        if (jump == 3) {
            Hit(false);
        }
        // Starts below any height expected here, so the first frame always replaces it. The peak
        // is sampled once a frame and may fall between two frames, hence the tolerance of 0.02.
        float top = -1.0f;
        for (int frame = 0; frame < 60; ++frame) {
            Step();
            top = std::max(top, enemy->GetTransform().Position().y - base.y);
        }
        EXPECT_NEAR(top, 1.0f, 0.02f) << "jump " << jump;
        EXPECT_NEAR(enemy->GetTransform().Position().x, arrivedX, 1e-4f) << "in place";
    }
}

}  // namespace
