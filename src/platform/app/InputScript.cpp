/*
 * Reads a JSON input script, checks it completely, and later plays it into an InputMapper frame by
 * frame. Parse first reads the keys that tell how a recorded run began, then turns the event list
 * into events, sorts them by frame and checks that each can follow the ones before it. The first
 * fault ends the parse with a message naming the place. Apply relies on that sorted order to find
 * a frame's events, and expects to be called once for every frame in turn, because a struck key
 * goes up during the call for the next frame.
 */
#include "platform/app/InputScript.h"

#include <algorithm>

#include "platform/app/InputMapper.h"
#include "platform/app/ScriptEventReader.h"
#include "platform/app/ScriptOrderChecker.h"
#include "platform/io/JsonText.h"

// Index: the recorded start | the events | playing them
// (One event is read by ScriptEventReader; their order is checked by ScriptOrderChecker.)

namespace {

constexpr std::string_view kControllerPrefix = "controller ";
const char* const kShape = " (write {\"events\": [{\"frame\": 3, \"type\": \"press\", ...}, ...]})";

// --- the recorded start ---
// Each reader takes the value of its key, `quoted` being the key as the error names it, and
// fills its part of the script; false with `problem` for a value that does not fit.

bool ReadSeed(const Json& value, const std::string& quoted, std::optional<uint64_t>& seed,
              std::string& problem) {
    // The JSON parser stores a whole number without a minus sign as unsigned, so -1, 7.0 and "7"
    // are all refused here, and the full 64-bit range is kept.
    if (!value.is_number_unsigned()) {
        problem = quoted + " must be a whole number from 0 up, found " + JsonText::Describe(value);
        return false;
    }
    seed = value.get<uint64_t>();
    return true;
}

bool ReadScene(const Json& value, const std::string& quoted, std::string& scene,
               std::string& problem) {
    // An empty name is refused because an empty scene is how a script that names none looks.
    if (!value.is_string() || value.get<std::string>().empty()) {
        problem = quoted + " must name a scene, found " + JsonText::Describe(value);
        return false;
    }
    scene = value.get<std::string>();
    return true;
}

bool ReadWindow(const Json& value, const std::string& quoted, glm::ivec2& window,
                std::string& problem) {
    constexpr int kMaxSide = 16384;
    glm::ivec2 size(0);
    // The lower limit of 1 keeps 0 x 0 free to mean that the script gives no window. Both sides
    // are read into a local first, so a bad height leaves the caller's value alone.
    if (!value.is_array() || value.size() != 2 || !JsonText::ToInt(value[0], size.x, 1, kMaxSide) ||
        !JsonText::ToInt(value[1], size.y, 1, kMaxSide)) {
        problem = quoted + " must be [width, height] in pixels (1 to 16384), found " +
                  JsonText::Describe(value);
        return false;
    }
    window = size;
    return true;
}

bool ReadSettings(const Json& value, const std::string& quoted, Json& settings,
                  std::string& problem) {
    // Each value must fit its type as in the settings file, where nothing wraps or is cut.
    const auto fits = [](const std::string& kind, const Json& number) {
        int whole = 0;
        float real = 0.0f;
        return kind == "int" ? JsonText::ToInt(number, whole) : JsonText::ToFloat(number, real);
    };
    // Either group may be absent, and an empty object passes too, since only the entries present
    // are tested. Any other group name fails. The group decides the test: 2.5 may fit under
    // "float", but under "int" it has to pass as a whole number.
    const bool shaped = value.is_object() &&
                        std::all_of(value.items().begin(), value.items().end(), [&](auto item) {
                            const Json& entries = item.value();
                            return (item.key() == "int" || item.key() == "float") &&
                                   entries.is_object() &&
                                   std::all_of(entries.begin(), entries.end(),
                                               [&](const Json& v) { return fits(item.key(), v); });
                        });
    if (!shaped) {
        problem = quoted +
                  " must be {\"int\": {\"key\": whole number, ...}, \"float\": {\"key\": "
                  "number, ...}} with values that fit an int or a float, found " +
                  JsonText::Describe(value);
        return false;
    }
    settings = value;
    return true;
}

bool ReadFrameTimes(const Json& value, const std::string& quoted, std::vector<float>& frameTimes,
                    std::string& problem) {
    frameTimes.clear();
    // The loop does not run for a value that is not a list; that case gets its own message after
    // it.
    for (size_t i = 0; value.is_array() && i < value.size(); ++i) {
        float seconds = 0.0f;
        // Written as a negated comparison so that NaN, for which every comparison is false, is
        // refused as well. Both 0 and 60 are accepted.
        if (!JsonText::ToFloat(value[i], seconds) || !(seconds >= 0.0f) || seconds > 60.0f) {
            problem = "frameTimes[" + std::to_string(i) +
                      "] must be a frame's time in seconds (0 to 60), found " +
                      JsonText::Describe(value[i]);
            return false;
        }
        frameTimes.push_back(seconds);
    }
    if (!value.is_array()) {
        problem = quoted + " must be a list of seconds, found " + JsonText::Describe(value);
        return false;
    }
    return true;
}

// --- the events ---

// An event as read, with its place in the file (the errors name it by that place).
struct IndexedEvent {
    // Sorting moves the events, so the position in the file has to travel with each one for later
    // errors to point at the right entry.
    size_t index;
    ScriptEvent event;
};

// The list of events; false with `error` when the script has none or they are not a list.
const Json* EventList(const Json& root, const std::string& label, std::string& error) {
    // The returned pointer refers into `root`, which must therefore outlive its use. An empty list
    // is accepted and gives a script without events.
    auto list = root.find("events");
    if (list == root.end() || !list->is_array()) {
        error = label + ": \"events\" " +
                (list == root.end() ? std::string("is missing")
                                    : "must be a list, found " + JsonText::Describe(*list)) +
                kShape;
        return nullptr;
    }
    return &*list;
}

// Reads every event of `list` into `read`, sorted by frame (events of one frame keep their
// order); false with `error` naming the first event at fault.
bool ReadEvents(const Json& list, const std::string& label, std::vector<IndexedEvent>& read,
                std::string& error) {
    read.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        IndexedEvent item{i, {}};
        std::string problem;
        if (!ScriptEventReader(list[i], item.event, problem).Read()) {
            error = label + ": events[" + std::to_string(i) + "]";
            const Json& entry = list[i];
            // The frame is added to the message only when it can be read as an integer and the
            // problem does not itself begin with "frame", which would name it twice. A fault
            // elsewhere in the entry reads like "events[2] (frame 9): ...".
            if (entry.is_object() && entry.contains("frame") &&
                entry["frame"].is_number_integer() && problem.rfind("\"frame\"", 0) != 0) {
                error += " (frame " + JsonText::Describe(entry["frame"]) + ")";
            }
            error += ": " + problem;
            return false;
        }
        read.push_back(std::move(item));
    }
    // The file need not be in frame order. A recording may hold a release moved on to frame 6
    // ahead of a key from frame 5. Stability matters because events of one frame are played in
    // their written order.
    std::stable_sort(read.begin(), read.end(), [](const IndexedEvent& a, const IndexedEvent& b) {
        return a.event.frame < b.event.frame;
    });
    return true;
}

// Moves the sorted events into `events` once each can follow the ones before it; false with
// `error` naming the first that cannot.
bool CheckOrder(std::vector<IndexedEvent>& read, const std::string& label,
                std::vector<ScriptEvent>& events, std::string& error) {
    // One checker sees all the events in turn, as whether an event is possible depends on those
    // before it. This needs the list already sorted by frame.
    ScriptOrderChecker order;
    events.reserve(read.size());
    for (IndexedEvent& item : read) {
        std::string problem;
        if (!order.Check(item.event, problem)) {
            error = label + ": events[" + std::to_string(item.index) + "] (frame " +
                    std::to_string(item.event.frame) + ", " +
                    ScriptEvent::KindName(item.event.kind) + "): " + problem;
            return false;
        }
        events.push_back(std::move(item.event));
    }
    return true;
}

// --- playing them ---

bool IsControllerButton(const ScriptEvent& event) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    return event.key.rfind(kControllerPrefix, 0) == 0;
}

std::string_view ControllerButtonOf(const ScriptEvent& event) {
    // Needs a key that has the prefix: "controller a" gives "a". The view points into the event's
    // own text and is valid only as long as the event is.
    return std::string_view(event.key).substr(kControllerPrefix.size());
}

void ApplyKey(const ScriptEvent& event, InputMapper& mapper) {
    if (IsControllerButton(event)) {
        // Scripts do not say which controller is meant, so all their buttons belong to controller
        // 0. A struck button goes down here just like a held one.
        mapper.ControllerButton(0, ControllerButtonOf(event),
                                event.keyPhase != ScriptEvent::KeyPhase::UP);
    } else if (event.keyPhase == ScriptEvent::KeyPhase::UP) {
        mapper.KeyUp(event.key);
    } else {
        mapper.KeyDown(event.key);
    }
}

// A key struck the frame before goes up.
void LiftStruckKey(const ScriptEvent& event, InputMapper& mapper) {
    // A key with an explicit "down" is left alone; it stays held until its own "up" event.
    if (event.kind != ScriptEvent::Kind::KEY || event.keyPhase != ScriptEvent::KeyPhase::STRUCK) {
        return;
    }
    if (IsControllerButton(event)) {
        mapper.ControllerButton(0, ControllerButtonOf(event), false);
    } else {
        mapper.KeyUp(event.key);
    }
}

void ApplyTouch(const ScriptEvent& event, glm::vec2 position, InputMapper& mapper) {
    switch (event.phase) {
        case TouchPhase::BEGAN:
            mapper.TouchBegin(event.touchId, position);
            break;
        case TouchPhase::MOVED:
            mapper.TouchMove(event.touchId, position);
            break;
        case TouchPhase::STATIONARY:
            // A held touch is stationary on every frame it does not move.
            break;
        case TouchPhase::ENDED:
        case TouchPhase::CANCELLED:
            mapper.TouchEnd(event.touchId, position, event.phase == TouchPhase::CANCELLED);
            break;
    }
}

// `size` is the mapper's drawable size, which the event's fractions of the window scale to.
void ApplyEvent(const ScriptEvent& event, glm::vec2 size, InputMapper& mapper) {
    // With a drawable of 720 x 1280, the position 0.5, 0.25 becomes 360, 320. Key events make no
    // use of it.
    const glm::vec2 position = event.position * size;
    switch (event.kind) {
        case ScriptEvent::Kind::PRESS:
            mapper.PointerButton(true, position);
            break;
        case ScriptEvent::Kind::RELEASE:
            mapper.PointerButton(false, position);
            break;
        case ScriptEvent::Kind::MOVE:
            mapper.PointerMove(position);
            break;
        case ScriptEvent::Kind::KEY:
            ApplyKey(event, mapper);
            break;
        case ScriptEvent::Kind::TOUCH:
            ApplyTouch(event, position, mapper);
            break;
    }
}

}  // namespace

bool InputScript::ReadRecordedStart(const Json& root, const std::string& label, InputScript& made,
                                    std::string& error) {
    // Walks the keys that are present instead of looking up the known ones, so a misspelt key is
    // reported rather than silently ignored. The caller must have checked that `root` is an
    // object.
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string& key = it.key();
        if (key == "events") {
            continue;
        }
        const std::string quoted = JsonText::Quote(key);
        std::string problem;
        bool read = false;
        if (key == "seed") {
            read = ReadSeed(it.value(), quoted, made.seed, problem);
        } else if (key == "scene") {
            read = ReadScene(it.value(), quoted, made.scene, problem);
        } else if (key == "window") {
            read = ReadWindow(it.value(), quoted, made.window, problem);
        } else if (key == "settings") {
            read = ReadSettings(it.value(), quoted, made.settings, problem);
        } else if (key == "frameTimes") {
            read = ReadFrameTimes(it.value(), quoted, made.frameTimes_, problem);
        } else {
            problem = "unknown key " + quoted +
                      " (a script holds \"events\" and, when recorded, \"seed\", \"scene\", "
                      "\"window\", \"settings\" and \"frameTimes\")";
        }
        if (!read) {
            error = label + ": " + problem;
            return false;
        }
    }
    return true;
}

bool InputScript::Parse(std::string_view text, const std::string& label, InputScript& out,
                        std::string& error) {
    Json root;
    if (!JsonText::Parse(text, label, root, error)) {
        return false;
    }
    if (!root.is_object()) {
        error = label + ": expected an object, found " + JsonText::Describe(root) + kShape;
        return false;
    }
    // Everything is read into a separate script and moved to `out` only after the last check, so a
    // failure at any step leaves the caller's script as it was.
    InputScript made;
    if (!ReadRecordedStart(root, label, made, error)) {
        return false;
    }
    const Json* list = EventList(root, label, error);
    std::vector<IndexedEvent> read;
    // The order of the tests matters: a missing list stops here before it is dereferenced, and the
    // order check needs the events that ReadEvents has sorted.
    if (list == nullptr || !ReadEvents(*list, label, read, error) ||
        !CheckOrder(read, label, made.events_, error)) {
        return false;
    }
    out = std::move(made);
    return true;
}

bool InputScript::Load(const std::string& path, InputScript& out, std::string& error) {
    std::string text;
    if (!JsonText::ReadFile(path, text, error)) {
        return false;
    }
    return Parse(text, path, out, error);
}

void InputScript::Apply(int frame, InputMapper& mapper) const {
    // A binary search for the first event at or after the wanted frame, possible because the
    // events are sorted. If no event has that frame, the result is a later event or the end, and
    // the loops below do nothing.
    const auto firstOf = [this](int wanted) {
        return std::lower_bound(
            events_.begin(), events_.end(), wanted,
            [](const ScriptEvent& event, int target) { return event.frame < target; });
    };
    // Keys struck last frame go up first.
    for (auto it = firstOf(frame - 1); it != events_.end() && it->frame == frame - 1; ++it) {
        LiftStruckKey(*it, mapper);
    }
    // Read anew on each call, so positions follow the drawable if its size changes during the run.
    const glm::vec2 size = mapper.DrawableSize();
    for (auto it = firstOf(frame); it != events_.end() && it->frame == frame; ++it) {
        ApplyEvent(*it, size, mapper);
    }
}

const char* InputScript::PhaseName(TouchPhase phase) {
    return ScriptEvent::PhaseName(phase);
}
