#include "player/PlayerLives.h"

#include "enemies/ExplosiveTarget.h"
#include "level/LevelData.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "player/PlayerControl.h"
#include "player/PlayerObjectModel.h"

namespace {
// About the blade's length: closer than this, a spent blade is drawn through the fresh one.
constexpr float kSpentBladeClearance = 0.3f;
// Blades a level throws, made with the level: each enemy takes a throw or two (a boss more, an
// extra target one), and a miss one more; a spent blade stays where it struck, so only those
// that go (through the boundary, or where the fresh one appears) come back. A level that throws
// more grows the pool as it goes.
constexpr size_t kBladesPerEnemy = 2;
constexpr size_t kMoreBlades = 4;
}  // namespace

void PlayerLives::DeclareNeeds(ComponentType& type) {
    type.NeedsInstance<PlayerControl>("add the template player/Player");
}

void PlayerLives::Awake() {
    RegisterInstance();
    LevelData::OnRespawn.Subscribe(this, &PlayerLives::ResetPlayer);
    ExplosiveTarget::OnAimAtPlayer.Subscribe(this, &PlayerLives::AimAtRest);
    // Makes ahead the blades the level is likely to throw.
    LevelData::KeepCopiesAhead(GetScene(), prefabModel, kBladesPerEnemy, kMoreBlades);
}

void PlayerLives::Start() {
    // Without a first blade the defaults stay: position zero and scale one for later blades.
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
    LevelData::OnRespawn.Unsubscribe(this, &PlayerLives::ResetPlayer);
    ExplosiveTarget::OnAimAtPlayer.Unsubscribe(this, &PlayerLives::AimAtRest);
    ClearInstance();
}

void PlayerLives::AimAtRest(glm::vec3& target) {
    target = currentPlayerRestPosition;
}

void PlayerLives::Fields(FieldVisitor& v) {
    v.Field("startModel", startModel);
    v.Field("prefabModel", prefabModel);
    v.Field("currentPlayerRestPosition", currentPlayerRestPosition);
    v.Field("startLocalPosOfModel", startLocalPosOfModel);
    v.Field("startLocalScaleOfModel", startLocalScaleOfModel);
    v.Field("currentKnife", currentKnife);
}

void PlayerLives::CheckContent(std::vector<std::string>& problems) const {
    // A template holding the respawn leaves the first blade to the scene that places it.
    if (!startModel) {
        if (GetScene().IsSimulated()) {
            problems.push_back("startModel is not set (name the blade under the player root)");
        }
    } else if (startModel->GetComponent<PlayerObjectModel>() == nullptr) {
        problems.push_back("startModel \"" + startModel->Path() +
                           "\" has no PlayerObjectModel (name the blade, not its parent)");
    }
    if (!prefabModel) {
        problems.push_back("prefabModel is not set (name the blade template, e.g. player/Blade)");
    } else if (prefabModel->Root() == nullptr ||
               prefabModel->Root()->GetComponent<PlayerObjectModel>() == nullptr) {
        problems.push_back("prefabModel \"" + prefabModel.name +
                           "\" has no PlayerObjectModel on its root");
    }
}

// The root does not move here; the new position takes effect at the next ResetPlayer.
void PlayerLives::UpdatePlayerRestPos(const glm::vec3& pos) {
    if (currentKnife) {
        if (auto* model = currentKnife->GetComponent<PlayerObjectModel>()) {
            model->isResettingPosAfterHitEnemy = false;
        }
    }
    currentPlayerRestPosition = pos;
}

void PlayerLives::ResetPlayer() {
    PlayerControl* player = PlayerControl::Require("PlayerLives.ResetPlayer");
    if (player == nullptr) {
        return;
    }
    player->playerState = PLAYER_STATE::IDLE_FALLING;
    Transform& root = player->GetTransform();
    // The spent blade stays where it struck (a blade that left through the boundary is already
    // on its way out at the end of this frame).
    if (currentKnife) {
        currentKnife->GetTransform().SetParent(nullptr, true);
        // One that died where the fresh blade appears (an explosive at rest, a throw straight
        // into the step) would be drawn through it: it goes.
        const glm::vec3 freshAt = currentPlayerRestPosition + startLocalPosOfModel;
        if (glm::distance(currentKnife->GetTransform().Position(), freshAt) <
            kSpentBladeClearance) {
            GetScene().Destroy(currentKnife.Get());
        }
    }
    root.SetPosition(currentPlayerRestPosition);
    root.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!prefabModel || prefabModel->Root() == nullptr) {
        currentKnife.Reset();
        player->playerState = PLAYER_STATE::IDLE;
        return;
    }
    GameObject* fresh = GetScene().Instantiate(*prefabModel->Root(), &root);
    currentKnife = fresh;
    if (auto* model = fresh->GetComponent<PlayerObjectModel>()) {
        model->Setup(startLocalPosOfModel);
    } else {
        player->playerState = PLAYER_STATE::IDLE;
    }
    fresh->GetTransform().SetLocalScale(startLocalScaleOfModel);
}
