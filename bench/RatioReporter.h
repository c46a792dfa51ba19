#pragma once
// A console reporter that also prints one benchmark's time over another's, for the goals stated
// as ratios (a demo frame over an empty one, the busiest physics step over a calibration scene).
// It reads per-iteration runs when they are reported and the medians when only aggregates are
// (repetitions with --benchmark_report_aggregates_only), so the line shows in both modes.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Whether `run` holds a figure to compare: an iteration run, or the median of repetitions
    // when only aggregates are reported, and not one that failed.
    static bool IsFigure(const Run& run) {
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        return (run.run_type == Run::RT_Iteration || median) && !run.error_occurred;
    }

    enum class Clock { CPU, REAL };

    // Prints `format` with the ratio of `numerator`'s time to `denominator`'s (benchmark
    // function names) after the last run; `format` takes one double, e.g. "ratio: %.2fx\n".
    RatioReporter(std::string numerator, std::string denominator, Clock clock, std::string format)
        : numeratorName_(std::move(numerator)),
          denominatorName_(std::move(denominator)),
          clock_(clock),
          format_(std::move(format)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!IsFigure(run)) {
                continue;
            }
            const double time =
                clock_ == Clock::REAL ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
            const std::string& name = run.run_name.function_name;
            if (name == numeratorName_) {
                numerator_ = time;
            } else if (name == denominatorName_) {
                denominator_ = time;
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (numerator_ > 0.0 && denominator_ > 0.0) {
            std::printf(format_.c_str(), numerator_ / denominator_);
        }
    }

  private:
    std::string numeratorName_;
    std::string denominatorName_;
    Clock clock_;
    std::string format_;
    double numerator_ = 0.0;
    double denominator_ = 0.0;
};

// A benchmark program's main with its own reporter: 1 for an unknown argument, else 0.
inline int RunBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
