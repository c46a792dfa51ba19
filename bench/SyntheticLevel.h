#pragma once
// A synthetic level for the benchmarks, shared by the build (bench_staircases) and the frame
// (bench_level_frames) benchmarks: `count` staircases made from the game's step templates.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "GameModules.h"
#include "level/GradientScript.h"
#include "level/LevelData.h"
#include "level/StairCaseSpawner.h"
#include "level/StairCasesSpawner.h"
#include "platform/app/PlatformModule.h"
#include "platform/core/Core.h"
#include "platform/io/AssetLibrary.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace synthetic_level {

inline void RegisterOnce() {
    static const bool registered = [] {
        RegisterPlatformComponents();
        RegisterGameComponents();
        return true;
    }();
    (void)registered;
}

[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

// A level of `count` staircases made from the game's step template, as the level scenes lay
// them out (sides alternating, left ones turned half round), with its lifecycle delivered so that
// only the spawner's build is left to run.
inline std::unique_ptr<Scene> SyntheticLevel(int count) {
    std::string error;
    const auto right = AssetLibrary::Load<ObjectTemplate>("level/StepRight", error);
    const auto left = AssetLibrary::Load<ObjectTemplate>("level/StepLeft", error);
    if (right == nullptr || left == nullptr) {
        Fail(error);
    }
    auto scene = std::make_unique<Scene>("Bench");
    scene->SuspendLifecycle();
    scene->CreateObject("LevelData")->AddComponent<LevelData>();
    GameObject* ground = scene->CreateObject("Ground");
    ground->SetTag("Ground");
    ground->AddComponent<MeshRenderer>();
    // As in the level scenes: the ground's collider has made the physics world before the build.
    ground->AddComponent<BoxCollider>();
    GameObject* camera = scene->CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    GameObject* stairs = scene->CreateObject("Stairs");
    auto* gradient = stairs->AddComponent<GradientScript>();
    gradient->colorKey1 = {0.97f, 0.66f, 0.7f, 1.0f};
    gradient->colorKey2 = {0.56f, 0.8f, 0.97f, 1.0f};
    auto* spawner = stairs->AddComponent<StairCasesSpawner>();
    spawner->prefabStair = {"level/StepRight", right};
    for (int k = 0; k < count; ++k) {
        GameObject* object =
            scene->CreateObject("StairCase" + std::to_string(k), &stairs->GetTransform());
        auto* staircase = object->AddComponent<StairCaseSpawner>();
        staircase->isRightStair = k % 2 == 0;
        if (staircase->isRightStair) {
            staircase->prefabStair = {"level/StepRight", right};
        } else {
            staircase->prefabStair = {"level/StepLeft", left};
            staircase->stepXScale = 0.285f;
            object->GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
        }
        spawner->allStairCaseSpawners.emplace_back(staircase);
    }
    scene->ResumeLifecycle();
    return scene;
}

}  // namespace synthetic_level
