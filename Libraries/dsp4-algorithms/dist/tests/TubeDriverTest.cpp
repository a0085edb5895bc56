#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "BitPattern.h"
#include "DriveTestKit.h"
#include "DriveTestSignals.h"

#include "dist/TubeDriver/TubeDriver.h"
#include "dist/TubeDriver/TubeDriverStages.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/fitted/TubeDriverCurves.h"

// The five knobs take the value and the init flag, the tube type its value alone.
static_assert(std::is_same_v<decltype(&TubeDriver::setOutLevel), void (TubeDriver::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TubeDriver::setHiLevel), void (TubeDriver::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TubeDriver::setLoLevel), void (TubeDriver::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TubeDriver::setTubeDrive), void (TubeDriver::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TubeDriver::setBias), void (TubeDriver::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TubeDriver::setTubeType), void (TubeDriver::*)(bool)>);

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

struct Knobs {
    float level = 1.0f;
    float high = 0.5f;
    float low = 0.5f;
    float drive = 0.5f;
    float bias = 0.5f;
    bool at7 = false;
};

void apply(TubeDriver& drive, const Knobs& k, bool immediate) {
    drive.setOutLevel(k.level, immediate);
    drive.setHiLevel(k.high, immediate);
    drive.setLoLevel(k.low, immediate);
    drive.setTubeDrive(k.drive, immediate);
    drive.setBias(k.bias, immediate);
    drive.setTubeType(k.at7);
}

Factory factoryOf(const Knobs& k, bool immediate = true) {
    return [k, immediate](int blockSize) {
        auto drive = std::make_shared<TubeDriver>(blockSize, kRate, 1.0f);
        apply(*drive, k, immediate);
        return monoIntoRun(drive, blockSize);
    };
}

std::vector<float> runOf(const Knobs& k, const std::vector<float>& in) {
    return runBlocks(factoryOf(k)(kBlock), in, kBlock);
}

float gainAt(const Knobs& k, float hz, float amplitude) {
    const std::vector<float> out = runOf(k, sine(hz, amplitude, kBlock * 400));
    return toneAmplitude(out, hz, out.size() / 2) / amplitude;
}

// The level network on its own, both positions applied at once, over a long tone in blocks of 64.
float levelNetworkDb(float low, float high, float hz) {
    TubeDriverToneStage stage(kBlock, kRate);
    stage.setLow(low, true);
    stage.setHigh(high, true);
    std::vector<float> v = sine(hz, 0.5f, kBlock * 700);
    for (std::size_t at = 0; at < v.size(); at += kBlock) {
        stage.process(v.data() + at, kBlock);
    }
    return toDb(toneAmplitude(v, hz, v.size() / 2) / 0.5f);
}

// The passive bass/treble stack's gains (its analog response at the bilinear transform's warped
// frequency): the low position moves the bass by about 20 dB and the rest by 2.5 dB or less, the high
// position the treble by about 15 dB and the rest by 3 dB or less; the stack loses about 18 dB in the
// mids at its centre settings.
TEST(TubeDriverToneStage, GainsFollowTheBassAndTrebleStack) {
    struct Row {
        float low;
        float high;
        float hz;
        float db;
    };
    const Row rows[] = {
        {0.5f, 0.5f, 80.0f, -11.02f},   {0.5f, 0.5f, 1000.0f, -18.34f},   {0.5f, 0.5f, 6000.0f, -13.39f},
        {0.01f, 0.5f, 80.0f, -26.42f},  {0.01f, 0.5f, 1000.0f, -16.75f},  {0.01f, 0.5f, 6000.0f, -13.20f},
        {0.99f, 0.5f, 80.0f, -6.16f},   {0.99f, 0.5f, 1000.0f, -19.13f},  {0.99f, 0.5f, 6000.0f, -13.41f},
        {0.5f, 0.01f, 80.0f, -9.52f},   {0.5f, 0.01f, 1000.0f, -17.70f},  {0.5f, 0.01f, 6000.0f, -19.63f},
        {0.5f, 0.999f, 80.0f, -11.29f}, {0.5f, 0.999f, 1000.0f, -20.42f}, {0.5f, 0.999f, 6000.0f, -4.45f},
    };
    for (const Row& r : rows) {
        EXPECT_NEAR(levelNetworkDb(r.low, r.high, r.hz), r.db, 0.05f) << r.low << " " << r.high << " " << r.hz;
    }
}

// No response at DC and stable at every corner of the positions' ranges: a step settles back to
// silence, without growing on the way.
TEST(TubeDriverToneStage, StepSettlesToSilenceAtEveryCorner) {
    for (float low : {0.0f, 0.01f, 0.99f, 1.0f}) {
        for (float high : {0.0f, 0.01f, 0.99f, 0.999f, 1.0f}) {
            TubeDriverToneStage stage(kBlock, kRate);
            stage.setLow(low, true);
            stage.setHigh(high, true);
            std::vector<float> v(kBlock * 700, 1.0f);
            for (std::size_t at = 0; at < v.size(); at += kBlock) {
                stage.process(v.data() + at, kBlock);
            }
            EXPECT_LT(peakOf(v), 1.0f) << low << " " << high;
            EXPECT_LT(peakOf(v, v.size() - kBlock), 1e-4f) << low << " " << high;
        }
    }
}

// The two networks' parts, farads and ohms, in their order.
TEST(TubeDriver, TheNetworksAreBuiltFromTheirParts) {
    const std::array<double, 8> drive = {1.2e-10, 4.7e-8, 2.2e-5, 1e6, 680.0, 5e5, 10000.0, 10000.0};
    const std::array<double, 11> level = {3.3e-10, 1e-7,    4.7e-8,   4.7e-8,   5e5,    1e5,
                                          2179.0,  20000.0, 220000.0, 26830.0, 90000.0};
    EXPECT_EQ(TubeDriverDriveStage(kBlock, kRate).getParts(), drive);
    EXPECT_EQ(TubeDriverToneStage(kBlock, kRate).getParts(), level);
}

// The drive stage on its own at small levels: its coupling corner near 680 Hz (47 nF into the bias
// node's 5 kOhm), its gain proportional to the drive position and its 120 pF feedback roll-off at
// the top.
TEST(TubeDriverDriveStage, GainsFollowTheCouplingCornerAndThePosition) {
    struct Row {
        float position;
        float hz;
        float db;
    };
    const Row rows[] = {
        {0.01f, 100.0f, 0.53f},  {0.01f, 680.0f, 14.32f}, {0.01f, 1000.0f, 15.68f}, {0.01f, 8000.0f, 17.30f},
        {0.5f, 100.0f, 34.51f},  {0.5f, 680.0f, 48.23f},  {0.5f, 1000.0f, 49.51f},  {0.5f, 8000.0f, 45.40f},
        {0.99f, 100.0f, 40.44f}, {0.99f, 680.0f, 53.96f}, {0.99f, 1000.0f, 55.02f}, {0.99f, 8000.0f, 46.33f},
    };
    for (const Row& r : rows) {
        TubeDriverDriveStage stage(kBlock, kRate);
        stage.setDrive(r.position, true);
        std::vector<float> v = sine(r.hz, 1e-4f, kBlock * 700);
        for (std::size_t at = 0; at < v.size(); at += kBlock) {
            stage.process(v.data() + at, kBlock);
        }
        EXPECT_NEAR(toDb(toneAmplitude(v, r.hz, v.size() / 2) / 1e-4f), r.db, 0.05f) << r.position << " " << r.hz;
    }
}

// The fixed gains and filters as built: 10^-0.306 ahead of the drive stage and 10^-0.3105 after it,
// the 14000 Hz low-pass after it and the 64 Hz high-pass after the triodes.
TEST(TubeDriver, TheFixedGainsAndFiltersAreTheirFigures) {
    using drivetest::expectBuiltAs;
    const TubeDriver pedal(kBlock, kRate, 1.0f);
    EXPECT_EQ(pedal.getPreDriveGain(), static_cast<float>(std::pow(10.0, -0.306)));
    EXPECT_EQ(pedal.getPostDriveGain(), static_cast<float>(std::pow(10.0, -0.3105)));
    expectBuiltAs(pedal.getLowPass(), OnePoleLpf(14000.0f, kRate), "low-pass");
    expectBuiltAs(pedal.getOutputHighPass(), OnePoleLag(64.0f, kRate, 0.0f), "output high-pass");
}

// The output level and the bias glide with 0.1 s time constants, one step a block.
TEST(TubeDriver, TheLevelAndBiasGlideInATenthOfASecond) {
    const TubeDriver pedal(kBlock, kRate, 1.0f);
    const double weight = 1.0 - std::exp(-static_cast<double>(kBlock) / (0.1 * kRate));
    EXPECT_NEAR(pedal.getOutLevelSmoother().getInputWeight(), weight, 1e-5 * weight);
    EXPECT_NEAR(pedal.getBiasSmoother().getInputWeight(), weight, 1e-5 * weight);
}

// The drive stage's and the level network's positions are built at 0.5 and glide with the default
// 49.74 Hz one-pole at the block rate, a step each call (a one-sample call too): after n calls a
// glide has left exp(-2π·f·n·N/fs) of its way, between the figures of 49.735 and 49.745 Hz.
TEST(TubeDriver, TheStagePositionsStartAtHalfAndGlideAStepACall) {
    constexpr double kPi = 3.141592653589793;
    const auto expectLeft = [](const SmoothedValue& glide, double from, int calls, const char* what) {
        const double left = (glide.getCurrent() - glide.getTarget()) / (from - glide.getTarget());
        const auto at = [&](double hz) { return std::exp(-2.0 * kPi * hz * calls * kBlock / static_cast<double>(kRate)); };
        EXPECT_LE(left, at(49.735) + 2e-6) << what << " after " << calls;
        EXPECT_GE(left, at(49.745) - 2e-6) << what << " after " << calls;
    };
    const TubeDriver pedal(kBlock, kRate, 1.0f);
    EXPECT_EQ(pedal.getDriveStage().getDriveSmoother().getCurrent(), 0.5f);
    EXPECT_EQ(pedal.getToneStage().getLowSmoother().getCurrent(), 0.5f);
    EXPECT_EQ(pedal.getToneStage().getHighSmoother().getCurrent(), 0.5f);
    TubeDriverDriveStage drive(kBlock, kRate);
    TubeDriverToneStage level(kBlock, kRate);
    drive.setDrive(0.99f, false);
    level.setLow(0.01f, false);
    level.setHigh(0.99f, false);
    float sample = 0.0f;
    for (int calls = 1; calls <= 3; ++calls) {
        drive.process(&sample, 1);
        level.process(&sample, 1);
        expectLeft(drive.getDriveSmoother(), 0.5, calls, "drive");
        expectLeft(level.getLowSmoother(), 0.5, calls, "low");
        expectLeft(level.getHighSmoother(), 0.5, calls, "high");
    }
}

// An immediate setter clears its stage's history, as reset does: the drive stage's by its drive, the
// level network's by either position. A stage run for a while then plays on as a fresh one at the
// same positions; the gliding form keeps the history.
TEST(TubeDriver, AnImmediateStageSetterClearsItsHistory) {
    const std::vector<float> in = sine(250.0f, 0.2f, 40 * kBlock);
    const std::size_t half = 20 * kBlock;
    const auto playFrom = [&](auto& stage, std::size_t from) {
        std::vector<float> v(in.begin() + static_cast<std::ptrdiff_t>(from), in.end());
        for (std::size_t at = 0; at < v.size(); at += kBlock) {
            stage.process(v.data() + at, kBlock);
        }
        return v;
    };
    const auto after = [&](auto fresh, auto&& touch) {
        auto stage = fresh();
        playFrom(stage, half);
        touch(stage);
        return playFrom(stage, half);
    };
    const auto drive = [] { return TubeDriverDriveStage(kBlock, kRate); };
    const auto level = [] { return TubeDriverToneStage(kBlock, kRate); };
    auto freshDrive = drive();
    auto freshLevel = level();
    const std::vector<float> driven = playFrom(freshDrive, half);
    const std::vector<float> levelled = playFrom(freshLevel, half);
    EXPECT_EQ(after(drive, [](TubeDriverDriveStage& s) { s.setDrive(0.5f, true); }), driven);
    EXPECT_EQ(after(drive, [](TubeDriverDriveStage& s) { s.reset(); }), driven);
    EXPECT_NE(after(drive, [](TubeDriverDriveStage& s) { s.setDrive(0.5f, false); }), driven);
    EXPECT_EQ(after(level, [](TubeDriverToneStage& s) { s.setLow(0.5f, true); }), levelled);
    EXPECT_EQ(after(level, [](TubeDriverToneStage& s) { s.setHigh(0.5f, true); }), levelled);
    EXPECT_EQ(after(level, [](TubeDriverToneStage& s) { s.reset(); }), levelled);
    EXPECT_NE(after(level, [](TubeDriverToneStage& s) { s.setLow(0.5f, false); }), levelled);
}

// The input scale s multiplies the input ahead of the drive stage and 1/s the output: a pedal built
// with s plays an input x as the pedal built with 1 plays s x, divided by s (bit for bit for scales
// that are powers of two).
TEST(TubeDriver, TheInputScaleIsUndoneAtTheOutput) {
    const std::vector<float> in = noise(kBlock * 40, 3, 0.3f);
    for (float scale : {2.0f, 0.25f}) {
        TubeDriver scaled(kBlock, kRate, scale);
        TubeDriver plain(kBlock, kRate, 1.0f);
        scaled.setOutLevel(0.8f, true);
        plain.setOutLevel(0.8f, true);
        std::vector<float> outScaled(kBlock), outPlain(kBlock), x(kBlock);
        for (std::size_t at = 0; at < in.size(); at += kBlock) {
            for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
                x[i] = scale * in[at + i];
            }
            scaled.process(in.data() + at, outScaled.data());
            plain.process(x.data(), outPlain.data());
            for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
                ASSERT_EQ(outScaled[i], outPlain[i] / scale) << scale << " at " << at + i;
            }
        }
        EXPECT_GT(peakOf(outScaled), 1e-3f) << scale;
    }
}

TEST(TubeDriver, FamilyProperties) {
    for (const Knobs& k :
         {Knobs{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, true}, Knobs{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, false}, Knobs{}}) {
        // The triode curves end at about -17.5 and +4.9; the level network gains nowhere above unity
        // and the output level's taper reaches 1.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 40.0f, 400, "TubeDriver");
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-5f, "TubeDriver");
    }
}

// The bias point runs linearly from -0.0375 at the bottom of the bias glide to 0.25 at its top.
TEST(TubeDriver, BiasOffsetRunsFromItsLowestToItsHighestPoint) {
    EXPECT_NEAR(TubeDriver::biasOffset(0.0f), -0.0375, 5e-7);
    EXPECT_NEAR(TubeDriver::biasOffset(0.5f), 0.10625, 5e-7);
    EXPECT_NEAR(TubeDriver::biasOffset(1.0f), 0.25, 5e-7);
}

// The bias knob reaches its glide through "t15", the output level through "t35", the drive and the
// low level through "t25" and the high level through "t20" (the positions then held to their stops).
TEST(TubeDriver, TheKnobsTakeTheirTapers) {
    TubeDriver pedal(kBlock, kRate, 1.0f);
    const StandardTaper t15("t15"), t20("t20"), t25("t25"), t35("t35");
    const auto held = [](float v) { return std::min(std::max(v, 0.01f), 0.99f); };
    for (float knob : {0.1f, 0.3f, 0.5f, 0.8f}) {
        pedal.setBias(knob, false);
        pedal.setOutLevel(knob, false);
        pedal.setTubeDrive(knob, false);
        pedal.setLoLevel(knob, false);
        pedal.setHiLevel(knob, false);
        EXPECT_EQ(pedal.getBiasSmoother().getTarget(), t15.calc(knob)) << knob;
        EXPECT_EQ(pedal.getOutLevelSmoother().getTarget(), t35.calc(knob)) << knob;
        EXPECT_EQ(pedal.getDriveStage().getDriveSmoother().getTarget(), held(t25.calc(knob))) << knob;
        EXPECT_EQ(pedal.getToneStage().getLowSmoother().getTarget(), held(t25.calc(knob))) << knob;
        EXPECT_EQ(pedal.getToneStage().getHighSmoother().getTarget(), held(t20.calc(knob))) << knob;
    }
    // Past the knob's ends, and at them: each knob is held to 0..1 before its taper; then the drive and
    // low positions stop at 0.01 and 0.99, the high one rises to 0.01 and jumps to 0.999 at the top.
    const struct {
        float knob;
        float tapered, drive, low, high;
    } ends[] = {{-0.5f, 0.0f, 0.01f, 0.01f, 0.01f},
                {0.0f, 0.0f, 0.01f, 0.01f, 0.01f},
                {1.0f, 1.0f, 0.99f, 0.99f, 0.999f},
                {1.5f, 1.0f, 0.99f, 0.99f, 0.999f}};
    for (const auto& e : ends) {
        pedal.setBias(e.knob, false);
        pedal.setOutLevel(e.knob, false);
        pedal.setTubeDrive(e.knob, false);
        pedal.setLoLevel(e.knob, false);
        pedal.setHiLevel(e.knob, false);
        EXPECT_NEAR(pedal.getBiasSmoother().getTarget(), e.tapered, 5e-7f) << e.knob;
        EXPECT_NEAR(pedal.getOutLevelSmoother().getTarget(), e.tapered, 5e-7f) << e.knob;
        EXPECT_EQ(pedal.getDriveStage().getDriveSmoother().getTarget(), e.drive) << e.knob;
        EXPECT_EQ(pedal.getToneStage().getLowSmoother().getTarget(), e.low) << e.knob;
        EXPECT_EQ(pedal.getToneStage().getHighSmoother().getTarget(), e.high) << e.knob;
    }
    // The two t25 knobs are told apart from t20 and t35 where those tapers differ.
    EXPECT_NE(t25.calc(0.3f), t20.calc(0.3f));
    EXPECT_NE(t25.calc(0.3f), t35.calc(0.3f));
}

// The level network holds its low position to 0.99 at the top, while a high position at or above
// 0.99 acts as 0.999: low 0.99 and 1 play alike, high 0.99, 0.999 and 1 alike and apart from 0.98.
TEST(TubeDriverToneStage, TheLowPositionStopsAt099AndTheHighOneJumpsTo0999) {
    const auto runOf = [](float low, float high) {
        TubeDriverToneStage stage(kBlock, kRate);
        stage.setLow(low, true);
        stage.setHigh(high, true);
        std::vector<float> v = noise(kBlock * 20, 5, 0.3f);
        for (std::size_t at = 0; at < v.size(); at += kBlock) {
            stage.process(v.data() + at, kBlock);
        }
        return v;
    };
    EXPECT_EQ(runOf(1.0f, 0.5f), runOf(0.99f, 0.5f));
    EXPECT_NE(runOf(0.98f, 0.5f), runOf(0.99f, 0.5f));
    EXPECT_EQ(runOf(0.5f, 0.99f), runOf(0.5f, 0.999f));
    EXPECT_EQ(runOf(0.5f, 1.0f), runOf(0.5f, 0.999f));
    EXPECT_NE(runOf(0.5f, 0.98f), runOf(0.5f, 0.999f));
}

// Drive knob 0 still passes signal at the stage's least position, 0.01, against 0.99 at knob 1: about
// 99 times less (less the feedback pole's 0.94 at knob 1) on a small 500 Hz tone.
TEST(TubeDriver, DriveGainFollowsThePosition) {
    Knobs full;
    full.drive = 1.0f;
    Knobs least;
    least.drive = 0.0f;
    EXPECT_NEAR(gainAt(full, 500.0f, 1e-5f) / gainAt(least, 500.0f, 1e-5f), 99.0f * 0.937f, 5.0f);
    EXPECT_GT(gainAt(least, 500.0f, 1e-5f), 0.0f);
}

// The drive stage and both triodes invert and the output inverts once more: on a small 1 kHz tone the
// pedal keeps the input's polarity.
TEST(TubeDriver, OutputPolarity) {
    const std::vector<float> in = sine(1000.0f, 1e-5f, kBlock * 200);
    const std::vector<float> out = runOf({}, in);
    double correlation = 0.0;
    for (std::size_t i = in.size() / 2; i < in.size(); ++i) {
        correlation += static_cast<double>(in[i]) * out[i];
    }
    EXPECT_GT(correlation, 0.0);
}

// The output level is a plain gain through "t35"; before it is set the output is silent. High levels
// at or above 0.99 act as 0.999. The tube type changes the sound; the 12AX7 pair is the built one.
TEST(TubeDriver, LevelHighLevelAndTubeType) {
    const std::vector<float> in = sine(440.0f, 0.3f, kBlock * 100);
    Knobs k;
    const std::vector<float> full = runOf(k, in);
    k.level = 0.5f;
    const std::vector<float> half = runOf(k, in);
    const StandardTaper t35("t35");
    // The level is the last multiply of each sample and t35 of 1 is 1, so half is full times t35 of 0.5.
    ASSERT_EQ(t35.calc(1.0f), 1.0f);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_EQ(half[i], full[i] * t35.calc(0.5f)) << i;
    }
    auto unset = std::make_shared<TubeDriver>(kBlock, kRate, 1.0f);
    EXPECT_EQ(peakOf(runBlocks(monoIntoRun(unset, kBlock), in, kBlock)), 0.0f);
    const StandardTaper t20("t20");
    float nearTop = 0.99f;
    while (t20.calc(nearTop) < 0.99f) {
        nearTop += 0.001f;
    }
    Knobs top;
    top.high = 1.0f;
    Knobs almost;
    almost.high = nearTop;
    EXPECT_EQ(runOf(top, in), runOf(almost, in));
    Knobs at7;
    at7.at7 = true;
    EXPECT_NE(runOf(at7, in), full);
    // Built, before any tube type is set, the pedal plays the 12AX7 pair.
    const Knobs plain;
    auto builtType = std::make_shared<TubeDriver>(kBlock, kRate, 1.0f);
    builtType->setOutLevel(plain.level, true);
    builtType->setHiLevel(plain.high, true);
    builtType->setLoLevel(plain.low, true);
    builtType->setTubeDrive(plain.drive, true);
    builtType->setBias(plain.bias, true);
    EXPECT_EQ(runBlocks(monoIntoRun(builtType, kBlock), in, kBlock), full);
}

// Out-of-range knobs act as their ends, a NaN as 0.
TEST(TubeDriver, KnobEndsAgree) {
    const std::vector<float> in = noise(kBlock * 40, 3, 0.3f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(runOf({2.0f, 5.0f, 1e30f, 3.0f, 9.0f}, in), runOf({1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, in));
    EXPECT_EQ(runOf({0.5f, nan, -1.0f, nan, -2.0f}, in), runOf({0.5f, 0.0f, 0.0f, 0.0f, 0.0f}, in));
}

TEST(TubeDriver, GlidingSettingsSettleWhereImmediateOnesStart) {
    const Knobs k{0.8f, 0.3f, 0.7f, 0.6f, 0.4f};
    expectGlideSettles(factoryOf(k, false)(kBlock), factoryOf(k)(kBlock), sine(300.0f, 0.2f, kBlock * 800), 1e-4f);
}

TEST(TubeDriver, SetterFuzzStaysFinite) {
    for (float amplitude : {0.0f, 1.0f}) {
        auto drive = std::make_shared<TubeDriver>(kBlock, kRate, 1.0f);
        expectSetterFuzzStaysFinite(
            monoIntoRun(drive, kBlock),
            [&](float a, float b, int step) {
                apply(*drive, {a, b, a, b, a, step % 3 == 0}, step % 2 == 0);
            },
            amplitude, 40.0f);
    }
}

// reset jumps the level and bias glides to their targets and clears the drive stage, the low-pass,
// both oversampling filters, the high-pass and the level network: after a loud tone and a gliding
// change, a reset pedal plays as a fresh one set at once, bit for bit (nothing it keeps holds a
// state that the fresh one lacks).
TEST(TubeDriver, ResetPlaysAsAFreshPedal) {
    const Knobs k{0.8f, 0.3f, 0.7f, 0.9f, 0.2f, true};
    auto used = std::make_shared<TubeDriver>(kBlock, kRate, 1.0f);
    apply(*used, Knobs{}, true);
    runBlocks(monoIntoRun(used, kBlock), sine(200.0f, 0.9f, kBlock * 20), kBlock);
    apply(*used, k, false);
    used->reset();
    const std::vector<float> in = noise(kBlock * 20, 5, 0.3f);
    const std::vector<float> after = runBlocks(monoIntoRun(used, kBlock), in, kBlock);
    const std::vector<float> fresh = runOf(k, in);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_EQ(after[i], fresh[i]) << i;
    }
}

// The block against its steps one after another, each over the whole block (128 samples, so the
// 3x block is longer than one chunk of the oversampling filters): the level and bias glides stepped
// once; the bias point c = 0.2875 b - 0.0375 and each triode's value there, d and e; the input times
// 10^-0.306 and the input scale; the drive stage; times 10^-0.3105; the 14 kHz low-pass; plus c;
// three times up and the anti-imaging cascade; the first triode; plus c - d; the second triode;
// less e; the anti-aliasing cascade and every third sample; the 64 Hz high-pass; the level network;
// times 1 / scale and the inverted level. Bit for bit, with the 12AX7 pair set at once, then the
// 12AT7 pair with every knob gliding.
TEST(TubeDriver, TheBlockRunsItsStepsInTheirOrder) {
    constexpr int n = 128;
    constexpr float scale = 1.5f;
    TubeDriver pedal(n, kRate, scale);
    const float blockRate = kRate / n;
    SmoothedValue level(TimeConstantSec{0.1f}, blockRate), bias(TimeConstantSec{0.1f}, blockRate);
    TubeDriverDriveStage drive(n, kRate);
    TubeDriverToneStage network(n, kRate);
    OnePoleLpf lowPass(14000.0f, kRate);
    OnePoleLag highPass(64.0f, kRate, 0.0f);
    UpDownSampler::UpSampleFilter310 up, down;
    const auto curveOf = [](const tables::FittedPiecewiseCubic<10>& c) {
        return PiecewiseCubic(PiecewiseCubic::kWithEndRows, c.rows, c.breakpoints, c.scale, c.lo, c.hi);
    };
    const PiecewiseCubic curves[4] = {
        curveOf(tables::kTubeDriver12AX7FirstCurve), curveOf(tables::kTubeDriver12AX7SecondCurve),
        curveOf(tables::kTubeDriver12AT7FirstCurve), curveOf(tables::kTubeDriver12AT7SecondCurve)};
    using Triode = CurveStageRef<const PiecewiseCubic>;
    Triode triodes[4] = {Triode(curves[0], 3 * n), Triode(curves[1], 3 * n), Triode(curves[2], 3 * n),
                         Triode(curves[3], 3 * n)};
    const StandardTaper t15("t15"), t20("t20"), t25("t25"), t35("t35");
    bool at7 = false;
    const auto set = [&](const Knobs& k, bool immediate) {
        apply(pedal, k, immediate);
        level.setTarget(t35.calc(k.level), immediate);
        bias.setTarget(t15.calc(k.bias), immediate);
        drive.setDrive(t25.calc(k.drive), immediate);
        network.setLow(t25.calc(k.low), immediate);
        network.setHigh(t20.calc(k.high), immediate);
        at7 = k.at7;
    };
    set(Knobs{0.8f, 0.3f, 0.6f, 0.7f, 0.4f, false}, true);
    std::vector<float> w(n), o(3 * n), built(n), expected(n);
    for (int b = 0; b < 24; ++b) {
        if (b == 12) {
            set(Knobs{0.5f, 0.9f, 0.2f, 1.0f, 0.9f, true}, false);
        }
        const std::vector<float> in = noise(n, 700 + b, 0.6f);
        pedal.process(in.data(), built.data());

        const float a = level.process();
        const float c = 0.2875f * bias.process() - 0.0375f;
        Triode& first = triodes[at7 ? 2 : 0];
        Triode& second = triodes[at7 ? 3 : 1];
        const float d = static_cast<float>(first.evaluate(c));
        const float e = static_cast<float>(second.evaluate(c));
        for (int i = 0; i < n; ++i) {
            w[i] = in[i] * 0.494310687f * scale;
        }
        drive.process(w.data(), n);
        for (int i = 0; i < n; ++i) {
            w[i] = lowPass.process(w[i] * 0.489215255f) + c;
        }
        upsample3x(w.data(), w.data() + n, o.data());
        processSosCascade5(up, o.data(), o.data() + 3 * n, o.data());
        first.process(o.data(), o.data() + 3 * n, o.data());
        for (float& x : o) {
            x += c - d;
        }
        second.process(o.data(), o.data() + 3 * n, o.data());
        for (float& x : o) {
            x -= e;
        }
        processSosCascade5(down, o.data(), o.data() + 3 * n, o.data());
        downsample3x(o.data(), o.data() + 3 * n, w.data());
        highPass.processHighPass(w.data(), w.data() + n, w.data());
        network.process(w.data(), n);
        for (int i = 0; i < n; ++i) {
            expected[i] = w[i] * (1.0f / scale) * -a;
        }
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(bitsOf(built[i]), bitsOf(expected[i])) << "block " << b << ", sample " << i;
        }
    }
}

// Every knob jumps with the init flag and glides without it.
TEST(TubeDriver, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<TubeDriver>(
        "TubeDriver",
        [](int blockSize) {
            auto d = std::make_shared<TubeDriver>(blockSize, kRate, 1.0f);
            d->setOutLevel(0.4f, true);
            d->setBias(0.4f, true);
            d->setTubeDrive(0.4f, true);
            d->setLoLevel(0.4f, true);
            d->setHiLevel(0.4f, true);
            return d;
        },
        monoIntoRun<TubeDriver>, kBlock,
        {{"OutLevel", [](TubeDriver& d, bool f) { d.setOutLevel(0.9f, f); }},
         {"Bias", [](TubeDriver& d, bool f) { d.setBias(0.9f, f); }},
         {"TubeDrive", [](TubeDriver& d, bool f) { d.setTubeDrive(0.9f, f); }},
         {"LoLevel", [](TubeDriver& d, bool f) { d.setLoLevel(0.9f, f); }},
         {"HiLevel", [](TubeDriver& d, bool f) { d.setHiLevel(0.9f, f); }}});
}

} // namespace
