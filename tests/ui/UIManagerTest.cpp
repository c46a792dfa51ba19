/*
 * Checks what the interface writes and shows when it is driven directly or by a game event: coin
 * texts, level markers, the level's earnings, the clear multiplier and the recording hand. Each
 * case works on a flow scene that has already run one frame, so the components have started and
 * their first changes are part of the initial state. The cases then call a method or trigger an
 * event and read the texts, scales, colours and active flags of the scene's objects. Where a value
 * is animated, they step time and check it on the way as well as at the end.
 */
#include "platform/render/Camera.h"
#include "support/FeedbackScene.h"
#include "support/FlowScene.h"
#include "support/SceneFixture.h"
#include "ui/UILevelEarnings.h"

namespace {

class UIManagerTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        flow.Build(*scene);
        Step();
    }
    FlowScene flow;
};

TEST_F(UIManagerTest, SetCoinsWritesBothBalancesAndTheEarnedAmount) {
    flow.ui->SetCoins(120, 15);
    EXPECT_EQ(flow.ui->coinsTextTitle->text, "$ 120");
    EXPECT_EQ(flow.ui->coinsText->text, "$ 120");
    EXPECT_EQ(flow.ui->goalCoinsCountText->text, "+ $15");
    // The sign is not treated apart: a negative amount simply follows the fixed "$ " or "+ $".
    flow.ui->SetCoins(-3, -1);
    EXPECT_EQ(flow.ui->coinsText->text, "$ -3");
    EXPECT_EQ(flow.ui->goalCoinsCountText->text, "+ $-1");
}

struct Group {
    int level;
    const char* labels[4];
    int highlighted;  // marker index, -1: none
};
// GoogleTest finds this by the type's namespace and prints the level for a failing case instead of
// the raw bytes of the struct.
void PrintTo(const Group& group, std::ostream* os) {
    *os << "level " << group.level;
}
class LevelGroupTest : public UIManagerTest, public ::testing::WithParamInterface<Group> {};

TEST_P(LevelGroupTest, SetUpShowsTheGroupAndHighlightsTheCurrentLevel) {
    const Group& group = GetParam();
    // The scene's start has already lit level 0's marker: the case begins from plain markers.
    const Color plain{1.0f, 1.0f, 1.0f, 1.0f};
    for (Image* marker : flow.markers) {
        marker->color = plain;
        marker->GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
    // The expected labels hold only for these two numbers. With 6 as the last level, the group of
    // level 5 reads 5, 6 and then wraps to 1 and 2, not to 0. A different scene stops the case
    // here instead of failing label by label.
    ASSERT_EQ(flow.levels->totalLevelsInGroup, 5);
    ASSERT_EQ(flow.game->TotalNumOfLevels(), 6);
    flow.levels->SetUp(group.level);
    const Text* labels[4] = {flow.levels->level1.Get(), flow.levels->level2.Get(),
                             flow.levels->level3.Get(), flow.levels->level4.Get()};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(labels[i]->text, group.labels[i]) << "label " << i + 1;
        const bool lit = i == group.highlighted;
        // Unlit markers are checked too, so lighting a second one fails the case. For level 6 only
        // index 1 may differ from plain.
        EXPECT_EQ(flow.markers[i]->color, lit ? flow.levels->activeColor : plain) << i;
        EXPECT_FLOAT_EQ(flow.markers[i]->GetTransform().LocalScale().x, lit ? 1.2f : 1.0f) << i;
    }
}

// Groups of five with four markers, in a game of levels 0 to 6 that goes on from level 1.
INSTANTIATE_TEST_SUITE_P(Levels, LevelGroupTest,
                         ::testing::Values(Group{0, {"0", "1", "2", "3"}, 0},
                                           Group{1, {"1", "2", "3", "4"}, 0},
                                           Group{4, {"1", "2", "3", "4"}, 3},
                                           Group{5, {"5", "6", "1", "2"}, 0},
                                           Group{6, {"5", "6", "1", "2"}, 1}));

TEST_F(UIManagerTest, TheHudShowsWhatTheLevelHasEarnedSoFarBesideAnUnchangedBalance) {
    auto* earnings = Make("Earnings")->AddComponent<UILevelEarnings>();
    earnings->earnedText = feedback_test::Label(*scene, "Earned", nullptr);
    Step();
    EXPECT_FALSE(earnings->earnedText->GetGameObject().ActiveSelf()) << "nothing earned yet";
    flow.ui->OnTapStart();
    // Copied rather than referenced, so the comparison at the end is with the balance from before
    // the hits.
    const std::string balance = flow.ui->coinsText->text;
    // Two different amounts tell a running sum from the last hit alone: 1 + 2 must read as 3.
    for (const int hit : {1, 2}) {
        flow.game->AddCoin(hit);
        Step();
    }
    EXPECT_TRUE(earnings->earnedText->GetGameObject().ActiveSelf());
    EXPECT_EQ(earnings->earnedText->text, "+ $3");
    EXPECT_EQ(flow.ui->coinsText->text, balance);
}

TEST_F(UIManagerTest, InGameLabelsShowTheCurrentAndNextLevel) {
    // The next level is simply one more, even after the last one: 6 is followed by 7 here, where
    // the group labels wrap to 1.
    flow.levels->SetUpLevelTextInGame(6);
    EXPECT_EQ(flow.levels->inGameStartLevelText->text, "6");
    EXPECT_EQ(flow.levels->inGameNextLevelText->text, "7");
}

TEST_F(UIManagerTest, TheClearMultiplierGrowsToFiveAndFadesOutOverTwoSeconds) {
    flow.ui->OnTapStart();
    // Set before the event, because the label takes its text from it while the event is being
    // handled; no frame runs before the text is read.
    flow.game->currentGoalMultiple = 3;
    EventManager::TriggerEvent(EVENT_TYPE::LEVEL_CLEAR);
    Text& label = *flow.ui->multipleValueTextOnClear;
    EXPECT_EQ(label.text, "x3");
    EXPECT_TRUE(flow.ui->panelClear->ActiveSelf());
    EXPECT_FALSE(flow.ui->panelGameplay->ActiveSelf());

    StepSeconds(1.0f);
    const float halfway = label.GetTransform().LocalScale().x;
    EXPECT_GT(halfway, 1.0f);
    EXPECT_LT(halfway, 5.0f);
    EXPECT_GT(label.Alpha(), 0.0f);
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(label.GetTransform().LocalScale().x, 5.0f);
    EXPECT_FLOAT_EQ(label.GetTransform().LocalScale().y, 5.0f);
    EXPECT_FLOAT_EQ(label.Alpha(), 0.0f);
}

TEST_F(UIManagerTest, TheRecordingHandShowsOnlyWhenRecording) {
    // The hand is placed by projecting a world point, which needs a camera tagged as the main one.
    GameObject* eye = Make("Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    GameObject& hand = flow.ui->touchHandForCursorPos->GetGameObject();

    // Recording is off by default, so this first request must leave the hand hidden.
    flow.ui->ShowTouchHandForCursorPosition({0, 0, 10});
    EXPECT_FALSE(hand.ActiveSelf());

    flow.ui->isRecording = true;
    flow.ui->ShowTouchHandForCursorPosition({0, 0, 10});
    EXPECT_TRUE(hand.ActiveSelf());
    // A point straight ahead of an unturned camera sits in the middle of the screen.
    EXPECT_NEAR(flow.ui->touchHandForCursorPos->AnchorMin().x, 0.5f, 1e-4f);
    EXPECT_NEAR(flow.ui->touchHandForCursorPos->AnchorMax().y, 0.5f, 1e-4f);
    flow.ui->HideTouchHandForCursorPosition();
    EXPECT_FALSE(hand.ActiveSelf());
}

}  // namespace
