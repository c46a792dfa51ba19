#pragma once
// The least, median and largest of a set of measurements, for figures stated with their spread
// ("median 83 µs, 80–91 over 20 rounds").
#include <algorithm>
#include <cmath>
#include <vector>

struct Spread {
    double least = 0.0;
    double median = 0.0;
    double most = 0.0;

    // The spread of `values` (nearest-rank median); all zero when there are none.
    static Spread Of(std::vector<double> values) {
        if (values.empty()) {
            return {};
        }
        std::sort(values.begin(), values.end());
        const size_t middle = (values.size() + 1) / 2 - 1;
        return {values.front(), values[middle], values.back()};
    }
};
