#include "platform/render/Light.h"

#include "platform/core/Fields.h"

void Light::Fields(FieldVisitor& v) {
    v.Field("lightType", lightType);
    v.Field("color", color);
    v.Field("intensity", intensity);
}
