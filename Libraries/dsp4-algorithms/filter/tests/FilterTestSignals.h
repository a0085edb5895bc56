#pragma once

#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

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
    constexpr float kPi = 3.14159265f;
    const std::size_t n = static_cast<std::size_t>(blockSize);
    std::vector<float> left(n), right(n), in(n);
    double inPower = 0.0;
    double outPower = 0.0;
    const int blocks = static_cast<int>(sampleRate) / blockSize;
    int t = 0;
    for (int b = 0; b < blocks; ++b) {
        for (std::size_t i = 0; i < n; ++i) {
            left[i] = std::sin(2.0f * kPi * hz * static_cast<float>(t++) / sampleRate);
        }
        in = left;
        right = left;
        processBlock(left.data(), right.data());
        if (b >= blocks / 2) {
            for (std::size_t i = 0; i < n; ++i) {
                inPower += static_cast<double>(in[i]) * in[i];
                outPower += static_cast<double>(left[i]) * left[i];
            }
        }
    }
    return static_cast<float>(10.0 * std::log10(outPower / inPower));
}

} // namespace filtertest
