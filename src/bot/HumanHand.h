#pragma once
// The hand and eye of the human-paced bot: from what a person sees each frame it decides when
// the finger goes down and comes up, as a person of a given skill would. It reacts to what it
// sees only after a reaction time, taps for a person's tap, presses to slow the spin once it
// sees the spin begin, then watches the slowed blade (with the eye's delay) and lets go when it
// judges the blade on the target, its judgement and timing scattered; now and then it
// misjudges badly, or gives up on a blade gone past the target. Every draw comes from the seed,
// so a run repeats exactly.
#include <cstdint>
#include <deque>
#include <random>

#include "bot/HumanSkill.h"

// What a person sees of the game in one frame.
struct HumanView {
    float time = 0.0f;         // seconds since the level began
    bool resting = false;      // the blade rests, ready to jump
    bool spinning = false;     // it jumps and spins
    bool targetReady = false;  // a target stands still
    bool aimable = false;      // and a throw can reach it from where the blade is
    float angle = 0.0f;        // the blade's spin angle (degrees)
    float turnRate = 0.0f;     // degrees a second, + when angles grow; 0 when not spinning
    float wanted = 0.0f;       // the spin angle whose throw meets the target
};

class HumanHand {
  public:
    enum class Act { NONE, PRESS, RELEASE };

    HumanHand(HumanSkill skill, uint64_t seed);

    // What the finger does after seeing `view`: views come once a frame, time growing.
    Act Decide(const HumanView& view);
    bool Down() const { return down_; }
    // Whether the release Decide just gave lets go of a slowed spin (a throw).
    bool Threw() const { return threw_; }
    // When what the last press answered was first seen (the standing target, or the spin's
    // start), and when that press came: the press never comes sooner than a reaction after.
    float PromptTime() const { return promptTime_; }
    float PressTime() const { return pressTime_; }
    const HumanSkill& Skill() const { return skill_; }
    // The seed its draws come from.
    uint64_t Seed() const { return seed_; }

  private:
    enum class Step { REST, TAPPING, JUMPED, WILL_PRESS, HOLDING, LETTING_GO, LANDING, THROWN };

    Act Rest(const HumanView& view);
    Act Hold(const HumanView& view);
    Act Press(const HumanView& view, Step next);
    Act Release(const HumanView& view, Step next);
    // The latest view at least the eye's delay old that shows the slowed spin; null if none.
    const HumanView* SlowedSpinSeen(float now) const;
    // A reaction time, as the skill's figures have them.
    float Reaction();
    float Uniform();
    float Normal();

    HumanSkill skill_;
    uint64_t seed_;
    std::mt19937_64 random_;
    std::deque<HumanView> views_;
    Step step_ = Step::REST;
    bool down_ = false;
    bool threw_ = false;
    float promptTime_ = -1.0f;
    float pressTime_ = -1.0f;
    // The moment the next scheduled act is due.
    float actAt_ = 0.0f;
    // The release's errors, drawn at the press: the line misjudged (degrees) and the moment
    // (seconds, + late).
    float lineError_ = 0.0f;
    float timingError_ = 0.0f;
    bool passChecked_ = false;
    float lastAhead_ = 360.0f;
    float lastTime_ = 0.0f;
};
