#include <cmath>

#include <gtest/gtest.h>

#include "platform/geometry/MeshSource.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsFixture.h"

namespace {

class RigidbodyTest : public PhysicsFixture {};

// Shows a mesh as a renderer would, without drawing: physics knows meshes only as geometry.
class ShownMesh : public Component, public MeshSource {
    STAIRBLADE_COMPONENT(ShownMesh)
  public:
    Asset<Mesh> mesh;
    const Asset<Mesh>& SourceMesh() const override { return mesh; }
};

TEST_F(RigidbodyTest, FallsUnderGravityOnlyWhenAsked) {
    GameObject* falling = Box("Falling", {0.0f, 10.0f, 0.0f}, {0.5f, 0.5f, 0.5f});
    GameObject* floating = Box("Floating", {5.0f, 10.0f, 0.0f}, {0.5f, 0.5f, 0.5f});
    Body(falling, false);
    Body(floating, false)->SetUseGravity(false);
    StepSeconds(1.0f);
    // Free fall over one second: g / 2 = 4.9 units (semi-implicit steps land a little further).
    EXPECT_NEAR(falling->GetTransform().Position().y, 10.0f - 4.9f, 0.1f);
    EXPECT_NEAR(falling->GetComponent<Rigidbody>()->Velocity().y, -9.81f, 0.01f);
    EXPECT_FLOAT_EQ(floating->GetTransform().Position().y, 10.0f);
}

TEST_F(RigidbodyTest, FrozenAxesHoldAgainstSlopesImpulsesAndTorques) {
    // A tilted ramp under a body whose x and z positions and all rotations are frozen: it may
    // only drop straight down and stop on the ramp.
    GameObject* ramp = Box("Ramp", {0.0f, 0.0f, 0.0f}, {6.0f, 0.5f, 6.0f});
    ramp->GetTransform().SetEulerAngles({0.0f, 0.0f, 30.0f});
    GameObject* target = Box("Target", {0.3f, 2.0f, 0.2f}, {0.5f, 0.5f, 0.5f});
    Rigidbody* body = Body(target, false);
    RigidbodyConstraints frozen = RigidbodyConstraints::FreezeRotation();
    frozen.freezePositionX = true;
    frozen.freezePositionZ = true;
    body->SetConstraints(frozen);
    body->AddForce({3.0f, 0.0f, -2.0f}, ForceMode::IMPULSE);
    body->AddTorque({1.0f, 2.0f, 3.0f}, ForceMode::IMPULSE);
    StepSeconds(2.0f);
    const Transform& t = target->GetTransform();
    EXPECT_FLOAT_EQ(t.Position().x, 0.3f);
    EXPECT_FLOAT_EQ(t.Position().z, 0.2f);
    EXPECT_LT(t.Position().y, 1.2f);  // it did fall onto the ramp
    EXPECT_GT(t.Position().y, 0.0f);
    EXPECT_NEAR(std::abs(glm::dot(t.Rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
    // Without constraints the same body slides down the ramp.
    body->SetConstraints(RigidbodyConstraints::None());
    StepSeconds(1.0f);
    EXPECT_LT(t.Position().x, 0.0f);
}

TEST_F(RigidbodyTest, DragDividesVelocityEachStep) {
    struct Case {
        float drag;
        float expected;  // speed after 60 steps from 10
    };
    const Case cases[] = {
        {0.0f, 10.0f},
        {1.0f, 10.0f * std::pow(1.0f / (1.0f + 1.0f / 60.0f), 60.0f)},
        {10.0f, 10.0f * std::pow(1.0f / (1.0f + 10.0f / 60.0f), 60.0f)},
    };
    std::vector<Rigidbody*> bodies;
    float z = 0.0f;
    for (const Case& c : cases) {
        GameObject* object = Box("Moving", {0.0f, 0.0f, z += 3.0f}, {0.5f, 0.5f, 0.5f});
        Rigidbody* body = Body(object, false);
        body->SetUseGravity(false);
        body->SetAngularDrag(0.0f);
        body->SetDrag(c.drag);
        body->SetVelocity({10.0f, 0.0f, 0.0f});
        bodies.push_back(body);
    }
    Step(60);
    for (size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_NEAR(bodies[i]->Velocity().x, cases[i].expected, cases[i].expected * 1e-3f)
            << "drag " << cases[i].drag;
    }
    EXPECT_LT(bodies[2]->GetTransform().Position().x, 1.2f);  // drag 10 stops it within ~1 unit
}

TEST_F(RigidbodyTest, SleepsOnlyBelowItsOwnSleepSpeeds) {
    // Floating boxes turning or drifting steadily, with no drag to slow them down.
    struct Case {
        glm::vec3 spin, drift;
        float sleepSpeed, sleepAngularSpeed;
        bool sleeps;
    };
    const Case cases[] = {
        {{0.0f, 1.5f, 0.0f}, {}, 0.8f, 1.0f, false},
        {{0.0f, 1.5f, 0.0f}, {}, 0.8f, 2.0f, true},
        {{}, {1.2f, 0.0f, 0.0f}, 0.8f, 1.0f, false},
        {{}, {1.2f, 0.0f, 0.0f}, 1.6f, 1.0f, true},
    };
    for (const Case& c : cases) {
        GameObject* box = Box("Turning", {0.0f, 5.0f, 0.0f}, {0.5f, 0.5f, 0.5f});
        Rigidbody* body = Body(box, false);
        body->SetUseGravity(false);
        body->SetAngularDrag(0.0f);
        body->SetSleepSpeeds(c.sleepSpeed, c.sleepAngularSpeed);
        Step();
        body->SetAngularVelocity(c.spin);
        body->SetVelocity(c.drift);
        StepSeconds(3.0f);
        EXPECT_EQ(body->IsSleeping(), c.sleeps)
            << "sleep speeds " << c.sleepSpeed << ", " << c.sleepAngularSpeed;
        scene->DestroyImmediate(box);
    }
}

TEST_F(RigidbodyTest, ForceModesScaleByMassOrNot) {
    struct Case {
        ForceMode mode;
        float expectedVelocity;  // of a 2 kg body after one step, from (4, 0, 0)
    };
    const Case cases[] = {
        {ForceMode::IMPULSE, 2.0f},
        {ForceMode::VELOCITY_CHANGE, 4.0f},
        {ForceMode::FORCE, 2.0f / 60.0f},
        {ForceMode::ACCELERATION, 4.0f / 60.0f},
    };
    for (const Case& c : cases) {
        GameObject* object = Box("Pushed", {0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f});
        Rigidbody* body = Body(object, false, 2.0f);
        body->SetUseGravity(false);
        body->AddForce({4.0f, 0.0f, 0.0f}, c.mode);
        Step();
        EXPECT_NEAR(body->Velocity().x, c.expectedVelocity, 1e-4f) << static_cast<int>(c.mode);
        scene->DestroyImmediate(object);
    }
}

TEST_F(RigidbodyTest, KinematicFollowsItsTransformAndPushesDynamicBodies) {
    GameObject* pusher = Box("Pusher", {-2.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    Rigidbody* pusherBody = Body(pusher, true);
    GameObject* crate = Box("Crate", {0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f});
    Body(crate, false)->SetUseGravity(false);
    for (int i = 0; i < 60; ++i) {
        pusher->GetTransform().Translate({2.0f * kFrame, 0.0f, 0.0f});
        Step();
    }
    EXPECT_NEAR(pusher->GetTransform().Position().x, 0.0f, 1e-4f);  // the world never moved it
    EXPECT_GT(crate->GetTransform().Position().x, 0.7f);            // pushed out of its way
    // Let go, it keeps the speed it was moved with and then falls.
    pusherBody->SetKinematic(false);
    Step();
    EXPECT_NEAR(pusherBody->Velocity().x, 2.0f, 0.1f);
    StepSeconds(0.5f);
    EXPECT_LT(pusher->GetTransform().Position().y, -0.5f);
}

TEST_F(RigidbodyTest, DynamicChildWritesBackAgainstItsParentAndTeleportsWhenMoved) {
    GameObject* parent = Make("Parent");
    parent->GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    parent->GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    GameObject* child =
        Box("Child", {5.0f, 10.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, &parent->GetTransform());
    Body(child, false);
    StepSeconds(0.5f);
    const float fallen = child->GetTransform().Position().y;
    EXPECT_NEAR(fallen, 10.0f - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_NEAR(child->GetTransform().LocalPosition().y, fallen / 2.0f, 1e-4f);
    // Setting the transform of a simulated body moves it there.
    child->GetTransform().SetPosition({5.0f, 20.0f, 0.0f});
    Step();
    EXPECT_GT(child->GetTransform().Position().y, 19.9f);
}

TEST_F(RigidbodyTest, ScaleChangesResizeColliders) {
    GameObject* pad = Box("Pad", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    GameObject* ball = Make("Ball");
    ball->GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    Body(ball, false);
    Step();
    pad->GetTransform().SetLocalScale({2.0f, 4.0f, 2.0f});  // top face from 0.5 up to 2
    StepSeconds(2.0f);
    EXPECT_NEAR(ball->GetTransform().Position().y, 2.25f, 0.03f);
}

TEST_F(RigidbodyTest, MeshColliderTakesTheRenderersMeshAsAConvexHull) {
    GameObject* ground = Box("Ground", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    (void)ground;
    GameObject* rock = Make("Rock");
    rock->GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    auto* renderer = rock->AddComponent<ShownMesh>();
    // The corners of a flat slab, 0.6 high: the hull rests 0.3 above the ground. (Indices do
    // not matter for a hull.)
    auto mesh = std::make_shared<Mesh>();
    for (int corner = 0; corner < 8; ++corner) {
        mesh->positions.push_back(
            {corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.3f : -0.3f, corner & 4 ? 0.5f : -0.5f});
    }
    renderer->mesh = {"Slab", mesh};
    auto* collider = rock->AddComponent<MeshCollider>();
    collider->SetConvex(true);
    Body(rock, false);
    StepSeconds(2.0f);
    EXPECT_EQ(collider->GetMesh().Get(), mesh.get());
    EXPECT_NEAR(rock->GetTransform().Position().y, 0.3f, 0.03f);
}

TEST_F(RigidbodyTest, MeshColliderWithoutAMeshSaysSoAndCollidesWithNothing) {
    Log::SetEcho(false);
    GameObject* empty = Make("Empty");
    empty->AddComponent<MeshCollider>()->SetConvex(true);
    Step();
    Log::SetEcho(true);
    EXPECT_TRUE(LogHas("\"Empty\" has no volume"));
    EXPECT_EQ(World().BodyCount(), 0u);
}

}  // namespace
