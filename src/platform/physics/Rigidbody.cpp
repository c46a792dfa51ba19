/*
 * Keeps a body's settings and velocities in the component and passes them on to the scene's
 * physics world. Setters store the value first, so it holds before there is a Bullet body; with
 * body_ set, they then call RigidbodyChanged or, for velocities, write to the Bullet body. Forces
 * and torques are not stored and need a registered dynamic body. OnEnable registers the component
 * and OnDisable takes it out; nothing here assigns body_ itself.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace {
// Gives a multiplier per axis, 0 where frozen and 1 where free. With only y frozen it is (1, 0,
// 1), so a velocity of (3, -5, 2) becomes (3, 0, 2).
btVector3 Factor(bool x, bool y, bool z) {
    return btVector3(x ? 0 : 1, y ? 0 : 1, z ? 0 : 1);
}
}  // namespace

void RigidbodyConstraints::Fields(FieldVisitor& v) {
    v.Field("freezePositionX", freezePositionX);
    v.Field("freezePositionY", freezePositionY);
    v.Field("freezePositionZ", freezePositionZ);
    v.Field("freezeRotationX", freezeRotationX);
    v.Field("freezeRotationY", freezeRotationY);
    v.Field("freezeRotationZ", freezeRotationZ);
}

Rigidbody::~Rigidbody() = default;

// Only looks the world up and never makes one, so the result can be null. Setters use it unchecked
// after testing body_, because the world owns that body and so must exist.
PhysicsWorldImpl* Rigidbody::World() const {
    PhysicsWorld* world = GetScene().FindSystem<PhysicsWorld>();
    return world != nullptr ? world->impl_.get() : nullptr;
}

void Rigidbody::SetMass(float kilograms) {
    // The floor keeps mass above zero, since Bullet treats zero mass as immovable: SetMass(0)
    // stores 0.0001.
    mass = std::max(kilograms, 1e-4f);
    if (body_ != nullptr) {
        World()->RigidbodyChanged(*this);
    }
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (isKinematic == kinematic) {
        return;
    }
    isKinematic = kinematic;
    if (body_ != nullptr) {
        World()->RigidbodyChanged(*this);
    }
}

void Rigidbody::SetUseGravity(bool gravity) {
    if (useGravity == gravity) {
        return;
    }
    useGravity = gravity;
    if (body_ != nullptr) {
        World()->RigidbodyChanged(*this);
    }
}

void Rigidbody::SetDrag(float linearDrag) {
    // A negative drag would speed the body up. With drag 6 and a step of 1/60 s, the velocity is
    // divided by 1.1 each step.
    drag = std::max(linearDrag, 0.0f);
    if (body_ != nullptr) {
        World()->RigidbodyChanged(*this);
    }
}

void Rigidbody::SetAngularDrag(float value) {
    angularDrag = std::max(value, 0.0f);
    if (body_ != nullptr) {
        World()->RigidbodyChanged(*this);
    }
}

void Rigidbody::SetSleepSpeeds(float linear, float angular) {
    sleepSpeed = std::max(linear, 0.0f);
    sleepAngularSpeed = std::max(angular, 0.0f);
    if (body_ != nullptr) {
        World()->RigidbodyChanged(*this);
    }
}

void Rigidbody::SetConstraints(const RigidbodyConstraints& frozen) {
    constraints = frozen;
    const btVector3 linear =
        Factor(frozen.freezePositionX, frozen.freezePositionY, frozen.freezePositionZ);
    const btVector3 angular =
        Factor(frozen.freezeRotationX, frozen.freezeRotationY, frozen.freezeRotationZ);
    // Speed along a frozen axis is lost for good: unfreezing the axis later does not bring it
    // back.
    velocity *= ToGlm(linear);
    angularVelocity *= ToGlm(angular);
    if (body_ != nullptr) {
        World()->RigidbodyChanged(*this);
    }
}

glm::vec3 Rigidbody::Velocity() const {
    // Bullet's value already includes impulses applied since the last step, which the mirrored
    // field does not.
    return body_ != nullptr ? ToGlm(body_->rb->getLinearVelocity()) : velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& worldVelocity) {
    const btVector3 factor = Factor(constraints.freezePositionX, constraints.freezePositionY,
                                    constraints.freezePositionZ);
    velocity = worldVelocity * ToGlm(factor);
    // A kinematic body takes its motion from its transform, so only the field is stored for it.
    if (body_ != nullptr && !isKinematic) {
        body_->rb->setLinearVelocity(ToBt(velocity));
        // Bullet does not move a sleeping body, so without waking it the new velocity would have
        // no effect.
        body_->rb->activate(true);
    }
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return body_ != nullptr ? ToGlm(body_->rb->getAngularVelocity()) : angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& radiansPerSecond) {
    const btVector3 factor = Factor(constraints.freezeRotationX, constraints.freezeRotationY,
                                    constraints.freezeRotationZ);
    angularVelocity = radiansPerSecond * ToGlm(factor);
    if (body_ != nullptr && !isKinematic) {
        body_->rb->setAngularVelocity(ToBt(angularVelocity));
        body_->rb->activate(true);
    }
}

void Rigidbody::AddForce(const glm::vec3& worldForce, ForceMode mode) {
    // A push that arrives now is dropped, not kept for when the body becomes dynamic.
    if (body_ == nullptr || isKinematic || body_->mode != BodyMode::DYNAMIC) {
        return;
    }
    btRigidBody& rb = *body_->rb;
    const btVector3 force = ToBt(worldForce);
    const btScalar bodyMass = std::max(mass, 1e-4f);
    switch (mode) {
        case ForceMode::FORCE:
            rb.applyCentralForce(force);
            break;
        case ForceMode::ACCELERATION:
            // Bullet divides by mass, so multiplying first cancels it: at mass 2, an acceleration
            // of 3 becomes a force of 6, which adds 3 / 60 = 0.05 to the speed in one step.
            rb.applyCentralForce(force * bodyMass);
            break;
        case ForceMode::IMPULSE:
            rb.applyCentralImpulse(force);
            break;
        case ForceMode::VELOCITY_CHANGE:
            rb.applyCentralImpulse(force * bodyMass);
            break;
    }
    rb.activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& worldTorque, ForceMode mode) {
    if (body_ == nullptr || isKinematic || body_->mode != BodyMode::DYNAMIC) {
        return;
    }
    btRigidBody& rb = *body_->rb;
    const btVector3 torque = ToBt(worldTorque);
    switch (mode) {
        case ForceMode::FORCE:
            rb.applyTorque(torque);
            break;
        case ForceMode::IMPULSE:
            rb.applyTorqueImpulse(torque);
            break;
        case ForceMode::ACCELERATION:
        case ForceMode::VELOCITY_CHANGE: {
            // Scaled by the inertia so that the change does not depend on the body's mass.
            const btMatrix3x3 inertia = rb.getInvInertiaTensorWorld().inverse();
            // Bullet multiplies by the inverse inertia, which undoes this: with inertia 0.5 about
            // an axis, a change of 4 rad/s becomes an impulse of 2, and 2 / 0.5 = 4.
            const btVector3 scaled = inertia * torque;
            if (mode == ForceMode::ACCELERATION) {
                rb.applyTorque(scaled);
            } else {
                rb.applyTorqueImpulse(scaled);
            }
            break;
        }
    }
    rb.activate(true);
}

void Rigidbody::AddRelativeTorque(const glm::vec3& localTorque, ForceMode mode) {
    // Rotation keeps the vector's length, so each mode means the same as in AddTorque.
    AddTorque(GetTransform().Rotation() * localTorque, mode);
}

bool Rigidbody::IsSleeping() const {
    return body_ != nullptr && body_->mode == BodyMode::DYNAMIC && !body_->rb->isActive();
}

void Rigidbody::Sleep() {
    if (body_ == nullptr || body_->mode != BodyMode::DYNAMIC) {
        return;
    }
    btRigidBody& rb = *body_->rb;
    // Speeds are cleared before the state changes, otherwise the body would move off at its old
    // speed on waking.
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    velocity = angularVelocity = glm::vec3(0.0f);
    rb.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (body_ != nullptr) {
        // Also restarts Bullet's idle timer, so the body does not doze off again at once.
        body_->rb->activate(true);
    }
}

// Visitors get the members themselves, so a value written here skips the setters' clamping and
// their call to the world.
void Rigidbody::Fields(FieldVisitor& v) {
    v.Field("mass", mass, FieldRange{1e-4, 1e6});
    v.Field("drag", drag, FieldRange{0, 1e6});
    v.Field("angularDrag", angularDrag, FieldRange{0, 1e6});
    v.Field("sleepSpeed", sleepSpeed);
    v.Field("sleepAngularSpeed", sleepAngularSpeed);
    v.Field("useGravity", useGravity);
    v.Field("isKinematic", isKinematic);
    v.Field("constraints", constraints);
    v.Field("collisionDetection", collisionDetection);
    v.Field("velocity", velocity);
    v.Field("angularVelocity", angularVelocity);
}

void Rigidbody::OnEnable() {
    // Of makes the world if the scene has none yet, whereas OnDisable does nothing when there is
    // no world.
    PhysicsWorld::Of(GetScene()).impl_->AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorldImpl* world = World()) {
        world->RemoveRigidbody(*this);
    }
}
