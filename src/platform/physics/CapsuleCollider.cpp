/*
 * Describes a capsule to the physics world by radius, tip-to-tip height and axis, and reports
 * changes made through SetShape with ShapeChanged once all three values are stored.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/core/Fields.h"

void CapsuleCollider::SetShape(float capsuleRadius, float tipToTip, int axis) {
    radius = capsuleRadius;
    height = tipToTip;
    direction = std::clamp(axis, 0, 2);
    ShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::CAPSULE;
    shape.radius = radius;
    shape.height = height;
    // Clamped here too, because Fields hands the member itself to a visitor, which bypasses
    // SetShape.
    shape.direction = std::clamp(direction, 0, 2);
    return shape;
}

void CapsuleCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("radius", radius, FieldRange{0, 1e4});
    v.Field("height", height, FieldRange{0, 1e4});
    v.Field("direction", direction, FieldRange{0, 2});
}
