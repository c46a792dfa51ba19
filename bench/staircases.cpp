// Building a level's staircases: every pedestal and step of the run, coloured and with its
// positions recorded, as the staircase spawner does in its first activation.
// Goals: the largest shipped level builds in under 1 ms in a release build, and the cost per
// staircase stays flat from 10 to 1,000 staircases (no step of the build grows with the run).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "GameModules.h"
#include "SyntheticLevel.h"
#include "level/GradientScript.h"
#include "level/LevelData.h"
#include "level/StairCaseSpawner.h"
#include "level/StairCasesSpawner.h"
#include "platform/app/PlatformModule.h"
#include "platform/core/Core.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneFile.h"
#include "platform/io/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace {

using synthetic_level::Fail;
using synthetic_level::RegisterOnce;
using synthetic_level::SyntheticLevel;

// The shipped level with the most staircases, loaded from its scene file.
std::unique_ptr<Scene> LargestShippedLevel(std::string& name) {
    size_t most = 0;
    for (const std::string& candidate : SceneManager::SceneNames()) {
        std::string error;
        std::unique_ptr<Scene> scene =
            SceneFile::Load(SceneManager::ScenePath(candidate), candidate, error);
        const auto* spawner =
            scene != nullptr ? scene->FindObjectOfType<StairCasesSpawner>(true) : nullptr;
        if (spawner != nullptr && spawner->allStairCaseSpawners.size() > most) {
            most = spawner->allStairCaseSpawners.size();
            name = candidate;
        }
    }
    if (most == 0) {
        Fail("no level scene with staircases under " + AssetLibrary::Root());
    }
    std::string error;
    std::unique_ptr<Scene> scene = SceneFile::Load(SceneManager::ScenePath(name), name, error);
    if (scene == nullptr) {
        Fail(error);
    }
    Scene::SetActive(scene.get());
    scene->ResumeLifecycle();
    return scene;
}

// Times the build alone: making the level and throwing it away are left out.
template <class MakeLevel>
void TimeBuilds(benchmark::State& state, MakeLevel makeLevel) {
    size_t staircases = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Scene> scene = makeLevel();
        StairCasesSpawner* spawner = StairCasesSpawner::Instance;
        staircases = spawner->allStairCaseSpawners.size();
        state.ResumeTiming();
        spawner->Start();
        benchmark::DoNotOptimize(scene->ObjectCount());
        state.PauseTiming();
        scene.reset();
        Scene::SetActive(nullptr);
        state.ResumeTiming();
    }
    state.counters["staircases"] = static_cast<double>(staircases);
    state.counters["per_staircase"] = benchmark::Counter(
        static_cast<double>(staircases),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BuildShippedLevel(benchmark::State& state) {
    RegisterOnce();
    Log::SetEcho(false);
    std::string name;
    LargestShippedLevel(name).reset();
    state.SetLabel(name);
    TimeBuilds(state, [&] { return LargestShippedLevel(name); });
    Log::SetEcho(true);
}
BENCHMARK(BM_BuildShippedLevel)->Unit(benchmark::kMicrosecond);

void BM_BuildSyntheticRun(benchmark::State& state) {
    RegisterOnce();
    const int count = static_cast<int>(state.range(0));
    TimeBuilds(state, [count] { return SyntheticLevel(count); });
}
BENCHMARK(BM_BuildSyntheticRun)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
