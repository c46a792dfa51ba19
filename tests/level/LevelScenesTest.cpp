#include <string>

#include <gtest/gtest.h>

#include "enemies/EnemiesManager.h"
#include "enemies/Enemy.h"
#include "level/GoalMultipleBlock.h"
#include "level/GoalMultiplierSpawnerVertical.h"
#include "level/LevelData.h"
#include "level/Stair.h"
#include "level/StairCaseSpawner.h"
#include "level/StairCasesSpawner.h"
#include "platform/render/MeshRenderer.h"
#include "play/PlayFixture.h"
#include "player/PlayerControl.h"
#include "player/PlayerSetPos.h"

namespace {

constexpr float kTol = 1e-3f;

// The seven shipped levels as built: a staircase for every enemy and one for the goal, sides
// that follow the stair direction, and a goal column that waits out of sight and then stands on
// the step after the last enemy's.
class LevelScenesTest : public PlayFixture, public ::testing::WithParamInterface<int> {
  protected:
    void LoadLevel() {
        ASSERT_TRUE(SceneManager::LoadSceneNow("_Level" + std::to_string(GetParam())));
        driver.Run(2);
    }
    // The world y of the bottom and the top face of a goal block.
    static float Bottom(const GoalMultipleBlock& block) {
        return block.meshRenderer->GetTransform().TransformPoint({0, -0.5f, 0}).y;
    }
    static float Top(const GoalMultipleBlock& block) {
        return block.meshRenderer->GetTransform().TransformPoint({0, 0.5f, 0}).y;
    }
};

TEST_P(LevelScenesTest, BuildsAStaircaseForEachEnemyAndOneForTheGoal) {
    LoadLevel();
    const LevelData& level = *LevelData::Instance;
    const auto& staircases = StairCasesSpawner::Instance->allStairCaseSpawners;
    const size_t enemies = level.prefabEnemies.size();
    EXPECT_GE(enemies, 1u);
    EXPECT_GE(staircases.size(), enemies + 1);
    EXPECT_EQ(level.enemyPositions.size(), staircases.size());
    EXPECT_GE(level.availableEnemyColors.size(), enemies);
    for (size_t k = 0; k < staircases.size(); ++k) {
        SCOPED_TRACE(k);
        // The stair direction starts at the scene's value and flips after every kill.
        const bool rightWhileFought =
            (level.targetStairDirection == STAIR_DIR::RIGHT) == (k % 2 == 0);
        EXPECT_EQ(staircases[k]->isRightStair, rightWhileFought);
        // The enemy stands on the top step, which nothing of the next staircase covers at its
        // standing height.
        const Transform& stand = *level.enemyPositions[k];
        const Transform& top = *stand.Parent();
        EXPECT_EQ(top.GetGameObject().GetComponent<Stair>()->isRight, rightWhileFought);
        EXPECT_GT(stand.Position().y, top.TransformPoint({0, 0.5f, 0}).y);
    }
    for (const LogLine& line : Log::Lines()) {
        EXPECT_FALSE(line.level == LogLevel::ERROR &&
                     (line.text.find("EnemiesManager") != std::string::npos ||
                      line.text.find("LevelData") != std::string::npos))
            << line.text;
    }
}

TEST_P(LevelScenesTest, TheGoalColumnWaitsOutOfSightThenStandsOnTheNextStaircase) {
    LoadLevel();
    const LevelData& level = *LevelData::Instance;
    const GoalMultiplierSpawnerVertical& column = *GoalMultiplierSpawnerVertical::Instance;
    const auto blocks = column.GetGameObject().GetComponentsInChildren<GoalMultipleBlock>();
    ASSERT_EQ(blocks.size(), column.allMultipleValues.size() + 1);
    for (const GoalMultipleBlock* block : blocks) {
        EXPECT_LT(Top(*block), 0.0f) << "under the ground until the goal opens";
    }

    const size_t enemies = level.prefabEnemies.size();
    for (size_t k = 0; k < enemies; ++k) {
        Enemy::OnEnemyDead.Raise();
        driver.Run(30);
    }
    EXPECT_EQ(EnemiesManager::Instance->currentIndex, static_cast<int>(enemies));
    EXPECT_TRUE(PlayerControl::Instance->isShootingToGoal);

    // The column's bottom block sits on the top face of the goal's step, centred on its point.
    const Transform& stand = *level.enemyPositions[enemies];
    const float stepTop = stand.Parent()->TransformPoint({0, 0.5f, 0}).y;
    float lowest = Bottom(*blocks.front());
    for (const GoalMultipleBlock* block : blocks) {
        lowest = std::min(lowest, Bottom(*block));
    }
    EXPECT_NEAR(lowest, stepTop, kTol);
    const glm::vec3 at = column.GetTransform().Position();
    EXPECT_NEAR(at.x, stand.Position().x, kTol);
    EXPECT_NEAR(at.z, stand.Position().z, kTol);
    // Stacked without gaps or overlaps, "x1" on top.
    float y = lowest;
    for (const GoalMultipleBlock* block : blocks) {
        EXPECT_NEAR(Bottom(*block), y, kTol);
        y = Top(*block);
    }
    EXPECT_EQ(blocks.back()->multipleText->text, "x1");
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelScenesTest, ::testing::Range(0, 7),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
