// Throws through the real physics world: what the flying blade meets is reported once, however
// thin the thing and however fast the throw, and the blade sticks where it struck.
#include <string>

#include "enemies/TargetBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerFixture.h"

namespace {

struct SpeedCase {
    const char* name;
    float shootSpeed;
};

class PlayerFlightContactTest : public PlayerFixture,
                                public ::testing::WithParamInterface<SpeedCase> {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        StartLevel();
        player.shoot->shootSpeed = GetParam().shootSpeed;
        Root().SetPosition({0.0f, 2.0f, 0.0f});
        player.lives->currentPlayerRestPosition = Root().Position();
        Step();
    }
    // Flies the throw until it ends or `seconds` pass; true when it ended.
    bool FlyFor(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            Step();
            if (State() != PLAYER_STATE::SHOOTING) {
                return true;
            }
        }
        return false;
    }
    float FrameTravel() const { return GetParam().shootSpeed / 60.0f; }
    // Throws the resting blade at a step thinner than a frame's travel: it strikes the step and
    // sticks there.
    void ThrowAtAThinStep() {
        GameObject* step = Make("Step");
        step->SetTag("Stair");
        step->GetTransform().SetPosition({1.5f, 2.0f, 0.0f});
        step->AddComponent<BoxCollider>()->SetSize({0.02f, 0.3f, 1.0f});
        Step();
        PlayerObjectModel* thrown = player.Model();
        ThrowAt(90.0f);
        ASSERT_TRUE(FlyFor(2.0f)) << "the throw never ended";
        EXPECT_EQ(outcomes.hitWall, 1);
        EXPECT_EQ(outcomes.afterExtraTarget, 0);
        EXPECT_TRUE(thrown->isDead);
        // Stuck where it struck: its tip no further in than one frame's travel, and left there.
        const glm::vec3 tip = thrown->GetTransform().TransformPoint({0.0f, 0.82f, 0.0f});
        EXPECT_GT(tip.x, 1.49f - 0.01f);
        EXPECT_LT(tip.x, 1.51f + FrameTravel() + 0.01f);
        EXPECT_EQ(thrown->GetTransform().Parent(), nullptr) << "the spent blade stays in the world";
        EXPECT_NE(player.Model(), thrown) << "a fresh blade rests on the root";
    }
};

TEST_P(PlayerFlightContactTest, AThinStepIsStruckNotSkipped) {
    ThrowAtAThinStep();
}

TEST_P(PlayerFlightContactTest, AHeadInThePathIsAHeadshot) {
    GameObject* enemy = Make("Enemy");
    enemy->GetTransform().SetPosition({-1.2f, 2.0f, 0.0f});
    GameObject* headObject = Make("Head", &enemy->GetTransform());
    headObject->SetTag("EnemyHead");
    headObject->AddComponent<Rigidbody>()->SetKinematic(true);
    headObject->AddComponent<SphereCollider>()->SetRadius(0.06f);
    Step();
    ThrowAt(-90.0f);
    // Up to where the blade has passed the head by a frame's travel and more.
    const int frames = static_cast<int>((1.2f + 0.3f) / FrameTravel()) + 2;
    Step(frames);
    EXPECT_EQ(outcomes.enemyHits, std::vector<bool>{true});
    EXPECT_EQ(outcomes.hitWall, 0);
}

TEST_P(PlayerFlightContactTest, AnEnemyTheBladeSpunIntoIsStruckWhenThrown) {
    GameObject* body = Make("Body");
    body->SetTag("Enemy");
    body->GetTransform().SetPosition(Root().Position());
    body->AddComponent<Rigidbody>()->SetKinematic(true);
    body->AddComponent<BoxCollider>()->SetSize({0.3f, 3.0f, 0.3f});
    player.flip->jumpPower = 0.3f;  // the spin stays inside the enemy's body
    Release();
    Step(10);  // the contact began while spinning: nothing resolves it then
    EXPECT_TRUE(outcomes.enemyHits.empty());
    TapToThrow();
    Step(1);
    EXPECT_EQ(outcomes.enemyHits, std::vector<bool>{false});
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerFlightContactTest,
                         ::testing::Values(SpeedCase{"Default", 2.0f}, SpeedCase{"Scenes", 8.0f},
                                           SpeedCase{"VeryFast", 40.0f}),
                         [](const ::testing::TestParamInfo<SpeedCase>& info) {
                             return std::string(info.param.name);
                         });

// A throw that travels further in a frame than the blade is long meets a thin step only when it
// is swept.
class PlayerSweptThrowTest : public PlayerFlightContactTest {};

TEST_P(PlayerSweptThrowTest, AThinStepIsStruckByTheThrowAfterAnEnemyHit) {
    // The blade rode back from an enemy placed, not swept; its next throw is swept again.
    player.Model()->HitEnemy(nullptr, nullptr);
    player.lives->UpdatePlayerRestPos(Root().Position());
    ThrowAtAThinStep();
}

TEST_P(PlayerSweptThrowTest, ATargetHeldInTheHandIsStruckThoughItIsPlacedNotSwept) {
    GameObject* fruit = Make("Fruit");
    fruit->SetTag("Enemy");
    fruit->GetTransform().SetPosition({-1.2f, 2.0f, 0.0f});
    fruit->GetTransform().SetLocalScale(glm::vec3(0.3f));
    fruit->AddComponent<MeshRenderer>()->mesh = {"Sphere", Mesh::Sphere()};
    target_body::AddHeldBody(*fruit, RigidbodyConstraints::None());
    Step();
    ThrowAt(-90.0f);
    Step(3);
    EXPECT_EQ(outcomes.enemyHits, std::vector<bool>{false});
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerSweptThrowTest,
                         ::testing::Values(SpeedCase{"PastItsLength", 120.0f}),
                         [](const ::testing::TestParamInfo<SpeedCase>& info) {
                             return std::string(info.param.name);
                         });

class PlayerBoundaryTest : public PlayerFixture {};

TEST_F(PlayerBoundaryTest, LeavingThroughTheBoundaryDestroysTheBladeAndCostsALife) {
    StartLevel();
    Root().SetPosition({0.0f, 2.0f, 0.0f});
    player.lives->currentPlayerRestPosition = Root().Position();
    player.shoot->shootSpeed = 8.0f;
    Step();
    Ref<GameObject> thrown = player.lives->currentKnife;
    ThrowAt(90.0f);
    for (int frame = 0; frame < 120 && thrown; ++frame) {
        Step();
    }
    EXPECT_FALSE(thrown) << "destroyed at the end of the frame it left";
    EXPECT_EQ(outcomes.hitWall, 1);
    EXPECT_EQ(player.level->lives, 2);
}

}  // namespace
