// The world's bodies: registration of colliders and rigid bodies, which body carries which
// collider, the Bullet shapes, body modes, and the two synchronisations with the transforms
// (before a step from the transforms, after it back to them).
//
// Index: helpers | registration | attachment | shapes | bodies and modes | sync | write-back
#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/geometry/Mesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

// --- helpers ---
namespace {
// The corners Bullet's hull pass finds for a convex mesh, kept by mesh from one collider to the
// next: every fruit of a level shapes its collider from the same sphere, and the pass costs a
// third of a millisecond there. The same points in the same order make the same shape.
struct KeptCorners {
    std::weak_ptr<const Mesh> mesh;
    unsigned revision = 0;
    std::vector<btVector3> corners;
};
constexpr size_t kKeptCornerSets = 16;
std::vector<KeptCorners>& KeptCornerSets() {
    static std::vector<KeptCorners> kept;
    return kept;
}

const std::vector<btVector3>* KeptCornersOf(const std::shared_ptr<const Mesh>& mesh) {
    for (const KeptCorners& entry : KeptCornerSets()) {
        if (entry.mesh.lock() == mesh && entry.revision == mesh->revision) {
            return &entry.corners;
        }
    }
    return nullptr;
}

// Works out the corners of `mesh`'s convex hull and keeps them for it.
const std::vector<btVector3>& KeepCorners(const std::shared_ptr<const Mesh>& mesh) {
    btConvexHullShape hull;
    for (const glm::vec3& p : mesh->positions) {
        hull.addPoint(ToBt(p), false);
    }
    hull.optimizeConvexHull();
    std::vector<btVector3> corners(hull.getUnscaledPoints(),
                                   hull.getUnscaledPoints() + hull.getNumPoints());
    std::vector<KeptCorners>& kept = KeptCornerSets();
    if (kept.size() == kKeptCornerSets) {
        kept.erase(kept.begin());
    }
    kept.push_back({mesh, mesh->revision, std::move(corners)});
    return kept.back().corners;
}

constexpr float kMinScale = 1e-4f;
constexpr float kMinSize = 1e-4f;
// A static collider that code stopped moving goes back to being static after this many steps,
// so a staircase tweened into place stops pairing with its neighbours.
constexpr int kRestStepsBeforeStatic = 30;

glm::vec3 AbsScale(const glm::vec3& scale) {
    return glm::max(glm::abs(scale), glm::vec3(kMinScale));
}

int DepthOf(const Transform& transform) {
    int depth = 0;
    for (const Transform* t = transform.Parent(); t != nullptr; t = t->Parent()) {
        ++depth;
    }
    return depth;
}

// Bullet's damping multiplies the velocity by (1 - d)^step; the game's drag divides it by
// (1 + drag * step) each step. At the fixed step both agree for this d.
btScalar DampingFor(float drag) {
    if (drag <= 0.0f) {
        return 0.0f;
    }
    const double step = PhysicsWorld::kFixedStep;
    return static_cast<btScalar>(1.0 - std::pow(1.0 + drag * step, -1.0 / step));
}

Rigidbody* NearestBody(const Collider& collider) {
    for (const Transform* t = &collider.GetTransform(); t != nullptr; t = t->Parent()) {
        for (const auto& component : t->GetGameObject().Components()) {
            auto* rigidbody = ComponentAs<Rigidbody>(component.get());
            if (rigidbody != nullptr && rigidbody->IsInWorld()) {
                return rigidbody;
            }
        }
    }
    return nullptr;
}
}  // namespace

// --- registration ---

void PhysicsWorldImpl::AddCollider(Collider& collider) {
    if (collider.entry_ != nullptr) {
        return;
    }
    std::unique_ptr<PhysicsShape> shape = TakeSpareShape();
    shape->collider = &collider;
    shape->id = nextShapeId++;
    shape->index = shapes.size();
    collider.entry_ = shape.get();
    shapes.push_back(std::move(shape));
    attachDirty = true;
}

void PhysicsWorldImpl::RemoveCollider(Collider& collider) {
    PhysicsShape* shape = collider.entry_;
    if (shape == nullptr) {
        return;
    }
    Detach(*shape);
    collider.entry_ = nullptr;
    const size_t index = shape->index;
    spareShapes.push_back(std::move(shapes[index]));
    if (index + 1 != shapes.size()) {
        shapes[index] = std::move(shapes.back());
        shapes[index]->index = index;
    }
    shapes.pop_back();
}

void PhysicsWorldImpl::ColliderChanged(Collider& collider) {
    PhysicsShape* shape = collider.entry_;
    if (shape == nullptr) {
        return;
    }
    // A trigger flag change may move the collider to a body of its own; a new shape is rebuilt.
    Detach(*shape);
    attachDirty = true;
}

void PhysicsWorldImpl::AddRigidbody(Rigidbody& rigidbody) {
    if (rigidbody.body_ != nullptr) {
        return;
    }
    PhysicsBody& body = MakeBody(rigidbody.GetGameObject(), &rigidbody, nullptr);
    rigidbody.body_ = &body;
    body.mode = WantedMode(body);
    body.rb->setLinearVelocity(ToBt(rigidbody.velocity));
    body.rb->setAngularVelocity(ToBt(rigidbody.angularVelocity));
    // Colliders below it (and its own) move into it at the next step, and it is built and joins
    // the world then, once, with its shapes (a character's bones would be built twice).
    body.needsRebuild = true;
    attachDirty = true;
}

void PhysicsWorldImpl::RemoveRigidbody(Rigidbody& rigidbody) {
    PhysicsBody* body = rigidbody.body_;
    if (body == nullptr) {
        return;
    }
    rigidbody.velocity = ToGlm(body->rb->getLinearVelocity());
    rigidbody.angularVelocity = ToGlm(body->rb->getAngularVelocity());
    for (PhysicsShape* shape : body->shapes) {
        shape->body = nullptr;
        shape->childIndex = -1;
    }
    body->shapes.clear();
    body->children.clear();
    for (auto& shape : shapes) {
        if (shape->attached == &rigidbody) {
            shape->attached = nullptr;
        }
    }
    rigidbody.body_ = nullptr;
    DestroyBody(*body);
    attachDirty = true;
}

void PhysicsWorldImpl::RigidbodyChanged(Rigidbody& rigidbody) {
    PhysicsBody* body = rigidbody.body_;
    if (body == nullptr) {
        return;
    }
    const BodyMode wanted = WantedMode(*body);
    if (wanted != body->mode) {
        SetMode(*body, wanted);
        // Triggers that follow this body change with it.
        attachDirty = true;
    } else {
        RemoveFromWorld(*body);
        ApplyMaterial(*body);
        AddToWorld(*body);
    }
}

// --- attachment ---

void PhysicsWorldImpl::ResolveAttachments() {
    attachDirty = false;
    for (auto& owned : shapes) {
        PhysicsShape& shape = *owned;
        Rigidbody* wanted = NearestBody(*shape.collider);
        const bool ownBody = shape.collider->IsTrigger() || wanted == nullptr;
        const bool settled =
            shape.body != nullptr && shape.attached == wanted &&
            (ownBody ? shape.body->ownerShape == &shape : shape.body->component == wanted);
        if (settled) {
            continue;
        }
        Detach(shape);
        shape.attached = wanted;
        PhysicsBody* body = nullptr;
        if (ownBody) {
            body = &MakeBody(shape.collider->GetGameObject(), nullptr, &shape);
        } else {
            body = wanted->body_;
        }
        body->shapes.push_back(&shape);
        shape.body = body;
        shape.shape.reset();  // built for the body's mode in RebuildBody
        body->needsRebuild = true;
    }
    for (auto& body : bodies) {
        if (body->needsRebuild) {
            if (body->ownerShape != nullptr) {
                body->mode = WantedMode(*body);
            }
            RebuildBody(*body);
        }
    }
}

void PhysicsWorldImpl::Detach(PhysicsShape& shape) {
    PhysicsBody* body = shape.body;
    if (body == nullptr) {
        return;
    }
    shape.body = nullptr;
    shape.childIndex = -1;
    if (body->ownerShape == &shape) {
        body->shapes.clear();
        body->children.clear();
        DestroyBody(*body);
        return;
    }
    std::erase(body->shapes, &shape);
    RebuildBody(*body);
}

// --- shapes ---

void PhysicsWorldImpl::BuildShape(PhysicsShape& shape, bool dynamicBody) {
    shape.desc = shape.collider->Shape();
    shape.shape.reset();
    shape.triangleShape.reset();
    shape.triangles.reset();
    const ColliderShape& desc = shape.desc;
    const Mesh* mesh = desc.mesh.get();
    const bool hasMesh = mesh != nullptr && mesh->positions.size() >= 3;
    ColliderShape::Kind kind = desc.kind;
    if (kind == ColliderShape::Kind::TRIANGLE_MESH && dynamicBody) {
        if (!shape.hullFallbackLogged) {
            shape.hullFallbackLogged = true;
            Log::Error("MeshCollider on \"" + shape.collider->GetGameObject().Path() +
                       "\": a moving rigid body needs a convex mesh collider; using the convex "
                       "hull (set \"convex\": true)");
        }
        kind = ColliderShape::Kind::CONVEX_MESH;
    }
    switch (kind) {
        case ColliderShape::Kind::BOX:
            shape.shape = std::make_unique<btBoxShape>(
                ToBt(glm::max(glm::abs(desc.size) * 0.5f, glm::vec3(kMinSize))));
            break;
        case ColliderShape::Kind::SPHERE:
            shape.shape = std::make_unique<btSphereShape>(std::max(desc.radius, kMinSize));
            break;
        case ColliderShape::Kind::CAPSULE: {
            const float radius = std::max(desc.radius, kMinSize);
            const float cylinder = std::max(desc.height - 2.0f * radius, 0.0f);
            if (desc.direction == 0) {
                shape.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            } else if (desc.direction == 2) {
                shape.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            } else {
                shape.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            }
            break;
        }
        case ColliderShape::Kind::CONVEX_MESH:
            if (hasMesh) {
                auto hull = std::make_unique<btConvexHullShape>();
                if (desc.meshIsHull) {
                    // A fracture piece's points are its corners already.
                    for (const glm::vec3& p : mesh->positions) {
                        hull->addPoint(ToBt(p), false);
                    }
                } else {
                    // The hull pass is most of the cost of a new body: done once per mesh.
                    const std::vector<btVector3>* kept = KeptCornersOf(desc.mesh);
                    for (const btVector3& p : kept != nullptr ? *kept : KeepCorners(desc.mesh)) {
                        hull->addPoint(p, false);
                    }
                }
                hull->recalcLocalAabb();
                if (hull->getNumPoints() >= 4) {
                    shape.shape = std::move(hull);
                }
            }
            break;
        case ColliderShape::Kind::TRIANGLE_MESH:
            if (hasMesh && mesh->indices.size() >= 3) {
                shape.triangles = std::make_unique<btTriangleMesh>();
                const auto& p = mesh->positions;
                for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
                    const unsigned a = mesh->indices[i], b = mesh->indices[i + 1],
                                   c = mesh->indices[i + 2];
                    if (a < p.size() && b < p.size() && c < p.size()) {
                        shape.triangles->addTriangle(ToBt(p[a]), ToBt(p[b]), ToBt(p[c]), true);
                    }
                }
                if (shape.triangles->getNumTriangles() > 0) {
                    shape.triangleShape =
                        std::make_unique<btBvhTriangleMeshShape>(shape.triangles.get(), true);
                    shape.shape = std::make_unique<btScaledBvhTriangleMeshShape>(
                        shape.triangleShape.get(), btVector3(1, 1, 1));
                }
            }
            break;
    }
    if (!shape.shape) {
        if (!shape.emptyLogged) {
            shape.emptyLogged = true;
            Log::Error("Collider " + std::string(shape.collider->TypeName()) + " on \"" +
                       shape.collider->GetGameObject().Path() +
                       "\" has no volume (give it a mesh with at least four points that do not "
                       "lie on one plane); it collides with nothing");
        }
        return;
    }
    shape.shape->setUserPointer(&shape);
    shape.appliedScale = glm::vec3(-1.0f);  // forces the first ApplyScale
    ApplyScale(shape, AbsScale(shape.collider->GetTransform().LossyScale()));
}

void PhysicsWorldImpl::ApplyScale(PhysicsShape& shape, const glm::vec3& scale) {
    shape.appliedScale = scale;
    if (!shape.shape) {
        return;
    }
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
            const float around = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            glm::vec3 scaling(around);
            scaling[axis] = scale[axis];
            shape.shape->setLocalScaling(ToBt(scaling));
            break;
        }
        case CONVEX_HULL_SHAPE_PROXYTYPE: {
            shape.shape->setLocalScaling(ToBt(scale));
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

btTransform PhysicsWorldImpl::ChildTransform(const PhysicsBody& body, PhysicsShape& shape) const {
    const Transform& bodyTransform = body.object->GetTransform();
    const Transform& own = shape.collider->GetTransform();
    const glm::vec3 center = shape.collider->Center() * own.LossyScale();
    if (&own == &bodyTransform) {
        shape.relPos = glm::vec3(0.0f);
        shape.relRot = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    } else {
        const glm::quat inverse = glm::conjugate(bodyTransform.Rotation());
        shape.relRot = glm::normalize(inverse * own.Rotation());
        shape.relPos = inverse * (own.Position() - bodyTransform.Position());
    }
    return ToBt(shape.relPos + shape.relRot * center, shape.relRot);
}

void PhysicsWorldImpl::UpdateExtent(PhysicsBody& body) {
    if (body.children.empty()) {
        body.minExtent = 1.0f;
        return;
    }
    float smallest = 1e9f;
    for (PhysicsShape* shape : body.children) {
        btVector3 low, high;
        shape->shape->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 extent = high - low;
        smallest = std::min(smallest, static_cast<float>(extent[extent.minAxis()]));
    }
    body.minExtent = std::max(smallest, 1e-3f);
}

// --- bodies and modes ---

PhysicsBody& PhysicsWorldImpl::MakeBody(GameObject& object, Rigidbody* component,
                                        PhysicsShape* ownerShape) {
    std::unique_ptr<PhysicsBody> made = TakeSpareBody();
    PhysicsBody& body = *made;
    body.component = component;
    body.ownerShape = ownerShape;
    body.object = &object;
    body.compound = std::make_unique<btCompoundShape>(true, 1);
    const Transform& transform = object.GetTransform();
    body.lastPos = transform.Position();
    body.lastRot = transform.Rotation();
    body.motion.pose = ToBt(body.lastPos, body.lastRot);
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, &body.motion, body.compound.get());
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    body.rb = std::make_unique<btRigidBody>(info);
    body.rb->setUserPointer(&body);
    body.depth = DepthOf(transform);
    body.index = bodies.size();
    bodies.push_back(std::move(made));
    writeOrderDirty = true;
    return body;
}

void PhysicsWorldImpl::DestroyBody(PhysicsBody& body) {
    RemoveFromWorld(body);
    for (JointRecord& joint : joints) {
        if (joint.madeWith[0] == body.rb.get() || joint.madeWith[1] == body.rb.get()) {
            joint.constraint.reset();
            joint.madeWith[0] = joint.madeWith[1] = nullptr;
        }
    }
    body.rb.reset();
    body.compound.reset();
    const size_t index = body.index;
    spareBodies.push_back(std::move(bodies[index]));
    if (index + 1 != bodies.size()) {
        bodies[index] = std::move(bodies.back());
        bodies[index]->index = index;
    }
    bodies.pop_back();
    writeOrderDirty = true;
}

void PhysicsWorldImpl::MakeSpares() {
    bodies.reserve(kSpareBodies);
    shapes.reserve(kSpareShapes);
    writeOrder.reserve(kSpareBodies);
    spareBodies.reserve(kSpareBodies);
    spareShapes.reserve(kSpareShapes);
    for (size_t i = 0; i < kSpareBodies; ++i) {
        auto body = std::make_unique<PhysicsBody>();
        body->shapes.reserve(kShapesPerBody);
        body->children.reserve(kShapesPerBody);
        spareBodies.push_back(std::move(body));
    }
    for (size_t i = 0; i < kSpareShapes; ++i) {
        spareShapes.push_back(std::make_unique<PhysicsShape>());
    }
}

std::unique_ptr<PhysicsShape> PhysicsWorldImpl::TakeSpareShape() {
    if (spareShapes.empty()) {
        return std::make_unique<PhysicsShape>();
    }
    std::unique_ptr<PhysicsShape> shape = std::move(spareShapes.back());
    spareShapes.pop_back();
    *shape = PhysicsShape{};
    return shape;
}

std::unique_ptr<PhysicsBody> PhysicsWorldImpl::TakeSpareBody() {
    if (spareBodies.empty()) {
        return std::make_unique<PhysicsBody>();
    }
    std::unique_ptr<PhysicsBody> body = std::move(spareBodies.back());
    spareBodies.pop_back();
    // A fresh record that keeps the room of its lists.
    std::vector<PhysicsShape*> keptShapes = std::move(body->shapes);
    std::vector<PhysicsShape*> keptChildren = std::move(body->children);
    keptShapes.clear();
    keptChildren.clear();
    *body = PhysicsBody{};
    body->shapes = std::move(keptShapes);
    body->children = std::move(keptChildren);
    return body;
}

BodyMode PhysicsWorldImpl::WantedMode(const PhysicsBody& body) const {
    if (body.component != nullptr) {
        return body.component->isKinematic ? BodyMode::KINEMATIC : BodyMode::DYNAMIC;
    }
    if (body.ownerShape != nullptr && body.ownerShape->attached != nullptr) {
        return BodyMode::KINEMATIC;  // a trigger riding on a rigid body
    }
    return body.mode == BodyMode::MOVED ? BodyMode::MOVED : BodyMode::STATIC;
}

void PhysicsWorldImpl::RebuildBody(PhysicsBody& body) {
    body.needsRebuild = false;
    RemoveFromWorld(body);
    const bool dynamicBody = body.mode == BodyMode::DYNAMIC;
    btCompoundShape& compound = *body.compound;
    while (compound.getNumChildShapes() > 0) {
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    }
    body.children.clear();
    for (PhysicsShape* shape : body.shapes) {
        const bool concave = shape->shape && shape->shape->isConcave();
        if (!shape->shape || (dynamicBody && concave)) {
            BuildShape(*shape, dynamicBody);
        }
        if (!shape->shape) {
            shape->childIndex = -1;
            continue;
        }
        shape->childIndex = static_cast<int>(body.children.size());
        body.children.push_back(shape);
        compound.addChildShape(ChildTransform(body, *shape), shape->shape.get());
    }
    compound.recalculateLocalAabb();
    UpdateExtent(body);
    ApplyMaterial(body);
    // A static collider without volume stays out of the world; a rigid body is always in it.
    if (body.component != nullptr || !body.children.empty()) {
        AddToWorld(body);
    }
}

void PhysicsWorldImpl::ApplyMaterial(PhysicsBody& body) {
    btRigidBody& rb = *body.rb;
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (body.ownerShape != nullptr && body.ownerShape->collider->IsTrigger()) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    switch (body.mode) {
        case BodyMode::STATIC:
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            rb.setMassProps(0.0f, btVector3(0, 0, 0));
            break;
        case BodyMode::MOVED:
        case BodyMode::KINEMATIC:
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            rb.setMassProps(0.0f, btVector3(0, 0, 0));
            rb.forceActivationState(DISABLE_DEACTIVATION);
            break;
        case BodyMode::DYNAMIC: {
            const Rigidbody& settings = *body.component;
            const float mass = std::max(settings.mass, 1e-4f);
            btVector3 inertia(0, 0, 0);
            if (!body.children.empty()) {
                body.compound->calculateLocalInertia(mass, inertia);
            } else {
                inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
            }
            rb.setMassProps(mass, inertia);
            const RigidbodyConstraints& frozen = settings.constraints;
            rb.setLinearFactor(btVector3(frozen.freezePositionX ? 0 : 1,
                                         frozen.freezePositionY ? 0 : 1,
                                         frozen.freezePositionZ ? 0 : 1));
            rb.setAngularFactor(btVector3(frozen.freezeRotationX ? 0 : 1,
                                          frozen.freezeRotationY ? 0 : 1,
                                          frozen.freezeRotationZ ? 0 : 1));
            rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
            rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
            rb.setDamping(DampingFor(settings.drag), DampingFor(settings.angularDrag));
            rb.setSleepingThresholds(settings.sleepSpeed, settings.sleepAngularSpeed);
            if (settings.useGravity) {
                rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
                rb.setGravity(world.getGravity());
            } else {
                rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
                rb.setGravity(btVector3(0, 0, 0));
            }
            rb.setCcdMotionThreshold(0.5f * body.minExtent);
            rb.setCcdSweptSphereRadius(0.25f * body.minExtent);
            if (rb.getActivationState() == DISABLE_DEACTIVATION ||
                rb.getActivationState() == ISLAND_SLEEPING) {
                rb.forceActivationState(ACTIVE_TAG);
            }
            rb.activate(true);
            break;
        }
    }
    rb.setCollisionFlags(flags);
    rb.updateInertiaTensor();
}

void PhysicsWorldImpl::AddToWorld(PhysicsBody& body) {
    if (body.inWorld) {
        return;
    }
    int group = kGroupDynamic;
    int mask = kGroupAll;
    if (body.mode == BodyMode::STATIC) {
        group = kGroupStatic;
        mask = kGroupAll & ~kGroupStatic;
    } else if (body.mode != BodyMode::DYNAMIC) {
        group = kGroupKinematic;
    }
    if (body.component == nullptr && body.children.empty()) {
        mask = 0;
    }
    world.addRigidBody(body.rb.get(), group, mask);
    body.inWorld = true;
    jointsDirty = true;
}

void PhysicsWorldImpl::RemoveFromWorld(PhysicsBody& body) {
    if (!body.inWorld) {
        return;
    }
    DropJoints(body);
    world.removeRigidBody(body.rb.get());
    body.inWorld = false;
}

void PhysicsWorldImpl::SetMode(PhysicsBody& body, BodyMode mode) {
    if (body.mode == mode) {
        return;
    }
    const btVector3 velocity = body.rb->getLinearVelocity();
    const btVector3 spin = body.rb->getAngularVelocity();
    const BodyMode from = body.mode;
    body.mode = mode;
    if (mode == BodyMode::KINEMATIC || mode == BodyMode::MOVED) {
        body.motion.pose = body.rb->getWorldTransform();
        body.rb->setInterpolationWorldTransform(body.motion.pose);
    }
    if (!TurnInPlace(body, from)) {
        RebuildBody(body);
    }
    if (mode == BodyMode::DYNAMIC) {
        // A body let go keeps the motion it had while it followed its transform.
        body.rb->setLinearVelocity(velocity * body.rb->getLinearFactor());
        body.rb->setAngularVelocity(spin * body.rb->getAngularFactor());
    } else {
        body.rb->setLinearVelocity(btVector3(0, 0, 0));
        body.rb->setAngularVelocity(btVector3(0, 0, 0));
    }
    writeOrderDirty = true;
}

// A body turned between kinematic and dynamic meets the same groups either way, so it keeps its
// place in the broadphase and every pair it is in; only its group, material and mass change.
// Taking it out and back in would drop and find again all those pairs, and a ragdoll let go
// turns eleven bodies at once. False when the body's shapes must be built again (a concave mesh
// cannot move) or it is not in the world: then it is rebuilt.
bool PhysicsWorldImpl::TurnInPlace(PhysicsBody& body, BodyMode from) {
    const auto movable = [](BodyMode mode) {
        return mode == BodyMode::KINEMATIC || mode == BodyMode::DYNAMIC;
    };
    if (!movable(from) || !movable(body.mode) || !body.inWorld || body.needsRebuild ||
        body.children.empty()) {
        return false;
    }
    for (const PhysicsShape* shape : body.children) {
        if (!shape->shape || shape->shape->isConcave()) {
            return false;
        }
    }
    btBroadphaseProxy* proxy = body.rb->getBroadphaseHandle();
    proxy->m_collisionFilterGroup =
        body.mode == BodyMode::DYNAMIC ? kGroupDynamic : kGroupKinematic;
    ApplyMaterial(body);
    return true;
}

// --- sync ---

void PhysicsWorldImpl::SyncBodies() {
    if (attachDirty) {
        ResolveAttachments();
    }
    // SyncBody may change a body's mode, which never adds or removes bodies.
    for (size_t i = 0; i < bodies.size(); ++i) {
        SyncBody(*bodies[i]);
    }
    if (jointsDirty) {
        MakeJoints();
    }
}

namespace {
// Whether a move of `body` (kinematic, or a static collider that code moves) is swept; see
// SyncBody and CollisionDetectionMode.
bool SweptWhenMoved(const PhysicsBody& body, bool jumpFromRest) {
    if (body.mode == BodyMode::MOVED) {
        return !jumpFromRest;
    }
    const Rigidbody* owner = body.component != nullptr    ? body.component
                             : body.ownerShape != nullptr ? body.ownerShape->attached
                                                          : nullptr;
    return owner == nullptr || owner->CollisionDetection() == CollisionDetectionMode::CONTINUOUS;
}
}  // namespace

void PhysicsWorldImpl::SyncBody(PhysicsBody& body) {
    if (!body.inWorld) {
        return;
    }
    btRigidBody& rb = *body.rb;
    // A static collider whose object and shapes stood still since the last sync has nothing to
    // follow: the stairs of a level cost a few reads each per step, not a pose comparison.
    if (body.mode == BodyMode::STATIC && body.placed &&
        body.object->GetTransform().ChangeStamp() == body.syncedStamp &&
        std::all_of(body.children.begin(), body.children.end(), [](const PhysicsShape* shape) {
            return shape->collider->GetTransform().ChangeStamp() == shape->syncedStamp;
        })) {
        return;
    }
    body.velocityBefore = rb.getLinearVelocity();
    // Scale changes (tweens, shrinking pieces) and colliders on moving descendants.
    bool shapesChanged = false;
    for (size_t i = 0; i < body.children.size(); ++i) {
        PhysicsShape& shape = *body.children[i];
        const Transform& own = shape.collider->GetTransform();
        shape.syncedStamp = own.ChangeStamp();
        const glm::vec3 scale = AbsScale(own.LossyScale());
        const bool rescaled = scale != shape.appliedScale;
        if (rescaled) {
            ApplyScale(shape, scale);
        }
        if (rescaled || &own != &body.object->GetTransform()) {
            const glm::vec3 oldPos = shape.relPos;
            const glm::quat oldRot = shape.relRot;
            const btTransform child = ChildTransform(body, shape);
            if (rescaled || oldPos != shape.relPos || oldRot != shape.relRot) {
                body.compound->updateChildTransform(static_cast<int>(i), child, false);
                shapesChanged = true;
            }
        }
    }
    if (shapesChanged) {
        body.compound->recalculateLocalAabb();
        UpdateExtent(body);
        if (body.mode == BodyMode::DYNAMIC) {
            ApplyMaterial(body);
        }
        world.updateSingleAabb(&rb);
    }

    const Transform& transform = body.object->GetTransform();
    body.syncedStamp = transform.ChangeStamp();
    const glm::vec3 position = transform.Position();
    const glm::quat rotation = transform.Rotation();
    const bool moved = position != body.lastPos || rotation != body.lastRot;
    const btTransform target = ToBt(position, rotation);
    body.lastPos = position;
    body.lastRot = rotation;

    // A static collider that code moves from rest jumps there (an enemy set on its spawn point,
    // the goal column raised from below the ground): a sweep along the jump would report
    // everything between the two places, and costs a broadphase cast and a convex cast per
    // candidate. From its second move in a row it is moving, and swept as a kinematic body is.
    const bool jumpFromRest =
        body.mode == BodyMode::STATIC || (body.mode == BodyMode::MOVED && body.restSteps > 0);
    if (body.mode == BodyMode::STATIC && moved) {
        if (!body.placed) {
            // Placed by the code that made it (instantiate, then position): still static.
            rb.setWorldTransform(target);
            rb.setInterpolationWorldTransform(target);
            body.motion.pose = target;
            world.updateSingleAabb(&rb);
        } else {
            SetMode(body, BodyMode::MOVED);
        }
    }
    switch (body.mode) {
        case BodyMode::STATIC:
            break;
        case BodyMode::MOVED:
        case BodyMode::KINEMATIC: {
            const btTransform from = rb.getWorldTransform();
            body.motion.pose = target;
            if (!body.placed) {
                rb.setWorldTransform(target);
                rb.setInterpolationWorldTransform(target);
            } else if (moved && SweptWhenMoved(body, jumpFromRest)) {
                Sweep(body, from, target);
            }
            if (body.mode == BodyMode::MOVED) {
                body.restSteps = moved ? 0 : body.restSteps + 1;
                if (body.restSteps >= kRestStepsBeforeStatic) {
                    rb.setWorldTransform(target);
                    rb.setInterpolationWorldTransform(target);
                    SetMode(body, BodyMode::STATIC);
                    world.updateSingleAabb(&rb);
                }
            }
            break;
        }
        case BodyMode::DYNAMIC:
            if (moved) {
                // Code set the transform of a simulated body: it jumps there.
                rb.setWorldTransform(target);
                rb.setInterpolationWorldTransform(target);
                body.motion.pose = target;
                rb.activate(true);
                world.updateSingleAabb(&rb);
            }
            break;
    }
    body.placed = true;
}

// --- write-back ---

void PhysicsWorldImpl::WriteBack() {
    if (writeOrderDirty) {
        writeOrderDirty = false;
        writeOrder.clear();
        for (auto& body : bodies) {
            if (body->mode == BodyMode::DYNAMIC) {
                writeOrder.push_back(body.get());
            }
        }
    }
    // Parents first, so that a child's world pose is set against its parent's new one. Depths
    // are refreshed each step (objects may be re-parented); the list is nearly sorted already.
    for (PhysicsBody* body : writeOrder) {
        body->depth = DepthOf(body->object->GetTransform());
    }
    for (size_t i = 1; i < writeOrder.size(); ++i) {
        PhysicsBody* body = writeOrder[i];
        size_t j = i;
        for (; j > 0 && writeOrder[j - 1]->depth > body->depth; --j) {
            writeOrder[j] = writeOrder[j - 1];
        }
        writeOrder[j] = body;
    }
    for (PhysicsBody* body : writeOrder) {
        if (!body->inWorld || !body->rb->isActive()) {
            continue;
        }
        const btTransform& pose = body->rb->getWorldTransform();
        Transform& transform = body->object->GetTransform();
        transform.SetPosition(ToGlm(pose.getOrigin()));
        transform.SetRotation(glm::normalize(ToGlm(pose.getRotation())));
    }
    for (PhysicsBody* body : writeOrder) {
        const Transform& transform = body->object->GetTransform();
        body->lastPos = transform.Position();
        body->lastRot = transform.Rotation();
        body->component->velocity = ToGlm(body->rb->getLinearVelocity());
        body->component->angularVelocity = ToGlm(body->rb->getAngularVelocity());
    }
}

// Next to the kept corners it fills.
void PhysicsWorld::PrepareConvexMesh(const std::shared_ptr<const Mesh>& mesh) {
    if (mesh == nullptr || mesh->positions.size() < 4 || KeptCornersOf(mesh) != nullptr) {
        return;
    }
    KeepCorners(mesh);
}
