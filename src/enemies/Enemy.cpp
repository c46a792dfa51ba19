/*
 * Takes one enemy from its entry to its death. SetUp puts it at the start point and sets it
 * running; Update walks it to the target and calls Arrive, which plays a taunt and starts the
 * jumper, carried explosives or thrower found on the object. Hit counts shotsToKill down: a boss
 * that survives raises OnBossHit, and the hit that uses up the count raises OnEnemyDead and calls
 * Die, which hands the body to the ragdoll. EnemiesManager calls SetUp and paces the level by
 * those two events, while isMoving and isDead decide what Update still does.
 */
#include "enemies/Enemy.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "enemies/AnimationType.h"
#include "enemies/EnemyExplosiveSpawner.h"
#include "enemies/EnemyExtraTargets.h"
#include "enemies/EnemyJumper.h"
#include "enemies/EnemyScaler.h"
#include "enemies/ExplosiveTarget.h"
#include "flow/GameStateManager.h"
#include "level/LevelData.h"
#include "platform/anim/AnimatedRagdoll.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"

namespace {
constexpr float kArrivalDistance = 0.1f;
// The death push: 2 % of JumpBoost per unit of the impact, the upward part at 40 % of that.
constexpr float kImpactScale = 0.02f;
constexpr float kImpactUpShare = 0.4f;
constexpr float kImpactSeconds = 0.15f;
constexpr float kTorqueSeconds = 0.125f;
constexpr float kRagdollTransition = 0.2f;
constexpr float kRagdollFadeSeconds = 1.0f;

LevelData::EnemyTemplateInfo ReadEnemyTemplate(const GameObject& root) {
    const Enemy* enemy = root.GetComponent<Enemy>();
    if (enemy == nullptr) {
        return {};
    }
    // A template that takes two or more shots is told apart even with isBoss off, because SetUp
    // turns such an enemy into a boss as it comes in. A root without an Enemy gives the default
    // value above.
    return {true, !enemy->isBoss && enemy->shotsToKill <= 1};
}

// The level's content check, a folder below, tells its enemy templates apart through this.
[[maybe_unused]] const bool kLevelReadsEnemyTemplates = [] {
    // The lambda runs as this constant is initialised, which sets the function pointer without
    // anyone having to call for it. The constant's own value is of no use, hence maybe_unused.
    LevelData::readEnemyTemplate = &ReadEnemyTemplate;
    return true;
}();
}  // namespace

void Enemy::OnEnable() {
    OnStruck.Subscribe(this, &Enemy::Hit);
}

void Enemy::OnDisable() {
    OnStruck.Unsubscribe(this, &Enemy::Hit);
}

void Enemy::Start() {
    for (const Ref<GameObject>& attachment : attachments) {
        if (attachment) {
            attachment->SetActive(true);
        }
    }
}

void Enemy::Fields(FieldVisitor& v) {
    v.Field("offsetY", offsetY);
    v.Field("attachments", attachments);
    v.Field("speed", speed);
    // The lower end can be picked and the upper end cannot, so the upper may go one higher: 21 and
    // 24 choose among TAUNT1, TAUNT2 and TAUNT3.
    v.Field("minIndexTaunt", minIndexTaunt, FieldRange{0, kAnimationTypeCount - 1});
    v.Field("maxIndexTaunt", maxIndexTaunt, FieldRange{0, kAnimationTypeCount});
    v.Field("bodyRenderer", bodyRenderer);
    v.Field("shotsToKill", shotsToKill, FieldRange{1, 10000});
    v.Field("JumpBoost", JumpBoost);
    v.Field("JumpImpactRightDir", JumpImpactRightDir);
    v.Field("JumpImpactLeftDir", JumpImpactLeftDir);
    v.Field("JumpHelpTorque", JumpHelpTorque);
    v.Field("isBoss", isBoss);
    v.Field("bossName", bossName);
    v.Field("animationController", animationController);
    v.Field("startPos", startPos);
    v.Field("targetPos", targetPos);
    v.Field("isMoving", isMoving);
    v.Field("posY", posY);
    v.Field("isDead", isDead);
}

void Enemy::SetUp(Ref<Transform> sPos, Ref<Transform> tPos, const glm::vec3& rot) {
    // Needing more than one shot makes a boss: shotsToKill 3 sets isBoss and announces 3 as the
    // full count. This comes before the colour is chosen, since that choice reads isBoss.
    if (shotsToKill > 1) {
        isBoss = true;
        OnBossArrived.Raise(shotsToKill);
    }
    if (LevelData* level = LevelData::Instance) {
        SetBodyColor(isBoss ? level->bossColor : level->GetRandomEnemyColor());
    }
    animationController =
        GetGameObject().GetComponentInChildren<CharacterAnimationController>(true);
    startPos = sPos;
    targetPos = tPos;
    Transform& transform = GetTransform();
    if (startPos) {
        transform.SetPosition(startPos->Position());
    }
    isMoving = true;
    if (animationController) {
        animationController->PlayAnim(ANIMATION_TYPE::RUN, 1.0f);
    }
    transform.SetLocalEulerAngles(rot);
    // Worked out after the move to the start point: a start at height 2 with offsetY 0.5 gives
    // 2.5. An enemy without an EnemyJumper keeps this height for the whole walk, whatever the
    // height of its target.
    posY = transform.Position().y + offsetY;
}

void Enemy::SetBodyColor(const Color& color) {
    if (!bodyRenderer) {
        return;
    }
    // Read before the body is coloured, so that the other parts are compared with the material the
    // body had until then. Parts that share it take the same colour, and the rest keep their own.
    const Material* bodyMaterial = bodyRenderer->SharedMaterial();
    bodyRenderer->SetColor("_Color", color);
    if (bodyMaterial == nullptr) {
        return;
    }
    GetGameObject().VisitComponentsInChildren<MeshRenderer>(true, [&](MeshRenderer* part) {
        if (part != bodyRenderer.Get() && part->SharedMaterial() == bodyMaterial) {
            part->SetColor("_Color", color);
        }
        return true;
    });
}

void Enemy::Update(float dt) {
    // A dead enemy is left to its ragdoll; the lines below would go on walking it and pulling it
    // back to posY.
    if (isDead) {
        return;
    }
    Transform& transform = GetTransform();
    // A jumper changes its own height, so it is neither held at posY nor measured against it.
    const bool holdsHeight = GetComponent<EnemyJumper>() == nullptr;
    if (isMoving && targetPos) {
        // An enemy held above its point (offsetY) walks to the spot over the point: measured to
        // the point itself it could never come within the arrival distance, and would run on the
        // spot for ever without taunting or starting its variants.
        glm::vec3 goal = targetPos->Position();
        if (holdsHeight) {
            goal.y = posY;
        }
        const glm::vec3 here = transform.Position();
        const glm::vec3 toGoal = goal - here;
        const float remaining = glm::length(toGoal);
        const float step = speed * dt;
        // At speed 3 and dt 0.02 the step is 0.06: from 1 unit away the enemy moves 0.06, from
        // 0.05 away it lands on the goal instead of passing it. Taking the goal when remaining is
        // within the step also avoids dividing by zero on the spot.
        const glm::vec3 moved = remaining <= step ? goal : here + toGoal / remaining * step;
        transform.SetPosition(moved);
        if (glm::distance(moved, goal) < kArrivalDistance) {
            // Stand on the point itself: on these small steps a tenth of a unit short is half
            // a body off the line the blade flies along.
            transform.SetPosition(goal);
            Arrive();
        }
    }
    // This also runs after the arrival, so a taunting enemy stays at its height too.
    if (holdsHeight) {
        glm::vec3 held = transform.Position();
        held.y = posY;
        transform.SetPosition(held);
    }
}

void Enemy::Arrive() {
    if (EnemyJumper* jumper = GetComponent<EnemyJumper>()) {
        jumper->StartJump();
    }
    // Ends the walk, so that Update does not call Arrive again in the next frame.
    isMoving = false;
    PlayTauntAnim();
    if (EnemyExtraTargets* carried = GetComponent<EnemyExtraTargets>()) {
        for (const Ref<ExplosiveTarget>& explosive : carried->explosiveTargets) {
            if (explosive) {
                explosive->StartMove();
            }
        }
    }
    if (EnemyExplosiveSpawner* spawner = GetComponent<EnemyExplosiveSpawner>()) {
        // Carried explosives start in any game state, but throwing starts only if the game is
        // active at the moment of arrival.
        if (GameStateManager::Instance != nullptr &&
            GameStateManager::Instance->gameState == GAME_STATE::GAME_ACTIVE) {
            spawner->StartSpawn();
        }
    }
}

void Enemy::PlayTauntAnim() {
    if (!animationController) {
        return;
    }
    const int taunt = Random::Range(minIndexTaunt, maxIndexTaunt);
    animationController->PlayAnim(static_cast<ANIMATION_TYPE>(taunt), 1.0f);
}

void Enemy::Hit(bool isHeadshot) {
    // Without this, another hit on a fallen enemy would raise OnEnemyDead again and move the level
    // on by one enemy too many.
    if (isDead) {
        return;
    }
    const int damage = isHeadshot ? 2 : 1;
    shotsToKill -= damage;
    // A headshot takes two, so the count can pass zero: with one shot left it ends at -1. A boss
    // with 3 is left with 2 after a body hit, and a headshot then brings it to 0.
    if (shotsToKill <= 0) {
        if (isBoss) {
            ShowBossDamage(damage);
        }
        // Raised before Die, so listeners run while isDead is still false and the ragdoll has not
        // been freed.
        OnEnemyDead.Raise();
        Die();
        return;
    }
    if (isBoss) {
        ShowBossDamage(damage);
        if (EnemyScaler* scaler = GetComponent<EnemyScaler>()) {
            scaler->Hit();
        }
        OnBossHit.Raise();
    }
}

void Enemy::ShowBossDamage(int damage) {
    OnBossDamaged.Raise(damage);
}

void Enemy::Die() {
    isDead = true;
    if (EnemyExplosiveSpawner* spawner = GetComponent<EnemyExplosiveSpawner>()) {
        spawner->Dead();
    }
    // Without a LevelData the push to the right is used.
    const bool left = LevelData::Instance != nullptr &&
                      LevelData::Instance->targetStairDirection == STAIR_DIR::LEFT;
    const glm::vec3 local = left ? JumpImpactLeftDir : JumpImpactRightDir;
    // A direction scaled by the enemy's scale and turned by its rotation, without its position.
    const glm::vec3 impact =
        glm::vec3(GetTransform().LocalToWorldMatrix() * glm::vec4(local, 0.0f));
    if (AnimatedRagdoll* ragdoll = GetGameObject().GetComponentInChildren<AnimatedRagdoll>(true)) {
        // The ragdoll is freed first, and the velocity, impact and torque that follow then act on
        // the loose body.
        ragdoll->FreeRagdoll(1.0f, kRagdollTransition);
        ragdoll->FadeBlend(1.0f, kRagdollFadeSeconds, 0.0f);
        ragdoll->SetVelocity(impact);
        // With JumpBoost 50 the push is 0.02 * 50 = 1, so an impact of (2, 5, 0) is applied as (2,
        // 2, 0): the upward part is cut to 40 %, the sideways parts are not.
        const float push = kImpactScale * JumpBoost;
        ragdoll->ApplyImpact({impact.x * push, impact.y * kImpactUpShare * push, impact.z * push},
                             kImpactSeconds, ForceMode::IMPULSE);
        ragdoll->ApplyTorque(JumpHelpTorque, kTorqueSeconds, true, ForceMode::IMPULSE);
    }
    if (BoxCollider* box = GetComponent<BoxCollider>()) {
        // Just the collider goes, not the enemy object, whose ragdoll is still falling.
        GetScene().Destroy(box);
    }
    if (animationController) {
        animationController->SetEnabled(false);
    }
    // With the player off as well, no clip goes on posing a body that now belongs to the ragdoll.
    if (AnimationPlayer* player = GetGameObject().GetComponentInChildren<AnimationPlayer>(true)) {
        player->SetEnabled(false);
    }
    if (EnemyExtraTargets* carried = GetComponent<EnemyExtraTargets>()) {
        carried->Dead();
    }
}
