// Input scripts: a valid script plays through the mapper frame by frame; every malformed script is
// refused with a message that names the event and what is wrong.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/InputMapper.h"
#include "platform/app/InputScript.h"

namespace {

// The events are listed out of order on purpose: the release of frame 4 stands before the press of
// frame 3. The script is still valid, because presses and releases are matched by frame number and
// not by place in the list.
TEST(InputScript, PlaysEventsOnTheirFramesInWindowPixels) {
    const char* text = R"({"events": [
        {"frame": 4, "type": "release", "x": 0.5, "y": 0.5},
        {"frame": 3, "type": "press", "x": 0.5, "y": 0.5},
        {"frame": 9, "type": "touch", "id": 0, "phase": "began", "x": 0.4, "y": 0.25},
        {"frame": 10, "type": "touch", "id": 0, "phase": "stationary", "x": 0.4, "y": 0.25},
        {"frame": 11, "type": "touch", "id": 0, "phase": "moved", "x": 0.5, "y": 0.5},
        {"frame": 12, "type": "touch", "id": 0, "phase": "cancelled", "x": 0.5, "y": 0.5},
        {"frame": 12, "type": "key", "key": "Q"}]})";
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(text, "inputs.json", script, error)) << error;
    EXPECT_EQ(script.LastFrame(), 12);

    InputMapper mapper;
    mapper.SetWindowSize({720.0f, 1280.0f}, {720.0f, 1280.0f});
    // A copy of what each frame showed, since the mapper's state moves on with every BeginFrame.
    // phase starts out as BEGAN, so it means something only where touches is not zero.
    struct Seen {
        bool pressed = false, down = false, released = false;
        size_t touches = 0;
        TouchPhase phase = TouchPhase::BEGAN;
        glm::vec2 position{0.0f};
        bool keyQ = false;
    };
    // Fourteen entries let the frame number be the index; entry 0 stays unused because frames
    // count from 1.
    std::vector<Seen> frames(14);
    // Runs one frame past the last event, to see that the cancelled touch is gone in frame 13.
    for (int frame = 1; frame <= 13; ++frame) {
        // The order within a frame matters: Apply feeds the mapper, State is read, and only then
        // does BeginFrame drop the edges and ended touches that last a single frame.
        script.Apply(frame, mapper);
        const InputState& state = mapper.State();
        Seen& seen = frames[frame];
        seen.pressed = state.pointerPressed;
        seen.down = state.pointerDown;
        seen.released = state.pointerReleased;
        seen.touches = state.touches.size();
        if (!state.touches.empty()) {
            seen.phase = state.touches[0].phase;
            seen.position = state.touches[0].position;
        }
        // The script says "Q" and the state says "q": key names are compared in lower case.
        seen.keyQ = !state.keysDown.empty() && state.keysDown[0] == "q";
        mapper.BeginFrame();
    }
    EXPECT_FALSE(frames[2].down);
    EXPECT_TRUE(frames[3].pressed && frames[3].down);
    EXPECT_TRUE(frames[4].released && !frames[4].down);
    EXPECT_EQ(frames[8].touches, 0u);
    EXPECT_EQ(frames[9].phase, TouchPhase::BEGAN);
    // Script positions have y going up, like the engine's: 0.4 * 720 = 288 and 0.25 * 1280 = 320.
    // With y down, as SDL reports fingers, the height would be 960.
    EXPECT_EQ(frames[9].position, glm::vec2(288.0f, 320.0f));
    EXPECT_EQ(frames[10].phase, TouchPhase::STATIONARY);
    EXPECT_EQ(frames[11].phase, TouchPhase::MOVED);
    EXPECT_EQ(frames[11].position, glm::vec2(360.0f, 640.0f));
    EXPECT_EQ(frames[12].phase, TouchPhase::CANCELLED);
    EXPECT_TRUE(frames[12].keyQ);
    EXPECT_EQ(frames[13].touches, 0u);
}

// A key goes down and up where the script says, or is struck (down, then up the next frame);
// Space held down is the finger held down.
TEST(InputScript, KeysGoDownAndUpOnTheirFrames) {
    const char* text = R"({"events": [
        {"frame": 2, "type": "key", "key": "q"},
        {"frame": 4, "type": "key", "key": "space", "phase": "down"},
        {"frame": 7, "type": "key", "key": "Space", "phase": "up"}]})";
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(text, "keys.json", script, error)) << error;
    InputMapper mapper;
    std::string seen;
    for (int frame = 1; frame <= 8; ++frame) {
        script.Apply(frame, mapper);
        const InputState& state = mapper.State();
        // In the text "+" marks a key that went down in this frame and "-" one that went up; the
        // pointer's state follows.
        seen += std::to_string(frame) + ":";
        for (const std::string& key : state.keysDown) {
            seen += " +" + key;
        }
        for (const std::string& key : state.keysUp) {
            seen += " -" + key;
        }
        seen += state.pointerPressed ? " pressed" : "";
        seen += state.pointerDown ? " down" : "";
        seen += state.pointerReleased ? " released" : "";
        seen += " ";
        mapper.BeginFrame();
    }
    // q has no phase, so it is struck: down in frame 2 and up by itself in frame 3. Space is named
    // in keysDown only in frame 4, yet the pointer stays down through 5 and 6 until the up event,
    // written "Space", releases it in 7. The trailing blank is the one added after each frame.
    EXPECT_EQ(seen, "1: 2: +q 3: -q 4: +space pressed down 5: down 6: down 7: -space released 8: ");
}

// One script that must be refused. text is a std::string because some cases are built at run time,
// such as the one with 100000 nested brackets.
struct BadScript {
    const char* name;
    std::string text;
    const char* message;  // the whole message must contain this
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// BadScript. It prints the name alone, as a text can be over a megabyte long.
void PrintTo(const BadScript& script, std::ostream* out) {
    *out << script.name;
}

class InputScriptRefusal : public ::testing::TestWithParam<BadScript> {};

// Every refusal must hold to the same contract: Parse returns false, the error contains the
// expected words, and it stays under 400 characters however long the input is. The script must
// also be left without events, even when a valid event came before the bad one, as in
// EventNotAnObject.
TEST_P(InputScriptRefusal, NamesTheEventAndTheFault) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(InputScript::Parse(GetParam().text, "in.json", script, error));
    // Cut to 400 characters so that an error which did quote a huge input would not flood the test
    // log.
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error.substr(0, 400);
    EXPECT_LT(error.size(), 400u);
    EXPECT_TRUE(script.Events().empty());
}

// Names become part of the test names, so they must be unique and made of letters, digits or
// underscores. The large numbers are picked for what a careless conversion would make of them: in
// 32 bits 4294967297 wraps to 1, -4294967295 also to 1 and 4294967299 to 3, all believable values,
// while 18446744073709551615 becomes -1 in a signed 64-bit integer. 1e400 does not fit a double;
// 1e300 does, but not a float or an int. The accented text is joined from pieces because D is a
// hex digit and would be read as part of the \xBB escape.
const std::vector<BadScript> kBadScripts = {
    {"NotJson", R"({"events": [)", "in.json:1:"},
    {"NoEvents", R"({"evts": []})", "unknown key \"evts\""},
    {"EventsNotAList", R"({"events": 3})", "\"events\" must be a list"},
    {"EventNotAnObject", R"({"events": [{"frame": 1, "type": "key", "key": "q"}, 5]})",
     "in.json: events[1]: expected an object"},
    {"MissingFrame", R"({"events": [{"type": "press", "x": 0.5, "y": 0.5}]})",
     "events[0]: \"frame\" is missing"},
    {"FractionalFrame", R"({"events": [{"frame": 2.5, "type": "press", "x": 0.5, "y": 0.5}]})",
     "events[0]: \"frame\": expected a whole number, found 2.5"},
    {"FrameZero", R"({"events": [{"frame": 0, "type": "press", "x": 0.5, "y": 0.5}]})",
     "events[0]: \"frame\": 0 is out of range (frames count from 1"},
    {"UnknownType", R"({"events": [{"frame": 2, "type": "tap", "x": 0.5, "y": 0.5}]})",
     "events[0] (frame 2): unknown type \"tap\" (use press, release, move, touch or key)"},
    {"UnknownKey", R"({"events": [{"frame": 2, "type": "press", "x": 0.5, "y": 0.5, "z": 1}]})",
     "events[0] (frame 2): unknown key \"z\" (a press event has frame, type, x, y)"},
    {"MissingY", R"({"events": [{"frame": 2, "type": "press", "x": 0.5}]})",
     "events[0] (frame 2): \"y\" is missing"},
    {"OutsideTheWindow", R"({"events": [{"frame": 2, "type": "press", "x": 1.5, "y": 0.5}]})",
     "events[0] (frame 2): \"x\": 1.5 is outside the window"},
    {"PositionNotANumber", R"({"events": [{"frame": 2, "type": "press", "x": "0.5", "y": 0}]})",
     "\"x\": expected a number from 0 to 1, found \"0.5\""},
    {"UnknownPhase",
     R"({"events": [{"frame": 9, "type": "touch", "id": 0, "phase": "begun", "x": 0, "y": 0}]})",
     "events[0] (frame 9): unknown phase \"begun\" (use began, moved, stationary, ended or "
     "cancelled)"},
    {"NegativeTouchId",
     R"({"events": [{"frame": 9, "type": "touch", "id": -1, "phase": "began", "x": 0, "y": 0}]})",
     "events[0] (frame 9): \"id\": expected a finger number"},
    {"EmptyKey", R"({"events": [{"frame": 1, "type": "key", "key": ""}]})",
     "events[0] (frame 1): \"key\""},
    {"ReleaseWithoutPress", R"({"events": [{"frame": 2, "type": "release", "x": 0, "y": 0}]})",
     "events[0] (frame 2, release): release without a press"},
    {"PressTwice", R"({"events": [{"frame": 2, "type": "press", "x": 0, "y": 0},
                                   {"frame": 5, "type": "press", "x": 0, "y": 0}]})",
     "events[1] (frame 5, press): the pointer is already down (pressed in frame 2"},
    {"PressAndReleaseInOneFrame", R"({"events": [{"frame": 2, "type": "press", "x": 0, "y": 0},
                                   {"frame": 2, "type": "release", "x": 0, "y": 0}]})",
     "events[1] (frame 2, release): the pointer already has an event in frame 2"},
    {"MoveBeforeBegin",
     R"({"events": [{"frame": 9, "type": "touch", "id": 0, "phase": "began", "x": 0, "y": 0},
                    {"frame": 4, "type": "touch", "id": 0, "phase": "moved", "x": 0, "y": 0}]})",
     "events[1] (frame 4, touch): touch 0 is not down (its moved needs a began before it)"},
    {"BeginTwice",
     R"({"events": [{"frame": 1, "type": "touch", "id": 3, "phase": "began", "x": 0, "y": 0},
                    {"frame": 2, "type": "touch", "id": 3, "phase": "began", "x": 0, "y": 0}]})",
     "events[1] (frame 2, touch): touch 3 is already down"},
    {"KeyPhaseUnknown", R"({"events": [{"frame": 1, "type": "key", "key": "a", "phase": "hold"}]})",
     "events[0] (frame 1): \"phase\": expected \"down\" or \"up\", found \"hold\""},
    {"KeyUpWithoutDown", R"({"events": [{"frame": 3, "type": "key", "key": "a", "phase": "up"}]})",
     "events[0] (frame 3, key): key \"a\" is not down"},
    {"KeyDownTwice", R"({"events": [{"frame": 1, "type": "key", "key": "a", "phase": "down"},
                                     {"frame": 4, "type": "key", "key": "a"}]})",
     "events[1] (frame 4, key): key \"a\" is already down"},
    {"KeyStruckThenDownAsItGoesUp",
     R"({"events": [{"frame": 1, "type": "key", "key": "a"},
                    {"frame": 2, "type": "key", "key": "a", "phase": "down"}]})",
     "events[1] (frame 2, key): key \"a\" already has an event in frame 2 (struck in frame 1"},
    {"StationaryElsewhere",
     R"({"events": [{"frame": 1, "type": "touch", "id": 0, "phase": "began", "x": 0, "y": 0},
                    {"frame": 2, "type": "touch", "id": 0, "phase": "stationary", "x": 1, "y": 0}]})",
     "events[1] (frame 2, touch): touch 0 cannot be stationary away from where it is"},
    // Hostile scripts: refused with a short message, never a crash or a wrapped number.
    {"NumberPastADouble", R"({"events": [{"frame": 1e400, "type": "key", "key": "q"}]})",
     "in.json:1:"},
    {"FramePastInt64",
     R"({"events": [{"frame": 18446744073709551615, "type": "key", "key": "q"}]})",
     "\"frame\": 18446744073709551615 is out of range"},
    {"TouchIdPastInt64",
     R"({"events": [{"frame": 1, "type": "touch", "id": 18446744073709551615, "phase": "began",
                     "x": 0, "y": 0}]})",
     "\"id\": expected a finger number from 0 to 63, found 18446744073709551615"},
    {"WindowPastInt", R"({"window": [4294967297, 4294967297], "events": []})",
     "\"window\" must be [width, height] in pixels (1 to 16384)"},
    {"WindowBelowInt", R"({"window": [-4294967295, 720], "events": []})", "\"window\" must be"},
    {"SettingFractional", R"({"settings": {"int": {"levelNumber": 3.7}}, "events": []})",
     "\"settings\" must be"},
    {"SettingPastInt", R"({"settings": {"int": {"levelNumber": 4294967299}}, "events": []})",
     "\"settings\" must be"},
    {"SettingPastInt64", R"({"settings": {"int": {"coins": 18446744073709551615}}, "events": []})",
     "\"settings\" must be"},
    {"SettingPastFloatToInt", R"({"settings": {"int": {"levelNumber": 1e300}}, "events": []})",
     "\"settings\" must be"},
    {"SettingPastFloat", R"({"settings": {"float": {"revivePercent": 1e300}}, "events": []})",
     "\"settings\" must be"},
    {"NestedWithoutEnd",
     "{\"events\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
     "nested more than 256 levels"},
    {"KeyTwice", R"({"events": [{"frame": 1, "frame": 2, "type": "key", "key": "q"}]})",
     "\"frame\" appears twice"},
    // Found by fuzzing: the description of the list cut a two-byte character in two and threw.
    {"ListOfTextWithAccents",
     "[\"ii\xC6\xBB" + std::string(36, 'D') + "\xC6\xBB" + std::string(20, 'D') + "\"]",
     "expected an object, found an array of 1 value"},
    {"HugeType", "{\"events\": [{\"frame\": 1, \"type\": \"" + std::string(1 << 20, 't') + "\"}]}",
     "unknown type \"ttt"},
};

// The generator turns each case into a test of its own, named after the case, so one can be run
// alone with a filter such as Cases/InputScriptRefusal.NamesTheEventAndTheFault/FrameZero.
INSTANTIATE_TEST_SUITE_P(Cases, InputScriptRefusal, ::testing::ValuesIn(kBadScripts),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be read is reported the same way as a bad script, by false and an error, and
// the error has to carry the path so that the user can see which file was meant.
TEST(InputScript, MissingFileIsNamed) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(InputScript::Load("/nonexistent/inputs.json", script, error));
    EXPECT_NE(error.find("/nonexistent/inputs.json"), std::string::npos) << error;
}

}  // namespace
