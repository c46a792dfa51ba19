// The tutorial prompts: which step the hand shows as the blade rests, spins and is thrown, how
// each hand animation ends, the stepping operations, the travelling hand and the recording icon.
#include <limits>
#include <string_view>
#include <vector>

#include "platform/io/SettingsStore.h"
#include "platform/tween/Tweens.h"
#include "support/AllocationCounter.h"
#include "support/FeedbackScene.h"
#include "support/FlowScene.h"
#include "support/SceneFixture.h"
#include "ui/HandIconForRecording.h"
#include "ui/TutorialData.h"
#include "ui/TutorialProgress.h"

using namespace feedback_test;

namespace {

// Three steps share one index across the lists: slot 0 is ONE with a pulse, slot 1 is TWO with a
// move in y, slot 2 is THREE with a move in x. A case that changes one list has to keep the slots
// lined up, and should do so before Load.
class TutorialTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        flow.Build(*scene);
        // Suspended before the tutorial is added, so it does not start while its texts, types and
        // hands are still being filled in. It stays suspended when SetUp ends, which leaves each
        // case room for its own changes.
        scene->SuspendLifecycle();
        camera = MainCamera(*scene);
        Transform* canvas = &flow.ui->GetTransform();
        hand = Picture(*scene, "Hand", canvas)->GetComponent<RectTransform>();
        hand->SetAnchoredPosition({40.0f, -300.0f});
        hand->GetGameObject().SetActive(false);
        flow.ui->tutorialHand = hand;
        flow.ui->tutorialText = Label(*scene, "Prompt", canvas);
        flow.ui->tutorialText->SetText("scene text");

        tutorial = Make("Tutorial")->AddComponent<TutorialData>();
        tutorial->tutorialTexts = {"REST", "SPIN", "THIRD"};
        tutorial->tutorialTypes = {TUTORIAL_TYPE::ONE, TUTORIAL_TYPE::TWO, TUTORIAL_TYPE::THREE};
        tutorial->tweenTypes = {TWEEN_TYPE::SCALE, TWEEN_TYPE::MOVE_Y, TWEEN_TYPE::MOVE_X};
        tutorial->tweenTimes = {0.5f, 0.5f, 0.5f};
        tutorial->tweenLoopTypes = {LoopType::YOYO, LoopType::YOYO, LoopType::RESTART};
        bottom = Label(*scene, "Bottom", canvas);
        tutorial->tutorialTextFixedBottom = bottom;
        travelling = FullScreen(*scene, "Layer", canvas);
        // The layer was held in this variable only to serve as the parent here; from now on it
        // names the travelling hand itself.
        travelling = Rect(*scene, "TravellingHand", &travelling->GetTransform());
        travelling->GetGameObject().SetActive(false);
        tutorial->touchHandMoveBtwPositions = travelling;
    }
    // Resuming the lifecycle lets the components start, and one frame follows. Whatever must be
    // seen at the start, such as stored progress or a tween type, has to be written before this
    // call.
    void Load() {
        scene->ResumeLifecycle();
        Step();
    }
    bool Shown() const { return hand->GetGameObject().ActiveSelf(); }
    const std::string& Prompt() const { return flow.ui->tutorialText->text; }
    float HandScale() const { return hand->GetTransform().LocalScale().x; }
    static void ForgetProgress() {
        for (std::string_view key : {TutorialProgress::kKeySpins, TutorialProgress::kKeyThrows,
                                     TutorialProgress::kKeyGoalThrows}) {
            SettingsStore::SetInt(key, 0);
        }
    }
    // One jump and throw, as the blade asks for its prompts.
    void SpinAndThrow(TUTORIAL_TYPE resting = TUTORIAL_TYPE::ONE) {
        // Gestures are counted on the change of step: going from the resting step to TWO counts
        // the resting one, and hiding TWO counts a throw. Leaving out this first request would
        // leave the spin uncounted.
        tutorial->ShowTutorial(resting);
        Step();
        tutorial->ShowTutorial(TUTORIAL_TYPE::TWO);
        Step();
        tutorial->HideTutorial();
        tutorial->HideTutorial();  // hidden twice in one throw (a goal hit also hides it)
        Step();
    }

    FlowScene flow;
    Camera* camera = nullptr;
    RectTransform* hand = nullptr;
    TutorialData* tutorial = nullptr;
    Text* bottom = nullptr;
    RectTransform* travelling = nullptr;
};

TEST_F(TutorialTest, ThePromptFollowsRestSpinThrowAndRest) {
    Load();
    ASSERT_EQ(TutorialData::Instance, tutorial);
    flow.ui->OnTapStart();  // shows the resting prompt: the blade rests after the start
    struct Moment {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing; the
        // tutorial reaches them as the argument.
        void (*request)(TutorialData&);
        bool shown;
        const char* prompt;
    };
    const Moment moments[] = {
        {"rest before the first spin", [](TutorialData& t) { t.ShowTutorial(TUTORIAL_TYPE::ONE); },
         true, "REST"},
        {"spin", [](TutorialData& t) { t.ShowTutorial(TUTORIAL_TYPE::TWO); }, true, "SPIN"},
        {"throw", [](TutorialData& t) { t.HideTutorial(); }, false, "SPIN"},
        {"rest", [](TutorialData& t) { t.ShowTutorial(TUTORIAL_TYPE::ONE); }, true, "REST"},
        {"next spin", [](TutorialData& t) { t.ShowTutorial(TUTORIAL_TYPE::TWO); }, true, "SPIN"},
    };
    // The rows depend on their order, since each starts from the state the row before it left. The
    // throw row still expects SPIN because hiding switches the hand off and leaves the text as it
    // was.
    for (const Moment& moment : moments) {
        for (int frame = 0; frame < 3; ++frame) {  // asked again every frame
            moment.request(*tutorial);
            Step();
        }
        EXPECT_EQ(Shown(), moment.shown) << moment.what;
        EXPECT_EQ(Prompt(), moment.prompt) << moment.what;
    }
    flow.ui->HideTutorial();  // a goal hit
    EXPECT_FALSE(Shown());
}

TEST_F(TutorialTest, EachPromptGoesAfterItsGestureHasBeenDoneThreeTimesAndStaysGone) {
    Load();
    flow.ui->OnTapStart();
    // Three is the limit for both gestures, so the hand still shows after rounds 1 and 2 and no
    // longer after round 3. The request for ONE at the end of a round is repeated by the next
    // SpinAndThrow without counting as another spin, which keeps Done equal to the round number.
    for (int round = 1; round <= 3; ++round) {
        SpinAndThrow();
        EXPECT_EQ(TutorialProgress::Done(TUTORIAL_TYPE::ONE), round);
        EXPECT_EQ(TutorialProgress::Done(TUTORIAL_TYPE::TWO), round) << "one throw per spin";
        tutorial->ShowTutorial(TUTORIAL_TYPE::ONE);
        EXPECT_EQ(Shown(), round < 3) << "resting after round " << round;
    }
    tutorial->ShowTutorial(TUTORIAL_TYPE::TWO);
    EXPECT_FALSE(Shown()) << "the throw is known too";
    // A fourth round past the limit: the stored spins must stay at 3 and not become 4.
    SpinAndThrow();
    EXPECT_EQ(SettingsStore::GetInt(TutorialProgress::kKeySpins), 3) << "no more writes";
}

TEST_F(TutorialTest, AReturningPlayerIsNotShownTheFirstPromptTheSceneStartsWith) {
    // Three spins make ONE learnt. The throw count is not touched, which is why TWO is still shown
    // further down.
    SettingsStore::SetInt(TutorialProgress::kKeySpins, 3);
    hand->GetGameObject().SetActive(true);  // as the scene shows it
    Load();
    flow.ui->OnTapStart();
    EXPECT_FALSE(Shown());
    tutorial->ShowTutorial(TUTORIAL_TYPE::TWO);
    EXPECT_TRUE(Shown()) << "the throw is still taught";
    EXPECT_EQ(Prompt(), "SPIN");
}

// A stored throw count and whether it passes for learnt: a negative one counts as nothing done,
// the largest int as more than enough.
struct Damaged {
    int stored;
    bool learnt;
};
void PrintTo(const Damaged& d, std::ostream* os) {
    *os << "stored " << d.stored;
}
class DamagedProgressTest : public TutorialTest, public ::testing::WithParamInterface<Damaged> {};

TEST_P(DamagedProgressTest, AStoredCountOutOfRangeTeachesAgainOrCountsAsLearnt) {
    SettingsStore::SetInt(TutorialProgress::kKeyThrows, GetParam().stored);
    Load();
    EXPECT_EQ(TutorialProgress::Learnt(TUTORIAL_TYPE::TWO), GetParam().learnt);
    tutorial->ShowTutorial(TUTORIAL_TYPE::TWO);
    EXPECT_EQ(Shown(), !GetParam().learnt);
    // Showing TWO and then hiding it makes one throw. From -5 the store must then hold 1, not -4;
    // from the largest int it must stay unchanged, as adding one would overflow.
    tutorial->HideTutorial();
    const int after = SettingsStore::GetInt(TutorialProgress::kKeyThrows);
    EXPECT_EQ(after, GetParam().learnt ? GetParam().stored : 1) << "counting starts afresh";
}

INSTANTIATE_TEST_SUITE_P(Values, DamagedProgressTest,
                         ::testing::Values(Damaged{-5, false},
                                           Damaged{std::numeric_limits<int>::min(), false},
                                           Damaged{std::numeric_limits<int>::max(), true}));

TEST_F(TutorialTest, TheGoalPromptIsShownUntilTheFirstGoalThrow) {
    Load();
    flow.ui->OnTapStart();
    // The resting prompt is already up, and this goes from ONE to THREE with no TWO between them.
    // Such a change is no spin, so the count for ONE is still 0 at the end.
    tutorial->ShowTutorial(TUTORIAL_TYPE::THREE);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Prompt(), "THIRD");
    // One goal throw is enough to retire this prompt, where ONE and TWO each take three.
    SpinAndThrow(TUTORIAL_TYPE::THREE);
    EXPECT_EQ(TutorialProgress::Done(TUTORIAL_TYPE::THREE), 1);
    EXPECT_EQ(TutorialProgress::Done(TUTORIAL_TYPE::ONE), 0) << "a goal spin is not a jump lesson";
    tutorial->ShowTutorial(TUTORIAL_TYPE::THREE);
    EXPECT_FALSE(Shown());
}

TEST_F(TutorialTest, RepeatedRestRequestsLeaveTheRunningPulseAlone) {
    Load();
    // ONE is already the current type after loading, so asking for it directly would change
    // nothing. Going through TWO first makes the next request a real change that starts the pulse
    // at scale 2.
    tutorial->ShowTutorial(TUTORIAL_TYPE::TWO);
    tutorial->ShowTutorial(TUTORIAL_TYPE::ONE);
    EXPECT_FLOAT_EQ(HandScale(), 2.0f);
    StepSeconds(0.25f);
    const float midway = HandScale();
    EXPECT_LT(midway, 2.0f);
    // Resting asks for its prompt every frame. If each request restarted the tween, the hand would
    // be stuck near scale 2 instead of pulsing.
    tutorial->ShowTutorial(TUTORIAL_TYPE::ONE);
    EXPECT_FLOAT_EQ(HandScale(), midway) << "not restarted at scale 2";
}

// A tween for the hand and whether the hand is still up after a hundred loops of 0.5 s, which is
// 50 s.
struct Ending {
    TWEEN_TYPE tween;
    bool shownAfter50s;
};
void PrintTo(const Ending& e, std::ostream* os) {
    *os << EnumInfoOf(e.tween).NameOf(static_cast<int>(e.tween));
}
class HandEndingTest : public TutorialTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(HandEndingTest, MovesHideAfterAHundredLoopsAndThePulseStays) {
    // Slot 1 belongs to TWO. Only its tween is replaced; the 0.5 s yoyo stays, so every case runs
    // on the same clock.
    tutorial->tweenTypes[1] = GetParam().tween;
    Load();
    const glm::vec2 start = hand->AnchoredPosition();
    tutorial->ShowTutorial(TUTORIAL_TYPE::TWO);
    EXPECT_FLOAT_EQ(HandScale(), 2.0f);
    // Half of the first 0.5 s leg: a move is under way but not finished, so the strict bounds
    // below hold on both sides.
    StepSeconds(0.25f);
    const glm::vec2 moved = hand->AnchoredPosition() - start;
    switch (GetParam().tween) {
        case TWEEN_TYPE::MOVE_X:
            EXPECT_GT(moved.x, 0.0f);
            EXPECT_LT(moved.x, 5.0f);
            EXPECT_FLOAT_EQ(moved.y, 0.0f);
            break;
        case TWEEN_TYPE::MOVE_Y:
            EXPECT_LT(moved.y, 0.0f);
            EXPECT_GT(moved.y, -25.0f);
            EXPECT_FLOAT_EQ(moved.x, 0.0f);
            break;
        default:
            // SCALE ends up here: the hand keeps its place and shrinks from 2.
            EXPECT_EQ(moved, glm::vec2(0.0f));
            EXPECT_LT(HandScale(), 2.0f);
    }
    // 0.25 + 49.5 gives 49.75 s, within the hundredth loop, which runs from 49.5 to 50 s. The next
    // half second ends at 50.25 s, just past it, and the last ten seconds show that the outcome
    // holds.
    StepSeconds(49.5f);
    EXPECT_TRUE(Shown()) << "still inside its hundredth loop";
    StepSeconds(0.5f);
    EXPECT_EQ(Shown(), GetParam().shownAfter50s);
    StepSeconds(10.0f);
    EXPECT_EQ(Shown(), GetParam().shownAfter50s);
}

INSTANTIATE_TEST_SUITE_P(Tweens, HandEndingTest,
                         ::testing::Values(Ending{TWEEN_TYPE::MOVE_X, false},
                                           Ending{TWEEN_TYPE::MOVE_Y, false},
                                           Ending{TWEEN_TYPE::SCALE, true}));

TEST_F(TutorialTest, AMoveAlongPositionsStepShowsTheHandStill) {
    tutorial->tweenTypes[1] = TWEEN_TYPE::MOVE_ALONG_POSITIONS;
    Load();
    tutorial->ShowTutorial(TUTORIAL_TYPE::TWO);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Prompt(), "SPIN");
    // With this type the step's hand gets no tween and just stands at its starting scale. Gliding
    // over the points is the work of the separate travelling hand.
    EXPECT_FALSE(Tweens::IsTweening(hand->GetGameObject()));
    EXPECT_FLOAT_EQ(HandScale(), 2.0f);
}

TEST_F(TutorialTest, EachStepStartsFromTheRestingPlaceSoStoppedMovesDoNotDrift) {
    Load();
    const glm::vec2 rest = hand->AnchoredPosition();
    for (int cycle = 0; cycle < 5; ++cycle) {
        // Each cycle hides TWO once and so counts a throw; without this reset the prompt would be
        // learnt after three cycles and no move would start.
        ForgetProgress();                            // a player still learning, however many cycles
        tutorial->ShowTutorial(TUTORIAL_TYPE::TWO);  // MOVE_Y, stopped half way by the throw
        StepSeconds(0.2f);
        EXPECT_LT(hand->AnchoredPosition().y, rest.y);
        // If a move began where the last one was stopped, the offsets would add up from cycle to
        // cycle; the limit of 25 below the resting place is there to catch that.
        EXPECT_GT(hand->AnchoredPosition().y, rest.y - 25.0f) << "cycle " << cycle;
        tutorial->HideTutorial();
        tutorial->ShowTutorial(TUTORIAL_TYPE::ONE);  // SCALE
        // The place has to be restored by the request itself, as no frame has run since. The check
        // after 0.3 s then shows that the old move is not still pulling at the hand.
        EXPECT_EQ(hand->AnchoredPosition(), rest);
        StepSeconds(0.3f);
        EXPECT_EQ(hand->AnchoredPosition(), rest) << "the move was stopped";
    }
}

TEST_F(TutorialTest, SteppingOperationsShowFixedStepsAndLeaveTheCurrentTypeAlone) {
    Load();
    tutorial->ShowTutorial();
    EXPECT_EQ(tutorial->indexTutorial, 2);
    EXPECT_EQ(Prompt(), "THIRD");
    // Next does not add one to the index: it goes from 2 to 1 here and from 0 to 1 further down.
    // The call without a type shows slot 2 and Previous shows slot 0 in the same fixed way.
    tutorial->ShowNextTutorial();
    EXPECT_EQ(tutorial->indexTutorial, 1);
    EXPECT_EQ(Prompt(), "SPIN");
    tutorial->ShowPreviousTutorial();
    EXPECT_EQ(tutorial->indexTutorial, 0);
    EXPECT_EQ(Prompt(), "REST");
    EXPECT_EQ(tutorial->currentTutorialType, TUTORIAL_TYPE::ONE);
    tutorial->ShowNextTutorial();
    // A request by type is measured against currentTutorialType, not against the slot on show.
    // Stepping left that at ONE, so this is no change and SPIN stays.
    tutorial->ShowTutorial(TUTORIAL_TYPE::ONE);
    EXPECT_EQ(Prompt(), "SPIN") << "ONE still counts as current";
    flow.ui->ChangeTutorialText("CUSTOM");
    EXPECT_EQ(Prompt(), "CUSTOM");
}

TEST_F(TutorialTest, StepsShownInPlayTakeNoMemoryHoweverLongTheirTexts) {
    // Longer than a string holds without memory, the longest shown after a shorter one.
    tutorial->tutorialTexts = {"RELEASE TO JUMP AND SPIN", "TAP WHILE IT SPINS TO THROW THE BLADE",
                               "HOLD TO SLOW THE SPIN"};
    Load();
    // The first showing makes the hand's tweens' room, which this small scene leaves to it.
    tutorial->ShowPreviousTutorial();
    const long before = AllocationCounter::Count();
    // Slot 1 has the longest text and replaces the shorter one of slot 0, the case in which a
    // string growing on demand would have to allocate.
    tutorial->ShowNextTutorial();
    tutorial->ShowTutorial();
    tutorial->ShowPreviousTutorial();
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    EXPECT_EQ(Prompt(), "RELEASE TO JUMP AND SPIN");
    tutorial->ShowNextTutorial();
    EXPECT_EQ(Prompt(), "TAP WHILE IT SPINS TO THROW THE BLADE");
}

TEST_F(TutorialTest, ANewPlayersGesturesAreCountedInPlayWithoutTakingMemory) {
    Load();
    tutorial->ShowPreviousTutorial();  // the hand's tweens' room, as above
    const long before = AllocationCounter::Count();
    // THREE to TWO counts a goal throw, hiding TWO counts a throw, and ONE to TWO counts a spin.
    // The last TWO is never hidden, so the throw count ends at 1 like the others.
    tutorial->ShowTutorial(TUTORIAL_TYPE::THREE);
    tutorial->ShowTutorial(TUTORIAL_TYPE::TWO);  // a goal throw done
    tutorial->HideTutorial();                    // a throw
    tutorial->ShowTutorial(TUTORIAL_TYPE::ONE);
    tutorial->ShowTutorial(TUTORIAL_TYPE::TWO);  // a jump
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    for (const TUTORIAL_TYPE step :
         {TUTORIAL_TYPE::ONE, TUTORIAL_TYPE::TWO, TUTORIAL_TYPE::THREE}) {
        EXPECT_EQ(TutorialProgress::Done(step), 1) << static_cast<int>(step);
    }
}

TEST_F(TutorialTest, TheTravellingHandGlidesOverThePointsInOrderAndStartsAgain) {
    // Slot 0 decides at the start whether the travelling hand is used, so it and the points are
    // set while the lifecycle is suspended.
    tutorial->tweenTypes[0] = TWEEN_TYPE::MOVE_ALONG_POSITIONS;
    const glm::vec3 points[] = {{-2.0f, -1.0f, 0.0f}, {2.0f, -1.0f, 0.0f}, {0.0f, 2.0f, 0.0f}};
    std::vector<glm::vec2> viewport;
    for (int i = 0; i < 3; ++i) {
        GameObject* marker = Make(("Point" + std::to_string(i)).c_str());
        marker->GetTransform().SetPosition(points[i]);
        tutorial->movePositionsForTween.emplace_back(&marker->GetTransform());
        // The hand is placed by its anchors, in viewport coordinates, so the expected places are
        // the projected points without their depth.
        viewport.emplace_back(camera->WorldToViewportPoint(points[i]));
    }
    // Load is avoided because its extra frame would already move the hand. Here it is seen exactly
    // on point 0, with the index naming its next goal, point 1.
    scene->ResumeLifecycle();
    EXPECT_TRUE(travelling->GetGameObject().ActiveSelf());
    EXPECT_EQ(travelling->AnchoredPosition(), glm::vec2(0.0f));
    EXPECT_EQ(travelling->AnchorMin(), viewport[0]);
    EXPECT_EQ(tutorial->indexForMovePositions, 1);
    EXPECT_EQ(bottom->text, "REST");

    StepSeconds(0.5f);
    EXPECT_GT(bottom->GetTransform().LocalScale().x, 1.0f) << "the bottom text pulses";

    // Every point the hand passes close by, in order; each leg lasts a second and after the last
    // point the hand jumps back to point 0.
    std::vector<int> visits{0};
    for (int frame = 0; frame < 60 * 5; ++frame) {
        Step();
        for (int point = 0; point < 3; ++point) {
            // Both anchors are measured and the distances added, so a hand stretched between two
            // places does not count as having arrived.
            const float off = glm::distance(travelling->AnchorMin(), viewport[point]) +
                              glm::distance(travelling->AnchorMax(), viewport[point]);
            // The hand stays this close for several frames, so a point is recorded only when it
            // differs from the last one. The list starts with 0, which also keeps back() valid.
            if (off < 0.02f && visits.back() != point) {
                visits.push_back(point);
            }
        }
    }
    // Half a second has run before the loop, which adds five. Point 1 is reached at 1, 3 and 5 s
    // and point 2 at 2 and 4 s, each followed by the jump to 0, which makes eight entries by 5.5
    // s.
    EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1}));
}

TEST_F(TutorialTest, TheTravellingHandStaysHiddenForOtherFirstSteps) {
    // Slot 0 keeps its SCALE tween here, so the start leaves both the travelling hand and the
    // bottom text unused.
    Load();
    EXPECT_FALSE(travelling->GetGameObject().ActiveSelf());
    EXPECT_EQ(bottom->text, "");
}

TEST_F(TutorialTest, TheRecordingIconSitsOnItsPointPulsingAndHides) {
    // Added while the lifecycle is suspended, so the icon and offset are in place before Load
    // starts it.
    auto* recording = Make("Recording")->AddComponent<HandIconForRecording>();
    RectTransform* icon =
        Rect(*scene, "Icon", &travelling->GetTransform().Parent()->GetGameObject().GetTransform());
    icon->GetGameObject().SetActive(false);
    recording->handIcon = icon;
    recording->offset = {10.0f, -20.0f};
    Load();
    const glm::vec3 point{1.0f, 1.0f, 3.0f};
    recording->ShowTouchHandRecording(point);
    EXPECT_TRUE(icon->GetGameObject().ActiveSelf());
    // The offset goes into the anchored position and the projected world point into the anchors,
    // so the two can be checked apart.
    EXPECT_EQ(icon->AnchoredPosition(), glm::vec2(10.0f, -20.0f));
    EXPECT_EQ(icon->AnchorMin(), glm::vec2(camera->WorldToViewportPoint(point)));
    StepSeconds(0.25f);
    const float scale = icon->GetTransform().LocalScale().x;
    EXPECT_GT(scale, 1.0f);
    recording->HideTouchHand();
    EXPECT_FALSE(icon->GetGameObject().ActiveSelf());
    // A hidden icon could still be scaled by a running tween, so time has to pass before the scale
    // is compared. It also shows that hiding does not reset the scale.
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(icon->GetTransform().LocalScale().x, scale) << "the pulse was stopped";
}

}  // namespace
