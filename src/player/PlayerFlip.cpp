#include "player/PlayerFlip.h"

#include <glm/vec3.hpp>

#include "level/LevelData.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerControl.h"
#include "ui/TutorialData.h"

void PlayerFlip::DeclareNeeds(ComponentType& type) {
    type.NeedsInstance<PlayerControl>("add PlayerControl to the player root");
    type.NeedsInstance<LevelData>();
}

void PlayerFlip::Awake() {
    RegisterInstance();
}

void PlayerFlip::OnDestroy() {
    ClearInstance();
}

namespace {
// A level without a tutorial simply shows no prompts.
void ShowTutorial(TUTORIAL_TYPE type) {
    if (TutorialData::Instance != nullptr) {
        TutorialData::Instance->ShowTutorial(type);
    }
}

bool TargetIsRight() {
    return LevelData::Instance == nullptr ||
           LevelData::Instance->targetStairDirection == STAIR_DIR::RIGHT;
}
}  // namespace

void PlayerFlip::Update(float dt) {
    if (PlayerControl::Instance == nullptr) {
        return;
    }
    switch (PlayerControl::Instance->playerState) {
        case PLAYER_STATE::IDLE:
            // Asked every frame; the tutorial shows each prompt once.
            ShowTutorial(TUTORIAL_TYPE::ONE);
            break;
        case PLAYER_STATE::FLIPING:
            // The direction is read afresh: the spin sweeps towards the side the target is on.
            if (TargetIsRight()) {
                rot += currentRotSpeed * dt;
            } else {
                rot -= currentRotSpeed * dt;
            }
            GetTransform().SetEulerAngles(glm::vec3(0.0f, 0.0f, rot));
            break;
        default:
            break;
    }
}

void PlayerFlip::Fields(FieldVisitor& v) {
    v.Field("jumpPower", jumpPower);
    v.Field("jumpPowerOnGoal", jumpPowerOnGoal);
    v.Field("jumpDuration", jumpDuration, FieldRange{0.01, 60});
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
    ShowTutorial(TUTORIAL_TYPE::TWO);
    Transform& root = GetTransform();
    const PlayerControl* player = PlayerControl::Instance;
    const float power = player != nullptr && player->isShootingToGoal ? jumpPowerOnGoal : jumpPower;
    // It lands where it took off; the tween's default ease applies.
    Tweens::Jump(root, root.Position(), power, 1, jumpDuration, false)
        .OnComplete(Callback<>(this, &PlayerFlip::JumpComplete));
}

void PlayerFlip::JumpComplete() {
    GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    PlayerControl* player = PlayerControl::Require("PlayerFlip.JumpComplete");
    if (player != nullptr && player->playerState == PLAYER_STATE::FLIPING) {
        player->playerState = PLAYER_STATE::IDLE;
    }
}

void PlayerFlip::SlowFlip() {
    if (isSlowAiming) {
        return;
    }
    currentRotSpeed = rotSpeedSlow;
    isSlowAiming = true;
    // Nothing resumes the jump: the root hangs where it is until the throw.
    Tweens::Pause(GetTransform());
}

void PlayerFlip::StopFlip() {
    isSlowAiming = false;
    // Killed, not completed: JumpComplete must not snap the aim upright.
    Tweens::Kill(GetTransform());
    if (TutorialData::Instance != nullptr) {
        TutorialData::Instance->HideTutorial();
    }
}
