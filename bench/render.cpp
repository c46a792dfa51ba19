// Cost of drawing a level's worth of stair blocks: one shared mesh and material, each block with
// its own colour, as the staircase build leaves them (each block a step under its staircase,
// under the level's spawner). The blocks batch into instanced draws, so the frame time should
// grow far slower than the block count; the CPU column is the main thread's, and "cpuPerBlock"
// is that time per block. The culled case turns the camera away from half the blocks; the moving
// case sways the camera a little every frame, as a level's camera does, so that the drawing
// order changes from frame to frame.
// Goal: cpuPerBlock at least 5x lower than walking the whole hierarchy each frame did.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace {
constexpr int kWidth = 360;
constexpr int kHeight = 640;
constexpr int kStepsPerStaircase = 10;

// Draws the blocks each iteration, or with `engineOnly` only collects, culls and orders them
// (GlRenderer::Prepare): llvmpipe shades vertices on the calling thread, so the full draw's CPU
// column is mostly the software GPU's, and the engine's own share is timed apart.
void DrawBlocks(benchmark::State& state, bool halfOutOfView, bool engineOnly = false,
                bool movingCamera = false) {
    std::string error;
    auto context = GlContext::Offscreen(kWidth, kHeight, error);
    if (context == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    GlRenderer renderer;
    if (!renderer.Init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Input::SetScreenSize({kWidth, kHeight});
    Scene scene("bench");
    GameObject* cameraObject = scene.CreateObject("Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    cameraObject->GetTransform().SetPosition({0.0f, 4.0f, -12.0f});
    scene.CreateObject("Sun")->AddComponent<Light>();
    auto material = std::make_shared<Material>();
    const Asset<Mesh> cube{"Box", Mesh::Box()};
    const int blocks = static_cast<int>(state.range(0));
    Transform& spawner = scene.CreateObject("StairCasesSpawner")->GetTransform();
    Transform* staircase = nullptr;
    for (int i = 0; i < blocks; ++i) {
        if (i % kStepsPerStaircase == 0) {
            staircase = &scene.CreateObject("StairCase", &spawner)->GetTransform();
            const float row = static_cast<float>(i / kStepsPerStaircase);
            // Half the staircases go behind the camera when asked.
            const float z = halfOutOfView && i % (2 * kStepsPerStaircase) != 0 ? -30.0f : 0.6f;
            staircase->SetPosition({-5.0f, row * 0.4f, row * z});
        }
        auto* step = scene.CreateObject("Step", staircase)->AddComponent<MeshRenderer>();
        step->mesh = cube;
        step->sharedMaterial = {"Stair", material};
        step->SetColor("_Color", {static_cast<float>(i % 17) / 16.0f, 0.5f, 0.8f, 1.0f});
        step->GetTransform().SetLocalPosition(
            {static_cast<float>(i % kStepsPerStaircase), 0.0f, 0.0f});
        step->GetTransform().SetLocalScale({0.9f, 0.4f, 0.6f});
    }
    renderer.Render(scene, kWidth, kHeight);
    float time = 0.0f;
    for (auto _ : state) {
        if (movingCamera) {
            // A sway of a metre or so and a slow turn, a frame's worth at a time.
            time += 1.0f / 60.0f;
            cameraObject->GetTransform().SetPosition(
                {1.2f * std::sin(time), 4.0f + 0.5f * std::sin(0.7f * time), -12.0f});
            cameraObject->GetTransform().SetEulerAngles({0.0f, 8.0f * std::sin(0.4f * time), 0.0f});
        }
        if (engineOnly) {
            renderer.Prepare(scene, kWidth, kHeight);
        } else {
            renderer.Render(scene, kWidth, kHeight);
            glFinish();
        }
    }
    state.counters["drawCalls"] = renderer.LastStats().drawCalls;
    state.counters["drawn"] = renderer.LastStats().instances;
    state.counters["cpuPerBlock"] = benchmark::Counter(
        blocks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    renderer.Shutdown();
}

void BM_RenderStairBlocks(benchmark::State& state) {
    DrawBlocks(state, false);
}
BENCHMARK(BM_RenderStairBlocks)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond);

void BM_RenderStairBlocksHalfOutOfView(benchmark::State& state) {
    DrawBlocks(state, true);
}
BENCHMARK(BM_RenderStairBlocksHalfOutOfView)->Arg(1600)->Unit(benchmark::kMillisecond);

void BM_PrepareStairBlocks(benchmark::State& state) {
    DrawBlocks(state, false, true);
}
BENCHMARK(BM_PrepareStairBlocks)->Arg(100)->Arg(1600)->Unit(benchmark::kMicrosecond);

void BM_PrepareStairBlocksMovingCamera(benchmark::State& state) {
    DrawBlocks(state, false, true, true);
}
BENCHMARK(BM_PrepareStairBlocksMovingCamera)->Arg(1600)->Unit(benchmark::kMicrosecond);

// A frame of simulation over the same blocks standing still: nothing there updates, so the cost
// must not grow with the block count.
void BM_TickStillBlocks(benchmark::State& state) {
    Scene scene("bench");
    const Asset<Mesh> cube{"Box", Mesh::Box()};
    Transform& spawner = scene.CreateObject("StairCasesSpawner")->GetTransform();
    for (int i = 0; i < state.range(0); ++i) {
        auto* step = scene.CreateObject("Step", &spawner)->AddComponent<MeshRenderer>();
        step->mesh = cube;
    }
    for (auto _ : state) {
        scene.Tick(1.0f / 60.0f);
    }
}
BENCHMARK(BM_TickStillBlocks)->Arg(100)->Arg(1600)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
