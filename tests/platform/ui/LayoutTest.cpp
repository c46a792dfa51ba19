/*
 * Checks canvas scaling and the rectangles of anchored elements, in canvas units and in window
 * pixels. Elements are built with the fixture's helpers on a 720x1280 window, where one canvas
 * unit is 2/3 of a pixel, so many expected values are canvas numbers times 2/3. The later tests
 * follow the link between the anchored position and the Transform, which runs both ways: layout
 * writes the Transform, and a move of the Transform is read back as an anchored position. Several
 * tests call Step between a change and its checks so that a layout pass has run.
 */
#include <cmath>

#include "UiFixture.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"

namespace {

class LayoutTest : public UiFixture {};

// One window size and match value with the results they must give. The scale is in window pixels
// per canvas unit, and the canvas size is the window divided by that scale.
struct ScaleCase {
    glm::vec2 window;
    float match;
    float scale;
    glm::vec2 canvasSize;
};

// The two candidate scales are window width / 1080 and window height / 1920. Match 0 takes the
// first, match 1 the second, and values between blend them as a geometric mean: 1080x2340 gives 1
// and 1.21875, so match 0.5 gives sqrt(1 * 1.21875). An arithmetic blend would fail the 2160x960
// case, where 2 and 0.5 must give 1, not 1.25.
TEST_F(LayoutTest, CanvasScalesFromTheReferenceAndCoversTheWholeWindow) {
    const ScaleCase cases[] = {
        {{720, 1280}, 0.0f, 2.0f / 3.0f, {1080, 1920}},  // the reference's own shape
        {{720, 1280}, 1.0f, 2.0f / 3.0f, {1080, 1920}},
        {{1080, 2340}, 0.0f, 1.0f, {1080, 2340}},  // a tall phone keeps the full width
        {{1080, 2340}, 1.0f, 1.21875f, {1080 / 1.21875f, 1920}},
        {{1080, 2340},
         0.5f,
         std::sqrt(1.21875f),
         {1080 / std::sqrt(1.21875f), 2340 / std::sqrt(1.21875f)}},
        {{2160, 960}, 0.5f, 1.0f, {2160, 960}},  // twice as wide, half as tall: the blend is even
        {{0, 0}, 0.0f, 1.0f, {0, 0}},            // a minimised window must not divide by zero
    };
    // Stretched over the canvas with no size delta, so its window rectangle must equal the window
    // in each case, whatever the scale.
    RectTransform* full = Element("Full", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y << " match " << c.match);
        Input::SetScreenSize(c.window);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(canvas->Size().x, c.canvasSize.x, 1e-2f);
        EXPECT_NEAR(canvas->Size().y, c.canvasSize.y, 1e-2f);
        EXPECT_PRED3(RectNear, full->WindowRect(), (Rect2D{{0, 0}, c.window}), 0.01f);
    }
}

struct AnchorCase {
    const char* what;
    glm::vec2 anchorMin, anchorMax, position, size, pivot;
    Rect2D expected;  // canvas units on the 1080x1920 canvas
};

// The rectangle is found in three steps: the anchors span a box in the parent, the size delta is
// added to that box's size, and the pivot goes to the same fraction of the anchor box plus the
// position. For the last case the anchor box is 270..810 by 0..960 and the size stays 540x960.
// Pivot (1, 0) lands on (810 + 30, 0 + 40), so the rectangle runs from (300, 40) to (840, 1000).
TEST_F(LayoutTest, AnchorsPivotsAndSizesGiveTheirRectangles) {
    const AnchorCase cases[] = {
        {"centred",
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {200, 100},
         {.5f, .5f},
         {{440, 910}, {640, 1010}}},
        {"bottom-left corner", {0, 0}, {0, 0}, {10, 20}, {100, 50}, {0, 0}, {{10, 20}, {110, 70}}},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {-10, -20},
         {100, 50},
         {1, 1},
         {{970, 1850}, {1070, 1900}}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0, 0},
         {-100, -200},
         {.5f, .5f},
         {{50, 100}, {1030, 1820}}},
        {"top bar", {0, 1}, {1, 1}, {0, 0}, {0, 150}, {.5f, 1}, {{0, 1770}, {1080, 1920}}},
        {"pivot at top-left, moved",
         {.5f, .5f},
         {.5f, .5f},
         {100, -50},
         {200, 100},
         {0, 1},
         {{640, 810}, {840, 910}}},
        {"stretched, pivot off centre, moved",
         {.25f, 0},
         {.75f, .5f},
         {30, 40},
         {0, 0},
         {1, 0},
         {{300, 40}, {840, 1000}}},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* rect =
            Element(c.what, c.anchorMin, c.anchorMax, c.position, c.size, c.pivot);
        EXPECT_PRED3(RectNear, rect->CanvasRect(), c.expected, 0.01f);
        // The canvas starts at the window's bottom-left corner, so scaling alone turns canvas
        // units into pixels, with no offset to add.
        const Rect2D pixels{Pixels(c.expected.min), Pixels(c.expected.max)};
        EXPECT_PRED3(RectNear, rect->WindowRect(), pixels, 0.01f);
        EXPECT_NEAR(rect->Size().x, c.expected.Size().x, 0.01f);
        EXPECT_NEAR(rect->Size().y, c.expected.Size().y, 0.01f);
    }
}

TEST_F(LayoutTest, ChildrenLayOutInTheirParentAndFollowItsScale) {
    // The parent's bottom-left corner is its pivot, on the canvas centre, and it is doubled.
    RectTransform* parent = Element("Panel", {.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 400}, {0, 0});
    parent->GetTransform().SetLocalScale({2, 2, 1});
    RectTransform* child =
        Element("Corner", {1, 1}, {1, 1}, {0, 0}, {100, 100}, {1, 1}, &parent->GetTransform());
    // Doubled, the parent covers (540, 960) to (1340, 1760). The child hangs from the top-right
    // corner and inherits the scale, so its 100 units become 200 on the canvas. LocalRect stays
    // unscaled and is measured from the child's own pivot, hence -100..0.
    EXPECT_PRED3(RectNear, child->CanvasRect(), (Rect2D{{1140, 1560}, {1340, 1760}}), 0.01f);
    EXPECT_PRED3(RectNear, child->LocalRect(), (Rect2D{{-100, -100}, {0, 0}}), 0.01f);
    // The parent growing moves the anchored child with its corner.
    parent->SetSizeDelta({500, 400});
    EXPECT_PRED3(RectNear, child->CanvasRect(), (Rect2D{{1340, 1560}, {1540, 1760}}), 0.01f);
    // The child now starts at x 1340, so 1400 is inside, while 1300, which was inside before the
    // parent grew, is not.
    EXPECT_TRUE(child->ContainsWindowPoint(Pixels({1400, 1600})));
    EXPECT_FALSE(child->ContainsWindowPoint(Pixels({1300, 1600})));
    // Scaled to nothing, it covers nothing.
    parent->GetTransform().SetLocalScale({0, 0, 1});
    // The point tested is the parent's pivot, onto which everything collapses at zero scale. A
    // plain bounds comparison with inclusive edges would accept it.
    EXPECT_FALSE(child->ContainsWindowPoint(Pixels({540, 960})));
}

TEST_F(LayoutTest, AWindowResizeKeepsElementsOnTheirAnchors) {
    RectTransform* corner = Element("Corner", {1, 0}, {1, 0}, {-20, 30}, {100, 100}, {1, 0});
    Input::SetScreenSize({1080, 2340});
    Step();
    // At 1080x2340 the scale is 1, so the pivot sits at (1080 - 20, 30) and the 100 unit square
    // extends left and up from it.
    EXPECT_PRED3(RectNear, corner->WindowRect(), (Rect2D{{960, 30}, {1060, 130}}), 0.01f);
    EXPECT_EQ(corner->AnchoredPosition(), glm::vec2(-20, 30));
    // The Transform mirrors the pivot in window pixels.
    EXPECT_NEAR(corner->GetTransform().Position().x, 1060.0f, 1e-3f);
    EXPECT_NEAR(corner->GetTransform().Position().y, 30.0f, 1e-3f);
}

// Both the Transform and the anchored position can be written, and the last write must win. A move
// of the Transform has to be converted into canvas units, or the next layout pass would put the
// element back where its fields say.
TEST_F(LayoutTest, MovesThroughTheTransformBecomeTheAnchoredPosition) {
    RectTransform* hand = Centred("Hand", {10, 20}, {100, 100});
    // World x is in window pixels: 20 pixels are 30 canvas units on this window.
    Transform& t = hand->GetTransform();
    t.SetPosition(t.Position() + glm::vec3(20, 0, 0));
    // Read before any Step, so the move must already show in the getter: 10 + 20 / (2/3) = 40.
    EXPECT_NEAR(hand->AnchoredPosition().x, 40.0f, 1e-3f);
    EXPECT_NEAR(hand->AnchoredPosition().y, 20.0f, 1e-3f);
    Step();  // a layout pass keeps the move instead of snapping back
    EXPECT_NEAR(hand->AnchoredPosition().x, 40.0f, 1e-3f);
    EXPECT_NEAR(hand->WindowRect().Center().x, 360.0f + 40.0f * 2.0f / 3.0f, 1e-3f);

    // A transform tween moves it frame by frame; an explicit anchored position then wins.
    Tweens::MoveX(t, t.Position().x + 10.0f, 0.5f);
    StepSeconds(0.5f);
    // The tween adds 10 pixels, which are 15 units: 40 + 15 = 55.
    EXPECT_NEAR(hand->AnchoredPosition().x, 55.0f, 1e-3f);
    t.SetPosition(t.Position() + glm::vec3(5, 5, 0));
    // Written after a Transform move that no layout pass has seen yet. That pending move must be
    // dropped, not added to the new position.
    hand->SetAnchoredPosition({0, 0});
    Step();
    EXPECT_EQ(hand->AnchoredPosition(), glm::vec2(0, 0));
    EXPECT_NEAR(hand->WindowRect().Center().x, 360.0f, 1e-3f);
}

TEST_F(LayoutTest, AnElementFirstLaidOutTakesItsPlaceFromItsFields) {
    GameObject* object = Make("Label", &canvasObject->GetTransform());
    // Set before the RectTransform exists, so x and y must not be mistaken for a move made by the
    // user. Only z survives, because layout works in the plane.
    object->GetTransform().SetLocalPosition({300, 300, 7});  // what a scene file may also give
    auto* rect = object->AddComponent<RectTransform>();
    Step();
    EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(0, 0));
    // With its fields untouched the element is 100x100 on the canvas centre (540, 960).
    EXPECT_PRED3(RectNear, rect->CanvasRect(), (Rect2D{{490, 910}, {590, 1010}}), 0.01f);
    EXPECT_EQ(object->GetTransform().LocalPosition().z, 7.0f);
}

TEST_F(LayoutTest, ACopyKeepsItsAnchoredPositionUnderAnotherParent) {
    RectTransform* left = Element("Left", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0});
    RectTransform* original = Centred("Score", {25, -40}, {80, 40}, &left->GetTransform());
    // Lays out the original first, so that the copy is taken from a Transform already holding a
    // place under Left. Read as a move, that stale place would change the copy's anchored
    // position.
    Step();
    RectTransform* right = Element("Right", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject* copy = scene->Instantiate(original->GetGameObject(), &right->GetTransform());
    auto* copied = copy->GetComponent<RectTransform>();
    Step();
    EXPECT_EQ(copied->AnchoredPosition(), glm::vec2(25, -40));
    // Right spans x 540..1080, so its centre is (810, 960) and the copy's centre is (835, 920),
    // with 40 units to each side and 20 above and below.
    EXPECT_PRED3(RectNear, copied->CanvasRect(), (Rect2D{{795, 900}, {875, 940}}), 0.01f);
}

TEST_F(LayoutTest, AnElementPinnedToAWorldPointSitsOnItsScreenPosition) {
    RectTransform* marker = Centred("Marker", {50, 50}, {40, 40});
    EXPECT_FALSE(marker->PlaceAtWorldPoint({0, 0, 10}));  // no main camera yet: unchanged
    EXPECT_EQ(marker->AnchoredPosition(), glm::vec2(50, 50));

    GameObject* cameraObject = Make("Camera");
    cameraObject->SetTag("MainCamera");
    Camera* camera = cameraObject->AddComponent<Camera>();
    const glm::vec3 point(1.5f, -2.0f, 12.0f);
    ASSERT_TRUE(marker->PlaceAtWorldPoint(point));
    const glm::vec3 screen = camera->WorldToScreenPoint(point);
    // Pinning resets the anchored position to zero, although the marker was at (50, 50) and now
    // sits elsewhere on the screen. The position then counts from the pinned point, not from the
    // canvas centre.
    EXPECT_EQ(marker->AnchoredPosition(), glm::vec2(0, 0));
    EXPECT_NEAR(marker->WindowRect().Center().x, screen.x, 1e-3f);
    EXPECT_NEAR(marker->WindowRect().Center().y, screen.y, 1e-3f);
    // With an offset the pivot sits that many canvas units away.
    ASSERT_TRUE(marker->PlaceAtWorldPoint(point, {30, 0}));
    // 30 canvas units are 20 pixels on the fixture's window.
    EXPECT_NEAR(marker->WindowRect().Center().x, screen.x + 20.0f, 1e-3f);
}

}  // namespace
