#include <vector>

#include <gtest/gtest.h>

#include "dsp4-math/HoldUpsample.h"

// Each value lands Factor times in a row, in order, the value made once a sample (a running sum
// shows a value asked for twice or out of order), and nothing past n * Factor is written.
TEST(HoldUpsample, EachValueHeldFactorTimesAndMadeOnceInOrder) {
    constexpr int n = 4;
    std::vector<float> out(3 * n + 2, -1.0f);
    float sum = 0.0f;
    std::vector<int> asked;
    holdEach<3>(out.data(), n, [&](int i) {
        asked.push_back(i);
        sum += static_cast<float>(i + 1);
        return sum;
    });
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(out, (std::vector<float>{1, 1, 1, 3, 3, 3, 6, 6, 6, 10, 10, 10, -1, -1}));
}
