#include "player/PlayerLives.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "player/PlayerControl.h"
#include "player/PlayerObjectModel.h"

void PlayerLives::Awake() {
    RegisterInstance();
}

void PlayerLives::Start() {
    if (startModel) {
        startLocalPosOfModel = startModel->GetTransform().LocalPosition();
        startLocalScaleOfModel = startModel->GetTransform().LocalScale();
    }
    currentKnife = startModel;
    if (PlayerControl::Instance != nullptr) {
        currentPlayerRestPosition = PlayerControl::Instance->GetTransform().Position();
    }
}

void PlayerLives::OnDestroy() {
    ClearInstance();
}

void PlayerLives::Fields(FieldVisitor& v) {
    v.Field("startModel", startModel);
    v.Field("prefabModel", prefabModel);
    v.Field("currentPlayerRestPosition", currentPlayerRestPosition);
    v.Field("startLocalPosOfModel", startLocalPosOfModel);
    v.Field("startLocalScaleOfModel", startLocalScaleOfModel);
    v.Field("currentKnife", currentKnife);
}

void PlayerLives::UpdatePlayerRestPos(const glm::vec3& pos) {
    if (currentKnife) {
        if (auto* model = currentKnife->GetComponent<PlayerObjectModel>()) {
            model->isResettingPosAfterHitEnemy = false;
        }
    }
    currentPlayerRestPosition = pos;
}

void PlayerLives::ResetPlayer() {}
