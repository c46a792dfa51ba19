/*
 * Checks the per-level tables of LevelsData, its haptic pulse and the lifetime of the UIBonusLevel
 * instance. SetUp puts one LevelsData into the scene and fills four tables with three entries
 * each; a case then stores a level number in SettingsStore and compares what the getters return
 * for it. SettingsStore, Haptics and Log are reached through static calls, so a case that turns
 * off haptics or the log echo turns it on again at its end.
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
        data->timeToNextEasy = {3.0f, 2.5f, 2.0f};
        data->speedEasy = {6.0f, 7.0f, 8.0f};
        data->spawnTimeSecondEasy = {9.0f, 8.0f, 7.0f};
        data->minTrainSpeedNormal = {4.0f, 4.5f, 5.0f};
    }
    LevelsData* data = nullptr;
};

TEST_F(LevelsDataTest, RegistersItselfAndReadsTheTablesAtTheStoredLevel) {
    EXPECT_EQ(LevelsData::Instance, data);
    // The stored number is a zero-based index: 2 picks the third entry, such as 8.0 from {6, 7,
    // 8}.
    SettingsStore::SetInt("levelNumber", 2);
    EXPECT_EQ(data->GetLevelNumber(), 2);
    EXPECT_FLOAT_EQ(data->GetTimeToNextVechicle(), 2.0f);
    EXPECT_FLOAT_EQ(data->GetSpeedVechicle(), 8.0f);
    EXPECT_FLOAT_EQ(data->GetSpawnTimeSecondVehicle(), 7.0f);
    EXPECT_FLOAT_EQ(data->GetMinTrainSpeed(), 5.0f);
    EXPECT_EQ(data->playerSample_CameraZoom, "cameraZoom");
}

TEST_F(LevelsDataTest, ZoomSampleIsOffEvenWhenTheFlagIsStored) {
    SettingsStore::SetInt("cameraZoom", 1);
    EXPECT_FALSE(data->IsZoomCameraPlayerSample());
}

TEST_F(LevelsDataTest, ALevelBeyondATableReadsZeroWithAnErrorInsteadOfPastItsEnd) {
    Log::SetEcho(false);
    // Three entries serve levels 0 to 2, so 3 is the first level past the end.
    SettingsStore::SetInt("levelNumber", 3);
    EXPECT_FLOAT_EQ(data->GetSpeedVechicle(), 0.0f);
    EXPECT_TRUE(LogHas("speedEasy has 3 entries, none for level 3"));
    Log::SetEcho(true);
}

TEST_F(LevelsDataTest, HapticPulseAsksForOneVibrationUnlessSwitchedOffAndLogsNothing) {
    // Taking the pulses also resets their count, so pulses from before this point cannot add to
    // the 1 expected below.
    Haptics::TakePulses();
    const size_t lines = Log::Lines().size();
    data->PlayHapticIfEnabled();
    EXPECT_EQ(Haptics::TakePulses(), 1);
    Haptics::SetEnabled(false);
    data->PlayHapticIfEnabled();
    EXPECT_EQ(Haptics::TakePulses(), 0);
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
