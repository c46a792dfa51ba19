// The progress keeper declares the managers it calls: a scene without them is refused at load
// (and by --check), and one destroyed mid-level costs an error line, not a crash or the progress.
#include <string>

#include "GameModules.h"
#include "platform/app/PlatformModule.h"
#include "platform/io/SceneFile.h"
#include "support/FlowScene.h"
#include "support/SceneFixture.h"

namespace {

class GameManagerNeedsTest : public SceneFixture {
  protected:
    static void SetUpTestSuite() {
        RegisterPlatformComponents();
        RegisterGameComponents();
    }
};

TEST_F(GameManagerNeedsTest, ASceneHoldingOnlyAGameManagerIsRefusedNamingWhatToAdd) {
    std::string error;
    EXPECT_EQ(SceneFile::Parse(R"({"objects": [{"name": "Managers", "components": [
                                   {"type": "GameManager"}]}]})",
                               "only.json", "Only", error),
              nullptr);
    EXPECT_EQ(error,
              "only.json: object \"Managers\", component GameManager needs a UIManager in the "
              "scene (add the template flow/Canvas, which holds the UIManager)");
}

TEST_F(GameManagerNeedsTest, TheUiDestroyedMidLevelCostsAnErrorLineAndTheClearIsStillStored) {
    SettingsStore::UseMemoryOnly();
    SettingsStore::SetInt("levelNumber", 2);
    FlowScene flow;
    flow.Build(*scene);
    Step();
    scene->DestroyImmediate(&flow.ui->GetGameObject());
    ASSERT_EQ(UIManager::Instance, nullptr);
    Log::SetEcho(false);
    Log::Clear();
    flow.game->AddCoin(3);
    flow.game->currentGoalMultiple = 2;
    flow.game->AddCoinsOnClear_NoMultiplier();
    EXPECT_EQ(SettingsStore::GetInt("levelNumber"), 3);
    EXPECT_EQ(SettingsStore::GetInt("coins"), 6);
    EXPECT_TRUE(LogHas("GameManager.AddCoinsOnClear_NoMultiplier: there is no UIManager"));
    Log::SetEcho(true);
}

}  // namespace
