#pragma once
// A breakable bonus target (fruit-like) carried by an enemy. While its enemy lives it rides along
// with a fixed local rotation on a kinematic body; when the thrown blade breaks it, its pieces are
// moved under the level's object and every other extra target loosens its hold for 3 seconds;
// when its enemy dies it drops off and falls freely.
#include <glm/vec3.hpp>

#include "platform/anim/MeshFracture.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"

class ExtraTarget : public Component, public FractureListener {
    STAIRBLADE_COMPONENT(ExtraTarget)
  public:
    // The fracture of an extra target that had not fallen has completed.
    static inline Event<> OnTargetHit;

    void OnEnable() override;
    void Start() override;
    // Room for what a hit and a fall make: the loosening's routine, places under the level.
    void AfterFirstFrame() override;
    void Update(float dt) override;
    void OnDisable() override;
    void Fields(FieldVisitor& visitor) override;

    // The mesh fracture's completion (bound in the template): moves the pieces out of the enemy
    // and raises OnTargetHit, unless this target has fallen.
    void AfterFractureCompleted(const FractureCompletion& e) override;
    // Another extra target broke: non-kinematic now, kinematic again 3 seconds later.
    void AfterTargetHit();
    // The holding enemy died: detach under the level's object and fall freely from now on.
    void EnemyParentDead();

    glm::vec3 localRot{0.0f};
    Color vfxColor{1.0f, 0.0f, 0.0f, 1.0f};
    int coinEarnValue = 2;
    Ref<Rigidbody> rb;
    bool isFallen = false;

  private:
    void WaitAndEnableKinematic();
};
