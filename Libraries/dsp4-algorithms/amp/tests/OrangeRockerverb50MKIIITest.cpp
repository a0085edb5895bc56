#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "DspMeasure.h"
#include "StatedThrow.h"

#include "StereoAmpChecks.h"

#include "amp/OrangeRockerverb50MKIII/OrangeRockerverb50MKIII.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-utility/Exception.h"
#include "amp/common/StageHelpers.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "tables/OrangeRockerverb50MKIIITables.h"
#include "tables/fitted/OrangeRockerverb50MKIIICurves.h"

namespace {

using namespace stereoamp;

constexpr float kOversampledRate = 4.0f * kRate;
constexpr int kOversampledBlock = 4 * kBlock;

// The amp as the checks build it: (block size, rate, level); it takes no level.
struct Orange : OrangeRockerverb50MKIII {
    Orange(int blockSize, float sampleRate, float) : OrangeRockerverb50MKIII(blockSize, sampleRate) {}
};
using Unit = MonoUnit<Orange>;

// The magnitude in dB of a designed third-order filter at f.
double responseDb(const OrangeRockerverb50MKIIIThirdOrder& filter, double f) {
    const std::complex<double> z1 = std::polar(1.0, -2.0 * M_PI * f / static_cast<double>(filter.rate()));
    const double* b = filter.numerator();
    const double* a = filter.denominator();
    const std::complex<double> n = b[0] + z1 * (b[1] + z1 * (b[2] + z1 * b[3]));
    const std::complex<double> d = a[0] + z1 * (a[1] + z1 * (a[2] + z1 * a[3]));
    return 20.0 * std::log10(std::abs(n / d));
}

// The magnitude in dB of an analogue prototype {B1, B2, B3, A0, A1, A2, A3} at f.
double analogueDb(const double* k, double f) {
    const std::complex<double> s(0.0, 2.0 * M_PI * f);
    const std::complex<double> n = s * (k[0] + s * (k[1] + s * k[2]));
    const std::complex<double> d = k[3] + s * (k[4] + s * (k[5] + s * k[6]));
    return 20.0 * std::log10(std::abs(n / d));
}

using dspmeasure::rms;

TEST(OrangeRockerverb50MKIIIFilters, GainAndCouplingNetworksHaveTheirLevels) {
    OrangeRockerverb50MKIIIGainFilter1 g1(kOversampledBlock, kOversampledRate), g1Low(g1), g1High(g1);
    OrangeRockerverb50MKIIIGainFilter2 g2(kOversampledBlock, kOversampledRate), g2Low(g2), g2High(g2);
    g1Low.setPosition(0.0f, true);
    g1High.setPosition(1.0f, true);
    g2Low.setPosition(0.0f, true);
    g2High.setPosition(1.0f, true);
    const OrangeRockerverb50MKIIICouplingFilter coupling(kOversampledBlock, kOversampledRate);
    struct Case {
        const char* name;
        const OrangeRockerverb50MKIIIThirdOrder* filter;
        double f, db, tolerance;
    };
    const Case cases[] = {
        {"gain 1 at 0.5, its peak", &g1.filter(), 1000.0, -15.5, 1.0},
        {"gain 1 at 0.5, 20 Hz", &g1.filter(), 20.0, -38.0, 1.0},
        {"gain 1 at 0.5, 20 kHz", &g1.filter(), 20000.0, -32.0, 1.0},
        {"gain 1 near 1", &g1High.filter(), 1000.0, -10.0, 1.0},
        {"gain 2 at 0.5, its peak", &g2.filter(), 1000.0, -11.0, 1.0},
        {"gain 2 at 0.5, 20 Hz", &g2.filter(), 20.0, -27.0, 1.0},
        {"gain 2 at 0.5, 20 kHz", &g2.filter(), 20000.0, -22.0, 1.0},
        {"gain 2 near 1", &g2High.filter(), 1000.0, -5.0, 1.0},
        {"coupling, flat", &coupling.filter(), 1000.0, -10.0, 0.7},
        {"coupling, 20 Hz", &coupling.filter(), 20.0, -18.4, 0.3},
        {"coupling, 20 kHz", &coupling.filter(), 20000.0, -13.4, 0.5},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(responseDb(*c.filter, c.f), c.db, c.tolerance) << c.name;
    }
    // At the lowest position both networks are far below -65 dB.
    EXPECT_LT(responseDb(g1Low.filter(), 1000.0), -65.0);
    EXPECT_LT(responseDb(g2Low.filter(), 1000.0), -65.0);
}

TEST(OrangeRockerverb50MKIIIFilters, ToneStackMeetsItsCoefficientsAndScoop) {
    // The network meets every target coefficient to half a unit of its sixth significant digit.
    struct Case {
        double position;
        double k[7];
    };
    const Case cases[] = {
        {0.5, {3.51892e8, 143378, 26.7406, 1.08149e12, 7.14906e9, 6.14223e6, 577.558}},
        {1.0, {1.34743e9, 8.75672e5, 203.844, 1.59055e12, 1.33591e10, 1.42074e7, 947.213}},
    };
    for (const Case& c : cases) {
        double k[7];
        OrangeRockerverb50MKIIITonestack::analogue(c.position, c.position, c.position, c.position, k);
        for (int i = 0; i < 7; ++i) {
            const double halfDigit = 0.5 * std::pow(10.0, std::floor(std::log10(c.k[i])) - 5.0);
            EXPECT_NEAR(k[i], c.k[i], halfDigit) << "position " << c.position << " coefficient " << i;
        }
    }
    double k[7];
    OrangeRockerverb50MKIIITonestack::analogue(0.5, 0.5, 0.5, 0.5, k);
    // The scoop and its sides, to the tenth of a dB; the mid pot fills it.
    EXPECT_NEAR(analogueDb(k, 400.0), -31.6, 0.05);
    EXPECT_NEAR(analogueDb(k, 100.0), -26.2, 0.05);
    EXPECT_NEAR(analogueDb(k, 8000.0), -26.8, 0.05);
    EXPECT_LT(analogueDb(k, 400.0), analogueDb(k, 100.0) - 4.0);
    // Each pot moves its band from the centre setting: dB at the band's frequency against the centre.
    struct Move {
        const char* pot;
        double t, m, b, hz, atLeastDb;
    };
    for (const Move& c :
         {Move{"mid up", 0.5, 0.999999, 0.5, 400.0, 1.5}, Move{"mid down", 0.5, 0.00001, 0.5, 400.0, -1.5},
          Move{"treble up", 0.999999, 0.5, 0.5, 8000.0, 4.0}, Move{"treble down", 0.00001, 0.5, 0.5, 8000.0, -6.0},
          Move{"bass down", 0.5, 0.5, 0.00001, 100.0, -7.0}}) {
        double moved[7];
        OrangeRockerverb50MKIIITonestack::analogue(c.t, c.m, c.b, 0.5, moved);
        const double change = analogueDb(moved, c.hz) - analogueDb(k, c.hz);
        if (c.atLeastDb > 0.0) {
            EXPECT_GT(change, c.atLeastDb) << c.pot;
        } else {
            EXPECT_LT(change, c.atLeastDb) << c.pot;
        }
    }
    // The built stack at the centre is the same network after the transform (no prewarping, so the
    // top of the band sits slightly lower).
    const OrangeRockerverb50MKIIITonestack stack(kOversampledBlock, kOversampledRate);
    EXPECT_NEAR(responseDb(stack.filter(), 400.0), analogueDb(k, 400.0), 0.01);
    EXPECT_NEAR(responseDb(stack.filter(), 8000.0), analogueDb(k, 8000.0), 0.1);
    // Volume scales every numerator term: the volume pot near 0 mutes the stack.
    OrangeRockerverb50MKIIITonestack quiet(kOversampledBlock, kOversampledRate);
    quiet.setVolume(0.0f, true);
    EXPECT_LT(responseDb(quiet.filter(), 1000.0), -100.0);
}

TEST(OrangeRockerverb50MKIIIFilters, PositionsAreHeldAwayFromTheEnds) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float p, gain1, gain2;
    };
    for (const Case& c :
         {Case{1.0f, 0.999999f, 0.99999f}, Case{0.99999f, 0.999999f, 0.99999f}, Case{0.0f, 0.00001f, 0.00001f},
          Case{-3.0f, 0.00001f, 0.00001f}, Case{nan, 0.00001f, 0.00001f}, Case{0.25f, 0.25f, 0.25f}}) {
        OrangeRockerverb50MKIIIGainFilter1 g1(kOversampledBlock, kOversampledRate);
        OrangeRockerverb50MKIIIGainFilter2 g2(kOversampledBlock, kOversampledRate);
        OrangeRockerverb50MKIIITonestack stack(kOversampledBlock, kOversampledRate);
        g1.setPosition(c.p, true);
        g2.setPosition(c.p, true);
        stack.setBass(c.p, true);
        EXPECT_FLOAT_EQ(g1.position(), c.gain1) << c.p;
        EXPECT_FLOAT_EQ(g2.position(), c.gain2) << c.p;
        EXPECT_FLOAT_EQ(stack.position(OrangeRockerverb50MKIIITonestack::kBass), c.gain1) << c.p;
    }
}

TEST(OrangeRockerverb50MKIIIFilters, ImmediateClearsTheHistoryAndOtherwiseGlides) {
    OrangeRockerverb50MKIIIGainFilter1 jump(kOversampledBlock, kOversampledRate), glide(jump);
    std::vector<float> block = noise(kOversampledBlock, 7u);
    jump.process(block.data());
    block = noise(kOversampledBlock, 7u);
    glide.process(block.data());

    // The first sample after the jump is b0 / a0 times the input alone.
    jump.setPosition(0.8f, true);
    std::vector<float> impulse(kOversampledBlock, 0.0f);
    impulse[0] = 1.0f;
    jump.process(impulse.data());
    const double* b = jump.filter().numerator();
    const double* a = jump.filter().denominator();
    EXPECT_NEAR(impulse[0], b[0] / a[0], 1e-7);

    // The glide covers 1 - 1/e of the step in the smoother's 3.2 ms.
    glide.setPosition(0.8f, false);
    const int samples = static_cast<int>(std::lround(0.0032 * kOversampledRate));
    std::vector<float> scratch(kOversampledBlock, 0.0f);
    int done = 0;
    while (done + kOversampledBlock <= samples) {
        glide.process(scratch.data());
        done += kOversampledBlock;
    }
    const float moved = (glide.position() - 0.5f) / 0.3f;
    const float expected = 1.0f - std::exp(-static_cast<float>(done) / (0.0032f * kOversampledRate));
    EXPECT_NEAR(moved, expected, 0.01f);
    for (int i = 0; i < 40; ++i) {
        glide.process(scratch.data());
    }
    EXPECT_NEAR(glide.position(), 0.8f, 1e-4f);
}

TEST(OrangeRockerverb50MKIIICurves, TablesHaveTheirTellingValues) {
    auto spline65 = [](const tables::FittedSpline<65>& c) {
        return CubicSpline<65, float>(c.rows, c.scale, c.lo, c.hi);
    };
    auto spline64 = [](const tables::FittedSpline<64>& c) {
        return CubicSpline<64, float>(c.rows, c.scale, c.lo, c.hi);
    };
    struct Case {
        const char* name;
        std::function<float(float)> curve;
        float zero, slope, x, atX, lo, hi, atLo, atHi, tolerance;
    };
    auto of65 = [&](const tables::FittedSpline<65>& c) {
        return [s = spline65(c)](float x) mutable { return s.calc(x); };
    };
    auto of64 = [&](const tables::FittedSpline<64>& c) {
        return [s = spline64(c)](float x) mutable { return s.calc(x); };
    };
    // value at 0, slope at 0, a telling point (the preamp triodes' highest value), the range's ends.
    const Case cases[] = {
        {"preamp 1", of65(tables::kOrangeRockerverbPreampCurve1), 0.0f, -61.45f, -2.25f, 86.56f, -8, 8, 70.19f, -155.0f,
         0.05f},
        {"preamp 2", of65(tables::kOrangeRockerverbPreampCurve2), 0.0f, -63.73f, -2.0f, 89.42f, -8, 8, 62.40f, -206.0f,
         0.05f},
        {"preamp 3", of65(tables::kOrangeRockerverbPreampCurve3), 0.0f, -59.97f, -2.5f, 92.28f, -8, 8, 62.73f, -212.1f,
         0.05f},
        {"preamp 4", of65(tables::kOrangeRockerverbPreampCurve4), 0.0f, -13.88f, -6.64f, 48.79f, -8.5f, 8.5f, 48.26f,
         -84.06f, 0.05f},
        {"driver 1", of64(tables::kOrangeRockerverbDriverCurve1), -0.0606f, -15.47f, -13.076f, 47.85f, -13.076f,
         10.085f, 47.85f, -60.25f, 0.02f},
        {"driver 2", of64(tables::kOrangeRockerverbDriverCurve2), -0.0776f, 14.63f, 10.085f, 48.79f, -13.076f, 10.085f,
         -45.03f, 48.79f, 0.02f},
        {"power 1", of64(tables::kOrangeRockerverbPowerCurve1), -6.214f, -0.694f, -50, -0.0043f, -50, 50, -0.0043f,
         -63.35f, 0.01f},
        {"power 2", of64(tables::kOrangeRockerverbPowerCurve2), 6.145f, 0.704f, 50, 63.74f, -50, 50, 0.0043f, 63.74f,
         0.01f},
    };
    for (const Case& c : cases) {
        // Values within a small fraction of the curve's span, slopes within 2 %.
        const float span = std::fabs(c.atHi - c.atLo);
        EXPECT_NEAR(c.curve(0.0f), c.zero, c.tolerance * span * 0.02f + 0.01f) << c.name;
        const float slope = (c.curve(0.001f) - c.curve(-0.001f)) / 0.002f;
        EXPECT_NEAR(slope, c.slope, 0.02f * std::fabs(c.slope)) << c.name;
        EXPECT_NEAR(c.curve(c.x), c.atX, c.tolerance) << c.name;
        EXPECT_NEAR(c.curve(c.lo), c.atLo, c.tolerance) << c.name;
        EXPECT_NEAR(c.curve(c.hi), c.atHi, c.tolerance) << c.name;
    }
    // The preamp triodes turn over at their highest value.
    auto first = of65(tables::kOrangeRockerverbPreampCurve1);
    EXPECT_LT(first(-2.0f), first(-2.25f));
    EXPECT_LT(first(-2.5f), first(-2.25f));
}

// A preamp stage picks its row as its range says: the segment 64 (x - xmin) / (xmax - xmin) truncated,
// row 63 at xmax itself, row 65 (the straight line above) past xmax and row 64 (the line below) under
// xmin. The first three stages span [-8, 8], the fourth [-8.5, 8.5]; each row's cubic takes x itself,
// times the output scale 1.
TEST(OrangeRockerverb50MKIIICurves, PreampStagesPickTheirRowsAsTheirRangesSay) {
    const struct {
        const char* name;
        const tables::FittedSpline<65>& table;
        float half;
    } stages[] = {{"stage A", tables::kOrangeRockerverbPreampCurve1, 8.0f},
                  {"stage B", tables::kOrangeRockerverbPreampCurve2, 8.0f},
                  {"stage C", tables::kOrangeRockerverbPreampCurve3, 8.0f},
                  {"stage D", tables::kOrangeRockerverbPreampCurve4, 8.5f}};
    const float inf = std::numeric_limits<float>::infinity();
    for (const auto& stage : stages) {
        SCOPED_TRACE(stage.name);
        const tables::FittedSpline<65>& t = stage.table;
        EXPECT_EQ(t.lo, -stage.half);
        EXPECT_EQ(t.hi, stage.half);
        EXPECT_EQ(t.scale, 1.0f);
        CubicSpline<65, float> curve(t.rows, t.scale, t.lo, t.hi);
        EXPECT_EQ(curve.rowFor(t.hi), 63) << "xmax";
        EXPECT_EQ(curve.rowFor(std::nextafter(t.hi, inf)), 65) << "above xmax";
        EXPECT_EQ(curve.rowFor(std::nextafter(t.lo, -inf)), 64) << "below xmin";
        EXPECT_EQ(curve.rowFor(t.lo), 0) << "xmin";
        const float width = t.hi - t.lo;
        for (const int row : {0, 17, 32, 63}) {
            const float x = t.lo + width * (static_cast<float>(row) + 0.5f) / 64.0f;
            EXPECT_EQ(curve.rowFor(x), row) << x;
            const float* c = t.rows[row];
            EXPECT_EQ(curve.calc(x), (x * x * x * c[0] + x * x * c[1] + c[3] + x * c[2]) * t.scale) << x;
        }
    }
}

// The level ahead of the tone stack follows the block's smoothed mid m as 0.9038 + 0.1842 m: 0.9038
// (-0.88 dB) at 0 and 1.088 (+0.73 dB) at 1.
TEST(OrangeRockerverb50MKIIIPreamp, TheMidLevelIsItsLaw) {
    const struct {
        float mid;
        double level, half, dB;
    } rows[] = {{0.0f, 0.9038, 5e-5, -0.88}, {0.5f, 0.9959, 5e-5, -0.036}, {1.0f, 1.088, 5e-4, 0.73}};
    for (const auto& r : rows) {
        const float level = OrangeRockerverb50MKIIIPreamp::midLevel(r.mid);
        EXPECT_NEAR(level, r.level, r.half) << r.mid;
        EXPECT_NEAR(20.0 * std::log10(level), r.dB, 5e-3) << r.mid;
    }
    EXPECT_NEAR(OrangeRockerverb50MKIIIPreamp::midLevel(1.0f) - OrangeRockerverb50MKIIIPreamp::midLevel(0.0f), 0.1842,
                5e-5)
        << "the slope";
}

// The gain smoother (0.2 s at the block rate, after the "t20r" taper) and the mid smoother (its
// default cutoff at four times the rate, the knob itself) each take one step a block, whatever the
// block size; the bright shelf follows the block's gain value as -2.5 g dB. Both start at the
// centre knob without gliding.
TEST(OrangeRockerverb50MKIIIPreamp, TheGainAndMidSmoothersStepOnceABlock) {
    for (const int blockSize : {kBlock, 16}) {
        OrangeRockerverb50MKIIIPreamp preamp(blockSize, kRate);
        const StandardTaper law("t20r");
        SmoothedValue gain(law.calc(0.5f), TimeConstantSec{0.2f}, kRate / static_cast<float>(blockSize));
        SmoothedValue mid(0.5f, SmoothedValue::kDefaultCutoffHz, kOversampledRate);
        EXPECT_EQ(preamp.gainValue(), law.calc(0.5f));
        EXPECT_EQ(preamp.midValue(), 0.5f);
        preamp.setGain(1.0f, false);
        gain.setTarget(law.calc(1.0f));
        preamp.setMid(0.0f, false);
        mid.setTarget(0.0f);
        std::vector<float> out(static_cast<std::size_t>(blockSize));
        for (int b = 0; b < 400; ++b) {
            if (b == 250) {
                preamp.setGain(0.2f, false);
                gain.setTarget(law.calc(0.2f));
                preamp.setMid(0.7f, false);
                mid.setTarget(0.7f);
            }
            std::vector<float> in = noiseBlock(b, blockSize);
            preamp.process(in.data(), in.data() + blockSize, out.data());
            const float g = gain.process();
            ASSERT_EQ(preamp.gainValue(), g) << blockSize << " block " << b;
            ASSERT_EQ(preamp.midValue(), mid.process()) << blockSize << " block " << b;
            BqHighShelf shelf(0.0f, 500.0f, 2.0f, kRate);
            shelf.setGain(-2.5f * g);
            ASSERT_EQ(preamp.brightShelf().getGain(), shelf.getGain()) << blockSize << " block " << b;
        }
        EXPECT_GT(std::fabs(preamp.midValue() - 0.7f), 0.05f) << blockSize << ": the mid is still on its way";
    }
}

TEST(OrangeRockerverb50MKIIIPowerAmp, IdleHalvesCancelAndTheBiasFollowsABurst) {
    auto spline = [](const tables::FittedSpline<64>& c) { return CubicSpline<64, float>(c.rows, c.scale, c.lo, c.hi); };
    auto d1 = spline(tables::kOrangeRockerverbDriverCurve1), d2 = spline(tables::kOrangeRockerverbDriverCurve2);
    auto p1 = spline(tables::kOrangeRockerverbPowerCurve1), p2 = spline(tables::kOrangeRockerverbPowerCurve2);
    const float trim = 0.96605086f; // 10^-0.015
    EXPECT_NEAR(p1.calc(d1.calc(0.0f) * trim) + p2.calc(d2.calc(0.0f) * trim) + 0.08089113f, 0.0f, 2e-6f);

    OrangeRockerverb50MKIIIPowerAmp amp(kBlock, kRate);
    std::vector<float> block(kBlock, 0.0f);
    amp.process(block.data());
    EXPECT_LT(peakOf(block), 1e-5f) << "silence stays silent";
    EXPECT_FLOAT_EQ(amp.bias1(), 0.0f);

    // A loud burst drives the power tubes far above their threshold: the bias rises within a few
    // milliseconds and has fallen back to a small part after a hundred.
    float peakBias = 0.0f;
    for (int b = 0; b < 10; ++b) { // 14.5 ms
        block = noise(kBlock, 30u + static_cast<unsigned>(b));
        for (float& x : block) {
            x *= 4.0f;
        }
        amp.process(block.data());
        peakBias = std::max(peakBias, std::max(std::fabs(amp.bias1()), std::fabs(amp.bias2())));
    }
    EXPECT_GT(peakBias, 1.0f);
    for (int b = 0; b < 70; ++b) { // 100 ms
        block.assign(kBlock, 0.0f);
        amp.process(block.data());
    }
    EXPECT_LT(std::max(std::fabs(amp.bias1()), std::fabs(amp.bias2())), 0.05f * peakBias);
}

// One block: the preamp, the power amp in place, x 0.014845938 (-36.57 dB) and the sign turned;
// bit for bit against the two stages run by hand.
// The preamp's fixed levels: 0.9761, 0.8863 and 0.8996 after the first three triodes and 0.3655948
// at its output, each to its digits and to its decibels.
TEST(OrangeRockerverb50MKIIIPreamp, TheStageAndOutputScales) {
    const struct {
        float scale;
        double printed, half, dB, dBHalf;
    } rows[] = {{OrangeRockerverb50MKIIIPreamp::kStage1Scale, 0.9761, 5e-5, -0.21, 5e-3},
                {OrangeRockerverb50MKIIIPreamp::kStage2Scale, 0.8863, 5e-5, -1.05, 5e-3},
                {OrangeRockerverb50MKIIIPreamp::kStage3Scale, 0.8996, 5e-5, -0.92, 5e-3},
                {OrangeRockerverb50MKIIIPreamp::kOutputScale, 0.3655948, 5e-8, -8.74, 5e-3}};
    for (const auto& r : rows) {
        EXPECT_NEAR(r.scale, r.printed, r.half) << r.printed;
        EXPECT_NEAR(20.0 * std::log10(r.scale), r.dB, r.dBHalf) << r.printed;
    }
}

TEST(OrangeRockerverb50MKIII, TheBlockIsPreampPowerAmpOutputScaleAndInversion) {
    OrangeRockerverb50MKIII amp(kBlock, kRate);
    OrangeRockerverb50MKIIIPreamp preamp(kBlock, kRate);
    OrangeRockerverb50MKIIIPowerAmp powerAmp(kBlock, kRate);
    const float knobs[] = {0.7f, 0.3f, 0.6f, 0.4f, 0.8f};
    amp.setGain(knobs[0], true);
    amp.setBass(knobs[1], true);
    amp.setMid(knobs[2], true);
    amp.setTreble(knobs[3], true);
    amp.setVolume(knobs[4], true);
    preamp.setGain(knobs[0], true);
    preamp.setBass(knobs[1], true);
    preamp.setMid(knobs[2], true);
    preamp.setTreble(knobs[3], true);
    preamp.setVolume(knobs[4], true);
    std::vector<float> out(kBlock), expected(kBlock);
    for (int b = 0; b < 100; ++b) {
        if (b == 40) {
            amp.setGain(0.2f, false);
            preamp.setGain(0.2f, false);
        }
        std::vector<float> in = noiseBlock(b);
        for (float& x : in) {
            x *= 2.0f;
        }
        std::vector<float> copy = in;
        amp.process(in.data(), in.data() + kBlock, out.data());
        preamp.process(copy.data(), copy.data() + kBlock, expected.data());
        powerAmp.process(expected.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(out[i], -(expected[i] * 0.014845938f)) << "block " << b << " sample " << i;
        }
    }
}

// The preamp's block from its own steps, bit for bit. On the input range in place: the +3 dB 60 Hz
// shelf (Q 0.707), the three first-stage sections and the gain bell retuned from one step of the
// gain smoother (0.2 s at the block rate, through "t20r") to 4g + 2 dB at 175 - 170g Hz. Then each
// sample four times and the anti-imaging cascade; triode 1, x 0.9761, gain network 1, triode 2,
// x 0.8863, gain network 2, triode 3, x 0.8996, the coupling network, triode 4, x (0.9038 + 0.1842 m)
// with m one step of the mid smoother and the tone stack; the anti-aliasing cascade and every fourth
// sample; the +3 dB 40 Hz shelf (Q 0.25), the bright shelf at -2.5g dB and x 0.3655948 into out. Over
// a first setting and over the gain and the mid gliding to another.
// The preamp's 4x section sits inside an oversampler of factor 4 over the preamp's block (its
// order-10 filter pair is held bit for bit by the block below), at every block size.
TEST(OrangeRockerverb50MKIIIPreamp, OversamplesThroughAFourTimesSampler) {
    static_assert(std::is_same_v<decltype(std::declval<const OrangeRockerverb50MKIIIPreamp&>().oversampler()),
                                 const UpDownSampler&>);
    for (const int n : {8, kBlock, 512}) {
        const OrangeRockerverb50MKIIIPreamp preamp(n, kRate);
        EXPECT_EQ(preamp.oversampler().getFactor(), 4) << n;
        EXPECT_EQ(preamp.oversampler().getBlockSize(), n) << n;
        EXPECT_EQ(preamp.oversampler().getUpsampledSize(), 4 * n) << n;
    }
}

TEST(OrangeRockerverb50MKIIIPreamp, TheBlockIsItsStepsInOrder) {
    constexpr int n = kBlock, m = kOversampledBlock;
    OrangeRockerverb50MKIIIPreamp preamp(n, kRate);

    SVLowShelf inputShelf(3.0f, 60.0f, 0.707f, kRate), outputShelf(3.0f, 40.0f, 0.25f, kRate);
    // a1, a2, b2, b1, b0 of each section.
    const float sections[3][BiQuad::kNumCoefficients] = {
        {-0.0784103349f, 2.17399991e-12f, 0.00825434923f, -0.863703251f, -0.0f},
        {-1.66135848f, 0.674808025f, 0.655517101f, -1.64039826f, 1.0f},
        {-1.99581158f, 0.995817065f, 0.996797204f, -1.99679255f, 1.0f}};
    BiQuad firstStage[3];
    for (int s = 0; s < 3; ++s) {
        firstStage[s].setCoefficients(sections[s]);
    }
    SVBell bell(0.0f, 175.0f, 0.6f, kRate);
    BqHighShelf bright(0.0f, 500.0f, 2.0f, kRate);
    UpDownSampler::UpSampleFilter410 antiImaging, antiAliasing;
    const auto spline = [](const tables::FittedSpline<65>& c) {
        return CubicSpline<65, float>(c.rows, c.scale, c.lo, c.hi);
    };
    CubicSpline<65, float> triodes[4] = {spline(tables::kOrangeRockerverbPreampCurve1),
                                         spline(tables::kOrangeRockerverbPreampCurve2),
                                         spline(tables::kOrangeRockerverbPreampCurve3),
                                         spline(tables::kOrangeRockerverbPreampCurve4)};
    OrangeRockerverb50MKIIIGainFilter1 gain1(m, kOversampledRate);
    OrangeRockerverb50MKIIIGainFilter2 gain2(m, kOversampledRate);
    OrangeRockerverb50MKIIICouplingFilter coupling(m, kOversampledRate);
    OrangeRockerverb50MKIIITonestack tone(m, kOversampledRate);
    TaperPiecewiseLinear taperA = ampstage::taperOf(tables::kOrangeRockerverbGainTaperA);
    TaperPiecewiseLinear taperB = ampstage::taperOf(tables::kOrangeRockerverbGainTaperB);
    TaperPiecewiseLinear trebleTaper = ampstage::taperOf(tables::kOrangeRockerverbTrebleTaper);
    TaperPiecewiseLinear midTaper = ampstage::taperOf(tables::kOrangeRockerverbMidTaper);
    TaperPiecewiseLinear bassTaper = ampstage::taperOf(tables::kOrangeRockerverbBassTaper);
    TaperPiecewiseLinear volumeTaper = ampstage::taperOf(tables::kOrangeRockerverbVolumeTaper);
    const StandardTaper law("t20r");
    SmoothedValue gain(0.0f, TimeConstantSec{0.2f}, kRate / static_cast<float>(n));
    SmoothedValue mid(0.5f, SmoothedValue::kDefaultCutoffHz, kOversampledRate);

    const auto turn = [&](float g, float t, float md, float b, float v, bool immediate) {
        preamp.setGain(g, immediate);
        preamp.setTreble(t, immediate);
        preamp.setMid(md, immediate);
        preamp.setBass(b, immediate);
        preamp.setVolume(v, immediate);
        gain1.setPosition(taperB.calc(g), immediate);
        gain2.setPosition(taperA.calc(g), immediate);
        gain.setTarget(law.calc(g), immediate);
        tone.setTreble(trebleTaper.calc(t), immediate);
        mid.setTarget(md, immediate);
        tone.setMid(midTaper.calc(md), immediate);
        tone.setBass(bassTaper.calc(b), immediate);
        tone.setVolume(volumeTaper.calc(v), immediate);
    };
    const auto times = [](std::vector<float>& x, float k) {
        for (float& v : x) {
            v *= k;
        }
    };
    turn(0.7f, 0.4f, 0.6f, 0.3f, 0.8f, true);
    std::vector<float> out(n), w(m), base(n);
    for (int b = 0; b < 120; ++b) {
        if (b == 40) {
            turn(0.2f, 0.4f, 0.1f, 0.3f, 0.8f, false);
        }
        std::vector<float> in = noiseBlock(b);
        times(in, 2.0f);
        std::vector<float> x = in;
        preamp.process(in.data(), in.data() + n, out.data());

        inputShelf.process(x.data(), x.data() + n, x.data());
        for (BiQuad& section : firstStage) {
            section.process(x.data(), x.data() + n, x.data());
        }
        const float g = gain.process();
        bell.setGainDB(4.0f * g + 2.0f);
        bell.setFreq(175.0f - 170.0f * g);
        bell.process(x.data(), x.data() + n, x.data());
        ASSERT_EQ(in, x) << "the input range as its first steps leave it, block " << b;
        for (int i = 0; i < m; ++i) {
            w[static_cast<std::size_t>(i)] = x[static_cast<std::size_t>(i / 4)];
        }
        antiImaging.process(w.data(), w.data() + m, w.data());
        const auto triode = [&](CubicSpline<65, float>& curve) {
            for (float& v : w) {
                v = curve.calc(v);
            }
        };
        triode(triodes[0]);
        times(w, 0.9761f);
        gain1.process(w.data(), m);
        triode(triodes[1]);
        times(w, 0.8863f);
        gain2.process(w.data(), m);
        triode(triodes[2]);
        times(w, 0.8996f);
        coupling.process(w.data(), m);
        triode(triodes[3]);
        times(w, 0.9038f + 0.1842f * mid.process());
        tone.process(w.data(), m);
        antiAliasing.process(w.data(), w.data() + m, w.data());
        for (int i = 0; i < n; ++i) {
            base[static_cast<std::size_t>(i)] = w[static_cast<std::size_t>(4 * i)];
        }
        outputShelf.process(base.data(), base.data() + n, base.data());
        bright.setGain(-2.5f * g);
        bright.process(base.data(), base.data() + n, base.data());
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(out[static_cast<std::size_t>(i)], base[static_cast<std::size_t>(i)] * 0.3655948f)
                << "block " << b << " sample " << i;
        }
    }
    EXPECT_GT(rms(out, 0), 1e-3) << "the block carries the signal";
}

TEST(OrangeRockerverb50MKIII, BuildsOnlyAt44100) {
    for (float rate : {48000.0f, 32000.0f, std::numeric_limits<float>::quiet_NaN()}) {
        try {
            OrangeRockerverb50MKIII amp(kBlock, rate);
            ADD_FAILURE() << "built at " << rate;
        } catch (const vlx::Exception& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Libraries/dsp4-algorithms/amp/OrangeRockerverb50MKIII/OrangeRockerverb50MKIII: 18: "
                      "Unsupported sample rate, please implement firstStageSOSFilt for your sample rate ")
                << rate;
        }
    }
    EXPECT_NO_THROW(OrangeRockerverb50MKIII(kBlock, 44100.0f));
}

void initialise(Unit& u) {
    u.amp.setGain(0.5f, true);
    u.amp.setTreble(0.5f, true);
    u.amp.setMid(0.5f, true);
    u.amp.setBass(0.5f, true);
    u.amp.setVolume(0.5f, true);
}

TEST(OrangeRockerverb50MKIII, KnobsClampAndShapeTheSound) {
    const auto centre = afterSettings<Unit>(initialise);
    using Setter = void (OrangeRockerverb50MKIII::*)(float, bool);
    struct Case {
        const char* name;
        Setter set;
    };
    for (const Case& c :
         {Case{"gain", &OrangeRockerverb50MKIII::setGain}, Case{"bass", &OrangeRockerverb50MKIII::setBass},
          Case{"mid", &OrangeRockerverb50MKIII::setMid}, Case{"treble", &OrangeRockerverb50MKIII::setTreble},
          Case{"volume", &OrangeRockerverb50MKIII::setVolume}}) {
        auto with = [&](float knob) {
            return afterSettings<Unit>([&](Unit& u) {
                initialise(u);
                (u.amp.*c.set)(knob, true);
            });
        };
        const auto top = with(1.0f), bottom = with(0.0f);
        EXPECT_EQ(with(1.5f), top) << c.name << ": 1.5 acts as 1";
        EXPECT_EQ(with(-0.2f), bottom) << c.name << ": -0.2 acts as 0";
        EXPECT_EQ(with(std::numeric_limits<float>::quiet_NaN()), bottom) << c.name << ": NaN acts as 0";
        EXPECT_NE(top, centre) << c.name;
        EXPECT_NE(bottom, centre) << c.name;
    }
    // Volume at 0 mutes the tone stack's output; at 1 it is louder than at the centre.
    const auto quiet = afterSettings<Unit>([](Unit& u) {
        initialise(u);
        u.amp.setVolume(0.0f, true);
    });
    const auto loud = afterSettings<Unit>([](Unit& u) {
        initialise(u);
        u.amp.setVolume(1.0f, true);
    });
    const std::size_t from = centre.size() / 2;
    EXPECT_LT(rms(quiet, from), 0.01 * rms(centre, from));
    EXPECT_GT(rms(loud, from), rms(centre, from));
}

TEST(OrangeRockerverb50MKIII, GainMovesTheBellAndTheBrightShelf) {
    struct Case {
        float knob, gainValue, shelfDb;
    };
    for (const Case& c : {Case{0.0f, 0.0f, 0.0f}, Case{0.5f, 0.8f, -2.0f}, Case{1.0f, 1.0f, -2.5f}}) {
        Unit u(kBlock, kRate, 1.0f);
        initialise(u);
        u.amp.setGain(0.0f, true);
        u.amp.setGain(c.knob, false);
        runNoise(u, 1400); // 2 s, ten times the gain smoother's 0.2 s
        EXPECT_NEAR(u.amp.preamp().gainValue(), c.gainValue, 1e-3f) << c.knob;
        EXPECT_NEAR(u.amp.preamp().brightShelf().getGain(), c.shelfDb, 1e-2f) << c.knob;
    }
}

// Each block the gain bell is retuned from the smoothed gain law's value g: 4g + 2 dB at 175 - 170g Hz
// (Q 0.6), set in that order; its coefficients are those of a bell retuned so.
TEST(OrangeRockerverb50MKIII, TheGainBellFollowsTheGainLaw) {
    for (const float knob : {0.0f, 0.35f, 1.0f}) {
        Unit u(kBlock, kRate, 1.0f);
        initialise(u);
        u.amp.setGain(knob, true);
        runNoise(u, 3);
        const float g = u.amp.preamp().gainValue();
        SVBell expected(0.0f, 175.0f, 0.6f, kRate);
        expected.setGainDB(4.0f * g + 2.0f);
        expected.setFreq(175.0f - 170.0f * g);
        const auto got = u.amp.preamp().gainBell().getLaneForm();
        const auto want = expected.getLaneForm();
        EXPECT_EQ(got.a1, want.a1) << knob;
        EXPECT_EQ(got.a2, want.a2) << knob;
        EXPECT_EQ(got.a3, want.a3) << knob;
        EXPECT_EQ(got.m0, want.m0) << knob;
        EXPECT_EQ(got.m1, want.m1) << knob;
        EXPECT_EQ(got.m2, want.m2) << knob;
    }
}

TEST(OrangeRockerverb50MKIII, SilenceSettlesToSilence) {
    expectSilenceSettles<Unit>(initialise, 1e-4f);
    expectSilenceSettles<Unit>(
        [](Unit& u) {
            initialise(u);
            u.amp.setGain(1.0f, true);
            u.amp.setVolume(1.0f, true);
        },
        1e-4f);
}

TEST(OrangeRockerverb50MKIII, ImmediateJumpsAndOtherwiseGlides) {
    expectImmediateJumpsAndGlideArrives<Unit>("gain", [](Unit& u, bool now) { u.amp.setGain(0.9f, now); });
    expectImmediateJumpsAndGlideArrives<Unit>("treble", [](Unit& u, bool now) { u.amp.setTreble(0.1f, now); });
    // The mid level's smoother steps once a block at the oversampled rate's cutoff: a slow glide.
    expectImmediateJumpsAndGlideArrives<Unit>(
        "mid", [](Unit& u, bool now) { u.amp.setMid(0.9f, now); }, 6000);
}

TEST(OrangeRockerverb50MKIII, OddBlockEqualsSampleBySample) {
    expectOddBlockEqualsSampleBySample<Unit>([](Unit& u) {
        initialise(u);
        u.amp.setGain(0.8f, true);
    });
}

TEST(OrangeRockerverb50MKIII, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    expectHostileSettersBounded<Unit>([](Unit& u, float bad) {
        u.amp.setGain(bad, bad > 0.5f);
        u.amp.setTreble(bad, true);
        u.amp.setMid(bad, false);
        u.amp.setBass(bad, true);
        u.amp.setVolume(bad, false);
    });
}

// Bass, mid and treble through the preamp's pot tapers into the volume-loaded tone stack at four times
// the rate (every other knob at 0.5); the mid knob also sets the level ahead of the stack (x 0.9038 at
// 0 to x 1.088 at 1): the table is that network's response from the designed filter's own coefficients,
// met through the whole amp at a level where it is linear enough.
TEST(OrangeRockerverb50MKIII, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    using Setter = void (OrangeRockerverb50MKIIIPreamp::*)(float, bool);
    const std::vector<amptest::ToneKnob<Orange>> knobs = {{"bass",
                                                           &Orange::setBass,
                                                           {{100.0, -41.56, -36.22, -33.47},
                                                            {500.0, -39.19, -39.31, -40.31},
                                                            {2000.0, -35.92, -36.23, -36.29},
                                                            {5000.0, -34.77, -34.81, -34.82}}},
                                                          {"mid",
                                                           &Orange::setMid,
                                                           {{100.0, -37.71, -36.22, -34.93},
                                                            {500.0, -44.10, -39.31, -36.36},
                                                            {2000.0, -40.08, -36.23, -34.04},
                                                            {5000.0, -37.82, -34.81, -32.98}}},
                                                          {"treble",
                                                           &Orange::setTreble,
                                                           {{100.0, -35.29, -36.22, -37.01},
                                                            {500.0, -38.16, -39.31, -39.61},
                                                            {2000.0, -41.06, -36.23, -32.56},
                                                            {5000.0, -41.41, -34.81, -30.47}}}};
    const Setter preampSetters[] = {&OrangeRockerverb50MKIIIPreamp::setBass, &OrangeRockerverb50MKIIIPreamp::setMid,
                                    &OrangeRockerverb50MKIIIPreamp::setTreble};
    for (std::size_t control = 0; control < knobs.size(); ++control) {
        const auto networkDb = [&](float knob, double hz) {
            OrangeRockerverb50MKIIIPreamp preamp(kBlock, kRate);
            preamp.setVolume(0.5f, true);
            for (std::size_t c = 0; c < knobs.size(); ++c) {
                (preamp.*preampSetters[c])(c == control ? knob : 0.5f, true);
            }
            const float mid = control == 1 ? knob : 0.5f;
            return responseDb(preamp.tonestack().filter(), hz) + dspmeasure::toDb(0.9038 + 0.1842 * mid);
        };
        amptest::expectStageResponseTable(knobs[control].name, knobs[control].rows, networkDb, 0.01);
    }
    amptest::expectToneKnobTables<Orange>(
        knobs,
        [](Orange& amp) {
            for (auto setter :
                 {&Orange::setGain, &Orange::setBass, &Orange::setMid, &Orange::setTreble, &Orange::setVolume}) {
                (amp.*setter)(0.5f, true);
            }
        },
        amptest::Mono{}, kBlock, kRate, 1e-5);
}

} // namespace
