/*
 * Moves the player root between throws as a tweened hop with a landing callback. JumpToPos and
 * JumpBackToSamePos pick the end point and the landing method, Hop starts the tweens, and the
 * landing clears isSettingNewPosition, sets the player IDLE and hands the rest position to
 * PlayerLives.
 */
#include "player/PlayerSetPos.h"

#include "level/LevelData.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "player/CameraController.h"
#include "player/PlayerControl.h"
#include "player/PlayerLives.h"

void PlayerSetPos::DeclareNeeds(ComponentType& type) {
    type.NeedsInstance<PlayerControl>("add PlayerControl to the player root");
    type.NeedsInstance<LevelData>();
    type.NeedsInstance<PlayerLives>("add the template player/PlayerManagers");
    type.NeedsInstance<CameraController>("add a CameraController to the main camera");
}

void PlayerSetPos::Awake() {
    RegisterInstance();
}

void PlayerSetPos::OnDestroy() {
    ClearInstance();
}

void PlayerSetPos::Fields(FieldVisitor& v) {
    v.Field("jumpPower", jumpPower);
    v.Field("jumpDuration", jumpDuration, FieldRange{0.01, 60});
    v.Field("isSettingNewPosition", isSettingNewPosition);
}

// The jump and the turn share jumpDuration, so the root is upright as it lands. Only the jump
// carries the callback.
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
    if (PlayerControl* player = PlayerControl::Require("PlayerSetPos.FinishSetPos")) {
        player->playerState = PLAYER_STATE::IDLE;
    }
    // The next enemy stands on the other side.
    if (LevelData* level = LevelData::Require("PlayerSetPos.FinishSetPos")) {
        // A plain toggle, so it must run once per kill: a second run would turn RIGHT, LEFT back
        // to RIGHT. It comes before OnSetPos, so the camera is told with the new side already in
        // LevelData.
        level->targetStairDirection =
            level->targetStairDirection == STAIR_DIR::RIGHT ? STAIR_DIR::LEFT : STAIR_DIR::RIGHT;
    }
    if (CameraController* camera = CameraController::Require("PlayerSetPos.FinishSetPos")) {
        camera->OnSetPos();
    }
    if (PlayerLives* lives = PlayerLives::Require("PlayerSetPos.FinishSetPos")) {
        // Records where the root stands now, so the 0.1 lift of JumpToPos is part of the rest
        // position.
        lives->UpdatePlayerRestPos(GetTransform().Position());
    }
}

void PlayerSetPos::JumpBackToSamePos() {
    // Without a PlayerControl there is no take-off position to return to, so no hop starts and the
    // flag stays as it was.
    if (PlayerControl* player = PlayerControl::Require("PlayerSetPos.JumpBackToSamePos")) {
        Hop(player->currentRestPos, &PlayerSetPos::Finish);
    }
}

void PlayerSetPos::Finish() {
    isSettingNewPosition = false;
    if (PlayerControl* player = PlayerControl::Require("PlayerSetPos.Finish")) {
        player->playerState = PLAYER_STATE::IDLE;
    }
    if (PlayerLives* lives = PlayerLives::Require("PlayerSetPos.Finish")) {
        lives->UpdatePlayerRestPos(GetTransform().Position());
    }
}
