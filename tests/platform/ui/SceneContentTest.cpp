// The UI components as scene files write them: every field by its own name, enumerations by
// name, the button's handler resolved on load.
#include <memory>

#include "UiFixture.h"
#include "platform/core/EngineContext.h"
#include "platform/io/SceneFile.h"
#include "platform/ui/UiModule.h"

namespace {

// Stands in for a game's own component: it counts taps, so a test can tell a handler that ran once
// from one that ran twice or not at all.
class TitleScreen : public Component {
    STAIRBLADE_COMPONENT(TitleScreen)
  public:
    int starts = 0;
    void OnTapStart() { ++starts; }
    // Ties the name to the method. The scene text refers to the handler as
    // "TitleScreen.OnTapStart", and a string can only reach a method registered under that name.
    static void RegisterMethods(ComponentType& type) {
        type.Method("OnTapStart", &TitleScreen::OnTapStart);
    }
};

// The fill amount of 3 is out of range on purpose, to show that loading holds it as the setter
// does. The button's handler lives on another object, Managers, so resolving it has to look beyond
// the button's own object.
constexpr const char* kTitle = R"({ "objects": [
  { "name": "Managers", "components": [ { "type": "TitleScreen" } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas", "matchWidthOrHeight": 0.5 } ],
    "children": [
      { "name": "Start",
        "components": [
          { "type": "RectTransform", "anchorMin": [0.5, 0.25], "anchorMax": [0.5, 0.25],
            "sizeDelta": [600, 180], "pivot": [0.5, 0.5] },
          { "type": "Image", "shape": "ROUNDED_RECTANGLE", "cornerRadius": 40,
            "color": [1, 0.6, 0, 1], "fillMethod": "RADIAL_360", "fillAmount": 3 },
          { "type": "Button", "onClick": "TitleScreen.OnTapStart", "pressedScale": 0.9 } ],
        "children": [
          { "name": "Label", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
              "sizeDelta": [0, 0] },
            { "type": "Text", "text": "TAP TO START", "alignment": "RIGHT",
              "verticalAlignment": "BOTTOM", "effect": "OUTLINE" } ] } ] } ] } ] })";

class SceneContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EngineContext::Reset();
        // The types must be registered after the reset and before parsing, since the parser finds
        // components by their type names.
        RegisterUiComponents();
        ComponentRegistry::Register<TitleScreen>();
    }
    void TearDown() override {
        // The scene goes first, while the context it was loaded under still stands.
        loaded.reset();
        EngineContext::Reset();
    }
    std::unique_ptr<Scene> loaded;
};

TEST_F(SceneContentTest, AScreenWrittenInASceneFileLoadsAndItsButtonWorks) {
    std::string error;
    loaded = SceneFile::Parse(kTitle, "title.json", "Title", error);
    ASSERT_NE(loaded, nullptr) << error;
    Scene::SetActive(loaded.get());
    loaded->ResumeLifecycle();

    GameObject* start = loaded->Find("Canvas/Start");
    ASSERT_NE(start, nullptr);
    const Image* image = start->GetComponent<Image>();
    EXPECT_EQ(image->shape, Image::Shape::ROUNDED_RECTANGLE);
    EXPECT_EQ(image->FillAmount(), 1.0f);  // held to 0..1 on load too
    const Text* label = loaded->Find("Canvas/Start/Label")->GetComponent<Text>();
    EXPECT_EQ(label->alignment, TextAlign::RIGHT);
    EXPECT_EQ(label->effect, Text::Effect::OUTLINE);
    auto* rect = start->GetComponent<RectTransform>();
    // The anchor is (540, 480) on the canvas and the size 600x180, which gives 240..840 by
    // 390..570. At 2/3 of a pixel per unit that is the expected rectangle on a 720x1280 window.
    EXPECT_PRED3(RectNear, rect->WindowRect(), (Rect2D{{160, 260}, {560, 380}}), 0.01f);

    InputState press;
    press.pointerPressed = press.pointerDown = true;
    press.pointerPosition = {360, 320};
    InputState release;
    release.pointerReleased = true;
    release.pointerPosition = {360, 320};
    // The press and the release take a tick each at the button's centre, (360, 320). The tap must
    // count once over the pair, not once per tick.
    for (const InputState& input : {press, release}) {
        Input::SetState(input);
        loaded->Tick(1.0f / 60.0f);
    }
    EXPECT_EQ(loaded->Find("Managers")->GetComponent<TitleScreen>()->starts, 1);
}

TEST_F(SceneContentTest, AMisspeltShapeIsRefusedWithTheNamesThatExist) {
    std::string text = kTitle;
    // 17 is the length of the name replaced, so the closing quote stays and the text is still
    // valid JSON. The load then fails on the name, not on the syntax.
    text.replace(text.find("ROUNDED_RECTANGLE"), 17, "ROUNDED_RECT");
    std::string error;
    loaded = SceneFile::Parse(text, "title.json", "Title", error);
    EXPECT_EQ(loaded, nullptr);
    EXPECT_NE(error.find("Canvas/Start"), std::string::npos) << error;
    // HAND_ICON appears nowhere in the scene text, so finding it shows that the message lists the
    // valid names. The check before it wants the path of the object at fault.
    EXPECT_NE(error.find("HAND_ICON"), std::string::npos) << error;
}

}  // namespace
