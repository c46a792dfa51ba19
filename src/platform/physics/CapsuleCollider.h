#pragma once
// A capsule collider: `height` from tip to tip along the local axis `direction` (0 = x, 1 = y,
// 2 = z), `radius` around it. A height below twice the radius makes a sphere.
#include "platform/physics/Collider.h"

class CapsuleCollider : public Collider {
    STAIRBLADE_COMPONENT(CapsuleCollider)

  public:
    float Radius() const { return radius; }
    float Height() const { return height; }
    int Direction() const { return direction; }
    // Sets the capsule's size and axis (local units, before the object's scale).
    void SetShape(float capsuleRadius, float tipToTip, int axis);

    ColliderShape Shape() const override;
    void Fields(FieldVisitor& v) override;

  private:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};
