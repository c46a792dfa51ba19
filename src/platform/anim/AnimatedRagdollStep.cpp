// The ragdoll, third file: its fixed step while ragdolled. The blend runs on, the bones are
// turned towards their held pose while it is below 1, pushes are given, and a ragdoll at rest
// is put to sleep.
#include <algorithm>
#include <cmath>

#include "platform/anim/AnimatedRagdoll.h"
#include "platform/core/Transform.h"

namespace {
// How quickly a held bone turns back to its pose: the error is closed over this many seconds.
constexpr float kHoldTime = 0.08f;
// A ragdoll lying on the ground trembles a little at its joints' limits, at times faster than
// those speeds, for as long as it lies there. One whose root bone has not moved off its place over
// kRestSteps fixed steps (kRestDrift of the character's size, kRestTurn degrees) is put to sleep
// whole, limbs and all.
constexpr int kRestSteps = 60;
constexpr float kRestDrift = 0.05f;
constexpr float kRestTurn = 5.0f;
}  // namespace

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
