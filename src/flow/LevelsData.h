#pragma once
// Per-level tables and player-sample flag names carried over from the template game. Nothing in
// this game calls its operations; where a scene holds it, it registers itself and waits.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Singleton.h"

class LevelsData : public Component, public Singleton<LevelsData> {
    STAIRBLADE_COMPONENT(LevelsData)
  public:
    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;

    // The stored level number (GameManager's keyLevelNumber key), read at the call.
    int GetLevelNumber() const;
    // Always false, whatever the store holds.
    bool IsZoomCameraPlayerSample() const;
    // The entry of the table for the stored level number; 0 (with an error line) when the table
    // has no entry for it.
    float GetMinTrainSpeed() const;
    float GetTimeToNextVechicle() const;
    float GetSpeedVechicle() const;
    float GetSpawnTimeSecondVehicle() const;
    // Asks the device for one vibration, whatever the flags say.
    void PlayHapticIfEnabled();

    bool bonusLevel = false;
    std::string playerSample_DifficultyHard = "hardDifficulty";
    std::string playerSample_Haptic = "haptic";
    std::string playerSample_SlowerSpeed = "slowerSpeed";
    std::string playerSample_AdsInterval15seconds = "ad_interval_15secs";
    std::string playerSample_CameraZoom = "cameraZoom";
    std::string playerSample_AlternateLevelOrder = "alternateLevelOrder";
    std::vector<float> timeToNextEasy;
    std::vector<float> speedEasy;
    std::vector<float> spawnTimeSecondEasy;
    std::vector<float> timeToNextHard;
    std::vector<float> speedHard;
    std::vector<float> spawnTimeSecondHard;
    std::vector<float> minTrainSpeedNormal;
    std::vector<float> minTrainSpeedSlow;
    std::vector<int> alternateLevelOrder;

  private:
    float EntryForLevel(const std::vector<float>& table, const char* tableName) const;
};
