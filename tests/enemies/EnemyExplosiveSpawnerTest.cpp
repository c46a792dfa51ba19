/*
 * Checks when a bomb thrower makes its bombs: one as soon as it starts, then one per interval
 * until something stops it. A start can come from the TAPPED_START event or from the enemy's
 * arrival during active play, and whichever comes first must win. The tests advance time in steps
 * that end just before or after an interval and compare the length of the spawner's explosives
 * list.
 */
#include "enemies/EnemyExplosiveSpawner.h"

#include "enemies/EnemyScene.h"
#include "flow/EventManager.h"
#include "player/PlayerCollider.h"

namespace {

class EnemyExplosiveSpawnerTest : public EnemyScene {
  protected:
    void SetUp() override {
        // The base fixture goes first, because SpawnEnemy uses its level and its spawn and stand
        // points.
        EnemyScene::SetUp();
        thrower = SpawnEnemy("enemies/BombThrower");
        spawner = thrower->GetComponent<EnemyExplosiveSpawner>();
        // Fixes the interval in place of the template's value; the times stepped in the tests are
        // worked out from these 3 seconds.
        spawner->spawnInterval = 3.0f;
    }
    size_t Made() const { return spawner->explosives.size(); }

    Enemy* thrower = nullptr;
    EnemyExplosiveSpawner* spawner = nullptr;
};

enum class Stop { CLEAR, GAME_OVER, DEATH };
struct StopCase {
    const char* name;
    Stop stop;
};
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}
class SpawnStopTest : public EnemyExplosiveSpawnerTest,
                      public ::testing::WithParamInterface<StopCase> {};

TEST_P(SpawnStopTest, OneBombAtTheStartAndOneEveryIntervalUntilTheLevelOrTheEnemyEnds) {
    EXPECT_EQ(Made(), 0u) << "nothing before play starts";
    EventManager::TriggerEvent(EVENT_TYPE::TAPPED_START);
    EXPECT_EQ(Made(), 1u);
    EXPECT_EQ(spawner->explosive.Get(), spawner->explosives.back().Get());
    EXPECT_EQ(spawner->explosive->GetTransform().Position(), spawner->spawnPos->Position());
    StepSeconds(2.95f);
    EXPECT_EQ(Made(), 1u);
    // Now 3.05 s after the start, just past the first interval; the next step ends at 6.05 s, just
    // past the second.
    StepSeconds(0.1f);
    EXPECT_EQ(Made(), 2u);
    StepSeconds(3.0f);
    EXPECT_EQ(Made(), 3u);

    switch (GetParam().stop) {
        case Stop::CLEAR:
            EventManager::TriggerEvent(EVENT_TYPE::LEVEL_CLEAR);
            break;
        case Stop::GAME_OVER:
            EventManager::TriggerEvent_String(EVENT_TYPE::GAME_OVER, "MISSED TOO MANY");
            break;
        case Stop::DEATH:
            PlayerCollider::OnEnemyHitRagdoll.Raise(false);
            break;
    }
    // Runs from 6.05 s to 13.05 s, so a routine still alive would have added bombs at 9 s and 12
    // s.
    StepSeconds(7.0f);
    if (GetParam().stop == Stop::DEATH) {
        // Every bomb it made is gone with it, and so is the spawner; the enemy stays.
        EXPECT_EQ(thrower->GetComponent<EnemyExplosiveSpawner>(), nullptr);
        int shown = 0;
        // The spawner is destroyed by now, so its list must not be read; the bombs are looked up
        // by tag instead, and only active ones count.
        for (GameObject* bomb : scene->FindAllWithTag("ExplosiveTarget")) {
            shown += bomb->ActiveInHierarchy() ? 1 : 0;
        }
        EXPECT_EQ(shown, 0);
    } else {
        EXPECT_EQ(Made(), 3u);
        // A stopped spawner stays stopped.
        spawner->StartSpawn();
        // Longer than one interval, so even a restart that skipped the immediate bomb would show.
        StepSeconds(4.0f);
        EXPECT_EQ(Made(), 3u);
    }
}

INSTANTIATE_TEST_SUITE_P(Stops, SpawnStopTest,
                         ::testing::Values(StopCase{"Clear", Stop::CLEAR},
                                           StopCase{"GameOver", Stop::GAME_OVER},
                                           StopCase{"Death", Stop::DEATH}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyExplosiveSpawnerTest, ArrivingAfterTheStartDoesNotStartASecondRoutine) {
    EventManager::TriggerEvent(EVENT_TYPE::TAPPED_START);
    ASSERT_EQ(flow.state->gameState, GAME_STATE::GAME_ACTIVE);
    EXPECT_EQ(Made(), 1u);
    thrower->speed = 4.0f;
    WalkIn(*thrower);  // in a second: arrival calls StartSpawn while GAME_ACTIVE
    EXPECT_EQ(Made(), 1u);
    // About 4.05 s after the tap, so only the 3 s bomb has been added. A second routine begun on
    // arrival would already have raised the count.
    StepSeconds(3.05f);
    EXPECT_EQ(Made(), 2u);
    StepSeconds(3.0f);
    EXPECT_EQ(Made(), 3u);
    EventManager::TriggerEvent(EVENT_TYPE::TAPPED_START);
    EXPECT_EQ(Made(), 3u) << "only the first start counts";
    StepSeconds(3.0f);
    EXPECT_EQ(Made(), 4u) << "and a later one does not stop it either";
}

TEST_F(EnemyExplosiveSpawnerTest, AThrowerBroughtInDuringPlayStartsOnArrival) {
    EXPECT_EQ(Made(), 0u);
    // Sets the state without raising TAPPED_START, which leaves arrival as the only thing that can
    // start the spawner.
    flow.state->gameState = GAME_STATE::GAME_ACTIVE;
    WalkIn(*thrower);
    EXPECT_EQ(Made(), 1u);
}

}  // namespace
