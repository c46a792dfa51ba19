#include <gtest/gtest.h>

#include "platform/physics/PhysicsFixture.h"

namespace {

class ContactTest : public PhysicsFixture {
  protected:
    // A blade (thin box) on a child of a root that is moved along +x each frame, through three
    // thin static blocks; `kinematicBody` puts a kinematic Rigidbody on the blade, detecting
    // collisions by `detection`.
    void FlyBladeThroughBlocks(
        float speed, bool kinematicBody,
        CollisionDetectionMode detection = CollisionDetectionMode::CONTINUOUS) {
        GameObject* root = Make("Root");
        // Started off the grid so that the fast blade's stops fall between the blocks.
        root->GetTransform().SetPosition({-2.25f, 0.0f, 0.0f});
        blade = Box("Blade", {-2.25f, 0.0f, 0.0f}, {0.3f, 0.05f, 0.05f}, &root->GetTransform());
        if (kinematicBody) {
            Body(blade, true)->SetCollisionDetection(detection);
        }
        for (int i = 0; i < 3; ++i) {
            blocks.push_back(Box(("Stair" + std::to_string(i)).c_str(),
                                 {1.0f + 2.0f * static_cast<float>(i), 0.0f, 0.0f},
                                 {0.1f, 1.0f, 1.0f}));
        }
        for (int frame = 0; frame < 600 && root->GetTransform().Position().x < 8.0f; ++frame) {
            root->GetTransform().Translate({speed * kFrame, 0.0f, 0.0f});
            Step();
        }
    }
    GameObject* blade = nullptr;
    std::vector<GameObject*> blocks;
};

struct BladeCase {
    float speed;
    bool kinematicBody;
};

class BladeThroughBlocks : public ContactTest, public ::testing::WithParamInterface<BladeCase> {};

// Slow enough to sit inside a block for several steps, and fast enough (60 units/s: one unit per
// step, ten times the block's thickness) to jump clean over it between two steps.
INSTANTIATE_TEST_SUITE_P(Speeds, BladeThroughBlocks,
                         ::testing::Values(BladeCase{1.0f, false}, BladeCase{1.0f, true},
                                           BladeCase{60.0f, false}, BladeCase{60.0f, true}));

TEST_P(BladeThroughBlocks, ReportsEachBlockExactlyOnceOnBothSides) {
    FlyBladeThroughBlocks(GetParam().speed, GetParam().kinematicBody);
    for (int i = 0; i < 3; ++i) {
        const std::string stair = "Stair" + std::to_string(i);
        EXPECT_EQ(Reports(blade).Count("Blade hit " + stair), 1) << stair;
        EXPECT_EQ(Reports(blocks[i]).Count(stair + " hit Blade"), 1) << stair;
    }
    EXPECT_EQ(Reports(blade).reports.size(), 3u);
    // The blocks touch nothing else: static colliders never pair with each other.
    for (GameObject* block : blocks) {
        EXPECT_EQ(Reports(block).reports.size(), 1u);
    }
}

// A small kinematic cube moved by code a whole unit a step, far more than its size, past small
// blocks: a sweep meets what the cube's path crosses between two stops and nothing else, in any
// direction. "Beside" lies within the box around one step's path but off the path itself (a
// sweep tested by that box would meet it); "Beyond" lies past the last stop.
struct SweepCase {
    const char* name;
    glm::vec3 start;
    glm::vec3 move;  // per step
    int steps;
    std::vector<std::string> met;
};

class SweptContactTest : public ContactTest, public ::testing::WithParamInterface<SweepCase> {};

INSTANTIATE_TEST_SUITE_P(
    Paths, SweptContactTest,
    ::testing::Values(
        SweepCase{"Diagonal", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, 4, {"Cube hit Crossed"}},
        SweepCase{"Backwards", {5.0f, 2.5f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 5, {"Cube hit Crossed"}},
        SweepCase{"Falling", {2.5f, 6.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 5, {"Cube hit Crossed"}},
        SweepCase{"StoppingShort", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, 2, {}},
        SweepCase{"AcrossDepth", {2.5f, 2.5f, -3.5f}, {0.0f, 0.0f, 1.0f}, 6, {"Cube hit Crossed"}}),
    [](const ::testing::TestParamInfo<SweepCase>& info) { return info.param.name; });

TEST_P(SweptContactTest, MeetsWhatItsPathCrossesBetweenStopsAndNothingBesideOrBeyond) {
    const SweepCase& c = GetParam();
    // The cube's stops fall at whole units: (2.5, 2.5) lies between two of them on every path
    // through it, and no stop comes within reach of "Beside" or "Beyond".
    GameObject* crossed = Box("Crossed", {2.5f, 2.5f, 0.0f}, {0.2f, 0.2f, 0.2f});
    GameObject* beside = Box("Beside", {1.8f, 1.2f, 0.0f}, {0.2f, 0.2f, 0.2f});
    GameObject* beyond = Box("Beyond", {2.5f, 2.5f, 4.0f}, {0.2f, 0.2f, 0.2f});
    GameObject* root = Make("Root");
    root->GetTransform().SetPosition(c.start);
    GameObject* cube = Box("Cube", c.start, {0.1f, 0.1f, 0.1f}, &root->GetTransform());
    Body(cube, true);
    Step();
    for (int step = 0; step < c.steps; ++step) {
        root->GetTransform().Translate(c.move);
        Step();
    }
    Step(3);
    EXPECT_EQ(Reports(cube).reports, c.met);
    EXPECT_EQ(Reports(crossed).reports.size(), c.met.size());
    EXPECT_TRUE(Reports(beside).reports.empty());
    EXPECT_TRUE(Reports(beyond).reports.empty());
}

TEST_F(ContactTest, ADiscreteKinematicBodyIsPlacedAtEachPoseAndMeetsOnlyWhatItStopsIn) {
    // A body following an animation: the fast one jumps clean over every block between two
    // steps, the slow one stops inside each.
    for (const float speed : {60.0f, 1.0f}) {
        SCOPED_TRACE(speed);
        scene = std::make_unique<Scene>("Discrete");
        Scene::SetActive(scene.get());
        blocks.clear();
        FlyBladeThroughBlocks(speed, true, CollisionDetectionMode::DISCRETE);
        EXPECT_EQ(Reports(blade).reports.size(), speed > 10.0f ? 0u : 3u);
    }
}

TEST_F(ContactTest, AStaticColliderMovedFromRestJumpsThereAndIsSweptOnceItKeepsMoving) {
    // A goal column waiting below the ground is raised onto its step in one move, through the
    // ground; then it slides on along +x, one unit a frame, through a thin wall.
    GameObject* column = Box("Column", {0.0f, -20.0f, 0.0f}, {0.4f, 0.4f, 0.4f});
    GameObject* ground = Box("Ground", {0.0f, -0.5f, 0.0f}, {30.0f, 1.0f, 30.0f});
    GameObject* blade = Box("Blade", {0.0f, 2.0f, 0.0f}, {0.3f, 0.05f, 0.05f});
    Body(blade, true);
    GameObject* wall = Box("Wall", {2.5f, 2.0f, 0.0f}, {0.1f, 2.0f, 2.0f});
    Step(5);
    column->GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    Step(5);
    EXPECT_EQ(Reports(column).reports, (std::vector<std::string>{"Column hit Blade"}));
    EXPECT_TRUE(Reports(ground).reports.empty()) << "a jump reports nothing on its way";
    for (int frame = 0; frame < 5; ++frame) {
        column->GetTransform().Translate({1.0f, 0.0f, 0.0f});
        Step();
    }
    EXPECT_EQ(Reports(wall).reports, (std::vector<std::string>{"Wall hit Column"}))
        << "a collider that keeps moving is swept through what it passes";
}

TEST_F(ContactTest, KinematicPairsReportWithTheOtherColliderObjectAndBody) {
    // An enemy: a root with two kinematic bones (body and head), and a kinematic blade flying in.
    GameObject* enemy = Make("Enemy");
    GameObject* body = Box("Body", {0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.5f}, &enemy->GetTransform());
    GameObject* head = Box("Head", {0.0f, 0.9f, 0.0f}, {0.4f, 0.4f, 0.4f}, &enemy->GetTransform());
    Rigidbody* bodyRb = Body(body, true);
    Body(head, true);
    blade = Box("Blade", {-2.0f, 0.5f, 0.0f}, {0.4f, 0.05f, 0.05f});
    Body(blade, true);
    for (int frame = 0; frame < 60; ++frame) {
        blade->GetTransform().Translate({4.0f * kFrame, 0.0f, 0.0f});
        Step();
    }
    // The blade at y 0.5 crosses the body (up to 0.5) and the head (from 0.7) only with its
    // thickness: it touches the body alone.
    ASSERT_EQ(Reports(blade).reports, (std::vector<std::string>{"Blade hit Body"}));
    const Collision& hit = Reports(blade).collisions[0];
    EXPECT_EQ(hit.gameObject, body);
    EXPECT_EQ(hit.rigidbody, bodyRb);
    EXPECT_EQ(hit.collider, body->GetComponent<BoxCollider>());
    EXPECT_EQ(Reports(body).reports, (std::vector<std::string>{"Body hit Blade"}));
    EXPECT_TRUE(Reports(head).reports.empty());

    // Raised to head height it meets the head too, once.
    blade->GetTransform().SetPosition({0.0f, 0.95f, 0.0f});
    Step(10);
    EXPECT_EQ(Reports(blade).Count("Blade hit Head"), 1);
    EXPECT_EQ(Reports(head).Count("Head hit Blade"), 1);
}

TEST_F(ContactTest, MovingKinematicTouchesRestingKinematicOnce) {
    blade = Box("Blade", {0.0f, 0.0f, 0.0f}, {0.5f, 0.05f, 0.05f});
    Body(blade, true);
    GameObject* explosive = Make("Explosive");
    explosive->GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    explosive->AddComponent<SphereCollider>()->SetRadius(0.2f);
    explosive->AddComponent<ContactRecorder>();
    Body(explosive, true);
    for (int frame = 0; frame < 120; ++frame) {
        const float x = explosive->GetTransform().Position().x;
        explosive->GetTransform().SetPosition({std::max(x - 2.0f * kFrame, 0.1f), 0.0f, 0.0f});
        Step();
    }
    EXPECT_EQ(Reports(explosive).reports, (std::vector<std::string>{"Explosive hit Blade"}));
    EXPECT_EQ(Reports(blade).reports, (std::vector<std::string>{"Blade hit Explosive"}));
}

TEST_F(ContactTest, RestingDynamicBodyReportsItsLandingOnce) {
    GameObject* ground = Box("Ground", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    GameObject* crate = Box("Crate", {0.0f, 1.0f, 0.0f}, {0.5f, 0.5f, 0.5f});
    Body(crate, false);
    StepSeconds(3.0f);
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.25f, 0.02f);
    EXPECT_EQ(Reports(crate).reports, (std::vector<std::string>{"Crate hit Ground"}));
    EXPECT_EQ(Reports(ground).reports, (std::vector<std::string>{"Ground hit Crate"}));
    const Collision& landing = Reports(crate).collisions[0];
    EXPECT_GT(landing.normal.y, 0.9f);  // from the ground up towards the crate
    EXPECT_LT(landing.relativeVelocity.y, -1.0f);
}

TEST_F(ContactTest, TriggerReportsEnteringOnceToBothSidesAndPushesNothing) {
    GameObject* boundary = Box("Boundary", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    boundary->GetComponent<BoxCollider>()->SetTrigger(true);
    GameObject* ball = Make("Ball");
    ball->GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
    ball->AddComponent<SphereCollider>()->SetRadius(0.2f);
    ball->AddComponent<ContactRecorder>();
    Body(ball, false);
    StepSeconds(1.5f);
    EXPECT_LT(ball->GetTransform().Position().y, -1.0f);  // fell through
    EXPECT_EQ(Reports(ball).reports, (std::vector<std::string>{"Ball trigger Boundary"}));
    EXPECT_EQ(Reports(boundary).reports, (std::vector<std::string>{"Boundary trigger Ball"}));
}

TEST_F(ContactTest, DisablingAColliderEndsItsContactAndEnablingStartsANewOne) {
    blade = Box("Blade", {0.0f, 0.0f, 0.0f}, {0.3f, 0.05f, 0.05f});
    Body(blade, true);
    GameObject* block = Box("Stair", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    Step(5);
    ASSERT_EQ(Reports(blade).Count("Blade hit Stair"), 1);
    auto* collider = block->GetComponent<BoxCollider>();
    collider->SetEnabled(false);
    Step(5);
    EXPECT_EQ(Reports(blade).Count("Blade hit Stair"), 1);
    collider->SetEnabled(true);
    Step(5);
    EXPECT_EQ(Reports(blade).Count("Blade hit Stair"), 2);
    // Hiding the object does the same.
    block->SetActive(false);
    Step(2);
    block->SetActive(true);
    Step(2);
    EXPECT_EQ(Reports(blade).Count("Blade hit Stair"), 3);
}

TEST_F(ContactTest, ColliderDisabledInsideAReportReportsNothingMore) {
    // The blade meets two blocks in the same step; its first report turns its collider off, as a
    // stuck blade does.
    blade = Box("Blade", {0.0f, 0.0f, 0.0f}, {0.3f, 0.05f, 0.05f});
    Body(blade, true);
    GameObject* first = Box("A", {-0.2f, 0.0f, 0.0f}, {0.2f, 0.2f, 0.2f});
    GameObject* second = Box("B", {0.2f, 0.0f, 0.0f}, {0.2f, 0.2f, 0.2f});
    Reports(blade).onReport = [](ContactRecorder& self, GameObject&) {
        self.GetComponent<BoxCollider>()->SetEnabled(false);
    };
    Step(10);
    EXPECT_EQ(Reports(blade).reports.size(), 1u);
    // The struck block never hears of it, and the other block neither.
    EXPECT_TRUE(Reports(first).reports.empty());
    EXPECT_TRUE(Reports(second).reports.empty());
}

TEST_F(ContactTest, DestroyingObjectsInsideAReportIsSafe) {
    blade = Box("Blade", {0.0f, 0.0f, 0.0f}, {0.3f, 0.05f, 0.05f});
    Body(blade, true);
    GameObject* struck = Box("Struck", {-0.2f, 0.0f, 0.0f}, {0.2f, 0.2f, 0.2f});
    GameObject* later = Box("Later", {0.2f, 0.0f, 0.0f}, {0.2f, 0.2f, 0.2f});
    Body(struck, false)->SetUseGravity(false);
    // The first report destroys the struck object at once and the other one at the end of the
    // frame; neither gets a report after that, and the world goes on.
    Reports(blade).onReport = [laterRef = Ref<GameObject>(later)](ContactRecorder& self,
                                                                  GameObject& other) {
        if (other.Name() == "Struck") {
            self.GetScene().Destroy(laterRef.Get());
            self.GetScene().DestroyImmediate(&other);
        }
    };
    Step();
    EXPECT_EQ(Reports(blade).reports.size(), 1u);
    Step(10);
    EXPECT_EQ(scene->Find("Struck"), nullptr);
    EXPECT_EQ(scene->Find("Later"), nullptr);
    EXPECT_EQ(Reports(blade).reports.size(), 1u);
    // A new block still reports.
    Box("Fresh", {0.0f, 0.0f, 0.0f}, {0.2f, 0.2f, 0.2f});
    Step(2);
    EXPECT_EQ(Reports(blade).Count("Blade hit Fresh"), 1);
}

TEST_F(ContactTest, ColliderOnAChildReportsToItsObjectAndItsRigidbodysObject) {
    GameObject* ground = Box("Ground", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    GameObject* cart = Make("Cart");
    cart->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    Rigidbody* cartBody = Body(cart, false);
    cart->AddComponent<ContactRecorder>();
    GameObject* wheel = Box("Wheel", {0.0f, 1.0f, 0.0f}, {0.4f, 0.4f, 0.4f}, &cart->GetTransform());
    StepSeconds(2.0f);
    EXPECT_NEAR(cart->GetTransform().Position().y, 0.2f, 0.03f);  // the child's box carries it
    EXPECT_EQ(Reports(wheel).reports, (std::vector<std::string>{"Wheel hit Ground"}));
    EXPECT_EQ(Reports(cart).reports, (std::vector<std::string>{"Cart hit Ground"}));
    ASSERT_EQ(Reports(ground).collisions.size(), 1u);
    EXPECT_EQ(Reports(ground).collisions[0].gameObject, wheel);
    EXPECT_EQ(Reports(ground).collisions[0].rigidbody, cartBody);
}

TEST_F(ContactTest, IgnoredPairsNeverTouch) {
    GameObject* a = Box("A", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    GameObject* b = Box("B", {0.2f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    Body(a, true);
    Body(b, true);
    World().IgnoreCollision(*a->GetComponent<BoxCollider>(), *b->GetComponent<BoxCollider>());
    Step(5);
    EXPECT_TRUE(Reports(a).reports.empty());
    World().IgnoreCollision(*a->GetComponent<BoxCollider>(), *b->GetComponent<BoxCollider>(),
                            false);
    Step(2);
    EXPECT_EQ(Reports(a).reports, (std::vector<std::string>{"A hit B"}));
}

TEST_F(ContactTest, DestroyingOneColliderOfIgnoredPairsKeepsTheOthersPairsAndForgetsItsOwn) {
    GameObject* a = Box("A", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    GameObject* b = Box("B", {0.2f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    GameObject* c = Box("C", {-0.2f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    for (GameObject* object : {a, b, c}) {
        Body(object, true);
    }
    BoxCollider& colliderA = *a->GetComponent<BoxCollider>();
    World().IgnoreCollision(colliderA, *b->GetComponent<BoxCollider>());
    World().IgnoreCollision(colliderA, *c->GetComponent<BoxCollider>());
    World().IgnoreCollision(*b->GetComponent<BoxCollider>(), *c->GetComponent<BoxCollider>());
    Step(2);
    scene->Destroy(b);
    // A shuffles on the spot, so that the broadphase asks about its pairs again.
    for (int frame = 0; frame < 4; ++frame) {
        a->GetTransform().Translate({frame % 2 == 0 ? 0.3f : -0.3f, 0.0f, 0.0f});
        Step();
    }
    EXPECT_TRUE(Reports(a).reports.empty()) << "A and C stay apart";
    // A fresh collider where B was is a stranger to both.
    Box("Fresh", {0.2f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    Step(2);
    EXPECT_EQ(Reports(a).reports, (std::vector<std::string>{"A hit Fresh"}));
    EXPECT_EQ(Reports(c).reports, (std::vector<std::string>{"C hit Fresh"}));
    scene->Destroy(a);
    Step(2);
    World().IgnoreCollision(*c->GetComponent<BoxCollider>(),
                            *scene->Find("Fresh")->GetComponent<BoxCollider>());
    Step(2);
    EXPECT_EQ(Reports(c).reports.size(), 1u);
}

}  // namespace
