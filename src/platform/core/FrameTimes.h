#pragma once
// The run's frame times, kept for the report (--report writes them as "frameTimes"): each
// frame's wall time from its start to its presentation, and its update (the simulation) and
// draw apart, so pacing can be read from any run on any machine.
#include <cstddef>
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
    // Records one frame's times in seconds. Storage for ten minutes at 60 frames per second is
    // kept from the first frame on, so recording does not allocate in a steady frame before then.
    static void Record(double frameSeconds, double updateSeconds, double drawSeconds);
    // Forgets every frame recorded (a new run).
    static void Reset();
    static Summary Summarize();
    // The median, 99th percentile (nearest rank) and largest of `milliseconds`.
    static Spread SpreadOf(std::vector<double> milliseconds);

  private:
    static inline double frameStart_ = 0.0;
    static inline double updateDone_ = 0.0;
    static inline std::vector<float> frame_;
    static inline std::vector<float> update_;
    static inline std::vector<float> draw_;
};
