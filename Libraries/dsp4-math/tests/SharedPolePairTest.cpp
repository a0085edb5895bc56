// Two fifth-order networks with one denominator stepped side by side in vector lanes against their
// plain steps, bit for bit: outputs, and the histories handed back, across a re-tuning.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "BitPattern.h"
#include "FloatModes.h"
#include "dsp4-math/kernels/SharedPolePair.h"

namespace {

// Poles at 0.5, 0.6, 0.7, 0.8 and 0.9 (times r), the numerators apart: stable networks.
sharedpolepair::Coefficients designed(double r) {
    sharedpolepair::Coefficients c{};
    double d[6] = {1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    for (const double pole : {0.5, 0.6, 0.7, 0.8, 0.9}) {
        for (int k = 5; k > 0; --k) {
            d[k] -= pole * r * d[k - 1];
        }
    }
    for (std::size_t k = 0; k <= 5; ++k) {
        c[k] = 0.01 * static_cast<double>(k + 1) * r;
        c[6 + k] = 0.02 / static_cast<double>(k + 1) - 0.003 * r;
        c[12 + k] = d[k];
    }
    return c;
}

struct Networks {
    double xA[5] = {}, yA[5] = {}, xB[5] = {}, yB[5] = {};
};

TEST(SharedPolePair, TheLanesGiveThePlainStepsBitForBit) {
    inEachFloatMode([&] {
        Networks lanes;
        Networks plain;
        int at = 0;
        for (const double r : {1.0, 0.97, 0.9}) { // a block a design, the last re-tuned midway
            const sharedpolepair::Coefficients c = designed(r);
            sharedpolepair::Steps fast(c, {lanes.xA, lanes.yA}, {lanes.xB, lanes.yB});
            sharedpolepair::PlainSteps reference(c, {plain.xA, plain.yA}, {plain.xB, plain.yB});
            for (int i = 0; i < 200; ++i, ++at) {
                if (i == 100 && r == 0.9) {
                    fast.tune(designed(0.5));
                    reference.tune(designed(0.5));
                }
                const double first = std::sin(0.05 * at) + (at % 61 == 0 ? 4.0 : 0.0);
                const double second = static_cast<float>(0.3 * std::sin(0.7 * at));
                const sharedpolepair::Outputs y = fast(first, second);
                const sharedpolepair::Outputs expected = reference(first, second);
                ASSERT_EQ(bitsOf(y.first), bitsOf(expected.first)) << "sample " << at;
                ASSERT_EQ(bitsOf(y.second), bitsOf(expected.second)) << "sample " << at;
            }
            fast.store();
            reference.store();
            for (int k = 0; k < 5; ++k) {
                EXPECT_EQ(bitsOf(lanes.xA[k]), bitsOf(plain.xA[k])) << k;
                EXPECT_EQ(bitsOf(lanes.yA[k]), bitsOf(plain.yA[k])) << k;
                EXPECT_EQ(bitsOf(lanes.xB[k]), bitsOf(plain.xB[k])) << k;
                EXPECT_EQ(bitsOf(lanes.yB[k]), bitsOf(plain.yB[k])) << k;
            }
        }
    });
}

// The feed-forward products are summed first and the feedback sum subtracted from them once: with a
// forward term of 1, a history term of 1e-16 and the same feedback term, the result is
// (1 + 1e-16) - 1e-16, one step below 1, not 1 + (1e-16 - 1e-16). Both step forms, both networks.
TEST(SharedPolePair, TheFeedbackSumIsSubtractedFromTheForwardSumOnce) {
    sharedpolepair::Coefficients c{};
    c[0] = 1.0;
    c[1] = 1e-16;
    c[6] = 1.0;
    c[7] = 1e-16;
    c[12] = 1.0;
    c[13] = 1e-16;
    const double expected = (1.0 + 1e-16) - 1e-16;
    ASSERT_NE(expected, 1.0);
    Networks lanes;
    Networks plain;
    for (Networks* n : {&lanes, &plain}) {
        n->xA[0] = n->yA[0] = n->xB[0] = n->yB[0] = 1.0;
    }
    sharedpolepair::Steps fast(c, {lanes.xA, lanes.yA}, {lanes.xB, lanes.yB});
    sharedpolepair::PlainSteps reference(c, {plain.xA, plain.yA}, {plain.xB, plain.yB});
    const sharedpolepair::Outputs y = fast(1.0, 1.0);
    const sharedpolepair::Outputs z = reference(1.0, 1.0);
    EXPECT_EQ(bitsOf(y.first), bitsOf(expected));
    EXPECT_EQ(bitsOf(y.second), bitsOf(expected));
    EXPECT_EQ(bitsOf(z.first), bitsOf(expected));
    EXPECT_EQ(bitsOf(z.second), bitsOf(expected));
}

} // namespace
