// The packed sign word's vector compares against its plain ones, for every length from none to a
// whole word, on runs holding positives, negatives, both zeros, NaNs and infinities.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "dsp4-math/kernels/SignWord.h"

namespace {

TEST(SignWord, TheVectorComparesGiveThePlainWordForEveryLength) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float pattern[] = {0.5f, -0.25f, 0.0f, -0.0f, nan, inf, -inf, 1e-38f, -1e-38f, 3.0f, 1e-45f};
    std::vector<float> part(32);
    for (std::size_t i = 0; i < part.size(); ++i) {
        part[i] = pattern[(i * 7 + 3) % (sizeof pattern / sizeof pattern[0])];
    }
    for (int offset = 0; offset < 3; ++offset) {
        for (int length = 0; length + offset <= 32; ++length) {
            ASSERT_EQ(signword::word(part.data() + offset, length), signword::wordPlain(part.data() + offset, length))
                << offset << " " << length;
        }
    }
    EXPECT_EQ(signword::wordPlain(pattern, 11), 0b11010100001u); // 0.5, inf, 1e-38, 3 and 1e-45 are above 0
}

} // namespace
