#pragma once
// The pause control of the gameplay HUD: pausing stops game time (tweens, routines, physics, the
// spin), shows the pause screen, and the resume control carries on exactly where play stopped.
// Losing the window's focus during play pauses the same way.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

class GameObject;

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
    // The window went to the background (false) or came back (true): a running level pauses and
    // stays paused until the player resumes.
    void OnApplicationFocus(bool hasFocus);
    // True while a level is paused; touches meant for the pause screen are not gameplay.
    static bool IsGamePaused();

    Ref<GameObject> panelPause;
    // Hidden while paused, so the HUD does not offer a second pause.
    Ref<GameObject> pauseButton;
    bool isPaused = false;
    float timeScaleBeforePause = 1.0f;
};
