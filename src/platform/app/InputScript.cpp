#include "platform/app/InputScript.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <map>
#include <optional>

#include "platform/app/InputMapper.h"
#include "platform/io/JsonText.h"

namespace {

constexpr std::string_view kControllerPrefix = "controller ";

struct NamedPhase {
    const char* name;
    TouchPhase phase;
};
constexpr NamedPhase kPhases[] = {{"began", TouchPhase::BEGAN},
                                  {"moved", TouchPhase::MOVED},
                                  {"stationary", TouchPhase::STATIONARY},
                                  {"ended", TouchPhase::ENDED},
                                  {"cancelled", TouchPhase::CANCELLED}};

const char* KindName(ScriptEvent::Kind kind) {
    switch (kind) {
        case ScriptEvent::Kind::PRESS:
            return "press";
        case ScriptEvent::Kind::RELEASE:
            return "release";
        case ScriptEvent::Kind::MOVE:
            return "move";
        case ScriptEvent::Kind::TOUCH:
            return "touch";
        case ScriptEvent::Kind::KEY:
            return "key";
    }
    return "?";
}

// Reads one event object; false with `problem` (without the event's name) on the first fault.
class EventReader {
  public:
    EventReader(const Json& entry, ScriptEvent& event, std::string& problem)
        : entry_(entry), event_(event), problem_(problem) {}

    bool Read() {
        if (!entry_.is_object()) {
            return Fail(
                "expected an object such as {\"frame\": 3, \"type\": \"press\", "
                "\"x\": 0.5, \"y\": 0.5}, found " +
                JsonText::Describe(entry_));
        }
        if (!ReadFrame() || !ReadType()) {
            return false;
        }
        switch (event_.kind) {
            case ScriptEvent::Kind::PRESS:
            case ScriptEvent::Kind::RELEASE:
            case ScriptEvent::Kind::MOVE:
                return OnlyKeys({"frame", "type", "x", "y"}) && ReadPosition();
            case ScriptEvent::Kind::TOUCH:
                return OnlyKeys({"frame", "type", "id", "phase", "x", "y"}) && ReadTouch() &&
                       ReadPosition();
            case ScriptEvent::Kind::KEY:
                return OnlyKeys({"frame", "type", "key", "phase"}) && ReadKey() && ReadKeyPhase();
        }
        return false;
    }

  private:
    bool Fail(std::string problem) {
        problem_ = std::move(problem);
        return false;
    }

    const Json* Member(const char* key) {
        auto found = entry_.find(key);
        return found == entry_.end() ? nullptr : &*found;
    }

    bool ReadFrame() {
        const Json* frame = Member("frame");
        if (frame == nullptr) {
            return Fail("\"frame\" is missing (the frame number, counting from 1)");
        }
        if (!frame->is_number_integer()) {
            return Fail("\"frame\": expected a whole number, found " + JsonText::Describe(*frame));
        }
        // Unsigned first: a number past the signed range would wrap to a negative frame.
        const bool huge = frame->is_number_unsigned() && frame->get<uint64_t>() > 100'000'000;
        const long long number = huge ? 0 : frame->get<long long>();
        if (huge || number < 1 || number > 100'000'000) {
            return Fail("\"frame\": " + JsonText::Describe(*frame) +
                        " is out of range (frames count from 1, the first frame run)");
        }
        event_.frame = static_cast<int>(number);
        return true;
    }

    bool ReadType() {
        const Json* type = Member("type");
        if (type == nullptr || !type->is_string()) {
            return Fail(std::string("\"type\": ") +
                        (type == nullptr ? "missing"
                                         : "expected text, found " + JsonText::Describe(*type)) +
                        " (use press, release, move, touch or key)");
        }
        const std::string& name = type->get_ref<const std::string&>();
        for (auto kind :
             {ScriptEvent::Kind::PRESS, ScriptEvent::Kind::RELEASE, ScriptEvent::Kind::MOVE,
              ScriptEvent::Kind::TOUCH, ScriptEvent::Kind::KEY}) {
            if (name == KindName(kind)) {
                event_.kind = kind;
                return true;
            }
        }
        return Fail("unknown type " + JsonText::Quote(name) +
                    " (use press, release, move, touch or key)");
    }

    bool OnlyKeys(std::initializer_list<const char*> allowed) {
        for (auto it = entry_.begin(); it != entry_.end(); ++it) {
            const bool known = std::any_of(allowed.begin(), allowed.end(),
                                           [&](const char* key) { return it.key() == key; });
            if (!known) {
                std::string list;
                for (const char* key : allowed) {
                    list += list.empty() ? "" : ", ";
                    list += key;
                }
                return Fail("unknown key " + JsonText::Quote(it.key()) + " (a " +
                            KindName(event_.kind) + " event has " + list + ")");
            }
        }
        return true;
    }

    bool ReadFraction(const char* key, float& out) {
        const Json* value = Member(key);
        if (value == nullptr) {
            return Fail(std::string("\"") + key +
                        "\" is missing (a fraction of the window from 0 to 1)");
        }
        if (!value->is_number()) {
            return Fail(std::string("\"") + key + "\": expected a number from 0 to 1, found " +
                        JsonText::Describe(*value));
        }
        const double number = value->get<double>();
        if (!(number >= 0.0 && number <= 1.0)) {
            return Fail(std::string("\"") + key + "\": " + JsonText::Describe(*value) +
                        " is outside the window (use a fraction from 0 to 1, y growing upwards)");
        }
        out = static_cast<float>(number);
        return true;
    }

    bool ReadPosition() {
        return ReadFraction("x", event_.position.x) && ReadFraction("y", event_.position.y);
    }

    bool ReadTouch() {
        const Json* id = Member("id");
        if (id == nullptr) {
            return Fail("\"id\" is missing (the finger number, 0 for the first finger)");
        }
        if (!id->is_number_integer() ||
            (id->is_number_unsigned() ? id->get<uint64_t>() > 63
                                      : id->get<long long>() < 0 || id->get<long long>() > 63)) {
            return Fail("\"id\": expected a finger number from 0 to 63, found " +
                        JsonText::Describe(*id));
        }
        event_.touchId = id->get<int>();
        const Json* phase = Member("phase");
        if (phase == nullptr || !phase->is_string()) {
            return Fail(std::string("\"phase\": ") +
                        (phase == nullptr ? "missing"
                                          : "expected text, found " + JsonText::Describe(*phase)) +
                        " (use began, moved, stationary, ended or cancelled)");
        }
        const std::string& name = phase->get_ref<const std::string&>();
        for (const NamedPhase& entry : kPhases) {
            if (name == entry.name) {
                event_.phase = entry.phase;
                return true;
            }
        }
        return Fail("unknown phase " + JsonText::Quote(name) +
                    " (use began, moved, stationary, ended or cancelled)");
    }

    bool ReadKey() {
        const Json* key = Member("key");
        if (key == nullptr || !key->is_string() || key->get_ref<const std::string&>().empty()) {
            return Fail("\"key\": " +
                        std::string(key == nullptr ? "missing"
                                                   : "expected a key name, found " +
                                                         JsonText::Describe(*key)) +
                        " (a key name such as \"q\" or \"escape\")");
        }
        event_.key = key->get<std::string>();
        std::transform(event_.key.begin(), event_.key.end(), event_.key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return true;
    }

    bool ReadKeyPhase() {
        const Json* phase = Member("phase");
        if (phase == nullptr) {
            event_.keyPhase = ScriptEvent::KeyPhase::STRUCK;
            return true;
        }
        if (phase->is_string() && phase->get_ref<const std::string&>() == "down") {
            event_.keyPhase = ScriptEvent::KeyPhase::DOWN;
            return true;
        }
        if (phase->is_string() && phase->get_ref<const std::string&>() == "up") {
            event_.keyPhase = ScriptEvent::KeyPhase::UP;
            return true;
        }
        return Fail("\"phase\": expected \"down\" or \"up\", found " + JsonText::Describe(*phase) +
                    " (leave it out to strike the key: down, then up the next frame)");
    }

    const Json& entry_;
    ScriptEvent& event_;
    std::string& problem_;
};

// Plays the sorted events through the pointer and finger states, so a release without a press
// or a touch that moves before it began is caught before the run.
class OrderChecker {
  public:
    // `problem` is set for the first event that cannot follow the ones before it.
    bool Check(const ScriptEvent& event, std::string& problem) {
        if (event.kind == ScriptEvent::Kind::KEY) {
            return CheckKey(event, problem);
        }
        if (event.kind == ScriptEvent::Kind::TOUCH) {
            return CheckTouch(event, problem);
        }
        if (event.kind == ScriptEvent::Kind::MOVE) {
            return true;  // the pointer goes where it is moved, pressed or not
        }
        if (pointerFrame_ == event.frame) {
            problem = "the pointer already has an event in frame " + std::to_string(event.frame) +
                      " (one press or release per frame)";
            return false;
        }
        const bool press = event.kind == ScriptEvent::Kind::PRESS;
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

  private:
    struct Finger {
        bool down = false;
        int lastFrame = 0;
        glm::vec2 position{0.0f};
    };

    bool CheckKey(const ScriptEvent& event, std::string& problem) {
        Key& key = keys_[event.key];
        const std::string name = "key \"" + event.key + "\"";
        if (key.busyUntil >= event.frame) {
            problem = name + " already has an event in frame " + std::to_string(event.frame) +
                      (key.busyUntil > key.lastFrame
                           ? " (struck in frame " + std::to_string(key.lastFrame) +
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
        key.down = event.keyPhase == Phase::DOWN;
        key.lastFrame = event.frame;
        key.busyUntil = event.keyPhase == Phase::STRUCK ? event.frame + 1 : event.frame;
        return true;
    }

    bool CheckTouch(const ScriptEvent& event, std::string& problem) {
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
            problem = name + " is not down (its " + InputScript::PhaseName(event.phase) +
                      " needs a began before it)";
            return false;
        } else if (event.phase == TouchPhase::STATIONARY && event.position != finger.position) {
            problem = name + " cannot be stationary away from where it is (use moved)";
            return false;
        } else if (event.phase == TouchPhase::ENDED || event.phase == TouchPhase::CANCELLED) {
            finger.down = false;
        }
        finger.lastFrame = event.frame;
        finger.position = event.position;
        return true;
    }

    struct Key {
        bool down = false;
        int lastFrame = 0;
        int busyUntil = 0;  // a struck key goes up the frame after
    };

    std::map<std::string, Key> keys_;
    bool pointerDown_ = false;
    int pointerFrame_ = 0;
    int pressFrame_ = 0;
    std::map<int, Finger> fingers_;
};

}  // namespace

// The recorded start of a run and its frame times; false with `problem` for a bad value or an
// unknown key.
bool InputScript::ReadStart(const std::string& key, const Json& value, InputScript& made,
                            std::string& problem) {
    const std::string quoted = JsonText::Quote(key);
    if (key == "seed") {
        if (!value.is_number_unsigned()) {
            problem =
                quoted + " must be a whole number from 0 up, found " + JsonText::Describe(value);
            return false;
        }
        made.seed = value.get<uint64_t>();
        return true;
    }
    if (key == "scene") {
        if (!value.is_string() || value.get<std::string>().empty()) {
            problem = quoted + " must name a scene, found " + JsonText::Describe(value);
            return false;
        }
        made.scene = value.get<std::string>();
        return true;
    }
    if (key == "window") {
        constexpr int kMaxSide = 16384;
        glm::ivec2 size(0);
        if (!value.is_array() || value.size() != 2 ||
            !JsonText::ToInt(value[0], size.x, 1, kMaxSide) ||
            !JsonText::ToInt(value[1], size.y, 1, kMaxSide)) {
            problem = quoted + " must be [width, height] in pixels (1 to 16384), found " +
                      JsonText::Describe(value);
            return false;
        }
        made.window = size;
        return true;
    }
    if (key == "settings") {
        // Each value must fit its type as in the settings file, where nothing wraps or is cut.
        const auto fits = [](const std::string& kind, const Json& number) {
            int whole = 0;
            float real = 0.0f;
            return kind == "int" ? JsonText::ToInt(number, whole) : JsonText::ToFloat(number, real);
        };
        const bool shaped =
            value.is_object() &&
            std::all_of(value.items().begin(), value.items().end(), [&](auto item) {
                const Json& entries = item.value();
                return (item.key() == "int" || item.key() == "float") && entries.is_object() &&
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
        made.settings = value;
        return true;
    }
    if (key == "frameTimes") {
        made.frameTimes_.clear();
        for (size_t i = 0; value.is_array() && i < value.size(); ++i) {
            float seconds = 0.0f;
            if (!JsonText::ToFloat(value[i], seconds) || !(seconds >= 0.0f) || seconds > 60.0f) {
                problem = "frameTimes[" + std::to_string(i) +
                          "] must be a frame's time in seconds (0 to 60), found " +
                          JsonText::Describe(value[i]);
                return false;
            }
            made.frameTimes_.push_back(seconds);
        }
        if (!value.is_array()) {
            problem = quoted + " must be a list of seconds, found " + JsonText::Describe(value);
            return false;
        }
        return true;
    }
    problem = "unknown key " + quoted +
              " (a script holds \"events\" and, when recorded, \"seed\", \"scene\", "
              "\"window\", \"settings\" and \"frameTimes\")";
    return false;
}

bool InputScript::Parse(std::string_view text, const std::string& label, InputScript& out,
                        std::string& error) {
    Json root;
    if (!JsonText::Parse(text, label, root, error)) {
        return false;
    }
    const char* shape = " (write {\"events\": [{\"frame\": 3, \"type\": \"press\", ...}, ...]})";
    if (!root.is_object()) {
        error = label + ": expected an object, found " + JsonText::Describe(root) + shape;
        return false;
    }
    InputScript made;
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key() == "events") {
            continue;
        }
        std::string problem;
        if (!ReadStart(it.key(), it.value(), made, problem)) {
            error = label + ": " + problem;
            return false;
        }
    }
    auto list = root.find("events");
    if (list == root.end() || !list->is_array()) {
        error = label + ": \"events\" " +
                (list == root.end() ? std::string("is missing")
                                    : "must be a list, found " + JsonText::Describe(*list)) +
                shape;
        return false;
    }

    struct Indexed {
        size_t index;
        ScriptEvent event;
    };
    std::vector<Indexed> read;
    read.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        Indexed item{i, {}};
        std::string problem;
        if (!EventReader((*list)[i], item.event, problem).Read()) {
            error = label + ": events[" + std::to_string(i) + "]";
            const Json& entry = (*list)[i];
            if (entry.is_object() && entry.contains("frame") &&
                entry["frame"].is_number_integer() && problem.rfind("\"frame\"", 0) != 0) {
                error += " (frame " + JsonText::Describe(entry["frame"]) + ")";
            }
            error += ": " + problem;
            return false;
        }
        read.push_back(std::move(item));
    }
    std::stable_sort(read.begin(), read.end(), [](const Indexed& a, const Indexed& b) {
        return a.event.frame < b.event.frame;
    });

    OrderChecker order;
    made.events_.reserve(read.size());
    for (Indexed& item : read) {
        std::string problem;
        if (!order.Check(item.event, problem)) {
            error = label + ": events[" + std::to_string(item.index) + "] (frame " +
                    std::to_string(item.event.frame) + ", " + KindName(item.event.kind) +
                    "): " + problem;
            return false;
        }
        made.events_.push_back(std::move(item.event));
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
    const auto firstOf = [this](int wanted) {
        return std::lower_bound(
            events_.begin(), events_.end(), wanted,
            [](const ScriptEvent& event, int target) { return event.frame < target; });
    };
    // Keys struck last frame go up first.
    for (auto it = firstOf(frame - 1); it != events_.end() && it->frame == frame - 1; ++it) {
        if (it->kind == ScriptEvent::Kind::KEY && it->keyPhase == ScriptEvent::KeyPhase::STRUCK) {
            if (it->key.rfind(kControllerPrefix, 0) == 0) {
                mapper.ControllerButton(
                    0, std::string_view(it->key).substr(kControllerPrefix.size()), false);
            } else {
                mapper.KeyUp(it->key);
            }
        }
    }
    const glm::vec2 size = mapper.DrawableSize();
    for (auto it = firstOf(frame); it != events_.end() && it->frame == frame; ++it) {
        const glm::vec2 position = it->position * size;
        switch (it->kind) {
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
                if (it->key.rfind(kControllerPrefix, 0) == 0) {
                    mapper.ControllerButton(
                        0, std::string_view(it->key).substr(kControllerPrefix.size()),
                        it->keyPhase != ScriptEvent::KeyPhase::UP);
                } else if (it->keyPhase == ScriptEvent::KeyPhase::UP) {
                    mapper.KeyUp(it->key);
                } else {
                    mapper.KeyDown(it->key);
                }
                break;
            case ScriptEvent::Kind::TOUCH:
                switch (it->phase) {
                    case TouchPhase::BEGAN:
                        mapper.TouchBegin(it->touchId, position);
                        break;
                    case TouchPhase::MOVED:
                        mapper.TouchMove(it->touchId, position);
                        break;
                    case TouchPhase::STATIONARY:
                        // A held touch is stationary on every frame it does not move.
                        break;
                    case TouchPhase::ENDED:
                    case TouchPhase::CANCELLED:
                        mapper.TouchEnd(it->touchId, position, it->phase == TouchPhase::CANCELLED);
                        break;
                }
                break;
        }
    }
}

const char* InputScript::PhaseName(TouchPhase phase) {
    for (const NamedPhase& named : kPhases) {
        if (named.phase == phase) {
            return named.name;
        }
    }
    return "?";
}
