#pragma once
// Builds, in code, the level-construction part of a level scene: the level data, a ground tagged
// "Ground", a camera tagged "MainCamera", and the staircase spawner with its two-colour gradient
// and one staircase object per side given, all made from a step template like the game's (a box
// renderer with the four marker children). For tests of the staircase build, the level data and
// enemy spawning; the real level scenes are tested in tests/play.
#include <memory>
#include <string>
#include <vector>

#include "level/GradientScript.h"
#include "level/LevelData.h"
#include "level/Stair.h"
#include "level/StairCaseSpawner.h"
#include "level/StairCasesSpawner.h"
#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

struct LevelScene {
    // The step template's placement: width, height and depth of a plain step.
    static constexpr float kStepWidth = 1.0f;
    static constexpr float kStepDepth = 0.8f;
    static constexpr Color kGroundEnd{0.2f, 0.4f, 0.6f, 0.5f};
    static constexpr Color kSkyEnd{1.0f, 0.8f, 0.0f, 0.5f};

    LevelData* level = nullptr;
    StairCasesSpawner* spawner = nullptr;
    GradientScript* gradient = nullptr;
    std::vector<StairCaseSpawner*> staircases;
    MeshRenderer* ground = nullptr;
    Camera* camera = nullptr;
    Asset<ObjectTemplate> step;

    // A step as the game's template builds one: markers at the ends of its top face, the spawn
    // points behind them.
    static Asset<ObjectTemplate> StepTemplate() {
        auto made = std::make_shared<ObjectTemplate>("level/Step");
        Scene& holder = made->Holder();
        GameObject* root = holder.CreateObject("Step");
        root->SetTag("Stair");
        root->GetTransform().SetLocalScale({kStepWidth, 0.3f, kStepDepth});
        auto* stair = root->AddComponent<Stair>();
        stair->stairCube = root->AddComponent<MeshRenderer>();
        const auto marker = [&](const char* name, glm::vec3 position) {
            GameObject* point = holder.CreateObject(name, &root->GetTransform());
            point->GetTransform().SetLocalPosition(position);
            return &point->GetTransform();
        };
        stair->spawnPosLeft = marker("SpawnPosLeft", {-0.3f, 0.5f, -0.125f});
        stair->spawnPosRight = marker("SpawnPosRight", {0.3f, 0.5f, 0.125f});
        stair->spawnPosLeftStart = marker("SpawnPosLeftStart", {-0.3f, 0.5f, 0.5f});
        stair->spawnPosRightStart = marker("SpawnPosRightStart", {0.3f, 0.5f, -0.5f});
        return {"level/Step", made};
    }

    // Builds everything in `scene` with one staircase per entry of `rightSides` (true: built as
    // right; a left one is turned half round, as the level scenes do). Lifecycle stays
    // suspended: change settings, then call scene.ResumeLifecycle(); the build runs in the first
    // frame.
    void Build(Scene& scene, const std::vector<bool>& rightSides) {
        scene.SuspendLifecycle();
        step = StepTemplate();
        level = scene.CreateObject("LevelData")->AddComponent<LevelData>();

        GameObject* groundObject = scene.CreateObject("Ground");
        groundObject->SetTag("Ground");
        ground = groundObject->AddComponent<MeshRenderer>();
        GameObject* cameraObject = scene.CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>();

        GameObject* stairs = scene.CreateObject("Stairs");
        gradient = stairs->AddComponent<GradientScript>();
        gradient->colorKey1 = kGroundEnd;
        gradient->colorKey2 = kSkyEnd;
        spawner = stairs->AddComponent<StairCasesSpawner>();
        spawner->prefabStair = step;
        for (size_t k = 0; k < rightSides.size(); ++k) {
            GameObject* object =
                scene.CreateObject("StairCase" + std::to_string(k), &stairs->GetTransform());
            if (!rightSides[k]) {
                object->GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
            }
            auto* staircase = object->AddComponent<StairCaseSpawner>();
            staircase->prefabStair = step;
            staircase->isRightStair = rightSides[k];
            staircases.push_back(staircase);
            spawner->allStairCaseSpawners.emplace_back(staircase);
        }
    }

    // The step blocks of staircase `k` in build order (the pedestal first when it has one).
    std::vector<Transform*> Blocks(size_t k) const {
        const Transform& t = staircases.at(k)->GetTransform();
        return {t.Children().begin(), t.Children().end()};
    }
    static Color StepColor(const Transform& block) {
        return block.GetGameObject().GetComponent<MeshRenderer>()->GetColor("_Color");
    }
};
