/*
 * Holds a mesh and two flags and describes them as the ColliderShape from which BuildShape makes
 * the Bullet shape; each setter ends in ShapeChanged.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/geometry/MeshSource.h"

void MeshCollider::SetConvex(bool useHull) {
    convex = useHull;
    ShapeChanged();
}

void MeshCollider::SetMesh(Asset<Mesh> shapeMesh) {
    mesh = std::move(shapeMesh);
    ShapeChanged();
}

void MeshCollider::SetMeshIsHull(bool corners) {
    meshIsHull = corners;
    ShapeChanged();
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape shape;
    shape.kind = convex ? ColliderShape::Kind::CONVEX_MESH : ColliderShape::Kind::TRIANGLE_MESH;
    shape.mesh = mesh.ptr;
    // Matters only where a hull is built, a dynamic body's fallback included; exact triangles
    // ignore it.
    shape.meshIsHull = meshIsHull;
    return shape;
}

void MeshCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("mesh", mesh);
    v.Field("convex", convex);
}

void MeshCollider::OnEnable() {
    // A mesh found here is kept, so a later enable does not search again.
    if (!mesh) {
        for (const auto& component : GetGameObject().Components()) {
            if (const auto* source = dynamic_cast<const MeshSource*>(component.get())) {
                mesh = source->SourceMesh();
                // The first source ends the search, even if its mesh is empty.
                break;
            }
        }
    }
    Collider::OnEnable();
}
