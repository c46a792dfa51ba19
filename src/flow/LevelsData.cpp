/*
 * Answers questions about the current level by using the stored level number as an index into
 * tables filled from scene data. The four public getters differ only in the table they hand to
 * EntryForLevel, which reads the number through GetLevelNumber, checks the range and logs a miss.
 * The level is not cached, so a change in the store shows at the next call.
 */
#include "flow/LevelsData.h"

#include <string>

#include "flow/GameManager.h"
#include "platform/core/Fields.h"
#include "platform/core/Haptics.h"
#include "platform/core/Log.h"
#include "platform/io/SettingsStore.h"

void LevelsData::Awake() {
    RegisterInstance();
}

void LevelsData::OnDestroy() {
    ClearInstance();
}

void LevelsData::Fields(FieldVisitor& v) {
    v.Field("bonusLevel", bonusLevel);
    v.Field("playerSample_DifficultyHard", playerSample_DifficultyHard);
    v.Field("playerSample_Haptic", playerSample_Haptic);
    v.Field("playerSample_SlowerSpeed", playerSample_SlowerSpeed);
    v.Field("playerSample_AdsInterval15seconds", playerSample_AdsInterval15seconds);
    v.Field("playerSample_CameraZoom", playerSample_CameraZoom);
    v.Field("playerSample_AlternateLevelOrder", playerSample_AlternateLevelOrder);
    v.Field("timeToNextEasy", timeToNextEasy);
    v.Field("speedEasy", speedEasy);
    v.Field("spawnTimeSecondEasy", spawnTimeSecondEasy);
    v.Field("timeToNextHard", timeToNextHard);
    v.Field("speedHard", speedHard);
    v.Field("spawnTimeSecondHard", spawnTimeSecondHard);
    v.Field("minTrainSpeedNormal", minTrainSpeedNormal);
    v.Field("minTrainSpeedSlow", minTrainSpeedSlow);
    v.Field("alternateLevelOrder", alternateLevelOrder);
}

// The result comes straight from the store and may be negative or beyond the tables, so code that
// indexes with it has to check the range first, as EntryForLevel does.
int LevelsData::GetLevelNumber() const {
    // The progress keeper names the key; a scene without one still has the fixed key.
    const std::string& key = GameManager::Instance != nullptr
                                 ? GameManager::Instance->keyLevelNumber
                                 : GameManager::kDefaultKeyLevelNumber;
    return SettingsStore::GetInt(key);
}

bool LevelsData::IsZoomCameraPlayerSample() const {
    return false;
}

float LevelsData::EntryForLevel(const std::vector<float>& table, const char* tableName) const {
    const int level = GetLevelNumber();
    // The sign is tested before the number is cast to size_t, where -1 would become a huge index.
    // A table of three entries serves levels 0 to 2; level 3, or any level with an empty table,
    // takes the error path.
    if (level < 0 || level >= static_cast<int>(table.size())) {
        // A stored level beyond the table would read past its end; the scene needs an entry for
        // every level number that can be stored.
        Log::Error(std::string("LevelsData on \"") + GetGameObject().Path() + "\": " + tableName +
                   " has " + std::to_string(table.size()) + " entries, none for level " +
                   std::to_string(level) + " (give it one entry per level, 0 to the last)");
        // A caller can't tell this 0 from a table entry that is 0; only the log line shows the
        // difference.
        return 0.0f;
    }
    return table[static_cast<size_t>(level)];
}

// The name passed along is used only in the error line, so keep it equal to the field's name.
float LevelsData::GetMinTrainSpeed() const {
    return EntryForLevel(minTrainSpeedNormal, "minTrainSpeedNormal");
}

float LevelsData::GetTimeToNextVechicle() const {
    return EntryForLevel(timeToNextEasy, "timeToNextEasy");
}

float LevelsData::GetSpeedVechicle() const {
    return EntryForLevel(speedEasy, "speedEasy");
}

float LevelsData::GetSpawnTimeSecondVehicle() const {
    return EntryForLevel(spawnTimeSecondEasy, "spawnTimeSecondEasy");
}

void LevelsData::PlayHapticIfEnabled() {
    // A game controller's rumble on desktop; nothing, silently, where nothing can vibrate.
    Haptics::Pulse();
}
