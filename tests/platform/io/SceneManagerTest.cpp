/*
 * Drives scene loading by name and checks when the active scene is replaced, in what order, and
 * what a refused load leaves behind. The fixture writes a scene list and small JSON scenes, and
 * each scene's Recorder components log their lifecycle calls to the shared journal as
 * "label.Event". liveComponents counts Recorders, so it shows whether a scene that was replaced or
 * never finished has left any alive. A load is either made at once with LoadSceneNow or asked for
 * with LoadScene and carried out by ProcessPendingLoad after the tick.
 */
#include <algorithm>
#include <string>

#include "IoTestSupport.h"
#include "platform/core/EngineContext.h"
#include "platform/io/SceneManager.h"
#include "platform/io/SettingsStore.h"

using namespace io_test;

namespace {

// Asks for a scene load from inside a frame, as a UI handler does.
class LoadRequester : public Component {
    STAIRBLADE_COMPONENT(LoadRequester)
  public:
    std::string next;
    bool reload = false;
    // Asks again on each tick for as long as its scene lives. A set reload wins over next, and
    // with neither set the component does nothing.
    void Update(float) override {
        if (reload) {
            SceneManager::ReloadActiveScene();
        } else if (!next.empty()) {
            SceneManager::LoadScene(next);
        }
    }
    void Fields(FieldVisitor& v) override {
        v.Field("next", next);
        v.Field("reload", reload);
    }
};

// extra is spliced in after the Recorder, inside the components array, so it must begin with a
// comma. SceneWith("level") gives one object, Root, holding a single Recorder labelled "level".
std::string SceneWith(const std::string& label, const std::string& extra = "") {
    return R"({"objects": [{"name": "Root", "components": [{"type": "Recorder", "label": ")" +
           label + "\"}" + extra + "]}]}";
}

class SceneManagerTest : public AssetsFixture {
  protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        ComponentRegistry::Register<LoadRequester>();
        // The list and the files differ on purpose: Missing is listed without a file, and Unlisted
        // below has a file but no place in the list. Positions count from 0, so Level is 1.
        WriteAsset("scenes/scenes.json", R"({"scenes": ["Launch", "Level", "Broken", "Missing"]})");
        WriteAsset("scenes/Launch.json",
                   SceneWith("launch", R"(, {"type": "LoadRequester", "next": "Level"})"));
        WriteAsset("scenes/Level.json", SceneWith("level"));
        // The second Recorder's peer names an object the scene does not have, so the text is valid
        // JSON and the load fails only at that field.
        WriteAsset("scenes/Broken.json",
                   SceneWith("broken", R"(, {"type": "Recorder", "peer": "Nowhere"})"));
        WriteAsset("scenes/Unlisted.json", SceneWith("unlisted"));
    }
    // One turn of the game loop: the tick comes first, so a load asked for in Update is carried
    // out in the same call. A failed ASSERT here leaves only this helper, not the test that called
    // it.
    void Frame() {
        Scene* scene = SceneManager::ActiveScene();
        ASSERT_NE(scene, nullptr);
        scene->Tick(1.0f / 60.0f);
        SceneManager::ProcessPendingLoad();
    }
    // An entry that was never logged gives journal.size(), past every real index.
    static size_t IndexOf(const std::string& entry) {
        return static_cast<size_t>(std::find(journal.begin(), journal.end(), entry) -
                                   journal.begin());
    }
};

TEST_F(SceneManagerTest, SceneListGivesBuildIndicesAndExistence) {
    EXPECT_EQ(SceneManager::SceneNames(),
              (std::vector<std::string>{"Launch", "Level", "Broken", "Missing"}));
    EXPECT_EQ(SceneManager::BuildIndexOf("Level"), 1);
    EXPECT_EQ(SceneManager::BuildIndexOf("Unlisted"), -1);
    EXPECT_TRUE(SceneManager::SceneExists("Launch"));
    EXPECT_FALSE(SceneManager::SceneExists("Missing"));
    EXPECT_FALSE(SceneManager::SceneExists("Unlisted"));
    // The path would lead back to the existing Launch.json, so it is refused for its form, not for
    // a lack of a file.
    EXPECT_FALSE(SceneManager::SceneExists("../scenes/Launch"));
}

TEST_F(SceneManagerTest, LoadAskedDuringAFrameReplacesTheSceneBetweenFrames) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Launch"));
    // Valid only until ProcessPendingLoad below destroys the scene; the later checks ask for
    // ActiveScene() again.
    Scene* launch = SceneManager::ActiveScene();
    EXPECT_EQ(Scene::Active(), launch);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Launch");
    EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 0);
    // Loading runs Awake and OnEnable. Start waits for the first tick, so it is not in the journal
    // yet.
    EXPECT_EQ(journal, (std::vector<std::string>{"launch.Awake", "launch.OnEnable"}));

    launch->Tick(1.0f / 60.0f);  // LoadRequester asks for "Level" in its Update
    EXPECT_TRUE(SceneManager::HasPendingLoad());
    EXPECT_EQ(SceneManager::ActiveScene(), launch) << "nothing changes inside the frame";
    ASSERT_TRUE(SceneManager::ProcessPendingLoad());

    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level");
    EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 1);
    EXPECT_EQ(Scene::Active(), SceneManager::ActiveScene());
    // Both scenes have a Root, and only Launch's carries a LoadRequester, so its absence shows
    // that this Root came from Level.
    EXPECT_EQ(SceneManager::ActiveScene()->Find("Root")->GetComponent<LoadRequester>(), nullptr);
    // The old scene is disabled then destroyed before the new one wakes.
    EXPECT_LT(IndexOf("launch.OnDisable"), IndexOf("launch.OnDestroy"));
    EXPECT_LT(IndexOf("launch.OnDestroy"), IndexOf("level.Awake"));
    EXPECT_EQ(liveComponents, 1);
    EXPECT_FALSE(SceneManager::ProcessPendingLoad()) << "one request, one load";
}

TEST_F(SceneManagerTest, ReloadBuildsTheActiveSceneAfresh) {
    WriteAsset("scenes/Level.json",
               SceneWith("level", R"(, {"type": "LoadRequester", "reload": true})"));
    ASSERT_TRUE(SceneManager::LoadSceneNow("Level"));
    SettingsStore::SetInt("coins", 7);
    // Drops the Awake and OnEnable of the first load, so the journal holds this one frame alone.
    journal.clear();
    Frame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level");
    // Start comes from the tick that asked for the reload. The new Recorder has not been ticked
    // yet, so there is no second Start.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"level.Start", "level.OnDisable", "level.OnDestroy",
                                        "level.Awake", "level.OnEnable"}));
    EXPECT_EQ(liveComponents, 1);
    EXPECT_EQ(SettingsStore::GetInt("coins"), 7) << "the settings store carries over";
}

TEST_F(SceneManagerTest, FailedLoadKeepsTheOldSceneRunningAndSaysWhy) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Level"));
    Scene* level = SceneManager::ActiveScene();
    // The names fail at different stages: a field inside the scene, the scene's file, the list,
    // and the form of the name itself.
    const struct {
        std::string name;
        std::string fragment;
    } cases[] = {
        {"Broken", "Broken.json: object \"Root\", component Recorder, field \"peer\""},
        {"Missing", "is in the scene list but its file"},
        {"Unlisted", "\"Unlisted\" is not in the scene list"},
        {"../scenes/Level", "is not a scene name"},
        {"", "is not a scene name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        SceneManager::LoadScene(c.name);
        EXPECT_FALSE(SceneManager::ProcessPendingLoad());
        EXPECT_NE(LastError().find(c.fragment), std::string::npos) << LastError();
        EXPECT_NE(LastError().find("the current scene keeps running"), std::string::npos);
        EXPECT_EQ(SceneManager::ActiveScene(), level);
        EXPECT_EQ(Scene::Active(), level);
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Level");
        EXPECT_TRUE(journal.empty()) << "the old scene was not touched, the new one never woke";
        // The one left is Level's own Recorder; those that Broken's load may have built are gone.
        EXPECT_EQ(liveComponents, 1);
    }
    // Level was never ticked before, so its Start falls in this frame. It also shows that no
    // refused request is still pending.
    Frame();
    EXPECT_EQ(journal, std::vector<std::string>{"level.Start"}) << "the old scene still runs";
}

TEST_F(SceneManagerTest, BrokenSceneListIsReported) {
    // One bad entry voids the whole list: Launch is well named and has a file, yet it cannot be
    // loaded either.
    WriteAsset("scenes/scenes.json", R"({"scenes": ["Launch", "../x"]})");
    AssetLibrary::SetRoot(root.string() + "/");  // a new root makes the manager read it again
    EXPECT_TRUE(SceneManager::SceneNames().empty());
    EXPECT_NE(LastError().find("is not a scene name"), std::string::npos) << LastError();
    EXPECT_FALSE(SceneManager::LoadSceneNow("Launch"));
}

TEST_F(SceneManagerTest, ASceneNamedTwiceInTheListIsReported) {
    // A scene's place in the list is its build index: a second place would make it two scenes.
    WriteAsset("scenes/scenes.json", R"({"scenes": ["Launch", "Level", "Launch"]})");
    // The added slash names the same folder with a different text, which is enough to have the
    // list read again.
    AssetLibrary::SetRoot(root.string() + "/");
    EXPECT_TRUE(SceneManager::SceneNames().empty());
    EXPECT_NE(LastError().find("\"Launch\" is named twice"), std::string::npos) << LastError();
    // Level is listed once and its file is good; it is refused because the list as a whole was.
    EXPECT_FALSE(SceneManager::LoadSceneNow("Level"));
}

}  // namespace
