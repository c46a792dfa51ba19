// The aiming geometry of the autoplay bot: throw angles as the blade flies them, the turn still
// to go in either spin direction, and the clear-line tests against steps and targets.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "bot/BotAim.h"
#include "platform/core/Transform.h"

namespace {

struct AngleCase {
    glm::vec2 from;
    glm::vec2 to;
    float angle;
};

TEST(BotAimTest, ThrowAngleIsTheSpinWhoseDownwardAxisPointsAtTheTarget) {
    // An angle a turns the downward axis (0, -1) into (sin a, -cos a). The last row goes from (1,
    // 1) to (2, 0), a direction of (1, -1), so a is 45; measured from the origin it would be 90.
    const AngleCase cases[] = {
        {{0, 0}, {0, -1}, 0.0f},    // straight down
        {{0, 0}, {1, 0}, 90.0f},    // towards +x
        {{0, 0}, {-1, 0}, -90.0f},  // towards -x
        {{0, 0}, {0, 1}, 180.0f},   // straight up
        {{1, 1}, {2, 0}, 45.0f},    // from elsewhere
    };
    for (const AngleCase& each : cases) {
        EXPECT_NEAR(BotAim::ThrowAngle(each.from, each.to), each.angle, 1e-4f)
            << each.to.x << "," << each.to.y;
    }
}

TEST(BotAimTest, SpinAngleReadsTheRootsRotationAboutZ) {
    // A quaternion keeps no count of full turns, so 400 can only come back as 40, which is why the
    // expected value is wrapped too.
    for (const float rot : {0.0f, 30.0f, -75.0f, 170.0f, 400.0f}) {
        const glm::quat rotation = Transform::EulerToQuat(glm::vec3(0.0f, 0.0f, rot));
        EXPECT_NEAR(BotAim::SpinAngle(rotation), BotAim::Wrap180(rot), 1e-3f) << rot;
    }
}

TEST(BotAimTest, AngleAheadFollowsTheSpinDirectionRoundTheCircle) {
    EXPECT_FLOAT_EQ(BotAim::AngleAhead(10.0f, 40.0f, 1.0f), 30.0f);
    // Against the spin the rest of the circle remains: 360 - 30 = 330. From 170 forwards to -170
    // is 10 degrees up to 180 and 10 more, not -340.
    EXPECT_FLOAT_EQ(BotAim::AngleAhead(10.0f, 40.0f, -1.0f), 330.0f);
    EXPECT_FLOAT_EQ(BotAim::AngleAhead(170.0f, -170.0f, 1.0f), 20.0f);
    EXPECT_FLOAT_EQ(BotAim::AngleAhead(-170.0f, 170.0f, -1.0f), 20.0f);
    EXPECT_FLOAT_EQ(BotAim::AngleAhead(45.0f, 45.0f, 1.0f), 0.0f);
    EXPECT_NEAR(BotAim::AngleAhead(41.0f, 40.0f, 1.0f), 359.0f, 1e-4f) << "just passed it";
}

TEST(BotAimTest, ASegmentMeetsABoxOnlyWhereItPassesWithinTheMargin) {
    // A unit box scaled to 2 x 1 x 1 and moved to (5, 0, 0).
    const glm::mat4 toWorld =
        glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(5, 0, 0)), glm::vec3(2, 1, 1));
    // World x 3.9 becomes (3.9 - 5) / 2 = -0.55 in the box's space, 0.05 from the face at -0.5
    // where the world gap is 0.1. The scale is passed along because the margins are world
    // distances.
    const glm::mat4 toLocal = glm::inverse(toWorld);
    const glm::vec3 size(1.0f);
    const glm::vec3 scale(2, 1, 1);
    auto meets = [&](glm::vec3 a, glm::vec3 b, float margin) {
        return BotAim::SegmentNearBox(a, b, toLocal, glm::vec3(0.0f), size, scale, margin);
    };
    EXPECT_TRUE(meets({0, 0, 0}, {10, 0, 0}, 0.0f)) << "straight through";
    EXPECT_FALSE(meets({0, 0, 0}, {3.9f, 0, 0}, 0.0f)) << "stops short of its face at x 4";
    EXPECT_TRUE(meets({0, 0, 0}, {3.9f, 0, 0}, 0.2f)) << "within the margin of it";
    EXPECT_FALSE(meets({0, 0.6f, 0}, {10, 0.6f, 0}, 0.0f)) << "passes above";
    EXPECT_TRUE(meets({0, 0.6f, 0}, {10, 0.6f, 0}, 0.15f)) << "grazes it with the margin";
    EXPECT_TRUE(meets({5, 0, 0}, {5, 0, 0.1f}, 0.0f)) << "starts inside";
}

TEST(BotAimTest, ASegmentMeetsAPointWithinTheRadiusOfItsClosestApproach) {
    EXPECT_TRUE(BotAim::SegmentNearPoint({0, 0, 0}, {2, 0, 0}, {1, 0.1f, 0}, 0.2f));
    EXPECT_FALSE(BotAim::SegmentNearPoint({0, 0, 0}, {2, 0, 0}, {1, 0.3f, 0}, 0.2f));
    // The point lies on the segment's line but 0.5 past its end, so the closest approach has to be
    // taken on the segment and not on the endless line.
    EXPECT_FALSE(BotAim::SegmentNearPoint({0, 0, 0}, {2, 0, 0}, {2.5f, 0, 0}, 0.2f))
        << "beyond the end";
}

}  // namespace
