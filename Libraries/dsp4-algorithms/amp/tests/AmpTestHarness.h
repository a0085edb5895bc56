#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DspMeasure.h"
#include "TestSignals.h"

// The harness of the amp algorithm tests: a signal played block by block through a stereo algorithm
// (both inputs equal; the two outputs must agree) or a mono one, seeded noise played likewise, the RMS
// of a stretch of samples, and the check that blocks of hostile input stay bounded without allocating.
namespace amptest {

template <typename Amp> std::vector<float> playStereo(Amp& amp, const std::vector<float>& in, int block) {
    std::vector<float> left(in.size()), right(in.size());
    for (std::size_t i = 0; i + static_cast<std::size_t>(block) <= in.size(); i += static_cast<std::size_t>(block)) {
        amp.process(in.data() + i, in.data() + i, left.data() + i, right.data() + i);
    }
    EXPECT_EQ(left, right);
    return left;
}

template <typename Amp> std::vector<float> playMono(Amp& amp, const std::vector<float>& in, int block) {
    std::vector<float> out(in.size());
    for (std::size_t i = 0; i + static_cast<std::size_t>(block) <= in.size(); i += static_cast<std::size_t>(block)) {
        amp.process(in.data() + i, in.data() + i + block, out.data() + i);
    }
    return out;
}

using dspmeasure::rms;

// `blocks` blocks of noise scaled by `level` (block b drawn from seed + b) through run(in, out), which
// plays one block of `block` samples (and may use `in` as its scratch): the outputs one after the other.
template <typename Run> std::vector<float> playNoise(Run run, int block, int blocks, float level, unsigned seed) {
    std::vector<float> all, out(static_cast<std::size_t>(block));
    for (int b = 0; b < blocks; ++b) {
        std::vector<float> in = noise(block, seed + static_cast<unsigned>(b));
        for (float& x : in) {
            x *= level;
        }
        run(in.data(), out.data());
        all.insert(all.end(), out.begin(), out.end());
    }
    return all;
}

// playNoise through a stereo amp, both inputs alike (two buffers: an amp may work in them): its left
// outputs, the right ones checked equal where `sidesAgree`.
template <typename Amp>
std::vector<float> playNoiseStereo(Amp& amp, int block, int blocks, float level, unsigned seed,
                                   bool sidesAgree = true) {
    std::vector<float> inRight(static_cast<std::size_t>(block)), right(inRight.size());
    return playNoise(
        [&](float* in, float* left) {
            std::copy(in, in + block, inRight.begin());
            amp.process(in, inRight.data(), left, right.data());
            if (sidesAgree) {
                EXPECT_TRUE(std::equal(right.begin(), right.end(), left));
            }
        },
        block, blocks, level, seed);
}

// Twenty blocks each of loud and silent input through run(in), which processes one block and returns
// its output: nothing allocates and every sample is finite and below bound. `setting` names the hostile
// value in the failure messages.
template <typename Run>
void expectBlocksBounded(Run run, const std::vector<float>& loud, const std::vector<float>& silence, float setting,
                         float bound = 100.0f) {
    for (const std::vector<float>* signal : {&loud, &silence}) {
        for (int b = 0; b < 20; ++b) {
            AllocationCounter allocations;
            const std::vector<float>& out = run(signal->data());
            ASSERT_EQ(allocations.count(), 0u) << setting;
            for (float y : out) {
                ASSERT_TRUE(std::isfinite(y)) << setting;
                ASSERT_LT(std::fabs(y), bound) << setting;
            }
        }
    }
}

} // namespace amptest
