/*
 * Maps each step to a stored counter and compares it with a small limit. Learnt and Count share
 * Done and TimesToLearn, so writing stops exactly when a step becomes learnt.
 */
#include "ui/TutorialProgress.h"

#include <algorithm>
#include <initializer_list>

#include "platform/io/SettingsStore.h"

namespace {
// A few times for the two gestures of every throw; the goal throw is explained once.
constexpr int kGestureRepeats = 3;
constexpr int kGoalRepeats = 1;
}  // namespace

std::string_view TutorialProgress::KeyOf(TUTORIAL_TYPE step) {
    switch (step) {
        case TUTORIAL_TYPE::ONE:
            return kKeySpins;
        case TUTORIAL_TYPE::TWO:
            return kKeyThrows;
        default:
            return kKeyGoalThrows;
    }
}

int TutorialProgress::TimesToLearn(TUTORIAL_TYPE step) {
    return step == TUTORIAL_TYPE::THREE ? kGoalRepeats : kGestureRepeats;
}

int TutorialProgress::Done(TUTORIAL_TYPE step) {
    return std::max(0, SettingsStore::GetInt(KeyOf(step)));
}

bool TutorialProgress::Learnt(TUTORIAL_TYPE step) {
    return Done(step) >= TimesToLearn(step);
}

void TutorialProgress::Count(TUTORIAL_TYPE step) {
    const int done = Done(step);
    // For TWO, a stored 2 becomes 3 and the step is learnt; a stored 3 is left alone.
    if (done < TimesToLearn(step)) {
        SettingsStore::SetInt(KeyOf(step), done + 1);
    }
}

void TutorialProgress::KeepRoom() {
    // The list has to hold the keys KeyOf can return, or a count could need room during play.
    for (const std::string_view key : {kKeySpins, kKeyThrows, kKeyGoalThrows}) {
        SettingsStore::KeepRoomForInt(key);
    }
}
