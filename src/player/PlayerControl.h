#pragma once
// The player's state machine: turns the touch reports into the three actions (a release starts
// the jump-and-spin, a tap during it throws, a hold slows it) and reacts to the outcome of a
// throw (a miss costs a life, a goal hit clears the level, boss hits switch the boss mode).
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/EnumInfo.h"
#include "platform/core/Event.h"
#include "platform/core/Singleton.h"
#include "player/Controls.h"

// The stored numbers are part of scene data; keep them as they are.
STAIRBLADE_ENUM(PLAYER_STATE, IDLE = 0, FLIPING = 1, SHOOTING = 2, HIT_WALL = 3, HIT_ENEMY = 4,
                GOAL = 5, IDLE_FALLING = 6, FAILED = 7)
STAIRBLADE_ENUM(SWIPE_STATE, NONE = 0, LEFT = 1, RIGHT = 2)

class PlayerFlip;

class PlayerControl : public Component, public Singleton<PlayerControl> {
    STAIRBLADE_COMPONENT(PlayerControl)
  public:
    static void DeclareNeeds(ComponentType& type);
    using ChangeSwipeState = Callback<SWIPE_STATE>;
    // Declared for scene bindings; nothing in the game raises it.
    static inline Event<SWIPE_STATE> OnChangeSwipeState;

    static void RegisterMethods(ComponentType& type);

    void Awake() override;
    // Subscribes every handler below to its event.
    void OnEnable() override;
    // Places the root at CommonData.playerStartPos.
    void Start() override;
    // Removes every subscription made in OnEnable, one for one.
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;

    // Controls.OnSwipe: swipes have no gameplay effect.
    void DetectedSwipe(SwipeData swipeData);
    // Controls.OnTouchBegan: only while FLIPING, slows the spin and holds the jump (the aim).
    void TouchStarted();
    // Controls.OnTouchHold: only while FLIPING, slows the spin (as the press did).
    void TouchHold();
    // Controls.OnTouchEnd: while IDLE, records currentRestPos and starts a flip; while FLIPING
    // after a press slowed the spin, throws (SHOOTING, the flip stopped, the throw sound).
    void TouchEnded();
    // A wall, ground or boundary hit, or a detonation: LevelData takes a life.
    void Dead();
    // A miss after an extra or explosive target was broken: respawn without losing a life.
    void ResetAfterHitExtraTarget();
    // PlayerCollider.OnEnemyHit: nothing to do here (the enemy and the spawner react).
    void EnemyHit(bool isHeadShot);
    // A goal block was hit: GOAL, tutorial hidden, multiplier stored, LEVEL_CLEAR raised.
    void Goal(int value);
    // Enemy.OnBossHit: a boss survives a hit.
    void BossHit();
    // Enemy.OnEnemyDead: the boss fight (if any) is over.
    void EnemyDead();
    // Back to IDLE; for scene bindings only.
    void ResetState();
    // Ends the game as lost to a detonation (FAILED, GAME_OVER "EXPLOSIVE DETONATED"). No event
    // is bound to it: a detonation costs a life through Dead like a miss.
    void GameOver_ExplosiveDetonated();

    PLAYER_STATE playerState = PLAYER_STATE::IDLE;
    glm::vec3 currentRestPos{0.0f};
    bool isShootingToGoal = false;
    bool isShootingToBoss = false;

  private:
    // The throw: SHOOTING, the flip stopped where it is, the throw sound.
    void Throw(PlayerFlip& flip);
};
