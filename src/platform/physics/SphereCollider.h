#pragma once
// A sphere collider; a non-uniform object scale uses its largest axis, so the sphere stays round.
#include "platform/physics/Collider.h"

class SphereCollider : public Collider {
    STAIRBLADE_COMPONENT(SphereCollider)

  public:
    float Radius() const { return radius; }
    // Sets the radius (local units, before the object's scale).
    void SetRadius(float value);

    ColliderShape Shape() const override;
    void Fields(FieldVisitor& v) override;

  private:
    float radius = 0.5f;
};
