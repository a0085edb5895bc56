#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"

// What the reverb tests share: stereo runs of whole blocks, tail energies, and blocks of loud noise
// through a process call, counting allocations and watching the output's peak and finiteness.
namespace reverb_test {

inline double energy(const std::vector<float>& v, std::size_t from, std::size_t to) {
    double e = 0.0;
    for (std::size_t i = from; i < to && i < v.size(); ++i) {
        e += static_cast<double>(v[i]) * v[i];
    }
    return e;
}

struct Stereo {
    std::vector<float> left;
    std::vector<float> right;
};

// Whole blocks of the two inputs through process(inL, inR, outL, outR), one block per call.
template <typename Process>
Stereo runBlocks(const std::vector<float>& left, const std::vector<float>& right, int blockSize, Process process) {
    Stereo out{std::vector<float>(left.size()), std::vector<float>(left.size())};
    const auto block = static_cast<std::size_t>(blockSize);
    for (std::size_t at = 0; at + block <= left.size(); at += block) {
        process(left.data() + at, right.data() + at, out.left.data() + at, out.right.data() + at);
    }
    return out;
}

// An impulse's stereo tail: finite, its left energy falling over three spans of span samples, and
// the two sides different.
inline void expectFiniteDecayingTwoSidedTail(const Stereo& out, std::size_t span) {
    const double first = energy(out.left, 0, span);
    const double second = energy(out.left, span, 2 * span);
    const double third = energy(out.left, 2 * span, 3 * span);
    EXPECT_GT(first, 1e-6);
    EXPECT_LT(second, first);
    EXPECT_LT(third, second);
    EXPECT_NE(out.left, out.right);
    for (std::size_t i = 0; i < out.left.size(); ++i) {
        ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << i;
    }
}

struct NoiseRun {
    float peak = 0.0f;
    std::size_t allocations = 0;
    bool finite = true;
};

// blocks blocks of uniform noise in [-1, 1) (a linear congruential sequence from seed) through
// process(input, outL, outR), one block of blockSize samples per call.
template <typename Process>
void runNoiseBlocks(int blocks, int blockSize, unsigned& seed, NoiseRun& run, Process process) {
    std::vector<float> in(static_cast<std::size_t>(blockSize));
    std::vector<float> outL(in.size());
    std::vector<float> outR(in.size());
    for (int block = 0; block < blocks; ++block) {
        for (float& x : in) {
            seed = seed * 1664525u + 1013904223u;
            x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
        }
        AllocationCounter counter;
        process(in.data(), outL.data(), outR.data());
        run.allocations += counter.count();
        for (std::size_t i = 0; i < in.size(); ++i) {
            run.finite = run.finite && std::isfinite(outL[i]) && std::isfinite(outR[i]);
            run.peak = std::max({run.peak, std::fabs(outL[i]), std::fabs(outR[i])});
        }
    }
}

} // namespace reverb_test
