/*
 * Turns the game's static outcome events into counts and into an outcome for the throw in flight.
 * Start subscribes the handlers; each hit, miss or goal handler updates its figure and passes a
 * label to EndThrow, which closes the newest throw. AddCounts and Entries then read the result out
 * as Json. Neither Start nor Stop clears the figures, so they add up over the object's life.
 */
#include "bot/BotThrowLog.h"

#include <cmath>

#include "enemies/ExplosiveTarget.h"
#include "player/PlayerCollider.h"

namespace {
// Throws a level may take before the list of them has to grow (a clear takes about 20).
constexpr size_t kThrowsRoom = 128;
}  // namespace

BotThrowLog::~BotThrowLog() {
    // The events hold this object's address and can outlive it, so it must unsubscribe before it
    // goes.
    Stop();
}

void BotThrowLog::Start() {
    throws_.reserve(kThrowsRoom);
    // A second subscription could count each outcome twice.
    if (listening_) {
        return;
    }
    PlayerCollider::OnEnemyHit.Subscribe(this, &BotThrowLog::OnEnemyHit);
    PlayerCollider::OnHitWall.Subscribe(this, &BotThrowLog::OnMiss);
    PlayerCollider::OnHitWall_AfterExtraTarget.Subscribe(this, &BotThrowLog::OnFreeMiss);
    PlayerCollider::OnHitGoal.Subscribe(this, &BotThrowLog::OnGoal);
    ExplosiveTarget::OnExplosiveDetonated.Subscribe(this, &BotThrowLog::OnDetonated);
    listening_ = true;
}

void BotThrowLog::Stop() {
    if (!listening_) {
        return;
    }
    PlayerCollider::OnEnemyHit.Unsubscribe(this, &BotThrowLog::OnEnemyHit);
    PlayerCollider::OnHitWall.Unsubscribe(this, &BotThrowLog::OnMiss);
    PlayerCollider::OnHitWall_AfterExtraTarget.Unsubscribe(this, &BotThrowLog::OnFreeMiss);
    PlayerCollider::OnHitGoal.Unsubscribe(this, &BotThrowLog::OnGoal);
    ExplosiveTarget::OnExplosiveDetonated.Unsubscribe(this, &BotThrowLog::OnDetonated);
    listening_ = false;
}

void BotThrowLog::AddCounts(Json& out) const {
    out["throws"] = static_cast<int>(throws_.size());
    out["hits"] = headshots_ + bodyHits_;
    out["headshots"] = headshots_;
    out["bodyHits"] = bodyHits_;
    out["misses"] = misses_;
    out["freeMisses"] = freeMisses_;
    out["detonations"] = detonations_;
    out["goalMultiplier"] = goalMultiplier_;
}

Json BotThrowLog::Entries() const {
    Json log = Json::array();
    for (const Throw& each : throws_) {
        // No enemy (-1) is written as null, as are outcome and flight of an unfinished throw;
        // angles keep one decimal (12.34 gives 12.3), the depth gap two.
        log.push_back({{"frame", each.frame},
                       {"aim", each.aim},
                       {"enemy", each.enemy >= 0 ? Json(each.enemy) : Json()},
                       {"angle", std::round(each.angle * 10.0f) / 10.0f},
                       {"wanted", std::round(each.wanted * 10.0f) / 10.0f},
                       {"depthGap", std::round(each.depthGap * 100.0f) / 100.0f},
                       {"outcome", each.outcome.empty() ? Json() : Json(each.outcome)},
                       {"flightFrames", each.outcome.empty() ? Json() : Json(each.flightFrames)}});
    }
    return log;
}

void BotThrowLog::EndThrow(const std::string& outcome) {
    // The first outcome stands: a body hit followed by a wall hit stays "body", though the miss is
    // still counted.
    if (!throws_.empty() && throws_.back().outcome.empty()) {
        throws_.back().outcome = outcome;
        // The release is read in the frame after it was given (frame_ + 1 is running now).
        throws_.back().flightFrames = frame_ - throws_.back().frame;
    }
}

void BotThrowLog::OnEnemyHit(bool isHeadshot) {
    (isHeadshot ? headshots_ : bodyHits_) += 1;
    EndThrow(isHeadshot ? "headshot" : "body");
}

void BotThrowLog::OnMiss() {
    ++misses_;
    EndThrow("miss");
}

void BotThrowLog::OnFreeMiss() {
    ++freeMisses_;
    EndThrow("target, then out");
}

void BotThrowLog::OnGoal(int multiplier) {
    // Holds the latest goal's multiplier, not a sum.
    goalMultiplier_ = multiplier;
    EndThrow("goal x" + std::to_string(multiplier));
}

void BotThrowLog::OnDetonated() {
    // Leaves the throw open, for a later event to end.
    ++detonations_;
}
