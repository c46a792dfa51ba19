#pragma once
// Internal to the physics module's .cpp files (it holds Bullet types): what the world keeps for
// each registered Collider (a PhysicsShape) and for each Bullet object (a PhysicsBody: one per
// Rigidbody, plus one per static collider and per trigger), and the world's working state.
//
// Index: filter groups | shapes | bodies | contact records | the world's state
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/JointSettings.h"
#include "platform/physics/PhysicsRecordSpares.h"

class GameObject;
class Rigidbody;
class Scene;
class PhysicsWorld;
class Transform;

// --- filter groups ---
// Bullet pairs objects whose group and mask agree. Static colliders never pair with each other;
// kinematic bodies and moved static colliders pair with everything, so that a blade moved by
// code reports against stair blocks and kinematic bones.
inline constexpr int kGroupDynamic = 1;
inline constexpr int kGroupStatic = 2;
inline constexpr int kGroupKinematic = 4;
inline constexpr int kGroupAll = kGroupDynamic | kGroupStatic | kGroupKinematic;

struct PhysicsBody;

// --- shapes ---
struct PhysicsShape {
    Collider* collider = nullptr;
    uint32_t id = 0;                // unique per registration; contact pairs are keyed by it
    PhysicsBody* body = nullptr;    // the Bullet object carrying this shape
    int childIndex = -1;            // its child in the body's compound (-1: not carried)
    Rigidbody* attached = nullptr;  // the rigid body it belongs to (null: static)
    ColliderShape desc;
    std::unique_ptr<btCollisionShape> shape;  // null when the description gives no volume
    std::unique_ptr<btTriangleMesh> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> triangleShape;  // unscaled; `shape` scales it
    glm::vec3 appliedScale{1.0f};
    glm::vec3 relPos{0.0f};  // placement relative to the body's object (for descendants)
    glm::quat relRot{1.0f, 0.0f, 0.0f, 0.0f};
    size_t index = 0;  // position in PhysicsWorldImpl::shapes
    bool hullFallbackLogged = false;
    bool emptyLogged = false;
    uint64_t syncedStamp = UINT64_MAX;  // its collider's Transform::ChangeStamp at the last sync
};

// --- bodies ---
enum class BodyMode {
    STATIC,     // a static collider that has not moved
    MOVED,      // a static collider that code moves: handled like a kinematic body until it rests
    KINEMATIC,  // a kinematic Rigidbody, or a trigger that follows a rigid body
    DYNAMIC,    // simulated
};

struct KinematicMotionState final : btMotionState {
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& transform) const override { transform = pose; }
    void setWorldTransform(const btTransform&) override {}
};

struct PhysicsBody {
    Rigidbody* component = nullptr;      // null for a static collider's or a trigger's own body
    PhysicsShape* ownerShape = nullptr;  // the shape this body was made for (component == null)
    GameObject* object = nullptr;        // whose transform places the body
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    KinematicMotionState motion;
    std::vector<PhysicsShape*> shapes;    // every shape carried (some may have no volume)
    std::vector<PhysicsShape*> children;  // the compound's children, in its order
    BodyMode mode = BodyMode::STATIC;
    bool inWorld = false;
    bool placed = false;      // synchronised at least once since it was made
    int restSteps = 0;        // steps a MOVED body has not moved
    glm::vec3 lastPos{0.0f};  // the object's pose at the last sync or write-back
    glm::quat lastRot{1.0f, 0.0f, 0.0f, 0.0f};
    int depth = 0;           // hierarchy depth of `object`, for write-back order
    float minExtent = 1.0f;  // smallest size of the compound, for sweeps and CCD
    bool needsRebuild = false;
    btVector3 velocityBefore{0, 0, 0};  // at the start of the step (reports give it)
    uint64_t syncedStamp = UINT64_MAX;  // its object's Transform::ChangeStamp at the last sync
    size_t index = 0;                   // position in PhysicsWorldImpl::bodies
};

// --- contact records ---
struct TouchRecord {
    uint64_t key = 0;           // (smaller shape id << 32) | larger shape id
    bool close = false;         // near enough to begin a contact (not only to keep one)
    PhysicsShape* a = nullptr;  // the shape with the smaller id
    PhysicsShape* b = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // from b towards a
    float distance = 0.0f;
};

struct ContactEvent {
    Ref<Collider> a;
    Ref<Collider> b;
    uint32_t idA = 0;
    uint32_t idB = 0;
    bool trigger = false;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // from b towards a
    glm::vec3 velocityA{0.0f};
    glm::vec3 velocityB{0.0f};
};

struct JointRecord {
    uint32_t id = 0;
    JointSettings settings;
    std::unique_ptr<btTypedConstraint> constraint;  // made while both bodies are in the world
    btRigidBody* madeWith[2] = {nullptr, nullptr};
};

// Keeps broadphase pairs out that the groups allow but the game does not want: colliders of one
// rigid body with their own triggers, and ignored pairs.
struct PhysicsPairFilter final : btOverlapFilterCallback {
    struct PhysicsWorldImpl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;
};

// --- the world's state ---
struct PhysicsWorldImpl {
    // Contact manifolds and collision algorithms Bullet keeps ready in its pools (see
    // PoolsForALevel).
    static constexpr int kContactManifoldPool = 512;
    static constexpr int kCollisionAlgorithmPool = 1024;
    // What Bullet's own allocator (BulletHeap) has ready when a level's world is built: the
    // busiest level's clear has Bullet carve about 0.75 MiB of blocks.
    static constexpr size_t kBulletHeapBytes = size_t{2} << 20;
    // Body and shape records ready when a level's world is built (the busiest level holds about
    // 300 colliders), and the room each body's lists of shapes have.
    static constexpr size_t kSpareBodies = 512;
    static constexpr size_t kSpareShapes = 1024;
    static constexpr size_t kShapesPerBody = 8;

    PhysicsWorldImpl(PhysicsWorld& owner, Scene& scene);
    ~PhysicsWorldImpl();

    // PhysicsWorld.cpp: stepping, joints, ignores.
    void Step();
    void MakeJoints();
    void DropJoints(PhysicsBody& body);
    bool IsIgnored(const PhysicsBody& a, const PhysicsBody& b) const;

    // PhysicsBodies.cpp: registration, attachment, making, rebuilding and destroying bodies.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddRigidbody(Rigidbody& rigidbody);
    void RemoveRigidbody(Rigidbody& rigidbody);
    void RigidbodyChanged(Rigidbody& rigidbody);  // mass, kinematic, gravity, drag, constraints
    void ResolveAttachments();
    PhysicsBody& MakeBody(GameObject& object, Rigidbody* component, PhysicsShape* ownerShape);
    void DestroyBody(PhysicsBody& body);
    void MakeSpares();
    void Detach(PhysicsShape& shape);
    void RebuildBody(PhysicsBody& body);
    static int DepthOf(const Transform& transform);  // hierarchy depth, for write-back order

    // PhysicsBodyModes.cpp: body modes, their material and mass, membership of Bullet's world.
    void RemoveFromWorld(PhysicsBody& body);
    void AddToWorld(PhysicsBody& body);
    void SetMode(PhysicsBody& body, BodyMode mode);
    bool TurnInPlace(PhysicsBody& body, BodyMode from);
    BodyMode WantedMode(const PhysicsBody& body) const;
    void ApplyMaterial(PhysicsBody& body);
    void ApplyDynamicMaterial(PhysicsBody& body);

    // PhysicsSync.cpp: sync from the transforms before a step, write-back after it. The shapes
    // themselves are built and placed by PhysicsShapeBuilder.
    void SyncBodies();
    void SyncBody(PhysicsBody& body);
    bool StandsStill(const PhysicsBody& body) const;
    void SyncShapes(PhysicsBody& body);
    void FollowTransform(PhysicsBody& body);
    void FollowAsKinematic(PhysicsBody& body, const btTransform& target, bool moved,
                           bool jumpFromRest);
    void WriteBack();

    // PhysicsContacts.cpp: sweeps, contact gathering and reports.
    void Sweep(PhysicsBody& body, const btTransform& from, const btTransform& to);
    void GatherContacts();
    void CollectTouches();
    void FindBeginnings();
    void Dispatch();
    void DeliverCollision(const ContactEvent& event, bool toA);
    void DeliverTrigger(const ContactEvent& event, bool toA);
    bool StillValid(const Ref<Collider>& collider, uint32_t id) const;

    // Bullet's contact pools sized to a level rather than to its defaults (4,096 of each, about
    // 4.4 MiB, every page written when the pools are made): the busiest moment of a level keeps
    // about 120 contact manifolds and 180 pairs. Past a pool's size Bullet takes more from the
    // heap, so a bigger scene still works.
    static btDefaultCollisionConstructionInfo PoolsForALevel();

    PhysicsWorld& owner;
    Scene& scene;
    btDefaultCollisionConfiguration configuration{PoolsForALevel()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PhysicsPairFilter pairFilter;

    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    std::vector<std::unique_ptr<PhysicsShape>> shapes;  // one per registered collider
    PhysicsRecordSpares spares;                         // records for what a level makes in play
    std::vector<PhysicsBody*> writeOrder;               // dynamic bodies, parents first
    bool writeOrderDirty = true;
    bool attachDirty = false;
    bool jointsDirty = false;
    uint32_t nextShapeId = 1;
    float accumulator = 0.0f;
    uint64_t steps = 0;
    Event<float> beforeStep;

    std::vector<TouchRecord> touches;
    std::vector<uint64_t> previousKeys;
    std::vector<uint64_t> currentKeys;
    std::vector<ContactEvent> events;
    std::vector<Ref<Component>> receivers;

    std::vector<JointRecord> joints;
    // Joints that may come (KeepJointRoom): the joints list has at least this room.
    size_t jointRoom = 0;
    uint32_t nextJointId = 1;
};

// Conversions between glm and Bullet.
inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
            static_cast<float>(q.z())};
}
inline btTransform ToBt(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}
