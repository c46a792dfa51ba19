// The real window loop pauses while the window is in the background and comes back without a
// jump in game time. The window events are pushed into SDL's queue from another thread, as the
// window system would send them.
#include <chrono>
#include <thread>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "AppTestContent.h"
#include "platform/app/Application.h"

namespace {

// Records each frame's game time and wall-clock start; on its third frame it has the window
// minimised and, half a second later, restored. (A scripted run, like this one, does not pause
// for focus; a player's run pauses for both, see WindowActivity's tests.)
class PauseProbe : public Component {
    STAIRBLADE_COMPONENT(PauseProbe)

  public:
    static inline std::vector<float> frameTimes;
    static inline std::vector<double> frameStarts;
    static inline std::thread sender;

    void Update(float dt) override {
        frameTimes.push_back(dt);
        frameStarts.push_back(SDL_GetTicks64() / 1000.0);
        if (frameTimes.size() == 3) {
            sender = std::thread([] {
                Push(SDL_WINDOWEVENT_MINIMIZED);
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                Push(SDL_WINDOWEVENT_RESTORED);
            });
        }
    }

  private:
    static void Push(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        SDL_PushEvent(&event);
    }
};

class WindowPauseTest : public AppContentTest {};

TEST_F(WindowPauseTest, BackgroundPausesAndResumesWithoutAJump) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "needs an X display (scripts/test.sh starts Xvfb)";
    }
    ComponentRegistry::Register<PauseProbe>();
    Write("scenes/scenes.json", R"({"scenes": ["P"]})");
    Write("scenes/P.json",
          R"({"objects": [{"name": "Probe", "components": [{"type": "PauseProbe"}]}]})");
    PauseProbe::frameTimes.clear();
    PauseProbe::frameStarts.clear();

    AppOptions options;
    options.assetsDir = root.string();
    options.frames = 8;
    options.windowWidth = 180;
    options.windowHeight = 320;
    Application app(options);
    const int code = app.Run();
    if (PauseProbe::sender.joinable()) {
        PauseProbe::sender.join();
    }
    ASSERT_EQ(code, 0);
    ASSERT_EQ(PauseProbe::frameTimes.size(), 8u);

    // Somewhere after the third frame the loop stood still for about half a second ...
    double longestGap = 0.0;
    size_t gapAt = 0;
    for (size_t i = 1; i < PauseProbe::frameStarts.size(); ++i) {
        const double gap = PauseProbe::frameStarts[i] - PauseProbe::frameStarts[i - 1];
        if (gap > longestGap) {
            longestGap = gap;
            gapAt = i;
        }
    }
    EXPECT_GE(longestGap, 0.4);
    EXPECT_GE(gapAt, 3u);
    // ... but the frame after it is an ordinary frame, not the time spent away (which would be
    // clamped to the 0.1 s maximum).
    EXPECT_LT(PauseProbe::frameTimes[gapAt], 0.08f);
    EXPECT_TRUE(LogHasLine("paused: the window is in the background"));
    EXPECT_TRUE(LogHasLine("resumed"));
}

}  // namespace
