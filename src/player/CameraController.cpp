/*
 * Each frame Update picks goal or normal framing from the player's state, and that mode writes the
 * follow switches and offsets on CameraFollow and the yaw on this object's transform. Both modes
 * advance the same rot, so the yaw carries on from where the other left it. OnSetPos only records
 * a target depth and raises isSettingZPos; NormalMode then makes the move over the following
 * frames and clears the flag.
 */
#include "player/CameraController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "level/LevelData.h"
#include "platform/anim/CameraFollow.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "player/PlayerControl.h"
#include "player/PlayerSetPos.h"

namespace {
// Linear approach of a to b by t.
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

// Equal up to float rounding: within a millionth of the larger magnitude, or a few of the
// smallest positive floats near zero.
bool Approximately(float a, float b) {
    // The comparison is strict, so the floor matters at zero: with both values 0 the first term is
    // 0, and 0 < 0 would report them as different.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)),
                                      std::numeric_limits<float>::min() * 8.0f);
}

bool TargetIsRight() {
    return LevelData::Instance == nullptr ||
           LevelData::Instance->targetStairDirection == STAIR_DIR::RIGHT;
}
}  // namespace

void CameraController::DeclareNeeds(ComponentType& type) {
    type.NeedsSibling<CameraFollow>("add a CameraFollow that follows the player root");
    type.NeedsInstance<PlayerControl>("add the template player/Player");
}

void CameraController::Awake() {
    RegisterInstance();
    cameraFollow = GetComponent<CameraFollow>();
}

void CameraController::OnDestroy() {
    ClearInstance();
}

void CameraController::Update(float dt) {
    // Both modes use the player and cameraFollow without checking them again.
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
    if (const PlayerControl* player = PlayerControl::Require("CameraController.OnSetPos")) {
        // The depth is sampled once, not tracked: a player at z 5 with the default offset gives
        // 3.125. Another call before the move ends simply replaces the target.
        targetZ = player->GetTransform().Position().z - offsetZFromPlayerPos;
        isSettingZPos = true;
    }
}

void CameraController::GoalMode(float dt) {
    const PLAYER_STATE state = PlayerControl::Instance->playerState;
    if (state == PLAYER_STATE::GOAL || state == PLAYER_STATE::SHOOTING) {
        // Hold the shot still while the throw flies at the column and after it sticks.
        cameraFollow->follow = false;
        // Leaving here also keeps the yaw and offsets as they were.
        return;
    }
    cameraFollow->follow = true;
    cameraFollow->offsetY = 1.0f;
    if (TargetIsRight()) {
        cameraFollow->offsetX = offsetX_GoalOnRight;
        // At 45 degrees a second, a yaw of 12 reaches the goal's 20 in about 0.18 s, and min stops
        // it there. The offset above is set at once, not eased as in NormalMode.
        rot = std::min(rot + rotSpeed * dt, rotY_RightTarget_OnGoal);
    } else {
        cameraFollow->offsetX = offsetX_GoalOnLeft;
        rot = std::max(rot - rotSpeed * dt, rotY_LeftTarget_OnGoal);
    }
    GetTransform().SetEulerAngles(glm::vec3(0.0f, rot, 0.0f));
}

void CameraController::NormalMode(float dt) {
    const PLAYER_STATE state = PlayerControl::Instance->playerState;
    // Still during a throw and the hop after a hit; no bobbing with the jump of the spin.
    cameraFollow->follow = state != PLAYER_STATE::SHOOTING && state != PLAYER_STATE::HIT_WALL &&
                           state != PLAYER_STATE::HIT_ENEMY;
    cameraFollow->followVertical = state != PLAYER_STATE::FLIPING;

    if (isSettingZPos) {
        Transform& self = GetTransform();
        glm::vec3 pos = self.Position();
        // Closes a share of the remaining gap: at dt 0.02 that is 4%, so a gap of 3 shrinks by
        // 0.12. The clamp makes a frame of half a second or more land on the target instead of
        // passing it.
        pos.z = Lerp(pos.z, targetZ, Clamp01(dt * 2.0f));
        self.SetPosition(pos);
        if (Approximately(targetZ, pos.z)) {
            isSettingZPos = false;
        }
    }
    // Placed after the follow switches and the depth move, so those still run in a boss fight;
    // only the offset and yaw stop.
    if (PlayerControl::Instance->isShootingToBoss) {
        return;
    }
    const bool hopping =
        PlayerSetPos::Instance != nullptr && PlayerSetPos::Instance->isSettingNewPosition;
    const float t = Clamp01(dt);
    // One way only per side: a target ahead is approached at rotSpeed, one behind taken at once.
    if (TargetIsRight()) {
        cameraFollow->offsetX = Lerp(cameraFollow->offsetX, offsetX_RightTarget, t);
        // The limit rises from 12 to 25 during a hop, and the yaw climbs towards it. When the hop
        // ends, min(25 + step, 12) brings it back to 12 in a single frame.
        rot = std::min(rot + rotSpeed * dt, hopping ? rotY_RightTarget_EnemyHit : rotY_RightTarget);
    } else {
        cameraFollow->offsetX = Lerp(cameraFollow->offsetX, offsetX_LeftTarget, t);
        rot = std::max(rot - rotSpeed * dt, hopping ? rotY_LeftTarget_EnemyHit : rotY_LeftTarget);
    }
    GetTransform().SetEulerAngles(glm::vec3(0.0f, rot, 0.0f));
}
