/*
 * Drives one throw after another by moving playerState, which decides what a touch does. A release
 * in IDLE hands the root to PlayerFlip, a press slows the spin, and the next release stops it and
 * enters SHOOTING. The contact events then pick a respawn, a lost life or the goal. The state is
 * shared: PlayerFlip reads it each frame and sets IDLE on landing, and PlayerLives sets
 * IDLE_FALLING on a respawn, so a new transition has to fit those checks too.
 */
#include "player/PlayerControl.h"
#include "player/Controls.h"

#include "enemies/EnemiesManager.h"
#include "enemies/Enemy.h"
#include "enemies/ExplosiveTarget.h"
#include "flow/EventManager.h"
#include "flow/GameManager.h"
#include "flow/SoundManager.h"
#include "level/LevelData.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "player/CommonData.h"
#include "player/PlayerCollider.h"
#include "player/PlayerFlip.h"
#include "player/PlayerLives.h"
#include "player/PlayerObjectModel.h"
#include "player/PlayerSetPos.h"
#include "player/PlayerShoot.h"

void PlayerControl::DeclareNeeds(ComponentType& type) {
    type.NeedsSibling<PlayerFlip>("the spin moves the player root: add PlayerFlip to it");
    type.NeedsSibling<PlayerShoot>("the throw moves the player root: add PlayerShoot to it");
    type.NeedsSibling<PlayerSetPos>("the hop moves the player root: add PlayerSetPos to it");
    type.NeedsInstance<Controls>("add the template player/PlayerManagers, which holds Controls");
    type.NeedsInstance<PlayerLives>("add the template player/PlayerManagers");
    type.NeedsInstance<CommonData>("add the template player/PlayerManagers");
    type.NeedsInstance<LevelData>();
    type.NeedsInstance<GameManager>("add the template flow/Managers");
}

void PlayerControl::RegisterMethods(ComponentType& type) {
    type.Method("ResetState", &PlayerControl::ResetState);
}

// These two subscriptions last from Awake to OnDestroy, outside the OnEnable and OnDisable pair,
// so disabling the component doesn't drop them.
void PlayerControl::Awake() {
    RegisterInstance();
    EnemiesManager::OnLastEnemyDead.Subscribe(this, &PlayerControl::AimAtGoal);
    ExplosiveTarget::OnTouched.Subscribe(this, &PlayerControl::ExplosiveTouched);
}

void PlayerControl::OnEnable() {
    Controls::OnSwipe.Subscribe(this, &PlayerControl::DetectedSwipe);
    Controls::OnTouchBegan.Subscribe(this, &PlayerControl::TouchStarted);
    Controls::OnTouchHold.Subscribe(this, &PlayerControl::TouchHold);
    Controls::OnTouchEnd.Subscribe(this, &PlayerControl::TouchEnded);
    // A miss raises either this event or the one below, so it runs Dead or
    // ResetAfterHitExtraTarget and not both.
    PlayerCollider::OnHitWall.Subscribe(this, &PlayerControl::Dead);
    PlayerCollider::OnHitWall_AfterExtraTarget.Subscribe(this,
                                                         &PlayerControl::ResetAfterHitExtraTarget);
    PlayerCollider::OnEnemyHit.Subscribe(this, &PlayerControl::EnemyHit);
    PlayerCollider::OnHitGoal.Subscribe(this, &PlayerControl::Goal);
    Enemy::OnBossHit.Subscribe(this, &PlayerControl::BossHit);
    Enemy::OnEnemyDead.Subscribe(this, &PlayerControl::EnemyDead);
    // A detonation on the resting or spinning blade costs a life like a miss.
    ExplosiveTarget::OnExplosiveDetonated.Subscribe(this, &PlayerControl::Dead);
}

void PlayerControl::Start() {
    if (CommonData::Instance != nullptr) {
        // PlayerLives.Start records the root's position as its first rest position, so this has to
        // run earlier for that to be playerStartPos.
        GetTransform().SetPosition(CommonData::Instance->playerStartPos);
    }
}

void PlayerControl::OnDisable() {
    Controls::OnSwipe.Unsubscribe(this, &PlayerControl::DetectedSwipe);
    Controls::OnTouchBegan.Unsubscribe(this, &PlayerControl::TouchStarted);
    Controls::OnTouchHold.Unsubscribe(this, &PlayerControl::TouchHold);
    Controls::OnTouchEnd.Unsubscribe(this, &PlayerControl::TouchEnded);
    PlayerCollider::OnHitWall.Unsubscribe(this, &PlayerControl::Dead);
    PlayerCollider::OnHitWall_AfterExtraTarget.Unsubscribe(
        this, &PlayerControl::ResetAfterHitExtraTarget);
    PlayerCollider::OnEnemyHit.Unsubscribe(this, &PlayerControl::EnemyHit);
    PlayerCollider::OnHitGoal.Unsubscribe(this, &PlayerControl::Goal);
    Enemy::OnBossHit.Unsubscribe(this, &PlayerControl::BossHit);
    Enemy::OnEnemyDead.Unsubscribe(this, &PlayerControl::EnemyDead);
    ExplosiveTarget::OnExplosiveDetonated.Unsubscribe(this, &PlayerControl::Dead);
}

void PlayerControl::OnDestroy() {
    EnemiesManager::OnLastEnemyDead.Unsubscribe(this, &PlayerControl::AimAtGoal);
    ExplosiveTarget::OnTouched.Unsubscribe(this, &PlayerControl::ExplosiveTouched);
    ClearInstance();
}

void PlayerControl::Fields(FieldVisitor& v) {
    v.Field("playerState", playerState);
    v.Field("currentRestPos", currentRestPos);
    v.Field("isShootingToGoal", isShootingToGoal);
    v.Field("isShootingToBoss", isShootingToBoss);
}

void PlayerControl::DetectedSwipe(SwipeData swipeData) {
    (void)swipeData;
}

void PlayerControl::TouchStarted() {
    if (playerState != PLAYER_STATE::FLIPING) {
        return;
    }
    // The press aims: the spin slows and the jump holds until the finger lifts.
    if (PlayerFlip* flip = PlayerFlip::Require("PlayerControl.TouchStarted")) {
        flip->SlowFlip();
    }
}

void PlayerControl::TouchHold() {
    if (playerState != PLAYER_STATE::FLIPING) {
        return;
    }
    if (PlayerFlip* flip = PlayerFlip::Require("PlayerControl.TouchHold")) {
        // Repeated hold reports are harmless: SlowFlip returns at once when isSlowAiming is
        // already set.
        flip->SlowFlip();
    }
}

void PlayerControl::TouchEnded() {
    PlayerFlip* flip = PlayerFlip::Require("PlayerControl.TouchEnded");
    if (flip == nullptr) {
        return;
    }
    if (playerState == PLAYER_STATE::IDLE) {
        // Read before Flip starts the jump, while the root is still at rest.
        currentRestPos = GetTransform().Position();
        // FLIPING must be set for the spin to run: PlayerFlip.LateUpdate turns the root only in
        // this state, and JumpComplete returns to IDLE only from it.
        playerState = PLAYER_STATE::FLIPING;
        flip->Flip();
    } else if (playerState == PLAYER_STATE::FLIPING && flip->isSlowAiming) {
        // Only the release of a press made during this spin throws: the duplicate report of the
        // release that started the spin finds isSlowAiming still false.
        Throw(*flip);
    }
}

void PlayerControl::Throw(PlayerFlip& flip) {
    playerState = PLAYER_STATE::SHOOTING;
    // Kills the jump but leaves the root's rotation, which is the aim. With the default speeds 10
    // and 1, half a second of free spin and 0.2 s of hold leave rot at 5 + 0.2 = 5.2, negative
    // when the target is on the left.
    flip.StopFlip();
    // currentKnife is empty when a respawn had no template to copy; the state change and the sound
    // still happen.
    if (PlayerLives::Instance != nullptr && PlayerLives::Instance->currentKnife) {
        if (auto* model = PlayerLives::Instance->currentKnife->GetComponent<PlayerObjectModel>()) {
            model->OnThrow();
        }
    }
    if (SoundManager::Instance != nullptr) {
        SoundManager::Instance->PlaySfx(SoundManager::Instance->throwKnife);
    }
}

void PlayerControl::Dead() {
    // playerState is left alone here; PlayerLives.ResetPlayer changes it when LevelData.OnRespawn
    // is raised.
    if (LevelData* level = LevelData::Require("PlayerControl.Dead")) {
        level->Missed_ReduceLife();
    }
}

void PlayerControl::ResetAfterHitExtraTarget() {
    if (PlayerLives* lives = PlayerLives::Require("PlayerControl.ResetAfterHitExtraTarget")) {
        // Calls the respawn directly instead of going through LevelData, which is what spares the
        // life.
        lives->ResetPlayer();
    }
}

void PlayerControl::EnemyHit(bool isHeadShot) {
    (void)isHeadShot;
}

void PlayerControl::Goal(int value) {
    playerState = PLAYER_STATE::GOAL;
    RaiseForManager(OnReachedGoal, "PlayerControl.Goal", "UIManager");
    if (GameManager* game = GameManager::Require("PlayerControl.Goal")) {
        // Stored before LEVEL_CLEAR is raised so that its listeners can read it. The value arrives
        // truncated, so a block worth 2.5 gives 2. Without a GameManager the event is still
        // raised.
        game->currentGoalMultiple = value;
    }
    EventManager::TriggerEvent(EVENT_TYPE::LEVEL_CLEAR);
}

void PlayerControl::BossHit() {
    isShootingToBoss = true;
}

void PlayerControl::EnemyDead() {
    isShootingToBoss = false;
}

void PlayerControl::AimAtGoal() {
    // From here on PlayerFlip jumps with jumpPowerOnGoal (20 instead of 10 by default) and shows
    // the goal prompt at rest.
    isShootingToGoal = true;
}

void PlayerControl::ExplosiveTouched(ExplosiveTarget& explosive, GameObject& other) {
    PlayerObjectModel* model = other.GetComponentInParent<PlayerObjectModel>();
    // Ignores objects that don't belong to a blade, blades already dead, and a blade in flight,
    // whose contacts PlayerCollider resolves by its own rules.
    if (model == nullptr || model->isDead || playerState == PLAYER_STATE::SHOOTING) {
        return;
    }
    // The blade that touched is broken before the detonation, since OnExplosiveDetonated runs Dead
    // and can lead to a respawn.
    model->Fracture();
    explosive.Detonate();
}

void PlayerControl::ResetState() {
    // Changes the state alone: a running jump goes on, and its completion still turns the root
    // upright.
    playerState = PLAYER_STATE::IDLE;
}

void PlayerControl::GameOver_ExplosiveDetonated() {
    playerState = PLAYER_STATE::FAILED;
    // The message comes from GameManager, so without one the state becomes FAILED but GAME_OVER
    // isn't raised.
    if (GameManager* game = GameManager::Require("PlayerControl.GameOver_ExplosiveDetonated")) {
        EventManager::TriggerEvent_String(EVENT_TYPE::GAME_OVER, game->gameOverExplosiveDetonated);
    }
}
