/*
 * Starts tweens on UI elements, steps time by hand and compares the elements' values with numbers
 * worked out beforehand. The tests also check how a tween ends: it lands on its target exactly,
 * calls back once, or stays where it was when killed. Each test builds its own elements, so none
 * depends on another.
 */
#include "UiFixture.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"

namespace {

class UiTweensTest : public UiFixture {};

TEST_F(UiTweensTest, AnchoredPositionsAndAnchorsMoveAndTheRectangleFollows) {
    RectTransform* needle = Centred("Needle", {-400, 0}, {20, 200});
    int completed = 0;
    UiTweens::AnchorPos(*needle, {400, 30}, 1.0f).SetEase(Ease::LINEAR).OnComplete([&] {
        ++completed;
    });
    // Halfway through a linear ease, x is -400 + 800 * 0.5 = 0, which puts the centre at 360, the
    // middle of the 720-unit width.
    StepSeconds(0.5f);
    EXPECT_NEAR(needle->AnchoredPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(needle->WindowRect().Center().x, 360.0f, 1e-3f);
    StepSeconds(0.5f);
    EXPECT_EQ(needle->AnchoredPosition(), glm::vec2(400, 30));
    EXPECT_EQ(completed, 1);

    // The travelling hand: both anchors glide to a viewport point, one tween each.
    RectTransform* hand = Centred("Hand", {0, 0}, {80, 80});
    hand->SetAnchors({0.1f, 0.1f}, {0.1f, 0.1f});
    UiTweens::AnchorMax(*hand, {0.9f, 0.6f}, 1.0f);
    UiTweens::AnchorMin(*hand, {0.9f, 0.6f}, 1.0f);
    StepSeconds(1.0f);
    // The anchors now meet in one point and the anchored position is zero, so the centre lies on
    // that point: (648, 768).
    EXPECT_NEAR(hand->WindowRect().Center().x, 0.9f * 720.0f, 1e-3f);
    EXPECT_NEAR(hand->WindowRect().Center().y, 0.6f * 1280.0f, 1e-3f);

    // The last argument asks for whole units: a quarter of the way from 30 to 100 is 30 + 70 *
    // 0.25.
    UiTweens::AnchorPosY(*needle, 100.0f, 1.0f, true).SetEase(Ease::LINEAR);
    StepSeconds(0.25f);
    EXPECT_EQ(needle->AnchoredPosition(), glm::vec2(400, 48));  // 47.5 rounded
    // The count is 1 because the finished AnchorPos tween on the same needle no longer counts.
    EXPECT_EQ(Tweens::Kill(*needle), 1);
    StepSeconds(1.0f);
    EXPECT_EQ(needle->AnchoredPosition().y, 48.0f);
}

TEST_F(UiTweensTest, FadesTouchOnlyAlphaWhileColourTweensChangeAll) {
    Text* label = Centred("Popup", {0, 0}, {600, 100})->GetGameObject().AddComponent<Text>();
    label->color = {1, 0.5f, 0, 1};
    UiTweens::Fade(*label, 0.0f, 0.5f);
    label->color.r = 0.2f;  // red is free while the fade runs
    StepSeconds(0.5f);
    EXPECT_EQ(label->color, (Color{0.2f, 0.5f, 0, 0}));

    Image* marker = label->GetGameObject().AddComponent<Image>();
    UiTweens::Color(*marker, {1, 0, 0, 0.5f}, 1.0f);
    // Both components share one object, yet each tween must change only its own component's
    // colour.
    UiTweens::Color(*label, {0, 0, 1, 1}, 1.0f);
    StepSeconds(1.0f);
    EXPECT_EQ(marker->color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(label->color, (Color{0, 0, 1, 1}));
    UiTweens::Fade(*marker, 1.0f, 1.0f);
    StepSeconds(1.0f);
    EXPECT_EQ(marker->color, (Color{1, 0, 0, 1}));
}

TEST_F(UiTweensTest, FillsStayWithinZeroToOneEvenWhenTheEaseOvershoots) {
    Image* bar = Centred("Bar", {0, 0}, {600, 40})->GetGameObject().AddComponent<Image>();
    bar->SetFillAmount(0.5f);
    float highest = 0.0f;
    UiTweens::Fill(*bar, 1.0f, 1.0f).SetEase(Ease::OUT_BACK);
    for (int i = 0; i < 60; ++i) {
        Step();
        highest = std::max(highest, bar->FillAmount());
    }
    // Equality checks both sides: the fill reached 1 and no step went past it.
    EXPECT_EQ(highest, 1.0f);
    EXPECT_EQ(bar->FillAmount(), 1.0f);
    // Killing the object's tweens stops every UI tween on it.
    UiTweens::Fill(*bar, 0.0f, 1.0f);
    UiTweens::Fade(*bar, 0.0f, 1.0f);
    UiTweens::Scale(*bar->GetComponent<RectTransform>(), 2.0f, 1.0f);
    // Fill and Fade were started on the Image and Scale on the RectTransform; killing by their
    // object reaches all three.
    EXPECT_EQ(Tweens::Kill(bar->GetGameObject()), 3);
}

}  // namespace
