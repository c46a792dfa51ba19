// The world's bodies: registration of colliders and rigid bodies, which body carries which
// collider, and the making and destroying of bodies. Their modes are in PhysicsBodyModes.cpp,
// their shapes in PhysicsShapeBuilder, their synchronisations with the transforms in
// PhysicsSync.cpp.
//
// Index: helpers | registration | attachment | bodies
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsShapeBuilder.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

// --- helpers ---
namespace {
// Climbs from the collider's own object through its parents to the first rigid body that is in the
// world. One outside the world is passed over in favour of the next above; null means the collider
// needs a body of its own.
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
    std::unique_ptr<PhysicsShape> shape = spares.TakeShape();
    shape->collider = &collider;
    // A collider that comes back gets a new id, so touch keys and waiting events with the old id
    // do not match it.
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
    spares.GiveBack(std::move(shapes[index]));
    // The last entry fills the gap: with five shapes, removing index 1 moves the one at index 4
    // there and corrects its stored index.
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
    // These are the velocities RemoveRigidbody wrote back, if the component was in the world
    // before.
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
    // The shapes are let go by hand, since Detach would rebuild the body for each of them just
    // before it is destroyed.
    for (PhysicsShape* shape : body->shapes) {
        shape->body = nullptr;
        shape->childIndex = -1;
    }
    body->shapes.clear();
    body->children.clear();
    // Triggers in bodies of their own also point at this component without being in its shape
    // list, so every registered shape is checked.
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
    // Two passes: unsettled shapes move to their bodies first, then the marked bodies are rebuilt,
    // so a new rigid body that gains five new colliders is built once.
    attachDirty = false;
    for (auto& owned : shapes) {
        PhysicsShape& shape = *owned;
        Rigidbody* wanted = NearestBody(*shape.collider);
        const bool ownBody = shape.collider->IsTrigger() || wanted == nullptr;
        // A trigger below a rigid body is settled in its own body, yet `attached` must still name
        // that rigid body, because WantedMode makes the trigger's body kinematic by it.
        const bool settled =
            shape.body != nullptr && shape.attached == wanted &&
            (ownBody ? shape.body->ownerShape == &shape : shape.body->component == wanted);
        if (settled) {
            continue;
        }
        // Must come before the shape is reset below: the old compound holds a plain pointer to it
        // until Detach rebuilds or destroys that compound.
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
            // WantedMode reads the `attached` set in the first pass; a rigid body's mode was
            // already set by AddRigidbody or SetMode.
            if (body->ownerShape != nullptr) {
                body->mode = WantedMode(*body);
            }
            RebuildBody(*body);
        }
    }
}

// A body made for this shape alone is destroyed with it, so pointers to that body end here; a
// rigid body stays and is rebuilt at once without the shape.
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

// --- bodies ---

int PhysicsWorldImpl::DepthOf(const Transform& transform) {
    int depth = 0;
    for (const Transform* t = transform.Parent(); t != nullptr; t = t->Parent()) {
        ++depth;
    }
    return depth;
}

// Makes a massless body with an empty compound at the object's pose, but leaves it out of the
// world until it is rebuilt. The reference survives growth of `bodies`, which holds pointers, and
// ends with DestroyBody.
PhysicsBody& PhysicsWorldImpl::MakeBody(GameObject& object, Rigidbody* component,
                                        PhysicsShape* ownerShape) {
    std::unique_ptr<PhysicsBody> made = spares.TakeBody();
    PhysicsBody& body = *made;
    body.component = component;
    body.ownerShape = ownerShape;
    body.object = &object;
    body.compound = std::make_unique<btCompoundShape>(true, 1);
    const Transform& transform = object.GetTransform();
    body.lastPos = transform.Position();
    body.lastRot = transform.Rotation();
    // Set before the btRigidBody is made, because its constructor reads the starting transform
    // from the motion state.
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

// Callers clear the shapes' links to the body first, as nothing here does.
void PhysicsWorldImpl::DestroyBody(PhysicsBody& body) {
    RemoveFromWorld(body);
    for (JointRecord& joint : joints) {
        // Bullet constraints refer to their rigid bodies, so those made with this one must go
        // before it does.
        if (joint.madeWith[0] == body.rb.get() || joint.madeWith[1] == body.rb.get()) {
            joint.constraint.reset();
            joint.madeWith[0] = joint.madeWith[1] = nullptr;
        }
    }
    body.rb.reset();
    body.compound.reset();
    const size_t index = body.index;
    spares.GiveBack(std::move(bodies[index]));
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
    spares.Make(kSpareBodies, kSpareShapes, kShapesPerBody);
}

void PhysicsWorldImpl::RebuildBody(PhysicsBody& body) {
    body.needsRebuild = false;
    RemoveFromWorld(body);
    const bool dynamicBody = body.mode == BodyMode::DYNAMIC;
    btCompoundShape& compound = *body.compound;
    // Taken from the end, because Bullet fills a removed child's place with the last one.
    while (compound.getNumChildShapes() > 0) {
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    }
    body.children.clear();
    for (PhysicsShape* shape : body.shapes) {
        const bool concave = shape->shape && shape->shape->isConcave();
        // A dynamic body cannot use a concave mesh, so that one is built again; other shapes are
        // reused.
        if (!shape->shape || (dynamicBody && concave)) {
            PhysicsShapeBuilder::Build(*shape, dynamicBody);
        }
        if (!shape->shape) {
            shape->childIndex = -1;
            continue;
        }
        // `children` and the compound grow together, so one index serves both, as contacts and
        // sweeps expect. If the second of three shapes cannot be built, the indices are 0, -1 and
        // 1.
        shape->childIndex = static_cast<int>(body.children.size());
        body.children.push_back(shape);
        compound.addChildShape(PhysicsShapeBuilder::ChildTransform(body, *shape),
                               shape->shape.get());
    }
    compound.recalculateLocalAabb();
    PhysicsShapeBuilder::UpdateExtent(body);
    // Follows the filling of the compound, from which a dynamic body's inertia is worked out.
    ApplyMaterial(body);
    // A static collider without volume stays out of the world; a rigid body is always in it.
    if (body.component != nullptr || !body.children.empty()) {
        AddToWorld(body);
    }
}
