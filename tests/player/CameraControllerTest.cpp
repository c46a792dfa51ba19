/*
 * Steps a player rig frame by frame and checks where its camera ends up: the yaw, the sideways
 * offset, the move in depth and the framing of a goal column. The tests set the level's direction
 * and the player's state by hand, step the scene, and compare the result with rates worked out per
 * 1/60 s frame. The goal framing suite adds a hand-built column and its own screen size, then
 * projects world points to see that they stay in the picture.
 */
#include <cmath>

#include "level/GoalMultiplierSpawnerVertical.h"
#include "platform/core/Input.h"
#include "player/PlayerFixture.h"

namespace {

class CameraControllerTest : public PlayerFixture {
  protected:
    // These shorthands read the rig afresh on each call, so the rig must have been built before a
    // test uses them.
    CameraController& Cam() const { return *player.cameraController; }
    CameraFollow& Follow() const { return *player.follow; }
    // Measures the heading from the camera's actual forward vector, 0 degrees along +z and
    // positive towards +x, so the tests can tell that `rot` really reaches the transform.
    float Yaw() const {
        const glm::vec3 forward = player.camera->GetTransform().Forward();
        return glm::degrees(std::atan2(forward.x, forward.z));
    }
};

TEST_F(CameraControllerTest, TheYawApproachesItsSideOneWayAndSnapsWhenTheTargetLiesBehind) {
    Step(1);
    // At 45 degrees a second a frame turns 0.75 degrees; the 1.5 expected here is two frames'
    // worth, although the test itself has made only one step.
    EXPECT_NEAR(Cam().rot, 45.0f / 60.0f * 2.0f, 1e-4f) << "turning from the first frame";
    StepSeconds(1.0f);
    // Twelve degrees take about 0.27 s, so after a second the yaw must sit exactly on its target,
    // without overshoot.
    EXPECT_FLOAT_EQ(Cam().rot, 12.0f);
    EXPECT_NEAR(Yaw(), 12.0f, 1e-3f);

    // A hop running: the right side's hop target, then back down to 12 in one frame.
    player.setPos->isSettingNewPosition = true;
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Cam().rot, 25.0f);
    player.setPos->isSettingNewPosition = false;
    Step(1);
    // At the normal rate the 13 degrees back from 25 would take 18 frames; a single one proves the
    // snap.
    EXPECT_FLOAT_EQ(Cam().rot, 12.0f);

    // The left side: from 12 down to -12 at 45 degrees a second.
    player.level->targetStairDirection = STAIR_DIR::LEFT;
    StepSeconds(0.25f);
    // A quarter second turns 11.25 degrees, from 12 to 0.75: the change of side is gradual, unlike
    // the snap above. The 12.75 left fit in the next half second.
    EXPECT_NEAR(Cam().rot, 12.0f - 45.0f * 0.25f, 1e-3f);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(Cam().rot, -12.0f);
    EXPECT_NEAR(Yaw(), -12.0f, 1e-3f);
}

TEST_F(CameraControllerTest, TheOffsetFollowsTheSideAndTheFollowHoldsStillDuringAThrow) {
    Follow().offsetX = 0.0f;
    Step(1);
    // Each frame closes a frame time's share of the gap: from 0 towards -0.3 that is 0.3 / 60 =
    // 0.005. The approach slows down near its target, hence the 8 seconds and the tolerance below.
    EXPECT_NEAR(Follow().offsetX, -0.3f * (1.0f / 60.0f), 1e-5f);
    StepSeconds(8.0f);
    EXPECT_NEAR(Follow().offsetX, -0.3f, 1e-3f);
    EXPECT_TRUE(Follow().follow && Follow().followVertical);

    Release();
    Step(1);
    EXPECT_TRUE(Follow().follow);
    EXPECT_FALSE(Follow().followVertical) << "no bobbing with the jump";
    TapToThrow();
    // The offset has all but settled at -0.3, so without a change of side it would stand still and
    // the check below could not show that it moves during the throw.
    player.level->targetStairDirection = STAIR_DIR::LEFT;
    Step(1);
    EXPECT_FALSE(Follow().follow);
    EXPECT_LT(Follow().offsetX, -0.3f) << "offset and yaw still move during the throw";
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
    // The gap is 1.125 + 2 = 3.125, and one frame closes 2/60 of it, about 0.104.
    const float gap = 3.0f - 1.875f + 2.0f;
    EXPECT_NEAR(camera.Position().z, -2.0f + gap * (2.0f / 60.0f), 1e-5f);

    // A boss fight freezes yaw and offset but not the depth move.
    player.control->isShootingToBoss = true;
    // Only a few frames have run, so the yaw is still short of 12 and the offset of -0.3; a freeze
    // that failed would show as a change.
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

TEST_F(CameraControllerTest, AtTheGoalTheFollowIsOnAndHoldsStillForTheThrow) {
    player.control->isShootingToGoal = true;
    // Plants a pending depth move far ahead, so that the camera would visibly run forward if the
    // goal did not override it.
    Cam().isSettingZPos = true;
    Cam().targetZ = 50.0f;
    const float z = player.camera->GetTransform().Position().z;
    StepSeconds(1.0f);
    EXPECT_TRUE(Follow().follow);
    EXPECT_GE(Follow().offsetY, 1.0f);
    EXPECT_FLOAT_EQ(Follow().offsetX, 0.0f);
    EXPECT_LE(player.camera->GetTransform().Position().z, z) << "no depth move towards 50";

    player.level->targetStairDirection = STAIR_DIR::LEFT;
    // Taken after the side has changed but before any frame runs, so a turn towards the left would
    // be caught.
    const float yaw = Cam().rot;
    Root().SetPosition({0.0f, 4.0f, 0.0f});  // a throw that meets nothing for a while
    for (PLAYER_STATE held : {PLAYER_STATE::SHOOTING, PLAYER_STATE::GOAL}) {
        player.control->playerState = held;
        Step(10);
        EXPECT_FALSE(Follow().follow);
        EXPECT_FLOAT_EQ(Cam().rot, yaw) << "the yaw is left alone";
    }
}

// A goal column as GoalMultiplierSpawnerVertical stacks it: blocks standing on their pivots.
struct ColumnCase {
    const char* name;
    STAIR_DIR direction;
    // World x of the column; its sign has to agree with `direction`, since the test expects a turn
    // towards that side.
    float columnX;
    float screenWidth;
    float screenHeight;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const ColumnCase& c, std::ostream* os) {
    *os << c.name;
}
class GoalFramingTest : public CameraControllerTest,
                        public ::testing::WithParamInterface<ColumnCase> {
  protected:
    void SetUp() override {
        CameraControllerTest::SetUp();
        // The screen size is shared by all tests in the process, so it is kept here and put back
        // in TearDown.
        screenBefore = Input::ScreenSize();
        Input::SetScreenSize({GetParam().screenWidth, GetParam().screenHeight});
        GameObject* column = Make("GoalColumn");
        // Built here by hand: its own Start would stack blocks from a template.
        column->AddComponent<GoalMultiplierSpawnerVertical>()->SetEnabled(false);
        column->GetTransform().SetPosition({GetParam().columnX, 0.0f, 0.9f});
        float y = 0.0f;
        // The blocks start at y 0, 0.5, 1.2, 1.8 and 2.7, each on top of the one before, which
        // puts the column's top at 3.7.
        for (float height : {0.5f, 0.7f, 0.6f, 0.9f, 1.0f}) {
            GameObject* block = Make("Block", &column->GetTransform());
            block->GetTransform().SetLocalPosition({0.0f, y, 0.0f});
            block->GetTransform().SetLocalScale({0.3f, height, 0.3f});
            y += height;
        }
        columnTop = y;
    }
    void TearDown() override {
        Input::SetScreenSize(screenBefore);
        CameraControllerTest::TearDown();
    }
    glm::vec3 OnScreen(const glm::vec3& world) const {
        return player.camera->GetComponent<Camera>()->WorldToViewportPoint(world);
    }
    float columnTop = 0.0f;
    glm::vec2 screenBefore{0.0f};
};

TEST_P(GoalFramingTest, TheBladeAndTheWholeColumnStayInThePictureBelowTheHud) {
    player.level->targetStairDirection = GetParam().direction;
    player.lives->UpdatePlayerRestPos(Root().Position());
    player.control->isShootingToGoal = true;
    StepSeconds(4.0f);
    const float x = GetParam().columnX;
    // The blade, the column's foot and its top are enough: whatever lies on the line between two
    // points in front of the camera also projects between them.
    const glm::vec3 framed[] = {Root().Position(), {x, 0.0f, 0.9f}, {x, columnTop, 0.9f}};
    for (const glm::vec3& point : framed) {
        const glm::vec3 at = OnScreen(point);
        EXPECT_GT(at.z, 0.0f);
        EXPECT_GE(at.x, 0.1f) << point.y;
        EXPECT_LE(at.x, 0.9f) << point.y;
        EXPECT_GE(at.y, 0.2f) << point.y << ": clear of the prompt";
        EXPECT_LE(at.y, 0.75f) << point.y << ": clear of the HUD";
    }
    // Flips the sign for the left side, so one pair of bounds serves both directions.
    const float turn = GetParam().direction == STAIR_DIR::RIGHT ? Cam().rot : -Cam().rot;
    EXPECT_GT(turn, 0.0f) << "it still turns towards the side the column is on";
    EXPECT_LE(turn, 20.0f);

    const float yaw = Cam().rot;
    player.control->playerState = PLAYER_STATE::FLIPING;
    Root().SetPosition(Root().Position() + glm::vec3(0.0f, 1.5f, 0.0f));  // the goal jump
    // Read after the blade has been lifted but before a frame runs, so any upward follow in the
    // ten frames would show.
    const float height = player.camera->GetTransform().Position().y;
    Step(10);
    EXPECT_FLOAT_EQ(player.camera->GetTransform().Position().y, height) << "no bobbing";
    EXPECT_FLOAT_EQ(Cam().rot, yaw);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, GoalFramingTest,
    ::testing::Values(ColumnCase{"RightPortrait", STAIR_DIR::RIGHT, 0.5f, 720.0f, 1280.0f},
                      ColumnCase{"LeftPortrait", STAIR_DIR::LEFT, -0.5f, 720.0f, 1280.0f},
                      ColumnCase{"RightPhone", STAIR_DIR::RIGHT, 0.5f, 390.0f, 844.0f},
                      ColumnCase{"FarRightWide", STAIR_DIR::RIGHT, 2.5f, 1280.0f, 720.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
