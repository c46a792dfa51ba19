/*
 * Checks the state a level keeps: lives, enemy colours, stair direction, enemy positions with
 * their facings, and the check of its own content. For the lives, MakeLevel builds the game flow,
 * a lives display and a player root; each miss then goes through LevelData to the display and on
 * to either a respawn or a GAME_OVER event, whose text a listener collects. The other cases need
 * no more than a bare LevelData and call it directly.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "enemies/Enemy.h"
#include "flow/EventManager.h"
#include "level/LevelData.h"
#include "platform/ui/Image.h"
#include "player/PlayerControl.h"
#include "player/PlayerLives.h"
#include "support/FlowScene.h"
#include "support/SceneFixture.h"
#include "ui/PlayerLivesUI.h"

namespace {

// Keeps the text of each GAME_OVER event, so that a case can check how many came as well as what
// they said.
struct GameOvers {
    std::vector<std::string> texts;
    void Take(const std::string& text) { texts.push_back(text); }
};

class LevelDataTest : public SceneFixture {
  protected:
    // The level data beside the game flow, the player root with its respawn, and the lives
    // display with one cross per life.
    LevelData* MakeLevel(int lives) {
        flow.Build(*scene);
        // Lives, crosses and the player's position are all in place before these components wake,
        // so their start-up code sees the finished setup.
        scene->SuspendLifecycle();
        LevelData* level = Make("LevelData")->AddComponent<LevelData>();
        level->lives = lives;
        GameObject* hud = Make("Lives");
        livesUi = hud->AddComponent<PlayerLivesUI>();
        livesUi->totalLivesAtStart = lives;
        // lifeCross and vfxs are filled in step: index i of both belongs to the same life.
        for (int i = 0; i < lives; ++i) {
            GameObject* cross = Make("Cross", &hud->GetTransform());
            livesUi->lifeCross.emplace_back(cross->AddComponent<Image>());
            GameObject* vfx = Make("Vfx", &hud->GetTransform());
            vfx->SetActive(false);
            livesUi->vfxs.emplace_back(vfx);
        }
        GameObject* player = Make("Player");
        // The position is set before the player's components are added, and it is the place a
        // respawn has to bring the root back to.
        player->GetTransform().SetPosition(kRest);
        root = &player->GetTransform();
        player->AddComponent<PlayerControl>();
        respawn = player->AddComponent<PlayerLives>();
        scene->ResumeLifecycle();
        Step();
        // Listening starts after the Step, so events raised during start-up are not counted.
        gameOver = EventManager::TextListener(&overs, &GameOvers::Take);
        EventManager::StartListening(EVENT_TYPE::GAME_OVER, gameOver);
        return level;
    }

    static constexpr glm::vec3 kRest{-0.35f, 0.1f, -0.1f};
    FlowScene flow;
    Transform* root = nullptr;
    PlayerLives* respawn = nullptr;
    PlayerLivesUI* livesUi = nullptr;
    // The listener below points at this object. Members are destroyed in reverse order, so overs
    // outlives gameOver.
    GameOvers overs;
    EventManager::TextListener gameOver;
};

TEST_F(LevelDataTest, EachMissTakesALifeAndTheLastOneEndsTheGame) {
    struct Case {
        int lives;
    };
    // Three lives show misses with a respawn before the final one; with a single life the first
    // miss is already the last.
    for (const Case c : {Case{3}, Case{1}}) {
        SCOPED_TRACE(c.lives);
        scene = std::make_unique<Scene>("Test");
        Scene::SetActive(scene.get());
        // overs belongs to the fixture and not to the scene, so the texts of the previous round
        // would otherwise be counted again.
        overs.texts.clear();
        LevelData* level = MakeLevel(c.lives);
        for (int miss = 1; miss <= c.lives; ++miss) {
            SCOPED_TRACE(miss);
            const glm::vec3 struck{1.0f, 2.0f, 3.0f};  // where the spent throw left the root
            // Moving the root away from kRest before each miss makes the outcome visible: a
            // respawn brings it back, the last miss leaves it here. With three lives, misses 1 and
            // 2 return it and miss 3 does not.
            root->SetPosition(struck);
            level->Missed_ReduceLife();
            const bool last = miss == c.lives;
            EXPECT_EQ(level->lives, c.lives - miss);
            EXPECT_EQ(livesUi->currentLifeIndex, miss) << "one cross per lost life";
            EXPECT_EQ(overs.texts.size(), last ? 1u : 0u);
            EXPECT_EQ(root->Position(), last ? struck : kRest) << "a respawn unless it ends";
        }
        ASSERT_EQ(overs.texts.size(), 1u);
        EXPECT_EQ(overs.texts[0], "MISSED TOO MANY");
    }
}

TEST_F(LevelDataTest, TheColourPoolGivesEachColourOnceThenWhiteWithAnError) {
    LevelData* level = Make("LevelData")->AddComponent<LevelData>();
    const std::vector<Color> pool = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    level->availableEnemyColors = pool;
    std::vector<Color> drawn;
    for (size_t i = 0; i < pool.size(); ++i) {
        drawn.push_back(level->GetRandomEnemyColor());
        // A drawn colour leaves the pool, so four colours shrink to 3, 2, 1 and then 0.
        EXPECT_EQ(level->availableEnemyColors.size(), pool.size() - i - 1);
    }
    for (const Color& c : pool) {
        // The draw order is random, so the case counts each colour instead of comparing sequences.
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), c), 1);
    }
    Log::SetEcho(false);
    // The pool is empty by now, so this fifth draw has to fall back to white.
    EXPECT_EQ(level->GetRandomEnemyColor(), Color::White());
    Log::SetEcho(true);
    // A single line also shows that the four draws before it logged nothing.
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::ERROR);
    EXPECT_TRUE(LogHas("scene \"Test\""));
}

TEST_F(LevelDataTest, TheStairDirectionFlipsBackAndForth) {
    LevelData* level = Make("LevelData")->AddComponent<LevelData>();
    EXPECT_EQ(level->targetStairDirection, STAIR_DIR::RIGHT);
    level->UpdateStairDir();
    EXPECT_EQ(level->targetStairDirection, STAIR_DIR::LEFT);
    level->UpdateStairDir();
    EXPECT_EQ(level->targetStairDirection, STAIR_DIR::RIGHT);
}

TEST_F(LevelDataTest, AddPositionsCopiesTheFacingsAsTheyAreThen) {
    LevelData* level = Make("LevelData")->AddComponent<LevelData>();
    Transform* a = &Make("A")->GetTransform();
    Transform* b = &Make("B")->GetTransform();
    level->AddPositions(a, b, a, true);
    level->enemyRotLeft = {0, 45, 0};
    // With false the facing comes from enemyRotLeft, which has just been changed, so this entry
    // must hold 45 degrees.
    level->AddPositions(b, a, b, false);
    // A change after the calls must not reach the stored entries: the first keeps its 270 degrees.
    level->enemyRotRight = {1, 2, 3};
    ASSERT_EQ(level->enemyRotations.size(), 2u);
    EXPECT_EQ(level->enemyRotations[0], glm::vec3(0, 270, 0));
    EXPECT_EQ(level->enemyRotations[1], glm::vec3(0, 45, 0));
    EXPECT_EQ(level->enemyPositionsStart[1].Get(), b);
    EXPECT_EQ(level->enemyPositions[1].Get(), a);
    EXPECT_EQ(level->knifePositions[1].Get(), b);
}

TEST_F(LevelDataTest, CheckNamesAPoolSmallerThanTheOrdinaryEnemies) {
    // Builds a template in code and sets the two fields that decide whether an enemy is ordinary:
    // its shots to kill and its boss mark.
    const auto enemy = [](const char* name, int shots, bool boss) {
        auto made = std::make_shared<ObjectTemplate>(name);
        auto* e = made->Holder().CreateObject(name)->AddComponent<Enemy>();
        e->shotsToKill = shots;
        e->isBoss = boss;
        return Asset<ObjectTemplate>{name, made};
    };
    LevelData* level = Make("LevelData")->AddComponent<LevelData>();
    // Two ordinary enemies; a boss by its shots and one marked as a boss draw no colour.
    level->prefabEnemies = {enemy("A", 1, false), enemy("Boss", 3, false), enemy("B", 1, false),
                            enemy("Crowned", 1, true)};
    // One colour for two ordinary enemies leaves the pool one short. If the two bosses were
    // counted, the message would speak of four.
    level->availableEnemyColors = {Color::White()};
    std::vector<std::string> problems;
    level->CheckContent(problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("1 colour(s) for 2 ordinary enemies"), std::string::npos)
        << problems[0];

    // The second colour makes the pool just large enough, so the one problem left must come from
    // the template without an Enemy.
    level->availableEnemyColors.push_back(Color::Black());
    auto plain = std::make_shared<ObjectTemplate>("Rock");
    plain->Holder().CreateObject("Rock");
    // This is the fifth entry, so the message has to name index 4.
    level->prefabEnemies.push_back({"Rock", plain});
    problems.clear();
    level->CheckContent(problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("prefabEnemies[4]"), std::string::npos) << problems[0];
}

}  // namespace
