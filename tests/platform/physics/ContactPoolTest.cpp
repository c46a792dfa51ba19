// Bullet's contact pools are sized to a level; a scene with more touching pairs than they hold
// must collide and report just as well, from the heap.
#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace {

using ContactPoolTest = PhysicsFixture;

TEST_F(ContactPoolTest, MoreRestingCratesThanThePoolsHoldAllLandAndReport) {
    // Each crate touching the floor is one pair with its own manifold and algorithm.
    const int side =
        static_cast<int>(
            std::ceil(std::sqrt(static_cast<float>(PhysicsWorldImpl::kCollisionAlgorithmPool)))) +
        2;
    static_assert(PhysicsWorldImpl::kContactManifoldPool <=
                  PhysicsWorldImpl::kCollisionAlgorithmPool);
    GameObject* floor = Box("Floor", {0.0f, -0.25f, 0.0f}, {2.0f * side + 2.0f, 0.5f, 2.0f * side});
    std::vector<GameObject*> crates;
    for (int x = 0; x < side; ++x) {
        for (int z = 0; z < side; ++z) {
            GameObject* crate = Box("Crate", {2.0f * x - side + 1.0f, 0.6f, 2.0f * z - side + 1.0f},
                                    glm::vec3(0.5f));
            Body(crate, false);
            crates.push_back(crate);
        }
    }
    ASSERT_GT(static_cast<int>(crates.size()), PhysicsWorldImpl::kCollisionAlgorithmPool);
    StepSeconds(1.0f);
    int landed = 0;
    int reported = 0;
    for (GameObject* crate : crates) {
        landed += std::abs(crate->GetTransform().Position().y - 0.25f) < 0.02f ? 1 : 0;
        reported += Reports(crate).Count("Crate hit Floor") == 1 ? 1 : 0;
    }
    EXPECT_EQ(landed, static_cast<int>(crates.size()));
    EXPECT_EQ(reported, static_cast<int>(crates.size()));
    EXPECT_EQ(Reports(floor).Count("Floor hit Crate"), static_cast<int>(crates.size()));
}

}  // namespace
