// The program-level keys through one frame of the loop: a Back nothing takes ends the program, a
// Back a screen takes does not, Start and P only ever pause, and the game's quit request ends the
// program once.
#include <gtest/gtest.h>

#include "platform/app/FrameLoop.h"
#include "platform/core/AppCommands.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"

namespace {

struct Screen {
    bool takesBack = false;
    int backs = 0;
    int pauses = 0;
    void OnBack(BackCommand& command) {
        ++backs;
        command.taken = command.taken || takesBack;
    }
    void OnPause() { ++pauses; }
};

bool FrameWithKey(const char* key) {
    InputState input;
    input.keysDown.push_back(key);
    return FrameLoop::RunFrame(input, {720.0f, 1280.0f}, 1.0f / 60.0f);
}

TEST(AppCommands, BackQuitsUnlessAScreenTakesItAndStartOrPOnlyPause) {
    EXPECT_FALSE(FrameWithKey("escape")) << "nothing takes it: the program ends";
    EXPECT_FALSE(FrameWithKey("controller back"));
    EXPECT_TRUE(FrameWithKey("controller start"));
    EXPECT_TRUE(FrameWithKey("p"));
    EXPECT_TRUE(FrameWithKey("q"));

    Screen screen;
    AppCommands::back.Subscribe(&screen, &Screen::OnBack);
    AppCommands::pauseKey.Subscribe(&screen, &Screen::OnPause);
    EXPECT_FALSE(FrameWithKey("escape")) << "heard but not taken";
    screen.takesBack = true;
    EXPECT_TRUE(FrameWithKey("escape"));
    EXPECT_TRUE(FrameWithKey("ac back"));
    EXPECT_TRUE(FrameWithKey("controller start"));
    EXPECT_TRUE(FrameWithKey("p"));
    AppCommands::back.Unsubscribe(&screen, &Screen::OnBack);
    AppCommands::pauseKey.Unsubscribe(&screen, &Screen::OnPause);
    EXPECT_EQ(screen.backs, 3);
    EXPECT_EQ(screen.pauses, 2);

    AppCommands::RequestQuit();
    EXPECT_FALSE(FrameLoop::RunFrame({}, {720.0f, 1280.0f}, 1.0f / 60.0f));
    EXPECT_TRUE(FrameLoop::RunFrame({}, {720.0f, 1280.0f}, 1.0f / 60.0f)) << "asked once";
    Time::Reset();
}

}  // namespace
