#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "BitPattern.h"

#include "modulation/JC120ChorusEffect/JC120ChorusEffect.h"
#include "modulation/JC120VibratoEffect/JC120VibratoEffect.h"

// The setters take the value and the init flag; the output mode takes its int alone.
static_assert(std::is_same_v<decltype(&JC120VibratoEffect::setRate), void (JC120VibratoEffect::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&JC120VibratoEffect::setDepth), void (JC120VibratoEffect::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&JC120ChorusEffect::setOutputMode), void (JC120ModulationEffect::*)(int)>);
// Both effects hold their engine as a JC120ModulationCore, the circuit under the effects' name,
// whose mode switch is setMode(vibrato, apply).
static_assert(std::is_same_v<decltype(&JC120ChorusEffect::getCore),
                             const JC120ModulationCore& (JC120ModulationEffect::*)() const>);
static_assert(std::is_base_of_v<JC120ChorusVibrato, JC120ModulationCore>);
static_assert(std::is_same_v<decltype(&JC120ModulationCore::setMode), void (JC120ModulationCore::*)(bool, bool)>);
// The core's mode takes the apply flag; its rate and depth take the value and the immediate flag.
static_assert(std::is_constructible_v<JC120ChorusVibrato, int, float>);
static_assert(std::is_same_v<decltype(&JC120ChorusVibrato::setVibratoMode), void (JC120ChorusVibrato::*)(bool, bool)>);
static_assert(std::is_same_v<decltype(&JC120ChorusVibrato::setRate), void (JC120ChorusVibrato::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&JC120ChorusVibrato::setDepth), void (JC120ChorusVibrato::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&JC120ChorusVibrato::reset), void (JC120ChorusVibrato::*)()>);
static_assert(std::is_same_v<decltype(&JC120ChorusVibrato::process),
                             void (JC120ChorusVibrato::*)(const float*, const float*, float*)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 128;
constexpr double kPi = 3.141592653589793;

template <class Filter> double gainDb(const Filter& filter, double hz) {
    const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * hz / kRate);
    std::complex<double> num = 0.0, den = 0.0, zk = 1.0;
    for (int k = 0; k <= Filter::kOrder; ++k) {
        num += filter.numerator()[static_cast<std::size_t>(k)] * zk;
        den += filter.denominator()[static_cast<std::size_t>(k)] * zk;
        zk *= z1;
    }
    return 20.0 * std::log10(std::abs(num / den));
}

TEST(JC120ChorusVibrato, TheInputAndOutputFiltersHaveTheirStatedGains) {
    const JC120PreFilter pre(kBlock, kRate);
    const JC120PostFilter post(kBlock, kRate);
    // Each gain to its printed digits: within half a unit of its last one.
    struct Case {
        bool isPre;
        double hz;
        double db;
        double halfUnit;
    };
    const Case cases[] = {{true, 100.0, -0.45, 0.005}, {true, 8000.0, -3.5, 0.05},   {true, 15000.0, -10.8, 0.05},
                          {false, 10.0, -3.1, 0.05},   {false, 100.0, 8.7, 0.05},    {false, 1000.0, 6.9, 0.05},
                          {false, 8000.0, 3.2, 0.05},  {false, 15000.0, -20.0, 0.05}};
    for (const Case& c : cases) {
        EXPECT_NEAR(c.isPre ? gainDb(pre, c.hz) : gainDb(post, c.hz), c.db, c.halfUnit)
            << (c.isPre ? "pre " : "post ") << c.hz;
    }
}

// The two analog prototypes, coefficient by coefficient from s^0 up, and the digital filters made
// from them: each z^-k coefficient is the sum over j of p_j K^j c(j, k), K = 2 fs and c(j, k) the
// z^-k coefficient of (1 - z^-1)^j (1 + z^-1)^(M - j).
template <class Filter>
void expectThePrototypeAndItsBilinearTransform(const std::array<double, Filter::kOrder + 1>& numerator,
                                               const std::array<double, Filter::kOrder + 1>& denominator) {
    constexpr int M = Filter::kOrder;
    EXPECT_EQ(Filter::kPrototypeNumerator, numerator);
    EXPECT_EQ(Filter::kPrototypeDenominator, denominator);
    const auto transformed = [](const std::array<double, M + 1>& p) {
        std::array<double, M + 1> out{};
        for (int j = 0; j <= M; ++j) {
            // (1 - z^-1)^j (1 + z^-1)^(M - j), z^0 first.
            std::vector<double> poly{1.0};
            for (int f = 0; f < M; ++f) {
                std::vector<double> next(poly.size() + 1, 0.0);
                for (std::size_t i = 0; i < poly.size(); ++i) {
                    next[i] += poly[i];
                    next[i + 1] += (f < j ? -1.0 : 1.0) * poly[i];
                }
                poly = next;
            }
            const double scaled = p[static_cast<std::size_t>(j)] * std::pow(2.0 * kRate, j);
            for (int k = 0; k <= M; ++k) {
                out[static_cast<std::size_t>(k)] += scaled * poly[static_cast<std::size_t>(k)];
            }
        }
        return out;
    };
    const Filter filter(kBlock, kRate);
    const auto b = transformed(numerator);
    const auto a = transformed(denominator);
    double scale = 0.0;
    for (double v : a) {
        scale = std::max(scale, std::fabs(v));
    }
    for (int k = 0; k <= M; ++k) {
        EXPECT_NEAR(filter.numerator()[static_cast<std::size_t>(k)], b[static_cast<std::size_t>(k)], 1e-12 * scale)
            << "order " << M << " b" << k;
        EXPECT_NEAR(filter.denominator()[static_cast<std::size_t>(k)], a[static_cast<std::size_t>(k)], 1e-12 * scale)
            << "order " << M << " a" << k;
    }
}

TEST(JC120ChorusVibrato, TheFiltersAreTheirAnalogPrototypesMadeDigital) {
    expectThePrototypeAndItsBilinearTransform<JC120PreFilter>(
        {0.0, 0.011609, 3.334338296e-6, -3.2960704448e-12, -1.266387347456e-16, 0.0},
        {0.0, 0.012232612, 3.8931633496e-6, 1.1149869273984e-10, 1.01101339184384e-15, 2.83674760742912e-21});
    expectThePrototypeAndItsBilinearTransform<JC120PostFilter>(
        {-8.827967808e19, -1.68392201886103e18, 9.65699331097364e15, -1.81406724896726e15, -827962162089.134,
         262348.00013999, 7.40784318337402, 2.53210336411748e-5},
        {-1.178811172e19, -6.1421286114716e18, -1.27786718935475e17, -7.12587123083755e14, -410137289045.376,
         -14811626.3192102, -271.245133087596, -0.00247044683909736});
}

// The line and the vibrato sine as built: 512 stages (256 buckets) clocked at 200 kHz, the sine at
// 1.91557 Hz until the first block sets the rate; rate and depth glide once per block with a time
// constant of 0.1 s.
TEST(JC120ChorusVibrato, TheLineTheSineAndTheGlidesAsBuilt) {
    JC120ChorusVibrato core(kBlock, kRate);
    EXPECT_EQ(core.getBbd().getBucketCount(), 256);
    EXPECT_EQ(core.getBbd().getClockRate(), 200000.0f);
    EXPECT_EQ(core.getVibratoLfo().getFreq(), 1.91557f);
    EXPECT_EQ(core.getVibratoLfo().getAmplitude(), 64370.0f);
    EXPECT_EQ(core.getVibratoLfo().getOffset(), 141100.0f);
    // Both sweeps start at phase 0, the line's shaping is its limit alone (0, 0, 0) and the clock
    // smoother is built at 10 Hz.
    EXPECT_EQ(core.getVibratoLfo().getPhase(), 0.0f);
    EXPECT_EQ(core.getChorusLfo().getPhase(), 0.0f);
    EXPECT_EQ(core.getBbd().getParameter1(), 0.0f);
    EXPECT_EQ(core.getBbd().getParameter2(), 0.0f);
    EXPECT_EQ(core.getBbd().getParameter3(), 0.0f);
    EXPECT_EQ(core.getClockSmoother().getInputWeight(), OnePoleLpf(10.0f, kRate).getInputWeight());
    {
        // Rate and depth start at 0: the first block takes one 0.1 s step from 0 towards each target.
        JC120ChorusVibrato fresh(kBlock, kRate);
        fresh.setVibratoMode(true, true);
        fresh.setRate(8.26f, false);
        fresh.setDepth(1.0f, false);
        std::vector<float> in(kBlock, 0.0f), out(kBlock);
        fresh.process(in.data(), in.data() + kBlock, out.data());
        SmoothedValue rate(0.0f, TimeConstantSec{0.1f}, kRate / kBlock);
        SmoothedValue depth(0.0f, TimeConstantSec{0.1f}, kRate / kBlock);
        rate.setTarget(8.26f);
        depth.setTarget(1.0f);
        const float r = rate.process();
        const float d = depth.process();
        EXPECT_GT(r, 0.0f);
        EXPECT_LT(r, 1.0f);
        EXPECT_EQ(fresh.getVibratoLfo().getFreq(), r);
        const double c = static_cast<float>((static_cast<double>(r) - 0.9538) / static_cast<double>(7.3062f));
        EXPECT_NEAR(fresh.getVibratoLfo().getAmplitude(), (64370.0 - c * 32500.0) * d, 0.05);
    }

    core.setVibratoMode(true, true);
    core.setRate(8.26f, true);
    core.setDepth(0.0f, true);
    core.setRate(0.9538f, false);
    core.setDepth(1.0f, false);
    SmoothedValue rate(8.26f, TimeConstantSec{0.1f}, kRate / kBlock);
    SmoothedValue depth(0.0f, TimeConstantSec{0.1f}, kRate / kBlock);
    rate.setTarget(0.9538f);
    depth.setTarget(1.0f);
    std::vector<float> in(kBlock, 0.0f), out(kBlock);
    for (int block = 0; block < 20; ++block) {
        core.process(in.data(), in.data() + kBlock, out.data());
        const float r = rate.process();
        const float d = depth.process();
        ASSERT_EQ(core.getVibratoLfo().getFreq(), r) << block;
        const double c = static_cast<float>((static_cast<double>(r) - 0.9538) / static_cast<double>(7.3062f));
        EXPECT_NEAR(core.getVibratoLfo().getAmplitude(), (64370.0 - c * 32500.0) * d, 0.05) << block;
    }
}

// Each filter runs y = (b0 x0 + ... + bM xM - (a1 y1 + ... + aM yM)) (1 / a0) in double, its
// history kept in double and its output rounded where stored; processInPlace gives process's bits
// and reset clears the history.
template <class Filter> void expectTheStatedRecurrence() {
    constexpr int M = Filter::kOrder;
    Filter filter(kBlock, kRate);
    Filter inPlace(kBlock, kRate);
    const auto& b = filter.numerator();
    const auto& a = filter.denominator();
    std::array<double, M + 1> x{};
    std::array<double, M + 1> y{};
    std::vector<float> in(kBlock), out(kBlock), buffer(kBlock);
    for (int pass = 0; pass < 2; ++pass) {
        for (int block = 0; block < 6; ++block) {
            for (int i = 0; i < kBlock; ++i) {
                const int n = block * kBlock + i;
                in[static_cast<std::size_t>(i)] =
                    0.6f * static_cast<float>(std::sin(0.05 * n)) + (n == 5 ? 1.0f : 0.0f);
            }
            filter.process(in.data(), in.data() + kBlock, out.data());
            buffer = in;
            inPlace.processInPlace(buffer.data());
            for (int i = 0; i < kBlock; ++i) {
                for (int j = M; j > 0; --j) {
                    x[static_cast<std::size_t>(j)] = x[static_cast<std::size_t>(j - 1)];
                }
                x[0] = in[static_cast<std::size_t>(i)];
                double numerator = b[0] * x[0];
                for (std::size_t j = 1; j <= M; ++j) {
                    numerator += b[j] * x[j];
                }
                double feedback = a[1] * y[1];
                for (std::size_t j = 2; j <= M; ++j) {
                    feedback += a[j] * y[j];
                }
                const double expected = (numerator - feedback) * (1.0 / a[0]);
                for (int j = M; j > 1; --j) {
                    y[static_cast<std::size_t>(j)] = y[static_cast<std::size_t>(j - 1)];
                }
                y[1] = expected;
                ASSERT_EQ(bitsOf(out[static_cast<std::size_t>(i)]), bitsOf(static_cast<float>(expected)))
                    << "order " << M << ", pass " << pass << ", block " << block << ", sample " << i;
                ASSERT_EQ(bitsOf(buffer[static_cast<std::size_t>(i)]), bitsOf(out[static_cast<std::size_t>(i)]));
            }
        }
        filter.reset();
        inPlace.reset();
        x.fill(0.0);
        y.fill(0.0);
    }
}

TEST(JC120ChorusVibrato, TheFiltersRunTheirRecurrenceInDouble) {
    expectTheStatedRecurrence<JC120PreFilter>();
    expectTheStatedRecurrence<JC120PostFilter>();
}

// The polynomial's worked clocks, each to its printed digits (within half a unit of its last one):
// the chorus triangle's centre and ends, and the vibrato sine's centre at rate 0,
// 141100 + 14050 x 0.9538 / 7.3062 = 142934.19.
TEST(JC120ChorusVibrato, ThePolynomialGivesTheWorkedClocks) {
    const struct {
        float lfo;
        double clockHz;
        double halfUnit;
    } cases[] = {{170342.3f, 123222.38, 0.005},
                 {142934.19f, 99295.055, 0.0005},
                 {60415.7f, 59822.0, 0.5},
                 {280268.9f, 279711.0, 0.5},
                 {141100.0f, 97933.0, 0.5}}; // the vibrato's rest at depth 0 and 0.9538 Hz
    for (const auto& c : cases) {
        EXPECT_NEAR(jc120::bbdClockHz(c.lfo), c.clockHz, c.halfUnit) << c.lfo;
    }
}

// setVibratoMode with apply starts the clock smoother at the other mode's centre clock (123222.38 Hz
// for vibrato, 99295.055 Hz for chorus); without apply the state stays where it was.
TEST(JC120ChorusVibrato, ApplyingAModeStartsTheClockAtTheOtherModesCentre) {
    JC120ChorusVibrato core(kBlock, kRate);
    EXPECT_EQ(core.getClock(), 0.0f);
    EXPECT_FALSE(core.getVibratoMode()) << "built in chorus mode";
    core.setVibratoMode(true, true);
    EXPECT_NEAR(core.getClock(), 123222.38, 0.005);
    core.setVibratoMode(false, false);
    EXPECT_NEAR(core.getClock(), 123222.38, 0.005);
    EXPECT_FALSE(core.getVibratoMode());
    core.setVibratoMode(false, true);
    EXPECT_NEAR(core.getClock(), 99295.055, 0.0005);
    core.setVibratoMode(true, false);
    EXPECT_NEAR(core.getClock(), 99295.055, 0.0005);
    EXPECT_TRUE(core.getVibratoMode());
}

// The line's hiss is its -70 dB level scaled by 3.16227e-4; the clock smoother runs at 2.5 Hz in
// chorus mode and 10 Hz in vibrato mode, with the fast coefficient every block (a mode set without
// apply takes its cutoff at the next block). That coefficient comes in steps coarser than the
// cutoff's last digit, so the weight is held to the reference smoother's at the same cutoff and
// apart from the weights at the neighbouring cutoffs.
TEST(JC120ChorusVibrato, TheHissScaleAndTheClockSmoothersCutoffs) {
    JC120ChorusVibrato core(kBlock, kRate);
    EXPECT_NEAR(core.getBbd().getNoiseAmount() / std::pow(10.0, -70.0 / 20.0), 3.16227e-4, 5e-10);
    const auto weightAt = [](float hz) {
        OnePoleLpf reference(hz, kRate);
        reference.setFreqFast(hz);
        return reference.getInputWeight();
    };
    const struct {
        bool vibrato;
        float hz, below, above;
    } modes[] = {{false, 2.5f, 2.0f, 3.0f}, {true, 10.0f, 9.0f, 11.0f}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.vibrato);
        // A mode set without apply keeps the other mode's cutoff until the next block sets its own.
        core.setVibratoMode(!mode.vibrato, true);
        const float otherWeight = core.getClockSmoother().getInputWeight();
        ASSERT_EQ(otherWeight, weightAt(mode.vibrato ? 2.5f : 10.0f));
        core.setVibratoMode(mode.vibrato, false);
        EXPECT_EQ(core.getClockSmoother().getInputWeight(), otherWeight);
        std::vector<float> in(kBlock, 0.0f), out(kBlock);
        core.process(in.data(), in.data() + kBlock, out.data());
        const float weight = core.getClockSmoother().getInputWeight();
        EXPECT_EQ(weight, weightAt(mode.hz));
        EXPECT_GT(weight, weightAt(mode.below));
        EXPECT_LT(weight, weightAt(mode.above));
    }
}

// Around the line: an 8 Hz DC blocker and a +0.7 dB shelf above 15 kHz (Q 0.5) ahead of it, a 20 Hz
// DC blocker behind it. The blockers' weights against 1 - exp(-2 pi f / fs); the shelf's impulse
// response against a shelf built from those figures.
TEST(JC120ChorusVibrato, TheDcBlockersAndTheHighShelf) {
    const JC120ChorusVibrato core(kBlock, kRate);
    const struct {
        const OnePoleLag& blocker;
        float hz;
    } blockers[] = {{core.getInputDcBlocker(), 8.0f}, {core.getOutputDcBlocker(), 20.0f}};
    for (const auto& b : blockers) {
        EXPECT_EQ(b.blocker.coefficient(), OnePoleLag(b.hz, kRate, 0.0f).coefficient()) << b.hz;
        EXPECT_NEAR(b.blocker.coefficient(), 1.0 - std::exp(-2.0 * kPi * b.hz / kRate), 1e-8) << b.hz;
        EXPECT_EQ(b.blocker.state(), 0.0f) << b.hz;
    }
    SVHighShelf held = core.getHighShelf();
    SVHighShelf shelf(0.7f, 15000.0f, 0.5f, kRate);
    std::vector<float> a(256, 0.0f), b(256, 0.0f);
    a[0] = b[0] = 1.0f;
    held.processInPlace(a.data(), 256);
    shelf.processInPlace(b.data(), 256);
    EXPECT_EQ(a, b);
}

// The vibrato sine's centre at depth 0, read from the first clock after a reset (the smoother's
// first step from 0, a x the polynomial's clock of the centre, with the mode's 10 Hz cutoff), to
// the centre's printed digits: it lies between the first steps for the centre less and plus half a
// unit of its last digit. 141100 at 0.9538 Hz, 127050 at 8.26 Hz and beyond, and 142934.2 at rate
// 0 (a core whose rate was never set).
TEST(JC120ChorusVibrato, TheVibratoSineIsCentredWhereTheRateSetsIt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        bool setRate;
        float rateHz;
        double centre;
        double halfUnit;
    } cases[] = {{true, 0.9538f, 141100.0, 0.5},
                 {true, 8.26f, 127050.0, 0.5},
                 {true, 20.0f, 127050.0, 0.5},
                 {true, nan, 141100.0 + 14050.0 * (0.9538 - 0.62695) / 7.3062, 0.05},
                 {true, 0.1f, 141100.0 + 14050.0 * (0.9538 - 0.62695) / 7.3062, 0.05}, // held at 0.62695 Hz
                 {false, 0.0f, 142934.2, 0.05}};
    const auto firstStep = [](double centre) {
        OnePoleLpf smoother(10.0f, kRate);
        smoother.setFreqFast(10.0f);
        return smoother.process(jc120::bbdClockHz(static_cast<float>(centre)));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rateHz << (c.setRate ? "" : " (never set)"));
        JC120ChorusVibrato core(1, kRate);
        core.setVibratoMode(true, true);
        if (c.setRate) {
            core.setRate(c.rateHz, true);
        }
        core.setDepth(0.0f, true);
        core.reset();
        const float in = 0.0f;
        float out = 0.0f;
        core.process(&in, &in + 1, &out);
        EXPECT_GE(core.getClock(), firstStep(c.centre - c.halfUnit));
        EXPECT_LE(core.getClock(), firstStep(c.centre + c.halfUnit));
    }
}

// The sweep factor c = (rate - 0.9538) / 7.3062 is formed in double with the float value of 7.3062
// as its divisor and rounded to float: at the rates where the double 7.3062 would give the sine
// another offset or amplitude, the sine has the float divisor's.
TEST(JC120ChorusVibrato, TheSweepFactorDividesByTheFloatValueOf7Point3062) {
    const auto sweep = [](float r, double divisor) {
        const auto c = static_cast<float>((static_cast<double>(r) - 0.9538) / divisor);
        return std::make_pair(141100.0f - c * 14050.0f, 64370.0f - c * 32500.0f);
    };
    int differing = 0;
    for (float r = 1.0f; r < 8.0f && differing < 6; r += 0.001f) {
        const auto stated = sweep(r, static_cast<double>(7.3062f));
        if (stated == sweep(r, 7.3062)) {
            continue;
        }
        ++differing;
        SCOPED_TRACE(testing::Message() << "rate " << r);
        JC120ChorusVibrato core(1, kRate);
        core.setVibratoMode(true, true);
        core.setRate(r, true);
        core.setDepth(1.0f, true);
        const float in = 0.0f;
        float out = 0.0f;
        core.process(&in, &in + 1, &out);
        EXPECT_EQ(core.getVibratoLfo().getOffset(), stated.first);
        EXPECT_EQ(core.getVibratoLfo().getAmplitude(), stated.second);
    }
    EXPECT_EQ(differing, 6);
}

// The two clock sources: the chorus triangle at 0.62695 Hz swinging 109926.6015625 about
// 170342.296875; the vibrato sine at the rate, with offset 141100 - 14050 c and amplitude
// (64370 - 32500 c) x depth, c = (rate - 0.9538) / 7.3062 (0 at 0.9538 Hz, 1 at 8.26 Hz), each to
// half a unit of its last printed digit.
TEST(JC120ChorusVibrato, TheClockSourcesSwingAsTheirRateAndDepthSay) {
    JC120ChorusVibrato chorus(kBlock, kRate);
    EXPECT_EQ(chorus.getChorusLfo().getFreq(), 0.62695f);
    EXPECT_EQ(static_cast<double>(chorus.getChorusLfo().getAmplitude()), 109926.6015625);
    EXPECT_EQ(static_cast<double>(chorus.getChorusLfo().getOffset()), 170342.296875);
    const struct {
        float rateHz;
        float depth;
        double offset;
        double amplitude;
    } cases[] = {{0.9538f, 1.0f, 141100.0, 64370.0},
                 {0.9538f, 0.5f, 141100.0, 32185.0},
                 {8.26f, 1.0f, 127050.0, 31870.0},
                 {8.26f, 0.25f, 127050.0, 7967.5},
                 {4.6069f, 1.0f, 134075.0, 48120.0},
                 {0.9538f, 2.0f, 141100.0, 64370.0}, // a depth of 2 is 1
                 {0.9538f, -1.0f, 141100.0, 0.0},    // and one of -1 is 0
                 {0.9538f, std::numeric_limits<float>::quiet_NaN(), 141100.0, 0.0}}; // a NaN depth is 0
    std::vector<float> in(kBlock, 0.0f), out(kBlock);
    for (const auto& c : cases) {
        JC120ChorusVibrato core(kBlock, kRate);
        core.setVibratoMode(true, true);
        core.setRate(c.rateHz, true);
        core.setDepth(c.depth, true);
        core.process(in.data(), in.data() + kBlock, out.data());
        const auto& lfo = core.getVibratoLfo();
        EXPECT_EQ(lfo.getFreq(), c.rateHz) << c.rateHz;
        EXPECT_NEAR(lfo.getOffset(), c.offset, 0.5) << c.rateHz;
        EXPECT_NEAR(lfo.getAmplitude(), c.amplitude, 0.05) << c.rateHz << " " << c.depth;
    }
    // A rate of 0.1 Hz runs at 0.62695 Hz, one of 20 Hz at 8.26 Hz.
    for (const auto& [hz, held] : {std::pair{0.1f, 0.62695f}, {20.0f, 8.26f}}) {
        JC120ChorusVibrato core(kBlock, kRate);
        core.setVibratoMode(true, true);
        core.setRate(hz, true);
        core.process(in.data(), in.data() + kBlock, out.data());
        EXPECT_EQ(core.getVibratoLfo().getFreq(), held) << hz;
    }
}

// In chorus mode the triangle alone drives the clock: a core whose rate and depth are at their
// other ends gives the same bits.
TEST(JC120ChorusVibrato, InChorusModeRateAndDepthChangeNothing) {
    JC120ChorusVibrato slow(kBlock, kRate), fast(kBlock, kRate);
    slow.setVibratoMode(false, true);
    fast.setVibratoMode(false, true);
    slow.setRate(0.62695f, true);
    slow.setDepth(0.0f, true);
    fast.setRate(8.26f, true);
    fast.setDepth(1.0f, true);
    std::vector<float> in(kBlock), a(kBlock), b(kBlock);
    std::uint32_t noise = 2468u;
    for (int block = 0; block < 400; ++block) {
        for (float& x : in) {
            noise = noise * 1664525u + 1013904223u;
            x = static_cast<float>(static_cast<std::int32_t>(noise)) * 2.0e-10f;
        }
        if (block == 200) {
            fast.setRate(2.0f, false);
            fast.setDepth(0.3f, false);
        }
        slow.process(in.data(), in.data() + kBlock, a.data());
        fast.process(in.data(), in.data() + kBlock, b.data());
        ASSERT_EQ(a, b) << block;
    }
}

// The core's block rebuilt from its stages as built, bit for bit, in both modes: rate and depth
// stepped once a block (0.1 s); the clock smoother's cutoff set, then the sine's rate, offset
// 141100 - 14050 c and amplitude (64370 - 32500 c) x depth; the block through the input filter,
// the 8 Hz DC blocker and the +0.7 dB shelf; per sample the LFO's clock by the polynomial (powers
// in float, products and sum in double), smoothed, the line clocked at it (up to 256 kHz) and
// run (limited to [-1, 1] by its zero shaping), the 20 Hz DC blocker; then the output filter over the
// block.
class JC120CoreChain {
public:
    explicit JC120CoreChain(bool vibrato) : vibrato(vibrato) {
        clockSmoother.setFreqFast(vibrato ? 10.0f : 2.5f);
        clockSmoother.setState(vibrato ? 123222.38f : 99295.055f);
        bbd.setDepth(3.16227e-4f);
    }
    void setRate(float hz, bool immediate) { rate.setTarget(hz, immediate); }
    void setDepth(float value, bool immediate) { depth.setTarget(value, immediate); }
    const LfoSine& vibratoSine() const { return sine; }

    void block(const float* in, float* out) {
        const float r = rate.process();
        const float d = depth.process();
        clockSmoother.setFreqFast(vibrato ? 10.0f : 2.5f);
        sine.setFreq(r);
        const auto c = static_cast<float>((static_cast<double>(r) - 0.9538) / static_cast<double>(7.3062f));
        sine.setOffset(141100.0f - 14050.0f * c);
        sine.setAmplitude((64370.0f - 32500.0f * c) * d);
        std::vector<float> work(kBlock);
        pre.process(in, in + kBlock, work.data());
        for (float& x : work) {
            inputDc += (x - inputDc) * inputDcWeight;
            x = x - inputDc;
        }
        shelf.processInPlace(work.data(), kBlock);
        for (float& x : work) {
            const float v = vibrato ? sine.process() : triangle.process();
            const float v2 = v * v;
            const float v3 = v2 * v;
            const float v4 = v3 * v;
            const auto target = static_cast<float>(32680.0 + 0.703 * static_cast<double>(v) -
                                                   6.615e-6 * static_cast<double>(v2) +
                                                   4.385e-11 * static_cast<double>(v3) -
                                                   6.414e-17 * static_cast<double>(v4));
            bbd.setClockRate(clockSmoother.process(target), 256000.0f);
            const float e = bbd.processSaturated(x);
            outputDc = outputDc + (e - outputDc) * outputDcWeight;
            x = e - outputDc;
        }
        post.process(work.data(), work.data() + kBlock, out);
    }

private:
    bool vibrato;
    SmoothedValue rate{0.0f, TimeConstantSec{0.1f}, kRate / kBlock};
    SmoothedValue depth{0.0f, TimeConstantSec{0.1f}, kRate / kBlock};
    LfoTriangle triangle{0.62695f, 0.0f, kRate, 109926.6015625f, 170342.296875f};
    LfoSine sine{1.91557f, 0.0f, kRate, 64370.0f, 141100.0f};
    OnePoleLpf clockSmoother{10.0f, kRate};
    JC120PreFilter pre{kBlock, kRate};
    const float inputDcWeight = OnePoleLag(8.0f, kRate, 0.0f).coefficient();
    float inputDc = 0.0f;
    SVHighShelf shelf{0.7f, 15000.0f, 0.5f, kRate};
    BbdDelay bbd{512, 200000.0f, kBlock, kRate, 0.0f, 0.0f, 0.0f, -70.0f};
    const float outputDcWeight = OnePoleLag(20.0f, kRate, 0.0f).coefficient();
    float outputDc = 0.0f;
    JC120PostFilter post{kBlock, kRate};
};

TEST(JC120ChorusVibrato, TheCoreRunsItsStagesInOrder) {
    for (const bool vibrato : {false, true}) {
        SCOPED_TRACE(vibrato ? "vibrato" : "chorus");
        JC120ChorusVibrato core(kBlock, kRate);
        core.setVibratoMode(vibrato, true);
        JC120CoreChain chain(vibrato);
        core.setRate(2.0f, true);
        core.setDepth(0.8f, true);
        chain.setRate(2.0f, true);
        chain.setDepth(0.8f, true);
        std::vector<float> in(kBlock), out(kBlock), expected(kBlock);
        for (int b = 0; b < 400; ++b) {
            if (b == 150) {
                core.setRate(6.5f, false);
                core.setDepth(0.3f, false);
                chain.setRate(6.5f, false);
                chain.setDepth(0.3f, false);
            }
            // A loud stretch drives the line past its limit of [-1, 1].
            const float loud = b >= 300 && b < 330 ? 4.0f : 1.0f;
            for (int i = 0; i < kBlock; ++i) {
                const float t = static_cast<float>(b * kBlock + i);
                in[static_cast<std::size_t>(i)] = loud * (0.5f * std::sin(0.021f * t) + 0.3f * std::sin(0.39f * t));
            }
            core.process(in.data(), in.data() + kBlock, out.data());
            chain.block(in.data(), expected.data());
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_EQ(bitsOf(out[static_cast<std::size_t>(i)]), bitsOf(expected[static_cast<std::size_t>(i)]))
                    << "block " << b << " sample " << i;
            }
            // The sine's rate, offset and amplitude are set every block, in chorus mode too.
            ASSERT_EQ(core.getVibratoLfo().getFreq(), chain.vibratoSine().getFreq()) << b;
            ASSERT_EQ(core.getVibratoLfo().getOffset(), chain.vibratoSine().getOffset()) << b;
            ASSERT_EQ(core.getVibratoLfo().getAmplitude(), chain.vibratoSine().getAmplitude()) << b;
        }
        EXPECT_NE(core.getVibratoLfo().getFreq(), 1.91557f);
        EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.05f);
    }
}

// The mono block, settled, through the effect; returns both outputs of the last block.
void settle(JC120ModulationEffect& effect, const std::vector<float>& inL, const std::vector<float>& inR,
            std::vector<float>& outL, std::vector<float>& outR, int blocks) {
    for (int b = 0; b < blocks; ++b) {
        effect.process(inL.data(), inR.data(), outL.data(), outR.data());
    }
}

// At depth 0 the vibrato's clock rests at the polynomial's value of the sine's offset: 141100 at
// 0.9538 Hz gives about 97933 Hz; rates beyond the range act as its ends (8.26 Hz: offset 127050),
// and a NaN rate as the slowest one (0.62695 Hz).
TEST(JC120ChorusVibrato, AtDepthZeroTheClockRestsWhereTheRateSetsTheOffset) {
    const auto clockFor = [](double v) {
        return 32680.0 + 0.703 * v - 6.615e-6 * v * v + 4.385e-11 * v * v * v - 6.414e-17 * v * v * v * v;
    };
    struct Case {
        float rateHz;
        double clockHz;
    };
    const Case cases[] = {{0.9538f, 97933.0},
                          {20.0f, clockFor(127050.0)},
                          {8.26f, clockFor(127050.0)},
                          {0.1f, clockFor(141100.0 - (0.62695 - 0.9538) / 7.3062 * 14050.0)},
                          {std::numeric_limits<float>::quiet_NaN(),
                           clockFor(141100.0 - (0.62695 - 0.9538) / 7.3062 * 14050.0)}};
    std::vector<float> zero(kBlock, 0.0f), l(kBlock), r(kBlock);
    for (const Case& c : cases) {
        JC120VibratoEffect vibrato(kBlock, kRate);
        vibrato.setRate(c.rateHz, true);
        vibrato.setDepth(0.0f, true);
        settle(vibrato, zero, zero, l, r, 1000);
        // The 10 Hz one-pole's float steps come to rest a few hertz short of their target, on the
        // side they came from (down from the built 123222.38 Hz); the polynomial's own figure for the
        // offset is held to the hertz by ThePolynomialGivesTheWorkedClocks.
        EXPECT_NEAR(vibrato.getCore().getClock(), c.clockHz, 6.0) << c.rateHz;
    }
    // Depth 1 at 0.9538 Hz swings the clock around it.
    JC120VibratoEffect vibrato(kBlock, kRate);
    vibrato.setRate(0.9538f, true);
    vibrato.setDepth(1.0f, true);
    double lowest = 1e9, highest = 0.0;
    for (int b = 0; b < static_cast<int>(3.0f * kRate / kBlock); ++b) {
        vibrato.process(zero.data(), zero.data(), l.data(), r.data());
        lowest = std::min(lowest, static_cast<double>(vibrato.getCore().getClock()));
        highest = std::max(highest, static_cast<double>(vibrato.getCore().getClock()));
    }
    EXPECT_LT(lowest, 80000.0);
    EXPECT_GT(highest, 110000.0);
    EXPECT_GE(lowest, 5000.0);
    EXPECT_LE(highest, JC120ChorusVibrato::kMaxClockHz);
}

// The chorus triangle's top asks the polynomial for about 279711 Hz; the smoothed clock passes
// 256000 Hz near it (the 2.5 Hz smoother tops out near 258940 Hz) and the line then runs at
// 256000 Hz exactly; below it the line runs at the clock itself.
TEST(JC120ChorusVibrato, TheChorusSweepsTopIsHeldAtTheLinesCeiling) {
    JC120ChorusVibrato core(kBlock, kRate);
    core.setVibratoMode(false, true);
    std::vector<float> in(kBlock, 0.0f), out(kBlock);
    int blocksAbove = 0;
    int blocksBelow = 0;
    float highest = 0.0f;
    for (int b = 0; b < static_cast<int>(2.0f * kRate / kBlock); ++b) { // over a whole 1.595 s sweep
        core.process(in.data(), in.data() + kBlock, out.data());
        const float clock = core.getClock();
        highest = std::max(highest, clock);
        if (clock > 256000.0f) {
            ++blocksAbove;
            ASSERT_EQ(core.getBbd().getClockRate(), 256000.0f) << b;
        } else {
            ++blocksBelow;
            ASSERT_EQ(core.getBbd().getClockRate(), clock) << b;
        }
    }
    EXPECT_GT(blocksAbove, 0);
    EXPECT_GT(blocksBelow, 0);
    EXPECT_GT(highest, 258000.0f);
    EXPECT_EQ(JC120ChorusVibrato::kMaxClockHz, 256000.0f);
}

// reset (no owner calls it) starts the core afresh: both sines from their start, the clock smoother at
// 0 (not the mode's starting clock), every filter, blocker, shelf and the line cleared, rate and
// depth at their targets. A used vibrato reset under new settings plays as a fresh core given them at
// once with its clock at 0 (the two lines' hiss draws apart); meanwhile the line holds its clock at
// no less than 5000 Hz.
TEST(JC120ChorusVibrato, ResetStartsTheCoreAfreshWithItsClockAtZero) {
    JC120ChorusVibrato used(kBlock, kRate), fresh(kBlock, kRate);
    used.setVibratoMode(true, true);
    used.setRate(2.0f, true);
    used.setDepth(1.0f, true);
    std::vector<float> in(kBlock), out(kBlock), freshOut(kBlock);
    for (int b = 0; b < 200; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = 0.3f * static_cast<float>(std::sin(0.031 * (b * kBlock + i)));
        }
        used.process(in.data(), in.data() + kBlock, out.data());
    }
    used.setRate(5.0f, false);
    used.setDepth(0.4f, false);
    used.reset();
    EXPECT_EQ(used.getClock(), 0.0f);
    fresh.setVibratoMode(true, false);
    fresh.setRate(5.0f, true);
    fresh.setDepth(0.4f, true);
    for (int b = 0; b < 100; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = 0.3f * static_cast<float>(std::sin(0.047 * (b * kBlock + i)));
        }
        used.process(in.data(), in.data() + kBlock, out.data());
        fresh.process(in.data(), in.data() + kBlock, freshOut.data());
        ASSERT_EQ(used.getClock(), fresh.getClock()) << b;
        for (int i = 0; i < kBlock; ++i) { // apart only by the line's hiss, 10^(-70/20) x 3.16227e-4
            ASSERT_NEAR(out[static_cast<std::size_t>(i)], freshOut[static_cast<std::size_t>(i)], 1e-6f) << b;
        }
        ASSERT_GE(used.getBbd().getClockRate(), 5000.0f) << b;
    }
    // The chorus triangle starts again too: a core swept in chorus mode and reset clocks its line as
    // a fresh chorus core whose clock starts at 0.
    JC120ChorusVibrato chorus(kBlock, kRate), freshChorus(kBlock, kRate);
    chorus.setVibratoMode(false, true);
    for (int b = 0; b < 150; ++b) {
        chorus.process(in.data(), in.data() + kBlock, out.data());
    }
    chorus.reset();
    for (int b = 0; b < 100; ++b) {
        chorus.process(in.data(), in.data() + kBlock, out.data());
        freshChorus.process(in.data(), in.data() + kBlock, freshOut.data());
        ASSERT_EQ(chorus.getClock(), freshChorus.getClock()) << b;
    }
}

// Every build this processor runs gives the baseline build's bits, in both modes, the vibrato's
// rate and depth gliding, at block sizes below, at and past the line's passes of 64 samples.
TEST(JC120ChorusVibrato, EveryBuildGivesTheBaselineBits) {
    for (const int blockSize : {1, 77, 512}) {
        for (const bool vibratoMode : {false, true}) {
            SCOPED_TRACE(testing::Message() << "block " << blockSize << (vibratoMode ? ", vibrato" : ", chorus"));
            std::vector<JC120ChorusVibrato> cores;
            for (const auto build : {JC120ChorusVibrato::Build::baseline, JC120ChorusVibrato::Build::avx2,
                                     JC120ChorusVibrato::Build::best}) {
                cores.emplace_back(blockSize, kRate);
                cores.back().setBuild(build);
                cores.back().setVibratoMode(vibratoMode, true);
                cores.back().setRate(0.7f, true);
                cores.back().setDepth(0.2f, true);
                cores.back().setRate(6.0f, false);
                cores.back().setDepth(1.0f, false);
            }
            std::vector<float> in(static_cast<std::size_t>(blockSize));
            std::vector<std::vector<float>> out(cores.size(), in);
            const int blocks = std::max(4, 8192 / blockSize);
            for (int b = 0; b < blocks; ++b) {
                for (int i = 0; i < blockSize; ++i) {
                    const int n = b * blockSize + i;
                    in[static_cast<std::size_t>(i)] =
                        0.7f * static_cast<float>(std::sin(0.021 * n)) + (n % 997 == 3 ? 0.9f : 0.0f);
                }
                for (std::size_t c = 0; c < cores.size(); ++c) {
                    cores[c].process(in.data(), in.data() + blockSize, out[c].data());
                }
                for (std::size_t c = 1; c < cores.size(); ++c) {
                    for (int i = 0; i < blockSize; ++i) {
                        ASSERT_EQ(bitsOf(out[c][static_cast<std::size_t>(i)]),
                                  bitsOf(out[0][static_cast<std::size_t>(i)]))
                            << "build " << c << ", block " << b << ", sample " << i;
                    }
                }
            }
        }
    }
}

TEST(JC120Effects, TheSplitOutputPassesTheLeftInputAndTheMixedOneHalvesEachSide) {
    std::vector<float> inL(kBlock), inR(kBlock), l(kBlock), r(kBlock), l2(kBlock), r2(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        inL[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.05f * static_cast<float>(i));
        inR[static_cast<std::size_t>(i)] = 0.2f * std::cos(0.07f * static_cast<float>(i));
    }
    for (bool vibratoForm : {false, true}) {
        JC120ChorusEffect chorus(kBlock, kRate);
        JC120VibratoEffect vibrato(kBlock, kRate);
        vibrato.setRate(3.0f, true);
        vibrato.setDepth(0.5f, true);
        JC120ModulationEffect& effect = vibratoForm ? static_cast<JC120ModulationEffect&>(vibrato) : chorus;
        effect.setOutputMode(2); // any non-zero mode splits
        settle(effect, inL, inR, l, r, 200);
        EXPECT_EQ(l, inL);
        float wetPeak = 0.0f;
        for (float y : r) {
            wetPeak = std::max(wetPeak, std::fabs(y));
        }
        EXPECT_GT(wetPeak, 0.01f); // the modulated mono sum
        // Mixed: (own input + wet) / 2 on each side, so equal inputs give equal outputs.
        effect.setOutputMode(0);
        settle(effect, inL, inL, l2, r2, 2);
        EXPECT_EQ(l2, r2);
    }
}

// Each effect builds its engine and then sets its mode with apply: the chorus in chorus mode with
// the clock smoother starting at 99295.055 Hz, the vibrato in vibrato mode starting at 123222.38 Hz
// (without apply the mode would change and the clock stay at 0).
TEST(JC120Effects, EachEffectStartsItsEngineInItsModeAtThatModesClock) {
    const JC120ChorusEffect chorus(kBlock, kRate);
    const JC120VibratoEffect vibrato(kBlock, kRate);
    EXPECT_FALSE(chorus.getCore().getVibratoMode());
    EXPECT_EQ(chorus.getCore().getClock(), 99295.055f);
    EXPECT_TRUE(vibrato.getCore().getVibratoMode());
    EXPECT_EQ(vibrato.getCore().getClock(), 123222.38f);
}

// The output stage against the engine run beside it on the mono sum (inL + inR) x 0.5, sample for
// sample: split, the left input on the left and the engine's block on the right; mixed (the mode as
// built), each side (its own input + the engine's block) x 0.5. Both forms, with unequal inputs on the
// two sides; the vibrato's rate and depth set to glide on the way, then both reset; half-way the
// mode is switched, which holds from the very next block, with no cross-fade.
TEST(JC120Effects, TheStageMixesTheEnginesBlockOfTheMonoSum) {
    std::vector<float> inL(kBlock), inR(kBlock), mono(kBlock), wet(kBlock), l(kBlock), r(kBlock);
    for (const bool vibratoForm : {false, true}) {
        for (const int mode : {0, 1}) {
            JC120ChorusEffect chorus(kBlock, kRate);
            JC120VibratoEffect vibrato(kBlock, kRate);
            JC120ModulationCore engine(kBlock, kRate);
            engine.setMode(vibratoForm, true);
            if (vibratoForm) {
                vibrato.setRate(3.0f, true);
                vibrato.setDepth(0.7f, true);
                engine.setRate(3.0f, true);
                engine.setDepth(0.7f, true);
            }
            JC120ModulationEffect& effect = vibratoForm ? static_cast<JC120ModulationEffect&>(vibrato) : chorus;
            if (mode != 0) {
                effect.setOutputMode(mode);
            }
            for (int b = 0; b < 60; ++b) {
                const int now = b < 30 ? mode : 1 - mode;
                if (b == 30) {
                    effect.setOutputMode(now);
                }
                if (b == 20 && vibratoForm) {
                    vibrato.setRate(6.0f, false);
                    vibrato.setDepth(0.2f, false);
                    engine.setRate(6.0f, false);
                    engine.setDepth(0.2f, false);
                }
                if (b == 40) {
                    effect.reset();
                    engine.reset();
                }
                for (int i = 0; i < kBlock; ++i) {
                    const float t = static_cast<float>(b * kBlock + i);
                    inL[static_cast<std::size_t>(i)] = 0.4f * std::sin(0.031f * t);
                    inR[static_cast<std::size_t>(i)] = 0.25f * std::sin(0.0113f * t + 1.0f);
                    mono[static_cast<std::size_t>(i)] =
                        (inL[static_cast<std::size_t>(i)] + inR[static_cast<std::size_t>(i)]) * 0.5f;
                }
                effect.process(inL.data(), inR.data(), l.data(), r.data());
                engine.process(mono.data(), mono.data() + kBlock, wet.data());
                for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
                    const float expectedL = now != 0 ? inL[i] : (inL[i] + wet[i]) * 0.5f;
                    const float expectedR = now != 0 ? wet[i] : (inR[i] + wet[i]) * 0.5f;
                    ASSERT_EQ(l[i], expectedL) << vibratoForm << " mode " << mode << " block " << b << " at " << i;
                    ASSERT_EQ(r[i], expectedR) << vibratoForm << " mode " << mode << " block " << b << " at " << i;
                }
            }
        }
    }
}

TEST(JC120Effects, FuzzedSettersGiveBoundedFiniteOutputWithoutAllocating) {
    const float values[] = {std::numeric_limits<float>::quiet_NaN(),
                            -std::numeric_limits<float>::infinity(),
                            -1.0f,
                            0.0f,
                            0.5f,
                            1.0f,
                            5.0f,
                            20.0f,
                            std::numeric_limits<float>::infinity()};
    JC120VibratoEffect vibrato(kBlock, kRate);
    std::vector<float> in(kBlock), l(kBlock), r(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        in[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.3f * static_cast<float>(i));
    }
    AllocationCounter allocations;
    for (float v : values) {
        for (bool immediate : {true, false}) {
            vibrato.setRate(v, immediate);
            vibrato.setDepth(v, immediate);
            for (int b = 0; b < 20; ++b) {
                vibrato.process(in.data(), in.data(), l.data(), r.data());
                for (float y : l) {
                    ASSERT_TRUE(std::isfinite(y) && std::fabs(y) < 8.0f) << v;
                }
            }
        }
    }
    EXPECT_EQ(allocations.count(), 0u);
}

} // namespace
