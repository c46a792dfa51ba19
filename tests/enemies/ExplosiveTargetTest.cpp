/*
 * Tests the bombs that enemies throw or carry, from growing and travelling to going off, breaking
 * or falling. A bomb first grows on a kinematic body and is then let go towards the player's rest
 * position; from there it can arrive, touch the blade, be fractured, or drop because its carrier
 * died. The fixture's counter records which events were raised, which tells a harmless explosion
 * from a detonation and a counted hit from an ignored one. Tests that measure travel switch
 * gravity off so that falling does not disturb them.
 */
#include "enemies/ExplosiveTarget.h"

#include <glm/geometric.hpp>

#include "enemies/EnemyExtraTargets.h"
#include "enemies/EnemyScene.h"
#include "platform/anim/MeshFracture.h"
#include "platform/core/InstancePools.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/PlayerCollider.h"
#include "player/PlayerObjectModel.h"

namespace {

class ExplosiveTargetTest : public EnemyScene {
  protected:
    // A loose bomb of template `name` at `position` that grows in one frame and then travels.
    ExplosiveTarget* Bomb(const glm::vec3& position, const char* name = "enemies/Bomb") {
        GameObject* made = Spawn(name);
        made->GetTransform().SetPosition(position);
        auto* bomb = made->GetComponent<ExplosiveTarget>();
        bomb->scaleDuration = 0.001f;
        return bomb;
    }
    // Effects are counted by name among the root objects, so one that hangs under another object
    // is not seen.
    int Count(const std::string& name) const {
        int found = 0;
        for (Transform* root : scene->Roots()) {
            found += root->GetGameObject().Name() == name ? 1 : 0;
        }
        return found;
    }
};

struct RollCase {
    const char* name;
    STAIR_DIR direction;
    float yawAfterOneSecond;
};
void PrintTo(const RollCase& c, std::ostream* os) {
    *os << c.name;
}
class RollTest : public ExplosiveTargetTest, public ::testing::WithParamInterface<RollCase> {};

// At 50 degrees a second the yaw after one second is 50 to the left, and -50, read as 310, to the
// right. The bomb starts at x = 7 and its horizontal travel lasts ten seconds.
TEST_P(RollTest, ARollReachesTheRestXInTenSecondsSpinningTowardsThePlayersSide) {
    level->targetStairDirection = GetParam().direction;
    PhysicsWorld::Of(*scene).SetGravity({0.0f, 0.0f, 0.0f});
    ExplosiveTarget* bomb = Bomb({7.0f, 4.0f, 0.0f});
    bomb->moveX_TweeenDuration = 10.0f;
    bomb->rot = {0.0f, 50.0f, 0.0f};
    // One frame lets the bomb finish growing, as its growth is shorter than a frame, and the next
    // has it on its way.
    Step(2);
    ASSERT_TRUE(bomb->isMoving);
    EXPECT_EQ(bomb->target, kRest);
    EXPECT_FALSE(bomb->rb->IsKinematic());
    EXPECT_TRUE(bomb->rb->UseGravity());
    StepSeconds(1.0f);
    EXPECT_NEAR(bomb->GetTransform().EulerAngles().y, GetParam().yawAfterOneSecond, 1.0f);
    // 9.5 s have now passed of the ten, so the bomb must still be short of its goal; the 0.6 s
    // that follow take it just past the end.
    StepSeconds(8.5f);
    EXPECT_GT(bomb->GetTransform().Position().x, kRest.x + 0.01f);
    StepSeconds(0.6f);
    EXPECT_NEAR(bomb->GetTransform().Position().x, kRest.x, 1e-4f);
    EXPECT_EQ(counter->explosiveDetonated, 0);
}

INSTANTIATE_TEST_SUITE_P(Directions, RollTest,
                         ::testing::Values(RollCase{"Right", STAIR_DIR::RIGHT, 310.0f},
                                           RollCase{"Left", STAIR_DIR::LEFT, 50.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExplosiveTargetTest, AThrownBombShowsOnItsOwnSwitchedOnBodyAndGoesBackToItsPool) {
    // The template's root object is what the pool is asked by, both for preparing copies and for
    // counting the ready ones.
    const GameObject& thrown = *Template("enemies/ThrownBomb")->Root();
    auto& pools = scene->GetSystem<InstancePools>();
    pools.Prepare(thrown, 1);
    ExplosiveTarget* bomb = Bomb({5.0f, 3.0f, 0.0f}, "enemies/ThrownBomb");
    // The count is down to zero, so the bomb came from the prepared copy and was not newly made.
    ASSERT_EQ(pools.Ready(thrown), 0u);
    Step(2);
    GameObject& object = bomb->GetGameObject();
    ASSERT_TRUE(bomb->rb);
    EXPECT_TRUE(bomb->rb->Enabled());
    EXPECT_TRUE(bomb->rb->UseGravity());
    EXPECT_TRUE(object.GetComponent<MeshCollider>()->Enabled());
    EXPECT_TRUE(object.GetComponent<MeshCollider>()->IsConvex());
    // One body and one collider show that the pooled parts were switched on; a second pair added
    // by the bomb would be counted here.
    EXPECT_EQ(object.GetComponents<Rigidbody>().size(), 1u);
    EXPECT_EQ(object.GetComponents<MeshCollider>().size(), 1u);
    scene->Destroy(&object);
    Step();
    EXPECT_EQ(pools.Ready(thrown), 1u) << "a thrown bomb is kept for the next throw";
}

// 1.2 s covers the growth and the one-second travel. Arrival ends in an explosion effect and a
// switched-off object, but no detonation event.
TEST_F(ExplosiveTargetTest, AThrowThatReachesTheRestPositionBlowsUpHarmlessly) {
    ExplosiveTarget* bomb = Bomb({5.0f, 3.0f, 0.0f}, "enemies/ThrownBomb");
    bomb->moveX_TweeenDuration = 1.0f;
    StepSeconds(1.2f);
    EXPECT_FALSE(bomb->GetGameObject().ActiveSelf());
    EXPECT_EQ(Count("Explosion"), 1);
    EXPECT_EQ(counter->explosiveDetonated, 0);
}

// The player's blade resting (or spinning, or flying) where a falling bomb meets it.
struct TouchCase {
    const char* name;
    PLAYER_STATE state;
    bool bladeDead;
    bool isBlade;  // false: a plain box (a stair, another bomb)
    bool detonates;
};
void PrintTo(const TouchCase& c, std::ostream* os) {
    *os << c.name;
}
class TouchTest : public ExplosiveTargetTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(TouchTest, OnlyTheRestingOrSpinningLiveBladeSetsItOff) {
    const TouchCase& c = GetParam();
    // The state is set before the bomb exists, so it already holds whenever the contact comes.
    control->playerState = c.state;
    // The lifecycle is suspended while the blade is put together, so the model is already disabled
    // and its isDead set when callbacks resume.
    scene->SuspendLifecycle();
    GameObject* blade = Make("Blade");
    blade->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    blade->AddComponent<BoxCollider>()->SetSize({1.0f, 0.2f, 1.0f});
    // A kinematic body stays where it is placed, so the bomb falls onto a blade that does not drop
    // or get pushed away.
    blade->AddComponent<Rigidbody>()->SetKinematic(true);
    // Added in every case, also for the plain box, because the check at the end reads isFractured
    // from it.
    blade->AddComponent<MeshFracture>();
    if (c.isBlade) {
        auto* model = blade->AddComponent<PlayerObjectModel>();
        model->SetEnabled(false);
        model->isDead = c.bladeDead;
    }
    scene->ResumeLifecycle();
    // Starts 0.8 above the blade's centre, in line with it, so gravity alone brings the two
    // together.
    ExplosiveTarget* bomb = Bomb({0.0f, 0.8f, 0.0f});
    bomb->tWEEN_TYPE = ExplosiveTarget::TWEEN_TYPE::ROLL;
    bomb->finalScale = glm::vec3(0.4f);
    bomb->moveX_TweeenDuration = 100.0f;  // it drops onto the blade before rolling off it
    // Waits up to 120 frames and stops on the first detonation. The cases without one run through
    // all the frames, which gives the contact time to happen.
    for (int frame = 0; frame < 120 && counter->explosiveDetonated == 0; ++frame) {
        Step();
    }

    EXPECT_EQ(counter->explosiveDetonated, c.detonates ? 1 : 0);
    EXPECT_EQ(bomb->GetGameObject().ActiveSelf(), !c.detonates);
    EXPECT_EQ(blade->GetComponent<MeshFracture>()->isFractured, c.detonates);
    EXPECT_EQ(Count("Explosion"), c.detonates ? 1 : 0);
    if (c.detonates) {
        EXPECT_EQ(bomb->GetComponent<Collider>(), nullptr) << "its collider is gone";
    }
}

// "Resting" is the base case, and each of the others differs from it in one field only, so a
// failure points to the condition that broke.
INSTANTIATE_TEST_SUITE_P(
    Contacts, TouchTest,
    ::testing::Values(TouchCase{"Resting", PLAYER_STATE::IDLE, false, true, true},
                      TouchCase{"Spinning", PLAYER_STATE::FLIPING, false, true, true},
                      TouchCase{"Thrown", PLAYER_STATE::SHOOTING, false, true, false},
                      TouchCase{"DeadBlade", PLAYER_STATE::IDLE, true, true, false},
                      TouchCase{"Stair", PLAYER_STATE::IDLE, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExplosiveTargetTest, ABrokenBombSmokesAndShrinksAwayAndLoosensTheOthers) {
    PhysicsWorld::Of(*scene).SetGravity({0.0f, 0.0f, 0.0f});
    ExplosiveTarget* broken = Bomb({4.0f, 3.0f, 0.0f});
    ExplosiveTarget* growing = Bomb({6.0f, 3.0f, 0.0f});
    // Five seconds of growth keep this bomb growing, and so kinematic, after the three frames
    // below. Its body coming loose can then only be due to the other bomb breaking.
    growing->scaleDuration = 5.0f;
    Step(3);
    ASSERT_TRUE(growing->rb->IsKinematic());
    auto* fracture = broken->GetComponent<MeshFracture>();
    fracture->numberOfPieces = 4;
    // The event and the loosening are checked without a frame in between, so both have to happen
    // within this call.
    fracture->FractureNow();
    EXPECT_EQ(counter->explosiveHit, 1);
    EXPECT_FALSE(growing->rb->IsKinematic());
    GameObject* pieces = fracture->piecesRoot.Get();
    ASSERT_NE(pieces, nullptr);
    EXPECT_EQ(pieces->GetTransform().Parent(), &level->GetTransform());
    ASSERT_EQ(broken->fracturedPieces.size(), 5u) << "the root and its four pieces";
    const float x = broken->GetTransform().Position().x;
    StepSeconds(1.0f);
    EXPECT_NEAR(broken->GetTransform().Position().x, x, 1e-4f) << "its travel was stopped";

    // Counted from the break, the checks come at 2.05 s (one smoke for each of the four pieces),
    // 2.85 s (shrunk to 0.01) and 3.1 s (destroyed).
    StepSeconds(1.05f);
    EXPECT_EQ(Count("Smoke"), 4);
    StepSeconds(0.8f);
    // Index 0 is the root that holds the pieces. It neither shrinks nor goes away, so the loops
    // begin at 1.
    for (size_t i = 1; i < broken->fracturedPieces.size(); ++i) {
        ASSERT_TRUE(broken->fracturedPieces[i]);
        EXPECT_NEAR(broken->fracturedPieces[i]->LocalScale().x, 0.01f, 1e-4f);
    }
    StepSeconds(0.25f);
    for (size_t i = 1; i < broken->fracturedPieces.size(); ++i) {
        EXPECT_FALSE(broken->fracturedPieces[i]) << "piece " << i << " is gone";
    }
    EXPECT_TRUE(broken->fracturedPieces[0]) << "the pieces' root stays";
}

TEST_F(ExplosiveTargetTest, ACarriedBombFallsFreeWhenItsEnemyDiesAndThenRaisesNothing) {
    Enemy* carrier = SpawnEnemy("enemies/BombCarrier");
    Step(2);
    ExplosiveTarget* bomb =
        carrier->GetComponent<EnemyExtraTargets>()->explosiveTargets.at(0).Get();
    ASSERT_TRUE(bomb->rb);
    // Kills the carrier with a body shot. The fall is checked straight after the event: parent,
    // constraints and drag must have changed without waiting for a frame.
    PlayerCollider::OnEnemyHitRagdoll.Raise(false);
    EXPECT_TRUE(bomb->isFallen);
    EXPECT_EQ(bomb->GetTransform().Parent(), &level->GetTransform());
    EXPECT_FALSE(bomb->rb->IsKinematic());
    EXPECT_EQ(bomb->rb->Constraints(), RigidbodyConstraints::None());
    EXPECT_EQ(bomb->rb->Drag(), 5.0f);
    // Breaking a fallen bomb may no longer raise a hit or collect its pieces; otherwise a bomb
    // dropped by a dead enemy would still count.
    bomb->GetComponent<MeshFracture>()->FractureNow();
    EXPECT_EQ(counter->explosiveHit, 0);
    EXPECT_TRUE(bomb->fracturedPieces.empty());
}

// A carried bomb has two triggers, the end of its growth and its enemy's arrival. The second one
// must read the rest position again instead of keeping the first aim.
TEST_F(ExplosiveTargetTest, ACarriedBombStartsWhenItHasGrownAndAgainWhenItsEnemyArrives) {
    Enemy* carrier = SpawnEnemy("enemies/BombCarrier");
    ExplosiveTarget* bomb =
        carrier->GetComponent<EnemyExtraTargets>()->explosiveTargets.at(0).Get();
    // Two frames are well short of this 0.1 s, so the bomb is seen while still growing; the
    // further 0.15 s then take it past the end.
    bomb->scaleDuration = 0.1f;
    Step(2);
    EXPECT_FALSE(bomb->isMoving) << "growing in the enemy's hand";
    EXPECT_TRUE(bomb->rb->IsKinematic());
    StepSeconds(0.15f);
    EXPECT_TRUE(bomb->isMoving);
    EXPECT_EQ(bomb->GetTransform().Parent(), nullptr) << "thrown loose";
    // Moved between the two starts, so the target can only match if it was read anew when the
    // carrier arrived.
    lives->currentPlayerRestPosition = {-5.0f, 1.0f, 0.0f};
    WalkIn(*carrier);
    EXPECT_EQ(bomb->target, lives->currentPlayerRestPosition) << "a second start aims anew";
}

}  // namespace
