// SDL events into the engine's per-frame input state: touch phases, positions in pixels with y up,
// a touch also reported as the pointer, pointer edges, key names going down and up, the keys and
// controller buttons that act as the finger, and positions moved into the 9:16 play area.
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/app/InputMapper.h"
#include "platform/app/InputScript.h"

namespace {

// A 360 x 640 window drawn at 720 x 1280 pixels (a HiDPI screen), so point/pixel mix-ups show.
constexpr float kWindowW = 360.0f;
constexpr float kWindowH = 640.0f;

SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = device;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event Button(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event Key(SDL_Keycode key, int repeat = 0, Uint32 type = SDL_KEYDOWN) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.repeat = static_cast<Uint8>(repeat);
    return event;
}

SDL_Event KeyUp(SDL_Keycode key) {
    return Key(key, 0, SDL_KEYUP);
}

SDL_Event Pad(Uint32 type, SDL_GameControllerButton button, SDL_JoystickID which = 3) {
    SDL_Event event{};
    event.type = type;
    event.cbutton.which = which;
    event.cbutton.button = static_cast<Uint8>(button);
    return event;
}

// "touch 0 began 180,960; pointer pressed down 180,960; keys q"
std::string Describe(const InputState& state) {
    std::ostringstream out;
    for (const Touch& touch : state.touches) {
        out << "touch " << touch.fingerId << " " << InputScript::PhaseName(touch.phase) << " "
            << touch.position.x << "," << touch.position.y << "; ";
    }
    if (state.pointerPressed || state.pointerDown || state.pointerReleased) {
        out << "pointer" << (state.pointerPressed ? " pressed" : "")
            << (state.pointerDown ? " down" : "") << (state.pointerReleased ? " released" : "")
            << (state.pointerByKey ? " by key" : "") << " " << state.pointerPosition.x << ","
            << state.pointerPosition.y << "; ";
    }
    if (!state.keysDown.empty()) {
        out << "keys";
        for (const std::string& key : state.keysDown) {
            out << " " << key;
        }
        out << "; ";
    }
    if (!state.keysUp.empty()) {
        out << "keys up";
        for (const std::string& key : state.keysUp) {
            out << " " << key;
        }
    }
    std::string text = out.str();
    while (!text.empty() && (text.back() == ' ' || text.back() == ';')) {
        text.pop_back();
    }
    return text;
}

struct FrameCase {
    std::vector<SDL_Event> events;
    std::string expected;
};

struct MappingCase {
    const char* name;
    std::vector<FrameCase> frames;
};

void PrintTo(const MappingCase& mapping, std::ostream* out) {
    *out << mapping.name;
}

class InputMapperTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(InputMapperTest, FramesReportWhatHappened) {
    InputMapper mapper;
    mapper.SetWindowSize({kWindowW, kWindowH}, {2 * kWindowW, 2 * kWindowH});
    int frame = 1;
    for (const FrameCase& step : GetParam().frames) {
        for (const SDL_Event& event : step.events) {
            mapper.Handle(event);
        }
        EXPECT_EQ(Describe(mapper.State()), step.expected) << "frame " << frame;
        mapper.BeginFrame();
        ++frame;
    }
}

// Finger positions are fractions of the window with y down; (0.25, 0.25) is 180, 960 in pixels
// with y up. Mouse positions are window points: (90, 160) is the same place.
const MappingCase kCases[] = {
    {"TouchLifecycle",
     {{{Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f)}, "touch 0 began 180,960"},
      {{}, "touch 0 stationary 180,960"},
      {{Finger(SDL_FINGERMOTION, 7, 0.5f, 0.75f)}, "touch 0 moved 360,320"},
      {{}, "touch 0 stationary 360,320"},
      {{Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)}, "touch 0 ended 360,640"},
      {{}, ""}}},
    {"TapWithinOneFrameStillBeginsThenEnds",
     {{{Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f), Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f),
        Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)},
       "touch 0 began 360,640"},
      {{}, "touch 0 ended 360,640"},
      {{}, ""}}},
    {"TwoFingersGetTheLowestFreeIds",
     {{{Finger(SDL_FINGERDOWN, 40, 0.25f, 0.25f), Finger(SDL_FINGERDOWN, 41, 0.5f, 0.5f)},
       "touch 0 began 180,960; touch 1 began 360,640"},
      {{Finger(SDL_FINGERUP, 40, 0.25f, 0.25f)},
       "touch 0 ended 180,960; touch 1 stationary 360,640"},
      {{Finger(SDL_FINGERDOWN, 42, 0.0f, 1.0f)}, "touch 1 stationary 360,640; touch 0 began 0,0"}}},
    {"TouchAlsoReportsAsThePointer",
     // SDL follows a finger with mouse events from SDL_TOUCH_MOUSEID; both readings see it.
     {{{Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f),
        Button(SDL_MOUSEBUTTONDOWN, 90, 160, SDL_TOUCH_MOUSEID)},
       "touch 0 began 180,960; pointer pressed down 180,960"},
      {{}, "touch 0 stationary 180,960; pointer down 180,960"},
      {{Finger(SDL_FINGERUP, 7, 0.25f, 0.25f),
        Button(SDL_MOUSEBUTTONUP, 90, 160, SDL_TOUCH_MOUSEID)},
       "touch 0 ended 180,960; pointer released 180,960"}}},
    {"MouseIsNotAlsoATouch",
     // SDL may follow the mouse with touch events from SDL_MOUSE_TOUCHID; a desktop click must
     // not count twice.
     {{{Button(SDL_MOUSEBUTTONDOWN, 90, 160),
        Finger(SDL_FINGERDOWN, 0, 0.25f, 0.25f, SDL_MOUSE_TOUCHID)},
       "pointer pressed down 180,960"}}},
    {"PressHoldRelease",
     {{{Button(SDL_MOUSEBUTTONDOWN, 0, 0)}, "pointer pressed down 0,1280"},
      {{}, "pointer down 0,1280"},
      {{}, "pointer down 0,1280"},
      {{Button(SDL_MOUSEBUTTONUP, 360, 640)}, "pointer released 720,0"},
      {{}, ""}}},
    {"ClickWithinOneFrameKeepsBothEdges",
     {{{Button(SDL_MOUSEBUTTONDOWN, 90, 160), Button(SDL_MOUSEBUTTONUP, 90, 160)},
       "pointer pressed down 180,960"},
      {{}, "pointer released 180,960"},
      {{}, ""}}},
    {"ReleaseThenPressInOneFrame",
     {{{Button(SDL_MOUSEBUTTONDOWN, 90, 160)}, "pointer pressed down 180,960"},
      {{Button(SDL_MOUSEBUTTONUP, 90, 160), Button(SDL_MOUSEBUTTONDOWN, 90, 160)},
       "pointer released 180,960"},
      {{}, "pointer pressed down 180,960"},
      {{}, "pointer down 180,960"}}},
    {"KeysByLowerCaseNameForOneFrame",
     {{{Key(SDLK_q), Key(SDLK_ESCAPE), Key(SDLK_F11)}, "keys q escape f11"},
      {{Key(SDLK_q, 1)}, ""},
      {{KeyUp(SDLK_q)}, "keys up q"}}},
    {"SpaceAndEnterAreTheFingerUntilTheLastIsUp",
     {{{Key(SDLK_SPACE)}, "pointer pressed down by key 0,0; keys space"},
      {{Key(SDLK_RETURN)}, "pointer down by key 0,0; keys return"},
      {{Key(SDLK_SPACE, 1)}, "pointer down by key 0,0"},
      {{KeyUp(SDLK_SPACE)}, "pointer down by key 0,0; keys up space"},
      {{KeyUp(SDLK_RETURN)}, "pointer released by key 0,0; keys up return"},
      {{}, ""}}},
    {"AKeyTapWithinOneFrameKeepsBothEdges",
     {{{Key(SDLK_KP_ENTER), KeyUp(SDLK_KP_ENTER)},
       "pointer pressed down by key 0,0; keys keypad enter; keys up keypad enter"},
      {{}, "pointer released by key 0,0"}}},
    {"ControllerAIsTheFingerAndItsButtonsAreKeys",
     {{{Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A)},
       "pointer pressed down by key 0,0; keys controller a"},
      {{Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START)},
       "pointer down by key 0,0; keys controller start"},
      {{Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A)},
       "pointer released by key 0,0; keys up controller a"}}},
    {"MouseAndSpaceShareOneFinger",
     {{{Button(SDL_MOUSEBUTTONDOWN, 90, 160)}, "pointer pressed down 180,960"},
      {{Key(SDLK_SPACE), Button(SDL_MOUSEBUTTONUP, 90, 160)}, "pointer down 180,960; keys space"},
      {{KeyUp(SDLK_SPACE)}, "pointer released 180,960; keys up space"}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, InputMapperTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The game sees the 9:16 play area centred in the window: positions are moved into it (and are
// outside it over the bars), for the mouse and for touches alike.
TEST(InputMapper, PositionsLandInThePlayArea) {
    struct Case {
        glm::vec2 window;
        glm::vec2 drawable;
        int mouseX, mouseY;    // window coordinates, y down
        const char* expected;  // play-area pixels, y up
    };
    const Case cases[] = {
        // 16:9: a 405 x 720 area 437 pixels in from the left.
        {{1280, 720}, {1280, 720}, 640, 360, "pointer pressed down 203,360"},
        {{1280, 720}, {1280, 720}, 100, 700, "pointer pressed down -337,20"},
        // Square: 506 x 900, 197 in.
        {{900, 900}, {900, 900}, 450, 0, "pointer pressed down 253,900"},
        // Taller than 9:16: 720 x 1280, 160 up from the bottom.
        {{720, 1600}, {720, 1600}, 360, 800, "pointer pressed down 360,640"},
        // HiDPI 16:9: window points are doubled into pixels, then moved.
        {{640, 360}, {1280, 720}, 320, 180, "pointer pressed down 203,360"},
    };
    for (const Case& c : cases) {
        InputMapper mapper;
        mapper.SetWindowSize(c.window, c.drawable);
        mapper.Handle(Button(SDL_MOUSEBUTTONDOWN, c.mouseX, c.mouseY));
        EXPECT_EQ(Describe(mapper.State()), c.expected)
            << c.window.x << "x" << c.window.y << " at " << c.mouseX << "," << c.mouseY;
    }
    InputMapper mapper;
    mapper.SetWindowSize({1280, 720}, {1280, 720});
    mapper.Handle(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    EXPECT_EQ(Describe(mapper.State()), "touch 0 began 203,360");
}

TEST(InputMapper, LosingFocusCancelsTouchesAndReleasesThePointer) {
    InputMapper mapper;
    mapper.SetWindowSize({kWindowW, kWindowH}, {2 * kWindowW, 2 * kWindowH});
    mapper.Handle(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
    mapper.Handle(Button(SDL_MOUSEBUTTONDOWN, 90, 160));
    mapper.State();
    mapper.BeginFrame();
    mapper.ReleaseAll();
    EXPECT_EQ(Describe(mapper.State()), "touch 0 cancelled 180,960; pointer released 180,960");
    // The finger's real end arriving later changes nothing.
    mapper.BeginFrame();
    mapper.Handle(Finger(SDL_FINGERUP, 7, 0.25f, 0.25f));
    mapper.Handle(Button(SDL_MOUSEBUTTONUP, 90, 160));
    EXPECT_EQ(Describe(mapper.State()), "");
}

}  // namespace
