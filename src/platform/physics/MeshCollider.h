#pragma once
// A collider shaped like a mesh. With `convex` (what moving bodies need) it is the convex hull of
// the mesh's points; without, the exact triangles, which only static colliders and kinematic
// bodies may use (a dynamic body falls back to the hull and says so in the log).
// When `mesh` is empty the collider takes the mesh shown on its object (a MeshRenderer, or any
// MeshSource) as it is enabled, so code can add a collider "from the object's mesh" at run time.
#include <memory>

#include "platform/core/Asset.h"
#include "platform/geometry/Mesh.h"
#include "platform/physics/Collider.h"

class MeshCollider : public Collider {
    STAIRBLADE_COMPONENT(MeshCollider)

  public:
    bool IsConvex() const { return convex; }
    // Uses the convex hull (true) or the exact triangles (false).
    void SetConvex(bool useHull);
    const Asset<Mesh>& GetMesh() const { return mesh; }
    // Replaces the mesh; an empty asset means "the object's renderer mesh".
    void SetMesh(Asset<Mesh> shapeMesh);
    // Says that the mesh's points are the corners of a convex solid already (a fracture piece's
    // are), so the convex shape takes them as they stand instead of working out their hull.
    void SetMeshIsHull(bool corners);

    ColliderShape Shape() const override;
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;

  private:
    Asset<Mesh> mesh;
    bool convex = false;
    bool meshIsHull = false;
};
