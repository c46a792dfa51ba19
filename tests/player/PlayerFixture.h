#pragma once
// The player's unit tests: a headless scene holding the flow, the level data and the whole
// player (PlayerScene), stepped at 1/60 s, with helpers that touch the screen as a player does
// and that count the player's static events.
#include <vector>

#include <gtest/gtest.h>

#include "GameModules.h"
#include "platform/app/PlatformModule.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/PlayerScene.h"
#include "support/SceneFixture.h"

// Counts the outcome events of PlayerCollider while it is alive.
struct OutcomeLog {
    int hitWall = 0;
    int afterExtraTarget = 0;
    std::vector<bool> ragdollHits;
    std::vector<bool> enemyHits;
    std::vector<int> goals;

    void HitWall() { ++hitWall; }
    void AfterExtraTarget() { ++afterExtraTarget; }
    void RagdollHit(bool headshot) { ragdollHits.push_back(headshot); }
    void EnemyHit(bool headshot) { enemyHits.push_back(headshot); }
    void Goal(int value) { goals.push_back(value); }

    void Listen() {
        PlayerCollider::OnHitWall.Subscribe(this, &OutcomeLog::HitWall);
        PlayerCollider::OnHitWall_AfterExtraTarget.Subscribe(this, &OutcomeLog::AfterExtraTarget);
        PlayerCollider::OnEnemyHitRagdoll.Subscribe(this, &OutcomeLog::RagdollHit);
        PlayerCollider::OnEnemyHit.Subscribe(this, &OutcomeLog::EnemyHit);
        PlayerCollider::OnHitGoal.Subscribe(this, &OutcomeLog::Goal);
    }
    void Stop() {
        PlayerCollider::OnHitWall.Unsubscribe(this, &OutcomeLog::HitWall);
        PlayerCollider::OnHitWall_AfterExtraTarget.Unsubscribe(this, &OutcomeLog::AfterExtraTarget);
        PlayerCollider::OnEnemyHitRagdoll.Unsubscribe(this, &OutcomeLog::RagdollHit);
        PlayerCollider::OnEnemyHit.Unsubscribe(this, &OutcomeLog::EnemyHit);
        PlayerCollider::OnHitGoal.Unsubscribe(this, &OutcomeLog::Goal);
    }
};

class PlayerFixture : public SceneFixture {
  protected:
    static void SetUpTestSuite() {
        RegisterPlatformComponents();
        RegisterGameComponents();
    }
    void SetUp() override {
        SceneFixture::SetUp();
        player.Build(*scene);
        outcomes.Listen();
        Step();
    }
    void TearDown() override {
        outcomes.Stop();
        SceneFixture::TearDown();
    }

    // A touch that begins and, a frame later, ends (the pointer is left alone).
    void Tap() {
        InputState began;
        began.touches.push_back(Touch{0, TouchPhase::BEGAN, {360.0f, 640.0f}});
        Step(1, began);
        InputState ended;
        ended.touches.push_back(Touch{0, TouchPhase::ENDED, {360.0f, 640.0f}});
        Step(1, ended);
    }
    // The touch report alone, outside the frame (what the state machine sees).
    static void Release() { Controls::OnTouchEnd.Raise(); }
    static void Press() { Controls::OnTouchBegan.Raise(); }
    static void Hold() { Controls::OnTouchHold.Raise(); }
    // A tap during the spin: the press slows it, the release throws.
    static void TapToThrow() {
        Press();
        Release();
    }

    PLAYER_STATE State() const { return player.control->playerState; }
    Transform& Root() const { return player.root->GetTransform(); }
    // Starts the level (the HUD and the blade's per-frame orientation run from here on).
    void StartLevel() { player.flow.ui->OnTapStart(); }
    // Puts the blade in flight at the angle `rot` (degrees about world z) from where it rests.
    void ThrowAt(float rot) {
        Release();
        player.flip->rot = rot;
        Root().SetEulerAngles({0.0f, 0.0f, rot});
        TapToThrow();
    }

    PlayerScene player;
    OutcomeLog outcomes;
};
