// The human-paced bot's hand, on a small spin of its own: it taps to jump and presses to aim no
// sooner than a reaction after it could see why, lets go with the slowed blade on the target,
// holds a blade seen past the target round or gives up as its skill says, and repeats exactly
// from a seed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bot/BotAim.h"
#include "bot/HumanHand.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A blade that rests until a tap's release, then spins at `fastRate` until a press slows it to
// `slowRate`; a release while slowed throws it. The target stands from `readyAt`, its throw
// angle `wanted`.
struct SpinWorld {
    float readyAt = 0.5f;
    float wanted = 60.0f;
    float fastRate = 300.0f;
    float slowRate = 50.0f;

    float time = 0.0f;
    bool spinning = false;
    bool slowed = false;
    bool thrown = false;
    float angle = 0.0f;
    float spinStart = -1.0f;
    float thrownAngle = 0.0f;
    // When each press came, and what it answered.
    std::vector<float> presses;
    std::vector<float> prompts;

    HumanView View() const {
        HumanView view;
        view.time = time;
        view.resting = !spinning && !thrown;
        view.spinning = spinning;
        view.targetReady = time >= readyAt;
        view.aimable = true;
        view.angle = BotAim::Wrap180(angle);
        view.turnRate = spinning ? (slowed ? slowRate : fastRate) : 0.0f;
        view.wanted = wanted;
        return view;
    }

    // Plays until the throw (or `seconds`), the hand acting on each frame's view; the act takes
    // effect in the next frame, as the game reads the pointer.
    void Play(HumanHand& hand, float seconds = 20.0f) {
        while (!thrown && time < seconds) {
            const HumanHand::Act act = hand.Decide(View());
            if (act == HumanHand::Act::PRESS) {
                presses.push_back(time);
                prompts.push_back(hand.PromptTime());
            }
            time += kFrame;
            if (act == HumanHand::Act::PRESS && spinning) {
                slowed = true;
            } else if (act == HumanHand::Act::RELEASE && !spinning) {
                spinning = true;
                spinStart = time;
            } else if (act == HumanHand::Act::RELEASE && slowed) {
                thrown = true;
                thrownAngle = BotAim::Wrap180(angle);
                spinning = false;
            }
            if (spinning) {
                angle += (slowed ? slowRate : fastRate) * kFrame;
            }
        }
    }
};

HumanSkill SkillNamed(const char* name) {
    HumanSkill skill;
    EXPECT_TRUE(HumanSkill::Parse(name, skill)) << name;
    return skill;
}

TEST(HumanHandTest, PressesComeNoSoonerThanAReactionAfterWhatTheyAnswer) {
    for (const char* name : {"human:newcomer", "human:practised"}) {
        const HumanSkill skill = SkillNamed(name);
        for (uint64_t seed = 0; seed < 100; ++seed) {
            HumanHand hand(skill, seed);
            SpinWorld world;
            world.wanted = 200.0f;  // far round: the aiming press comes while still ahead
            world.Play(hand);
            ASSERT_EQ(world.presses.size(), 2u) << name << " seed " << seed;
            // The tap that jumps answers the standing target, the press that aims the spin.
            EXPECT_NEAR(world.prompts[0], world.readyAt, kFrame);
            EXPECT_GE(world.presses[0] - world.readyAt, skill.shortestReaction - 1e-4f);
            EXPECT_NEAR(world.prompts[1], world.spinStart, kFrame);
            EXPECT_GE(world.presses[1] - world.spinStart, skill.shortestReaction - 1e-4f)
                << name << " seed " << seed;
        }
    }
}

TEST(HumanHandTest, ReactionsScatterAboutAPersonsMeanWithASlowTail) {
    const HumanSkill skill = SkillNamed("human:newcomer");
    std::vector<float> reactions;
    for (uint64_t seed = 0; seed < 400; ++seed) {
        HumanHand hand(skill, seed);
        SpinWorld world;
        world.wanted = 200.0f;
        world.Play(hand);
        reactions.push_back(world.presses[1] - world.spinStart);
    }
    float sum = 0.0f;
    float slowest = 0.0f;
    for (const float each : reactions) {
        sum += each;
        slowest = std::max(slowest, each);
    }
    const float mean = sum / static_cast<float>(reactions.size());
    // The press is read in the frame after it is given: up to a frame more than the reaction.
    const float expected = skill.reactionMu + skill.reactionTau + 0.5f * kFrame;
    EXPECT_NEAR(mean, expected, 0.02f);
    EXPECT_GT(slowest, mean + 2.0f * skill.reactionTau);
}

TEST(HumanHandTest, TheSlowedBladeIsLetGoOnTheTargetWithinThePersonsScatter) {
    const HumanSkill skill = SkillNamed("human:practised");
    float sum = 0.0f;
    float squares = 0.0f;
    constexpr int kSeeds = 200;
    for (uint64_t seed = 0; seed < kSeeds; ++seed) {
        HumanHand hand(skill, seed);
        SpinWorld world;
        world.wanted = 150.0f;
        world.Play(hand);
        ASSERT_TRUE(world.thrown) << "seed " << seed;
        const float error = BotAim::Wrap180(world.thrownAngle - world.wanted);
        sum += error;
        squares += error * error;
    }
    const float mean = sum / kSeeds;
    const float spread = std::sqrt(squares / kSeeds - mean * mean);
    // Early by the bias, scattered by the moment and the line judged (and the odd bad throw),
    // as the skill's figures say at the slowed spin's speed.
    const float timing = skill.timingScatter * 50.0f;
    EXPECT_NEAR(mean, skill.timingBias * 50.0f, 1.0f);
    EXPECT_GT(spread, 0.5f * std::hypot(timing, skill.lineScatter));
    EXPECT_LT(spread, 2.5f * std::hypot(timing, skill.lineScatter));
}

TEST(HumanHandTest, ABladeSeenPastTheTargetIsHeldRoundOrLetGoAsTheSkillSays) {
    struct Case {
        float giveUpChance;
        bool reachesTarget;
    };
    for (const Case& each : {Case{0.0f, true}, Case{1.0f, false}}) {
        HumanSkill skill = SkillNamed("human:practised");
        skill.giveUpChance = each.giveUpChance;
        HumanHand hand(skill, 3);
        SpinWorld world;
        world.wanted = 20.0f;  // passed at the fast speed before any reaction
        world.Play(hand);
        ASSERT_TRUE(world.thrown);
        const float error = std::fabs(BotAim::Wrap180(world.thrownAngle - world.wanted));
        EXPECT_EQ(error < 10.0f, each.reachesTarget)
            << "give-up chance " << each.giveUpChance << ", thrown at " << world.thrownAngle;
    }
}

TEST(HumanHandTest, TheSameSeedPlaysTheSameAndAnotherSeedDifferently) {
    const HumanSkill skill = SkillNamed("human");
    auto play = [&](uint64_t seed) {
        HumanHand hand(skill, seed);
        SpinWorld world;
        world.Play(hand);
        std::vector<float> moments = world.presses;
        moments.push_back(world.thrownAngle);
        return moments;
    };
    EXPECT_EQ(play(7), play(7));
    EXPECT_NE(play(7), play(8));
}

TEST(HumanSkillTest, TheOptionNamesASkillAndANewcomerIsTheDefault) {
    struct Case {
        const char* text;
        bool known;
        const char* skill;
    };
    const Case cases[] = {
        {"human", true, "newcomer"},
        {"human:newcomer", true, "newcomer"},
        {"human:practised", true, "practised"},
        {"human:expert", false, ""},
        {"head", false, ""},
        {"human:", false, ""},
    };
    for (const Case& each : cases) {
        HumanSkill skill;
        EXPECT_EQ(HumanSkill::Parse(each.text, skill), each.known) << each.text;
        if (each.known) {
            EXPECT_EQ(skill.name, each.skill) << each.text;
        }
    }
}

}  // namespace
