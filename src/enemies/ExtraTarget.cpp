#include "enemies/ExtraTarget.h"

#include "level/LevelData.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/physics/MeshCollider.h"

namespace {
constexpr float kAttachedDrag = 10.0f;
constexpr float kFallenDrag = 5.0f;
constexpr float kLooseSeconds = 3.0f;
}  // namespace

void ExtraTarget::OnEnable() {
    OnTargetHit.Subscribe(this, &ExtraTarget::AfterTargetHit);
}

void ExtraTarget::OnDisable() {
    OnTargetHit.Unsubscribe(this, &ExtraTarget::AfterTargetHit);
}

void ExtraTarget::Start() {
    GetGameObject().AddComponent<MeshCollider>()->SetConvex(true);
    rb = GetGameObject().AddComponent<Rigidbody>();
    rb->SetKinematic(true);
    RigidbodyConstraints frozen = RigidbodyConstraints::FreezeRotation();
    frozen.freezePositionX = true;
    frozen.freezePositionZ = true;
    rb->SetConstraints(frozen);
    rb->SetDrag(kAttachedDrag);
}

void ExtraTarget::Update(float dt) {
    (void)dt;
    if (!isFallen) {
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
    if (isFallen) {
        return;
    }
    if (e.piecesRoot != nullptr && LevelData::Instance != nullptr) {
        e.piecesRoot->GetTransform().SetParent(&LevelData::Instance->GetTransform(), true);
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
    if (LevelData::Instance != nullptr) {
        GetTransform().SetParent(&LevelData::Instance->GetTransform(), true);
    }
    isFallen = true;
    if (rb) {
        rb->SetKinematic(false);
        rb->SetConstraints(RigidbodyConstraints::None());
        rb->SetDrag(kFallenDrag);
    }
    StopAllRoutines();
}
