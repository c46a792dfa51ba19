// The upgrade shop, the revive offer, the route marker and the spawner along a path.
#include <string>
#include <vector>

#include "platform/anim/PathFollower.h"
#include "platform/anim/SplinePath.h"
#include "platform/io/SettingsStore.h"
#include "support/FeedbackScene.h"
#include "support/SceneFixture.h"
#include "template/PowerUpManager.h"
#include "template/ReviveManager.h"
#include "template/SpawnAlongSpline.h"
#include "template/UIPlayerMarkerPos.h"

using namespace feedback_test;

namespace {

// Holds back the lifecycle so that a test can wire a component's fields before the component
// wakes. Each test makes its objects, sets their fields and then calls Load, which resumes the
// lifecycle and runs one frame.
class TemplateFeaturesTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        scene->SuspendLifecycle();
        canvas = &CanvasRoot(*scene)->GetTransform();
    }
    void Load() {
        scene->ResumeLifecycle();
        Step();
    }
    Transform* canvas = nullptr;
};

// --- upgrade shop ---

struct Balance {
    int coins;
    float speedAlpha;
    float wagonAlpha;
};
// GoogleTest finds this by argument type and prints it for a failing case, instead of the raw
// bytes of the struct.
void PrintTo(const Balance& b, std::ostream* os) {
    *os << "balance " << b.coins;
}
class ShopTest : public TemplateFeaturesTest, public ::testing::WithParamInterface<Balance> {};

TEST_P(ShopTest, ButtonsAreHalfTransparentWhileTheirUpgradeCostsMoreThanTheBalance) {
    auto* shop = Make("Shop")->AddComponent<PowerUpManager>();
    shop->speedUpBtn = Picture(*scene, "Speed", canvas);
    shop->extraWagonBtn = Picture(*scene, "Wagons", canvas);
    Load();
    ASSERT_EQ(PowerUpManager::Instance, shop);
    // The balance is stored after Load, so the expected alphas show that CheckIfCanUpgrade reads
    // it at the time of the call.
    SettingsStore::SetInt("coins", GetParam().coins);
    shop->CheckIfCanUpgrade();
    EXPECT_EQ(shop->speedUpBtn->color, (Color{1.0f, 1.0f, 1.0f, GetParam().speedAlpha}));
    EXPECT_EQ(shop->extraWagonBtn->color, (Color{1.0f, 1.0f, 1.0f, GetParam().wagonAlpha}));
}

TEST_F(TemplateFeaturesTest, TheUpgradeButtonsChargeNothingAndLeaveTheCostsAndTints) {
    auto* shop = Make("Shop")->AddComponent<PowerUpManager>();
    shop->speedUpBtn = Picture(*scene, "Speed", canvas);
    shop->extraWagonBtn = Picture(*scene, "Wagons", canvas);
    Load();
    // More than both costs set below, 240 and 1800, so an unchanged balance cannot be put down to
    // a lack of coins.
    SettingsStore::SetInt("coins", 5000);
    // Costs of a shop that has already sold some upgrades, so a reset would show too.
    shop->currentSpeedUpgradeCost = 240;
    shop->currentWagonUpgradeCost = 1800;
    // Its alpha of 0.8 is neither of the values the affordability check is expected to set, 0 and
    // 0.5, so a button that ran that check would show.
    const Color tint{0.2f, 0.4f, 0.6f, 0.8f};
    shop->speedUpBtn->color = tint;
    shop->OnClickUpgradeSpeed();
    shop->OnClickUpgradeWagons();
    EXPECT_EQ(SettingsStore::GetInt("coins"), 5000);
    EXPECT_EQ(shop->currentSpeedUpgradeCost, 240);
    EXPECT_EQ(shop->currentWagonUpgradeCost, 1800);
    EXPECT_EQ(shop->speedUpBtn->color, tint);
    for (const char* key : {"extraSpeedToBeAdded", "extraWagonsToBeAdded",
                            "currentCostOfSpeedUpgrade", "currentCostOfWagonUpgrade"}) {
        EXPECT_EQ(SettingsStore::GetInt(key), 0) << key;
    }
}

// 99 and 100 stand on either side of the speed cost: at 99 the button has alpha 0.5, at 100 it has
// 0, so a balance equal to the cost is enough. The wagon upgrade is still too dear at 150 and
// affordable at 1000.
INSTANTIATE_TEST_SUITE_P(Balances, ShopTest,
                         ::testing::Values(Balance{150, 0.0f, 0.5f}, Balance{99, 0.5f, 0.5f},
                                           Balance{100, 0.0f, 0.5f}, Balance{1000, 0.0f, 0.0f}));

// --- revive offer ---

class ReviveTest : public TemplateFeaturesTest {
  protected:
    // Wires the offer between the base set-up, which suspends the lifecycle, and Load, which
    // starts it. The text "3" is a known starting value that the idle test expects to find
    // untouched.
    void SetUp() override {
        TemplateFeaturesTest::SetUp();
        revive = Make("Revive")->AddComponent<ReviveManager>();
        revive->timerLeftFill = Picture(*scene, "Timer", canvas);
        revive->timerText = Label(*scene, "Seconds", canvas);
        revive->timerText->SetText("3");
        Load();
    }
    ReviveManager* revive = nullptr;
};

TEST_F(ReviveTest, StaysIdleUntilOpened) {
    StepSeconds(2.0f);
    EXPECT_EQ(revive->timerText->text, "3");
    EXPECT_FLOAT_EQ(revive->currentTimeLeftToDeceide, 0.0f);
}

// The field currentTimeLeftToDeceide counts the seconds since the offer opened, upwards from 0, so
// it reads 1 after one second. A button that reset the offer would put it back to 0, and one that
// closed it would stop the text from reaching "1" a second later.
TEST_F(ReviveTest, TheReviveButtonNeitherClosesNorResetsAnOpenOffer) {
    revive->ShowReviveChance(0.5);
    StepSeconds(1.0f);
    revive->OnClickRevive();
    EXPECT_TRUE(revive->showingReviveChance);
    EXPECT_NEAR(revive->currentTimeLeftToDeceide, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(revive->percentAlongSplineToStartOnRevive, 0.4f);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("revivePercent"), 0.4f);
    StepSeconds(1.0f);
    EXPECT_EQ(revive->timerText->text, "1") << "the countdown runs on";
}

// A crash at 0.5 of the path gives a revive point 0.1 further back, at 0.4, which is kept both in
// the component and in the settings. The countdown starts from 3 seconds, so after one second the
// text is "2" and the fill is 2/3.
TEST_F(ReviveTest, OpeningStoresTheRevivePointAndCountsDown) {
    revive->ShowReviveChance(0.5);
    EXPECT_TRUE(revive->showingReviveChance);
    EXPECT_FLOAT_EQ(revive->percentAlongSplineToStartOnRevive, 0.4f);
    EXPECT_FLOAT_EQ(revive->trainPercentAlongSplineWhenCrashed, 0.5f);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("revivePercent"), 0.4f);
    EXPECT_TRUE(LogHas("percentAlongSplineToStartOnRevive = 0.4"));

    StepSeconds(1.0f);
    EXPECT_EQ(revive->timerText->text, "2");
    EXPECT_NEAR(revive->timerLeftFill->FillAmount(), 2.0f / 3.0f, 1e-4f);
    // Now 3.6 seconds have passed: 3 - 3.6 = -0.6, which rounds to "-1". The number runs on below
    // zero while the fill stops at 0.
    StepSeconds(2.6f);
    EXPECT_EQ(revive->timerText->text, "-1") << "nothing closes the offer";
    EXPECT_FLOAT_EQ(revive->timerLeftFill->FillAmount(), 0.0f);
}

TEST_F(ReviveTest, TheNumberRoundsHalvesToEven) {
    struct Moment {
        float elapsed;
        const char* text;
    };
    // The text is 3 minus the elapsed time, rounded. 1.5 s leaves 1.5, shown as "2"; 2.5 s leaves
    // 0.5, shown as "0"; 3.5 s leaves -0.5, shown as "0" with no minus sign; 4.5 s leaves -1.5,
    // shown as "-2". The last row, 1.8 left, is an ordinary rounding.
    const Moment moments[] = {{1.5f, "2"}, {2.5f, "0"}, {3.5f, "0"}, {4.5f, "-2"}, {1.2f, "2"}};
    for (const Moment& moment : moments) {
        // Opening again restarts the count. Without that the second row would stand at 1.5 + 2.5 =
        // 4 seconds and show "-1".
        revive->ShowReviveChance(0.5);
        // Update is called directly with the whole time in one go, because a sum of 1/60 s frames
        // could miss an exact half and round the other way.
        revive->Update(moment.elapsed);
        EXPECT_EQ(revive->timerText->text, moment.text) << moment.elapsed << " s";
    }
}

// --- route marker ---

TEST_F(TemplateFeaturesTest, TheMarkerSitsAtTheShareOfTheRouteCoveredFromTheStartMark) {
    auto* marker = Make("Route")->AddComponent<UIPlayerMarkerPos>();
    marker->startRect = Rect(*scene, "Start", canvas);
    marker->endRect = Rect(*scene, "End", canvas);
    marker->playerRect = Rect(*scene, "Marker", canvas);
    marker->startRect->SetAnchoredPosition({-300.0f, 40.0f});
    marker->endRect->SetAnchoredPosition({300.0f, 40.0f});
    // The height of 55 differs from the 40 of both marks, so the checks below show that only x
    // follows the route.
    marker->playerRect->SetAnchoredPosition({77.0f, 55.0f});
    marker->startLevelText = Label(*scene, "From", canvas);
    marker->endLevelText = Label(*scene, "To", canvas);
    Load();
    ASSERT_EQ(UIPlayerMarkerPos::Instance, marker);
    EXPECT_FLOAT_EQ(marker->totalDistance, 600.0f);
    struct Route {
        float total;
        float covered;
        float x;
    };
    // x is the start mark plus the covered share of the 600 between the marks: 50 of 100 gives
    // -300 + 600 * 0.5 = 0. A share above 1 stops at the end mark, so 150 of 100 gives 300, but a
    // negative one is not held at the start: -50 of 100 gives -600. A total of 0 keeps the marker
    // at the start mark, whatever was covered.
    const Route routes[] = {{0.0f, 0.0f, -300.0f},
                            {0.0f, 40.0f, -300.0f},
                            {100.0f, 50.0f, 0.0f},
                            {100.0f, 150.0f, 300.0f},
                            {100.0f, -50.0f, -600.0f}};
    for (const Route& route : routes) {
        marker->actualTotalDistance = route.total;
        marker->actualCurrentDistance = route.covered;
        Step();
        EXPECT_FLOAT_EQ(marker->playerRect->AnchoredPosition().x, route.x)
            << route.covered << " of " << route.total;
        EXPECT_FLOAT_EQ(marker->playerRect->AnchoredPosition().y, 55.0f);
    }
    // The end label names the level after the given one.
    marker->SetUp(4);
    EXPECT_EQ(marker->startLevelText->text, "4");
    EXPECT_EQ(marker->endLevelText->text, "5");
}

// --- copies along a path ---

TEST_F(TemplateFeaturesTest, SpawnsCopiesAtEvenStepsAlongThePath) {
    GameObject* track = Make("Track");
    track->GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    auto* path = track->AddComponent<SplinePath>();
    path->points = {{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 20.0f}};
    auto* spawner = track->AddComponent<SpawnAlongSpline>();
    spawner->spawnTemplate =
        MakeTemplate("Wagon", [](GameObject& root) { root.AddComponent<PathFollower>(); });
    // Counted before Load, since the copies are made during it. The roots from this index on are
    // then the copies.
    const size_t rootsBefore = scene->Roots().size();
    Load();
    EXPECT_EQ(spawner->currentCount, 8);
    std::vector<PathFollower*> copies;
    for (size_t i = rootsBefore; i < scene->Roots().size(); ++i) {
        copies.push_back(scene->Roots()[i]->GetGameObject().GetComponent<PathFollower>());
    }
    ASSERT_EQ(copies.size(), 8u) << "each copy is a root of its own";
    for (size_t i = 0; i < copies.size(); ++i) {
        // Copies stand at 0.15, 0.25 and so on up to 0.85, which makes the eight expected above.
        const float fraction = 0.15f + 0.1f * static_cast<float>(i);
        EXPECT_EQ(copies[i]->path, path);
        EXPECT_NEAR(copies[i]->percent, fraction, 1e-5f);
        const glm::vec3 at = copies[i]->GetTransform().Position();
        EXPECT_LT(glm::distance(at, path->PositionAt(fraction)), 1e-3f) << "copy " << i;
    }
}

}  // namespace

namespace {

TEST_F(TemplateFeaturesTest, AGapThatDoesNotAdvancePlacesNothingAndSaysWhy) {
    // The complaint is expected here, so echo is off only while it is raised; LogHas below still
    // finds it among the recorded lines.
    Log::SetEcho(false);
    GameObject* track = Make("Track");
    track->AddComponent<SplinePath>()->points = {{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}};
    auto* spawner = track->AddComponent<SpawnAlongSpline>();
    spawner->spawnTemplate =
        MakeTemplate("Wagon", [](GameObject& root) { root.AddComponent<PathFollower>(); });
    // With a step of 0 the position along the path would never reach the end, so the spawner has
    // to refuse it before placing a copy.
    spawner->gap = 0.0f;
    const size_t rootsBefore = scene->Roots().size();
    Load();
    Log::SetEcho(true);
    EXPECT_EQ(spawner->currentCount, 0);
    EXPECT_EQ(scene->Roots().size(), rootsBefore);
    EXPECT_TRUE(LogHas("Track: SpawnAlongSpline.gap must be above 0"));
    std::vector<std::string> problems;
    // The content check reports the same bad gap by itself, with the value written to six
    // decimals.
    spawner->CheckContent(problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "gap is 0.000000; it must be above 0");
}

}  // namespace
