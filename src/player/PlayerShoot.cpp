#include "player/PlayerShoot.h"

#include <glm/vec3.hpp>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "player/PlayerCollider.h"
#include "player/PlayerControl.h"
#include "player/PlayerLives.h"

void PlayerShoot::DeclareNeeds(ComponentType& type) {
    type.NeedsInstance<PlayerControl>("add PlayerControl to the player root");
}

void PlayerShoot::Awake() {
    RegisterInstance();
}

void PlayerShoot::OnDestroy() {
    ClearInstance();
}

void PlayerShoot::Update(float dt) {
    const PlayerControl* player = PlayerControl::Instance;
    if (player == nullptr || player->playerState != PLAYER_STATE::SHOOTING) {
        return;
    }
    // What the blade met in the last physics step counts before it flies on.
    if (PlayerLives::Instance != nullptr && PlayerLives::Instance->currentKnife) {
        if (auto* contacts = PlayerLives::Instance->currentKnife->GetComponent<PlayerCollider>()) {
            contacts->ResolveContacts();
            if (player->playerState != PLAYER_STATE::SHOOTING) {
                return;
            }
        }
    }
    Transform& root = GetTransform();
    // The step is along the root's own down axis: its rotation is the aim of the spin.
    root.Translate(root.TransformDirection(glm::vec3(0.0f, -shootSpeed * dt, 0.0f)));
}

void PlayerShoot::Fields(FieldVisitor& v) {
    v.Field("shootSpeed", shootSpeed);
}
