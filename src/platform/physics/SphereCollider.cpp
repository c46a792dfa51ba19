/*
 * Hands the base collider a sphere described by one unscaled radius, and calls ShapeChanged after
 * the setter stores a new one.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/Fields.h"

void SphereCollider::SetRadius(float value) {
    radius = value;
    ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::SPHERE;
    shape.radius = radius;
    return shape;
}

void SphereCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("radius", radius, FieldRange{0, 1e4});
}
