#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "SetterForms.h"
#include "AllocationCounter.h"
#include "DspMeasure.h"

#include "dsp4-math/BbdLine.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"

#include "modulation/ChorusCE2/ChorusCE2.h"
#include "modulation/ChorusCE2/ChorusCE2B.h"
#include "modulation/ChorusCE2/ChorusCE3.h"

namespace {

using setter_forms::takes;

// The setters take the init flag where the model has one, the value alone elsewhere.
static_assert(takes<decltype(&ChorusCE2::setRate), float, bool>);
static_assert(takes<decltype(&ChorusCE2::setDepth), float, bool>);
static_assert(takes<decltype(&ChorusCE2B::setRate), float, bool>);
static_assert(takes<decltype(&ChorusCE2B::setDepth), float, bool>);
static_assert(takes<decltype(&ChorusCE2B::setEffectLevel), float, bool>);
static_assert(takes<decltype(&ChorusCE3::setRate), float, bool>);
static_assert(takes<decltype(&ChorusCE3::setDepth), float, bool>);

// The circuit's filters under their own names, the units' short names the same classes; the
// effect level reaches the level filter with the init flag.
static_assert(std::is_same_v<CePreEmphasis, ChorusCEPreEmphasis>);
static_assert(std::is_same_v<CeBbdInputFilter, ChorusCEPreDelayFilter>);
static_assert(std::is_same_v<CeBbdOutputFilter, ChorusCEPostDelayFilter>);
static_assert(std::is_same_v<CeDeEmphasis, ChorusCEDeEmphasis>);
static_assert(std::is_same_v<CeLevelOutputFilter, ChorusCE2BLevelFilter>);
static_assert(takes<decltype(&ChorusCE2BLevelFilter::setLevel), float, bool>);
static_assert(takes<decltype(&ChorusCE2BLevelFilter::updateCoefficients), float>);

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

template <typename Filter> double gainDb(const Filter& filter, double hz, double rate = 2.0 * kRate) {
    const std::complex<double> z1 = std::polar(1.0, -2.0 * 3.141592653589793 * hz / rate);
    std::complex<double> num = 0.0, den = 0.0, zk = 1.0;
    for (std::size_t k = 0; k < filter.numerator().size(); ++k) {
        num += filter.numerator()[k] * zk;
        den += filter.denominator()[k] * zk;
        zk *= z1;
    }
    return 20.0 * std::log10(std::abs(num / den));
}

float tone(int n) {
    return 0.3f * std::sin(0.07f * static_cast<float>(n));
}

// The analog-modelled filters at the oversampled rate: the treble lift and cut, and the band
// limits around the line (the level filter at level 1 close to the fixed one, 16 dB lower at 0).
TEST(ChorusCE2, TheCircuitFiltersLiftCutAndBandLimitAsTheCircuitDoes) {
    const float rate = 2.0f * kRate;
    const ChorusCEPreEmphasis pre(2 * kBlock, rate);
    const ChorusCEDeEmphasis de(2 * kBlock, rate);
    const ChorusCEPreDelayFilter before(2 * kBlock, rate);
    const ChorusCEPostDelayFilter after(2 * kBlock, rate);
    EXPECT_NEAR(gainDb(pre, 15000.0) - gainDb(pre, 100.0), 14.0, 0.5);
    EXPECT_NEAR(gainDb(de, 15000.0) - gainDb(de, 100.0), -15.0, 0.5);
    // The lift is +7.5 dB at 1 kHz and about +14 dB above 5 kHz, the cut about -15 dB above it; the
    // two together leave the dry path within 0.3 dB of flat from 100 Hz to 5 kHz.
    EXPECT_NEAR(gainDb(pre, 1000.0), 7.5, 0.05);
    for (double hz = 5000.0; hz <= 15000.0; hz += 500.0) {
        EXPECT_NEAR(gainDb(pre, hz), 14.0, 0.5) << hz;
        if (hz > 5000.0) {
            EXPECT_NEAR(gainDb(de, hz), -15.0, 0.5) << hz;
        }
    }
    for (double hz = 100.0; hz <= 5000.0; hz += 100.0) {
        EXPECT_NEAR(gainDb(pre, hz) + gainDb(de, hz), 0.0, 0.35) << hz;
    }
    // The flat mid band lies at -1.33 dB after the line, -1.3 to its tenth; the polynomial before the
    // line puts it at -1.23 dB, the "about -1.3" of the two taken together (its coefficients hold).
    EXPECT_NEAR(gainDb(after, 1000.0), -1.3, 0.05);
    EXPECT_NEAR(gainDb(after, 1000.0), -1.33, 0.005);
    EXPECT_NEAR(gainDb(before, 1000.0), -1.23, 0.005);
    // Before the line: -1.2 to -1.5 dB from 200 Hz to 3 kHz, -9 dB at 20 Hz, -12 dB at 10 kHz and
    // -33 dB at 20 kHz.
    for (double hz = 200.0; hz <= 3000.0; hz += 100.0) {
        EXPECT_LE(gainDb(before, hz), -1.15) << hz;
        EXPECT_GE(gainDb(before, hz), -1.55) << hz;
    }
    EXPECT_NEAR(gainDb(before, 20.0), -9.0, 0.5);
    EXPECT_NEAR(gainDb(before, 8000.0), -6.5, 1.5);
    EXPECT_NEAR(gainDb(before, 10000.0), -12.0, 0.5);
    EXPECT_NEAR(gainDb(before, 20000.0), -33.0, 0.5);
    ChorusCE2BLevelFilter level(2 * kBlock, rate);
    level.updateCoefficients(1.0f);
    EXPECT_NEAR(gainDb(level, 1000.0), gainDb(after, 1000.0), 1.0);
    const double full = gainDb(level, 1000.0);
    level.updateCoefficients(0.0f);
    EXPECT_NEAR(gainDb(level, 1000.0) - full, -16.0, 0.5);
}

using dspmeasure::bilinear;

// A filter's digital transfer function against the transform of its s-domain polynomials: every
// coefficient over the denominator's 1/z^0 one, to 1e-12 of its size.
template <typename Filter>
void expectDesign(const Filter& filter, const std::vector<double>& numerator, const std::vector<double>& denominator,
                  const char* what) {
    const double k = 4.0 * kRate; // twice the oversampled rate
    const std::vector<double> bz = bilinear(numerator, k);
    const std::vector<double> az = bilinear(denominator, k);
    const auto& b = filter.numerator();
    const auto& a = filter.denominator();
    ASSERT_EQ(b.size(), bz.size()) << what;
    for (std::size_t i = 0; i < bz.size(); ++i) {
        const double wantB = bz[i] / az[0];
        const double wantA = az[i] / az[0];
        EXPECT_NEAR(b[i] / a[0], wantB, 1e-12 * std::max(1.0, std::fabs(wantB))) << what << " B" << i;
        EXPECT_NEAR(a[i] / a[0], wantA, 1e-12 * std::max(1.0, std::fabs(wantA))) << what << " A" << i;
    }
}

// The circuit filters' s-domain polynomials, as each filter's design at twice the sample rate: the
// pre- and de-emphasis, the band limits before and after the line, and the level filter at levels
// across its travel (each denominator coefficient p v - q).
TEST(ChorusCE2, TheCircuitFiltersDesignTheirPolynomials) {
    const float rate = 2.0f * kRate;
    expectDesign(ChorusCEPreEmphasis(2 * kBlock, rate), {0.0, 0.0, 492.847781, 0.1910277999156, 0.0},
                 {-1494827.0, -58218.0653611, -507.020567522111, -0.0361055865429814, -1.58502216060221e-7},
                 "pre-emphasis");
    expectDesign(ChorusCEPreDelayFilter(2 * kBlock, rate), {0.0, -3333.0, -0.0029766, -1.27182e-9, 0.0},
                 {-1144627.0, -3885.2517407, -0.177070641689, -3.9477860909454e-6, -4.250421295362e-11},
                 "pre-delay filter");
    expectDesign(ChorusCEPostDelayFilter(2 * kBlock, rate), {0.0, 0.0, -9.553204584e11, -853167.37968, -0.364535153136, 0.0},
                 {-8.1001691064e16, -871842014451677.0, -1145129063902.02, -51833683.7347983, -1143.69232593179,
                  -0.0121854413357283},
                 "post-delay filter");
    expectDesign(ChorusCEDeEmphasis(2 * kBlock, rate), {0.0, -4700.0, -0.3196, 0.0},
                 {47000.0, 4740.5281, 1.8524909282, 1.509179964e-6}, "de-emphasis");
    const double p[6] = {1.9341378e16,     4.105595764536e14, 2143082307943.64,
                         97951958.0833205, 2186.20452502164,  0.0235645683434996};
    const double q[6] = {1.00343069064e17, 1201596938641280.0, 2581196111838.78,
                         117285544.883416, 2607.32606827147,   0.0279956379201281};
    for (const float v : {0.0f, 0.4f, 1.0f}) {
        ChorusCE2BLevelFilter level(2 * kBlock, rate);
        level.updateCoefficients(v);
        std::vector<double> denominator(6);
        for (int i = 0; i < 6; ++i) {
            denominator[static_cast<std::size_t>(i)] = p[i] * static_cast<double>(v) - q[i];
        }
        expectDesign(level, {0.0, 0.0, -3.473892576e11, -310242.68352, -0.132558237504, 0.0}, denominator,
                     "level filter");
    }
}

// The band limits' own polynomials, seen through a rate so high that the unwarped transform no
// longer moves the band (2 MHz: 20 kHz lands 0.03 % off): -6.5 dB at 8 kHz and -28 dB at 20 kHz, both
// before and after the line. At the chorus's own rate 20 kHz sits lower (-33 dB above).
TEST(ChorusCE2, TheBandLimitsPolynomialsFallToTheCircuitsFiguresAt8And20Kilohertz) {
    constexpr float rate = 2.0e6f;
    const ChorusCEPreDelayFilter before(kBlock, rate);
    const ChorusCEPostDelayFilter after(kBlock, rate);
    EXPECT_NEAR(gainDb(before, 8000.0, rate), -6.5, 0.05);
    EXPECT_NEAR(gainDb(before, 8000.0, rate), -6.46, 0.005);
    // After the line the polynomial gives -6.55 dB, a hair past "about -6.5": its coefficients hold.
    EXPECT_NEAR(gainDb(after, 8000.0, rate), -6.55, 0.005);
    EXPECT_NEAR(gainDb(before, 20000.0, rate), -28.0, 0.5);
    EXPECT_NEAR(gainDb(after, 20000.0, rate), -28.0, 0.5);
}

// Each circuit filter's block step is direct form I in double over its length, the numerator's
// terms summed from B0 x[m] up, the feedback's from A1 y[m - 1] up, their difference divided by A0:
// bit for bit that recursion written out, over forty blocks on carried state (a sum taken in
// another order drifts off it by a float's last bit within a few thousand samples), from one
// buffer into another and in place.
template <typename Filter> void expectTheDirectFormIStep(Filter filter, const char* name) {
    const auto& b = filter.numerator();
    const auto& a = filter.denominator();
    const std::size_t order = b.size() - 1;
    const int length = filter.getLength();
    std::vector<double> xs(order, 0.0), ys(order, 0.0); // latest first
    for (int block = 0; block < 40; ++block) {
        std::vector<float> in(static_cast<std::size_t>(length)), out(in.size());
        for (int i = 0; i < length; ++i) {
            in[static_cast<std::size_t>(i)] = tone(block * length + i) + (i == 5 ? 0.8f : 0.0f);
        }
        std::vector<float> kept = in;
        if (block == 1) {
            filter.process(in.data(), in.data());
            out = in;
        } else {
            filter.process(in.data(), out.data());
            ASSERT_EQ(in, kept) << name;
        }
        for (int i = 0; i < length; ++i) {
            const double x = kept[static_cast<std::size_t>(i)];
            double numerator = b[0] * x;
            for (std::size_t k = 1; k <= order; ++k) {
                numerator += b[k] * xs[k - 1];
            }
            double feedback = a[1] * ys[0];
            for (std::size_t k = 2; k <= order; ++k) {
                feedback += a[k] * ys[k - 1];
            }
            const double y = (numerator - feedback) / a[0];
            xs.insert(xs.begin(), x);
            ys.insert(ys.begin(), y);
            xs.pop_back();
            ys.pop_back();
            ASSERT_EQ(out[static_cast<std::size_t>(i)], static_cast<float>(y))
                << name << ", block " << block << ", sample " << i;
        }
    }
}

TEST(ChorusCE2, TheCircuitFiltersStepTheirDirectFormOverTheirLength) {
    const float rate = 2.0f * kRate;
    expectTheDirectFormIStep(ChorusCEPreEmphasis(2 * kBlock, rate), "pre-emphasis");
    expectTheDirectFormIStep(ChorusCEPreDelayFilter(2 * kBlock, rate), "pre-delay filter");
    expectTheDirectFormIStep(ChorusCEPostDelayFilter(2 * kBlock, rate), "post-delay filter");
    expectTheDirectFormIStep(ChorusCEDeEmphasis(2 * kBlock, rate), "de-emphasis");
    expectTheDirectFormIStep(ChorusCEDeEmphasis(5, rate), "de-emphasis of 5");
}

// The level filter's block step first takes its level and designs for it (a fresh filter is not
// silent); its coefficients are divided through by A0 and it runs them in transposed direct
// form II: its impulse response is the recursion of its own transfer function (a direct form I of
// the same coefficients, in double), and A0 is exactly 1. The effect level's taper gives 0.85 at
// half travel.
TEST(ChorusCE2, TheLevelFilterRunsItsNormalisedTransferFunction) {
    EXPECT_NEAR(StandardTaper("t15r").calc(0.5f), 0.85f, 0.005f);
    for (float v : {0.0f, 0.3f, 1.0f}) {
        ChorusCE2BLevelFilter level(256, 2.0f * kRate);
        level.setLevel(v, true);
        std::vector<float> block(256, 0.0f);
        block[0] = 0.5f;
        std::vector<double> x(block.begin(), block.end()), y(block.size(), 0.0);
        level.process(block.data());
        const auto& b = level.numerator();
        const auto& a = level.denominator();
        ASSERT_EQ(a[0], 1.0) << "level " << v;
        ChorusCE2BLevelFilter designed(256, 2.0f * kRate);
        designed.updateCoefficients(v);
        EXPECT_EQ(b, designed.numerator()) << "level " << v;
        EXPECT_EQ(a, designed.denominator()) << "level " << v;
        for (std::size_t n = 0; n < y.size(); ++n) {
            double sum = 0.0;
            for (std::size_t k = 0; k < b.size() && k <= n; ++k) {
                sum += b[k] * x[n - k] - (k > 0 ? a[k] * y[n - k] : 0.0);
            }
            y[n] = sum;
            // The reference sums in double; the float filter rounds apart from it.
            ASSERT_NEAR(block[n], y[n], 1e-6 + 1e-5 * std::abs(y[n])) << "level " << v << " sample " << n;
        }
    }
}

// The level starts at 0.5 and glides with a 0.01 s time constant built for the oversampled rate but
// stepped once a block: each block closes 1 - exp(-1 / (0.01 fo)) of the way, about 0.00113 at
// 44.1 kHz.
TEST(ChorusCE2, TheEffectLevelGlidesOneOversampledStepABlock) {
    ChorusCE2BLevelFilter level(256, 2.0f * kRate);
    EXPECT_EQ(level.getLevel(), 0.5f);
    level.setLevel(1.0f, false);
    std::vector<float> block(256, 0.0f);
    double expected = 0.5;
    const double step = 1.0 - std::exp(-1.0 / (0.01 * 2.0 * kRate));
    EXPECT_NEAR(step, 0.00113, 5e-6);
    for (int b = 1; b <= 50; ++b) {
        level.process(block.data());
        expected += (1.0 - expected) * step;
        ASSERT_NEAR(level.getLevel(), expected, 1e-6) << "block " << b;
    }
}

// The chorus's effect level reaches its band limit through "t15r" of the knob held to 0..1 (NaN as
// 0): at once from init, as a glide target otherwise; the level rests at 0.5 as built.
TEST(ChorusCE2, TheEffectLevelKnobPassesItsTaperToTheBandLimit) {
    const StandardTaper t15r("t15r");
    ChorusCE2B chorus(kBlock, kRate);
    EXPECT_EQ(chorus.getEffectLevel(), 0.5f);
    const struct {
        float knob;
        float level;
    } rows[] = {{0.5f, t15r.calc(0.5f)},
                {0.25f, t15r.calc(0.25f)},
                {0.75f, t15r.calc(0.75f)},
                {1.0f, 1.0f},
                {2.0f, t15r.calc(1.0f)},
                // A NaN from full level, so that a NaN left out shows, and again from the bottom.
                {std::numeric_limits<float>::quiet_NaN(), t15r.calc(0.0f)},
                {-1.0f, t15r.calc(0.0f)},
                {std::numeric_limits<float>::quiet_NaN(), t15r.calc(0.0f)}};
    for (const auto& r : rows) {
        chorus.setEffectLevel(r.knob, true);
        EXPECT_EQ(chorus.getEffectLevel(), r.level) << r.knob;
    }
    EXPECT_GT(t15r.calc(0.25f), t15r.calc(0.0f));
    EXPECT_LT(t15r.calc(0.25f), t15r.calc(0.5f));
    // From the set handler the knob moves the target only; the level glides from the next block.
    chorus.setEffectLevel(1.0f, true);
    chorus.setEffectLevel(0.0f, false);
    EXPECT_EQ(chorus.getEffectLevel(), 1.0f);
    std::vector<float> block(kBlock, 0.0f);
    chorus.process(block.data());
    EXPECT_LT(chorus.getEffectLevel(), 1.0f);
    EXPECT_GT(chorus.getEffectLevel(), 0.99f);
}

// The bucket clock is 512 / (3.9 ms +- 1.3117 ms x depth): constant at depth 0, sweeping at the
// rate (limited to 0.3..4 Hz) otherwise; its buffer is zero until the first block fills it.
TEST(ChorusCE2, TheClockSweepsTheDelayAroundThreePointNineMsAtTheLimitedRate) {
    EXPECT_EQ(ChorusCE2(kBlock, kRate).getClock(0), 0.0f);
    struct Case {
        float rateHz;
        float depth;
        float expectedHz;
    };
    const Case cases[] = {{1.0f, 0.0f, 0.0f},
                          {2.0f, 1.0f, 2.0f},
                          {10.0f, 1.0f, 4.0f},
                          {0.1f, 0.5f, 0.3f},
                          {std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.3f}};
    for (const Case& c : cases) {
        ChorusCE2 chorus(kBlock, kRate);
        chorus.setRate(c.rateHz, true);
        chorus.setDepth(c.depth, true);
        std::vector<float> block(kBlock, 0.0f);
        float lowest = 1e9f, highest = 0.0f;
        int rising = 0;
        float last = 0.0f;
        const float mid = 512.0f / 0.0039f;
        const int blocks = static_cast<int>((c.expectedHz > 0.0f ? 4.0f / c.expectedHz : 1.0f) * kRate / kBlock);
        for (int b = 0; b < blocks; ++b) {
            chorus.process(block.data());
            const float clock = chorus.getClock(0);
            lowest = std::min(lowest, clock);
            highest = std::max(highest, clock);
            rising += b > 0 && last < mid && clock >= mid ? 1 : 0;
            last = clock;
        }
        if (c.depth == 0.0f) {
            EXPECT_NEAR(lowest, 131282.05f, 1.0f);
            EXPECT_NEAR(highest, 131282.05f, 1.0f);
        } else {
            EXPECT_NEAR(highest, 512.0f / (0.0039f - 0.0013117414f * c.depth), 0.01f * highest) << c.rateHz;
            EXPECT_NEAR(lowest, 512.0f / (0.0039f + 0.0013117414f * c.depth), 0.01f * lowest) << c.rateHz;
            EXPECT_NEAR(rising, 4, 1) << c.rateHz;
        }
    }
    // Depth is held to 0..1: 2 sweeps the clock as 1 does, -1 leaves it at rest as 0 does, and a
    // NaN is taken as 0 (from a depth of 0.5 before it, so a NaN that left the depth alone shows).
    const struct {
        float depth;
        float heldAt;
    } depths[] = {{2.0f, 1.0f}, {-1.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& d : depths) {
        ChorusCE2 past(kBlock, kRate);
        ChorusCE2 held(kBlock, kRate);
        for (ChorusCE2* chorus : {&past, &held}) {
            chorus->setRate(2.0f, true);
            chorus->setDepth(0.5f, true);
        }
        past.setDepth(d.depth, true);
        held.setDepth(d.heldAt, true);
        std::vector<float> a(kBlock, 0.0f), b(kBlock, 0.0f);
        for (int block = 0; block < 40; ++block) {
            past.process(a.data());
            held.process(b.data());
            for (int i = 0; i < 2 * kBlock; ++i) {
                ASSERT_EQ(past.getClock(i), held.getClock(i)) << "depth " << d.depth << ", block " << block;
            }
        }
    }
    // The rate is held to 0.3..4 Hz: past either end the sweep is the end's, bit for bit, on the
    // gliding path as on the immediate one; a NaN is taken as 0 and so plays the lower end (from
    // 2 Hz before it).
    const struct {
        float rateHz;
        float heldAt;
        bool immediate;
    } rates[] = {{10.0f, 4.0f, true},
                 {4.5f, 4.0f, false},
                 {0.1f, 0.3f, true},
                 {-5.0f, 0.3f, false},
                 {std::numeric_limits<float>::quiet_NaN(), 0.3f, true}};
    for (const auto& r : rates) {
        ChorusCE2 past(kBlock, kRate);
        ChorusCE2 held(kBlock, kRate);
        for (ChorusCE2* chorus : {&past, &held}) {
            chorus->setDepth(1.0f, true);
            chorus->setRate(2.0f, true);
        }
        past.setRate(r.rateHz, r.immediate);
        held.setRate(r.heldAt, r.immediate);
        std::vector<float> a(kBlock, 0.0f), b(kBlock, 0.0f);
        for (int block = 0; block < 40; ++block) {
            past.process(a.data());
            held.process(b.data());
            for (int i = 0; i < 2 * kBlock; ++i) {
                ASSERT_EQ(past.getClock(i), held.getClock(i)) << "rate " << r.rateHz << ", block " << block;
            }
        }
    }
}

// At full depth the clock stays between 98,240 Hz (5.21 ms) and 197,816 Hz (2.59 ms), inside the
// line's clamp: over a whole slow sweep every oversampled clock lies within those ends and reaches
// them to within the triangle's step of a sample.
TEST(ChorusCE2, AtFullDepthTheClockSpansItsTwoEnds) {
    ChorusCE2 chorus(kBlock, kRate);
    chorus.setRate(0.3f, true);
    chorus.setDepth(1.0f, true);
    std::vector<float> block(kBlock, 0.0f);
    float lowest = 1e9f, highest = 0.0f;
    for (int b = 0; b < static_cast<int>(4.0f * kRate / kBlock); ++b) {
        chorus.process(block.data());
        for (int i = 0; i < 2 * kBlock; ++i) {
            lowest = std::min(lowest, chorus.getClock(i));
            highest = std::max(highest, chorus.getClock(i));
        }
    }
    EXPECT_GE(lowest, 98239.5f);
    EXPECT_LT(lowest, 98241.0f);
    EXPECT_LE(highest, 197816.5f);
    EXPECT_GT(highest, 197813.0f);
    EXPECT_NEAR(512.0 / lowest, 0.00521, 5e-6);
    EXPECT_NEAR(512.0 / highest, 0.00259, 5e-6);
}

// Every oversampled sample's clock is 512 / ((depth x 0.0013117414) x v + 0.0039), v the triangle's
// value (0.3 Hz at start, twice the sample rate, retuned to the rate once per block), the products
// and the sum in single precision, the division in double. At depth 0 it is 131282.05 Hz, to the
// float's step there.
TEST(ChorusCE2, EveryClockIsTheDelayLawOfItsTriangleValue) {
    const struct {
        float rateHz;
        float depth;
    } cases[] = {{2.0f, 1.0f}, {0.7f, 0.5f}, {4.0f, 0.25f}, {1.0f, 0.0f}};
    for (const auto& c : cases) {
        ChorusCE2 chorus(kBlock, kRate);
        chorus.setRate(c.rateHz, true);
        chorus.setDepth(c.depth, true);
        LfoTriangle triangle(0.3f, 0.0f, 2.0f * kRate, 1.0f, 0.0f);
        std::vector<float> block(kBlock, 0.0f);
        int mismatches = 0;
        for (int b = 0; b < 200; ++b) {
            chorus.process(block.data());
            triangle.setFreq(c.rateHz);
            for (int i = 0; i < 2 * kBlock; ++i) {
                const float seconds = (c.depth * 0.0013117414f) * triangle.process() + 0.0039f;
                const float expected = static_cast<float>(512.0 / static_cast<double>(seconds));
                mismatches += chorus.getClock(i) == expected ? 0 : 1;
                if (c.depth == 0.0f) {
                    EXPECT_NEAR(chorus.getClock(i), 131282.05f, 0.016f);
                }
            }
        }
        EXPECT_EQ(mismatches, 0) << c.rateHz << " Hz, depth " << c.depth;
    }
}

// Each chorus builds its bucket line with 1024 stages (512 buckets), a 131282.06 Hz start clock,
// the oversampled block of 2N samples at twice the sample rate; a block leaves it on its last clock.
TEST(ChorusCE2, TheBucketLineAsBuilt) {
    const auto check = [](auto&& chorus, const char* name) {
        const BbdLine& line = chorus.getLine();
        EXPECT_EQ(line.getRingSize(), 512) << name;
        EXPECT_EQ(line.getClockRate(), 131282.06f) << name;
        EXPECT_EQ(line.getClockPeriod(), 1.0f / 131282.06f) << name;
        EXPECT_EQ(line.getBlockSize(), 2 * kBlock) << name;
        EXPECT_EQ(line.getOversampledBlockSize(), 32 * kBlock) << name;
        EXPECT_EQ(line.getSampleRate(), 2.0f * kRate) << name;
        EXPECT_EQ(line.getOversampledRate(), 32.0f * kRate) << name;
        chorus.setRate(2.0f, true);
        chorus.setDepth(1.0f, true);
        std::vector<float> left(kBlock, 0.0f), right(kBlock, 0.0f);
        if constexpr (std::is_same_v<std::decay_t<decltype(chorus)>, ChorusCE3>) {
            chorus.process(left.data(), right.data(), left.data(), right.data());
        } else {
            chorus.process(left.data());
        }
        EXPECT_EQ(chorus.getLine().getClockRate(), chorus.getClock(2 * kBlock - 1)) << name;
    };
    check(ChorusCE2(kBlock, kRate), "CE2");
    check(ChorusCE2B(kBlock, kRate), "CE2B");
    check(ChorusCE3(kBlock, kRate), "CE3");
}

// The shelf after the line is -6 dB at 2700 Hz, Q 0.54, at twice the sample rate, in all three
// choruses. Rate and depth start at 0.3 Hz and 0 and glide in block steps with a 0.0032 s time
// constant: a block moves them 1 - exp(-N / (0.0032 fs)) of the way (0.3647 for 64 samples at
// 44.1 kHz), which the clock law shows from the first block on.
TEST(ChorusCE2, TheShelfAndTheGlideOfRateAndDepth) {
    const auto coefficientsOf = [](const SVHighShelf& shelf) {
        const auto f = shelf.getLaneForm();
        return std::vector<float>{f.a1, f.a2, f.a3, f.m0, f.m1, f.m2};
    };
    const std::vector<float> shelf = coefficientsOf(SVHighShelf(-6.0f, 2700.0f, 0.54f, 2.0f * kRate));
    EXPECT_EQ(coefficientsOf(ChorusCE2(kBlock, kRate).getShelf()), shelf);
    EXPECT_EQ(coefficientsOf(ChorusCE2B(kBlock, kRate).getShelf()), shelf);
    EXPECT_EQ(coefficientsOf(ChorusCE3(kBlock, kRate).getShelf()), shelf);

    const double step = 1.0 - std::exp(-static_cast<double>(kBlock) / (0.0032 * kRate));
    ChorusCE2 chorus(kBlock, kRate);
    std::vector<float> block(kBlock, 0.0f);
    chorus.process(block.data()); // as built: depth 0, so the clock rests at 512 / 3.9 ms
    for (int i = 0; i < 2 * kBlock; ++i) {
        ASSERT_EQ(chorus.getClock(i), static_cast<float>(512.0 / static_cast<double>(0.0039f))) << i;
    }
    chorus.setDepth(1.0f, false);
    chorus.setRate(4.0f, false);
    LfoTriangle triangle(0.3f, 0.0f, 2.0f * kRate, 1.0f, 0.0f);
    for (int i = 0; i < 2 * kBlock; ++i) {
        (void)triangle.process();
    }
    double depth = 0.0, rate = 0.3;
    for (int b = 0; b < 4; ++b) {
        chorus.process(block.data());
        depth += (1.0 - depth) * step;
        rate += (4.0 - rate) * step;
        triangle.setFreq(static_cast<float>(rate));
        for (int i = 0; i < 2 * kBlock; ++i) {
            const double seconds = depth * 0.0013117414 * triangle.process() + 0.0039;
            ASSERT_NEAR(chorus.getClock(i), 512.0 / seconds, 2e-5 * 512.0 / seconds) << b << " " << i;
        }
    }
}

// The choruses' block as its steps, each a pass of its own over the block, from parts built with
// the choruses' figures: rate and depth gliding from 0.3 Hz and 0 once a block with 0.0032 s; the
// triangle (0.3 Hz, phase 0, amplitude 1, offset 0 at 2 fs) turned into clocks
// 512 / ((depth x 0.0013117414) x v + 0.0039); the repeated samples through the 12th-order up
// filter; the pre-emphasis; the band limit into the wet buffer; the 1024-stage line (first clock
// 131282.06 Hz); the -6 dB 2700 Hz (Q 0.54) shelf; the post band limit.
struct CeFrontSteps {
    static constexpr float kOversampledRate = 2.0f * kRate;
    static constexpr int kOversampled = 2 * kBlock;

    CeFrontSteps(float rateHz, float depthKnob) {
        rate.setTarget(rateHz, false);
        depth.setTarget(depthKnob, false);
    }

    // withPostFilter false leaves the post band limit to the caller (the level chorus's own).
    void run(const float* mono, bool withPostFilter = true) {
        const float r = rate.process();
        const float d = depth.process();
        triangle.setFreq(r);
        for (int i = 0; i < kOversampled; ++i) {
            const float seconds = (d * 0.0013117414f) * triangle.process() + 0.0039f;
            clock[static_cast<std::size_t>(i)] = static_cast<float>(512.0 / static_cast<double>(seconds));
        }
        resampler.getUpsampler().upsample(mono, dry.data(), kBlock, 2);
        resampler.getUpFilter()->process(dry.data(), dry.data() + kOversampled, dry.data());
        pre.process(dry.data(), dry.data());
        before.process(dry.data(), wet.data());
        line.process(wet.data(), wet.data(), clock.data());
        shelf.processInPlace(wet.data(), kOversampled);
        if (withPostFilter) {
            after.process(wet.data(), wet.data());
        }
    }

    // The down filter of `resampler` over the oversampled buffer, then every second sample into out.
    static void decimate(UpDownSampler& by, std::vector<float>& buffer, float* out) {
        by.getDownFilter()->process(buffer.data(), buffer.data() + kOversampled, buffer.data());
        by.getDownsampler().downsample(buffer.data(), out, kBlock, 2);
    }

    SmoothedValue rate{0.3f, TimeConstantSec{0.0032f}, kRate / kBlock};
    SmoothedValue depth{0.0f, TimeConstantSec{0.0032f}, kRate / kBlock};
    LfoTriangle triangle{0.3f, 0.0f, kOversampledRate, 1.0f, 0.0f};
    UpDownSampler resampler{kBlock, 2, 12};
    ChorusCEPreEmphasis pre{kOversampled, kOversampledRate};
    ChorusCEPreDelayFilter before{kOversampled, kOversampledRate};
    BbdLine line{1024, 131282.06f, kOversampled, kOversampledRate};
    SVHighShelf shelf{-6.0f, 2700.0f, 0.54f, kOversampledRate};
    ChorusCEPostDelayFilter after{kOversampled, kOversampledRate};
    std::vector<float> dry = std::vector<float>(static_cast<std::size_t>(kOversampled));
    std::vector<float> wet = dry;
    std::vector<float> clock = dry;
};

float ceInput(int n, float phase) {
    const float t = static_cast<float>(n) + phase;
    return 0.4f * std::sin(0.05f * t) + 0.2f * std::sin(0.61f * t);
}

// The plain chorus, and the level chorus with its level band limit (its effect level 0.7 through
// "t15r", gliding from 0.5) in the place of the post band limit: dry added at equal weight, the
// de-emphasis, the down filter and every second sample. Bit for bit each chorus.
TEST(ChorusCE2, TheBlockIsItsTwelveStepsInOrder) {
    for (const bool levelForm : {false, true}) {
        SCOPED_TRACE(levelForm ? "ChorusCE2B" : "ChorusCE2");
        ChorusCE2 plain(kBlock, kRate);
        ChorusCE2B level(kBlock, kRate);
        plain.setRate(2.5f, false);
        plain.setDepth(0.8f, false);
        level.setRate(2.5f, false);
        level.setDepth(0.8f, false);
        level.setEffectLevel(0.7f, false);
        CeFrontSteps steps(2.5f, 0.8f);
        ChorusCE2BLevelFilter levelFilter(CeFrontSteps::kOversampled, CeFrontSteps::kOversampledRate);
        levelFilter.setLevel(StandardTaper("t15r").calc(0.7f), false);
        ChorusCEDeEmphasis de(CeFrontSteps::kOversampled, CeFrontSteps::kOversampledRate);
        std::vector<float> block(kBlock), expected(kBlock);
        for (int b = 0; b < 120; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                block[static_cast<std::size_t>(i)] = ceInput(b * kBlock + i, 0.0f);
            }
            steps.run(block.data(), !levelForm);
            if (levelForm) {
                levelFilter.process(steps.wet.data());
            }
            for (std::size_t i = 0; i < steps.wet.size(); ++i) {
                steps.wet[i] = steps.dry[i] + steps.wet[i];
            }
            de.process(steps.wet.data(), steps.wet.data());
            CeFrontSteps::decimate(steps.resampler, steps.wet, expected.data());

            if (levelForm) {
                level.process(block.data());
            } else {
                plain.process(block.data());
            }
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_EQ(block[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)])
                    << "block " << b << " sample " << i;
            }
        }
    }
}

// The stereo chorus on the mean of its inputs, with the same front steps, then either routing:
// off, third = dry - wet and wet = wet + dry, each through its own de-emphasis; on, third =
// wet x 1.9952 de-emphasised into the wet buffer and the dry buffer de-emphasised alone. The first
// output is the wet buffer, the second the other, each through its own down filter. Bit for bit.
TEST(ChorusCE3, TheBlockIsItsStepsInEitherRouting) {
    for (const bool stereoMode : {false, true}) {
        SCOPED_TRACE(stereoMode ? "stereo" : "mono");
        ChorusCE3 chorus(kBlock, kRate);
        chorus.stereoMode = stereoMode;
        chorus.setRate(1.5f, false);
        chorus.setDepth(0.6f, false);
        CeFrontSteps steps(1.5f, 0.6f);
        ChorusCEDeEmphasis firstDe(CeFrontSteps::kOversampled, CeFrontSteps::kOversampledRate);
        ChorusCEDeEmphasis secondDe(CeFrontSteps::kOversampled, CeFrontSteps::kOversampledRate);
        UpDownSampler second(kBlock, 2, 12);
        std::vector<float> third(steps.wet.size());
        std::vector<float> inL(kBlock), inR(kBlock), mono(kBlock), outL(kBlock), outR(kBlock), expectedL(kBlock),
            expectedR(kBlock);
        for (int b = 0; b < 120; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                const auto k = static_cast<std::size_t>(i);
                inL[k] = ceInput(b * kBlock + i, 0.0f);
                inR[k] = 0.7f * ceInput(b * kBlock + i, 23.0f);
                mono[k] = (inL[k] + inR[k]) * 0.5f;
            }
            steps.run(mono.data());
            if (!stereoMode) {
                for (std::size_t i = 0; i < third.size(); ++i) {
                    third[i] = steps.dry[i] - steps.wet[i];
                    steps.wet[i] = steps.wet[i] + steps.dry[i];
                }
                firstDe.process(steps.wet.data(), steps.wet.data());
                secondDe.process(third.data(), third.data());
            } else {
                for (std::size_t i = 0; i < third.size(); ++i) {
                    third[i] = steps.wet[i] * 1.9952f;
                }
                firstDe.process(third.data(), steps.wet.data());
                secondDe.process(steps.dry.data(), steps.dry.data());
            }
            CeFrontSteps::decimate(steps.resampler, steps.wet, expectedL.data());
            CeFrontSteps::decimate(second, stereoMode ? steps.dry : third, expectedR.data());

            chorus.process(inL.data(), inR.data(), outL.data(), outR.data());
            ASSERT_EQ(outL, expectedL) << "block " << b;
            ASSERT_EQ(outR, expectedR) << "block " << b;
        }
    }
}

// Stereo routing: the first output is the effect alone lifted by 1.9952 and the second the dry
// path alone; the mono routing gives dry + wet and dry - wet, so from the same start the stereo
// outputs are 1.9952 x (L - R) / 2 and (L + R) / 2 of the mono ones.
TEST(ChorusCE3, TheStereoRoutingSplitsTheEffectFromTheDryPath) {
    ChorusCE3 mono(kBlock, kRate), stereo(kBlock, kRate);
    stereo.stereoMode = true;
    for (ChorusCE3* c : {&mono, &stereo}) {
        c->setRate(1.0f, true);
        c->setDepth(0.7f, true);
    }
    std::vector<float> l(kBlock), r(kBlock), ml(kBlock), mr(kBlock), sl(kBlock), sr(kBlock);
    double worstEffect = 0.0, worstDry = 0.0, effectEnergy = 0.0;
    for (int b = 0; b < 200; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            l[static_cast<std::size_t>(i)] = tone(b * kBlock + i);
            r[static_cast<std::size_t>(i)] = 0.5f * tone(b * kBlock + i + 17);
        }
        mono.process(l.data(), r.data(), ml.data(), mr.data());
        stereo.process(l.data(), r.data(), sl.data(), sr.data());
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            worstEffect = std::max(worstEffect, std::fabs(sl[k] - 1.9952 * (ml[k] - mr[k]) * 0.5));
            worstDry = std::max(worstDry, std::fabs(sr[k] - (ml[k] + mr[k]) * 0.5));
            effectEnergy += static_cast<double>(sl[k]) * sl[k];
        }
    }
    // The reference takes the printed 1.9952 in double; the unit rounds its float gain and sums.
    EXPECT_LT(worstEffect, 1e-4);
    EXPECT_LT(worstDry, 1e-4);
    EXPECT_GT(effectEnergy, 1.0);
}

// The setters sanitise what they are given without a word: built, handed NaN, infinities and
// values past either end of every control on both paths, and run, none of the three choruses
// writes a record.
TEST(ChorusCE2, TheChorusesSanitiseTheirControlsWithoutARecord) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float rates[] = {nan, -5.0f, 0.1f, 10.0f, inf, -inf, 2.0f};
    const float knobs[] = {nan, -1.0f, 2.0f, inf, -inf, 0.6f};
    vlx::testing::LogCapture capture;
    ChorusCE2 ce2(kBlock, kRate);
    ChorusCE2B ce2b(kBlock, kRate);
    ChorusCE3 ce3(kBlock, kRate);
    for (const bool immediate : {true, false}) {
        for (const float r : rates) {
            ce2.setRate(r, immediate);
            ce2b.setRate(r, immediate);
            ce3.setRate(r, immediate);
        }
        for (const float k : knobs) {
            ce2.setDepth(k, immediate);
            ce2b.setDepth(k, immediate);
            ce3.setDepth(k, immediate);
            ce2b.setEffectLevel(k, immediate);
        }
    }
    std::vector<float> a(kBlock), b(kBlock), l(kBlock), r(kBlock);
    for (int block = 0; block < 40; ++block) {
        for (int i = 0; i < kBlock; ++i) {
            a[static_cast<std::size_t>(i)] = tone(block * kBlock + i);
        }
        b = a;
        ce2.process(b.data());
        b = a;
        ce2b.process(b.data());
        ce3.stereoMode = block % 2 == 0;
        ce3.process(a.data(), a.data(), l.data(), r.data());
    }
    for (const vlx::testing::LogRecord& record : capture.records()) {
        ADD_FAILURE() << record.level << " " << record.source << ": " << record.text;
    }
}

TEST(ChorusCE2, TheEffectLevelChangesTheWetPathAndEverythingStaysBoundedWithoutAllocating) {
    std::vector<float> outputs[2];
    for (int k = 0; k < 2; ++k) {
        ChorusCE2B chorus(kBlock, kRate);
        chorus.setRate(1.0f, true);
        chorus.setDepth(0.5f, true);
        chorus.setEffectLevel(static_cast<float>(k), true);
        std::vector<float> block(kBlock);
        for (int b = 0; b < 100; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                block[static_cast<std::size_t>(i)] = tone(b * kBlock + i);
            }
            chorus.process(block.data());
            outputs[k].insert(outputs[k].end(), block.begin(), block.end());
        }
    }
    EXPECT_NE(outputs[0], outputs[1]);
    // The effect level is held to 0..1 before its taper: 2 plays as 1 and -1 as 0.
    for (const auto& [past, heldAt] : {std::pair{2.0f, 1}, std::pair{-1.0f, 0}}) {
        ChorusCE2B chorus(kBlock, kRate);
        chorus.setRate(1.0f, true);
        chorus.setDepth(0.5f, true);
        chorus.setEffectLevel(past, true);
        std::vector<float> block(kBlock);
        for (int b = 0; b < 100; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                block[static_cast<std::size_t>(i)] = tone(b * kBlock + i);
            }
            chorus.process(block.data());
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_EQ(block[static_cast<std::size_t>(i)],
                          outputs[heldAt][static_cast<std::size_t>(b * kBlock + i)])
                    << "level " << past << ", block " << b;
            }
        }
    }
    {
        // process() runs the work buffer in place, as process(buffer) runs a buffer.
        ChorusCE2B onBuffer(kBlock, kRate);
        ChorusCE2 plainOnBuffer(kBlock, kRate);
        onBuffer.setEffectLevel(0.0f, true);
        std::vector<float> expected(kBlock), plainExpected(kBlock);
        for (int b = 0; b < 100; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                expected[static_cast<std::size_t>(i)] = tone(b * kBlock + i);
            }
            plainExpected = expected;
            onBuffer.process(expected.data());
            plainOnBuffer.process(plainExpected.data());
        }
        ChorusCE2B inWork(kBlock, kRate);
        ChorusCE2 plainInWork(kBlock, kRate);
        inWork.setEffectLevel(0.0f, true);
        for (int b = 0; b < 100; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                inWork.getMonoBuffer()[i] = tone(b * kBlock + i);
                plainInWork.getMonoBuffer()[i] = tone(b * kBlock + i);
            }
            inWork.process();
            plainInWork.process();
        }
        EXPECT_EQ(std::vector<float>(inWork.getMonoBuffer(), inWork.getMonoBuffer() + kBlock), expected);
        EXPECT_EQ(std::vector<float>(plainInWork.getMonoBuffer(), plainInWork.getMonoBuffer() + kBlock),
                  plainExpected);
    }
    ChorusCE2 ce2(kBlock, kRate);
    ChorusCE2B ce2b(kBlock, kRate);
    ChorusCE3 ce3(kBlock, kRate);
    std::vector<float> block(kBlock), l(kBlock), r(kBlock);
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), -1.0f, 0.0f, 0.5f, 1.0f, 9.0f,
                            std::numeric_limits<float>::infinity()};
    AllocationCounter allocations;
    for (float v : values) {
        ce2.setRate(v, false);
        ce2.setDepth(v, true);
        ce2b.setRate(v, true);
        ce2b.setDepth(v, false);
        ce2b.setEffectLevel(v, false);
        ce3.setRate(v, true);
        ce3.setDepth(v, true);
        ce3.stereoMode = !ce3.stereoMode;
        for (int b = 0; b < 20; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                l[static_cast<std::size_t>(i)] = tone(b * kBlock + i);
            }
            block = l;
            ce2.process(block.data());
            for (float y : block) {
                ASSERT_TRUE(std::isfinite(y) && std::fabs(y) < 4.0f) << v;
            }
            block = l;
            ce2b.process(block.data());
            for (float y : block) {
                ASSERT_TRUE(std::isfinite(y) && std::fabs(y) < 4.0f) << v;
            }
            ce3.process(l.data(), l.data(), block.data(), r.data());
            for (float y : r) {
                ASSERT_TRUE(std::isfinite(y) && std::fabs(y) < 4.0f) << v;
            }
        }
    }
    EXPECT_EQ(allocations.count(), 0u);
}

} // namespace
