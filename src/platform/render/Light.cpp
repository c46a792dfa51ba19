/*
 * Exposes the light's settings as fields and keeps it listed in the scene's RenderWorld from
 * OnEnable to OnDisable.
 */
#include "platform/render/Light.h"

#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderWorld.h"

void Light::Fields(FieldVisitor& v) {
    v.Field("lightType", lightType);
    v.Field("color", color);
    v.Field("intensity", intensity);
}

void Light::OnEnable() {
    GetScene().GetSystem<RenderWorld>().Join(*this);
}

void Light::OnDisable() {
    // Without a RenderWorld there is no list to leave.
    if (RenderWorld* world = RenderWorld::Of(GetScene())) {
        world->Leave(*this);
    }
}
