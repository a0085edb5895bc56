#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"

#include "dist/RoundFuzz/RoundFuzz.h"
#include "dsp4-math/SmoothedValue.h"
#include "dist/common/CubicCurveStage.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/PiecewiseCubicShaper.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/TransistorFuzzTables.h"

// The setter forms: every knob takes the init flag.
static_assert(std::is_same_v<decltype(&RoundFuzz::setGain), void (RoundFuzz::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&RoundFuzz::setLevel), void (RoundFuzz::*)(float, bool)>);
// The source setting takes its value alone.
static_assert(std::is_same_v<decltype(&RoundFuzz::setSourceImpedance), void (RoundFuzz::*)(float)>);
// The transistor stages: a double-row curve each, and the block step over [begin, end) into out.
static_assert(std::is_same_v<CubicCurveStage::Row, PiecewiseCubicD::Row>);
static_assert(std::is_same_v<PiecewiseCubicD::Row, std::array<double, 4>>);
static_assert(
    std::is_same_v<decltype(&CubicCurveStage::process), void (CubicCurveStage::*)(const float*, const float*, float*)>);
static_assert(std::is_same_v<decltype(std::declval<const RoundFuzz&>().getStage1()), const CubicCurveStage&>);
static_assert(std::is_same_v<decltype(std::declval<const RoundFuzz&>().getStage2()), const CubicCurveStage&>);

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

// The unit's form: the mix into getInputBuffer(), the block's range into getOutputBuffer().
BlockRun bufferedRun(std::shared_ptr<RoundFuzz> fuzz, int blockSize) {
    return [fuzz, blockSize](const float* in, float* out) {
        std::copy(in, in + blockSize, fuzz->getInputBuffer());
        fuzz->process(fuzz->getInputBuffer(), fuzz->getInputBuffer() + blockSize, fuzz->getOutputBuffer());
        std::copy(fuzz->getOutputBuffer(), fuzz->getOutputBuffer() + blockSize, out);
    };
}

Factory factoryOf(float gain, float level, bool immediate = true) {
    return [gain, level, immediate](int blockSize) {
        auto fuzz = std::make_shared<RoundFuzz>(blockSize, kRate);
        fuzz->setGain(gain, immediate);
        fuzz->setLevel(level, immediate);
        return bufferedRun(fuzz, blockSize);
    };
}

std::vector<float> runOf(float gain, float level, const std::vector<float>& in) {
    return runBlocks(factoryOf(gain, level)(kBlock), in, kBlock);
}

// The bias follower: attack 0.002 s and release 0.0021 s at the sample rate, depth 0.01.
TEST(RoundFuzz, BiasFollowerTimesAndDepth) {
    EXPECT_EQ(RoundFuzz::kBiasAttackSeconds, 0.002f);
    EXPECT_EQ(RoundFuzz::kBiasReleaseSeconds, 0.0021f);
    EXPECT_EQ(RoundFuzz::kBiasDepth, 0.01f);
}

// After the output high-pass the block is scaled to line level by 10^-0.3 x 0.054209918.
TEST(RoundFuzz, TheOutputScaleIsItsFigure) {
    // The nearest float of the product, bit for bit (not the product of the two rounded factors).
    EXPECT_EQ(RoundFuzz::kOutputScale, static_cast<float>(std::pow(10.0, -0.3) * 5.4209918e-2));
    EXPECT_NEAR(RoundFuzz::kOutputScale, 0.027169, 5e-7);
}

TEST(RoundFuzz, FamilyProperties) {
    for (const auto& [gain, level] : {std::pair{1.0f, 1.0f}, std::pair{0.3f, 0.5f}, std::pair{0.05f, 1.0f}}) {
        // The second transistor swings between -3.72 and 3.73, scaled to line level by 0.0272.
        expectBoundedSettlingAndAllocationFree(factoryOf(gain, level), 0.25f, 200, "RoundFuzz");
        expectOddBlocksMatchSingleSamples(factoryOf(gain, level), 1e-6f, "RoundFuzz");
    }
}

// The two transistor curves through their reference values: inverting switches, zero at their
// operating points, holding their ends beyond their ranges.
TEST(RoundFuzz, TransistorCurvesPassTheirStatedValues) {
    CubicCurveStage stage1(tables::kTransistorFuzzStage1Lower, tables::kTransistorFuzzStage1Upper,
                           tables::kTransistorFuzzStage1Breakpoints, tables::kTransistorFuzzStage1Rows, 1.0f, 16);
    CubicCurveStage stage2(tables::kTransistorFuzzStage2Lower, tables::kTransistorFuzzStage2Upper,
                           tables::kTransistorFuzzStage2Breakpoints, tables::kTransistorFuzzStage2Rows, 1.0f, 16);
    const std::pair<float, float> first[] = {{-1.67f, 1.0597f},  {0.8f, 1.0589f},   {0.85f, 1.0313f},
                                             {0.9f, 0.6420f},    {0.938069f, 0.0f}, {0.975f, -0.8794f},
                                             {0.985f, -1.0118f}, {1.1f, -1.0448f},  {1.67f, -1.0656f},
                                             {-9.0f, 1.0597f},   {9.0f, -1.0656f}};
    const std::pair<float, float> second[] = {{0.0246509f, 3.7259f}, {2.0f, 3.6241f},   {2.05f, 2.9896f},
                                              {2.08f, 1.8529f},      {2.103511f, 0.0f}, {2.13f, -3.2154f},
                                              {2.135f, -3.6719f},    {2.14f, -3.6977f}, {2.155898f, -3.7199f},
                                              {-5.0f, 3.7259f},      {5.0f, -3.7199f}};
    for (const auto& [x, y] : first) {
        EXPECT_NEAR(stage1.calc(x), y, 5e-5f) << x;
    }
    for (const auto& [x, y] : second) {
        EXPECT_NEAR(stage2.calc(x), y, 5e-5f) << x;
    }
    EXPECT_EQ(stage1.calc(std::nanf("")), stage1.calc(-1.67f));
    // The ranges are the nearest floats of their decimal ends.
    const std::pair<float, float> ends[] = {{tables::kTransistorFuzzStage1Lower, -1.67f},
                                            {tables::kTransistorFuzzStage1Upper, 1.67f},
                                            {tables::kTransistorFuzzStage2Lower, 0.0246509f},
                                            {tables::kTransistorFuzzStage2Upper, 2.155898f}};
    for (const auto& [stored, decimal] : ends) {
        EXPECT_EQ(stored, decimal);
    }
    // A stage's process copies the block into its work buffer and maps it through the curve, in
    // place too; a block longer than the work buffer is cut to it.
    std::vector<float> block(20);
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = 0.9f + 0.013f * static_cast<float>(i);
    }
    const std::vector<float> in = block;
    stage1.process(block.data(), block.data() + block.size(), block.data());
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(block[i], stage1.calc(in[i])) << i;
    }
    for (std::size_t i = 16; i < block.size(); ++i) {
        EXPECT_EQ(block[i], in[i]) << i;
    }
}

// Gain 0 leaves the second stage at its zero: silence whatever the input; level 0 is silence; the
// level is a plain linear gain.
// Gain and level start at 0.3: a pedal given no setting sounds as one set to 0.3 at once.
TEST(RoundFuzz, GainAndLevelStartAtPointThree) {
    const std::vector<float> in = sine(440.0f, 0.5f, kBlock * 40);
    auto unset = std::make_shared<RoundFuzz>(kBlock, kRate);
    auto set = std::make_shared<RoundFuzz>(kBlock, kRate);
    set->setGain(0.3f, true);
    set->setLevel(0.3f, true);
    const std::vector<float> heard = runBlocks(bufferedRun(unset, kBlock), in, kBlock);
    ASSERT_GT(peakOf(heard), 1e-3f);
    EXPECT_EQ(heard, runBlocks(bufferedRun(set, kBlock), in, kBlock));
}

// Gain and level step once a block through 49.74 Hz (the default one-pole at the block rate).
TEST(RoundFuzz, GainAndLevelStepOnceABlock) {
    const RoundFuzz fuzz(kBlock, kRate);
    const float perBlock = SmoothedValue(0.0f, 49.73592f, kRate / kBlock).getInputWeight();
    EXPECT_EQ(fuzz.getGainSmoother().getInputWeight(), perBlock);
    EXPECT_EQ(fuzz.getLevelSmoother().getInputWeight(), perBlock);
    EXPECT_EQ(fuzz.getGainSmoother().getCurrent(), 0.3f);
    EXPECT_EQ(fuzz.getLevelSmoother().getCurrent(), 0.3f);
}

TEST(RoundFuzz, GainAndLevelEndsAndLinearLevel) {
    const std::vector<float> in = sine(440.0f, 0.5f, kBlock * 400);
    const std::vector<float> gainZero = runOf(0.0f, 1.0f, in);
    EXPECT_LT(peakOf(gainZero, gainZero.size() / 2), 1e-5f);
    EXPECT_EQ(peakOf(runOf(0.5f, 0.0f, in)), 0.0f);
    // The level is the block's last factor: a level l gives l times the output at level 1, bit for bit.
    const std::vector<float> full = runOf(0.5f, 1.0f, in);
    for (const float l : {0.5f, 0.3f}) {
        const std::vector<float> part = runOf(0.5f, l, in);
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_EQ(part[i], l * full[i]) << l << ", sample " << i;
        }
    }
}

// The source impedance's gain 1/(s^0.8293268 x 2.0572581 + 0.9062141) scales the input: 0.8257 at the
// construction setting 0.1, 0.4845 at 0.5 and 0.3374 at 1, the setting held to 0.1..1 (a NaN as 0.1).
// A quiet tone keeps both transistors on their slopes at the operating points, so the output
// follows the gain against the construction one.
TEST(RoundFuzz, SourceImpedanceScalesTheInput) {
    constexpr float kHz = 1000.0f;
    const std::vector<float> in = sine(kHz, 1e-5f, kBlock * 400);
    const auto outputAt = [&](bool set, float setting) {
        auto fuzz = std::make_shared<RoundFuzz>(kBlock, kRate);
        fuzz->setGain(0.5f, true);
        fuzz->setLevel(1.0f, true);
        if (set) {
            fuzz->setSourceImpedance(setting);
        }
        const std::vector<float> out = runBlocks(bufferedRun(fuzz, kBlock), in, kBlock);
        return toneAmplitude(out, kHz, out.size() / 2);
    };
    const float built = outputAt(false, 0.0f);
    ASSERT_GT(built, 0.0f);
    constexpr float kBuiltGain = 0.82578f;
    const struct {
        float setting;
        float gain;
    } cases[] = {{0.1f, kBuiltGain}, {0.5f, 0.48449f},    {1.0f, 0.33744f}, {0.25f, 0.64192f},
                 {0.0f, kBuiltGain}, {-3.0f, kBuiltGain}, {5.0f, 0.33744f}, {std::nanf(""), kBuiltGain}};
    for (const auto& c : cases) {
        EXPECT_NEAR(outputAt(true, c.setting) / built, c.gain / kBuiltGain, 5e-4f) << c.setting;
    }
}

// Block for block, against the chain built from its figures: the 10 Hz high-pass and the source
// gain at 0.1, three times oversampled, the level follower (2 ms and 2.1 ms) pulling the first
// operating point 0.938069 down by 0.01 of the level, the first curve, the 1810 Hz low-pass, the
// gain, the second operating point 2.103511 and the second curve; back at the rate the 83 Hz
// high-pass, the line-level scale 10^-0.3 x 0.054209918, the 15 kHz low-pass and the level. Half-way a
// reset clears the four one-poles and both oversampling filters and jumps the gain and the level to
// the targets they were gliding toward, while the level follower keeps where it stands. Later both
// glide to new settings, a step at the start of each block with the 49.74 Hz one-pole at the block
// rate, and hold the block through: the output bit for bit.
template <int kFrames> void expectTheChain(float rate) {
    SCOPED_TRACE(std::to_string(kFrames) + " samples a block at " + std::to_string(rate) + " Hz");
    float gain = 0.6f;
    float level = 0.8f;
    float gainTarget = gain;
    float levelTarget = level;
    const float perBlock =
        static_cast<float>(1.0 - std::exp(-2.0 * 3.141592653589793 * 49.73592 * kFrames / static_cast<double>(rate)));
    RoundFuzz fuzz(kFrames, rate);
    fuzz.setGain(gain, true);
    fuzz.setLevel(level, true);
    // Copies of the two glides, stepped once a block as the fuzz steps them.
    SmoothedValue gainGlide = fuzz.getGainSmoother(), levelGlide = fuzz.getLevelSmoother();
    OnePoleLag inputHighPass(10.0f, rate, 0.0f);
    OnePoleLpf interStageLowPass(1810.0f, 3.0f * rate);
    OnePoleLag outputHighPass(83.0f, rate, 0.0f);
    OnePoleLpf outputLowPass(15000.0f, rate);
    UpDownSampler::UpSampleFilter36 up;
    UpDownSampler::UpSampleFilter36 down;
    CubicCurveStage stage1(tables::kTransistorFuzzStage1Lower, tables::kTransistorFuzzStage1Upper,
                           tables::kTransistorFuzzStage1Breakpoints, tables::kTransistorFuzzStage1Rows, 1.0f,
                           3 * kFrames);
    CubicCurveStage stage2(tables::kTransistorFuzzStage2Lower, tables::kTransistorFuzzStage2Upper,
                           tables::kTransistorFuzzStage2Breakpoints, tables::kTransistorFuzzStage2Rows, 1.0f,
                           3 * kFrames);
    const float sourceGain = 1.0f / (std::pow(0.1f, 0.8293268f) * 2.0572581f + 0.9062141f);
    const float attack = std::exp(-1.0f / (rate * 0.002f));
    const float release = std::exp(-1.0f / (rate * 0.0021f));
    const float lineLevel = static_cast<float>(std::pow(10.0, -0.3) * 0.054209918);
    float envelope = 0.0f;
    const std::vector<float> in = sine(440.0f, 0.5f, kFrames * 200);
    std::vector<float> w(kFrames), os(3 * kFrames), out(kFrames);
    for (std::size_t first = 0; first < in.size(); first += kFrames) {
        if (first == 100 * kFrames) {
            ASSERT_GT(envelope, 0.01f);
            fuzz.setGain(0.3f, false);
            fuzz.setLevel(0.5f, false);
            fuzz.reset();
            EXPECT_EQ(fuzz.getGainSmoother().getCurrent(), 0.3f);
            EXPECT_EQ(fuzz.getLevelSmoother().getCurrent(), 0.5f);
            gain = 0.3f;
            level = 0.5f;
            inputHighPass.reset();
            interStageLowPass.reset();
            outputHighPass.reset();
            outputLowPass.reset();
            up.reset();
            down.reset();
            gainTarget = gain;
            levelTarget = level;
            gainGlide = fuzz.getGainSmoother();
            levelGlide = fuzz.getLevelSmoother();
        }
        if (first == 150 * kFrames) {
            fuzz.setGain(0.9f, false);
            fuzz.setLevel(0.2f, false);
            gainTarget = 0.9f;
            levelTarget = 0.2f;
            gainGlide = fuzz.getGainSmoother();
            levelGlide = fuzz.getLevelSmoother();
        }
        // Each glide takes 1 - e^(-2π 49.73592 N / fs) of its way a block.
        gain += perBlock * (gainTarget - gain);
        level += perBlock * (levelTarget - level);
        const float g = gainGlide.process(), l = levelGlide.process();
        ASSERT_NEAR(g, gain, 2e-6f) << first;
        ASSERT_NEAR(l, level, 2e-6f) << first;
        std::copy(in.begin() + first, in.begin() + first + kFrames, fuzz.getInputBuffer());
        fuzz.process(fuzz.getInputBuffer(), fuzz.getInputBuffer() + kFrames, out.data());

        inputHighPass.processHighPass(in.data() + first, in.data() + first + kFrames, w.data());
        for (float& x : w) {
            x *= sourceGain;
        }
        upsample3x(w.data(), w.data() + kFrames, os.data());
        up.process(os.data(), os.data() + os.size(), os.data());
        for (float& x : os) {
            const float magnitude = std::fabs(x);
            envelope = std::max(envelope * (1.0f - attack) + magnitude * attack,
                                envelope * (1.0f - release) + magnitude * release);
            x = x + 0.938069f - envelope * 0.01f;
        }
        stage1.process(os.data(), os.data() + os.size(), os.data());
        interStageLowPass.processBlock(os.data(), os.data() + os.size(), os.data());
        for (float& x : os) {
            x = x * g + 2.103511f;
        }
        stage2.process(os.data(), os.data() + os.size(), os.data());
        down.process(os.data(), os.data() + os.size(), os.data());
        downsample3x(os.data(), os.data() + os.size(), w.data());
        outputHighPass.processHighPass(w.data(), w.data() + kFrames, w.data());
        for (float& x : w) {
            x *= lineLevel;
        }
        outputLowPass.processBlock(w.data(), w.data() + kFrames, w.data());
        for (int i = 0; i < kFrames; ++i) {
            ASSERT_EQ(out[static_cast<std::size_t>(i)], l * w[static_cast<std::size_t>(i)])
                << first + static_cast<std::size_t>(i);
        }
    }
}

// The algorithm runs its oversampled stages chunk by chunk inside the cascades' shared pass (256
// samples a chunk): a block of 64 samples is one chunk, one of 512 at 48 kHz six.
TEST(RoundFuzz, EachBlockIsTheChainOfItsFigures) {
    expectTheChain<64>(44100.0f);
    expectTheChain<512>(48000.0f);
}

// Out-of-range knobs act as their ends, a NaN as 0.
TEST(RoundFuzz, KnobEndsAgree) {
    const std::vector<float> in = noise(kBlock * 40, 3, 0.3f);
    EXPECT_EQ(runOf(4.0f, 1e30f, in), runOf(1.0f, 1.0f, in));
    EXPECT_EQ(runOf(std::nanf(""), -2.0f, in), runOf(0.0f, 0.0f, in));
    // Each knob's lower end apart, the other knob sounding: the gain below 0 and a NaN gain act as 0,
    // the level below 0 as 0.
    const std::vector<float> zeroGain = runOf(0.0f, 0.5f, in);
    EXPECT_EQ(runOf(-1.0f, 0.5f, in), zeroGain);
    EXPECT_EQ(runOf(std::nanf(""), 0.5f, in), zeroGain);
    EXPECT_EQ(runOf(0.5f, -2.0f, in), runOf(0.5f, 0.0f, in));
}

TEST(RoundFuzz, GlidingSettingsSettleWhereImmediateOnesStart) {
    expectGlideSettles(factoryOf(0.9f, 1.0f, false)(kBlock), factoryOf(0.9f, 1.0f)(kBlock),
                       sine(300.0f, 0.2f, kBlock * 400), 1e-5f);
}

TEST(RoundFuzz, SetterFuzzStaysFinite) {
    for (float amplitude : {0.0f, 1.0f}) {
        auto fuzz = std::make_shared<RoundFuzz>(kBlock, kRate);
        expectSetterFuzzStaysFinite(
            bufferedRun(fuzz, kBlock),
            [&](float a, float b, int step) {
                fuzz->setGain(a, step % 2 == 0);
                fuzz->setLevel(b, step % 2 == 0);
            },
            amplitude, 0.25f);
    }
}

// Every knob jumps with the init flag and glides without it.
TEST(RoundFuzz, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<RoundFuzz>("RoundFuzz",
                                           [](int blockSize) {
                                               auto d = std::make_shared<RoundFuzz>(blockSize, kRate);
                                               d->setGain(0.4f, true);
                                               d->setLevel(0.4f, true);
                                               return d;
                                           },
                                           monoRun<RoundFuzz>, kBlock,
                                           {{"Gain", [](RoundFuzz& d, bool f) { d.setGain(0.9f, f); }},
                                            {"Level", [](RoundFuzz& d, bool f) { d.setLevel(0.9f, f); }}});
}

} // namespace
