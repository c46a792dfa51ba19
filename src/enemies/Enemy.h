#pragma once
// The root component of every enemy: it walks from its spawn point to its standing point on the
// top step, taunts there, and takes the player's hits. An ordinary enemy dies from any hit; a boss
// (more than one shot to kill) loses one shot per body hit and two per head hit. A dying enemy is
// thrown off its step as a ragdoll. Variant components beside it (EnemyScaler, EnemyJumper,
// EnemyExtraTargets, EnemyExplosiveSpawner) are called at fixed moments.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "enemies/CharacterAnimationController.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"

class GameObject;
class Transform;

class Enemy : public Component {
    STAIRBLADE_COMPONENT(Enemy)
  public:
    // A hit brought an enemy's shotsToKill to 0 or below (raised before the enemy is marked dead).
    static inline Event<> OnEnemyDead;
    // SetUp of a boss (shotsToKill > 1), with its shotsToKill.
    static inline Event<int> OnBossArrived;
    // A boss took a hit and is still alive.
    static inline Event<> OnBossHit;
    // The thrown blade struck an enemy's body (false) or head (true). Raised by the player's
    // contact rules as PlayerCollider::OnEnemyHitRagdoll; declared here, in the folder below
    // theirs, for the enemies to listen to.
    static inline Event<bool> OnStruck;
    // A boss lost `damage` shots (the boss bar listens).
    static inline Event<int> OnBossDamaged;

    void OnEnable() override;
    void Start() override;
    void Update(float dt) override;
    void OnDisable() override;
    void Fields(FieldVisitor& visitor) override;

    // Places the freshly made enemy at `sPos`, faces it by the Euler degrees `rot` and sends it
    // running to `tPos`; a boss announces itself here. Call once, right after instantiating.
    void SetUp(Ref<Transform> sPos, Ref<Transform> tPos, const glm::vec3& rot);
    // Plays a random taunt clip from [minIndexTaunt, maxIndexTaunt).
    void PlayTauntAnim();
    // One hit of the player's throw (two shots for a headshot); dead enemies ignore it.
    void Hit(bool isHeadshot);

    float offsetY = 0.0f;
    std::vector<Ref<GameObject>> attachments;
    float speed = 1.0f;
    int minIndexTaunt = 19;
    int maxIndexTaunt = 24;
    // The body whose colour is set; every renderer of the enemy that shares its material (the
    // low-poly body is made of rigid parts) takes the same colour.
    Ref<MeshRenderer> bodyRenderer;
    int shotsToKill = 1;
    float JumpBoost = 200.0f;
    glm::vec3 JumpImpactRightDir{5.0f, 10.0f, 1.0f};
    glm::vec3 JumpImpactLeftDir{-5.0f, 10.0f, 1.0f};
    glm::vec3 JumpHelpTorque{0.0f};
    bool isBoss = false;
    std::string bossName;
    Ref<CharacterAnimationController> animationController;
    Ref<Transform> startPos;
    Ref<Transform> targetPos;
    bool isMoving = false;
    float posY = 0.0f;
    bool isDead = false;

  private:
    void Arrive();
    void Die();
    void SetBodyColor(const Color& color);
    void ShowBossDamage(int damage);
};
