#pragma once
// A ragdoll built over a character's bones: one rigid body and collider per bone, each bone
// joined to its nearest ragdoll ancestor by a cone-twist or hinge joint. While the animation
// drives the character the bodies are kinematic and follow the bones (so a thrown blade hits the
// posed body); FreeRagdoll hands the bones to physics. `blend` runs from 0 (the bones hold the
// pose they had when freed) to 1 (pure physics); the enemies free with blend 1 over a short
// transition, so the pose melts into a tumble. Pushes given for a duration (ApplyImpact,
// ApplyTorque) are applied on every fixed step of that duration.
//
// With `bones` empty the ragdoll takes the humanoid's eleven bones (hips, chest, head, upper and
// lower arms and legs) found by name below its object, sized from the humanoid's body parts.
// Its bones never touch one another nor colliders on its object or the objects above it.
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/EnumInfo.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"

class Transform;

// One bone of a ragdoll and how it hangs on its parent bone.
struct RagdollBone {
    STAIRBLADE_NESTED_ENUM(JointType, CONE_TWIST, HINGE)

    Ref<Transform> bone;
    JointType joint = JointType::CONE_TWIST;
    // Twist axis (cone-twist) or hinge axis in the bone's frame; zero means towards the bone's
    // first child (cone-twist) or the bone's x axis (hinge).
    glm::vec3 axis{0.0f};
    float swingLimit = 35.0f;  // degrees, cone-twist
    float twistLimit = 20.0f;
    float lowerLimit = -120.0f;  // degrees about the hinge axis
    float upperLimit = 0.0f;
    float mass = 1.0f;
    // The box made for a bone that has no collider of its own, in the bone's frame; a zero size
    // makes a capsule reaching to the bone's first child instead.
    glm::vec3 size{0.0f};
    glm::vec3 center{0.0f};

    void Fields(FieldVisitor& v);
};

class AnimatedRagdoll : public Component {
    STAIRBLADE_COMPONENT(AnimatedRagdoll)

  public:
    std::vector<RagdollBone> bones;
    // The bone where the spine starts (the humanoid's "Spine" when empty).
    Ref<Transform> spineStart;
    // Mass of the humanoid ragdoll, shared out among its bones.
    float totalMass = 20.0f;
    // Runtime state.
    bool isRagdolled = false;
    float blend = 0.0f;

    // Gives the bones their colliders and kinematic bodies now (else Awake does): a copy made
    // ahead and kept inactive has them ready, so that waking it costs less.
    void BuildBones() { Build(); }
    // Hands the bones to physics: the bodies turn dynamic (keeping the speed the animation gave
    // them) and the joints take hold; `blend` runs from 0 to `targetBlend` over `transitionTime`.
    void FreeRagdoll(float targetBlend = 1.0f, float transitionTime = 0.2f);
    // Gives the bones back to the animation: kinematic again, joints dropped.
    void AnimateRagdoll();
    // Moves `blend` to `target` over `duration` seconds, starting after `delay`.
    void FadeBlend(float target, float duration, float delay = 0.0f);
    // Sets the velocity of every bone's body (world units per second).
    void SetVelocity(const glm::vec3& velocity);
    // Pushes every bone with `power` (a world vector) on each fixed step for `duration` seconds.
    void ApplyImpact(const glm::vec3& power, float duration, ForceMode mode = ForceMode::IMPULSE);
    // Turns every bone with `torque` on each fixed step for `duration` seconds, about world axes
    // or, with `relativeSpace`, about each bone's own axes. Never scaled by the step length.
    void ApplyTorque(const glm::vec3& torque, float duration, bool relativeSpace,
                     ForceMode mode = ForceMode::IMPULSE);
    // The bone at which the spine starts, or null.
    Transform* SpineStartBone() const;
    // The bones' bodies, in bone order (for tools and tests).
    std::vector<Rigidbody*> BoneBodies() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // A ragdoll on a character shown in play has its place among the step's listeners ahead.
    void AfterFirstFrame() override;
    void Fields(FieldVisitor& v) override;

  private:
    struct BoneState {
        Ref<Transform> bone;
        Ref<Rigidbody> body;
        int parent = -1;                     // index of the parent bone, -1 for the root
        glm::quat restRelative{1, 0, 0, 0};  // rest rotation relative to the parent bone
        glm::quat heldRelative{1, 0, 0, 0};  // the pose held while blend < 1
        glm::quat frame{1, 0, 0, 0};         // joint frame in the bone (x: the axis)
        uint32_t joint = 0;
    };
    struct Push {
        glm::vec3 value{0.0f};
        int stepsLeft = 0;
        ForceMode mode = ForceMode::IMPULSE;
        bool torque = false;
        bool relative = false;
    };

    void Build();
    void MakeBoneBodies();
    void FindJointFrames();
    // The bones never touch one another nor colliders on the ragdoll's object or above it.
    void IgnoreOwnCollisions();
    void UseHumanoidBones();
    void FixedStep(float step);
    // Puts the whole ragdoll to sleep once its root bone has stayed in its place a while.
    void SleepWhenAtRest();
    void Drive(float strength);
    void MakeJoints();
    void DropJoints();

    std::vector<BoneState> state_;
    static constexpr size_t kPushesRoom = 8;
    std::vector<Push> pushes_;
    float blendFrom_ = 0.0f;
    float blendTo_ = 0.0f;
    float blendDuration_ = 0.0f;
    float blendElapsed_ = 0.0f;
    float blendDelay_ = 0.0f;
    // The root bone's pose at the start of the current rest check, and the steps since.
    glm::vec3 restPosition_{0.0f};
    glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    int restSteps_ = 0;
    bool built_ = false;
    // The joints' room this ragdoll kept in the physics world.
    size_t jointRoom_ = 0;
};
