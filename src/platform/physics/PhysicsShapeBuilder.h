#pragma once
// Makes the Bullet shape a collider describes and fits it into its body's compound: the shape
// for the body's mode (a moving body gets a triangle mesh's hull), its scale and margin, its
// placement in the body, and the body's smallest extent. Internal to the physics module: the
// world's bodies call it when they are rebuilt and when they follow their transforms.
#include <LinearMath/btTransform.h>
#include <glm/vec3.hpp>

struct PhysicsBody;
struct PhysicsShape;

class PhysicsShapeBuilder {
  public:
    // Builds `shape`'s Bullet shape anew from its collider, for a dynamic body or not, scaled to
    // the collider's transform. Leaves it null, and says so once, when it has no volume.
    static void Build(PhysicsShape& shape, bool dynamicBody);
    // Scales `shape`'s Bullet shape (if any) to `scale`, an AbsScale, and fits its margin.
    static void ApplyScale(PhysicsShape& shape, const glm::vec3& scale);
    // Where `shape` sits in `body`'s compound; records its placement relative to the body's object.
    static btTransform ChildTransform(const PhysicsBody& body, PhysicsShape& shape);
    // Measures the smallest size of `body`'s compound (1 when it has no children).
    static void UpdateExtent(PhysicsBody& body);
    // The scale a shape takes for a transform's lossy `scale`: positive on every axis.
    static glm::vec3 AbsScale(const glm::vec3& scale);
};
