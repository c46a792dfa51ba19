/*
 * Checks how an event calls its subscribers: in the order they subscribed, duplicates included,
 * when one leaves in the middle of a raise or is destroyed, and without taking memory once there
 * is room. Listeners write each call they get as a number to a shared list that is compared as a
 * whole, so order and count are checked together. The event and the list are globals that outlive
 * a test, so SetUp empties both.
 */
#include <vector>

#include "platform/core/Singleton.h"
#include "support/AllocationCount.h"
#include "support/SceneFixture.h"

namespace {

Event<int> numberRaised;
std::vector<int> calls;

class Listener : public Component {
    STAIRBLADE_COMPONENT(Listener)
  public:
    int id = 0;
    bool leaveOnCall = false;
    // Packs who heard what into one number: listener 2 hearing 1 gives 201, which stays readable
    // while values are below 100. The unsubscribe runs while the raise is still going through its
    // subscribers.
    void Heard(int value) {
        calls.push_back(id * 100 + value);
        if (leaveOnCall) {
            numberRaised.Unsubscribe(this, &Listener::Heard);
        }
    }
    void Other(int value) { calls.push_back(-value); }
};

class EventTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        calls.clear();
        numberRaised.Clear();
    }
    Listener* MakeListener(int id) {
        auto* listener = Make("L")->AddComponent<Listener>();
        listener->id = id;
        return listener;
    }
};

TEST_F(EventTest, DuplicatesAreCalledTwiceAndUnsubscribeRemovesEveryMatch) {
    Listener* a = MakeListener(1);
    numberRaised.Subscribe(a, &Listener::Heard);
    numberRaised.Subscribe(a, &Listener::Heard);
    numberRaised.Subscribe(a, &Listener::Other);
    numberRaised.Raise(5);
    EXPECT_EQ(calls, (std::vector<int>{105, 105, -5}));
    // An entry is matched by object and method, so both entries of Heard go while Other of the
    // same listener stays.
    numberRaised.Unsubscribe(a, &Listener::Heard);
    calls.clear();
    numberRaised.Raise(6);
    EXPECT_EQ(calls, (std::vector<int>{-6}));
}

TEST_F(EventTest, ListenerLeavingDuringARaiseIsCalledThenAndNotAfter) {
    Listener* leaver = MakeListener(1);
    Listener* stayer = MakeListener(2);
    leaver->leaveOnCall = true;
    numberRaised.Subscribe(leaver, &Listener::Heard);
    numberRaised.Subscribe(stayer, &Listener::Heard);
    // The stayer must not be skipped when the entry before it goes away in the middle of the
    // raise: 201 has to follow 101.
    numberRaised.Raise(1);
    numberRaised.Raise(2);
    EXPECT_EQ(calls, (std::vector<int>{101, 201, 202}));
}

TEST_F(EventTest, ListenersLeavingDuringRaisesTakeNoMemory) {
    std::vector<Listener*> listeners;
    for (int id = 1; id <= 4; ++id) {
        listeners.push_back(MakeListener(id));
        numberRaised.Subscribe(listeners.back(), &Listener::Heard);
    }
    // Room for the nine calls recorded below, so that this list's own growth is not counted as the
    // event's.
    calls.reserve(16);
    const long before = AllocationCounter::Count();
    for (int raise = 1; raise <= 3; ++raise) {
        listeners[raise - 1]->leaveOnCall = true;  // one leaves in each raise, once heard
        numberRaised.Raise(raise);
    }
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    EXPECT_EQ(calls, (std::vector<int>{101, 201, 301, 401, 202, 302, 402, 303, 403}));
    EXPECT_EQ(numberRaised.Count(), 1u);
}

TEST_F(EventTest, RoomKeptForListenersTakesTheirSubscriptionsWithoutMemory) {
    std::vector<Listener*> listeners;
    for (int id = 1; id <= 5; ++id) {
        listeners.push_back(MakeListener(id));
    }
    numberRaised.Subscribe(listeners[0], &Listener::Heard);
    numberRaised.KeepRoom(2);
    numberRaised.KeepRoom(2);  // room from two callers adds up
    // Counted only from here, since making the room may itself allocate. One subscription and 2 +
    // 2 kept places hold all five listeners.
    const long before = AllocationCounter::Count();
    for (size_t i = 1; i < listeners.size(); ++i) {
        numberRaised.Subscribe(listeners[i], &Listener::Heard);
    }
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    numberRaised.Raise(1);
    EXPECT_EQ(calls, (std::vector<int>{101, 201, 301, 401, 501}));
}

TEST_F(EventTest, DestroyedListenerIsSkipped) {
    Listener* gone = MakeListener(1);
    numberRaised.Subscribe(gone, &Listener::Heard);
    // Nothing unsubscribes the listener, so the event itself has to notice that it is gone.
    scene->DestroyImmediate(&gone->GetGameObject());
    numberRaised.Raise(3);
    EXPECT_TRUE(calls.empty());
}

// A lower folder's call to a manager above it: the listener gets it as a call through Instance
// would, and with no listener the caller gets Require's line and nothing runs.
TEST_F(EventTest, AManagerReachedThroughAnEventIsCalledOrNamedAsMissing) {
    Log::SetEcho(false);
    Listener* manager = MakeListener(4);
    numberRaised.Subscribe(manager, &Listener::Heard);
    RaiseForManager(numberRaised, "Caller.Step", "Listener", 2);
    EXPECT_EQ(calls, (std::vector<int>{402}));
    EXPECT_FALSE(LogHas("there is no"));

    numberRaised.Unsubscribe(manager, &Listener::Heard);
    // With no subscriber left the list of calls keeps its one entry, and the log line is built
    // from the caller and manager names given here.
    RaiseForManager(numberRaised, "Caller.Step", "Listener", 3);
    EXPECT_EQ(calls, (std::vector<int>{402}));
    EXPECT_TRUE(
        LogHas("Caller.Step: there is no Listener in the scene (it was destroyed, or the "
               "scene never had one); skipped"));
    Log::SetEcho(true);
}

}  // namespace
