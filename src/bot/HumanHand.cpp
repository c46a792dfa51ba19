#include "bot/HumanHand.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "bot/BotAim.h"

namespace {
// Views kept: a second at 60 frames, far more than the eye's delay.
constexpr size_t kViewsKept = 60;
// A jump the game did not start within this long after the tap is given up for another.
constexpr float kJumpWait = 1.0f;
// Mixed into the run's seed so the hand's draws are its own.
constexpr uint64_t kHandStream = 0x68756d616e68616eULL;
}  // namespace

HumanHand::HumanHand(HumanSkill skill, uint64_t seed)
    : skill_(std::move(skill)), seed_(seed), random_(seed ^ kHandStream) {}

HumanHand::Act HumanHand::Decide(const HumanView& view) {
    threw_ = false;
    views_.push_back(view);
    if (views_.size() > kViewsKept) {
        views_.pop_front();
    }
    Act act = Act::NONE;
    switch (step_) {
        case Step::REST:
            act = Rest(view);
            break;
        case Step::TAPPING:
            if (view.time >= actAt_) {
                act = Release(view, Step::JUMPED);
                actAt_ = view.time + kJumpWait;
            }
            break;
        case Step::JUMPED:
            if (view.spinning) {
                // The spin is seen beginning: the press that slows it follows a reaction later.
                promptTime_ = view.time;
                step_ = view.aimable ? Step::WILL_PRESS : Step::LANDING;
                actAt_ = view.time + Reaction();
            } else if (view.time >= actAt_) {
                step_ = Step::REST;
            }
            break;
        case Step::WILL_PRESS:
            if (!view.spinning) {
                step_ = Step::REST;
            } else if (view.time >= actAt_) {
                act = Press(view, Step::HOLDING);
            }
            break;
        case Step::HOLDING:
            act = Hold(view);
            break;
        case Step::LETTING_GO:
            if (view.time >= actAt_ || !view.spinning) {
                act = Release(view, Step::THROWN);
            }
            break;
        case Step::LANDING:
        case Step::THROWN:
            if (view.resting) {
                step_ = Step::REST;
                promptTime_ = -1.0f;
            }
            break;
    }
    lastTime_ = view.time;
    return act;
}

HumanHand::Act HumanHand::Rest(const HumanView& view) {
    if (view.spinning) {
        step_ = Step::JUMPED;  // a spin begun by something else (the start of the level)
        return Act::NONE;
    }
    if (!view.resting || !view.targetReady) {
        promptTime_ = -1.0f;
        return Act::NONE;
    }
    if (promptTime_ < 0.0f) {
        // The target is seen standing: after a reaction and a look, the tap that jumps.
        promptTime_ = view.time;
        actAt_ = view.time + Reaction() + skill_.lookSeconds * (0.5f + Uniform());
    }
    if (view.time < actAt_) {
        return Act::NONE;
    }
    const float tap = std::clamp(skill_.tapSeconds + skill_.tapScatter * Normal(), 0.05f, 0.25f);
    const Act act = Press(view, Step::TAPPING);
    actAt_ = view.time + tap;
    return act;
}

HumanHand::Act HumanHand::Hold(const HumanView& view) {
    if (!view.spinning) {
        return Release(view, Step::REST);  // it landed (or the level ended) under the finger
    }
    const HumanView* seen = SlowedSpinSeen(view.time);
    if (seen == nullptr || seen->turnRate == 0.0f) {
        return Act::NONE;
    }
    // Where the blade is now, as the eye last saw it carried on at its speed, and where the
    // hand means to let go: the target as judged, shifted by how early or late the hand is.
    const float rate = seen->turnRate;
    const float angle = seen->angle + rate * (view.time - seen->time);
    const float aimed = seen->wanted + lineError_ + rate * timingError_;
    const float ahead = BotAim::AngleAhead(angle, aimed, rate);
    if (!passChecked_) {
        passChecked_ = true;
        lastAhead_ = ahead;
        // Already past: hold it round the whole slow turn, or give up and let go.
        if (ahead > 180.0f && Uniform() < skill_.giveUpChance) {
            step_ = Step::LETTING_GO;
            actAt_ = view.time + Reaction();
        }
        return Act::NONE;
    }
    const float frameTurn = std::fabs(rate) * std::max(view.time - lastTime_, 0.0f);
    const bool crossed = ahead > lastAhead_ + 180.0f;
    lastAhead_ = ahead;
    if (ahead <= 0.5f * frameTurn || crossed) {
        return Release(view, Step::THROWN);
    }
    return Act::NONE;
}

HumanHand::Act HumanHand::Press(const HumanView& view, Step next) {
    down_ = true;
    pressTime_ = view.time;
    step_ = next;
    if (next == Step::HOLDING) {
        const bool bad = Uniform() < skill_.badJudgementChance;
        lineError_ = (bad ? skill_.badJudgementScatter : skill_.lineScatter) * Normal();
        timingError_ = skill_.timingBias + skill_.timingScatter * Normal();
        passChecked_ = false;
        lastAhead_ = 360.0f;
    }
    return Act::PRESS;
}

HumanHand::Act HumanHand::Release(const HumanView& view, Step next) {
    threw_ = view.spinning && (step_ == Step::HOLDING || step_ == Step::LETTING_GO);
    down_ = false;
    step_ = next;
    return Act::RELEASE;
}

const HumanView* HumanHand::SlowedSpinSeen(float now) const {
    for (auto each = views_.rbegin(); each != views_.rend(); ++each) {
        if (each->time <= pressTime_) {
            return nullptr;  // the slowed spin is not yet in sight
        }
        // One frame after the press the spin has slowed; the eye sees it a delay later.
        if (each->time <= now - skill_.seeingDelay && (each + 1) != views_.rend() &&
            (each + 1)->time > pressTime_) {
            return &*each;
        }
    }
    return nullptr;
}

float HumanHand::Reaction() {
    const float tail = -skill_.reactionTau * std::log(std::max(1.0f - Uniform(), 1e-6f));
    const float time = skill_.reactionMu + skill_.reactionSigma * Normal() + tail;
    return std::max(time, skill_.shortestReaction);
}

float HumanHand::Uniform() {
    // The top 24 bits: the same numbers from a seed on every machine and library.
    return static_cast<float>(random_() >> 40) / static_cast<float>(1 << 24);
}

float HumanHand::Normal() {
    // Box and Muller's pairing of two uniform draws.
    const float u = std::max(Uniform(), 1e-7f);
    const float v = Uniform();
    return std::sqrt(-2.0f * std::log(u)) * std::cos(6.2831853f * v);
}
