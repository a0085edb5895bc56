#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "DriveTestKit.h"

#include "dist/FablorDrive/FablorDrive.h"
#include "dist/common/FixedDelayLine.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "tables/FablorDriveTables.h"

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

// Every setter takes the unit's init flag, with which the value takes effect at once.
static_assert(std::is_same_v<decltype(&FablorDrive::setGain), void (FablorDrive::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&FablorDrive::setOutput), void (FablorDrive::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&FablorDrive::setTreble), void (FablorDrive::*)(float, bool)>);

struct Knobs {
    float gain;
    float output;
    float treble;
};

void apply(FablorDrive& drive, const Knobs& k, bool immediate) {
    drive.setGain(k.gain, immediate);
    drive.setOutput(k.output, immediate);
    drive.setTreble(k.treble, immediate);
}

BlockRun runOf(std::shared_ptr<FablorDrive> drive, int blockSize) {
    return monoIntoRun(drive, blockSize);
}

Factory factoryOf(const Knobs& k) {
    return [k](int blockSize) {
        auto drive = std::make_shared<FablorDrive>(blockSize, kRate, 1.0f);
        apply(*drive, k, true);
        return runOf(drive, blockSize);
    };
}

// reset clears the states and jumps the smoothers and the treble's gains, but leaves the voicing's
// gains where they were: a voicing change made gliding still glides after it, unlike one made at once.
TEST(FablorDrive, ResetLeavesTheVoicingGainsGliding) {
    const std::vector<float> in = sine(700.0f, 0.3f, kBlock);
    const auto firstBlockAfterReset = [&](bool immediate) {
        FablorDrive drive(kBlock, kRate, 1.0f);
        apply(drive, {1.0f, 1.0f, 0.5f}, true);
        drive.setGain(0.0f, immediate);
        drive.reset();
        std::vector<float> out(kBlock);
        drive.process(in.data(), out.data());
        return out;
    };
    EXPECT_NE(firstBlockAfterReset(false), firstBlockAfterReset(true));
}

// reset clears every state (the low cut, top cut and DC blocker, the split, both oversampling
// cascades, the clean delay, the voicing's and the treble's splitters, the two low-passes) and puts
// the output smoother and the treble's gains at their targets: after a loud run and gliding output
// and treble changes, the drive plays as one just built and given those settings at once, bit for bit.
TEST(FablorDrive, ResetClearsEveryStateAndEndsTheOutputAndTrebleGlides) {
    const std::vector<float> loud = noise(kBlock * 30, 3, 0.9f);
    const std::vector<float> in = noise(kBlock * 40, 4, 0.3f);
    const auto play = [&in](FablorDrive& drive) {
        std::vector<float> out(in.size());
        for (std::size_t at = 0; at < in.size(); at += kBlock) {
            drive.process(in.data() + at, out.data() + at);
        }
        return out;
    };
    FablorDrive used(kBlock, kRate, 1.0f);
    apply(used, {0.9f, 0.3f, 0.2f}, true);
    std::vector<float> scratch(kBlock);
    for (std::size_t at = 0; at < loud.size(); at += kBlock) {
        used.process(loud.data() + at, scratch.data());
    }
    used.setOutput(0.8f, false);
    used.setTreble(0.7f, false);
    used.reset();
    FablorDrive fresh(kBlock, kRate, 1.0f);
    apply(fresh, {0.9f, 0.8f, 0.7f}, true);
    const std::vector<float> afterReset = play(used);
    const std::vector<float> expected = play(fresh);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_EQ(std::memcmp(&afterReset[i], &expected[i], sizeof(float)), 0) << i;
    }
}

TEST(FixedDelayLine, DelaysByTheDistanceOfItsPositionsInPlace) {
    FixedDelayLine delay(30, 15);
    std::vector<float> x(100, 0.0f);
    x[3] = 1.0f;
    delay.process(x.data(), x.data() + 40, x.data());
    delay.process(x.data() + 40, x.data() + 100, x.data() + 40);
    for (std::size_t i = 0; i < x.size(); ++i) {
        EXPECT_EQ(x[i], i == 18 ? 1.0f : 0.0f) << i;
    }
}

// The curve: about 0 at 0, joined at 1.5 and from 50 up (the table's rows step at 5 and at 20, and are
// kept so), rising to about 1.3193 at the top of its range (631) and held there.
TEST(FablorDrive, SaturationCurveJoinsItsUpperSegmentsAndIsHeldAtItsTop) {
    FablorDrive drive(kBlock, kRate, 1.0f);
    EXPECT_NEAR(drive.curve(0.0f), 0.0f, 1e-12f);
    for (float b : {1.5f, 50.0f, 100.0f, 200.0f, 400.0f}) {
        EXPECT_NEAR(drive.curve(std::nextafter(b, 1000.0f)), drive.curve(b), 3e-3f) << b;
    }
    EXPECT_EQ(drive.curve(5000.0f), drive.curve(631.0f));
    EXPECT_GT(drive.curve(631.0f), drive.curve(100.0f));
    // Its top, and the steps at 5 and 20 (the value below each, then above).
    EXPECT_NEAR(drive.curve(631.0f), 1.3193f, 5e-5f);
    EXPECT_NEAR(drive.curve(5.0f), 0.3735f, 5e-5f);
    EXPECT_NEAR(drive.curve(std::nextafter(5.0f, 1000.0f)), 0.4539f, 5e-5f);
    EXPECT_NEAR(drive.curve(20.0f), 0.3482f, 5e-5f);
    EXPECT_NEAR(drive.curve(std::nextafter(20.0f, 1000.0f)), 0.6972f, 5e-5f);
}

// The curve falls between about 12 and 20: segment 2 (5..20) peaks between 11 and 12 and falls from
// there to its end at 20, where it steps up to segment 3.
TEST(FablorDrive, SaturationCurveFallsFromAboutTwelveToTwenty) {
    FablorDrive drive(kBlock, kRate, 1.0f);
    float peakAt = 5.0f;
    for (int k = 1; k <= 1500; ++k) {
        const float x = 5.0f + 0.01f * static_cast<float>(k);
        if (drive.curve(x) > drive.curve(peakAt)) {
            peakAt = x;
        }
    }
    EXPECT_GT(peakAt, 11.0f);
    EXPECT_LT(peakAt, 12.0f);
    // Steps of 0.01 from 12, the last one onto 20 itself (still segment 2).
    for (int k = 0; k < 800; ++k) {
        const float x = 12.0f + 0.01f * static_cast<float>(k);
        const float next = k + 1 == 800 ? 20.0f : 12.0f + 0.01f * static_cast<float>(k + 1);
        ASSERT_GT(drive.curve(x), drive.curve(next)) << x;
    }
    EXPECT_GT(drive.curve(std::nextafter(20.0f, 1000.0f)), drive.curve(12.0f));
}

// The voicing and treble tones' rows (low, mid and high band gains, then the two corners in Hz) and
// the curve's breakpoints and segments, entry by entry as the drive's voicing gives them.
TEST(FablorDrive, ToneRowsAndCurveTableHoldTheVoicing) {
    const float voicing[5][5] = {{0.10616098f, 0.0001f, 1.7878668f, 832.80133f, 4776.0405f},
                                 {0.09308625f, 0.032598946f, 1.194019f, 750.28906f, 4738.081f},
                                 {0.08351149f, 0.03965696f, 0.8987975f, 707.63385f, 4762.6064f},
                                 {0.047541466f, 0.016910413f, 0.25117752f, 831.03436f, 4705.491f},
                                 {0.023549303f, 0.0001f, 0.016565459f, 814.61334f, 5598.381f}};
    const float treble[5][5] = {{1.0001199f, 0.107871644f, 0.086740635f, 451.54886f, 15950.0f},
                                {1.0000168f, 0.34872282f, 0.33893445f, 530.87744f, 15950.0f},
                                {0.9999975f, 0.6974746f, 0.69281846f, 650.53064f, 15950.0f},
                                {0.999987f, 1.2711906f, 1.2761124f, 851.9024f, 15950.0f},
                                {0.9999715f, 2.4589968f, 2.509899f, 1260.1987f, 15950.0f}};
    for (int row = 0; row < 5; ++row) {
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(tables::kFablorDriveVoicingRows[row][k], voicing[row][k]) << "voicing row " << row << ", " << k;
            EXPECT_EQ(tables::kFablorDriveTrebleRows[row][k], treble[row][k]) << "treble row " << row << ", " << k;
        }
    }
    const float breakpoints[7] = {1.5f, 5.0f, 20.0f, 50.0f, 100.0f, 200.0f, 400.0f};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(tables::kFablorDriveCurveBreakpoints[k], breakpoints[k]) << "breakpoint " << k;
    }
    const float segments[8][4] = {{-0.019129623f, 0.006533459f, 2.0268498e-1f, -9.2290383e-32f},
                                  {-0.00034376662f, -0.012613494f, 0.12868047f, 0.088364735f},
                                  {-2.180946e-05f, -0.0014860627f, 0.041552946f, 0.28606123f},
                                  {1.4173048e-06f, -0.00023074675f, 0.015810896f, 0.4619131f},
                                  {1.1431647e-07f, -4.259956e-05f, 0.0067685884f, 0.606534f},
                                  {1.0798178e-08f, -8.836417e-06f, 0.0031215085f, 0.73712885f},
                                  {2.0122535e-09f, -2.7548758e-06f, 0.0017432031f, 0.8398157f},
                                  {-6.461795e-10f, 5.037319e-07f, 0.00041236475f, 1.0209135f}};
    for (int row = 0; row < 8; ++row) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(tables::kFablorDriveCurveRows[row][k], segments[row][k]) << "segment " << row << ", " << k;
        }
    }
}

// With the driven path silent (gain 0), an impulse reaches the output 15 samples late, inverted;
// output 0 mutes.
TEST(FablorDrive, TheCleanPathIsFifteenSamplesLateAndInverted) {
    std::vector<float> in(kBlock * 4, 0.0f);
    in[5] = 0.01f;
    const std::vector<float> out = runBlocks(factoryOf({0.0f, 1.0f, 0.5f})(kBlock), in, kBlock);
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_LT(std::fabs(out[i]), 1e-20f) << i; // the curve gives -9.2e-32 at 0
    }
    EXPECT_LT(out[20], 0.0f);
    EXPECT_EQ(peakOf(runBlocks(factoryOf({0.5f, 0.0f, 0.5f})(kBlock), noise(kBlock * 4, 2), kBlock)), 0.0f);
}

TEST(FablorDrive, FamilyProperties) {
    for (const Knobs& k : {Knobs{1.0f, 1.0f, 1.0f}, Knobs{0.0f, 1.0f, 0.0f}, Knobs{0.8f, 0.5f, 0.5f}}) {
        // The clean path is linear: the bound grows with the input.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 8.0f, 800, "FablorDrive", 40.0f);
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-4f, "FablorDrive");
    }
}

TEST(FablorDrive, GlidesSettleAndSetterFuzzStaysFinite) {
    auto gliding = std::make_shared<FablorDrive>(kBlock, kRate, 1.0f);
    apply(*gliding, {0.0f, 0.0f, 0.0f}, true);
    apply(*gliding, {0.8f, 0.7f, 0.6f}, false);
    expectGlideSettles(runOf(gliding, kBlock), factoryOf({0.8f, 0.7f, 0.6f})(kBlock), noise(kBlock * 2000, 8, 0.2f),
                       1e-3f);

    auto drive = std::make_shared<FablorDrive>(kBlock, kRate, 1.0f);
    expectSetterFuzzStaysFinite(
        runOf(drive, kBlock),
        [&](float a, float b, int step) {
            apply(*drive, {a, b, a}, step % 2 == 0);
        },
        1.0f, 64.0f);
}

// Gain, output and treble are held to 0..1: a knob past either end gives that end's samples (an
// output below 0 mutes, as at 0).
TEST(FablorDrive, KnobsPastTheirEndsActAsTheEnds) {
    const std::vector<float> in = noise(kBlock * 40, 12, 0.3f);
    const auto run = [&](const Knobs& k) { return runBlocks(factoryOf(k)(kBlock), in, kBlock); };
    EXPECT_EQ(run({-1.0f, 0.5f, 0.5f}), run({0.0f, 0.5f, 0.5f}));
    EXPECT_EQ(run({2.0f, 0.5f, 0.5f}), run({1.0f, 0.5f, 0.5f}));
    EXPECT_EQ(run({0.5f, -1.0f, 0.5f}), run({0.5f, 0.0f, 0.5f}));
    EXPECT_EQ(run({0.5f, 2.0f, 0.5f}), run({0.5f, 1.0f, 0.5f}));
    EXPECT_EQ(run({0.5f, 0.5f, -1.0f}), run({0.5f, 0.5f, 0.0f}));
    EXPECT_EQ(run({0.5f, 0.5f, 2.0f}), run({0.5f, 0.5f, 1.0f}));
    EXPECT_NE(run({0.5f, 0.5f, 0.9f}), run({0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(run({-0.5f, 1.5f, 1.5f}), run({0.0f, 1.0f, 1.0f}));
    EXPECT_NE(run({1.0f, 1.0f, 0.0f}), run({0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(peakOf(run({0.5f, -1.0f, 0.5f})), 0.0f);
}

// The voicing reads the gain knob through "t30r", ln(5.05615 x + 1) / ln 6.05615 (0.70 at half
// travel), and the output knob through "t30", (5.44445^x - 1) / 4.44445 (0.30 at half travel).
TEST(FablorDrive, TheVoicingAndOutputTapers) {
    const StandardTaper t30r("t30r"), t30("t30");
    for (const float x : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        EXPECT_NEAR(t30r.calc(x), std::log(5.05615 * x + 1.0) / std::log(6.05615), 5e-6) << x;
        EXPECT_NEAR(t30.calc(x), (std::pow(5.44445, x) - 1.0) / 4.44445, 5e-6) << x;
    }
    EXPECT_NEAR(t30r.calc(0.5f), 0.70, 5e-3);
    EXPECT_NEAR(t30.calc(0.5f), 0.30, 5e-3);
}

// The block process against its steps one after another, each over the whole block: the clean path
// scaled by 44, toned and delayed; the drive path gained (each sample times the level, the drive,
// the gain and the trim, in that order), low shelf, low-pass, high-pass and the split towards its
// part above 1 kHz; five times up, the anti-imaging cascade, each sample's sign kept and its
// magnitude through the curve, the sign put back, the anti-aliasing cascade, every fifth sample;
// times 6, the post low-pass, the mix, the mix low-pass, the treble tone and the inverted output
// level. Bit for bit, below, across and at the top of the split, silent, clean and driven hard.
// Block sizes below 16, not a multiple of 16 and a multiple of it: the grouped loops give the
// per-sample bits. The process reads its input before it writes its output, so it may run in place.
TEST(FablorDrive, RunsItsStepsInTheirOrderOverTheBlock) {
    for (const int n : {kBlock, 20, 8}) {
        for (const bool inPlace : {false, true}) {
            SCOPED_TRACE(testing::Message() << "block " << n << (inPlace ? ", in place" : ""));
            // The input level scales both paths in and its reciprocal scales the output. Set gliding, the
            // output rises from the 0 it is built with.
            const struct {
                Knobs k;
                float inputLevel;
                bool outputAtOnce;
            } runs[] = {
                {{0.5f, 0.7f, 0.5f}, 1.0f, true}, {{0.9f, 0.5f, 0.2f}, 2.5f, false}, {{1.0f, 1.0f, 1.0f}, 1.0f, true}};
            for (const auto& run : runs) {
                const Knobs& k = run.k;
                const float inputLevel = run.inputLevel;
                // Only the output is set at first: the voicing and the treble stand at 0.5 until the gain and
                // the treble are set.
                FablorDrive drive(n, kRate, inputLevel);
                drive.setOutput(k.output, run.outputAtOnce);
                const float blockRate = kRate / n;
                SmoothedValue gain(TimeConstantSec{0.1f}, blockRate), output(TimeConstantSec{0.1f}, blockRate);
                output.setTarget(StandardTaper("t30").calc(k.output), run.outputAtOnce);
                OneDli voicing(tables::kFablorDriveVoicingRows, n, kRate),
                    treble(tables::kFablorDriveTrebleRows, n, kRate);
                voicing.calc(0.5f, kRate);
                voicing.snapGains();
                treble.calc(0.5f, kRate);
                treble.snapGains();
                FixedDelayLine cleanDelay(30, 15);
                BqLowShelf lowShelf(-42.0f, 28.0f, 0.24f, kRate);
                OnePoleLpfWithZero driveLowPass(10200.0f, kRate, n);
                OnePoleHpf driveHighPass(14.0f, kRate, n);
                OnePoleLag split(1000.0f, kRate, 0.0f);
                UpDownSampler::UpSampleFilter56 antiImaging, antiAliasing;
                const PiecewiseCubic curve(tables::kFablorDriveCurveRows, tables::kFablorDriveCurveBreakpoints, 1.0f,
                                           0.0f, 631.0f);
                OnePoleLpf postLowPass(5000.0f, kRate), mixLowPass(728.0f, kRate);
                std::vector<float> d(n), c(n), o(5 * n);
                const auto stated = [&](const float* in, float* out) {
                    const float v = output.process();
                    const float g = gain.process();
                    const float a = (std::max(std::min(g, 1.0f), 0.75f) - 0.75f) * 4.0f;
                    for (int i = 0; i < n; ++i) {
                        d[i] = in[i] * inputLevel * (126.0f + 320.0f * a) * g * 1.13f;
                        c[i] = in[i] * inputLevel * 44.0f;
                    }
                    voicing.processBlock(c.data(), c.data() + n, c.data());
                    cleanDelay.process(c.data(), c.data() + n, c.data());
                    lowShelf.process(d.data(), d.data() + n, d.data());
                    driveLowPass.processBlock(d.data(), d.data());
                    driveHighPass.processBlock(d.data(), d.data());
                    for (float& x : d) {
                        const float h = (x - split.process(x)) * 1.3f;
                        x = (1.0f - a) * x + a * h;
                    }
                    float* const first = o.data();
                    float* const last = first + 5 * static_cast<int>(d.size());
                    upsample5x(d.data(), d.data() + n, first);
                    processSosCascade3(antiImaging, first, last, first);
                    for (float& x : o) {
                        const bool positive = x > 0.0f;
                        x = curve.calc(std::fabs(x));
                        x = positive ? x : -x;
                    }
                    processSosCascade3(antiAliasing, first, last, first);
                    downsample5x(first, last, d.data());
                    for (float& x : d) {
                        x = postLowPass.process(x * 6.0f);
                    }
                    for (int i = 0; i < n; ++i) {
                        d[i] = (c[i] + d[i]) * 0.3f;
                    }
                    mixLowPass.processBlock(d.data(), d.data() + n, d.data());
                    treble.processBlock(d.data(), d.data() + n, d.data());
                    for (int i = 0; i < n; ++i) {
                        out[i] = d[i] * (1.0f / inputLevel) * -v;
                    }
                };
                // Silence first: every oversampled sample is then 0, whose sign bit is clear, so the curve's
                // value at 0 (-9.2e-32) comes out negated; a sign kept for samples at or above 0 would not.
                for (const float level : {0.0f, 0.3f, 0.01f, 1.0f, 0.5f}) {
                    if (level == 0.01f) {
                        drive.setGain(k.gain, true);
                        drive.setTreble(k.treble, true);
                        gain.setTarget(StandardTaper("t50").calc(k.gain), true);
                        voicing.calc(StandardTaper("t30r").calc(k.gain), kRate);
                        voicing.snapGains();
                        treble.calc(k.treble, kRate);
                        treble.snapGains();
                    }
                    if (level == 1.0f) {
                        // Gliding changes: gain and output follow their 0.1 s block-rate smoothers, the voicing
                        // and the treble their own 10 Hz glides toward the new rows.
                        drive.setGain(0.3f, false);
                        drive.setOutput(0.8f, false);
                        drive.setTreble(0.6f, false);
                        treble.calc(0.6f, kRate);
                        gain.setTarget(StandardTaper("t50").calc(0.3f), false);
                        voicing.calc(StandardTaper("t30r").calc(0.3f), kRate);
                        output.setTarget(StandardTaper("t30").calc(0.8f), false);
                    }
                    if (level == 0.5f) {
                        // Gliding changes, then reset: the gain and output smoothers jump to their new
                        // targets, the treble's gains to its new row; the voicing glides on toward its new
                        // row from where it stood; every state is cleared.
                        drive.setGain(0.6f, false);
                        drive.setOutput(0.2f, false);
                        drive.setTreble(0.9f, false);
                        drive.reset();
                        gain.setTarget(StandardTaper("t50").calc(0.6f), true);
                        output.setTarget(StandardTaper("t30").calc(0.2f), true);
                        voicing.calc(StandardTaper("t30r").calc(0.6f), kRate);
                        voicing.reset();
                        treble.calc(0.9f, kRate);
                        treble.reset();
                        treble.snapGains();
                        cleanDelay.clear();
                        lowShelf.reset();
                        driveLowPass.reset();
                        driveHighPass.reset();
                        split.reset();
                        antiImaging.reset();
                        antiAliasing.reset();
                        postLowPass.reset();
                        mixLowPass.reset();
                    }
                    const std::vector<float> in = noise(n * 4, 5, level);
                    std::vector<float> built(in.size()), expected(in.size());
                    if (inPlace) {
                        built = in;
                    }
                    for (std::size_t at = 0; at < in.size(); at += n) {
                        drive.process(inPlace ? built.data() + at : in.data() + at, built.data() + at);
                        stated(in.data() + at, expected.data() + at);
                    }
                    for (std::size_t i = 0; i < in.size(); ++i) {
                        ASSERT_EQ(std::memcmp(&built[i], &expected[i], sizeof(float)), 0)
                            << "gain " << k.gain << ", level " << level << ", " << i << ": " << built[i] << " "
                            << expected[i];
                    }
                }
            }
        }
    }
}

// Every knob jumps with the init flag and glides without it.
TEST(FablorDrive, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<FablorDrive>(
        "FablorDrive",
        [](int blockSize) {
            auto d = std::make_shared<FablorDrive>(blockSize, kRate, 1.0f);
            d->setGain(0.4f, true);
            d->setOutput(0.4f, true);
            d->setTreble(0.4f, true);
            return d;
        },
        monoIntoRun<FablorDrive>, kBlock,
        {{"gain", [](FablorDrive& d, bool f) { d.setGain(0.9f, f); }},
         {"output", [](FablorDrive& d, bool f) { d.setOutput(0.9f, f); }},
         {"treble", [](FablorDrive& d, bool f) { d.setTreble(0.9f, f); }}});
}

} // namespace
