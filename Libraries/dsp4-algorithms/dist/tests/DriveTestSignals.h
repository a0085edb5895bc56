#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

// Signals and measures of the drive tests: a sine, uniform noise in [-0.5, 0.5) from a fixed
// seed, the amplitude of one frequency in a block, and the largest magnitude of a block (infinity
// when it holds a NaN or an infinity).
namespace drivetest {

constexpr double kTwoPi = 6.283185307179586;

inline std::vector<float> sine(int count, float freqHz, float sampleRate, float amplitude) {
    std::vector<float> v(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        v[static_cast<std::size_t>(i)] =
            amplitude * static_cast<float>(std::sin(kTwoPi * freqHz * static_cast<double>(i) / sampleRate));
    }
    return v;
}

inline std::vector<float> noise(int count, unsigned seed) {
    std::vector<float> v(static_cast<std::size_t>(count));
    for (float& x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    return v;
}

// The amplitude of freqHz in v[first, end), by projection on a sine and a cosine.
inline double amplitudeAt(const std::vector<float>& v, std::size_t first, float freqHz, float sampleRate) {
    double s = 0.0;
    double c = 0.0;
    for (std::size_t i = first; i < v.size(); ++i) {
        const double phase = kTwoPi * freqHz * static_cast<double>(i) / sampleRate;
        s += v[i] * std::sin(phase);
        c += v[i] * std::cos(phase);
    }
    const double n = static_cast<double>(v.size() - first);
    return 2.0 * std::sqrt(s * s + c * c) / n;
}

inline float peakOf(const std::vector<float>& v) {
    float peak = 0.0f;
    for (float x : v) {
        if (!std::isfinite(x)) {
            return std::numeric_limits<float>::infinity();
        }
        peak = std::fabs(x) > peak ? std::fabs(x) : peak;
    }
    return peak;
}

} // namespace drivetest
