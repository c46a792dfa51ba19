// A whole level frame with the bot playing: each shipped level loaded as the game loads it, the
// autoplay bot throwing through the pointer as a player does, and every frame's update (events
// and simulation; drawing is left out, as in a headless run) timed from the level's first frame to
// its clear screen, over several seeds. Each level reports the frames' median, 99th percentile
// (nearest rank) and largest, and the 99th percentile over the median. Goals: the median under
// 0.5 ms, the 99th percentile under twice the median.
// BM_BotLevel runs the frames back to back, which times the game's own work. BM_BotLevelLeast
// plays each seed five times and keeps each frame's least time: a seed plays the same frames
// every time, so what remains is the frame's own work, without what else the machine was doing
// (on a shared machine that alone can move a single run's 99th percentile by a third). Beside
// that it prints the 99th percentile of each of the five plays taken alone. Every play of a seed
// must end as the first did (the same run report: frames, state, store, texts, the bot's
// account), or the level is reported as failed: least times of different plays would mean
// nothing.
// BM_BotLevelPaced sleeps out each frame to 1/60 s as the window does, one seed: the thread then
// wakes on cold caches every frame, and the same work takes longer in wall time.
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

#include "Spread.h"

#include "GameModules.h"
#include "bot/AutoPlayer.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/app/InputProvider.h"
#include "platform/app/PlatformModule.h"
#include "platform/app/RunReport.h"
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

// Each frame's update in milliseconds, and the part of it the bot spent reading the scene and
// choosing its touch (which a player's hands do not cost the game).
struct FrameTimes {
    std::vector<double> frame;
    std::vector<double> bot;
};

// What the game's end of a play is compared by.
const std::vector<std::string> kReportFields = {"GameStateManager.gameState", "LevelData.lives",
                                                "GameManager.coinsEarnedInThisLevel",
                                                "PlayerControl.playerState"};

// Times the bot's turn in each frame.
class TimedBot final : public InputProvider {
  public:
    explicit TimedBot(AutoPlayer& bot) : bot_(bot) {}
    void Feed(InputMapper& mapper) override {
        const auto start = std::chrono::steady_clock::now();
        bot_.Feed(mapper);
        lastMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
    }
    bool Finished() const override { return bot_.Finished(); }
    Json Report() const override { return bot_.Report(); }
    double lastMs = 0.0;

  private:
    AutoPlayer& bot_;
};

// Plays `level` once with `seed`, adding each frame's times to `times` and keeping the run's
// report (without its frame times) in `report`; `paced` sleeps out the rest of each 1/60 s.
// False when the level does not load or the bot does not finish.
bool PlayLevel(int level, uint64_t seed, bool paced, FrameTimes& times, Json& report) {
    EngineContext::Reset();
    Random::Seed(seed);
    if (!SceneManager::LoadSceneNow("_Level" + std::to_string(level))) {
        return false;
    }
    AutoPlayer bot(AutoPlayer::Mode::HEAD);
    TimedBot timed(bot);
    HeadlessDriver driver;
    driver.SetInputProvider(&timed);
    int after = 0;
    int frame = 0;
    for (; frame < kMostFrames && after < kFramesAfterBot; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        driver.StepFrame();
        times.frame.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        times.bot.push_back(timed.lastMs);
        after += bot.Finished() ? 1 : 0;
        if (paced) {
            std::this_thread::sleep_until(start +
                                          std::chrono::duration<double, std::milli>(kPacedFrameMs));
        }
    }
    report = RunReport::Build(frame, kReportFields);
    report.erase("frameTimes");
    report["autoplay"] = bot.Report();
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

// How a level is timed: seeds 1..seeds, each played `plays` times (each frame's least time kept),
// the frames paced to 1/60 s or back to back.
struct Plan {
    int seeds = kSeeds;
    int plays = 1;
    bool paced = false;
    const char* label = "";
};

// Keeps in `least` the smaller of each of its values and the same one of `times`.
void KeepLeast(std::vector<double>& least, const std::vector<double>& times) {
    for (size_t i = 0; i < least.size(); ++i) {
        least[i] = std::min(least[i], times[i]);
    }
}

// Plays `seed` plan.plays times, appends each frame's least times to `all` and each play's frame
// times to `single[play]`. False, with `why` set, when a play fails or ends otherwise than the
// first.
bool PlaySeed(int level, uint64_t seed, const Plan& plan, FrameTimes& all,
              std::vector<std::vector<double>>& single, const char*& why) {
    FrameTimes least;
    Json firstReport;
    for (int play = 0; play < plan.plays; ++play) {
        FrameTimes times;
        Json report;
        if (!PlayLevel(level, seed, plan.paced, times, report)) {
            why = "the level did not load, or the bot did not clear it";
            return false;
        }
        single[static_cast<size_t>(play)].insert(single[static_cast<size_t>(play)].end(),
                                                 times.frame.begin(), times.frame.end());
        if (play == 0) {
            least = std::move(times);
            firstReport = std::move(report);
        } else if (report != firstReport) {
            why = "two plays of one seed ended differently (their run reports differ)";
            return false;
        } else {
            KeepLeast(least.frame, times.frame);
            KeepLeast(least.bot, times.bot);
        }
    }
    all.frame.insert(all.frame.end(), least.frame.begin(), least.frame.end());
    all.bot.insert(all.bot.end(), least.bot.begin(), least.bot.end());
    return true;
}

// The median and 99th percentile of each play taken alone, beside the least-of figures.
void PrintSinglePlays(int level, std::vector<std::vector<double>>& single) {
    std::vector<double> medians;
    std::vector<double> p99s;
    for (std::vector<double>& play : single) {
        std::sort(play.begin(), play.end());
        medians.push_back(Rank(play, 0.5));
        p99s.push_back(Rank(play, 0.99));
    }
    const Spread median = Spread::Of(medians);
    const Spread p99 = Spread::Of(p99s);
    std::printf(
        "level %d, each of the %zu plays alone: update median %.3f-%.3f ms, p99 %.3f-%.3f "
        "ms\n",
        level, single.size(), median.least, median.most, p99.least, p99.most);
}

void TimeLevel(benchmark::State& state, const Plan& plan) {
    RegisterOnce();
    const int level = static_cast<int>(state.range(0));
    FrameTimes times;
    std::vector<std::vector<double>> single;
    for (auto _ : state) {
        times = {};
        single.assign(static_cast<size_t>(plan.plays), {});
        for (int seed = 1; seed <= plan.seeds; ++seed) {
            const char* why = nullptr;
            if (!PlaySeed(level, static_cast<uint64_t>(seed), plan, times, single, why)) {
                state.SkipWithError(why);
                return;
            }
        }
    }
    EngineContext::Reset();
    // The game's own part of each frame: the frame less the bot's turn.
    std::vector<double> game(times.frame.size());
    for (size_t i = 0; i < game.size(); ++i) {
        game[i] = times.frame[i] - times.bot[i];
    }
    std::vector<double>& frames = times.frame;
    std::sort(frames.begin(), frames.end());
    std::sort(times.bot.begin(), times.bot.end());
    std::sort(game.begin(), game.end());
    const double median = Rank(frames, 0.5);
    const double p99 = Rank(frames, 0.99);
    const double botMedian = Rank(times.bot, 0.5);
    const double gameMedian = Rank(game, 0.5);
    const double gameP99 = Rank(game, 0.99);
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["medianMs"] = median;
    state.counters["p99Ms"] = p99;
    state.counters["maxMs"] = frames.back();
    state.counters["p99/median"] = p99 / median;
    state.counters["botMedianMs"] = botMedian;
    std::printf(
        "level %d%s: update median %.3f ms (goal under 0.5), p99 %.3f ms = %.2fx the "
        "median (goal under 2x), max %.3f ms, over %zu frames; the bot's own turn: median "
        "%.3f ms; the game's part alone: median %.3f ms, p99 %.3f ms = %.2fx\n",
        level, plan.label, median, p99, p99 / median, frames.back(), frames.size(), botMedian,
        gameMedian, gameP99, gameP99 / gameMedian);
    if (plan.plays > 1) {
        PrintSinglePlays(level, single);
    }
}

void BM_BotLevel(benchmark::State& state) {
    TimeLevel(state, Plan{});
}
BENCHMARK(BM_BotLevel)->DenseRange(0, 6)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BotLevelLeast(benchmark::State& state) {
    TimeLevel(state, Plan{.plays = 5, .label = ", least of 5 plays"});
}
BENCHMARK(BM_BotLevelLeast)->DenseRange(0, 6)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BotLevelPaced(benchmark::State& state) {
    TimeLevel(state, Plan{.seeds = 1, .paced = true, .label = ", paced"});
}
BENCHMARK(BM_BotLevelPaced)->Arg(0)->Arg(3)->Arg(6)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
