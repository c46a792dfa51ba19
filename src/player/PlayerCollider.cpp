#include "player/PlayerCollider.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "enemies/ExplosiveTarget.h"
#include "enemies/ExtraTarget.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "level/GoalMultipleBlock.h"
#include "level/LevelData.h"
#include "platform/anim/AnimatedRagdoll.h"
#include "platform/anim/MeshFracture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/StableSort.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "player/PlayerControl.h"
#include "player/PlayerObjectModel.h"

namespace {
constexpr float kScoreTextScale = 2.0f;

// How far a collider reaches from its centre in the plane of the throw (x, y): the radius of
// its shape's bounding circle there, in world units.
float ReachInThrowPlane(const Collider& collider) {
    const ColliderShape shape = collider.Shape();
    const glm::vec3 scale = glm::abs(collider.GetTransform().LossyScale());
    const float planeScale = std::max(scale.x, scale.y);
    switch (shape.kind) {
        case ColliderShape::Kind::SPHERE:
            return shape.radius * std::max(planeScale, scale.z);
        case ColliderShape::Kind::CAPSULE:
            return std::max(shape.radius, 0.5f * shape.height) * planeScale;
        case ColliderShape::Kind::BOX:
            return 0.5f * glm::length(glm::vec2(shape.size.x * scale.x, shape.size.y * scale.y));
        default:
            if (shape.mesh) {
                const glm::vec3 extent =
                    (shape.mesh->BoundsMax() - shape.mesh->BoundsMin()) * scale;
                return 0.5f * glm::length(glm::vec2(extent.x, extent.y));
            }
            return 0.0f;
    }
}
constexpr const char* kScorePrefix = "$";
constexpr const char* kHeadshotText = "HEADSHOT!";

bool IsShooting() {
    return PlayerControl::Instance != nullptr &&
           PlayerControl::Instance->playerState == PLAYER_STATE::SHOOTING;
}

void FloatingScore(int score, const glm::vec3& pos) {
    PlayerCollider::OnScorePopup.Raise(score, pos, kScoreTextScale, kScorePrefix);
}

void Popup(const std::string& text) {
    PlayerCollider::OnTextPopup.Raise(text);
}

// One of the cheers, picked at random; an empty list (not a valid scene) shows nothing.
void RandomPopup(const std::vector<std::string>& texts) {
    if (!texts.empty()) {
        Popup(texts[static_cast<size_t>(Random::Range(0, static_cast<int>(texts.size())))]);
    }
}

// Breaks a struck target into 3 or 4 pieces.
void Break(GameObject& target) {
    if (MeshFracture* fracture = target.GetComponent<MeshFracture>()) {
        fracture->numberOfPieces = Random::Range(3, 5);
        fracture->FractureNow();
    }
}
}  // namespace

void PlayerCollider::DeclareNeeds(ComponentType& type) {
    type.NeedsSibling<PlayerObjectModel>("contacts are recorded on the blade's PlayerObjectModel");
}

PlayerObjectModel* PlayerCollider::Model() const {
    return GetComponent<PlayerObjectModel>();
}

void PlayerCollider::Awake() {
    KeepContactRoom();
}

void PlayerCollider::AfterFirstFrame() {
    KeepContactRoom();
}

void PlayerCollider::KeepContactRoom() {
    pending_.reserve(kContactRoom);
}

void PlayerCollider::Update(float dt) {
    (void)dt;
    ResolveContacts();
}

void PlayerCollider::OnCollisionEnter(const Collision& collision) {
    const Collider* other = collision.collider;
    const glm::vec3 centre = other != nullptr
                                 ? other->GetTransform().TransformPoint(other->Center())
                                 : collision.gameObject->GetTransform().Position();
    const float reach = other != nullptr ? ReachInThrowPlane(*other) : 0.0f;
    pending_.push_back({collision.gameObject, collision.rigidbody, collision.point, centre, reach});
}

void PlayerCollider::ResolveContacts() {
    if (pending_.empty()) {
        return;
    }
    // A fast blade can pass several things in one step, reported in no particular order: the
    // one nearest the start of the step along the throw is the one it met first.
    const glm::vec3 along = PlayerControl::Instance != nullptr
                                ? PlayerControl::Instance->GetTransform().TransformDirection(
                                      glm::vec3(0.0f, -1.0f, 0.0f))
                                : glm::vec3(0.0f, -1.0f, 0.0f);
    // Things met at the same place in one step (the blade sweeps into the neck: head and chest
    // touched at one point) count in the order of how centrally the line of the throw passes
    // through them, measured against each one's size: the part the player aimed at comes first.
    constexpr float kSamePlace = 0.005f;
    const glm::vec3 from = PlayerControl::Instance != nullptr
                               ? PlayerControl::Instance->GetTransform().Position()
                               : GetTransform().Position();
    for (PendingContact& contact : pending_) {
        const glm::vec3 offset = contact.centre - from;
        const float offLine = glm::length(offset - glm::dot(offset, along) * along);
        contact.offCentre = offLine / std::max(contact.reach, 1e-3f);
    }
    StableSortInPlace(pending_.begin(), pending_.end(),
                      [&](const PendingContact& a, const PendingContact& b) {
                          // Whole steps of kSamePlace keep the order strict and transitive.
                          const float da = std::floor(glm::dot(a.point, along) / kSamePlace);
                          const float db = std::floor(glm::dot(b.point, along) / kSamePlace);
                          if (da != db) {
                              return da < db;
                          }
                          return a.offCentre < b.offCentre;
                      });
    for (size_t i = 0; i < pending_.size(); ++i) {
        PlayerObjectModel* model = Model();
        GameObject* other = pending_[i].other.Get();
        if (model != nullptr && other != nullptr) {
            Resolve(*model, *other, pending_[i].body.Get());
        }
    }
    pending_.clear();
}

void PlayerCollider::Resolve(PlayerObjectModel& model, GameObject& other, Rigidbody* body) {
    if (model.isDead || model.isResettingPosAfterHitEnemy) {
        return;
    }
    // Every rule pays, scores or reads the level's values.
    if (!IsShooting() || GameManager::Require("PlayerCollider.OnCollisionEnter") == nullptr ||
        LevelData::Require("PlayerCollider.OnCollisionEnter") == nullptr) {
        return;
    }
    if (other.CompareTag("Stair") || other.CompareTag("Ground")) {
        WallHit(model);
    } else if (other.CompareTag("Enemy")) {
        EnemyStruck(model, other, body, false);
    } else if (other.CompareTag("EnemyHead")) {
        EnemyStruck(model, other, body, true);
    } else if (other.CompareTag("ExtraTarget")) {
        if (const auto* target = other.GetComponent<ExtraTarget>()) {
            TargetBroken(other, target->vfxColor, target->coinEarnValue,
                         GameManager::Instance->fruitCutTextStrings);
        }
        model.isDead = true;
        model.hasHitExtraTarget = true;
        Break(other);
    } else if (other.CompareTag("ExplosiveTarget")) {
        if (const auto* target = other.GetComponent<ExplosiveTarget>()) {
            TargetBroken(other, target->vfxColor, target->coinEarnValue,
                         GameManager::Instance->explosiceCutTextStrings);
        }
        // Only the flag: the blade flies on and resolves its next contact, a miss now free.
        model.hasHitExtraTarget = true;
        Break(other);
    } else if (other.CompareTag("GoalBlock")) {
        GoalHit(model, other);
    }
}

void PlayerCollider::OnTriggerEnter(Collider& other) {
    if (!other.GetGameObject().CompareTag("Boundary") || !IsShooting()) {
        return;
    }
    PlayerObjectModel* model = Model();
    if (model == nullptr) {
        return;
    }
    // Whatever the blade's flags: a blade that broke an extra target ends its throw here.
    model->isDead = true;
    RaiseMiss(*model);
    GetScene().Destroy(&GetGameObject());
}

void PlayerCollider::WallHit(PlayerObjectModel& model) {
    model.HitWall();
    RaiseMiss(model);
}

void PlayerCollider::RaiseMiss(const PlayerObjectModel& model) {
    if (model.hasHitExtraTarget) {
        OnHitWall_AfterExtraTarget.Raise();
    } else {
        OnHitWall.Raise();
    }
}

void PlayerCollider::EnemyStruck(PlayerObjectModel& model, GameObject& part, Rigidbody* body,
                                 bool isHeadshot) {
    const glm::vec3 pos = GetTransform().Position();
    if (GameManager::Instance->prefabHitFX) {
        GetScene().Instantiate(*GameManager::Instance->prefabHitFX->Root(), pos,
                               glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    const int value = isHeadshot ? LevelData::Instance->enemyHeadshotHitValue
                                 : LevelData::Instance->enemyHitValue;
    FloatingScore(value, pos);
    GameManager::Instance->AddCoin(value);
    if (isHeadshot) {
        Popup(kHeadshotText);
    }
    AnimatedRagdoll* ragdoll =
        part.GetTransform().Root().GetGameObject().GetComponent<AnimatedRagdoll>();
    model.HitEnemy(body, ragdoll);
    OnEnemyHitRagdoll.Raise(isHeadshot);
    OnEnemyHit.Raise(isHeadshot);
}

void PlayerCollider::TargetBroken(GameObject& target, const Color& vfxColor, int coinEarnValue,
                                  const std::vector<std::string>& texts) {
    if (GameManager::Instance->prefabFruitFX) {
        GameObject* fx = GetScene().Instantiate(*GameManager::Instance->prefabFruitFX->Root());
        if (auto* particles = fx->GetComponent<ParticleSystem>()) {
            particles->startColor = vfxColor;
        }
        fx->GetTransform().SetPosition(target.GetTransform().Position());
    }
    FloatingScore(coinEarnValue, GetTransform().Position());
    RandomPopup(texts);
}

void PlayerCollider::GoalHit(PlayerObjectModel& model, GameObject& block) {
    model.HitGoal();
    GoalMultipleBlock* goal = block.GetComponentInParent<GoalMultipleBlock>();
    int multiple = 0;
    if (goal != nullptr) {
        goal->OnGoal();
        // Truncated towards zero: a block of 2.9 pays 2.
        multiple = static_cast<int>(goal->multipleValue);
    }
    OnHitGoal.Raise(multiple);
    if (SoundManager::Instance != nullptr) {
        SoundManager::Instance->PlaySfx(SoundManager::Instance->hitMultiple);
    }
}
