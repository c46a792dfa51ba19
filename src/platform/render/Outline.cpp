#include "platform/render/Outline.h"

#include "platform/core/Fields.h"

void Outline::Fields(FieldVisitor& v) {
    v.Field("outlineColor", outlineColor);
    v.Field("outlineWidth", outlineWidth);
}
