#pragma once
// Base of the collider components (box, sphere, capsule, mesh): a shape in the object's local
// frame, offset by `center` and scaled by the object's scale, that belongs to the nearest enabled
// Rigidbody on the object or its ancestors, or stands on its own as a static collider.
// A trigger reports OnTriggerEnter instead of solid contacts and pushes nothing. Disabling the
// component (or hiding its object) takes it out of the world and ends its contacts.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

struct Mesh;
class Rigidbody;
struct PhysicsShape;

// The shape a collider asks the physics world for, in the collider's unscaled local frame.
struct ColliderShape {
    enum class Kind { BOX, SPHERE, CAPSULE, CONVEX_MESH, TRIANGLE_MESH };
    Kind kind = Kind::BOX;
    glm::vec3 size{1.0f};              // box: full edge lengths
    float radius = 0.5f;               // sphere, capsule
    float height = 2.0f;               // capsule: tip to tip
    int direction = 1;                 // capsule: axis 0 = x, 1 = y, 2 = z
    std::shared_ptr<const Mesh> mesh;  // convex or triangle mesh
    bool meshIsHull = false;           // convex mesh: its points are the corners of the hull
};

class Collider : public Component {
  public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger; }
    // A trigger reports OnTriggerEnter and takes part in no solid contact.
    void SetTrigger(bool trigger);
    const glm::vec3& Center() const { return center; }
    // Offset of the shape from the object's origin, in the object's local (scaled) frame.
    void SetCenter(const glm::vec3& offset);

    // The rigid body this collider moves with (nearest enabled Rigidbody on the object or its
    // ancestors), or null for a static collider. Settled at the next physics step after a change.
    Rigidbody* AttachedRigidbody() const;
    // The shape this collider stands for (in local, unscaled units).
    virtual ColliderShape Shape() const = 0;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    // Subclasses call this after changing their shape's parameters at run time.
    void ShapeChanged();

    bool isTrigger = false;
    glm::vec3 center{0.0f};

  private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    PhysicsShape* entry_ = nullptr;  // owned by the scene's PhysicsWorld while registered
    // The colliders this one never touches (PhysicsWorld::IgnoreCollision), kept on both sides of
    // each pair: the broadphase asks about every overlapping pair on every step, and a ragdoll's
    // bones overlap one another all the time, so the answer is a scan of a few pointers. The
    // world's bookkeeping, hence mutable.
    mutable std::vector<const Collider*> ignoredWith_;
    // Takes this collider out of its partners' lists and clears its own.
    void ForgetIgnored();
};
