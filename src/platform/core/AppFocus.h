#pragma once
// Tells the game when its window goes to the background (focus lost, minimised, app sent away)
// and when it comes back, so that gameplay can pause itself. The window loop raises it; headless
// runs never do.
#include "platform/core/Event.h"

class AppFocus {
  public:
    // Raised with false when the window goes to the background, true when it is back in front.
    static inline Event<bool> focusChanged;

    // Called by the window loop on each change.
    static void Notify(bool hasFocus) { focusChanged.Raise(hasFocus); }
};
