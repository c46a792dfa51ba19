/*
 * Checks the blade through a throw: which way and how fast it flies, how it turns to the stair
 * side while waiting, and what a wall hit, a fracture and a new setup leave behind. The flight
 * cases are parameterized by angle and measure the root, while the others look at the blade model
 * below it. Frames are stepped by hand, so distances follow from the step count.
 */
#include <cmath>

#include "platform/anim/MeshFracture.h"
#include "player/PlayerFixture.h"

namespace {

class PlayerShootTest : public PlayerFixture {};

struct ThrowCase {
    // Becomes the suffix of the generated test name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    float rot;
    // Unit vector of the expected flight, so it can be scaled by the distance.
    glm::vec3 direction;
};

class PlayerShootDirectionTest : public PlayerShootTest,
                                 public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(PlayerShootDirectionTest, TheBladeFliesAlongTheRootsDownAxisAtShootSpeed) {
    const ThrowCase& c = GetParam();
    // Away from the ground and the boundary, so nothing ends the throw.
    Root().SetPosition({0.0f, 4.0f, 0.0f});
    player.shoot->shootSpeed = 3.0f;
    ThrowAt(c.rot);
    // Read after the throw has begun, so only the 30 steps that follow count. At speed 3 they
    // cover 1.5 units, which makes a step 1/60 s.
    const glm::vec3 start = Root().Position();
    Step(30);
    const glm::vec3 travelled = Root().Position() - start;
    EXPECT_NEAR(glm::distance(travelled, c.direction * 1.5f), 0.0f, 1e-4f);
    EXPECT_EQ(State(), PLAYER_STATE::SHOOTING);
}

// The down axis turned by rot about z is (sin rot, -cos rot, 0): 90 gives (1, 0, 0), and 135 gives
// 0.7071 for both x and y.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerShootDirectionTest,
    ::testing::Values(ThrowCase{"StraightDown", 0.0f, {0.0f, -1.0f, 0.0f}},
                      ThrowCase{"Right", 90.0f, {1.0f, 0.0f, 0.0f}},
                      ThrowCase{"Left", -90.0f, {-1.0f, 0.0f, 0.0f}},
                      ThrowCase{"StraightUp", 180.0f, {0.0f, 1.0f, 0.0f}},
                      ThrowCase{"UpAndRight", 135.0f, {0.70710678f, 0.70710678f, 0.0f}}),
    [](const ::testing::TestParamInfo<ThrowCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerShootTest, TheBladeFacesTheStairSideAndShowsTheAimLineExactlyWhileSpinning) {
    PlayerObjectModel* model = player.Model();
    GameObject* aim = model->aimLine.Get();
    // A known zero rotation, so any turn made on the title screen would show below.
    model->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    Release();
    Step();
    EXPECT_FALSE(aim->ActiveSelf()) << "on the title screen the blade is left alone";
    EXPECT_NEAR(glm::length(model->GetTransform().LocalEulerAngles()), 0.0f, 1e-3f);

    StartLevel();
    Step();
    EXPECT_TRUE(aim->ActiveSelf());
    const glm::quat right = Transform::EulerToQuat(model->rotTargetStairRight);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(model->GetTransform().LocalRotation(), right)), 1.0f, 1e-5f);
    player.level->targetStairDirection = STAIR_DIR::LEFT;
    Step();
    const glm::quat left = Transform::EulerToQuat(model->rotTargetStairLeft);
    EXPECT_NEAR(std::abs(glm::dot(model->GetTransform().LocalRotation(), left)), 1.0f, 1e-5f);
    // Either way the tip points along the throw direction, the root's local down axis.
    const glm::vec3 tip = model->GetTransform().TransformDirection({0.0f, 1.0f, 0.0f});
    const glm::vec3 throwDirection = Root().TransformDirection({0.0f, -1.0f, 0.0f});
    EXPECT_NEAR(glm::dot(tip, throwDirection), 1.0f, 1e-5f);

    TapToThrow();
    Step();
    EXPECT_FALSE(aim->ActiveSelf()) << "hidden from the throw on";
}

TEST_F(PlayerShootTest, AStuckBladeTurnsTheDeadMaterialAndStopsResolving) {
    StartLevel();
    PlayerObjectModel* model = player.Model();
    model->HitWall();
    EXPECT_TRUE(model->isDead);
    EXPECT_FALSE(model->GetComponent<BoxCollider>()->Enabled());
    for (MeshRenderer* renderer :
         model->GetGameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        const bool aimDot = renderer->GetTransform().IsChildOf(model->aimLine->GetTransform());
        // Checks both directions at once: blade renderers must carry the dead material, and those
        // under the aim line must not.
        EXPECT_EQ(renderer->SharedMaterial() == player.deadMat.Get(), !aimDot)
            << renderer->GetGameObject().Path();
    }
    const glm::vec3 angles = model->GetTransform().LocalEulerAngles();
    // Switching the side turns a live blade on the next step, so unchanged angles show that the
    // dead one is skipped.
    player.level->targetStairDirection = STAIR_DIR::LEFT;
    Step();
    EXPECT_EQ(model->GetTransform().LocalEulerAngles(), angles) << "a dead blade is not turned";
}

TEST_F(PlayerShootTest, AFractureBreaksTheBladeIntoThreeOrFourPieces) {
    for (int seed = 1; seed <= 12; ++seed) {
        // A fixed seed per round makes a failure repeatable. Either count passes, and the case
        // does not demand that both turn up.
        Random::Seed(static_cast<uint64_t>(seed));
        PlayerObjectModel* model = player.Model();
        model->Fracture();
        const int pieces = model->GetComponent<MeshFracture>()->numberOfPieces;
        EXPECT_TRUE(pieces == 3 || pieces == 4) << pieces;
        EXPECT_FALSE(model->GetTransform().Find("Grip")->GetGameObject().ActiveSelf());
        // Supplies an unbroken blade for the next round, which is why the model is fetched again
        // inside the loop.
        player.lives->ResetPlayer();
    }
}

TEST_F(PlayerShootTest, SetupPlacesAFreshBladeAndRestsThePlayer) {
    // Starts from a state other than IDLE, so the final check proves that Setup changed it.
    player.control->playerState = PLAYER_STATE::SHOOTING;
    player.Model()->Setup({0.0f, 0.2f, 0.0f});
    EXPECT_EQ(player.Model()->GetTransform().LocalPosition(), glm::vec3(0.0f, 0.2f, 0.0f));
    EXPECT_EQ(State(), PLAYER_STATE::IDLE);
}

}  // namespace
