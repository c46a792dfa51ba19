#include <memory>

#include <gtest/gtest.h>

#include "platform/geometry/Mesh.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsFixture.h"

namespace {

class ConvexMeshColliderTest : public PhysicsFixture {
  protected:
    // A body of a convex `mesh` collider dropped from (x, 2, 0) onto a ground box.
    GameObject* Drop(const char* name, float x, std::shared_ptr<Mesh> mesh,
                     bool meshIsHull = false) {
        GameObject* object = Make(name);
        object->GetTransform().SetPosition({x, 2.0f, 0.0f});
        object->GetTransform().SetEulerAngles({20.0f, 10.0f, 30.0f});
        auto* collider = object->AddComponent<MeshCollider>();
        collider->SetMesh({name, std::move(mesh)});
        collider->SetConvex(true);
        collider->SetMeshIsHull(meshIsHull);
        Body(object, false);
        return object;
    }
    void SetUp() override {
        PhysicsFixture::SetUp();
        Ground();
    }
    void Ground() { Box("Ground", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}); }
};

TEST_F(ConvexMeshColliderTest, PreparedMeshGivesTheSameBodyAsAFreshOne) {
    const auto sphere = Mesh::Sphere(0.5f, 12, 6);
    // A copy of the mesh is a shape never seen: its hull is worked out as the body is made.
    GameObject* fresh = Drop("Fresh", 0.0f, std::make_shared<Mesh>(*sphere));
    StepSeconds(2.0f);
    const glm::vec3 freshPosition = fresh->GetTransform().Position();
    const glm::quat freshRotation = fresh->GetTransform().Rotation();
    // The same fall in a new scene, from the prepared mesh.
    scene = std::make_unique<Scene>("Again");
    Scene::SetActive(scene.get());
    Ground();
    PhysicsWorld::PrepareConvexMesh(sphere);
    GameObject* prepared = Drop("Prepared", 0.0f, sphere);
    StepSeconds(2.0f);
    EXPECT_EQ(prepared->GetTransform().Position(), freshPosition) << "the same fall to the bit";
    EXPECT_EQ(prepared->GetTransform().Rotation(), freshRotation);
    EXPECT_NEAR(freshPosition.y, 0.5f, 0.05f) << "resting on the ground";
}

TEST_F(ConvexMeshColliderTest, MeshChangedInPlaceGetsItsNewShape) {
    const auto sphere = Mesh::Sphere(0.5f, 12, 6);
    PhysicsWorld::PrepareConvexMesh(sphere);
    for (glm::vec3& p : sphere->positions) {
        p *= 2.0f;
    }
    ++sphere->revision;
    GameObject* ball = Drop("Ball", 0.0f, sphere);
    StepSeconds(2.0f);
    EXPECT_NEAR(ball->GetTransform().Position().y, 1.0f, 0.05f) << "a radius of 1 now";
}

TEST_F(ConvexMeshColliderTest, CornersGivenAsTheHullCollideAsTheirHull) {
    // The eight corners of a unit box, each once, and the same box with a point inside it.
    std::vector<glm::vec3> corners;
    for (int i = 0; i < 8; ++i) {
        corners.push_back(0.5f * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
    }
    auto hull = std::make_shared<Mesh>();
    hull->positions = corners;
    auto cloud = std::make_shared<Mesh>();
    cloud->positions = corners;
    cloud->positions.push_back(glm::vec3(0.1f, 0.0f, 0.0f));
    GameObject* given = Drop("Given", -10.0f, hull, true);
    GameObject* worked = Drop("Worked", 10.0f, cloud);
    StepSeconds(3.0f);
    const float restY = worked->GetTransform().Position().y;
    EXPECT_GT(restY, 0.45f);
    EXPECT_NEAR(given->GetTransform().Position().y, restY, 1e-3f);
}

}  // namespace
