#include "player/PlayerControl.h"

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
#include "player/PlayerSetPos.h"
#include "player/PlayerShoot.h"
#include "ui/UIManager.h"

void PlayerControl::RegisterMethods(ComponentType& type) {
    type.Method("ResetState", &PlayerControl::ResetState);
}

void PlayerControl::Awake() {
    RegisterInstance();
}

void PlayerControl::OnEnable() {
    Controls::OnSwipe.Subscribe(this, &PlayerControl::DetectedSwipe);
    Controls::OnTouchBegan.Subscribe(this, &PlayerControl::TouchStarted);
    Controls::OnTouchHold.Subscribe(this, &PlayerControl::TouchHold);
    Controls::OnTouchEnd.Subscribe(this, &PlayerControl::TouchEnded);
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
    ClearInstance();
}

void PlayerControl::Fields(FieldVisitor& v) {
    v.Field("playerState", playerState);
    v.Field("currentRestPos", currentRestPos);
    v.Field("isShootingToGoal", isShootingToGoal);
    v.Field("isShootingToBoss", isShootingToBoss);
}

void PlayerControl::CheckContent(std::vector<std::string>& problems) const {
    if (GetComponent<PlayerFlip>() == nullptr) {
        problems.push_back("no PlayerFlip on the player root (the spin moves this object)");
    }
    if (GetComponent<PlayerShoot>() == nullptr) {
        problems.push_back("no PlayerShoot on the player root (the throw moves this object)");
    }
    if (GetComponent<PlayerSetPos>() == nullptr) {
        problems.push_back("no PlayerSetPos on the player root (the hop moves this object)");
    }
}

void PlayerControl::DetectedSwipe(SwipeData swipeData) {
    (void)swipeData;
}

void PlayerControl::TouchStarted() {
    if (playerState != PLAYER_STATE::FLIPING) {
        return;
    }
    // The press aims: the spin slows and the jump holds until the finger lifts.
    PlayerFlip::Instance->SlowFlip();
}

void PlayerControl::TouchHold() {
    if (playerState != PLAYER_STATE::FLIPING) {
        return;
    }
    PlayerFlip::Instance->SlowFlip();
}

void PlayerControl::TouchEnded() {
    if (playerState == PLAYER_STATE::IDLE) {
        currentRestPos = GetTransform().Position();
        playerState = PLAYER_STATE::FLIPING;
        PlayerFlip::Instance->Flip();
    } else if (playerState == PLAYER_STATE::FLIPING && PlayerFlip::Instance->isSlowAiming) {
        // Only the release of a press made during this spin throws: the duplicate report of the
        // release that started the spin finds isSlowAiming still false.
        Throw();
    }
}

void PlayerControl::Throw() {
    playerState = PLAYER_STATE::SHOOTING;
    PlayerFlip::Instance->StopFlip();
    if (SoundManager::Instance != nullptr) {
        SoundManager::Instance->PlaySfx(SoundManager::Instance->throwKnife);
    }
}

void PlayerControl::Dead() {
    if (LevelData::Instance != nullptr) {
        LevelData::Instance->Missed_ReduceLife();
    }
}

void PlayerControl::ResetAfterHitExtraTarget() {
    PlayerLives::Instance->ResetPlayer();
}

void PlayerControl::EnemyHit(bool isHeadShot) {
    (void)isHeadShot;
}

void PlayerControl::Goal(int value) {
    playerState = PLAYER_STATE::GOAL;
    UIManager::Instance->HideTutorial();
    GameManager::Instance->currentGoalMultiple = value;
    EventManager::TriggerEvent(EVENT_TYPE::LEVEL_CLEAR);
}

void PlayerControl::BossHit() {
    isShootingToBoss = true;
}

void PlayerControl::EnemyDead() {
    isShootingToBoss = false;
}

void PlayerControl::ResetState() {
    playerState = PLAYER_STATE::IDLE;
}

void PlayerControl::GameOver_ExplosiveDetonated() {
    playerState = PLAYER_STATE::FAILED;
    EventManager::TriggerEvent_String(EVENT_TYPE::GAME_OVER,
                                      GameManager::Instance->gameOverExplosiveDetonated);
}
