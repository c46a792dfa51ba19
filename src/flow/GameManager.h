#pragma once
// The progress keeper of a level: loads the level number and the coin balance from the settings
// store and shows them, collects the coins earned in the level, pays them times the goal
// multiplier on a clear and stores the next level number (wrapping to 1 after the last level).
// It also holds the effect templates and popup texts that gameplay shares.
#include <string>
#include <vector>

#include "flow/EventManager.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Singleton.h"

class GameManager : public Component, public Singleton<GameManager> {
    STAIRBLADE_COMPONENT(GameManager)
  public:
    static constexpr const char* kDefaultKeyLevelNumber = "levelNumber";
    static constexpr const char* kDefaultKeyCoins = "coins";

    static void RegisterMethods(ComponentType& type);
    // The managers this one calls: the UI, the level display and the sound.
    static void DeclareNeeds(ComponentType& type);
    // --check: both popup text lists need a text to pick from.
    void CheckContent(std::vector<std::string>& problems) const override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;

    // Adds `count` to the coins earned in this level (an enemy body or head hit).
    void AddCoin(int count);
    // The clear payment: earned × currentGoalMultiple is paid, stored and shown, the next level
    // number stored, the win sound played; later clears in this level pay nothing.
    void AddCoinsOnClear_NoMultiplier();
    // Pays a fixed `count`, then the same steps as the clear payment, and loads the next level
    // 2 seconds later.
    void AddCoinsOnClear(int count);
    // Stores the balance unchanged and advances the level number (bonus levels).
    void AddCoinsOnClearBONUS_LEVEL();
    // Takes `count` from the balance and stores it (the upgrade shop).
    void ReduceCoinsOnUpgrade(int count);
    // Waits 2 seconds of game time, then loads the stored level (as the next-level control does).
    void WaitAndShowNextLevel();
    // The last level; after it the game goes on from level 1.
    int TotalNumOfLevels() const { return totalNumOfLevels; }

    std::string keyLevelNumber = kDefaultKeyLevelNumber;
    std::string keyCoins = kDefaultKeyCoins;
    Asset<ObjectTemplate> prefabHitFX;
    Asset<ObjectTemplate> prefabShrinkFX;
    Asset<ObjectTemplate> prefabFruitFX;
    Asset<ObjectTemplate> prefabExplosionFX;
    Asset<ObjectTemplate> prefabSmokeFX;
    std::string gameOverExplosiveDetonated = "EXPLOSIVE DETONATED";
    std::string gameOverMissedTooMany = "MISSED TOO MANY";
    std::vector<std::string> fruitCutTextStrings;
    std::vector<std::string> explosiceCutTextStrings;
    int coinsCount = 0;
    int coinsEarnedInThisLevel = 0;
    int currentGoalMultiple = 0;
    int currentLevel = 0;

  private:
    // The level this scene plays for the stored number: the stored one, or the level its
    // missing scene falls back on.
    int PlayedLevel() const;
    void Started();
    void Cleared();
    void GameOver(const std::string& text);
    // Steps shared by every clear payment: store the balance, advance the level number, play
    // the win sound, and stop listening to LEVEL_CLEAR.
    void StoreAndAdvance();

    int totalNumOfLevels = 6;
    EventManager::Listener onStarted;
    EventManager::Listener onCleared;
    EventManager::TextListener onGameOver;
};
