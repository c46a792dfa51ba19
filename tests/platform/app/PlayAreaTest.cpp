// The 9:16 play area in any window shape: where it sits, the window size chosen for a screen,
// and the promise that matters to a player: a tap lands on the button drawn under it, at 9:16,
// 16:9 and 1:1, on a HiDPI screen, and after a resize.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/app/FrameDrawer.h"
#include "platform/app/InputMapper.h"
#include "platform/app/PlayArea.h"
#include "platform/render/Camera.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/SceneFixture.h"

namespace {

TEST(PlayArea, IsTheLargestCentredNineBySixteenRectangle) {
    struct Case {
        glm::ivec2 drawable, origin, size;
    };
    const Case cases[] = {
        {{720, 1280}, {0, 0}, {720, 1280}},    // exactly 9:16: no bars
        {{1280, 720}, {437, 0}, {405, 720}},   // 16:9: bars left and right
        {{900, 900}, {197, 0}, {506, 900}},    // square
        {{720, 1600}, {0, 160}, {720, 1280}},  // taller: bars above and below
        {{721, 1280}, {0, 0}, {720, 1280}},    // a pixel too wide: no visible bar to speak of
        {{1, 1}, {0, 0}, {1, 1}},              // never empty
        {{0, 0}, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        const PlayArea area = PlayArea::Fit(c.drawable);
        EXPECT_EQ(area.origin, c.origin) << c.drawable.x << "x" << c.drawable.y;
        EXPECT_EQ(area.size, c.size) << c.drawable.x << "x" << c.drawable.y;
    }
}

TEST(PlayArea, TheWindowOpensWholeOnTheScreen) {
    struct Case {
        const char* what;
        glm::ivec2 asked;
        bool given;
        glm::ivec2 usable, expected;
    };
    const Case cases[] = {
        {"default on a 1080p screen: 90% of its height",
         {720, 1280},
         false,
         {1920, 1040},
         {526, 936}},
        {"default on a 4K screen: the same share of it",
         {720, 1280},
         false,
         {3840, 2100},
         {1063, 1890}},
        {"default on a screen too narrow for 9:16 at that height",
         {720, 1280},
         false,
         {500, 2000},
         {500, 888}},
        {"asked for and fits", {600, 600}, true, {1920, 1040}, {600, 600}},
        {"asked for, too tall: shrunk keeping its shape",
         {720, 1280},
         true,
         {1920, 1040},
         {585, 1040}},
        {"screen unknown", {720, 1280}, false, {0, 0}, {720, 1280}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayArea::WindowSize(c.asked, c.given, c.usable), c.expected) << c.what;
    }
}

class Tapper : public Component {
    STAIRBLADE_COMPONENT(Tapper)
  public:
    int taps = 0;
    void OnTap() { ++taps; }
    static void RegisterMethods(ComponentType& type) { type.Method("OnTap", &Tapper::OnTap); }
};

// A 1080 x 1920 canvas with a button in its bottom-right corner, a fifth of the width by a tenth
// of the height: wherever the play area is put wrongly, a tap on the drawn button misses it.
class PlayAreaTapTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ComponentRegistry::Register<Tapper>();
        tapper = Make("Tapper")->AddComponent<Tapper>();
        GameObject* camera = Make("Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>()->backgroundColor = {0.2f, 0.4f, 0.8f, 1.0f};
        GameObject* canvas = Make("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* corner = Make("Corner", &canvas->GetTransform());
        auto* rect = corner->AddComponent<RectTransform>();
        rect->SetAnchors({1, 0}, {1, 0});
        rect->SetPivot({1, 0});
        rect->SetSizeDelta({216, 192});
        rect->SetAnchoredPosition({0, 0});
        corner->AddComponent<Image>()->color = {1, 0, 0, 1};
        corner->AddComponent<Button>()->onClick = Handler{"Tapper.OnTap"};
    }
    void TearDown() override {
        SceneFixture::TearDown();
        Input::SetScreenSize({720.0f, 1280.0f});
    }

    // One frame of the window loop: the mapper's state, in its play area, through the scene.
    void Frame() {
        Input::SetScreenSize(glm::vec2(mapper.Area().size));
        Input::SetState(mapper.State());
        Time::BeginFrame(kFrame);
        scene->Tick(Time::DeltaTime());
        mapper.BeginFrame();
    }
    // A mouse click at window coordinates (y down), as SDL reports it.
    void Click(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        mapper.Handle(event);
        Frame();
        event.type = SDL_MOUSEBUTTONUP;
        mapper.Handle(event);
        Frame();
    }

    InputMapper mapper;
    Tapper* tapper = nullptr;
};

TEST_F(PlayAreaTapTest, ATapOnTheDrawnButtonHitsItInAnyWindowShape) {
    struct Case {
        const char* what;
        glm::vec2 window, drawable;
        glm::ivec2 onButton, besideIt;  // window coordinates, y down
    };
    // Centres worked out by hand from the area's place and the canvas scale.
    const Case cases[] = {
        {"9:16", {720, 1280}, {720, 1280}, {648, 1216}, {560, 1216}},
        {"16:9, pillarboxed", {1280, 720}, {1280, 720}, {801, 684}, {1000, 684}},
        {"1:1", {900, 900}, {900, 900}, {652, 855}, {860, 855}},
        {"16:9 on a HiDPI screen", {640, 360}, {1280, 720}, {401, 342}, {500, 342}},
    };
    for (const Case& c : cases) {
        tapper->taps = 0;
        mapper.SetWindowSize(c.window, c.drawable);
        Click(c.besideIt.x, c.besideIt.y);
        EXPECT_EQ(tapper->taps, 0) << c.what << ": a tap beside the button";
        Click(c.onButton.x, c.onButton.y);
        EXPECT_EQ(tapper->taps, 1) << c.what << ": a tap on the button";
    }
}

TEST_F(PlayAreaTapTest, AfterAResizeTapsFollowTheButton) {
    mapper.SetWindowSize({720, 1280}, {720, 1280});
    Click(648, 1216);
    EXPECT_EQ(tapper->taps, 1);
    mapper.SetWindowSize({1280, 720}, {1280, 720});
    Click(648, 684);  // where a stretched or unmoved layout would have put it
    EXPECT_EQ(tapper->taps, 1);
    Click(801, 684);
    EXPECT_EQ(tapper->taps, 2);
}

// The drawing puts the button where the taps above land, and fills the bars beside the area.
TEST_F(PlayAreaTapTest, TheButtonIsDrawnWhereTapsLandAndTheBarsAreFilled) {
    std::string error;
    std::unique_ptr<GlContext> context = GlContext::Offscreen(1280, 720, error);
    ASSERT_NE(context, nullptr) << error;
    ASSERT_TRUE(context->MakeCurrent());
    FrameDrawer drawer;
    ASSERT_TRUE(drawer.Init(error)) << error;
    mapper.SetWindowSize({1280, 720}, {1280, 720});
    Frame();
    drawer.Draw(scene.get(), 1280, 720);
    const std::vector<uint8_t> pixels = drawer.Renderer().ReadPixels(1280, 720);
    drawer.Shutdown();
    // (x, y) in window coordinates, y down, as the taps above.
    const auto at = [&](int x, int y) {
        const size_t i = (static_cast<size_t>(y) * 1280 + x) * 4;
        return glm::ivec3(pixels[i], pixels[i + 1], pixels[i + 2]);
    };
    const glm::ivec3 sky(51, 102, 204);
    const glm::ivec3 bar(28, 56, 112);  // the sky at 55%
    const glm::ivec3 red(255, 0, 0);
    const auto near = [](glm::ivec3 a, glm::ivec3 b) {
        return std::abs(a.x - b.x) <= 2 && std::abs(a.y - b.y) <= 2 && std::abs(a.z - b.z) <= 2;
    };
    EXPECT_TRUE(near(at(801, 684), red));
    EXPECT_TRUE(near(at(640, 360), sky));
    EXPECT_TRUE(near(at(436, 360), bar)) << "left bar";
    EXPECT_TRUE(near(at(437, 360), sky)) << "the area's first column";
    EXPECT_TRUE(near(at(841, 684), red)) << "the area's last column";
    EXPECT_TRUE(near(at(842, 684), bar)) << "right bar";
}

}  // namespace
