/*
 * Sorts times into bins on a logarithmic scale and reads the median and 99th percentile back by
 * counting through them. Record feeds three sets of bins that last for the whole run, while
 * SpreadOf fills a set of its own and leaves the run's figures alone. Each bin keeps a count and a
 * sum, so a figure is the mean of the bin its rank falls in.
 */
#include "platform/core/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
constexpr double kSmallestMs = 0.001;
}  // namespace

FrameTimes::Bins FrameTimes::frame_;
FrameTimes::Bins FrameTimes::update_;
FrameTimes::Bins FrameTimes::draw_;

void FrameTimes::Record(double frameSeconds, double updateSeconds, double drawSeconds) {
    frame_.Add(frameSeconds * 1000.0);
    update_.Add(updateSeconds * 1000.0);
    draw_.Add(drawSeconds * 1000.0);
}

void FrameTimes::Reset() {
    frame_.Clear();
    update_.Clear();
    draw_.Clear();
}

FrameTimes::Spread FrameTimes::SpreadOf(const std::vector<double>& milliseconds) {
    // On the heap: the bins are too large for a small stack (the web build's).
    const auto bins = std::make_unique<Bins>();
    for (double value : milliseconds) {
        bins->Add(value);
    }
    return bins->Summarize();
}

FrameTimes::Summary FrameTimes::Summarize() {
    return {frame_.Summarize(), update_.Summarize(), draw_.Summarize()};
}

size_t FrameTimes::Bins::BinOf(double milliseconds) {
    // Written as a negation so that NaN lands in the first bin too.
    if (!(milliseconds > kSmallestMs)) {
        return 0;
    }
    const double step = std::floor(std::log2(milliseconds / kSmallestMs) * kPerOctave);
    // 16 ms is 16000 times the smallest step; log2 of that is 13.966, times 128 gives 1787, and
    // the first bin's place makes it bin 1788. The cap at 1e9 comes before the cast because
    // converting a double too large for size_t is undefined.
    return std::min(kCount - 1, static_cast<size_t>(std::min(step, 1e9)) + 1);
}

void FrameTimes::Bins::Add(double milliseconds) {
    // A clock that steps back gives no negative time.
    const double value = std::isfinite(milliseconds) ? std::max(milliseconds, 0.0) : 0.0;
    const size_t bin = BinOf(value);
    ++counts_[bin];
    sums_[bin] += value;
    max_ = total_ == 0 ? value : std::max(max_, value);
    ++total_;
}

void FrameTimes::Bins::Clear() {
    counts_.fill(0);
    sums_.fill(0.0);
    total_ = 0;
    max_ = 0.0;
}

// `rank` must be at least 1: the running count then reaches it in a bin that holds a frame, so the
// division is never by zero.
double FrameTimes::Bins::AtRank(size_t rank) const {
    uint64_t seen = 0;
    for (size_t bin = 0; bin < kCount; ++bin) {
        seen += counts_[bin];
        if (seen >= rank) {
            return sums_[bin] / static_cast<double>(counts_[bin]);
        }
    }
    return max_;
}

FrameTimes::Spread FrameTimes::Bins::Summarize() const {
    Spread spread;
    spread.count = total_;
    if (total_ == 0) {
        return spread;
    }
    const size_t n = total_;
    // Five frames take rank 3; four take the mean of ranks 2 and 3.
    spread.median = n % 2 == 1 ? AtRank(n / 2 + 1) : (AtRank(n / 2) + AtRank(n / 2 + 1)) * 0.5;
    // Nearest rank: the smallest value at or above 99% of the frames.
    const auto rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(n)));
    // With 150 frames, 148.5 rounds up to rank 149.
    spread.p99 = AtRank(std::clamp<size_t>(rank, 1, n));
    spread.max = max_;
    return spread;
}
