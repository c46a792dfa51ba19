#pragma once
// The rigid-body world of one scene (a SceneSystem, made on first use): one Bullet world that
// holds every enabled Rigidbody and Collider of the scene. Each frame EarlyUpdate runs fixed steps
// of kFixedStep seconds from an accumulator; each step
//   1. brings kinematic bodies and static colliders that code moved to their transforms (and
//      sweeps fast movers so a thin block cannot be skipped),
//   2. simulates,
//   3. writes dynamic bodies back to their transforms (parents before children),
//   4. reports every contact that began during the step: OnCollisionEnter once per collider pair
//      for solid contacts, OnTriggerEnter once when a collider enters a trigger, to the
//      components of each collider's object and of its rigid body's object. Every pair of
//      colliders reports, kinematic and static ones included, except two colliders that never
//      moved. Reports run after the step, so a report may destroy or disable objects; a disabled
//      or destroyed collider reports nothing more.
#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "platform/core/Event.h"
#include "platform/core/SceneSystem.h"
#include "platform/physics/JointSettings.h"

class Scene;
class Collider;
struct Mesh;
class Rigidbody;
struct PhysicsWorldImpl;

class PhysicsWorld : public SceneSystem {
  public:
    static constexpr float kFixedStep = 1.0f / 60.0f;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    // The world of `scene`, made on first use.
    static PhysicsWorld& Of(Scene& scene);

    // Works out ahead the shape a convex MeshCollider of `mesh` gets, so that the colliders made
    // from it during play (a spawned target's) find it ready instead of working out its hull.
    static void PrepareConvexMesh(const std::shared_ptr<const Mesh>& mesh);

    // Runs as many fixed steps as the accumulated frame time holds (none while time is paused).
    SystemStage Stage() const override { return SystemStage::PHYSICS; }
    void EarlyUpdate(float dt) override;
    // Runs one fixed step now, with its reports. Tools and benchmarks; game code never needs it.
    void Step();

    glm::vec3 Gravity() const;
    // World gravity, units per second squared; (0, -9.81, 0) by default.
    void SetGravity(const glm::vec3& acceleration);

    // Stops (or, with false, allows again) contacts between the bodies of `a` and `b`: the rigid
    // bodies they belong to, or the colliders themselves when static. Current contacts end
    // without a report. Kept until undone or one of them is destroyed.
    void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);

    // Joins two rigid bodies; the joint takes effect while both are enabled and is dropped when
    // either is destroyed. Returns an id for RemoveJoint.
    uint32_t AddJoint(const JointSettings& settings);
    void RemoveJoint(uint32_t id);
    // Room for `count` more joints, made now (a ragdoll as it is built, for those its fall
    // adds), so that adding them in play takes no memory; ReleaseJointRoom gives it back (the
    // list keeps the room it has).
    void KeepJointRoom(size_t count);
    void ReleaseJointRoom(size_t count);

    // Raised before each fixed step, after bodies were synchronised, with the step length:
    // where components push bodies step by step (a ragdoll's timed impulses).
    Event<float>& BeforeFixedStep();
    // Room among BeforeFixedStep's listeners for one more (a component that joins it as it is
    // enabled in play), made now.
    void KeepStepListenerRoom();

    // Counts, for tests and reports: bodies and colliders in the world, steps run.
    size_t BodyCount() const;
    size_t ColliderCount() const;
    uint64_t StepCount() const;

  private:
    friend class Collider;
    friend class Rigidbody;
    friend struct PhysicsWorldImpl;

    std::unique_ptr<PhysicsWorldImpl> impl_;
};
