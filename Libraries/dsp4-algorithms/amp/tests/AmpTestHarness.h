#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DspMeasure.h"

// The harness of the amp algorithm tests: a signal played block by block through a stereo algorithm
// (both inputs equal; the two outputs must agree) or a mono one, the RMS of a stretch of samples, and
// the check that blocks of hostile input stay bounded without allocating.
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
