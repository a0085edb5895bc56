/*
 * Drives the amp's building blocks with synthetic signals and compares the results with
 * closed-form values or with a second instance run another way. The stages carry state between
 * calls (coupling, grid shift, sag envelope, fade weight), so each test builds its own objects,
 * and the order of setter, reset and process calls is part of what is checked. Block, in-place,
 * split and lane forms must equal their plain form exactly, while settled levels are compared
 * within tolerances. The last test runs the stages together with extreme settings and requires
 * finite output and no heap allocation.
 */
#include <cmath>
#include <algorithm>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "TestSignals.h"

#include "amp/common/PowerSupply.h"
#include "amp/common/PowerSupply2.h"
#include "amp/common/PushbuttonFilter.h"
#include "amp/common/PushbuttonFilters.h"
#include "common/DrovinV2PowerAmp.h"
#include "common/PowerAmpStage.h"
#include "common/TubeStage.h"

// The sections' setters, in the forms their owners call them with.
static_assert(std::is_same_v<decltype(&DrovinV2PowerAmp::setBias), void (DrovinV2PowerAmp::*)(float)>);
// The bool is part of the checked type, and a default argument would not alter it, so callers
// through a pointer must pass both values.
static_assert(std::is_same_v<decltype(&DrovinV2PowerAmp::setMasterVolume), void (DrovinV2PowerAmp::*)(float, bool)>);
// The address of an inherited member has the base class in its type. These two assertions
// therefore hold only while DrovinV2KVPowerAmp takes both setters from DrovinV2PowerAmp; declaring
// its own version there would stop the build.
static_assert(std::is_same_v<decltype(&DrovinV2KVPowerAmp::setBias), void (DrovinV2PowerAmp::*)(float)>);
static_assert(std::is_same_v<decltype(&DrovinV2KVPowerAmp::setMasterVolume), void (DrovinV2PowerAmp::*)(float, bool)>);

// The knob setter returns the bias it has just computed, which the bias test compares with the
// stored field.
static_assert(std::is_same_v<decltype(&PowerAmpStage::setBiasKnob), float (PowerAmpStage::*)(float)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The power tubes of the Ac30Tb: a 40 V grid span resting at -10.39 V, the bias knob from -14 V
// to -6.5 V.
PowerAmpStage ac30PowerTubes(float blockSize = 128.0f) {
    // The coupling pole is worked out at four times the base rate, in step with the factor 4
    // passed further on, while the rate and the block size are given at the base rate.
    return PowerAmpStage(couplingPoleFor(70.0f, kRate * 4.0f), 40.0f, -10.39f, 0.7f, 3.1652f, 0.48438f, 1.0f, false,
                         kRate, blockSize, 4.0f, -14.0f, -6.5f);
}

TEST(PowerAmpStage, BiasKnobMovesThroughTheThreeGridVoltages) {
    struct Case {
        float knob;
        float bias;
    };
    // Knob 0.25 is halfway between 0.3 and 0.4805, so 0.39025. Outside 0 to 1 the nearest line is
    // extended, not clamped: knob 1.5 gives 0.675 + 0.1945 = 0.8695, and knob -0.5 gives 0.3 -
    // 0.1805 = 0.1195. Limiting the knob is left to the caller.
    for (const Case c : {Case{0.0f, 0.3f}, Case{0.25f, 0.39025f}, Case{0.5f, 0.4805f}, Case{1.0f, 0.675f},
                         Case{1.5f, 0.8695f}, Case{-0.5f, 0.1195f}}) {
        PowerAmpStage stage = ac30PowerTubes();
        EXPECT_NEAR(stage.setBiasKnob(c.knob), c.bias, 1e-5f) << "knob " << c.knob;
        // Setting the same knob twice must give the same value, so the bias depends on the knob
        // alone and does not accumulate.
        EXPECT_EQ(stage.bias, stage.setBiasKnob(c.knob)) << "knob " << c.knob;
    }
    // A newly built stage already stands at knob 0.5. Moving away and back has to restore exactly
    // that bias, hence the exact comparison.
    PowerAmpStage stage = ac30PowerTubes();
    const float built = stage.bias;
    stage.setBiasKnob(0.9f);
    EXPECT_EQ(stage.setBiasKnob(0.5f), built);

    // With all three voltages at -2 V the knob has no travel: every position gives 1 - 2 * 2 / 40
    // = 0.9.
    PowerAmpStage fixed(0.99f, 40.0f, -2.0f, 0.7f, 3.1652f, 0.48438f, 1.0f, false, kRate, 128.0f, 4.0f, -2.0f, -2.0f);
    for (float knob : {0.0f, 0.3f, 1.0f}) {
        EXPECT_FLOAT_EQ(fixed.setBiasKnob(knob), 0.9f) << "knob " << knob;
    }
}

TEST(PowerAmpStage, PerBlockCoefficientsComeFromTheBaseRate) {
    const PowerAmpStage stage = ac30PowerTubes(128.0f);
    // The shift and envelope are stepped once per block, so the exponents use 128 / 44100 s, about
    // 2.9 ms. Using the 4x rate here would make them four times too slow. The pole comes to about
    // 0.944.
    EXPECT_NEAR(stage.chargePole, std::exp(-2.0 * M_PI * 3.1652 * 128.0 / 44100.0), 1e-6);
    // The factor 2 / 40 turns the shift depth from volts into the normalised grid scale.
    // Multiplying by 1 - pole makes a steadily driven shift settle in proportion to the depth,
    // whatever the block size.
    EXPECT_NEAR(stage.chargeGain, 2.0 * 0.7 / 40.0 * (1.0 - stage.chargePole), 1e-7);
    // The envelope rises with a 0.08 s time constant and falls with 0.2 s, giving about 0.0356 and
    // 0.0144 per block of 128.
    EXPECT_NEAR(stage.attackCoef, 1.0 - std::exp(-128.0 / (0.08 * 44100.0)), 1e-6);
    EXPECT_NEAR(stage.releaseCoef, 1.0 - std::exp(-128.0 / (0.2 * 44100.0)), 1e-6);
    EXPECT_EQ(stage.couplingX1, 0.0f);
    EXPECT_EQ(stage.couplingY, 0.0f);
}

// An inverting tube curve, -(1.5 x - 0.5 x^3) on every segment: +1 at x = -1, -1 at x = +1, flat at
// both ends.
const PiecewiseCubic::Row kInvertingRows[8] = {
    {0.5f, 0.0f, -1.5f, 0.0f}, {0.5f, 0.0f, -1.5f, 0.0f}, {0.5f, 0.0f, -1.5f, 0.0f}, {0.5f, 0.0f, -1.5f, 0.0f},
    {0.5f, 0.0f, -1.5f, 0.0f}, {0.5f, 0.0f, -1.5f, 0.0f}, {0.5f, 0.0f, -1.5f, 0.0f}, {0.5f, 0.0f, -1.5f, 0.0f}};
// All eight rows hold the same cubic, so the segment a sample falls into cannot change the result
// and the expected values need no segment search.
const float kBreakpoints[8] = {-0.75f, -0.5f, -0.25f, 0.0f, 0.25f, 0.45f, 0.6f, 0.0f};

// Unlike the stage's curve, this has no clamp, so it matches only for x from -1 to 1. At x = 50 it
// would return 62425 where the stage holds -1.
float curveAt(float x) {
    return -(1.5f * x - 0.5f * x * x * x);
}

// A preamp triode: gain 2, resting at 0.2 of the normalised input, 70 Hz coupling at 4x.
TubeStage preampTriode(int maxBlock) {
    // A grid voltage of -16 V gives the resting point 1 - 2 * 16 / 40 = 0.2, and it must agree
    // with the curveAt(0.2) passed below. The depth of 1e-6 makes the bias shift negligible,
    // leaving coupling and curve as the only things under test.
    const PowerAmpStage record(couplingPoleFor(70.0f, kRate * 4.0f), 40.0f, -16.0f, 1e-6f, 3.1652f, 0.48438f, 2.0f,
                               false, kRate, 128.0f, 4.0f, -16.0f, -16.0f);
    // The curve's value at rest, curveAt(0.2) = -0.296, is handed over as the offset to subtract,
    // so a stage without signal puts out zero.
    return TubeStage(record, PiecewiseCubic(kInvertingRows, kBreakpoints, 1.0f, 1.0f), curveAt(0.2f), maxBlock);
}

// The coupling blocks DC, so any constant level decays to the resting point and the output to
// zero. The level 3.0 also starts far beyond the curve's end, which must leave nothing behind in
// the state.
TEST(TubeStage, ConstantInputSettlesToTheRestingLevelMinusTheOffset) {
    for (float level : {-0.8f, 0.05f, 0.3f, 3.0f}) {
        TubeStage stage = preampTriode(512);
        std::vector<float> in(512, level), out(512);
        for (int b = 0; b < 200; ++b) { // 0.58 s at 4x: many time constants of 70 Hz
            stage.process(in.data(), in.data() + in.size(), out.data());
        }
        EXPECT_NEAR(out.back(), 0.0f, 1e-5f) << "level " << level;
    }
}

TEST(TubeStage, HardDriveSaturatesAtTheCurveEnds) {
    TubeStage stage = preampTriode(64);
    const float offset = curveAt(0.2f);
    std::vector<float> in(64), out(64);
    // A step far beyond the curve's range: the first sample after it passes the coupling unchanged.
    for (float step : {50.0f, -50.0f}) {
        // Clearing the coupling state keeps the tail of the first step out of the second, so both
        // directions start from rest.
        stage.reset();
        in.assign(64, 0.0f);
        in[1] = step;
        stage.process(in.data(), in.data() + in.size(), out.data());
        EXPECT_NEAR(out[0], 0.0f, 1e-6f) << step;
        // A positive step pins the inverting curve at -1, giving -1 + 0.296 = -0.704; a negative
        // one pins it at +1, giving 1.296. The two are unequal because the resting point is off
        // centre.
        EXPECT_FLOAT_EQ(out[1], (step > 0.0f ? -1.0f : 1.0f) - offset) << step;
    }
}

// Splitting 104 samples into eight calls must not change a bit, which holds only if the coupling
// state is carried over exactly between calls. Input and output share one buffer in the split run,
// so each sample has to be read before its place is overwritten.
TEST(TubeStage, BlocksOfThirteenMatchOneLongBlockInPlace) {
    const std::vector<float> in = noise(13 * 8, 7u);
    TubeStage whole = preampTriode(static_cast<int>(in.size()));
    std::vector<float> expected(in.size());
    whole.process(in.data(), in.data() + in.size(), expected.data());

    // Built for at most 13 samples, the size of the pieces, so the run also covers calls that use
    // the whole declared maximum.
    TubeStage pieces = preampTriode(13);
    std::vector<float> buffer = in;
    for (std::size_t at = 0; at < buffer.size(); at += 13) {
        pieces.process(buffer.data() + at, buffer.data() + at + 13, buffer.data() + at);
    }
    EXPECT_EQ(buffer, expected);
}

// Builds the same triode as preampTriode with the curve precision chosen by the caller, so one
// comparison can be run for each precision.
template <CurvePrecision Precision> BasicTubeStage<Precision> preampTriodeIn(int maxBlock) {
    const PowerAmpStage record(couplingPoleFor(70.0f, kRate * 4.0f), 40.0f, -16.0f, 1e-6f, 3.1652f, 0.48438f, 2.0f,
                               false, kRate, 128.0f, 4.0f, -16.0f, -16.0f);
    return BasicTubeStage<Precision>(record, PiecewiseCubic(kInvertingRows, kBreakpoints, 1.0f, 1.0f), curveAt(0.2f),
                                     maxBlock);
}

// Equality for bit-level comparisons: == alone would accept +0 against -0 and reject NaN against
// NaN. The sign test settles the first case and the isnan pair the second; NaN payloads are not
// compared.
bool sameSample(float a, float b) {
    return std::signbit(a) == std::signbit(b) && (a == b || (std::isnan(a) && std::isnan(b)));
}

// Runs five identical stages side by side. The lane form and the first half of the pair form must
// both reproduce plain on one stream, and the second half must reproduce plainB on the other,
// which shows that the paired stages do not disturb each other.
template <CurvePrecision Precision> void expectLaneFormsGiveTheBlockForm() {
    // Noise past the curve's ends, a non-finite sample in each stream (the state's recovery), blocks
    // of odd length; the pair form with streams of different lengths in one call.
    std::vector<float> in = noise(13 * 8, 11u);
    for (float& x : in) {
        x *= 6.0f;
    }
    // The bad samples sit in different blocks, 20 in the second and 57 in the fifth, with normal
    // noise after each, so differences in how the forms recover would show up in later samples.
    in[20] = kNaN;
    in[57] = kInf;
    std::vector<float> other = noise(13 * 8, 12u);
    for (float& x : other) {
        x *= 5.0f;
    }
    // Sample 33 lies in the third block, a full one, so the second stream really receives it, and
    // at a different time from the first stream's bad samples.
    other[33] = kNaN;
    auto lanes = preampTriodeIn<Precision>(13), plain = preampTriodeIn<Precision>(13);
    auto pairA = preampTriodeIn<Precision>(13), pairB = preampTriodeIn<Precision>(13);
    auto plainB = preampTriodeIn<Precision>(13);
    std::vector<float> out(in.size()), expected(in.size()), outA(in.size()), outB(in.size()), expectedB(in.size());
    for (std::size_t at = 0; at < in.size(); at += 13) {
        // The second stream's length alternates between 13 and 9. In a short block its last four
        // samples go to neither pairB nor plainB, so the two states stay comparable, and the check
        // below skips those positions.
        const std::size_t lengthB = at % 26 == 0 ? 13 : 9;
        lanes.processLanes(in.data() + at, in.data() + at + 13, out.data() + at);
        plain.process(in.data() + at, in.data() + at + 13, expected.data() + at);
        BasicTubeStage<Precision>::processLanesPair(pairA, in.data() + at, in.data() + at + 13, outA.data() + at,
                                                    pairB, other.data() + at, other.data() + at + lengthB,
                                                    outB.data() + at);
        plainB.process(other.data() + at, other.data() + at + lengthB, expectedB.data() + at);
        // An ASSERT leaves this function at the first mismatch, so a single divergence is not
        // repeated for every later sample.
        for (std::size_t i = at; i < at + 13; ++i) {
            ASSERT_TRUE(sameSample(out[i], expected[i])) << i;
            ASSERT_TRUE(sameSample(outA[i], expected[i])) << i;
            if (i < at + lengthB) {
                ASSERT_TRUE(sameSample(outB[i], expectedB[i])) << i;
            }
        }
    }
}

TEST(TubeStage, LaneFormsGiveTheBlockFormBitForBit) {
    expectLaneFormsGiveTheBlockForm<CurvePrecision::single>();
    expectLaneFormsGiveTheBlockForm<CurvePrecision::dual>();
}

TEST(TubeStage, NonFiniteInputLeavesBoundedOutputAndRecovers) {
    TubeStage stage = preampTriode(16);
    // The stage is not reset between the three values, so each one meets the state the previous
    // one left.
    for (float bad : {kNaN, kInf, -kInf}) {
        std::vector<float> in(16, 0.1f), out(16);
        in[3] = bad;
        stage.process(in.data(), in.data() + in.size(), out.data());
        EXPECT_TRUE(allFinite(out)) << bad;
        std::vector<float> quiet(16, 0.0f);
        stage.process(quiet.data(), quiet.data() + quiet.size(), out.data());
        EXPECT_TRUE(allFinite(out)) << bad;
        // At 4x, 16 samples last only 0.09 ms against a coupling time constant of about 2.3 ms, so
        // a large stored value would hardly decay in this block. Ending within 0.05 means the
        // state itself was restored, not merely left to fade.
        EXPECT_NEAR(out.back(), 0.0f, 0.05f) << bad;
    }
}

// A preamp triode with a real shift depth: resting at 0.2, gain 2.
TubeStageBiasShift shiftingTriode(float shiftDepth, int maxBlock) {
    // Differs from preampTriode in the depth being a parameter. The charge gain is proportional to
    // it: 0.7 gives 2 * 0.7 / 40 * 0.056, about 0.002 per block, and 0 gives none.
    const PowerAmpStage record(couplingPoleFor(70.0f, kRate * 4.0f), 40.0f, -16.0f, shiftDepth, 3.1652f, 0.48438f, 2.0f,
                               false, kRate, 128.0f, 4.0f, -16.0f, -16.0f);
    return TubeStageBiasShift(record, PiecewiseCubic(kInvertingRows, kBreakpoints, 1.0f, 1.0f), curveAt(0.2f),
                              maxBlock);
}

// On the normalised scale 1 stands for a grid at 0 V. A first sample of 0.9 with gain 2 lifts the
// grid from 0.2 to about 2, well into conduction, while 0.01 reaches only 0.22.
TEST(TubeStageBiasShift, GridConductionOfTheFirstSampleChargesTheShift) {
    std::vector<float> loud(128, 0.9f), lateClip(128, 0.9f), silence(128, 0.0f), out(128);
    // Every later sample of this block is as loud as in the other one, so the difference in result
    // comes from sample 0 alone.
    lateClip[0] = 0.01f;

    TubeStageBiasShift late = shiftingTriode(0.7f, 128);
    for (int b = 0; b < 20; ++b) {
        late.process(lateClip.data(), lateClip.data() + lateClip.size(), out.data());
    }
    EXPECT_EQ(late.params().shift, 0.0f) << "only the first sample of a block is inspected";

    TubeStageBiasShift driven = shiftingTriode(0.7f, 128);
    for (int b = 0; b < 20; ++b) {
        driven.process(loud.data(), loud.data() + loud.size(), out.data());
    }
    const float charged = driven.params().shift;
    EXPECT_GT(charged, 0.0f);
    // The shift in use and its stored state must agree after a block.
    EXPECT_EQ(driven.params().shiftState, charged);
    const float envelope = driven.params().envelope;
    // A silent first sample adds no charge, so one block multiplies the shift by dischargePole and
    // the envelope by 1 - releaseCoef. That isolates both decays.
    driven.process(silence.data(), silence.data() + silence.size(), out.data());
    EXPECT_FLOAT_EQ(driven.params().shift, charged * driven.params().dischargePole);
    EXPECT_FLOAT_EQ(driven.params().envelope, envelope * (1.0f - driven.params().releaseCoef));

    // The envelope follows the signal whatever the depth, so a zero shift here comes from the
    // charge gain and not from a detector that failed to run.
    TubeStageBiasShift shallow = shiftingTriode(0.0f, 128);
    for (int b = 0; b < 20; ++b) {
        shallow.process(loud.data(), loud.data() + loud.size(), out.data());
    }
    EXPECT_EQ(shallow.params().shift, 0.0f) << "no shift depth, no shift";
    EXPECT_GT(shallow.params().envelope, 0.0f);
}

TEST(TubeStageBiasShift, ABlockInPartsGivesTheWholeBlockBitForBit) {
    // A loud block charges the shift; each block is split unevenly, the shift stepped once from its
    // first sample, and later parts must not step it again.
    TubeStageBiasShift whole = shiftingTriode(0.7f, 128), parts = shiftingTriode(0.7f, 128);
    for (int b = 0; b < 6; ++b) {
        std::vector<float> in = noise(128, 20u + static_cast<unsigned>(b));
        for (float& x : in) {
            x = 0.3f + 0.8f * x;
        }
        // Guarantees that each block charges the shift. With a quiet first sample a part that
        // wrongly stepped the shift again could pass unnoticed.
        in[0] = 0.9f; // in grid conduction
        std::vector<float> expected(128), split(128);
        whole.process(in.data(), in.data() + in.size(), expected.data());
        // Order matters: stepShift takes the block's first sample and must run once, before the
        // first part. processPart then only uses the shift, so the parts can have any length; here
        // they are 7, 93 and 28 samples.
        parts.stepShift(in[0]);
        parts.processPart(in.data(), in.data() + 7, split.data());
        parts.processPart(in.data() + 7, in.data() + 100, split.data() + 7);
        parts.processPart(in.data() + 100, in.data() + in.size(), split.data() + 100);
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_EQ(split[i], expected[i]) << b << ", " << i;
        }
        ASSERT_EQ(parts.params().shift, whole.params().shift) << b;
    }
    // Two stages whose shift never left zero would also agree, so this confirms that the
    // comparison covered a moving shift.
    EXPECT_GT(whole.params().shift, 0.0f);
}

// Each entry holds attack seconds, release seconds, amount and shape. The amount places the
// threshold and the shape lowers the knee, as the next test computes.
const SagSettings kAc30TbSag = {
    {{0.005f, 0.03f, 1.0f, 0.003922f}, {0.0001f, 0.03f, 0.60784f, 0.078431f}, {0.0001f, 0.03f, 0.17647f, 0.39216f}}};
// -3.5 dB, a factor of about 0.668. It is used by apply and applyBlock and is not part of the gain
// that process returns.
const float kAc30TbOutputGain = std::pow(10.0f, -0.175f);

// The threshold runs linearly from 0.001 to 0.70795 with the amount, and the knee is 0.9990011 -
// 0.88789 * shape. Setting 1 gives 0.001 + 0.70695 * 0.60784 = 0.4307 and a knee of 0.9294.
// Indices beyond the table take the nearest entry, so -5 acts as 0 and 7 as 2.
TEST(PowerSupply, SagSettingsClampAndSetThresholdAndKnee) {
    struct Case {
        int setting;
        float threshold;
        float knee;
    };
    const float t0 = 0.001f, t1 = 0.70795f;
    for (const Case c : {Case{0, 0.70795f, 0.99552f}, Case{-5, 0.70795f, 0.99552f},
                         Case{1, t0 + (t1 - t0) * 0.60784f, 0.9990011f - 0.88789f * 0.078431f},
                         Case{2, t0 + (t1 - t0) * 0.17647f, 0.9990011f - 0.88789f * 0.39216f},
                         Case{7, t0 + (t1 - t0) * 0.17647f, 0.9990011f - 0.88789f * 0.39216f}}) {
        PowerSupply supply(kAc30TbSag[1], kRate, kAc30TbOutputGain);
        supply.setSag(kAc30TbSag, c.setting);
        EXPECT_NEAR(supply.threshold(), c.threshold, 2e-5f) << "setting " << c.setting;
        EXPECT_NEAR(supply.knee(), c.knee, 2e-5f) << "setting " << c.setting;
    }
}

// Charge and decay balance below the level, at about 0.8575 of it. A level of 0.5 therefore holds
// the envelope near 0.43, under the threshold of 0.708, and the gain is exactly 1; a level of 2
// brings it to about 1.7, where the supply sags to 0.706.
TEST(PowerSupply, GainStaysAtOneBelowTheThresholdAndSagsAboveIt) {
    PowerSupply supply(kAc30TbSag[0], kRate, kAc30TbOutputGain);
    EXPECT_FLOAT_EQ(settledSagGain(supply, 0.5f), 1.0f);
    EXPECT_NEAR(supply.envelope(), 0.8575f * 0.5f, 2e-3f);
    supply.reset();
    EXPECT_NEAR(settledSagGain(supply, 2.0f), 0.706f, 2e-3f);
    EXPECT_FLOAT_EQ(supply.apply(1.0f, 0.5f), 0.5f * kAc30TbOutputGain);

    // After reset the first sample moves the envelope to level * attackCoef.
    supply.reset();
    supply.process(0.8f);
    EXPECT_NEAR(supply.envelope(), 0.8f * (1.0f - std::exp(-1.0f / (0.005f * kRate))), 1e-7f);

    // A zero attack time jumps to the level at once.
    PowerSupply instant(0.0f, 0.03f, 1.0f, 0.003922f, kRate, 1.0f);
    // With no attack smoothing, a single sample is enough to reach the full level.
    instant.process(0.8f);
    EXPECT_FLOAT_EQ(instant.envelope(), 0.8f);
}

// While the power amp is silent the envelope only decays, by envelope x release a sample, and once it
// is at or below the threshold the sag gain is (1 + knee) x normaliser, 1.
TEST(PowerSupply, SilenceOnlyDecaysTheEnvelope) {
    // Charging with level 2 first puts the envelope well above the threshold, near 1.7. The 200
    // checked samples lower it only to about 1.5, so they test the decay while the supply is still
    // sagging.
    PowerSupply supply(kAc30TbSag[0], kRate, kAc30TbOutputGain);
    settledSagGain(supply, 2.0f);
    const float keep = std::exp(-1.0f / (kAc30TbSag[0].releaseSec * kRate));
    for (int n = 0; n < 200; ++n) {
        const float before = supply.envelope();
        supply.process(0.0f);
        ASSERT_NEAR(supply.envelope(), before * keep, 1e-6f * before) << n;
    }
    // Ends because each silent sample shrinks the envelope by a fixed factor, about 0.99924, and
    // the threshold is above zero.
    while (supply.envelope() > supply.threshold()) {
        supply.process(0.0f);
    }
    EXPECT_FLOAT_EQ(supply.process(0.0f), 1.0f);
}

// The block path works in two passes, first all gains and then their use on the dry samples. It
// must equal alternating process and apply per sample, so the gains may depend on the input only,
// not on the output.
TEST(PowerSupply, BlockFormsMatchTheSampleForm) {
    const std::vector<float> in = noise(13, 3u);
    PowerSupply bySample(kAc30TbSag[1], kRate, kAc30TbOutputGain), byBlock(kAc30TbSag[1], kRate, kAc30TbOutputGain);
    std::vector<float> gains(in.size()), out(in.size());
    byBlock.processBlock(in.data(), in.data() + in.size(), gains.data());
    byBlock.applyBlock(gains.data(), in.data(), in.data() + in.size(), out.data());
    for (std::size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(out[i], bySample.apply(in[i], bySample.process(in[i]))) << i;
    }
}

// PowerSupply2 returns the processed sample, not a gain, so the gain is recovered by dividing by
// the level, which must not be zero. One second of samples is ten times the 0.1 s release used by
// the callers.
float settledSag2Gain(PowerSupply2& supply, float level) {
    float out = 0.0f;
    for (int i = 0; i < 44100; ++i) {
        out = supply.process(level);
    }
    return out / level;
}

// Far above the threshold the gain approaches 1 / (1 + ratio): 1/3 for ratio 2 and 1/5 for ratio
// 4. The constructor takes a ratio of 0.5 as given and reaches 2/3, whereas setRatio raises such
// values to 1.
TEST(PowerSupply2, GainFallsFromOneTowardsTheRatioFloor) {
    struct Case {
        const char* name;
        float threshold;
        float ratio;
        float level;
        float gain;
    };
    for (const Case c :
         {Case{"below threshold", 0.5f, 2.0f, 0.4f, 1.0f}, Case{"far above, ratio 2", 1e-4f, 2.0f, 1.0f, 1.0f / 3.0f},
          Case{"far above, ratio 4", 1e-4f, 4.0f, 1.0f, 1.0f / 5.0f},
          Case{"threshold 0", 0.0f, 2.0f, 0.3f, 1.0f / 3.0f},
          Case{"built with ratio 0.5", 1e-4f, 0.5f, 1.0f, 2.0f / 3.0f}}) {
        PowerSupply2 supply(0.001f, 0.1f, c.threshold, c.ratio, kRate, 1.0f);
        EXPECT_NEAR(settledSag2Gain(supply, c.level), c.gain, 1e-3f) << c.name;
    }
    // The detector alone sees the input gain.
    PowerSupply2 quiet(0.001f, 0.1f, 0.5f, 2.0f, kRate, 0.1f);
    EXPECT_FLOAT_EQ(settledSag2Gain(quiet, 2.0f), 1.0f);
}

TEST(PowerSupply2, SettersClampTimesThresholdAndRatio) {
    for (float bad : {0.0f, -1.0f, kNaN}) {
        // Zero, negative and NaN attack times must all act like 1e-5 s. The instance built with
        // that time serves as the reference, so the coefficient need not be spelled out.
        PowerSupply2 clamped(0.01f, 0.1f, 0.5f, 2.0f, kRate, 1.0f), shortest(1e-5f, 0.1f, 0.5f, 2.0f, kRate, 1.0f);
        clamped.setAttackTime(bad);
        clamped.process(0.8f);
        shortest.process(0.8f);
        EXPECT_EQ(clamped.envelope(), shortest.envelope()) << "attack " << bad;
    }
    PowerSupply2 supply(0.001f, 0.1f, 0.5f, 2.0f, kRate, 1.0f);
    supply.setThreshold(-3.0f);
    EXPECT_EQ(supply.threshold(), 0.0f);
    // Starting from ratio 4, whose floor is 0.2, a result of 0.5 = 1 / (1 + 1) shows that the
    // setter replaced the old ratio with 1 instead of ignoring the call. NaN ends at 1 too.
    for (float ratio : {0.5f, 1.0f, kNaN}) {
        PowerSupply2 low(0.001f, 0.1f, 1e-4f, 4.0f, kRate, 1.0f);
        low.setRatio(ratio);
        EXPECT_NEAR(settledSag2Gain(low, 1.0f), 0.5f, 1e-3f) << "ratio " << ratio;
    }
}

// With both threshold and envelope at zero, a quotient of the two would be 0 / 0. The step must
// still return a finite sample, both on a new supply and straight after a reset.
TEST(PowerSupply2, ZeroThresholdBeforeAnySignalGivesUnityNotNaN) {
    PowerSupply2 supply(0.001f, 0.1f, 0.5f, 2.0f, kRate, 1.0f);
    supply.setThreshold(0.0f);
    EXPECT_FLOAT_EQ(supply.process(0.0f), 0.0f);
    supply.reset();
    const float first = supply.process(0.0f);
    EXPECT_TRUE(std::isfinite(first));
    // A level equal to the envelope leaves it unchanged; after reset the follower starts from 0.
    PowerSupply2 fresh(0.001f, 0.1f, 0.5f, 2.0f, kRate, 1.0f);
    fresh.process(0.5f);
    const float env = fresh.envelope();
    // PowerSupply settles below a steady level, but this follower stays put when the level equals
    // its envelope, which is why exact equality can be asked for.
    fresh.process(env);
    EXPECT_EQ(fresh.envelope(), env);
    fresh.reset();
    EXPECT_EQ(fresh.envelope(), 0.0f);
    // An empty range given as null pointers has to leave the envelope alone.
    fresh.processBlock(nullptr, nullptr, nullptr);
    EXPECT_EQ(fresh.envelope(), 0.0f);
}

// The block runner is the sag step over every sample, in place or not, the envelope carried from
// block to block.
TEST(PowerSupply2, TheBlockRunnerIsTheSampleStepOverTheBlock) {
    const std::vector<float> in = noise(13 * 8, 21u);
    // byBlock is a copy taken before any processing, so both supplies start with the same settings
    // and state but run independently.
    PowerSupply2 bySample(0.001f, 0.1f, 0.05f, 2.0f, kRate, 1.0f), byBlock = bySample;
    std::vector<float> expected(in.size()), got = in;
    for (std::size_t i = 0; i < in.size(); ++i) {
        expected[i] = bySample.process(in[i]);
    }
    // The first 40 samples are processed in place and the other 64 into a separate buffer, so one
    // run covers both uses and the carrying of the envelope across the border.
    byBlock.processBlock(got.data(), got.data() + 40, got.data());
    std::vector<float> rest(in.size() - 40);
    byBlock.processBlock(in.data() + 40, in.data() + in.size(), rest.data());
    std::copy(rest.begin(), rest.end(), got.begin() + 40);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(byBlock.envelope(), bySample.envelope());
}

// A filter that negates its block: easy to tell from the dry signal.
class NegatingSwitch : public PushbuttonFilter {
public:
    // The base class is constructed before filter_, so it receives the address of a member that
    // does not exist yet. It may keep the pointer but must not call through it during
    // construction.
    NegatingSwitch(int blockSize, float rate) : PushbuttonFilter(&filter_, blockSize, rate), filter_(blockSize) {}

private:
    // Works in place on exactly size samples, so that size has to equal the block length given to
    // the base class.
    struct Filter : IFilter {
        explicit Filter(int n) : size(n) {}
        void process(float* block) override {
            for (int i = 0; i < size; ++i) {
                block[i] = -block[i];
            }
        }
        int size;
    };
    Filter filter_;
};

TEST(PushbuttonFilter, CrossFadesBetweenDryAndFiltered) {
    constexpr int kN = 16;
    // The fade's step per sample, 1 - exp(-16 / 882), about 0.018. The first faded sample is then
    // dry * (1 - 2a), about 0.964 of the input.
    const float a = 1.0f - std::exp(-static_cast<float>(kN) / (0.02f * kRate));
    const std::vector<float> dry = noise(kN, 11u);

    NegatingSwitch fresh(kN, kRate);
    std::vector<float> block = dry;
    fresh.process(block.data());
    EXPECT_EQ(block, dry) << "a new switch is off and passes the block bit for bit";
    EXPECT_FALSE(fresh.isEnabled());

    NegatingSwitch immediate(kN, kRate);
    immediate.setEnabledImmediate(true);
    block = dry;
    immediate.process(block.data());
    EXPECT_EQ(block[0], -dry[0]);
    EXPECT_TRUE(immediate.isEnabled());

    NegatingSwitch fading(kN, kRate);
    fading.setEnabled(true);
    block = dry;
    fading.process(block.data());
    EXPECT_NEAR(block[0], a * -dry[0] + (1.0f - a) * dry[0], 1e-6f);
    EXPECT_TRUE(fading.isEnabled());
    // Reset keeps the switch enabled and only completes the fade, so the next block is fully
    // filtered from its first sample.
    fading.reset();
    block = dry;
    fading.process(block.data());
    EXPECT_EQ(block[0], -dry[0]) << "reset ends the fade at its target";

    // The fade's time constant is 0.02 s divided by the block size: about 0.02 * rate / kN samples.
    NegatingSwitch timed(kN, kRate);
    timed.setEnabled(true);
    // 882 / 16 gives 55 samples. The loop runs four blocks, and in the last one, starting at 48,
    // it reads index min(16, 7) - 1 = 6, the 55th sample of the fade.
    const int tau = static_cast<int>(0.02f * kRate / kN);
    std::vector<float> ones(kN, 1.0f);
    float last = 1.0f;
    for (int done = 0; done < tau; done += kN) {
        ones.assign(kN, 1.0f);
        timed.process(ones.data());
        last = ones[static_cast<std::size_t>(std::min(kN, tau - done) - 1)];
    }
    // s = 1 - 1/e after one time constant: output 1 - 2 s.
    EXPECT_NEAR(last, 1.0f - 2.0f * (1.0f - std::exp(-1.0f)), 0.02f);
}

// Two alternatives that count their blocks and scale by their own constant.
struct ScalingFilter : PushbuttonFilters::IFilter {
    ScalingFilter(int n, float g) : size(n), gain(g) {}
    // Counts its calls so that a test can tell whether a filter ran even when its weight in the
    // mix is zero.
    float* process(float* block) override {
        ++blocks;
        for (int i = 0; i < size; ++i) {
            block[i] *= gain;
        }
        return block;
    }
    int size;
    float gain;
    int blocks = 0;
};

TEST(PushbuttonFilters, WeightStepsOncePerBlockBetweenTheTwoFilters) {
    constexpr int kN = 512;
    // This fade moves once per block, not per sample, so the exponent is one block over 441 / 512
    // of a block. Enabling gives weights of about 0.687, then 0.902; disabling from there gives
    // 0.902 * 0.313 = 0.282.
    const float a = 1.0f - std::exp(-1.0f / (0.01f * kRate / kN)); // about 0.687
    ScalingFilter on(kN, 2.0f), off(kN, 1.0f);
    PushbuttonFilters pair(&on, &off, kN, kRate);
    // The heard weight is 1 + w for a block of ones: the off filter passes 1, the on filter 2.
    auto weightOfNextBlock = [&pair]() {
        std::vector<float> block(kN, 1.0f);
        pair.process(block.data());
        EXPECT_EQ(block.front(), block.back()) << "the mix is constant within a block";
        return block.front() - 1.0f;
    };
    EXPECT_EQ(weightOfNextBlock(), 0.0f);
    EXPECT_EQ(on.blocks, 1) << "the filter not heard runs too";

    pair.setEnabled(true);
    EXPECT_NEAR(weightOfNextBlock(), a, 1e-5f);
    EXPECT_NEAR(weightOfNextBlock(), a + (1.0f - a) * a, 1e-5f);
    const float reached = a + (1.0f - a) * a;
    pair.setEnabled(false); // reverses from where it is
    EXPECT_NEAR(weightOfNextBlock(), reached * (1.0f - a), 1e-5f);
    EXPECT_FALSE(pair.isEnabled());

    pair.setEnabled(true);
    // setEnabledImmediate has to finish a fade that is already pending towards the same target,
    // not just react to a change of state.
    pair.setEnabledImmediate(true);
    EXPECT_EQ(weightOfNextBlock(), 1.0f);
    pair.setEnabled(false);
    weightOfNextBlock();
    // After one fading block the weight is between its ends; reset takes it straight to the
    // target, which is off here.
    pair.reset();
    EXPECT_EQ(weightOfNextBlock(), 0.0f);
    // Both filters ran for each block in every phase of the test, so neither one's state falls
    // behind while it is not heard.
    EXPECT_EQ(on.blocks, off.blocks);
}

TEST(PushbuttonFilters, PartsOfABlockMixAsTheWholeBlockDoes) {
    // Mid-fade, so both filters are heard; the parts are uneven and end short of a full block.
    constexpr int kN = 64;
    ScalingFilter on(kN, 1.75f), off(kN, -0.5f);
    // Both objects can share the two filters because scaling keeps no signal state. Only whole
    // runs them; the split path gets equivalent callbacks instead.
    PushbuttonFilters whole(&on, &off, kN, kRate), parts(&on, &off, kN, kRate);
    whole.setEnabled(true);
    parts.setEnabled(true);
    // Builds the callbacks processSpan expects, each scaling count samples of a copy in place.
    // They are passed in the order on, then off, and swapping them would invert the mix.
    const auto scaled = [](float gain) {
        return [gain](float* copy, int count) {
            for (int i = 0; i < count; ++i) {
                copy[i] *= gain;
            }
        };
    };
    for (int block = 0; block < 3; ++block) {
        std::vector<float> expected(kN), split(kN);
        for (int i = 0; i < kN; ++i) {
            expected[i] = split[i] = std::sin(0.37f * static_cast<float>(block * kN + i));
        }
        whole.process(expected.data());
        // The weight must be stepped once per block and then reused for all its parts, here 5, 40
        // and 19 samples. Stepping it for each part would run the fade three times too fast. After
        // three blocks it is about 0.35, still in mid-fade.
        const float weight = parts.stepWeight();
        parts.processSpan(split.data(), 5, weight, scaled(1.75f), scaled(-0.5f));
        parts.processSpan(split.data() + 5, 40, weight, scaled(1.75f), scaled(-0.5f));
        parts.processSpan(split.data() + 45, kN - 45, weight, scaled(1.75f), scaled(-0.5f));
        for (int i = 0; i < kN; ++i) {
            ASSERT_EQ(split[i], expected[i]) << block << ", " << i;
        }
    }
}

// Peak of the output over the last of many blocks of a sine.
float settledPeak(DrovinV2PowerAmp& amp, float amplitude, int blockSize) {
    float peak = 0.0f;
    int n = 0;
    std::vector<float> block(static_cast<std::size_t>(blockSize));
    const int blocks = static_cast<int>(1.5f * kRate) / blockSize; // many time constants of the 5 Hz corners
    for (int b = 0; b < blocks; ++b) {
        for (float& x : block) {
            // n runs on across blocks, so the sine has no phase jump at block borders that would
            // add to the peak.
            x = amplitude * std::sin(2.0f * 3.14159265f * 220.0f * static_cast<float>(n++) / kRate);
        }
        amp.process(block.data());
        // Only the last ten blocks count, which leaves out the start-up transient. Even with
        // 64-sample blocks they cover about three periods of 220 Hz, enough to catch a crest.
        if (b >= blocks - 10) {
            for (float x : block) {
                peak = std::max(peak, std::fabs(x));
            }
        }
    }
    return peak;
}

TEST(DrovinV2PowerAmp, MasterTaperSilenceAndRest) {
    constexpr int kN = 256;
    DrovinV2PowerAmp full(kN, kRate), half(kN, kRate), off(kN, kRate), idle(kN, kRate);
    half.setMasterVolume(0.5f, true);
    off.setMasterVolume(0.0f, true);
    // The amplitude of 0.001 keeps the curves close to linear, so the ratio of the two peaks shows
    // the volume taper and not compression: half travel passes 0.3 of the full level.
    const float fullPeak = settledPeak(full, 0.001f, kN);
    EXPECT_GT(fullPeak, 1e-5f);
    EXPECT_NEAR(settledPeak(half, 0.001f, kN) / fullPeak, 0.3f, 0.01f) << "a small signal sees the t30 taper";
    EXPECT_LT(settledPeak(off, 0.5f, kN), 1e-5f);
    EXPECT_LT(settledPeak(idle, 0.0f, kN), 1e-5f) << "the halves cancel at rest";

    // Driven far beyond the curves the output stays bounded by the clamped curve ends.
    DrovinV2PowerAmp driven(kN, kRate);
    EXPECT_LT(settledPeak(driven, 100.0f, kN), 4.0f);
}

TEST(DrovinV2PowerAmp, GlidesWithoutImmediateAndJumpsWithIt) {
    constexpr int kN = 64;
    DrovinV2PowerAmp gliding(kN, kRate), jumping(kN, kRate), reference(kN, kRate);
    // Without the immediate flag the gain needs time to reach zero, and settledPeak supplies it by
    // running about 1.5 s before the peak is taken.
    gliding.setMasterVolume(0.0f, false);
    jumping.setMasterVolume(0.0f, true);
    const float glidePeak = settledPeak(gliding, 0.01f, kN); // settles long before the last blocks
    EXPECT_LT(glidePeak, 1e-5f);
    std::vector<float> block(kN, 0.01f);
    // Both amps now go from 0 to full. One block of 64 samples lasts about 1.5 ms, too short for
    // the glide to arrive, so its last sample must be smaller than that of the amp that jumped.
    gliding.setMasterVolume(1.0f, false);
    jumping.setMasterVolume(1.0f, true);
    std::vector<float> g = block, j = block;
    gliding.process(g.data());
    jumping.process(j.data());
    EXPECT_LT(std::fabs(g.back()), std::fabs(j.back())) << "the glide starts from the old gain";
}

// The stages live through all settings without a reset, so state spoiled by one extreme value
// would still be seen under the next. The buffers are allocated up front, because the counter
// covers everything inside its scope.
TEST(AmpStages, ProcessAllocatesNothingAndStaysFiniteOnHostileSettings) {
    const std::vector<float> in = noise(128, 5u);
    std::vector<float> out(in.size());
    const std::vector<float> silence(in.size(), 0.0f);

    TubeStage tube = preampTriode(128);
    PowerSupply sag(kAc30TbSag[1], kRate, kAc30TbOutputGain);
    PowerSupply2 sag2(0.001f, 0.1f, 0.3f, 3.0f, kRate, 1.0f);
    NegatingSwitch button(128, kRate);
    ScalingFilter on(128, 2.0f), off(128, 0.5f);
    PushbuttonFilters pair(&on, &off, 128, kRate);
    DrovinV2PowerAmp power(128, kRate);
    TubeStageBiasShift shifting = shiftingTriode(0.7f, 128);
    std::vector<float> hostile(in.size());
    for (float bad : {kNaN, kInf, -kInf, -1e9f, 1e9f, 0.0f}) {
        tube.params().setBiasKnob(bad);
        if (!std::isfinite(tube.params().bias)) {
            tube.params().setBiasKnob(0.5f); // the owner clamps its knob; a NaN bias is not a stage setting
        }
        sag.setAmount(bad);
        sag.setShape(bad);
        sag.setAttackTime(bad);
        sag.setReleaseTime(bad);
        sag2.setAttackTime(bad);
        sag2.setReleaseTime(bad);
        sag2.setThreshold(bad);
        sag2.setRatio(bad);
        for (const std::vector<float>* signal : {&in, &silence}) {
            // Created anew for each signal, so the count covers the processing calls and also the
            // setters made below it, namely the two switches, master volume and bias.
            AllocationCounter allocations;
            tube.process(signal->data(), signal->data() + signal->size(), out.data());
            EXPECT_TRUE(allFinite(out)) << "tube, setting " << bad;
            hostile = *signal; // same size: no allocation
            // The first sample is the one that steps the grid shift, so this is where a bad value
            // reaches the shift and envelope as well as the audio path.
            hostile[0] = bad;
            shifting.process(hostile.data(), hostile.data() + hostile.size(), out.data());
            EXPECT_TRUE(allFinite(out)) << "shifting tube, first sample " << bad;
            sag.processBlock(signal->data(), signal->data() + signal->size(), out.data());
            EXPECT_TRUE(allFinite(out)) << "sag, setting " << bad;
            sag2.processBlock(signal->data(), signal->data() + signal->size(), out.data());
            EXPECT_TRUE(allFinite(out)) << "sag2, setting " << bad;
            // The switches and the power amp work in place, so the signal is copied again for
            // them. Equal sizes let the vector reuse its storage.
            out = *signal;
            // True only for +infinity and 1e9, false for NaN, so the sequence of settings turns
            // both switches on and off and runs their fades in both directions.
            button.setEnabled(bad > 0.0f);
            button.process(out.data());
            EXPECT_TRUE(allFinite(out)) << "button, setting " << bad;
            pair.setEnabled(bad > 0.0f);
            pair.process(out.data());
            EXPECT_TRUE(allFinite(out)) << "pair, setting " << bad;
            power.setMasterVolume(bad, false);
            power.setBias(bad);
            out = *signal;
            power.process(out.data());
            EXPECT_TRUE(allFinite(out)) << "power amp, setting " << bad;
            EXPECT_EQ(allocations.count(), 0u) << "setting " << bad;
        }
    }
}

} // namespace
