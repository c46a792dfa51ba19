// The real window loop pauses while the window is in the background and comes back without a
// jump in game time. The loop runs on a clock of the test's own, and the window events are put
// into SDL's queue as the window system would send them, so nothing depends on the machine's
// speed.
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "AppTestContent.h"
#include "platform/app/Application.h"
#include "platform/core/AppFocus.h"
#include "support/PrivateDisplay.h"

namespace {

double fakeNow = 0.0;
double FakeClock() {
    return fakeNow;
}

void Push(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    SDL_PushEvent(&event);
}

// Each frame takes exactly 1/60 s of the fake clock. On its third frame it has the window
// minimised; when the loop pauses, half a minute passes before the window is restored. (A
// scripted run, like this one, does not pause for focus; a player's run pauses for both, see
// WindowActivity's tests.)
class PauseProbe : public Component {
    STAIRBLADE_COMPONENT(PauseProbe)

  public:
    static inline std::vector<float> frameTimes;
    static inline int pauses = 0;

    void OnEnable() override { AppFocus::focusChanged.Subscribe(this, &PauseProbe::OnFocus); }
    void OnDisable() override { AppFocus::focusChanged.Unsubscribe(this, &PauseProbe::OnFocus); }
    void Update(float dt) override {
        frameTimes.push_back(dt);
        fakeNow += 1.0 / 60.0;
        if (frameTimes.size() == 3) {
            Push(SDL_WINDOWEVENT_MINIMIZED);
        }
    }
    void OnFocus(bool hasFocus) {
        if (!hasFocus) {
            ++pauses;
            fakeNow += 30.0;
            Push(SDL_WINDOWEVENT_RESTORED);
        }
    }
};

class WindowPauseTest : public AppContentTest {
  protected:
    static void SetUpTestSuite() { PrivateDisplay::Start(); }
    static void TearDownTestSuite() { PrivateDisplay::Stop(); }
};

TEST_F(WindowPauseTest, BackgroundPausesAndResumesWithoutAJump) {
    ASSERT_TRUE(PrivateDisplay::Ready());
    ComponentRegistry::Register<PauseProbe>();
    Write("scenes/scenes.json", R"({"scenes": ["P"]})");
    Write("scenes/P.json",
          R"({"objects": [{"name": "Probe", "components": [{"type": "PauseProbe"}]}]})");
    PauseProbe::frameTimes.clear();
    PauseProbe::pauses = 0;
    fakeNow = 1000.0;

    AppOptions options;
    options.assetsDir = root.string();
    options.frames = 8;
    options.windowWidth = 180;
    options.windowHeight = 320;
    Application app(options);
    app.UseClock(&FakeClock);
    ASSERT_EQ(app.Run(), 0);
    ASSERT_EQ(PauseProbe::frameTimes.size(), 8u);
    EXPECT_EQ(PauseProbe::pauses, 1);
    EXPECT_TRUE(LogHasLine("paused: the window is in the background"));
    EXPECT_TRUE(LogHasLine("resumed"));
    // Every frame, the one after the half minute away included, is at most an ordinary frame:
    // the time spent away is not game time (it would show as the 0.1 s clamp).
    for (size_t i = 1; i < PauseProbe::frameTimes.size(); ++i) {
        EXPECT_LE(PauseProbe::frameTimes[i], 1.0f / 60.0f + 1e-3f) << "frame " << i + 1;
    }
}

}  // namespace
