/*
 * Registers the shared CommonData instance and exposes its start position as a field.
 */
#include "player/CommonData.h"

#include "platform/core/Fields.h"

void CommonData::Awake() {
    RegisterInstance();
}

void CommonData::OnDestroy() {
    ClearInstance();
}

void CommonData::Fields(FieldVisitor& v) {
    v.Field("playerStartPos", playerStartPos);
}
