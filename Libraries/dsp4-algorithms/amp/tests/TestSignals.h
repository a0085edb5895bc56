#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "DspMeasure.h"

// Signals of the amp stage tests: uniform noise in [-0.5, 0.5) from a fixed seed, a check that a
// block holds no NaN or infinity (both the measurement kit's), and the gain a sag supply settles at
// under a constant level.
using dspmeasure::allFinite;
using dspmeasure::noise;
using dspmeasure::peakOf;

// The largest difference of two equally long signals from index `from` on.
inline double maxDifference(const std::vector<float>& a, const std::vector<float>& b, std::size_t from = 0) {
    double d = 0.0;
    for (std::size_t i = from; i < a.size() && i < b.size(); ++i) {
        const double e = std::fabs(static_cast<double>(a[i]) - static_cast<double>(b[i]));
        d = e > d ? e : d;
    }
    return d;
}

// The gain a PowerSupply returns after one second (44100 samples) of a constant level.
template <typename Supply> float settledSagGain(Supply& supply, float level) {
    float gain = 0.0f;
    for (int i = 0; i < 44100; ++i) {
        gain = supply.process(level);
    }
    return gain;
}
