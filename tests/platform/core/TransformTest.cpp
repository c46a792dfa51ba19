/*
 * Checks the pose maths of Transform and the scene lookups on small hierarchies whose results can
 * be worked out by hand. Angles are in degrees, and poses are compared through ExpectNear because
 * rotations pass through float quaternions. Objects come from the fixture's Make and live in its
 * scene, so the root counts start from an empty scene.
 */
#include <glm/gtc/epsilon.hpp>

#include "support/SceneFixture.h"

namespace {

using TransformTest = SceneFixture;

// Compares component by component with an absolute tolerance of 0.001, for positions and degrees
// alike.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-3f)))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

TEST_F(TransformTest, EulerAnglesApplyZThenXThenY) {
    // A point on +x: z by 90 takes it to +y, x by 90 then to +z, y by 90 then to +x.
    const glm::quat q = Transform::EulerToQuat({90, 90, 90});
    ExpectNear(q * glm::vec3(1, 0, 0), {1, 0, 0});
    ExpectNear(Transform::EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
}

// The raw angles are compared, so QuatToEuler has to return 350 and not the equal turn -10.
TEST_F(TransformTest, EulerRoundTripsThroughQuaternions) {
    const glm::vec3 cases[] = {{10, 20, 30}, {350, 45, 0}, {0, 270, 15}, {80, 190, 300}};
    for (const glm::vec3& angles : cases) {
        ExpectNear(Transform::QuatToEuler(Transform::EulerToQuat(angles)), angles);
    }
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPose) {
    GameObject* parent = Make("P");
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale(glm::vec3(2));
    GameObject* child = Make("C");
    child->GetTransform().SetPosition({10, 0, 4});
    child->GetTransform().SetParent(&parent->GetTransform());
    // The child sits 4 along world z from the parent. Undoing the yaw of 90 turns (0, 0, 4) into
    // (-4, 0, 0), and the scale of 2 halves it to (-2, 0, 0).
    ExpectNear(child->GetTransform().Position(), {10, 0, 4});
    ExpectNear(child->GetTransform().LocalPosition(), {-2, 0, 0});
    ExpectNear(child->GetTransform().LocalScale(), glm::vec3(0.5f));
    EXPECT_EQ(&child->GetTransform().Root(), &parent->GetTransform());
    EXPECT_EQ(scene->Roots().size(), 1u);
    // With false the local values stay, so the old local position becomes the world position.
    child->GetTransform().SetParent(nullptr, false);
    ExpectNear(child->GetTransform().Position(), {-2, 0, 0});
    EXPECT_EQ(scene->Roots().size(), 2u);
}

TEST_F(TransformTest, PointsAndDirectionsConvertBothWays) {
    Transform& t = Make("T")->GetTransform();
    t.SetPosition({1, 2, 3});
    t.SetEulerAngles({0, 90, 0});
    ExpectNear(t.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(t.TransformPoint({0, 0, 1}), {2, 2, 3});
    ExpectNear(t.InverseTransformPoint({2, 2, 3}), {0, 0, 1});
    ExpectNear(t.Forward(), {1, 0, 0});
}

TEST_F(TransformTest, FindByPathAndTag) {
    GameObject* canvas = Make("Canvas");
    GameObject* title = Make("Title", &canvas->GetTransform());
    title->SetTag("Stair");
    EXPECT_EQ(scene->Find("Canvas/Title"), title);
    EXPECT_EQ(scene->Find("Canvas/Nope"), nullptr);
    EXPECT_EQ(scene->FindWithTag("Stair"), title);
    // Title itself stays active; its inactive parent is enough to hide it from FindWithTag.
    canvas->SetActive(false);
    EXPECT_EQ(scene->FindWithTag("Stair"), nullptr);
    EXPECT_EQ(title->Path(), "Canvas/Title");
    EXPECT_EQ(canvas->GetTransform().FindDeep("Title"), &title->GetTransform());
    EXPECT_EQ(canvas->GetTransform().FindDeep("Canvas"), &canvas->GetTransform());
    EXPECT_EQ(canvas->GetTransform().FindDeep("Nope"), nullptr);
}

}  // namespace
