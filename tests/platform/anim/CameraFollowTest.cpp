/*
 * Checks that a camera follows a target in x and y, with offsets, while its own z stays put. The
 * fixture places the two apart on all three axes, so a wrong move on any of them shows. Each test
 * changes the follow settings or the target, runs frames and compares the camera's position; with
 * smoothing left at its default, one frame is expected to close the whole gap.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/anim/CameraFollow.h"
#include "support/SceneFixture.h"

namespace {

// Moves its object in Update, as the game's player and tweens do before the camera follows.
class Walker : public Component {
    STAIRBLADE_COMPONENT(Walker)
  public:
    // Distance per frame, not per second: Update ignores the frame time.
    glm::vec3 step{0.0f};
    void Update(float) override { GetTransform().Translate(step); }
};

class CameraFollowTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        target = Make("Player");
        target->GetTransform().SetPosition({2.0f, 5.0f, 7.0f});
        camera = Make("Camera");
        camera->GetTransform().SetPosition({0.0f, 1.0f, -3.0f});
        follow = camera->AddComponent<CameraFollow>();
        follow->target = &target->GetTransform();
    }
    glm::vec3 CameraAt() const { return camera->GetTransform().Position(); }

    GameObject* target = nullptr;
    GameObject* camera = nullptr;
    CameraFollow* follow = nullptr;
};

}  // namespace

TEST_F(CameraFollowTest, KeepsTheOffsetsInTheScreenPlaneAndLeavesDepthAlone) {
    struct Case {
        float offsetX;
        float offsetY;
        bool followVertical;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {0.0f, 0.0f, true, {2.0f, 5.0f, -3.0f}},
        {-0.3f, 1.0f, true, {1.7f, 6.0f, -3.0f}},
        // Vertical follow off: the camera keeps its height whatever the target and offset do.
        {-2.0f, 1.0f, false, {0.0f, 1.0f, -3.0f}},
    };
    for (const Case& c : cases) {
        // The reset matters for the last row, which expects height 1; the row before leaves the
        // camera at 6.
        camera->GetTransform().SetPosition({0.0f, 1.0f, -3.0f});
        follow->offsetX = c.offsetX;
        follow->offsetY = c.offsetY;
        follow->followVertical = c.followVertical;
        Step();
        const glm::vec3 at = CameraAt();
        EXPECT_NEAR(at.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(at.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(at.z, c.expected.z, 1e-5f);
    }
}

TEST_F(CameraFollowTest, FollowsAfterTheGameMovedTheTargetThisFrame) {
    target->AddComponent<Walker>()->step = {0.5f, 0.25f, 0.0f};
    follow->offsetY = 1.0f;
    Step(4);
    // Four frames move the target from (2, 5) to (4, 6), and the offset adds 1 to y. A camera that
    // followed before the target moved would lag a frame, at 3.5 and 6.75.
    EXPECT_NEAR(CameraAt().x, 4.0f, 1e-5f);
    EXPECT_NEAR(CameraAt().y, 7.0f, 1e-5f);
}

TEST_F(CameraFollowTest, VerticalFollowOffHoldsTheHeightWhileTheTargetJumps) {
    // This frame lifts the camera to the target's height of 5, the height that must then be held
    // while x goes on following.
    Step();
    follow->followVertical = false;
    target->GetTransform().SetPosition({3.0f, 9.0f, 7.0f});
    Step();
    EXPECT_NEAR(CameraAt().x, 3.0f, 1e-5f);
    EXPECT_NEAR(CameraAt().y, 5.0f, 1e-5f);
    follow->followVertical = true;
    Step();
    EXPECT_NEAR(CameraAt().y, 9.0f, 1e-5f);
}

TEST_F(CameraFollowTest, SwitchedOffItStaysAndAnEmptyTargetMovesNothing) {
    follow->follow = false;
    Step(3);
    EXPECT_NEAR(CameraAt().x, 0.0f, 1e-6f);
    follow->follow = true;
    scene->DestroyImmediate(target);
    Step(2);
    // The target field must read as empty after the object is gone, not point at freed memory, and
    // the frames above must run without it.
    EXPECT_FALSE(follow->target);
    EXPECT_NEAR(CameraAt().x, 0.0f, 1e-6f);
    EXPECT_NEAR(CameraAt().y, 1.0f, 1e-6f);
}

TEST_F(CameraFollowTest, SmoothingClosesTheGapAtTheSameRateAtAnyFrameTime) {
    follow->smoothing = 0.25f;
    Step();
    // One frame closes 1 - e^(-dt / smoothing) of the 2 unit gap in x.
    const float fraction = 1.0f - std::exp(-kFrame / 0.25f);
    EXPECT_NEAR(CameraAt().x, 2.0f * fraction, 1e-5f);
    // After one time constant (15 frames at 1/60 s), 1 - 1/e of the gap is closed.
    Step(14);
    EXPECT_NEAR(CameraAt().x, 2.0f * (1.0f - std::exp(-1.0f)), 1e-3f);
    // The same second in big frames ends in the same place.
    camera->GetTransform().SetPosition({0.0f, 1.0f, -3.0f});
    for (int i = 0; i < 3; ++i) {
        // Step has a fixed frame time, so the clock and scene are driven by hand. Three frames of
        // 1/12 s make the same 0.25 s, and the leftover gap is e^(-1/3) cubed, again 1/e.
        Time::BeginFrame(0.25f / 3.0f);
        scene->Tick(Time::DeltaTime());
    }
    EXPECT_NEAR(CameraAt().x, 2.0f * (1.0f - std::exp(-1.0f)), 1e-3f);
    follow->SnapToTarget();
    // No frame runs in between, so the snap itself must move the camera, whatever the smoothing.
    EXPECT_NEAR(CameraAt().x, 2.0f, 1e-6f);
}
