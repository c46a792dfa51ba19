// One frame of tweens: how long the tween step takes with 10,000 tweens running.
// Goal: well under 1 ms per frame in a release build.
#include <memory>

#include <benchmark/benchmark.h>

#include "platform/core/Core.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;

// Gives the generic tween a plain float to drive, so that path is timed beside the transform
// tweens.
class Gauge : public Component {
    STAIRBLADE_COMPONENT(Gauge)
  public:
    float fill = 0.0f;
};

// Every tween loops for ever, so the count stays the same for the whole measurement.
void StartMixed(Transform& t, int i) {
    const float x = static_cast<float>(i % 100);
    // The kinds take turns, so 10,000 tweens split into 2,000 of each; i = 7 gives x = 7 and a
    // Rotate.
    switch (i % 5) {
        case 0:
            Tweens::Move(t, {x, 3.0f, 1.0f}, 1.3f).SetLoops(-1, LoopType::YOYO);
            break;
        case 1:
            Tweens::Jump(t, {x, 0.0f, 2.0f}, 1.0f, 1, 0.9f).SetLoops(-1).SetEase(Ease::LINEAR);
            break;
        case 2:
            Tweens::Rotate(t, {0.0f, 0.0f, 170.0f}, 1.1f).SetLoops(-1, LoopType::YOYO);
            break;
        case 3:
            Tweens::ScaleX(t, 2.0f, 0.7f).SetLoops(-1, LoopType::YOYO);
            break;
        default: {
            auto* gauge = t.GetGameObject().AddComponent<Gauge>();
            // Both lambdas hold the raw gauge pointer, so the component must outlive every step of
            // its tween.
            Tweens::To(
                *gauge, [gauge] { return gauge->fill; }, [gauge](float f) { gauge->fill = f; },
                1.0f, 0.8f)
                .SetLoops(-1, LoopType::YOYO);
            break;
        }
    }
}

// Steps the tween system directly instead of ticking the scene, which keeps other per-frame work
// out of the time.
void RunFrames(benchmark::State& state, bool mixed) {
    auto scene = std::make_unique<Scene>("Bench");
    TweenSystem& system = scene->GetSystem<TweenSystem>();
    system.Reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        // Each tween gets its own object, so no two write to the same transform.
        Transform& t = scene->CreateObject("T")->GetTransform();
        if (mixed) {
            StartMixed(t, i);
        } else {
            Tweens::Move(t, {static_cast<float>(i % 100), 3.0f, 1.0f}, 1.3f)
                .SetLoops(-1, LoopType::YOYO);
        }
    }
    // Run before the timed loop, or the first measured frame would also pay for those reads.
    system.AfterRoutines(kFrame);  // every tween reads its start value here
    for (auto _ : state) {
        system.AfterRoutines(kFrame);
    }
    state.counters["tweens"] = static_cast<double>(system.ActiveCount());
    // Inverting the rate gives seconds per tween per frame: a 500 us frame over 10,000 tweens is
    // 0.00000005 s, printed as 50n.
    state.counters["ns_per_tween"] = benchmark::Counter(
        static_cast<double>(kTweens),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TweenFrame_10kMoves(benchmark::State& state) {
    RunFrames(state, false);
}
void BM_TweenFrame_10kMixed(benchmark::State& state) {
    RunFrames(state, true);
}

}  // namespace

// In this unit the 1 ms goal reads as 1000 us.
BENCHMARK(BM_TweenFrame_10kMoves)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenFrame_10kMixed)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
