#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "DspMeasure.h"

// Signals of the amp stage tests: uniform noise in [-0.5, 0.5) from a fixed seed, a check that a
// block holds no NaN or infinity, and the gain a sag supply settles at under a constant level.
inline std::vector<float> noise(int count, unsigned seed) {
    std::vector<float> v(static_cast<std::size_t>(count));
    for (float& x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    return v;
}

inline bool allFinite(const std::vector<float>& v) {
    for (float x : v) {
        if (!std::isfinite(x)) {
            return false;
        }
    }
    return true;
}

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
