#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"

#include "dist/DistortionPlus/DistortionPlus.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SlewLimiter.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/DistortionPlusTables.h"

// The knobs take the init flag.
static_assert(std::is_same_v<decltype(&DistortionPlus::setOutputLevel), void (DistortionPlus::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&DistortionPlus::setDistortion), void (DistortionPlus::*)(float, bool)>);

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

BlockRun runOf(std::shared_ptr<DistortionPlus> drive, int blockSize) {
    return monoIntoRun(drive, blockSize);
}

Factory factoryOf(float distortion, float output) {
    return [distortion, output](int blockSize) {
        auto drive = std::make_shared<DistortionPlus>(blockSize, kRate, 1.0f, 3, 10);
        drive->setDistortion(distortion, true);
        drive->setOutputLevel(output, true);
        return runOf(drive, blockSize);
    };
}

TEST(DistortionPlus, FamilyProperties) {
    for (float distortion : {0.0f, 0.5f, 1.0f}) {
        expectBoundedSettlingAndAllocationFree(factoryOf(distortion, 1.0f), 0.5f, 400, "DistortionPlus");
        expectOddBlocksMatchSingleSamples(factoryOf(distortion, 1.0f), 1e-5f, "DistortionPlus");
    }
}

// The op-amp's output swing and the diode pair, row by row and breakpoint by breakpoint, as the
// circuit's curves give them: eight segments of the op-amp over [-3.94, 5.06], eight of the diodes
// over [-5.9, 5.72] and their two straight lines beyond.
TEST(DistortionPlus, CurveRowsAreTheCircuitsSegments) {
    const float opAmpBreakpoints[7] = {-3.14f, -2.99f, -2.64f, 0.0f, 3.56f, 3.96f, 4.16f};
    const float opAmpRows[8][4] = {
        {0.015449374f, 0.20861304f, 0.924381f, -1.7215773f},
        {-9.456818f, -85.32704f, -256.06125f, -258.56238f},
        {-3.342046f, -27.615025f, -74.94339f, -69.51785f},
        {-0.0020521313f, -0.005417589f, 1.0000732f, 0.0000050000003f},
        {-0.0037998927f, 0.0135276485f, 1.0000732f, 0.0000050000003f},
        {-3.546858f, 39.23455f, -143.5437f, 177.36005f},
        {-2.0375795f, 24.050224f, -94.287544f, 126.69529f},
        {0.0048261983f, -0.08102922f, 0.44931158f, 3.1603608f},
    };
    const float diodeBreakpoints[7] = {-3.5f, -1.0f, -0.3f, 0.0f, 0.3f, 1.0f, 4.0f};
    const float diodeRows[10][4] = {
        {-0.0003100435f, -0.002300701f, 0.01252435f, -0.13269535f},
        {0.0013992577f, 0.014351366f, 0.066272005f, -0.07528011f},
        {0.030682933f, 0.11999345f, 0.18970513f, -0.028205376f},
        {-1.2120018f, -0.31222433f, 0.26589936f, 0.0f},
        {-1.8633645f, 0.61712265f, 0.26589936f, 0.0f},
        {0.03383303f, -0.13198012f, 0.20311767f, 0.03502942f},
        {0.0010833499f, -0.012240309f, 0.061887097f, 0.08926986f},
        {-0.00019968921f, 0.0007899618f, 0.019230805f, 0.1335252f},
        {0.0f, 0.0f, 0.0072947796f, -0.1799608f},
        {0.0f, 0.0f, 0.008667435f, 0.18242228f},
    };
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(tables::kDistortionPlusOpAmpBreakpoints[k], opAmpBreakpoints[k]) << "op-amp breakpoint " << k;
        EXPECT_EQ(tables::kDistortionPlusDiodeBreakpoints[k], diodeBreakpoints[k]) << "diode breakpoint " << k;
    }
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (r < 8) {
                EXPECT_EQ(tables::kDistortionPlusOpAmpRows[r][c], opAmpRows[r][c]) << "op-amp row " << r << ", " << c;
            }
            EXPECT_EQ(tables::kDistortionPlusDiodeRows[r][c], diodeRows[r][c]) << "diode row " << r << ", " << c;
        }
    }
}

// The op-amp curve holds its input within [-3.94, 5.06]; the diode curve is not held and goes on along
// its straight end rows below -5.9 and above 5.72. Inside, the diode curve gives about 0.085 at 0.3
// and 0.22 at 5, and its rows give -0.0751 at -0.3.
TEST(DistortionPlus, TheCurvesRangesAndEnds) {
    const DistortionPlus drive(kBlock, kRate, 1.0f, 3, 10);
    EXPECT_EQ(drive.opAmpCurve(-10.0f), drive.opAmpCurve(-3.94f));
    EXPECT_EQ(drive.opAmpCurve(10.0f), drive.opAmpCurve(5.06f));
    EXPECT_NE(drive.opAmpCurve(-3.93f), drive.opAmpCurve(-3.94f));
    EXPECT_NE(drive.opAmpCurve(5.05f), drive.opAmpCurve(5.06f));
    // Held there it limits softly near -3.07 and +3.98.
    EXPECT_NEAR(drive.opAmpCurve(-3.94f), -3.07f, 5e-3f);
    EXPECT_NEAR(drive.opAmpCurve(5.06f), 3.98f, 5e-3f);
    const struct {
        float x;
        double y;
        double tolerance;
    } diode[] = {{-7.0f, 0.0072947796 * -7.0 - 0.1799608, 1e-6},  {-5.9f, 0.0072947796 * -5.9 - 0.1799608, 1e-5},
                 {7.0f, 0.008667435 * 7.0 + 0.18242228, 1e-6},    {5.72f, 0.008667435 * 5.72 + 0.18242228, 1e-5},
                 {0.3f, 0.085, 5e-4},  {-0.3f, -0.0751, 5e-5},  {5.0f, 0.22, 5e-3}, {0.0f, 0.0, 0.0}};
    DiodeClipCurve curve(1);
    for (const auto& c : diode) {
        float x = c.x;
        curve.process(&x);
        EXPECT_NEAR(x, c.y, c.tolerance) << c.x;
    }
}

// The knobs are stored as given (a knob past 1 stays past 1 and the tapers read it as 1), and glide
// with 3.2 ms at the block rate.
TEST(DistortionPlus, KnobsAreStoredAsGivenAndGlideAtTheBlockRate) {
    DistortionPlus drive(kBlock, kRate, 1.0f, 3, 10);
    drive.setDistortion(1.7f, false);
    drive.setOutputLevel(-0.5f, true);
    EXPECT_EQ(drive.getDistortionSmoother().getTarget(), 1.7f);
    EXPECT_EQ(drive.getOutputSmoother().getCurrent(), -0.5f);
    const float weight = SmoothedValue(TimeConstantSec{0.0032f}, kRate / kBlock).getInputWeight();
    EXPECT_EQ(drive.getDistortionSmoother().getInputWeight(), weight);
    EXPECT_EQ(drive.getOutputSmoother().getInputWeight(), weight);
    EXPECT_NE(drive.getOutputSmoother().getInputWeight(),
              SmoothedValue(TimeConstantSec{0.00325f}, kRate / kBlock).getInputWeight());
}

// The block against its stages built from their figures: the input scale; at the distortion
// position the gain, the low-pass (Nyquist down to 2516 Hz) then the high-pass (20 to 852.59 Hz), both
// tuned with the fast coefficient; three times up (order 10), the op-amp curve over [-3.94, 5.06],
// the 0.5 V/us slew limit, the 5 Hz DC blocker and the diode curve, back down; the output taper's
// level, the 5 Hz blocker at the rate and the input scale divided out. Both knobs glide with 3.2 ms
// from block 8 on.
TEST(DistortionPlus, TheBlockIsItsStagesAtTheirFigures) {
    // From 0.3 up to 0.9, and from 0 (gain 3.577, 20 Hz, Nyquist) up to 0.3 over the tapers' first
    // segments: the high-pass at 20 Hz up to 0.25, the low-pass at Nyquist up to 0.375. Built four
    // and two times up, the slew step, the 5 Hz blocker and the buffer follow the built factor.
    // At 48 and 96 kHz the low-pass taper's first entries, the slew step and the three filters follow
    // the rate the drive is built for.
    struct Run {
        float fromDistortion, fromOutput, toDistortion, toOutput;
        int factor, order;
        float rate = kRate;
    };
    for (const Run& run : {Run{0.3f, 0.6f, 0.9f, 0.35f, 3, 10}, Run{0.0f, 0.1f, 0.3f, 0.6f, 3, 10},
                           Run{0.3f, 0.6f, 0.9f, 0.35f, 4, 10}, Run{0.3f, 0.6f, 0.9f, 0.35f, 2, 8},
                           Run{0.0f, 0.1f, 0.3f, 0.6f, 3, 10, 48000.0f}, Run{0.2f, 0.6f, 0.8f, 0.35f, 3, 10, 96000.0f}}) {
        SCOPED_TRACE(testing::Message() << "factor " << run.factor << ", " << run.rate << " Hz");
        const float rate = run.rate;
        constexpr float kScale = 0.8f;
        DistortionPlus drive(kBlock, rate, kScale, run.factor, run.order);
        drive.setDistortion(run.fromDistortion, true);
        drive.setOutputLevel(run.fromOutput, true);
        SmoothedValue distortion(TimeConstantSec{0.0032f}, rate / kBlock), output(TimeConstantSec{0.0032f}, rate / kBlock);
        distortion.setTarget(run.fromDistortion, true);
        output.setTarget(run.fromOutput, true);
        const auto taper = [](std::vector<float> points) {
            TaperPiecewiseLinear t;
            t.init(std::move(points));
            return t;
        };
        const float nyquist = 0.5f * rate;
        const TaperPiecewiseLinear highPassHz = taper({20, 20, 20, 47.58f, 60.89f, 90.104f, 176.17f, 359.98f, 852.59f}),
                                   lowPassHz = taper({nyquist, nyquist, nyquist, nyquist, 18018, 14760, 10100, 4885, 2516}),
                                   gainOf = taper({3.577f, 4.578f, 27.9f, 74.034f, 350}),
                                   levelOf = taper({0, 0.0252f, 0.0756f, 0.5184f, 1});
        OnePoleLag highPass(0.0f, rate, 0.0f), dcBlocker(5.0f, static_cast<float>(run.factor) * rate, 0.0f), outputDcBlocker(5.0f, rate, 0.0f);
        OnePoleLpf lowPass(nyquist, rate);
        UpDownSampler sampler(kBlock, run.factor, run.order);
        const PiecewiseCubic opAmp(tables::kDistortionPlusOpAmpRows, tables::kDistortionPlusOpAmpBreakpoints, 1.0f, -3.94f, 5.06f);
        SlewLimiter slew(0.5f, static_cast<float>(run.factor) * rate, 0.0f);
        DiodeClipCurve diode(run.factor * kBlock);
        const std::vector<float> in = noise(kBlock * 30, 19, 0.6f);
        std::vector<float> out(kBlock), x(kBlock), os(static_cast<std::size_t>(run.factor * kBlock));
        for (int b = 0; b < 30; ++b) {
            if (b == 8) {
                drive.setDistortion(run.toDistortion, false);
                drive.setOutputLevel(run.toOutput, false);
                distortion.setTarget(run.toDistortion, false);
                output.setTarget(run.toOutput, false);
            }
            const float* block = in.data() + b * kBlock;
            drive.process(block, out.data());
            const float d = distortion.process();
            highPass.setFreqFast(highPassHz.calc(d));
            lowPass.setFreqFast(lowPassHz.calc(d));
            const float gain = gainOf.calc(d);
            for (int i = 0; i < kBlock; ++i) {
                const float y = lowPass.process(block[i] * kScale);
                x[i] = (y - highPass.process(y)) * gain;
            }
            sampler.getUpsampler().upsample(x.data(), os.data(), kBlock, run.factor);
            sampler.getUpFilter()->process(os.data(), os.data() + os.size(), os.data());
            for (float& v : os) {
                const float limited = slew.process(opAmp.calc(v));
                v = limited - dcBlocker.process(limited);
            }
            diode.process(os.data());
            sampler.getDownFilter()->process(os.data(), os.data() + os.size(), os.data());
            sampler.getDownsampler().downsample(os.data(), x.data(), kBlock, run.factor);
            const float level = levelOf.calc(output.process());
            for (int i = 0; i < kBlock; ++i) {
                const float v = x[i] * level;
                ASSERT_EQ(out[i], (v - outputDcBlocker.process(v)) / kScale) << run.fromDistortion << " block " << b << " sample " << i;
            }
        }

    }
}

// Small signals at distortion 0 see the gain 3.577 and the diode curve's slope 0.2659 at 0 (the op-amp
// curve is unity there, the band 20 Hz to Nyquist); the output taper scales the result linearly:
// 0 silent, 0.5 gives 0.0756 of 1. Knobs above 1 act as 1.
TEST(DistortionPlus, SmallSignalGainAndOutputTaper) {
    const std::vector<float> in = sine(1000.0f, 1e-4f, kBlock * 100);
    const std::vector<float> full = runBlocks(factoryOf(0.0f, 1.0f)(kBlock), in, kBlock);
    EXPECT_NEAR(toDb(toneAmplitude(full, 1000.0f, full.size() / 2) / 1e-4f), toDb(3.577f * 0.26589936f), 0.3f);
    const std::vector<float> half = runBlocks(factoryOf(0.0f, 0.5f)(kBlock), in, kBlock);
    const std::vector<float> muted = runBlocks(factoryOf(0.0f, 0.0f)(kBlock), in, kBlock);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(half[i], 0.0756f * full[i], 1e-7f) << i;
        ASSERT_EQ(muted[i], 0.0f) << i;
    }
    const std::vector<float> loud = sine(300.0f, 0.3f, kBlock * 40);
    EXPECT_EQ(runBlocks(factoryOf(1.7f, 3.0f)(kBlock), loud, kBlock),
              runBlocks(factoryOf(1.0f, 1.0f)(kBlock), loud, kBlock));
    // Below 0 each knob acts as 0: the tapers hold the smoothed values to 0..1 at both ends.
    EXPECT_EQ(runBlocks(factoryOf(-0.7f, 0.5f)(kBlock), loud, kBlock),
              runBlocks(factoryOf(0.0f, 0.5f)(kBlock), loud, kBlock));
    EXPECT_EQ(runBlocks(factoryOf(0.5f, -0.5f)(kBlock), loud, kBlock),
              runBlocks(factoryOf(0.5f, 0.0f)(kBlock), loud, kBlock));
}

// A full-scale input at distortion 1 ends in the diode curve's region, well below 0.25.
// The op-amp slews at 0.5 V/us at the oversampled rate; both DC blockers sit at 5 Hz.
TEST(DistortionPlus, TheSlewRateAndTheDcBlockersAreTheirFigures) {
    EXPECT_EQ(DistortionPlus::kSlewVoltsPerMicrosecond, 0.5f);
    EXPECT_EQ(DistortionPlus::kDcBlockerHz, 5.0f);
}

TEST(DistortionPlus, FullScaleAtFullDistortionSitsOnTheDiodeCurve) {
    const std::vector<float> out = runBlocks(factoryOf(1.0f, 1.0f)(kBlock), sine(200.0f, 1.0f, kBlock * 100), kBlock);
    const float p = peakOf(out, out.size() / 2);
    EXPECT_GT(p, 0.1f);
    EXPECT_LT(p, 0.3f);
}

// Gliding settles where an immediate setting starts; NaN and infinite settings are ignored.
TEST(DistortionPlus, GlidesSettleAndSetterFuzzStaysFinite) {
    auto gliding = std::make_shared<DistortionPlus>(kBlock, kRate, 1.0f, 3, 10);
    gliding->setDistortion(0.0f, true);
    gliding->setOutputLevel(0.0f, true);
    gliding->setDistortion(0.7f, false);
    gliding->setOutputLevel(0.8f, false);
    const std::vector<float> in = noise(kBlock * 400, 8, 0.2f);
    const std::vector<float> glided = runBlocks(runOf(gliding, kBlock), in, kBlock);
    const std::vector<float> direct = runBlocks(factoryOf(0.7f, 0.8f)(kBlock), in, kBlock);
    EXPECT_LT(peakOf(std::vector<float>(glided.begin(), glided.begin() + kBlock)), 0.5f * peakOf(direct, 0));
    for (std::size_t i = in.size() - kBlock; i < in.size(); ++i) {
        ASSERT_NEAR(glided[i], direct[i], 1e-3f) << i;
    }

    auto drive = std::make_shared<DistortionPlus>(kBlock, kRate, 1.0f, 3, 10);
    expectSetterFuzzStaysFinite(
        runOf(drive, kBlock),
        [&](float a, float b, int step) {
            drive->setDistortion(a, step % 2 == 0);
            drive->setOutputLevel(b, step % 3 == 0);
        },
        5.0f, 0.5f);
}

// A NaN or infinite knob, at once or gliding, leaves both smoothers as they stood (target and
// state): taken in, it would sit in the smoother for good, the tapers reading it as one end, and no
// later setting could move that knob again. The drive plays on as one never given it.
TEST(DistortionPlus, NonFiniteKnobsLeaveBothSmoothersAsTheyStood) {
    const std::vector<float> in = noise(kBlock * 12, 23, 0.4f);
    for (const float bad : {std::nanf(""), INFINITY, -INFINITY}) {
        for (const bool immediate : {true, false}) {
            SCOPED_TRACE(testing::Message() << bad << (immediate ? ", at once" : ", gliding"));
            auto drive = std::make_shared<DistortionPlus>(kBlock, kRate, 1.0f, 3, 10);
            drive->setDistortion(0.3f, true);
            drive->setOutputLevel(0.6f, true);
            drive->setDistortion(0.8f, false);
            drive->setOutputLevel(0.9f, false);
            (void)runBlocks(runOf(drive, kBlock), std::vector<float>(in.begin(), in.begin() + 4 * kBlock), kBlock);
            auto twin = std::make_shared<DistortionPlus>(kBlock, kRate, 1.0f, 3, 10);
            twin->setDistortion(0.3f, true);
            twin->setOutputLevel(0.6f, true);
            twin->setDistortion(0.8f, false);
            twin->setOutputLevel(0.9f, false);
            (void)runBlocks(runOf(twin, kBlock), std::vector<float>(in.begin(), in.begin() + 4 * kBlock), kBlock);

            drive->setDistortion(bad, immediate);
            drive->setOutputLevel(bad, immediate);
            EXPECT_EQ(drive->getDistortionSmoother().getTarget(), 0.8f);
            EXPECT_EQ(drive->getOutputSmoother().getTarget(), 0.9f);
            EXPECT_EQ(drive->getDistortionSmoother().getCurrent(), twin->getDistortionSmoother().getCurrent());
            EXPECT_EQ(drive->getOutputSmoother().getCurrent(), twin->getOutputSmoother().getCurrent());
            const std::vector<float> rest(in.begin() + 4 * kBlock, in.end());
            EXPECT_EQ(runBlocks(runOf(drive, kBlock), rest, kBlock), runBlocks(runOf(twin, kBlock), rest, kBlock));
        }
    }
}

} // namespace
