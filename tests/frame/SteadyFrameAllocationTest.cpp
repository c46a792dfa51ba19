// A steady frame of a level in play, simulation and drawing (3D and UI) alike, makes no heap
// allocation: everything it needs was reserved when the level loaded or in its first frames.
#include "platform/app/FrameDrawer.h"
#include "play/PlayFixture.h"
#include "support/AllocationCounter.h"
#include "support/OffscreenGl.h"

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;

class SteadyFrameAllocationTest : public PlayFixture {
  protected:
    static void SetUpTestSuite() {
        PlayFixture::SetUpTestSuite();
        OffscreenGl::Open(kWidth, kHeight);
    }
    static void TearDownTestSuite() { OffscreenGl::Close(); }

    // One whole frame as the window loop runs it: simulate, then draw what was simulated.
    void Frame() {
        driver.StepFrame();
        drawer.Draw(SceneManager::ActiveScene(), kWidth, kHeight);
    }

    FrameDrawer drawer;
};

TEST_F(SteadyFrameAllocationTest, AFrameOfALevelInPlayAllocatesNothing) {
    ASSERT_TRUE(OffscreenGl::MakeCurrent());
    std::string error;
    ASSERT_TRUE(drawer.Init(error)) << error;
    Input::SetScreenSize({kWidth, kHeight});
    Launch();
    Tap("Canvas/Title/StartButton");
    ASSERT_EQ(State(), GAME_STATE::GAME_ACTIVE);
    // The first frames fill the reused buffers (draw lists, instance data, the UI's commands).
    for (int i = 0; i < 120; ++i) {
        Frame();
    }
    // Then the player holds a finger on the screen, as while aiming.
    const glm::vec2 finger(kWidth * 0.5f, kHeight * 0.3f);
    driver.Mapper().PointerButton(true, finger);
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    const long before = AllocationCounter::Count();
    for (int i = 0; i < 60; ++i) {
        Frame();
    }
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    EXPECT_GT(drawer.Renderer().LastStats().instances, 20) << "the level was drawn";
    driver.Mapper().PointerButton(false, finger);
    drawer.Shutdown();
}

}  // namespace
