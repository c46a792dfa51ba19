// A character made ahead of its entry readies the clips it will play: their first plays then
// allocate nothing, and play exactly as they would have without it. Its ragdoll, built with it,
// keeps room for the joints its fall adds.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/AnimatedRagdoll.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/physics/PhysicsFixture.h"
#include "support/AllocationCounter.h"
#include "support/SceneFixture.h"

namespace {

// A clip turning `bone` about y from 0 to `degrees` over one second, once.
Asset<AnimationClip> Turn(const std::string& name, const std::string& bone, float degrees) {
    const std::string text = R"({"length": 1, "loop": false, "tracks": [{"bone": ")" + bone +
                             R"(", "keys": [{"time": 0, "rotation": [0, 0, 0]},
        {"time": 1, "rotation": [0, )" +
                             std::to_string(degrees) + ", 0]}]}]}";
    std::string error;
    auto clip = AnimationClip::FromJson(text, name, error);
    EXPECT_NE(clip, nullptr) << error;
    clip->name = name;
    // A long asset name, as the game's are: copying it would allocate.
    return {"animations/characters/" + name, clip};
}

float Yaw(const Transform& bone) {
    return glm::degrees(glm::angle(bone.LocalRotation()));
}

class AnimationPrepareTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        character = Make("Character");
        body = &Make("Body", &character->GetTransform())->GetTransform();
        arm = &Make("Arm", body)->GetTransform();
        player = character->AddComponent<AnimationPlayer>();
        swing = Turn("Swing", "Arm", 90.0f);
        lean = Turn("Lean", "Body", 60.0f);
    }

    GameObject* character = nullptr;
    Transform* body = nullptr;
    Transform* arm = nullptr;
    AnimationPlayer* player = nullptr;
    Asset<AnimationClip> swing;
    Asset<AnimationClip> lean;
};

TEST_F(AnimationPrepareTest, FirstPlaysOfPreparedClipsAllocateNothing) {
    player->Prepare({swing, lean});
    const long before = AllocationCounter::Count();
    AnimationState* swinging = player->Play(swing);
    player->LateUpdate(0.5f);
    AnimationState* leaning = player->CrossFade(lean, 0.25f);
    player->LateUpdate(0.5f);
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    ASSERT_NE(swinging, nullptr);
    ASSERT_NE(leaning, nullptr);
    EXPECT_NEAR(Yaw(*body), 30.0f, 0.05f);
}

TEST_F(AnimationPrepareTest, PreparedClipsAreLearntOnlyWhenFirstPlayed) {
    player->Prepare({swing, lean});
    EXPECT_TRUE(player->clips.empty());
    EXPECT_TRUE(player->States().empty());
    EXPECT_EQ(player->GetState("Swing"), nullptr) << "not a known clip before it plays";
    player->Play(lean);
    ASSERT_EQ(player->States().size(), 1u);
    EXPECT_EQ(player->States()[0]->clip.Get(), lean.Get());
    ASSERT_EQ(player->clips.size(), 1u);
    EXPECT_EQ(player->clips[0].name, lean.name);
}

// The pose a blend below full weight mixes with is the bone's pose when the clip first plays,
// not when it was prepared.
TEST_F(AnimationPrepareTest, RestPoseIsTakenAtTheFirstPlay) {
    player->Prepare({swing});
    arm->SetLocalRotation(glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0)));
    AnimationState* state = player->Play(swing);
    state->weight = 0.5f;
    player->Sample();
    EXPECT_NEAR(Yaw(*arm), 20.0f, 0.05f);
}

}  // namespace

namespace {

class RagdollJointRoomTest : public PhysicsFixture {
  protected:
    AnimatedRagdoll* MakeCharacter(const glm::vec3& position, Transform* parent = nullptr) {
        GameObject* character = Make("Enemy", parent);
        character->GetTransform().SetPosition(position);
        BuildHumanoid(*scene, &character->GetTransform());
        return character->AddComponent<AnimatedRagdoll>();
    }
};

// Every ragdoll built keeps its joints' room, so the falls of several add them all in place;
// one gone gives its room back without taking the others'.
TEST_F(RagdollJointRoomTest, FallsOfRagdollsBuiltAheadAddTheirJointsInRoomKept) {
    AnimatedRagdoll* gone = MakeCharacter({-3.0f, 0.0f, 0.0f});
    Step();
    scene->DestroyImmediate(&gone->GetGameObject());
    std::vector<AnimatedRagdoll*> ragdolls;
    for (const float x : {0.0f, 3.0f, 6.0f}) {
        ragdolls.push_back(MakeCharacter({x, 0.0f, 0.0f}));
    }
    Step();
    const long before = AllocationCounter::Count();
    for (AnimatedRagdoll* ragdoll : ragdolls) {
        ragdoll->FreeRagdoll(1.0f, 0.2f);
    }
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    Step(3);
    for (AnimatedRagdoll* ragdoll : ragdolls) {
        EXPECT_TRUE(ragdoll->isRagdolled);
    }
}

// Characters made ahead and hidden until play join the fixed step as they are shown, in the
// room their ragdolls kept in the first frame.
TEST_F(RagdollJointRoomTest, RagdollsShownInPlayJoinTheStepInRoomKeptAhead) {
    // What a level's build gives the scene's own lists: bodies in play from the start (room for
    // starts), one hidden and shown (for the walks down a tree), and a stage with room for those
    // shown later.
    GameObject* stage = Make("Stage");
    std::vector<GameObject*> playing;
    for (int i = 0; i < 3; ++i) {
        playing.push_back(Make("Walker", &stage->GetTransform()));
        BuildHumanoid(*scene, &playing.back()->GetTransform());
        for (int part = 0; part < 40; ++part) {
            Make("Prop", &playing.back()->GetTransform())->AddComponent<Rigidbody>();
        }
    }
    playing[0]->SetActive(false);
    playing[0]->SetActive(true);
    for (GameObject* character : playing) {
        scene->DestroyImmediate(character);
    }
    MakeCharacter({-3.0f, 0.0f, 0.0f});  // one in play
    GameObject* waiting = Make("Waiting");
    waiting->SetActive(false);
    std::vector<GameObject*> hidden;
    for (const float x : {0.0f, 3.0f, 6.0f}) {
        AnimatedRagdoll* ragdoll = MakeCharacter({x, 0.0f, 0.0f}, &waiting->GetTransform());
        ragdoll->BuildBones();
        hidden.push_back(&ragdoll->GetGameObject());
    }
    Step();
    const Event<float>& step = PhysicsWorld::Of(*scene).BeforeFixedStep();
    ASSERT_EQ(step.Count(), 1u);
    const long before = AllocationCounter::Count();
    for (GameObject* character : hidden) {
        scene->Wake(*character, &stage->GetTransform());
    }
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    EXPECT_EQ(step.Count(), 4u);
}

}  // namespace
