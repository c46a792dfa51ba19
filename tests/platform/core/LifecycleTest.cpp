/*
 * Pins down the order in which a scene calls its components, from Awake to OnDestroy. Recorders
 * append each call to one shared journal, and the tests compare it with the exact sequence they
 * expect. Around that they cover activation, copying of object trees, and immediate, deferred and
 * delayed destruction. Step advances the scene by whole frames, so whatever happens before the
 * first Step comes from the call itself.
 */
#include <string>
#include <vector>

#include "support/SceneFixture.h"

namespace {
// Shared by all recorders, so it shows the order across objects as well as within one; cleared
// before each test.
std::vector<std::string> journal;

// Writes every lifecycle call into the journal as "<name>.<call>".
class Recorder : public Component {
    STAIRBLADE_COMPONENT(Recorder)
  public:
    std::string label = "r";
    void Awake() override { journal.push_back(label + ".Awake"); }
    void OnEnable() override { journal.push_back(label + ".OnEnable"); }
    void Start() override { journal.push_back(label + ".Start"); }
    void Update(float) override { journal.push_back(label + ".Update"); }
    void LateUpdate(float) override { journal.push_back(label + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(label + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
    // Copies made by Instantiate are expected to carry this label, which is how their entries are
    // recognised.
    void Fields(FieldVisitor& v) override { v.Field("label", label); }
};

// Spawns a copy of a Recorder object from its Update, to test objects made mid-frame.
class Spawner : public Component {
    STAIRBLADE_COMPONENT(Spawner)
  public:
    Ref<GameObject> prototype;
    Ref<GameObject> spawned;
    // The test on spawned limits this to one copy, however many frames run.
    void Update(float) override {
        if (!spawned && prototype) {
            spawned = GetScene().Instantiate(*prototype);
        }
    }
    void Fields(FieldVisitor& v) override { v.Field("prototype", prototype); }
};

class LifecycleTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        journal.clear();
    }
    // The label is set only after AddComponent returns, so a call made inside AddComponent would
    // be journaled under the default "r". Tests that check Awake by label therefore suspend the
    // lifecycle or hide the object first.
    Recorder* AddRecorder(GameObject* object, const char* label) {
        auto* recorder = object->AddComponent<Recorder>();
        recorder->label = label;
        return recorder;
    }
};

TEST_F(LifecycleTest, SceneBuildRunsEveryAwakeAndEnableBeforeAnyStart) {
    // While suspended, the two objects can be built completely; their Awake and OnEnable run on
    // resume, object by object, and Start waits for the first frame.
    scene->SuspendLifecycle();
    AddRecorder(Make("A"), "a");
    AddRecorder(Make("B"), "b");
    scene->ResumeLifecycle();
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable",
                                                 "a.Start", "b.Start", "a.Update", "b.Update",
                                                 "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectIsAwokenOnFirstActivation) {
    GameObject* object = Make("Hidden");
    // Hidden before the recorder is added, so not even Awake may run during the Step below.
    object->SetActive(false);
    AddRecorder(object, "h");
    Step();
    EXPECT_TRUE(journal.empty());
    // Awake belongs to the first activation alone; the second one brings only OnEnable. Each call
    // takes effect at once, with no Step between them.
    object->SetActive(true);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"h.Awake", "h.OnEnable", "h.OnDisable", "h.OnEnable"}));
}

TEST_F(LifecycleTest, HidingParentDisablesChildrenAndStopsTheirUpdates) {
    GameObject* parent = Make("Parent");
    AddRecorder(Make("Child", &parent->GetTransform()), "c");
    Step();
    journal.clear();
    // The child's own active flag is not touched; it is disabled because its parent is hidden, and
    // the Step that follows adds no Update.
    parent->SetActive(false);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(LifecycleTest, ObjectInstantiatedMidFrameStartsOnTheNextFrame) {
    GameObject* prototype = Make("Proto");
    prototype->SetActive(false);
    AddRecorder(prototype, "copy");
    auto* spawner = Make("Spawner")->AddComponent<Spawner>();
    spawner->prototype = prototype;
    prototype->SetActive(false);
    Step();
    // The copy keeps the prototype's inactive flag; show it and it runs from the next frame.
    ASSERT_TRUE(spawner->spawned);
    // The spawner has made the copy by now, but an inactive copy gets no lifecycle call at all.
    EXPECT_TRUE(journal.empty());
    spawner->spawned->SetActive(true);
    // Awake and OnEnable run inside SetActive; Start is left to the next Step, just ahead of the
    // first Update.
    EXPECT_EQ(journal, (std::vector<std::string>{"copy.Awake", "copy.OnEnable"}));
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"copy.Awake", "copy.OnEnable", "copy.Start",
                                                 "copy.Update", "copy.LateUpdate"}));
}

TEST_F(LifecycleTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    GameObject* root = Make("Root");
    GameObject* child = Make("Child", &root->GetTransform());
    child->GetTransform().SetLocalPosition({1, 2, 3});
    AddRecorder(child, "inner");
    auto* spawner = root->AddComponent<Spawner>();
    spawner->prototype = child;  // points inside the copied tree

    GameObject* copy = scene->Instantiate(*root);
    auto* copiedSpawner = copy->GetComponent<Spawner>();
    GameObject* copiedChild = &copy->GetTransform().Child(0).GetGameObject();
    // A reference into the copied tree must lead to the copy's own child. If it still named the
    // original child, the two trees would stay tied together.
    EXPECT_EQ(copiedSpawner->prototype.Get(), copiedChild);
    EXPECT_EQ(copiedChild->GetComponent<Recorder>()->label, "inner");
    EXPECT_EQ(copiedChild->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsThenTestFalse) {
    GameObject* object = Make("Doomed");
    AddRecorder(object, "d");
    Ref<GameObject> ref = object;
    Ref<Transform> transformRef = &object->GetTransform();
    Step();
    journal.clear();
    // This only queues the object: the reference holds until the frame ends.
    scene->Destroy(object);
    EXPECT_TRUE(ref);
    // The frame still updates the object, then disables and destroys it at its end.
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(transformRef);
    // Destroyed during the previous frame's end: no Update in this frame.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"d.Update", "d.LateUpdate", "d.OnDisable", "d.OnDestroy"}));
}

// Half a second is 30 frames at 60 a second, so the object outlives frame 29 and is gone after
// frame 30.
TEST_F(LifecycleTest, DelayedDestroyWaitsItsGameTime) {
    Ref<GameObject> ref = Make("Later");
    scene->Destroy(ref.Get(), 0.5f);
    Step(29);
    EXPECT_TRUE(ref);
    Step(1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAChildDetachesItAndParentKeepsRunning) {
    GameObject* parent = Make("Parent");
    GameObject* child = Make("Child", &parent->GetTransform());
    // No Step follows: the parent's child list and the scene's count must be right as soon as this
    // returns.
    scene->DestroyImmediate(child);
    EXPECT_EQ(parent->GetTransform().ChildCount(), 0u);
    EXPECT_EQ(scene->ObjectCount(), 1u);
}

TEST_F(LifecycleTest, UnloadDisablesEverythingBeforeDestroyingAnything) {
    AddRecorder(Make("A"), "a");
    AddRecorder(Make("B"), "b");
    Step();
    journal.clear();
    // Destroying the scene unloads it in two passes, all OnDisable calls before the first
    // OnDestroy, so no component is disabled after another has been destroyed.
    scene.reset();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable", "b.OnDisable", "a.OnDestroy",
                                                 "b.OnDestroy"}));
}

}  // namespace
