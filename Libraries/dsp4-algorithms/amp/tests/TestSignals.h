#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

// Signals of the amp stage tests: uniform noise in [-0.5, 0.5) from a fixed seed, and a check
// that a block holds no NaN or infinity.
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
