#include "flow/GameManager.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "flow/CoinMath.h"
#include "flow/LevelScenes.h"
#include "flow/SoundManager.h"
#include "platform/core/Fields.h"
#include "platform/io/SettingsStore.h"
#include "platform/render/RenderSettings.h"

namespace {
constexpr float kFogDensity = 0.001f;
constexpr float kNextLevelDelaySeconds = 2.0f;
constexpr const char* kUi = "UIManager";
constexpr const char* kLevelDisplay = "UILevelDisplay";
}  // namespace

// The names are plain strings: renaming a method in C++ leaves its registered name as it was until
// the string is edited too.
void GameManager::RegisterMethods(ComponentType& type) {
    type.Method("AddCoinsOnClear_NoMultiplier", &GameManager::AddCoinsOnClear_NoMultiplier);
    type.Method("AddCoinsOnClearBONUS_LEVEL", &GameManager::AddCoinsOnClearBONUS_LEVEL);
    type.Method("WaitAndShowNextLevel", &GameManager::WaitAndShowNextLevel);
}

void GameManager::DeclareNeeds(ComponentType& type) {
    type.NeedsInstance(kUi, "add the template flow/Canvas, which holds the UIManager");
    type.NeedsInstance(kLevelDisplay,
                       "add the template flow/Canvas, which holds the level display");
    type.NeedsInstance<SoundManager>("add a SoundManager; the template flow/Managers holds one");
}

void GameManager::Awake() {
    RegisterInstance();
    onStarted = EventManager::Listener(this, &GameManager::Started);
    onCleared = EventManager::Listener(this, &GameManager::Cleared);
    // A text listener, unlike the other two: TriggerEvent_String reaches it, while a plain
    // TriggerEvent of GAME_OVER does not.
    onGameOver = EventManager::TextListener(this, &GameManager::GameOver);
}

void GameManager::OnEnable() {
    EventManager::StartListening(EVENT_TYPE::TAPPED_START, onStarted);
    EventManager::StartListening(EVENT_TYPE::LEVEL_CLEAR, onCleared);
    EventManager::StartListening(EVENT_TYPE::GAME_OVER, onGameOver);
}

void GameManager::Start() {
    RenderSettings& render = RenderSettings::Of(GetScene());
    render.fog = true;
    render.fogMode = FogMode::EXPONENTIAL_SQUARED;
    render.fogDensity = kFogDensity;

    currentLevel = PlayedLevel();
    RaiseForManager(OnLevelKnown, "GameManager.Start", kUi, currentLevel);
    // Level 0 too: the first launch's title shows where the player stands as well.
    RaiseForManager(OnLevelIntro, "GameManager.Start", kLevelDisplay, currentLevel);
    coinsCount = SettingsStore::GetInt(keyCoins);
    // A first clear stores both for the first time, in play.
    SettingsStore::KeepRoomForInt(keyCoins);
    SettingsStore::KeepRoomForInt(keyLevelNumber);
    RaiseForManager(OnCoinsChanged, "GameManager.Start", kUi, coinsCount, coinsEarnedInThisLevel);
}

void GameManager::OnDisable() {
    // The clear and game-over handlers leave the bus themselves when they run.
    EventManager::StopListening(EVENT_TYPE::TAPPED_START, onStarted);
}

void GameManager::OnDestroy() {
    ClearInstance();
}

void GameManager::CheckContent(std::vector<std::string>& problems) const {
    // A broken fruit or bomb shows one of its texts, picked at random: an empty list has none.
    const auto requireText = [&](const std::vector<std::string>& texts, const char* field,
                                 const char* what) {
        // Each empty list adds its own problem, so two empty lists give two messages.
        if (texts.empty()) {
            problems.push_back(std::string(field) + " is empty (a hit " + what +
                               " shows one of these texts: give at least one)");
        }
    };
    requireText(fruitCutTextStrings, "fruitCutTextStrings", "extra target");
    requireText(explosiceCutTextStrings, "explosiceCutTextStrings", "explosive target");
}

void GameManager::Fields(FieldVisitor& v) {
    v.Field("keyLevelNumber", keyLevelNumber);
    v.Field("keyCoins", keyCoins);
    v.Field("prefabHitFX", prefabHitFX);
    v.Field("prefabShrinkFX", prefabShrinkFX);
    v.Field("prefabFruitFX", prefabFruitFX);
    v.Field("prefabExplosionFX", prefabExplosionFX);
    v.Field("prefabSmokeFX", prefabSmokeFX);
    v.Field("gameOverExplosiveDetonated", gameOverExplosiveDetonated);
    v.Field("gameOverMissedTooMany", gameOverMissedTooMany);
    v.Field("fruitCutTextStrings", fruitCutTextStrings);
    v.Field("explosiceCutTextStrings", explosiceCutTextStrings);
    v.Field("coinsCount", coinsCount);
    v.Field("coinsEarnedInThisLevel", coinsEarnedInThisLevel);
    v.Field("currentGoalMultiple", currentGoalMultiple);
    v.Field("currentLevel", currentLevel);
    v.Field("totalNumOfLevels", totalNumOfLevels, FieldRange{1, 10000});
}

// Changes memory only; nothing reaches the store until a clear. The sum stops at the int limits
// instead of wrapping.
void GameManager::AddCoin(int count) {
    coinsEarnedInThisLevel = coin_math::Add(coinsEarnedInThisLevel, count);
}

void GameManager::AddCoinsOnClear_NoMultiplier() {
    const int earned = coin_math::Multiply(coinsEarnedInThisLevel, currentGoalMultiple);
    coinsEarnedInThisLevel = earned;
    coinsCount = coin_math::Add(coinsCount, earned);
    RaiseForManager(OnCoinsChanged, "GameManager.AddCoinsOnClear_NoMultiplier", kUi, coinsCount,
                    earned);
    StoreAndAdvance();
}

void GameManager::AddCoinsOnClear(int count) {
    coinsCount = coin_math::Add(coinsCount, count);
    RaiseForManager(OnCoinsChanged, "GameManager.AddCoinsOnClear", kUi, coinsCount,
                    coinsEarnedInThisLevel);
    StoreAndAdvance();
    WaitAndShowNextLevel();
}

void GameManager::AddCoinsOnClearBONUS_LEVEL() {
    RaiseForManager(OnCoinsChanged, "GameManager.AddCoinsOnClearBONUS_LEVEL", kUi, coinsCount,
                    coinsEarnedInThisLevel);
    StoreAndAdvance();
}

void GameManager::ReduceCoinsOnUpgrade(int count) {
    coinsCount = coin_math::Subtract(coinsCount, count);
    SettingsStore::SetInt(keyCoins, coinsCount);
    RaiseForManager(OnCoinsChanged, "GameManager.ReduceCoinsOnUpgrade", kUi, coinsCount, 0);
}

void GameManager::WaitAndShowNextLevel() {
    StartRoutine(kNextLevelDelaySeconds,
                 [] { RaiseForManager(OnNextLevelDue, "GameManager.WaitAndShowNextLevel", kUi); });
}

void GameManager::StoreAndAdvance() {
    // The coins and the level are saved in one write: a crash between two writes would pay the
    // level again on the next start.
    const SettingsStore::Batch oneSave;
    SettingsStore::SetInt(keyCoins, coinsCount);
    // The clear advances from the level that was played, which differs from the stored number
    // when that number had no scene (a damaged store, or a build with fewer levels).
    const int64_t played = std::max(0, currentLevel);
    const int next = played + 1 > totalNumOfLevels ? 1 : static_cast<int>(played + 1);
    SettingsStore::SetInt(keyLevelNumber, next);
    if (SoundManager* sound = SoundManager::Require("GameManager.StoreAndAdvance")) {
        sound->PlaySfx(sound->win);
    }
    EventManager::StopListening(EVENT_TYPE::LEVEL_CLEAR, onCleared);
}

int GameManager::PlayedLevel() const {
    // A level scene plays its own number: the stored one on a normal launch, the level a missing
    // scene falls back on, or the level opened directly (--scene _Level3).
    if (const std::optional<int> own = LevelScenes::LevelOfScene(GetScene().Name())) {
        return *own;
    }
    // Reached when the scene's name gives no level. The number is returned as stored, unchecked,
    // so Start and StoreAndAdvance each deal with zero and negative values.
    return SettingsStore::GetInt(keyLevelNumber);
}

void GameManager::Started() {
    // The balance is read from the store again rather than from coinsCount.
    RaiseForManager(OnCoinsChanged, "GameManager.Started", kUi, SettingsStore::GetInt(keyCoins),
                    coinsEarnedInThisLevel);
    RaiseForManager(OnLevelStarted, "GameManager.Started", kLevelDisplay, currentLevel);
}

// Pays by the multiplier route, so currentGoalMultiple, which starts at 0, must be set before
// LEVEL_CLEAR is raised or the payment is 0.
void GameManager::Cleared() {
    AddCoinsOnClear_NoMultiplier();
}

void GameManager::GameOver(const std::string& text) {
    (void)text;
    // Coins collected in a lost level are not paid, and the level number stays.
    EventManager::StopListening(EVENT_TYPE::GAME_OVER, onGameOver);
}
