// The ragdoll, second file: building its bones. The humanoid's bones when none are listed, a
// collider and a kinematic body for each bone, the joint frames, and the pairs that never
// collide.
//
// Index: helpers | humanoid bones | building
#include <cstring>

#include "platform/anim/AnimatedRagdoll.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

// --- helpers ---
namespace {
// A freed bone's angular drag and the speeds below which it may sleep (units and radians per
// second): the values physics engines give ragdolls, well above a single body's.
constexpr float kBoneAngularDrag = 2.0f;
constexpr float kBoneSleepSpeed = 1.6f;
constexpr float kBoneSleepAngularSpeed = 2.5f;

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

// --- humanoid bones ---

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

// --- building ---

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
    MakeBoneBodies();
    // A joint for each bone below another, added when the ragdoll falls.
    jointRoom_ = state_.size();
    PhysicsWorld::Of(GetScene()).KeepJointRoom(jointRoom_);
    FindJointFrames();
    IgnoreOwnCollisions();
}

// A collider (unless the bone has one) and a kinematic body for each bone.
void AnimatedRagdoll::MakeBoneBodies() {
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
}

// Each bone's parent bone, rest pose relative to it, and joint frame.
void AnimatedRagdoll::FindJointFrames() {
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
}

void AnimatedRagdoll::IgnoreOwnCollisions() {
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
