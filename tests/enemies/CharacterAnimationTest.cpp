/*
 * Checks how a character's animation controller picks its clips and switches between them.
 * Character builds a humanoid with an animation player and a controller, and the tests then look
 * at the controller's current state and at how many of the player's states are running. The clip
 * table is one shared object reached through clips, so a test that edits it changes it for the
 * characters it has made.
 */
#include "enemies/CharacterAnimationController.h"

#include <set>

#include "enemies/EnemyScene.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/HumanoidRig.h"

namespace {

class CharacterAnimationTest : public EnemyScene {
  protected:
    // A character with its player and a controller starting one of `start` at `speed`, built as a
    // scene load or an instantiation builds it: fields first, then creation.
    CharacterAnimationController* Character(std::vector<std::string> start, float speed) {
        // The start clips and the speed must be in place before the components wake, so waking is
        // held back until ResumeLifecycle; otherwise the controller would start with an empty
        // list.
        scene->SuspendLifecycle();
        GameObject* body = Make("Character");
        BuildHumanoid(*scene, &body->GetTransform());
        body->AddComponent<AnimationPlayer>();
        auto* controller = body->AddComponent<CharacterAnimationController>();
        for (const std::string& name : start) {
            controller->startAnimationClips.push_back(Clip(name));
        }
        controller->speed = speed;
        scene->ResumeLifecycle();
        return controller;
    }
    static int PlayingCount(const CharacterAnimationController& controller) {
        int playing = 0;
        for (const auto& state : controller.animationPlayer->States()) {
            playing += state->playing ? 1 : 0;
        }
        return playing;
    }
};

TEST_F(CharacterAnimationTest, OnlyCharactersGetTheSharedTable) {
    CharacterAnimationController* first = Character({"IDLE"}, 1.0f);
    CharacterAnimationController* second = Character({"IDLE"}, 1.0f);
    EXPECT_EQ(first->animationClips, clips->characterAnimations);
    EXPECT_EQ(second->animationClips, clips->characterAnimations);
    // Shared, not copied: a change to the table is seen by every character.
    clips->characterAnimations->at(8) = Clip("JOG");
    // Entry 8 was replaced through clips alone, so both controllers can see JOG only if they hold
    // the same table.
    EXPECT_EQ(first->animationClips->at(8).name, "JOG");
    EXPECT_EQ(second->animationClips->at(8).name, "JOG");

    GameObject* prop = Make("Prop");
    const auto forProp = clips->ReturnAnimationList(*prop);
    ASSERT_NE(forProp, nullptr);
    EXPECT_TRUE(forProp->empty());
    EXPECT_NE(forProp, clips->characterAnimations);
}

TEST_F(CharacterAnimationTest, TheStartClipRunsAtItsSpeedUntilTheFirstRequestAtOne) {
    CharacterAnimationController* controller = Character({"TALK2"}, 2.0f);
    ASSERT_TRUE(controller->animationState);
    EXPECT_EQ(controller->animationState->Name(), "TALK2");
    EXPECT_EQ(controller->animationState->speed, 2.0f);
    Step(30);
    EXPECT_NEAR(controller->animationState->time, 1.0f, 1e-3f) << "half a second at double speed";

    controller->PlayAnim(ANIMATION_TYPE::RUN, 1.0f);
    EXPECT_EQ(controller->animationState->Name(), "RUN");
    EXPECT_EQ(controller->animationState->speed, 1.0f);
    EXPECT_EQ(PlayingCount(*controller), 1) << "everything else was stopped";
    controller->PlayAnim(ANIMATION_TYPE::PAIN, 1.0f);
    EXPECT_EQ(controller->animationState->Name(), "PAIN");
    EXPECT_EQ(PlayingCount(*controller), 1);
}

TEST_F(CharacterAnimationTest, TheStartClipIsDrawnFromTheCharactersOwnList) {
    const std::vector<std::string> start = {"IDLE", "WAVE", "CLAP"};
    std::set<std::string> seen;
    // Thirty draws make a gap unlikely: with three equally likely clips, the chance that one never
    // appears is about 3 * (2/3)^30, or one in 60,000.
    for (int i = 0; i < 30; ++i) {
        CharacterAnimationController* controller = Character(start, 1.0f);
        seen.insert(controller->animationState->Name());
    }
    EXPECT_EQ(seen, std::set<std::string>(start.begin(), start.end()));
}

TEST_F(CharacterAnimationTest, AValueTheTableLacksLeavesTheCharacterStill) {
    CharacterAnimationController* controller = Character({"IDLE"}, 1.0f);
    // The table now ends at index 9 and PAIN's value lies beyond it. The request must still stop
    // the start clip, leaving no state playing and no current one.
    clips->characterAnimations->resize(10);
    controller->PlayAnim(ANIMATION_TYPE::PAIN, 1.0f);
    EXPECT_FALSE(controller->animationState);
    EXPECT_EQ(PlayingCount(*controller), 0);
}

}  // namespace
