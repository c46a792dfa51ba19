/*
 * Checks how the camera turns, shifts and moves in depth as the player's state, the target stair's
 * side and a running hop change. Each test writes that state straight into the fixture's player
 * and level, steps frames of 1/60 s, then reads the results from CameraController and
 * CameraFollow. Expected values are worked out from speeds per second, so they rest on the frame
 * time as well as on the tuned angles and offsets.
 */
#include <cmath>

#include "player/PlayerFixture.h"

namespace {

class CameraControllerTest : public PlayerFixture {
  protected:
    CameraController& Cam() const { return *player.cameraController; }
    CameraFollow& Follow() const { return *player.follow; }
    // Measured from the camera's real forward vector, so it shows that rot reaches the transform.
    // Straight along +z gives 0, and a turn towards +x counts as positive.
    float Yaw() const {
        const glm::vec3 forward = player.camera->GetTransform().Forward();
        return glm::degrees(std::atan2(forward.x, forward.z));
    }
};

TEST_F(CameraControllerTest, TheYawApproachesItsSideOneWayAndSnapsWhenTheTargetLiesBehind) {
    Step(1);
    // 1.5 degrees: two frames' worth of turning at 45 degrees a second, after one step here.
    EXPECT_NEAR(Cam().rot, 45.0f / 60.0f * 2.0f, 1e-4f) << "turning from the first frame";
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Cam().rot, 12.0f);
    EXPECT_NEAR(Yaw(), 12.0f, 1e-3f);

    // A hop running: the right side's hop target, then back down to 12 in one frame.
    player.setPos->isSettingNewPosition = true;
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Cam().rot, 25.0f);
    player.setPos->isSettingNewPosition = false;
    // 25 lies past the right side's 12, so the yaw snaps back instead of turning; at 45 degrees a
    // second one frame would cover only 0.75.
    Step(1);
    EXPECT_FLOAT_EQ(Cam().rot, 12.0f);

    // The left side: from 12 down to -12 at 45 degrees a second.
    player.level->targetStairDirection = STAIR_DIR::LEFT;
    StepSeconds(0.25f);
    EXPECT_NEAR(Cam().rot, 12.0f - 45.0f * 0.25f, 1e-3f);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(Cam().rot, -12.0f);
    EXPECT_NEAR(Yaw(), -12.0f, 1e-3f);
}

TEST_F(CameraControllerTest, TheOffsetFollowsTheSideAndTheFollowHoldsStillDuringAThrow) {
    Follow().offsetX = 0.0f;
    Step(1);
    // One sixtieth of the way from 0 to -0.3 is -0.005.
    EXPECT_NEAR(Follow().offsetX, -0.3f * (1.0f / 60.0f), 1e-5f);
    StepSeconds(8.0f);
    EXPECT_NEAR(Follow().offsetX, -0.3f, 1e-3f);
    EXPECT_TRUE(Follow().follow && Follow().followVertical);

    Release();
    Step(1);
    EXPECT_TRUE(Follow().follow);
    EXPECT_FALSE(Follow().followVertical) << "no bobbing with the jump";
    TapToThrow();
    player.level->targetStairDirection = STAIR_DIR::LEFT;
    Step(1);
    EXPECT_FALSE(Follow().follow);
    EXPECT_LT(Follow().offsetX, -0.3f) << "offset and yaw still move during the throw";
    // Follow is already off here, so these states are checked for not turning it back on.
    for (PLAYER_STATE held : {PLAYER_STATE::HIT_WALL, PLAYER_STATE::HIT_ENEMY}) {
        player.control->playerState = held;
        Step(1);
        EXPECT_FALSE(Follow().follow);
    }
}

TEST_F(CameraControllerTest, TheDepthMoveClosesTwiceTheFrameTimeOfTheGapEachFrame) {
    Transform& camera = player.camera->GetTransform();
    camera.SetPosition({0.0f, 1.0f, -2.0f});
    Root().SetPosition({0.0f, 0.5f, 3.0f});
    Cam().OnSetPos();
    EXPECT_FLOAT_EQ(Cam().targetZ, 3.0f - 1.875f);
    Step(1);
    // From -2 to 1.125 is 3.125, of which one frame covers 2/60, about 0.104.
    const float gap = 3.0f - 1.875f + 2.0f;
    EXPECT_NEAR(camera.Position().z, -2.0f + gap * (2.0f / 60.0f), 1e-5f);

    // A boss fight freezes yaw and offset but not the depth move.
    player.control->isShootingToBoss = true;
    const float rot = Cam().rot;
    const float offset = Follow().offsetX;
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Cam().rot, rot);
    EXPECT_FLOAT_EQ(Follow().offsetX, offset);
    StepSeconds(20.0f);
    EXPECT_NEAR(camera.Position().z, 1.125f, 1e-5f);
    // A new hop replaces the target.
    Root().SetPosition({0.0f, 0.5f, 5.0f});
    Cam().OnSetPos();
    EXPECT_TRUE(Cam().isSettingZPos);
    EXPECT_FLOAT_EQ(Cam().targetZ, 5.0f - 1.875f);
}

TEST_F(CameraControllerTest, AtTheGoalTheFollowFramesTheColumnAndHoldsForTheThrow) {
    player.control->isShootingToGoal = true;
    // A depth move is left pending with a far target, so that any movement in z would show.
    Cam().isSettingZPos = true;
    Cam().targetZ = 50.0f;
    const float z = player.camera->GetTransform().Position().z;
    StepSeconds(1.0f);
    EXPECT_TRUE(Follow().follow);
    EXPECT_FLOAT_EQ(Follow().offsetY, 1.0f);
    EXPECT_FLOAT_EQ(Follow().offsetX, 0.0f);
    EXPECT_FLOAT_EQ(Cam().rot, 20.0f);
    EXPECT_FLOAT_EQ(player.camera->GetTransform().Position().z, z) << "no depth move at the goal";

    player.level->targetStairDirection = STAIR_DIR::LEFT;
    Root().SetPosition({0.0f, 4.0f, 0.0f});  // a throw that meets nothing for a while
    for (PLAYER_STATE held : {PLAYER_STATE::SHOOTING, PLAYER_STATE::GOAL}) {
        player.control->playerState = held;
        Step(10);
        EXPECT_FALSE(Follow().follow);
        EXPECT_FLOAT_EQ(Cam().rot, 20.0f) << "the yaw is left alone";
    }
    // The held yaw turns again: 40 degrees at 45 a second take 0.89 s, within the second stepped.
    player.control->playerState = PLAYER_STATE::FLIPING;
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Cam().rot, -20.0f);
}

}  // namespace
