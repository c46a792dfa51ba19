/*
 * Turns one JSON object of an input script into a ScriptEvent, or stops at the first fault with a
 * message telling how to mend it. Read takes the frame and the type first, since the type decides
 * which other keys are allowed and which readers run next. A reader that finds a fault leaves
 * through Fail, so chaining them with && keeps the first message. Fields stored before a fault
 * stay in the event.
 */
#include "platform/app/ScriptEventReader.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

bool ScriptEventReader::Read() {
    // Checked before anything else because OnlyKeys asks the iterators for key(), which the JSON
    // library allows on objects only.
    if (!entry_.is_object()) {
        return Fail(
            "expected an object such as {\"frame\": 3, \"type\": \"press\", "
            "\"x\": 0.5, \"y\": 0.5}, found " +
            JsonText::Describe(entry_));
    }
    if (!ReadFrame() || !ReadType()) {
        return false;
    }
    // Keys are checked before values, so a misspelt key is told as such: a press with "X" in place
    // of "x" fails on the unknown "X", not on a missing "x". A new kind needs a case here, a name
    // in KindName and a place in ReadType's list.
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

// Returns false so that a reader can tell the fault and give up in one statement.
bool ScriptEventReader::Fail(std::string problem) {
    problem_ = std::move(problem);
    return false;
}

// Null means the key is absent. A key whose value is JSON null still gives a pointer, so it is
// told as a wrong type and not as missing. The pointer leads into entry_ and owns nothing.
const Json* ScriptEventReader::Member(const char* key) const {
    auto found = entry_.find(key);
    return found == entry_.end() ? nullptr : &*found;
}

bool ScriptEventReader::ReadFrame() {
    const Json* frame = Member("frame");
    if (frame == nullptr) {
        return Fail("\"frame\" is missing (the frame number, counting from 1)");
    }
    // The JSON library stores 3.0 as a floating-point number, so it is refused here although its
    // value is whole.
    if (!frame->is_number_integer()) {
        return Fail("\"frame\": expected a whole number, found " + JsonText::Describe(*frame));
    }
    // Unsigned first: a number past the signed range would wrap to a negative frame.
    const bool huge = frame->is_number_unsigned() && frame->get<uint64_t>() > 100'000'000;
    // The 0 is only a filler: `huge` alone fails the test below. The upper limit also keeps the
    // later cast to int in range.
    const long long number = huge ? 0 : frame->get<long long>();
    if (huge || number < 1 || number > 100'000'000) {
        return Fail("\"frame\": " + JsonText::Describe(*frame) +
                    " is out of range (frames count from 1, the first frame run)");
    }
    event_.frame = static_cast<int>(number);
    return true;
}

bool ScriptEventReader::ReadType() {
    const Json* type = Member("type");
    if (type == nullptr || !type->is_string()) {
        return Fail(
            std::string("\"type\": ") +
            (type == nullptr ? "missing" : "expected text, found " + JsonText::Describe(*type)) +
            " (use press, release, move, touch or key)");
    }
    const std::string& name = type->get_ref<const std::string&>();
    // Comparing with KindName keeps the accepted words the same as those the messages print. Case
    // counts, so "Press" is unknown.
    for (auto kind : {ScriptEvent::Kind::PRESS, ScriptEvent::Kind::RELEASE, ScriptEvent::Kind::MOVE,
                      ScriptEvent::Kind::TOUCH, ScriptEvent::Kind::KEY}) {
        if (name == ScriptEvent::KindName(kind)) {
            event_.kind = kind;
            return true;
        }
    }
    return Fail("unknown type " + JsonText::Quote(name) +
                " (use press, release, move, touch or key)");
}

// The message names the kind of event, so ReadType must have set event_.kind before this runs.
bool ScriptEventReader::OnlyKeys(std::initializer_list<const char*> allowed) {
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
                        ScriptEvent::KindName(event_.kind) + " event has " + list + ")");
        }
    }
    return true;
}

bool ScriptEventReader::ReadFraction(const char* key, float& out) {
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
    // Written as a negated range so that a NaN, which fails every comparison, is refused too. Both
    // ends are allowed: 0 and 1 are the window's edges.
    if (!(number >= 0.0 && number <= 1.0)) {
        return Fail(std::string("\"") + key + "\": " + JsonText::Describe(*value) +
                    " is outside the window (use a fraction from 0 to 1, y growing upwards)");
    }
    out = static_cast<float>(number);
    return true;
}

bool ScriptEventReader::ReadPosition() {
    return ReadFraction("x", event_.position.x) && ReadFraction("y", event_.position.y);
}

bool ScriptEventReader::ReadTouch() {
    const Json* id = Member("id");
    if (id == nullptr) {
        return Fail("\"id\" is missing (the finger number, 0 for the first finger)");
    }
    // The library keeps a parsed 64 as unsigned and -1 as signed, so each is compared in its own
    // type. A number past the signed range is then refused instead of wrapping to a negative one.
    if (!id->is_number_integer() ||
        (id->is_number_unsigned() ? id->get<uint64_t>() > 63
                                  : id->get<long long>() < 0 || id->get<long long>() > 63)) {
        return Fail("\"id\": expected a finger number from 0 to 63, found " +
                    JsonText::Describe(*id));
    }
    event_.touchId = id->get<int>();
    return ReadTouchPhase();
}

bool ScriptEventReader::ReadTouchPhase() {
    const Json* phase = Member("phase");
    if (phase == nullptr || !phase->is_string()) {
        return Fail(
            std::string("\"phase\": ") +
            (phase == nullptr ? "missing" : "expected text, found " + JsonText::Describe(*phase)) +
            " (use began, moved, stationary, ended or cancelled)");
    }
    const std::string& name = phase->get_ref<const std::string&>();
    // PhaseNamed writes straight into the event, and only when the name is known.
    if (ScriptEvent::PhaseNamed(name, event_.phase)) {
        return true;
    }
    return Fail("unknown phase " + JsonText::Quote(name) +
                " (use began, moved, stationary, ended or cancelled)");
}

bool ScriptEventReader::ReadKey() {
    const Json* key = Member("key");
    // The order of the tests matters: get_ref throws on a value that is not text, so it is reached
    // only after is_string.
    if (key == nullptr || !key->is_string() || key->get_ref<const std::string&>().empty()) {
        return Fail("\"key\": " +
                    std::string(key == nullptr
                                    ? "missing"
                                    : "expected a key name, found " + JsonText::Describe(*key)) +
                    " (a key name such as \"q\" or \"escape\")");
    }
    event_.key = key->get<std::string>();
    // Lower case makes "Q" and "q" one key, also for the order checker, which keeps its key states
    // by this text. The lambda takes unsigned char because tolower is undefined for negative
    // values other than EOF.
    std::transform(event_.key.begin(), event_.key.end(), event_.key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return true;
}

bool ScriptEventReader::ReadKeyPhase() {
    const Json* phase = Member("phase");
    // An absent phase is a choice of its own, not a fault: the key is struck.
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
    // There is no word for a strike, so "struck" ends here like any other unknown text.
    return Fail("\"phase\": expected \"down\" or \"up\", found " + JsonText::Describe(*phase) +
                " (leave it out to strike the key: down, then up the next frame)");
}
