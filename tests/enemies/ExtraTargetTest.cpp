/*
 * Tests the extra targets an enemy carries, one on its head and one in its hand. They are held on
 * kinematic bodies until one is broken, which loosens the others for three seconds, or until the
 * enemy dies, which drops them for good. SetUp spawns a carrier and runs two frames, so the tests
 * start with both targets shown and their bodies in place. Breaks go through MeshFracture and
 * deaths through the player's hit event, and the counter shows which breaks were still reported.
 */
#include "enemies/ExtraTarget.h"

#include "enemies/EnemyExtraTargets.h"
#include "enemies/EnemyScene.h"
#include "enemies/TargetBody.h"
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
        // GoogleTest skips the test body after a fatal failure in SetUp, so no test runs with head
        // or hand left null.
        ASSERT_EQ(carried.size(), 2u);
        head = carried[0].Get();
        hand = carried[1].Get();
    }
    static void Break(ExtraTarget& target) {
        auto* fracture = target.GetComponent<MeshFracture>();
        // The number of pieces has to be set first, as FractureNow breaks the mesh within the
        // call.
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
        // Rotation is frozen on all axes and position on X and Z, which leaves movement along Y as
        // the only freedom.
        RigidbodyConstraints held = RigidbodyConstraints::FreezeRotation();
        held.freezePositionX = held.freezePositionZ = true;
        EXPECT_EQ(target->rb->Constraints(), held);
        EXPECT_EQ(target->vfxColor, Color(1, 0, 0, 1));
        EXPECT_EQ(target->coinEarnValue, 2);
    }
    head->localRot = {0.0f, 30.0f, 0.0f};
    // A rotation given from outside lasts one frame at most: (40, 0, 10) has to be replaced by the
    // target's own localRot, (0, 30, 0).
    head->GetTransform().SetLocalEulerAngles({40.0f, 0.0f, 10.0f});
    Step();
    EXPECT_NEAR(head->GetTransform().LocalEulerAngles().x, 0.0f, 1e-3f);
    EXPECT_NEAR(head->GetTransform().LocalEulerAngles().y, 30.0f, 1e-3f);
}

// The holder is inactive, so the copy under it stays asleep while its bodies and colliders are
// added, switched off. After waking, the same body pointers must be in use and switched on; a
// second body on either target would mean the ones made ahead were ignored.
TEST_F(ExtraTargetTest, ACarrierMadeAheadShowsItsTargetsOnTheBodiesMadeForThemAndAddsNone) {
    GameObject* holder = scene->CreateObject("Waiting");
    holder->SetActive(false);
    GameObject* waiting =
        scene->Instantiate(*Template("enemies/FruitCarrier")->Root(), &holder->GetTransform());
    target_body::AddHeldBodiesAhead(*waiting);
    const std::vector<ExtraTarget*> targets = waiting->GetComponentsInChildren<ExtraTarget>(true);
    ASSERT_EQ(targets.size(), 2u);
    std::vector<Rigidbody*> madeAhead;
    for (const ExtraTarget* target : targets) {
        auto* body = target->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->Enabled());
        EXPECT_FALSE(target->GetComponent<MeshCollider>()->Enabled());
        madeAhead.push_back(body);
    }
    scene->Wake(*waiting);
    // SetUp follows Wake, so the enemy is already active when it is given its way to walk.
    waiting->GetComponent<Enemy>()->SetUp(spawnPoint, standPoint, level->enemyRotRight);
    Step(2);
    for (size_t i = 0; i < targets.size(); ++i) {
        const GameObject& object = targets[i]->GetGameObject();
        EXPECT_EQ(targets[i]->rb.Get(), madeAhead[i]);
        EXPECT_EQ(object.GetComponents<Rigidbody>().size(), 1u);
        EXPECT_EQ(object.GetComponents<MeshCollider>().size(), 1u);
        EXPECT_TRUE(madeAhead[i]->Enabled());
        EXPECT_TRUE(madeAhead[i]->IsKinematic());
        EXPECT_EQ(madeAhead[i]->Drag(), 10.0f);
        EXPECT_TRUE(object.GetComponent<MeshCollider>()->Enabled());
        EXPECT_TRUE(object.GetComponent<MeshCollider>()->IsConvex());
    }
}

TEST_F(ExtraTargetTest, ABreakMovesThePiecesOutAndLoosensEveryTargetForExactlyThreeSeconds) {
    Break(*head);
    EXPECT_EQ(counter->targetHit, 1);
    GameObject* pieces = head->GetComponent<MeshFracture>()->piecesRoot.Get();
    ASSERT_NE(pieces, nullptr);
    EXPECT_EQ(pieces->GetTransform().Parent(), &level->GetTransform());
    EXPECT_FALSE(hand->rb->IsKinematic());
    // The two checks, at 2.95 s and 3.05 s, enclose the three seconds after which the other target
    // is held again.
    StepSeconds(2.95f);
    EXPECT_FALSE(hand->rb->IsKinematic());
    StepSeconds(0.1f);
    EXPECT_TRUE(hand->rb->IsKinematic());
    EXPECT_FALSE(hand->isFallen);
}

TEST_F(ExtraTargetTest, TheEnemysDeathDropsThemAndAFallenTargetRaisesNothing) {
    Break(*head);
    // The break has a re-hold due at 3 s. The enemy dies at 1 s, and the 3 s stepped further down
    // reach 4 s, well past that moment, so a re-hold still pending would have made the body
    // kinematic again.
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

    // The mesh of a fallen target still breaks, but the count stays at the 1 that came from the
    // head.
    Break(*hand);
    EXPECT_TRUE(hand->GetComponent<MeshFracture>()->isFractured);
    EXPECT_EQ(counter->targetHit, 1) << "no event for a fallen target";
}

}  // namespace
