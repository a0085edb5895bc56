// The backward dot product's vector sums against its plain sums, bit for bit, for every count of
// products from none to past several whole fours, on values whose sums round differently in
// another order.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "BitPattern.h"
#include "FloatModes.h"
#include "dsp4-math/kernels/ReversedDot.h"

namespace {

TEST(ReversedDot, TheLanesGiveThePlainSumsBitForBit) {
    inEachFloatMode([&] {
        std::vector<float> newer(64);
        std::vector<float> older(64);
        for (std::size_t i = 0; i < newer.size(); ++i) {
            newer[i] = std::sin(0.37f * static_cast<float>(i)) * (i % 7 == 0 ? 1e4f : 1.0f);
            older[i] = std::cos(0.11f * static_cast<float>(i)) + 1e-3f * static_cast<float>(i);
        }
        const float* newest = newer.data() + newer.size() - 1;
        const float* oldest = older.data() + older.size() - 1;
        for (int count = 0; count <= 64; ++count) {
            ASSERT_EQ(bitsOf(reverseddot::dot(newest, oldest, count)),
                      bitsOf(reverseddot::dotPlain(newest, oldest, count)))
                << count << " products";
        }
    });
}

} // namespace
