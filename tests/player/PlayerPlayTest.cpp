// The player in a real level scene, played headless as a player would: the pointer on the real
// controls and the screen, frame by frame at 1/60 s.
#include <string>

#include "level/LevelData.h"
#include "platform/render/MeshRenderer.h"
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

TEST_F(PlayerPlayTest, TheStartTapSpinsTheBladeAndATapThrowsItIntoTheGround) {
    Tap("Canvas/Title/StartButton");
    EXPECT_EQ(State(), GAME_STATE::GAME_ACTIVE);
    ASSERT_EQ(PlayerState(), PLAYER_STATE::FLIPING) << "the start control's release flips";
    GameObject* knife = Knife();
    GameObject* aim = knife->GetComponent<PlayerObjectModel>()->aimLine.Get();
    EXPECT_TRUE(aim->ActiveInHierarchy()) << "the aim line shows while spinning";
    // Straight after the start the blade still points almost straight down: thrown, it sticks
    // into the ground below, whatever the level holds above.
    TapScreen();
    ASSERT_EQ(PlayerState(), PLAYER_STATE::SHOOTING);
    driver.StepFrame();
    EXPECT_FALSE(aim->ActiveInHierarchy());
    Fly(120);
    EXPECT_EQ(PlayerState(), PLAYER_STATE::IDLE);
    EXPECT_EQ(LevelData::Instance->lives, 2);
    EXPECT_NE(Knife(), knife) << "a fresh blade rests on the player";
    EXPECT_EQ(knife->GetTransform().Parent(), nullptr) << "the spent blade stays where it hit";
    EXPECT_TRUE(knife->GetComponent<PlayerObjectModel>()->isDead);
    EXPECT_EQ(knife->GetComponent<MeshRenderer>()->SharedMaterial(),
              LevelData::Instance->deadMat.Get());
    const glm::vec3 stuck = knife->GetTransform().Position();
    EXPECT_LT(stuck.y, 0.45f);
    driver.Run(30);
    EXPECT_EQ(knife->GetTransform().Position(), stuck);
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(PlayerPlayTest, PausingAndResumingDuringTheSpinNeitherAimsNorThrows) {
    Tap("Canvas/Title/StartButton");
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
        {"frame": 30, "type": "release", "x": 0.5, "y": 0.45}]})",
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
