// Index: helpers | building | scale | placement in the body
#include "platform/physics/PhysicsShapeBuilder.h"

#include <algorithm>
#include <string>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/geometry/Mesh.h"
#include "platform/physics/KeptHullCorners.h"
#include "platform/physics/PhysicsWorldImpl.h"

// --- helpers ---
namespace {
// Floor for each axis of a scale, so that an object scaled to zero keeps a shape with some
// thickness.
constexpr float kMinScale = 1e-4f;
// Floor for radii and for a box's half sizes, before any scale is applied.
constexpr float kMinSize = 1e-4f;

// The mesh of `desc` when it has enough points to make a shape from, else null.
const Mesh* UsableMesh(const ColliderShape& desc) {
    const Mesh* mesh = desc.mesh.get();
    return mesh != nullptr && mesh->positions.size() >= 3 ? mesh : nullptr;
}

// The kind of shape `shape` is built as: a moving rigid body cannot carry a triangle mesh, so it
// gets the mesh's hull.
ColliderShape::Kind KindFor(PhysicsShape& shape, bool dynamicBody) {
    ColliderShape::Kind kind = shape.desc.kind;
    if (kind == ColliderShape::Kind::TRIANGLE_MESH && dynamicBody) {
        // The flag lives in the record, so building the same collider again does not repeat the
        // message.
        if (!shape.hullFallbackLogged) {
            shape.hullFallbackLogged = true;
            Log::Error("MeshCollider on \"" + shape.collider->GetGameObject().Path() +
                       "\": a moving rigid body needs a convex mesh collider; using the convex "
                       "hull (set \"convex\": true)");
        }
        kind = ColliderShape::Kind::CONVEX_MESH;
    }
    return kind;
}

std::unique_ptr<btCollisionShape> MakeCapsule(const ColliderShape& desc) {
    const float radius = std::max(desc.radius, kMinSize);
    // The height counts both round ends, while Bullet wants only the straight part between them:
    // height 2 with radius 0.5 gives 1. A height of 0.8 with that radius gives 0, which is a
    // sphere.
    const float cylinder = std::max(desc.height - 2.0f * radius, 0.0f);
    if (desc.direction == 0) {
        return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    }
    if (desc.direction == 2) {
        return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    }
    return std::make_unique<btCapsuleShape>(radius, cylinder);
}

// A hull of the mesh's points, or nothing when they make no volume.
void MakeHull(PhysicsShape& shape) {
    const ColliderShape& desc = shape.desc;
    const Mesh* mesh = UsableMesh(desc);
    if (mesh == nullptr) {
        return;
    }
    auto hull = std::make_unique<btConvexHullShape>();
    if (desc.meshIsHull) {
        // A fracture piece's points are its corners already.
        for (const glm::vec3& p : mesh->positions) {
            hull->addPoint(ToBt(p), false);
        }
    } else {
        // The hull pass is most of the cost of a new body: done once per mesh.
        const std::vector<btVector3>* kept = KeptHullCorners::Of(desc.mesh);
        for (const btVector3& p : kept != nullptr ? *kept : KeptHullCorners::Keep(desc.mesh)) {
            hull->addPoint(p, false);
        }
    }
    hull->recalcLocalAabb();
    // Fewer than four points cannot enclose a volume; the shape then stays null and Build reports
    // it.
    if (hull->getNumPoints() >= 4) {
        shape.shape = std::move(hull);
    }
}

// The mesh's triangles (those whose indices are in range), or nothing when none are.
void MakeTriangleMesh(PhysicsShape& shape) {
    const Mesh* mesh = UsableMesh(shape.desc);
    if (mesh == nullptr || mesh->indices.size() < 3) {
        return;
    }
    // Bullet's tree shape refers to these triangles and the scaled shape refers to the tree shape,
    // neither taking ownership, so the record holds all three for as long as the outer one is in
    // use.
    shape.triangles = std::make_unique<btTriangleMesh>();
    const auto& p = mesh->positions;
    // Indices left over after the last full triangle are ignored: with 8 indices the loop runs for
    // 0 and 3 and stops at 6.
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        const unsigned a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
        if (a < p.size() && b < p.size() && c < p.size()) {
            shape.triangles->addTriangle(ToBt(p[a]), ToBt(p[b]), ToBt(p[c]), true);
        }
    }
    if (shape.triangles->getNumTriangles() > 0) {
        shape.triangleShape = std::make_unique<btBvhTriangleMeshShape>(shape.triangles.get(), true);
        // The wrapper carries the scale, so ApplyScale can change it without building the triangle
        // tree again.
        shape.shape = std::make_unique<btScaledBvhTriangleMeshShape>(shape.triangleShape.get(),
                                                                     btVector3(1, 1, 1));
    }
}

void ReportNoVolume(PhysicsShape& shape) {
    if (!shape.emptyLogged) {
        shape.emptyLogged = true;
        Log::Error("Collider " + std::string(shape.collider->TypeName()) + " on \"" +
                   shape.collider->GetGameObject().Path() +
                   "\" has no volume (give it a mesh with at least four points that do not "
                   "lie on one plane); it collides with nothing");
    }
}
}  // namespace

// --- building ---

void PhysicsShapeBuilder::Build(PhysicsShape& shape, bool dynamicBody) {
    shape.desc = shape.collider->Shape();
    // Released from the outside in, since each of these refers to the next. A compound that still
    // held the old shape would be left with a dangling pointer, so it must not be used until its
    // children are set again.
    shape.shape.reset();
    shape.triangleShape.reset();
    shape.triangles.reset();
    const ColliderShape& desc = shape.desc;
    switch (KindFor(shape, dynamicBody)) {
        case ColliderShape::Kind::BOX:
            // Bullet takes half sizes: a size of (2, 1, 0) becomes (1, 0.5, 0.0001). A negative
            // size counts as its positive one.
            shape.shape = std::make_unique<btBoxShape>(
                ToBt(glm::max(glm::abs(desc.size) * 0.5f, glm::vec3(kMinSize))));
            break;
        case ColliderShape::Kind::SPHERE:
            shape.shape = std::make_unique<btSphereShape>(std::max(desc.radius, kMinSize));
            break;
        case ColliderShape::Kind::CAPSULE:
            shape.shape = MakeCapsule(desc);
            break;
        case ColliderShape::Kind::CONVEX_MESH:
            MakeHull(shape);
            break;
        case ColliderShape::Kind::TRIANGLE_MESH:
            MakeTriangleMesh(shape);
            break;
    }
    if (!shape.shape) {
        ReportNoVolume(shape);
        return;
    }
    // Leads from a Bullet shape back to its record, which must therefore stay at one address while
    // the shape lives.
    shape.shape->setUserPointer(&shape);
    shape.appliedScale = glm::vec3(-1.0f);  // forces the first ApplyScale
    ApplyScale(shape, AbsScale(shape.collider->GetTransform().LossyScale()));
}

// --- scale ---

glm::vec3 PhysicsShapeBuilder::AbsScale(const glm::vec3& scale) {
    // A mirrored axis of -2 becomes 2 and an axis of 0 becomes 0.0001.
    return glm::max(glm::abs(scale), glm::vec3(kMinScale));
}

void PhysicsShapeBuilder::ApplyScale(PhysicsShape& shape, const glm::vec3& scale) {
    // Stored even when there is no shape, so that a later comparison with the transform's scale
    // finds no change.
    shape.appliedScale = scale;
    if (!shape.shape) {
        return;
    }
    // A sphere cannot be stretched, so it grows by its largest axis: radius 0.5 under scale (1, 3,
    // 2) becomes 1.5.
    const float largest = std::max({scale.x, scale.y, scale.z});
    switch (shape.shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            auto& box = static_cast<btBoxShape&>(*shape.shape);
            box.setLocalScaling(ToBt(scale));
            // Bullet keeps the margin inside the box; a thin blade needs a thin margin.
            const glm::vec3 half = glm::abs(shape.desc.size) * 0.5f * scale;
            box.setMargin(std::clamp(0.2f * std::min({half.x, half.y, half.z}), 0.001f, 0.04f));
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            shape.shape->setLocalScaling(btVector3(largest, largest, largest));
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const int axis = static_cast<btCapsuleShape&>(*shape.shape).getUpAxis();
            // The two axes across the capsule must share one factor to keep it round, and the
            // larger is used. For an upright capsule of radius 0.5 and straight part 1, scale (2,
            // 3, 1) gives radius 1 and straight part 3, a height of 5 in all.
            const float around = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            glm::vec3 scaling(around);
            scaling[axis] = scale[axis];
            shape.shape->setLocalScaling(ToBt(scaling));
            break;
        }
        case CONVEX_HULL_SHAPE_PROXYTYPE: {
            shape.shape->setLocalScaling(ToBt(scale));
            // Measured after scaling, as the margin follows the size the hull has now. A smallest
            // extent of 0.1 gives a margin of 0.005, while 0.5 would give 0.025 and is held to
            // 0.01.
            btVector3 low, high;
            shape.shape->getAabb(btTransform::getIdentity(), low, high);
            const btVector3 extent = high - low;
            const float smallest = static_cast<float>(extent[extent.minAxis()]);
            // The hull's margin lies outside it: keep it small against the piece's size.
            shape.shape->setMargin(std::clamp(0.05f * smallest, 0.001f, 0.01f));
            break;
        }
        default:  // the scaled triangle mesh
            shape.shape->setLocalScaling(ToBt(scale));
            break;
    }
}

// --- placement in the body ---

btTransform PhysicsShapeBuilder::ChildTransform(const PhysicsBody& body, PhysicsShape& shape) {
    const Transform& bodyTransform = body.object->GetTransform();
    const Transform& own = shape.collider->GetTransform();
    // Uses the signed scale, unlike the shape itself, so that a mirrored object also mirrors the
    // offset of its collider.
    const glm::vec3 center = shape.collider->Center() * own.LossyScale();
    // A collider on the body's own object gets an exact identity, free of the rounding the general
    // case brings.
    if (&own == &bodyTransform) {
        shape.relPos = glm::vec3(0.0f);
        shape.relRot = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    } else {
        // The conjugate of a unit quaternion is its inverse, so this takes world values into the
        // body's frame. With the body at (5, 0, 0) turned 90 degrees about y, a collider at (5, 0,
        // -1) gets relPos (1, 0, 0).
        const glm::quat inverse = glm::conjugate(bodyTransform.Rotation());
        shape.relRot = glm::normalize(inverse * own.Rotation());
        shape.relPos = inverse * (own.Position() - bodyTransform.Position());
    }
    // The centre goes only into the returned transform; relPos and relRot describe the collider's
    // object alone, and SyncShapes compares them to see whether it moved.
    return ToBt(shape.relPos + shape.relRot * center, shape.relRot);
}

void PhysicsShapeBuilder::UpdateExtent(PhysicsBody& body) {
    if (body.children.empty()) {
        body.minExtent = 1.0f;
        return;
    }
    float smallest = 1e9f;
    for (PhysicsShape* shape : body.children) {
        btVector3 low, high;
        // Bounds are taken in each shape's own frame, so its turn within the body does not matter:
        // boxes 0.2 and 0.05 thick give 0.05. Each child must have a Bullet shape.
        shape->shape->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 extent = high - low;
        smallest = std::min(smallest, static_cast<float>(extent[extent.minAxis()]));
    }
    // Kept above zero for whoever divides by it or compares a move against it.
    body.minExtent = std::max(smallest, 1e-3f);
}
