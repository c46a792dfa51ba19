// Full screen as the X server shows it, not only as SDL counts it: the window really covers
// the display, and F11 puts it back at its windowed size. The private Xvfb runs no window
// manager, where SDL's request alone changes nothing on screen.
#include <utility>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "AppTestContent.h"
#include "platform/app/Application.h"
#include "platform/app/WindowFullscreen.h"
#include "support/PrivateDisplay.h"

namespace {

// The window's size on the X server.
std::pair<int, int> RealWindowSize() {
    int width = 0;
    int height = 0;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
        WindowFullscreen::ShownSize(window, width, height);
    }
    return {width, height};
}

// Records the real window size each frame and strikes F11 on frame 10.
class SizeProbe : public Component {
    STAIRBLADE_COMPONENT(SizeProbe)

  public:
    static inline std::vector<std::pair<int, int>> sizes;
    static inline std::pair<int, int> display;

    void Update(float dt) override {
        (void)dt;
        SDL_Rect bounds{};
        SDL_GetDisplayBounds(0, &bounds);
        display = {bounds.w, bounds.h};
        sizes.push_back(RealWindowSize());
        if (sizes.size() == 10) {
            SDL_Event event{};
            event.type = SDL_KEYDOWN;
            event.key.keysym.sym = SDLK_F11;
            SDL_PushEvent(&event);
        }
    }
};

class WindowFullscreenTest : public AppContentTest {
  protected:
    static void SetUpTestSuite() { PrivateDisplay::Start(); }
    static void TearDownTestSuite() { PrivateDisplay::Stop(); }
};

TEST_F(WindowFullscreenTest, AFullScreenWindowCoversTheDisplayAndF11BringsItBack) {
    ASSERT_TRUE(PrivateDisplay::Ready());
    ComponentRegistry::Register<SizeProbe>();
    Write("scenes/scenes.json", R"({"scenes": ["P"]})");
    Write("scenes/P.json",
          R"({"objects": [{"name": "Probe", "components": [{"type": "SizeProbe"}]}]})");
    SizeProbe::sizes.clear();

    AppOptions options;
    options.assetsDir = root.string();
    options.frames = 20;
    options.windowWidth = 180;
    options.windowHeight = 320;
    options.windowSizeGiven = true;
    options.fullscreen = true;
    Application app(options);
    ASSERT_EQ(app.Run(), 0);
    ASSERT_EQ(SizeProbe::sizes.size(), 20u);
    EXPECT_EQ(SizeProbe::sizes[8], SizeProbe::display) << "full screen";
    EXPECT_EQ(SizeProbe::sizes.back(), std::make_pair(180, 320)) << "windowed again after F11";
}

}  // namespace
