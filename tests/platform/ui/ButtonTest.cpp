#include "UiFixture.h"

namespace {

// The component a button's handler names.
class TapCounter : public Component {
    STAIRBLADE_COMPONENT(TapCounter)
  public:
    int taps = 0;
    void OnTap() { ++taps; }
    static void RegisterMethods(ComponentType& type) { type.Method("OnTap", &TapCounter::OnTap); }
};

// Reads the raw input the way the game's touch reader does.
class InputReader : public Component {
    STAIRBLADE_COMPONENT(InputReader)
  public:
    int pressesSeen = 0;
    int releasesSeen = 0;
    int touchesBegunSeen = 0;
    void Update(float) override {
        pressesSeen += Input::GetMouseButtonDown(0) ? 1 : 0;
        releasesSeen += Input::GetMouseButtonUp(0) ? 1 : 0;
        for (int i = 0; i < Input::TouchCount(); ++i) {
            touchesBegunSeen += Input::GetTouch(i).phase == TouchPhase::BEGAN ? 1 : 0;
        }
    }
};

class ButtonTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        ComponentRegistry::Register<TapCounter>();
        counter = Make("Manager")->AddComponent<TapCounter>();
        // A 300x150 start button in the middle of the screen: window (260..460, 590..690).
        start = MakeButton("Start", {0, 0}, {300, 150});
    }
    Button* MakeButton(const char* name, glm::vec2 position, glm::vec2 size,
                       Transform* parent = nullptr) {
        RectTransform* rect = Centred(name, position, size, parent);
        rect->GetGameObject().AddComponent<Image>();
        Button* button = rect->GetGameObject().AddComponent<Button>();
        button->onClick = Handler{"TapCounter.OnTap"};
        return button;
    }
    // Presses at `from`, holds a frame, releases at `to`.
    void Tap(glm::vec2 from, glm::vec2 to) {
        Step(1, PointerPress(from));
        Step(1, PointerHold(to));
        Step(1, PointerRelease(to));
    }

    static constexpr glm::vec2 kInside{360, 640};
    static constexpr glm::vec2 kEdge{455, 685};
    static constexpr glm::vec2 kOutside{360, 720};

    TapCounter* counter = nullptr;
    Button* start = nullptr;
};

TEST_F(ButtonTest, AReleaseOnTheButtonThatTookThePressClicksIt) {
    Step(1, PointerPress(kInside));
    EXPECT_EQ(counter->taps, 0);  // a press alone never clicks
    EXPECT_TRUE(start->pressed);
    EXPECT_EQ(Ui().PressedButton(), start);
    Step(1, PointerHold(kEdge));
    EXPECT_EQ(counter->taps, 0);
    Step(1, PointerRelease(kEdge));
    EXPECT_EQ(counter->taps, 1);
    EXPECT_FALSE(start->pressed);
    EXPECT_EQ(Ui().PressedButton(), nullptr);
    Step(5);
    EXPECT_EQ(counter->taps, 1);
}

struct TapCase {
    const char* what;
    glm::vec2 press, hold, release;
    int taps;
};

TEST_F(ButtonTest, OnlyAPressAndReleaseBothOnTheButtonClick) {
    const TapCase cases[] = {
        {"inside throughout", kInside, kInside, kInside, 1},
        {"released outside", kInside, kInside, kOutside, 0},
        {"dragged out and back", kInside, kOutside, kInside, 1},
        {"pressed outside, released inside", kOutside, kInside, kInside, 0},
        {"outside throughout", kOutside, kOutside, kOutside, 0},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.what);
        counter->taps = 0;
        Step(1, PointerPress(c.press));
        Step(1, PointerHold(c.hold));
        EXPECT_EQ(start->ShowsPressed(), c.press == kInside && c.hold == kInside);
        Step(1, PointerRelease(c.release));
        EXPECT_EQ(counter->taps, c.taps);
    }
}

TEST_F(ButtonTest, APressOnAButtonStillReachesTheGamesInputReader) {
    InputReader* reader = Make("Controls")->AddComponent<InputReader>();
    Step();  // the reader starts
    Tap(kInside, kInside);
    Step(1, TouchAt(TouchPhase::BEGAN, kInside, 3));
    Step(1, TouchAt(TouchPhase::ENDED, kInside, 3));
    EXPECT_EQ(counter->taps, 2);
    EXPECT_EQ(reader->pressesSeen, 1);
    EXPECT_EQ(reader->releasesSeen, 1);
    EXPECT_EQ(reader->touchesBegunSeen, 1);
}

TEST_F(ButtonTest, TheTopmostTargetTakesThePress) {
    // A later sibling overlapping the start button draws over it and is hit first.
    Button* over = MakeButton("Over", {100, 0}, {300, 150});
    over->onClick = Handler{};
    Tap(kEdge, kEdge);
    EXPECT_EQ(counter->taps, 0);
    Tap({270, 640}, {270, 640});  // the part of Start that Over leaves free
    EXPECT_EQ(counter->taps, 1);
    over->GetGameObject().SetActive(false);
    Tap(kEdge, kEdge);
    EXPECT_EQ(counter->taps, 2);

    // A panel image over everything shields the button; one that lets presses through does not.
    RectTransform* shade = Element("Shade", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Image* shadeImage = shade->GetGameObject().AddComponent<Image>();
    Tap(kInside, kInside);
    EXPECT_EQ(counter->taps, 2);
    shadeImage->raycastTarget = false;
    Tap(kInside, kInside);
    EXPECT_EQ(counter->taps, 3);

    // A canvas with a higher sort order lies on top of this one.
    GameObject* popupCanvas = Make("Popup");
    popupCanvas->AddComponent<Canvas>()->sortOrder = 1;
    GameObject* blocker = Make("Blocker", &popupCanvas->GetTransform());
    blocker->AddComponent<RectTransform>()->SetSizeDelta({2000, 2000});
    blocker->AddComponent<Image>();
    Tap(kInside, kInside);
    EXPECT_EQ(counter->taps, 3);
    canvas->sortOrder = 2;
    Tap(kInside, kInside);
    EXPECT_EQ(counter->taps, 4);
}

TEST_F(ButtonTest, ALabelInsideAButtonPassesThePressToIt) {
    RectTransform* label =
        Element("Label", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, &start->GetTransform());
    label->GetGameObject().AddComponent<Text>()->raycastTarget = true;
    EXPECT_EQ(Ui().Raycast(kInside), &label->GetGameObject());
    Tap(kInside, kInside);
    EXPECT_EQ(counter->taps, 1);
}

TEST_F(ButtonTest, HiddenDisabledOrNonInteractableButtonsDoNotClick) {
    start->interactable = false;
    Tap(kInside, kInside);
    EXPECT_EQ(counter->taps, 0);
    start->interactable = true;

    start->GetGameObject().SetActive(false);
    Tap(kInside, kInside);
    EXPECT_EQ(counter->taps, 0);
    start->GetGameObject().SetActive(true);

    // Hidden while held: the press is dropped and the release does nothing.
    Step(1, PointerPress(kInside));
    start->GetGameObject().SetActive(false);
    EXPECT_FALSE(start->pressed);
    start->GetGameObject().SetActive(true);
    Step(1, PointerRelease(kInside));
    EXPECT_EQ(counter->taps, 0);

    Tap(kInside, kInside);
    EXPECT_EQ(counter->taps, 1);
}

TEST_F(ButtonTest, ATouchReportedAlsoAsThePointerClicksOnce) {
    InputState press = PointerPress(kInside);
    press.touches.push_back({0, TouchPhase::BEGAN, kInside});
    InputState hold = PointerHold(kInside);
    hold.touches.push_back({0, TouchPhase::STATIONARY, kInside});
    InputState release = PointerRelease(kInside);
    release.touches.push_back({0, TouchPhase::ENDED, kInside});
    Step(1, press);
    Step(1, hold);
    Step(1, release);
    EXPECT_EQ(counter->taps, 1);
}

TEST_F(ButtonTest, TouchesClickOnEndAndNotWhenCancelled) {
    Step(1, TouchAt(TouchPhase::BEGAN, kInside, 2));
    Step(1, TouchAt(TouchPhase::MOVED, kEdge, 2));
    Step(1, TouchAt(TouchPhase::ENDED, kEdge, 2));
    EXPECT_EQ(counter->taps, 1);

    Step(1, TouchAt(TouchPhase::BEGAN, kInside, 4));
    Step(1, TouchAt(TouchPhase::CANCELLED, kInside, 4));
    EXPECT_EQ(counter->taps, 1);

    // Another finger's end does not release the press of the first.
    Step(1, TouchAt(TouchPhase::BEGAN, kInside, 5));
    InputState both = TouchAt(TouchPhase::ENDED, kInside, 6);
    both.touches.push_back({5, TouchPhase::STATIONARY, kInside});
    Step(1, both);
    EXPECT_EQ(counter->taps, 1);
    Step(1, TouchAt(TouchPhase::ENDED, kInside, 5));
    EXPECT_EQ(counter->taps, 2);
}

TEST_F(ButtonTest, APressWhoseReleaseWasLostLetsGoWithoutAClick) {
    Step(1, PointerPress(kInside));
    Step(1, InputState{});  // neither down nor released: the window lost the pointer
    EXPECT_FALSE(start->pressed);
    Step(1, PointerRelease(kInside));
    EXPECT_EQ(counter->taps, 0);
}

TEST_F(ButtonTest, TheHandlerRunsOnTheFirstActiveEnabledComponentOfItsType) {
    counter->GetGameObject().SetActive(false);
    TapCounter* disabled = Make("Disabled")->AddComponent<TapCounter>();
    disabled->SetEnabled(false);
    TapCounter* second = Make("Second")->AddComponent<TapCounter>();
    TapCounter* third = Make("Third")->AddComponent<TapCounter>();
    Tap(kInside, kInside);
    EXPECT_EQ(second->taps, 1);
    EXPECT_EQ(counter->taps + disabled->taps + third->taps, 0);
}

TEST_F(ButtonTest, AHandlerThatCannotBeReachedSaysWhichButtonAndHandler) {
    Log::SetEcho(false);
    counter->GetGameObject().SetActive(false);
    EXPECT_FALSE(start->Click());
    EXPECT_TRUE(
        LogHas("button \"Canvas/Start\", handler \"TapCounter.OnTap\": the scene holds "
               "no active TapCounter"));
    start->onClick = Handler{"TapCounter.Missing"};
    EXPECT_FALSE(start->Click());
    EXPECT_TRUE(LogHas("TapCounter has no public handler \"Missing\""));
    start->onClick = Handler{"Nowhere.OnTap"};
    EXPECT_FALSE(start->Click());
    EXPECT_TRUE(LogHas("no component type \"Nowhere\" is registered"));
    Log::SetEcho(true);
    // An empty handler is a button without an action, not an error.
    Log::Clear();
    start->onClick = Handler{};
    EXPECT_FALSE(start->Click());
    EXPECT_TRUE(Log::Lines().empty());
}

// A key or controller press (Space, Enter, A) has no place: it goes to the screen's default button
// wherever the mouse is, and does nothing to the UI when no default button shows.
TEST_F(ButtonTest, AKeyPressGoesToTheDefaultButtonWhereverThePointerIs) {
    const auto byKey = [](InputState state) {
        state.pointerByKey = true;
        return state;
    };
    Button* other = MakeButton("Other", {0, 400}, {300, 150});
    start->isDefault = true;
    const glm::vec2 overOther = Pixels({540, 1360});
    Step(1, byKey(PointerPress(overOther)));
    EXPECT_EQ(Ui().PressedButton(), start);
    EXPECT_TRUE(start->ShowsPressed());
    Step(1, byKey(PointerHold(overOther)));
    EXPECT_FALSE(other->pressed);
    Step(1, byKey(PointerRelease(overOther)));
    EXPECT_EQ(counter->taps, 1);
    EXPECT_EQ(Ui().PressedButton(), nullptr);

    // The same press with the mouse is the other button's.
    Tap(overOther, overOther);
    EXPECT_EQ(counter->taps, 2);
    EXPECT_FALSE(start->pressed);

    // No default button showing: a key press is the game's alone.
    start->GetGameObject().SetActive(false);
    Step(1, byKey(PointerPress(overOther)));
    EXPECT_EQ(Ui().PressedButton(), nullptr);
    Step(1, byKey(PointerRelease(overOther)));
    EXPECT_EQ(counter->taps, 2);
}

}  // namespace
