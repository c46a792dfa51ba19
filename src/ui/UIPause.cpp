/*
 * Freezes and resumes play by setting the global time scale to 0 and later putting back the value
 * it had. Taps, the Back command, the pause key and loss of window focus all end up in OnTapPause
 * or OnTapResume, which keep isPaused, the time scale, the pause panel and the pause button in
 * step. Other code can ask IsGamePaused for the result.
 */
#include "ui/UIPause.h"

#include "flow/GameStateManager.h"
#include "platform/core/AppCommands.h"
#include "platform/core/AppFocus.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/io/SceneManager.h"

void UIPause::RegisterMethods(ComponentType& type) {
    type.Method("OnTapPause", &UIPause::OnTapPause);
    type.Method("OnTapResume", &UIPause::OnTapResume);
    type.Method("OnTapRestart", &UIPause::OnTapRestart);
    type.Method("OnTapQuit", &UIPause::OnTapQuit);
}

void UIPause::Awake() {
    RegisterInstance();
}

void UIPause::OnEnable() {
    AppFocus::focusChanged.Subscribe(this, &UIPause::OnApplicationFocus);
    AppCommands::back.Subscribe(this, &UIPause::OnBack);
    AppCommands::pauseKey.Subscribe(this, &UIPause::OnPauseKey);
}

void UIPause::OnDisable() {
    AppFocus::focusChanged.Unsubscribe(this, &UIPause::OnApplicationFocus);
    AppCommands::back.Unsubscribe(this, &UIPause::OnBack);
    AppCommands::pauseKey.Unsubscribe(this, &UIPause::OnPauseKey);
}

void UIPause::OnDestroy() {
    if (isPaused) {
        // Time scale is process-wide: the next scene must not start frozen.
        Time::SetTimeScale(timeScaleBeforePause);
        isPaused = false;
    }
    ClearInstance();
}

void UIPause::Fields(FieldVisitor& v) {
    v.Field("panelPause", panelPause);
    v.Field("pauseButton", pauseButton);
    v.Field("isPaused", isPaused);
    v.Field("timeScaleBeforePause", timeScaleBeforePause);
}

void UIPause::OnTapPause() {
    const GameStateManager* state = GameStateManager::Instance;
    // The isPaused test also protects the saved time scale: a second pause would store 0 as the
    // value to restore, and resuming would leave the game frozen.
    if (isPaused || state == nullptr || state->gameState != GAME_STATE::GAME_ACTIVE) {
        return;
    }
    isPaused = true;
    timeScaleBeforePause = Time::TimeScale();
    Time::SetTimeScale(0.0f);
    // Panel and button are both optional; without them the pause still stops time.
    if (panelPause) {
        panelPause->SetActive(true);
    }
    if (pauseButton) {
        pauseButton->SetActive(false);
    }
}

void UIPause::OnTapResume() {
    if (!isPaused) {
        return;
    }
    isPaused = false;
    Time::SetTimeScale(timeScaleBeforePause);
    if (panelPause) {
        panelPause->SetActive(false);
    }
    if (pauseButton) {
        pauseButton->SetActive(true);
    }
}

void UIPause::OnTapRestart() {
    SceneManager::ReloadActiveScene();
}

void UIPause::OnTapQuit() {
    AppCommands::RequestQuit();
}

bool UIPause::TogglePause() {
    if (isPaused) {
        OnTapResume();
        return true;
    }
    OnTapPause();
    // OnTapPause refuses outside active play, so the flag afterwards tells whether a pause really
    // began.
    return isPaused;
}

void UIPause::OnBack(BackCommand& command) {
    if (TogglePause()) {
        command.taken = true;
        return;
    }
    // The clear and game-over screens are a step inside the game, not its way out: Back there
    // must not quit under a player who pressed it once too often. Only the title leaves.
    const GameStateManager* state = GameStateManager::Instance;
    // With no GameStateManager the command stays untaken, just as on the title screen.
    if (state != nullptr && state->gameState != GAME_STATE::TITLE) {
        command.taken = true;
    }
}

void UIPause::OnPauseKey() {
    TogglePause();
}

void UIPause::OnApplicationFocus(bool hasFocus) {
    // Regaining focus does nothing here, so the player decides when play goes on.
    if (!hasFocus && !isPaused) {
        OnTapPause();
        // Logged only when the pause took hold, not when focus is lost on the title or an end
        // screen.
        if (isPaused) {
            Log::Info("paused: the game window lost focus");
        }
    }
}

bool UIPause::IsGamePaused() {
    // A scene without a pause control counts as not paused.
    return Instance != nullptr && Instance->isPaused;
}
