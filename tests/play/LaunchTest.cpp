/*
 * Checks which scene the game opens for a given stored level number, and what the title screen and
 * the store hold afterwards. Most tests write the settings first and then launch, because the
 * stored number decides the scene. A number without a scene plays a substitute level and leaves
 * the store alone until a clear, while a level file that can't be loaded leaves the player on the
 * splash.
 */
#include <filesystem>
#include <fstream>
#include "platform/ui/Image.h"

#include "platform/io/AssetLibrary.h"
#include "play/PlayFixture.h"
#include "ui/UILevelDisplay.h"

namespace {

class LaunchTest : public PlayFixture {};

TEST_F(LaunchTest, FirstLaunchShowsTheSplashThenOpensLevelZero) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Launch"));
    driver.Run(30);
    EXPECT_EQ(SceneName(), "Launch") << "the splash holds for a moment";
    EXPECT_TRUE(Shown("Canvas/Logo/Name"));
    // Runs the rest of the splash, as 30 of its frames have already passed.
    driver.Run(kSplashFrames - 30);

    EXPECT_EQ(SceneName(), "_Level0");
    EXPECT_EQ(TextOf("Canvas/Title/LevelText"), "LEVEL 0");
    EXPECT_EQ(TextOf("Canvas/Title/CoinPill/Amount"), "$ 0");
    EXPECT_TRUE(Shown("Canvas/Title"));
    EXPECT_FALSE(Shown("Canvas/Gameplay"));
    EXPECT_EQ(State(), GAME_STATE::TITLE);
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(LaunchTest, AStoredLevelOpensItsSceneWithItsGroupHighlighted) {
    SettingsStore::SetInt("levelNumber", 4);
    SettingsStore::SetInt("coins", 120);
    Launch();
    EXPECT_EQ(SceneName(), "_Level4");
    EXPECT_EQ(TextOf("Canvas/Title/LevelText"), "LEVEL 4");
    EXPECT_EQ(TextOf("Canvas/Title/CoinPill/Amount"), "$ 120");
    const UILevelDisplay& levels = *UILevelDisplay::Instance;
    // Level 4 lights the image at index 3, and index 0 must keep another colour, so a display that
    // lit everything would fail.
    EXPECT_EQ(levels.levelImages[3]->color, levels.activeColor);
    EXPECT_NE(levels.levelImages[0]->color, levels.activeColor);
}

struct Mend {
    int stored;
    const char* scene;
    const char* title;
    int nextStored;
};
void PrintTo(const Mend& mend, std::ostream* os) {
    *os << mend.stored << " plays " << mend.scene;
}
class MissingSceneTest : public PlayFixture, public ::testing::WithParamInterface<Mend> {};

TEST_P(MissingSceneTest, AStoredLevelWithoutAScenePlaysTheWrappedLevelAndKeepsTheStore) {
    // The launch is expected to log one error. Echo is off only to keep it out of the test output:
    // the line is still counted below.
    Log::SetEcho(false);
    SettingsStore::SetInt("levelNumber", GetParam().stored);
    Launch();
    Log::SetEcho(true);
    EXPECT_EQ(SceneName(), GetParam().scene);
    EXPECT_EQ(ErrorLines(), 1);
    EXPECT_EQ(SettingsStore::GetInt("levelNumber"), GetParam().stored);
    EXPECT_TRUE(Shown("Canvas/Title"));
    EXPECT_EQ(TextOf("Canvas/Title/LevelText"), GetParam().title) << "the title names what plays";

    // The next number comes from the level played: -2 plays level 0 and stores 1.
    EventManager::TriggerEvent(EVENT_TYPE::LEVEL_CLEAR);
    EXPECT_EQ(SettingsStore::GetInt("levelNumber"), GetParam().nextStored)
        << "the clear advances from the played level";
}

// One past the shipped levels, a negative number and the largest int. Counting on from the last
// one would overflow, whereas its clear stores 2.
INSTANTIATE_TEST_SUITE_P(Levels, MissingSceneTest,
                         ::testing::Values(Mend{kShippedLevels, "_Level1", "LEVEL 1", 2},
                                           Mend{-2, "_Level0", "LEVEL 0", 1},
                                           Mend{2147483647, "_Level1", "LEVEL 1", 2}));

// The store says 0 but level 3 is opened, so the clear must store 4 and not 1.
TEST_F(LaunchTest, ALevelOpenedDirectlyShowsAndAdvancesFromItsOwnNumber) {
    SettingsStore::SetInt("levelNumber", 0);
    ASSERT_TRUE(SceneManager::LoadSceneNow("_Level3"));
    driver.Run(2);
    EXPECT_EQ(TextOf("Canvas/Title/LevelText"), "LEVEL 3");
    EventManager::TriggerEvent(EVENT_TYPE::LEVEL_CLEAR);
    EXPECT_EQ(SettingsStore::GetInt("levelNumber"), 4);
}

TEST_F(LaunchTest, ABrokenLevelSceneLeavesTheSplashSayingSoAndTheStoreUntouched) {
    namespace fs = std::filesystem;
    const std::string original = AssetLibrary::Root();
    const fs::path copy = fs::temp_directory_path() / "stairblade-broken-level";
    // Clears what an interrupted run may have left, since the copy fails on files that exist.
    fs::remove_all(copy);
    fs::copy(original, copy, fs::copy_options::recursive);
    std::ofstream(copy / "scenes" / "_Level3.json")
        << R"({"objects": [{"name": "Managers", "bogus": 1}]})";
    AssetLibrary::SetRoot(copy.string());
    SettingsStore::SetInt("levelNumber", 3);
    Log::SetEcho(false);
    Launch();
    driver.Run(90);
    Log::SetEcho(true);
    // The root is shared by the whole process, so it is put back before the copy is deleted and
    // the results are checked.
    AssetLibrary::SetRoot(original);
    fs::remove_all(copy);

    EXPECT_EQ(SceneName(), "Launch");
    EXPECT_EQ(TextOf("Canvas/Loading"), "THE LEVEL COULD NOT BE OPENED");
    EXPECT_GE(ErrorLines(), 1);
    EXPECT_EQ(SettingsStore::GetInt("levelNumber"), 3);
}

}  // namespace
