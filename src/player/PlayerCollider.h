#pragma once
// Decides what a throw struck, from the tag of the object the blade touched (stair, ground,
// enemy body or head, extra or explosive target, goal block; the boundary trigger): immediate
// feedback, the outcome on the blade, and one of five static events for the rest of the game.
// Contacts count only while SHOOTING.
#include <string>
#include <vector>

#include "platform/core/Callback.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class GameObject;
class PlayerObjectModel;

class PlayerCollider : public Component {
    STAIRBLADE_COMPONENT(PlayerCollider)
  public:
    // What it relies on, for scene loading and --check.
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
    // An enemy's body (false) or head (true) was struck; raised first.
    static inline Event<bool> OnEnemyHitRagdoll;
    // The same contact; raised second.
    static inline Event<bool> OnEnemyHit;
    // A goal block was struck; its multiplier truncated towards zero.
    static inline Event<int> OnHitGoal;

    // The contact rules, in order (wall, body, head, extra target, explosive, goal block).
    void OnCollisionEnter(const Collision& collision) override;
    // The boundary rule.
    void OnTriggerEnter(Collider& other) override;

  private:
    PlayerObjectModel* Model() const;
    // Rule 1 and the boundary rule's event: the miss, free after a broken extra target.
    void WallHit(PlayerObjectModel& model);
    void RaiseMiss(const PlayerObjectModel& model);
    // Rules 2 and 3: effect, score, coins, the headshot popup, the blade's flag, both events.
    void EnemyStruck(PlayerObjectModel& model, const Collision& collision, bool isHeadshot);
    // What rules 4 and 5 share: the coloured effect at the target, its score and a cheer.
    void TargetBroken(GameObject& target, const Color& vfxColor, int coinEarnValue,
                      const std::vector<std::string>& texts);
    // Rule 6.
    void GoalHit(PlayerObjectModel& model, GameObject& block);
};
