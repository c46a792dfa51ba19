#pragma once
// How often the player has done each taught gesture, kept in the settings store so that a
// returning player is not taught again: the jump (step ONE), the throw (TWO) and the goal throw
// (THREE). TutorialData counts and asks; a prompt goes once its gesture has been done enough.
#include <string_view>

#include "ui/TutorialType.h"

class TutorialProgress {
  public:
    static constexpr std::string_view kKeySpins = "tutorialSpins";
    static constexpr std::string_view kKeyThrows = "tutorialThrows";
    static constexpr std::string_view kKeyGoalThrows = "tutorialGoalThrows";

    // Times the gesture of `step` has been done, as stored; a damaged value (below 0) counts as
    // none, so the prompt is shown again rather than lost.
    static int Done(TUTORIAL_TYPE step);
    // True once the gesture of `step` has been done the times it takes to learn it.
    static bool Learnt(TUTORIAL_TYPE step);
    // One more time done; stops writing once learnt, so the store is not written every throw.
    static void Count(TUTORIAL_TYPE step);
    // Makes the store's room for the counts, so that counting a gesture in play takes no memory;
    // call as the level is built.
    static void KeepRoom();
    // The times it takes to learn the gesture of `step`.
    static int TimesToLearn(TUTORIAL_TYPE step);

  private:
    static std::string_view KeyOf(TUTORIAL_TYPE step);
};
