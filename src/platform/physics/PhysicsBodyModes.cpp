// The world's bodies, second file: their modes (static, moved, kinematic, dynamic), the
// material and mass each mode gives a body, and its place in Bullet's world.
//
// Index: helpers | modes | material | the world
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

// --- helpers ---
namespace {
// Bullet's damping multiplies the velocity by (1 - d)^step; the game's drag divides it by
// (1 + drag * step) each step. At the fixed step both agree for this d.
btScalar DampingFor(float drag) {
    if (drag <= 0.0f) {
        return 0.0f;
    }
    const double step = PhysicsWorld::kFixedStep;
    return static_cast<btScalar>(1.0 - std::pow(1.0 + drag * step, -1.0 / step));
}
}  // namespace

// --- modes ---

BodyMode PhysicsWorldImpl::WantedMode(const PhysicsBody& body) const {
    if (body.component != nullptr) {
        return body.component->isKinematic ? BodyMode::KINEMATIC : BodyMode::DYNAMIC;
    }
    if (body.ownerShape != nullptr && body.ownerShape->attached != nullptr) {
        return BodyMode::KINEMATIC;  // a trigger riding on a rigid body
    }
    return body.mode == BodyMode::MOVED ? BodyMode::MOVED : BodyMode::STATIC;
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

// --- material ---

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
        case BodyMode::DYNAMIC:
            ApplyDynamicMaterial(body);
            break;
    }
    rb.setCollisionFlags(flags);
    rb.updateInertiaTensor();
}

// Mass, inertia, frozen axes, drag, sleep speeds, gravity and CCD from the body's Rigidbody.
void PhysicsWorldImpl::ApplyDynamicMaterial(PhysicsBody& body) {
    btRigidBody& rb = *body.rb;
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
    rb.setLinearFactor(btVector3(frozen.freezePositionX ? 0 : 1, frozen.freezePositionY ? 0 : 1,
                                 frozen.freezePositionZ ? 0 : 1));
    rb.setAngularFactor(btVector3(frozen.freezeRotationX ? 0 : 1, frozen.freezeRotationY ? 0 : 1,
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
}

// --- the world ---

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
