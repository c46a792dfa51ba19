// A component that declares what it needs is refused at load, with the object and the fix named,
// when its scene or object lacks it; the manager it reaches at run time says so instead of
// crashing when it is gone.
#include <string>
#include <vector>

#include "IoTestSupport.h"
#include "platform/core/Singleton.h"
#include "platform/io/SceneFile.h"

using namespace io_test;

namespace {

// Instance is set from Awake until OnDestroy, so code running outside that span has to expect
// null.
class Boss : public Component, public Singleton<Boss> {
    STAIRBLADE_COMPONENT(Boss)
  public:
    void Awake() override { RegisterInstance(); }
    void OnDestroy() override { ClearInstance(); }
};

// Calls the boss through its Instance and needs a Marker beside it.
class Minion : public Component {
    STAIRBLADE_COMPONENT(Minion)
  public:
    // The two needs differ in reach: the Boss may be on any object of the scene, the Marker must
    // be on the same object. The text given to NeedsInstance is the advice shown in brackets at
    // the end of the message.
    static void DeclareNeeds(ComponentType& type) {
        type.NeedsInstance<Boss>("add the template Bosses");
        type.NeedsSibling<Marker>();
    }
    int reports = 0;
    void Report() {
        // Require gives null when there is no Boss and logs a line that starts with the name
        // passed here, so `reports` counts only the calls that found one.
        if (Boss* boss = Boss::Require("Minion.Report")) {
            (void)boss;
            ++reports;
        }
    }
};

class NeedsCheckTest : public AssetsFixture {
  protected:
    // Marker is already registered by the base fixture; only the two types of this test are added.
    void SetUp() override {
        AssetsFixture::SetUp();
        ComponentRegistry::Register<Boss>();
        ComponentRegistry::Register<Minion>();
    }
    std::string Error(const std::string& text) {
        std::string error;
        EXPECT_EQ(SceneFile::Parse(text, "needs.json", "Needs", error), nullptr);
        return error;
    }
};

TEST_F(NeedsCheckTest, AMissingInstanceOrSiblingRefusesTheSceneNamingObjectAndFix) {
    struct Case {
        const char* what;
        const char* scene;
        const char* message;  // empty: the scene loads
    };
    // The first two cases list Minion before and after its Marker, so the order of components
    // doesn't matter. In the last one a Marker exists on B, but that doesn't help M.
    const std::vector<Case> cases = {
        {"all there",
         R"({"objects": [{"name": "B", "components": [{"type": "Boss"}]},
            {"name": "M", "components": [{"type": "Minion"}, {"type": "Marker"}]}]})",
         ""},
        {"the instance deep in another object",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Boss"}]}]},
            {"name": "M", "components": [{"type": "Marker"}, {"type": "Minion"}]}]})",
         ""},
        {"no instance",
         R"({"objects": [{"name": "A", "children": [
            {"name": "M", "components": [{"type": "Minion"}, {"type": "Marker"}]}]}]})",
         "needs.json: object \"A/M\", component Minion needs a Boss in the scene (add the "
         "template Bosses)"},
        {"the sibling elsewhere",
         R"({"objects": [{"name": "B", "components": [{"type": "Boss"}, {"type": "Marker"}]},
            {"name": "M", "components": [{"type": "Minion"}]}]})",
         "needs.json: object \"M\", component Minion needs a Marker on the same object (add a "
         "Marker to this object)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto scene = SceneFile::Parse(c.scene, "needs.json", "Needs", error);
        if (std::string(c.message).empty()) {
            EXPECT_NE(scene, nullptr) << error;
        } else {
            EXPECT_EQ(scene, nullptr);
            // The whole message is compared, so a change of its wording, or of the path "A/M", has
            // to be made here too.
            EXPECT_EQ(error, c.message);
        }
    }
}

TEST_F(NeedsCheckTest, ATemplateIsCheckedForSiblingsOnlyItsSceneBringsTheInstances) {
    std::string error;
    // There is no Boss anywhere here and the template still loads, because that need is left to
    // the scene it is placed in.
    EXPECT_NE(
        SceneFile::ParseTemplate(R"({"components": [{"type": "Minion"}, {"type": "Marker"}]})",
                                 "t.json", "T", error),
        nullptr)
        << error;
    EXPECT_EQ(
        SceneFile::ParseTemplate(R"({"components": [{"type": "Minion"}]})", "t.json", "U", error),
        nullptr);
    EXPECT_NE(error.find("needs a Marker on the same object"), std::string::npos) << error;
}

TEST_F(NeedsCheckTest, AManagerGoneAtRunTimeIsOneErrorLineNotACrash) {
    Log::SetEcho(false);
    // Starts from an empty log, so the line counts below include just what this test causes.
    Log::Clear();
    Scene scene("Run");
    Scene::SetActive(&scene);
    GameObject* bossObject = scene.CreateObject("B");
    // Report finds the Boss without a frame having run, so Awake has already happened when
    // AddComponent returns.
    bossObject->AddComponent<Boss>();
    GameObject* minionObject = scene.CreateObject("M");
    // The object has no Marker and the component is still added: needs are checked when scene text
    // is loaded, not on this path.
    auto* minion = minionObject->AddComponent<Minion>();
    minion->Report();
    EXPECT_EQ(minion->reports, 1);
    EXPECT_TRUE(Log::Lines().empty());

    // Runs OnDestroy at once, which clears Instance before the next line looks at it.
    scene.DestroyImmediate(bossObject);
    ASSERT_EQ(Boss::Instance, nullptr);
    minion->Report();
    // Still 1: the second call was skipped and left one log line instead.
    EXPECT_EQ(minion->reports, 1);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines().front().text,
              "Minion.Report: there is no Boss in the scene (it was destroyed, or the scene "
              "never had one); skipped");
    // The scene is a local variable, so it is taken out as the active scene before it is destroyed
    // at the end of the test.
    Scene::SetActive(nullptr);
    Log::SetEcho(true);
}

}  // namespace
