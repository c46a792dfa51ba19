/*
 * Checks SplinePath as a curve and PathFollower as the component that moves along it. MakePath
 * supplies paths made from a list of points, and one test feeds the path from marker objects
 * instead. Positions are asked for in two ways: by parameter, where whole numbers are control
 * points, and by fraction of the length. The follower tests compare placement with what the path
 * itself answers, first set by hand and then moved by stepping time.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/anim/PathFollower.h"
#include "platform/anim/SplinePath.h"
#include "support/SceneFixture.h"

namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class SplinePathTest : public SceneFixture {
  protected:
    // The points are in the path object's own space: tests that move the object expect the curve
    // to move along with it.
    SplinePath* MakePath(std::vector<glm::vec3> points, bool closed = false) {
        auto* path = Make("Path")->AddComponent<SplinePath>();
        path->points = std::move(points);
        path->closed = closed;
        return path;
    }
};

}  // namespace

TEST_F(SplinePathTest, PassesThroughEveryControlPoint) {
    const std::vector<glm::vec3> points = {{0, 0, 0}, {2, 1, 0}, {3, 0, 4}, {-1, 2, 6}};
    // Both kinds must go through the points; closing only adds the stretch from the last point
    // back to the first.
    for (bool closed : {false, true}) {
        SplinePath* path = MakePath(points, closed);
        path->GetTransform().SetPosition({10, 0, 0});
        for (size_t k = 0; k < points.size(); ++k) {
            ExpectNear(path->PositionAtParameter(static_cast<float>(k)),
                       points[k] + glm::vec3(10, 0, 0), 1e-5f);
        }
        ExpectNear(path->PositionAt(0.0f), glm::vec3(10, 0, 0), 1e-5f);
        // The end of a closed path is its start again. The open one ends at its last point, (-1,
        // 2, 6) moved by 10 along x.
        ExpectNear(path->PositionAt(1.0f), closed ? glm::vec3(10, 0, 0) : glm::vec3(9, 2, 6),
                   1e-5f);
    }
}

TEST_F(SplinePathTest, FractionsAreSpacedByLengthNotByPoint) {
    // Unevenly spaced points on a straight line: the spline is the line itself.
    SplinePath* path = MakePath({{0, 0, 0}, {1, 0, 0}, {10, 0, 0}});
    EXPECT_NEAR(path->Length(), 10.0f, 0.05f);
    for (float fraction : {0.1f, 0.25f, 0.5f, 0.9f}) {
        // Half the length is x = 5. Going by control points instead, the halfway mark would be the
        // middle point at x = 1.
        EXPECT_NEAR(path->PositionAt(fraction).x, 10.0f * fraction, 0.02f) << fraction;
        ExpectNear(path->TangentAt(fraction), {1, 0, 0}, 1e-3f);
    }
    // Open paths clamp, closed ones wrap.
    ExpectNear(path->PositionAt(1.5f), {10, 0, 0}, 1e-4f);
    ExpectNear(path->PositionAt(-0.5f), {0, 0, 0}, 1e-4f);
    SplinePath* ring = MakePath({{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}}, true);
    ExpectNear(ring->PositionAt(1.25f), ring->PositionAt(0.25f), 1e-4f);
    // The four points are evenly placed, so a quarter of the length ends on the second one.
    ExpectNear(ring->PositionAt(0.25f), {0, 0, 1}, 1e-3f);
    // Round, between the inscribed square and the circle through the points.
    EXPECT_GT(ring->Length(), 4.0f * std::sqrt(2.0f));
    // The square through the points measures about 5.66 around and the circle about 6.28.
    EXPECT_LT(ring->Length(), 2.0f * 3.1416f);
}

TEST_F(SplinePathTest, MarkerObjectsAreReadWhereTheyAreAndDestroyedOnesSkipped) {
    SplinePath* path = MakePath({});
    std::vector<GameObject*> markers;
    for (int i = 0; i < 3; ++i) {
        markers.push_back(Make("Marker"));
        markers.back()->GetTransform().SetPosition({0, 0, 2.0f * i});
        path->controlPoints.emplace_back(&markers.back()->GetTransform());
    }
    // The markers stand at z 0, 2 and 4.
    EXPECT_NEAR(path->Length(), 4.0f, 1e-3f);
    markers[2]->GetTransform().SetPosition({0, 0, 8});
    EXPECT_NEAR(path->Length(), 8.0f, 1e-3f) << "a moved marker reshapes the path";
    scene->Destroy(markers[1]);
    // The destroyed marker is checked only after a step has passed. The two left, at z 0 and 8,
    // put the middle at 4.
    Step();
    EXPECT_EQ(path->ControlPointCount(), 2u);
    ExpectNear(path->PositionAt(0.5f), {0, 0, 4}, 1e-3f);
    // No points at all: the path is its own position.
    SplinePath* empty = MakePath({});
    empty->GetTransform().SetPosition({1, 2, 3});
    EXPECT_FLOAT_EQ(empty->Length(), 0.0f);
    ExpectNear(empty->PositionAt(0.5f), {1, 2, 3}, 1e-6f);
}

TEST_F(SplinePathTest, FollowersArePlacedAtTheirFractionFacingAlongThePath) {
    SplinePath* path = MakePath({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
    // The way a spawner lays copies along the path: bind, then place each one.
    std::vector<PathFollower*> followers;
    // The limit lies halfway between the eighth value, 0.85, and the next, 0.95, so rounding in
    // the repeated addition cannot change the count.
    for (float percent = 0.15f; percent < 0.9f; percent += 0.1f) {
        auto* follower = Make("Wagon")->AddComponent<PathFollower>();
        follower->path = path;
        // No time is stepped in this test, so setting the percent must place the follower at once,
        // which is why the path is assigned first.
        follower->SetPercent(percent);
        followers.push_back(follower);
    }
    ASSERT_EQ(followers.size(), 8u);
    for (PathFollower* follower : followers) {
        const Transform& placed = follower->GetTransform();
        ExpectNear(placed.Position(), path->PositionAt(follower->percent), 1e-5f);
        ExpectNear(placed.Forward(), path->TangentAt(follower->percent), 1e-4f);
    }
    // Early on the path runs along +z, late along +x.
    EXPECT_GT(followers.front()->GetTransform().Forward().z, 0.95f);
    EXPECT_GT(followers.back()->GetTransform().Forward().x, 0.95f);
}

TEST_F(SplinePathTest, MovingFollowerRunsAtItsSpeedAndStopsAtTheEnd) {
    SplinePath* path = MakePath({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}});
    auto* follower = Make("Wagon")->AddComponent<PathFollower>();
    follower->path = path;
    follower->speed = 4.0f;
    StepSeconds(1.0f);
    EXPECT_NEAR(follower->GetTransform().Position().z, 4.0f, 0.05f);
    StepSeconds(2.0f);
    // At speed 4, three seconds would reach z 12, but the path ends at 10 and the follower stops
    // there.
    EXPECT_FLOAT_EQ(follower->percent, 1.0f);
    EXPECT_NEAR(follower->GetTransform().Position().z, 10.0f, 1e-4f);
    follower->loop = true;
    StepSeconds(0.5f);
    // From the end, half a second at speed 4 carries it 2 units into the next round.
    EXPECT_NEAR(follower->GetTransform().Position().z, 2.0f, 0.05f)
        << "starts again from the start";
}
