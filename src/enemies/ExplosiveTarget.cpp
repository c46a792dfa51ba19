/*
 * Takes an explosive through growth, travel and one of several ends. Start holds the body and
 * grows it; the end of the growth calls StartMove, which detaches it, asks for a target and starts
 * the travel tween, while Update spins it and watches for arrival. Travel ends by arrival, by
 * Detonate on a touch, or by a fracture that lists the pieces for WaitAndExplode to clear away.
 * The static OnExplosiveHit links all enabled explosives, so one break loosens the others, and
 * isFallen shuts off the fracture path once the holder has died.
 */
#include "enemies/ExplosiveTarget.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "enemies/EnemyEffects.h"
#include "enemies/TargetBody.h"
#include "flow/GameManager.h"
#include "level/LevelData.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/tween/Tweens.h"

namespace {
constexpr float kArrivalDistance = 0.2f;
constexpr float kExplodeDelaySeconds = 2.0f;
constexpr float kLooseSeconds = 3.0f;
// The shrink must end before the removal: at 0.8 of 1 second a piece is already tiny when it
// disappears.
constexpr float kPieceLifeSeconds = 1.0f;
constexpr float kPieceShrinkSeconds = 0.8f;
constexpr float kPieceShrinkScale = 0.01f;

// `node` and everything under it, in the order a walk from the top meets them.
void CollectTree(Transform& node, std::vector<Ref<Transform>>& into) {
    // A parent is listed before its children, so the pieces' root lands at index 0, which
    // WaitAndExplode relies on.
    into.emplace_back(&node);
    for (Transform* child : node.Children()) {
        CollectTree(*child, into);
    }
}
}  // namespace

void ExplosiveTarget::RegisterMethods(ComponentType& type) {
    // The name must match the string that AfterFractureCompleted gives to Invoke.
    type.Method("WaitAndExplode", &ExplosiveTarget::WaitAndExplode);
}

void ExplosiveTarget::OnKept() {
    KeepRoomForPieces();
}

void ExplosiveTarget::KeepRoomForPieces() {
    // A break lists the pieces' root and each piece; a break into more pieces than were made
    // ahead lists them all, and the list grows then.
    const MeshFracture* fracture = GetComponent<MeshFracture>();
    // Takes the larger of the two counts, and the extra 1 below is for the root: 20 pieces, when
    // that is the larger, reserve 21 places. Without a MeshFracture only the root's place is
    // reserved.
    const int pieces =
        fracture != nullptr ? std::max(fracture->numberOfPieces, MeshFracture::kReadyPieces) : 0;
    fracturedPieces.reserve(1 + static_cast<size_t>(pieces));
}

void ExplosiveTarget::OnEnable() {
    OnExplosiveHit.Subscribe(this, &ExplosiveTarget::AfterTargetHit);
}

void ExplosiveTarget::OnDisable() {
    OnExplosiveHit.Unsubscribe(this, &ExplosiveTarget::AfterTargetHit);
}

void ExplosiveTarget::Start() {
    RigidbodyConstraints frozen;
    frozen.freezePositionX = true;
    frozen.freezePositionZ = true;
    rb = target_body::AddHeldBody(GetGameObject(), frozen);

    Transform& transform = GetTransform();
    // The three axes share one duration, so a single completion is enough; putting it on each axis
    // would start the travel three times.
    Tweens::ScaleX(transform, finalScale.x, scaleDuration).OnComplete([this] { StartMove(); });
    Tweens::ScaleY(transform, finalScale.y, scaleDuration);
    Tweens::ScaleZ(transform, finalScale.z, scaleDuration);
}

void ExplosiveTarget::StartMove() {
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        body->SetKinematic(false);
        body->SetUseGravity(true);
    }
    Transform& transform = GetTransform();
    // Detached before the travel starts, so that a holder that moves or is thrown no longer
    // carries the explosive along.
    transform.SetParent(nullptr, true);
    transform.SetEulerAngles(localRot);
    // The listener writes the answer into target by reference, so this must come before the tweens
    // below read it.
    OnAimAtPlayer.Raise(target);
    switch (tWEEN_TYPE) {
        case TWEEN_TYPE::THROW:
            Tweens::Jump(transform, target, throwPower, 1, moveX_TweeenDuration, false)
                .OnComplete([this] { TweenDone(); });
            break;
        case TWEEN_TYPE::ROLL:
            Tweens::MoveX(transform, target.x, moveX_TweeenDuration, false).OnComplete([this] {
                TweenDone();
            });
            break;
    }
    // Opens the spin and the arrival check in Update, which would otherwise compare against a
    // target not yet answered.
    isMoving = true;
}

void ExplosiveTarget::TweenDone() {}

void ExplosiveTarget::Update(float dt) {
    if (!isMoving) {
        return;
    }
    // The spin turns towards the player's side of the staircase.
    const bool left = LevelData::Instance != nullptr &&
                      LevelData::Instance->targetStairDirection == STAIR_DIR::LEFT;
    const float s = left ? 1.0f : -1.0f;
    // Scaling by dt makes rot degrees per second: 50 around y turns 1 degree in a frame of 0.02
    // seconds.
    GetTransform().Rotate(rot * dt * s);
    // The distance covers all three axes, so a ROLL, whose tween moves x alone, arrives only if y
    // and z are close to the target too. Arrival raises no event, unlike Detonate, which is why it
    // costs the player nothing.
    if (glm::distance(GetTransform().Position(), target) < kArrivalDistance) {
        GetGameObject().SetActive(false);
        if (GameManager::Instance != nullptr) {
            enemy_effects::Spawn(GetScene(), GameManager::Instance->prefabExplosionFX,
                                 GetTransform().Position());
        }
        if (Collider* collider = GetComponent<Collider>()) {
            collider->SetEnabled(false);
        }
    }
}

void ExplosiveTarget::OnCollisionEnter(const Collision& collision) {
    // A listener may call Detonate from inside this event, which deactivates the object, so
    // nothing should be added after it that expects a live explosive.
    OnTouched.Raise(*this, *collision.gameObject);
}

void ExplosiveTarget::Detonate() {
    if (GameManager::Instance != nullptr) {
        enemy_effects::Spawn(GetScene(), GameManager::Instance->prefabExplosionFX,
                             GetTransform().Position());
    }
    OnExplosiveDetonated.Raise();
    GetGameObject().SetActive(false);
    if (Collider* collider = GetComponent<Collider>()) {
        GetScene().Destroy(collider);
    }
}

void ExplosiveTarget::Fields(FieldVisitor& v) {
    v.Field("throwPower", throwPower);
    v.Field("tWEEN_TYPE", tWEEN_TYPE);
    v.Field("localRot", localRot);
    v.Field("moveX_TweeenDuration", moveX_TweeenDuration);
    v.Field("rot", rot);
    v.Field("finalScale", finalScale);
    v.Field("scaleDuration", scaleDuration);
    v.Field("vfxColor", vfxColor);
    v.Field("coinEarnValue", coinEarnValue);
    v.Field("target", target);
    v.Field("rb", rb);
    v.Field("isFallen", isFallen);
    v.Field("isMoving", isMoving);
    v.Field("fracturedPieces", fracturedPieces);
}

// Places no effect and raises no event, so an explosive removed with its spawner counts neither as
// hit nor as detonated.
void ExplosiveTarget::ExplodeEarly() {
    GetGameObject().SetActive(false);
    Tweens::Kill(GetTransform());
}

void ExplosiveTarget::AfterFractureCompleted(const FractureCompletion& e) {
    if (isFallen) {
        return;
    }
    // Clearing keeps the vector's capacity, so the room reserved by KeepRoomForPieces still serves
    // the new list.
    fracturedPieces.clear();
    if (e.piecesRoot != nullptr) {
        target_body::MoveUnderLevel(e.piecesRoot->GetTransform());
        CollectTree(e.piecesRoot->GetTransform(), fracturedPieces);
    }
    Invoke("WaitAndExplode", kExplodeDelaySeconds);
    // Stops the growth or travel still running on the broken explosive; the pieces have their own
    // transforms and are not affected.
    Tweens::Kill(GetTransform());
    OnExplosiveHit.Raise();
}

void ExplosiveTarget::WaitAndExplode() {
    // Starts at 1 to pass over the root: a root with 3 pieces uses indices 1 to 3. An empty list,
    // left by a fracture without a piecesRoot, skips the loop.
    for (size_t i = 1; i < fracturedPieces.size(); ++i) {
        Transform* piece = fracturedPieces[i].Get();
        if (piece == nullptr) {
            continue;
        }
        if (GameManager::Instance != nullptr) {
            enemy_effects::Spawn(GetScene(), GameManager::Instance->prefabSmokeFX,
                                 piece->Position());
        }
        GetScene().Destroy(&piece->GetGameObject(), kPieceLifeSeconds);
        Tweens::Scale(*piece, kPieceShrinkScale, kPieceShrinkSeconds);
    }
}

void ExplosiveTarget::AfterTargetHit() {
    // Start fills rb, so the check covers a break elsewhere that comes before this explosive has
    // its body.
    if (rb) {
        rb->SetKinematic(false);
    }
    StartRoutine(kLooseSeconds, [this] { WaitAndEnableKinematic(); });
}

// Kept as the loosening's end; whether a hit explosive should regain its hold is left open, so
// it stays loose.
void ExplosiveTarget::WaitAndEnableKinematic() {}

void ExplosiveTarget::EnemyParentDead() {
    // Set first, so that a fracture completing from now on returns early and raises no
    // OnExplosiveHit.
    isFallen = true;
    // Its tweens and a scheduled WaitAndExplode go on.
    target_body::Drop(*this, rb.Get());
}
