// The level-clear reward pieces: the swinging needle with its zones and controls, the flying
// coins and the row of pick-up coins.
#include <cmath>
#include <vector>

#include "support/FeedbackScene.h"
#include "support/FlowScene.h"
#include "support/SceneFixture.h"
#include "ui/Coin.h"
#include "ui/CoinCollider.h"
#include "ui/CoinsPickUpSpawner.h"
#include "ui/CoinsSpawner.h"
#include "ui/EndLevelMultipleReward.h"

using namespace feedback_test;

namespace {

class NeedleTest : public SceneFixture {
  protected:
    // The flow scene is built while the lifecycle still runs; the reward is then wired under
    // suspension so that it wakes with its needle and label in place.
    void SetUp() override {
        SceneFixture::SetUp();
        flow.Build(*scene);
        scene->SuspendLifecycle();
        reward = Make("Reward")->AddComponent<EndLevelMultipleReward>();
        reward->needle = Rect(*scene, "Needle", &flow.ui->GetTransform());
        // The needle starts on the left bound. The y of 12 is there to show later that a sweep
        // leaves it alone.
        reward->needle->SetAnchoredPosition({-400.0f, 12.0f});
        reward->maxCoinsPossibleText = Label(*scene, "MaxCoins", &flow.ui->GetTransform());
        scene->ResumeLifecycle();
    }
    float X() const { return reward->needle->AnchoredPosition().x; }

    FlowScene flow;
    EndLevelMultipleReward* reward = nullptr;
};

TEST_F(NeedleTest, OneSweepFromBoundToBoundTakes439FramesAt60Fps) {
    ASSERT_EQ(EndLevelMultipleReward::Instance, reward);
    int frames = 0;
    // The cap of 1000 ends the loop with a failed count if the needle does not turn, where it
    // would otherwise hang the run.
    while (reward->isMovingRight && frames < 1000) {
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, 439);
    EXPECT_GE(X(), 399.5f);
    EXPECT_LT(X(), 400.0f) << "it never quite lands on the bound";
    EXPECT_FLOAT_EQ(reward->needle->AnchoredPosition().y, 12.0f) << "only x moves";
    int back = 0;
    while (!reward->isMovingRight && back < 1000) {
        Step();
        ++back;
    }
    // One frame of slack, because the way back starts wherever the needle turned, between 399.5
    // and 400, and not on the bound itself.
    EXPECT_NEAR(back, 439, 1);
    EXPECT_LE(X(), -399.5f);
}

// One needle position under symmetric bounds. The field turns says whether a single frame should
// flip the direction.
struct TurnCase {
    float bound;  // maxX; minX is its negative
    float x;
    bool movingRight;
    bool turns;
};
// GoogleTest finds this overload by argument lookup and prints the case in words, where it would
// otherwise dump the struct's bytes.
void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << "bound " << c.bound << " x " << c.x << (c.movingRight ? " right" : " left");
}
class NeedleTurnTest : public NeedleTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(NeedleTurnTest, TurnsOnceTheRoundedXReachesTheBoundHalvesGoingToEven) {
    const TurnCase& c = GetParam();
    // Set after the component woke, so the bounds have to be read on each update.
    reward->maxX = c.bound;
    reward->minX = -c.bound;
    reward->moveSpeed = 0.0f;  // hold the needle where the case puts it
    reward->isMovingRight = c.movingRight;
    reward->needle->SetAnchoredPosition({c.x, 0.0f});
    Step();
    // The inequality works as an exclusive or: right with a turn gives left, left with a turn
    // gives right, and without a turn the direction stays.
    EXPECT_EQ(reward->isMovingRight, c.movingRight != c.turns);
}

// 399.5 lies between 399 and 400 and goes to the even 400, which is the bound, so it turns. The
// last case is beyond the right bound while moving left and does not turn: just the bound ahead
// counts.
INSTANTIATE_TEST_SUITE_P(Bounds, NeedleTurnTest,
                         ::testing::Values(TurnCase{400.0f, 399.49f, true, false},
                                           TurnCase{400.0f, 399.5f, true, true},
                                           TurnCase{400.0f, -399.49f, false, false},
                                           TurnCase{400.0f, -399.5f, false, true},
                                           // 400.5 rounds to the even 400, short of 401.
                                           TurnCase{401.0f, 400.5f, true, false},
                                           TurnCase{401.0f, 400.51f, true, true},
                                           TurnCase{401.0f, -400.5f, false, false},
                                           TurnCase{401.0f, 401.5f, false, false}));

struct ZoneCase {
    float x;
    float multiple;
};
void PrintTo(const ZoneCase& c, std::ostream* os) {
    *os << "x " << c.x;
}
class ZoneTest : public NeedleTest, public ::testing::WithParamInterface<ZoneCase> {};

// Neighbouring zones share an edge and both ends belong to a zone, so the order of the checks
// decides: x = 0 lies in zone2 and zone3 and pays zone2's 3.
TEST_P(ZoneTest, ReadsTheFirstZoneHoldingTheNeedle) {
    reward->zone1 = {-400.0f, -200.0f};
    reward->zone2 = {-200.0f, 0.0f};
    reward->zone3 = {0.0f, 200.0f};
    reward->zone4 = {200.0f, 300.0f};
    reward->zone5 = {300.0f, 350.0f};
    reward->zone1Multiple = 2.0f;
    reward->zone2Multiple = 3.0f;
    reward->zone3Multiple = 5.0f;
    reward->zone4Multiple = 3.5f;
    reward->zone5Multiple = 2.5f;
    // No frame runs between placing the needle and reading it, so the sweep cannot carry it off an
    // edge value.
    reward->needle->SetAnchoredPosition({GetParam().x, 0.0f});
    EXPECT_FLOAT_EQ(reward->CheckNeedlePositionAndDetermineReward(), GetParam().multiple);
}

// -200 is another shared edge and goes to zone1. 350 is the closed end of zone5, while 375 and
// -401 lie in no zone and give the neutral multiple 1.
INSTANTIATE_TEST_SUITE_P(Needle, ZoneTest,
                         ::testing::Values(ZoneCase{-300.0f, 2.0f}, ZoneCase{0.0f, 3.0f},
                                           ZoneCase{0.01f, 5.0f}, ZoneCase{350.0f, 2.5f},
                                           ZoneCase{-200.0f, 2.0f}, ZoneCase{375.0f, 1.0f},
                                           ZoneCase{-401.0f, 1.0f}));

// Records the moment LEVEL_CLEAR arrives, to see what the reward had stored by then.
class ClearProbe : public Component {
    STAIRBLADE_COMPONENT(ClearProbe)
  public:
    // The listener is made once and kept, so that OnDisable hands StopListening the same one that
    // OnEnable registered.
    void Awake() override { listener = EventManager::Listener(this, &ClearProbe::Cleared); }
    void OnEnable() override { EventManager::StartListening(EVENT_TYPE::LEVEL_CLEAR, listener); }
    void OnDisable() override { EventManager::StopListening(EVENT_TYPE::LEVEL_CLEAR, listener); }
    void Cleared() {
        amountWhenCleared =
            EndLevelMultipleReward::Instance->minCoinsToBeEarnedByPlayerOnLevelClear;
    }
    // -1 is no amount used here, so it would reveal that the event did not arrive.
    int amountWhenCleared = -1;
    EventManager::Listener listener;
};

TEST_F(NeedleTest, UpdateCoinsRaisesTheClearBeforeStoringTheAmount) {
    auto* probe = Make("Probe")->AddComponent<ClearProbe>();
    reward->minCoinsToBeEarnedByPlayerOnLevelClear = 7;
    reward->UpdateCoinsToBeRewarded(50);
    // Seeing the old 7 shows two things: the event is delivered inside the call, and the amount is
    // written after it. A listener that needs the new amount cannot read it during LEVEL_CLEAR.
    EXPECT_EQ(probe->amountWhenCleared, 7);
    EXPECT_EQ(reward->minCoinsToBeEarnedByPlayerOnLevelClear, 50);
    // The label shows four times the amount passed in: 50 * 4 = 200.
    EXPECT_EQ(reward->maxCoinsPossibleText->text, "200");
}

TEST_F(NeedleTest, TheDeclinePaysOnceStopsTheNeedleAndTheVideoDoesNothing) {
    Step();
    // The stored purse and the running game's count start equal, so the payout is the same
    // whichever of them it is added to.
    SettingsStore::SetInt("coins", 100);
    flow.game->coinsCount = 100;
    reward->minCoinsToBeEarnedByPlayerOnLevelClear = 30;
    reward->OnClickWatchRewardVideo();
    EXPECT_EQ(SettingsStore::GetInt("coins"), 100);
    EXPECT_TRUE(reward->canMove);

    // Pays the minimum reward: 100 + 30 = 130. A second payout would make it 160.
    reward->OnClickNoThanks();
    EXPECT_EQ(SettingsStore::GetInt("coins"), 130);
    EXPECT_FALSE(reward->canMove);
    const float stopped = X();
    reward->OnClickNoThanks();
    EXPECT_EQ(SettingsStore::GetInt("coins"), 130) << "the second press pays nothing";
    // Ten frames with canMove off must leave x exactly where it was, hence the exact comparison.
    Step(10);
    EXPECT_EQ(X(), stopped);
}

// --- flying coins ---

class CoinsTest : public SceneFixture {
  protected:
    // The burst spawner and its target share one canvas parent, so both anchored positions are
    // measured in the same space.
    void SetUp() override {
        SceneFixture::SetUp();
        scene->SuspendLifecycle();
        Transform* canvas = &CanvasRoot(*scene)->GetTransform();
        spawner = Rect(*scene, "Coins", canvas)->GetGameObject().AddComponent<CoinsSpawner>();
        spawner->target = Rect(*scene, "Purse", canvas);
        spawner->target->SetAnchoredPosition({300.0f, 700.0f});
        spawner->coinPrefab = MakeTemplate("Coin", [](GameObject& root) {
            root.AddComponent<RectTransform>();
            root.AddComponent<Coin>()->speed = 1000.0f;
        });
        scene->ResumeLifecycle();
    }
    // Coins come back in child order, which the burst case takes as spawn order when it treats
    // index 5 and up as the second burst.
    std::vector<RectTransform*> Coins() const {
        std::vector<RectTransform*> coins;
        for (Transform* child : spawner->GetTransform().Children()) {
            coins.push_back(child->GetGameObject().GetComponent<RectTransform>());
        }
        return coins;
    }
    CoinsSpawner* spawner = nullptr;
};

TEST_F(CoinsTest, EachBurstScalesTheStoredRange) {
    // The count also multiplies the range, and the result is stored: 5 gives -5 to 5, and the next
    // 5 multiplies that to -25 to 25.
    spawner->SpawnCoins(5);
    EXPECT_FLOAT_EQ(spawner->minRand, -5.0f);
    EXPECT_FLOAT_EQ(spawner->maxRand, 5.0f);
    std::vector<RectTransform*> first = Coins();
    ASSERT_EQ(first.size(), 5u);
    // No frame has run since the burst, so these are still the scattered starting places and not
    // points along the flight.
    for (RectTransform* coin : first) {
        EXPECT_LE(std::abs(coin->AnchoredPosition().x), 5.0f);
        EXPECT_LE(std::abs(coin->AnchoredPosition().y), 5.0f);
        EXPECT_EQ(coin->GetComponent<Coin>()->target, glm::vec3(300.0f, 700.0f, 0.0f));
        EXPECT_TRUE(coin->GetComponent<Coin>()->isMoving);
    }
    spawner->SpawnCoins(5);
    EXPECT_FLOAT_EQ(spawner->minRand, -25.0f);
    EXPECT_FLOAT_EQ(spawner->maxRand, 25.0f);
    std::vector<RectTransform*> all = Coins();
    ASSERT_EQ(all.size(), 10u);
    float widest = 0.0f;
    for (size_t i = 5; i < all.size(); ++i) {
        const glm::vec2 at = all[i]->AnchoredPosition();
        EXPECT_LE(std::max(std::abs(at.x), std::abs(at.y)), 25.0f);
        widest = std::max({widest, std::abs(at.x), std::abs(at.y)});
    }
    // The second burst has ten random coordinates between -25 and 25; one beyond 5 is enough.
    EXPECT_GT(widest, 5.0f) << "the second burst spreads wider";
}

TEST_F(CoinsTest, ACoinFliesStraightToItsTargetAndIsDestroyedOnArrival) {
    RectTransform* rect = Rect(*scene, "Lone", &spawner->GetTransform());
    Coin* coin = rect->GetGameObject().AddComponent<Coin>();
    coin->speed = 1000.0f;
    Step();
    EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(0.0f)) << "still until set up";
    // The z of 99 plays no part in the flight: the distance is the length of (180, 240), which is
    // 300.
    coin->SetUp({180.0f, 240.0f, 99.0f});  // 300 units away
    // The Ref turns false once the object is destroyed. The raw pointers rect and coin do not, so
    // neither may be used after the last Step.
    Ref<GameObject> alive(&rect->GetGameObject());
    // At 1000 units a second a frame covers 16.67 units, so 17 frames reach 283.3 and the 18th
    // covers the remaining distance.
    Step(17);
    ASSERT_TRUE(alive);
    const glm::vec2 at = rect->AnchoredPosition();
    EXPECT_NEAR(at.x / at.y, 0.75f, 1e-4f) << "on the straight line";
    EXPECT_NEAR(glm::length(at), 1000.0f * 17.0f / 60.0f, 0.01f);
    Step();  // 0.3 s: within a unit of the target, destroyed at the end of this frame
    EXPECT_FALSE(alive);
}

TEST_F(CoinsTest, PickUpCoinsAreLaidInARowFromTheSpawner) {
    struct Row {
        int count;
        std::vector<float> z;
    };
    // The first coin lies on the spawner itself and each next one is an offset further: 10, 12,
    // 14. Zero and negative counts both lay nothing, so a count must not be used as an unsigned
    // size.
    const Row rows[] = {{3, {10.0f, 12.0f, 14.0f}}, {0, {}}, {-2, {}}};
    auto pickUp =
        MakeTemplate("PickUp", [](GameObject& root) { root.AddComponent<CoinCollider>(); });
    for (const Row& row : rows) {
        // A new parent for each row keeps the coins of earlier rows out of the child count.
        GameObject* at = Make("Row");
        at->GetTransform().SetPosition({0.0f, 1.0f, 10.0f});
        auto* placer = at->AddComponent<CoinsPickUpSpawner>();
        placer->coinTemplate = pickUp;
        placer->offsetAddition = {0.0f, 0.0f, 2.0f};
        placer->count = row.count;
        // The fields above are set after AddComponent, so the row must be laid during this frame
        // and not on waking.
        Step();
        std::vector<float> z;
        for (Transform* coin : at->GetTransform().Children()) {
            EXPECT_EQ(coin->Position().y, 1.0f);
            z.push_back(coin->Position().z);
        }
        EXPECT_EQ(z, row.z) << "count " << row.count;
    }
}

}  // namespace
