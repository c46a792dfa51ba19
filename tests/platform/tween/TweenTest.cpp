/*
 * Drives tweens one frame at a time through a test scene and checks the values they write, the
 * handles they return and the moment they complete. A test places a transform or a component,
 * starts tweens on it through `Tweens`, advances the scene with `Step` and compares the result.
 * The counts rest on a step being a sixtieth of a second: a one-second tween is still running
 * after 59 steps and done after 60. Tweens live in the scene's `TweenSystem`, so tweens on
 * different objects in one test share it, and several tests read its active count to see that
 * ended tweens have left it.
 */
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"
#include "support/SceneFixture.h"

namespace {

// A component with one plain value, used as a tween target that is neither a transform nor a whole
// object. Tweens reach `color` through the getter and setter lambdas given to `Tweens::To`.
class Tinted : public Component {
    STAIRBLADE_COMPONENT(Tinted)
  public:
    Color color = Color::White();
};

// Stands in for the physics world: reports contacts from EarlyUpdate, where game code may start
// the scene's first tween (and so make the tween system while the systems are being called).
class ContactReports : public SceneSystem {
  public:
    explicit ContactReports(Scene& scene) : scene_(scene) {}
    SystemStage Stage() const override { return SystemStage::PHYSICS; }
    // Looks up "Hit" without a null check, so a test must create that object before its first
    // step.
    void EarlyUpdate(float) override {
        // Only the first step may start the tween. Without the flag each step would add another
        // half-second tween to the same x.
        if (!reported_) {
            reported_ = true;
            Tweens::MoveX(scene_.Find("Hit")->GetTransform(), 2.0f, 0.5f);
        }
    }

  private:
    Scene& scene_;
    bool reported_ = false;
};
// Does no work in a step; it only gives the scene a second system of a different stage, so the
// tween system joins a list that already holds several.
class Renderer : public SceneSystem {
  public:
    explicit Renderer(Scene&) {}
    SystemStage Stage() const override { return SystemStage::RENDER; }
};

class TweenTest : public SceneFixture {
  protected:
    Transform& MakeAt(const char* name, const glm::vec3& position = glm::vec3(0.0f)) {
        Transform& t = Make(name)->GetTransform();
        t.SetPosition(position);
        return t;
    }
    // Asks the scene for its tween system. The test that needs this system to be made in the
    // middle of a step must not call this first.
    TweenSystem& System() { return scene->GetSystem<TweenSystem>(); }
};

// Shortest angle between two rotations, in degrees.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped. The cap at 1 keeps a rounding excess such as 1.0000001 from turning `acos` into
    // NaN.
    const float dot = std::fmin(std::fabs(glm::dot(a, b)), 1.0f);
    // The dot product of unit quaternions is the cosine of half the angle between them, hence the
    // doubling.
    return glm::degrees(2.0f * std::acos(dot));
}

TEST_F(TweenTest, LandsExactlyOnTheEndValueOnTheFrameItsTimeIsUp) {
    Transform& t = MakeAt("Mover", {1.0f, 2.0f, 3.0f});
    const glm::vec3 end(0.3f, -7.1f, 2.9f);
    int completed = 0;
    Tween tween = Tweens::Move(t, end, 1.0f).OnComplete([&] { ++completed; });
    // 59 of the 60 frames: the value must still be short of the end and the callback not yet run.
    Step(59);
    EXPECT_NE(t.Position(), end);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(completed, 0);
    Step();
    // An exact compare: the last frame has to leave the end value itself. Computing 2 + (-7.1 - 2)
    // in floats could miss -7.1 by a rounding error.
    EXPECT_EQ(t.Position(), end);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(t));
    // Steps well past the end show that the completion does not fire twice and that the finished
    // tween no longer counts as active.
    Step(30);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(System().ActiveCount(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndLinearCanBeSet) {
    Transform& eased = MakeAt("Eased");
    Transform& linear = MakeAt("Linear");
    Tweens::MoveX(eased, 1.0f, 1.0f);
    Tweens::MoveX(linear, 1.0f, 1.0f).SetEase(Ease::LINEAR);
    Step(30);
    // Halfway through, out-quad gives 1 - (1 - 0.5)^2 = 0.75, where linear gives 0.5.
    EXPECT_NEAR(eased.Position().x, 0.75f, 1e-4f);
    EXPECT_NEAR(linear.Position().x, 0.5f, 1e-4f);
}

TEST_F(TweenTest, OneAxisMovesLeaveTheOtherAxesToOthers) {
    Transform& t = MakeAt("Roller", {0.0f, 5.0f, 0.0f});
    Tweens::MoveX(t, 10.0f, 1.0f);
    for (int frame = 0; frame < 60; ++frame) {
        // Something else (physics) lowers the object meanwhile.
        t.SetPosition(t.Position() - glm::vec3(0.0f, 0.05f, 0.0f));
        Step();
    }
    EXPECT_EQ(t.Position().x, 10.0f);
    // 60 frames of 0.05 take 3 off the starting 5. A tween that wrote back the whole position it
    // read at its start would undo this and leave y at 5.
    EXPECT_NEAR(t.Position().y, 2.0f, 1e-4f);
}

TEST_F(TweenTest, LocalMovesWorkInTheParentsSpace) {
    Transform& parent = MakeAt("Parent", {10.0f, 0.0f, 0.0f});
    Transform& child = Make("Child", &parent)->GetTransform();
    Tweens::LocalMoveY(child, 3.0f, 0.5f);
    Step(30);
    EXPECT_EQ(child.LocalPosition(), glm::vec3(0.0f, 3.0f, 0.0f));
    // The parent's offset of 10 still shows in world space, since only the local y was driven.
    EXPECT_NEAR(child.Position().x, 10.0f, 1e-5f);
}

// One row of the loop test, for a linear move of x from 0 to 1 with loops of half a second, or 30
// frames. `final` is where the last loop leaves x.
struct LoopCase {
    LoopType loopType;
    int loops;
    float atFrame40;  // a third into the second loop
    float final;
};

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, EachLoopTypeStartsItsLoopsAsNamedAndCompletesOnceAfterTheLast) {
    const LoopCase& c = GetParam();
    Transform& t = MakeAt("Looper");
    int completed = 0;
    Tweens::MoveX(t, 1.0f, 0.5f)
        .SetEase(Ease::LINEAR)
        .SetLoops(c.loops, c.loopType)
        .OnComplete([&] { ++completed; });
    // Frame 40 is 10 of 30 frames into the second loop. Restart begins again from 0 and reaches
    // 1/3, yoyo runs back from 1 to 2/3, and incremental goes on from 1 to 4/3.
    Step(40);
    EXPECT_NEAR(t.Position().x, c.atFrame40, 1e-4f);
    // Stops one frame before the end: with 3 loops, 40 + 49 = 89 of 90 frames. The callback must
    // not have run for the loops already finished.
    Step(30 * c.loops - 41);
    EXPECT_EQ(completed, 0);
    Step();
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(t.Position().x, c.final, 1e-5f);
    Step(60);
    EXPECT_EQ(completed, 1);
}

// Yoyo appears with an odd and an even count because the count decides where it ends: 3 loops
// finish at the far end, 1, and 2 finish back at 0.
INSTANTIATE_TEST_SUITE_P(LoopTypes, TweenLoopTest,
                         ::testing::Values(LoopCase{LoopType::RESTART, 3, 1.0f / 3.0f, 1.0f},
                                           LoopCase{LoopType::YOYO, 3, 2.0f / 3.0f, 1.0f},
                                           LoopCase{LoopType::YOYO, 2, 2.0f / 3.0f, 0.0f},
                                           LoopCase{LoopType::INCREMENTAL, 3, 4.0f / 3.0f, 3.0f}));

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    Transform& t = MakeAt("Pulse");
    t.SetLocalScale(glm::vec3(2.0f));
    bool completed = false;
    Tweens::Scale(t, 1.75f, 0.25f).SetLoops(-1, LoopType::YOYO).OnComplete([&] {
        completed = true;
    });
    // 600 frames are 40 loops of 15 frames. The bounds below allow for rounding but would catch a
    // scale that drifts from loop to loop.
    Step(600);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(Tweens::IsTweening(t));
    EXPECT_GE(t.LocalScale().x, 1.75f - 1e-5f);
    EXPECT_LE(t.LocalScale().x, 2.0f + 1e-5f);
}

TEST_F(TweenTest, IncrementalRelativeTurnsAddUp) {
    Transform& t = MakeAt("Spinner");
    Tweens::LocalRotate(t, {0.0f, 90.0f, 0.0f}, 0.25f)
        .SetRelative()
        .SetLoops(3, LoopType::INCREMENTAL)
        .SetEase(Ease::LINEAR);
    // Each turn takes 15 frames, so frame 20 is at 90 + 30 = 120 degrees, and the 25 frames after
    // it finish the third turn at 270.
    Step(20);  // a third of the way through the second turn
    EXPECT_LT(AngleBetween(t.LocalRotation(), Transform::EulerToQuat({0, 120, 0})), 0.01f);
    Step(25);
    EXPECT_LT(AngleBetween(t.LocalRotation(), Transform::EulerToQuat({0, 270, 0})), 0.01f);
}

TEST_F(TweenTest, DelayWaitsThenReadsTheStartValueWhenItStarts) {
    Transform& t = MakeAt("Late");
    Tweens::MoveX(t, 10.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::LINEAR);
    Step(29);
    EXPECT_EQ(t.Position().x, 0.0f);
    t.SetPosition({4.0f, 0.0f, 0.0f});  // moved by something else while the tween waited
    // The wait ends after 30 frames, so these 16 reach frame 45, halfway through the move. From
    // the new start 4 that is 4 + (10 - 4) / 2 = 7; a start value read at creation would give 5.
    Step(16);
    EXPECT_NEAR(t.Position().x, 7.0f, 1e-4f);
    Step(15);
    EXPECT_EQ(t.Position().x, 10.0f);
    EXPECT_FALSE(Tweens::IsTweening(t));
}

TEST_F(TweenTest, PausedTweensHoldAndResumeWhereTheyWere) {
    Transform& t = MakeAt("Jumper");
    bool completed = false;
    Tweens::MoveY(t, 6.0f, 1.0f).SetEase(Ease::LINEAR).OnComplete([&] { completed = true; });
    Step(30);
    // The return value is the number of tweens acted on, here the single move.
    EXPECT_EQ(Tweens::Pause(t), 1);
    const float held = t.Position().y;
    Step(120);
    EXPECT_EQ(t.Position().y, held);
    EXPECT_TRUE(Tweens::IsTweening(t));
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::Play(t), 1);
    // 30 of 60 frames ran before the pause, so the move needs exactly 30 more; the 120 paused
    // frames must not count.
    Step(29);
    EXPECT_FALSE(completed);
    Step();
    EXPECT_TRUE(completed);
    EXPECT_EQ(t.Position().y, 6.0f);
}

TEST_F(TweenTest, KilledTweensStopWhereTheyAreWithoutCompleting) {
    Transform& t = MakeAt("Thrown");
    bool completed = false;
    Tweens::Jump(t, {0.0f, 0.0f, 0.0f}, 10.0f, 1, 1.0f).OnComplete([&] { completed = true; });
    Tweens::Rotate(t, {0.0f, 0.0f, 90.0f}, 1.0f);
    Step(20);
    const glm::vec3 position = t.Position();
    const glm::quat rotation = t.Rotation();
    // Both the jump and the rotation belong to this transform, so one call ends the two. A second
    // call further down finds none left and returns 0.
    EXPECT_EQ(Tweens::Kill(t), 2);
    Step(120);
    EXPECT_FALSE(completed);
    EXPECT_EQ(t.Position(), position);
    EXPECT_EQ(t.Rotation(), rotation);
    EXPECT_FALSE(Tweens::IsTweening(t));
    EXPECT_EQ(Tweens::Kill(t), 0);
}

TEST_F(TweenTest, OperationsByTargetMatchTheTransformTheComponentOrTheWholeObject) {
    GameObject* object = Make("Label");
    auto* label = object->AddComponent<Tinted>();
    Transform& other = MakeAt("Other");
    auto fade = [&] {
        return Tweens::To(
            *label, [label] { return label->color; }, [label](const Color& c) { label->color = c; },
            Color::Clear(), 1.0f);
    };
    fade();
    Tweens::Scale(object->GetTransform(), 5.0f, 1.0f);
    Tweens::Scale(other, 5.0f, 1.0f);

    // A transform selects only the tweens made on it; the fade on the component of the same object
    // survives and has to be killed through the component.
    EXPECT_EQ(Tweens::Kill(object->GetTransform()), 1);
    EXPECT_TRUE(Tweens::IsTweening(*label));
    EXPECT_EQ(Tweens::Kill(*label), 1);

    fade();
    Tweens::Scale(object->GetTransform(), 5.0f, 1.0f);
    // Passing the object itself reaches the tweens of its transform and of its components
    // together. Paused tweens still count as present, so the kill after it also finds 2.
    EXPECT_EQ(Tweens::Pause(*object), 2);
    EXPECT_EQ(Tweens::Kill(*object), 2);
    EXPECT_FALSE(Tweens::IsTweening(*object));
    EXPECT_TRUE(Tweens::IsTweening(other));
}

TEST_F(TweenTest, HandleOperationsActOnTheirOwnTweenOnly) {
    Transform& t = MakeAt("Both");
    Tween x = Tweens::MoveX(t, 1.0f, 1.0f);
    Tween scale = Tweens::Scale(t, 2.0f, 1.0f);
    x.Pause();
    EXPECT_FALSE(x.IsPlaying());
    EXPECT_TRUE(x.IsActive());
    EXPECT_TRUE(scale.IsPlaying());
    // Killed before any step, so the scale is never written and stays at 1.
    scale.Kill();
    Step(10);
    EXPECT_EQ(t.Position().x, 0.0f);
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));
    x.Play();
    Step(60);
    EXPECT_EQ(t.Position().x, 1.0f);
    // A finished tween's handle stays harmless, also when its slot is reused by a new tween.
    Tween reused = Tweens::MoveY(t, 1.0f, 1.0f);
    // Both handles refer to tweens that have ended. Calls through them must do nothing, even if
    // `reused` now sits in one of their slots.
    x.Kill();
    scale.SetEase(Ease::LINEAR).SetLoops(-1);
    EXPECT_TRUE(reused.IsPlaying());
    Tween empty;
    // A handle that never had a tween accepts chained calls as well and converts to false.
    empty.SetEase(Ease::LINEAR).Kill();
    EXPECT_FALSE(empty);
}

TEST_F(TweenTest, ATweenWhoseTargetWasDestroyedStopsSilently) {
    GameObject* doomed = Make("Doomed");
    GameObject* keeper = Make("Keeper");
    auto* label = keeper->AddComponent<Tinted>();
    bool completed = false;
    Tween jump =
        Tweens::Jump(doomed->GetTransform(), {1, 0, 0}, 1.0f, 1, 1.0f).SetLoops(-1).OnComplete([&] {
            completed = true;
        });
    Tweens::To(
        *label, [label] { return label->color; }, [label](const Color& c) { label->color = c; },
        Color::Clear(), 0.5f)
        .OnComplete([&] { completed = true; });
    Step(10);
    scene->Destroy(doomed);
    // The fade's lambdas hold a raw pointer to this component, so the system has to notice that
    // the target is gone before it calls them again.
    scene->DestroyImmediate(label);
    // Longer than the half-second fade, so its completion would have run here had the tween lived
    // on.
    Step(60);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(jump.IsActive());
    EXPECT_EQ(System().ActiveCount(), 0u);
    EXPECT_FALSE(Tweens::IsTweening(*keeper));
}

TEST_F(TweenTest, JumpRisesByItsHeightAndLandsExactlyOnTheEndPoint) {
    Transform& t = MakeAt("Knife", {1.0f, 2.0f, 0.0f});
    const glm::vec3 end(5.0f, 2.0f, -1.0f);
    Tweens::Jump(t, end, 3.0f, 1, 1.0f);
    float highest = -1e9f;
    for (int frame = 0; frame < 59; ++frame) {
        Step();
        highest = std::fmax(highest, t.Position().y);
        // Start and end are both at height 2, so each frame before the landing must lie above it.
        EXPECT_GT(t.Position().y, 2.0f);
    }
    // The arc peaks at 2 + 3 = 5. Frames sample it at fixed times and can miss the very top, hence
    // the tolerance.
    EXPECT_NEAR(highest, 5.0f, 0.01f);
    Step();
    EXPECT_EQ(t.Position(), end);
}

TEST_F(TweenTest, SeveralJumpsTouchDownBetweenArcsAndFollowTheLineToALowerEnd) {
    Transform& t = MakeAt("Hopper");
    Tweens::Jump(t, {4.0f, -2.0f, 0.0f}, 1.0f, 2, 1.0f).SetEase(Ease::LINEAR);
    Step(15);  // top of the first hop: a quarter of the way down the line, plus the height
    EXPECT_NEAR(t.Position().y, -0.5f + 1.0f, 1e-4f);
    EXPECT_NEAR(t.Position().x, 1.0f, 1e-4f);
    Step(15);  // between the hops: on the line
    EXPECT_NEAR(t.Position().y, -1.0f, 1e-4f);
    Step(30);
    EXPECT_EQ(t.Position(), glm::vec3(4.0f, -2.0f, 0.0f));
}

TEST_F(TweenTest, SnappingKeepsMovedValuesOnWholeUnits) {
    Transform& t = MakeAt("Snappy");
    Tweens::Move(t, {7.0f, -3.0f, 2.0f}, 1.0f, true);
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        const glm::vec3 p = t.Position();
        EXPECT_EQ(p, glm::round(p));
    }
    EXPECT_EQ(t.Position(), glm::vec3(7.0f, -3.0f, 2.0f));
}

TEST_F(TweenTest, RotationTakesTheShortWay) {
    Transform& t = MakeAt("Turner");
    t.SetEulerAngles({0.0f, 0.0f, 20.0f});
    Tweens::Rotate(t, {0.0f, 0.0f, 340.0f}, 1.0f).SetEase(Ease::LINEAR);
    Step(30);
    // Halfway between 20 and 340 the short way is 0, not 180.
    EXPECT_LT(AngleBetween(t.Rotation(), glm::quat(1, 0, 0, 0)), 0.01f);
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        // The whole second half is watched: on the short way the turn stays within 20 degrees of
        // no rotation, while the long way would pass through 180.
        EXPECT_LE(AngleBetween(t.Rotation(), glm::quat(1, 0, 0, 0)), 20.01f);
    }
    EXPECT_LT(AngleBetween(t.Rotation(), Transform::EulerToQuat({0, 0, 340})), 1e-3f);
    // The angle reads back as 340, not as the equal -20.
    EXPECT_NEAR(t.EulerAngles().z, 340.0f, 1e-3f);
}

TEST_F(TweenTest, WorldRotationOfAChildTurnsInWorldSpace) {
    Transform& parent = MakeAt("Parent");
    parent.SetEulerAngles({0.0f, 90.0f, 0.0f});
    Transform& child = Make("Child", &parent)->GetTransform();
    Tweens::Rotate(child, {0.0f, 0.0f, 0.0f}, 0.5f);
    Step(30);
    EXPECT_LT(AngleBetween(child.Rotation(), glm::quat(1, 0, 0, 0)), 1e-3f);
    // The parent is turned by 90 degrees, so the child needs a local turn of -90 to face along the
    // world axes.
    EXPECT_LT(AngleBetween(child.LocalRotation(), Transform::EulerToQuat({0, -90, 0})), 1e-3f);
}

TEST_F(TweenTest, PerAxisScalesRunSideBySide) {
    Transform& t = MakeAt("Bomb");
    t.SetLocalScale(glm::vec3(0.1f));
    int completedX = 0;
    Tweens::ScaleX(t, 1.0f, 0.5f).OnComplete([&] { ++completedX; });
    Tweens::ScaleY(t, 2.0f, 0.5f);
    Tweens::ScaleZ(t, 3.0f, 0.5f);
    Step(30);
    // The tweens share one scale vector, so each may write only its own axis; otherwise the last
    // to run would overwrite the other two.
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(completedX, 1);
}

TEST_F(TweenTest, CustomTweensDriveAnyValueThroughTheirSetter) {
    auto* label = Make("Text")->AddComponent<Tinted>();
    label->color = Color(0.2f, 0.4f, 0.6f, 1.0f);
    glm::vec2 anchor(0.0f);
    float fill = 1.0f;
    Tweens::To(
        *label, [label] { return label->color; }, [label](const Color& c) { label->color = c; },
        Color(0.2f, 0.4f, 0.6f, 0.0f), 0.5f)
        .SetEase(Ease::LINEAR);
    // The component here only ties the tween to a target; the value is a local captured by
    // reference, which must outlive the tween. It ends at frame 60, within this test.
    Tweens::To(
        *label, [&] { return anchor; }, [&](const glm::vec2& a) { anchor = a; },
        glm::vec2(0.25f, 0.75f), 1.0f);
    Tweens::To(
        label->GetGameObject(), [&] { return fill; }, [&](float f) { fill = f; }, 0.5f, 1.0f)
        .SetRelative()
        .SetEase(Ease::LINEAR);
    Step(15);
    EXPECT_NEAR(label->color.a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(label->color.r, 0.2f);
    Step(45);
    EXPECT_EQ(label->color, Color(0.2f, 0.4f, 0.6f, 0.0f));
    EXPECT_EQ(anchor, glm::vec2(0.25f, 0.75f));
    // Relative, so 0.5 is added to the starting 1 and not taken as the end value.
    EXPECT_EQ(fill, 1.5f);
}

TEST_F(TweenTest, TimeScaleZeroHoldsEveryTween) {
    Transform& t = MakeAt("Frozen");
    Tweens::MoveX(t, 1.0f, 1.0f);
    Step(30);
    const float held = t.Position().x;
    Time::SetTimeScale(0.0f);
    // Five seconds' worth of frames pass with no tween time, which leaves the second half of the
    // move for the 30 steps after the scale is restored.
    Step(300);
    EXPECT_EQ(t.Position().x, held);
    Time::SetTimeScale(1.0f);
    Step(30);
    EXPECT_EQ(t.Position().x, 1.0f);
}

TEST_F(TweenTest, ACompletionCanStartTheNextTweenOnTheSameTargetAndKillOthers) {
    Transform& t = MakeAt("Popup");
    Transform& other = MakeAt("Other");
    Tweens::MoveX(other, 5.0f, 10.0f);
    bool startedNext = false;
    Tweens::Scale(t, 2.5f, 0.5f).OnComplete([&] {
        // The finished tween has already left its target when its callback runs, so the callback
        // can use `IsTweening` to decide whether to start another.
        EXPECT_FALSE(Tweens::IsTweening(t));
        Tweens::MoveY(t, 1.0f, 0.5f);
        // Ends a tween in the middle of the system's own update, which must cope with its set of
        // tweens changing under it.
        Tweens::Kill(other);
        startedNext = Tweens::IsTweening(t);
    });
    Step(30);
    EXPECT_TRUE(startedNext);
    EXPECT_EQ(t.Position().y, 0.0f);  // the new tween first moves next frame
    EXPECT_FALSE(Tweens::IsTweening(other));
    Step(30);
    EXPECT_EQ(t.Position().y, 1.0f);
}

TEST_F(TweenTest, TheFirstTweenMayBeStartedFromAnotherSystemsStep) {
    Transform& t = MakeAt("Hit");
    scene->GetSystem<ContactReports>();
    scene->GetSystem<Renderer>();
    // The tween lasts 30 frames and starts during the first of these, so it arrives in time only
    // if the newly made tween system already runs in that same step.
    Step(30);
    EXPECT_EQ(t.Position().x, 2.0f);
}

TEST_F(TweenTest, ALaterTweenOfTheSameValueWins) {
    Transform& t = MakeAt("Text");
    Tweens::Scale(t, 2.5f, 1.0f);
    Step(30);
    t.SetLocalScale(glm::vec3(1.0f));
    Tweens::Scale(t, 4.0f, 1.0f);
    Step(30);  // the first ends here; the second still runs and writes after it
    EXPECT_LT(t.LocalScale().x, 4.0f);
    // Had the first tween written last, the scale would be exactly its end value, 2.5.
    EXPECT_GT(t.LocalScale().x, 2.5f);
    Step(30);
    EXPECT_EQ(t.LocalScale(), glm::vec3(4.0f));
}

}  // namespace
