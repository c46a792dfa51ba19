// Counts heap allocations in steady UI frames: layout, a held button and recording the draw list
// into a reused list must make none.
#include <algorithm>
#include <string_view>
#include <vector>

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

// The clear screen shows labels and images no earlier frame drew, with texts written into their
// kept room: a list with the room the UI counted at the end of the first frame records them all.
TEST_F(UiAllocationTest, WhatIsHiddenAtTheStartRecordsIntoTheRoomCountedForIt) {
    ASSERT_NE(Font::Default(), nullptr);
    RectTransform* panel = Centred("Panel", {0, 0}, {600, 1000});
    std::vector<Text*> labels;
    for (int i = 0; i < 6; ++i) {
        RectTransform* row = Element("Row", {0, 0}, {1, 0}, {0, 150.0f * i}, {0, 120}, {0.5f, 0},
                                     &panel->GetTransform());
        row->GetGameObject().AddComponent<Image>();
        Text* label = row->GetGameObject().AddComponent<Text>();
        label->effect = i % 2 == 0 ? Text::Effect::OUTLINE : Text::Effect::SHADOW;
        label->fontSize = 20.0f;
        label->ReserveText(40);
        labels.push_back(label);
    }
    panel->GetGameObject().SetActive(false);
    Step();
    DrawList2D list;
    list.Reserve(Ui().DrawRoom());
    UiDraw::Record(*scene, list);
    const long before = AllocationCounter::Count();
    panel->GetGameObject().SetActive(true);
    for (Text* label : labels) {
        label->SetText(std::string_view("NEW BLADE UNLOCKED: THE LONGEST NAME!!!!").substr(0, 40));
    }
    Step();
    list.Clear();
    UiDraw::Record(*scene, list);
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    EXPECT_GT(list.Commands().size(), 6u * 2 * 30) << "every label was recorded with its copies";
}

TEST_F(UiAllocationTest, CanvasesShownInPlayAreOrderedInRoomKeptAsTheyCameIn) {
    // More canvases than the system starts with room for; the last two are hidden at the start.
    std::vector<GameObject*> later;
    for (int i = 0; i < 5; ++i) {
        GameObject* object = Make("Panel");
        object->AddComponent<Canvas>()->sortOrder = 5 - i;
        if (i >= 3) {
            later.push_back(object);
        }
    }
    for (GameObject* object : later) {
        object->SetActive(false);
    }
    Step(2);
    ASSERT_EQ(Ui().Canvases().size(), 4u);
    const long before = AllocationCounter::Count();
    for (GameObject* object : later) {
        object->SetActive(true);
    }
    Step(2);
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    const std::vector<Canvas*>& ordered = Ui().Canvases();
    ASSERT_EQ(ordered.size(), 6u);
    EXPECT_TRUE(std::is_sorted(
        ordered.begin(), ordered.end(),
        [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; }));
}

}  // namespace
