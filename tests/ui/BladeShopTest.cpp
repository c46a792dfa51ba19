// The blade shop in the real level scenes: reached from the title screen by touch, keys and a
// controller; buying, choosing and the way back; and the chosen blade thrown in every level,
// spare blades included.
#include <string>

#include "flow/BladeCatalog.h"
#include "flow/BladeCollection.h"
#include "platform/core/AppCommands.h"
#include "platform/render/MeshRenderer.h"
#include "play/PlayFixture.h"
#include "player/PlayerControl.h"
#include "player/PlayerLives.h"

namespace {

// The cases drive real level scenes through mapped input and stepped frames, then check label
// texts, stored settings and the renderer colours of the blade. The two shop cases load level 0
// twice: the first load makes the catalog's price available, the second opens the scene with the
// coins stored in between. The last case leaves the shop out and writes ownership and choice to
// the settings store before each scene loads. That store is therefore the state shared between
// what a case sets up, what the shop changes and what the player holds.
constexpr const char* kPanel = "Canvas/Shop/Panel";

class BladeShopTest : public PlayFixture {
  protected:
    void TearDown() override {
        // The request is reached through a static call and not through the fixture, so it is taken
        // here, ahead of the base teardown, and its value dropped.
        AppCommands::TakeQuitRequest();
        PlayFixture::TearDown();
    }
    // Strikes a key (or, for "controller <button>", a controller's button) over two frames.
    void Strike(const std::string& key) {
        const std::string prefix = "controller ";
        // Only a match at position 0 counts, so a plain key such as "return" goes to the keyboard.
        // For "controller dpleft" the 11 characters of the prefix are cut off and "dpleft" is the
        // button.
        const bool controller = key.rfind(prefix, 0) == 0;
        for (const bool down : {true, false}) {
            if (controller) {
                driver.Mapper().ControllerButton(0, key.substr(prefix.size()), down);
            } else if (down) {
                driver.Mapper().KeyDown(key);
            } else {
                driver.Mapper().KeyUp(key);
            }
            // The step inside the loop puts press and release in different frames; without it both
            // would reach the mapper before the same frame.
            driver.StepFrame();
        }
        driver.StepFrame();
    }
    // The catalog instance is dereferenced unchecked, so a scene has to be loaded before the first
    // call.
    static const BladeLook& Blade(int index) { return BladeCatalog::Instance->At(index); }
    // Hides the inherited Shown, which tells whether an object is visible, while this one returns
    // a label's text. Visibility checks in this class therefore have to spell out
    // PlayFixture::Shown.
    std::string Shown(const char* label) const { return TextOf(std::string(kPanel) + "/" + label); }
    // The colours the blade in the player's hand is drawn with: edge, guard, grip.
    static void ExpectLook(GameObject& blade, const BladeLook& look) {
        EXPECT_EQ(blade.GetComponent<MeshRenderer>()->GetColor("_Color"), look.bladeColor)
            << look.name;
        // The results of Find are used unchecked, so the blade needs children named Guard and
        // Grip, each with its own renderer.
        EXPECT_EQ(blade.GetTransform()
                      .Find("Guard")
                      ->GetGameObject()
                      .GetComponent<MeshRenderer>()
                      ->GetColor("_Color"),
                  look.guardColor)
            << look.name;
        EXPECT_EQ(blade.GetTransform()
                      .Find("Grip")
                      ->GetGameObject()
                      .GetComponent<MeshRenderer>()
                      ->GetColor("_Color"),
                  look.gripColor)
            << look.name;
    }
    // Reads the store and not the coin label, so a purchase is checked apart from what the panel
    // displays.
    static int Coins() { return SettingsStore::GetInt("coins"); }
};

TEST_F(BladeShopTest, KeysAndAControllerReachEveryControlOfTheShop) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("_Level0"));
    // Copied as a number, so the value does not depend on the catalog of the scene that the second
    // load replaces.
    const int price = Blade(1).price;
    // With a price of 0 the later check for an empty balance would pass even if buying charged
    // nothing.
    ASSERT_GT(price, 0);
    SettingsStore::SetInt("coins", price);
    ASSERT_TRUE(SceneManager::LoadSceneNow("_Level0"));
    driver.Run(2);

    EXPECT_TRUE(PlayFixture::Shown("Canvas/Title/ShopButton/Badge")) << "a blade is affordable";
    Strike("s");
    ASSERT_TRUE(PlayFixture::Shown(kPanel)) << "S opens the shop from the title";
    EXPECT_FALSE(PlayFixture::Shown("Canvas/Title"));
    EXPECT_EQ(Shown("Name"), Blade(0).name);
    EXPECT_EQ(Shown("ActionButton/Caption"), "CHOSEN");

    Strike("right");
    EXPECT_EQ(Shown("Name"), Blade(1).name);
    EXPECT_EQ(Shown("ActionButton/Caption"), "BUY $ " + std::to_string(price));
    Strike("return");
    EXPECT_EQ(Coins(), 0) << "Enter bought it";
    EXPECT_TRUE(BladeCollection::IsOwned(1, BladeCatalog::Instance->Count()));
    // One press both buys and chooses: the blade is in use without a second press on the button.
    EXPECT_EQ(SettingsStore::GetInt(BladeCollection::kKeyChosen), 1);
    EXPECT_EQ(Shown("Status"), "IN YOUR HAND");
    EXPECT_EQ(Shown("CoinPill/Amount"), "$ 0");
    ExpectLook(*Find("Player/Blade"), Blade(1));

    Strike("controller dpleft");
    EXPECT_EQ(Shown("Name"), Blade(0).name);
    EXPECT_EQ(Shown("ActionButton/Caption"), "CHOOSE");
    Strike("controller a");
    EXPECT_EQ(SettingsStore::GetInt(BladeCollection::kKeyChosen), 0) << "A chose the owned one";
    ExpectLook(*Find("Player/Blade"), Blade(0));

    Strike("escape");
    EXPECT_FALSE(PlayFixture::Shown(kPanel));
    EXPECT_TRUE(PlayFixture::Shown("Canvas/Title"));
    EXPECT_FALSE(PlayFixture::Shown("Canvas/Title/ShopButton/Badge")) << "nothing left to afford";
    EXPECT_FALSE(AppCommands::TakeQuitRequest()) << "Esc in the shop goes back, not out";

    Strike("controller y");
    EXPECT_TRUE(PlayFixture::Shown(kPanel));
    Strike("controller b");
    EXPECT_FALSE(PlayFixture::Shown(kPanel));
    EXPECT_EQ(PlayerControl::Instance->playerState, PLAYER_STATE::IDLE);
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(BladeShopTest, TouchReachesEveryControlAndNoneOfItIsPlay) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("_Level0"));
    const int price = Blade(1).price;
    // One coin short is the closest balance that must still be refused, and it fixes the caption
    // below at "NEED $ 1 MORE".
    SettingsStore::SetInt("coins", price - 1);
    ASSERT_TRUE(SceneManager::LoadSceneNow("_Level0"));
    driver.Run(2);

    Tap("Canvas/Title/ShopButton");
    ASSERT_TRUE(PlayFixture::Shown(kPanel));
    Tap(std::string(kPanel) + "/NextButton");
    EXPECT_EQ(Shown("Name"), Blade(1).name);
    EXPECT_EQ(Shown("ActionButton/Caption"), "NEED $ 1 MORE");
    Tap(std::string(kPanel) + "/ActionButton");
    EXPECT_EQ(Coins(), price - 1) << "too few coins buy nothing";
    EXPECT_FALSE(BladeCollection::IsOwned(1, BladeCatalog::Instance->Count()));
    Tap(std::string(kPanel) + "/PreviousButton");
    // Browsing stands at blade 1, so the first tap leads to blade 0 and only this second one steps
    // over the start of the list to its last blade.
    Tap(std::string(kPanel) + "/PreviousButton");
    EXPECT_EQ(Shown("Name"), Blade(BladeCatalog::Instance->Count() - 1).name)
        << "browsing wraps round the list";
    Tap(std::string(kPanel) + "/Page");  // the screen between the controls
    Tap(std::string(kPanel) + "/BackButton");
    EXPECT_TRUE(PlayFixture::Shown("Canvas/Title"));
    EXPECT_EQ(PlayerControl::Instance->playerState, PLAYER_STATE::IDLE)
        << "no press in the shop flips the blade";

    // The start control has to work after a visit to the shop, and this tap is the first press
    // here that may begin play.
    Tap("Canvas/Title/StartButton");
    EXPECT_EQ(State(), GAME_STATE::GAME_ACTIVE);
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(BladeShopTest, TheChosenBladeIsThrownInEveryLevelSparesIncluded) {
    const int chosen = 3;
    // Ownership is a bit mask with one bit per blade index: (1 << 3) | 1 is 9, which marks blades
    // 3 and 0 as owned.
    SettingsStore::SetInt(BladeCollection::kKeyOwned, (1 << chosen) | 1);
    SettingsStore::SetInt(BladeCollection::kKeyChosen, chosen);
    for (const int level : {0, 7, kLastLevel}) {
        ASSERT_TRUE(SceneManager::LoadSceneNow("_Level" + std::to_string(level)));
        driver.Run(2);
        ExpectLook(*Find("Player/Blade"), Blade(chosen));
        // The blade after a miss is drawn in the chosen look from its first frame.
        PlayerLives::Instance->ResetPlayer();
        // No frame is stepped after ResetPlayer, so the new knife must already exist and wear its
        // colours when that call returns.
        ASSERT_TRUE(PlayerLives::Instance->currentKnife);
        ExpectLook(*PlayerLives::Instance->currentKnife, Blade(chosen));
    }
}

}  // namespace
