/*
 * Exposes the rim's colour and width as fields and keeps the outline listed in the scene's
 * RenderWorld while enabled.
 */
#include "platform/render/Outline.h"

#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderWorld.h"

void Outline::Fields(FieldVisitor& v) {
    v.Field("outlineColor", outlineColor);
    v.Field("outlineWidth", outlineWidth);
}

void Outline::OnEnable() {
    GetScene().GetSystem<RenderWorld>().Join(*this);
}

void Outline::OnDisable() {
    // Without a RenderWorld there is nothing to leave.
    if (RenderWorld* world = RenderWorld::Of(GetScene())) {
        world->Leave(*this);
    }
}
