#pragma once
// The program-level commands a player gives with keys or a controller, which the game's screens
// may take over, and the game's own request to quit. The frame loop raises the commands at the
// start of a frame; a Back that nothing takes quits the program (Esc on a title screen), so a
// scene without a pause screen still quits on Esc.
#include <string_view>

#include "platform/core/Event.h"

struct InputState;

// Handed to the Back listeners; one that acts on the command sets `taken`.
struct BackCommand {
    bool taken = false;
};

class AppCommands {
  public:
    // Esc, a controller's Back, a phone's back key.
    static inline Event<BackCommand&> back;
    // P or a controller's Start: pause, or resume when paused.
    static inline Event<> pauseKey;

    // Raises the commands the frame's input holds. Returns false when the program should quit:
    // a Back nobody took, or a quit asked for (RequestQuit) since the last call.
    static bool Dispatch(const InputState& input);
    // Whether `key` (a lower-case key name) is a Back key.
    static bool IsBackKey(std::string_view key);

    // The game's quit control: the program ends after the current frame.
    static void RequestQuit() { quitRequested = true; }
    // Returns whether a quit was asked for, and forgets it.
    static bool TakeQuitRequest();

  private:
    static inline bool quitRequested = false;
};
