#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "InitFlagChecks.h"

#include "modulation/SmallStone/SmallStone.h"
#include "modulation/SmallStone/SmallStoneAllpassStage.h"
#include "modulation/SmallStone/SmallStoneStage.h"

#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/EndpointList.h"
#include "tables/ModulationTables.h"

// The rate and the rate knob take the value and the init flag; the colour switch its position alone.
static_assert(std::is_same_v<decltype(&SmallStone::setRate), void (SmallStone::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&SmallStone::setRateKnob), void (SmallStone::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&SmallStone::setColorMode), void (SmallStone::*)(bool)>);

// The sections' setters, in the forms their owners call them with.
static_assert(std::is_same_v<decltype(&SmallStoneAllpassStage::setFrequency), void (SmallStoneAllpassStage::*)(float)>);
static_assert(std::is_same_v<decltype(&SmallStoneStage::setFreq), void (SmallStoneStage::*)(float)>);
// The phaser's stage is the shared stage under its own name, with nothing added.
static_assert(std::is_base_of_v<SmallStoneAllpassStage, SmallStoneStage>);
static_assert(sizeof(SmallStoneStage) == sizeof(SmallStoneAllpassStage));
static_assert(std::is_constructible_v<SmallStoneStage, int, float>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

TEST(SmallStoneAllpassStage, IsMinusOneAtDcAndPlusOneAtNyquistAndSaturatesLargeSignals) {
    struct Case {
        float amplitude;
        bool alternating;
        float expectedGain;
    };
    const Case cases[] = {{0.01f, false, -1.0f}, {0.01f, true, 1.0f}, {1.0f, false, -1.0f}};
    for (const Case& c : cases) {
        SmallStoneAllpassStage stage(kBlock, 2.0f * kRate);
        stage.setFrequency(1000.0f);
        float y = 0.0f;
        for (int n = 0; n < 20000; ++n) {
            const float x = c.alternating && n % 2 == 1 ? -c.amplitude : c.amplitude;
            y = stage.process(x);
            if (n == 19999) {
                EXPECT_NEAR(y / x, c.expectedGain, 1e-3f) << c.amplitude << " " << c.alternating;
            }
        }
    }
    // At its corner a small sine comes out whole, turned a quarter of a cycle (about 90 degrees,
    // half-way from the -1 at DC to the +1 at Nyquist): 1 kHz at 88.2 kHz, ten cycles of 88.2 samples.
    {
        SmallStoneAllpassStage corner(kBlock, 2.0f * kRate);
        const double w = 2.0 * 3.141592653589793 * 1000.0 / (2.0 * kRate);
        double inRe = 0.0, inIm = 0.0, outRe = 0.0, outIm = 0.0;
        for (int n = 0; n < 8820 + 882; ++n) {
            const float x = static_cast<float>(0.01 * std::cos(w * n));
            const float y = corner.process(x);
            if (n >= 8820) {
                inRe += x * std::cos(w * n);
                inIm -= x * std::sin(w * n);
                outRe += y * std::cos(w * n);
                outIm -= y * std::sin(w * n);
            }
        }
        const double degrees = (std::atan2(outIm, outRe) - std::atan2(inIm, inRe)) * 180.0 / 3.141592653589793;
        EXPECT_NEAR(degrees, 90.0, 0.5);
        EXPECT_NEAR(std::hypot(outRe, outIm) / std::hypot(inRe, inIm), 1.0, 1e-3);
    }
    // A step far beyond the tanh knee moves the integrator by at most g x 1404 / 1800 per sample.
    SmallStoneAllpassStage stage(kBlock, 2.0f * kRate);
    // Built at twice 44.1 kHz, the stage starts at its 1 kHz corner: coefficient 0.0688 (the fast
    // power of two's 1 - 2^(-2 pi 1000 / fs x log2 e)).
    EXPECT_NEAR(stage.getCoefficient(), 0.0688f, 5e-5f);
    const float g = 1.0f - std::exp(-2.0f * 3.14159265f * 1000.0f / (2.0f * kRate));
    float previous = stage.process(0.0f);
    const float first = stage.process(1000.0f) - 1000.0f;
    EXPECT_LE(std::fabs(first - previous), g * 1404.0f / 1800.0f * 1.001f);
    // Far past the knee the step is that bound itself, 0.78 g, to half a unit of its last digit.
    EXPECT_NEAR(std::fabs(first - previous), 0.78 * stage.getCoefficient(), 0.005 * stage.getCoefficient());
    // Around the knee the step from rest is g A / I tanh(-I x / A), A = 2 x 27000 x 0.026 = 1404 and
    // I = 1800: the knee lies at x = A / I = 0.78.
    for (const float x : {0.78f, 0.3f, 2.0f}) {
        SmallStoneAllpassStage knee(kBlock, 2.0f * kRate);
        const double gk = knee.getCoefficient();
        const double step = std::tanh(-1800.0 * x / 1404.0) * (gk * 1404.0 / 1800.0);
        EXPECT_NEAR(knee.process(x) - x, step, 1e-6) << x;
    }
}

// A corner f gives g = 1 - 2^p through the fast power fit, p = -(f x 6.2831855) / fs x 1.442695:
// the fit's bits are (p + 121.274055 + 27.728024 / (4.8425255 - z) - 1.4901291 z) 2^23, z the
// fraction of p plus 1 below 0, in single precision. Close to a true exponential, but told apart
// from one here.
TEST(SmallStoneAllpassStage, ACornerSetsTheCoefficientThroughTheFastPowerFit) {
    const float fs = 2.0f * kRate;
    for (const float hz : {100.0f, 1000.0f, 4321.0f, 20000.0f}) {
        SmallStoneAllpassStage stage(kBlock, fs);
        stage.setFrequency(hz);
        const float p = -(hz * 6.2831855f) / fs * 1.442695f;
        const float z = p - std::trunc(p) + 1.0f;
        const auto bits = static_cast<std::uint32_t>(
            static_cast<std::int64_t>((p + 121.274055f + 27.728024f / (4.8425255f - z) - 1.4901291f * z) * 8388608.0f));
        float power = 0.0f;
        std::memcpy(&power, &bits, sizeof power);
        EXPECT_EQ(stage.getCoefficient(), 1.0 - power) << hz;
        EXPECT_GT(std::fabs(stage.getCoefficient() - (1.0 - std::exp(2.0 * 3.141592653589793 * -hz / fs))), 2e-7) << hz;
    }
    // As built the stage sits on that fit at its 1000 Hz corner (the row above), not on a true
    // exponential.
    SmallStoneAllpassStage built(kBlock, fs), tuned(kBlock, fs);
    tuned.setFrequency(1000.0f);
    EXPECT_EQ(built.getCoefficient(), tuned.getCoefficient());
}

// A sample's steps, bit for bit, as the corner moves every sample and the input runs from small
// signals far into the tanh: u = (x + previous input + s) x -1800 in single precision, A = 2 x 27000
// x 0.026 (1404) in double, t = tanh(u / A) in double, s = t x (g A / 1800) + s in double stored as a
// float, the input kept as the previous one, and the output s + x.
TEST(SmallStoneAllpassStage, EachSampleTakesItsStepsInTurn) {
    const float fs = 2.0f * kRate;
    SmallStoneAllpassStage stage(kBlock, fs);
    SmallStoneAllpassStage corners(kBlock, fs); // the coefficient of each corner (its law is held above)
    const double a = 2.0 * static_cast<double>(27000.0f) * static_cast<double>(0.026f);
    EXPECT_NEAR(a, 1404.0, 0.5);
    float s = 0.0f;
    float previous = 0.0f;
    std::uint32_t seed = 99u;
    int saturated = 0;
    for (int n = 0; n < 40000; ++n) {
        seed = seed * 1664525u + 1013904223u;
        const float noise = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
        const float amplitude = std::pow(10.0f, -3.0f + 3.7f * static_cast<float>(n % 4000) / 4000.0f);
        const float x = amplitude * noise;
        if (n % 3 == 0) {
            const float hz = 100.0f + 7900.0f * (0.5f + 0.5f * std::sin(0.0021f * static_cast<float>(n)));
            stage.setFrequency(hz);
            corners.setFrequency(hz);
        }
        const double g = corners.getCoefficient();
        const float u = (x + previous + s) * -1800.0f;
        const double t = std::tanh(static_cast<double>(u) / a);
        s = static_cast<float>(t * (g * a / static_cast<double>(1800.0f)) + static_cast<double>(s));
        previous = x;
        ASSERT_EQ(stage.process(x), s + x) << n;
        saturated += std::fabs(static_cast<double>(u) / a) > 1.0 ? 1 : 0;
    }
    EXPECT_GT(saturated, 1000); // the run reaches well into the tanh
}

TEST(SmallStone, TheStageCornersFollowTheLfoAlongTheirCurves) {
    for (bool colour : {false, true}) {
        SmallStone phaser(kBlock, kRate);
        phaser.setColorMode(colour);
        phaser.setRate(1.0f, true);
        std::vector<float> zero(kBlock, 0.0f), l(kBlock), r(kBlock);
        float low12 = 1e9f, high12 = 0.0f, low34 = 1e9f, high34 = 0.0f;
        for (int b = 0; b < static_cast<int>(2.0f * kRate / kBlock); ++b) {
            phaser.process(zero.data(), zero.data(), l.data(), r.data());
            low12 = std::min(low12, phaser.getStageFrequency12());
            high12 = std::max(high12, phaser.getStageFrequency12());
            low34 = std::min(low34, phaser.getStageFrequency34());
            high34 = std::max(high34, phaser.getStageFrequency34());
            for (float y : l) {
                ASSERT_EQ(y, 0.0f) << "silence in, silence out";
            }
        }
        EXPECT_NEAR(low12, colour ? 52.7344f : 70.3125f, 1.0f);
        EXPECT_NEAR(high12, colour ? 1037.1094f : 773.4375f, 5.0f);
        EXPECT_NEAR(low34, colour ? 298.8281f : 445.3125f, 3.0f);
        EXPECT_NEAR(high34, colour ? 6041.0156f : 4810.5469f, 30.0f);
    }
}

// The block against its parts built from the figures, sample for sample, in both colours and across
// a switch: twice up (filter choice 8); per oversampled sample the rate's 0.2 s glide, with colour
// 0.5956621 x the input plus the fed-back half, a 20 Hz Q 0.707 high-pass, the corners from the
// triangle (0.15 Hz, 0..1) through the colour's curves, tanh(1.5 hp) through the four stages, the
// 1.5 Hz DC tracker, x 0.98741561, with colour the -0.8 dB 86 Hz Q 0.1 shelf, (wet + hp) / 2; down
// again; a -7.3 dB 400 Hz Q 0.77 shelf with colour or a +2 dB 3740 Hz Q 0.71 bell without.
// The first 300 blocks run on the colour as built (off), never set; before its first block the
// phaser's stage corners read 0.
TEST(SmallStone, TheBlockRunsItsStagesInTurnInBothColours) {
    SmallStone phaser(kBlock, kRate);
    EXPECT_EQ(phaser.getStageFrequency12(), 0.0f);
    EXPECT_EQ(phaser.getStageFrequency34(), 0.0f);
    phaser.setRate(2.0f, false);
    const float fs2 = 2.0f * kRate;
    UpDownSampler resampler(kBlock, 2, 8);
    SVHpf highPass(0.0f, 20.0f, 0.707f, fs2);
    OnePoleLag dc(1.5f, fs2, 0.0f);
    SVLowShelf shelf(-0.8f, 86.0f, 0.1f, fs2);
    SmallStoneAllpassStage stages[4] = {{kBlock, fs2}, {kBlock, fs2}, {kBlock, fs2}, {kBlock, fs2}};
    LfoTriangle lfo(0.15f, 0.0f, fs2, 0.5f, 0.5f);
    SmoothedValue rate(0.15f, TimeConstantSec{0.2f}, fs2);
    rate.setTarget(2.0f);
    TaperPiecewiseLinear maps12[2], maps34[2];
    maps12[0].init(tables::endpoints(tables::kSmallStoneStage12PlainHz));
    maps34[0].init(tables::endpoints(tables::kSmallStoneStage34PlainHz));
    maps12[1].init(tables::endpoints(tables::kSmallStoneStage12ColourHz));
    maps34[1].init(tables::endpoints(tables::kSmallStoneStage34ColourHz));
    SVHighShelf colourVoicing(-7.3f, 400.0f, 0.77f, kRate);
    SVBell plainVoicing(2.0f, 3740.0f, 0.71f, kRate);
    float feedback = 0.0f;
    std::vector<float> in(kBlock), out(kBlock), work(2 * kBlock), expected(kBlock);
    double worst = 0.0;
    double peak = 0.0;
    for (int b = 0; b < 1200; ++b) {
        const bool colour = (b / 300) % 2 == 1;
        if (b >= 300) {
            phaser.setColorMode(colour);
        }
        for (int i = 0; i < kBlock; ++i) {
            const float t = static_cast<float>(b * kBlock + i);
            in[static_cast<std::size_t>(i)] = 0.6f * std::sin(0.031f * t) + 0.2f * std::sin(0.37f * t);
        }
        phaser.processMono(in.data(), out.data());
        resampler.getUpsampler().upsample(in.data(), work.data(), kBlock, 2);
        resampler.getUpFilter()->process(work.data(), work.data() + 2 * kBlock, work.data());
        const int c = colour ? 1 : 0;
        for (float& x : work) {
            lfo.setFreq(rate.process());
            float u = colour ? 0.5956621f * x + feedback : x;
            highPass.processInPlace(&u, 1);
            const float o = lfo.process();
            stages[0].setFrequency(maps12[c].calc(o));
            stages[1].setFrequency(maps12[c].calc(o));
            stages[2].setFrequency(maps34[c].calc(o));
            stages[3].setFrequency(maps34[c].calc(o));
            float a = std::tanh(1.5f * u);
            for (SmallStoneAllpassStage& stage : stages) {
                a = stage.process(a);
            }
            dc.processHighPass(&a, &a + 1, &a);
            a *= 0.98741561f;
            if (colour) {
                shelf.processInPlace(&a, 1);
            }
            feedback = a * 0.5f;
            x = (a + u) * 0.5f;
        }
        resampler.getDownFilter()->process(work.data(), work.data() + 2 * kBlock, work.data());
        resampler.getDownsampler().downsample(work.data(), expected.data(), kBlock, 2);
        if (colour) {
            colourVoicing.processInPlace(expected.data(), kBlock);
        } else {
            plainVoicing.processInPlace(expected.data(), kBlock);
        }
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            worst = std::max(worst, static_cast<double>(std::fabs(out[k] - expected[k])));
            peak = std::max(peak, static_cast<double>(std::fabs(expected[k])));
        }
    }
    EXPECT_GT(peak, 0.1);
    EXPECT_EQ(worst, 0.0) << "the block is its stages in turn, bit for bit";
}

// The sweep's period follows the rate, limited to 0.15..16 Hz.
TEST(SmallStone, TheSweepRunsAtTheLimitedRate) {
    struct Case {
        float rateHz;
        float expectedHz;
    };
    const Case cases[] = {
        {2.0f, 2.0f}, {20.0f, 16.0f}, {0.1f, 0.15f}, {std::numeric_limits<float>::quiet_NaN(), 0.15f}};
    for (const Case& c : cases) {
        SmallStone phaser(kBlock, kRate);
        phaser.setRate(c.rateHz, true);
        std::vector<float> zero(kBlock, 0.0f), l(kBlock), r(kBlock);
        std::vector<int> troughs;
        float previous = 0.0f, last = 0.0f;
        const int blocks = static_cast<int>(2.5f / c.expectedHz * kRate / kBlock) + 4;
        for (int b = 0; b < blocks; ++b) {
            phaser.process(zero.data(), zero.data(), l.data(), r.data());
            const float f = phaser.getStageFrequency12();
            if (b > 1 && last < previous && last <= f) {
                troughs.push_back(b);
            }
            previous = last;
            last = f;
        }
        ASSERT_GE(troughs.size(), 2u) << c.rateHz;
        const double hz = double(troughs.size() - 1) / ((troughs.back() - troughs.front()) * double(kBlock) / kRate);
        EXPECT_NEAR(hz, c.expectedHz, 0.05 * c.expectedHz + 64.0 / kRate * c.expectedHz * c.expectedHz) << c.rateHz;
    }
    // Past either end the rate is that end itself: the sweep of 20 Hz is the sweep of 16 Hz and that
    // of 0.1 Hz the sweep of 0.15 Hz, bit for bit, while one just inside each end differs.
    const auto sweep = [](float rateHz) {
        SmallStone phaser(kBlock, kRate);
        phaser.setRate(rateHz, true);
        std::vector<float> in(kBlock), l(kBlock), r(kBlock), out;
        for (int b = 0; b < 200; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                in[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.03f * static_cast<float>(b * kBlock + i));
            }
            phaser.process(in.data(), in.data(), l.data(), r.data());
            out.insert(out.end(), l.begin(), l.end());
        }
        return out;
    };
    EXPECT_EQ(sweep(20.0f), sweep(16.0f));
    EXPECT_EQ(sweep(16.5f), sweep(16.0f));
    EXPECT_NE(sweep(15.9f), sweep(16.0f));
    EXPECT_EQ(sweep(0.1f), sweep(0.15f));
    EXPECT_EQ(sweep(-3.0f), sweep(0.15f));
    EXPECT_NE(sweep(0.16f), sweep(0.15f));
}

// The rate knob's position reads the knob curve 0.165, 0.215, 0.342, 0.393, 0.58, 1.81, 16.78 Hz
// in six equal steps: the sweep at a position is the sweep at its rate, and the top of the curve
// passes 16 Hz, where a rate is limited. The stereo block is the mono core on (L + R) / 2 into both
// outputs.
TEST(SmallStone, TheRateKnobReadsItsCurveAndTheStereoBlockRunsOnTheAverage) {
    const auto sweep = [](SmallStone& phaser) {
        std::vector<float> zero(kBlock, 0.0f), l(kBlock), r(kBlock), corners;
        for (int b = 0; b < 400; ++b) {
            phaser.process(zero.data(), zero.data(), l.data(), r.data());
            corners.push_back(phaser.getStageFrequency12());
        }
        return corners;
    };
    const struct {
        float position;
        float hz;
    } points[] = {{0.0f, 0.165f}, {0.5f, 0.393f}, {5.0f / 6.0f, 1.81f}};
    for (const auto& point : points) {
        SmallStone byKnob(kBlock, kRate), byRate(kBlock, kRate);
        byKnob.setRateKnob(point.position, true);
        byRate.setRate(point.hz, true);
        EXPECT_EQ(sweep(byKnob), sweep(byRate)) << point.position;
    }
    // A position past either end is held there: below 0 it reads 0.165 Hz, above 1 16.78 Hz.
    for (const auto& past : {std::pair<float, float>{-0.5f, 0.0f}, std::pair<float, float>{1.5f, 1.0f}}) {
        SmallStone beyond(kBlock, kRate), atEnd(kBlock, kRate);
        beyond.setRateKnob(past.first, true);
        atEnd.setRateKnob(past.second, true);
        EXPECT_EQ(sweep(beyond), sweep(atEnd)) << past.first;
    }
    SmallStone top(kBlock, kRate), limited(kBlock, kRate);
    top.setRateKnob(1.0f, true);
    limited.setRate(16.78f, true);
    EXPECT_NE(sweep(top), sweep(limited)) << "16.78 Hz from the knob, 16 Hz from the rate";
    // The rate and the knob jump with the init flag and glide without it.
    const auto runBlock = [](SmallStone& p, int b) {
        std::vector<float> in(kBlock), l(kBlock), r(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.02f * static_cast<float>(b * kBlock + i));
        }
        p.process(in.data(), in.data(), l.data(), r.data());
        return l;
    };
    const auto make = [] { return std::make_unique<SmallStone>(kBlock, kRate); };
    initflag::expectJumpsAndGlideArrives(
        "rate", make, [](SmallStone& p, bool flag) { p.setRate(8.0f, flag); }, runBlock, 10, 0, -1.0);
    initflag::expectJumpsAndGlideArrives(
        "rate knob", make, [](SmallStone& p, bool flag) { p.setRateKnob(0.9f, flag); }, runBlock, 10, 0, -1.0);

    SmallStone stereo(kBlock, kRate), mono(kBlock, kRate);
    std::vector<float> inL(kBlock), inR(kBlock), average(kBlock), outL(kBlock), outR(kBlock), expected(kBlock);
    for (int b = 0; b < 20; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const float t = static_cast<float>(b * kBlock + i);
            inL[k] = 0.7f * std::sin(0.02f * t);
            inR[k] = 0.3f * std::sin(0.11f * t);
            average[k] = (inL[k] + inR[k]) * 0.5f;
        }
        stereo.process(inL.data(), inR.data(), outL.data(), outR.data());
        mono.processMono(average.data(), expected.data());
        ASSERT_EQ(outL, expected) << b;
        ASSERT_EQ(outR, expected) << b;
    }
}

TEST(SmallStone, BoundedFiniteOutputWithoutAllocatingInBothColours) {
    SmallStone phaser(kBlock, kRate);
    std::vector<float> in(kBlock), l(kBlock), r(kBlock);
    AllocationCounter allocations;
    for (bool colour : {false, true, false}) {
        phaser.setColorMode(colour);
        for (float rateHz : {0.0f, 0.15f, 8.0f, 16.0f, 1e9f}) {
            phaser.setRate(rateHz, false);
            for (int b = 0; b < 50; ++b) {
                for (int i = 0; i < kBlock; ++i) {
                    in[static_cast<std::size_t>(i)] = 2.0f * std::sin(0.05f * static_cast<float>(b * kBlock + i));
                }
                phaser.process(in.data(), in.data(), l.data(), r.data());
                ASSERT_EQ(l, r);
                for (float y : l) {
                    ASSERT_TRUE(std::isfinite(y) && std::fabs(y) < 8.0f) << colour << " " << rateHz;
                }
            }
        }
    }
    EXPECT_EQ(allocations.count(), 0u);
}

} // namespace
