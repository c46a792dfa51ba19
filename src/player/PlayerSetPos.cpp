#include "player/PlayerSetPos.h"

#include "level/LevelData.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "player/CameraController.h"
#include "player/PlayerControl.h"
#include "player/PlayerLives.h"

void PlayerSetPos::Awake() {
    RegisterInstance();
}

void PlayerSetPos::OnDestroy() {
    ClearInstance();
}

void PlayerSetPos::Fields(FieldVisitor& v) {
    v.Field("jumpPower", jumpPower);
    v.Field("jumpDuration", jumpDuration);
    v.Field("isSettingNewPosition", isSettingNewPosition);
}

void PlayerSetPos::Hop(const glm::vec3& end, void (PlayerSetPos::*landed)()) {
    isSettingNewPosition = true;
    Transform& root = GetTransform();
    Tweens::Jump(root, end, jumpPower, 1, jumpDuration, false).OnComplete(Callback<>(this, landed));
    Tweens::Rotate(root, glm::vec3(0.0f), jumpDuration);
}

void PlayerSetPos::JumpToPos(const glm::vec3& pos) {
    Hop(glm::vec3(pos.x, pos.y + 0.1f, pos.z), &PlayerSetPos::FinishSetPos);
}

void PlayerSetPos::FinishSetPos() {
    isSettingNewPosition = false;
    PlayerControl::Instance->playerState = PLAYER_STATE::IDLE;
    // The next enemy stands on the other side.
    LevelData* level = LevelData::Instance;
    level->targetStairDirection =
        level->targetStairDirection == STAIR_DIR::RIGHT ? STAIR_DIR::LEFT : STAIR_DIR::RIGHT;
    CameraController::Instance->OnSetPos();
    PlayerLives::Instance->UpdatePlayerRestPos(GetTransform().Position());
}

void PlayerSetPos::JumpBackToSamePos() {
    Hop(PlayerControl::Instance->currentRestPos, &PlayerSetPos::Finish);
}

void PlayerSetPos::Finish() {
    isSettingNewPosition = false;
    PlayerControl::Instance->playerState = PLAYER_STATE::IDLE;
    PlayerLives::Instance->UpdatePlayerRestPos(GetTransform().Position());
}
