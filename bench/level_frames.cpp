// Frame cost as a level grows: a synthetic level of 10, 100 and 1,000 staircases built from the
// game's step templates, then run frame after frame: the simulation (Tick) and the engine's
// share of drawing it (collecting, culling and ordering what the camera sees; GlRenderer::
// Prepare, which leaves out the software GPU) timed apart, each per frame and per staircase.
// Goal: the per-staircase cost falls or stays flat as the level grows (a frame touches only
// what moves and what is in view), so no step of the frame grows with the level.
#include <chrono>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "SyntheticLevel.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlRenderer.h"

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;
constexpr float kFrame = 1.0f / 60.0f;

void BM_LevelFrame(benchmark::State& state) {
    synthetic_level::RegisterOnce();
    std::string error;
    auto context = GlContext::Offscreen(kWidth, kHeight, error);
    GlRenderer renderer;
    if (context == nullptr || !renderer.Init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Input::SetScreenSize({kWidth, kHeight});
    const int count = static_cast<int>(state.range(0));
    std::unique_ptr<Scene> scene = synthetic_level::SyntheticLevel(count);
    Scene::SetActive(scene.get());
    // The camera stands where a level's does at its start, looking up the first staircases.
    Transform& camera = scene->Find("Main Camera")->GetTransform();
    camera.SetPosition({0.0f, 6.0f, -10.0f});
    camera.SetEulerAngles({20.0f, 0.0f, 0.0f});
    // The first frames build the staircases and settle the physics.
    for (int i = 0; i < 30; ++i) {
        scene->Tick(kFrame);
    }
    renderer.Render(*scene, kWidth, kHeight);
    using Clock = std::chrono::steady_clock;
    double update = 0.0;
    double draw = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        scene->Tick(kFrame);
        const auto ticked = Clock::now();
        renderer.Prepare(*scene, kWidth, kHeight);
        const auto prepared = Clock::now();
        update += std::chrono::duration<double, std::micro>(ticked - start).count();
        draw += std::chrono::duration<double, std::micro>(prepared - ticked).count();
    }
    const double frames = static_cast<double>(state.iterations());
    renderer.Render(*scene, kWidth, kHeight);
    state.counters["objects"] = static_cast<double>(scene->ObjectCount());
    state.counters["drawn"] = renderer.LastStats().instances;
    state.counters["culled"] = renderer.LastStats().culled;
    state.counters["updateUs"] = update / frames;
    state.counters["drawUs"] = draw / frames;
    state.counters["perStaircaseUs"] = (update + draw) / frames / count;
    scene.reset();
    Scene::SetActive(nullptr);
    renderer.Shutdown();
}
BENCHMARK(BM_LevelFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
