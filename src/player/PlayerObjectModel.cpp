#include "player/PlayerObjectModel.h"

#include "flow/GameStateManager.h"
#include "level/LevelData.h"
#include "platform/anim/MeshFracture.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerControl.h"

void PlayerObjectModel::DeclareNeeds(ComponentType& type) {
    type.NeedsSibling<MeshRenderer>("the dead material goes on the blade's own renderer");
    type.NeedsSibling<MeshFracture>("a detonation breaks the blade: add a MeshFracture");
}

void PlayerObjectModel::Update(float dt) {
    (void)dt;
    const GameStateManager* game = GameStateManager::Instance;
    if (isDead || game == nullptr || game->gameState != GAME_STATE::GAME_ACTIVE) {
        return;
    }
    const bool right = LevelData::Instance == nullptr ||
                       LevelData::Instance->targetStairDirection == STAIR_DIR::RIGHT;
    GetTransform().SetLocalEulerAngles(right ? rotTargetStairRight : rotTargetStairLeft);
    if (aimLine) {
        const bool spinning = PlayerControl::Instance != nullptr &&
                              PlayerControl::Instance->playerState == PLAYER_STATE::FLIPING;
        if (aimLine->ActiveSelf() != spinning) {
            aimLine->SetActive(spinning);
        }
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

void PlayerObjectModel::CheckContent(std::vector<std::string>& problems) const {
    if (GetComponent<Collider>() == nullptr) {
        problems.push_back("no collider on the blade (add a BoxCollider so throws can strike)");
    }
    if (!aimLine) {
        problems.push_back("aimLine is not set (name the aim line object inside the blade)");
    }
}

void PlayerObjectModel::HitWall() {
    Stick();
}

void PlayerObjectModel::HitGoal() {
    Stick();
}

void PlayerObjectModel::Stick() {
    isDead = true;
    // The blade is drawn in parts (blade, guard, grip): the whole knife turns the spent colour,
    // but not its aim line, which stays hidden.
    if (LevelData::Instance != nullptr && LevelData::Instance->deadMat) {
        GetGameObject().VisitComponentsInChildren<MeshRenderer>(true, [&](MeshRenderer* renderer) {
            if (!aimLine || !renderer->GetTransform().IsChildOf(aimLine->GetTransform())) {
                renderer->SetSharedMaterial(LevelData::Instance->deadMat);
            }
            return true;
        });
    }
    if (Collider* collider = GetComponent<Collider>()) {
        collider->SetEnabled(false);
    }
}

void PlayerObjectModel::HitEnemy(Rigidbody* connectedBody, AnimatedRagdoll* ragdoll) {
    (void)connectedBody;
    (void)ragdoll;
    isResettingPosAfterHitEnemy = true;
    // Nothing the blade meets on its ride back counts, and it moves slowly: placed at each pose
    // rather than swept through the ragdoll it just felled, until its next throw.
    SetSwept(false);
}

void PlayerObjectModel::OnThrow() {
    SetSwept(true);
    // A collider that leaves the world and comes back starts its contacts anew.
    Collider* collider = GetComponent<Collider>();
    if (collider != nullptr && collider->Enabled()) {
        collider->SetEnabled(false);
        collider->SetEnabled(true);
    }
}

void PlayerObjectModel::SetSwept(bool swept) {
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        body->SetCollisionDetection(swept ? CollisionDetectionMode::CONTINUOUS
                                          : CollisionDetectionMode::DISCRETE);
    }
}

void PlayerObjectModel::Fracture() {
    MeshFracture* fracture = GetComponent<MeshFracture>();
    if (fracture == nullptr) {
        return;
    }
    fracture->numberOfPieces = Random::Range(3, 5);
    fracture->FractureNow();
    // The pieces tumble in the world: they must not jump with the root when it respawns.
    if (fracture->piecesRoot) {
        fracture->piecesRoot->GetTransform().SetParent(nullptr, true);
    }
    // The fracture hides the blade's own renderer; its guard, grip and aim line go with it.
    for (Transform* child : GetTransform().Children()) {
        child->GetGameObject().SetActive(false);
    }
}

void PlayerObjectModel::Setup(const glm::vec3& target) {
    GetTransform().SetLocalPosition(target);
    OnFinish();
}

void PlayerObjectModel::OnFinish() {
    if (PlayerControl* player = PlayerControl::Require("PlayerObjectModel.OnFinish")) {
        player->playerState = PLAYER_STATE::IDLE;
    }
}
