#pragma once
// Decides what a throw struck, from the tag of the object the blade touched (stair, ground,
// enemy body or head, extra or explosive target, goal block; the boundary trigger): immediate
// feedback, the outcome on the blade, and one of five static events for the rest of the game.
// Contacts count only while SHOOTING. The solid contacts of one physics step are resolved
// together, in the order the blade met them along its flight, before the flight moves on.
#include <cstddef>
#include <string>
#include <vector>

#include "enemies/Enemy.h"
#include "platform/core/Callback.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

#include <glm/vec3.hpp>

class GameObject;
class PlayerObjectModel;
class Rigidbody;

class PlayerCollider : public Component {
    STAIRBLADE_COMPONENT(PlayerCollider)
  public:
    static void DeclareNeeds(ComponentType& type);
    using HitWall = Callback<>;
    using HitWall_AfterExtraTarget = Callback<>;
    using EnemyHitRagdoll = Callback<bool>;
    using EnemyHit = Callback<bool>;
    using HitGoal = Callback<int>;

    // A stair, the ground or the boundary, with no extra target broken in this throw.
    static inline Event<> OnHitWall;
    // The same after an extra or explosive target was broken in this throw.
    static inline Event<> OnHitWall_AfterExtraTarget;
    // An enemy's body (false) or head (true) was struck; raised first. The enemies' own event.
    static inline Event<bool>& OnEnemyHitRagdoll = Enemy::OnStruck;
    // The same contact; raised second.
    static inline Event<bool> OnEnemyHit;
    // A goal block was struck; its multiplier truncated towards zero.
    static inline Event<int> OnHitGoal;
    // For the UI, above this folder. A hit's floating score: the amount, the world point, the
    // text's final scale and what precedes the amount (UIScoreTextSpawner.SpawnText).
    static inline Event<int, const glm::vec3&, float, const std::string&> OnScorePopup;
    // The centre popup's text ("HEADSHOT!", a cheer; TextUI.TweenText).
    static inline Event<const std::string&> OnTextPopup;

    void Awake() override;
    // Every blade the level holds after its first frame (the kept ones too) has room for a step's
    // contacts before its first throw.
    void AfterFirstFrame() override;
    // Resolves what the last physics step reported, if PlayerShoot has not already.
    void Update(float dt) override;
    // Notes a solid contact; it is resolved with the others of its step (ResolveContacts).
    void OnCollisionEnter(const Collision& collision) override;
    // The boundary rule, at once.
    void OnTriggerEnter(Collider& other) override;
    // Applies the contact rules (wall, body, head, extra target, explosive, goal block) to the
    // contacts noted since the last call, nearest first along the throw, so a head met before
    // the chest in one step is a headshot. PlayerShoot calls it before each flight step.
    void ResolveContacts();

  private:
    struct PendingContact {
        Ref<GameObject> other;
        Ref<Rigidbody> body;
        glm::vec3 point{0.0f};
        glm::vec3 centre{0.0f};  // of the collider met
        float reach = 0.0f;      // of that collider from its centre, in the plane of the throw
        float offCentre = 0.0f;  // distance of the centre from the throw's line, over reach
    };

    PlayerObjectModel* Model() const;
    // The rules for one contact.
    void Resolve(PlayerObjectModel& model, GameObject& other, Rigidbody* body);
    // Rule 1 and the boundary rule's event: the miss, free after a broken extra target.
    void WallHit(PlayerObjectModel& model);
    void RaiseMiss(const PlayerObjectModel& model);
    // Rules 2 and 3: effect, score, coins, the headshot popup, the blade's flag, both events.
    void EnemyStruck(PlayerObjectModel& model, GameObject& part, Rigidbody* body, bool isHeadshot);
    // What rules 4 and 5 share: the coloured effect at the target, its score and a cheer.
    void TargetBroken(GameObject& target, const Color& vfxColor, int coinEarnValue,
                      const std::vector<std::string>& texts);
    // Rule 6.
    void GoalHit(PlayerObjectModel& model, GameObject& block);
    // Room for the contacts of a busy step, so that noting them grows no list.
    void KeepContactRoom();

    static constexpr size_t kContactRoom = 8;
    std::vector<PendingContact> pending_;
};
