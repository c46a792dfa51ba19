/*
 * Gives each test a folder of small scenes and a component whose counters show what happened while
 * they ran. SetUp registers the component types, writes the scene files and points AssetLibrary at
 * the folder; TearDown resets the engine state and deletes the files. Wanderer adds to its
 * counters on each update, and its fields make those results readable by name.
 */
#pragma once
// A tiny assets folder written for the app tests: a scene list of "A" and "B", each a scene with
// one Wanderer (B also a few labels), a component that uses the random generator and the input, and
// can ask for a scene load on a chosen frame. Lets the driver and report tests run real scene files
// without the game's content.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/app/PlatformModule.h"
#include "platform/core/Core.h"
#include "platform/core/EngineContext.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneManager.h"
#include "platform/io/SettingsStore.h"

// Leaves a trace of each kind of input to a run: time, random numbers, presses and touches. Two
// runs given the same of all these should end with equal fields.
class Wanderer : public Component {
    STAIRBLADE_COMPONENT(Wanderer)

  public:
    float speed = 1.0f;
    // Zero means no load, since frames is already at least 1 when the two are compared.
    int loadAtFrame = 0;
    std::string nextScene;
    // Runtime state.
    glm::vec3 position{0.0f};
    int frames = 0;
    int presses = 0;
    int touchesBegan = 0;
    glm::vec2 lastPress{0.0f};
    float gameTime = 0.0f;

    // The runtime counters are visited along with the settings, so they can be read by field name.
    void Fields(FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("loadAtFrame", loadAtFrame);
        v.Field("nextScene", nextScene);
        v.Field("position", position);
        v.Field("frames", frames);
        v.Field("presses", presses);
        v.Field("touchesBegan", touchesBegan);
        v.Field("lastPress", lastPress);
        v.Field("gameTime", gameTime);
    }
    void Update(float dt) override {
        ++frames;
        gameTime += dt;
        // One random number is drawn on every update, whatever the input, so the position depends
        // on the seed, the speed and the frame times alone.
        position.x += Random::Range(-1.0f, 1.0f) * speed * dt;
        if (Input::GetMouseButtonDown(0)) {
            ++presses;
            lastPress = Input::MousePosition();
        }
        for (int i = 0; i < Input::TouchCount(); ++i) {
            // Only the beginning of a touch counts; a finger held down over many frames adds one.
            touchesBegan += Input::GetTouch(i).phase == TouchPhase::BEGAN ? 1 : 0;
        }
        // An exact match asks for the scene once, on that update, and not again on later ones.
        if (frames == loadAtFrame) {
            SceneManager::LoadScene(nextScene);
        }
    }
};

class AppContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterPlatformComponents();
        ComponentRegistry::Register<Wanderer>();
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        root = std::filesystem::path(::testing::TempDir()) /
               ("app-content-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folders must exist before the first Write, because opening a file stream does not
        // create them.
        std::filesystem::create_directories(root / "scenes");
        Write("scenes/scenes.json", R"({"scenes": ["A", "B"]})");
        // The walker asks for B on its third update.
        Write("scenes/A.json", R"({"objects": [{"name": "Walker", "components": [
            {"type": "Wanderer", "speed": 2, "loadAtFrame": 3, "nextScene": "B"}]}]})");
        // The three labels differ in how visible they are: one is plain, one sits on an inactive
        // object and one has an alpha of 0.
        Write("scenes/B.json", R"({"objects": [{"name": "Other", "components": [
            {"type": "Wanderer"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "Score", "components": [{"type": "RectTransform"},
                                               {"type": "Text", "text": "$ 120"}]},
              {"name": "Over", "active": false, "components": [{"type": "RectTransform"},
                                               {"type": "Text", "text": "MISSED TOO MANY"}]},
              {"name": "Faded", "components": [{"type": "RectTransform"},
                                               {"type": "Text", "text": "x2", "color": [1, 1, 1, 0]}]}
            ]}]})");
        EngineContext::Reset();
        // Set after the reset, so the test starts from fresh engine state that already points at
        // its own files.
        AssetLibrary::SetRoot(root.string());
    }
    void TearDown() override {
        EngineContext::Reset();
        // With an error code, remove_all reports a failed deletion instead of throwing, so
        // leftover files do not fail a test.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    static bool LogHasLine(std::string_view fragment) {
        for (const LogLine& line : Log::Lines()) {
            if (line.text.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    void Write(const std::string& relative, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the next line runs. An existing file is replaced.
        std::ofstream(root / relative) << text;
    }

    std::filesystem::path root;
};
