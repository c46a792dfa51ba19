/*
 * Gives the IO tests a private asset folder, component types to load and a log of lifecycle calls.
 * AssetsFixture sets the folder as asset root and registers the types, so a test only writes its
 * assets and parses; a scene kept in `loaded` is released before the context is reset. Recorder
 * reports through the shared journal and liveComponents, which are inline so that the test sources
 * of one program see the same objects.
 */
#pragma once
// Small component types and a throw-away assets folder for the IO tests.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/core/EngineContext.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/IoModule.h"
#include "platform/io/SceneManager.h"

namespace io_test {

// ANGRY has the value 5 but is second in the list, so value and position can't be mistaken for
// each other.
STAIRBLADE_ENUM(MOOD, CALM, ANGRY = 5)

inline std::vector<std::string> journal;
// Raised and lowered by Recorder alone. SetUp clears the journal but not this count, which falls
// back by itself as the recorders are destroyed.
inline int liveComponents = 0;

// A nested record with fields of its own.
struct Stage {
    // Needs no base class: a Fields method taking the visitor is enough for use as a field or as a
    // list element.
    int count = 0;
    float speed = 1.0f;
    void Fields(FieldVisitor& v) {
        v.Field("count", count);
        v.Field("speed", speed);
    }
};

// Holds one field of every kind the visitor knows.
class Mover : public Component {
    STAIRBLADE_COMPONENT(Mover)
  public:
    bool flag = false;
    int count = 1;
    float speed = 2.0f;
    std::string label = "mover";
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 extra{0.0f};
    // glm takes w first, so this is the identity rotation.
    glm::quat aim{1.0f, 0.0f, 0.0f, 0.0f};
    Color tint = Color::White();
    MOOD mood = MOOD::CALM;
    Ref<GameObject> target;
    Ref<Transform> point;
    Ref<Mover> other;
    Ref<Component> anyComponent;
    Asset<ObjectTemplate> prefab;
    std::vector<int> numbers;
    std::vector<Ref<GameObject>> targets;
    std::vector<Stage> stages;
    Stage stage;
    Handler onTap;
    int taps = 0;

    // Makes Tap reachable by name, which is what a handler text such as "Mover.Tap" refers to.
    static void RegisterMethods(ComponentType& type) { type.Method("Tap", &Mover::Tap); }
    void Tap() { ++taps; }

    // The names given here are the keys in the scene text. A new member takes part in loading and
    // writing only once it has a line here.
    void Fields(FieldVisitor& v) override {
        v.Field("flag", flag);
        v.Field("count", count);
        v.Field("speed", speed);
        v.Field("label", label);
        v.Field("size", size);
        v.Field("offset", offset);
        v.Field("extra", extra);
        v.Field("aim", aim);
        v.Field("tint", tint);
        v.Field("mood", mood);
        v.Field("target", target);
        v.Field("point", point);
        v.Field("other", other);
        v.Field("anyComponent", anyComponent);
        v.Field("prefab", prefab);
        v.Field("numbers", numbers);
        v.Field("targets", targets);
        v.Field("stages", stages);
        v.Field("stage", stage);
        v.Field("onTap", onTap);
        v.Field("taps", taps);
    }
};

class Marker : public Component {
    STAIRBLADE_COMPONENT(Marker)
  public:
    int id = 0;
    void Fields(FieldVisitor& v) override { v.Field("id", id); }
};

// Writes its lifecycle calls into the journal as "<label>.<call>"; counts live instances so that
// tests can see nothing of a refused load survives. In Awake it also notes whether its reference
// is already bound.
class Recorder : public Component {
    STAIRBLADE_COMPONENT(Recorder)
  public:
    std::string label = "r";
    Ref<GameObject> peer;
    Recorder() { ++liveComponents; }
    ~Recorder() override { --liveComponents; }
    void Awake() override {
        // With label "a" and a peer named B this gives "a.Awake(peer B)"; with no peer bound it is
        // just "a.Awake".
        journal.push_back(label + ".Awake" + (peer ? "(peer " + peer->Name() + ")" : ""));
    }
    void OnEnable() override { journal.push_back(label + ".OnEnable"); }
    void Start() override { journal.push_back(label + ".Start"); }
    void OnDisable() override { journal.push_back(label + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
    void Fields(FieldVisitor& v) override {
        v.Field("label", label);
        v.Field("peer", peer);
    }
};

inline void RegisterTestComponents() {
    ComponentRegistry::Register<Mover>();
    ComponentRegistry::Register<Marker>();
    ComponentRegistry::Register<Recorder>();
}

// A fresh assets folder (scenes/, templates/) used as the asset root for one test.
class AssetsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X characters in place with the name it
        // created.
        char pattern[] = "/tmp/stairblade-assets-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "templates");
        // The reset goes first so that the asset root and the registrations below are made on a
        // fresh context.
        EngineContext::Reset();
        AssetLibrary::SetRoot(root.string());
        RegisterTestComponents();
        RegisterIoComponents();
        journal.clear();
        Log::SetEcho(false);
    }
    void TearDown() override {
        // The scene goes first, while the context its components were loaded under is still there;
        // the folder is removed last.
        loaded.reset();
        EngineContext::Reset();
        Log::SetEcho(true);
        std::filesystem::remove_all(root);
    }

    // Creates missing folders on the way and replaces an existing file. The stream is a temporary,
    // so it is flushed and closed before the method returns and the file can be loaded at once.
    void WriteAsset(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }
    void WriteTemplate(const std::string& name, const std::string& text) const {
        WriteAsset("templates/" + name + ".json", text);
    }
    std::string LastError() const {
        // Walks from the newest line back, so later lines of other levels don't hide the error.
        // Without an error the result is an empty string.
        for (auto it = Log::Lines().rbegin(); it != Log::Lines().rend(); ++it) {
            if (it->level == LogLevel::ERROR) {
                return it->text;
            }
        }
        return {};
    }

    std::filesystem::path root;
    std::unique_ptr<Scene> loaded;
};

}  // namespace io_test
