#pragma once
// Frames the action on top of the platform's camera follow: yaw and horizontal offset by the
// side the stairs go, a depth move after each hop, the follow held still during a throw, frozen
// during a boss fight, and the goal column framed at the end of a level.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

class CameraFollow;

class CameraController : public Component, public Singleton<CameraController> {
    STAIRBLADE_COMPONENT(CameraController)
  public:
    static void DeclareNeeds(ComponentType& type);
    // Registers the instance and finds the CameraFollow on this object.
    void Awake() override;
    void OnDestroy() override;
    // The framing step (goal mode or normal mode).
    void Update(float dt) override;
    void Fields(FieldVisitor& visitor) override;

    // A hop after a kill landed: move in depth to offsetZFromPlayerPos in front of the player.
    void OnSetPos();

    Ref<CameraFollow> cameraFollow;
    float offsetX_RightTarget = -0.3f;
    float offsetX_LeftTarget = -2.0f;
    float rotY_RightTarget = 12.0f;
    float rotY_LeftTarget = -12.0f;
    float rotY_RightTarget_EnemyHit = 25.0f;
    float rotY_LeftTarget_EnemyHit = -25.0f;
    float rotSpeed = 45.0f;
    float offsetZFromPlayerPos = 1.875f;
    float rotY_RightTarget_OnGoal = 20.0f;
    float rotY_LeftTarget_OnGoal = -20.0f;
    float offsetX_GoalOnRight = 0.0f;
    float offsetX_GoalOnLeft = 0.0f;
    float rot = 0.0f;
    float targetZ = 0.0f;
    bool isSettingZPos = false;

  private:
    void GoalMode(float dt);
    // Steps back in depth until the blade and the whole goal column fit the picture below the
    // HUD, and returns the goal yaw nearest `wanted` that keeps them inside it.
    float FrameGoal(float wanted, float dt);
    void NormalMode(float dt);
};
