// A whole frame of the demo scene at 720 x 1280 (tick, 3D, UI, swap) against an empty frame with
// the same renderer (clear and swap), in one run, and their ratio. Goal: under 2x.
// Run under an X display (Xvfb) to time a real window and its swaps; without one it times an
// offscreen context, where the swap is a glFinish:
//   Xvfb :79 -screen 0 1280x1920x24 & DISPLAY=:79 build/release/bench/bench_render_frame
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include "platform/app/FrameDrawer.h"
#include "platform/app/PlatformModule.h"
#include "platform/core/Core.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneFile.h"
#include "platform/io/SettingsStore.h"
#include "platform/render/Camera.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlRenderer.h"

namespace {
constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// The window (or offscreen context) and the drawer both benchmarks share, made on first use.
struct Stage {
    SDL_Window* window = nullptr;
    std::unique_ptr<GlContext> context;
    std::unique_ptr<FrameDrawer> drawer;
    std::unique_ptr<Scene> empty;
    std::unique_ptr<Scene> demo;
    std::string error;
    int width = kWidth;
    int height = kHeight;

    bool Ready() const { return error.empty(); }
};

Stage& TheStage() {
    static Stage stage = [] {
        Stage s;
        RegisterPlatformComponents();
        SettingsStore::UseMemoryOnly();
        Log::SetEcho(false);
        if (std::getenv("DISPLAY") != nullptr && SDL_Init(SDL_INIT_VIDEO) == 0) {
            GlContext::PrepareWindowAttributes();
            s.window = SDL_CreateWindow("render_frame", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
            s.context = GlContext::ForWindow(s.window, s.error);
            // Swaps must not wait for a display refresh, or both frames time the refresh rate.
            SDL_GL_SetSwapInterval(0);
            if (s.window != nullptr) {
                SDL_GL_GetDrawableSize(s.window, &s.width, &s.height);
            }
        } else {
            s.context = GlContext::Offscreen(kWidth, kHeight, s.error);
        }
        if (s.context == nullptr) {
            s.error = "no GL context: " + s.error;
            return s;
        }
        std::printf("drawing with %s%s\n", s.context->Description().c_str(),
                    s.window != nullptr ? " in a window" : "");
        s.drawer = std::make_unique<FrameDrawer>();
        if (!s.drawer->Init(s.error)) {
            return s;
        }
        Input::SetScreenSize({static_cast<float>(s.width), static_cast<float>(s.height)});

        // The empty frame: a scene with only its camera, which the renderer clears to the
        // background colour.
        s.empty = std::make_unique<Scene>("Empty");
        GameObject* camera = s.empty->CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();

        s.demo = SceneFile::Load(AssetLibrary::PathOf("scenes/Demo.json"), "Demo", s.error);
        if (s.demo == nullptr) {
            return s;
        }
        Scene::SetActive(s.demo.get());
        s.demo->ResumeLifecycle();
        return s;
    }();
    return stage;
}

void BM_EmptyFrame(benchmark::State& state) {
    Stage& s = TheStage();
    if (!s.Ready()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    Scene::SetActive(s.empty.get());
    for (auto _ : state) {
        s.drawer->Draw(s.empty.get(), s.width, s.height);
        s.context->Present();
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DemoFrame(benchmark::State& state) {
    Stage& s = TheStage();
    if (!s.Ready()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    Scene::SetActive(s.demo.get());
    for (auto _ : state) {
        Time::BeginFrame(1.0f / 60.0f);
        s.demo->Tick(Time::DeltaTime());
        s.drawer->Draw(s.demo.get(), s.width, s.height);
        s.context->Present();
    }
    state.counters["drawCalls"] = s.drawer->Renderer().LastStats().drawCalls;
}
BENCHMARK(BM_DemoFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter("BM_DemoFrame", "BM_EmptyFrame", RatioReporter::Clock::REAL,
                           "demo frame / empty frame at " + std::to_string(kWidth) + " x " +
                               std::to_string(kHeight) + ": %.2fx (goal: under 2x)\n");
    return RunBenchmarks(argc, argv, reporter);
}
