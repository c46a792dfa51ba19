/*
 * Checks that the level tables are read at the level number stored at the moment of the call, and
 * that a level past a table's end gives zero and an error. The fixture fills four tables by hand,
 * and the tests change the stored level between reads. The remaining tests cover the camera flag,
 * the haptic switch and the bonus screens' registration, which rest on state shared by the whole
 * process.
 */
#include "flow/LevelsData.h"
#include "flow/UIBonusLevel.h"
#include "platform/core/Haptics.h"
#include "platform/io/SettingsStore.h"
#include "support/SceneFixture.h"

namespace {

class LevelsDataTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        data = Make("Levels")->AddComponent<LevelsData>();
        // Each table has three entries, for levels 0 to 2, with the level number itself as the
        // index.
        data->timeToNextEasy = {3.0f, 2.5f, 2.0f};
        data->speedEasy = {6.0f, 7.0f, 8.0f};
        data->spawnTimeSecondEasy = {9.0f, 8.0f, 7.0f};
        data->minTrainSpeedNormal = {4.0f, 4.5f, 5.0f};
    }
    LevelsData* data = nullptr;
};

TEST_F(LevelsDataTest, RegistersItselfAndReadsEachTableAtTheLevelStoredWhenAsked) {
    EXPECT_EQ(LevelsData::Instance, data);
    // At each level the tables' entries differ from one another, and each table's from level to
    // level, so a read of another table or of another level's entry shows; the level is stored
    // after the component woke, and changed between the reads.
    struct Expected {
        int level;
        float timeToNext;
        float speed;
        float spawnTime;
        float minTrainSpeed;
    };
    // The levels go 0, 2, 1, so a value kept from the first read, or one that merely moves on by
    // an entry, would not match.
    for (const Expected& e :
         {Expected{0, 3.0f, 6.0f, 9.0f, 4.0f}, Expected{2, 2.0f, 8.0f, 7.0f, 5.0f},
          Expected{1, 2.5f, 7.0f, 8.0f, 4.5f}}) {
        SettingsStore::SetInt("levelNumber", e.level);
        EXPECT_EQ(data->GetLevelNumber(), e.level);
        EXPECT_FLOAT_EQ(data->GetTimeToNextVechicle(), e.timeToNext) << "level " << e.level;
        EXPECT_FLOAT_EQ(data->GetSpeedVechicle(), e.speed) << "level " << e.level;
        EXPECT_FLOAT_EQ(data->GetSpawnTimeSecondVehicle(), e.spawnTime) << "level " << e.level;
        EXPECT_FLOAT_EQ(data->GetMinTrainSpeed(), e.minTrainSpeed) << "level " << e.level;
    }
}

TEST_F(LevelsDataTest, ZoomSampleIsOffEvenWhenTheFlagIsStored) {
    SettingsStore::SetInt("cameraZoom", 1);
    EXPECT_FALSE(data->IsZoomCameraPlayerSample());
}

TEST_F(LevelsDataTest, ALevelBeyondATableReadsZeroWithAnErrorInsteadOfPastItsEnd) {
    Log::SetEcho(false);
    // Level 3 is the first index past three entries, the nearest one that has to be caught.
    SettingsStore::SetInt("levelNumber", 3);
    EXPECT_FLOAT_EQ(data->GetSpeedVechicle(), 0.0f);
    EXPECT_TRUE(LogHas("speedEasy has 3 entries, none for level 3"));
    Log::SetEcho(true);
}

TEST_F(LevelsDataTest, HapticPulseAsksForOneVibrationUnlessSwitchedOffAndLogsNothing) {
    // Taking the pulses also clears them, so this drops what earlier tests left and the next take
    // counts only the call in between.
    Haptics::TakePulses();
    const size_t lines = Log::Lines().size();
    data->PlayHapticIfEnabled();
    EXPECT_EQ(Haptics::TakePulses(), 1);
    Haptics::SetEnabled(false);
    data->PlayHapticIfEnabled();
    EXPECT_EQ(Haptics::TakePulses(), 0);
    // The switch is static and outlives the fixture, so leaving it off would silence later tests.
    Haptics::SetEnabled(true);
    EXPECT_EQ(Log::Lines().size(), lines);
}

TEST_F(LevelsDataTest, BonusScreensHolderRegistersAndClearsItself) {
    GameObject* holder = Make("Bonus");
    auto* bonus = holder->AddComponent<UIBonusLevel>();
    EXPECT_EQ(UIBonusLevel::Instance, bonus);
    scene->DestroyImmediate(holder);
    EXPECT_EQ(UIBonusLevel::Instance, nullptr);
}

}  // namespace
