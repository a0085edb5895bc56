#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestSignals.h"
#include "DspMeasure.h"

#include "dist/Rangemaster/Rangemaster.h"
#include "tables/fitted/RangemasterCurves.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/kernels/SplineTermsInOrder.h"

// The level setter takes the init flag: a jump on a preset load, a glide on a live change.
static_assert(std::is_same_v<decltype(&Rangemaster::setOut), void (Rangemaster::*)(float, bool)>);

namespace {

using drivetest::sine;
using dspmeasure::amplitudeAt;
using dspmeasure::peakOf;

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr int kSettle = 22050;

std::vector<float> run(Rangemaster& pedal, const std::vector<float>& in) {
    return drivetest::runMono(pedal, in, kBlock);
}

TEST(Rangemaster, BiasTargetRisesWithTheRmsBetweenZeroAndItsLimit) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<float, float> cases[] = {
        {0.0f, 0.0f},
        {0.05f, 0.0f},
        {0.1f, 0.03256f},
        {0.15f, 0.0717952f},
        {1.0f, 0.0717952f},
        {1e9f, 0.0717952f},
        {std::numeric_limits<float>::infinity(), 0.0717952f},
        {nan, 0.0f},
    };
    for (const auto& [rms, bias] : cases) {
        EXPECT_NEAR(rangemasterBiasTarget(rms), bias, 1e-6f) << rms;
        EXPECT_LE(rangemasterBiasTarget(rms), 0.071795166f);
    }
}

// The law to its float: d = rms x 0.7847033 - 0.04591033, held to 0..0.071795166 (the limit itself,
// not the float nearest 0.0717952, five floats above it). Between the two ends d is the stated
// product and difference in single precision.
TEST(Rangemaster, BiasTargetHoldsItsSlopeOffsetAndLimitToTheFloat) {
    for (const float rms : {0.06f, 0.1f, 0.12f, 0.14f}) {
        EXPECT_EQ(rangemasterBiasTarget(rms), rms * 0.7847033f - 0.04591033f) << rms;
    }
    for (const float rms : {0.16f, 1.0f, std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(rangemasterBiasTarget(rms), 0.071795166f) << rms;
    }
    EXPECT_NE(0.071795166f, 0.0717952f);
    // Below the law's root (an RMS of about 0.0585) the target is 0, not negative.
    EXPECT_EQ(rangemasterBiasTarget(0.058f), 0.0f);
}

// The coupling stages and the bias smoother as built, each against one built from its figures: the
// 1600 Hz input and 30 Hz output high-passes at the rate, the bias smoother at 10 Hz at the block rate;
// the curve runs at five times the rate through the order-10 filters.
TEST(Rangemaster, TheCouplingsAndTheBiasSmootherAreTheirFigures) {
    using drivetest::expectBuiltAs;
    Rangemaster pedal(kBlock, kRate);
    drivetest::expectSamplerOf(pedal.getOversampler(), kBlock, 5, 10, "oversampler");
    expectBuiltAs(pedal.getInputCoupling(), OnePoleLag(1600.0f, kRate, 0.0f), "input coupling");
    expectBuiltAs(pedal.getOutputCoupling(), OnePoleLag(30.0f, kRate, 0.0f), "output coupling");
    expectBuiltAs(pedal.getBiasSmoother(), OnePoleLpf(10.0f, kRate / static_cast<float>(kBlock)), "bias smoother");
}

// Out 1 gives the transistor's small-signal gain of about 76 above the input coupling's 1600 Hz
// corner, in the input's polarity; out 0 and the unset pedal are silent.
TEST(Rangemaster, SmallSignalsComeOutAmplifiedInTheirPolarity) {
    const std::vector<float> in = sine(2 * kSettle, 8000.0f, kRate, 1e-4f);
    Rangemaster full(kBlock, kRate);
    full.setOut(1.0f, true);
    const std::vector<float> out = run(full, in);
    const double gain = amplitudeAt(out, 8000.0f, kRate, kSettle) / 1e-4;
    // The curve's slope at 0 (-76) times the input coupling (the lag high-pass at 1600 Hz) and the
    // oversampling filters.
    const double coupling = drivetest::lagHighPassGain(1600.0, 8000.0, kRate);
    EXPECT_NEAR(gain / (76.0 * coupling * drivetest::oversamplingGain(5, 10, kBlock, 8000.0f, kRate)), 1.0, 0.02);
    // A small positive step comes out as a positive edge.
    Rangemaster step(kBlock, kRate);
    step.setOut(1.0f, true);
    const std::vector<float> edge = run(step, std::vector<float>(256, 1e-4f));
    float largest = 0.0f;
    for (float y : edge) {
        largest = std::fabs(y) > std::fabs(largest) ? y : largest;
    }
    EXPECT_GT(largest, 0.0f);

    Rangemaster off(kBlock, kRate);
    off.setOut(0.0f, true);
    EXPECT_EQ(peakOf(run(off, in)), 0.0f);
    Rangemaster unset(kBlock, kRate);
    EXPECT_EQ(peakOf(run(unset, in)), 0.0f);
    // A treble booster: 200 Hz lies far below the input coupling's corner.
    Rangemaster low(kBlock, kRate);
    low.setOut(1.0f, true);
    const double lowGain =
        amplitudeAt(run(low, sine(2 * kSettle, 200.0f, kRate, 1e-4f)), 200.0f, kRate, kSettle) / 1e-4;
    EXPECT_LT(lowGain, 0.2 * gain);
}

TEST(Rangemaster, ConstantInputAndSilenceSettleToSilence) {
    Rangemaster constant(kBlock, kRate);
    constant.setOut(1.0f, true);
    // Whole blocks of it: the bias follows each whole block's level, so a block half silence would move it.
    std::vector<float> out = run(constant, std::vector<float>(kBlock * 1378, 0.3f));
    EXPECT_LT(std::fabs(out.back()), 1e-3f);
    Rangemaster loud(kBlock, kRate);
    loud.setOut(1.0f, true);
    run(loud, drivetest::noise(22050, 9u));
    out = run(loud, std::vector<float>(44100, 0.0f));
    out.erase(out.begin(), out.begin() + 33075);
    EXPECT_LT(peakOf(out), 1e-4f);
}

TEST(Rangemaster, OutputIsBoundedAtEveryLevel) {
    for (float db : {-40.0f, 0.0f, 20.0f, 40.0f}) {
        Rangemaster pedal(kBlock, kRate);
        pedal.setOut(1.0f, true);
        EXPECT_LT(peakOf(run(pedal, sine(44100, 1000.0f, kRate, std::pow(10.0f, db / 20.0f)))), 12.0f) << db;
    }
}

// The level starts at 0 and steps once a block through 49.73592 Hz; "out" goes through "t10": 0 at 0,
// (81^0.5 - 1) / 80 = 0.1 at 0.5 and 1 at 1.
TEST(Rangemaster, TheLevelGlideAndTaper) {
    Rangemaster pedal(kBlock, kRate);
    EXPECT_EQ(pedal.getLevelSmoother().getCurrent(), 0.0f);
    EXPECT_EQ(pedal.getLevelSmoother().getInputWeight(),
              SmoothedValue(0.0f, 49.73592f, kRate / static_cast<float>(kBlock)).getInputWeight());
    for (const auto& [knob, level] : {std::pair{0.0f, 0.0f}, {0.5f, 0.1f}, {1.0f, 1.0f}, {1.5f, 1.0f}}) {
        pedal.setOut(knob, true);
        EXPECT_NEAR(pedal.getLevelSmoother().getCurrent(), level, 5e-7f) << knob;
    }
}

TEST(Rangemaster, ImmediateJumpsAndOthersGlide) {
    const std::vector<float> in = sine(kBlock, 4000.0f, kRate, 1e-3f);
    Rangemaster jump(kBlock, kRate);
    jump.setOut(1.0f, true);
    Rangemaster glide(kBlock, kRate);
    glide.setOut(0.0f, true);
    glide.setOut(1.0f, false);
    const float jumped = peakOf(run(jump, in));
    const float first = peakOf(run(glide, in));
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 0.5f * jumped);
    for (int b = 0; b < 2000; ++b) {
        run(jump, in);
        run(glide, in);
    }
    EXPECT_NEAR(peakOf(run(glide, in)), peakOf(run(jump, in)), 0.01f * jumped);
}

// Below the bias's onset the block RMS plays no part: one 13-sample block is thirteen of one sample.
// The block is its steps: the level's one glide step; the RMS of the block as it came (not of the
// high-passed one) through the bias law and its block-rate smoother; the 1600 Hz input coupling plus
// that bias; five times up through the tenth-order pair around the transfer curve, each sample on the
// row it falls in (the row below or above the range outside it, an interior row held to 125), as
// (c0 f^3 + c1 f^2 + c2 f + c3) x scale; the 30 Hz output coupling and the level, the sign turned.
// A loud block drives the bias to its limit, and silent blocks after it let the bias shrink by the
// smoother's feedback weight a block. The level glides from "out" 0.7 toward 1 meanwhile: one
// 49.73592 Hz step at the block rate ahead of each block, the whole block at that level.
TEST(Rangemaster, TheBlockIsItsSteps) {
    Rangemaster pedal(kBlock, kRate);
    pedal.setOut(0.7f, true);
    pedal.setOut(1.0f, false);
    SmoothedValue level = pedal.getLevelSmoother();
    const double start = StandardTaper("t10").calc(0.7f);
    const double keep = std::exp(-2.0 * 3.14159265358979 * 49.73592 * kBlock / kRate);
    OnePoleLag inputCoupling = pedal.getInputCoupling();
    OnePoleLag outputCoupling = pedal.getOutputCoupling();
    OnePoleLpf biasSmoother = pedal.getBiasSmoother();
    UpDownSampler oversampler(kBlock, 5, 10);
    const auto& table = tables::kRangemasterTransferCurve;
    const splinetermsinorder::Spline curve{table.rows, CubicSpline<127, float>::kInteriorSegments, table.lo, table.hi,
                                           table.scale};
    ASSERT_EQ(curve.interiorSegments, 126);
    std::vector<float> w(kBlock), up(5 * kBlock), expected(kBlock), out(kBlock);
    float lastBias = 0.0f;
    float loudBias = 0.0f;
    for (int b = 0; b < 70; ++b) {
        // Quiet, middling, loud, then silent: the middling blocks' RMS of the input as it comes (its
        // offset included), about 0.108, lies on the bias law's rise, short of its limit; a silent
        // block's RMS is 0, so its bias target is 0 and the bias only shrinks, by the smoother's
        // feedback weight a block.
        const float amplitude = b < 30 ? 0.05f : b < 45 ? 0.15f : 0.4f;
        std::vector<float> in(kBlock);
        for (int i = 0; b < 60 && i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] =
                amplitude * std::sin(6.2831853f * 700.0f * static_cast<float>(b * kBlock + i) / kRate) + 0.02f;
        }
        const float g = level.process();
        ASSERT_NEAR(g, 1.0 - (1.0 - start) * std::pow(keep, b + 1), 2e-6) << "level, block " << b;
        double sum = 0.0;
        for (const float x : in) {
            sum += static_cast<double>(x) * x;
        }
        const float rms = static_cast<float>(std::sqrt(sum / kBlock));
        const float target = std::min(std::max(rms * 0.7847033f - 0.04591033f, 0.0f), 0.071795166f);
        const float previousBias = lastBias;
        lastBias = biasSmoother.process(target);
        if (b >= 30 && b < 45) {
            ASSERT_GT(target, 0.0f) << "block " << b;
            ASSERT_LT(target, 0.071795166f) << "block " << b;
        }
        if (b == 59) {
            loudBias = lastBias;
        }
        if (b >= 60) {
            ASSERT_EQ(target, 0.0f);
            ASSERT_EQ(lastBias, biasSmoother.getFeedbackWeight() * previousBias) << "bias, block " << b;
        }
        inputCoupling.processHighPass(in.data(), in.data() + kBlock, w.data());
        for (float& x : w) {
            x += lastBias;
        }
        oversampler.getUpsampler().upsample(w.data(), up.data(), kBlock, 5);
        oversampler.getUpFilter()->process(up.data(), up.data() + up.size(), up.data());
        for (float& x : up) {
            x = splinetermsinorder::map(curve, x);
        }
        oversampler.getDownFilter()->process(up.data(), up.data() + up.size(), up.data());
        oversampler.getDownsampler().downsample(up.data(), w.data(), kBlock, 5);
        outputCoupling.processHighPass(w.data(), w.data() + kBlock, w.data());
        for (int i = 0; i < kBlock; ++i) {
            expected[static_cast<std::size_t>(i)] = (w[static_cast<std::size_t>(i)] * -g);
        }
        pedal.process(in.data(), out.data());
        ASSERT_EQ(out, expected) << "block " << b;
    }
    EXPECT_GT(loudBias, 0.5f * 0.071795166f) << "the loud blocks pull the bias towards its limit";
    EXPECT_GT(lastBias, 0.0f);
    EXPECT_LT(lastBias, 0.5f * loudBias) << "ten silent blocks shrink it";
}

// The curve's row at its ends: an input exactly at the upper limit computes its segment (126, held
// to the last interior row 125) rather than taking the row above the range; one float above takes
// that row (127), one below the lower limit the row below it (126).
TEST(Rangemaster, TheCurvesRowAtItsLimits) {
    const auto& table = tables::kRangemasterTransferCurve;
    const splinetermsinorder::Spline curve{table.rows, CubicSpline<127, float>::kInteriorSegments, table.lo, table.hi,
                                           table.scale};
    const float inf = std::numeric_limits<float>::infinity();
    const std::pair<float, int> cases[] = {
        {table.hi, 125},
        {std::nextafter(table.hi, inf), 127},
        {std::nextafter(table.hi, -inf), 125},
        {table.lo, 0},
        {std::nextafter(table.lo, -inf), 126},
    };
    for (const auto& [f, row] : cases) {
        EXPECT_EQ(splinetermsinorder::rowFor(curve, f), row) << f;
    }
}

// The block call runs in place as well as into another block (the bias measures the block's own
// copy of its input).
TEST(Rangemaster, TheBlockRunsInPlaceAsIntoAnotherBlock) {
    const std::vector<float> in = drivetest::noise(kBlock * 6, 9u);
    Rangemaster into(kBlock, kRate);
    Rangemaster inPlace(kBlock, kRate);
    into.setOut(0.6f, true);
    inPlace.setOut(0.6f, true);
    std::vector<float> expected(in.size());
    std::vector<float> got(in);
    for (std::size_t i = 0; i < in.size(); i += kBlock) {
        into.process(in.data() + i, expected.data() + i);
        inPlace.process(got.data() + i, got.data() + i);
    }
    EXPECT_EQ(got, expected);
}

TEST(Rangemaster, SetOutTakesNaNAsZeroAndHoldsItsRange) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> in = sine(8192, 3000.0f, kRate, 0.01f);
    Rangemaster nanOut(kBlock, kRate);
    nanOut.setOut(std::numeric_limits<float>::quiet_NaN(), true);
    EXPECT_EQ(peakOf(run(nanOut, in)), 0.0f);
    Rangemaster big(kBlock, kRate);
    big.setOut(inf, true);
    Rangemaster one(kBlock, kRate);
    one.setOut(1.0f, true);
    EXPECT_EQ(run(big, in), run(one, in));
    Rangemaster negative(kBlock, kRate);
    negative.setOut(-3.0f, true);
    EXPECT_EQ(peakOf(run(negative, in)), 0.0f);

    for (bool onNoise : {true, false}) {
        const std::vector<float> signal = onNoise ? drivetest::noise(4096, 12u) : std::vector<float>(4096, 0.0f);
        for (float v : {std::numeric_limits<float>::quiet_NaN(), inf, -inf, -1.0f, 2.0f, 1e30f}) {
            for (bool immediate : {true, false}) {
                Rangemaster pedal(kBlock, kRate);
                pedal.setOut(0.5f, true);
                pedal.setOut(v, immediate);
                EXPECT_LT(peakOf(run(pedal, signal)), 12.0f) << v << " " << immediate;
            }
        }
    }
}

TEST(Rangemaster, ProcessAllocatesNothing) {
    Rangemaster pedal(kBlock, kRate);
    pedal.setOut(0.5f, true);
    const std::vector<float> in = drivetest::noise(kBlock, 6u);
    std::vector<float> out(in.size());
    AllocationCounter allocations;
    pedal.setOut(0.9f, false);
    pedal.process(in.data(), out.data());
    EXPECT_EQ(allocations.count(), 0u);
}

} // namespace
