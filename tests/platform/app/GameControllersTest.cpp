// Game controllers, hot-plugged: a controller plugged in while the game runs is opened, its A
// button is the finger and its Start is Back, a haptic pulse rumbles it, and unplugging it closes
// it. SDL's virtual joystick stands in for the device, so no hardware is needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/app/GameControllers.h"
#include "platform/app/InputMapper.h"
#include "platform/core/Log.h"

namespace {

int rumbles = 0;
Uint16 lastStrength = 0;
int SDLCALL Rumble(void*, Uint16 low, Uint16) {
    ++rumbles;
    lastStrength = low;
    return 0;
}

class GameControllersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        rumbles = 0;
    }
    void TearDown() override {
        controllers.CloseAll();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // Lets SDL report what happened, as the window loop does each frame.
    void Pump() {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            controllers.Handle(event);
            mapper.Handle(event);
        }
    }
    // Plugs in a pad with every controller button and motors; returns its device index.
    static int PlugIn() {
        SDL_VirtualJoystickDesc pad{};
        pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        pad.naxes = SDL_CONTROLLER_AXIS_MAX;
        pad.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        pad.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        pad.name = "Test Pad";
        pad.Rumble = &Rumble;
        return SDL_JoystickAttachVirtualEx(&pad);
    }

    GameControllers controllers;
    InputMapper mapper;
};

TEST_F(GameControllersTest, APluggedInPadIsTheFingerRumblesAndIsClosedWhenUnplugged) {
    Pump();
    EXPECT_EQ(controllers.Count(), 0);
    const size_t lines = Log::Lines().size();
    controllers.Rumble(0.6f, 90);  // no controller: nothing, and nothing said
    EXPECT_EQ(Log::Lines().size(), lines);

    const int device = PlugIn();
    ASSERT_GE(device, 0) << SDL_GetError();
    Pump();
    ASSERT_EQ(controllers.Count(), 1);
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_NE(stick, nullptr);

    mapper.BeginFrame();
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    Pump();
    EXPECT_TRUE(mapper.State().pointerPressed);
    EXPECT_TRUE(mapper.State().pointerByKey);
    mapper.BeginFrame();
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
    Pump();
    EXPECT_TRUE(mapper.State().pointerReleased);
    ASSERT_EQ(mapper.State().keysDown.size(), 1u);
    EXPECT_EQ(mapper.State().keysDown[0], "controller start");

    controllers.Rumble(0.6f, 90);
    EXPECT_EQ(rumbles, 1);
    EXPECT_NEAR(lastStrength, 0.6 * 0xFFFF, 1.0);

    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(device);
    Pump();
    EXPECT_EQ(controllers.Count(), 0);
    controllers.Rumble(0.6f, 90);
    EXPECT_EQ(rumbles, 1);
}

}  // namespace
