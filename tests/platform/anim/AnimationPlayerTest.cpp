/*
 * Checks an animation player frame by frame: small clips built from JSON text turn one bone, and
 * the tests compare the bone's rotation with the angle worked out from elapsed time. The fixture
 * builds a Character/Body/Arm hierarchy and hands the player two clips on the same arm, so
 * starting, stopping and fading between them all show in one angle. Tests start a clip, advance
 * with Step, then read the returned state's time, weight and playing flag next to the arm. At 1/60
 * s a frame, Step(30) is half a second.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationPlayer.h"
#include "support/SceneFixture.h"

namespace {

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // The absolute value is needed because q and -q are the same rotation, and the cap at 1 keeps
    // a dot product rounded slightly above 1 from making acos return NaN. Two rotations 90 degrees
    // apart have a dot of about 0.707, whose acos is 45 degrees, doubled to 90.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

// A clip turning bone `bone` about y from 0 to `degrees` over `length` seconds.
Asset<AnimationClip> Turn(const std::string& name, const std::string& bone, float degrees,
                          float length, bool loop) {
    const std::string text = R"({"length": )" + std::to_string(length) + R"(, "loop": )" +
                             (loop ? "true" : "false") + R"(, "tracks": [{"bone": ")" + bone +
                             R"(", "keys": [
        {"time": 0, "rotation": [0, 0, 0]},
        {"time": )" + std::to_string(length) +
                             R"(, "rotation": [0, )" + std::to_string(degrees) + ", 0]}]}]}";
    std::string error;
    auto clip = AnimationClip::FromJson(text, name, error);
    EXPECT_NE(clip, nullptr) << error;
    clip->name = name;
    return {name, clip};
}

// Moves a bone in Update, to check the player poses after the game's own updates.
class Poser : public Component {
    STAIRBLADE_COMPONENT(Poser)
  public:
    AnimationPlayer* player = nullptr;
    Asset<AnimationClip> clip;
    void Update(float) override {
        if (clip) {
            player->Play(clip);
            // Emptying the field makes this a one-shot: later updates find no clip and leave the
            // player alone.
            clip = {};
        }
    }
};

class AnimationPlayerTest : public SceneFixture {
  protected:
    void SetUp() override {
        // The base set-up has to run first, as Make builds objects in its scene. Log echo is
        // switched off for the test and back on in TearDown.
        SceneFixture::SetUp();
        Log::SetEcho(false);
        character = Make("Character");
        arm =
            &Make("Arm", &Make("Body", &character->GetTransform())->GetTransform())->GetTransform();
        // The player sits two levels above the arm, while the clips name just "Arm", so the bone
        // has to be found by name deeper in the hierarchy.
        player = character->AddComponent<AnimationPlayer>();
        // 90 degrees over 1 s, once; 360 over 2 s would turn the short way, so 120 over 1 s loops.
        swing = Turn("Swing", "Arm", 90.0f, 1.0f, false);
        spin = Turn("Spin", "Arm", 120.0f, 1.0f, true);
        player->clips = {swing, spin};
    }
    void TearDown() override {
        Log::SetEcho(true);
        SceneFixture::TearDown();
    }
    // This is the size of the rotation about whatever axis it has, never negative. It equals the
    // yaw here because the clips turn the arm about y alone, from zero upwards.
    float ArmYaw() const { return glm::degrees(glm::angle(arm->LocalRotation())); }

    GameObject* character = nullptr;
    Transform* arm = nullptr;
    AnimationPlayer* player = nullptr;
    Asset<AnimationClip> swing;
    Asset<AnimationClip> spin;
};

}  // namespace

TEST_F(AnimationPlayerTest, PlayingClipPosesItsBoneOnGameTime) {
    AnimationState* state = player->Play("Swing");
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->playing);
    EXPECT_TRUE(player->IsPlaying());
    Step(30);
    // 30 frames are 0.5 s, half of the 90 degree turn, hence 45.
    EXPECT_NEAR(state->time, 0.5f, 1e-4f);
    EXPECT_NEAR(ArmYaw(), 45.0f, 0.05f);
    // A paused game (time scale 0) holds the pose.
    Time::SetTimeScale(0.0f);
    Step(10);
    EXPECT_NEAR(state->time, 0.5f, 1e-4f);
    // The scale is set through a static call and not on this scene, so it is put back to 1 before
    // the test ends.
    Time::SetTimeScale(1.0f);
}

TEST_F(AnimationPlayerTest, OnceClipStopsAtItsEndAndHoldsTheLastPose) {
    AnimationState* state = player->Play("Swing");
    // 59 frames reach 0.983 s, just short of the end; the 60th lands on 1 s, where the time must
    // be held exactly and not run past.
    Step(59);
    EXPECT_TRUE(state->playing);
    Step(1);
    EXPECT_FALSE(state->playing) << "stops once the end pose is shown";
    EXPECT_FLOAT_EQ(state->time, 1.0f);
    EXPECT_NEAR(ArmYaw(), 90.0f, 0.05f);
    Step(30);
    EXPECT_NEAR(ArmYaw(), 90.0f, 0.05f);
    EXPECT_FALSE(player->IsPlaying());
    // Playing it again starts over.
    player->Play("Swing");
    Step(15);
    EXPECT_NEAR(ArmYaw(), 22.5f, 0.05f);
}

TEST_F(AnimationPlayerTest, LoopingClipWrapsItsTime) {
    AnimationState* state = player->Play("Spin");
    Step(75);
    EXPECT_TRUE(state->playing);
    // 75 frames are 1.25 s, which wraps to 0.25 s in a 1 s clip: 120 * 0.25 = 30 degrees.
    EXPECT_NEAR(state->time, 0.25f, 1e-3f);
    EXPECT_NEAR(ArmYaw(), 30.0f, 0.1f);
}

TEST_F(AnimationPlayerTest, SpeedScalesTimeAndNegativeSpeedPlaysBackwards) {
    struct Case {
        float speed;
        int frames;
        float expectedTime;
    };
    for (const Case& c : {Case{2.0f, 15, 0.5f}, Case{0.5f, 30, 0.25f}, Case{-1.0f, 15, 0.75f}}) {
        // Without this rewind the next round would carry on from the last one's time, since Play
        // leaves a running clip where it is.
        player->StopAll();
        AnimationState* state = player->GetState("Swing");
        // Speed is set before Play because its sign decides the starting end. At -1 the clip
        // starts at 1 s and 15 frames take it to 0.75 s, or 67.5 degrees.
        state->speed = c.speed;
        player->Play("Swing");
        EXPECT_FLOAT_EQ(state->time, c.speed < 0 ? 1.0f : 0.0f)
            << "a backwards clip starts at its end";
        Step(c.frames);
        EXPECT_NEAR(state->time, c.expectedTime, 1e-4f) << "speed " << c.speed;
        EXPECT_NEAR(ArmYaw(), 90.0f * c.expectedTime, 0.05f) << "speed " << c.speed;
    }
}

TEST_F(AnimationPlayerTest, KeepsOneStatePerClipAndPlayStopsTheOthers) {
    AnimationState* first = player->Play("Swing");
    first->speed = 3.0f;
    AnimationState* spinning = player->Play(spin);
    EXPECT_FALSE(first->playing);
    EXPECT_TRUE(spinning->playing);
    EXPECT_EQ(player->Play("Swing"), first) << "the same state, and its speed, come back";
    EXPECT_EQ(player->Play(swing), first) << "by asset or by name, one state per clip";
    EXPECT_FLOAT_EQ(first->speed, 3.0f);
    EXPECT_EQ(player->States().size(), 2u);
    EXPECT_EQ(player->clips.size(), 2u);

    // Playing a clip that is already playing goes on where it is.
    Step(10);
    const float time = first->time;
    player->Play("Swing");
    EXPECT_FLOAT_EQ(first->time, time);

    // A clip asset the player did not know is learnt.
    Asset<AnimationClip> extra = Turn("Extra", "Arm", 10.0f, 1.0f, true);
    AnimationState* learnt = player->Play(extra);
    ASSERT_NE(learnt, nullptr);
    EXPECT_EQ(player->GetState("Extra"), learnt);
    EXPECT_EQ(player->clips.size(), 3u);
}

TEST_F(AnimationPlayerTest, StopAllRewindsEveryStateAndLeavesThePose) {
    AnimationState* state = player->Play("Spin");
    Step(20);
    // After 20 frames the arm is at about 40 degrees. StopAll sets the time to 0, so a stopped
    // state that still posed its bone would snap the arm back to 0.
    const glm::quat pose = arm->LocalRotation();
    player->StopAll();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(player->IsPlaying("Spin"));
    EXPECT_FLOAT_EQ(state->time, 0.0f);
    Step(20);
    EXPECT_LT(AngleBetween(arm->LocalRotation(), pose), 0.01f) << "stopped bones are left alone";
}

TEST_F(AnimationPlayerTest, UnknownClipNamesAndMissingBonesAreReported) {
    EXPECT_EQ(player->Play("Dance"), nullptr);
    EXPECT_TRUE(LogHas("no clip named \"Dance\""));
    EXPECT_TRUE(LogHas("Swing, Spin"));
    EXPECT_EQ(player->Play(Asset<AnimationClip>{}), nullptr);

    Asset<AnimationClip> tail = Turn("Tail", "Tail", 30.0f, 1.0f, true);
    AnimationState* state = player->Play(tail);
    ASSERT_NE(state, nullptr);
    // Checked before any Step: the missing bone has to be reported by Play itself, not by the
    // first frame that poses it.
    EXPECT_TRUE(LogHas("clip \"Tail\" animates \"Tail\", not found under this object"));
    Step(10);
    EXPECT_GT(state->time, 0.0f) << "a clip with a missing bone still runs";
}

TEST_F(AnimationPlayerTest, PoseSetInUpdateShowsInTheSameFrame) {
    Poser* poser = Make("Poser")->AddComponent<Poser>();
    poser->player = player;
    poser->clip = spin;
    Step(1);
    EXPECT_TRUE(player->IsPlaying("Spin"));
    // One frame of Spin is 120 / 60 = 2 degrees. A player that posed before the updates ran would
    // leave the arm at 0 until the next frame.
    EXPECT_NEAR(ArmYaw(), 120.0f * kFrame, 0.05f);
}

TEST_F(AnimationPlayerTest, CrossFadeBlendsFromThePoseShownAndStopsTheOldClip) {
    AnimationState* held = player->Play("Swing");
    Step(60);  // ends at 90 degrees and holds
    ASSERT_FALSE(held->playing);
    AnimationState* spinning = player->CrossFade("Spin", 0.5f);
    Step(15);  // a quarter second: half faded in; Spin itself is at 30 degrees
    EXPECT_NEAR(spinning->weight, 0.5f, 1e-3f);
    // Half way between the held 90 degrees and Spin's 30.
    EXPECT_NEAR(ArmYaw(), 60.0f, 0.5f);
    Step(30);
    // 45 frames are 0.75 s, past the 0.5 s fade, so the weight must stop at 1 and the arm must
    // follow Spin alone, with nothing left of the held pose.
    EXPECT_FLOAT_EQ(spinning->weight, 1.0f);
    EXPECT_NEAR(ArmYaw(), 120.0f * spinning->time, 0.1f);

    // Fading between two playing clips stops the one faded out.
    AnimationState* swinging = player->CrossFade("Swing", 0.25f);
    // The fade lasts 15 frames. After 6 the old clip is still needed for the blend; after 18 it is
    // fully covered and must have stopped.
    Step(6);
    EXPECT_TRUE(spinning->playing);
    EXPECT_GT(swinging->weight, 0.0f);
    Step(12);
    EXPECT_FALSE(spinning->playing);
    EXPECT_TRUE(swinging->playing);
    EXPECT_FLOAT_EQ(swinging->weight, 1.0f);
}

TEST_F(AnimationPlayerTest, StateHandleDiesWithThePlayerAndCopiesAnimateTheirOwnBones) {
    player->Play("Spin");
    Step(30);
    GameObject* copy = scene->Instantiate(*character);
    auto* copied = copy->GetComponent<AnimationPlayer>();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->States().size(), player->States().size());
    AnimationState* copiedSpin = copied->GetState("Spin");
    ASSERT_NE(copiedSpin, nullptr);
    EXPECT_TRUE(copiedSpin->playing);
    EXPECT_NEAR(copiedSpin->time, 0.5f, 1e-3f);

    Transform* copyArm = copy->GetTransform().Find("Body/Arm");
    ASSERT_NE(copyArm, nullptr);
    // Stopping the original tests that the copy has its own states. The copy goes from 0.5 to 0.75
    // s, 90 degrees, while the original arm stays at 60.
    player->StopAll();
    Step(15);
    // The original stopped; the copy runs on and moves its own arm only.
    EXPECT_NEAR(glm::degrees(glm::angle(copyArm->LocalRotation())), 90.0f, 0.5f);
    EXPECT_NEAR(ArmYaw(), 60.0f, 0.5f);

    Ref<AnimationState> handle = copiedSpin;
    EXPECT_TRUE(handle);
    EXPECT_EQ(&handle->GetGameObject(), copy);
    scene->Destroy(copy);
    Step(1);
    // The handle must read as empty once the copy is destroyed and a frame has passed; the plain
    // copiedSpin pointer must not be used from here on.
    EXPECT_FALSE(handle);
}
