#pragma once
// Plays the sorted events of an input script through the pointer, finger and key states, so a
// release without a press or a touch that moves before it began is caught before the run.
// InputScript::Parse runs every event through one.
#include <map>
#include <string>

#include <glm/vec2.hpp>

#include "platform/app/ScriptEvent.h"

class ScriptOrderChecker {
  public:
    // Takes in `event`, the next in frame order. False with `problem` set when it cannot follow
    // the events before it.
    bool Check(const ScriptEvent& event, std::string& problem);

  private:
    struct Finger {
        bool down = false;
        int lastFrame = 0;
        glm::vec2 position{0.0f};
    };
    struct Key {
        bool down = false;
        int lastFrame = 0;
        int busyUntil = 0;  // a struck key goes up the frame after
    };

    bool CheckPointer(const ScriptEvent& event, std::string& problem);
    bool CheckKey(const ScriptEvent& event, std::string& problem);
    bool CheckTouch(const ScriptEvent& event, std::string& problem);

    std::map<std::string, Key> keys_;
    bool pointerDown_ = false;
    int pointerFrame_ = 0;
    int pressFrame_ = 0;
    std::map<int, Finger> fingers_;
};
