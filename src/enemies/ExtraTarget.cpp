/*
 * Holds a carried target in place until a break or the holder's death loosens it. Start adds the
 * held body, and Update rewrites the rotation until isFallen is set. A completed fracture raises
 * the static OnTargetHit, whose handler frees each enabled target's body and schedules the renewed
 * hold.
 */
#include "enemies/ExtraTarget.h"

#include "enemies/TargetBody.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace {
constexpr float kLooseSeconds = 3.0f;
}  // namespace

void ExtraTarget::OnEnable() {
    OnTargetHit.Subscribe(this, &ExtraTarget::AfterTargetHit);
}

void ExtraTarget::OnDisable() {
    OnTargetHit.Unsubscribe(this, &ExtraTarget::AfterTargetHit);
}

void ExtraTarget::AfterFirstFrame() {
    KeepRoutineRoom(1);
    target_body::KeepRoomUnderLevel();
}

void ExtraTarget::Start() {
    // With rotation, x and z frozen, a loosened body can only move along y.
    RigidbodyConstraints frozen = RigidbodyConstraints::FreezeRotation();
    frozen.freezePositionX = true;
    frozen.freezePositionZ = true;
    rb = target_body::AddHeldBody(GetGameObject(), frozen);
}

void ExtraTarget::Update(float dt) {
    (void)dt;
    if (!isFallen) {
        // Written again each frame so that nothing else turns the target while it is held; after
        // the fall this would fight the free body.
        GetTransform().SetLocalEulerAngles(localRot);
    }
}

void ExtraTarget::Fields(FieldVisitor& v) {
    v.Field("localRot", localRot);
    v.Field("vfxColor", vfxColor);
    v.Field("coinEarnValue", coinEarnValue);
    v.Field("rb", rb);
    v.Field("isFallen", isFallen);
}

void ExtraTarget::AfterFractureCompleted(const FractureCompletion& e) {
    // A target that has already dropped off raises nothing, so breaking it does not loosen the
    // others.
    if (isFallen) {
        return;
    }
    if (e.piecesRoot != nullptr) {
        target_body::MoveUnderLevel(e.piecesRoot->GetTransform());
    }
    OnTargetHit.Raise();
}

void ExtraTarget::AfterTargetHit() {
    if (rb) {
        rb->SetKinematic(false);
    }
    StartRoutine(kLooseSeconds, [this] { WaitAndEnableKinematic(); });
}

void ExtraTarget::WaitAndEnableKinematic() {
    if (rb) {
        rb->SetKinematic(true);
    }
}

void ExtraTarget::EnemyParentDead() {
    isFallen = true;
    // A pending re-hold is dropped with the routines, so it stays loose.
    target_body::Drop(*this, rb.Get());
}
