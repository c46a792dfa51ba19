// Cold start: the game started on a level with a window, run for one presented frame and closed,
// against the bare SDL2 + GL program (bench/bare/BareWindow.cpp) opening the same window and
// clearing it once, both started as processes and timed from exec to exit in the same run, and
// their ratio. Goal: under 1.5x. "peakMiB" is each one's peak resident memory (the largest over
// the runs); goal: the game's under 32 MiB above the bare program's. The game keeps its font atlas
// in its cache folder: the "first ever" case starts each time without it, the warm case with the
// atlas there.
//   Xvfb :79 -screen 0 1280x1920x24 & DISPLAY=:79 build/release/bench/bench_cold_start
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "RatioReporter.h"

extern char** environ;

namespace {

// Runs `argv` to its end with `cache` as its cache folder; false when it could not start or
// failed. `peakKiB` gets its peak resident memory.
bool RunToEnd(std::vector<std::string> argv, const std::string& cache, long* peakKiB = nullptr) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::string(*e).rfind("XDG_CACHE_HOME=", 0) != 0) {
            env.emplace_back(*e);
        }
    }
    env.push_back("XDG_CACHE_HOME=" + cache);
    env.emplace_back("ALSOFT_DRIVERS=null");
    std::vector<char*> args;
    for (std::string& a : argv) {
        args.push_back(a.data());
    }
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return false;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (peakKiB != nullptr) {
        *peakKiB = usage.ru_maxrss;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string CacheFolder(const char* name) {
    return (std::filesystem::temp_directory_path() / ("stairblade-bench-" + std::string(name)))
        .string();
}

const std::vector<std::string> kGame = {STAIRBLADE_GAME, "--scene", "_Level0", "--frames", "1",
                                        "--window",      "720x1280"};

void Time(benchmark::State& state, const std::vector<std::string>& argv, bool emptyCache) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs an X display (DISPLAY)");
        return;
    }
    const std::string cache = CacheFolder("cache");
    // One run first fills the caches (the driver's shaders, the game's atlas).
    if (!RunToEnd(argv, cache)) {
        state.SkipWithError(("cannot run " + argv[0]).c_str());
        return;
    }
    long peakKiB = 0;
    long largestKiB = 0;
    for (auto _ : state) {
        if (emptyCache) {
            // Only the game's own cache goes: the GL driver's shader cache beside it stays, as
            // it would for any program run before on the machine.
            state.PauseTiming();
            std::filesystem::remove_all(std::filesystem::path(cache) / "stairblade");
            state.ResumeTiming();
        }
        if (!RunToEnd(argv, cache, &peakKiB)) {
            state.SkipWithError(("cannot run " + argv[0]).c_str());
            return;
        }
        largestKiB = std::max(largestKiB, peakKiB);
    }
    state.counters["peakMiB"] = static_cast<double>(largestKiB) / 1024.0;
    std::filesystem::remove_all(cache);
}

void BM_BareWindow(benchmark::State& state) {
    Time(state, {STAIRBLADE_BARE_WINDOW}, false);
}
BENCHMARK(BM_BareWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

void BM_GameFirstFrame(benchmark::State& state) {
    Time(state, kGame, false);
}
BENCHMARK(BM_GameFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

void BM_GameFirstFrameFirstEver(benchmark::State& state) {
    Time(state, kGame, true);
}
BENCHMARK(BM_GameFirstFrameFirstEver)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Prints what the console reporter prints, then each game case over the bare program.
class BareRatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type != Run::RT_Iteration && !median) || run.error_occurred) {
                continue;
            }
            times_.emplace_back(run.run_name.function_name, run.GetAdjustedRealTime());
            const auto peak = run.counters.find("peakMiB");
            peaks_.emplace_back(run.run_name.function_name,
                                peak != run.counters.end() ? peak->second.value : 0.0);
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        double bare = 0.0;
        for (const auto& [name, time] : times_) {
            bare = name == "BM_BareWindow" ? time : bare;
        }
        double barePeak = 0.0;
        for (const auto& [name, peak] : peaks_) {
            barePeak = name == "BM_BareWindow" ? peak : barePeak;
        }
        for (const auto& [name, peak] : peaks_) {
            if (barePeak > 0.0 && name != "BM_BareWindow") {
                std::printf(
                    "%s peak memory: %.1f MiB, %+.1f MiB over the bare window "
                    "(goal: under +32 MiB)\n",
                    name.c_str(), peak, peak - barePeak);
            }
        }
        for (const auto& [name, time] : times_) {
            if (bare > 0.0 && name != "BM_BareWindow") {
                std::printf("%s / bare window: %.2fx (goal: under 1.5x)\n", name.c_str(),
                            time / bare);
            }
        }
    }

  private:
    std::vector<std::pair<std::string, double>> times_;
    std::vector<std::pair<std::string, double>> peaks_;
};

}  // namespace

int main(int argc, char** argv) {
    BareRatioReporter reporter;
    return RunBenchmarks(argc, argv, reporter);
}
