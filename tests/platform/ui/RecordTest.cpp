/*
 * Records the scene's UI into a draw list and checks the commands that come out: their order,
 * pixel rectangles, colours, fill and text glyphs. The tests set up components, call a helper that
 * records afresh, and compare the result, with no rendering involved. Glyph commands are told from
 * shapes by their font pointer, which is null for shapes. One list is shared by the helpers and
 * cleared on each recording, so a reference into it goes stale at the next one.
 */
#include <cmath>
#include <limits>

#include "UiFixture.h"
#include "platform/render/Font.h"
#include "platform/ui/UiDraw.h"

namespace {

class RecordTest : public UiFixture {
  protected:
    Image* ImageOn(RectTransform* rect, const Color& color) {
        Image* image = rect->GetGameObject().AddComponent<Image>();
        image->color = color;
        return image;
    }
    // Clears first, so the result holds one recording only. The reference is to the shared member,
    // so callers that need an earlier result after recording again must copy it.
    const DrawList2D& Record() {
        list.Clear();
        UiDraw::Record(*scene, list);
        return list;
    }
    // The commands that are not text glyphs.
    std::vector<Shape2D> Shapes() {
        std::vector<Shape2D> shapes;
        for (const DrawList2D::Command& command : Record().Commands()) {
            if (command.font == nullptr) {
                shapes.push_back(command.shape);
            }
        }
        return shapes;
    }
    // The box that the glyphs of the recorded text cover.
    Rect2D Ink() {
        // Starts inside out, so the first glyph sets both corners. With no glyphs at all it stays
        // inverted, min above max, which callers can test for.
        Rect2D ink{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
        for (const DrawList2D::Command& command : Record().Commands()) {
            if (command.font != nullptr) {
                ink.min = glm::min(ink.min, command.shape.rect.min);
                ink.max = glm::max(ink.max, command.shape.rect.max);
            }
        }
        return ink;
    }

    DrawList2D list;
};

// Five shapes are expected from seven images: the inactive object and the disabled component leave
// nothing. Canvases go by sort order, -1, then the fixture's canvas, then 5, and within a canvas a
// parent comes before its children and siblings keep their order. Later commands cover earlier
// ones, so the order is what the player sees.
TEST_F(RecordTest, ShapesDrawInHierarchyOrderAndCanvasesBySortOrder) {
    RectTransform* panel = Element("Panel", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    ImageOn(panel, {1, 0, 0, 1});
    RectTransform* first = Centred("First", {0, 0}, {300, 300}, &panel->GetTransform());
    ImageOn(first, {0, 1, 0, 1});
    RectTransform* second = Centred("Second", {0, 0}, {150, 150}, &panel->GetTransform());
    ImageOn(second, {0, 0, 1, 1});
    RectTransform* hidden = Centred("Hidden", {0, 0}, {10, 10}, &panel->GetTransform());
    ImageOn(hidden, {1, 1, 0, 1});
    hidden->GetGameObject().SetActive(false);
    RectTransform* disabled = Centred("Disabled", {0, 0}, {10, 10}, &panel->GetTransform());
    ImageOn(disabled, {1, 0, 1, 1})->SetEnabled(false);

    GameObject* overlay = Make("Overlay");
    overlay->AddComponent<Canvas>()->sortOrder = 5;
    GameObject* cover = Make("Cover", &overlay->GetTransform());
    cover->AddComponent<RectTransform>()->SetSizeDelta({30, 30});
    cover->AddComponent<Image>()->color = {1, 1, 1, 0.5f};
    // Drawn before the overlay although it was made later.
    GameObject* under = Make("Under");
    under->AddComponent<Canvas>()->sortOrder = -1;
    GameObject* back = Make("Back", &under->GetTransform());
    back->AddComponent<RectTransform>();
    back->AddComponent<Image>()->color = {0, 0, 0, 1};

    const std::vector<Shape2D> shapes = Shapes();
    ASSERT_EQ(shapes.size(), 5u);
    EXPECT_EQ(shapes[0].color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(shapes[1].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(shapes[2].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(shapes[3].color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(shapes[4].color, (Color{1, 1, 1, 0.5f}));
    EXPECT_PRED3(RectNear, shapes[1].rect, (Rect2D{{0, 0}, {720, 1280}}), 0.01f);
    // 300 units are 200 pixels, centred on the window centre (360, 640).
    EXPECT_PRED3(RectNear, shapes[2].rect, (Rect2D{{260, 540}, {460, 740}}), 0.01f);
    EXPECT_PRED3(RectNear, shapes[4].rect, (Rect2D{{350, 630}, {370, 650}}), 0.01f);
}

// The held value must be the same in the getter and in the recorded shape. NaN is the awkward
// input: its comparisons are all false, so a plain clamp would let it through, yet it must end as
// 0.
TEST_F(RecordTest, FillAmountsAreHeldToZeroToOneAndReachTheShape) {
    Image* bar = ImageOn(Centred("Bar", {0, 0}, {600, 60}), Color::White());
    bar->fillMethod = FillMethod::RADIAL_360;
    bar->fillOrigin = 2;
    bar->fillClockwise = false;
    const struct {
        float set;
        float held;
    } cases[] = {{0.3f, 0.3f},
                 {1.7f, 1.0f},
                 {-0.5f, 0.0f},
                 {1.0f, 1.0f},
                 {0.0f, 0.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f},  // remaining time / zero
                 {std::numeric_limits<float>::infinity(), 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        bar->SetFillAmount(c.set);
        EXPECT_EQ(bar->FillAmount(), c.held);
        const std::vector<Shape2D> shapes = Shapes();
        // An empty bar still records its one shape, with a fill amount of 0.
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0].fillAmount, c.held);
        // A full image is drawn as a plain shape, so the partial fill flag is set only below 1.
        EXPECT_EQ(shapes[0].filled, c.held < 1.0f);
        EXPECT_EQ(shapes[0].fillMethod, FillMethod::RADIAL_360);
        EXPECT_EQ(shapes[0].fillOrigin, 2);
        EXPECT_FALSE(shapes[0].fillClockwise);
    }
}

TEST_F(RecordTest, ShapesScaleWithTheCanvasAndTheirTransform) {
    RectTransform* cross = Centred("Cross", {0, 0}, {120, 120});
    Image* image = ImageOn(cross, {1, 0, 0, 1});
    image->shape = Image::Shape::CROSS;
    image->thickness = 30.0f;
    cross->GetTransform().SetLocalScale({2, 2, 1});
    cross->GetTransform().SetLocalEulerAngles({0, 0, 45});
    const std::vector<Shape2D> shapes = Shapes();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].shape, ImageShape::CROSS);
    EXPECT_NEAR(shapes[0].thickness, 40.0f, 1e-3f);  // 30 units, doubled, at 2/3 pixel a unit
    // The rectangle is the unrotated one, 120 * 2 * 2/3 = 160 pixels across. The angle travels
    // separately in degrees, so it must not widen the box.
    EXPECT_PRED3(RectNear, shapes[0].rect, (Rect2D{{280, 560}, {440, 720}}), 0.01f);
    EXPECT_NEAR(shapes[0].rotation, 45.0f, 1e-3f);
}

TEST_F(RecordTest, AHeldButtonAndItsContentsDrawShrunkAndTintedAboutItsPivot) {
    RectTransform* rect = Centred("Play", {0, -300}, {300, 150});
    ImageOn(rect, {1, 1, 1, 1});
    Button* button = rect->GetGameObject().AddComponent<Button>();
    button->pressedScale = 0.5f;
    button->pressedTint = {0.5f, 0.5f, 0.5f, 1.0f};
    RectTransform* icon =
        Element("Icon", {0, 0}, {0, 1}, {0, 0}, {60, 0}, {0, 0.5f}, &rect->GetTransform());
    ImageOn(icon, {0, 1, 0, 1});
    // The resting places in pixels. The button's centre is (540, 660) on the canvas, or (360, 440)
    // in the window, and its 300x150 units are 200x100 pixels. The icon is a 40 pixel strip along
    // the left edge.
    const Rect2D buttonRect{{260, 390}, {460, 490}};
    const Rect2D iconRect{{260, 390}, {300, 490}};
    std::vector<Shape2D> shapes = Shapes();
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_PRED3(RectNear, shapes[0].rect, buttonRect, 0.01f);

    // x 300 is on the resting button but left of the shrunk one, which starts at 310.
    Step(1, PointerPress({300, 440}));
    shapes = Shapes();
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_PRED3(RectNear, shapes[0].rect, (Rect2D{{310, 415}, {410, 465}}), 0.01f);
    // The icon shrinks about the button's pivot, not its own: its left edge goes from 100 to 50
    // pixels left of x 360, and its right edge from 60 to 30.
    EXPECT_PRED3(RectNear, shapes[1].rect, (Rect2D{{310, 415}, {330, 465}}), 0.01f);
    EXPECT_EQ(shapes[0].color, (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    // The tint multiplies the icon's own colour channel by channel, so green 1 becomes 0.5 and
    // alpha stays 1.
    EXPECT_EQ(shapes[1].color, (Color{0, 0.5f, 0, 1}));
    // The hit area does not shrink with the look.
    EXPECT_EQ(Ui().ButtonAt({262, 392}), button);

    Step(1, PointerHold({600, 1200}));  // dragged off: the button looks released again
    shapes = Shapes();
    EXPECT_PRED3(RectNear, shapes[0].rect, buttonRect, 0.01f);
    EXPECT_PRED3(RectNear, shapes[1].rect, iconRect, 0.01f);
    Step(1, PointerRelease({600, 1200}));
    button->interactable = false;
    // The image is white, so the recorded colour is exactly the tint.
    EXPECT_EQ(Shapes()[0].color, button->disabledTint);
}

class TextRecordTest : public RecordTest {
  protected:
    void SetUp() override {
        RecordTest::SetUp();
        font = Font::Default();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the font
        // without checking it.
        ASSERT_NE(font, nullptr) << "the game's font (DejaVu Sans Bold) is not installed";
        // Window box (100..500, 400..700).
        label = Element("Label", {0, 0}, {0, 0}, {150, 600}, {600, 450}, {0, 0})
                    ->GetGameObject()
                    .AddComponent<Text>();
        label->text = "LEVEL 7";
        label->fontSize = 90.0f;  // 60 pixels a line
    }
    std::shared_ptr<Font> font;
    Text* label = nullptr;
};

// Tries all nine pairs of horizontal and vertical alignment. Each must keep the ink inside the
// box, give or take the margin, and bring the matching edge or centre of the ink close to that of
// the box.
TEST_F(TextRecordTest, LabelsAlignInsideTheirRectangle) {
    const Rect2D box{{100, 400}, {500, 700}};
    // Measured at 60 pixels, the label's 90 units on the fixture's window, so the width compares
    // directly with the ink.
    const glm::vec2 extent = font->Measure(label->text, 60.0f);
    ASSERT_GT(extent.x, 100.0f);
    // Glyph quads carry the distance field's margin and sit a little inside the advance and the
    // line height, so they match the box to within a few pixels.
    const float slack = 12.0f;
    const float margin = 4.0f;
    for (TextAlign align : {TextAlign::LEFT, TextAlign::CENTER, TextAlign::RIGHT}) {
        for (TextVerticalAlign vertical :
             {TextVerticalAlign::TOP, TextVerticalAlign::MIDDLE, TextVerticalAlign::BOTTOM}) {
            SCOPED_TRACE(testing::Message() << EnumInfoOf(align).NameOf(static_cast<int>(align))
                                            << " " << static_cast<int>(vertical));
            label->alignment = align;
            label->verticalAlignment = vertical;
            const Rect2D ink = Ink();
            // Stops on the inverted box that Ink returns when no glyph was recorded.
            ASSERT_LT(ink.min.x, ink.max.x);
            EXPECT_NEAR(ink.Size().x, extent.x, slack);
            EXPECT_GE(ink.min.x, box.min.x - margin);
            EXPECT_LE(ink.max.x, box.max.x + margin);
            EXPECT_GE(ink.min.y, box.min.y - margin);
            EXPECT_LE(ink.max.y, box.max.y + margin);
            if (align == TextAlign::LEFT) {
                EXPECT_NEAR(ink.min.x, box.min.x, slack);
            } else if (align == TextAlign::RIGHT) {
                EXPECT_NEAR(ink.max.x, box.max.x, slack);
            } else {
                EXPECT_NEAR(ink.Center().x, box.Center().x, slack);
            }
            if (vertical == TextVerticalAlign::TOP) {
                EXPECT_NEAR(ink.max.y, box.max.y, slack);
            } else if (vertical == TextVerticalAlign::BOTTOM) {
                EXPECT_NEAR(ink.min.y, box.min.y, slack);
            } else {
                EXPECT_NEAR(ink.Center().y, box.Center().y, slack);
            }
        }
    }
}

TEST_F(TextRecordTest, ColourAlphaShadowAndHidingReachTheGlyphs) {
    label->color = {1, 0.8f, 0, 0.25f};
    size_t glyphs = 0;
    for (const DrawList2D::Command& command : Record().Commands()) {
        ASSERT_NE(command.font, nullptr);
        EXPECT_EQ(command.shape.color, label->color);
        ++glyphs;
    }
    EXPECT_EQ(glyphs, 6u);  // "LEVEL 7" without the space

    label->effect = Text::Effect::SHADOW;
    label->effectDistance = {6, -6};
    // A copy of the commands. The shadow's six glyphs come first so that the label's own, from
    // index 6 on, draw over them.
    const std::vector<DrawList2D::Command> shadowed = Record().Commands();
    ASSERT_EQ(shadowed.size(), 12u);
    // The effect distance is in canvas units: 6 * 2/3 = 4 pixels to the right.
    EXPECT_NEAR(shadowed[0].shape.rect.min.x - shadowed[6].shape.rect.min.x, 4.0f, 1e-3f);
    EXPECT_NEAR(shadowed[0].shape.color.a, 0.5f * 0.25f, 1e-6f);  // fades with the label
    label->effect = Text::Effect::OUTLINE;
    // Five passes over the six glyphs, against two for the shadow.
    EXPECT_EQ(Record().Commands().size(), 30u);

    label->GetGameObject().SetActive(false);
    EXPECT_TRUE(Record().Empty());
}

}  // namespace
