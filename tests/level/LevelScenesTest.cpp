#include <string>
#include <vector>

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
#include "player/CommonData.h"
#include "player/PlayerControl.h"
#include "player/PlayerSetPos.h"

namespace {

constexpr float kTol = 1e-3f;

// Room an enemy takes on its standing point (half width, height, half depth) and the resting
// blade below and above the player root (half width, below, above, half depth).
constexpr glm::vec3 kEnemy{0.1f, 0.6f, 0.075f};
constexpr float kBladeHalfWidth = 0.03f, kBladeBelow = 0.25f, kBladeAbove = 0.1f;
constexpr float kRestAbovePoint = 0.1f;  // the hop lands the root this far above the point
constexpr float kChest = 0.35f;          // where a throw at an enemy aims, above its feet
constexpr float kTargetBesideRest = 0.49f;
constexpr float kGoalFaceBesideRest = 0.34f;

struct Box {
    glm::vec3 min;
    glm::vec3 max;
    std::string name;
    bool Overlaps(const Box& o) const {
        for (int i = 0; i < 3; ++i) {
            if (!(min[i] < o.max[i] && o.min[i] < max[i])) {
                return false;
            }
        }
        return true;
    }
    bool Contains(const glm::vec3& p) const {
        for (int i = 0; i < 3; ++i) {
            if (!(min[i] < p[i] && p[i] < max[i])) {
                return false;
            }
        }
        return true;
    }
};

// The shipped levels as built: a staircase for every enemy and one for the goal, sides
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
    std::vector<Enemy*> Enemies() const { return Active().FindObjectsOfType<Enemy>(); }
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

TEST_P(LevelScenesTest, EveryThrowHasAClearLineAndRoomAtBothEnds) {
    LoadLevel();
    const LevelData& level = *LevelData::Instance;
    // Every step and pedestal of the run; turned half round or not, a step's box is axis-aligned.
    std::vector<Box> blocks;
    for (const GameObject* step : Active().FindAllWithTag("Stair")) {
        const Transform& t = step->GetTransform();
        const glm::vec3 half = glm::abs(t.LossyScale()) * 0.5f;
        blocks.push_back({t.Position() - half, t.Position() + half, step->Path()});
    }
    ASSERT_FALSE(blocks.empty());
    const auto clear = [&](const Box& room) {
        for (const Box& block : blocks) {
            EXPECT_FALSE(room.Overlaps(block)) << room.name << " runs into " << block.name;
        }
    };
    glm::vec3 rest = CommonData::Instance->playerStartPos;
    const size_t enemies = level.prefabEnemies.size();
    for (size_t k = 0; k <= enemies; ++k) {
        SCOPED_TRACE(k);
        const glm::vec3 stand = level.enemyPositions[k]->Position();
        const float feet = stand.y + Enemies()[0]->offsetY;
        if (k < enemies) {
            clear({{stand.x - kEnemy.x, feet + 0.01f, stand.z - kEnemy.z},
                   {stand.x + kEnemy.x, feet + kEnemy.y, stand.z + kEnemy.z},
                   "enemy " + std::to_string(k)});
            const bool right = StairCasesSpawner::Instance->allStairCaseSpawners[k]->isRightStair;
            EXPECT_EQ(stand.x > rest.x, right) << "the enemy stands on the stair direction's side";
        }
        // The blade swings about 0.25 ahead of its root and rises with the flip: a target nearer
        // than this beside the rest point cannot be thrown at.
        EXPECT_GE(std::abs(stand.x - rest.x), kTargetBesideRest);
        if (k == enemies) {
            // The spinning blade reaches about 0.3 from its root: the goal column's near face
            // must stay out of that reach, or the throw at it starts inside it.
            const GoalMultiplierSpawnerVertical& column = *GoalMultiplierSpawnerVertical::Instance;
            const float halfWidth =
                column.prefabMultipleBlock->Root()->GetTransform().LocalScale().x * 0.5f;
            EXPECT_GE(std::abs(stand.x - rest.x) - halfWidth, kGoalFaceBesideRest);
        }
        // The blade flies in its own plane z: the enemy (or the goal) must stand in it.
        EXPECT_NEAR(stand.z, rest.z, kTol);
        const glm::vec3 chest(stand.x, feet + kChest, stand.z);
        for (int i = 0; i <= 100; ++i) {
            const glm::vec3 p = rest + (chest - rest) * (static_cast<float>(i) / 100.0f);
            for (const Box& block : blocks) {
                ASSERT_FALSE(block.Contains(p)) << "the throw at " << k << " meets " << block.name;
            }
        }
        if (k == enemies) {
            break;
        }
        rest = level.knifePositions[k]->Position() + glm::vec3(0.0f, kRestAbovePoint, 0.0f);
        clear({{rest.x - kBladeHalfWidth, rest.y - kBladeBelow, rest.z - 0.02f},
               {rest.x + kBladeHalfWidth, rest.y + kBladeAbove, rest.z + 0.02f},
               "the blade resting after " + std::to_string(k)});
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelScenesTest, ::testing::Range(0, kShippedLevels),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
