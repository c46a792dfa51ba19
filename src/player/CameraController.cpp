#include "player/CameraController.h"

#include "platform/anim/CameraFollow.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "player/PlayerControl.h"

void CameraController::Awake() {
    RegisterInstance();
    cameraFollow = GetComponent<CameraFollow>();
}

void CameraController::OnDestroy() {
    ClearInstance();
}

void CameraController::Update(float dt) {
    if (PlayerControl::Instance == nullptr || !cameraFollow) {
        return;
    }
    if (PlayerControl::Instance->isShootingToGoal) {
        GoalMode(dt);
    } else {
        NormalMode(dt);
    }
}

void CameraController::Fields(FieldVisitor& v) {
    v.Field("cameraFollow", cameraFollow);
    v.Field("offsetX_RightTarget", offsetX_RightTarget);
    v.Field("offsetX_LeftTarget", offsetX_LeftTarget);
    v.Field("rotY_RightTarget", rotY_RightTarget);
    v.Field("rotY_LeftTarget", rotY_LeftTarget);
    v.Field("rotY_RightTarget_EnemyHit", rotY_RightTarget_EnemyHit);
    v.Field("rotY_LeftTarget_EnemyHit", rotY_LeftTarget_EnemyHit);
    v.Field("rotSpeed", rotSpeed);
    v.Field("offsetZFromPlayerPos", offsetZFromPlayerPos);
    v.Field("rotY_RightTarget_OnGoal", rotY_RightTarget_OnGoal);
    v.Field("rotY_LeftTarget_OnGoal", rotY_LeftTarget_OnGoal);
    v.Field("offsetX_GoalOnRight", offsetX_GoalOnRight);
    v.Field("offsetX_GoalOnLeft", offsetX_GoalOnLeft);
    v.Field("rot", rot);
    v.Field("targetZ", targetZ);
    v.Field("isSettingZPos", isSettingZPos);
}

void CameraController::OnSetPos() {
    targetZ = PlayerControl::Instance->GetTransform().Position().z - offsetZFromPlayerPos;
    isSettingZPos = true;
}

void CameraController::GoalMode(float dt) {
    (void)dt;
}

void CameraController::NormalMode(float dt) {
    (void)dt;
}
