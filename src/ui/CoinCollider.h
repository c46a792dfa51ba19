#pragma once
// The contact handler of a pick-up coin. Nothing collects pick-up coins in this game: a contact
// changes nothing and the coin stays for the life of the scene.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GameObject;

class CoinCollider : public Component {
    STAIRBLADE_COMPONENT(CoinCollider)
  public:
    void Fields(FieldVisitor& visitor) override;

    // Kept for scene data; nothing shows it.
    Ref<GameObject> vfx;
};
