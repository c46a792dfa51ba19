#pragma once
// How a person plays, in figures: how soon they react to what they see, how their taps scatter
// about the moment they mean, how well they judge where the blade points, and how often they
// get it wrong. Two players: a newcomer on a first try and a practised player.
//
// Where the figures come from (measures any text on human performance gives):
// - Reaction to a light or a shape appearing (simple visual reaction time) averages 190-250 ms
//   in young adults (Welford, "Reaction Times", 1980; Luce, "Response Times", 1986); having to
//   work out which of two things to do adds about 100-150 ms (Hick 1952; Hyman 1953). Responses
//   faster than about 100 ms are anticipations, not reactions: no reaction here is shorter.
// - Reaction times are skewed to the slow side, a normal part plus an exponential tail (the
//   ex-Gaussian shape of Ratcliff 1979): mu and sigma below are the normal part, tau the tail.
// - Pressing to coincide with something one watches, or with a beat, scatters by 20-40 ms
//   (standard deviation) in practised people and about twice that in novices, and people tend to
//   press a little early, by 10-50 ms (the negative mean asynchrony of Repp's review of tapping,
//   2005; the timekeeper-and-motor-delay model of Wing and Kristofferson, 1973).
// - Seeing something and having the hand act on it takes at least about 100 ms of visual and
//   motor delay, which is why even a tracking hand lags what the eye last took in.
// - A deliberate tap on a touch screen keeps the finger down for about a tenth of a second.
// The rest are our estimates of this game, not published measures, and are marked so: how far
// a person misjudges the blade's line, how often they misjudge badly, how long they look before
// jumping and how often a player who sees the slowed blade already past the target gives up and
// lets go (which throws) instead of holding it round.
#include <string>
#include <string_view>

struct HumanSkill {
    std::string name;
    // Reaction to something seen (seconds): ex-Gaussian mu, sigma, tau.
    float reactionMu = 0.0f;
    float reactionSigma = 0.0f;
    float reactionTau = 0.0f;
    // The shortest reaction: anything sooner would be a guess, not a reaction.
    float shortestReaction = 0.1f;
    // The eye-to-hand delay of a hand that tracks the slowed blade (seconds).
    float seeingDelay = 0.1f;
    // Letting go to coincide with the blade reaching the target: the mean (negative: early) and
    // the scatter of the moment (seconds).
    float timingBias = 0.0f;
    float timingScatter = 0.0f;
    // How long a tap keeps the finger down (seconds): the mean and its scatter.
    float tapSeconds = 0.1f;
    float tapScatter = 0.02f;
    // Estimates. How far (degrees, standard deviation) the blade's line to the target is
    // misjudged; how often a throw is misjudged badly, and by how much then.
    float lineScatter = 0.0f;
    float badJudgementChance = 0.0f;
    float badJudgementScatter = 0.0f;
    // Estimates. Seconds spent looking at a standing target before tapping to jump (on top of
    // the reaction), and the chance of letting go at once when the slowed blade is seen already
    // past the target.
    float lookSeconds = 0.0f;
    float giveUpChance = 0.0f;
    // Aims at the head (the practised player's habit) rather than the body.
    bool aimsAtHead = false;

    static HumanSkill Newcomer();
    static HumanSkill Practised();
    // "human" (a newcomer), "human:newcomer" or "human:practised"; false for anything else.
    static bool Parse(std::string_view text, HumanSkill& skill);
};
