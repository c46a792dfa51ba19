/*
 * Drives the player's state machine mostly by raising the touch, collision and enemy events
 * directly, then reads back state, lives, sounds and game state. A release at rest starts the
 * flip, a press or hold during the flip slows it to aim, and the next release throws. Hits, misses
 * and detonations then lead back to rest, to the goal or to game over. One test sends whole input
 * frames instead, to cover a touch that is reported as the pointer as well.
 */
#include "enemies/Enemy.h"
#include "enemies/ExplosiveTarget.h"
#include "platform/audio/AudioSource.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerFixture.h"

namespace {

class PlayerControlTest : public PlayerFixture {
  protected:
    // Counts whatever starts on the shared effects source, not just throws, which is why the first
    // throw test also compares the clip.
    int ThrowSounds() const { return player.flow.sound->sfxSource->playsStarted; }
};

TEST_F(PlayerControlTest, TheRootStartsAtTheLevelsStartPosition) {
    EXPECT_EQ(Root().Position(), player.common->playerStartPos);
    EXPECT_EQ(player.lives->currentPlayerRestPosition, player.common->playerStartPos);
    EXPECT_EQ(State(), PLAYER_STATE::IDLE);
}

TEST_F(PlayerControlTest, AReleaseStartsTheFlipAPressAimsAndItsReleaseThrowsOnce) {
    Press();
    EXPECT_EQ(State(), PLAYER_STATE::IDLE) << "a press at rest does nothing; the release flips";
    // Moved off the level's start position so that the rest position checked below can only have
    // been taken at the release.
    Root().SetPosition({1.0f, 2.0f, 3.0f});
    Release();
    Release();  // the same touch seen as the pointer too
    EXPECT_EQ(State(), PLAYER_STATE::FLIPING);
    EXPECT_FALSE(player.flip->isSlowAiming) << "the second report of that release is no throw";
    EXPECT_EQ(player.control->currentRestPos, glm::vec3(1.0f, 2.0f, 3.0f));

    Step(10);
    // Pressed twice because one touch can be reported twice; the second report must neither throw
    // nor undo the aim.
    Press();
    Press();
    EXPECT_EQ(State(), PLAYER_STATE::FLIPING);
    EXPECT_TRUE(player.flip->isSlowAiming);
    EXPECT_FLOAT_EQ(player.flip->currentRotSpeed, player.flip->rotSpeedSlow);
    // Taken after the press, so the three frames that follow show that slow aiming stops the jump
    // itself and not just the spin.
    const glm::vec3 aimedFrom = Root().Position();
    Step(3);
    EXPECT_EQ(Root().Position(), aimedFrom) << "the jump holds while aiming";
    EXPECT_EQ(ThrowSounds(), 0);

    Release();
    Release();
    EXPECT_EQ(State(), PLAYER_STATE::SHOOTING);
    EXPECT_EQ(ThrowSounds(), 1);
    EXPECT_EQ(player.flow.sound->sfxSource->LastStarted().clip.get(),
              player.flow.sound->throwKnife.Get());
    EXPECT_FALSE(Tweens::IsTweening(Root())) << "the jump is stopped where it is";
    Press();
    Release();
    EXPECT_EQ(State(), PLAYER_STATE::SHOOTING) << "touches in flight do nothing";
    EXPECT_EQ(ThrowSounds(), 1);
}

TEST_F(PlayerControlTest, ATouchAlsoReportedAsThePointerFlipsOnceAndThrowsOnceWithOneSound) {
    // Builds one frame in which the same finger appears both as touch 0 and as the pointer, at the
    // same spot. Each press or release therefore reaches the controls by two routes within a
    // single frame.
    auto touchAndPointer = [](TouchPhase phase, bool pressed, bool released) {
        InputState input;
        input.touches.push_back(Touch{0, phase, {360.0f, 640.0f}});
        input.pointerPosition = {360.0f, 640.0f};
        input.pointerPressed = pressed;
        input.pointerDown = pressed;
        input.pointerReleased = released;
        return input;
    };
    Step(1, touchAndPointer(TouchPhase::BEGAN, true, false));
    Step(1, touchAndPointer(TouchPhase::ENDED, false, true));
    EXPECT_EQ(State(), PLAYER_STATE::FLIPING);
    // The rest position recorded when the flip began, used below as the height the throw must have
    // risen above.
    const glm::vec3 start = player.control->currentRestPos;
    Step(5);
    Step(1, touchAndPointer(TouchPhase::BEGAN, true, false));
    EXPECT_EQ(State(), PLAYER_STATE::FLIPING);
    EXPECT_TRUE(player.flip->isSlowAiming);
    Step(1, touchAndPointer(TouchPhase::ENDED, false, true));
    EXPECT_EQ(State(), PLAYER_STATE::SHOOTING);
    EXPECT_EQ(ThrowSounds(), 1);
    EXPECT_GT(Root().Position().y, start.y) << "thrown from where the jump had got to";
}

TEST_F(PlayerControlTest, AHoldingFingerAimsSlowlyUntilItLifts) {
    Release();
    Hold();
    EXPECT_TRUE(player.flip->isSlowAiming);
    Hold();
    EXPECT_EQ(State(), PLAYER_STATE::FLIPING);
    Release();
    EXPECT_EQ(State(), PLAYER_STATE::SHOOTING);
    // At rest a hold does nothing.
    player.lives->ResetPlayer();
    // The reset has brought the player from SHOOTING back to IDLE, so this hold meets a resting
    // blade.
    Hold();
    EXPECT_FALSE(player.flip->isSlowAiming);
    EXPECT_EQ(State(), PLAYER_STATE::IDLE);
}

TEST_F(PlayerControlTest, AGoalHitClearsTheLevelWithTheBlocksMultiplier) {
    StartLevel();
    // The value raised with the event is the block's multiplier, and it must arrive unchanged as
    // currentGoalMultiple.
    PlayerCollider::OnHitGoal.Raise(4);
    EXPECT_EQ(State(), PLAYER_STATE::GOAL);
    EXPECT_EQ(player.flow.game->currentGoalMultiple, 4);
    EXPECT_EQ(player.flow.state->gameState, GAME_STATE::LEVEL_CLEAR);
    Release();
    // With the release before it, this sends release, press, release: enough to flip, aim and
    // throw from rest, yet GOAL must hold.
    TapToThrow();
    EXPECT_EQ(State(), PLAYER_STATE::GOAL) << "no operation leaves GOAL";
}

TEST_F(PlayerControlTest, BossHitsAndDeathsSwitchTheBossMode) {
    Enemy::OnBossHit.Raise();
    EXPECT_TRUE(player.control->isShootingToBoss);
    // The boss mode is ended by the general enemy death event; no separate boss event is raised.
    Enemy::OnEnemyDead.Raise();
    EXPECT_FALSE(player.control->isShootingToBoss);
}

TEST_F(PlayerControlTest, AMissAndADetonationEachTakeALifeAndTheLastEndsTheGame) {
    StartLevel();
    // Two lives let both kinds of miss count: the wall hit takes 2 to 1, the detonation 1 to 0,
    // and only then is the game over.
    player.level->lives = 2;
    PlayerCollider::OnHitWall.Raise();
    EXPECT_EQ(player.level->lives, 1);
    ExplosiveTarget::OnExplosiveDetonated.Raise();
    EXPECT_EQ(player.level->lives, 0);
    EXPECT_EQ(player.flow.state->gameState, GAME_STATE::GAME_OVER);
    EXPECT_EQ(player.flow.ui->gameOverTitle->text, "MISSED TOO MANY")
        << "a detonation is a miss like any other";
}

TEST_F(PlayerControlTest, AMissAfterABrokenTargetRespawnsWithoutALoss) {
    Release();
    Step(5);
    TapToThrow();
    // Kept before the raise, which replaces currentKnife. The pointer is only compared afterwards,
    // never followed, so it does not matter whether the old blade still exists.
    GameObject* thrown = player.lives->currentKnife.Get();
    PlayerCollider::OnHitWall_AfterExtraTarget.Raise();
    EXPECT_EQ(player.level->lives, 3);
    EXPECT_EQ(State(), PLAYER_STATE::IDLE);
    EXPECT_NE(player.lives->currentKnife.Get(), thrown);
    EXPECT_EQ(Root().Position(), player.common->playerStartPos);
}

TEST_F(PlayerControlTest, TheExplosiveGameOverIsThereButBoundToNothing) {
    StartLevel();
    // Called directly, since raising the detonation event ends in the "MISSED TOO MANY" title
    // instead.
    player.control->GameOver_ExplosiveDetonated();
    EXPECT_EQ(State(), PLAYER_STATE::FAILED);
    EXPECT_EQ(player.flow.ui->gameOverTitle->text, "EXPLOSIVE DETONATED");
    player.control->ResetState();
    EXPECT_EQ(State(), PLAYER_STATE::IDLE);
}

TEST_F(PlayerControlTest, DisablingRemovesEverySubscriptionOneForOne) {
    // Each raise below has its own trace if a handler stayed subscribed: a release would start the
    // flip, a wall hit would cost a life and a boss hit would set isShootingToBoss.
    player.control->SetEnabled(false);
    Release();
    PlayerCollider::OnHitWall.Raise();
    Enemy::OnBossHit.Raise();
    EXPECT_EQ(State(), PLAYER_STATE::IDLE);
    EXPECT_EQ(player.level->lives, 3);
    EXPECT_FALSE(player.control->isShootingToBoss);
    EXPECT_EQ(Controls::OnTouchEnd.Count(), 0u);
    // Enabling again must restore the subscriptions, so a single release flips as before.
    player.control->SetEnabled(true);
    Release();
    EXPECT_EQ(State(), PLAYER_STATE::FLIPING);
}

}  // namespace
