#include "platform/physics/MeshCollider.h"

#include "platform/core/Fields.h"
#include "platform/render/MeshRenderer.h"

void MeshCollider::SetConvex(bool useHull) {
    convex = useHull;
    ShapeChanged();
}

void MeshCollider::SetMesh(Asset<Mesh> shapeMesh) {
    mesh = std::move(shapeMesh);
    ShapeChanged();
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape shape;
    shape.kind = convex ? ColliderShape::Kind::CONVEX_MESH : ColliderShape::Kind::TRIANGLE_MESH;
    shape.mesh = mesh.ptr;
    return shape;
}

void MeshCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("mesh", mesh);
    v.Field("convex", convex);
}

void MeshCollider::OnEnable() {
    if (!mesh) {
        if (const MeshRenderer* renderer = GetComponent<MeshRenderer>()) {
            mesh = renderer->mesh;
        }
    }
    Collider::OnEnable();
}
