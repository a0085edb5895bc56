#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "BitPattern.h"

#include "AllocationCounter.h"

#include "dsp4-math/BiasStage.h"
#include "dsp4-math/ChamberlinSvf.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/PiecewiseCubicShaper.h"
#include "dsp4-math/SmoothedPair.h"
#include "dsp4-math/VectorOps.h"

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

std::vector<float> noise(int count, unsigned seed, float span = 1.0f) {
    std::vector<float> v(static_cast<std::size_t>(count));
    for (float& x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f) * span;
    }
    return v;
}

// A four-point spline over [-1, 1] whose rows tell themselves apart: the interior rows are the
// constants 10, 11 and 12, the end rows lines of slope 1 through -100 (below) and +100 (above).
const CubicSpline<4, float>::Row kMarkedRows[5] = {
    {0, 0, 0, 10}, {0, 0, 0, 11}, {0, 0, 0, 12}, {0, 0, 1, -100}, {0, 0, 1, 100}};

TEST(CurveStage, SplineRowsAtAndBeyondTheRangeEnds) {
    CurveStage<CubicSpline<4, float>> stage(CurveStageSettings{}, CubicSpline<4, float>(kMarkedRows, 1.0f, -1.0f, 1.0f),
                                            1, 8);
    struct Case {
        float x;
        float y;
    };
    for (const Case c : {Case{-1.0f, 10.0f}, Case{-0.34f, 10.0f}, Case{0.0f, 11.0f}, Case{0.9f, 12.0f},
                         Case{1.0f, 12.0f}, Case{1.5f, 101.5f}, Case{-1.25f, -101.25f}, Case{kNaN, 11.0f}}) {
        EXPECT_FLOAT_EQ(stage.evaluate(c.x), c.y) << "x " << c.x;
    }
}

// A sample's polynomial is summed as x^3 c0 + x^2 c1, then c3, then x c2, each product and sum in
// the curve's type. At x = 0.906 with the row (0.89, 8.86, -2.78, 0.44) the three float orders part:
// that order gives 0x1.76c56ap+2, the plain order (x c2 before c3) 0x1.76c56cp+2 and the nested form
// 0x1.76c56ep+2. Eight samples take the block form's vector lanes, one the sample form.
TEST(CurveStage, TheCubicIsSummedWithTheConstantBeforeTheLinearTerm) {
    const CubicSpline<2, float>::Row rows[3] = {{0.89f, 8.86f, -2.78f, 0.44f}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    CurveStage<CubicSpline<2, float>> stage(CurveStageSettings{}, CubicSpline<2, float>(rows, 1.0f, -1.0f, 1.0f), 1,
                                            8);
    const float x = 0.906f;
    EXPECT_EQ(stage.evaluate(x), 0x1.76c56ap+2f);
    EXPECT_NE(0x1.76c56ap+2f, ((x * x * x * 0.89f + x * x * 8.86f) + x * -2.78f) + 0.44f);
    const std::vector<float> in(8, x);
    std::vector<float> out(8);
    stage.process(in.data(), in.data() + in.size(), out.data());
    EXPECT_EQ(out, std::vector<float>(8, 0x1.76c56ap+2f));
}

// A smooth double-precision tube curve on 65 points, for the block forms.
std::vector<CubicSpline<65, double>::Row> tanhRows() {
    std::vector<CubicSpline<65, double>::Row> rows(66);
    const double lo = -4.0, step = 8.0 / 64.0;
    for (int r = 0; r < 64; ++r) { // the secant line of each segment
        const double x0 = lo + r * step, x1 = x0 + step;
        const double slope = (std::tanh(x1) - std::tanh(x0)) / step;
        rows[static_cast<std::size_t>(r)][0] = 0.0;
        rows[static_cast<std::size_t>(r)][1] = 0.0;
        rows[static_cast<std::size_t>(r)][2] = slope;
        rows[static_cast<std::size_t>(r)][3] = std::tanh(x0) - slope * x0;
    }
    for (int r : {64, 65}) {
        rows[static_cast<std::size_t>(r)][0] = rows[static_cast<std::size_t>(r)][1] = 0.0;
        rows[static_cast<std::size_t>(r)][2] = 0.0;
        rows[static_cast<std::size_t>(r)][3] = r == 64 ? std::tanh(-4.0) : std::tanh(4.0);
    }
    return rows;
}

// The vector block form against calc, bit for bit: rows with every coefficient in play, inputs on the
// segment edges, the range ends, beyond them, infinities, NaN and noise, in place and in a count that
// leaves a scalar tail.
TEST(CubicSpline, BlockFormEqualsCalcBitForBit) {
    std::vector<CubicSpline<9, float>::Row> rows(10);
    const std::vector<float> coefficients = noise(40, 17u, 3.0f);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < 4; ++c) {
            rows[r][c] = coefficients[4 * r + c];
        }
    }
    CubicSpline<9, float> spline(rows.data(), 0.7f, -1.5f, 2.5f);
    std::vector<float> in = noise(301, 5u, 10.0f);
    const float inf = std::numeric_limits<float>::infinity();
    const float edges[] = {-1.5f, 2.5f, -1.5000001f, 2.5000002f, -1.0f, 0.0f, -0.0f, 1.0f, 2.0f, 0.5f, kNaN, inf, -inf,
                           1e30f, -1e30f, std::numeric_limits<float>::denorm_min()};
    std::copy(std::begin(edges), std::end(edges), in.begin() + 3);
    // The four-lane form and the eight-lane one (calcBlockWide), each with and without nanAsZero.
    for (const bool wide : {false, true}) {
        for (const bool nanAsZero : {false, true}) {
            std::vector<float> block = in;
            if (wide) {
                spline.calcBlockWide(block.data(), block.data(), static_cast<int>(block.size()), nanAsZero);
            } else {
                spline.calcBlock(block.data(), block.data(), static_cast<int>(block.size()), nanAsZero);
            }
            for (std::size_t i = 0; i < in.size(); ++i) {
                const float expected = spline.calc(nanAsZero && std::isnan(in[i]) ? 0.0f : in[i]);
                EXPECT_EQ(bitsOf(expected), bitsOf(block[i]))
                    << "x " << in[i] << (wide ? " wide" : "") << (nanAsZero ? " NaN as 0" : "");
            }
        }
    }
}

TEST(CurveStagePair, ScalesTheRowOfEverySampleAndIgnoresItsSettings) {
    // Row r is the constant r; the end rows 255 (below) and 256 (above).
    static float rows[257][4] = {};
    for (int r = 0; r < 257; ++r) {
        rows[r][3] = static_cast<float>(r);
    }
    const CurveStageSettings shifting(0.0f, 0.0f, 0.0f, 6.0f, 48000.0f, 0.5f, 0.5f);
    CurveStagePair stage(shifting, CubicSpline<256, float>(rows, 0.5f, -4.326f, 5.262f), 1, 13);
    // The stage's own output scale starts at 1 and is never applied: only the curve's 0.5 is.
    EXPECT_EQ(stage.outputScale().value, 1.0f);
    stage.outputScale().value = 3.0f;
    static_assert(std::is_empty_v<CurveStageScale<PiecewiseCubic>>, "only the spline stage carries a scale");
    const std::vector<float> in{-9.0f, -4.326f, -4.0f, -1.0f, 0.0f, 0.5f, 1.0f, 2.0f, 3.0f, 4.0f, 5.262f, 6.0f, kNaN};
    std::vector<float> out(in.size());
    stage.process(in.data(), in.data() + in.size(), out.data());
    for (std::size_t i = 0; i < in.size(); ++i) {
        float row;
        if (!(in[i] == in[i])) {
            row = std::floor(255.0f / 9.588f * 4.326f); // NaN flushed to 0
        } else if (in[i] < -4.326f) {
            row = 255.0f;
        } else if (in[i] > 5.262f) {
            row = 256.0f;
        } else {
            row = std::min(std::floor(255.0f / 9.588f * (in[i] + 4.326f)), 254.0f);
        }
        EXPECT_EQ(out[i], 0.5f * row) << "x " << in[i];
    }
    EXPECT_EQ(stage.settings().bias, 0.0f) << "the plain lookup moves no bias";
}

TEST(CurveStage, BlockFormsMatchTheSampleFormInPlaceAndInBlocksOfThirteen) {
    const auto rows = tanhRows();
    const CubicSpline<65, double> curve(rows.data(), 1.0, -4.0, 4.0);
    const std::vector<float> in = noise(13, 3u, 12.0f);

    CurveStage<CubicSpline<65, double>> stage(CurveStageSettings{}, curve, 1, 13);
    std::vector<float> out(in.size());
    stage.process(in.data(), in.data() + in.size(), out.data());
    std::vector<float> inPlace = in;
    stage.process(inPlace.data(), inPlace.data() + inPlace.size(), inPlace.data());
    EXPECT_EQ(inPlace, out);
    for (std::size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(out[i], stage.evaluate(in[i])) << i;
        EXPECT_LE(std::fabs(out[i]), 1.0f) << i;
    }

    // Biased, 13 samples at once against the one-sample form.
    const CurveStageSettings settings(0.5f, 0.001f, 0.01f, 1.0f, 96000.0f, 0.5f, 0.5f);
    CurveStage<CubicSpline<65, double>> block(settings, curve, 1, 13), sample(settings, curve, 1, 13);
    block.processBiased(in.data(), in.data() + in.size(), out.data());
    for (std::size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(out[i], sample.evaluateBiasShift(in[i])) << i;
    }
    EXPECT_EQ(block.settings().bias, sample.settings().bias);
}

// A range shorter than the work buffer yields its own samples only and leaves the rest of the output
// as it was; a longer one is cut to the buffer. Both the float spline's lane form and the double
// curve's sample loop.
TEST(CurveStage, ProcessWritesTheRangeItIsGivenCutToItsBuffer) {
    const auto rows = tanhRows();
    const CubicSpline<65, double> doubleCurve(rows.data(), 1.0, -4.0, 4.0);
    std::vector<CubicSpline<65, float>::Row> floatRows(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t k = 0; k < 4; ++k) {
            floatRows[r][k] = static_cast<float>(rows[r][k]);
        }
    }
    const CubicSpline<65, float> floatCurve(floatRows.data(), 1.0f, -4.0f, 4.0f);
    CurveStage<CubicSpline<65, double>> doubleStage(CurveStageSettings{}, doubleCurve, 2, 16);
    CurveStage<CubicSpline<65, float>> floatStage(CurveStageSettings{}, floatCurve, 2, 16);
    const std::vector<float> in = noise(40, 5u, 6.0f);
    struct Case {
        int count;   // samples handed to process
        int written; // samples it writes: the count, at most the 32 of the work buffer
    };
    for (const Case c : {Case{5, 5}, Case{17, 17}, Case{32, 32}, Case{40, 32}}) {
        SCOPED_TRACE(testing::Message() << c.count << " samples");
        std::vector<float> outDouble(40, -7.0f), outFloat(40, -7.0f);
        doubleStage.process(in.data(), in.data() + c.count, outDouble.data());
        floatStage.process(in.data(), in.data() + c.count, outFloat.data());
        for (int i = 0; i < 40; ++i) {
            const auto k = static_cast<std::size_t>(i);
            EXPECT_EQ(outDouble[k], i < c.written ? doubleStage.evaluate(in[k]) : -7.0f) << i;
            EXPECT_EQ(outFloat[k], i < c.written ? floatStage.evaluate(in[k]) : -7.0f) << i;
        }
    }
}

// A double curve reads x - bias unrounded. With a bias of about 12 (units of 1e-6) under a sample near
// 1000 (units of 6e-5), y = x - level near x - bias shows what rounding the difference to float would
// lose.
TEST(CurveStage, DoubleCurveReadsTheShiftedSampleInDouble) {
    using Curve = CubicSpline<4, double>;
    const CurveStageSettings settings(1.0f, 0.0017f, 0.01f, 0.0f, 48000.0f, 1.0f, 1.0f);
    const float x = 1000.3f;
    const double identity[5][4] = {{0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}};
    CurveStage<Curve> probe(settings, Curve(identity, 1.0, -2000.0, 2000.0), 1, 1);
    probe.evaluateBiasShift(x);
    const double bias = probe.settings().bias;
    ASSERT_GT(bias, 5.0);
    ASSERT_LT(bias, 50.0);
    const double level = std::floor(static_cast<double>(x) - bias);
    const double rows[5][4] = {
        {0, 0, 1, -level}, {0, 0, 1, -level}, {0, 0, 1, -level}, {0, 0, 1, -level}, {0, 0, 1, -level}};
    const Curve curve(rows, 1.0, -2000.0, 2000.0);
    CurveStage<Curve> block(settings, curve, 1, 1), sample(settings, curve, 1, 1), pairs(settings, curve, 1, 1);
    const float expected = static_cast<float>(static_cast<double>(x) - bias - level);
    EXPECT_NE(expected, static_cast<float>(static_cast<double>(x - static_cast<float>(bias)) - level));
    float out = 0.0f;
    block.processBiased(&x, &x + 1, &out);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(sample.evaluateBiasShift(x), expected);
    pairs.processBiasedPairs(&x, &x + 1, &out);
    EXPECT_EQ(out, expected);
}

TEST(CurveStage, BiasFollowsOvershootsAndRelaxes) {
    const CubicSpline<4, float> curve(kMarkedRows, 1.0f, -1.0f, 1.0f);
    // Zero attack time: a sample over T + b moves the bias to x - T - b in one step.
    CurveStage<CubicSpline<4, float>> instant(CurveStageSettings(0.2f, 0.0f, 0.0f, 0.0f, 48000.0f, 0.2f, 0.2f), curve,
                                              1, 4);
    EXPECT_EQ(instant.settings().attackCoef, 1.0f);
    instant.evaluateBiasShift(0.9f);
    EXPECT_FLOAT_EQ(instant.settings().bias, 0.7f);

    // With R = T and no overshoot the bias decays by (1 - release) a sample.
    CurveStageSettings slow(0.2f, 0.0f, 0.001f, 0.0f, 48000.0f, 0.2f, 0.2f);
    slow.bias = 0.5f;
    CurveStage<CubicSpline<4, float>> decaying(slow, curve, 1, 4);
    const float keep = 1.0f - decaying.settings().releaseCoef;
    float expected = 0.5f;
    for (int i = 0; i < 20; ++i) {
        decaying.evaluateBiasShift(0.0f);
        expected *= keep;
        EXPECT_NEAR(decaying.settings().bias, expected, 1e-6f) << i;
    }
    // A NaN sample neither reaches the bias nor the output.
    const float before = decaying.settings().bias;
    EXPECT_TRUE(std::isfinite(decaying.evaluateBiasShift(kNaN)));
    EXPECT_NEAR(decaying.settings().bias, before * keep, 1e-7f);
}

// Eight segments marked by their constant (10 + segment), end rows as lines, breakpoints at
// -0.75 .. 0.75 in quarters.
const PiecewiseCubic::Row kMarkedSegments[10] = {{0, 0, 0, 10}, {0, 0, 0, 11}, {0, 0, 0, 12}, {0, 0, 0, 13},
                                                 {0, 0, 0, 14}, {0, 0, 0, 15}, {0, 0, 0, 16}, {0, 0, 0, 17},
                                                 {0, 0, 2, 0},  {0, 0, 3, 0}};
const float kQuarterBreakpoints[8] = {-0.75f, -0.5f, -0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 0.0f};

TEST(CurveStageRef, EndRowsExtendTheCurveAndBreakpointsTakeTheLowerSegment) {
    const PiecewiseCubic ends(PiecewiseCubic::kWithEndRows, kMarkedSegments, kQuarterBreakpoints, 1.0f, 1.0f);
    const PiecewiseCubic clamped(kMarkedSegments, kQuarterBreakpoints, 1.0f, 1.0f);
    CurveStageRef<const PiecewiseCubic> withEnds(ends, 13), withoutEnds(clamped, 13);
    struct Case {
        float x;
        double withEnds;
        double clamped;
    };
    // Each of the seven breakpoints takes the segment below it; a sample on a range end takes the
    // end segment and one just past it the end row.
    const float belowRange = std::nextafter(-1.0f, -2.0f), aboveRange = std::nextafter(1.0f, 2.0f);
    for (const Case c : {Case{-0.75f, 10, 10}, Case{-0.7f, 11, 11}, Case{-0.5f, 11, 11}, Case{-0.25f, 12, 12},
                         Case{0.0f, 13, 13}, Case{0.25f, 14, 14}, Case{0.5f, 15, 15}, Case{0.75f, 16, 16},
                         Case{1.0f, 17, 17}, Case{-1.0f, 10, 10}, Case{belowRange, 2.0f * belowRange, 10},
                         Case{aboveRange, 3.0f * aboveRange, 17}, Case{2.0f, 6, 17}, Case{-3.0f, -6, 10},
                         Case{kNaN, 13, 13}}) {
        EXPECT_DOUBLE_EQ(withEnds.evaluate(c.x), c.withEnds) << "x " << c.x;
        EXPECT_DOUBLE_EQ(withoutEnds.evaluate(c.x), c.clamped) << "x " << c.x;
    }
    const std::vector<float> in = noise(13, 9u, 5.0f);
    std::vector<float> block(in.size()), staged = in;
    ends.processBlockWithEnds(in.data(), in.data() + in.size(), block.data());
    withEnds.process(staged.data(), staged.data() + staged.size(), staged.data());
    for (std::size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(block[i], ends.calcWithEnds(in[i])) << i;
        EXPECT_EQ(staged[i], block[i]) << i;
    }
}

TEST(CurveStageRef, BiasShiftDecaysTowardsZeroWithRecoveryAtThreshold) {
    const PiecewiseCubic ends(PiecewiseCubic::kWithEndRows, kMarkedSegments, kQuarterBreakpoints, 1.0f, 1.0f);
    CurveStageSettings settings;
    settings.threshold = settings.recoveryLevel = 0.5f;
    settings.attackCoef = 0.5f;
    settings.releaseCoef = 0.1f;
    CurveStageRef<const PiecewiseCubic> stage(ends, 8, settings);
    stage.evaluateWithBiasShift(1.5f); // b = (1.5 - 0.5 - 0) * 0.5
    EXPECT_FLOAT_EQ(stage.settings().bias, 0.5f);
    stage.evaluateWithBiasShift(0.0f);
    EXPECT_FLOAT_EQ(stage.settings().bias, 0.45f);
    // Below the threshold, with the threshold at the reference, the offset falls by the factor
    // 1 - kr each sample.
    for (int i = 0; i < 20; ++i) {
        const float before = stage.settings().bias;
        stage.evaluateWithBiasShift(-0.25f);
        EXPECT_FLOAT_EQ(stage.settings().bias, before * 0.9f) << "sample " << i;
    }
    EXPECT_NEAR(stage.settings().bias, 0.45 * std::pow(0.9, 20), 1e-7);
    // An overshoot over a standing offset charges by (x - t - 2 o) kc, and the curve reads x less
    // the new offset: from o = 0.0547, 1.2 moves it to 0.0547 + (1.2 - 0.5 - 0.1094) x 0.5 = 0.35.
    const float standing = stage.settings().bias;
    const float charged = standing + (1.2f - 0.5f - 2.0f * standing) * 0.5f;
    EXPECT_NEAR(charged, 0.35f, 1e-6f);
    EXPECT_EQ(stage.evaluateWithBiasShift(1.2f), ends.calcWithEnds(1.2f - charged));
    EXPECT_EQ(stage.settings().bias, charged);
    // The threshold is met by x less the offset: 0.8 lies above 0.5, 0.8 - 0.35 does not, so the offset
    // releases, 0.35 + (0.5 - 0.5 - 0.35) x 0.1 = 0.315, and the curve reads 0.8 - 0.315 (segment 0.25..0.5).
    const float released = charged + (0.5f - 0.5f - charged) * 0.1f;
    EXPECT_NEAR(released, 0.315f, 1e-6f);
    EXPECT_EQ(stage.evaluateWithBiasShift(0.8f), 15.0);
    EXPECT_EQ(stage.settings().bias, released);
    // With the reference below the threshold a quiet sample moves the offset by (t - r - o) kr:
    // from 0, (0.5 - 0.3) x 0.1 = 0.02, and the curve reads x less it: -0.24 plays as -0.26, below -0.25.
    CurveStageSettings apart = settings;
    apart.recoveryLevel = 0.3f;
    CurveStageRef<const PiecewiseCubic> resting(ends, 8, apart);
    const double rested = resting.evaluateWithBiasShift(-0.24f);
    EXPECT_FLOAT_EQ(resting.settings().bias, 0.02f);
    EXPECT_EQ(rested, 12.0);

    BiasShiftShaper shaper(ends, 0.5f, 0.5f, 0.1f);
    shaper.processSample(1.5f);
    shaper.processSample(0.0f);
    EXPECT_FLOAT_EQ(shaper.offset(), 0.45f);
    // From a standing offset the overshoot charges by (x - threshold - 2 offset) x attack:
    // 0.45 + (1.5 - 0.5 - 0.9) x 0.5 = 0.5.
    shaper.processSample(1.5f);
    EXPECT_FLOAT_EQ(shaper.offset(), 0.5f);
    // The threshold is met by x less the offset: 0.9 is above 0.5, but 0.9 - 0.5 is not, so the
    // offset releases, 0.5 + (0 - 0.5) x 0.1 = 0.45, and the curve reads 0.45, on the segment of 0.25..0.5 (15).
    EXPECT_FLOAT_EQ(shaper.processSample(0.9f), 15.0f);
    EXPECT_FLOAT_EQ(shaper.offset(), 0.45f);

    // The spline form relaxes towards threshold - rest level, by the release coefficient each
    // sample: from 0, 0.1 then 0.175 (threshold 0.5, rest 0.1, release 0.25).
    CubicSpline<4, float> spline(kMarkedRows, 1.0f, -1.0f, 1.0f);
    BiasShiftSplineShaper splineShaper(spline, 0.5f, 0.1f, 0.5f, 0.25f);
    EXPECT_FLOAT_EQ(splineShaper.processSample(0.0f), spline.calc(-0.1f));
    EXPECT_FLOAT_EQ(splineShaper.offset(), 0.1f);
    EXPECT_FLOAT_EQ(splineShaper.processSample(0.0f), spline.calc(-0.175f));
    EXPECT_FLOAT_EQ(splineShaper.offset(), 0.175f);
    for (int i = 0; i < 200; ++i) {
        splineShaper.processSample(0.0f);
    }
    EXPECT_NEAR(splineShaper.offset(), 0.4f, 1e-6f);
    // An overshoot charges by (x - threshold - 2 offset) x attack: 0.4 + (1.9 - 0.5 - 0.8) x 0.5 = 0.7,
    // and the curve reads x less the new offset, 1.2, on the upper end row (x + 100).
    EXPECT_FLOAT_EQ(splineShaper.processSample(1.9f), 101.2f);
    EXPECT_FLOAT_EQ(splineShaper.offset(), 0.7f);
    // Back below the threshold it releases from there: 0.7 + (0.4 - 0.7) x 0.25 = 0.625.
    EXPECT_FLOAT_EQ(splineShaper.processSample(0.9f), spline.calc(0.9f - 0.625f));
    EXPECT_FLOAT_EQ(splineShaper.offset(), 0.625f);
}

TEST(BiasShiftShaper2, StepsTheStagesShiftTowardsThresholdLessRestAndReadsTheEndRows) {
    const PiecewiseCubic ends(PiecewiseCubic::kWithEndRows, kMarkedSegments, kQuarterBreakpoints, 1.0f, 1.0f);
    CurveStageSettings settings;
    settings.threshold = 0.5f;
    settings.recoveryLevel = 0.3f;
    settings.attackCoef = 0.5f;
    settings.releaseCoef = 0.1f;
    CurveStage<PiecewiseCubic> stage(settings, ends, 1, 4);
    // An overshoot: shift = (4.5 - 0.5 - 0) * 0.5 = 2; the curve reads 2.5, past the range: the upper
    // end row, 3 x.
    EXPECT_FLOAT_EQ(BiasShiftShaper2::processSample(stage, 4.5f), 7.5f);
    EXPECT_FLOAT_EQ(stage.settings().bias, 2.0f);
    // Below the threshold: shift += (0.5 - 0.3 - 2) * 0.1 = 1.82; the curve reads -1.82 on the lower
    // end row, 2 x.
    EXPECT_FLOAT_EQ(BiasShiftShaper2::processSample(stage, 0.0f), -3.64f);
    EXPECT_FLOAT_EQ(stage.settings().bias, 1.82f);
    // A NaN sample is read as 0, and the step is the stage's own bias-shift evaluation bit for bit.
    CurveStage<PiecewiseCubic> twin = stage;
    for (const float x : {kNaN, 0.1f, 3.0f, -2.0f, 0.6f}) {
        EXPECT_EQ(bitsOf(BiasShiftShaper2::processSample(stage, x)), bitsOf(twin.evaluateBiasShift(x))) << x;
        EXPECT_EQ(bitsOf(stage.settings().bias), bitsOf(twin.settings().bias)) << x;
    }
    // Many quiet samples bring the shift to threshold - rest level.
    for (int i = 0; i < 400; ++i) {
        BiasShiftShaper2::processSample(stage, 0.0f);
    }
    EXPECT_NEAR(stage.settings().bias, 0.2f, 1e-6f);
}

// A span's bias steps first and then its curve in lanes give processSample's values bit for bit,
// NaN inputs (read as 0) and overshoots that move the bias included.
TEST(BiasShiftShaper, ShiftedSpansThroughTheCurvesBlockFormGiveProcessSamplesBits) {
    const PiecewiseCubic ends(PiecewiseCubic::kWithEndRows, kMarkedSegments, kQuarterBreakpoints, 1.0f, 1.0f);
    BiasShiftShaper plain(ends, 0.5f, 0.3f, 0.05f);
    BiasShiftShaper split(ends, 0.5f, 0.3f, 0.05f);
    std::vector<float> in = noise(301, 4u, 3.0f);
    in[17] = kNaN;
    in[18] = 2.5f;
    std::vector<float> expected(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        expected[i] = plain.processSample(in[i]);
    }
    std::vector<float> out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        out[i] = split.shiftSample(in[i]);
    }
    split.curve().calcBlockWithEnds(out.data(), out.data(), static_cast<int>(out.size()));
    EXPECT_EQ(out, expected);
    EXPECT_EQ(split.offset(), plain.offset());

    // The block form over its work buffer, in place and in two calls, gives the same bits; a block
    // longer than the work buffer is cut to it.
    BiasShiftShaper block(ends, 0.5f, 0.3f, 0.05f, 200);
    std::vector<float> blocked = in;
    block.process(blocked.data(), blocked.data() + 200, blocked.data());
    block.process(blocked.data() + 200, blocked.data() + blocked.size(), blocked.data() + 200);
    EXPECT_EQ(blocked, expected);
    EXPECT_EQ(block.offset(), plain.offset());
    BiasShiftShaper shorter(ends, 0.5f, 0.3f, 0.05f, 4);
    std::vector<float> cut(8, -7.0f);
    shorter.process(in.data(), in.data() + 8, cut.data());
    EXPECT_EQ(cut[3], expected[3]);
    EXPECT_EQ(cut[4], -7.0f);
}

TEST(PiecewiseCubicShaper, DoubleCoefficientsClampAtTheLimitsAndTakeTheLowerSegment) {
    std::array<PiecewiseCubicShaper<double>::Row, 8> rows{};
    for (std::size_t k = 0; k < rows.size(); ++k) {
        rows[k] = {0.0, 0.0, 1.0, static_cast<double>(k)}; // x + segment
    }
    PiecewiseCubicShaper<double> shaper(-1.0f, 1.0f, {-0.75f, -0.5f, -0.25f, 0.0f, 0.25f, 0.5f, 0.75f}, rows, 2.0f, 13);
    struct Case {
        float x;
        float y;
    };
    for (const Case c : {Case{-0.75f, -1.5f}, Case{-0.74f, 2.0f * (1.0f - 0.74f)}, Case{0.0f, 6.0f}, Case{0.75f, 13.5f},
                         Case{3.0f, 16.0f}, Case{-3.0f, -2.0f}, Case{kNaN, -2.0f}}) {
        EXPECT_FLOAT_EQ(shaper.calc(c.x), c.y) << "x " << c.x;
    }
    const std::vector<float> in = noise(13, 21u, 3.0f);
    std::vector<float> out(in.size()), inPlace = in;
    shaper.process(in.data(), in.data() + in.size(), out.data());
    shaper.processCopy(inPlace.data(), inPlace.data() + inPlace.size(), inPlace.data());
    EXPECT_EQ(inPlace, out);

    // The block form, eight lanes at a time with a tail, in place: calc's bits, breakpoints, limits
    // and a NaN included.
    std::vector<float> block = noise(29, 5u, 3.0f);
    block[3] = -0.5f;
    block[9] = 0.75f;
    block[12] = kNaN;
    block[17] = 1.0f;
    std::vector<float> expected(block.size());
    for (std::size_t i = 0; i < block.size(); ++i) {
        expected[i] = shaper.calc(block[i]);
    }
    shaper.processBlock(block.data(), block.data(), static_cast<int>(block.size()));
    EXPECT_EQ(block, expected);
}

// The amp units' mono mix halves the float sum in float; a mix that halves it in double and rounds
// once gives the same bits, since the half of a float is exact in double and both round that one
// value: also where the half falls among the subnormals (ties to even) and where the sum overflows.
TEST(BlockKernels, AverageToMonoEqualsTheSumHalvedInDouble) {
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float big = std::numeric_limits<float>::max();
    const std::vector<std::array<float, 2>> pairs = {
        {tiny, 0.0f},      {3.0f * tiny, 0.0f}, {5.0f * tiny, -tiny},  {-7.0f * tiny, 0.0f},
        {big, big},        {big, -0.5f * big},  {-big, -big},          {0.1f, 0.2f},
        {1.0f, -1.0f},     {1.0e-38f, 3.0e-39f}, {16777215.0f, 1.0f},  {-0.3f, 0.7f},
        {tiny, tiny},      {0.0f, -0.0f},       {123.456f, -7.89e-3f}, {2.0f, 2.0f},
        {-1.5e-40f, 0.0f}, {6.0e-39f, 6.0e-39f},
    };
    std::vector<float> a, b;
    for (const auto& p : pairs) {
        a.push_back(p[0]);
        b.push_back(p[1]);
    }
    // The 18 pairs run once through the 16-wide steps and once through the single-sample tail.
    std::vector<float> mono(a.size());
    averageToMono(mono.data(), a.data(), b.data(), static_cast<int>(a.size()));
    for (std::size_t i = 0; i < a.size(); ++i) {
        const float sum = a[i] + b[i];
        const auto halvedInDouble = static_cast<float>(static_cast<double>(sum) * 0.5);
        EXPECT_EQ(bitsOf(mono[i]), bitsOf(halvedInDouble)) << a[i] << " + " << b[i];
    }
}

TEST(BlockKernels, GainPairScaleAndBiasStageMatchTheirSampleFormulas) {
    const std::vector<float> a = noise(13, 1u), b = noise(13, 2u);
    SmoothedGainPair pair(0.0f, 1.0f, 0.01f, 48000.0f);
    SmoothedPair reference(0.0f, 1.0f, 0.01f, 48000.0f);
    pair.setImmediate(1.0f, 0.0f);
    reference.setImmediate(1.0f, 0.0f);
    pair.setTargets(0.0f, 1.0f);
    reference.setTargets(0.0f, 1.0f);
    std::vector<float> out(a.size());
    pair.process(a.data(), a.data() + a.size(), b.data(), out.data());
    for (std::size_t i = 0; i < a.size(); ++i) {
        reference.advance();
        EXPECT_EQ(out[i], reference.getA() * a[i] + reference.getB() * b[i]) << i;
    }
    EXPECT_EQ(pair.getA(), reference.getA());

    for (int count : {0, 1, 15, 16, 17}) {
        const std::vector<float> in = noise(17, 5u);
        std::vector<float> separate(17, -9.0f), inPlace = in;
        scaleBlock(separate.data(), in.data(), 0.75f, count);
        scaleBlock(inPlace.data(), inPlace.data(), 0.75f, count);
        for (int i = 0; i < 17; ++i) {
            const auto k = static_cast<std::size_t>(i);
            EXPECT_EQ(separate[k], i < count ? 0.75f * in[k] : -9.0f) << count << " " << i;
            EXPECT_EQ(inPlace[k], i < count ? 0.75f * in[k] : in[k]) << count << " " << i;
        }
    }
    // scaleAddBlock adds, averageToMono halves the sum; both in groups of 16 and in place alike.
    // monoSumBlock, the reverbs' name for the sum, gives the same bits.
    for (int count : {0, 1, 15, 16, 17, 33}) {
        const std::vector<float> a = noise(33, 7u), b = noise(33, 9u);
        std::vector<float> added = b, addedInPlace = a, sum(33, -9.0f), sumInPlace = a;
        scaleAddBlock(added.data(), a.data(), 0.75f, count);
        scaleAddBlock(addedInPlace.data(), addedInPlace.data(), 0.75f, count);
        averageToMono(sum.data(), a.data(), b.data(), count);
        averageToMono(sumInPlace.data(), sumInPlace.data(), b.data(), count);
        std::vector<float> reverbSum(33, -9.0f);
        monoSumBlock(reverbSum.data(), a.data(), b.data(), count);
        EXPECT_EQ(reverbSum, sum) << count;
        for (int i = 0; i < 33; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const bool inside = i < count;
            EXPECT_EQ(added[k], inside ? b[k] + 0.75f * a[k] : b[k]) << count << " " << i;
            EXPECT_EQ(addedInPlace[k], inside ? a[k] + 0.75f * a[k] : a[k]) << count << " " << i;
            EXPECT_EQ(sum[k], inside ? (a[k] + b[k]) * 0.5f : -9.0f) << count << " " << i;
            EXPECT_EQ(sumInPlace[k], inside ? (a[k] + b[k]) * 0.5f : a[k]) << count << " " << i;
        }
    }

    // A constant level: both followers settle on it, so the output is x + offset - |x| depth.
    BiasStage bias(48000.0f, 0.001f, 0.05f, 0.1f, 0.5f);
    std::vector<float> level(512, -0.4f), shaped(512);
    for (int block = 0; block < 10; ++block) {
        bias.process(level.data(), level.data() + level.size(), shaped.data());
    }
    EXPECT_NEAR(shaped.back(), -0.4f + 0.1f - 0.4f * 0.5f, 1e-5f);
    level[7] = kNaN;
    bias.process(level.data(), level.data() + level.size(), shaped.data());
    EXPECT_TRUE(std::isfinite(bias.envelope()));
}

// Every overlap gives the plain loop's result, an output one to three samples ahead of its input
// included (there the loop carries each rewritten sample on), for a count of none (nothing is
// written), short counts and past 16.
TEST(BlockKernels, ScaleScaleAddAndMonoSumEqualThePlainLoopForEveryOverlap) {
    for (int shift : {-5, -1, 0, 1, 2, 3, 4, 7}) {
        for (int count : {0, 1, 15, 16, 17, 40}) {
            const std::vector<float> start = noise(64, 3u), other = noise(64, 4u);
            std::vector<float> scaled = start, scaledLoop = start, summed = start, summedLoop = start;
            std::vector<float> right = start, rightLoop = start, added = start, addedLoop = start;
            const int from = 8;
            const int to = from + shift;
            scaleBlock(scaled.data() + to, scaled.data() + from, 0.75f, count);
            scaleAddBlock(added.data() + to, added.data() + from, 0.75f, count);
            averageToMono(summed.data() + to, summed.data() + from, other.data(), count);
            averageToMono(right.data() + to, other.data(), right.data() + from, count);
            for (int i = 0; i < count; ++i) {
                const auto f = static_cast<std::size_t>(from + i), t = static_cast<std::size_t>(to + i);
                scaledLoop[t] = 0.75f * scaledLoop[f];
                addedLoop[t] += 0.75f * addedLoop[f];
                summedLoop[t] = (summedLoop[f] + other[static_cast<std::size_t>(i)]) * 0.5f;
                rightLoop[t] = (other[static_cast<std::size_t>(i)] + rightLoop[f]) * 0.5f;
            }
            EXPECT_EQ(scaled, scaledLoop) << "scaleBlock, shift " << shift << ", count " << count;
            EXPECT_EQ(added, addedLoop) << "scaleAddBlock, shift " << shift << ", count " << count;
            EXPECT_EQ(summed, summedLoop) << "averageToMono, shift " << shift << ", count " << count;
            EXPECT_EQ(right, rightLoop) << "averageToMono right, shift " << shift << ", count " << count;
        }
    }
}

TEST(BlockKernels, StateVariableHighPassBlockMatchesItsStepsAndRemovesDc) {
    ChamberlinSvf block(200.0f, 0.7f, 48000.0f), steps(200.0f, 0.7f, 48000.0f);
    block.processHighPass(nullptr, nullptr, nullptr);
    EXPECT_EQ(block.getHighPass(), 0.0f) << "an empty range stores nothing";
    const std::vector<float> in = noise(13, 8u);
    std::vector<float> out(in.size());
    block.processHighPass(in.data(), in.data() + in.size(), out.data());
    for (std::size_t i = 0; i < in.size(); ++i) {
        steps.process(in[i]);
        EXPECT_EQ(out[i], steps.getHighPass()) << i;
    }
    std::vector<float> dc(4800, 1.0f);
    block.processHighPass(dc.data(), dc.data() + dc.size(), dc.data());
    EXPECT_NEAR(dc.back(), 0.0f, 1e-4f);
}

TEST(CurveStage, BlockOperationsAllocateNothing) {
    const auto rows = tanhRows();
    CurveStage<CubicSpline<65, double>> stage(CurveStageSettings(0.5f, 0.001f, 0.01f, 0.0f, 96000.0f, 0.5f, 0.5f),
                                              CubicSpline<65, double>(rows.data(), 1.0, -4.0, 4.0), 4, 32);
    const PiecewiseCubic ends(PiecewiseCubic::kWithEndRows, kMarkedSegments, kQuarterBreakpoints, 1.0f, 1.0f);
    CurveStageRef<const PiecewiseCubic> ref(ends, 128);
    std::vector<float> buffer = noise(128, 4u, 10.0f);
    AllocationCounter allocations;
    stage.process(buffer.data(), buffer.data() + buffer.size(), buffer.data());
    stage.processBiased(buffer.data(), buffer.data() + buffer.size(), buffer.data());
    ref.process(buffer.data(), buffer.data() + buffer.size(), buffer.data());
    EXPECT_EQ(allocations.count(), 0u);
}

} // namespace

namespace {

// Inputs that probe every row choice: a wide noise, the range ends, the breakpoints, just beside
// them, both zeros, the infinities and NaN; 203 of them, so a short vector tail is left over.
std::vector<float> probeInputs(const float* breakpoints, int breakpointCount, float lo, float hi) {
    std::vector<float> v = noise(160, 17u, 4.0f * (hi - lo));
    for (const float x :
         {lo, hi, 0.0f, -0.0f, kNaN, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
          std::nextafter(lo, -10.0f), std::nextafter(hi, 10.0f)}) {
        v.push_back(x);
    }
    for (int k = 0; k < breakpointCount; ++k) {
        v.push_back(breakpoints[k]);
        v.push_back(std::nextafter(breakpoints[k], 10.0f));
    }
    while (v.size() < 203) {
        v.push_back(kNaN);
    }
    return v;
}

float nanAsZero(float x) {
    return x == x ? x : 0.0f;
}

} // namespace

TEST(CurveLanes, PiecewiseCubicBlockFormsGiveTheSampleFormsBits) {
    // Rows of mixed sign and size (ten: eight segments and the two end rows), uneven breakpoints.
    const std::vector<float> c = noise(40, 5u, 3.0f);
    PiecewiseCubic::Row rows[10];
    for (int r = 0; r < 10; ++r) {
        for (int k = 0; k < 4; ++k) {
            rows[r][k] = c[static_cast<std::size_t>(4 * r + k)];
        }
    }
    const float breakpoints[7] = {-1.7f, -0.9f, -0.2f, 0.0f, 0.35f, 1.1f, 2.4f};
    const PiecewiseCubic ends(PiecewiseCubic::kWithEndRows, rows, breakpoints, 1.37f, -2.5f, 3.0f);
    const PiecewiseCubic clamped(rows, breakpoints, 1.37f, -2.5f, 3.0f);
    const std::vector<float> in = probeInputs(breakpoints, 7, -2.5f, 3.0f);
    const int n = static_cast<int>(in.size());
    std::vector<float> out(in.size());
    for (const PiecewiseCubic* curve : {&ends, &clamped}) {
        struct Form {
            const char* name;
            void (PiecewiseCubic::*block)(const float*, float*, int) const;
            float (*sample)(const PiecewiseCubic&, float);
        };
        const Form forms[] = {
            {"calc", &PiecewiseCubic::calcBlock, [](const PiecewiseCubic& p, float x) { return p.calc(x); }},
            {"calc eight a vector", &PiecewiseCubic::calcBlockWide,
             [](const PiecewiseCubic& p, float x) { return p.calc(x); }},
            {"calc NaN as 0", &PiecewiseCubic::calcBlockNaNAsZero,
             [](const PiecewiseCubic& p, float x) { return p.calc(nanAsZero(x)); }},
            {"with ends", &PiecewiseCubic::calcBlockWithEnds,
             [](const PiecewiseCubic& p, float x) { return p.calcWithEnds(x); }},
            {"with ends eight a vector", &PiecewiseCubic::calcBlockWithEndsWide,
             [](const PiecewiseCubic& p, float x) { return p.calcWithEnds(x); }},
            {"with ends NaN as 0", &PiecewiseCubic::calcBlockWithEndsNaNAsZero,
             [](const PiecewiseCubic& p, float x) { return p.calcWithEnds(nanAsZero(x)); }},
            {"precise", &PiecewiseCubic::calcPreciseBlock,
             [](const PiecewiseCubic& p, float x) { return p.calcPrecise(x); }},
            {"precise eight a vector", &PiecewiseCubic::calcPreciseBlockWide,
             [](const PiecewiseCubic& p, float x) { return p.calcPrecise(x); }},
        };
        for (const Form& f : forms) {
            (curve->*f.block)(in.data(), out.data(), n);
            std::vector<float> inPlace = in;
            (curve->*f.block)(inPlace.data(), inPlace.data(), n);
            for (std::size_t i = 0; i < in.size(); ++i) {
                const float expected = f.sample(*curve, in[i]);
                EXPECT_EQ(bitsOf(out[i]), bitsOf(expected))
                    << f.name << (curve == &ends ? " (end rows)" : " (clamped)") << ", input " << in[i];
                EXPECT_EQ(bitsOf(inPlace[i]), bitsOf(expected)) << f.name << " in place, input " << in[i];
            }
        }
    }
}

TEST(CurveLanes, SplineBlockFormAndTheLaneStagesGiveTheSampleFormsBits) {
    const std::vector<float> c = noise(4 * 66, 11u, 2.0f);
    std::vector<CubicSpline<65, float>::Row> rows(66);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t k = 0; k < 4; ++k) {
            rows[r][k] = c[4 * r + k];
        }
    }
    CubicSpline<65, float> spline(rows.data(), 0.8f, -1.3f, 2.1f);
    const float marks[3] = {-1.3f + 3.4f / 64.0f, 0.4f, 2.1f - 3.4f / 64.0f};
    const std::vector<float> in = probeInputs(marks, 3, -1.3f, 2.1f);
    const int n = static_cast<int>(in.size());
    std::vector<float> out(in.size()), flushed(in.size());
    spline.calcBlock(in.data(), out.data(), n);
    spline.calcBlock(in.data(), flushed.data(), n, true);
    for (std::size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(bitsOf(out[i]), bitsOf(spline.calc(in[i]))) << "input " << in[i];
        EXPECT_EQ(bitsOf(flushed[i]), bitsOf(spline.calc(nanAsZero(in[i])))) << "NaN as 0, input " << in[i];
    }

    // The stages' lane forms against their sample forms.
    const CurveStageSettings settings(0.5f, 0.001f, 0.01f, 1.0f, 96000.0f, 0.5f, 0.5f);
    const std::vector<float> rows10 = noise(40, 23u, 1.0f);
    PiecewiseCubic::Row pcRows[10];
    for (int r = 0; r < 10; ++r) {
        for (int k = 0; k < 4; ++k) {
            pcRows[r][k] = rows10[static_cast<std::size_t>(4 * r + k)];
        }
    }
    const float breakpoints[7] = {-0.75f, -0.5f, -0.25f, 0.0f, 0.25f, 0.5f, 0.75f};
    const PiecewiseCubic curve(PiecewiseCubic::kWithEndRows, pcRows, breakpoints, 1.0f, 1.0f);
    CurveStage<PiecewiseCubic> lanes(settings, curve, 1, n), plain(settings, curve, 1, n), ends(settings, curve, 1, n);
    CurveStage<CubicSpline<65, float>> splineLanes(settings, spline, 1, n), splinePlain(settings, spline, 1, n);
    // The named block form with the bias shift, run in place as the amps run it.
    CurveStage<CubicSpline<65, float>> splineShifted(settings, spline, 1, n);
    // A signal (NaN kept, no infinity that would hold the bias at NaN) that moves the bias.
    std::vector<float> signal = noise(n, 29u, 6.0f);
    signal[7] = kNaN;
    std::vector<float> expected(in.size());
    for (int pass = 0; pass < 2; ++pass) {
        lanes.processBiasedLanes(signal.data(), signal.data() + n, out.data());
        plain.processBiased(signal.data(), signal.data() + n, expected.data());
        EXPECT_EQ(bitsOf(out), bitsOf(expected)) << "PiecewiseCubic biased, pass " << pass;
        lanes.processLanes(signal.data(), signal.data() + n, out.data());
        plain.process(signal.data(), signal.data() + n, expected.data());
        EXPECT_EQ(bitsOf(out), bitsOf(expected)) << "PiecewiseCubic, pass " << pass;
        ends.processWithEnds(signal.data(), signal.data() + n, out.data());
        EXPECT_EQ(bitsOf(out), bitsOf(expected)) << "PiecewiseCubic through processBlockWithEnds, pass " << pass;
        splineLanes.processBiasedLanes(signal.data(), signal.data() + n, out.data());
        splinePlain.processBiased(signal.data(), signal.data() + n, expected.data());
        EXPECT_EQ(bitsOf(out), bitsOf(expected)) << "spline biased, pass " << pass;
        std::vector<float> shifted = signal;
        splineShifted.processWithBiasShift(shifted.data(), shifted.data() + n, shifted.data());
        EXPECT_EQ(bitsOf(shifted), bitsOf(expected)) << "spline with bias shift in place, pass " << pass;
        splineLanes.processLanes(signal.data(), signal.data() + n, out.data());
        splinePlain.process(signal.data(), signal.data() + n, expected.data());
        EXPECT_EQ(bitsOf(out), bitsOf(expected)) << "spline, pass " << pass;
    }
    EXPECT_NE(lanes.settings().bias, 0.0f);
    EXPECT_EQ(lanes.settings().bias, plain.settings().bias);
    EXPECT_EQ(splineShifted.settings().bias, splinePlain.settings().bias);
}

namespace {

TEST(CurveLanes, DoubleSplinePairFormsGiveTheSampleFormsBits) {
    const std::vector<float> c = noise(4 * 34, 37u, 2.0f);
    std::vector<CubicSpline<33, double>::Row> rows(34);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t k = 0; k < 4; ++k) {
            rows[r][k] = static_cast<double>(c[4 * r + k]);
        }
    }
    CubicSpline<33, double> spline(rows.data(), 0.8, -1.3, 2.1);
    // The range ends, the segment bounds about them, NaN and infinities, and an odd count (the
    // last one takes the scalar tail).
    const float marks[3] = {-1.3f + 3.4f / 32.0f, 0.4f, 2.1f - 3.4f / 32.0f};
    const std::vector<float> probes = probeInputs(marks, 3, -1.3f, 2.1f);
    std::vector<double> in(probes.begin(), probes.end());
    in.push_back(2.1);
    in.push_back(-1.3);
    in.push_back(std::nextafter(2.1, 0.0));
    if (in.size() % 2 == 0) {
        in.push_back(0.0);
    }
    const int n = static_cast<int>(in.size());
    std::vector<float> out(in.size());
    spline.calcBlockToFloat(in.data(), out.data(), n);
    for (std::size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(bitsOf(out[i]), bitsOf(static_cast<float>(spline.calc(in[i])))) << "input " << in[i];
    }

    const CurveStageSettings settings(0.5f, 0.001f, 0.01f, 1.0f, 96000.0f, 0.5f, 0.5f);
    CurveStage<CubicSpline<33, double>> pairs(settings, spline, 1, n), plain(settings, spline, 1, n);
    std::vector<float> signal = noise(n, 41u, 6.0f);
    signal[5] = kNaN;
    std::vector<float> expected(signal.size());
    for (int pass = 0; pass < 2; ++pass) {
        pairs.processBiasedPairs(signal.data(), signal.data() + n, out.data());
        plain.processBiased(signal.data(), signal.data() + n, expected.data());
        EXPECT_EQ(bitsOf(out), bitsOf(expected)) << "pass " << pass;
    }
    EXPECT_NE(pairs.settings().bias, 0.0f);
    EXPECT_EQ(pairs.settings().bias, plain.settings().bias);
}

} // namespace
