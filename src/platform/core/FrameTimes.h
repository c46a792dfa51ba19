#pragma once
// The run's frame times, kept for the report (--report writes them as "frameTimes"): each
// frame's wall time from its start to its presentation, and its update (the simulation) and
// draw apart, so pacing can be read from any run on any machine. They are kept in fixed space
// however long the run: the count and the largest exactly, the median and 99th percentile from
// fine bins (exact when the frames in a bin took equal times, else within 0.3%).
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class FrameTimes {
  public:
    // One of the three measures over the frames recorded, in milliseconds.
    struct Spread {
        size_t count = 0;
        double median = 0.0;
        double p99 = 0.0;
        double max = 0.0;
    };
    struct Summary {
        Spread frame;
        Spread update;
        Spread draw;
    };

    // The frame loop's marks, in seconds on one clock: the frame starts, its update (events and
    // simulation) is done, it is drawn and presented (this records it).
    static void BeginFrame(double now) {
        frameStart_ = now;
        updateDone_ = now;
    }
    static void UpdateDone(double now) { updateDone_ = now; }
    static void DrawDone(double now) {
        Record(now - frameStart_, updateDone_ - frameStart_, now - updateDone_);
    }
    // Records one frame's times in seconds. Never allocates.
    static void Record(double frameSeconds, double updateSeconds, double drawSeconds);
    // Forgets every frame recorded (a new run).
    static void Reset();
    static Summary Summarize();
    // The median, 99th percentile (nearest rank) and largest of `milliseconds`, as the binned
    // figures of the report give them.
    static Spread SpreadOf(const std::vector<double>& milliseconds);

  private:
    // One measure's frames: how many fell in each bin and what they added up to. Bins are
    // 1/128 of an octave wide from 1 microsecond up; the last holds everything from about two
    // minutes up, and the first everything below a microsecond.
    class Bins {
      public:
        void Add(double milliseconds);
        void Clear();
        Spread Summarize() const;

      private:
        static constexpr int kPerOctave = 128;
        static constexpr int kOctaves = 27;
        static constexpr size_t kCount = kPerOctave * kOctaves + 1;
        static size_t BinOf(double milliseconds);
        // The time of the frame at `rank` (from 1) in order: the mean of its bin.
        double AtRank(size_t rank) const;

        std::array<uint64_t, kCount> counts_{};
        std::array<double, kCount> sums_{};
        size_t total_ = 0;
        double max_ = 0.0;
    };

    static inline double frameStart_ = 0.0;
    static inline double updateDone_ = 0.0;
    static Bins frame_;
    static Bins update_;
    static Bins draw_;
};
