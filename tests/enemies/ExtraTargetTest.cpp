/*
 * Follows the two targets carried by one enemy through being held, loosened and dropped. While
 * held, a target is kinematic and keeps its local rotation. Breaking one loosens the other for
 * three seconds, after which it is held again, but the enemy's death drops it for good and cancels
 * that return. The targets belong to the carrier's list, and the fixture only points at them.
 */
#include "enemies/ExtraTarget.h"

#include "enemies/EnemyExtraTargets.h"
#include "enemies/EnemyScene.h"
#include "platform/anim/MeshFracture.h"
#include "platform/physics/MeshCollider.h"
#include "player/PlayerCollider.h"

namespace {

class ExtraTargetTest : public EnemyScene {
  protected:
    void SetUp() override {
        EnemyScene::SetUp();
        carrier = SpawnEnemy("enemies/FruitCarrier");
        Step(2);
        const auto& carried = carrier->GetComponent<EnemyExtraTargets>()->extraTargets;
        // A fatal failure in SetUp keeps the test body from running, so the tests can use head and
        // hand without a null check.
        ASSERT_EQ(carried.size(), 2u);
        head = carried[0].Get();
        hand = carried[1].Get();
    }
    static void Break(ExtraTarget& target) {
        auto* fracture = target.GetComponent<MeshFracture>();
        fracture->numberOfPieces = 3;
        fracture->FractureNow();
    }
    Enemy* carrier = nullptr;
    ExtraTarget* head = nullptr;
    ExtraTarget* hand = nullptr;
};

TEST_F(ExtraTargetTest, ShownWithTheEnemyOnAKinematicBodyHeldInItsOwnRotation) {
    for (ExtraTarget* target : {head, hand}) {
        EXPECT_TRUE(target->GetGameObject().ActiveInHierarchy());
        auto* collider = target->GetComponent<MeshCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->IsConvex());
        ASSERT_TRUE(target->rb);
        EXPECT_TRUE(target->rb->IsKinematic());
        EXPECT_EQ(target->rb->Drag(), 10.0f);
        // The position along y is left free, so a loosened target can move up and down but not
        // sideways or turn.
        RigidbodyConstraints held = RigidbodyConstraints::FreezeRotation();
        held.freezePositionX = held.freezePositionZ = true;
        EXPECT_EQ(target->rb->Constraints(), held);
        EXPECT_EQ(target->vfxColor, Color(1, 0, 0, 1));
        EXPECT_EQ(target->coinEarnValue, 2);
    }
    head->localRot = {0.0f, 30.0f, 0.0f};
    head->GetTransform().SetLocalEulerAngles({40.0f, 0.0f, 10.0f});
    // One step is enough to undo the tilt: x returns from 40 to 0 and y takes the 30 from
    // localRot.
    Step();
    EXPECT_NEAR(head->GetTransform().LocalEulerAngles().x, 0.0f, 1e-3f);
    EXPECT_NEAR(head->GetTransform().LocalEulerAngles().y, 30.0f, 1e-3f);
}

TEST_F(ExtraTargetTest, ABreakMovesThePiecesOutAndLoosensEveryTargetForExactlyThreeSeconds) {
    Break(*head);
    EXPECT_EQ(counter->targetHit, 1);
    GameObject* pieces = head->GetComponent<MeshFracture>()->piecesRoot.Get();
    ASSERT_NE(pieces, nullptr);
    EXPECT_EQ(pieces->GetTransform().Parent(), &level->GetTransform());
    EXPECT_FALSE(hand->rb->IsKinematic());
    // Samples on both sides of the limit: still loose at 2.95 seconds, held again at 3.05.
    StepSeconds(2.95f);
    EXPECT_FALSE(hand->rb->IsKinematic());
    StepSeconds(0.1f);
    EXPECT_TRUE(hand->rb->IsKinematic());
    EXPECT_FALSE(hand->isFallen);
}

// The break at 0 seconds would hold the hand target again at 3, but the enemy dies at 1. The check
// at 4 seconds is past that moment, so a kinematic body there would mean the return had survived
// the fall.
TEST_F(ExtraTargetTest, TheEnemysDeathDropsThemAndAFallenTargetRaisesNothing) {
    Break(*head);
    StepSeconds(1.0f);
    PlayerCollider::OnEnemyHitRagdoll.Raise(false);
    ASSERT_TRUE(carrier->isDead);
    EXPECT_TRUE(hand->isFallen);
    EXPECT_EQ(hand->GetTransform().Parent(), &level->GetTransform());
    EXPECT_FALSE(hand->rb->IsKinematic());
    EXPECT_EQ(hand->rb->Constraints(), RigidbodyConstraints::None());
    EXPECT_EQ(hand->rb->Drag(), 5.0f);
    StepSeconds(3.0f);
    EXPECT_FALSE(hand->rb->IsKinematic()) << "the pending re-hold was dropped";
    const float y = hand->GetTransform().Position().y;
    StepSeconds(0.5f);
    EXPECT_LT(hand->GetTransform().Position().y, y) << "it falls";

    Break(*hand);
    EXPECT_TRUE(hand->GetComponent<MeshFracture>()->isFractured);
    // The 1 comes from breaking the head target at the start; the hand target does fracture but
    // adds nothing.
    EXPECT_EQ(counter->targetHit, 1) << "no event for a fallen target";
}

}  // namespace
