// A direct-form section's lanes against its plain step, bit for bit: one section four samples at a
// time, and two sections side by side or one alone, over runs on carried state, the histories
// handed back after each run (the next run starts from them, so a wrong hand-back shows there).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "BitPattern.h"
#include "FloatModes.h"
#include "dsp4-math/kernels/SectionLanes.h"

namespace {

// Rough input of about unit size: a sine, an odd overtone and a click now and then.
std::vector<float> input(int count, float hz) {
    std::vector<float> x(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        x[static_cast<std::size_t>(i)] =
            0.8f * std::sin(hz * static_cast<float>(i)) + 0.3f * std::sin(2.9f * static_cast<float>(i)) +
            (i % 29 == 0 ? 1.5f : 0.0f);
    }
    return x;
}

// A stable section with poles at 0.9, 0.8, 0.7, ... times r and a0 not 1 (inverse its reciprocal),
// so every product and the last scaling round.
template <int Order> sectionlanes::DirectForm<Order> designed(double r, double a0) {
    sectionlanes::DirectForm<Order> s;
    s.a = {a0};
    for (int pole = 0; pole < Order; ++pole) {
        const double p = (0.9 - 0.1 * pole) * r;
        for (int k = Order; k > 0; --k) {
            s.a[static_cast<std::size_t>(k)] -= p * s.a[static_cast<std::size_t>(k - 1)];
        }
    }
    for (std::size_t k = 0; k <= Order; ++k) {
        s.b[k] = 0.013 * static_cast<double>(k + 1) * r - 0.004 * static_cast<double>(k * k);
    }
    s.inverse = 1.0 / a0;
    return s;
}

#if DSP4_AVX2_VARIANTS
template <int Order, sectionlanes::Scaling kScaling = sectionlanes::Scaling::TimesInverse,
          sectionlanes::Sum kSum = sectionlanes::Sum::Paired>
DSP4_AVX2 void expectFourStepsGiveTheStep() {
    sectionlanes::DirectForm<Order> fours = designed<Order>(0.97, 3.1);
    sectionlanes::DirectForm<Order> plain = fours;
    const std::vector<float> x = input(600, 0.031f);
    std::size_t at = 0;
    for (const int count : {4, 64, 0, 8, 260, 12}) {
        sectionlanes::FourSteps<Order, kScaling, kSum> four(fours);
        for (int start = 0; start < count; start += 4) {
            four.take(_mm_loadu_ps(x.data() + at + static_cast<std::size_t>(start)));
            for (int k = 0; k < 4; ++k) {
                const double expected =
                    sectionlanes::step<kScaling, Order, kSum>(plain, x[at + static_cast<std::size_t>(start + k)]);
                ASSERT_EQ(bitsOf(four(k)), bitsOf(expected))
                    << "order " << Order << ", run of " << count << ", sample " << start + k;
            }
        }
        four.store(fours);
        at += static_cast<std::size_t>(count);
    }
}

TEST(SectionLanes, FourStepsGiveThePlainStepBitForBit) {
    if (!dsp4HasAvx2()) {
        GTEST_SKIP() << "the four-sample steps need AVX2";
    }
    inEachFloatMode([&] {
        expectFourStepsGiveTheStep<1>();
        expectFourStepsGiveTheStep<2>();
        expectFourStepsGiveTheStep<3>();
        using sectionlanes::Scaling;
        using sectionlanes::Sum;
        expectFourStepsGiveTheStep<1, Scaling::DividedByA0, Sum::NumeratorFirst>();
        expectFourStepsGiveTheStep<3, Scaling::DividedByA0, Sum::NumeratorFirst>();
        expectFourStepsGiveTheStep<2, Scaling::DividedByA0, Sum::FeedbackGrouped>();
        expectFourStepsGiveTheStep<3, Scaling::DividedByA0, Sum::FeedbackGrouped>();
    });
}
#endif

#if DSP4_AVX2_VARIANTS
// The four outputs of FourSteps (numerator first, divided by a0) over the inputs 1, 0, 0, 0.
DSP4_AVX2 std::vector<double> numeratorFirstFourSteps(const sectionlanes::DirectForm<1>& s) {
    sectionlanes::FourSteps<1, sectionlanes::Scaling::DividedByA0, sectionlanes::Sum::NumeratorFirst> four(s);
    four.take(_mm_setr_ps(1.0f, 0.0f, 0.0f, 0.0f));
    std::vector<double> out;
    for (int k = 0; k < 4; ++k) {
        out.push_back(four(k));
    }
    return out;
}
#endif

// The numerator-first step divided by a0, on fixtures where the other choices show in the output:
// with b1 x1 and a1 y1 both 2^60, b0 x = 1 is lost in the numerator's sum (a paired sum keeps it);
// and 7 / 3 stored as the first output makes the next sample's 7 2^40 - 3 2^40 y1 exactly 0 (7
// times 1/3 would leave 3.3e-4 there). The four-sample steps give the same.
TEST(SectionLanes, NumeratorFirstStepDividesByA0) {
    using sectionlanes::Scaling;
    using sectionlanes::Sum;
    struct Case {
        double b0, b1, a0, a1, x1, y1;
        std::vector<double> expected; // for the inputs 1, 0, 0, 0
    };
    const double p60 = std::ldexp(1.0, 60);
    const double p40 = std::ldexp(1.0, 40);
    for (const Case& c : {Case{1.0, p60, 1.0, p60, 1.0, 1.0, {0.0}},
                          Case{7.0, 7.0 * p40, 3.0, 3.0 * p40, 0.0, 0.0, {7.0 / 3.0, 0.0}}}) {
        sectionlanes::DirectForm<1> s;
        s.b = {c.b0, c.b1};
        s.a = {c.a0, c.a1};
        s.inverse = 1.0 / c.a0;
        s.xh = {c.x1};
        s.yh = {c.y1};
        sectionlanes::DirectForm<1> plain = s;
        const double x[4] = {1.0, 0.0, 0.0, 0.0};
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(bitsOf((sectionlanes::step<Scaling::DividedByA0, 1, Sum::NumeratorFirst>(plain, x[i]))),
                      bitsOf(c.expected[i]))
                << c.b0 << ", sample " << i;
        }
#if DSP4_AVX2_VARIANTS
        if (dsp4HasAvx2()) {
            const std::vector<double> fours = numeratorFirstFourSteps(s);
            for (std::size_t i = 0; i < c.expected.size(); ++i) {
                EXPECT_EQ(bitsOf(fours[i]), bitsOf(c.expected[i])) << c.b0 << ", four-sample step " << i;
            }
        }
#endif
    }
}

// A run's calls to two sections: both, the first alone or the second alone.
enum class Call { Both, FirstOnly, SecondOnly };

template <int Order, sectionlanes::Scaling kScaling = sectionlanes::Scaling::TimesInverse,
          sectionlanes::Sum kSum = sectionlanes::Sum::Paired>
void expectPairStepsGiveThePlainPair() {
    sectionlanes::DirectForm<Order> lanesA = designed<Order>(1.0, 2.0);
    sectionlanes::DirectForm<Order> lanesB = designed<Order>(0.6, 0.7);
    sectionlanes::DirectForm<Order> plainA = lanesA;
    sectionlanes::DirectForm<Order> plainB = lanesB;
    const std::vector<float> x0 = input(500, 0.05f);
    const std::vector<float> x1 = input(500, 0.7f);
    std::size_t at = 0;
    for (const int count : {1, 2, 64, 0, 3, 200, 7}) {
        sectionlanes::PairSteps<Order, kScaling, kSum> lanes(lanesA, lanesB);
        sectionlanes::PlainPairSteps<Order, kScaling, kSum> plain(plainA, plainB);
        for (int i = 0; i < count; ++i, ++at) {
            // The first alone over a run's first two samples and the second alone over its last two,
            // as a series with the second two behind steps them.
            const Call call = i < 2 ? Call::FirstOnly : i >= count - 2 ? Call::SecondOnly : Call::Both;
            float y0 = 0.0f, y1 = 0.0f, e0 = 0.0f, e1 = 0.0f;
            if (call == Call::Both) {
                const sectionlanes::PairOutputs y = lanes(x0[at], x1[at]);
                const sectionlanes::PairOutputs e = plain(x0[at], x1[at]);
                y0 = y.first, y1 = y.second, e0 = e.first, e1 = e.second;
            } else if (call == Call::FirstOnly) {
                y0 = lanes.firstOnly(x0[at]);
                e0 = plain.firstOnly(x0[at]);
            } else {
                y1 = lanes.secondOnly(x1[at]);
                e1 = plain.secondOnly(x1[at]);
            }
            ASSERT_EQ(bitsOf(y0), bitsOf(e0)) << "order " << Order << ", first, run of " << count << ", sample " << i;
            ASSERT_EQ(bitsOf(y1), bitsOf(e1)) << "order " << Order << ", second, run of " << count << ", sample " << i;
        }
        lanes.store(lanesA, lanesB);
        plain.store(plainA, plainB);
    }
    for (std::size_t j = 0; j < Order; ++j) {
        EXPECT_EQ(bitsOf(lanesA.xh[j]), bitsOf(plainA.xh[j])) << "order " << Order << ", " << j;
        EXPECT_EQ(bitsOf(lanesA.yh[j]), bitsOf(plainA.yh[j])) << "order " << Order << ", " << j;
        EXPECT_EQ(bitsOf(lanesB.xh[j]), bitsOf(plainB.xh[j])) << "order " << Order << ", " << j;
        EXPECT_EQ(bitsOf(lanesB.yh[j]), bitsOf(plainB.yh[j])) << "order " << Order << ", " << j;
    }
}

TEST(SectionLanes, PairStepsGiveThePlainPairBitForBit) {
    inEachFloatMode([&] {
        expectPairStepsGiveThePlainPair<1>();
        expectPairStepsGiveThePlainPair<3>();
        expectPairStepsGiveThePlainPair<4>();
        expectPairStepsGiveThePlainPair<7>();
        using sectionlanes::Scaling;
        using sectionlanes::Sum;
        expectPairStepsGiveThePlainPair<3, Scaling::DividedByA0, Sum::FeedbackGrouped>();
        expectPairStepsGiveThePlainPair<4, Scaling::DividedByA0, Sum::FeedbackGrouped>();
        expectPairStepsGiveThePlainPair<5, Scaling::DividedByA0, Sum::FeedbackGrouped>();
    });
}

// The feedback grouped apart from the numerator: with a1 y1 = 2^60 and a2 y2 = -2^60 the feedback
// sums to exactly 0 and b0 x = 3 comes through, divided by a0 = 3, as 1; a sum that takes the
// feedback terms one by one into the numerator's loses the 3 against 2^60 and gives 0. The plain
// step and both lanes of the pair give the same.
TEST(SectionLanes, FeedbackGroupedStepSumsTheFeedbackApart) {
    using sectionlanes::Scaling;
    using sectionlanes::Sum;
    const double p60 = std::ldexp(1.0, 60);
    sectionlanes::DirectForm<2> s;
    s.b = {3.0, 0.0, 0.0};
    s.a = {3.0, 1.0, -1.0};
    s.inverse = 1.0 / 3.0;
    s.yh = {p60, p60};
    sectionlanes::DirectForm<2> plain = s;
    EXPECT_EQ((sectionlanes::step<Scaling::DividedByA0, 2, Sum::FeedbackGrouped>(plain, 1.0)), 1.0);
    sectionlanes::DirectForm<2> other = s;
    EXPECT_EQ((sectionlanes::step<Scaling::DividedByA0, 2, Sum::NumeratorFirst>(other, 1.0)), 0.0);
    sectionlanes::PairSteps<2, Scaling::DividedByA0, Sum::FeedbackGrouped> lanes(s, s);
    const sectionlanes::PairOutputs y = lanes(1.0f, 1.0f);
    EXPECT_EQ(y.first, 1.0f);
    EXPECT_EQ(y.second, 1.0f);
}

} // namespace
