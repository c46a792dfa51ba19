// The world's bodies, third file: the two synchronisations with the transforms, before a step
// from the transforms (poses, scales, colliders on moving descendants, moves swept or placed)
// and after it back to them.
//
// Index: helpers | sync | write-back
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsShapeBuilder.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

// --- helpers ---
namespace {
// A static collider that code stopped moving goes back to being static after this many steps,
// so a staircase tweened into place stops pairing with its neighbours.
constexpr int kRestStepsBeforeStatic = 30;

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

void PhysicsWorldImpl::SyncBody(PhysicsBody& body) {
    if (!body.inWorld || StandsStill(body)) {
        return;
    }
    body.velocityBefore = body.rb->getLinearVelocity();
    SyncShapes(body);
    FollowTransform(body);
}

// A static collider whose object and shapes stood still since the last sync has nothing to
// follow: the stairs of a level cost a few reads each per step, not a pose comparison.
bool PhysicsWorldImpl::StandsStill(const PhysicsBody& body) const {
    return body.mode == BodyMode::STATIC && body.placed &&
           body.object->GetTransform().ChangeStamp() == body.syncedStamp &&
           std::all_of(body.children.begin(), body.children.end(), [](const PhysicsShape* shape) {
               return shape->collider->GetTransform().ChangeStamp() == shape->syncedStamp;
           });
}

// Scale changes (tweens, shrinking pieces) and colliders on moving descendants.
void PhysicsWorldImpl::SyncShapes(PhysicsBody& body) {
    bool shapesChanged = false;
    for (size_t i = 0; i < body.children.size(); ++i) {
        PhysicsShape& shape = *body.children[i];
        const Transform& own = shape.collider->GetTransform();
        shape.syncedStamp = own.ChangeStamp();
        const glm::vec3 scale = PhysicsShapeBuilder::AbsScale(own.LossyScale());
        const bool rescaled = scale != shape.appliedScale;
        if (rescaled) {
            PhysicsShapeBuilder::ApplyScale(shape, scale);
        }
        if (rescaled || &own != &body.object->GetTransform()) {
            const glm::vec3 oldPos = shape.relPos;
            const glm::quat oldRot = shape.relRot;
            const btTransform child = PhysicsShapeBuilder::ChildTransform(body, shape);
            if (rescaled || oldPos != shape.relPos || oldRot != shape.relRot) {
                body.compound->updateChildTransform(static_cast<int>(i), child, false);
                shapesChanged = true;
            }
        }
    }
    if (shapesChanged) {
        body.compound->recalculateLocalAabb();
        PhysicsShapeBuilder::UpdateExtent(body);
        if (body.mode == BodyMode::DYNAMIC) {
            ApplyMaterial(body);
        }
        world.updateSingleAabb(body.rb.get());
    }
}

void PhysicsWorldImpl::FollowTransform(PhysicsBody& body) {
    btRigidBody& rb = *body.rb;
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
        case BodyMode::KINEMATIC:
            FollowAsKinematic(body, target, moved, jumpFromRest);
            break;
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

void PhysicsWorldImpl::FollowAsKinematic(PhysicsBody& body, const btTransform& target, bool moved,
                                         bool jumpFromRest) {
    btRigidBody& rb = *body.rb;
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
