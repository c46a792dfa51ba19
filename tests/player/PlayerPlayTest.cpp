// The player in a real level scene, played headless as a player would: the pointer on the real
// controls and the screen, frame by frame at 1/60 s.
#include <string>

#include <cmath>

#include "enemies/Enemy.h"
#include "level/LevelData.h"
#include "play/PlayFixture.h"
#include "player/PlayerControl.h"
#include "player/PlayerFlip.h"
#include "player/PlayerLives.h"
#include "player/PlayerObjectModel.h"
#include "ui/UIPause.h"

namespace {

class PlayerPlayTest : public PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        ASSERT_TRUE(SceneManager::LoadSceneNow("_Level0"));
        driver.Run(2);
    }
    static PLAYER_STATE PlayerState() { return PlayerControl::Instance->playerState; }
    static GameObject* Knife() { return PlayerLives::Instance->currentKnife.Get(); }
    // A short press and release in the middle of the play field (away from every control).
    void TapScreen() {
        const glm::vec2 middle = driver.ScreenSize() * glm::vec2(0.5f, 0.45f);
        driver.Mapper().PointerButton(true, middle);
        driver.StepFrame();
        driver.Mapper().PointerButton(false, middle);
        driver.StepFrame();
    }
    // Runs frames while the throw flies, at most `frames`.
    void Fly(int frames) {
        for (int i = 0; i < frames && PlayerState() == PLAYER_STATE::SHOOTING; ++i) {
            driver.StepFrame();
        }
    }
};

TEST_F(PlayerPlayTest, AfterTheStartATapSpinsTheBladeAndATapThrowsItIntoTheGround) {
    Tap("Canvas/Title/StartButton");
    EXPECT_EQ(State(), GAME_STATE::GAME_ACTIVE);
    EXPECT_EQ(PlayerState(), PLAYER_STATE::IDLE) << "the start control's tap is its own";
    TapScreen();
    driver.StepFrame();
    ASSERT_EQ(PlayerState(), PLAYER_STATE::FLIPING);
    GameObject* knife = Knife();
    const Ref<GameObject> spent(knife);
    GameObject* aim = knife->GetComponent<PlayerObjectModel>()->aimLine.Get();
    EXPECT_TRUE(aim->ActiveInHierarchy()) << "the aim line shows while spinning";
    // Straight after the spin starts the blade still points almost straight down: thrown, it sticks
    // into the ground below, whatever the level holds above.
    TapScreen();
    ASSERT_EQ(PlayerState(), PLAYER_STATE::SHOOTING);
    driver.StepFrame();
    EXPECT_FALSE(aim->ActiveInHierarchy());
    Fly(120);
    EXPECT_EQ(PlayerState(), PLAYER_STATE::IDLE);
    EXPECT_EQ(LevelData::Instance->lives, 2);
    EXPECT_NE(Knife(), knife) << "a fresh blade rests on the player";
    driver.StepFrame();
    EXPECT_FALSE(spent) << "stuck in the step under the fresh blade, it would show through it";
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(PlayerPlayTest, AnAimedThrowKillsTheFirstEnemyAndTheBladeHopsToTheNextPosition) {
    // Wait for the first enemy to take its place on the top step.
    Enemy* enemy = nullptr;
    for (int frame = 0; frame < 600 && (enemy == nullptr || enemy->isMoving); ++frame) {
        driver.StepFrame();
        enemy = Active().FindObjectOfType<Enemy>();
    }
    ASSERT_NE(enemy, nullptr);
    ASSERT_FALSE(enemy->isMoving);
    Tap("Canvas/Title/StartButton");
    TapScreen();
    ASSERT_EQ(PlayerState(), PLAYER_STATE::FLIPING);
    // Press to aim slowly, lift when the blade points at the head.
    const glm::vec2 finger = driver.ScreenSize() * glm::vec2(0.5f, 0.45f);
    driver.Mapper().PointerButton(true, finger);
    driver.StepFrame();
    ASSERT_TRUE(PlayerFlip::Instance->isSlowAiming);
    Transform& root = PlayerControl::Instance->GetTransform();
    const Transform* found = enemy->GetTransform().FindDeep("Head");
    const Transform& head = found != nullptr ? *found : enemy->GetTransform();
    bool aimed = false;
    // Aimed at the head bone itself the rising blade meets the shoulder first; a little above
    // it (well inside the head), it meets the head.
    const glm::vec3 aimAbove(0.0f, 0.09f, 0.0f);
    for (int frame = 0; frame < 600 && !aimed; ++frame) {
        const glm::vec3 to = head.Position() + aimAbove - root.Position();
        const float wanted = glm::degrees(std::atan2(to.x, -to.y));
        aimed = std::abs(PlayerFlip::Instance->rot - wanted) < 0.6f;
        if (!aimed) {
            driver.StepFrame();
        }
    }
    ASSERT_TRUE(aimed);
    driver.Mapper().PointerButton(false, finger);
    driver.StepFrame();
    ASSERT_EQ(PlayerState(), PLAYER_STATE::SHOOTING);
    const int coinsBefore = GameManager::Instance->coinsEarnedInThisLevel;
    for (int frame = 0; frame < 240 && PlayerState() != PLAYER_STATE::IDLE; ++frame) {
        driver.StepFrame();
    }
    EXPECT_TRUE(enemy->isDead);
    const int paid = GameManager::Instance->coinsEarnedInThisLevel - coinsBefore;
    EXPECT_EQ(paid, LevelData::Instance->enemyHeadshotHitValue)
        << "a headshot pays the head's value";
    EXPECT_NE(LevelData::Instance->enemyHeadshotHitValue, LevelData::Instance->enemyHitValue);
    EXPECT_EQ(PlayerState(), PLAYER_STATE::IDLE);
    EXPECT_EQ(LevelData::Instance->lives, 3);
    EXPECT_EQ(LevelData::Instance->targetStairDirection, STAIR_DIR::LEFT);
    const glm::vec3 knifePos = LevelData::Instance->knifePositions[0]->Position();
    EXPECT_NEAR(glm::distance(root.Position(), knifePos + glm::vec3(0.0f, 0.1f, 0.0f)), 0.0f,
                1e-4f);
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(PlayerPlayTest, PausingAndResumingDuringTheSpinNeitherAimsNorThrows) {
    Tap("Canvas/Title/StartButton");
    TapScreen();
    ASSERT_EQ(PlayerState(), PLAYER_STATE::FLIPING);
    Tap("Canvas/Gameplay/PauseButton");
    EXPECT_TRUE(UIPause::IsGamePaused());
    EXPECT_EQ(PlayerState(), PLAYER_STATE::FLIPING);
    EXPECT_FALSE(PlayerFlip::Instance->isSlowAiming);
    TapScreen();  // a tap on the pause screen's backdrop is no throw either
    Tap("Canvas/Pause/ResumeButton");
    EXPECT_FALSE(UIPause::IsGamePaused());
    EXPECT_EQ(PlayerState(), PLAYER_STATE::FLIPING);
    EXPECT_FALSE(PlayerFlip::Instance->isSlowAiming);
    TapScreen();
    EXPECT_EQ(PlayerState(), PLAYER_STATE::SHOOTING) << "play goes on with the next tap";
}

TEST_F(PlayerPlayTest, TheSameInputsGiveTheSameRun) {
    std::string error;
    InputScript script;
    ASSERT_TRUE(InputScript::Parse(R"({"events": [
        {"frame": 3, "type": "press", "x": 0.5, "y": 0.2},
        {"frame": 5, "type": "release", "x": 0.5, "y": 0.2},
        {"frame": 22, "type": "press", "x": 0.5, "y": 0.45},
        {"frame": 30, "type": "release", "x": 0.5, "y": 0.45},
        {"frame": 40, "type": "press", "x": 0.5, "y": 0.45},
        {"frame": 48, "type": "release", "x": 0.5, "y": 0.45}]})",
                                   "inputs", script, error))
        << error;
    auto run = [&] {
        SceneManager::UnloadAll();
        Random::Seed(7);
        EXPECT_TRUE(SceneManager::LoadSceneNow("_Level0"));
        HeadlessDriver fresh;
        fresh.SetScript(script);
        fresh.Run(160);
        return std::make_tuple(PlayerControl::Instance->GetTransform().Position(),
                               PlayerFlip::Instance->rot, LevelData::Instance->lives,
                               PlayerControl::Instance->playerState);
    };
    const auto first = run();
    const auto second = run();
    EXPECT_EQ(first, second);
}

}  // namespace
