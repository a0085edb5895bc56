#pragma once

// The setter fuzz of the modulation tests: every value of one table (NaN, the infinities, values
// far outside every control's range and its ends) into every setter of an algorithm, with both
// flags, each followed by some blocks whose output must stay finite and bounded, and no
// allocation over the whole run.

#include <cmath>
#include <limits>
#include <utility>

#include <gtest/gtest.h>

#include "AllocationCounter.h"

namespace modulationtest {

inline constexpr float kFuzzValues[] = {std::numeric_limits<float>::quiet_NaN(),
                                        -std::numeric_limits<float>::infinity(),
                                        -1e9f,
                                        -1.0f,
                                        0.0f,
                                        0.5f,
                                        1.0f,
                                        2.0f,
                                        1e9f,
                                        std::numeric_limits<float>::infinity()};

// set(setter, value, immediate) for setter 0..setterCount-1; run() processes one block and returns
// its output as (first sample, count).
template <typename Set, typename Run>
void expectBoundedUnderSetterFuzz(int setterCount, Set set, Run run, float bound, int blocksPerValue = 4) {
    AllocationCounter allocations;
    for (float v : kFuzzValues) {
        for (int setter = 0; setter < setterCount; ++setter) {
            for (bool immediate : {true, false}) {
                set(setter, v, immediate);
                for (int b = 0; b < blocksPerValue; ++b) {
                    const std::pair<const float*, int> out = run();
                    for (int i = 0; i < out.second; ++i) {
                        ASSERT_TRUE(std::isfinite(out.first[i]) && std::fabs(out.first[i]) <= bound)
                            << "setter " << setter << " value " << v << " sample " << i << ": " << out.first[i];
                    }
                }
            }
        }
    }
    EXPECT_EQ(allocations.count(), 0u);
}

} // namespace modulationtest
