#include "enemies/TargetBody.h"

#include "enemies/ExplosiveTarget.h"
#include "enemies/ExtraTarget.h"
#include "level/LevelData.h"
#include "platform/anim/MeshFracture.h"
#include "platform/core/GameObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"

namespace {
constexpr float kHeldDrag = 10.0f;
constexpr float kFallenDrag = 5.0f;

// The switched-off collider and body AddHeldBodiesAhead gave `object`, switched on; null when
// it has none.
Rigidbody* SwitchOnBodyAhead(GameObject& object) {
    auto* collider = object.GetComponent<MeshCollider>();
    auto* body = object.GetComponent<Rigidbody>();
    if (collider == nullptr || body == nullptr || collider->Enabled() || body->Enabled()) {
        return nullptr;
    }
    collider->SetEnabled(true);
    body->SetEnabled(true);
    return body;
}

void AddSwitchedOff(GameObject& object) {
    // An active object may have started already, and a component added to it would join the
    // world at once.
    if (object.ActiveInHierarchy() || object.GetComponent<Rigidbody>() != nullptr) {
        return;
    }
    auto* collider = object.AddComponent<MeshCollider>();
    collider->SetEnabled(false);
    collider->SetConvex(true);
    object.AddComponent<Rigidbody>()->SetEnabled(false);
}

}  // namespace

Rigidbody* target_body::AddHeldBody(GameObject& object, const RigidbodyConstraints& frozen) {
    Rigidbody* body = SwitchOnBodyAhead(object);
    if (body == nullptr) {
        object.AddComponent<MeshCollider>()->SetConvex(true);
        body = object.AddComponent<Rigidbody>();
    }
    body->SetKinematic(true);
    // Held, it follows its carrier's animation as the bones do: placed at each pose, not swept
    // (a sweep of a round hull through the carrier's own bones as it falls dead costs a third of
    // a millisecond; a thrown blade sweeps itself onto the target).
    body->SetCollisionDetection(CollisionDetectionMode::DISCRETE);
    body->SetConstraints(frozen);
    body->SetDrag(kHeldDrag);
    return body;
}

void target_body::AddHeldBodiesAhead(GameObject& tree) {
    for (ExtraTarget* target : tree.GetComponentsInChildren<ExtraTarget>(true)) {
        AddSwitchedOff(target->GetGameObject());
    }
    for (ExplosiveTarget* target : tree.GetComponentsInChildren<ExplosiveTarget>(true)) {
        AddSwitchedOff(target->GetGameObject());
        target->KeepRoomForPieces();
    }
}

void target_body::MoveUnderLevel(Transform& object) {
    if (LevelData::Instance != nullptr) {
        object.SetParent(&LevelData::Instance->GetTransform(), true);
    }
}

void target_body::Drop(Component& target, Rigidbody* body) {
    MoveUnderLevel(target.GetTransform());
    if (body != nullptr) {
        body->SetKinematic(false);
        body->SetConstraints(RigidbodyConstraints::None());
        body->SetDrag(kFallenDrag);
    }
    target.StopAllRoutines();
}

void target_body::PrepareShapes(const GameObject& tree) {
    // The held body's collider takes the object's shown mesh (AddHeldBody).
    auto prepareHeld = [](const GameObject& object) {
        if (const auto* renderer = object.GetComponent<MeshRenderer>()) {
            PhysicsWorld::PrepareConvexMesh(renderer->mesh.ptr);
        }
    };
    for (const ExtraTarget* target : tree.GetComponentsInChildren<ExtraTarget>(true)) {
        prepareHeld(target->GetGameObject());
    }
    for (const ExplosiveTarget* target : tree.GetComponentsInChildren<ExplosiveTarget>(true)) {
        prepareHeld(target->GetGameObject());
    }
    MeshFracture::PrepareShapes(tree);
}
