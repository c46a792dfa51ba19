/*
 * Switches the carried targets and explosives on at the start and passes the enemy's death on to
 * them. Both lists come in through Fields, and their empty entries are skipped. Dead does not look
 * at enableExtraTargets, so it also reaches entries that Start left alone.
 */
#include "enemies/EnemyExtraTargets.h"

#include "enemies/ExplosiveTarget.h"
#include "enemies/ExtraTarget.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

void EnemyExtraTargets::Start() {
    // With the flag off the objects keep the active state they already have.
    if (!enableExtraTargets) {
        return;
    }
    for (const Ref<ExtraTarget>& extra : extraTargets) {
        if (extra) {
            extra->GetGameObject().SetActive(true);
        }
    }
    for (const Ref<ExplosiveTarget>& explosive : explosiveTargets) {
        if (explosive) {
            explosive->GetGameObject().SetActive(true);
        }
    }
}

void EnemyExtraTargets::Fields(FieldVisitor& v) {
    v.Field("extraTargets", extraTargets);
    v.Field("explosiveTargets", explosiveTargets);
    v.Field("enableExtraTargets", enableExtraTargets);
}

void EnemyExtraTargets::Dead() {
    for (const Ref<ExtraTarget>& extra : extraTargets) {
        if (extra) {
            extra->EnemyParentDead();
        }
    }
    for (const Ref<ExplosiveTarget>& explosive : explosiveTargets) {
        if (explosive) {
            explosive->EnemyParentDead();
        }
    }
}
