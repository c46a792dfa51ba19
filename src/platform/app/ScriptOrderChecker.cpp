/*
 * Replays a script's events against remembered up and down states and refuses the first that
 * cannot follow from them. Check hands each event to the handler for its kind, which looks for a
 * clash within the frame, then compares the event with the state, and stores the new state only
 * once the event is accepted. Events must arrive in frame order, as only the latest frame is
 * remembered for each pointer, key or finger.
 */
#include "platform/app/ScriptOrderChecker.h"

bool ScriptOrderChecker::Check(const ScriptEvent& event, std::string& problem) {
    if (event.kind == ScriptEvent::Kind::KEY) {
        return CheckKey(event, problem);
    }
    if (event.kind == ScriptEvent::Kind::TOUCH) {
        return CheckTouch(event, problem);
    }
    if (event.kind == ScriptEvent::Kind::MOVE) {
        return true;  // the pointer goes where it is moved, pressed or not
    }
    return CheckPointer(event, problem);
}

bool ScriptOrderChecker::CheckPointer(const ScriptEvent& event, std::string& problem) {
    // Script frames count from 1, so the starting value 0 clashes with none. Moves never reach
    // this point and may share a frame with a press or release.
    if (pointerFrame_ == event.frame) {
        problem = "the pointer already has an event in frame " + std::to_string(event.frame) +
                  " (one press or release per frame)";
        return false;
    }
    const bool press = event.kind == ScriptEvent::Kind::PRESS;
    // Equal means no change: a press while down (both true) or a release while up (both false).
    if (press == pointerDown_) {
        problem = press ? "the pointer is already down (pressed in frame " +
                              std::to_string(pressFrame_) + " with no release since)"
                        : std::string("release without a press before it");
        return false;
    }
    pointerDown_ = press;
    pointerFrame_ = event.frame;
    pressFrame_ = press ? event.frame : pressFrame_;
    return true;
}

bool ScriptOrderChecker::CheckKey(const ScriptEvent& event, std::string& problem) {
    // A key seen for the first time gets a fresh entry here: up, and busy until frame 0.
    Key& key = keys_[event.key];
    const std::string name = "key \"" + event.key + "\"";
    // A key struck in frame 5 is busy until 6, so its next event can come in frame 7 at the
    // earliest. A down in frame 5 is busy until 5, and its up may follow in 6.
    if (key.busyUntil >= event.frame) {
        problem =
            name + " already has an event in frame " + std::to_string(event.frame) +
            (key.busyUntil > key.lastFrame ? " (struck in frame " + std::to_string(key.lastFrame) +
                                                 ", it goes up in this one)"
                                           : "");
        return false;
    }
    using Phase = ScriptEvent::KeyPhase;
    if (event.keyPhase == Phase::UP && !key.down) {
        problem = name + " is not down (its up needs a down before it)";
        return false;
    }
    if (event.keyPhase != Phase::UP && key.down) {
        problem = name + " is already down (put it up first)";
        return false;
    }
    // A strike leaves the key up, since its release comes by itself; busyUntil covers the frame
    // that release takes.
    key.down = event.keyPhase == Phase::DOWN;
    key.lastFrame = event.frame;
    key.busyUntil = event.keyPhase == Phase::STRUCK ? event.frame + 1 : event.frame;
    return true;
}

bool ScriptOrderChecker::CheckTouch(const ScriptEvent& event, std::string& problem) {
    Finger& finger = fingers_[event.touchId];
    const std::string name = "touch " + std::to_string(event.touchId);
    if (finger.lastFrame == event.frame) {
        problem = name + " already has an event in frame " + std::to_string(event.frame) +
                  " (one phase per touch per frame)";
        return false;
    }
    if (event.phase == TouchPhase::BEGAN) {
        if (finger.down) {
            problem = name + " is already down (end it before it begins again)";
            return false;
        }
        finger.down = true;
    } else if (!finger.down) {
        problem = name + " is not down (its " + ScriptEvent::PhaseName(event.phase) +
                  " needs a began before it)";
        return false;
    } else if (event.phase == TouchPhase::STATIONARY && event.position != finger.position) {
        // Exact comparison works because equal numbers in the script become equal floats.
        problem = name + " cannot be stationary away from where it is (use moved)";
        return false;
    } else if (event.phase == TouchPhase::ENDED || event.phase == TouchPhase::CANCELLED) {
        // The finger may end away from its last position, and the same id may begin again in a
        // later frame.
        finger.down = false;
    }
    finger.lastFrame = event.frame;
    finger.position = event.position;
    return true;
}
