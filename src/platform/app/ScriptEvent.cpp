/*
 * Translates event kinds and touch phases to and from the words a script's JSON uses. Phases go
 * both ways through one table, so reading and messages cannot disagree. Kinds go one way, through
 * a switch, and a reader finds a kind by comparing its text with each name.
 */
#include "platform/app/ScriptEvent.h"

namespace {
struct NamedPhase {
    const char* name;
    TouchPhase phase;
};
constexpr NamedPhase kPhases[] = {{"began", TouchPhase::BEGAN},
                                  {"moved", TouchPhase::MOVED},
                                  {"stationary", TouchPhase::STATIONARY},
                                  {"ended", TouchPhase::ENDED},
                                  {"cancelled", TouchPhase::CANCELLED}};
}  // namespace

const char* ScriptEvent::KindName(Kind kind) {
    switch (kind) {
        case Kind::PRESS:
            return "press";
        case Kind::RELEASE:
            return "release";
        case Kind::MOVE:
            return "move";
        case Kind::TOUCH:
            return "touch";
        case Kind::KEY:
            return "key";
    }
    return "?";
}

const char* ScriptEvent::PhaseName(TouchPhase phase) {
    for (const NamedPhase& named : kPhases) {
        if (named.phase == phase) {
            return named.name;
        }
    }
    return "?";
}

// The match is exact and case-sensitive: "Began" finds nothing, and `phase` then keeps its old
// value.
bool ScriptEvent::PhaseNamed(std::string_view name, TouchPhase& phase) {
    for (const NamedPhase& named : kPhases) {
        if (name == named.name) {
            phase = named.phase;
            return true;
        }
    }
    return false;
}
