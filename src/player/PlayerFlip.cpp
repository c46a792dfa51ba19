#include "player/PlayerFlip.h"

#include <glm/vec3.hpp>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerControl.h"

void PlayerFlip::Awake() {
    RegisterInstance();
}

void PlayerFlip::OnDestroy() {
    ClearInstance();
}

void PlayerFlip::Update(float dt) {
    const PlayerControl* player = PlayerControl::Instance;
    if (player == nullptr) {
        return;
    }
    if (player->playerState == PLAYER_STATE::FLIPING) {
        rot += currentRotSpeed * dt;
        GetTransform().SetEulerAngles(glm::vec3(0.0f, 0.0f, rot));
    }
}

void PlayerFlip::Fields(FieldVisitor& v) {
    v.Field("jumpPower", jumpPower);
    v.Field("jumpPowerOnGoal", jumpPowerOnGoal);
    v.Field("jumpDuration", jumpDuration);
    v.Field("rotSpeed", rotSpeed);
    v.Field("rotSpeedSlow", rotSpeedSlow);
    v.Field("rot", rot);
    v.Field("isSlowAiming", isSlowAiming);
    v.Field("currentRotSpeed", currentRotSpeed);
}

void PlayerFlip::Flip() {
    rot = 0.0f;
    isSlowAiming = false;
    currentRotSpeed = rotSpeed;
    Transform& root = GetTransform();
    const float power = PlayerControl::Instance->isShootingToGoal ? jumpPowerOnGoal : jumpPower;
    Tweens::Jump(root, root.Position(), power, 1, jumpDuration, false)
        .OnComplete(Callback<>(this, &PlayerFlip::JumpComplete));
}

void PlayerFlip::JumpComplete() {
    GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (PlayerControl::Instance->playerState == PLAYER_STATE::FLIPING) {
        PlayerControl::Instance->playerState = PLAYER_STATE::IDLE;
    }
}

void PlayerFlip::SlowFlip() {
    if (isSlowAiming) {
        return;
    }
    currentRotSpeed = rotSpeedSlow;
    isSlowAiming = true;
    Tweens::Pause(GetTransform());
}

void PlayerFlip::StopFlip() {
    isSlowAiming = false;
    Tweens::Kill(GetTransform());
}
