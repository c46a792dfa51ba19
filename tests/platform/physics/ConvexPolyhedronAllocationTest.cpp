// Cutting solids after their spare faces are kept allocates nothing, even where a cut's cap has
// more corners than a face usually holds; nor does scaling a solid into one that had its room.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "platform/physics/ConvexPolyhedron.h"
#include "support/AllocationCounter.h"

namespace {

// A prism over a regular polygon of `sides` corners, standing on the xz plane.
ConvexPolyhedron Prism(int sides) {
    std::vector<glm::vec3> points;
    for (int i = 0; i < sides; ++i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / sides;
        for (const float y : {0.0f, 1.0f}) {
            points.emplace_back(std::cos(angle), y, std::sin(angle));
        }
    }
    return ConvexPolyhedron::FromPoints(points);
}

TEST(ConvexPolyhedronAllocationTest, CutsWithLargeCapsTakeKeptRoom) {
    ConvexPolyhedron::KeepSpareFaces(1024);
    const ConvexPolyhedron prism = Prism(40);
    ConvexPolyhedron front, back, frontAgain, backAgain;
    // The kept solids get their lists' room from a first cut, as a level's build does.
    prism.Split({0.0f, 1.0f, 0.0f}, 0.5f, front, back);
    front.Split({1.0f, 0.0f, 0.0f}, 0.0f, frontAgain, backAgain);

    const long before = AllocationCounter::Count();
    // Across the axis: caps of 40 corners. Then along it, through a face of 40 corners.
    prism.Split({0.0f, 1.0f, 0.0f}, 0.3f, front, back);
    front.Split({1.0f, 0.0f, 0.2f}, 0.1f, frontAgain, backAgain);
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    EXPECT_NEAR(front.Volume() + back.Volume(), prism.Volume(), 1e-4f);
    EXPECT_EQ(front.Faces().size(), prism.Faces().size());
}

TEST(ConvexPolyhedronAllocationTest, ScalingIntoAKeptSolidTakesItsRoomAndMatchesAFreshOne) {
    ConvexPolyhedron::KeepSpareFaces(1024);
    const ConvexPolyhedron prism = Prism(12);
    ConvexPolyhedron scaled;
    prism.ScaleInto({2.0f, 1.0f, 1.0f}, scaled);

    const glm::vec3 mirroring(-0.5f, 3.0f, 1.5f);
    const long before = AllocationCounter::Count();
    prism.ScaleInto(mirroring, scaled);
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    const ConvexPolyhedron fresh = prism.Scaled(mirroring);
    EXPECT_EQ(scaled.Faces(), fresh.Faces());
    EXPECT_NEAR(scaled.Volume(), prism.Volume() * 0.5f * 3.0f * 1.5f, 1e-4f);
}

}  // namespace
