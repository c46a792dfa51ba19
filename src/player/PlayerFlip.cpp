#include "player/PlayerFlip.h"

#include <glm/vec3.hpp>

#include "level/LevelData.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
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
    (void)dt;
    if (PlayerControl::Instance != nullptr &&
        PlayerControl::Instance->playerState == PLAYER_STATE::IDLE) {
        // Asked every frame; the tutorial shows each prompt once. At the goal the resting prompt
        // is the one that explains the column.
        ShowTutorial(PlayerControl::Instance->isShootingToGoal ? TUTORIAL_TYPE::THREE
                                                               : TUTORIAL_TYPE::ONE);
    }
}

void PlayerFlip::LateUpdate(float dt) {
    // After the tweens, as the jump: a flip started by any component's Update this frame turns
    // in the same frames as its jump rises, so a landed flip has turned rotSpeed x jumpDuration.
    if (PlayerControl::Instance != nullptr &&
        PlayerControl::Instance->playerState == PLAYER_STATE::FLIPING) {
        Spin(dt);
    }
}

void PlayerFlip::Spin(float dt) {
    // The direction is read afresh: the spin sweeps towards the side the target is on.
    rot += TargetIsRight() ? currentRotSpeed * dt : -currentRotSpeed * dt;
    GetTransform().SetEulerAngles(glm::vec3(0.0f, 0.0f, rot));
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
    // The jump's last frame is the spin's too: the landing comes in the tween step, before
    // LateUpdate would have turned it.
    if (PlayerControl::Instance != nullptr &&
        PlayerControl::Instance->playerState == PLAYER_STATE::FLIPING) {
        Spin(Time::DeltaTime());
    }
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
