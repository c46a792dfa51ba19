/*
 * Gives the physics world a box whose full edge lengths come from `size`; a resize goes through
 * ShapeChanged after the new value is stored.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Fields.h"

void BoxCollider::SetSize(const glm::vec3& edges) {
    size = edges;
    ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::BOX;
    shape.size = size;
    return shape;
}

void BoxCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("size", size, FieldRange{0, 1e4});
}
