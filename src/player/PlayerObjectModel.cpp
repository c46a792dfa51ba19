#include "player/PlayerObjectModel.h"

#include "platform/anim/MeshFracture.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "player/PlayerControl.h"

void PlayerObjectModel::Update(float dt) {
    (void)dt;
    if (isDead) {
        return;
    }
    if (aimLine) {
        aimLine->SetActive(PlayerControl::Instance != nullptr &&
                           PlayerControl::Instance->playerState == PLAYER_STATE::FLIPING);
    }
}

void PlayerObjectModel::Fields(FieldVisitor& v) {
    v.Field("rotTargetStairRight", rotTargetStairRight);
    v.Field("rotTargetStairLeft", rotTargetStairLeft);
    v.Field("aimLine", aimLine);
    v.Field("isDead", isDead);
    v.Field("isResettingPosAfterHitEnemy", isResettingPosAfterHitEnemy);
    v.Field("hasHitExtraTarget", hasHitExtraTarget);
}

void PlayerObjectModel::HitWall() {
    Stick();
}

void PlayerObjectModel::HitGoal() {
    Stick();
}

void PlayerObjectModel::Stick() {
    isDead = true;
    if (Collider* collider = GetComponent<Collider>()) {
        collider->SetEnabled(false);
    }
}

void PlayerObjectModel::HitEnemy(Rigidbody* connectedBody, AnimatedRagdoll* ragdoll) {
    (void)connectedBody;
    (void)ragdoll;
    isResettingPosAfterHitEnemy = true;
}

void PlayerObjectModel::Fracture() {
    if (MeshFracture* fracture = GetComponent<MeshFracture>()) {
        fracture->numberOfPieces = Random::Range(3, 5);
        fracture->FractureNow();
    }
}

void PlayerObjectModel::Setup(const glm::vec3& target) {
    GetTransform().SetLocalPosition(target);
    OnFinish();
}

void PlayerObjectModel::OnFinish() {
    PlayerControl::Instance->playerState = PLAYER_STATE::IDLE;
}
