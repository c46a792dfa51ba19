#pragma once
// Holds the state of the level (title, playing, lost, won) and follows the bus: start makes it
// GAME_ACTIVE, a clear LEVEL_CLEAR, a game over GAME_OVER. Gameplay reads `gameState` to know
// whether play is running.
#include <string>

#include "flow/EventManager.h"
#include "platform/core/Component.h"
#include "platform/core/Singleton.h"

// The stored numbers are part of scene data and reports; GAME_OVER comes before LEVEL_CLEAR.
STAIRBLADE_ENUM(GAME_STATE, TITLE = 0, GAME_ACTIVE = 1, GAME_OVER = 2, LEVEL_CLEAR = 3)

class GameStateManager : public Component, public Singleton<GameStateManager> {
    STAIRBLADE_COMPONENT(GameStateManager)
  public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;

    // Written only by the three bus handlers; a scene load starts again at TITLE.
    GAME_STATE gameState = GAME_STATE::TITLE;

    EventManager::Listener onStarted;
    EventManager::Listener onCleared;
    EventManager::TextListener onGameOver;

  private:
    void Started();
    void Cleared();
    void GameOver(const std::string& text);
};
