// A steady frame of a level in play, simulation and drawing (3D and UI) alike, makes no heap
// allocation: everything it needs was reserved when the level loaded or in its first frames.
#include "platform/app/FrameDrawer.h"
#include "platform/core/FrameTimes.h"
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

// Hours of play keep the report's frame figures in the same space as the first frame did.
TEST(FrameFiguresTest, AnyNumberOfFramesIsRecordedWithoutAllocating) {
    FrameTimes::Reset();
    FrameTimes::Record(0.016, 0.004, 0.010);
    const long before = AllocationCounter::Count();
    constexpr int kFrames = 200000;  // well past an hour at 60 frames per second
    for (int i = 1; i < kFrames; ++i) {
        const double slow = i % 1000 == 0 ? 0.050 : 0.0;  // one frame in a thousand stalls
        FrameTimes::Record(0.016 + slow, 0.004, 0.010 + slow);
    }
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    const FrameTimes::Summary summary = FrameTimes::Summarize();
    EXPECT_EQ(summary.frame.count, static_cast<size_t>(kFrames));
    EXPECT_NEAR(summary.frame.median, 16.0, 1e-9);
    EXPECT_NEAR(summary.frame.p99, 16.0, 1e-9);
    EXPECT_NEAR(summary.frame.max, 66.0, 1e-9);
    EXPECT_NEAR(summary.draw.max, 60.0, 1e-9);
    FrameTimes::Reset();
}

}  // namespace
