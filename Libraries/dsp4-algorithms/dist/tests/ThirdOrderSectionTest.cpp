#include <vector>

#include <gtest/gtest.h>

#include "dist/common/ThirdOrderSection.h"

namespace {

using third_order_section::Polynomial;

// Each term is formed in this order: 3 p3 K^3 is (3 p3) K^3, which differs from (p3 K^3) 3 in its
// last bit for p3 = 0.1 at K = 96000; the bilinear sums hold for the rest.
TEST(ThirdOrderSection, DigitalCoefficientsAreFormedTermByTermAsWritten) {
    const double k = 96000.0;
    const double k2 = k * k;
    const double k3 = k2 * k;
    const Polynomial p{0.5, 2e-5, 3e-10, 0.1 / k3};
    const Polynomial b = third_order_section::digital(p, k, k2, k3);
    EXPECT_EQ(b[0], p[0] + p[1] * k + p[2] * k2 + p[3] * k3);
    EXPECT_EQ(b[1], 3.0 * p[0] + p[1] * k - p[2] * k2 - 3.0 * p[3] * k3);
    EXPECT_EQ(b[2], 3.0 * p[0] - p[1] * k - p[2] * k2 + 3.0 * p[3] * k3);
    EXPECT_EQ(b[3], p[0] - p[1] * k + p[2] * k2 - p[3] * k3);

    const Polynomial cubic{0.0, 0.0, 0.0, 0.1};
    EXPECT_EQ(third_order_section::digital(cubic, k, k2, k3)[1], -((3.0 * 0.1) * k3));
    EXPECT_NE(third_order_section::digital(cubic, k, k2, k3)[1], -((0.1 * k3) * 3.0));
}

// The step sums the numerator's terms first and then subtracts the feedback's, and divides the sum
// by a0. The fixture makes either choice show in the float output: with b1 x1 and a1 y1 both 2^60,
// b0 x = 1 is lost in the numerator-first sum (a paired sum would keep it); and 7 / 3 differs from
// 7 times 1/3 in its last bit, which the next sample's 2^40-scaled cancellation lifts into view.
TEST(ThirdOrderSection, StepSumsTheNumeratorFirstAndDividesByA0) {
    const double big = 1152921504606846976.0; // 2^60
    {
        third_order_section::History h;
        h.x1 = 1.0;
        h.y1 = 1.0;
        float x = 1.0f;
        third_order_section::run({1.0, big, 0.0, 0.0}, {1.0, big, 0.0, 0.0}, h, &x, 1);
        EXPECT_EQ(x, 0.0f);
        EXPECT_EQ(h.y1, 0.0);
        EXPECT_EQ(h.x1, 1.0);
        EXPECT_EQ(h.x2, 1.0);
    }
    {
        const double scale = 1099511627776.0; // 2^40
        third_order_section::History h;
        std::vector<float> block{1.0f, 0.0f};
        third_order_section::run({7.0, 7.0 * scale, 0.0, 0.0}, {3.0, 3.0 * scale, 0.0, 0.0}, h, block.data(), 2);
        EXPECT_EQ(block[0], static_cast<float>(7.0 / 3.0));
        EXPECT_EQ(h.y2, 7.0 / 3.0);
        // 7 2^40 - 3 2^40 (7 / 3) is exactly 0; had the first sample been 7 times 1/3, it would be
        // 2^40 (7 - 3 (7 (1/3))), and the second output 3.3e-4.
        EXPECT_EQ(block[1], 0.0f);
    }
}

// The history carries across calls and clear() zeroes it: one call over a block equals the block
// split in two, and a cleared section starts as a new one.
TEST(ThirdOrderSection, HistoryCarriesAcrossCallsAndClears) {
    const Polynomial b{0.2, 0.1, -0.05, 0.01};
    const Polynomial a{1.0, -0.5, 0.2, -0.1};
    const std::vector<float> in{1.0f, -0.5f, 0.25f, 0.75f, -1.0f, 0.3f, 0.0f, 0.6f};
    std::vector<float> whole = in;
    third_order_section::History h1;
    third_order_section::run(b, a, h1, whole.data(), 8);
    std::vector<float> split = in;
    third_order_section::History h2;
    third_order_section::run(b, a, h2, split.data(), 3);
    third_order_section::run(b, a, h2, split.data() + 3, 5);
    EXPECT_EQ(whole, split);
    h2.clear();
    std::vector<float> again = in;
    third_order_section::run(b, a, h2, again.data(), 8);
    EXPECT_EQ(again, whole);
}

} // namespace
