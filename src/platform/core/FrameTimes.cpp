/*
 * Keeps three parallel lists, one entry per frame in each, and reduces them to summary figures on
 * request. Times arrive in seconds and are stored as float milliseconds.
 */
#include "platform/core/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr size_t kReserved = 60 * 60 * 10;
}  // namespace

void FrameTimes::Record(double frameSeconds, double updateSeconds, double drawSeconds) {
    // Reset clears the lists but keeps their capacity, so this reservation happens once and later
    // runs reuse the storage.
    if (frame_.capacity() == 0) {
        frame_.reserve(kReserved);
        update_.reserve(kReserved);
        draw_.reserve(kReserved);
    }
    frame_.push_back(static_cast<float>(frameSeconds * 1000.0));
    update_.push_back(static_cast<float>(updateSeconds * 1000.0));
    draw_.push_back(static_cast<float>(drawSeconds * 1000.0));
}

void FrameTimes::Reset() {
    frame_.clear();
    update_.clear();
    draw_.clear();
}

// Takes its own copy because it sorts, which would otherwise lose the frame order.
FrameTimes::Spread FrameTimes::SpreadOf(std::vector<double> milliseconds) {
    Spread spread;
    spread.count = milliseconds.size();
    if (milliseconds.empty()) {
        return spread;
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    const size_t n = milliseconds.size();
    spread.median =
        n % 2 == 1 ? milliseconds[n / 2] : (milliseconds[n / 2 - 1] + milliseconds[n / 2]) * 0.5;
    // Nearest rank: the smallest value at or above 99% of the frames.
    const auto rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(n)));
    // With 150 frames, 148.5 rounds up to rank 149, index 148; with 50, rank 50 is the maximum
    // itself.
    spread.p99 = milliseconds[std::clamp<size_t>(rank, 1, n) - 1];
    spread.max = milliseconds.back();
    return spread;
}

FrameTimes::Summary FrameTimes::Summarize() {
    const auto spread = [](const std::vector<float>& values) {
        return SpreadOf(std::vector<double>(values.begin(), values.end()));
    };
    return {spread(frame_), spread(update_), spread(draw_)};
}
