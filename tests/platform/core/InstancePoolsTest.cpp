/*
 * Checks that a pool hands out used copies of a template that can't be told from fresh ones, and
 * that doing so takes no memory once warmed up. The template is a small tree in a scene of its
 * own; Prepare makes copies ahead, Instantiate takes one, and Destroy followed by a step gives it
 * back. Popup writes its lifecycle calls to a shared journal, so two lives can be compared call by
 * call. The allocation tests close the journal first, because writing to it takes memory as well.
 */
#include <string>
#include <vector>

#include "platform/core/InstancePools.h"
#include "support/AllocationCounter.h"
#include "support/SceneFixture.h"

namespace {
std::vector<std::string> journal;
bool journalOpen = true;

void Note(const std::string& call) {
    if (journalOpen) {
        journal.push_back(call);
    }
}

// A popup's part: settings and runtime state in its fields, lifecycle calls in the journal.
class Popup : public Component {
    STAIRBLADE_COMPONENT(Popup)
  public:
    // Text beyond a string's inline buffer has to live on the heap, so copying it would show in
    // the allocation counts if its room were not reused.
    std::string text = "a text too long to sit inside the string itself";
    std::vector<int> values{1, 2, 3};
    Ref<GameObject> label;  // inside the copied tree
    int updates = 0;
    bool shown = false;

    void Awake() override {
        // Checked here as well as in Note, because joining the two strings would allocate before
        // Note could drop the result. The text in the entry shows that the fields already hold the
        // template's values when Awake runs.
        if (journalOpen) {
            Note(text + ".Awake");
        }
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update(float) override {
        ++updates;
        Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Fields(FieldVisitor& v) override {
        v.Field("text", text);
        v.Field("values", values);
        v.Field("label", label);
        v.Field("updates", updates);
        v.Field("shown", shown);
    }
};

// Updates after whatever was in the scene before it.
class Ticker : public Component {
    STAIRBLADE_COMPONENT(Ticker)
  public:
    void Update(float) override { Note("Ticker.Update"); }
};

class InstancePoolsTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        journal.clear();
        journalOpen = true;
        // The template is two objects, Popup with a child Label, so each copy adds two to the
        // scene's object count.
        GameObject* root = templates.CreateObject("Popup");
        root->SetTag("Score");
        GameObject* label = templates.CreateObject("Label", &root->GetTransform());
        label->GetTransform().SetLocalPosition({1, 2, 3});
        auto* popup = root->AddComponent<Popup>();
        // Points inside the template's own tree; in a copy it has to point at that copy's label
        // instead.
        popup->label = label;
        original = root;
    }
    InstancePools& Pools() { return scene->GetSystem<InstancePools>(); }
    // Takes a copy, runs two frames, changes all it can, then destroys it.
    GameObject* PlayOnce() {
        GameObject* copy = scene->Instantiate(*original);
        Step(2);
        ChangeEverything(*copy);
        // The copy leaves the scene in the step that follows, not here. The pointer returned
        // afterwards is good only for comparing addresses, to tell whether the pool hands out the
        // same copy again.
        scene->Destroy(copy);
        Step();
        return copy;
    }
    // Changes values only and leaves the components and children as they are, since a copy whose
    // shape has changed is freed rather than kept.
    static void ChangeEverything(GameObject& copy) {
        auto* popup = copy.GetComponent<Popup>();
        popup->text = "changed in play, and longer than the text it had before";
        popup->values = {9};
        popup->label = nullptr;
        popup->shown = true;
        copy.SetName("Renamed");
        copy.SetTag("Other");
        GameObject& label = copy.GetTransform().Children()[0]->GetGameObject();
        label.GetTransform().SetLocalPosition({7, 7, 7});
        label.SetActive(false);
    }

    Scene templates{"Templates", /*simulated=*/false};
    GameObject* original = nullptr;
};

TEST_F(InstancePoolsTest, ACopyTakenAgainIsWhatAFreshCopyOfTheTemplateIs) {
    // Made before the pool exists, so it is a true fresh copy to measure the reused one against.
    GameObject* fresh = scene->Instantiate(*original);  // no pool yet
    Pools().Prepare(*original, 1);
    GameObject* first = PlayOnce();
    GameObject* again = scene->Instantiate(*original);
    ASSERT_EQ(again, first) << "the kept copy was taken";

    auto* want = fresh->GetComponent<Popup>();
    auto* got = again->GetComponent<Popup>();
    EXPECT_EQ(got->text, want->text);
    EXPECT_EQ(got->values, want->values);
    EXPECT_EQ(got->shown, want->shown);
    EXPECT_EQ(again->Name(), fresh->Name());
    EXPECT_EQ(again->Tag(), fresh->Tag());
    GameObject& label = again->GetTransform().Children()[0]->GetGameObject();
    EXPECT_EQ(got->label.Get(), &label) << "an inside reference points into the copy again";
    EXPECT_TRUE(label.ActiveInHierarchy());
    EXPECT_EQ(label.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(again->GetTransform().Parent(), nullptr);
}

TEST_F(InstancePoolsTest, AReusedCopyLivesItsLifecycleAgainAsAFreshOneDoes) {
    Pools().Prepare(*original, 1);
    scene->Instantiate(*original);
    Step(2);
    scene->Destroy(scene->Find("Popup"));
    Step();
    // Everything since SetUp, so it also holds whatever the template or Prepare might have logged.
    // The second life, recorded without either, can only match if neither wrote to the journal.
    const std::vector<std::string> firstLife = journal;
    ASSERT_EQ(firstLife.front(), original->GetComponent<Popup>()->text + ".Awake");
    ASSERT_EQ(firstLife.back(), "OnDestroy");

    // Something made since updates before the copy taken again, as before a fresh one.
    Make("Later")->AddComponent<Ticker>();
    Step();
    journal.clear();
    GameObject* again = scene->Instantiate(*original);
    Step(2);
    scene->Destroy(again);
    // More steps than the single one in the first life: a kept copy that still updated would add
    // entries here.
    Step(4);  // kept copies sit out of play
    std::erase(journal, "Ticker.Update");
    EXPECT_EQ(journal, firstLife);

    journal.clear();
    scene->Instantiate(*original);
    Step();
    // The reused copy is older than the Ticker as an object, but has to update after it, as one
    // made just now would.
    EXPECT_EQ(journal[journal.size() - 2], "Ticker.Update");
    EXPECT_EQ(journal.back(), "Update");
}

TEST_F(InstancePoolsTest, WhatWatchedAGivenBackCopyReadsItGone) {
    Pools().Prepare(*original, 1);
    GameObject* copy = scene->Instantiate(*original);
    Ref<GameObject> object(copy);
    Ref<Popup> popup(copy->GetComponent<Popup>());
    Ref<GameObject> label(&copy->GetTransform().Children()[0]->GetGameObject());
    // Left over from the first life, this would fall due within the one-second run below, when the
    // same object is already in its second life.
    scene->Destroy(copy, 0.5f);  // due after the copy went and came back
    scene->Destroy(copy);
    Step();
    EXPECT_FALSE(object);
    EXPECT_FALSE(popup);
    EXPECT_FALSE(label);

    GameObject* again = scene->Instantiate(*original);
    ASSERT_EQ(again, copy);
    // The object is back at the same address, so a reference that compared only pointers would
    // wrongly come alive again.
    EXPECT_FALSE(object) << "a taken copy is another object to what watched its last life";
    StepSeconds(1.0f);
    EXPECT_EQ(scene->Find("Popup"), again) << "a destroy asked in its last life does not reach it";
}

TEST_F(InstancePoolsTest, ADryPoolGrowsAndKeepsWhatItGrew) {
    Pools().Prepare(*original, 1);
    EXPECT_EQ(Pools().Ready(*original), 1u);
    GameObject* a = scene->Instantiate(*original);
    // The pool was made with one copy and `a` has it, so this one has to be built on the spot. It
    // then belongs to the pool too: two made, and two ready once both are given back.
    GameObject* b = scene->Instantiate(*original);
    EXPECT_NE(a, b);
    EXPECT_EQ(Pools().Made(*original), 2u);
    EXPECT_EQ(Pools().Ready(*original), 0u);
    scene->Destroy(a);
    scene->Destroy(b);
    Step();
    EXPECT_EQ(Pools().Ready(*original), 2u);
    EXPECT_EQ(scene->Find("Popup"), nullptr) << "kept copies are not among the scene's roots";
}

TEST_F(InstancePoolsTest, ACopyChangedInShapeIsFreedNotKept) {
    Pools().Prepare(*original, 2);
    // Counts the two prepared copies as well, four objects in all, and these are the four missing
    // after both copies are freed.
    const size_t objects = scene->ObjectCount();
    GameObject* grown = scene->Instantiate(*original);
    grown->AddComponent<Ticker>();
    GameObject* cut = scene->Instantiate(*original);
    // Removes the label, so this copy lacks a child where the other one has a component too many;
    // either difference rules out keeping it.
    scene->DestroyImmediate(&cut->GetTransform().Children()[0]->GetGameObject());
    scene->Destroy(grown);
    scene->Destroy(cut);
    Step();
    EXPECT_EQ(Pools().Ready(*original), 0u);
    EXPECT_EQ(Pools().Made(*original), 0u);
    EXPECT_EQ(scene->ObjectCount(), objects - 4);
    // A copy moved under an object that goes is freed with it.
    Pools().Prepare(*original, 1);
    GameObject* holder = Make("Holder");
    scene->Instantiate(*original, &holder->GetTransform());
    scene->Destroy(holder);
    Step();
    // The copy freed with its holder is still counted here. The next take finds the pool dry and
    // builds one, and the count below stays at 1 instead of rising to 2.
    EXPECT_EQ(Pools().Made(*original), 1u);
    scene->Destroy(scene->Instantiate(*original));
    Step();
    EXPECT_EQ(Pools().Made(*original), 1u) << "the freed copy no longer counts";
}

TEST_F(InstancePoolsTest, TakingAndGivingBackAKeptCopyTakesNoMemory) {
    Pools().Prepare(*original, 1);
    journalOpen = false;
    // The copy's strings and lists grow to what play makes of them, and the scene's lists to
    // what a copy's life needs.
    PlayOnce();
    PlayOnce();
    // The two plays before this have let strings and lists grow to their full size, so the three
    // plays counted here must get by on the room already there.
    const long before = AllocationCounter::Count();
    for (int i = 0; i < 3; ++i) {
        PlayOnce();
    }
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
}

TEST_F(InstancePoolsTest, CopiesTakenWhereTheirPoolKeptRoomGrowNoChildList) {
    GameObject* stage = Make("Stage");
    // Besides making six copies, this keeps room for six children under the stage, which is what
    // the last part of the test relies on.
    Pools().Prepare(*original, 6, stage->GetTransform());
    journalOpen = false;
    // The scene's own lists get what six lives need, at the top of the hierarchy.
    std::vector<GameObject*> copies;
    copies.reserve(6);
    // The warm-up takes its copies without a parent, so the stage's child list stays unused and
    // only the room kept by Prepare can explain a count of 0 below.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 6; ++i) {
            copies.push_back(scene->Instantiate(*original));
        }
        for (GameObject* copy : copies) {
            scene->DestroyImmediate(copy);
        }
        // Clearing keeps the capacity reserved above, so this list adds nothing to the allocations
        // counted later.
        copies.clear();
    }
    Step();
    const long before = AllocationCounter::Count();
    for (int i = 0; i < 6; ++i) {
        copies.push_back(scene->Instantiate(*original, &stage->GetTransform()));
    }
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    EXPECT_EQ(stage->GetTransform().ChildCount(), 6u);
}

// Twenty objects wait under an inactive parent, and waking them makes each a root of the scene.
// The list of roots must already have room for them, so that bringing them on in play allocates
// nothing.
TEST_F(InstancePoolsTest, ObjectsWokenAtTheTopInPlayFindRoomAmongTheRoots) {
    GameObject* waiting = Make("Waiting");
    waiting->SetActive(false);
    std::vector<GameObject*> hidden;
    for (int i = 0; i < 20; ++i) {
        hidden.push_back(Make("Brought On", &waiting->GetTransform()));
    }
    Step();
    const size_t roots = scene->Roots().size();
    const long before = AllocationCounter::Count();
    for (GameObject* object : hidden) {
        scene->Wake(*object);
    }
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    EXPECT_EQ(scene->Roots().size(), roots + 20);
}

}  // namespace
