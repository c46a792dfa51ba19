#pragma once
// Whole-level runs: the game's real scene files, loaded headless by the scene manager and played
// frame by frame at 1/60 s with pointer input on the real controls. The store is kept in memory.
#include <string>

#include <gtest/gtest.h>

#include "GameModules.h"
#include "flow/GameManager.h"
#include "flow/GameStateManager.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/app/PlatformModule.h"
#include "platform/core/Core.h"
#include "platform/core/EngineContext.h"
#include "platform/io/SceneManager.h"
#include "platform/io/SettingsStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIManager.h"

// The levels the game ships, _Level0 to _Level29; the last one's clear wraps to level 1.
constexpr int kShippedLevels = 34;
constexpr int kLastLevel = kShippedLevels - 1;

class PlayFixture : public ::testing::Test {
  protected:
    static constexpr int kSplashFrames = 90;      // the splash holds 0.8 s
    static constexpr int kClearCountFrames = 90;  // the clear screen counts for 1.2 s

    static void SetUpTestSuite() {
        RegisterPlatformComponents();
        RegisterGameComponents();
    }
    void SetUp() override { EngineContext::Reset(); }
    void TearDown() override { EngineContext::Reset(); }

    // Starts the game as a player does (the launch scene) and runs the splash out.
    void Launch() {
        ASSERT_TRUE(SceneManager::LoadSceneNow("Launch"));
        driver.Run(kSplashFrames);
    }
    const std::string& SceneName() const { return SceneManager::ActiveSceneName(); }
    Scene& Active() const { return *SceneManager::ActiveScene(); }
    GameObject* Find(const std::string& path) const { return Active().Find(path); }
    std::string TextOf(const std::string& path) const {
        GameObject* label = Find(path);
        return label != nullptr && label->GetComponent<Text>() != nullptr
                   ? label->GetComponent<Text>()->text
                   : "<no label " + path + ">";
    }
    bool Shown(const std::string& path) const {
        GameObject* object = Find(path);
        return object != nullptr && object->ActiveInHierarchy();
    }
    GAME_STATE State() const { return GameStateManager::Instance->gameState; }

    // Presses and releases the pointer on the middle of the control at `path`, then lets the
    // frame after it run (a load asked for by the control happens between frames).
    void Tap(const std::string& path) {
        GameObject* control = Find(path);
        ASSERT_NE(control, nullptr) << path;
        ASSERT_TRUE(control->ActiveInHierarchy()) << path << " is hidden";
        const glm::vec2 middle = control->GetComponent<RectTransform>()->WindowRect().Center();
        driver.Mapper().PointerButton(true, middle);
        driver.StepFrame();
        driver.Mapper().PointerButton(false, middle);
        driver.StepFrame();
        driver.StepFrame();
    }
    // Lets the clear screen count the balance up until it offers NEXT LEVEL.
    void WaitForNextLevel() { driver.Run(kClearCountFrames); }
    int ErrorLines() const {
        int count = 0;
        for (const LogLine& line : Log::Lines()) {
            count += line.level == LogLevel::ERROR ? 1 : 0;
        }
        return count;
    }

    HeadlessDriver driver;
};
