#include "player/PlayerCollider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "player/PlayerControl.h"
#include "player/PlayerObjectModel.h"

PlayerObjectModel* PlayerCollider::Model() const {
    return GetComponent<PlayerObjectModel>();
}

void PlayerCollider::OnCollisionEnter(const Collision& collision) {
    (void)collision;
}

void PlayerCollider::OnTriggerEnter(Collider& other) {
    (void)other;
}
