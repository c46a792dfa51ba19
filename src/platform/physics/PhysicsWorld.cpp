// The scene's physics world: the fixed-step loop, gravity, ignored pairs and joints. Bodies are
// in PhysicsBodies.cpp, PhysicsBodyModes.cpp and PhysicsSync.cpp, contacts and reports in
// PhysicsContacts.cpp.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/physics/BulletHeap.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace {
// A long frame (the clamped 0.1 s) needs six steps; more than this means something stalled and
// the rest of the time is dropped rather than spiralling.
constexpr int kMaxStepsPerFrame = 8;
// Sums of float frame times can land a hair below a full step; without this slack that step would
// slip to the next frame.
constexpr float kStepSlack = 1e-6f;

}  // namespace

// Bullet asks this when the bounds of two objects begin to overlap, and a refusal means the pair
// is never made. It does not ask again while a pair lasts, which is why IgnoreCollision has to
// change existing pairs itself.
bool PhysicsPairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                                btBroadphaseProxy* proxy1) const {
    const bool groups = (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
                        (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
    if (!groups) {
        return false;
    }
    const auto* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const auto* body0 = static_cast<const PhysicsBody*>(object0->getUserPointer());
    const auto* body1 = static_cast<const PhysicsBody*>(object1->getUserPointer());
    // An object without a body record is judged by its groups alone.
    if (body0 == nullptr || body1 == nullptr) {
        return true;
    }
    // A trigger riding on a rigid body never meets that body.
    const Rigidbody* owner0 = body0->component != nullptr    ? body0->component
                              : body0->ownerShape != nullptr ? body0->ownerShape->attached
                                                             : nullptr;
    const Rigidbody* owner1 = body1->component != nullptr    ? body1->component
                              : body1->ownerShape != nullptr ? body1->ownerShape->attached
                                                             : nullptr;
    // The null test matters: two plain colliders without a Rigidbody both have a null owner and
    // must not count as parts of one body.
    if (owner0 != nullptr && owner0 == owner1) {
        return false;
    }
    return !impl->IsIgnored(*body0, *body1);
}

btDefaultCollisionConstructionInfo PhysicsWorldImpl::PoolsForALevel() {
    // Done before the info is returned, so whatever is built from it allocates after the heap was
    // reserved.
    BulletHeap::Reserve(kBulletHeapBytes);
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kContactManifoldPool;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kCollisionAlgorithmPool;
    return info;
}

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& owner, Scene& scene) : owner(owner), scene(scene) {
    // The filter calls IsIgnored through this pointer, so it is set before the pair cache can use
    // the filter.
    pairFilter.impl = this;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Only moving bodies need their bounds refreshed each step; static ones are refreshed when
    // placed.
    world.setForceUpdateAllAabbs(false);
    // Room set aside now, so that ordinary steps need not grow these lists in play.
    touches.reserve(256);
    previousKeys.reserve(256);
    currentKeys.reserve(256);
    events.reserve(64);
    receivers.reserve(16);
    MakeSpares();
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // Normally every collider and body left when the scene disabled its objects; whatever is
    // left is taken out before Bullet's world goes.
    for (JointRecord& joint : joints) {
        // A constraint refers to both rigid bodies, so it leaves the world before they do. A null
        // madeWith means it was not added.
        if (joint.constraint && joint.madeWith[0] != nullptr) {
            world.removeConstraint(joint.constraint.get());
        }
        joint.constraint.reset();
    }
    for (auto& shape : shapes) {
        // Colliders and Rigidbodies can outlive the world; a null pointer tells them they have no
        // record in it.
        shape->collider->entry_ = nullptr;
    }
    for (auto& body : bodies) {
        if (body->inWorld) {
            world.removeRigidBody(body->rb.get());
            body->inWorld = false;
        }
        if (body->component != nullptr) {
            body->component->body_ = nullptr;
        }
    }
    // Bodies go before shapes, because their lists hold raw pointers to the shape records.
    bodies.clear();
    shapes.clear();
}

// The order matters: listeners run first, so what they change counts in this step; SyncBodies
// brings the transforms in, Bullet moves the bodies, and WriteBack returns the poses before
// contacts are gathered and dispatched.
void PhysicsWorldImpl::Step() {
    ++steps;
    touches.clear();
    beforeStep.Raise(PhysicsWorld::kFixedStep);
    SyncBodies();
    // With zero substeps Bullet advances once by exactly the time given and keeps no accumulator
    // of its own; EarlyUpdate does that part.
    world.stepSimulation(PhysicsWorld::kFixedStep, 0, PhysicsWorld::kFixedStep);
    WriteBack();
    GatherContacts();
    Dispatch();
}

// One ignored pair of colliders is enough to part the two bodies entirely. Searching only the
// lists of a suffices, since IgnoreCollision enters each collider in the other's list.
bool PhysicsWorldImpl::IsIgnored(const PhysicsBody& a, const PhysicsBody& b) const {
    for (const PhysicsShape* x : a.shapes) {
        const std::vector<const Collider*>& with = x->collider->ignoredWith_;
        if (with.empty()) {
            continue;
        }
        for (const PhysicsShape* y : b.shapes) {
            if (std::find(with.begin(), with.end(), y->collider) != with.end()) {
                return true;
            }
        }
    }
    return false;
}

void PhysicsWorldImpl::MakeJoints() {
    jointsDirty = false;
    // Erasing a record frees its constraint, so a joint that has lost an end must already have
    // been taken out of Bullet's world by DropJoints.
    std::erase_if(joints, [](const JointRecord& joint) {
        return !joint.settings.body || !joint.settings.connectedBody;
    });
    for (JointRecord& joint : joints) {
        if (joint.constraint) {
            continue;
        }
        PhysicsBody* child = joint.settings.body->body_;
        PhysicsBody* parent = joint.settings.connectedBody->body_;
        // Such a joint keeps its record and is tried again at the next call.
        if (child == nullptr || parent == nullptr || !child->inWorld || !parent->inWorld) {
            continue;
        }
        const JointSettings& s = joint.settings;
        const btTransform inParent(ToBt(s.connectedFrame), ToBt(s.connectedAnchor));
        const btTransform inChild(ToBt(s.frame), ToBt(s.anchor));
        if (s.kind == JointSettings::Kind::HINGE) {
            // Bullet hinges turn about the frames' z axis; ours about x.
            const btQuaternion zToX(btVector3(0, 1, 0), SIMD_HALF_PI);
            btTransform parentFrame = inParent, childFrame = inChild;
            // Multiplying on the right makes the quarter turn within each frame, taking z (0, 0,
            // 1) to x (1, 0, 0). Both frames get it, so the angle between them is unchanged.
            parentFrame.setRotation(inParent.getRotation() * zToX);
            childFrame.setRotation(inChild.getRotation() * zToX);
            // The negated limits also swap places, so the lower one still comes first: -10 to 120
            // degrees becomes -120 to 10.
            auto hinge = std::make_unique<btHingeConstraint>(*parent->rb, *child->rb, parentFrame,
                                                             childFrame);
            // Bullet measures the hinge angle the other way round: a positive turn of the child
            // about the axis reads as a negative angle.
            hinge->setLimit(glm::radians(-s.upperLimit), glm::radians(-s.lowerLimit));
            joint.constraint = std::move(hinge);
        } else {
            auto cone =
                std::make_unique<btConeTwistConstraint>(*parent->rb, *child->rb, inParent, inChild);
            // The same limit for both swing directions makes the cone round; the twist is about
            // the frames' x axis.
            cone->setLimit(glm::radians(s.swingLimit), glm::radians(s.swingLimit),
                           glm::radians(s.twistLimit));
            joint.constraint = std::move(cone);
        }
        // Kept as raw pointers so that DropJoints can match a rigid body without going through its
        // component.
        joint.madeWith[0] = parent->rb.get();
        joint.madeWith[1] = child->rb.get();
        // The flag stops the two joined bodies from colliding with each other.
        world.addConstraint(joint.constraint.get(), true);
    }
}

// Must run while the body's Bullet object still exists. The record and its settings stay, and the
// dirty flag has the next SyncBodies build the constraint anew.
void PhysicsWorldImpl::DropJoints(PhysicsBody& body) {
    for (JointRecord& joint : joints) {
        if (joint.constraint &&
            (joint.madeWith[0] == body.rb.get() || joint.madeWith[1] == body.rb.get())) {
            world.removeConstraint(joint.constraint.get());
            joint.constraint.reset();
            joint.madeWith[0] = joint.madeWith[1] = nullptr;
            jointsDirty = true;
        }
    }
}

// --- PhysicsWorld ---

PhysicsWorld::PhysicsWorld(Scene& scene)
    : impl_(std::make_unique<PhysicsWorldImpl>(*this, scene)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    return scene.GetSystem<PhysicsWorld>();
}

void PhysicsWorld::EarlyUpdate(float dt) {
    // A frame may run no step or several; the time left over is carried to the next one.
    impl_->accumulator += dt;
    int stepsThisFrame = 0;
    while (impl_->accumulator + kStepSlack >= kFixedStep) {
        if (stepsThisFrame == kMaxStepsPerFrame) {
            impl_->accumulator = 0.0f;
            break;
        }
        impl_->Step();
        impl_->accumulator -= kFixedStep;
        ++stepsThisFrame;
    }
    // The slack lets a step run slightly early: starting 0.0000005 short leaves that much below
    // zero, which is dropped here.
    impl_->accumulator = std::max(impl_->accumulator, 0.0f);
}

// Runs one step at once and leaves the accumulated frame time as it is.
void PhysicsWorld::Step() {
    impl_->Step();
}

glm::vec3 PhysicsWorld::Gravity() const {
    return ToGlm(impl_->world.getGravity());
}

void PhysicsWorld::SetGravity(const glm::vec3& acceleration) {
    impl_->world.setGravity(ToBt(acceleration));
    // Bullet's own call passes over sleeping bodies, so the value is set here on each dynamic body
    // that uses gravity, which is also woken; one at rest would otherwise hang where it is.
    for (auto& body : impl_->bodies) {
        if (body->mode == BodyMode::DYNAMIC && body->component->useGravity) {
            body->rb->setGravity(ToBt(acceleration));
            body->rb->activate(true);
        }
    }
}

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    PhysicsWorldImpl& impl = *impl_;
    if (&a == &b) {
        return;
    }
    const bool present =
        std::find(a.ignoredWith_.begin(), a.ignoredWith_.end(), &b) != a.ignoredWith_.end();
    // Stopping when nothing changes also keeps duplicates out of the lists.
    if (ignore == present) {
        return;
    }
    if (ignore) {
        a.ignoredWith_.push_back(&b);
        b.ignoredWith_.push_back(&a);
    } else {
        std::erase(a.ignoredWith_, &b);
        std::erase(b.ignoredWith_, &a);
    }
    PhysicsBody* bodyA = a.entry_ != nullptr ? a.entry_->body : nullptr;
    PhysicsBody* bodyB = b.entry_ != nullptr ? b.entry_->body : nullptr;
    // The lists are enough here: the filter reads them when the bodies enter the world.
    if (bodyA == nullptr || bodyB == nullptr || !bodyA->inWorld || !bodyB->inWorld) {
        return;
    }
    if (ignore) {
        // Removing the pair also frees its contacts, so bodies already touching stop pushing each
        // other at once.
        impl.broadphase.getOverlappingPairCache()->removeOverlappingPair(
            bodyA->rb->getBroadphaseHandle(), bodyB->rb->getBroadphaseHandle(), &impl.dispatcher);
    } else {
        // Bullet pairs objects as their bounds begin to overlap; re-adding one finds the pair.
        impl.RemoveFromWorld(*bodyA);
        // The filter is asked afresh, so another ignored pair of colliders still keeps these
        // bodies apart.
        impl.AddToWorld(*bodyA);
    }
}

uint32_t PhysicsWorld::AddJoint(const JointSettings& settings) {
    JointRecord record;
    record.id = impl_->nextJointId++;
    record.settings = settings;
    const uint32_t id = record.id;
    impl_->joints.push_back(std::move(record));
    // Builds the constraint now if both bodies are in the world; otherwise the record waits.
    impl_->MakeJoints();
    return id;
}

void PhysicsWorld::KeepJointRoom(size_t count) {
    // Requests add up: callers asking for 10 and 15 get room for 25 joints.
    impl_->jointRoom += count;
    impl_->joints.reserve(impl_->jointRoom);
}

void PhysicsWorld::ReleaseJointRoom(size_t count) {
    // The limit keeps the unsigned count from wrapping: releasing 20 of 15 leaves 0. Memory
    // already reserved stays.
    impl_->jointRoom -= std::min(count, impl_->jointRoom);
}

void PhysicsWorld::RemoveJoint(uint32_t id) {
    PhysicsWorldImpl& impl = *impl_;
    for (auto it = impl.joints.begin(); it != impl.joints.end(); ++it) {
        if (it->id == id) {
            // Bullet holds a raw pointer to the constraint, so it is removed before the record is
            // erased. An unknown id changes nothing.
            if (it->constraint) {
                impl.world.removeConstraint(it->constraint.get());
            }
            impl.joints.erase(it);
            return;
        }
    }
}

Event<float>& PhysicsWorld::BeforeFixedStep() {
    return impl_->beforeStep;
}

void PhysicsWorld::KeepStepListenerRoom() {
    impl_->beforeStep.KeepRoom(1);
}

size_t PhysicsWorld::BodyCount() const {
    size_t count = 0;
    for (const auto& body : impl_->bodies) {
        count += body->inWorld ? 1 : 0;
    }
    return count;
}

size_t PhysicsWorld::ColliderCount() const {
    // Counts every collider record, while BodyCount leaves out bodies that are not in the world.
    return impl_->shapes.size();
}

uint64_t PhysicsWorld::StepCount() const {
    return impl_->steps;
}
