#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"
#include "DriveTestSignals.h"

#include "dist/TubeScreamer/TubeScreamer.h"
#include "dist/TubeScreamer/TubeScreamerStages.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/UpDownSampler.h"
#include "dist/common/DriveControls.h"
#include "tables/fitted/TubeScreamerCurves.h"

// The setter forms: every knob takes the init flag.
static_assert(std::is_same_v<decltype(&TubeScreamer::setLevel), void (TubeScreamer::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TubeScreamer::setOverdrive), void (TubeScreamer::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TubeScreamer::setTone), void (TubeScreamer::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TubeScreamer::setBlend), void (TubeScreamer::*)(float, bool)>);

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

struct Knobs {
    float level;
    float overdrive;
    float tone;
    float blend;
};

void apply(TubeScreamer& drive, const Knobs& k, bool immediate) {
    drive.setLevel(k.level, immediate);
    drive.setOverdrive(k.overdrive, immediate);
    drive.setTone(k.tone, immediate);
    drive.setBlend(k.blend, immediate);
}

Factory factoryOf(const Knobs& k, bool immediate = true) {
    return knobbedFactory(k, apply, stereoRun<TubeScreamer>, immediate);
}

std::vector<float> runOf(const Knobs& k, const std::vector<float>& in) {
    return runBlocks(factoryOf(k)(kBlock), in, kBlock);
}

float gainAt(const Knobs& k, float hz, float amplitude) {
    const std::vector<float> out = runOf(k, sine(hz, amplitude, kBlock * 400));
    return toneAmplitude(out, hz, out.size() / 2) / amplitude;
}

// The slope of a clipping curve through zero, from its table.
float slopeAtZero(const tables::FittedSpline<512>& table) {
    CubicSpline<512, float> curve(table.rows, table.scale, table.lo, table.hi);
    return (curve.calc(2e-3f) - curve.calc(-2e-3f)) / 4e-3f;
}

// The fixed stages as built, each against one built from its figures: the 15.6 Hz input lag, the 20 Hz
// output high-pass, and the clipper's 740 Hz and 15.6 Hz lags; and the dry level, 10^(14.5/20) as
// built and 10^(-60/20) = 0.001 at level 0.
TEST(TubeScreamer, TheFixedStagesAndTheDryLevelAreTheirFigures) {
    using drivetest::expectBuiltAs;
    TubeScreamer pedal(kBlock, kRate);
    expectBuiltAs(pedal.getInputDcBlocker(), OnePoleLag(15.6f, kRate, 0.0f), "input lag");
    expectBuiltAs(pedal.getOutputHighPass(), OnePoleHpf(20.0f, kRate, kBlock), "output high-pass");
    const TubeScreamerClipper clipper(kBlock, kRate);
    expectBuiltAs(clipper.getClipBand(), OnePoleLag(740.0f, kRate, 0.0f), "clip band lag");
    expectBuiltAs(clipper.getClipFloor(), OnePoleLag(15.6f, kRate, 0.0f), "clip floor lag");
    EXPECT_FLOAT_EQ(pedal.getDryLevel(), std::pow(10.0f, 14.5f / 20.0f));
    pedal.setLevel(0.0f, true);
    EXPECT_NEAR(pedal.getDryLevel(), 0.001f, 5e-7f);
    // The level taper's other points, and straight between them: -60, 8, 14.5, 18, 20.75 dB at
    // knobs 0, 0.25, 0.5, 0.75, 1; 0.125 lies half-way between the first two, at -26 dB.
    for (const auto& [knob, db] : {std::pair{0.125f, -26.0f}, {0.25f, 8.0f}, {0.5f, 14.5f}, {0.75f, 18.0f}, {1.0f, 20.75f}}) {
        pedal.setLevel(knob, true);
        EXPECT_NEAR(20.0f * std::log10(pedal.getDryLevel()), db, 5e-5f) << knob;
    }
}

// The clipper's drive through its two gain tapers (1.67, 2.22, 4.44 dB ahead of the curves and -0.5,
// -0.75, -1.75 dB after them, straight between), and the curve blend, the knob held to 0.99; it runs
// the curves at five times the rate through the order-10 filters.
TEST(TubeScreamer, TheClipperDriveTakesItsTapersAndItsBlend) {
    TubeScreamerClipper clipper(kBlock, kRate);
    drivetest::expectSamplerOf(clipper.getOversampler(), kBlock, 5, 10, "clipper oversampler");
    const struct {
        float knob, preDb, postDb, blend;
    } rows[] = {
        {0.0f, 1.67f, -0.5f, 0.0f},    {0.25f, 1.945f, -0.625f, 0.25f}, {0.5f, 2.22f, -0.75f, 0.5f},
        {0.75f, 3.33f, -1.25f, 0.75f}, {0.99f, 4.3956f, -1.73f, 0.99f}, {1.0f, 4.44f, -1.75f, 0.99f},
    };
    for (const auto& r : rows) {
        clipper.setDrive(r.knob, true);
        EXPECT_NEAR(20.0f * std::log10(clipper.getPreGain()), r.preDb, 5e-5f) << r.knob;
        EXPECT_NEAR(20.0f * std::log10(clipper.getPostGain()), r.postDb, 5e-5f) << r.knob;
        EXPECT_NEAR(clipper.getDrive(), r.blend, 5e-7f) << r.knob;
    }
}

// Every glide is the default 49.74 Hz one-pole: the dry level and the blend at the sample rate, a
// step every sample; the drive, its two gains, the tone and the volume at the block rate, a step a
// call. After n steps a glide has left exp(-2π·f·n/rate) of its way, between the figures of 49.735
// and 49.745 Hz. A fresh tone stage stands at its taper's 0.6 and the volume at 0.5.
TEST(TubeScreamer, EachGlideStepsAtItsRate) {
    constexpr double kPi = 3.141592653589793;
    const double blockRate = static_cast<double>(kRate) / kBlock;
    const auto leftAt = [&](double hz, double steps, double rate) { return std::exp(-2.0 * kPi * hz * steps / rate); };
    const auto expectLeft = [&](double from, double to, double now, double steps, double rate, const char* what) {
        const double left = (now - to) / (from - to);
        EXPECT_LE(left, leftAt(49.735, steps, rate) + 2e-6) << what << " after " << steps;
        EXPECT_GE(left, leftAt(49.745, steps, rate) - 2e-6) << what << " after " << steps;
    };
    // The dry level, heard alone (blend 1) on a steady input through the 20 Hz high-pass: sample for
    // sample between the two ends' glides from 10^(14.5/20) toward level 0's 0.001.
    {
        TubeScreamer pedal(kBlock, kRate);
        pedal.setBlend(1.0f, true);
        const double from = std::pow(10.0, 14.5 / 20.0);
        pedal.setLevel(0.0f, false);
        std::vector<float> ones(kBlock, 1.0f), outL(kBlock), outR(kBlock);
        pedal.process(ones.data(), ones.data(), outL.data(), outR.data());
        OnePoleHpf slow(20.0f, kRate, kBlock), fast(20.0f, kRate, kBlock);
        for (int i = 0; i < kBlock; ++i) {
            const float high = slow.process(static_cast<float>(0.001 + (from - 0.001) * leftAt(49.735, i + 1, kRate)));
            const float low = fast.process(static_cast<float>(0.001 + (from - 0.001) * leftAt(49.745, i + 1, kRate)));
            ASSERT_LE(outL[static_cast<std::size_t>(i)], high + 5e-6f) << i;
            ASSERT_GE(outL[static_cast<std::size_t>(i)], low - 5e-6f) << i;
        }
        expectLeft(from, 0.001, pedal.getDryLevel(), kBlock, kRate, "dry level");
        pedal.setBlend(0.0f, true);
        pedal.setBlend(1.0f, false);
        EXPECT_EQ(pedal.getBlendSmoother().getInputWeight(), SmoothedValue(kRate).getInputWeight());
        pedal.process(ones.data(), ones.data(), outL.data(), outR.data());
        expectLeft(0.0, 1.0, pedal.getBlendSmoother().getCurrent(), kBlock, kRate, "blend");
    }
    // The clipper's drive (0 toward its 0.99 hold) and gains, one step a call, a one-sample call too.
    TubeScreamerClipper clipper(kBlock, kRate);
    clipper.setDrive(0.0f, true);
    const double pre0 = clipper.getPreGain(), post0 = clipper.getPostGain();
    clipper.setDrive(1.0f, false);
    const double pre1 = std::pow(10.0, 4.44 / 20.0), post1 = std::pow(10.0, -1.75 / 20.0);
    float sample = 0.0f;
    for (int calls = 1; calls <= 3; ++calls) {
        clipper.process(&sample, 1);
        expectLeft(0.0, 0.99, clipper.getDrive(), calls, blockRate, "drive");
        expectLeft(pre0, pre1, clipper.getPreGain(), calls, blockRate, "pre-curve gain");
        expectLeft(post0, post1, clipper.getPostGain(), calls, blockRate, "post-curve gain");
    }
    // The tone stage's two, from where they are built.
    TubeScreamerToneStage tone(kBlock, kRate);
    EXPECT_EQ(tone.getToneSmoother().getCurrent(), 0.6f);
    EXPECT_EQ(tone.getVolumeSmoother().getCurrent(), 0.5f);
    tone.setTone(0.0f, false);
    tone.setVolume(1.0f, false);
    const double toneTo = tone.getToneSmoother().getTarget(), volumeTo = tone.getVolumeSmoother().getTarget();
    for (int calls = 1; calls <= 3; ++calls) {
        tone.process(&sample, 1);
        expectLeft(0.6, toneTo, tone.getToneSmoother().getCurrent(), calls, blockRate, "tone");
        expectLeft(0.5, volumeTo, tone.getVolumeSmoother().getCurrent(), calls, blockRate, "volume");
    }
}

// The tone network's parts: 0.22 uF, 0.22 uF and 1 uF; 1000, 10000, 1000, 1000 and 220 Ohm; the
// 20 kOhm tone pot and the 100 kOhm volume pot; and the output factor 1.
TEST(TubeScreamer, TheToneStageIsBuiltFromItsParts) {
    const std::array<double, 11> parts{2.2e-7, 2.2e-7, 1e-6, 1000.0, 10000.0, 1000.0, 1000.0, 220.0, 20000.0, 100000.0, 1.0};
    EXPECT_EQ(TubeScreamerToneStage(kBlock, kRate).getComponents(), parts);
}

// The tone stage takes a tone at or above 0.99 as 0.9999 and one at or below 0.01 as 0.0001, then
// maps it through its taper (0, 0.01, 0.035, 0.12, 0.33, 0.6, 0.77, 0.92, 0.95, 0.99, 1 at tenths,
// straight between); the volume position takes the same ends and no taper.
TEST(TubeScreamer, TheToneStageTapersItsToneAndHoldsBothPotsOffTheirEnds) {
    const struct {
        float knob;
        double tone;
        double volume;
    } rows[] = {
        {-0.5f, 1e-5, 0.0001},  {0.0f, 1e-5, 0.0001},    {0.01f, 1e-5, 0.0001}, {0.015f, 0.0015, 0.015},
        {0.25f, 0.0775, 0.25},  {0.35f, 0.225, 0.35},    {0.5f, 0.6, 0.5},      {0.62f, 0.8, 0.62},
        {0.85f, 0.97, 0.85},   {0.985f, 0.9985, 0.985},  {0.99f, 0.99999, 0.9999}, {1.0f, 0.99999, 0.9999},
        {3.0f, 0.99999, 0.9999},
    };
    for (const auto& r : rows) {
        TubeScreamerToneStage stage(kBlock, kRate);
        stage.setTone(r.knob, false);
        stage.setVolume(r.knob, false);
        EXPECT_NEAR(stage.getToneSmoother().getTarget(), r.tone, 5e-7) << r.knob;
        EXPECT_NEAR(stage.getVolumeSmoother().getTarget(), r.volume, 5e-8) << r.knob;
    }
}

TEST(TubeScreamer, FamilyProperties) {
    for (const Knobs& k : {Knobs{1.0f, 1.0f, 1.0f, 0.0f}, Knobs{0.0f, 0.0f, 0.0f, 0.0f}, Knobs{0.5f, 0.5f, 0.5f, 0.5f},
                           Knobs{1.0f, 0.7f, 0.2f, 1.0f}}) {
        // The curves go on with a slope near 1 past their knees and the dry path gains up to
        // +20.75 dB: the output follows the input level. The volume pot's coupling capacitor sets a
        // time constant of 0.1 s.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 12.0f, 1000, "TubeScreamer", 12.0f);
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-5f, "TubeScreamer");
    }
}

// The clipping curves rise through zero with slopes of about 10, 20 and 30: curves 0 and 1 to half a
// unit (10.42 and 19.71 as fitted); curve 2, fitted at 28.0 there, within 4.5.
TEST(TubeScreamer, ClippingCurvesSteepenWithTheirOrder) {
    EXPECT_NEAR(slopeAtZero(tables::kTubeScreamerClipCurve0), 10.0f, 0.5f);
    EXPECT_NEAR(slopeAtZero(tables::kTubeScreamerClipCurve1), 20.0f, 0.5f);
    EXPECT_NEAR(slopeAtZero(tables::kTubeScreamerClipCurve2), 30.0f, 4.5f);
}

// Overdrive 0 runs curve 0 alone, 0.5 curve 1 alone and 1 98 % of curve 2 with 2 % of curve 1, each
// between its pre- and post-curve gains: heard on a quiet 3 kHz tone (in the clipped band, on the
// curves' slopes at zero) against overdrive 0, so the rest of the chain cancels.
TEST(TubeScreamer, OverdriveMorphsTheCurvesAndTheirGains) {
    const float s0 = slopeAtZero(tables::kTubeScreamerClipCurve0);
    const float s1 = slopeAtZero(tables::kTubeScreamerClipCurve1);
    const float s2 = slopeAtZero(tables::kTubeScreamerClipCurve2);
    struct Case {
        float knob;
        float slope;
        float gainsDb; // pre-curve plus post-curve gain
    };
    const Case cases[] = {{0.5f, s1, 2.22f - 0.75f}, {1.0f, 0.98f * s2 + 0.02f * s1, 4.44f - 1.75f}};
    const float base =
        gainAt({1.0f, 0.0f, 0.5f, 0.0f}, 3000.0f, 2e-4f) / (s0 * std::pow(10.0f, (1.67f - 0.5f) / 20.0f));
    for (const Case& c : cases) {
        const float expected = base * c.slope * std::pow(10.0f, c.gainsDb / 20.0f);
        EXPECT_NEAR(gainAt({1.0f, c.knob, 0.5f, 0.0f}, 3000.0f, 2e-4f) / expected, 1.0f, 0.04f) << c.knob;
    }
}

// The block as its steps, on copies of the pedal's built stages and glides set as the pedal sets
// them: the mean of the two inputs; per sample the dry level's step and the dry sample, and the
// 15.6 Hz lag taken off; the clipper (its drive, pre- and post-curve gains stepped once a block, the
// 740 Hz and 15.6 Hz lags, the pre-curve gain, five times up, the blend f of curves k and k + 1 less
// the blend of their rest offsets -0.007503, -0.006339, 0.008549, the post-curve gain, and down);
// the tone stage; then per sample the blend's step, the mix and the 20 Hz high-pass. The knobs glide
// from where the pedal is built and again half-way, the drive from one pair of curves to the other.
TEST(TubeScreamer, TheBlockIsItsStepsBitForBit) {
    constexpr int kBlocks = 160;
    const float blockRate = drive_controls::blockRate(kBlock, kRate);
    const std::array<float, 3> rest{-0.007503f, -0.006339f, 0.008549f};
    std::array<CubicSpline<512, float>, 3> curves{
        CubicSpline<512, float>(tables::kTubeScreamerClipCurve0.rows, tables::kTubeScreamerClipCurve0.scale,
                                tables::kTubeScreamerClipCurve0.lo, tables::kTubeScreamerClipCurve0.hi),
        CubicSpline<512, float>(tables::kTubeScreamerClipCurve1.rows, tables::kTubeScreamerClipCurve1.scale,
                                tables::kTubeScreamerClipCurve1.lo, tables::kTubeScreamerClipCurve1.hi),
        CubicSpline<512, float>(tables::kTubeScreamerClipCurve2.rows, tables::kTubeScreamerClipCurve2.scale,
                                tables::kTubeScreamerClipCurve2.lo, tables::kTubeScreamerClipCurve2.hi)};
    TubeScreamer pedal(kBlock, kRate);
    OnePoleLag::HighPassStep inputLag(pedal.getInputDcBlocker());
    OnePoleHpf outputHighPass = pedal.getOutputHighPass();
    const TubeScreamerClipper builtClipper(kBlock, kRate);
    OnePoleLag clipBand = builtClipper.getClipBand(), clipFloor = builtClipper.getClipFloor();
    UpDownSampler oversampler(kBlock, 5, 10);
    TubeScreamerToneStage toneStage(kBlock, kRate);
    SmoothedValue dryLevel(kRate), drive(blockRate), preGain(blockRate), postGain(blockRate);
    dryLevel.setImmediate(pedal.getDryLevel());
    drive.setImmediate(0.5f);
    preGain.setImmediate(std::pow(10.0f, 2.22f / 20.0f));
    postGain.setImmediate(std::pow(10.0f, -0.75f / 20.0f));
    // The targets the pedal's setters give, read back from stages set at once.
    const auto setBoth = [&](const Knobs& k) {
        apply(pedal, k, false);
        TubeScreamer levelled(kBlock, kRate);
        levelled.setLevel(k.level, true);
        dryLevel.setTarget(levelled.getDryLevel());
        TubeScreamerClipper gains(kBlock, kRate);
        gains.setDrive(k.overdrive, true);
        drive.setTarget(gains.getDrive());
        preGain.setTarget(gains.getPreGain());
        postGain.setTarget(gains.getPostGain());
        toneStage.setVolume(k.level, false);
        toneStage.setTone(k.tone, false);
    };
    setBoth({0.7f, 0.8f, 0.3f, 0.35f});
    SmoothedValue blend = pedal.getBlendSmoother();
    const std::vector<float> left = noise(kBlock * kBlocks, 11, 0.4f), right = noise(kBlock * kBlocks, 12, 0.3f);
    std::vector<float> w(kBlock), dry(kBlock), up(5 * kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < kBlocks; ++b) {
        if (b == kBlocks / 2) {
            setBoth({0.2f, 0.15f, 0.9f, 0.6f});
            blend = pedal.getBlendSmoother();
        }
        const std::size_t at = static_cast<std::size_t>(b) * kBlock;
        for (int i = 0; i < kBlock; ++i) {
            const float m = 0.5f * left[at + i] + 0.5f * right[at + i];
            dry[i] = dryLevel.process() * m;
            w[i] = inputLag(m);
        }
        const float d = drive.process(), g1 = preGain.process(), g2 = postGain.process();
        const int k = d >= 0.5f ? 1 : 0;
        const float f = 2.0f * d - static_cast<float>(k);
        for (int i = 0; i < kBlock; ++i) {
            const float h = w[i] - clipBand.process(w[i]);
            w[i] = (h - clipFloor.process(h)) * g1;
        }
        oversampler.getUpsampler().upsample(w.data(), up.data(), kBlock, 5);
        oversampler.getUpFilter()->process(up.data(), up.data() + 5 * kBlock, up.data());
        for (int i = 0; i < 5 * kBlock; ++i) {
            const float u = curves[k + 1].calc(up[i]) * f + (1.0f - f) * curves[k].calc(up[i]);
            up[i] = (u - (rest[k] * (1.0f - f) + f * rest[k + 1])) * g2;
        }
        oversampler.getDownFilter()->process(up.data(), up.data() + 5 * kBlock, up.data());
        oversampler.getDownsampler().downsample(up.data(), w.data(), kBlock, 5);
        toneStage.process(w.data(), kBlock);
        for (int i = 0; i < kBlock; ++i) {
            const float g = blend.process();
            w[i] = outputHighPass.process(g * dry[i] + (1.0f - g) * w[i]);
        }
        pedal.process(left.data() + at, right.data() + at, outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(outL[i], w[i]) << "block " << b << ", sample " << i;
        }
        ASSERT_EQ(outR, outL) << "block " << b;
    }
}

// Blend 1 is the dry path alone, the input at the level taper's gain (-60 dB at level 0, +14.5 dB
// at 0.5, +20.75 dB at 1); blend mixes linearly, and a blend outside 0..1 is applied as it comes.
TEST(TubeScreamer, BlendMixesTheLevelledDryPath) {
    const std::pair<float, float> dryLevels[] = {{0.0f, -60.0f}, {0.5f, 14.5f}, {0.75f, 18.0f}, {1.0f, 20.75f}};
    for (const auto& [level, db] : dryLevels) {
        EXPECT_NEAR(toDb(gainAt({level, 0.5f, 0.5f, 1.0f}, 1000.0f, 0.01f)), db, 0.05f) << level;
    }
    const std::vector<float> in = noise(kBlock * 100, 4, 0.3f);
    const std::vector<float> dryOut = runOf({0.6f, 0.8f, 0.3f, 1.0f}, in);
    const std::vector<float> wetOut = runOf({0.6f, 0.8f, 0.3f, 0.0f}, in);
    for (float blend : {0.25f, 2.0f, -0.5f, 3.0f, -2.0f}) {
        const std::vector<float> mixed = runOf({0.6f, 0.8f, 0.3f, blend}, in);
        for (std::size_t i = in.size() / 2; i < in.size(); ++i) {
            ASSERT_NEAR(mixed[i], blend * dryOut[i] + (1.0f - blend) * wetOut[i], 1e-3f) << blend << " " << i;
        }
    }
}

// The tone network at volume 1 (held to 0.9999): the bass passes at about -0.8 dB whatever the tone,
// the treble falls away at tone 0 and is kept at tone 1. Heard on the processed path against the
// tone stage's own figures at 100 Hz, so the clipping stage's response cancels.
TEST(TubeScreamer, ToneShapesTheTreble) {
    struct Case {
        float hz;
        float darkDb;   // tone 0
        float middleDb; // tone 0.5
        float brightDb; // tone 1
    };
    const Case cases[] = {{1000.0f, -9.65f, -4.36f, -0.86f}, {2000.0f, -14.52f, -8.70f, -4.65f}};
    const float base = toDb(gainAt({1.0f, 0.5f, 0.5f, 0.0f}, 100.0f, 1e-4f));
    for (const Case& c : cases) {
        const float pathDb = toDb(gainAt({1.0f, 0.5f, 0.5f, 0.0f}, c.hz, 1e-4f)) - c.middleDb;
        EXPECT_NEAR(toDb(gainAt({1.0f, 0.5f, 0.0f, 0.0f}, c.hz, 1e-4f)) - pathDb, c.darkDb, 0.3f) << c.hz;
        EXPECT_NEAR(toDb(gainAt({1.0f, 0.5f, 1.0f, 0.0f}, c.hz, 1e-4f)) - pathDb, c.brightDb, 0.3f) << c.hz;
    }
    for (float tone : {0.0f, 1.0f}) {
        EXPECT_NEAR(toDb(gainAt({1.0f, 0.5f, tone, 0.0f}, 100.0f, 1e-4f)) - base, 0.0f, 0.5f) << tone;
    }
}

// The level knob is the tone network's volume position itself, and the network's output is in
// proportion to it (its numerator goes with the position, its denominator does not): with the dry
// path blended out, levels 0.2, 0.6 and 0.9 give 1, 3 and 4.5 times one output, sample for sample
// from the first block (a taper on the position, or a position in the denominator, would not).
TEST(TubeScreamer, TheProcessedPathIsInProportionToTheVolumePosition) {
    const std::vector<float> in = noise(kBlock * 60, 21, 0.3f);
    const std::vector<float> base = runOf({0.2f, 0.7f, 0.35f, 0.0f}, in);
    const float peak = peakOf(base);
    ASSERT_GT(peak, 1e-3f);
    for (const auto& [level, times] : {std::pair{0.6f, 3.0f}, std::pair{0.9f, 4.5f}}) {
        const std::vector<float> out = runOf({level, 0.7f, 0.35f, 0.0f}, in);
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_NEAR(out[i], times * base[i], 2e-6f * times * peak) << level << " sample " << i;
        }
    }
}

// Tone and level at or above 0.99 act as 0.9999, at or below 0.01 as 0.0001; knobs outside 0..1 are
// held to their range, a NaN level or overdrive acts as 0 (a NaN tone is held below).
TEST(TubeScreamer, KnobEndsAgree) {
    const std::vector<float> in = noise(kBlock * 40, 3, 0.3f);
    EXPECT_EQ(runOf({0.99f, 0.4f, 0.995f, 0.0f}, in), runOf({1.0f, 0.4f, 1.0f, 0.0f}, in));
    EXPECT_EQ(runOf({0.005f, 0.4f, 0.01f, 0.0f}, in), runOf({0.01f, 0.4f, -3.0f, 0.0f}, in));
    // Just inside the two places the tone and the volume pot keep their own values.
    EXPECT_NE(runOf({0.5f, 0.4f, 0.985f, 0.0f}, in), runOf({0.5f, 0.4f, 1.0f, 0.0f}, in));
    EXPECT_NE(runOf({0.5f, 0.4f, 0.015f, 0.0f}, in), runOf({0.5f, 0.4f, 0.0f, 0.0f}, in));
    EXPECT_NE(runOf({0.985f, 0.4f, 0.5f, 0.0f}, in), runOf({1.0f, 0.4f, 0.5f, 0.0f}, in));
    EXPECT_NE(runOf({0.015f, 0.4f, 0.5f, 0.0f}, in), runOf({0.0f, 0.4f, 0.5f, 0.0f}, in));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(runOf({nan, nan, 0.3f, nan}, in), runOf({0.0f, 0.0f, 0.3f, 0.0f}, in));
    EXPECT_EQ(runOf({0.5f, 7.0f, 0.5f, 0.5f}, in), runOf({0.5f, 1.0f, 0.5f, 0.5f}, in));
}

// A NaN tone knob passes the hold and the tone stage's end replacement, and the tone taper reads it at
// position 0: the tone pot's very end, a little darker than a knob of 0, which the stage first
// replaces by 0.0001 (a taper position of 0.00001). The output stays finite.
TEST(TubeScreamer, ANaNToneIsTheToneTapersFirstPoint) {
    const std::vector<float> in = noise(kBlock * 40, 3, 0.3f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> atNaN = runOf({0.6f, 0.5f, nan, 0.0f}, in);
    const std::vector<float> atZero = runOf({0.6f, 0.5f, 0.0f, 0.0f}, in);
    const std::vector<float> atOne = runOf({0.6f, 0.5f, 1.0f, 0.0f}, in);
    ASSERT_TRUE(allFinite(atNaN));
    EXPECT_NE(atNaN, atZero);
    float nearZero = 0.0f;
    float span = 0.0f;
    for (std::size_t i = 0; i < in.size(); ++i) {
        nearZero = std::max(nearZero, std::fabs(atNaN[i] - atZero[i]));
        span = std::max(span, std::fabs(atOne[i] - atZero[i]));
    }
    EXPECT_LT(nearZero, 1e-3f * span);
}

// As built, the pedal runs at overdrive, level and tone 0.5 (pre-curve gain 2.22 dB, post-curve
// -0.75 dB, output 14.5 dB, tone pot 0.6) and blend 0, with nothing gliding: the bits of a pedal set
// there at once.
TEST(TubeScreamer, ItIsBuiltAtHalfTravel) {
    const std::vector<float> in = noise(kBlock * 40, 9, 0.3f);
    const std::vector<float> built =
        runBlocks(stereoRun(std::make_shared<TubeScreamer>(kBlock, kRate), kBlock), in, kBlock);
    EXPECT_EQ(built, runOf({0.5f, 0.5f, 0.5f, 0.0f}, in));
    EXPECT_NE(built, runOf({0.5f, 0.6f, 0.5f, 0.0f}, in));
}

// The tone stage's setters keep its history, immediate ones too; only reset clears it: a stage run
// for a while and reset plays on as a fresh one, one set at once to where it stands does not.
TEST(TubeScreamer, OnlyTheToneStagesResetClearsItsHistory) {
    const std::vector<float> in = sine(900.0f, 0.2f, 40 * kBlock);
    const std::size_t half = 20 * kBlock;
    const auto playFrom = [&](TubeScreamerToneStage& stage, std::size_t from) {
        std::vector<float> v(in.begin() + static_cast<std::ptrdiff_t>(from), in.end());
        for (std::size_t at = 0; at < v.size(); at += kBlock) {
            stage.process(v.data() + at, kBlock);
        }
        return v;
    };
    TubeScreamerToneStage fresh(kBlock, kRate), reset(kBlock, kRate), set(kBlock, kRate);
    const std::vector<float> expected = playFrom(fresh, half);
    playFrom(reset, half);
    playFrom(set, half);
    reset.reset();
    set.setTone(0.5f, true);
    set.setVolume(0.5f, true);
    EXPECT_EQ(playFrom(reset, half), expected);
    EXPECT_NE(playFrom(set, half), expected);
}

// Nor do the pedal's setters clear any history, immediate ones included: every knob set again at once
// to where it stands, half-way through a run, leaves the output bit for bit as it was (a setter that
// cleared the input lag, the clipper's two lags or its five-times filters, the tone stage or the
// output high-pass would show there).
TEST(TubeScreamer, ImmediateSetsToTheSameKnobsLeaveTheOutputAsItWas) {
    const Knobs k{0.7f, 0.8f, 0.3f, 0.35f};
    const std::vector<float> left = noise(kBlock * 40, 14, 0.4f), right = noise(kBlock * 40, 15, 0.3f);
    TubeScreamer plain(kBlock, kRate), reset(kBlock, kRate);
    apply(plain, k, true);
    apply(reset, k, true);
    std::vector<float> plainL(kBlock), plainR(kBlock), outL(kBlock), outR(kBlock);
    for (std::size_t at = 0; at < left.size(); at += kBlock) {
        if (at == 20 * kBlock) {
            apply(reset, k, true);
        }
        plain.process(left.data() + at, right.data() + at, plainL.data(), plainR.data());
        reset.process(left.data() + at, right.data() + at, outL.data(), outR.data());
        ASSERT_EQ(outL, plainL) << at;
        ASSERT_EQ(outR, plainR) << at;
    }
}

// processMono runs the same path on one channel: fed the mean of two inputs it gives what process
// gives on both, block for block, in place too.
TEST(TubeScreamer, TheMonoPathIsTheStereoPathOnTheMean) {
    const std::vector<float> left = noise(kBlock * 30, 4, 0.4f), right = noise(kBlock * 30, 5, 0.3f);
    TubeScreamer stereo(kBlock, kRate), mono(kBlock, kRate);
    for (TubeScreamer* pedal : {&stereo, &mono}) {
        apply(*pedal, {0.7f, 0.8f, 0.3f, 0.4f}, true);
    }
    std::vector<float> outL(kBlock), outR(kBlock), m(kBlock);
    for (std::size_t at = 0; at < left.size(); at += kBlock) {
        stereo.process(left.data() + at, right.data() + at, outL.data(), outR.data());
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            m[i] = 0.5f * left[at + i] + 0.5f * right[at + i];
        }
        mono.processMono(m.data(), m.data());
        ASSERT_EQ(m, outL) << at;
        ASSERT_EQ(outR, outL) << at;
    }
}

// Settings made with immediate = false glide from the built pedal's blend 0 and level 0.5 to where
// immediate ones start.
TEST(TubeScreamer, GlidingSettingsSettleWhereImmediateOnesStart) {
    const Knobs k{1.0f, 0.9f, 0.8f, 1.0f};
    const std::vector<float> in = sine(300.0f, 0.05f, kBlock * 600);
    expectGlideSettles(factoryOf(k, false)(kBlock), factoryOf(k)(kBlock), in, 1e-4f);
}

TEST(TubeScreamer, SetterFuzzStaysFinite) {
    for (float amplitude : {0.0f, 1.0f}) {
        auto drive = std::make_shared<TubeScreamer>(kBlock, kRate);
        expectSetterFuzzStaysFinite(
            stereoRun(drive, kBlock),
            [&](float a, float b, int step) {
                apply(*drive, {a, b, a, b}, step % 2 == 0);
            },
            amplitude, 40.0f);
    }
}

// Every knob jumps with the init flag and glides without it.
TEST(TubeScreamer, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<TubeScreamer>(
        "TubeScreamer",
        [](int blockSize) {
            auto d = std::make_shared<TubeScreamer>(blockSize, kRate);
            d->setOverdrive(0.4f, true);
            d->setTone(0.4f, true);
            d->setLevel(0.4f, true);
            d->setBlend(0.4f, true);
            return d;
        },
        stereoRun<TubeScreamer>, kBlock,
        {{"overdrive", [](TubeScreamer& d, bool f) { d.setOverdrive(0.9f, f); }},
         {"tone", [](TubeScreamer& d, bool f) { d.setTone(0.9f, f); }},
         {"level", [](TubeScreamer& d, bool f) { d.setLevel(0.9f, f); }},
         {"blend", [](TubeScreamer& d, bool f) { d.setBlend(0.9f, f); }}});
}

} // namespace
