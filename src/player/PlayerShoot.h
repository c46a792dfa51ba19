#pragma once
// The throw's flight: while SHOOTING the player root moves in a straight line along its own
// downward axis (the aimed direction) at shootSpeed. No range limit, no gravity.
#include "platform/core/Component.h"
#include "platform/core/Singleton.h"

class PlayerShoot : public Component, public Singleton<PlayerShoot> {
    STAIRBLADE_COMPONENT(PlayerShoot)
  public:
    static void DeclareNeeds(ComponentType& type);
    void Awake() override;
    void OnDestroy() override;
    // While SHOOTING: first what the blade met in the last physics step is resolved
    // (PlayerCollider::ResolveContacts); if still SHOOTING, one step of shootSpeed × dt along the
    // root's local down axis.
    void Update(float dt) override;
    void Fields(FieldVisitor& visitor) override;

    float shootSpeed = 2.0f;
};
