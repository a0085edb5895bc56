#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Reproducible white noise in [-1, 1) for the cabinet tests (a linear congruential sequence).
inline std::vector<float> cabTestNoise(std::size_t count, std::uint32_t seed) {
    std::vector<float> x(count);
    for (float& v : x) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    }
    return x;
}
