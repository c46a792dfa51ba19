#include "player/CameraController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

#include <glm/trigonometric.hpp>

#include "level/GoalMultiplierSpawnerVertical.h"
#include "level/LevelData.h"
#include "platform/anim/CameraFollow.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "player/GoalFraming.h"
#include "player/PlayerControl.h"
#include "player/PlayerLives.h"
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

// The share of the picture's width the blade and the goal column are kept within, so that neither
// touches a side edge (the blade is drawn around its root, the column has its width).
constexpr float kGoalFramedWidth = 0.7f;
// How high and low in the picture they may reach, as shares of its upper and lower halves: the
// HUD (level marker, lives, boss bar) covers the top quarter and the tutorial prompt the bottom
// fifth, and the column's labels and the blade stay between them.
constexpr float kGoalTopShare = 0.45f;
constexpr float kGoalBottomShare = 0.55f;

// Moves `from` towards `to` by at most `step`.
float Approach(float from, float to, float step) {
    return from < to ? std::min(from + step, to) : std::max(from - step, to);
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
        return;
    }
    cameraFollow->follow = true;
    cameraFollow->offsetY = 1.0f;
    // As in play: the view does not bob with the (higher) jump of the goal spin, which would
    // carry the column's foot out of the picture.
    cameraFollow->followVertical = state != PLAYER_STATE::FLIPING;
    const bool right = TargetIsRight();
    cameraFollow->offsetX = right ? offsetX_GoalOnRight : offsetX_GoalOnLeft;
    const float wanted = FrameGoal(right ? rotY_RightTarget_OnGoal : rotY_LeftTarget_OnGoal, dt);
    // Both ways at rotSpeed: the framed yaw can lie behind the one the last hop left, and a
    // snap of the whole view just before the last throw reads as a glitch.
    rot = Approach(rot, wanted, rotSpeed * dt);
    GetTransform().SetEulerAngles(glm::vec3(0.0f, rot, 0.0f));
}

float CameraController::FrameGoal(float wanted, float dt) {
    const Camera* camera = GetComponent<Camera>();
    if (camera == nullptr) {
        return wanted;
    }
    // Framed from where the blade rests, so that the view holds still through the spin's jump.
    const glm::vec3 blade = PlayerLives::Instance != nullptr
                                ? PlayerLives::Instance->currentPlayerRestPosition
                                : PlayerControl::Instance->GetTransform().Position();
    std::array<glm::vec3, 3> framed{blade, blade, blade};
    if (const GoalMultiplierSpawnerVertical* column = GoalMultiplierSpawnerVertical::Instance) {
        const float far = std::numeric_limits<float>::max();
        framed[1] = glm::vec3(far);
        framed[2] = glm::vec3(-far);
        // Each block stands on its pivot and is one unit tall before scaling.
        for (const Transform* block : column->GetTransform().Children()) {
            const glm::vec3 base = block->TransformPoint(glm::vec3(0.0f));
            const glm::vec3 top = block->TransformPoint(glm::vec3(0.0f, 1.0f, 0.0f));
            framed[1] = base.y < framed[1].y ? base : framed[1];
            framed[2] = top.y > framed[2].y ? top : framed[2];
        }
        if (column->GetTransform().ChildCount() == 0) {
            framed[1] = framed[2] = blade;
        }
    }
    const float tanHalfHeight = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    const float tanHalfWidth = tanHalfHeight * camera->Aspect();
    const goal_framing::Placement place = goal_framing::FramingPlace(
        framed, tanHalfHeight, kGoalTopShare, kGoalBottomShare, tanHalfWidth, kGoalFramedWidth);
    // Never lower than the column's own framing asks: the follow still holds the blade below.
    cameraFollow->offsetY = std::max(cameraFollow->offsetY, place.height - blade.y);
    Transform& self = GetTransform();
    glm::vec3 eye = self.Position();
    // Only ever back, easing as the depth move does: the view widens to take the column in.
    if (place.z < eye.z) {
        eye.z = Lerp(eye.z, place.z, Clamp01(dt * 2.0f));
        self.SetPosition(eye);
    }
    const goal_framing::YawRange range =
        goal_framing::FramingYaws(eye, framed, tanHalfWidth, kGoalFramedWidth);
    return std::clamp(wanted, range.lowest, range.highest);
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
