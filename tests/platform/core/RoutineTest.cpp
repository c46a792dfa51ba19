/*
 * Runs delayed callbacks and invokes by method name on small components, and steps the scene frame
 * by frame to see when they fire. The components only count their calls, so a test schedules,
 * steps and then compares counters. Waits are turned into frame counts: two seconds are over on
 * the 120th step, not the 119th.
 */
#include <vector>

#include "support/AllocationCount.h"
#include "support/SceneFixture.h"

namespace {

class Timer : public Component {
    STAIRBLADE_COMPONENT(Timer)
  public:
    int fired = 0;
    int invoked = 0;
    void Ring() { ++invoked; }
    static void RegisterMethods(ComponentType& type) { type.Method("Ring", &Timer::Ring); }
};

// Rings in play, twice at once after a hit; keeps the room for that after the first frame.
class Bell : public Component {
    STAIRBLADE_COMPONENT(Bell)
  public:
    int rung = 0;
    void Ring() { ++rung; }
    void Hit() {
        // Both calls wait at the same time, which is why room for 2 is kept. Each adds one to
        // `rung`, so one hit ends at 2 once 0.5 seconds have passed.
        StartRoutine(0.5f, [this] { ++rung; });
        Invoke("Ring", 0.25f);
    }
    void AfterFirstFrame() override { KeepRoutineRoom(2); }
    static void RegisterMethods(ComponentType& type) { type.Method("Ring", &Bell::Ring); }
};

using RoutineTest = SceneFixture;

TEST_F(RoutineTest, RoutineFiresAfterItsWaitInWholeFrames) {
    auto* timer = Make("T")->AddComponent<Timer>();
    Step();
    timer->StartRoutine(2.0f, [timer] { ++timer->fired; });
    Step(119);
    EXPECT_EQ(timer->fired, 0);
    Step();
    EXPECT_EQ(timer->fired, 1);
    Step(200);
    EXPECT_EQ(timer->fired, 1);
}

TEST_F(RoutineTest, StoppedRoutinesAndInvokesNeverRun) {
    auto* timer = Make("T")->AddComponent<Timer>();
    RoutineHandle handle = timer->StartRoutine(0.1f, [timer] { ++timer->fired; });
    // Adding 10 instead of 1 shows which callback ran: 10 means just this one, 11 would mean the
    // stopped one ran too.
    timer->StartRoutine(0.1f, [timer] { timer->fired += 10; });
    timer->Invoke("Ring", 0.1f);
    timer->StopRoutine(handle);
    // StopRoutine also empties the handle passed to it.
    EXPECT_FALSE(handle);
    EXPECT_TRUE(timer->IsInvoking("Ring"));
    timer->CancelInvoke("Ring");
    Step(20);
    EXPECT_EQ(timer->fired, 10);
    EXPECT_EQ(timer->invoked, 0);
}

TEST_F(RoutineTest, InvokeCallsTheMethodByName) {
    auto* timer = Make("T")->AddComponent<Timer>();
    timer->Invoke("Ring", 0.5f);
    Step(31);
    EXPECT_EQ(timer->invoked, 1);
}

TEST_F(RoutineTest, InvokeOfAnUnknownMethodLogsAndSchedulesNothing) {
    Log::SetEcho(false);
    auto* timer = Make("T")->AddComponent<Timer>();
    timer->Invoke("Nope", 0.1f);
    Log::SetEcho(true);
    EXPECT_TRUE(LogHas("Timer has no method \"Nope\""));
    EXPECT_FALSE(timer->IsInvoking("Nope"));
}

TEST_F(RoutineTest, RoutinesDieWithTheirComponentAndOnDeactivation) {
    auto* destroyed = Make("A")->AddComponent<Timer>();
    auto* hidden = Make("B")->AddComponent<Timer>();
    // The count lives in the test, not in the timers, because one of them is destroyed before it
    // is read.
    int fired = 0;
    destroyed->StartRoutine(0.1f, [&] { ++fired; });
    hidden->StartRoutine(0.1f, [&] { ++fired; });
    scene->Destroy(&destroyed->GetGameObject());
    hidden->GetGameObject().SetActive(false);
    Step(30);
    EXPECT_EQ(fired, 0);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesRoutines) {
    auto* timer = Make("T")->AddComponent<Timer>();
    timer->StartRoutine(0.1f, [timer] { ++timer->fired; });
    Time::SetTimeScale(0.0f);
    Step(100);
    EXPECT_EQ(timer->fired, 0);
    Time::SetTimeScale(1.0f);
    // At normal speed 0.1 seconds are six steps; the seventh is slack. The hundred frozen steps
    // must not count towards the wait.
    Step(7);
    EXPECT_EQ(timer->fired, 1);
}

TEST_F(RoutineTest, RoutinesStartedInPlayRunInRoomTheirComponentsKept) {
    GameObject* waiting = Make("Waiting");
    waiting->SetActive(false);  // brought on in play, as enemies are
    std::vector<Bell*> bells;
    for (int i = 0; i < 8; ++i) {
        bells.push_back(Make("Bell", &waiting->GetTransform())->AddComponent<Bell>());
    }
    Step();
    waiting->SetActive(true);
    // The bells' first active frame has to pass before counting starts, since AfterFirstFrame
    // reserves the room that Hit then uses.
    Step();
    const long before = AllocationCounter::Count();
    for (Bell* bell : bells) {
        bell->Hit();
    }
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    StepSeconds(0.6f);
    for (const Bell* bell : bells) {
        EXPECT_EQ(bell->rung, 2);
    }
}

}  // namespace
