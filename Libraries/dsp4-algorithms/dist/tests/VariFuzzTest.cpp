#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"
#include "DriveTestSignals.h"

#include "dist/VariFuzz/VariFuzz.h"
#include "dsp4-math/PiecewiseCubicShaper.h"
#include "dsp4-math/UpDownSampler.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "tables/TransistorFuzzTables.h"
#include "tables/fitted/VariFuzzCurves.h"

// The setter forms: gain and level take the init flag, the input filter mode its value alone.
static_assert(std::is_same_v<decltype(&VariFuzz::setInputFilterMode), void (VariFuzz::*)(int)>);
static_assert(std::is_same_v<decltype(&VariFuzz::setGain), void (VariFuzz::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&VariFuzz::setLevel), void (VariFuzz::*)(float, bool)>);
// Built from (block size, sample rate) at input level 1 or with the input level given; the source
// setting its value alone; reset; one block from the mono input range into the output.
static_assert(std::is_constructible_v<VariFuzz, int, float> && std::is_constructible_v<VariFuzz, int, float, float>);
static_assert(std::is_same_v<decltype(&VariFuzz::setSourceImpedance), void (VariFuzz::*)(float)>);
static_assert(std::is_same_v<decltype(&VariFuzz::reset), void (VariFuzz::*)()>);
static_assert(std::is_same_v<decltype(&VariFuzz::process), void (VariFuzz::*)(const float*, const float*, float*)>);
// The two transistor stages are SegmentCurveStage objects, each a double-row shaper run through its
// scratch block.
static_assert(std::is_same_v<decltype(std::declval<const VariFuzz&>().getStage1()), const SegmentCurveStage&>);
static_assert(std::is_same_v<decltype(std::declval<const VariFuzz&>().getStage2()), const SegmentCurveStage&>);
static_assert(std::is_base_of_v<PiecewiseCubicShaper<double>, SegmentCurveStage>);
static_assert(std::is_same_v<decltype(&PiecewiseCubicShaper<double>::processCopy),
                             void (PiecewiseCubicShaper<double>::*)(const float*, const float*, float*)>);

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

Factory factoryOf(float gain, float level, int mode, bool immediate = true) {
    return [gain, level, mode, immediate](int blockSize) {
        auto fuzz = std::make_shared<VariFuzz>(blockSize, kRate);
        fuzz->setInputFilterMode(mode);
        fuzz->setGain(gain, immediate);
        fuzz->setLevel(level, immediate);
        return monoRun(fuzz, blockSize);
    };
}

float gainAt(float gain, int mode, float hz) {
    constexpr float kAmplitude = 1e-5f;
    const std::vector<float> out =
        runBlocks(factoryOf(gain, 1.0f, mode)(kBlock), sine(hz, kAmplitude, kBlock * 400), kBlock);
    return toneAmplitude(out, hz, out.size() / 2) / kAmplitude;
}

// The first transistor curve as VariFuzz builds its stage.
PiecewiseCubicShaper<double> firstStage() {
    const auto& curve = tables::kVariFuzzStage1Curve;
    std::array<float, 7> breakpoints{};
    std::copy(curve.breakpoints, curve.breakpoints + 7, breakpoints.begin());
    std::array<PiecewiseCubicShaper<double>::Row, 8> rows{};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::copy(curve.rows[r], curve.rows[r] + 4, rows[r].begin());
    }
    return PiecewiseCubicShaper<double>(curve.lo, curve.hi, breakpoints, rows, curve.scale, 0);
}

// The two transistor curves between their knots, each value to its given digits (half a unit in the
// last one), and both held at their ends beyond their ranges: the first flat at +1.059 from the bottom
// of its range to about 0.81 and at -1.046 from 1.11 to the top.
TEST(VariFuzz, TransistorCurvesPassTheValuesBetweenTheirKnots) {
    const PiecewiseCubicShaper<double> stage1 = firstStage();
    const PiecewiseCubicShaper<double> stage2(varifuzz::kStage2Lower, varifuzz::kStage2Upper,
                                              tables::kTransistorFuzzStage2Breakpoints,
                                              tables::kTransistorFuzzStage2Rows, 1.0f, 0);
    const struct {
        const PiecewiseCubicShaper<double>& stage;
        float x;
        double y, within;
    } cases[] = {
        {stage1, 0.87f, 0.9388, 5e-5},  {stage1, 0.93f, 0.1587, 5e-5},  {stage1, 0.96f, -0.548, 5e-4},
        {stage1, 0.99f, -1.016, 5e-4},  {stage1, 1.11f, -1.046, 5e-4},  {stage1, -1.67f, 1.059, 5e-4},
        {stage1, -5.0f, 1.059, 5e-4},   {stage1, 0.0f, 1.059, 5e-4},    {stage1, 0.81f, 1.059, 5e-4},
        {stage1, 1.4f, -1.046, 5e-4},   {stage1, 1.67f, -1.046, 5e-4},  {stage1, 5.0f, -1.046, 5e-4},
        {stage2, 2.0f, 3.624, 5e-4},    {stage2, 2.052f, 2.947, 5e-4},  {stage2, 2.1f, 0.330, 5e-4},
        {stage2, 2.118f, -1.754, 5e-4}, {stage2, 2.136f, -3.681, 5e-4}, {stage2, 0.0f, 3.7259, 5e-5},
        {stage2, 3.0f, -3.7199, 5e-5},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.stage.calc(c.x), c.y, c.within) << c.x;
    }
}

// Between the stages the treble rolls off at 1810 Hz, a one-pole built for three times the sample
// rate; after the output high-pass the signal is scaled to line level by 10^-0.3 x 5.4209918e-2.
TEST(VariFuzz, TheTrebleCutAndTheOutputScale) {
    const VariFuzz fuzz(kBlock, kRate);
    const double pole = std::exp(-2.0 * 3.141592653589793 * 1810.0 / (3.0 * kRate));
    EXPECT_NEAR(fuzz.getTrebleCut().getFeedbackWeight(), pole, 1e-6);
    // The nearest float of the product, bit for bit (not the product of the two rounded factors).
    EXPECT_EQ(varifuzz::kOutputScale, static_cast<float>(std::pow(10.0, -0.3) * 5.4209918e-2));
    EXPECT_NEAR(varifuzz::kOutputScale, 0.027169, 5e-7);
}

// The bias follower: attack 0.002 s and release 0.0021 s at the sample rate, depth 0.16.
TEST(VariFuzz, BiasFollowerTimesAndDepth) {
    EXPECT_EQ(VariFuzz::kBiasAttackSeconds, 0.002f);
    EXPECT_EQ(VariFuzz::kBiasReleaseSeconds, 0.0021f);
    EXPECT_EQ(VariFuzz::kBiasDepth, 0.16f);
}

// The stages as built: the input filter at 10 Hz until a mode is chosen, then 3948, 1874, 567, 274
// and 154.5 Hz for modes 0 to 4 and 10 Hz for any other; the 83 Hz output high-pass and 15000 Hz
// low-pass; the operating points 0.938069 and 2.103511; the source-impedance gain at the setting 0.1,
// 1/g with g = 0.1^0.8293268 x 2.0572581 + 0.9062141 (about 1.2110, so 0.8258); gain and level at 0.3.
TEST(VariFuzz, TheStagesAndStartsAreTheirFigures) {
    using drivetest::expectBuiltAs;
    VariFuzz fuzz(kBlock, kRate);
    expectBuiltAs(fuzz.getInputFilter(), OnePoleLag(10.0f, kRate, 0.0f), "input filter as built");
    const std::pair<int, float> corners[] = {{0, 3948.0f}, {1, 1874.0f}, {2, 567.0f},  {3, 274.0f},
                                             {4, 154.5f},  {5, 10.0f},   {7, 10.0f},   {-1, 10.0f}};
    for (const auto& [mode, hz] : corners) {
        fuzz.setInputFilterMode(mode);
        expectBuiltAs(fuzz.getInputFilter(), OnePoleLag(hz, kRate, 0.0f), "input filter");
    }
    expectBuiltAs(fuzz.getOutputHighPass(), OnePoleLag(83.0f, kRate, 0.0f), "output high-pass");
    expectBuiltAs(fuzz.getOutputLowPass(), OnePoleLpf(15000.0f, kRate), "output low-pass");
    EXPECT_EQ(fuzz.getStage1Bias(), 0.938069f);
    EXPECT_EQ(fuzz.getStage2Bias(), 2.103511f);
    const double g = std::pow(0.1, 0.8293268) * 2.0572581 + 0.9062141;
    EXPECT_NEAR(g, 1.2110, 5e-5);
    EXPECT_NEAR(fuzz.getSourceImpedanceGain(), 1.0 / g, 1e-6);
    EXPECT_NEAR(fuzz.getSourceImpedanceGain(), 0.8258, 5e-5);
    EXPECT_EQ(fuzz.getGain(), 0.3f);
    EXPECT_EQ(fuzz.getLevel(), 0.3f);
}

// The input trim is the input level over 4.2426; gain and level glide through 49.73592 Hz smoothers
// stepped once a block; the curves switch segments at their seven breakpoints each.
TEST(VariFuzz, TheTrimTheSmoothersAndTheBreakpoints) {
    EXPECT_EQ(VariFuzz(kBlock, kRate).getInputScale(), 1.0f / 4.2426f);
    EXPECT_EQ(VariFuzz(kBlock, kRate, 2.0f).getInputScale(), 2.0f / 4.2426f);
    const VariFuzz fuzz(kBlock, kRate);
    const float perBlock = SmoothedValue(0.3f, 49.73592f, kRate / kBlock).getInputWeight();
    EXPECT_EQ(fuzz.getGainSmoother().getInputWeight(), perBlock);
    EXPECT_EQ(fuzz.getLevelSmoother().getInputWeight(), perBlock);
    // Set live, gain and level move from their 0.3 that one step a block, and no further in it.
    VariFuzz gliding(kBlock, kRate);
    gliding.setGain(1.0f, false);
    gliding.setLevel(1.0f, false);
    std::vector<float> out(kBlock);
    for (int b = 1; b <= 2; ++b) {
        std::fill(gliding.getInputBuffer(), gliding.getInputBuffer() + kBlock, 0.0f);
        gliding.process(gliding.getInputBuffer(), gliding.getInputBuffer() + kBlock, out.data());
        const double reached = 1.0 - std::pow(1.0 - static_cast<double>(perBlock), b);
        EXPECT_NEAR(gliding.getGain(), 0.3 + 0.7 * reached, 1e-6) << b;
        EXPECT_NEAR(gliding.getLevel(), 0.3 + 0.7 * reached, 1e-6) << b;
    }
    // Each breakpoint is the float of its figure, the second curve's fourth (2.1035, the shared
    // curve's 2.103511) to half a unit in its last digit.
    const float stage1[] = {0.8f, 0.85f, 0.9f, 0.93807f, 0.975f, 0.985f, 1.1f};
    const float stage2[] = {2.0f, 2.05f, 2.08f, 2.1035f, 2.13f, 2.135f, 2.14f};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(tables::kVariFuzzStage1Curve.breakpoints[i], stage1[i]) << i;
        if (i == 3) {
            EXPECT_NEAR(tables::kTransistorFuzzStage2Breakpoints[i], 2.1035, 5e-5);
        } else {
            EXPECT_EQ(tables::kTransistorFuzzStage2Breakpoints[i], stage2[i]) << i;
        }
    }
    // The ranges each curve's input is first held to.
    EXPECT_NEAR(tables::kVariFuzzStage1Curve.lo, -1.67, 5e-3);
    EXPECT_NEAR(tables::kVariFuzzStage1Curve.hi, 1.67, 5e-3);
    EXPECT_NEAR(varifuzz::kStage2Lower, 2.4650868e-2, 5e-10);
    EXPECT_NEAR(varifuzz::kStage2Upper, 2.1558979, 5e-8);
}

// Block for block, against the chain built from its figures: the input filter of the chosen mode
// (567 Hz for mode 2), the input trim times the source gain, three times oversampled, the level
// follower (2 ms and 2.1 ms at the base rate) pulling the first operating point 0.938069 down by
// 0.16 of the level it follows, VariFuzz's own first curve, the 1810 Hz low-pass, the gain, the second operating
// point 2.103511 and the shared second curve on its own range; back at the rate the 83 Hz high-pass,
// the line-level scale 10^-0.3 x 0.054209918, the 15 kHz low-pass and the level (gain and level
// after their tapers), bit for bit; half-way the gain and the level glide to new knobs, a step a
// block.
template <int kFrames> void expectTheChain(float rate) {
    SCOPED_TRACE(std::to_string(kFrames) + " samples a block at " + std::to_string(rate) + " Hz");
    const float gain = 0.6f;
    const float level = 0.8f;
    VariFuzz fuzz(kFrames, rate);
    fuzz.setInputFilterMode(2);
    fuzz.setGain(gain, true);
    fuzz.setLevel(level, true);
    // The knobs reach the chain through their tapers (t10, t30), which the smoothers hold at once.
    ASSERT_NE(fuzz.getGain(), gain);
    SmoothedValue driveGlide = fuzz.getGainSmoother(), levelGlide = fuzz.getLevelSmoother();
    OnePoleLag inputFilter(567.0f, rate, 0.0f);
    OnePoleLpf interStageLowPass(1810.0f, 3.0f * rate);
    OnePoleLag outputHighPass(83.0f, rate, 0.0f);
    OnePoleLpf outputLowPass(15000.0f, rate);
    UpDownSampler::UpSampleFilter36 up;
    UpDownSampler::UpSampleFilter36 down;
    const auto& c1 = tables::kVariFuzzStage1Curve;
    std::array<PiecewiseCubicShaper<double>::Row, 8> rows1{};
    for (std::size_t r = 0; r < rows1.size(); ++r) {
        std::copy(std::begin(c1.rows[r]), std::end(c1.rows[r]), rows1[r].begin());
    }
    PiecewiseCubicShaper<double> stage1(
        c1.lo, c1.hi,
        {c1.breakpoints[0], c1.breakpoints[1], c1.breakpoints[2], c1.breakpoints[3], c1.breakpoints[4],
         c1.breakpoints[5], c1.breakpoints[6]},
        rows1, c1.scale, 3 * kFrames);
    PiecewiseCubicShaper<double> stage2(2.4650868e-2f, 2.1558979f, tables::kTransistorFuzzStage2Breakpoints,
                                        tables::kTransistorFuzzStage2Rows, 1.0f, 3 * kFrames);
    const float sourceGain = 1.0f / (std::pow(0.1f, 0.8293268f) * 2.0572581f + 0.9062141f);
    const float attack = std::exp(-1.0f / (rate * 0.002f));
    const float release = std::exp(-1.0f / (rate * 0.0021f));
    const float lineLevel = static_cast<float>(std::pow(10.0, -0.3) * 0.054209918);
    float envelope = 0.0f;
    const std::vector<float> in = sine(440.0f, 0.5f, kFrames * 200);
    std::vector<float> w(kFrames), os(3 * kFrames), out(kFrames);
    float peak = 0.0f;
    for (std::size_t first = 0; first < in.size(); first += kFrames) {
        if (first == in.size() / 2) {
            fuzz.setGain(0.2f, false);
            fuzz.setLevel(0.45f, false);
            driveGlide = fuzz.getGainSmoother();
            levelGlide = fuzz.getLevelSmoother();
        }
        const float drive = driveGlide.process(), outputLevel = levelGlide.process();
        std::copy(in.begin() + first, in.begin() + first + kFrames, fuzz.getInputBuffer());
        fuzz.process(fuzz.getInputBuffer(), fuzz.getInputBuffer() + kFrames, out.data());

        inputFilter.processHighPass(in.data() + first, in.data() + first + kFrames, w.data());
        for (float& x : w) {
            x *= (1.0f / 4.2426f) * sourceGain;
        }
        upsample3x(w.data(), w.data() + kFrames, os.data());
        up.process(os.data(), os.data() + os.size(), os.data());
        for (float& x : os) {
            const float magnitude = std::fabs(x);
            envelope = std::max(envelope * (1.0f - attack) + magnitude * attack,
                                envelope * (1.0f - release) + magnitude * release);
            x = x + 0.938069f - envelope * 0.16f;
        }
        stage1.processCopy(os.data(), os.data() + os.size(), os.data());
        interStageLowPass.processBlock(os.data(), os.data() + os.size(), os.data());
        for (float& x : os) {
            x = x * drive + 2.103511f;
        }
        stage2.processCopy(os.data(), os.data() + os.size(), os.data());
        down.process(os.data(), os.data() + os.size(), os.data());
        downsample3x(os.data(), os.data() + os.size(), w.data());
        outputHighPass.processHighPass(w.data(), w.data() + kFrames, w.data());
        for (float& x : w) {
            x *= lineLevel;
        }
        outputLowPass.processBlock(w.data(), w.data() + kFrames, w.data());
        for (int i = 0; i < kFrames; ++i) {
            const auto k = static_cast<std::size_t>(i);
            peak = std::max(peak, std::fabs(out[k]));
            ASSERT_EQ(out[k], outputLevel * w[k]) << first + k;
        }
    }
    EXPECT_GT(peak, 1e-3f);
}

// The algorithm runs its oversampled stages chunk by chunk inside the cascades' shared pass (256
// samples a chunk): a block of 64 samples is one chunk, one of 512 at 48 kHz six.
TEST(VariFuzz, EachBlockIsTheChainOfItsFigures) {
    expectTheChain<64>(44100.0f);
    expectTheChain<512>(48000.0f);
}

TEST(VariFuzz, FamilyProperties) {
    for (int mode : {0, 3, 5}) {
        // The second transistor swings between -3.72 and 3.73, scaled to line level by 0.0272.
        expectBoundedSettlingAndAllocationFree(factoryOf(1.0f, 1.0f, mode), 0.25f, 200, "VariFuzz");
        expectOddBlocksMatchSingleSamples(factoryOf(0.6f, 0.7f, mode), 1e-6f, "VariFuzz");
    }
}

// The input filter's corners, heard on a quiet 1 kHz tone (the transistors on their slopes at the
// operating points) against the 10 Hz fallback: 3948, 1874, 567, 274, 154.5 Hz for modes 0 to 4; 5
// and 7 both fall back.
TEST(VariFuzz, InputFilterModeSetsTheCorner) {
    const float open = gainAt(0.5f, 5, 1000.0f);
    const std::pair<int, float> corners[] = {{0, 3948.0f}, {1, 1874.0f}, {2, 567.0f}, {3, 274.0f}, {4, 154.5f}};
    for (const auto& [mode, corner] : corners) {
        const double expected =
            drivetest::lagHighPassGain(corner, 1000.0, kRate) / drivetest::lagHighPassGain(10.0, 1000.0, kRate);
        EXPECT_NEAR(gainAt(0.5f, mode, 1000.0f) / open / expected, 1.0, 0.03) << mode;
    }
    // Every mode outside 0..4, above or below, takes the fallback corner of mode 5.
    for (const int outside : {7, -1, -5}) {
        EXPECT_EQ(gainAt(0.5f, outside, 1000.0f), open) << outside;
    }
}

// Gain through "t10" and level through "t30": on a small signal the drive scales the output (the
// second stage on its slope), gain 0 is silent, and level 1 against 0.5 is the "t30" ratio.
TEST(VariFuzz, GainAndLevelFollowTheirTapers) {
    const StandardTaper t10("t10");
    EXPECT_NEAR(gainAt(1.0f, 5, 1000.0f) / gainAt(0.5f, 5, 1000.0f) / (t10.calc(1.0f) / t10.calc(0.5f)), 1.0f, 0.01f);
    EXPECT_LT(gainAt(0.0f, 5, 1000.0f), 1e-3f);
    const std::vector<float> in = sine(440.0f, 0.3f, kBlock * 100);
    const std::vector<float> full = runBlocks(factoryOf(0.5f, 1.0f, 5)(kBlock), in, kBlock);
    const std::vector<float> half = runBlocks(factoryOf(0.5f, 0.5f, 5)(kBlock), in, kBlock);
    const StandardTaper t30("t30");
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(half[i], full[i] * t30.calc(0.5f) / t30.calc(1.0f), 1e-6f) << i;
    }
}

// The source impedance's gain 1/(x^0.8293268 x 2.0572581 + 0.9062141) scales the input: 0.8258 at the
// construction setting 0.1, 0.4845 at 0.5 and 0.3374 at 1, the setting held to 0.1..1 (a NaN as 0.1).
// On a quiet tone the chain is linear, so the output follows the gain against the construction one.
TEST(VariFuzz, SourceImpedanceScalesTheInput) {
    constexpr float kAmplitude = 1e-5f;
    constexpr float kHz = 1000.0f;
    const std::vector<float> in = sine(kHz, kAmplitude, kBlock * 400);
    const auto outputAt = [&](bool set, float setting) {
        auto fuzz = std::make_shared<VariFuzz>(kBlock, kRate);
        fuzz->setInputFilterMode(5);
        fuzz->setGain(0.5f, true);
        fuzz->setLevel(1.0f, true);
        if (set) {
            fuzz->setSourceImpedance(setting);
        }
        const std::vector<float> out = runBlocks(monoRun(fuzz, kBlock), in, kBlock);
        return toneAmplitude(out, kHz, out.size() / 2);
    };
    const float built = outputAt(false, 0.0f);
    const struct {
        float setting;
        float gain;
    } cases[] = {{0.1f, 0.8258f}, {0.5f, 0.4845f}, {1.0f, 0.3374f},
                 {0.0f, 0.8258f}, {5.0f, 0.3374f}, {std::nanf(""), 0.8258f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(outputAt(true, c.setting) / built, c.gain / 0.8258f, 0.005f) << c.setting;
        // The gain as set, to its fourth decimal: a setting past 0.1 or 1 takes that end's gain.
        VariFuzz fuzz(kBlock, kRate);
        fuzz.setSourceImpedance(c.setting);
        EXPECT_NEAR(fuzz.getSourceImpedanceGain(), c.gain, 5e-5f) << c.setting;
    }
}

// Out-of-range knobs act as their ends, a NaN as 0; a gain below 0 is heard at level 1.
TEST(VariFuzz, KnobEndsAgree) {
    const std::vector<float> in = noise(kBlock * 40, 3, 0.3f);
    const auto run = [&](float gain, float level) { return runBlocks(factoryOf(gain, level, 2)(kBlock), in, kBlock); };
    EXPECT_EQ(run(4.0f, 1e30f), run(1.0f, 1.0f));
    EXPECT_EQ(run(std::nanf(""), -2.0f), run(0.0f, 0.0f));
    EXPECT_EQ(run(-3.0f, 1.0f), run(0.0f, 1.0f));
    EXPECT_EQ(run(-0.25f, 0.5f), run(0.0f, 0.5f));
}

// reset clears the four one-pole filters (each then steps as one built from its figures) and the up
// and down filters, and jumps both gliding smoothers to their targets.
TEST(VariFuzz, ResetClearsTheFiltersAndJumpsTheSmoothers) {
    using drivetest::expectBuiltAs;
    auto fuzz = std::make_shared<VariFuzz>(kBlock, kRate);
    fuzz->setInputFilterMode(2);
    fuzz->setGain(0.6f, true);
    fuzz->setLevel(0.9f, true);
    (void)runBlocks(monoRun(fuzz, kBlock), noise(kBlock * 20, 31, 0.5f), kBlock);
    fuzz->setGain(0.2f, false);
    fuzz->setLevel(0.4f, false);
    fuzz->reset();
    EXPECT_EQ(fuzz->getGain(), StandardTaper("t10").calc(0.2f));
    EXPECT_EQ(fuzz->getLevel(), StandardTaper("t30").calc(0.4f));
    expectBuiltAs(fuzz->getInputFilter(), OnePoleLag(567.0f, kRate, 0.0f), "input filter after reset");
    expectBuiltAs(fuzz->getTrebleCut(), OnePoleLpf(1810.0f, 3.0f * kRate), "treble cut after reset");
    expectBuiltAs(fuzz->getOutputHighPass(), OnePoleLag(83.0f, kRate, 0.0f), "output high-pass after reset");
    expectBuiltAs(fuzz->getOutputLowPass(), OnePoleLpf(15000.0f, kRate), "output low-pass after reset");
    // The up and down filters are cleared too: each then answers an impulse as a fresh one does.
    for (const auto& [filter, what] :
         {std::pair{&fuzz->getUpFilter(), "up filter"}, std::pair{&fuzz->getDownFilter(), "down filter"}}) {
        UpDownSampler::UpSampleFilter36 afterReset = *filter;
        UpDownSampler::UpSampleFilter36 fresh;
        std::vector<float> a(3 * kBlock, 0.0f), b(3 * kBlock, 0.0f);
        a[0] = b[0] = 1.0f;
        afterReset.process(a.data(), a.data() + a.size(), a.data());
        fresh.process(b.data(), b.data() + b.size(), b.data());
        for (std::size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a[i], b[i]) << what << " after reset, sample " << i;
        }
    }
}

TEST(VariFuzz, SetterFuzzStaysFinite) {
    for (float amplitude : {0.0f, 1.0f}) {
        auto fuzz = std::make_shared<VariFuzz>(kBlock, kRate);
        expectSetterFuzzStaysFinite(
            monoRun(fuzz, kBlock),
            [&](float a, float b, int step) {
                fuzz->setGain(a, step % 2 == 0);
                fuzz->setLevel(b, step % 2 == 0);
                fuzz->setInputFilterMode(step % 7 - 1);
            },
            amplitude, 0.25f);
    }
}

// The level the fuzz is built with scales its input and nothing else (the bias follower hears the
// scaled input).
TEST(VariFuzz, TheBuiltLevelScalesTheInput) {
    drive_test::expectTwiceTheLevelPlaysHalfTheInput(
        [](float level) {
            auto fuzz = std::make_shared<VariFuzz>(kBlock, kRate, level);
            fuzz->setGain(0.6f, true);
            fuzz->setLevel(0.8f, true);
            return drive_test::BlockRun([fuzz](const float* in, float* out) { fuzz->process(in, in + kBlock, out); });
        },
        kBlock);
}

// Every knob jumps with the init flag and glides without it.
TEST(VariFuzz, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<VariFuzz>(
        "VariFuzz",
        [](int blockSize) {
            auto d = std::make_shared<VariFuzz>(blockSize, kRate);
            d->setGain(0.4f, true);
            d->setLevel(0.4f, true);
            return d;
        },
        monoRun<VariFuzz>, kBlock,
        {{"Gain", [](VariFuzz& d, bool f) { d.setGain(0.9f, f); }},
         {"Level", [](VariFuzz& d, bool f) { d.setLevel(0.9f, f); }}});
}

} // namespace
