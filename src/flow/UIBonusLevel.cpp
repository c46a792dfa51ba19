/*
 * Publishes itself as the shared instance while it exists and exposes its screen references.
 */
#include "flow/UIBonusLevel.h"

#include "platform/core/Fields.h"

void UIBonusLevel::Awake() {
    RegisterInstance();
}

void UIBonusLevel::OnDestroy() {
    ClearInstance();
}

void UIBonusLevel::Fields(FieldVisitor& v) {
    v.Field("normalLevelUIs", normalLevelUIs);
    v.Field("bonusLevelUI", bonusLevelUI);
}
