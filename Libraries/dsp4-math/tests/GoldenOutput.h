#pragma once

// Shared by the tests that pin a block's output bit for bit: a hash of output bits and the
// guitar-like test input they run on.

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "BitPattern.h"

namespace goldentest {

// FNV-1a over the bits of each output.
struct Hash {
    std::uint64_t value = 1469598103934665603ull;
    void add(float v) {
        const std::uint32_t bits = bitsOf(v);
        for (int i = 0; i < 4; ++i) {
            value = (value ^ ((bits >> (8 * i)) & 0xFF)) * 1099511628211ull;
        }
    }
    template <std::size_t N> void add(const std::array<float, N>& v) {
        for (float e : v) {
            add(e);
        }
    }
    void add(const std::vector<float>& v) {
        for (float e : v) {
            add(e);
        }
    }
};

// Noise plus partials at 196 Hz and 1318.5 Hz at 44.1 kHz, so that every band sees signal and
// the trackers have a pitch.
inline std::vector<float> noiseAndPartials(std::size_t n, float amplitude, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    std::vector<float> x(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / 44100.0;
        x[i] = amplitude * static_cast<float>(0.3 * d(rng) + 0.4 * std::sin(2.0 * M_PI * 196.0 * t) +
                                              0.3 * std::sin(2.0 * M_PI * 1318.5 * t));
    }
    return x;
}

} // namespace goldentest
