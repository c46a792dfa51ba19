#pragma once
// An oriented box collider: `size` full edge lengths in the object's local frame.
#include "platform/physics/Collider.h"

class BoxCollider : public Collider {
    STAIRBLADE_COMPONENT(BoxCollider)

  public:
    const glm::vec3& Size() const { return size; }
    // Sets the edge lengths (local units, before the object's scale).
    void SetSize(const glm::vec3& edges);

    ColliderShape Shape() const override;
    void Fields(FieldVisitor& v) override;

  private:
    glm::vec3 size{1.0f};
};
