// The bot's throw log: each outcome the game raises ends the throw in flight with its flight
// time, outcomes with no throw in flight only count, and nothing is heard once it has stopped.
#include <gtest/gtest.h>

#include "bot/BotThrowLog.h"
#include "enemies/ExplosiveTarget.h"
#include "player/PlayerCollider.h"

namespace {

BotThrowLog::Throw ThrownAt(int frame) {
    BotThrowLog::Throw made;
    made.frame = frame;
    made.aim = "head";
    return made;
}

TEST(BotThrowLogTest, OutcomesEndTheThrowInFlightAndAreCounted) {
    BotThrowLog log;
    log.Start();
    log.SetFrame(10);
    log.Add(ThrownAt(10));
    log.SetFrame(14);
    PlayerCollider::OnEnemyHit.Raise(true);
    PlayerCollider::OnHitWall.Raise();  // nothing in flight: counted, no throw changed
    log.Add(ThrownAt(20));
    log.SetFrame(23);
    PlayerCollider::OnHitGoal.Raise(5);
    ExplosiveTarget::OnExplosiveDetonated.Raise();
    log.Stop();
    PlayerCollider::OnEnemyHit.Raise(false);  // after the level: not heard

    const Json entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]["outcome"], "headshot");
    EXPECT_EQ(entries[0]["flightFrames"], 4);
    EXPECT_EQ(entries[1]["outcome"], "goal x5");
    EXPECT_EQ(entries[1]["flightFrames"], 3);
    Json counts = Json::object();
    log.AddCounts(counts);
    EXPECT_EQ(counts["throws"], 2);
    EXPECT_EQ(counts["hits"], 1);
    EXPECT_EQ(counts["headshots"], 1);
    EXPECT_EQ(counts["bodyHits"], 0);
    EXPECT_EQ(counts["misses"], 1);
    EXPECT_EQ(counts["detonations"], 1);
    EXPECT_EQ(counts["goalMultiplier"], 5);
}

TEST(BotThrowLogTest, AThrowStillInFlightHasNoOutcome) {
    BotThrowLog log;
    log.Start();
    log.Add(ThrownAt(3));
    const Json entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0]["outcome"].is_null());
    EXPECT_TRUE(entries[0]["flightFrames"].is_null());
}

}  // namespace
