// The feedback pieces in the real level scenes: every level carries them, and level 0's tutorial
// walks a first-time player through both gestures as they are played.
#include <string>

#include "level/LevelData.h"
#include "play/PlayFixture.h"
#include "player/PlayerControl.h"
#include "player/PlayerFlip.h"
#include "ui/HitFeedback.h"
#include "ui/PlayerLivesUI.h"
#include "ui/TextUI.h"
#include "ui/TutorialData.h"
#include "ui/UIBossHealth.h"
#include "ui/UIPlayerProgress_ImageFilled.h"
#include "ui/UIScoreTextSpawner.h"

namespace {

class FeedbackLevelTest : public PlayFixture, public ::testing::WithParamInterface<int> {
  protected:
    void Load(int level) {
        ASSERT_TRUE(SceneManager::LoadSceneNow("_Level" + std::to_string(level)));
        driver.StepFrame();
    }
    // A press and release anywhere on the play area (not on a control), frames apart.
    void Press() {
        driver.Mapper().PointerButton(true, kPlayArea);
        driver.StepFrame();
    }
    void Release() {
        driver.Mapper().PointerButton(false, kPlayArea);
        driver.StepFrame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            driver.StepFrame();
        }
    }
    bool PromptShown() const { return Shown("Canvas/Gameplay/PlayHud/Prompt"); }
    std::string Prompt() const { return TextOf("Canvas/Gameplay/PlayHud/Prompt/Text"); }
    PLAYER_STATE Player() const { return PlayerControl::Instance->playerState; }

    static constexpr glm::vec2 kPlayArea{360.0f, 700.0f};
};

TEST_P(FeedbackLevelTest, EveryLevelCarriesTheFeedbackPieces) {
    Load(GetParam());
    EXPECT_NE(TextUI::Instance, nullptr);
    EXPECT_NE(UIScoreTextSpawner::Instance, nullptr);
    EXPECT_NE(UIBossHealth::Instance, nullptr);
    EXPECT_NE(UIPlayerProgress_ImageFilled::Instance, nullptr);
    EXPECT_NE(TutorialData::Instance, nullptr);
    EXPECT_NE(HitFeedback::Instance, nullptr);
    ASSERT_NE(PlayerLivesUI::Instance, nullptr);
    ASSERT_NE(LevelData::Instance, nullptr);
    EXPECT_GE(PlayerLivesUI::Instance->lifeCross.size(),
              static_cast<size_t>(LevelData::Instance->lives))
        << "one cross per life";
    EXPECT_FALSE(Shown("Canvas/Gameplay/PlayHud/BossBar"));
    EXPECT_EQ(ErrorLines(), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, FeedbackLevelTest, ::testing::Range(0, kShippedLevels));

TEST_F(FeedbackLevelTest, LevelZeroPromptsEachGestureAsItComesUp) {
    Load(0);
    Tap("Canvas/Title/StartButton");  // the start control's tap is its own: the blade rests
    ASSERT_EQ(Player(), PLAYER_STATE::IDLE);
    EXPECT_TRUE(PromptShown());
    EXPECT_EQ(Prompt(), "TAP TO JUMP AND SPIN");

    Press();
    Release();
    ASSERT_EQ(Player(), PLAYER_STATE::FLIPING);
    EXPECT_EQ(Prompt(), "TAP TO THROW\nHOLD TO AIM, LIFT TO THROW");
    // No tap: the blade lands (its jump takes jumpDuration) and rests.
    Frames(static_cast<int>(PlayerFlip::Instance->jumpDuration * 60.0f) + 15);
    ASSERT_EQ(Player(), PLAYER_STATE::IDLE);
    EXPECT_TRUE(PromptShown());
    EXPECT_EQ(Prompt(), "TAP TO JUMP AND SPIN");

    Press();
    Release();
    ASSERT_EQ(Player(), PLAYER_STATE::FLIPING);
    EXPECT_EQ(Prompt(), "TAP TO THROW\nHOLD TO AIM, LIFT TO THROW");
    Frames(10);
    Press();  // held: the spin slows, the prompt stays
    Frames(20);
    EXPECT_EQ(Player(), PLAYER_STATE::FLIPING);
    EXPECT_TRUE(PromptShown());
    EXPECT_EQ(Prompt(), "TAP TO THROW\nHOLD TO AIM, LIFT TO THROW");
    Release();  // lifted: thrown, and the prompt goes
    EXPECT_EQ(Player(), PLAYER_STATE::SHOOTING);
    EXPECT_FALSE(PromptShown());
}

}  // namespace
