// Cold start: the game started on a level with a window, timed from exec to its first presented
// frame (the "ready" line it writes to --ready-fd once that frame is on screen), against the bare
// SDL2 + GL program (bench/bare/BareWindow.cpp) opening the same window, clearing it once and
// saying "ready" the same way, both started as processes in the same run, and their ratio. Goal:
// under 1.5x. "exitMs" is each one's whole run to its exit, teardown included, and "peakMiB" its
// peak resident memory (the largest over the runs); goal: the game's under 32 MiB above the bare
// program's. The game keeps its font atlas in its cache folder: the "first ever" case starts each
// time without it, the warm case with the atlas there.
//   Xvfb :79 -screen 0 1280x1920x24 & DISPLAY=:79 build/release/bench/bench_cold_start
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "RatioReporter.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// What one run of a program took.
struct ProcessRun {
    bool ok = false;       // started, said "ready" and exited with 0
    double readyMs = 0.0;  // exec to the "ready" line
    double exitMs = 0.0;   // exec to its exit
    long peakKiB = 0;      // peak resident memory
};

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs `argv --ready-fd 3` to its end with `cache` as its cache folder.
ProcessRun RunToEnd(std::vector<std::string> argv, const std::string& cache) {
    ProcessRun run;
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::string(*e).rfind("XDG_CACHE_HOME=", 0) != 0) {
            env.emplace_back(*e);
        }
    }
    env.push_back("XDG_CACHE_HOME=" + cache);
    env.emplace_back("ALSOFT_DRIVERS=null");
    constexpr int kReadyFd = 3;
    argv.emplace_back("--ready-fd");
    argv.push_back(std::to_string(kReadyFd));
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
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ready[1], kReadyFd);
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    if (spawned != 0) {
        close(ready[0]);
        return run;
    }
    char said[16] = {};
    const ssize_t got = read(ready[0], said, sizeof said - 1);
    run.readyMs = MsSince(start);
    close(ready[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.exitMs = MsSince(start);
    run.peakKiB = usage.ru_maxrss;
    run.ok = got > 0 && std::string(said).rfind("ready", 0) == 0 && WIFEXITED(status) &&
             WEXITSTATUS(status) == 0;
    return run;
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
    if (!RunToEnd(argv, cache).ok) {
        state.SkipWithError(("cannot run " + argv[0]).c_str());
        return;
    }
    long largestKiB = 0;
    double exitMs = 0.0;
    for (auto _ : state) {
        if (emptyCache) {
            // Only the game's own cache goes: the GL driver's shader cache beside it stays, as
            // it would for any program run before on the machine.
            std::filesystem::remove_all(std::filesystem::path(cache) / "stairblade");
        }
        const ProcessRun run = RunToEnd(argv, cache);
        if (!run.ok) {
            state.SkipWithError(("cannot run " + argv[0]).c_str());
            return;
        }
        state.SetIterationTime(run.readyMs / 1000.0);
        exitMs += run.exitMs;
        largestKiB = std::max(largestKiB, run.peakKiB);
    }
    state.counters["exitMs"] = exitMs / static_cast<double>(state.iterations());
    state.counters["peakMiB"] = static_cast<double>(largestKiB) / 1024.0;
    std::filesystem::remove_all(cache);
}

void BM_BareWindow(benchmark::State& state) {
    Time(state, {STAIRBLADE_BARE_WINDOW}, false);
}
BENCHMARK(BM_BareWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

void BM_GameFirstFrame(benchmark::State& state) {
    Time(state, kGame, false);
}
BENCHMARK(BM_GameFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

void BM_GameFirstFrameFirstEver(benchmark::State& state) {
    Time(state, kGame, true);
}
BENCHMARK(BM_GameFirstFrameFirstEver)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// Prints what the console reporter prints, then each game case over the bare program.
class BareRatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!RatioReporter::IsFigure(run)) {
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
                std::printf(
                    "%s / bare window, exec to first presented frame: %.2fx (goal: under 1.5x)\n",
                    name.c_str(), time / bare);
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
