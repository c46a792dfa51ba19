/*
 * Checks how the event bus keeps and calls its listeners. Follower components write each call into
 * one shared list, so a test can compare who was called, how often and in what order. Listeners
 * are registered through static functions that look up the bus in the active scene, so the tests
 * that replace the scene must activate the new one before they add a bus or subscribe.
 */
#include <string>
#include <vector>

#include "flow/EventManager.h"
#include "flow/Test1.h"
#include "support/SceneFixture.h"

namespace {

// Shared by all followers and longer-lived than a test, so SetUp empties it.
std::vector<std::string> heard;

class Follower : public Component {
    STAIRBLADE_COMPONENT(Follower)
  public:
    std::string id;
    bool leaveOnCall = false;
    void Started() {
        heard.push_back(id + ":start");
        if (leaveOnCall) {
            // Removes itself while the bus is still in the middle of raising this event. The
            // listener built here is a new object, and is matched by its component and method.
            EventManager::StopListening(EVENT_TYPE::TAPPED_START,
                                        EventManager::Listener(this, &Follower::Started));
        }
    }
    void Over(const std::string& text) { heard.push_back(id + ":" + text); }
    void Other() { heard.push_back(id + ":other"); }
};

class EventManagerTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        heard.clear();
        Make("Bus")->AddComponent<EventManager>();
    }
    Follower* MakeFollower(std::string id) {
        auto* follower = Make("Follower")->AddComponent<Follower>();
        follower->id = std::move(id);
        return follower;
    }
    static EventManager::Listener StartOf(Follower* f) { return {f, &Follower::Started}; }
    static EventManager::TextListener OverOf(Follower* f) { return {f, &Follower::Over}; }
};

// Subscribing does not filter duplicates, so Started runs twice, in the order of subscription. One
// stop then removes both entries, while Other stays: the same component with a different method is
// a different listener.
TEST_F(EventManagerTest, DuplicateIsCalledTwiceAndStopRemovesEveryMatch) {
    Follower* a = MakeFollower("a");
    EventManager::StartListening(EVENT_TYPE::TAPPED_START, StartOf(a));
    EventManager::StartListening(EVENT_TYPE::TAPPED_START, StartOf(a));
    EventManager::StartListening(EVENT_TYPE::TAPPED_START,
                                 EventManager::Listener(a, &Follower::Other));
    EventManager::TriggerEvent(EVENT_TYPE::TAPPED_START);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:start", "a:start", "a:other"}));

    heard.clear();
    EventManager::StopListening(EVENT_TYPE::TAPPED_START, StartOf(a));
    EventManager::TriggerEvent(EVENT_TYPE::TAPPED_START);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:other"}));
}

// The first raise must reach both, although the leaver removes itself before the stayer's turn;
// the second reaches the stayer alone. Skipping an entry after the removal would lose the first
// "stayer:start".
TEST_F(EventManagerTest, ListenerLeavingDuringARaiseDoesNotStopTheOthers) {
    Follower* leaver = MakeFollower("leaver");
    Follower* stayer = MakeFollower("stayer");
    leaver->leaveOnCall = true;
    EventManager::StartListening(EVENT_TYPE::TAPPED_START, StartOf(leaver));
    EventManager::StartListening(EVENT_TYPE::TAPPED_START, StartOf(stayer));
    EventManager::TriggerEvent(EVENT_TYPE::TAPPED_START);
    EventManager::TriggerEvent(EVENT_TYPE::TAPPED_START);
    EXPECT_EQ(heard, (std::vector<std::string>{"leaver:start", "stayer:start", "stayer:start"}));
}

// Each event is raised in the form its listener did not subscribe to, so nothing is heard until
// the text form is used for GAME_OVER.
TEST_F(EventManagerTest, PlainAndTextListsAreIndependent) {
    Follower* a = MakeFollower("a");
    EventManager::StartListening(EVENT_TYPE::TAPPED_START, StartOf(a));
    EventManager::StartListening(EVENT_TYPE::GAME_OVER, OverOf(a));
    EventManager::TriggerEvent_String(EVENT_TYPE::TAPPED_START, "x");
    EventManager::TriggerEvent(EVENT_TYPE::GAME_OVER);
    EXPECT_TRUE(heard.empty());
    EventManager::TriggerEvent_String(EVENT_TYPE::GAME_OVER, "MISSED TOO MANY");
    EXPECT_EQ(heard, (std::vector<std::string>{"a:MISSED TOO MANY"}));
}

TEST_F(EventManagerTest, WithoutABusSubscribingLogsEachTimeAndStoppingStaysSilent) {
    // Destroys the fixture's scene, and the bus in it, before the empty one takes its place.
    scene.reset();
    scene = std::make_unique<Scene>("NoBus");
    Scene::SetActive(scene.get());
    Follower* a = MakeFollower("a");
    Log::SetEcho(false);
    // Cleared after the follower is made, so the line counts below cover just the bus calls: one
    // line for each of the two subscriptions and none for the stop.
    Log::Clear();
    EventManager::StartListening(EVENT_TYPE::TAPPED_START, StartOf(a));
    EventManager::StartListening(EVENT_TYPE::TAPPED_START, StartOf(a));
    EXPECT_EQ(Log::Lines().size(), 2u);
    EventManager::StopListening(EVENT_TYPE::TAPPED_START, StartOf(a));
    EXPECT_EQ(Log::Lines().size(), 2u);
    EXPECT_EQ(EventManager::Instance(), nullptr);
    EXPECT_TRUE(LogHas("needs to be one active EventManager"));

    // A bus added later is found by the next lookup, with empty lists: the subscriptions made
    // without a bus are not on it, and one made now is heard.
    Make("Bus")->AddComponent<EventManager>();
    EventManager::TriggerEvent(EVENT_TYPE::TAPPED_START);
    EXPECT_TRUE(heard.empty());
    EventManager::StartListening(EVENT_TYPE::TAPPED_START, StartOf(a));
    EventManager::TriggerEvent(EVENT_TYPE::TAPPED_START);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:start"}));
    // Echo is a global setting and has to be put back for the tests that follow.
    Log::SetEcho(true);
}

// The old follower is destroyed with its scene, so a subscription carried over to the new bus
// would call a dead component.
TEST_F(EventManagerTest, ANewSceneGetsAFreshBus) {
    Follower* old = MakeFollower("old");
    EventManager::StartListening(EVENT_TYPE::TAPPED_START, StartOf(old));
    scene.reset();
    scene = std::make_unique<Scene>("Next");
    Scene::SetActive(scene.get());
    Make("Bus")->AddComponent<EventManager>();
    Follower* fresh = MakeFollower("new");
    EventManager::StartListening(EVENT_TYPE::TAPPED_START, StartOf(fresh));
    EventManager::TriggerEvent(EVENT_TYPE::TAPPED_START);
    EXPECT_EQ(heard, (std::vector<std::string>{"new:start"}));
}

TEST_F(EventManagerTest, Test1LogsOnStartUntilDisabled) {
    GameObject* hook = Make("Hook");
    hook->AddComponent<Test1>();
    EventManager::TriggerEvent(EVENT_TYPE::TAPPED_START);
    EXPECT_TRUE(LogHas("Some Function"));
    // Cleared so that the last check cannot find the line logged by the first raise.
    Log::Clear();
    hook->SetActive(false);
    EventManager::TriggerEvent(EVENT_TYPE::TAPPED_START);
    EXPECT_FALSE(LogHas("Some Function"));
}

}  // namespace
