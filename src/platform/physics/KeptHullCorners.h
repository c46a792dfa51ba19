#pragma once
// The corners Bullet's hull pass finds for a convex mesh, kept by mesh from one collider to the
// next: every fruit of a level shapes its collider from the same sphere, and the pass costs a
// third of a millisecond there. The same points in the same order make the same shape. Used by
// PhysicsShapeBuilder and PhysicsWorld::PrepareConvexMesh.
#include <cstddef>
#include <memory>
#include <vector>

#include <LinearMath/btVector3.h>

struct Mesh;

class KeptHullCorners {
  public:
    // The corners kept for `mesh` at its current revision, or null when none are.
    static const std::vector<btVector3>* Of(const std::shared_ptr<const Mesh>& mesh);
    // Works out the corners of `mesh`'s convex hull and keeps them for it, in place of the oldest
    // set once sixteen are kept; the reference holds until the next call.
    static const std::vector<btVector3>& Keep(const std::shared_ptr<const Mesh>& mesh);

  private:
    struct KeptCorners {
        std::weak_ptr<const Mesh> mesh;
        unsigned revision = 0;
        std::vector<btVector3> corners;
    };
    static constexpr size_t kKeptCornerSets = 16;
    static std::vector<KeptCorners>& KeptCornerSets();
};
