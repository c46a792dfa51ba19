#pragma once
// An enemy that carries breakable extra targets and explosives: it shows them when first
// activated (if enableExtraTargets) and tells them all when it dies. Enemy starts the carried
// explosives when it reaches its step.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class ExtraTarget;
class ExplosiveTarget;

class EnemyExtraTargets : public Component {
    STAIRBLADE_COMPONENT(EnemyExtraTargets)
  public:
    void Start() override;
    void Fields(FieldVisitor& visitor) override;

    // The holding enemy died: every carried target and explosive drops off, in array order.
    void Dead();

    std::vector<Ref<ExtraTarget>> extraTargets;
    std::vector<Ref<ExplosiveTarget>> explosiveTargets;
    bool enableExtraTargets = false;
};
