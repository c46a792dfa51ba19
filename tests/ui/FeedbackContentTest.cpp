// What `stairblade --check` says about feedback pieces set up wrongly in a scene.
#include <string>
#include <vector>

#include "support/FeedbackScene.h"
#include "support/SceneFixture.h"
#include "ui/EndLevelMultipleReward.h"
#include "ui/PlayerLivesUI.h"
#include "ui/TutorialData.h"
#include "ui/UIScoreText.h"
#include "ui/UIScoreTextSpawner.h"

using namespace feedback_test;

namespace {

// Sets up feedback components with one or more mistakes and checks which problems CheckContent
// reports for them. Problems collects the messages of a component and Mentions looks for a
// fragment in them, so a test need not repeat a whole message. ThreeSteps supplies a tutorial that
// passes the check, which tests then spoil. Two tests also run or call the badly set up component,
// to see what it does with the same mistake.
class FeedbackContentTest : public SceneFixture {
  protected:
    // Starts from an empty list on each call, so the result reflects the component's fields at
    // that moment and not an earlier check.
    static std::vector<std::string> Problems(const Component& component) {
        std::vector<std::string> problems;
        component.CheckContent(problems);
        return problems;
    }
    static bool Mentions(const std::vector<std::string>& problems, const std::string& what) {
        for (const std::string& problem : problems) {
            if (problem.find(what) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // The five lists run in parallel, one entry per step, so a change in length must be made to
    // all of them together.
    TutorialData* ThreeSteps() {
        auto* tutorial = Make("Tutorial")->AddComponent<TutorialData>();
        tutorial->tutorialTexts = {"A", "B", "C"};
        tutorial->tutorialTypes = {TUTORIAL_TYPE::ONE, TUTORIAL_TYPE::TWO, TUTORIAL_TYPE::THREE};
        tutorial->tweenTypes = {TWEEN_TYPE::SCALE, TWEEN_TYPE::SCALE, TWEEN_TYPE::SCALE};
        tutorial->tweenTimes = {1.0f, 1.0f, 1.0f};
        tutorial->tweenLoopTypes = {LoopType::YOYO, LoopType::YOYO, LoopType::YOYO};
        return tutorial;
    }
};

TEST_F(FeedbackContentTest, TutorialStepsAndTravellingPointsAreChecked) {
    TutorialData* tutorial = ThreeSteps();
    EXPECT_TRUE(Problems(*tutorial).empty());

    // Shortens one list to 2 entries against three texts; it is refilled below so that the next
    // check is about the points alone.
    tutorial->tweenTimes.pop_back();
    EXPECT_TRUE(Mentions(Problems(*tutorial), "tweenTimes holds 2 entries"));
    tutorial->tweenTimes.push_back(1.0f);

    tutorial->tweenTypes[0] = TWEEN_TYPE::MOVE_ALONG_POSITIONS;
    // A single point gives the hand nowhere to travel. The hand itself is left unset too, so two
    // separate messages are expected.
    tutorial->movePositionsForTween.emplace_back(&Make("Point")->GetTransform());
    const std::vector<std::string> problems = Problems(*tutorial);
    EXPECT_TRUE(Mentions(problems, "movePositionsForTween holds 1 points"));
    EXPECT_TRUE(Mentions(problems, "set touchHandMoveBtwPositions"));
}

TEST_F(FeedbackContentTest, TheTravellingHandStaysOffWithTooFewPoints) {
    scene->SuspendLifecycle();
    TutorialData* tutorial = ThreeSteps();
    tutorial->tweenTypes[0] = TWEEN_TYPE::MOVE_ALONG_POSITIONS;
    tutorial->movePositionsForTween.emplace_back(&Make("Point")->GetTransform());
    tutorial->touchHandMoveBtwPositions = Rect(*scene, "Hand", nullptr);
    // Switched off before start-up, so finding it still off after three frames means the tutorial
    // did not turn it on.
    tutorial->touchHandMoveBtwPositions->GetGameObject().SetActive(false);
    tutorial->tutorialTextFixedBottom = Label(*scene, "Bottom", nullptr);
    scene->ResumeLifecycle();
    Step(3);
    EXPECT_FALSE(tutorial->touchHandMoveBtwPositions->GetGameObject().ActiveSelf());
}

TEST_F(FeedbackContentTest, ScoreTextTemplatesNeedTheirTextComponent) {
    auto* spawner = Make("Spawner")->AddComponent<UIScoreTextSpawner>();
    // This root has no UIScoreText, while the coins template below has one with its text set, so
    // just one problem is expected.
    spawner->textPrefab =
        MakeTemplate("Plain", [](GameObject& root) { root.AddComponent<RectTransform>(); });
    spawner->textCoinsPrefab = MakeTemplate("Coins", [](GameObject& root) {
        root.AddComponent<UIScoreText>()->valueText = root.AddComponent<Text>();
    });
    const std::vector<std::string> problems = Problems(*spawner);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(Mentions(problems, "textPrefab must name a template"));
    spawner->SpawnText(3, {0.0f, 0.0f, 0.0f}, 2.0f, "$");  // makes the copy, sets nothing up
    EXPECT_EQ(spawner->GetTransform().Children().size(), 1u);
}

TEST_F(FeedbackContentTest, CrossesAndEffectsComeInPairsAndZonesInBounds) {
    auto* lives = Make("Lives")->AddComponent<PlayerLivesUI>();
    lives->lifeCross.emplace_back(Picture(*scene, "Cross", nullptr));
    EXPECT_TRUE(Mentions(Problems(*lives), "lifeCross holds 1 crosses and vfxs 0 effects"));

    auto* reward = Make("Reward")->AddComponent<EndLevelMultipleReward>();
    // Zones 1, 2 and 5 are valid, and zones 1 and 2 may share the bound 10. Zone 3 runs backwards
    // from 30 to 20 and zone 4 has one number, which makes two problems.
    reward->zone1 = {0.0f, 10.0f};
    reward->zone2 = {10.0f, 20.0f};
    reward->zone3 = {30.0f, 20.0f};
    reward->zone4 = {40.0f};
    reward->zone5 = {50.0f, 60.0f};
    const std::vector<std::string> problems = Problems(*reward);
    EXPECT_EQ(problems.size(), 2u);
    EXPECT_TRUE(Mentions(problems, "zone3 must be two numbers"));
    EXPECT_TRUE(Mentions(problems, "zone4 must be two numbers"));
}

}  // namespace
