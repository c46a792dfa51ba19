#include "bot/HumanSkill.h"

HumanSkill HumanSkill::Newcomer() {
    HumanSkill skill;
    skill.name = "newcomer";
    // Still working out what the screen wants: a reaction nearer a two-way choice (mean 330 ms)
    // with a long slow tail.
    skill.reactionMu = 0.23f;
    skill.reactionSigma = 0.04f;
    skill.reactionTau = 0.10f;
    skill.timingBias = -0.02f;
    skill.timingScatter = 0.07f;
    skill.lineScatter = 3.0f;
    skill.badJudgementChance = 0.08f;
    skill.badJudgementScatter = 12.0f;
    skill.lookSeconds = 0.8f;
    skill.giveUpChance = 0.5f;
    skill.aimsAtHead = false;
    return skill;
}

HumanSkill HumanSkill::Practised() {
    HumanSkill skill;
    skill.name = "practised";
    // Waiting for a spin it started itself: a prepared simple reaction (mean 220 ms).
    skill.reactionMu = 0.18f;
    skill.reactionSigma = 0.025f;
    skill.reactionTau = 0.04f;
    skill.timingBias = -0.02f;
    skill.timingScatter = 0.03f;
    skill.lineScatter = 1.5f;
    skill.badJudgementChance = 0.02f;
    skill.badJudgementScatter = 8.0f;
    skill.lookSeconds = 0.2f;
    skill.giveUpChance = 0.1f;
    skill.aimsAtHead = true;
    return skill;
}

bool HumanSkill::Parse(std::string_view text, HumanSkill& skill) {
    if (text == "human" || text == "human:newcomer") {
        skill = Newcomer();
        return true;
    }
    if (text == "human:practised") {
        skill = Practised();
        return true;
    }
    return false;
}
