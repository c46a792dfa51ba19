// Draws a canvas with the real GL backend into an offscreen framebuffer and reads the pixels
// back. Without a usable GL the test fails with the reason: a missing GL is a broken machine.
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/ui/UiDraw.h"
#include "support/OffscreenGl.h"

namespace {

constexpr int kWidth = 180;  // a 9:16 window: one pixel is six canvas units
constexpr int kHeight = 320;

class UiRenderTest : public UiFixture {
  protected:
    static void SetUpTestSuite() { OffscreenGl::Open(kWidth, kHeight); }
    static void TearDownTestSuite() { OffscreenGl::Close(); }
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_TRUE(OffscreenGl::MakeCurrent());
        renderer = OffscreenGl::renderer.get();
        Input::SetScreenSize({kWidth, kHeight});
        GameObject* camera = Make("Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>()->backgroundColor = Color::Black();
    }
    void Draw() {
        renderer->Render(*scene, kWidth, kHeight);
        ui.Draw(*scene, *renderer, kWidth, kHeight);
        pixels = renderer->ReadPixels(kWidth, kHeight);
    }
    // The pixel at (x, y), y counted up from the bottom as window points are.
    glm::ivec4 PixelAt(int x, int y) const {
        const size_t at = (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }
    // Pixels in the window box (x0..x1, y0..y1) brighter than the black background.
    int InkIn(int x0, int y0, int x1, int y1) const {
        int ink = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const glm::ivec4 p = PixelAt(x, y);
                ink += (p.r + p.g + p.b > 60) ? 1 : 0;
            }
        }
        return ink;
    }

    GlRenderer* renderer = nullptr;
    UiDraw ui;
    std::vector<uint8_t> pixels;
};

TEST_F(UiRenderTest, ALabelAndAFilledImageAppearWhereTheirAnchorsSay) {
    // Bottom-left bar, half filled from the left: window (10..90, 10..30), green up to x 50.
    Image* bar = Element("Bar", {0, 0}, {0, 0}, {60, 60}, {480, 120}, {0, 0})
                     ->GetGameObject()
                     .AddComponent<Image>();
    bar->color = {0, 1, 0, 1};
    bar->SetFillAmount(0.5f);
    // Top-right label box: window (70..170, 260..310), text set at its top right.
    Text* label = Element("Coins", {1, 1}, {1, 1}, {-60, -60}, {600, 300}, {1, 1})
                      ->GetGameObject()
                      .AddComponent<Text>();
    label->text = "$ 88";
    label->fontSize = 180.0f;  // 30 pixels a line
    label->color = Color::White();
    label->alignment = TextAlign::RIGHT;
    label->verticalAlignment = TextVerticalAlign::TOP;
    Draw();

    EXPECT_EQ(PixelAt(30, 20), glm::ivec4(0, 255, 0, 255));  // the filled half
    EXPECT_EQ(PixelAt(12, 12), glm::ivec4(0, 255, 0, 255));
    EXPECT_EQ(PixelAt(70, 20), glm::ivec4(0, 0, 0, 255));  // the cut half
    EXPECT_EQ(PixelAt(30, 35), glm::ivec4(0, 0, 0, 255));  // above the bar

    const int labelInk = InkIn(70, 260, 170, 310);
    EXPECT_GT(labelInk, 150);
    EXPECT_GT(InkIn(120, 275, 170, 310), labelInk / 3);  // set to the right, at the top
    EXPECT_EQ(InkIn(70, 260, 90, 310), 0);
    EXPECT_EQ(InkIn(0, 40, kWidth, 255), 0);  // nothing between the two
    EXPECT_EQ(InkIn(0, 260, 60, kHeight), 0);

    // Hiding the label and emptying the bar leaves only the background.
    label->GetGameObject().SetActive(false);
    bar->SetFillAmount(0.0f);
    Draw();
    EXPECT_EQ(InkIn(0, 0, kWidth, kHeight), 0);
}

}  // namespace
