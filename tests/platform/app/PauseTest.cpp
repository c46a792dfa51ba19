// The window loop's pausing and timing: background windows pause, coming back does not jump game
// time, and a long stall is clamped.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/app/FrameClock.h"
#include "platform/app/WindowActivity.h"
#include "platform/core/Time.h"

namespace {

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

SDL_Event AppEvent(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

TEST(WindowActivity, PausesWhileAnyReasonHolds) {
    WindowActivity activity;
    EXPECT_FALSE(activity.IsPaused());
    EXPECT_TRUE(activity.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)));
    EXPECT_TRUE(activity.IsPaused());
    EXPECT_FALSE(activity.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED)));
    // Focus back while still minimised: still paused.
    EXPECT_FALSE(activity.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)));
    EXPECT_TRUE(activity.IsPaused());
    EXPECT_TRUE(activity.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED)));
    EXPECT_FALSE(activity.IsPaused());

    EXPECT_TRUE(activity.Handle(WindowEvent(SDL_WINDOWEVENT_HIDDEN)));
    EXPECT_TRUE(activity.Handle(WindowEvent(SDL_WINDOWEVENT_SHOWN)));
    EXPECT_TRUE(activity.Handle(AppEvent(SDL_APP_DIDENTERBACKGROUND)));
    EXPECT_TRUE(activity.IsPaused());
    EXPECT_TRUE(activity.Handle(AppEvent(SDL_APP_DIDENTERFOREGROUND)));
    EXPECT_FALSE(activity.Handle(WindowEvent(SDL_WINDOWEVENT_MOVED)));
    EXPECT_FALSE(activity.IsPaused());
}

TEST(WindowActivity, ScriptedRunsIgnoreFocusButNotMinimising) {
    WindowActivity activity;
    activity.SetPausesOnFocusLoss(false);
    EXPECT_FALSE(activity.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)));
    EXPECT_FALSE(activity.IsPaused());
    EXPECT_TRUE(activity.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED)));
    EXPECT_TRUE(activity.IsPaused());
}

TEST(FrameClock, ResumingDoesNotCountThePause) {
    FrameClock clock;
    clock.Start(100.0);
    EXPECT_FLOAT_EQ(clock.NextFrame(100.016), 0.016f);
    // Paused at 100.016 for half a minute; play resumes at 130.
    clock.Resume(130.0);
    EXPECT_NEAR(clock.NextFrame(130.017), 0.017f, 1e-5f);
    // A clock that steps backwards (a suspended machine) never gives a negative frame.
    EXPECT_EQ(clock.NextFrame(120.0), 0.0f);
}

TEST(FrameClock, LongStallIsClampedIntoGameTime) {
    Time::Reset();
    FrameClock clock;
    clock.Start(10.0);
    Time::BeginFrame(clock.NextFrame(15.0));  // the machine stalled for five seconds
    EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::kMaxFrameTime);
    Time::Reset();
}

}  // namespace
