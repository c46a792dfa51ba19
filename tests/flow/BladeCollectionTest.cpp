// The player's blades in the store: buying with enough and too few coins, choosing an owned one,
// and stored values that are missing, damaged or from a bigger catalog, none of which may cost
// the player anything else they have.
#include <optional>
#include <string>

#include "flow/BladeCatalog.h"
#include "flow/BladeCollection.h"
#include "support/FlowScene.h"
#include "support/SceneFixture.h"

namespace {

using Result = BladeCollection::BuyResult;

// Bits of "bladesOwned": blade i owned.
constexpr int Owned(std::initializer_list<int> blades) {
    // Blade i takes bit i, so Owned({0, 2}) is 1 | 4 = 5 and Owned({1, 6}) is 2 | 64 = 66.
    int bits = 0;
    for (int blade : blades) {
        bits |= 1 << blade;
    }
    return bits;
}

// One request to the shop: what is stored before it, the blade asked for, and what must be stored
// after it. An empty optional is a key never written, which is a different case from a stored 0.
struct StoreCase {
    const char* name;
    std::optional<int> storedOwned;
    std::optional<int> storedChosen;
    int coins;
    // What the stored values read as before the shop acts.
    int chosenRead;
    int buy;
    Result result;
    int coinsAfter;
    int ownedAfter;  // the stored bits afterwards (-1: the key stays as it was)
    // Compared with the raw stored value, so a refused request shows that it repairs nothing: 99
    // stays 99 although it reads as blade 0.
    int chosenAfter;
};

// SetUp prices blade 1 at 30 and blade 2 at 80, so 50 coins less 30 leave 20. A stored -1 has
// every bit set, yet must count as blade 0 alone: blade 1 is then paid for, 40 less 30 leaves 10,
// and the bits become 3. With blades 1 and 6 stored (66), buying blade 2 adds bits 0 and 2 and
// keeps bit 6, which gives 71.
const StoreCase kCases[] = {
    {"EnoughCoinsBuysAndChooses", {}, {}, 50, 0, 1, Result::BOUGHT, 20, Owned({0, 1}), 1},
    {"ExactlyThePriceLeavesNothing", {}, {}, 30, 0, 1, Result::BOUGHT, 0, Owned({0, 1}), 1},
    {"TooFewCoinsChangeNothing", {}, {}, 29, 0, 1, Result::TOO_FEW_COINS, 29, -1, 0},
    {"ANegativeBalanceBuysNothing", {}, {}, -5, 0, 1, Result::TOO_FEW_COINS, -5, -1, 0},
    {"AnOwnedBladeIsChosenFree", Owned({0, 2}), 0, 10, 0, 2, Result::CHOSEN, 10, -1, 2},
    {"TheStartingBladeIsOwnedWithoutAKey", {}, 2, 0, 0, 0, Result::CHOSEN, 0, -1, 0},
    {"AChosenBladeNotOwnedReadsAsTheFirst", Owned({0, 1}), 2, 0, 0, 1, Result::CHOSEN, 0, -1, 1},
    {"AChosenBladeBeyondTheCatalogReadsAsTheFirst", Owned({0, 1}), 99, 0, 0, 5,
     Result::NO_SUCH_BLADE, 0, -1, 99},
    {"ANegativeChoiceReadsAsTheFirst", Owned({0, 1}), -3, 100, 0, 2, Result::BOUGHT, 20,
     Owned({0, 1, 2}), 2},
    {"ANegativeOwnedValueOwnsOnlyTheFirst", -1, 2, 40, 0, 1, Result::BOUGHT, 10, Owned({0, 1}), 1},
    {"OwnedBitsOfALaterCatalogAreKept", Owned({1, 6}), 1, 100, 1, 2, Result::BOUGHT, 20,
     Owned({0, 1, 2, 6}), 2},
};

class BladeCollectionTest : public SceneFixture, public ::testing::WithParamInterface<StoreCase> {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        flow.Build(*scene);
        catalog = Make("Blades")->AddComponent<BladeCatalog>();
        // The place in this list is the blade's number. The first entry names std::pair so that
        // the list's type can be deduced; the bare braces after it convert to that type.
        for (const auto& [name, price] : {std::pair{"STEEL", 0}, {"EMBER", 30}, {"JADE", 80}}) {
            BladeLook look;
            look.name = name;
            look.price = price;
            catalog->blades.push_back(look);
        }
        Step();
    }
    // Stores `value` under `key`, or leaves the key out.
    static void Store(const char* key, std::optional<int> value) {
        if (value) {
            SettingsStore::SetInt(key, *value);
        }
    }

    FlowScene flow;
    BladeCatalog* catalog = nullptr;
};

TEST_P(BladeCollectionTest, TheShopActsOnTheStoreAndLosesNothingElse) {
    const StoreCase& c = GetParam();
    Store(BladeCollection::kKeyOwned, c.storedOwned);
    Store(BladeCollection::kKeyChosen, c.storedChosen);
    // A bystander: no row touches the level, so the last check catches a purchase that disturbs
    // other keys.
    SettingsStore::SetInt("levelNumber", 12);
    SettingsStore::SetInt("coins", c.coins);
    flow.game->coinsCount = c.coins;
    // Taken after the row's values are stored, as rows with ownedAfter -1 must find this same
    // value again.
    const int ownedBefore = SettingsStore::GetInt(BladeCollection::kKeyOwned);

    EXPECT_EQ(BladeCollection::Chosen(catalog->Count()), c.chosenRead);
    EXPECT_EQ(BladeCollection::Buy(c.buy, *catalog, *flow.game), c.result);
    EXPECT_EQ(SettingsStore::GetInt("coins"), c.coinsAfter);
    EXPECT_EQ(flow.game->coinsCount, c.coinsAfter);
    if (c.result == Result::BOUGHT) {
        EXPECT_EQ(flow.ui->coinsTextTitle->text, "$ " + std::to_string(c.coinsAfter));
    }
    EXPECT_EQ(SettingsStore::GetInt(BladeCollection::kKeyOwned),
              c.ownedAfter < 0 ? ownedBefore : c.ownedAfter);
    EXPECT_EQ(SettingsStore::GetInt(BladeCollection::kKeyChosen, 0), c.chosenAfter);
    EXPECT_EQ(SettingsStore::GetInt("levelNumber"), 12);
}

INSTANTIATE_TEST_SUITE_P(Store, BladeCollectionTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StoreCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(BladeCollectionTest, AChoiceStoredAsAnotherTypeReadsAsTheFirstBlade) {
    SettingsStore::SetInt(BladeCollection::kKeyOwned, Owned({0, 1}));
    // Blade 1 is owned at this point, so only the type of the stored choice can make it read as
    // blade 0.
    SettingsStore::SetFloat(BladeCollection::kKeyChosen, 1.0f);
    EXPECT_EQ(BladeCollection::Chosen(catalog->Count()), 0);
    // Converted to an int, 3 would own blades 0 and 1; blade 0 is owned without help from the key.
    SettingsStore::SetFloat(BladeCollection::kKeyOwned, 3.0f);
    EXPECT_FALSE(BladeCollection::IsOwned(1, catalog->Count()));
    EXPECT_TRUE(BladeCollection::IsOwned(0, catalog->Count()));
}

TEST_F(BladeCollectionTest, ABalanceThatCrossesAPricePointsOutThatBlade) {
    // The arguments are the balance before and after. From 20 to 35 crosses the price of 30; from
    // 30 to 79 crosses nothing, since 30 was already enough for blade 1 and 79 is one short of
    // blade 2.
    EXPECT_EQ(BladeCollection::NewlyAffordable(*catalog, 20, 35), 1);
    EXPECT_EQ(BladeCollection::NewlyAffordable(*catalog, 30, 79), -1) << "was affordable before";
    EXPECT_EQ(BladeCollection::NewlyAffordable(*catalog, 10, 90), 1) << "the cheaper one first";
    SettingsStore::SetInt(BladeCollection::kKeyOwned, Owned({0, 1}));
    EXPECT_EQ(BladeCollection::NewlyAffordable(*catalog, 10, 90), 2) << "owned blades are not news";
}

}  // namespace
