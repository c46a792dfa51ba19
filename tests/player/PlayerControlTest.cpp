#include "enemies/Enemy.h"
#include "enemies/ExplosiveTarget.h"
#include "platform/audio/AudioSource.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerFixture.h"

namespace {

class PlayerControlTest : public PlayerFixture {
  protected:
    int ThrowSounds() const { return player.flow.sound->sfxSource->playsStarted; }
};

TEST_F(PlayerControlTest, TheRootStartsAtTheLevelsStartPosition) {
    EXPECT_EQ(Root().Position(), player.common->playerStartPos);
    EXPECT_EQ(player.lives->currentPlayerRestPosition, player.common->playerStartPos);
    EXPECT_EQ(State(), PLAYER_STATE::IDLE);
}

TEST_F(PlayerControlTest, AReleaseStartsTheFlipAndATapDuringItThrowsOnce) {
    Press();
    EXPECT_EQ(State(), PLAYER_STATE::IDLE) << "a tap at rest does nothing; the release flips";
    Root().SetPosition({1.0f, 2.0f, 3.0f});
    Release();
    Release();  // the same touch seen as the pointer too
    EXPECT_EQ(State(), PLAYER_STATE::FLIPING);
    EXPECT_EQ(player.control->currentRestPos, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(Tweens::IsTweening(Root()), true) << "exactly one jump";

    Step(10);
    Press();
    Press();
    EXPECT_EQ(State(), PLAYER_STATE::SHOOTING);
    EXPECT_EQ(ThrowSounds(), 1);
    EXPECT_EQ(player.flow.sound->sfxSource->LastStarted().clip.get(),
              player.flow.sound->throwKnife.Get());
    EXPECT_FALSE(Tweens::IsTweening(Root())) << "the jump is stopped where it is";
    Release();
    EXPECT_EQ(State(), PLAYER_STATE::SHOOTING) << "a release in flight does nothing";
}

TEST_F(PlayerControlTest, ATouchAlsoReportedAsThePointerFlipsOnceAndThrowsOnceWithOneSound) {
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
    const glm::vec3 start = Root().Position();
    Step(5);
    Step(1, touchAndPointer(TouchPhase::BEGAN, true, false));
    EXPECT_EQ(State(), PLAYER_STATE::SHOOTING);
    EXPECT_EQ(ThrowSounds(), 1);
    EXPECT_FALSE(player.flip->isSlowAiming) << "the hold of the throwing press came too late";
    EXPECT_GT(Root().Position().y, start.y) << "thrown from where the jump had got to";
}

TEST_F(PlayerControlTest, AHoldDuringTheFlipSlowsItAndALaterReleaseKeepsItSpinning) {
    Release();
    Hold();
    EXPECT_TRUE(player.flip->isSlowAiming);
    Release();
    EXPECT_EQ(State(), PLAYER_STATE::FLIPING);
    Hold();  // at rest or in flight, holding does nothing
    player.control->playerState = PLAYER_STATE::IDLE;
    player.flip->isSlowAiming = false;
    Hold();
    EXPECT_FALSE(player.flip->isSlowAiming);
}

TEST_F(PlayerControlTest, AGoalHitClearsTheLevelWithTheBlocksMultiplier) {
    StartLevel();
    PlayerCollider::OnHitGoal.Raise(4);
    EXPECT_EQ(State(), PLAYER_STATE::GOAL);
    EXPECT_EQ(player.flow.game->currentGoalMultiple, 4);
    EXPECT_EQ(player.flow.state->gameState, GAME_STATE::LEVEL_CLEAR);
    Release();
    Press();
    EXPECT_EQ(State(), PLAYER_STATE::GOAL) << "no operation leaves GOAL";
}

TEST_F(PlayerControlTest, BossHitsAndDeathsSwitchTheBossMode) {
    Enemy::OnBossHit.Raise();
    EXPECT_TRUE(player.control->isShootingToBoss);
    Enemy::OnEnemyDead.Raise();
    EXPECT_FALSE(player.control->isShootingToBoss);
}

TEST_F(PlayerControlTest, AMissAndADetonationEachTakeALifeAndTheLastEndsTheGame) {
    StartLevel();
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
    Press();
    GameObject* thrown = player.lives->currentKnife.Get();
    PlayerCollider::OnHitWall_AfterExtraTarget.Raise();
    EXPECT_EQ(player.level->lives, 3);
    EXPECT_EQ(State(), PLAYER_STATE::IDLE);
    EXPECT_NE(player.lives->currentKnife.Get(), thrown);
    EXPECT_EQ(Root().Position(), player.common->playerStartPos);
}

TEST_F(PlayerControlTest, TheExplosiveGameOverIsThereButBoundToNothing) {
    StartLevel();
    player.control->GameOver_ExplosiveDetonated();
    EXPECT_EQ(State(), PLAYER_STATE::FAILED);
    EXPECT_EQ(player.flow.ui->gameOverTitle->text, "EXPLOSIVE DETONATED");
    player.control->ResetState();
    EXPECT_EQ(State(), PLAYER_STATE::IDLE);
}

TEST_F(PlayerControlTest, DisablingRemovesEverySubscriptionOneForOne) {
    player.control->SetEnabled(false);
    Release();
    PlayerCollider::OnHitWall.Raise();
    Enemy::OnBossHit.Raise();
    EXPECT_EQ(State(), PLAYER_STATE::IDLE);
    EXPECT_EQ(player.level->lives, 3);
    EXPECT_FALSE(player.control->isShootingToBoss);
    EXPECT_EQ(Controls::OnTouchEnd.Count(), 0u);
    player.control->SetEnabled(true);
    Release();
    EXPECT_EQ(State(), PLAYER_STATE::FLIPING);
}

}  // namespace
