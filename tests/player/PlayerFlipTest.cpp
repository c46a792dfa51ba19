/*
 * Checks the flip a finger release starts from rest: how far the blade turns, how high it jumps,
 * how it lands and how a hold changes it. Each test sets the tuning fields first, releases, steps
 * frames by hand, then reads the state, the rotation counter and the root's transform. One landing
 * test runs twice, with the release either between frames or inside one, and expects identical
 * numbers from both.
 */
#include <cmath>

#include "platform/tween/Tweens.h"
#include "player/PlayerFixture.h"

namespace {

class PlayerFlipTest : public PlayerFixture {
  protected:
    // Size of the whole rotation in degrees, about whatever axis, so near 0 means upright; it does
    // not tell the direction of the turn.
    static float Angle(const Transform& t) { return glm::degrees(glm::angle(t.Rotation())); }
};

// Lifts the finger from inside a frame's Update, as the touch reading does, after the blade's
// own components have run.
class LateRelease : public Component {
    STAIRBLADE_COMPONENT(LateRelease)
  public:
    void Update(float dt) override {
        (void)dt;
        // Disarmed before raising, so each arming gives one release however many frames follow.
        if (armed) {
            armed = false;
            Controls::OnTouchEnd.Raise();
        }
    }
    bool armed = false;
};

struct ReleaseCase {
    const char* name;
    bool insideTheFrame;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const ReleaseCase& c, std::ostream* os) {
    *os << c.name;
}
class LandingTest : public PlayerFlipTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(LandingTest, AFlipWithNoTapTurnsRotSpeedTimesItsDurationAndLandsUpright) {
    player.flip->jumpDuration = 1.0f;
    player.flip->rotSpeed = 300.0f;
    auto* late = Make("Late")->AddComponent<LateRelease>();
    const glm::vec3 start = Root().Position();
    if (GetParam().insideTheFrame) {
        late->armed = true;
    } else {
        Release();
    }
    float highest = start.y;
    int frames = 0;
    float landedAfter = 0.0f;
    // Frame 0 is let through whatever the state, because the release inside a frame starts the
    // flip only during the first step. The cap of 120 ends the loop if the flip never lands.
    for (; frames < 120 && (frames == 0 || State() == PLAYER_STATE::FLIPING); ++frames) {
        // Read before the step, so after the loop it holds the rotation one frame short of
        // landing: 59 frames of 300 / 60 = 5 degrees give 295.
        landedAfter = player.flip->rot;
        Step();
        highest = std::max(highest, Root().Position().y);
    }
    EXPECT_EQ(frames, 60) << "the jump lasts its second";
    EXPECT_NEAR(landedAfter, 295.0f, 1e-2f) << "one frame before the landing";
    EXPECT_NEAR(player.flip->rot, 300.0f, 1e-2f) << "the landed flip";
    EXPECT_NEAR(highest - start.y, player.flip->jumpPower, 0.05f);
    EXPECT_EQ(State(), PLAYER_STATE::IDLE);
    EXPECT_NEAR(Angle(Root()), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(Root().Position(), start), 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Releases, LandingTest,
                         ::testing::Values(ReleaseCase{"BetweenFrames", false},
                                           ReleaseCase{"InsideAFrame", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerFlipTest, TheSpinFollowsTheStairDirectionAndIsNotWrapped) {
    player.level->targetStairDirection = STAIR_DIR::LEFT;
    player.flip->rotSpeed = 600.0f;
    // Long enough that the jump is still running when the spin is measured after one second.
    player.flip->jumpDuration = 5.0f;
    Release();
    StepSeconds(1.0f);
    EXPECT_NEAR(player.flip->rot, -600.0f, 1e-2f);
    // Unlike the counter, the transform shows only the direction: -600 degrees is the same as 120,
    // so down becomes about (0.87, 0.5).
    const glm::vec3 down = Root().TransformDirection({0.0f, -1.0f, 0.0f});
    EXPECT_NEAR(down.x, std::sin(glm::radians(-600.0f)), 1e-4f);
    EXPECT_NEAR(down.y, -std::cos(glm::radians(-600.0f)), 1e-4f);
}

TEST_F(PlayerFlipTest, ASlowedFlipHangsInTheAirAndNeverLands) {
    player.flip->rotSpeed = 100.0f;
    player.flip->rotSpeedSlow = 10.0f;
    Release();
    StepSeconds(0.25f);
    Hold();
    Hold();  // a second hold changes nothing
    const float height = Root().Position().y;
    const float rot = player.flip->rot;
    StepSeconds(3.0f);
    EXPECT_EQ(State(), PLAYER_STATE::FLIPING);
    EXPECT_FLOAT_EQ(Root().Position().y, height);
    // 3 s at the slow 10 degrees per second adds 30; the full speed would have added 300.
    EXPECT_NEAR(player.flip->rot - rot, 30.0f, 1e-2f);

    Press();
    EXPECT_EQ(State(), PLAYER_STATE::FLIPING) << "a press while slowed keeps aiming";
    Release();
    EXPECT_EQ(State(), PLAYER_STATE::SHOOTING);
    EXPECT_FALSE(player.flip->isSlowAiming);
    EXPECT_FALSE(Tweens::IsTweening(Root()));
}

TEST_F(PlayerFlipTest, ThrowingAtTheGoalJumpsHigher) {
    player.control->isShootingToGoal = true;
    player.flip->jumpPowerOnGoal = 2.0f;
    const float start = Root().Position().y;
    Release();
    float highest = start;
    for (int frame = 0; frame < 59; ++frame) {
        Step();
        highest = std::max(highest, Root().Position().y);
    }
    // The height is sampled once a frame and can miss the exact top, hence the tolerance.
    EXPECT_NEAR(highest - start, 2.0f, 0.05f);
}

TEST_F(PlayerFlipTest, AJumpStillRunningAfterARespawnOnlyResetsTheRotation) {
    Release();
    StepSeconds(0.2f);
    player.lives->ResetPlayer();
    EXPECT_EQ(State(), PLAYER_STATE::IDLE);
    // Tilted by hand, since an upright root could not show that the old jump's end resets the
    // rotation.
    Root().SetEulerAngles({0.0f, 0.0f, 30.0f});
    StepSeconds(1.0f);
    EXPECT_EQ(State(), PLAYER_STATE::IDLE);
    EXPECT_NEAR(Angle(Root()), 0.0f, 1e-3f);
}

}  // namespace
