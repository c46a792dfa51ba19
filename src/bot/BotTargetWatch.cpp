#include "bot/BotTargetWatch.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "bot/BotSight.h"
#include "platform/core/Time.h"

namespace {
// A target moving less than this across the screen in a frame counts as standing.
constexpr float kStillDistance = 0.004f;
// How much of a target's height the bot keeps in mind (frames), the least rise and fall it
// takes for a bounce, and the quickest bounce it looks for (frames).
constexpr size_t kHeightHistory = 180;
constexpr float kBounceHeight = 0.02f;
constexpr int kShortestBounce = 10;
}  // namespace

void BotTargetWatch::Reserve() {
    heightHistory_.reserve(kHeightHistory);
}

void BotTargetWatch::Watch(const BotTarget& target, float dt) {
    if (target.valid && !target.isAngle) {
        const bool sameTarget = target.kind == lastTargetKind_ && target.enemy == lastEnemy_;
        // Led by how the enemy moves as a whole (a walk, a bounce), not by the sway of its pose.
        const glm::vec3 walked = target.anchor - lastAnchor_;
        const glm::vec3 velocity = sameTarget ? walked / dt : glm::vec3(0.0f);
        targetVelocity_ = velocity;
        if (!sameTarget) {
            heightHistory_.clear();
        }
        if (heightHistory_.size() >= kHeightHistory) {
            heightHistory_.erase(heightHistory_.begin());
        }
        heightHistory_.push_back(target.anchor.y);
        const float across = glm::length(glm::vec2(walked.x, walked.z));
        stillFrames_ = sameTarget && across < kStillDistance ? stillFrames_ + 1 : 0;
        lastAnchor_ = target.anchor;
    } else {
        stillFrames_ = target.valid ? stillFrames_ + 1 : 0;
        targetVelocity_ = glm::vec3(0.0f);
        heightHistory_.clear();
    }
    lastTargetKind_ = target.valid ? target.kind : std::string();
    lastEnemy_ = target.enemy;
}

glm::vec3 BotTargetWatch::Drift(float seconds) const {
    glm::vec3 drift = targetVelocity_ * seconds;
    // A jumper bounces in place with a period of its own: where it will be is where it was
    // that much time before, less one period. The period is the lag at which the history of its
    // height repeats best.
    const int count = static_cast<int>(heightHistory_.size());
    const float frame = Time::DeltaTime() > 0.0f ? Time::DeltaTime() : 1.0f / 60.0f;
    float low = 0.0f;
    float high = 0.0f;
    for (int i = 0; i < count; ++i) {
        low = i == 0 ? heightHistory_[i] : std::min(low, heightHistory_[i]);
        high = i == 0 ? heightHistory_[i] : std::max(high, heightHistory_[i]);
    }
    if (high - low < kBounceHeight) {
        return drift;
    }
    const int ahead = static_cast<int>(std::lround(seconds / frame));
    int bestLag = 0;
    float bestError = 0.0f;
    for (int lag = std::max(ahead + 1, kShortestBounce); lag <= count / 2; ++lag) {
        float error = 0.0f;
        for (int i = count - lag; i < count; ++i) {
            error += std::fabs(heightHistory_[i] - heightHistory_[i - lag]);
        }
        error /= static_cast<float>(lag);
        if (bestLag == 0 || error < bestError) {
            bestLag = lag;
            bestError = error;
        }
    }
    if (bestLag > 0 && bestError < 0.1f * (high - low)) {
        drift.y = heightHistory_[count - 1 - bestLag + ahead] - heightHistory_[count - 1];
    }
    return drift;
}
