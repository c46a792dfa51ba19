#include "flow/SceneLoader.h"

#include "flow/GameManager.h"
#include "flow/LevelScenes.h"
#include "platform/core/Fields.h"
#include "platform/io/SettingsStore.h"

void SceneLoader::Awake() {
    RegisterInstance();
}

void SceneLoader::Start() {
    // The launch scene holds no GameManager, so the key is the fixed one.
    LevelScenes::LoadLevel(SettingsStore::GetInt(GameManager::kDefaultKeyLevelNumber));
}

void SceneLoader::OnDestroy() {
    ClearInstance();
}

void SceneLoader::Fields(FieldVisitor& v) {
    v.Field("levelToLoadForTest", levelToLoadForTest);
}
