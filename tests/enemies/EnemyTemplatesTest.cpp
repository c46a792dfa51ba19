// The shipped enemy and target templates carry what the game relies on: contact resolution keys
// on the tags, the death on the ragdoll and the root's box, the breaks on a fracture bound to the
// target's own handler.
#include <algorithm>
#include <string>

#include "enemies/CharacterAnimationController.h"
#include "enemies/EnemyScene.h"
#include "platform/anim/AnimatedRagdoll.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/MeshFracture.h"
#include "platform/physics/BoxCollider.h"

namespace {

// One enemy template: name is the part after "enemies/", and boss says whether it must need more
// than one shot.
struct EnemyKind {
    const char* name;
    bool boss;
};
void PrintTo(const EnemyKind& kind, std::ostream* os) {
    *os << kind.name;
}
class EnemyTemplateTest : public EnemyScene, public ::testing::WithParamInterface<EnemyKind> {};

TEST_P(EnemyTemplateTest, IsAHumanoidWithTaggedBodyAndHeadARagdollAndItsControl) {
    GameObject* made = Spawn(std::string("enemies/") + GetParam().name);
    ASSERT_NE(made, nullptr);
    Step(2);
    Enemy* enemy = made->GetComponent<Enemy>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_TRUE(enemy->bodyRenderer);
    // Compares both ways: a boss with one shot fails, and so does an ordinary enemy with two.
    EXPECT_EQ(enemy->shotsToKill > 1, GetParam().boss);
    if (GetParam().boss) {
        EXPECT_FALSE(enemy->bossName.empty());
        // Compared with the plain enemy's template rather than a fixed number, so rescaling both
        // together keeps the test valid.
        EXPECT_GT(made->GetTransform().LocalScale().y,
                  Template("enemies/Enemy")->Root()->GetTransform().LocalScale().y)
            << "a boss stands taller";
    }
    auto* box = made->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsTrigger()) << "the root's box must not stop the blade short of the body";
    EXPECT_NE(made->GetComponentInChildren<AnimationPlayer>(), nullptr);
    auto* controller = made->GetComponentInChildren<CharacterAnimationController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(controller->startAnimationClips.empty());

    auto* ragdoll = made->GetComponentInChildren<AnimatedRagdoll>();
    ASSERT_NE(ragdoll, nullptr);
    int heads = 0;
    // Walks the ragdoll's own list of bodies, so a bone added to a template later is checked too.
    // Each needs a collider to be hit at all and a tag that tells head from body.
    for (Rigidbody* bone : ragdoll->BoneBodies()) {
        const GameObject& part = bone->GetGameObject();
        ASSERT_NE(part.GetComponent<Collider>(), nullptr) << part.Name();
        if (part.Name() == "Head") {
            EXPECT_EQ(part.Tag(), "EnemyHead");
            ++heads;
        } else {
            EXPECT_EQ(part.Tag(), "Enemy") << part.Name();
        }
    }
    // With no head a headshot could never land, and the loop alone would not notice, since it
    // checks just the bones it finds.
    EXPECT_EQ(heads, 1);
}

TEST_P(EnemyTemplateTest, StandsWithItsFeetOnTheStepBelowItsPoint) {
    // The level's points float 0.35 above the step's top face.
    Enemy* enemy = SpawnEnemy(std::string("enemies/") + GetParam().name);
    // One frame after SetUp the enemy is still close to its spawn point, so that point's height is
    // the one to measure against.
    Step();
    // Starts far above any foot, so the first one measured replaces it and the lower of the two
    // sets the result.
    float sole = 1e9f;
    for (const char* foot : {"Foot.L", "Foot.R"}) {
        Transform* visual = enemy->GetTransform().FindDeep(foot)->Find("Visual");
        ASSERT_NE(visual, nullptr) << foot;
        // Bottom face of the foot: the centre less half the world height, which takes the mesh to
        // be one unit tall before scaling. A centre at 1.70 with height 0.1 gives 1.65, exactly
        // what a point at y = 2 asks for.
        sole = std::min(sole, visual->Position().y - visual->LossyScale().y / 2.0f);
    }
    EXPECT_NEAR(sole, spawnPoint->Position().y - 0.35f, 0.03f);
}

// The name both completes the template path and labels the test, so it must be unique here and
// made of characters GoogleTest accepts in test names.
INSTANTIATE_TEST_SUITE_P(Shipped, EnemyTemplateTest,
                         ::testing::Values(EnemyKind{"Enemy", false}, EnemyKind{"Boss", true},
                                           EnemyKind{"ShrinkingBoss", true},
                                           EnemyKind{"Jumper", false},
                                           EnemyKind{"FruitCarrier", false},
                                           EnemyKind{"BombCarrier", false},
                                           EnemyKind{"BombThrower", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One breakable template with the tag its root must carry.
struct TargetKind {
    const char* name;
    const char* tag;
};
void PrintTo(const TargetKind& kind, std::ostream* os) {
    *os << kind.name;
}
class TargetTemplateTest : public EnemyScene, public ::testing::WithParamInterface<TargetKind> {};

TEST_P(TargetTemplateTest, BreaksThroughItsOwnFractureHandler) {
    GameObject* made = Spawn(std::string("enemies/") + GetParam().name);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Tag(), GetParam().tag);
    auto* fracture = made->GetComponent<MeshFracture>();
    ASSERT_NE(fracture, nullptr);
    ASSERT_TRUE(fracture->completionListener);
    // The listener has to be on this very instance. A reference still pointing at the template's
    // object would report the break to the wrong one.
    EXPECT_EQ(&fracture->completionListener->GetGameObject(), made);
    // The reference may hold a component of another type, so the cast checks that it really
    // implements FractureListener and can receive the callback.
    EXPECT_NE(dynamic_cast<FractureListener*>(fracture->completionListener.Get()), nullptr);
}

// Both bombs carry the same tag, while the fruit has its own.
INSTANTIATE_TEST_SUITE_P(Shipped, TargetTemplateTest,
                         ::testing::Values(TargetKind{"Fruit", "ExtraTarget"},
                                           TargetKind{"Bomb", "ExplosiveTarget"},
                                           TargetKind{"ThrownBomb", "ExplosiveTarget"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
