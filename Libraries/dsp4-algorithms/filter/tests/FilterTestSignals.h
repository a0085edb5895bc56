#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

#include "DspMeasure.h"

// Test signals of the filter family's tests.
namespace filtertest {

// Uniform noise in [-0.5, 0.5) from a fixed seed.
inline std::vector<float> noise(int count, unsigned seed) {
    std::vector<float> v(static_cast<std::size_t>(count));
    for (float& x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    return v;
}

// Steady-state gain in dB of a unit sine at hz through processBlock, which filters one block of
// blockSize samples of the left and the right channel in place (both carry the sine; the left is
// measured, over the second half of one second).
inline float sineGainDb(const std::function<void(float* left, float* right)>& processBlock, float hz, int blockSize,
                        float sampleRate) {
    std::vector<float> right(static_cast<std::size_t>(blockSize));
    const auto bothSides = [&](float* left) {
        std::copy(left, left + blockSize, right.begin());
        processBlock(left, right.data());
    };
    return static_cast<float>(dspmeasure::sineGainDb(bothSides, blockSize, sampleRate, hz, 1.0, 1.0));
}

} // namespace filtertest
