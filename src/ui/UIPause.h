#pragma once
// The pause control of the gameplay HUD and the pause screen: pausing stops game time (tweens,
// routines, physics, the spin), shows the pause screen, and the resume control carries on exactly
// where play stopped. The pause screen also restarts the level and quits the game; its sound,
// music and vibration switches belong to UISoundSettings. Losing the window's focus during play
// pauses the same way; Esc (a controller's Back) and P (a controller's Start) pause a running
// level and resume a paused one.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

class GameObject;
struct BackCommand;

class UIPause : public Component, public Singleton<UIPause> {
    STAIRBLADE_COMPONENT(UIPause)
  public:
    static void RegisterMethods(ComponentType& type);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Gives time back if the scene goes away while paused.
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;

    // The pause control: freezes game time and shows panelPause. Only while play is running.
    void OnTapPause();
    // The resume control: hides panelPause and restores the time scale held before the pause.
    void OnTapResume();
    // The restart control: plays the level again from its start (the scene is reloaded, which
    // gives time back).
    void OnTapRestart();
    // The quit control: the game ends after this frame, progress kept as stored.
    void OnTapQuit();
    // The window went to the background (false) or came back (true): a running level pauses and
    // stays paused until the player resumes.
    void OnApplicationFocus(bool hasFocus);
    // Back (Esc): resumes a paused level, pauses a running one, does nothing on the clear and
    // game-over screens; on the title screen it is left to the program, which quits.
    void OnBack(BackCommand& command);
    // P: the same as Back during play, and nothing elsewhere.
    void OnPauseKey();
    // True while a level is paused; touches meant for the pause screen are not gameplay.
    static bool IsGamePaused();

    Ref<GameObject> panelPause;
    // Hidden while paused, so the HUD does not offer a second pause.
    Ref<GameObject> pauseButton;
    bool isPaused = false;
    float timeScaleBeforePause = 1.0f;

  private:
    // Pauses a running level or resumes a paused one; false when there is neither.
    bool TogglePause();
};
