// Static colliders that have stood still are skipped by the world's sync; one moved later (or
// whose parents move or scale it) must still be followed at once.
#include "PhysicsFixture.h"

namespace {

using StillColliderTest = PhysicsFixture;

TEST_F(StillColliderTest, AFloorThatStoodStillIsFollowedWhenAnAncestorMovesOrShrinksIt) {
    struct Case {
        const char* what;
        void (*change)(Transform& grandparent);
    };
    const Case cases[] = {
        {"moved away",
         [](Transform& g) {
             g.Translate({10.0f, 0.0f, 0.0f});
         }},
        {"turned on end",
         [](Transform& g) {
             g.SetEulerAngles({0.0f, 0.0f, 90.0f});
         }},
        {"shrunk", [](Transform& g) { g.SetLocalScale(glm::vec3(0.01f)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* grandparent = Make("Level");
        GameObject* parent = Make("Staircase", &grandparent->GetTransform());
        Box("Floor", {0.0f, 0.0f, 0.0f}, {4.0f, 0.5f, 4.0f}, &parent->GetTransform());
        GameObject* crate = Box("Crate", {1.0f, 1.5f, 0.0f}, {0.5f, 0.5f, 0.5f});
        Body(crate, false);
        StepSeconds(1.5f);
        ASSERT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.05f) << "rests on the floor";
        c.change(grandparent->GetTransform());
        StepSeconds(0.5f);
        EXPECT_LT(crate->GetTransform().Position().y, -0.3f) << "the floor left; the crate falls";
        scene->DestroyImmediate(crate);
        scene->DestroyImmediate(grandparent);
    }
}

}  // namespace
