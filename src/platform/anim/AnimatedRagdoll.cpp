// The ragdoll's fields, lifecycle and controls (freeing, animating, blending, pushing) and its
// joints. Building the bones is in AnimatedRagdollBuild.cpp, the fixed step that drives and
// pushes them in AnimatedRagdollStep.cpp.
//
// Index: fields | lifecycle | controls | joints
#include "platform/anim/AnimatedRagdoll.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

// --- fields ---

void RagdollBone::Fields(FieldVisitor& v) {
    v.Field("bone", bone);
    v.Field("joint", joint);
    v.Field("axis", axis);
    v.Field("swingLimit", swingLimit);
    v.Field("twistLimit", twistLimit);
    v.Field("lowerLimit", lowerLimit);
    v.Field("upperLimit", upperLimit);
    v.Field("mass", mass, FieldRange{1e-4, 1e6});
    v.Field("size", size);
    v.Field("center", center);
}

void AnimatedRagdoll::Fields(FieldVisitor& v) {
    v.Field("bones", bones);
    v.Field("spineStart", spineStart);
    v.Field("totalMass", totalMass);
    v.Field("isRagdolled", isRagdolled);
    v.Field("blend", blend);
}

// --- lifecycle ---

void AnimatedRagdoll::Awake() {
    // Does nothing if BuildBones has already built this ragdoll.
    Build();
}

void AnimatedRagdoll::OnEnable() {
    PhysicsWorld::Of(GetScene()).BeforeFixedStep().Subscribe(this, &AnimatedRagdoll::FixedStep);
}

void AnimatedRagdoll::AfterFirstFrame() {
    PhysicsWorld::Of(GetScene()).KeepStepListenerRoom();
}

void AnimatedRagdoll::OnDisable() {
    // The world is looked up and tested because it may be absent by now; then there is nothing to
    // unsubscribe from.
    if (PhysicsWorld* world = GetScene().FindSystem<PhysicsWorld>()) {
        world->BeforeFixedStep().Unsubscribe(this, &AnimatedRagdoll::FixedStep);
    }
}

void AnimatedRagdoll::OnDestroy() {
    // Joints go first, then the room kept for them is given back. Clearing the count keeps the
    // same room from being released twice.
    DropJoints();
    if (PhysicsWorld* world = GetScene().FindSystem<PhysicsWorld>()) {
        world->ReleaseJointRoom(jointRoom_);
    }
    jointRoom_ = 0;
}

// --- controls ---

void AnimatedRagdoll::FreeRagdoll(float targetBlend, float transitionTime) {
    // Lets a ragdoll be freed before its Awake has run; once built, this returns at once.
    Build();
    for (BoneState& state : state_) {
        if (!state.bone) {
            continue;
        }
        // The pose is stored relative to the parent bone, or to this object for a root: with the
        // parent at 30 degrees and the bone at 75 about the same axis, 45 is held. All poses are
        // taken before any body turns dynamic, so physics cannot have altered them.
        const glm::quat parentRotation =
            state.parent >= 0 ? state_[state.parent].bone->Rotation() : GetTransform().Rotation();
        state.heldRelative =
            glm::normalize(glm::conjugate(parentRotation) * state.bone->Rotation());
    }
    for (BoneState& state : state_) {
        if (state.body) {
            state.body->SetKinematic(false);
        }
    }
    MakeJoints();
    isRagdolled = true;
    blendFrom_ = 0.0f;
    // FadeBlend starts from the current `blend`, so it must be zero before the call. Freeing again
    // therefore restarts the transition from the pose just stored.
    blend = 0.0f;
    FadeBlend(targetBlend, transitionTime, 0.0f);
}

void AnimatedRagdoll::AnimateRagdoll() {
    DropJoints();
    for (BoneState& state : state_) {
        if (state.body) {
            state.body->SetKinematic(true);
        }
    }
    // Pushes still waiting would otherwise carry over into the next time the ragdoll is freed.
    pushes_.clear();
    isRagdolled = false;
    blend = 0.0f;
    blendDuration_ = blendElapsed_ = blendDelay_ = 0.0f;
}

void AnimatedRagdoll::FadeBlend(float target, float duration, float delay) {
    blendFrom_ = blend;
    blendTo_ = std::clamp(target, 0.0f, 1.0f);
    blendDuration_ = std::max(duration, 0.0f);
    blendElapsed_ = 0.0f;
    blendDelay_ = std::max(delay, 0.0f);
    // Only a fade with neither duration nor delay takes effect at once; with either one, `blend`
    // is unchanged on return. The target is clamped, so 1.5 counts as 1.
    if (blendDuration_ == 0.0f && blendDelay_ == 0.0f) {
        blend = blendTo_;
    }
}

void AnimatedRagdoll::SetVelocity(const glm::vec3& velocity) {
    for (BoneState& state : state_) {
        if (state.body) {
            state.body->SetVelocity(velocity);
        }
    }
}

void AnimatedRagdoll::ApplyImpact(const glm::vec3& power, float duration, ForceMode mode) {
    // Time becomes a whole number of fixed steps, rounded to the nearest and at least one, so a
    // zero duration still pushes once. With a step of 0.02 s, 0.1 s would give 5.
    const int steps =
        std::max(1, static_cast<int>(std::lround(duration / PhysicsWorld::kFixedStep)));
    pushes_.push_back({power, steps, mode, false, false});
}

void AnimatedRagdoll::ApplyTorque(const glm::vec3& torque, float duration, bool relativeSpace,
                                  ForceMode mode) {
    const int steps =
        std::max(1, static_cast<int>(std::lround(duration / PhysicsWorld::kFixedStep)));
    // Turns share the queue with impacts; the last two values mark the entry as a torque and
    // choose the bone's own axes or the world's.
    pushes_.push_back({torque, steps, mode, true, relativeSpace});
}

Transform* AnimatedRagdoll::SpineStartBone() const {
    return spineStart.Get();
}

std::vector<Rigidbody*> AnimatedRagdoll::BoneBodies() const {
    std::vector<Rigidbody*> bodies;
    for (const BoneState& state : state_) {
        // Bodies that are gone are left out without a gap, so a position in the result need not
        // match one in `state_`.
        if (Rigidbody* body = state.body.Get()) {
            bodies.push_back(body);
        }
    }
    return bodies;
}

// --- joints ---

void AnimatedRagdoll::MakeJoints() {
    PhysicsWorld& world = PhysicsWorld::Of(GetScene());
    for (size_t i = 0; i < state_.size(); ++i) {
        BoneState& state = state_[i];
        // Skips bones that already have a joint, which makes a repeated call harmless, and root
        // bones, which have nothing to hang on.
        if (state.joint != 0 || state.parent < 0 || !state.body || !state_[state.parent].body) {
            continue;
        }
        const BoneState& parent = state_[state.parent];
        const RagdollBone& settings = bones[i];
        JointSettings joint;
        joint.kind = settings.joint == RagdollBone::JointType::HINGE
                         ? JointSettings::Kind::HINGE
                         : JointSettings::Kind::CONE_TWIST;
        joint.body = state.body;
        joint.connectedBody = parent.body;
        joint.frame = state.frame;
        const glm::quat parentRotation = parent.bone->Rotation();
        // The bone's present offset from its parent, turned into the parent's frame, so the joint
        // starts without pulling the two apart. With the parent turned 90 degrees about z, a world
        // offset of (0, 1, 0) becomes (1, 0, 0).
        joint.connectedAnchor =
            glm::conjugate(parentRotation) * (state.bone->Position() - parent.bone->Position());
        // Built from the rest pose and not the present one, so limits count from rest: a knee
        // already bent 40 degrees when freed has used 40 of its range.
        joint.connectedFrame = state.restRelative * state.frame;
        joint.swingLimit = settings.swingLimit;
        joint.twistLimit = settings.twistLimit;
        joint.lowerLimit = settings.lowerLimit;
        joint.upperLimit = settings.upperLimit;
        state.joint = world.AddJoint(joint);
    }
}

void AnimatedRagdoll::DropJoints() {
    PhysicsWorld* world = GetScene().FindSystem<PhysicsWorld>();
    for (BoneState& state : state_) {
        if (state.joint != 0 && world != nullptr) {
            world->RemoveJoint(state.joint);
        }
        // Zero means no joint. It is set even without a world, so that MakeJoints can later add
        // the joint anew.
        state.joint = 0;
    }
}
