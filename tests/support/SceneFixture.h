#pragma once
// A small headless world for unit tests: one scene stepped with a fixed frame time and scripted
// input. The scene is destroyed in teardown so that no static event or Instance leaks into the
// next case.
#include <memory>

#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/core/EngineContext.h"

class SceneFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        EngineContext::Reset();
        scene = std::make_unique<Scene>("Test");
        Scene::SetActive(scene.get());
    }
    void TearDown() override {
        scene.reset();
        EngineContext::Reset();
    }

    // Runs `frames` frames of kFrame seconds with the given input on the first of them.
    void Step(int frames = 1, const InputState& input = {}) {
        for (int i = 0; i < frames; ++i) {
            Input::SetState(i == 0 ? input : InputState{});
            Time::BeginFrame(kFrame);
            scene->Tick(Time::DeltaTime());
        }
    }
    // Runs frames until `seconds` of game time have passed (rounded to whole frames).
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

    GameObject* Make(const char* name, Transform* parent = nullptr) {
        return scene->CreateObject(name, parent);
    }
    bool LogHas(std::string_view fragment) const {
        for (const LogLine& line : Log::Lines()) {
            if (line.text.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<Scene> scene;
};
