// Where the tutorial prompt stands: in the band that leaves the blade and the enemy it aims at
// clear, low at the goal, and without hopping between bands over small changes.
#include "enemies/EnemiesManager.h"
#include "player/PlayerFixture.h"
#include "ui/PromptPlacement.h"

namespace {

class PromptPlacementTest : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // A still camera: the case places the blade and the enemy on its screen.
        player.follow->follow = false;
        player.cameraController->SetEnabled(false);
        Make("Enemies")->AddComponent<EnemiesManager>()->SetEnabled(false);
        start = &Make("EnemyStart")->GetTransform();
        stand = &Make("EnemyStand")->GetTransform();
        player.level->enemyPositionsStart = {start};
        player.level->enemyPositions = {stand};
        GameObject* prompt = Make("Prompt");
        prompt->AddComponent<RectTransform>();
        placement = prompt->AddComponent<PromptPlacement>();
        placement->targetHeight = 0.01f;
        prompt->SetActive(false);
        Root().SetPosition(AtScreenHeight(0.35f));
    }
    // The world point at the middle of the screen's width, `y` up it, 3 units away.
    glm::vec3 AtScreenHeight(float y) const {
        return player.camera->GetComponent<Camera>()->ViewportToWorldPoint({0.5f, y, 3.0f});
    }
    void EnemyAt(float startY, float standY) {
        start->SetPosition(AtScreenHeight(startY));
        stand->SetPosition(AtScreenHeight(standY));
    }
    void ShowPrompt() {
        placement->GetGameObject().SetActive(true);
        Step();
    }
    float AnchorY() const { return placement->GetComponent<RectTransform>()->AnchorMin().y; }

    Transform* start = nullptr;
    Transform* stand = nullptr;
    PromptPlacement* placement = nullptr;
};

struct Layout {
    const char* name;
    float enemyStartY;
    float enemyStandY;
    bool atTheGoal;
    bool high;
};
void PrintTo(const Layout& layout, std::ostream* os) {
    *os << layout.name;
}
class PromptBandTest : public PromptPlacementTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(PromptBandTest, ThePromptTakesTheBandClearOfTheBladeAndItsTarget) {
    EnemyAt(GetParam().enemyStartY, GetParam().enemyStandY);
    player.control->isShootingToGoal = GetParam().atTheGoal;
    ShowPrompt();
    EXPECT_EQ(placement->isHigh, GetParam().high);
    EXPECT_FLOAT_EQ(AnchorY(), GetParam().high ? placement->highAnchorY : placement->lowAnchorY);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PromptBandTest,
                         ::testing::Values(Layout{"EnemyBelowTheBlade", 0.08f, 0.15f, false, true},
                                           Layout{"EnemyAboveTheBlade", 0.5f, 0.6f, false, false},
                                           Layout{"EnemyWalkingUpPastTheBlade", 0.1f, 0.62f, false,
                                                  false},
                                           Layout{"AtTheGoal", 0.08f, 0.15f, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromptPlacementTest, AShownPromptMovesOnlyWhenTheOtherBandIsClearlyFreer) {
    Root().SetPosition(AtScreenHeight(0.25f));
    EnemyAt(0.08f, 0.15f);
    ShowPrompt();
    ASSERT_TRUE(placement->isHigh);
    EnemyAt(0.45f, 0.47f);  // touching the high band: the low one is hardly freer
    Step();
    EXPECT_TRUE(placement->isHigh);
    EnemyAt(0.58f, 0.62f);  // now inside it
    Step();
    EXPECT_FALSE(placement->isHigh);
}

}  // namespace
