// The bot's eye on its target: how long it has stood, how it walks, and where a bouncing jumper
// will be, read from the period its height repeats with.
#include <gtest/gtest.h>

#include <cmath>

#include "bot/BotSight.h"
#include "bot/BotTargetWatch.h"
#include "platform/core/Time.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

BotTarget EnemyAt(int number, glm::vec3 feet) {
    BotTarget target;
    target.valid = true;
    target.kind = "body";
    target.enemy = number;
    target.anchor = feet;
    return target;
}

class BotTargetWatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        Time::BeginFrame(kFrame);
        watch.Reserve();
    }
    void TearDown() override { Time::Reset(); }

    BotTargetWatch watch;
};

TEST_F(BotTargetWatchTest, StillFramesCountWhileTheSameTargetStandsAndRestartOtherwise) {
    for (int i = 0; i < 5; ++i) {
        watch.Watch(EnemyAt(0, {1.0f, 0.5f, 0.0f}), kFrame);
    }
    EXPECT_EQ(watch.StillFrames(), 4);  // the first sight is no standing yet
    // A bounce in place is still standing; a step across is not.
    watch.Watch(EnemyAt(0, {1.0f, 0.7f, 0.0f}), kFrame);
    EXPECT_EQ(watch.StillFrames(), 5);
    watch.Watch(EnemyAt(0, {1.01f, 0.7f, 0.0f}), kFrame);
    EXPECT_EQ(watch.StillFrames(), 0);
    watch.Watch(EnemyAt(0, {1.01f, 0.7f, 0.0f}), kFrame);
    EXPECT_EQ(watch.StillFrames(), 1);
    // The next enemy, where the last one stood, is a new target.
    watch.Watch(EnemyAt(1, {1.01f, 0.7f, 0.0f}), kFrame);
    EXPECT_EQ(watch.StillFrames(), 0);
    watch.Watch(BotTarget{}, kFrame);
    EXPECT_EQ(watch.StillFrames(), 0);
}

TEST_F(BotTargetWatchTest, AWalkingTargetDriftsAtItsSpeed) {
    for (int i = 0; i < 10; ++i) {
        watch.Watch(EnemyAt(0, {0.01f * static_cast<float>(i), 0.5f, 0.0f}), kFrame);
    }
    const glm::vec3 drift = watch.Drift(0.5f);
    EXPECT_NEAR(drift.x, 0.01f / kFrame * 0.5f, 1e-3f);
    EXPECT_NEAR(drift.y, 0.0f, 1e-5f);
}

TEST_F(BotTargetWatchTest, ABouncingTargetIsLedToWhereItsBounceCarriesIt) {
    constexpr int kPeriod = 40;
    const auto height = [](int frame) {
        return 0.5f + 0.3f * std::sin(2.0f * 3.14159265f * static_cast<float>(frame) / kPeriod);
    };
    constexpr int kSeen = 130;
    for (int i = 0; i < kSeen; ++i) {
        watch.Watch(EnemyAt(0, {1.0f, height(i), 0.0f}), kFrame);
    }
    for (const int ahead : {5, 12, 25}) {
        const float expected = height(kSeen - 1 + ahead) - height(kSeen - 1);
        EXPECT_NEAR(watch.Drift(ahead * kFrame).y, expected, 1e-3f) << ahead << " frames ahead";
    }
    // Seen again as another enemy, the history is gone: no bounce to lead.
    watch.Watch(EnemyAt(1, {1.0f, height(kSeen), 0.0f}), kFrame);
    EXPECT_NEAR(watch.Drift(12 * kFrame).y, 0.0f, 1e-6f);
}

}  // namespace
