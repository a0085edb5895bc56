#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "TestSignals.h"

// The setter fuzz of the amp tests: for each hostile value (NaN, both infinities, far out of range, the ends
// and beyond), set(value) applies it to every control; then ten blocks of loud noise (times `drive` on the
// left input, plain on the right) and ten of silence run through process(left, right, out). Every output
// sample must be finite and below `bound`, and no block may allocate.
template <typename Set, typename Process>
void expectBoundedUnderHostileSettings(int blockSize, Set set, Process process, float drive = 8.0f,
                                       float bound = 50.0f) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const std::vector<float> loud = noise(blockSize, 5u), silence(static_cast<std::size_t>(blockSize), 0.0f);
    std::vector<float> left(loud.size()), right(loud.size()), out(loud.size());
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 1.0f, 10.0f}) {
        set(bad);
        for (const std::vector<float>* signal : {&loud, &silence}) {
            for (int b = 0; b < 10; ++b) {
                left = *signal;
                right = *signal;
                for (float& x : left) {
                    x *= drive;
                }
                AllocationCounter allocations;
                process(left.data(), right.data(), out.data());
                ASSERT_EQ(allocations.count(), 0u) << "setting " << bad;
                for (float y : out) {
                    ASSERT_TRUE(std::isfinite(y)) << "setting " << bad;
                    ASSERT_LT(std::fabs(y), bound) << "setting " << bad;
                }
            }
        }
    }
}
