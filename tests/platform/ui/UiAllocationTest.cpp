// Counts heap allocations in steady UI frames: layout, a held button and recording the draw list
// into a reused list must make none.
#include "UiFixture.h"
#include "platform/render/Font.h"
#include "platform/ui/UiDraw.h"
#include "support/AllocationCounter.h"

namespace {

using UiAllocationTest = UiFixture;

TEST_F(UiAllocationTest, SteadyFramesWithAHeldButtonAllocateNothing) {
    ASSERT_NE(Font::Default(), nullptr);
    // Each row gives one shape and the four visible glyphs of "$ 120". With the button that makes
    // 20 * 5 + 1 = 101 commands, just over the 100 checked at the end.
    for (int i = 0; i < 20; ++i) {
        RectTransform* row = Element("Row", {0, 0}, {1, 0}, {0, 100.0f * i}, {0, 80}, {0.5f, 0});
        row->GetGameObject().AddComponent<Image>()->SetFillAmount(0.5f);
        RectTransform* label =
            Element("Label", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, &row->GetTransform());
        label->GetGameObject().AddComponent<Text>()->text = "$ 120";
    }
    RectTransform* play = Centred("Play", {0, 0}, {300, 150});
    play->GetGameObject().AddComponent<Image>();
    play->GetGameObject().AddComponent<Button>();
    const glm::vec2 over(360, 640);
    DrawList2D list;
    Step(1, PointerPress(over));
    // Warm-up frames: buffers and caches may grow here, before counting starts, so that only
    // steady frames are measured.
    for (int i = 0; i < 3; ++i) {
        Step(1, PointerHold(over));
        list.Clear();
        UiDraw::Record(*scene, list);
    }
    // Built before the count is read, so the measured loop covers only setting the input, ticking
    // and recording.
    const InputState hold = PointerHold(over);
    const long before = AllocationCounter::Count();
    for (int i = 0; i < 30; ++i) {
        Input::SetState(hold);
        scene->Tick(kFrame);
        list.Clear();
        UiDraw::Record(*scene, list);
    }
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    // Guards against an empty success: the button must still have been held, and the list full,
    // while nothing was allocated.
    EXPECT_TRUE(play->GetGameObject().GetComponent<Button>()->ShowsPressed());
    EXPECT_GT(list.Commands().size(), 100u);
}

}  // namespace
