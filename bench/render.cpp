// Cost of drawing a level's worth of stair blocks: one shared mesh and material, each block with
// its own colour, as the staircase build leaves them. The blocks batch into instanced draws, so
// the frame time should grow far slower than the block count.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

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

void BM_RenderStairBlocks(benchmark::State& state) {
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
    for (int i = 0; i < blocks; ++i) {
        auto* step = scene.CreateObject("Step")->AddComponent<MeshRenderer>();
        step->mesh = cube;
        step->sharedMaterial = {"Stair", material};
        step->SetColor("_Color", {static_cast<float>(i % 17) / 16.0f, 0.5f, 0.8f, 1.0f});
        step->GetTransform().SetPosition({static_cast<float>(i % 10) - 5.0f,
                                          static_cast<float>(i / 10) * 0.4f,
                                          static_cast<float>(i / 10) * 0.6f});
        step->GetTransform().SetLocalScale({0.9f, 0.4f, 0.6f});
    }
    for (auto _ : state) {
        renderer.Render(scene, kWidth, kHeight);
        glFinish();
    }
    state.counters["drawCalls"] = renderer.LastStats().drawCalls;
    renderer.Shutdown();
}
BENCHMARK(BM_RenderStairBlocks)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
