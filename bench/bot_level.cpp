// A whole level frame with the bot playing: each shipped level loaded as the game loads it, the
// autoplay bot throwing through the pointer as a player does, and every frame's update (events
// and simulation; drawing is left out, as in a headless run) timed from the level's first frame to
// its clear screen, over several seeds. Each level reports the frames' median, 99th percentile
// (nearest rank) and largest, and the 99th percentile over the median. Goals: the median under
// 0.5 ms, the 99th percentile under twice the median.
// BM_BotLevel runs the frames back to back, which times the game's own work. BM_BotLevelPaced
// sleeps out each frame to 1/60 s as the window does, one seed: the thread then wakes on cold
// caches every frame, and the same work takes longer in wall time.
//   build/release/bench/bench_bot_level [--benchmark_filter=BM_BotLevel/6]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "GameModules.h"
#include "bot/AutoPlayer.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/app/PlatformModule.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Random.h"
#include "platform/io/SceneManager.h"

namespace {

constexpr int kSeeds = 3;
constexpr double kPacedFrameMs = 1000.0 / 60.0;
// Twice the longest a level is meant to take a first-time player, at 60 frames a second.
constexpr int kMostFrames = 180 * 60;
// After the bot's last throw the clear screen comes up; its frames are the level's too.
constexpr int kFramesAfterBot = 120;

// Plays `level` once with `seed`, adding each frame's update in milliseconds to `frames`; `paced`
// sleeps out the rest of each 1/60 s. False when the level does not load or the bot does not
// finish.
bool PlayLevel(int level, uint64_t seed, bool paced, std::vector<double>& frames) {
    EngineContext::Reset();
    Random::Seed(seed);
    if (!SceneManager::LoadSceneNow("_Level" + std::to_string(level))) {
        return false;
    }
    AutoPlayer bot(AutoPlayer::Mode::HEAD);
    HeadlessDriver driver;
    driver.SetInputProvider(&bot);
    int after = 0;
    for (int frame = 0; frame < kMostFrames && after < kFramesAfterBot; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        driver.StepFrame();
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        after += bot.Finished() ? 1 : 0;
        if (paced) {
            std::this_thread::sleep_until(start +
                                          std::chrono::duration<double, std::milli>(kPacedFrameMs));
        }
    }
    return bot.Finished();
}

// The value at `fraction` of the sorted `values` (nearest rank).
double Rank(const std::vector<double>& sorted, double fraction) {
    const size_t rank =
        static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

void RegisterOnce() {
    static const bool registered = [] {
        setenv("ALSOFT_DRIVERS", "null", 0);
        RegisterPlatformComponents();
        RegisterGameComponents();
        return true;
    }();
    (void)registered;
}

void TimeLevel(benchmark::State& state, int seeds, bool paced) {
    RegisterOnce();
    const int level = static_cast<int>(state.range(0));
    std::vector<double> frames;
    for (auto _ : state) {
        frames.clear();
        for (int seed = 1; seed <= seeds; ++seed) {
            if (!PlayLevel(level, static_cast<uint64_t>(seed), paced, frames)) {
                state.SkipWithError("the level did not load, or the bot did not clear it");
                return;
            }
        }
    }
    EngineContext::Reset();
    std::sort(frames.begin(), frames.end());
    const double median = Rank(frames, 0.5);
    const double p99 = Rank(frames, 0.99);
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["medianMs"] = median;
    state.counters["p99Ms"] = p99;
    state.counters["maxMs"] = frames.back();
    state.counters["p99/median"] = p99 / median;
    std::printf(
        "level %d%s: update median %.3f ms (goal under 0.5), p99 %.3f ms = %.2fx the "
        "median (goal under 2x), max %.3f ms, over %zu frames\n",
        level, paced ? ", paced" : "", median, p99, p99 / median, frames.back(), frames.size());
}

void BM_BotLevel(benchmark::State& state) {
    TimeLevel(state, kSeeds, false);
}
BENCHMARK(BM_BotLevel)->DenseRange(0, 6)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BotLevelPaced(benchmark::State& state) {
    TimeLevel(state, 1, true);
}
BENCHMARK(BM_BotLevelPaced)->Arg(0)->Arg(3)->Arg(6)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
