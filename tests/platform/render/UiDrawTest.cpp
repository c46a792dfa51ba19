#include "RenderFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Font.h"
#include "platform/render/Texture2D.h"
#include "support/AllocationCount.h"

namespace {
const Color kSky{0.1f, 0.1f, 0.1f, 1.0f};
const glm::ivec4 kSkyBytes{26, 26, 26, 255};
}  // namespace

class UiDrawTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        MakeMainCamera(kSky);
    }
    void DrawList(const DrawList2D& list) {
        renderer->Render(*scene, kWidth, kHeight);
        renderer->DrawUi(list, kWidth, kHeight);
        pixels = renderer->ReadPixels(kWidth, kHeight);
    }
    // Pixels inside `box` that differ from the background.
    int InkIn(const Rect2D& box) const {
        int ink = 0;
        for (int y = static_cast<int>(box.min.y); y < static_cast<int>(box.max.y); ++y) {
            for (int x = static_cast<int>(box.min.x); x < static_cast<int>(box.max.x); ++x) {
                if (x >= 0 && y >= 0 && x < kWidth && y < kHeight && PixelAt(x, y) != kSkyBytes) {
                    ++ink;
                }
            }
        }
        return ink;
    }
};

TEST_F(UiDrawTest, RoundedRectCoversItsBoxButNotItsCorners) {
    DrawList2D list;
    list.RoundedRect({{20, 40}, {120, 100}}, 20.0f, {1, 0, 0, 1});
    DrawList(list);
    EXPECT_EQ(PixelAt(70, 70), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(PixelAt(22, 70), glm::ivec4(255, 0, 0, 255));  // straight edge: filled to the side
    EXPECT_EQ(PixelAt(21, 41), kSkyBytes);                   // the corner is cut round
    EXPECT_EQ(PixelAt(118, 98), kSkyBytes);
    EXPECT_EQ(PixelAt(70, 102), kSkyBytes);
    EXPECT_EQ(PixelAt(10, 70), kSkyBytes);
}

TEST_F(UiDrawTest, ShapesAndFillsCutWhereTheySay) {
    DrawList2D list;
    Shape2D bar;
    bar.rect = {{10, 10}, {110, 30}};
    bar.color = {0, 1, 0, 1};
    bar.filled = true;
    bar.fillMethod = FillMethod::HORIZONTAL;
    bar.fillAmount = 0.3f;
    list.Add(bar);
    Shape2D dial;
    dial.shape = ImageShape::CIRCLE;
    dial.rect = Rect2D::FromCenter({80, 160}, {60, 60});
    dial.color = {0, 0, 1, 1};
    dial.filled = true;
    dial.fillMethod = FillMethod::RADIAL_360;
    dial.fillOrigin = 2;  // from the top, clockwise: a quarter covers the upper right
    dial.fillAmount = 0.25f;
    list.Add(dial);
    list.Cross(Rect2D::FromCenter({40, 80}, {40, 40}), 8.0f, {1, 1, 1, 1});
    DrawList(list);

    EXPECT_EQ(PixelAt(20, 20), glm::ivec4(0, 255, 0, 255));
    EXPECT_EQ(PixelAt(50, 20), kSkyBytes);
    EXPECT_EQ(PixelAt(95, 175), glm::ivec4(0, 0, 255, 255));     // upper right quarter
    EXPECT_EQ(PixelAt(65, 175), kSkyBytes);                      // upper left: not yet swept
    EXPECT_EQ(PixelAt(95, 145), kSkyBytes);                      // lower right: not yet swept
    EXPECT_EQ(PixelAt(40, 80), glm::ivec4(255, 255, 255, 255));  // the cross's centre
    EXPECT_EQ(PixelAt(40, 65), kSkyBytes);                       // between its arms
}

TEST_F(UiDrawTest, ShapesOfOneKindDrawInOneCallAndInvisibleOnesCostNone) {
    DrawList2D list;
    for (int i = 0; i < 8; ++i) {
        list.Circle({10.0f + 20.0f * i, 20.0f}, 8.0f, {1, 0, 0, 1});
        // A see-through or emptied shape between them draws nothing and keeps them together.
        list.Rect({{0, 0}, {160, 240}}, {0, 1, 0, 0});
        Shape2D emptied;
        emptied.shape = ImageShape::CROSS;
        emptied.rect = {{0, 0}, {160, 240}};
        emptied.filled = true;
        emptied.fillAmount = 0.0f;
        list.Add(emptied);
    }
    list.Rect({{0, 100}, {40, 140}}, {0, 0, 1, 1});
    DrawList(list);
    EXPECT_EQ(renderer->LastStats().drawCalls, 2);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(PixelAt(10 + 20 * i, 20), glm::ivec4(255, 0, 0, 255)) << i;
    }
    EXPECT_EQ(PixelAt(20, 120), glm::ivec4(0, 0, 255, 255));
    EXPECT_EQ(PixelAt(80, 200), kSkyBytes);
}

TEST_F(UiDrawTest, ShapesDrawTogetherWhereTheyDoNotOverlapAndInOrderWhereTheyDo) {
    DrawList2D list;
    list.Circle({30, 40}, 20.0f, {1, 0, 0, 1});       // A
    list.Rect({{80, 20}, {150, 90}}, {0, 0, 1, 1});   // R, beside A: may draw before it
    list.Circle({115, 55}, 25.0f, {1, 1, 0, 1});      // B, on R: joins A, after R
    list.Rect({{105, 45}, {125, 65}}, {0, 1, 0, 1});  // S, on B: after B
    list.Circle({80, 200}, 15.0f, {1, 0, 1, 1});      // C, apart: joins A and B
    DrawList(list);
    EXPECT_EQ(renderer->LastStats().drawCalls, 3);
    EXPECT_EQ(PixelAt(30, 40), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(PixelAt(145, 25), glm::ivec4(0, 0, 255, 255));    // R outside B
    EXPECT_EQ(PixelAt(115, 76), glm::ivec4(255, 255, 0, 255));  // B over R
    EXPECT_EQ(PixelAt(115, 55), glm::ivec4(0, 255, 0, 255));    // S over B
    EXPECT_EQ(PixelAt(80, 200), glm::ivec4(255, 0, 255, 255));
}

// Each shape is drawn with the shader variant its kind, image and fill call for, built the first
// time it is drawn with; kinds that share a program (rectangles and rounded ones, ellipses and
// rings, crosses and hands) must each keep their own outline. Every shape is 100 x 100 around
// (80, 120): `inside` is a pixel only it covers, of the two of its pair, `outside` one only the
// other covers.
TEST_F(UiDrawTest, EveryShapeDrawsItsOwnOutlineWithAndWithoutImageAndFill) {
    struct Case {
        ImageShape kind;
        glm::ivec2 inside;
        glm::ivec2 outside;
    };
    const Case cases[] = {
        {ImageShape::RECT, {31, 71}, {28, 120}},          // its corner is square
        {ImageShape::ROUNDED_RECT, {80, 120}, {31, 71}},  // its corner is cut round
        {ImageShape::CIRCLE, {80, 120}, {32, 72}},        // filled to its middle
        {ImageShape::RING, {42, 120}, {80, 120}},         // open in its middle
        {ImageShape::CROSS, {35, 75}, {73, 160}},         // an arm to the corner
        {ImageShape::HAND, {73, 160}, {35, 75}},          // the finger's tip
    };
    auto white = std::make_shared<Texture2D>();
    white->width = 1;
    white->height = 1;
    white->pixels = {255, 255, 255, 255};
    Log::Clear();
    for (const Case& c : cases) {
        for (const bool textured : {false, true}) {
            for (const bool filled : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << EnumInfoOf(c.kind).NameOf(static_cast<int>(c.kind)) << " textured "
                             << textured << " filled " << filled);
                Shape2D s;
                s.shape = c.kind;
                s.rect = Rect2D::FromCenter({80, 120}, {100, 100});
                s.color = {1, 0, 0, 1};
                s.cornerRadius = 10.0f;
                s.thickness = 30.0f;
                s.filled = filled;
                s.fillAmount = 1.0f;
                s.texture = textured ? white : nullptr;
                DrawList2D list;
                list.Add(s);
                DrawList(list);
                EXPECT_EQ(PixelAt(c.inside.x, c.inside.y), glm::ivec4(255, 0, 0, 255));
                EXPECT_EQ(PixelAt(c.outside.x, c.outside.y), kSkyBytes);
            }
        }
    }
    for (const LogLine& line : Log::Lines()) {
        EXPECT_EQ(line.text.find("drawing:"), std::string::npos) << line.text;
    }
}

TEST_F(UiDrawTest, ImagesShowTheirPixelsTinted) {
    auto texture = std::make_shared<Texture2D>();
    texture->width = 2;
    texture->height = 1;
    texture->smooth = false;
    texture->pixels = {255, 0, 0, 255, 0, 255, 0, 255};  // red left, green right
    DrawList2D list;
    list.Image({{0, 0}, {100, 50}}, texture, {1, 1, 1, 1});
    DrawList(list);
    EXPECT_EQ(PixelAt(25, 25), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(PixelAt(75, 25), glm::ivec4(0, 255, 0, 255));

    texture->pixels = {0, 0, 255, 255, 0, 0, 255, 255};
    texture->version += 1;  // edited in place: the GPU copy follows
    DrawList(list);
    EXPECT_EQ(PixelAt(25, 25), glm::ivec4(0, 0, 255, 255));
}

TEST_F(UiDrawTest, TextShowsInsideTheBoxItIsSetIn) {
    std::shared_ptr<Font> font = Font::Default();
    ASSERT_NE(font, nullptr) << "DejaVu Sans Bold (fonts-dejavu-core) must be installed";
    DrawList2D list;
    TextStyle style;
    style.size = 40.0f;
    style.color = {1, 1, 0, 1};
    const Rect2D covered = list.Text(*font, "LEVEL 4", {{0, 150}, {160, 200}}, style);
    const glm::vec2 measured = font->Measure("LEVEL 4", 40.0f);
    EXPECT_NEAR(covered.Size().x, measured.x, 0.5f);
    EXPECT_NEAR(covered.Center().x, 80.0f, 0.5f);
    EXPECT_NEAR(covered.Center().y, 175.0f, 0.5f);
    DrawList(list);

    const int ink = InkIn(covered);
    EXPECT_GT(ink, 300) << "the string left too little ink";
    int yellow = 0;
    for (int x = 0; x < kWidth; ++x) {
        for (int y = static_cast<int>(covered.min.y); y < static_cast<int>(covered.max.y); ++y) {
            yellow += PixelAt(x, y) == glm::ivec4(255, 255, 0, 255) ? 1 : 0;
        }
    }
    EXPECT_GT(yellow, 100);
    // Nothing outside the text's box (a pixel of soft edge allowed).
    const Rect2D grown{covered.min - glm::vec2(2.0f), covered.max + glm::vec2(2.0f)};
    EXPECT_EQ(InkIn({{0, 0}, {160, 240}}), InkIn(grown));

    // Right-aligned and longer text is wider and ends at the box's right edge.
    list.Clear();
    style.align = TextAlign::RIGHT;
    const Rect2D right = list.Text(*font, "LEVEL 40", {{0, 50}, {150, 100}}, style);
    EXPECT_NEAR(right.max.x, 150.0f, 0.5f);
    EXPECT_GT(right.Size().x, covered.Size().x);
}

TEST(FontTest, AMissingFontIsReportedOnceAndDrawsNothing) {
    Log::Clear();
    Log::SetEcho(false);
    Font::SetDefaultPath("/no/such/font.ttf");
    EXPECT_EQ(Font::Default(), nullptr);
    EXPECT_EQ(Font::Default(), nullptr);
    int lines = 0;
    for (const LogLine& line : Log::Lines()) {
        if (line.text.find("/no/such/font.ttf") != std::string::npos) {
            ++lines;
        }
    }
    EXPECT_EQ(lines, 1);
    Font unloaded;
    DrawList2D list;
    list.Text(unloaded, "x2", {{0, 0}, {10, 10}}, TextStyle{});
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(unloaded.Measure("x2", 10.0f), glm::vec2(0.0f));

    std::string error;
    Font garbage;
    EXPECT_FALSE(garbage.LoadMemory({1, 2, 3, 4, 5, 6, 7, 8}, "junk.ttf", error));
    EXPECT_NE(error.find("junk.ttf"), std::string::npos);
    Font::SetDefaultPath("");
    Log::SetEcho(true);
}

TEST(FontTest, LongKernedLinesEndWhereTheyMeasure) {
    std::shared_ptr<Font> font = Font::Default();
    ASSERT_NE(font, nullptr);
    // Kerned pairs ("AV", "To", "Ty"), on a line longer than the layout keeps kerning for.
    std::string line;
    for (int i = 0; i < 40; ++i) {
        line += "AVToTy";
    }
    const std::string text = "AV\n" + line;
    TextStyle style;
    style.size = 10.0f;
    style.align = TextAlign::LEFT;
    DrawList2D list;
    const Rect2D covered = list.Text(*font, text, {{0, 0}, {10, 10}}, style);
    EXPECT_NEAR(covered.Size().x, font->Measure(line, 10.0f).x, 1e-3f);
    EXPECT_NEAR(covered.Size().y, font->Measure(text, 10.0f).y, 1e-4f);
    ASSERT_FALSE(list.Empty());
    // The last glyph's box ends by the pen's end, less its right-side bearing.
    const Font::Glyph* last = font->Find('y');
    const Rect2D drawn = list.Commands().back().shape.rect;
    EXPECT_NEAR(drawn.min.x - last->offset.x * 10.0f + last->advance * 10.0f, covered.max.x, 1e-2f);
}

TEST(FontTest, MeasuresLinesAndDecodesUtf8) {
    std::shared_ptr<Font> font = Font::Default();
    ASSERT_NE(font, nullptr);
    const glm::vec2 one = font->Measure("x3", 20.0f);
    const glm::vec2 two = font->Measure("x3\nx3", 20.0f);
    EXPECT_FLOAT_EQ(one.y, 20.0f);
    EXPECT_FLOAT_EQ(two.y, 40.0f);
    EXPECT_FLOAT_EQ(two.x, one.x);
    EXPECT_NEAR(font->Measure("x3", 40.0f).x, 2.0f * one.x, 1e-3f);
    // "×" is two bytes in UTF-8 and one glyph; a broken sequence reads as one '?'.
    const std::string times = "\xC3\x97";
    size_t at = 0;
    EXPECT_EQ(Font::DecodeUtf8(times, at), 0xD7u);
    EXPECT_EQ(at, 2u);
    at = 0;
    EXPECT_EQ(Font::DecodeUtf8("\xC3", at), static_cast<uint32_t>('?'));
    EXPECT_NE(font->Find(0xD7u), nullptr);
}

// The clear screen brings more shapes than any frame before it: the index buffer grows to cover
// them without taking memory of ours (the driver's own copy is its business), and every one of
// them draws. A renderer of its own, so that no other test's frames have grown it already.
TEST_F(UiDrawTest, AFrameWithMoreShapesThanAnyBeforeDrawsThemAllWithoutTakingMemory) {
    GlRenderer fresh;
    std::string error;
    ASSERT_TRUE(fresh.Init(error)) << error;
    const auto squares = [](int count) {
        DrawList2D list;
        for (int i = 0; i < count; ++i) {
            const glm::vec2 at(static_cast<float>(i % 16 * 10), static_cast<float>(i / 16 * 10));
            list.Rect({at, at + glm::vec2(8.0f)}, {1, 0, 0, 1});
        }
        return list;
    };
    const DrawList2D few = squares(8);
    const DrawList2D many = squares(200);
    fresh.Render(*scene, kWidth, kHeight);
    fresh.DrawUi(few, kWidth, kHeight);
    fresh.Render(*scene, kWidth, kHeight);
    const long before = AllocationCounter::Count();
    fresh.DrawUi(many, kWidth, kHeight);
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    pixels = fresh.ReadPixels(kWidth, kHeight);
    fresh.Shutdown();
    EXPECT_EQ(PixelAt(4 + 10 * (199 % 16), 4 + 10 * (199 / 16)), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(PixelAt(4 + 10 * (200 % 16), 4 + 10 * (200 / 16)), kSkyBytes);
}
