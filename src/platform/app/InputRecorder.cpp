/*
 * Collects input operations as JSON events in memory and builds from them a script that
 * InputScript::Parse can read back. Begin stores the run's starting values, and Observe subscribes
 * the handlers to the mapper; from then on the handlers stamp operations with a frame number and
 * add them to one shared event list. Script joins the start, the events and the frame times into
 * one object, which Write puts on disk.
 */
#include "platform/app/InputRecorder.h"

#include <algorithm>
#include <fstream>

#include "platform/app/InputScript.h"

namespace {
// A position as the script keeps it: a fraction of the drawable.
Json Fraction(float value, float size) {
    // Fractions make the recording independent of the drawable's size: 360 of 720 pixels is kept
    // as 0.5. A size of zero gives 0 instead of a division by zero.
    return JsonText::Float(size > 0.0f ? value / size : 0.0f);
}
}  // namespace

void InputRecorder::Begin(uint64_t seed, const std::string& scene, glm::ivec2 window,
                          const Json& settings) {
    start_ = Json::object();
    start_["seed"] = seed;
    start_["scene"] = scene;
    start_["window"] = {window.x, window.y};
    start_["settings"] = settings;
}

int InputRecorder::FrameFor(const std::string& source) {
    // A source seen for the first time starts at 0, so its first event keeps the current frame.
    // With a press and a release both in frame 5, the press gets 5 and the release max(5, 6) = 6;
    // another press in frame 6 then gets 7.
    int& last = lastFrame_[source];
    const int frame = std::max(frame_, last + 1);
    last = frame;
    return frame;
}

void InputRecorder::Observe(InputMapper& mapper) {
    mapper.operations.pointer.Subscribe(this, &InputRecorder::Pointer);
    mapper.operations.pointerMove.Subscribe(this, &InputRecorder::PointerMove);
    mapper.operations.touch.Subscribe(this, &InputRecorder::Touch);
    mapper.operations.key.Subscribe(this, &InputRecorder::Key);
}

void InputRecorder::Pointer(bool down, glm::vec2 position, glm::vec2 drawable) {
    events_.push_back({{"frame", FrameFor("pointer")},
                       {"type", down ? "press" : "release"},
                       {"x", Fraction(position.x, drawable.x)},
                       {"y", Fraction(position.y, drawable.y)}});
}

void InputRecorder::PointerMove(glm::vec2 position, glm::vec2 drawable) {
    Json move = {{"frame", frame_},
                 {"type", "move"},
                 {"x", Fraction(position.x, drawable.x)},
                 {"y", Fraction(position.y, drawable.y)}};
    // Only a move directly before this one is replaced. A press in between keeps both moves, so
    // their order around the press survives.
    if (!events_.empty() && events_.back()["type"] == "move" && events_.back()["frame"] == frame_) {
        events_.back() = std::move(move);
    } else {
        events_.push_back(std::move(move));
    }
}

void InputRecorder::Touch(int fingerId, TouchPhase phase, glm::vec2 position, glm::vec2 drawable) {
    events_.push_back({{"frame", FrameFor("touch " + std::to_string(fingerId))},
                       {"type", "touch"},
                       {"id", fingerId},
                       {"phase", InputScript::PhaseName(phase)},
                       {"x", Fraction(position.x, drawable.x)},
                       {"y", Fraction(position.y, drawable.y)}});
}

void InputRecorder::Key(std::string_view name, bool down) {
    std::string key(name);
    // A key already down when the recording began has no down in it, and a repeat is no new
    // press: both are left out, so the script reads back in order.
    const auto held = std::find(keysDown_.begin(), keysDown_.end(), key);
    if (down == (held != keysDown_.end())) {
        return;
    }
    if (down) {
        keysDown_.push_back(key);
    } else {
        keysDown_.erase(held);
    }
    events_.push_back({{"frame", FrameFor("key " + key)},
                       {"type", "key"},
                       {"key", key},
                       {"phase", down ? "down" : "up"}});
}

Json InputRecorder::Script() const {
    Json script = start_;
    script["events"] = events_;
    Json times = Json::array();
    for (const float seconds : frameTimes_) {
        times.push_back(JsonText::Float(seconds));
    }
    script["frameTimes"] = times;
    return script;
}

bool InputRecorder::Write(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::trunc);
    out << Script().dump(1) << '\n';
    // Closing flushes the buffer, so a write that fails only at the end still shows in the check
    // below.
    out.close();
    if (!out) {
        error = "--record: cannot write " + path;
        return false;
    }
    return true;
}
