#pragma once
// A player other than the devices and the input script, registered by the program (main.cpp):
// the game's autoplay bot. It acts only as a player's hands do, through the input mapper's
// operations, once per frame; the app knows nothing else of it.
#include "platform/io/JsonText.h"

class InputMapper;

class InputProvider {
  public:
    virtual ~InputProvider() = default;

    // Adds this frame's input through `mapper` (drawable pixels, y up; mapper.Area() says where
    // the play area lies). Called once per frame after the devices' and the script's events,
    // before the frame runs.
    virtual void Feed(InputMapper& mapper) = 0;
    // True once it has nothing more to do; a headless run then ends two seconds later.
    virtual bool Finished() const = 0;
    // What it did, for the run report (added under "autoplay").
    virtual Json Report() const = 0;
};
