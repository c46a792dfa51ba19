#pragma once
// One event of an input script (InputScript): what happens in which frame, with the names the
// script's JSON gives its kinds and touch phases. The script's reader, order check and player
// share it.
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/core/Input.h"

struct ScriptEvent {
    enum class Kind { PRESS, RELEASE, MOVE, TOUCH, KEY };
    enum class KeyPhase { STRUCK, DOWN, UP };

    // The script's name of a kind ("press", "release", ...).
    static const char* KindName(Kind kind);
    // The script's name of a touch phase ("began", "moved", ...).
    static const char* PhaseName(TouchPhase phase);
    // Sets `phase` to the touch phase the script calls `name`; false for a name it does not use.
    static bool PhaseNamed(std::string_view name, TouchPhase& phase);

    int frame = 1;
    Kind kind = Kind::PRESS;
    glm::vec2 position{0.0f};  // fractions of the window, y up
    int touchId = 0;
    TouchPhase phase = TouchPhase::BEGAN;
    std::string key;  // lower-case
    KeyPhase keyPhase = KeyPhase::STRUCK;
};
