// The reward on the level-clear screen of a real level: the level's coins before and after the
// goal's multiplier, the balance counting up to exactly what the store holds, the coin burst and
// sound, NEXT LEVEL once the count is done, and the blade the new balance pays for.
#include <string>

#include "flow/BladeCatalog.h"
#include "flow/BladeCollection.h"
#include "flow/EventManager.h"
#include "flow/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "play/PlayFixture.h"
#include "ui/ClearReward.h"
#include "ui/Coin.h"

namespace {

constexpr const char* kReward = "Canvas/Clear/Reward";

struct ClearCase {
    const char* name;
    // The balance before the level, as an offset from the price of the first blade for sale.
    int balanceFromPrice;
    int coinsEarned;
    int multiplier;
    bool firstBladeOwned;
    // Whether the first blade for sale is pointed out.
    bool pointedOut;
};

const ClearCase kCases[] = {
    {"CrossingAPricePointsOutTheBlade", -10, 5, 2, false, true},
    {"ReachingThePriceExactlyPointsItOut", -15, 5, 3, false, true},
    {"StayingBelowThePriceSaysNothing", -20, 3, 2, false, false},
    {"APriceAlreadyPaidForSaysNothing", 0, 3, 2, false, false},
    {"AnOwnedBladeSaysNothing", -10, 5, 2, true, false},
};

class ClearRewardTest : public PlayFixture, public ::testing::WithParamInterface<ClearCase> {
  protected:
    // Opens a level with `balance` stored, starts it and clears it on a block of `multiplier`
    // after `coins` were earned; runs the frame in which the clear screen reads its figures.
    void Clear(int balance, int coins, int multiplier) {
        SettingsStore::SetInt("coins", balance);
        ASSERT_TRUE(SceneManager::LoadSceneNow("_Level2"));
        driver.Run(2);
        Tap("Canvas/Title/StartButton");
        GameManager::Instance->AddCoin(coins);
        GameManager::Instance->currentGoalMultiple = multiplier;
        EventManager::TriggerEvent(EVENT_TYPE::LEVEL_CLEAR);
        driver.StepFrame();
    }
    static int FirstPrice() { return BladeCatalog::Instance->At(1).price; }
    std::string Balance() const { return TextOf(std::string(kReward) + "/BalancePill/Amount"); }
    ClearReward& ClearRewardOf() const { return *Find(kReward)->GetComponent<ClearReward>(); }
    int FlyingCoins() const { return static_cast<int>(Active().FindObjectsOfType<Coin>().size()); }
};

TEST_P(ClearRewardTest, TheFiguresMatchTheStoreAndTheBalanceCountsUpToIt) {
    const ClearCase& c = GetParam();
    ASSERT_TRUE(SceneManager::LoadSceneNow("_Level2"));
    const int before = FirstPrice() + c.balanceFromPrice;
    if (c.firstBladeOwned) {
        SettingsStore::SetInt(BladeCollection::kKeyOwned, 0b11);
    }
    Clear(before, c.coinsEarned, c.multiplier);
    const int paid = c.coinsEarned * c.multiplier;
    ASSERT_EQ(SettingsStore::GetInt("coins"), before + paid);

    EXPECT_EQ(TextOf(std::string(kReward) + "/Breakdown"),
              "$" + std::to_string(c.coinsEarned) + " x " + std::to_string(c.multiplier));
    EXPECT_EQ(TextOf("Canvas/Clear/EarnedPill/Amount"), "+ $" + std::to_string(paid));
    EXPECT_EQ(Balance(), "$ " + std::to_string(before)) << "the count starts from the old balance";
    EXPECT_FALSE(Shown("Canvas/Clear/NextButton")) << "NEXT LEVEL waits for the count";
    EXPECT_GT(FlyingCoins(), 0) << "a burst of coins flies to the balance";

    driver.Run(30);
    const int midway = ClearRewardOf().balanceShown;
    EXPECT_GE(midway, before);
    EXPECT_LT(midway, before + paid);
    EXPECT_EQ(SoundManager::Instance->sfxSource->LastStarted().clip.get(),
              SoundManager::Instance->coinCollect.Get())
        << "the count ticks with the coin sound";

    WaitForNextLevel();
    EXPECT_EQ(Balance(), "$ " + std::to_string(SettingsStore::GetInt("coins")));
    EXPECT_TRUE(Shown("Canvas/Clear/NextButton"));
    EXPECT_EQ(FlyingCoins(), 0) << "every coin arrived";
    // A dearer blade may be pointed out instead; this case is about the first one for sale.
    const bool namesFirst = Shown(std::string(kReward) + "/NewBlade") &&
                            TextOf(std::string(kReward) + "/NewBlade/Caption") ==
                                "NEW BLADE IN THE SHOP: " + BladeCatalog::Instance->At(1).name;
    EXPECT_EQ(namesFirst, c.pointedOut);
    EXPECT_EQ(ErrorLines(), 0);
}

INSTANTIATE_TEST_SUITE_P(Clears, ClearRewardTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ClearCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ClearRewardTest, APressDuringTheCountEndsItAndOffersNextLevel) {
    Clear(10, 4, 5);
    driver.Run(5);
    ASSERT_FALSE(Shown("Canvas/Clear/NextButton"));
    const glm::vec2 middle =
        Find("Canvas/Clear/Dim")->GetComponent<RectTransform>()->WindowRect().Center();
    driver.Mapper().PointerButton(true, middle);
    driver.StepFrame();
    driver.Mapper().PointerButton(false, middle);
    driver.StepFrame();
    EXPECT_EQ(Balance(), "$ 30");
    EXPECT_TRUE(Shown("Canvas/Clear/NextButton"));
    EXPECT_EQ(SceneName(), "_Level2") << "the press only ended the count";
}

}  // namespace
