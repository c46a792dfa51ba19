#include "platform/anim/AnimatedRagdoll.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/anim/HumanoidRig.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace {
// How quickly a held bone turns back to its pose: the error is closed over this many seconds.
constexpr float kHoldTime = 0.08f;
// A freed bone's angular drag and the speeds below which it may sleep (units and radians per
// second): the values physics engines give ragdolls, well above a single body's.
constexpr float kBoneAngularDrag = 2.0f;
constexpr float kBoneSleepSpeed = 1.6f;
constexpr float kBoneSleepAngularSpeed = 2.5f;
// A ragdoll lying on the ground trembles a little at its joints' limits, at times faster than
// those speeds, for as long as it lies there. One whose root bone has not moved off its place over
// kRestSteps fixed steps (kRestDrift of the character's size, kRestTurn degrees) is put to sleep
// whole, limbs and all.
constexpr int kRestSteps = 60;
constexpr float kRestDrift = 0.05f;
constexpr float kRestTurn = 5.0f;

struct HumanoidRagdollBone {
    const char* name;
    RagdollBone::JointType joint;
    float massShare;
    float lowerLimit, upperLimit;  // hinges only
};
// The eleven bones of the humanoid ragdoll. Knees bend the lower leg back, elbows the lower arm
// forward (the character faces +z; a positive turn about x swings a hanging limb back).
constexpr HumanoidRagdollBone kHumanoidRagdoll[] = {
    {"Hips", RagdollBone::JointType::CONE_TWIST, 0.16f, 0, 0},
    {"Chest", RagdollBone::JointType::CONE_TWIST, 0.20f, 0, 0},
    {"Head", RagdollBone::JointType::CONE_TWIST, 0.08f, 0, 0},
    {"UpperArm.L", RagdollBone::JointType::CONE_TWIST, 0.05f, 0, 0},
    {"LowerArm.L", RagdollBone::JointType::HINGE, 0.04f, -130.0f, 0.0f},
    {"UpperArm.R", RagdollBone::JointType::CONE_TWIST, 0.05f, 0, 0},
    {"LowerArm.R", RagdollBone::JointType::HINGE, 0.04f, -130.0f, 0.0f},
    {"UpperLeg.L", RagdollBone::JointType::CONE_TWIST, 0.12f, 0, 0},
    {"LowerLeg.L", RagdollBone::JointType::HINGE, 0.07f, 0.0f, 130.0f},
    {"UpperLeg.R", RagdollBone::JointType::CONE_TWIST, 0.12f, 0, 0},
    {"LowerLeg.R", RagdollBone::JointType::HINGE, 0.07f, 0.0f, 130.0f},
};

// The rotation that carries +x onto `axis`.
glm::quat FrameFor(const glm::vec3& axis) {
    const glm::vec3 x(1.0f, 0.0f, 0.0f);
    const glm::vec3 to = glm::normalize(axis);
    const float cosine = glm::dot(x, to);
    if (cosine < -0.9999f) {
        return glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 0.0f, 1.0f));
    }
    const glm::vec3 across = glm::cross(x, to);
    return glm::normalize(glm::quat(1.0f + cosine, across.x, across.y, across.z));
}

// A capsule from the bone to its first child (a small sphere for a bone without children).
void AddLimbCollider(GameObject& bone) {
    const Transform& transform = bone.GetTransform();
    if (transform.ChildCount() == 0) {
        bone.AddComponent<SphereCollider>()->SetRadius(0.08f);
        return;
    }
    const glm::vec3 reach = transform.Child(0).LocalPosition();
    const float length = glm::length(reach);
    if (length < 1e-4f) {
        bone.AddComponent<SphereCollider>()->SetRadius(0.08f);
        return;
    }
    const glm::vec3 size = glm::abs(reach);
    const int axis = size.x > size.y ? (size.x > size.z ? 0 : 2) : (size.y > size.z ? 1 : 2);
    auto* capsule = bone.AddComponent<CapsuleCollider>();
    capsule->SetShape(0.2f * length, length, axis);
    capsule->SetCenter(reach * 0.5f);
}
}  // namespace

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

void AnimatedRagdoll::Awake() {
    Build();
}

void AnimatedRagdoll::OnEnable() {
    PhysicsWorld::Of(GetScene()).BeforeFixedStep().Subscribe(this, &AnimatedRagdoll::FixedStep);
}

void AnimatedRagdoll::OnDisable() {
    if (PhysicsWorld* world = GetScene().FindSystem<PhysicsWorld>()) {
        world->BeforeFixedStep().Unsubscribe(this, &AnimatedRagdoll::FixedStep);
    }
}

void AnimatedRagdoll::OnDestroy() {
    DropJoints();
}

void AnimatedRagdoll::UseHumanoidBones() {
    Transform& root = GetTransform();
    for (const HumanoidRagdollBone& entry : kHumanoidRagdoll) {
        Transform* bone = root.FindDeep(entry.name);
        if (bone == nullptr) {
            continue;
        }
        RagdollBone settings;
        settings.bone = bone;
        settings.joint = entry.joint;
        settings.mass = totalMass * entry.massShare;
        settings.lowerLimit = entry.lowerLimit;
        settings.upperLimit = entry.upperLimit;
        if (const HumanoidBone* part = FindHumanoidBone(entry.name)) {
            settings.size = part->partSize;
            settings.center = part->partCenter;
        }
        bones.push_back(settings);
    }
    if (!spineStart) {
        spineStart = root.FindDeep("Spine");
    }
}

void AnimatedRagdoll::Build() {
    if (built_) {
        return;
    }
    built_ = true;
    // The pushes of a death (an impact and a turn, a few more for a boss) find room made now.
    pushes_.reserve(kPushesRoom);
    if (bones.empty()) {
        UseHumanoidBones();
    }
    if (bones.empty()) {
        Log::Error("AnimatedRagdoll on \"" + GetGameObject().Path() +
                   "\" has no bones: list them in \"bones\" or build the humanoid below it");
        return;
    }
    state_.clear();
    for (const RagdollBone& settings : bones) {
        Transform* bone = settings.bone.Get();
        if (bone == nullptr) {
            continue;
        }
        GameObject& object = bone->GetGameObject();
        if (object.GetComponent<Collider>() == nullptr) {
            if (glm::length(settings.size) > 0.0f) {
                auto* box = object.AddComponent<BoxCollider>();
                box->SetSize(settings.size);
                box->SetCenter(settings.center);
            } else {
                AddLimbCollider(object);
            }
        }
        Rigidbody* body = object.GetComponent<Rigidbody>();
        if (body == nullptr) {
            body = object.AddComponent<Rigidbody>();
        }
        body->SetKinematic(true);
        // While animated the bones move a little each step, and all at once when the pose
        // changes or the character is set on its spot: placed, not swept (a thrown blade sweeps
        // itself onto them).
        body->SetCollisionDetection(CollisionDetectionMode::DISCRETE);
        body->SetMass(settings.mass);
        body->SetAngularDrag(kBoneAngularDrag);
        body->SetSleepSpeeds(kBoneSleepSpeed, kBoneSleepAngularSpeed);
        BoneState state;
        state.bone = bone;
        state.body = body;
        state_.push_back(state);
    }
    // Parents, rest pose and joint frames.
    for (size_t i = 0; i < state_.size(); ++i) {
        BoneState& state = state_[i];
        const Transform& bone = *state.bone;
        for (const Transform* up = bone.Parent(); up != nullptr && state.parent < 0;
             up = up->Parent()) {
            for (size_t j = 0; j < state_.size(); ++j) {
                if (state_[j].bone.Get() == up) {
                    state.parent = static_cast<int>(j);
                }
            }
        }
        const glm::quat parentRotation =
            state.parent >= 0 ? state_[state.parent].bone->Rotation() : GetTransform().Rotation();
        state.restRelative = glm::normalize(glm::conjugate(parentRotation) * bone.Rotation());
        glm::vec3 axis = bones[i].axis;
        if (glm::length(axis) < 1e-6f) {
            if (bones[i].joint == RagdollBone::JointType::HINGE) {
                axis = glm::vec3(1.0f, 0.0f, 0.0f);
            } else if (bone.ChildCount() > 0 && glm::length(bone.Child(0).LocalPosition()) > 0) {
                axis = bone.Child(0).LocalPosition();
            } else {
                axis = glm::vec3(0.0f, 1.0f, 0.0f);
            }
        }
        state.frame = FrameFor(axis);
    }
    // The bones never collide with one another, nor with colliders on the ragdoll's own object or
    // the objects above it (a character's own volume around its model): those touch every bone
    // the whole time, and a move of that volume would be swept through all of them.
    std::vector<Collider*> colliders = GetGameObject().GetComponents<Collider>();
    for (const Transform* above = GetTransform().Parent(); above != nullptr;
         above = above->Parent()) {
        for (Collider* collider : above->GetGameObject().GetComponents<Collider>()) {
            colliders.push_back(collider);
        }
    }
    for (const BoneState& state : state_) {
        for (Collider* collider : state.bone->GetGameObject().GetComponents<Collider>()) {
            colliders.push_back(collider);
        }
    }
    PhysicsWorld& world = PhysicsWorld::Of(GetScene());
    for (size_t i = 0; i < colliders.size(); ++i) {
        for (size_t j = i + 1; j < colliders.size(); ++j) {
            world.IgnoreCollision(*colliders[i], *colliders[j]);
        }
    }
}

void AnimatedRagdoll::FreeRagdoll(float targetBlend, float transitionTime) {
    Build();
    for (BoneState& state : state_) {
        if (!state.bone) {
            continue;
        }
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
    const int steps =
        std::max(1, static_cast<int>(std::lround(duration / PhysicsWorld::kFixedStep)));
    pushes_.push_back({power, steps, mode, false, false});
}

void AnimatedRagdoll::ApplyTorque(const glm::vec3& torque, float duration, bool relativeSpace,
                                  ForceMode mode) {
    const int steps =
        std::max(1, static_cast<int>(std::lround(duration / PhysicsWorld::kFixedStep)));
    pushes_.push_back({torque, steps, mode, true, relativeSpace});
}

Transform* AnimatedRagdoll::SpineStartBone() const {
    return spineStart.Get();
}

std::vector<Rigidbody*> AnimatedRagdoll::BoneBodies() const {
    std::vector<Rigidbody*> bodies;
    for (const BoneState& state : state_) {
        if (Rigidbody* body = state.body.Get()) {
            bodies.push_back(body);
        }
    }
    return bodies;
}

void AnimatedRagdoll::FixedStep(float step) {
    if (!isRagdolled) {
        return;
    }
    if (blendDelay_ > 0.0f) {
        blendDelay_ = std::max(0.0f, blendDelay_ - step);
    } else if (blendElapsed_ < blendDuration_) {
        blendElapsed_ = std::min(blendDuration_, blendElapsed_ + step);
        blend = blendFrom_ + (blendTo_ - blendFrom_) * (blendElapsed_ / blendDuration_);
    }
    if (blend < 1.0f) {
        Drive(1.0f - blend);
    }
    for (Push& push : pushes_) {
        for (BoneState& state : state_) {
            Rigidbody* body = state.body.Get();
            if (body == nullptr) {
                continue;
            }
            if (!push.torque) {
                body->AddForce(push.value, push.mode);
            } else if (push.relative) {
                body->AddRelativeTorque(push.value, push.mode);
            } else {
                body->AddTorque(push.value, push.mode);
            }
        }
        --push.stepsLeft;
    }
    std::erase_if(pushes_, [](const Push& push) { return push.stepsLeft <= 0; });
    SleepWhenAtRest();
}

void AnimatedRagdoll::SleepWhenAtRest() {
    Rigidbody* root = nullptr;
    for (const BoneState& state : state_) {
        if (state.parent < 0 && state.body) {
            root = state.body.Get();
            break;
        }
    }
    if (blend < 1.0f || !pushes_.empty() || root == nullptr || root->IsKinematic() ||
        root->IsSleeping()) {
        restSteps_ = 0;
        return;
    }
    const Transform& pose = root->GetTransform();
    if (restSteps_ == 0) {
        restPosition_ = pose.Position();
        restRotation_ = pose.Rotation();
    }
    if (++restSteps_ < kRestSteps) {
        return;
    }
    restSteps_ = 0;
    const float size = GetTransform().LossyScale().y;
    const glm::quat turned = glm::normalize(glm::conjugate(restRotation_) * pose.Rotation());
    const float turn = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(turned.w))));
    if (glm::distance(pose.Position(), restPosition_) > kRestDrift * size || turn > kRestTurn) {
        return;
    }
    for (BoneState& state : state_) {
        if (Rigidbody* body = state.body.Get()) {
            body->Sleep();
        }
    }
}

void AnimatedRagdoll::Drive(float strength) {
    // Each bone is turned towards the pose it held, relative to its parent, with the parent's
    // spin added; the root bone flies free.
    for (BoneState& state : state_) {
        Rigidbody* body = state.body.Get();
        if (body == nullptr || state.parent < 0 || !state_[state.parent].body) {
            continue;
        }
        const BoneState& parent = state_[state.parent];
        const glm::quat target = parent.bone->Rotation() * state.heldRelative;
        glm::quat error = glm::normalize(target * glm::conjugate(state.bone->Rotation()));
        if (error.w < 0.0f) {
            error = -error;
        }
        const float angle = 2.0f * std::acos(std::min(error.w, 1.0f));
        const glm::vec3 vector(error.x, error.y, error.z);
        const float length = glm::length(vector);
        const glm::vec3 correction =
            length > 1e-6f ? vector / length * (angle / kHoldTime) : glm::vec3(0.0f);
        const glm::vec3 wanted = parent.body->AngularVelocity() + correction;
        const glm::vec3 current = body->AngularVelocity();
        body->SetAngularVelocity(current + (wanted - current) * strength);
    }
}

void AnimatedRagdoll::MakeJoints() {
    PhysicsWorld& world = PhysicsWorld::Of(GetScene());
    for (size_t i = 0; i < state_.size(); ++i) {
        BoneState& state = state_[i];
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
        joint.connectedAnchor =
            glm::conjugate(parentRotation) * (state.bone->Position() - parent.bone->Position());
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
        state.joint = 0;
    }
}

void AnimatedRagdoll::Fields(FieldVisitor& v) {
    v.Field("bones", bones);
    v.Field("spineStart", spineStart);
    v.Field("totalMass", totalMass);
    v.Field("isRagdolled", isRagdolled);
    v.Field("blend", blend);
}
