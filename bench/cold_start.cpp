// Cold start: the game started on a level with a window, timed from exec to its first presented
// frame (the "ready" line it writes to --ready-fd once that frame is on screen), against the bare
// SDL2 + GL program (bench/bare/BareWindow.cpp) opening the same window, clearing it once and
// saying "ready" the same way, and their ratio. Goal: under 1.5x. The programs are started in
// turn, round after round (the bare window, the game with its font atlas kept, the game without
// it, as on its first start ever), so that whatever else the machine does falls on all of them
// alike; each ratio is of two starts of the same round. Printed with the spread over the rounds:
// the start, the whole run to its exit (teardown included), and the peak resident memory (the
// largest over the runs; goal: the game's under 32 MiB above the bare program's).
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
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "Spread.h"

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

// One program's starts over the rounds.
struct Starts {
    Starts(const char* programName, std::vector<std::string> command, bool withoutAtlas)
        : name(programName), argv(std::move(command)), emptyCache(withoutAtlas) {}

    const char* name;
    std::vector<std::string> argv;
    bool emptyCache;  // its font atlas removed before each start
    std::vector<double> readyMs;
    std::vector<double> exitMs;
    long largestKiB = 0;

    // Starts it once more with `cache` as its cache folder; false when it did not run.
    bool Run(const std::string& cache) {
        if (emptyCache) {
            // Only the game's own cache goes: the GL driver's shader cache beside it stays, as
            // it would for any program run before on the machine.
            std::filesystem::remove_all(std::filesystem::path(cache) / "stairblade");
        }
        const ProcessRun run = RunToEnd(argv, cache);
        readyMs.push_back(run.readyMs);
        exitMs.push_back(run.exitMs);
        largestKiB = std::max(largestKiB, run.peakKiB);
        return run.ok;
    }
};

// The ratio of each round's start of `game` to the same round's of `bare`.
Spread RatioByRound(const Starts& game, const Starts& bare) {
    std::vector<double> ratios;
    for (size_t i = 0; i < game.readyMs.size() && i < bare.readyMs.size(); ++i) {
        ratios.push_back(game.readyMs[i] / bare.readyMs[i]);
    }
    return Spread::Of(ratios);
}

void Print(const Starts& program, const Starts& bare) {
    const Spread ready = Spread::Of(program.readyMs);
    const Spread exit = Spread::Of(program.exitMs);
    const double peakMiB = static_cast<double>(program.largestKiB) / 1024.0;
    std::printf(
        "%s: exec to first presented frame %.1f ms (%.1f-%.1f), to exit %.1f ms "
        "(%.1f-%.1f), peak %.1f MiB",
        program.name, ready.median, ready.least, ready.most, exit.median, exit.least, exit.most,
        peakMiB);
    if (&program != &bare) {
        const Spread ratio = RatioByRound(program, bare);
        std::printf(
            "; over the bare window of its round %.2fx (%.2f-%.2f, goal: under 1.5x), "
            "%+.1f MiB (goal: under +32 MiB)",
            ratio.median, ratio.least, ratio.most,
            peakMiB - static_cast<double>(bare.largestKiB) / 1024.0);
    }
    std::printf("\n");
}

void BM_ColdStart(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs an X display (DISPLAY)");
        return;
    }
    std::vector<Starts> programs = {{"bare window", {STAIRBLADE_BARE_WINDOW}, false},
                                    {"game, atlas kept", kGame, false},
                                    {"game, first start ever", kGame, true}};
    const std::string cache = CacheFolder("cache");
    // One run of each first fills the caches (the driver's shaders, the game's atlas).
    for (Starts& program : programs) {
        if (!RunToEnd(program.argv, cache).ok) {
            state.SkipWithError(("cannot run " + program.argv[0]).c_str());
            return;
        }
    }
    for (auto _ : state) {
        for (Starts& program : programs) {
            if (!program.Run(cache)) {
                state.SkipWithError(("cannot run " + program.argv[0]).c_str());
                return;
            }
        }
    }
    std::filesystem::remove_all(cache);
    for (const Starts& program : programs) {
        Print(program, programs.front());
    }
    state.counters["bareMs"] = Spread::Of(programs[0].readyMs).median;
    state.counters["gameMs"] = Spread::Of(programs[1].readyMs).median;
    state.counters["firstEverMs"] = Spread::Of(programs[2].readyMs).median;
}
BENCHMARK(BM_ColdStart)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

BENCHMARK_MAIN();
