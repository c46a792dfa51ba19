#pragma once
// A bomb that grows into view, then rolls or is thrown towards the player's rest position. It
// detonates on the resting or spinning blade (a life lost), breaks with smoke when the thrown
// blade hits it first, and blows up harmlessly when it reaches the rest position untouched.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/anim/MeshFracture.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/EnumInfo.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"

class GameObject;
class Transform;

class ExplosiveTarget : public Component, public FractureListener {
    STAIRBLADE_COMPONENT(ExplosiveTarget)
  public:
    // ROLL tweens x alone (gravity does the rest); THROW is a jump arc to the target.
    STAIRBLADE_NESTED_ENUM(TWEEN_TYPE, ROLL = 0, THROW = 1)

    // The fracture of a broken explosive completed while its holder was alive.
    static inline Event<> OnExplosiveHit;
    // An explosive touched the player object while it was not being thrown.
    static inline Event<> OnExplosiveDetonated;
    // For the player, above this folder. An explosive sets off: where should it go? PlayerLives
    // answers with the rest position; with no answer the target stays as it is.
    static inline Event<glm::vec3&> OnAimAtPlayer;
    // An explosive touched `other`; PlayerControl detonates it when that is the blade at rest.
    static inline Event<ExplosiveTarget&, GameObject&> OnTouched;

    static void RegisterMethods(ComponentType& type);

    // A copy kept in a pool makes room for its break's pieces (KeepRoomForPieces).
    void OnKept() override;
    void OnEnable() override;
    void Start() override;
    void Update(float dt) override;
    void OnDisable() override;
    void OnCollisionEnter(const Collision& collision) override;
    void Fields(FieldVisitor& visitor) override;

    // Starts travelling towards the player's rest position of this moment (after the growth, or
    // when the holding enemy reaches its step).
    void StartMove();
    // Sets it off on the blade it touched: explosion, OnExplosiveDetonated, gone.
    void Detonate();
    // Completion of the travel tween; nothing to do.
    void TweenDone();
    // Its spawner's enemy died: hide it and stop its tweens.
    void ExplodeEarly();
    // The mesh fracture's completion (bound in the template): pieces under the level's object,
    // smoke and shrink 2 seconds later, OnExplosiveHit; nothing once fallen.
    void AfterFractureCompleted(const FractureCompletion& e) override;
    // Scheduled by name 2 seconds after the fracture: smoke on each piece, shrink, remove.
    void WaitAndExplode();
    // Makes room in fracturedPieces for the pieces of its break and their root, so that the
    // break lists them without allocating: called as the level is built.
    void KeepRoomForPieces();
    // Another explosive broke: this one loses its kinematic hold.
    void AfterTargetHit();
    // The holding enemy died: detach under the level's object and fall freely.
    void EnemyParentDead();

    float throwPower = 1.0f;
    TWEEN_TYPE tWEEN_TYPE = TWEEN_TYPE::ROLL;
    glm::vec3 localRot{0.0f};
    float moveX_TweeenDuration = 10.0f;
    glm::vec3 rot{0.0f, 50.0f, 0.0f};
    glm::vec3 finalScale{1.0f};
    float scaleDuration = 1.0f;
    Color vfxColor{0.0f, 0.0f, 0.0f, 1.0f};
    int coinEarnValue = 2;
    glm::vec3 target{0.0f};
    Ref<Rigidbody> rb;
    bool isFallen = false;
    bool isMoving = false;
    std::vector<Ref<Transform>> fracturedPieces;

  private:
    void WaitAndEnableKinematic();
};
