/*
 * Keeps the phase of the level in gameState by following the event bus. Awake builds one listener
 * for each of three moments, OnEnable subscribes them and OnDisable removes the same three, so the
 * state follows the bus while the component is enabled. Each handler writes a single value and
 * calls nothing else.
 */
#include "flow/GameStateManager.h"

#include "platform/core/Fields.h"

void GameStateManager::Awake() {
    RegisterInstance();
    onStarted = EventManager::Listener(this, &GameStateManager::Started);
    onCleared = EventManager::Listener(this, &GameStateManager::Cleared);
    onGameOver = EventManager::TextListener(this, &GameStateManager::GameOver);
}

void GameStateManager::OnEnable() {
    EventManager::StartListening(EVENT_TYPE::TAPPED_START, onStarted);
    EventManager::StartListening(EVENT_TYPE::LEVEL_CLEAR, onCleared);
    EventManager::StartListening(EVENT_TYPE::GAME_OVER, onGameOver);
}

void GameStateManager::OnDisable() {
    EventManager::StopListening(EVENT_TYPE::TAPPED_START, onStarted);
    EventManager::StopListening(EVENT_TYPE::LEVEL_CLEAR, onCleared);
    EventManager::StopListening(EVENT_TYPE::GAME_OVER, onGameOver);
}

void GameStateManager::OnDestroy() {
    ClearInstance();
}

void GameStateManager::Fields(FieldVisitor& v) {
    v.Field("gameState", gameState);
}

// No guard on the current state: each moment wins whatever came before it.
void GameStateManager::Started() {
    gameState = GAME_STATE::GAME_ACTIVE;
}

void GameStateManager::Cleared() {
    gameState = GAME_STATE::LEVEL_CLEAR;
}

// The text is ignored, but the parameter is needed to match the TextListener signature under which
// GAME_OVER is subscribed.
void GameStateManager::GameOver(const std::string& text) {
    (void)text;
    gameState = GAME_STATE::GAME_OVER;
}
