/*
 * Pauses and resumes the game by button methods, by loss of focus and by the Back and P commands,
 * and checks the pause flag, the panel and the time scale. The flag, time scale and commands are
 * reached statically, not through the scene, so what one test leaves behind could reach the next.
 * Most tests call OnTapStart first, since focus loss and the keys pause only during play.
 */
#include "platform/core/AppCommands.h"
#include "platform/core/AppFocus.h"
#include "platform/tween/Tweens.h"
#include "support/FlowScene.h"
#include "support/SceneFixture.h"
#include "ui/UIPause.h"

namespace {

class UIPauseTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        flow.Build(*scene);
        GameObject* panel = Make("PausePanel");
        panel->SetActive(false);
        pause = Make("Pause")->AddComponent<UIPause>();
        // The panel is hidden and handed over before the first Step, so the component already has
        // it when stepping begins.
        pause->panelPause = panel;
        Step();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        // The time scale is static and outlives the scene. A test that stops while paused would
        // otherwise leave it at 0 and freeze the next one.
        Time::SetTimeScale(1.0f);
    }
    FlowScene flow;
    UIPause* pause = nullptr;
};

TEST_F(UIPauseTest, PausingHoldsTweensAndRoutinesWhereTheyAre) {
    flow.ui->OnTapStart();
    GameObject* mover = Make("Mover");
    // Tween and routine both last 1 second. They get 0.5 before the pause and 0.5 after it, so
    // both finish exactly at the end if the pause adds nothing.
    Tweens::MoveX(mover->GetTransform(), 10.0f, 1.0f).SetEase(Ease::LINEAR);
    bool waited = false;
    pause->StartRoutine(1.0f, [&waited] { waited = true; });
    StepSeconds(0.5f);
    pause->OnTapPause();
    EXPECT_TRUE(pause->panelPause->ActiveSelf());
    const float x = mover->GetTransform().Position().x;
    // Far longer than the 0.5 seconds left, so anything still running would finish here and show
    // up.
    StepSeconds(5.0f);
    EXPECT_FLOAT_EQ(mover->GetTransform().Position().x, x);
    EXPECT_FALSE(waited);

    pause->OnTapResume();
    EXPECT_FALSE(pause->panelPause->ActiveSelf());
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(mover->GetTransform().Position().x, 10.0f);
    EXPECT_TRUE(waited);
}

TEST_F(UIPauseTest, LosingFocusDuringPlayPausesUntilThePlayerResumes) {
    AppFocus::Notify(false);
    EXPECT_FALSE(UIPause::IsGamePaused()) << "nothing to pause on the title screen";
    flow.ui->OnTapStart();
    // No step follows, so the pause must take effect within the notification itself.
    AppFocus::Notify(false);
    EXPECT_TRUE(UIPause::IsGamePaused());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
    AppFocus::Notify(true);
    EXPECT_TRUE(UIPause::IsGamePaused()) << "coming back shows the pause screen";
    pause->OnTapResume();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(UIPauseTest, LeavingTheSceneWhilePausedGivesTimeBack) {
    flow.ui->OnTapStart();
    pause->OnTapPause();
    // Destroying the scene must restore the time scale without OnTapResume. The check comes before
    // TearDown, whose own reset would hide a scale left at 0.
    scene.reset();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(UIPause::IsGamePaused());
}

// Esc (Back) pauses a running level and resumes a paused one; on the title screen it is not taken,
// so the program quits there, and on the game-over screen it does nothing. P does the same as
// Back during play and nothing elsewhere.
TEST_F(UIPauseTest, BackAndPPauseAndResumeAndTheTitleLeavesBackToTheProgram) {
    // Each call raises a new command, so an earlier answer cannot carry over; the result tells
    // whether a listener took it.
    const auto back = [] {
        BackCommand command;
        AppCommands::back.Raise(command);
        return command.taken;
    };
    EXPECT_FALSE(back()) << "title screen";
    AppCommands::pauseKey.Raise();
    EXPECT_FALSE(UIPause::IsGamePaused());
    flow.ui->OnTapStart();
    EXPECT_TRUE(back());
    EXPECT_TRUE(UIPause::IsGamePaused());
    EXPECT_TRUE(pause->panelPause->ActiveSelf());
    EXPECT_TRUE(back());
    EXPECT_FALSE(UIPause::IsGamePaused());
    AppCommands::pauseKey.Raise();
    EXPECT_TRUE(UIPause::IsGamePaused());
    AppCommands::pauseKey.Raise();
    EXPECT_FALSE(UIPause::IsGamePaused());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);

    // Game over: Back neither pauses nor quits.
    flow.state->gameState = GAME_STATE::GAME_OVER;
    // Being taken is what keeps the program from quitting, so the command must be taken even
    // though nothing is paused.
    EXPECT_TRUE(back());
    EXPECT_FALSE(UIPause::IsGamePaused());

    // Gone with its scene: nothing listens any more.
    scene.reset();
    EXPECT_FALSE(back());
}

TEST_F(UIPauseTest, QuitAsksTheProgramToEnd) {
    // Reading the request also clears it. This first read drops one left by an earlier test, so
    // the next can only come from OnTapQuit.
    AppCommands::TakeQuitRequest();
    pause->OnTapQuit();
    EXPECT_TRUE(AppCommands::TakeQuitRequest());
    EXPECT_FALSE(AppCommands::TakeQuitRequest()) << "asked once, answered once";
}

}  // namespace
