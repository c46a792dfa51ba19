#pragma once
// A rigid body: gives its object's colliders (and those of descendants without a body of their
// own) mass and motion in the scene's physics world. A dynamic body is moved by the world, which
// writes its pose back to the object after every fixed step; a kinematic body follows its
// object's transform (moved by code, tweens or animation) and pushes dynamic bodies aside.
// Setting a dynamic body's transform from code teleports it.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/EnumInfo.h"

class FieldVisitor;
struct PhysicsBody;

// How AddForce / AddTorque use their vector:
//   FORCE            mass * distance / time^2, spread over the next fixed step;
//   IMPULSE          mass * distance / time, applied at once;
//   VELOCITY_CHANGE  distance / time, applied at once, whatever the mass;
//   ACCELERATION     distance / time^2 over the next fixed step, whatever the mass.
STAIRBLADE_ENUM(ForceMode, FORCE, IMPULSE, VELOCITY_CHANGE, ACCELERATION)

// How a kinematic body meets what lies along a move of its transform:
//   CONTINUOUS  swept from its last pose to the new one, so that a fast mover (a thrown blade)
//               meets a thin step it passes within one fixed step;
//   DISCRETE    placed at each new pose, for bodies that follow an animation in small moves (a
//               ragdoll's bones, where each change of pose would sweep every bone).
// Dynamic bodies are moved by the world, which keeps fast ones from passing through thin ones.
STAIRBLADE_ENUM(CollisionDetectionMode, CONTINUOUS, DISCRETE)

// World axes along which a body may not move, and about which it may not turn.
struct RigidbodyConstraints {
    bool freezePositionX = false;
    bool freezePositionY = false;
    bool freezePositionZ = false;
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;

    void Fields(FieldVisitor& v);
    bool operator==(const RigidbodyConstraints&) const = default;
    static RigidbodyConstraints None() { return {}; }
    static RigidbodyConstraints FreezeRotation() { return {false, false, false, true, true, true}; }
};

class Rigidbody final : public Component {
    STAIRBLADE_COMPONENT(Rigidbody)

  public:
    ~Rigidbody() override;

    float Mass() const { return mass; }
    // Mass in kilograms; values below 1e-4 are raised to it.
    void SetMass(float kilograms);
    bool IsKinematic() const { return isKinematic; }
    // Kinematic: follows the transform and ignores forces. Turning it off keeps the velocity the
    // body had while it followed its transform.
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool gravity);
    float Drag() const { return drag; }
    // Linear drag: each fixed step the velocity is divided by (1 + drag * step).
    void SetDrag(float linearDrag);
    float AngularDrag() const { return angularDrag; }
    // The same rule for the angular velocity.
    void SetAngularDrag(float value);
    // Below both speeds (units and radians per second) for two seconds, a body and everything
    // touching or joined to it that is as slow go to sleep until something wakes them.
    float SleepSpeed() const { return sleepSpeed; }
    float SleepAngularSpeed() const { return sleepAngularSpeed; }
    void SetSleepSpeeds(float linear, float angular);
    const RigidbodyConstraints& Constraints() const { return constraints; }
    // Freezes motion along / rotation about world axes; the current velocity along frozen axes
    // is dropped.
    void SetConstraints(const RigidbodyConstraints& frozen);
    CollisionDetectionMode CollisionDetection() const { return collisionDetection; }
    // Takes effect at the next move of the transform.
    void SetCollisionDetection(CollisionDetectionMode mode) { collisionDetection = mode; }

    // World velocity in units per second.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& worldVelocity);
    // World angular velocity in radians per second.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& radiansPerSecond);

    // Pushes the body through its centre; ignored by kinematic bodies (see ForceMode).
    void AddForce(const glm::vec3& worldForce, ForceMode mode = ForceMode::FORCE);
    // Turns the body about world axes; ignored by kinematic bodies.
    void AddTorque(const glm::vec3& worldTorque, ForceMode mode = ForceMode::FORCE);
    // The same with the torque given in the body's own axes.
    void AddRelativeTorque(const glm::vec3& localTorque, ForceMode mode = ForceMode::FORCE);
    // True while the world has put the body to rest (it wakes on any push or contact).
    bool IsSleeping() const;
    void WakeUp();
    // Stops a dynamic body and puts it to rest now, as the world does with a body slower than its
    // sleep speeds; it wakes as a sleeping body does. It stays awake while anything joined to it
    // or touching it is awake.
    void Sleep();
    // True while the body is part of its scene's physics world (enabled on an active object).
    bool IsInWorld() const { return body_ != nullptr; }

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    // The scene's world while this body is registered (or could be), else null.
    struct PhysicsWorldImpl* World() const;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    float sleepSpeed = 0.8f;
    float sleepAngularSpeed = 1.0f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints;
    CollisionDetectionMode collisionDetection = CollisionDetectionMode::CONTINUOUS;
    // Runtime state, mirrored from the world after every fixed step.
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};

    PhysicsBody* body_ = nullptr;  // owned by the scene's PhysicsWorld while registered
};
