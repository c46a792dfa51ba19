/*
 * Exposes one object reference to the field visitor and does nothing else.
 */
#include "ui/CoinCollider.h"

#include "platform/core/Fields.h"

void CoinCollider::Fields(FieldVisitor& v) {
    v.Field("vfx", vfx);
}
