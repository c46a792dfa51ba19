#include <gtest/gtest.h>

#include "platform/anim/AnimatedRagdoll.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsFixture.h"

namespace {

class AnimatedRagdollTest : public PhysicsFixture {
  protected:
    // A humanoid standing at `position` with the default (eleven-bone) ragdoll.
    AnimatedRagdoll* MakeCharacter(const glm::vec3& position, float yaw = 0.0f) {
        character = Make("Enemy");
        character->GetTransform().SetPosition(position);
        character->GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
        BuildHumanoid(*scene, &character->GetTransform());
        ragdoll = character->AddComponent<AnimatedRagdoll>();
        return ragdoll;
    }
    Transform* BoneNamed(const char* name) const {
        for (Rigidbody* body : ragdoll->BoneBodies()) {
            if (body->GetGameObject().Name() == name) {
                return &body->GetTransform();
            }
        }
        return nullptr;
    }
    GameObject* character = nullptr;
    AnimatedRagdoll* ragdoll = nullptr;
};

TEST_F(AnimatedRagdollTest, HumanoidGetsElevenKinematicBonesThatFollowTheAnimation) {
    MakeCharacter({0.0f, 0.0f, 0.0f});
    const auto bodies = ragdoll->BoneBodies();
    ASSERT_EQ(bodies.size(), 11u);
    for (Rigidbody* body : bodies) {
        EXPECT_TRUE(body->IsKinematic()) << body->GetGameObject().Name();
        EXPECT_NE(body->GetComponent<Collider>(), nullptr);
    }
    EXPECT_EQ(ragdoll->SpineStartBone()->GetGameObject().Name(), "Spine");
    // Walking the character along moves the bodies with it, and a blade meets the posed body.
    GameObject* blade = Box("Blade", {2.0f, 1.4f, 0.0f}, {0.3f, 0.05f, 0.05f});
    Body(blade, true);
    for (int i = 0; i < 60; ++i) {
        character->GetTransform().Translate({2.0f * kFrame, 0.0f, 0.0f});
        Step();
    }
    EXPECT_NEAR(BoneNamed("Hips")->Position().x, 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(BoneNamed("Hips")->Position().y, 0.95f);
    EXPECT_EQ(Reports(blade).Count("Blade hit UpperArm.R"), 1);
    EXPECT_EQ(Reports(blade).Count("Blade hit Chest"), 1);
}

TEST_F(AnimatedRagdollTest, TheVolumeAroundAModelTouchesNoneOfItsBonesAndStillMeetsOthers) {
    // A character whose ragdoll is on a model below its root, the root carrying a trigger around
    // the whole body, as a jumping enemy is made.
    GameObject* root = Box("Root", {0.0f, 0.9f, 0.0f}, {0.7f, 1.9f, 0.5f});
    root->GetComponent<BoxCollider>()->SetTrigger(true);
    character = Make("Model", &root->GetTransform());
    character->GetTransform().SetLocalPosition({0.0f, -0.9f, 0.0f});
    BuildHumanoid(*scene, &character->GetTransform());
    ragdoll = character->AddComponent<AnimatedRagdoll>();
    GameObject* post = Box("Post", {1.5f, 1.0f, 0.0f}, {0.2f, 2.0f, 0.2f});
    Body(post, true);
    Step();
    // It walks on, then steps onto the spot ahead in one move, as an enemy arriving does.
    for (int i = 0; i < 30; ++i) {
        root->GetTransform().Translate({2.0f * kFrame, 0.0f, 0.0f});
        Step();
    }
    root->GetTransform().Translate({0.3f, 0.0f, 0.0f});
    Step(3);
    EXPECT_EQ(Reports(root).reports, (std::vector<std::string>{"Root trigger Post"}));
}

TEST_F(AnimatedRagdollTest, ImpactPushesEveryBoneForItsDuration) {
    World().SetGravity({0.0f, 0.0f, 0.0f});
    MakeCharacter({0.0f, 0.0f, 0.0f});
    Step();
    std::vector<glm::vec3> before;
    for (Rigidbody* body : ragdoll->BoneBodies()) {
        before.push_back(body->GetTransform().Position());
    }
    ragdoll->FreeRagdoll(1.0f, 0.2f);
    ragdoll->SetVelocity({0.0f, 0.0f, 0.0f});
    ragdoll->ApplyImpact({2.0f, 0.0f, 0.0f}, 0.15f, ForceMode::IMPULSE);
    Step(9);  // 0.15 s: nine pushes of 2 on each bone
    const auto bodies = ragdoll->BoneBodies();
    float momentum = 0.0f;
    for (size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_FALSE(bodies[i]->IsKinematic());
        EXPECT_GT(bodies[i]->GetTransform().Position().x, before[i].x + 0.01f)
            << bodies[i]->GetGameObject().Name();
        momentum += bodies[i]->Mass() * bodies[i]->Velocity().x;
    }
    EXPECT_NEAR(momentum, 11 * 9 * 2.0f, 1.0f);  // joints trade momentum between bones only
    Step(30);
    float after = 0.0f;
    for (Rigidbody* body : bodies) {
        after += body->Mass() * body->Velocity().x;
    }
    EXPECT_NEAR(after, momentum, 2.0f);  // the pushes stopped after their duration
}

TEST_F(AnimatedRagdollTest, TorqueInRelativeSpaceTurnsAboutTheBonesOwnAxes) {
    for (const bool relative : {false, true}) {
        World().SetGravity({0.0f, 0.0f, 0.0f});
        MakeCharacter({relative ? 5.0f : 0.0f, 0.0f, 0.0f}, 90.0f);
        Step();
        ragdoll->FreeRagdoll(1.0f, 0.0f);
        ragdoll->ApplyTorque({1.0f, 0.0f, 0.0f}, 0.05f, relative);
        Step();
        // The character is turned 90 degrees about y: its own x axis is world -z.
        const glm::vec3 spin = glm::normalize(
            BoneNamed("Hips")->GetGameObject().GetComponent<Rigidbody>()->AngularVelocity());
        const glm::vec3 expected = relative ? glm::vec3(0, 0, -1) : glm::vec3(1, 0, 0);
        EXPECT_GT(glm::dot(spin, expected), 0.9f) << "relative " << relative;
    }
}

TEST_F(AnimatedRagdollTest, BlendRisesOverTheTransitionAndFades) {
    MakeCharacter({0.0f, 0.0f, 0.0f});
    Step();
    ragdoll->FreeRagdoll(1.0f, 0.2f);
    Step(6);
    EXPECT_NEAR(ragdoll->blend, 0.5f, 0.01f);
    Step(6);
    EXPECT_FLOAT_EQ(ragdoll->blend, 1.0f);
    ragdoll->FadeBlend(0.0f, 1.0f, 0.5f);
    Step(30);
    EXPECT_FLOAT_EQ(ragdoll->blend, 1.0f);  // still waiting out the delay
    Step(30);
    EXPECT_NEAR(ragdoll->blend, 0.5f, 0.01f);
}

TEST_F(AnimatedRagdollTest, FreedRagdollFallsTumblesAndComesToRestInOnePiece) {
    Box("Ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    MakeCharacter({0.0f, 0.0f, 0.0f});
    // The size of the levels' enemies: the smaller a limb, the faster it turns for the same
    // tremble at a joint's limit.
    constexpr float kScale = 0.3f;
    character->GetTransform().SetLocalScale(glm::vec3(kScale));
    Step();
    std::vector<float> reach;  // each bone's distance to its parent bone at rest
    const auto bodies = ragdoll->BoneBodies();
    for (Rigidbody* body : bodies) {
        reach.push_back(glm::distance(body->GetTransform().Position(),
                                      body->GetTransform().Parent()->Position()));
    }
    ragdoll->FreeRagdoll(1.0f, 0.2f);
    ragdoll->FadeBlend(1.0f, 1.0f);
    ragdoll->SetVelocity({2.0f, 3.0f, 0.5f});
    ragdoll->ApplyTorque({0.0f, 0.0f, 2.0f}, 0.1f, true);
    StepSeconds(1.0f);
    EXPECT_LT(BoneNamed("Head")->Position().y, 1.0f * kScale);  // it has fallen over
    StepSeconds(7.0f);
    for (size_t i = 0; i < bodies.size(); ++i) {
        Rigidbody* body = bodies[i];
        const std::string& name = body->GetGameObject().Name();
        EXPECT_TRUE(body->IsSleeping()) << name;
        EXPECT_LT(glm::length(body->Velocity()), 0.01f) << name;
        EXPECT_GT(body->GetTransform().Position().y, -0.05f * kScale) << name;  // on the ground
        if (body->GetTransform().Parent() != &character->GetTransform()) {
            EXPECT_NEAR(glm::distance(body->GetTransform().Position(),
                                      body->GetTransform().Parent()->Position()),
                        reach[i], 0.05f * kScale)
                << name;
        }
    }
}

TEST_F(AnimatedRagdollTest, ARagdollLyingStillSleepsWholeEvenWithATremblingLimbAndWakesWhenPushed) {
    Box("Ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    MakeCharacter({0.0f, 0.0f, 0.0f});
    character->GetTransform().SetLocalScale(glm::vec3(0.3f));
    Step();
    ragdoll->FreeRagdoll(1.0f, 0.2f);
    // A limb that never counts as slow enough to sleep, as one pressed against its joint's
    // limit may tremble: the world alone would keep the whole ragdoll awake.
    Rigidbody* arm = BoneNamed("LowerArm.L")->GetGameObject().GetComponent<Rigidbody>();
    arm->SetSleepSpeeds(0.0f, 0.0f);
    StepSeconds(6.0f);
    for (Rigidbody* body : ragdoll->BoneBodies()) {
        EXPECT_TRUE(body->IsSleeping()) << body->GetGameObject().Name();
    }
    const glm::vec3 lying = BoneNamed("Hips")->Position();
    StepSeconds(1.0f);
    EXPECT_EQ(BoneNamed("Hips")->Position(), lying);

    BoneNamed("Hips")->GetGameObject().GetComponent<Rigidbody>()->AddForce(
        {0.0f, 3.0f, 0.0f}, ForceMode::VELOCITY_CHANGE);
    Step();
    for (Rigidbody* body : ragdoll->BoneBodies()) {
        EXPECT_FALSE(body->IsSleeping()) << body->GetGameObject().Name();
    }
    StepSeconds(0.1f);
    EXPECT_GT(BoneNamed("Hips")->Position().y, lying.y + 0.02f);
}

TEST_F(AnimatedRagdollTest, BonesBuiltAheadOnASleepingCopyJoinPhysicsOnWakingAndFallAsFresh) {
    // The fall of a fresh ragdoll, for comparison.
    auto fall = [this] {
        ragdoll->FreeRagdoll(1.0f, 0.2f);
        ragdoll->SetVelocity({1.0f, 2.0f, 0.0f});
        StepSeconds(1.0f);
        return BoneNamed("Head")->Position();
    };
    MakeCharacter({0.0f, 0.0f, 0.0f});
    Step();
    const glm::vec3 fresh = fall();

    scene = std::make_unique<Scene>("Again");
    Scene::SetActive(scene.get());
    GameObject* holder = Make("Waiting");
    holder->SetActive(false);
    character = Make("Enemy", &holder->GetTransform());
    BuildHumanoid(*scene, &character->GetTransform());
    ragdoll = character->AddComponent<AnimatedRagdoll>();
    ragdoll->BuildBones();
    ASSERT_EQ(ragdoll->BoneBodies().size(), 11u);
    Step();
    EXPECT_EQ(World().BodyCount(), 0u) << "asleep, the bones are no bodies yet";
    scene->Wake(*character);
    Step();
    EXPECT_EQ(World().BodyCount(), 11u);
    for (Rigidbody* body : ragdoll->BoneBodies()) {
        EXPECT_TRUE(body->IsKinematic()) << body->GetGameObject().Name();
    }
    EXPECT_EQ(fall(), fresh);
}

TEST_F(AnimatedRagdollTest, KneesBendOnlyBackAndElbowsOnlyForward) {
    struct Case {
        const char* bone;
        float spin;  // about the bone's x axis; positive swings a hanging limb back
        bool bends;
    };
    const Case cases[] = {{"LowerLeg.L", 5.0f, true},
                          {"LowerLeg.L", -5.0f, false},
                          {"LowerArm.R", -5.0f, true},
                          {"LowerArm.R", 5.0f, false}};
    World().SetGravity({0.0f, 0.0f, 0.0f});
    float x = 0.0f;
    for (const Case& c : cases) {
        MakeCharacter({x += 5.0f, 0.0f, 0.0f});
        Step();
        ragdoll->FreeRagdoll(1.0f, 0.0f);
        Transform* bone = BoneNamed(c.bone);
        for (int i = 0; i < 20; ++i) {  // 20 steps at 5 rad/s: 95 degrees if nothing stops it
            bone->GetGameObject().GetComponent<Rigidbody>()->SetAngularVelocity(
                bone->Rotation() * glm::vec3(c.spin, 0.0f, 0.0f));
            Step();
        }
        const glm::quat bend = glm::conjugate(bone->Parent()->Rotation()) * bone->Rotation();
        const float degrees = glm::degrees(2.0f * std::asin(std::abs(bend.x)));
        if (c.bends) {
            EXPECT_GT(degrees, 60.0f) << c.bone << " " << c.spin;
        } else {
            EXPECT_LT(degrees, 15.0f) << c.bone << " " << c.spin;
        }
    }
}

}  // namespace
