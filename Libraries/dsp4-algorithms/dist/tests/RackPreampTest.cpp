#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"
#include "DriveTestSignals.h"

#include "dist/RackPreamp/RackPreamp.h"
#include "dist/RackPreamp/RackPreampStages.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/EndpointList.h"
#include "tables/fitted/RackPreampCurves.h"

// The knobs take the init flag.
static_assert(std::is_same_v<decltype(&RackPreamp::setPre), void (RackPreamp::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&RackPreamp::setLevel), void (RackPreamp::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&RackPreamp::setPost), void (RackPreamp::*)(float, bool)>);

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

struct Knobs {
    float pre;
    float level;
    float post;
};

void apply(RackPreamp& drive, const Knobs& k, bool immediate) {
    drive.setPre(k.pre, immediate);
    drive.setLevel(k.level, immediate);
    drive.setPost(k.post, immediate);
}

Factory factoryOf(const Knobs& k, bool immediate = true) {
    return knobbedFactory(k, apply, stereoRun<RackPreamp>, immediate);
}

std::vector<float> runOf(const Knobs& k, const std::vector<float>& in) {
    return runBlocks(factoryOf(k)(kBlock), in, kBlock);
}

TEST(RackPreamp, FamilyProperties) {
    for (const Knobs& k : {Knobs{1.0f, 1.0f, 1.0f}, Knobs{0.0f, 0.0f, 0.0f}, Knobs{0.5f, 0.5f, 0.5f}}) {
        // The rails hold the clipped signal within about -11.81..13.03; the decimation filter rings
        // on its edges.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 20.0f, 200, "RackPreamp");
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-5f, "RackPreamp");
    }
    // The stereo form plays (left + right) x 0.5 on both outputs.
    expectStereoFormHearsTheAverage<RackPreamp>(
        [] {
            auto preamp = std::make_shared<RackPreamp>(kBlock, kRate);
            apply(*preamp, {0.9f, 0.6f, 0.8f}, true);
            return preamp;
        },
        kBlock, "RackPreamp");
}

// On a small signal the rails are straight (slope -1 each): pre 1 (0.985), level 1 (pot 0.9999, mid-band
// gain -30.3) and the clipper's +10.1 dB give about 95.4 at 1 kHz; post 0 is -26.5 dB against post 1.
TEST(RackPreamp, ControlsSetTheGains) {
    const std::vector<float> in = sine(1000.0f, 1e-4f, kBlock * 400);
    const std::vector<float> full = runOf({1.0f, 1.0f, 1.0f}, in);
    EXPECT_NEAR(toDb(toneAmplitude(full, 1000.0f, full.size() / 2) / 1e-4f), toDb(0.985f * 30.297f * 3.19889f), 0.3f);
    const std::vector<float> quiet = runOf({1.0f, 1.0f, 0.0f}, in);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(quiet[i], full[i] * std::pow(10.0f, -26.5f / 20.0f), 1e-6f) << i;
    }
}

// The drive stage alone at four times the rate, on a small signal (the rail curve on its slope at 0):
// the op-amp's mid-band gain is 30.3 x the pot position (0.9999 at level 1, 0.1463 at 0.5), and its
// low corner lies near 10.3 Hz (-3 dB against 1 kHz).
TEST(RackPreampDriveStage, PotSetsTheMidBandGainAndTheLowCorner) {
    constexpr int kLength = 4 * kBlock;
    constexpr float kUpRate = 4.0f * kRate;
    const auto& table = tables::kRackPreampDriveCurve;
    CubicSpline<256, float> curve(table.rows, table.scale, table.lo, table.hi);
    const float curveSlope = std::fabs((curve.calc(1e-3f) - curve.calc(-1e-3f)) / 2e-3f);
    const auto gainAt = [&](float level, float hz) {
        RackPreampDriveStage stage(kLength, kUpRate);
        stage.setLevel(level, true);
        const std::vector<float> in = sine(hz, 1e-4f, kLength * 2000, kUpRate);
        std::vector<float> out(in.size());
        for (std::size_t i = 0; i < in.size(); i += kLength) {
            stage.process(in.data() + i, out.data() + i);
        }
        return toneAmplitude(out, hz, out.size() / 2, kUpRate) / 1e-4f / curveSlope;
    };
    EXPECT_NEAR(gainAt(1.0f, 1000.0f), 30.3f, 0.05f);
    EXPECT_NEAR(gainAt(0.5f, 1000.0f) / 0.1463f, 30.3f, 0.05f);
    EXPECT_NEAR(toDb(gainAt(1.0f, 10.3f) / gainAt(1.0f, 1000.0f)), -3.0f, 0.05f);
    // The -3 dB point itself lies within 10.25..10.35 Hz: still above -3 dB a little above it, below
    // -3 dB a little below it (the network's 1 / (2 pi (R1 C1 + Rf C2)) is 10.26 Hz).
    const float midBand = gainAt(1.0f, 1000.0f);
    EXPECT_LT(toDb(gainAt(1.0f, 10.25f) / midBand), -3.0103f);
    EXPECT_GT(toDb(gainAt(1.0f, 10.35f) / midBand), -3.0103f);
}

// The drive stage sample for sample against its parts built here: the op-amp network from its
// components (3.3 kohm and 4.7 uF in, the pot's share of 100 kohm across 10 pF back) at four times
// the rate, then the 18 kHz low-pass and the rail curve.
TEST(RackPreampDriveStage, RunsItsNetworkFromItsComponents) {
    constexpr int kLength = 4 * kBlock;
    constexpr float kUpRate = 4.0f * kRate;
    const double r1 = 3300.0, c1 = 4.7e-6, c2 = 10e-12;
    const auto& table = tables::kRackPreampDriveCurve;
    CubicSpline<256, float> curve(table.rows, table.scale, table.lo, table.hi);
    const std::vector<float> in = drive_test::noise(kLength * 20, 4, 0.01f);
    for (const auto& [knob, position] : {std::pair{1.0f, 0.9999}, std::pair{0.5f, 0.1463}}) {
        const double rf = position * 100000.0;
        drive_test::PrototypeFilter network({0.0, -c1 * rf}, {1.0, r1 * c1 + rf * c2, r1 * c1 * c2 * rf}, kUpRate);
        SVLpf lowPass(0.0f, 18000.0f, 0.7f, kUpRate);
        RackPreampDriveStage stage(kLength, kUpRate);
        stage.setLevel(knob, true);
        std::vector<float> out(in.size());
        std::vector<float> expected(in.size());
        for (std::size_t i = 0; i < in.size(); i += kLength) {
            stage.process(in.data() + i, out.data() + i);
        }
        for (std::size_t i = 0; i < in.size(); ++i) {
            expected[i] = static_cast<float>(network.process(in[i]));
        }
        lowPass.processInPlace(expected.data(), static_cast<int>(expected.size()));
        for (std::size_t i = 0; i < in.size(); ++i) {
            const float want = curve.calc(expected[i]);
            ASSERT_NEAR(out[i], want, 1e-5f * std::fabs(want) + 1e-7f) << knob << ", sample " << i;
        }
    }
}

// The drive stage's reset zeroes the op-amp's memories and nothing else: after a loud run and a
// reset, silence gives an op-amp output of exactly 0, so the stage plays the 18 kHz low-pass ringing
// out of the state it kept, through the rail curve, bit for bit.
TEST(RackPreampDriveStage, AResetZeroesTheOpAmpMemoriesAndKeepsTheLowPass) {
    constexpr int kLength = 4 * kBlock;
    constexpr float kUpRate = 4.0f * kRate;
    const auto& table = tables::kRackPreampDriveCurve;
    CubicSpline<256, float> curve(table.rows, table.scale, table.lo, table.hi);
    RackPreampDriveStage stage(kLength, kUpRate);
    stage.setLevel(1.0f, true);
    const std::vector<float> in = drive_test::noise(kLength * 8, 9, 0.05f);
    std::vector<float> out(kLength);
    for (std::size_t i = 0; i < in.size(); i += kLength) {
        stage.process(in.data() + i, out.data());
    }
    stage.reset();
    SVLpf ringing = stage.getLowPass();
    std::vector<float> expected(kLength, 0.0f);
    ringing.processInPlace(expected.data(), kLength);
    const std::vector<float> silence(kLength, 0.0f);
    stage.process(silence.data(), out.data());
    float swing = 0.0f;
    for (int i = 0; i < kLength; ++i) {
        ASSERT_EQ(out[static_cast<std::size_t>(i)], curve.calc(expected[static_cast<std::size_t>(i)])) << "sample " << i;
        swing = std::max(swing, std::fabs(expected[static_cast<std::size_t>(i)]));
    }
    EXPECT_GT(swing, 1e-6f); // the low-pass kept its state
}

// The input gain, the pot and the post level (in dB) start at 0 and step once a block through
// 49.73592 Hz; "post" 0 is -26.5 dB, "pre" 1 a gain of 0.985 and "level" 1 the pot at 0.9999.
TEST(RackPreamp, TheThreeGlidesStartAtZeroAndStepOnceABlock) {
    RackPreampInputStage input(kBlock, kRate);
    RackPreampDriveStage drive(4 * kBlock, 4.0f * kRate);
    RackPreampOutputStage output(kBlock, kRate);
    const float perBlock = SmoothedValue(0.0f, 49.73592f, kRate / kBlock).getInputWeight();
    for (const SmoothedValue* s : {&input.getGainSmoother(), &drive.getPotSmoother(), &output.getLevelSmoother()}) {
        EXPECT_EQ(s->getCurrent(), 0.0f);
        EXPECT_NEAR(s->getInputWeight(), perBlock, 1e-7f);
    }
    input.setPre(1.0f, true);
    drive.setLevel(1.0f, true);
    output.setPost(0.0f, true);
    EXPECT_NEAR(input.getGainSmoother().getCurrent(), 0.985f, 5e-7f);
    EXPECT_NEAR(drive.getPotSmoother().getCurrent(), 0.9999f, 5e-8f);
    EXPECT_NEAR(output.getLevelSmoother().getCurrent(), -26.5f, 5e-6f);
    // Between the ends each setter reads its taper, on a point and between two; past 0..1 it holds
    // the knob to the nearer end. Each to half a unit of the figure's last place.
    struct Row {
        float knob;
        float pre, pot, postDb;
        float preWithin, potWithin, postWithin;
    };
    for (const Row& r : {Row{0.5f, 0.01244f, 0.1463f, -5.3f, 5e-6f, 5e-5f, 5e-5f},
                         Row{0.25f, 0.0103665f, 0.06695f, -11.2625f, 5e-8f, 5e-6f, 5e-5f},
                         Row{0.85f, 0.16513f, 0.841f, -0.6625f, 5e-6f, 5e-5f, 5e-5f},
                         Row{0.0f, 0.009036f, 0.001f, -26.5f, 5e-7f, 5e-7f, 5e-6f},
                         Row{-1.0f, 0.009036f, 0.001f, -26.5f, 5e-7f, 5e-7f, 5e-6f},
                         Row{2.0f, 0.985f, 0.9999f, 0.0f, 5e-7f, 5e-8f, 5e-6f}}) {
        input.setPre(r.knob, true);
        drive.setLevel(r.knob, true);
        output.setPost(r.knob, true);
        EXPECT_NEAR(input.getGainSmoother().getCurrent(), r.pre, r.preWithin) << r.knob;
        EXPECT_NEAR(drive.getPotSmoother().getCurrent(), r.pot, r.potWithin) << r.knob;
        EXPECT_NEAR(output.getLevelSmoother().getCurrent(), r.postDb, r.postWithin) << r.knob;
    }

    // Set live on fresh stages, each value takes one step ahead of each block, 1 - e^(-2 pi 49.73592 N
    // / fs) of the way: the input gain times the high-passed block, the pot read by the drive stage's
    // block, and the level in dB over the output block.
    RackPreampInputStage liveInput(kBlock, kRate);
    RackPreampDriveStage liveDrive(4 * kBlock, 4.0f * kRate);
    RackPreampOutputStage liveOutput(kBlock, kRate);
    liveInput.setPre(1.0f, false);
    liveDrive.setLevel(1.0f, false);
    liveOutput.setPost(0.5f, false);
    SVHpf highPass(0.0f, 20.0f, 0.45f, kRate);
    const double keep = std::exp(-2.0 * 3.14159265358979 * 49.73592 * kBlock / kRate);
    const std::vector<float> in = noise(kBlock * 6, 9, 0.5f);
    std::vector<float> got(kBlock), passed(kBlock), up(4 * kBlock, 0.0f);
    const std::vector<float> ones(kBlock, 1.0f);
    for (int b = 0; b < 6; ++b) {
        const double moved = 1.0 - std::pow(keep, b + 1);
        const float* x = in.data() + b * kBlock;
        liveInput.process(x, got.data());
        std::copy(x, x + kBlock, passed.begin());
        highPass.processInPlace(passed.data(), kBlock);
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_NEAR(got[i], passed[i] * 0.985 * moved, 2e-6) << "input, block " << b << ", sample " << i;
        }
        liveDrive.process(up.data(), up.data());
        EXPECT_NEAR(liveDrive.getPotSmoother().getCurrent(), 0.9999 * moved, 2e-6) << "pot, block " << b;
        liveOutput.process(ones.data(), got.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_NEAR(got[i], std::pow(10.0, -5.3 * moved / 20.0), 2e-6) << "post, block " << b << ", sample " << i;
        }
    }
}

// The block as its steps, on stages built and set as the preamp builds and sets them: the mean of
// the inputs; the input gain's step and the 20 Hz high-pass times it; four times up through the
// anti-imaging filter; the drive stage (its pot's step for the block, the op-amp network, the 18 kHz
// low-pass and the first curve), then x 10^0.505 into the second curve; the anti-aliasing filter and
// every fourth sample; and the post level's step in dB, x 10^(d/20). The three knobs glide from
// where the preamp starts and again half-way.
TEST(RackPreamp, TheBlockIsItsStepsBitForBit) {
    constexpr int kBlocks = 100;
    RackPreamp preamp(kBlock, kRate);
    RackPreampInputStage input(kBlock, kRate);
    RackPreampDriveStage driveStage(4 * kBlock, 4.0f * kRate);
    RackPreampOutputStage output(kBlock, kRate);
    SVHpf highPass = input.getHighPass();
    const auto& table = tables::kRackPreampClipCurve;
    CubicSpline<256, float> clipCurve(table.rows, table.scale, table.lo, table.hi);
    UpDownSampler oversampler(kBlock, 4, 12);
    SmoothedValue gain = input.getGainSmoother(), levelDb = output.getLevelSmoother();
    const auto setBoth = [&](const Knobs& k) {
        apply(preamp, k, false);
        input.setPre(k.pre, false);
        driveStage.setLevel(k.level, false);
        output.setPost(k.post, false);
        gain.setTarget(input.getGainSmoother().getTarget());
        levelDb.setTarget(output.getLevelSmoother().getTarget());
    };
    setBoth({0.8f, 0.6f, 0.7f});
    const std::vector<float> left = noise(kBlock * kBlocks, 31, 0.6f), right = noise(kBlock * kBlocks, 32, 0.2f);
    std::vector<float> w(kBlock), up(4 * kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < kBlocks; ++b) {
        if (b == kBlocks / 2) {
            setBoth({0.3f, 1.0f, 0.2f});
        }
        const std::size_t at = static_cast<std::size_t>(b) * kBlock;
        for (int i = 0; i < kBlock; ++i) {
            w[i] = (left[at + i] + right[at + i]) * 0.5f;
        }
        const float g = gain.process();
        highPass.process(w.data(), w.data() + kBlock, w.data());
        for (float& x : w) {
            x *= g;
        }
        oversampler.getUpsampler().upsample(w.data(), up.data(), kBlock, 4);
        oversampler.getUpFilter()->process(up.data(), up.data() + 4 * kBlock, up.data());
        driveStage.process(up.data(), up.data());
        for (int i = 0; i < 4 * kBlock; ++i) {
            up[i] = clipCurve.calc(up[i] * RackPreampClipper::kClipDrive);
        }
        oversampler.getDownFilter()->process(up.data(), up.data() + 4 * kBlock, up.data());
        oversampler.getDownsampler().downsample(up.data(), w.data(), kBlock, 4);
        const float level = std::pow(10.0f, levelDb.process() / 20.0f);
        std::vector<float> inL(left.begin() + static_cast<std::ptrdiff_t>(at),
                               left.begin() + static_cast<std::ptrdiff_t>(at + kBlock));
        std::vector<float> inR(right.begin() + static_cast<std::ptrdiff_t>(at),
                               right.begin() + static_cast<std::ptrdiff_t>(at + kBlock));
        preamp.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(outL[i], w[i] * level) << "block " << b << ", sample " << i;
        }
        ASSERT_EQ(outR, outL) << "block " << b;
    }
}

// Before any setter the input gain is 0: silence. A steady input gives nothing once the high-pass
// settles.
// The fixed stages as built, each against one built from its figures: the 20 Hz Q 0.45 input
// high-pass at the rate, the 18 kHz Q 0.7 low-pass at four times it; and the clipper's drive 10^0.505.
TEST(RackPreamp, TheFixedStagesAndTheClipDriveAreTheirFigures) {
    using drivetest::expectBuiltAs;
    expectBuiltAs(RackPreampInputStage(kBlock, kRate).getHighPass(), SVHpf(0.0f, 20.0f, 0.45f, kRate), "high-pass");
    expectBuiltAs(RackPreampDriveStage(4 * kBlock, 4.0f * kRate).getLowPass(), SVLpf(0.0f, 18000.0f, 0.7f, 4.0f * kRate),
                  "low-pass");
    EXPECT_EQ(RackPreampClipper::kClipDrive, static_cast<float>(std::pow(10.0, 0.505)));
    EXPECT_NEAR(RackPreampClipper::kClipDrive, 3.1989f, 5e-5f);
    // The drive stage and the clipper run at four times the rate through the filter pair of choice 12.
    RackPreamp preamp(kBlock, kRate);
    drivetest::expectSamplerOf(preamp.getOversampler(), kBlock, 4, 12, "oversampler");
}

// A loud input leaves the clipper within its rails, about -11.81 to +13.03: a sweep of inputs far
// past the curve's domain (x 10^0.505 ahead of it), and the curve's unit slope reaching out to about
// -12.5 and +11.5 at the curve's input.
TEST(RackPreampClipper, LoudInputStaysWithinTheRails) {
    constexpr int kLength = 4 * kBlock;
    RackPreampClipper clipper(kLength, 4.0f * kRate);
    float lowest = 0.0f;
    float highest = 0.0f;
    std::vector<float> block(kLength);
    for (int start = -40000; start < 40000; start += kLength) {
        for (int i = 0; i < kLength; ++i) {
            block[i] = static_cast<float>(start + i) * 1e-3f;
        }
        clipper.process(block.data(), block.data());
        for (float y : block) {
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
    }
    // Each rail to half a unit of its last digit.
    EXPECT_NEAR(lowest, -11.81f, 5e-3f);
    EXPECT_NEAR(highest, 13.03f, 5e-3f);
    RackPreampClipper single(1, 4.0f * kRate);
    const auto at = [&](float curveInput) {
        float x = curveInput / RackPreampClipper::kClipDrive;
        single.process(&x, &x);
        return x;
    };
    // Unit slope out to about -12.5 and +11.5, then bending onto the rails (-0.5 at -13, -0.1 at +12).
    for (const auto& [x, slope, within] : {std::tuple{-12.5f, -1.0f, 0.1f}, std::tuple{11.5f, -1.0f, 0.1f},
                                           std::tuple{-13.0f, -0.5f, 0.1f}, std::tuple{12.0f, -0.1f, 0.1f}}) {
        EXPECT_NEAR((at(x + 0.01f) - at(x - 0.01f)) / 0.02f, slope, within) << x;
    }
}

TEST(RackPreamp, SilentUnsetAndOnSteadyInput) {
    auto unset = std::make_shared<RackPreamp>(kBlock, kRate);
    EXPECT_LT(peakOf(runBlocks(stereoRun(unset, kBlock), sine(440.0f, 0.5f, kBlock * 20), kBlock)), 1e-9f);
    const std::vector<float> out = runOf({1.0f, 0.5f, 1.0f}, std::vector<float>(kBlock * 1000, 0.3f));
    EXPECT_LT(peakOf(out, out.size() - kBlock), 1e-4f);
}

// Out-of-range knobs act as their ends; a NaN passes the hold and each taper reads it at 0.
TEST(RackPreamp, KnobEndsAgree) {
    const std::vector<float> in = noise(kBlock * 40, 3, 0.3f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(runOf({2.0f, 5.0f, 1e30f}, in), runOf({1.0f, 1.0f, 1.0f}, in));
    EXPECT_EQ(runOf({nan, -1.0f, nan}, in), runOf({0.0f, 0.0f, 0.0f}, in));
    EXPECT_EQ(runOf({0.7f, nan, 0.8f}, in), runOf({0.7f, 0.0f, 0.8f}, in));
}

TEST(RackPreamp, GlidingSettingsSettleWhereImmediateOnesStart) {
    const Knobs k{0.8f, 0.4f, 0.9f};
    expectGlideSettles(factoryOf(k, false)(kBlock), factoryOf(k)(kBlock), sine(300.0f, 0.2f, kBlock * 400), 1e-4f);
}

TEST(RackPreamp, SetterFuzzStaysFinite) {
    for (float amplitude : {0.0f, 1.0f}) {
        auto drive = std::make_shared<RackPreamp>(kBlock, kRate);
        expectSetterFuzzStaysFinite(
            stereoRun(drive, kBlock),
            [&](float a, float b, int step) {
                apply(*drive, {a, b, a}, step % 2 == 0);
            },
            amplitude, 20.0f);
    }
}

// Every knob jumps with the init flag and glides without it.
TEST(RackPreamp, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<RackPreamp>(
        "RackPreamp",
        [](int blockSize) {
            auto d = std::make_shared<RackPreamp>(blockSize, kRate);
            d->setPre(0.4f, true);
            d->setLevel(0.4f, true);
            d->setPost(0.4f, true);
            return d;
        },
        stereoRun<RackPreamp>, kBlock,
        {{"Pre", [](RackPreamp& d, bool f) { d.setPre(0.9f, f); }},
         {"Level", [](RackPreamp& d, bool f) { d.setLevel(0.9f, f); }},
         {"Post", [](RackPreamp& d, bool f) { d.setPost(0.9f, f); }}});
}

// A preamp or a stage built with no samples a block (or a faulty negative count) runs blocks of
// nothing: the caller's buffers are left as they were, in place and apart.
TEST(RackPreamp, ABlockSizeBelowOneRunsNothing) {
    const std::vector<float> left(8, 0.25f), right(8, -0.5f);
    for (const int blockSize : {0, -1, -64}) {
        RackPreamp preamp(blockSize, kRate);
        apply(preamp, {1.0f, 1.0f, 1.0f}, true);
        std::vector<float> inL = left, inR = right, outL(8, 7.0f), outR(8, 9.0f);
        preamp.process(inL.data(), inR.data(), outL.data(), outR.data());
        preamp.process(inL.data(), inR.data(), inL.data(), inR.data());
        preamp.process(inL.data(), outL.data());
        EXPECT_EQ(inL, left) << blockSize;
        EXPECT_EQ(inR, right) << blockSize;
        EXPECT_EQ(outL, std::vector<float>(8, 7.0f)) << blockSize;
        EXPECT_EQ(outR, std::vector<float>(8, 9.0f)) << blockSize;

        RackPreampInputStage input(blockSize, kRate);
        RackPreampDriveStage drive(blockSize, 4.0f * kRate);
        RackPreampClipper clipper(blockSize, 4.0f * kRate);
        RackPreampOutputStage output(blockSize, kRate);
        input.setPre(1.0f, true);
        drive.setLevel(1.0f, true);
        output.setPost(1.0f, true);
        std::vector<float> out(8, 7.0f);
        input.process(left.data(), out.data());
        drive.process(left.data(), out.data());
        clipper.process(left.data(), out.data());
        output.process(left.data(), out.data());
        EXPECT_EQ(out, std::vector<float>(8, 7.0f)) << blockSize;
    }
}

} // namespace

// The stages' knob tapers, stored entry for entry and read as the stages read them.
TEST(RackPreamp, KnobTapersHoldTheirEntriesAndFigures) {
    struct Stored {
        const char* name;
        const std::vector<float>& list;
        std::vector<float> entries;
    };
    const Stored stored[] = {
        {"pre", tables::kRackPreampPreTaper,
         {0.009036f, 0.00942f, 0.00987f, 0.010863f, 0.011826f, 0.01244f, 0.01325f, 0.01745f, 0.03626f, 0.294f,
          0.985f}},
        {"level", tables::kRackPreampLevelTaper,
         {0.001f, 0.0185f, 0.0473f, 0.0866f, 0.1166f, 0.1463f, 0.2997f, 0.4866f, 0.745f, 0.937f, 0.9999f}},
        {"post", tables::kRackPreampPostTaper,
         {0.0f, 0.23f, 0.5f, 0.65f, 0.74f, 0.8f, 0.84f, 0.89f, 0.96f, 0.99f, 1.0f}},
    };
    const auto lookUp = [](const std::vector<float>& list, float position) {
        TaperPiecewiseLinear taper;
        taper.init(tables::endpoints(list));
        return taper.calc(position);
    };
    for (const Stored& s : stored) {
        EXPECT_EQ(s.list, s.entries) << s.name;
        EXPECT_EQ(s.list.capacity(), 11u) << s.name;
        for (float x : {-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), -1.0f,
                        0.5f, 2.0f, std::numeric_limits<float>::infinity()}) {
            EXPECT_TRUE(std::isfinite(lookUp(s.list, x))) << s.name << " at " << x;
        }
    }
    // The level taper rises strictly from 0.001 to 0.9999.
    for (std::size_t k = 1; k < tables::kRackPreampLevelTaper.size(); ++k) {
        EXPECT_LT(tables::kRackPreampLevelTaper[k - 1], tables::kRackPreampLevelTaper[k]) << k;
    }
    EXPECT_NEAR(lookUp(tables::kRackPreampPreTaper, 0.85f), 0.16513f, 2e-7f * 0.16513f);
    EXPECT_NEAR(26.5f * lookUp(tables::kRackPreampPostTaper, 0.25f) - 26.5f, -11.2625f, 2e-7f * 11.2625f);
    EXPECT_NEAR(26.5f * lookUp(tables::kRackPreampPostTaper, 0.5f) - 26.5f, -5.3f, 2e-7f * 5.3f);
}
