#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"

#include "dist/BigFuzz/BigFuzz.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/fitted/BigFuzzCurves.h"

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

// The setters' call forms: every knob a plain float with the immediate flag.
static_assert(std::is_same_v<decltype(&BigFuzz::setOutputLevel), void (BigFuzz::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BigFuzz::setGain), void (BigFuzz::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BigFuzz::setTone), void (BigFuzz::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BigFuzz::setBlend), void (BigFuzz::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BigFuzz::setMidsSwitchState), void (BigFuzz::*)(int, bool)>);
// The block calls read their inputs only.
static_assert(std::is_same_v<decltype(&BigFuzz::process), void (BigFuzz::*)(const float*, const float*, float*, float*)>);
static_assert(std::is_same_v<decltype(&BigFuzz::processMono), void (BigFuzz::*)(const float*, float*)>);
// The tone stack's: the tone and the switch with the flag, the re-tune by the position alone.
static_assert(std::is_same_v<decltype(&BigFuzzToneStack::setTone), void (BigFuzzToneStack::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BigFuzzToneStack::setMidsSwitch), void (BigFuzzToneStack::*)(int, bool)>);
static_assert(std::is_same_v<decltype(&BigFuzzToneStack::update), void (BigFuzzToneStack::*)(float)>);

struct Knobs {
    float output;
    float gain;
    float tone;
    float blend;
    int mids;
};

void apply(BigFuzz& fuzz, const Knobs& k, bool immediate) {
    fuzz.setOutputLevel(k.output, immediate);
    fuzz.setGain(k.gain, immediate);
    fuzz.setTone(k.tone, immediate);
    fuzz.setBlend(k.blend, immediate);
    fuzz.setMidsSwitchState(k.mids, immediate);
}

BlockRun runOf(std::shared_ptr<BigFuzz> fuzz, int blockSize) {
    return stereoRun(fuzz, blockSize);
}

Factory factoryOf(const Knobs& k) {
    return knobbedFactory(k, apply, runOf);
}

// The curve: inverting, odd, slope -48.5 at 0, -0.1427 at 0.01, -0.2468 at the edges and straight
// lines of slope -0.0841 beyond, continuous at the edges.
// The output level and the gain's ends read as the fuzz's figures 2.8510184, 1.9952624 and
// 0.0398107 to their places, each within a float step of its power (10^0.455, 10^0.3, 10^-1.4):
// the float nearest the power where that float reads as the figure (the least gain), else the
// float nearest the figure (the other two).
TEST(BigFuzz, TheFixedLevelsReadAsTheirFiguresAndMeetTheirPowers) {
    struct Case {
        const char* level;
        float value;
        double figure;
        double halfLastDigit;
        double power;
    };
    for (const Case& c : {Case{"output scale", BigFuzz::kOutputScale, 2.8510184, 5e-8, 0.455},
                          Case{"largest gain", BigFuzz::kGainMax, 1.9952624, 5e-8, 0.3},
                          Case{"least gain", BigFuzz::kGainMin, 0.0398107, 5e-8, -1.4}}) {
        EXPECT_LE(std::fabs(c.value - c.figure), c.halfLastDigit) << c.level;
        const float nearestPower = static_cast<float>(std::pow(10.0, c.power));
        const bool powerReadsAsFigure = std::fabs(nearestPower - c.figure) <= c.halfLastDigit;
        EXPECT_EQ(c.value, powerReadsAsFigure ? nearestPower : static_cast<float>(c.figure)) << c.level;
        EXPECT_LE(std::fabs(c.value - nearestPower), std::nextafter(nearestPower, 10.0f) - nearestPower) << c.level;
    }
}

// The drive at the gain knob's mid position is 0.0398 + (1.9953 - 0.0398) x 0.3 ("t30" at half
// travel), 0.6264 to its places. On a tone small enough for both curves to stay on their straight
// middle the whole chain is linear in the drive, so the output against the output at knob 1 is the
// drive against the largest, 1.9952624.
TEST(BigFuzz, TheDriveAtMidPositionIsItsFigure) {
    const std::vector<float> in = sine(1000.0f, 1e-6f, kBlock * 200);
    const auto amplitude = [&](float gain) {
        const std::vector<float> out = runBlocks(factoryOf({1.0f, gain, 0.5f, 1.0f, 1})(kBlock), in, kBlock);
        return static_cast<double>(toneAmplitude(out, 1000.0f, out.size() / 2));
    };
    const double full = amplitude(1.0f);
    EXPECT_NEAR(amplitude(0.5f) / full * 1.9952624, 0.6264, 5e-5);
    EXPECT_NEAR(amplitude(0.0f) / full * 1.9952624, 0.0398, 5e-5);
}

TEST(BigFuzz, TransferCurveIsAnInvertingOddSoftClipper) {
    BigFuzz fuzz(kBlock, kRate);
    EXPECT_NEAR(fuzz.curve(1e-6) / 1e-6, -48.515, 5e-4);
    EXPECT_NEAR(fuzz.curve(0.01), -0.1427, 5e-5);
    EXPECT_NEAR(fuzz.curve(0.31), -0.2468, 5e-5);
    EXPECT_NEAR(fuzz.curve(std::nextafter(0.31, 1.0)), fuzz.curve(0.31), 1e-4);
    EXPECT_NEAR((fuzz.curve(10.31) - fuzz.curve(0.31)) / 10.0, -0.0841322, 5e-8);
    EXPECT_NEAR((fuzz.curve(-10.31) - fuzz.curve(-0.31)) / -10.0, -0.0841322, 5e-8);
    for (double x : {0.003, 0.05, 0.2, 0.5}) {
        EXPECT_NEAR(fuzz.curve(-x), -fuzz.curve(x), 1e-4) << x;
    }
}

// The domain's edges as the stages hand the curve its floats: 0.31 itself lies on the last interior
// segment (row 254) and the next float above it on row 256; -0.31 on the first segment (row 0) and the
// next float below it on row 255. Each pair of rows differs only in a quadratic of 2.3459e-12, which the
// curve's double bits show.
TEST(BigFuzz, TheCurvesDomainEdgesTakeTheirRows) {
    BigFuzz fuzz(kBlock, kRate);
    const auto& rows = tables::kBigFuzzTransferCurve.rows;
    const auto onRow = [&rows](int r, double x) {
        return x * x * x * rows[r][0] + x * x * rows[r][1] + rows[r][3] + x * rows[r][2];
    };
    const struct {
        float x;
        int row, other;
    } cases[] = {{0.31f, 254, 256},
                 {std::nextafter(0.31f, 1.0f), 256, 254},
                 {-0.31f, 0, 255},
                 {std::nextafter(-0.31f, -1.0f), 255, 0}};
    for (const auto& c : cases) {
        const double x = c.x;
        EXPECT_EQ(fuzz.curve(x), onRow(c.row, x)) << c.x;
        EXPECT_NE(fuzz.curve(x), onRow(c.other, x)) << c.x;
    }
}

// The chain at blend 1 against its stages run one after another as their figures give them: the
// drive, the 1005 Hz low-pass with zero, the 7 Hz high-pass, the 12898 Hz (Q 0.3487) pre-filter and
// the trim 0.29853827; four times up, the curve, the 12942.8 Hz (Q 0.3444) inter-stage filter at
// 4 fs and the trim 0.29557317, the curve again, back down; the tone stack and the output factor.
// Bit for bit, over blocks of a loud and a quiet noise, on the mean of two inputs apart, to both
// outputs. Half-way gain, tone, blend and output glide to new knobs: then each block takes a step of
// the gain and the blend, and each sample the blend of the chain with 1.414 x the mean and a step of
// the output level. The glides are built here from 0 with the default 49.73592 Hz, at the block rate
// (gain, blend) and the sample rate (output level), and given the knobs' own values: the gain's
// "t30" law, the blend knob itself and the output knob x 2.8510184 (0.6 gives 1.71061104).
TEST(BigFuzz, TheChainIsItsStagesAtTheirFiguresBitForBit) {
    BigFuzz fuzz(kBlock, kRate);
    apply(fuzz, {1.0f, 0.7f, 0.3f, 1.0f, 1}, true);
    const auto driveOf = [](float knob) {
        return BigFuzz::kGainMin + (BigFuzz::kGainMax - BigFuzz::kGainMin) * StandardTaper("t30").calc(knob);
    };
    const float blockRate = kRate / kBlock;
    SmoothedValue gain(0.0f, 49.73592f, blockRate), blend(0.0f, 49.73592f, blockRate), level(0.0f, 49.73592f, kRate);
    gain.setTarget(driveOf(0.7f), true);
    blend.setTarget(1.0f, true);
    level.setTarget(2.8510184f, true);
    OnePoleLpfWithZero withZero(1005.0f, kRate, kBlock);
    OnePoleHpf highPass(7.0f, kRate, kBlock);
    SVLpf preFilter(0.0f, 12898.0f, 0.3487f, kRate);
    SVLpf interStage(0.0f, 12942.8f, 0.3444f, 4.0f * kRate);
    UpDownSampler sampler(kBlock, 4, 6);
    const auto& table = tables::kBigFuzzTransferCurve;
    CubicSpline<256, double> curve(table.rows, table.scale, table.lo, table.hi);
    BigFuzzToneStack tone(kBlock, kRate);
    tone.setTone(0.3f, true);
    tone.setMidsSwitch(1, true);
    constexpr int kBlocks = 80;
    std::vector<float> work(kBlock), os(4 * kBlock), left(kBlock), right(kBlock), dry(kBlock);
    const std::vector<float> inL = noise(kBlock * kBlocks, 3, 0.5f), inR = noise(kBlock * kBlocks, 4, 0.3f);
    for (int b = 0; b < kBlocks; ++b) {
        if (b == kBlocks / 2) {
            // Gain, tone, blend and output glide to new knobs.
            apply(fuzz, {0.6f, 0.2f, 0.8f, 0.4f, 1}, false);
            tone.setTone(0.8f, false);
            gain.setTarget(driveOf(0.2f), false);
            blend.setTarget(0.4f, false);
            level.setTarget(0.6f * 2.8510184f, false);
        }
        const float scale = b % 2 == 0 ? 1.0f : 0.01f;
        std::vector<float> blockL(inL.begin() + b * kBlock, inL.begin() + (b + 1) * kBlock);
        std::vector<float> blockR(inR.begin() + b * kBlock, inR.begin() + (b + 1) * kBlock);
        for (int i = 0; i < kBlock; ++i) {
            blockL[i] *= scale;
            blockR[i] *= scale;
            dry[i] = (blockL[i] + blockR[i]) * 0.5f;
        }
        fuzz.process(blockL.data(), blockR.data(), left.data(), right.data());
        const float drive = gain.process(), mix = blend.process();
        for (int i = 0; i < kBlock; ++i) {
            work[i] = preFilter.processSample(highPass.process(withZero.process(drive * dry[i]))) * 0.29853827f;
        }
        sampler.getUpsampler().upsample(work.data(), os.data(), kBlock, 4);
        sampler.getUpFilter()->process(os.data(), os.data() + os.size(), os.data());
        for (float& x : os) {
            x = static_cast<float>(curve.calc(x));
            x = interStage.processSample(x) * 0.29557317f;
            x = static_cast<float>(curve.calc(x));
        }
        sampler.getDownFilter()->process(os.data(), os.data() + os.size(), os.data());
        sampler.getDownsampler().downsample(os.data(), work.data(), kBlock, 4);
        tone.process(work.data(), work.data());
        for (int i = 0; i < kBlock; ++i) {
            const float v = level.process();
            if (b < kBlocks / 2) {
                ASSERT_EQ(left[i], work[i] * 2.8510184f) << "block " << b << " sample " << i;
            } else {
                ASSERT_EQ(left[i], (mix * work[i] + (1.0f - mix) * 1.414f * dry[i]) * v)
                    << "block " << b << " sample " << i;
            }
        }
        ASSERT_EQ(right, left) << "block " << b;
    }
}

// As built, the output level, gain and blend all stand at 0 until the owner applies them: a fresh
// fuzz is silent; with the output alone set it passes the 1.414 x dry path (blend 0); with output
// and blend set it is silent again (gain 0 drives nothing into the curves).
TEST(BigFuzz, TheSmoothersStartAtZero) {
    const std::vector<float> in = noise(kBlock * 10, 8, 0.3f);
    const auto play = [&](const std::function<void(BigFuzz&)>& set) {
        auto fuzz = std::make_shared<BigFuzz>(kBlock, kRate);
        set(*fuzz);
        return runBlocks(runOf(fuzz, kBlock), in, kBlock);
    };
    EXPECT_EQ(peakOf(play([](BigFuzz&) {})), 0.0f);
    const std::vector<float> dry = play([](BigFuzz& f) { f.setOutputLevel(1.0f, true); });
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_EQ(dry[i], 1.414f * in[i] * 2.8510184f) << i;
    }
    EXPECT_EQ(peakOf(play([](BigFuzz& f) {
                  f.setOutputLevel(1.0f, true);
                  f.setBlend(1.0f, true);
              })),
              0.0f);
}

// The glides' rates: the output level steps every sample at the sample rate, the gain and the blend
// once a block at the block rate, all through the default 49.73592 Hz; the tone stack's two corner
// scales step once a block over 0.03 s from 1. A live change sets the targets and one block moves
// each glide by exactly its own steps.
TEST(BigFuzz, EachGlideStepsAtItsOwnRate) {
    const float blockRate = kRate / kBlock;
    BigFuzz fuzz(kBlock, kRate);
    EXPECT_EQ(fuzz.getOutputLevelSmoother().getInputWeight(), SmoothedValue(49.73592f, kRate).getInputWeight());
    EXPECT_EQ(fuzz.getGainSmoother().getInputWeight(), SmoothedValue(49.73592f, blockRate).getInputWeight());
    EXPECT_EQ(fuzz.getBlendSmoother().getInputWeight(), SmoothedValue(49.73592f, blockRate).getInputWeight());
    fuzz.setOutputLevel(1.0f, false);
    fuzz.setGain(1.0f, false);
    fuzz.setBlend(1.0f, false);
    fuzz.setMidsSwitchState(2, false);
    std::vector<float> inL(kBlock, 0.1f), inR(kBlock, 0.1f), outL(kBlock), outR(kBlock);
    fuzz.process(inL.data(), inR.data(), outL.data(), outR.data());
    const auto steppedFrom = [](SmoothedValue reference, float target, int steps) {
        reference.setTarget(target);
        for (int i = 0; i < steps; ++i) {
            reference.process();
        }
        return reference.getCurrent();
    };
    EXPECT_EQ(fuzz.getOutputLevelSmoother().getCurrent(),
              steppedFrom(SmoothedValue(0.0f, 49.73592f, kRate), BigFuzz::kOutputScale, kBlock));
    EXPECT_EQ(fuzz.getGainSmoother().getCurrent(),
              steppedFrom(SmoothedValue(0.0f, 49.73592f, blockRate), BigFuzz::kGainMax, 1));
    EXPECT_EQ(fuzz.getBlendSmoother().getCurrent(), steppedFrom(SmoothedValue(0.0f, 49.73592f, blockRate), 1.0f, 1));
    const SmoothedValue scale(1.0f, TimeConstantSec{0.03f}, blockRate);
    EXPECT_EQ(fuzz.getToneStack().getShelfScale(), steppedFrom(scale, 2.8f, 1));
    EXPECT_EQ(fuzz.getToneStack().getPeakScale(), steppedFrom(scale, 0.5f, 1));
    EXPECT_NE(fuzz.getToneStack().getShelfScale(),
              steppedFrom(SmoothedValue(1.0f, TimeConstantSec{0.025f}, blockRate), 2.8f, 1));
}

// update re-tunes the stack for the tone position it is given, stepping the two corner scales once
// (here gliding towards the switch's state 2) and leaving the tone's own glide where it stands.
TEST(BigFuzz, TheToneStacksUpdateTunesAtTheGivenToneAndStepsOnlyTheScales) {
    const float blockRate = kRate / kBlock;
    BigFuzzToneStack stack(kBlock, kRate);
    stack.setTone(0.2f, false);
    stack.setMidsSwitch(2, false);
    stack.update(0.75f);
    const auto stepped = [&](float target) {
        SmoothedValue scale(1.0f, TimeConstantSec{0.03f}, blockRate);
        scale.setTarget(target);
        return scale.process();
    };
    const float s = stepped(2.8f);
    const float p = stepped(0.5f);
    EXPECT_EQ(stack.getShelfScale(), s);
    EXPECT_EQ(stack.getPeakScale(), p);
    EXPECT_EQ(stack.getToneSmoother().getCurrent(), 0.5f);
    EXPECT_NEAR(stack.getPeak().getGain(), 14.5f, 5e-5f);
    EXPECT_NEAR(stack.getPeak().getFreq(), 6000.0f * p, 5e-2f);
    EXPECT_NEAR(stack.getPeak().getQ(), 0.21f, 5e-6f);
    EXPECT_NEAR(stack.getShelf().getGain(), -5.0f, 5e-5f);
    EXPECT_NEAR(stack.getShelf().getFreq(), 350.0f * s, 5e-2f);
    EXPECT_NEAR(stack.getShelf().getQ(), 3.0f, 5e-6f);
    EXPECT_NEAR(stack.getLowPass().getFreqHz(), 16587.0f, 5e-2f);
    EXPECT_NEAR(stack.getLowPass().getQ(), 0.4f, 5e-6f);
    EXPECT_NEAR(stack.getOutputGain(), 0.2884f, 5e-7f);
}

// The tone stack's block: one step of the tone and of the two corner scales, the nine tapers at the
// tone into the peak (its corner times the peak scale), the shelf (times the shelf scale) and the
// low-pass, then each sample through the peak, the shelf and the trapezoidal low-pass in turn and
// times the output gain. Bit for bit while the tone glides from 0.2 to 0.9 and the switch from state
// 1 to 0, each 0.03 s glide stepped once a block.
TEST(BigFuzz, TheToneStacksBlockIsItsStepsInTurnBitForBit) {
    const float blockRate = kRate / kBlock;
    BigFuzzToneStack stack(kBlock, kRate);
    stack.setTone(0.2f, true);
    stack.setMidsSwitch(1, true);
    stack.setTone(0.9f, false);
    stack.setMidsSwitch(0, false);
    SmoothedValue tone(0.5f, TimeConstantSec{0.03f}, blockRate), shelfScale(1.0f, TimeConstantSec{0.03f}, blockRate),
        peakScale(1.0f, TimeConstantSec{0.03f}, blockRate);
    tone.setTarget(0.2f, true);
    tone.setTarget(0.9f, false);
    shelfScale.setTarget(2.0f, false);
    peakScale.setTarget(0.75f, false);
    const auto taper = [](std::vector<float> endpoints) {
        TaperPiecewiseLinear t;
        t.init(std::move(endpoints));
        return t;
    };
    const TaperPiecewiseLinear peakDb = taper({0, 0, 9, 14.5f, 11.7f}), peakHz = taper({4000, 4000, 7400, 6000, 6380}),
                               peakQ = taper({1.5f, 0.9f, 0.28f, 0.21f, 0.2f}),
                               shelfDb = taper({-22.5f, -10.5f, -9.2f, -5, 4.9f}),
                               shelfHz = taper({4700, 1280, 790, 350, 930}), shelfQ = taper({1.5f, 2.5f, 2.8f, 3, 4}),
                               lowHz = taper({10283.9f, 11997.9f, 13269.6f, 16587, 16587}),
                               lowQ = taper({0.5f, 0.57f, 0.5f, 0.4f, 0.4f}),
                               gain = taper({1, 0.74131f, 0.50119f, 0.2884f, 0.17783f});
    BqPeak peak(0.0f, 4000.0f, 1.5f, kRate);
    BqHighShelf shelf(-22.5f, 4700.0f, 1.5f, kRate);
    SVLpf lowPass(0.0f, 10283.9f, 0.5f, kRate);
    const std::vector<float> in = noise(kBlock * 30, 61, 0.5f);
    for (int b = 0; b < 30; ++b) {
        std::vector<float> block(in.begin() + b * kBlock, in.begin() + (b + 1) * kBlock);
        const std::vector<float> x = block;
        stack.process(block.data(), block.data());
        const float t = tone.process();
        const float s = shelfScale.process();
        const float p = peakScale.process();
        peak.setGain(peakDb.calc(t));
        peak.setFreq(peakHz.calc(t) * p);
        peak.setQ(peakQ.calc(t));
        shelf.setGain(shelfDb.calc(t));
        shelf.setFreq(shelfHz.calc(t) * s);
        shelf.setQ(shelfQ.calc(t));
        lowPass.setFreqAndQ(lowHz.calc(t), lowQ.calc(t));
        const float g = gain.calc(t);
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(block[i], lowPass.processSample(shelf.processSample(peak.processSample(x[i]))) * g)
                << "block " << b << " sample " << i;
        }
    }
}

// Blend 0 is 1.414 x the dry mono sum times the output factor (2.8510184 at 1, bit for bit; 0 mutes).
TEST(BigFuzz, BlendZeroIsTheScaledDryInputAndOutputZeroMutes) {
    const std::vector<float> in = noise(kBlock * 10, 4, 0.3f);
    const std::vector<float> dry = runBlocks(factoryOf({1.0f, 0.5f, 0.5f, 0.0f, 1})(kBlock), in, kBlock);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_EQ(dry[i], 1.414f * in[i] * 2.8510184f) << i;
    }
    const std::vector<float> muted = runBlocks(factoryOf({0.0f, 0.5f, 0.5f, 1.0f, 1})(kBlock), in, kBlock);
    EXPECT_EQ(peakOf(muted), 0.0f);
    // Out-of-range knobs and switch states act as the ends.
    EXPECT_EQ(runBlocks(factoryOf({2.0f, -1.0f, 3.0f, 1.5f, 5})(kBlock), in, kBlock),
              runBlocks(factoryOf({1.0f, 0.0f, 1.0f, 1.0f, 2})(kBlock), in, kBlock));
    EXPECT_EQ(runBlocks(factoryOf({1.0f, 0.5f, 0.5f, 1.0f, -1})(kBlock), in, kBlock),
              runBlocks(factoryOf({1.0f, 0.5f, 0.5f, 1.0f, 0})(kBlock), in, kBlock));
}

// Identical left and right inputs give, on both outputs, what the mono form gives for that input.
TEST(BigFuzz, IdenticalInputsPlayAsTheMonoForm) {
    expectIdenticalInputsPlayAsTheMonoForm<BigFuzz>(
        [](BigFuzz& pedal) {
            apply(pedal, {0.7f, 0.6f, 0.3f, 0.8f, 0}, true);
        },
        &BigFuzz::processMono, 5u, kBlock);
}

// The mids switch scales the shelf and peak corners: state 0 by 2.0 and 0.75, 1 by 1.0 and 1.0
// (where the tone stack starts), 2 by 2.8 and 0.5; states outside 0..2 act as the nearest.
// Each knob past either end plays as that end: output, gain, tone and blend are clamped to 0..1.
TEST(BigFuzz, EachKnobPastItsEndsPlaysAsTheEnd) {
    const std::vector<float> in = sine(440.0f, 0.3f, kBlock * 40);
    const Knobs base{0.6f, 0.5f, 0.4f, 0.7f, 1};
    const struct {
        const char* knob;
        float Knobs::*member;
        float beyond, end;
    } cases[] = {
        {"output", &Knobs::output, 1.5f, 1.0f}, {"output", &Knobs::output, -0.5f, 0.0f},
        {"gain", &Knobs::gain, 2.0f, 1.0f},     {"gain", &Knobs::gain, -1.0f, 0.0f},
        {"tone", &Knobs::tone, 1.5f, 1.0f},     {"tone", &Knobs::tone, -0.5f, 0.0f},
        {"blend", &Knobs::blend, 3.0f, 1.0f},   {"blend", &Knobs::blend, -2.0f, 0.0f},
    };
    for (const auto& c : cases) {
        Knobs beyond = base;
        Knobs end = base;
        beyond.*c.member = c.beyond;
        end.*c.member = c.end;
        EXPECT_EQ(runBlocks(factoryOf(beyond)(kBlock), in, kBlock), runBlocks(factoryOf(end)(kBlock), in, kBlock))
            << c.knob << " " << c.beyond;
    }
}

// A NaN knob leaves that knob where it was, jumping or gliding: the fuzz plays bit for bit as its
// twin that never saw the NaN (taken as 0, or let into a smoother, it would be heard).
TEST(BigFuzz, ANaNKnobLeavesTheSettingAsItWas) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> in = sine(440.0f, 0.3f, kBlock * 40);
    const Knobs base{0.6f, 0.5f, 0.4f, 0.7f, 1};
    const struct {
        const char* knob;
        void (BigFuzz::*set)(float, bool);
    } knobs[] = {{"output", &BigFuzz::setOutputLevel},
                 {"gain", &BigFuzz::setGain},
                 {"tone", &BigFuzz::setTone},
                 {"blend", &BigFuzz::setBlend}};
    const std::vector<float> twin = runBlocks(factoryOf(base)(kBlock), in, kBlock);
    for (const auto& k : knobs) {
        for (const bool immediate : {true, false}) {
            auto fuzz = std::make_shared<BigFuzz>(kBlock, kRate);
            apply(*fuzz, base, true);
            ((*fuzz).*k.set)(nan, immediate);
            EXPECT_EQ(runBlocks(runOf(fuzz, kBlock), in, kBlock), twin) << k.knob << (immediate ? " at once" : " gliding");
        }
    }
}

// The tone tapers between their endpoints: half-way along each of the four segments (tone 0.125,
// 0.375, 0.625, 0.875) each filter figure is the mean of the segment's two endpoints (at 0.625: peak
// 11.75 dB at 6700 Hz, Q 0.245; shelf -7.1 dB at 570 Hz, Q 2.9; low-pass 14928.3 Hz, Q 0.45; output
// gain 0.394795), and at 0.75 the fourth endpoints themselves.
TEST(BigFuzz, TheToneTapersRunLinearlyBetweenTheirEndpoints) {
    const struct {
        float tone;
        float peakDb, peakHz, peakQ, shelfDb, shelfHz, shelfQ, lowPassHz, lowPassQ, gain;
    } cases[] = {
        {0.125f, 0.0f, 4000.0f, 1.2f, -16.5f, 2990.0f, 2.0f, 11140.9f, 0.535f, 0.870655f},
        {0.375f, 4.5f, 5700.0f, 0.59f, -9.85f, 1035.0f, 2.65f, 12633.75f, 0.535f, 0.62125f},
        {0.625f, 11.75f, 6700.0f, 0.245f, -7.1f, 570.0f, 2.9f, 14928.3f, 0.45f, 0.394795f},
        {0.875f, 13.1f, 6190.0f, 0.205f, -0.05f, 640.0f, 3.5f, 16587.0f, 0.4f, 0.233115f},
        {0.75f, 14.5f, 6000.0f, 0.21f, -5.0f, 350.0f, 3.0f, 16587.0f, 0.4f, 0.2884f},
        {0.0f, 0.0f, 4000.0f, 1.5f, -22.5f, 4700.0f, 1.5f, 10283.9f, 0.5f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tone);
        BigFuzzToneStack stack(kBlock, 44100.0f);
        stack.setTone(c.tone, true);
        stack.setMidsSwitch(1, true);
        std::vector<float> block(kBlock, 0.0f);
        stack.process(block.data(), block.data());
        EXPECT_NEAR(stack.getPeak().getGain(), c.peakDb, 5e-5f);
        EXPECT_NEAR(stack.getPeak().getFreq(), c.peakHz, 5e-2f);
        EXPECT_NEAR(stack.getPeak().getQ(), c.peakQ, 5e-6f);
        EXPECT_NEAR(stack.getShelf().getGain(), c.shelfDb, 5e-5f);
        EXPECT_NEAR(stack.getShelf().getFreq(), c.shelfHz, 5e-2f);
        EXPECT_NEAR(stack.getShelf().getQ(), c.shelfQ, 5e-6f);
        EXPECT_NEAR(stack.getLowPass().getFreqHz(), c.lowPassHz, 5e-2f);
        EXPECT_NEAR(stack.getLowPass().getQ(), c.lowPassQ, 5e-6f);
        EXPECT_NEAR(stack.getOutputGain(), c.gain, 5e-7f);
    }
}

TEST(BigFuzz, TheMidsSwitchScalesTheShelfAndPeakCorners) {
    {
        const BigFuzz fuzz(kBlock, kRate);
        EXPECT_EQ(fuzz.getToneStack().getShelfScale(), 1.0f);
        EXPECT_EQ(fuzz.getToneStack().getPeakScale(), 1.0f);
    }
    const struct {
        int state;
        float shelf, peak;
    } cases[] = {{0, 2.0f, 0.75f}, {1, 1.0f, 1.0f}, {2, 2.8f, 0.5f}, {-1, 2.0f, 0.75f}, {5, 2.8f, 0.5f}};
    for (const auto& c : cases) {
        BigFuzz fuzz(kBlock, kRate);
        fuzz.setMidsSwitchState(c.state, true);
        EXPECT_EQ(fuzz.getToneStack().getShelfScale(), c.shelf) << c.state;
        EXPECT_EQ(fuzz.getToneStack().getPeakScale(), c.peak) << c.state;
    }
}

// The tone stack as built: a peak of 0 dB at 4000 Hz, Q 1.5, a high shelf of -22.5 dB at 4700 Hz,
// Q 1.5, a low-pass at 10,283.9 Hz, Q 0.5, unity output and a tone at 0.5 that glides over 0.03 s
// once a block. Each block it is tuned by the nine tapers at the tone, the shelf and peak corners
// times their scales: tone 0.5 lands on the tapers' middle endpoints, tone 0.25 on their second
// ones (here with the mids switch at 0: shelf corner times 2, peak corner times 0.75).
TEST(BigFuzz, TheToneStackIsBuiltAndTunedByItsTapers) {
    const float rate = 44100.0f;
    {
        const BigFuzzToneStack stack(kBlock, rate);
        EXPECT_EQ(stack.getPeak().getGain(), 0.0f);
        EXPECT_EQ(stack.getPeak().getFreq(), 4000.0f);
        EXPECT_EQ(stack.getPeak().getQ(), 1.5f);
        EXPECT_EQ(stack.getShelf().getGain(), -22.5f);
        EXPECT_EQ(stack.getShelf().getFreq(), 4700.0f);
        EXPECT_EQ(stack.getShelf().getQ(), 1.5f);
        EXPECT_EQ(stack.getLowPass().getFreqHz(), 10283.9f);
        EXPECT_EQ(stack.getLowPass().getQ(), 0.5f);
        EXPECT_EQ(stack.getOutputGain(), 1.0f);
        EXPECT_EQ(stack.getToneSmoother().getCurrent(), 0.5f);
        EXPECT_EQ(stack.getToneSmoother().getInputWeight(),
                  SmoothedValue(TimeConstantSec{0.03f}, rate / kBlock).getInputWeight());
        EXPECT_NE(stack.getToneSmoother().getInputWeight(),
                  SmoothedValue(TimeConstantSec{0.025f}, rate / kBlock).getInputWeight());
        EXPECT_NE(stack.getToneSmoother().getInputWeight(),
                  SmoothedValue(TimeConstantSec{0.035f}, rate / kBlock).getInputWeight());
    }
    const struct {
        float tone;
        int mids;
        float peakDb, peakHz, peakQ, shelfDb, shelfHz, shelfQ, lowPassHz, lowPassQ, gain;
    } cases[] = {
        {0.5f, 1, 9.0f, 7400.0f, 0.28f, -9.2f, 790.0f, 2.8f, 13269.6f, 0.5f, 0.50119f},
        {0.25f, 0, 0.0f, 3000.0f, 0.9f, -10.5f, 2560.0f, 2.5f, 11997.9f, 0.57f, 0.74131f},
        {1.0f, 2, 11.7f, 3190.0f, 0.2f, 4.9f, 2604.0f, 4.0f, 16587.0f, 0.4f, 0.17783f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tone);
        BigFuzzToneStack stack(kBlock, rate);
        stack.setTone(c.tone, true);
        stack.setMidsSwitch(c.mids, true);
        std::vector<float> block(kBlock, 0.0f);
        stack.process(block.data(), block.data());
        EXPECT_NEAR(stack.getPeak().getGain(), c.peakDb, 1e-4f);
        EXPECT_NEAR(stack.getPeak().getFreq(), c.peakHz, 1e-2f);
        EXPECT_NEAR(stack.getPeak().getQ(), c.peakQ, 1e-5f);
        EXPECT_NEAR(stack.getShelf().getGain(), c.shelfDb, 1e-4f);
        EXPECT_NEAR(stack.getShelf().getFreq(), c.shelfHz, 1e-2f);
        EXPECT_NEAR(stack.getShelf().getQ(), c.shelfQ, 1e-5f);
        EXPECT_NEAR(stack.getLowPass().getFreqHz(), c.lowPassHz, 1e-2f);
        EXPECT_NEAR(stack.getLowPass().getQ(), c.lowPassQ, 1e-5f);
        EXPECT_NEAR(stack.getOutputGain(), c.gain, 5e-6f);
    }
}

TEST(BigFuzz, FamilyProperties) {
    for (const Knobs& k :
         {Knobs{1.0f, 1.0f, 0.5f, 1.0f, 1}, Knobs{1.0f, 0.0f, 0.0f, 1.0f, 0}, Knobs{1.0f, 1.0f, 1.0f, 0.5f, 2}}) {
        // The dry share of the blend is linear: the bound grows with the input.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 4.0f, 400, "BigFuzz", 4.1f);
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-4f, "BigFuzz");
    }
}

// The tone moves the balance from lows to highs; gliding settles where immediate starts.
TEST(BigFuzz, ToneTiltsAndGlidesSettleAndSetterFuzzStaysFinite) {
    const auto ratio = [](float tone) {
        const Factory f = factoryOf({1.0f, 0.0f, tone, 1.0f, 1});
        const std::vector<float> low = runBlocks(f(kBlock), sine(200.0f, 0.01f, kBlock * 200), kBlock);
        const std::vector<float> high = runBlocks(f(kBlock), sine(5000.0f, 0.01f, kBlock * 200), kBlock);
        return toneAmplitude(high, 5000.0f, high.size() / 2) / toneAmplitude(low, 200.0f, low.size() / 2);
    };
    EXPECT_GT(toDb(ratio(1.0f)), toDb(ratio(0.0f)) + 6.0f);

    auto gliding = std::make_shared<BigFuzz>(kBlock, kRate);
    apply(*gliding, {0.0f, 0.0f, 0.0f, 0.0f, 0}, true);
    apply(*gliding, {0.8f, 0.7f, 0.6f, 0.9f, 2}, false);
    const std::vector<float> in = noise(kBlock * 600, 8, 0.2f);
    expectGlideSettles(runOf(gliding, kBlock), factoryOf({0.8f, 0.7f, 0.6f, 0.9f, 2})(kBlock), in, 1e-3f, 4);

    auto fuzz = std::make_shared<BigFuzz>(kBlock, kRate);
    expectSetterFuzzStaysFinite(
        runOf(fuzz, kBlock),
        [&](float a, float b, int step) {
            apply(*fuzz, {a, b, a, b, step % 5 - 1}, step % 2 == 0);
        },
        1.0f, 8.0f);
}

// The two inputs apart: the fuzz and its blended dry path hear their mean.
TEST(BigFuzz, TheStereoFormHearsTheInputsMean) {
    expectStereoFormHearsTheAverage<BigFuzz>(
        [] {
            auto fuzz = std::make_shared<BigFuzz>(kBlock, kRate);
            fuzz->setOutputLevel(0.8f, true);
            fuzz->setGain(0.6f, true);
            fuzz->setTone(0.4f, true);
            fuzz->setBlend(0.5f, true);
            return fuzz;
        },
        kBlock, "BigFuzz");
}

// Every knob jumps with the init flag and glides without it.
TEST(BigFuzz, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<BigFuzz>(
        "BigFuzz",
        [](int blockSize) {
            auto d = std::make_shared<BigFuzz>(blockSize, kRate);
            d->setOutputLevel(0.4f, true);
            d->setGain(0.4f, true);
            d->setTone(0.4f, true);
            d->setBlend(0.4f, true);
            return d;
        },
        stereoRun<BigFuzz>, kBlock,
        {{"output level", [](BigFuzz& d, bool f) { d.setOutputLevel(0.9f, f); }},
         {"gain", [](BigFuzz& d, bool f) { d.setGain(0.9f, f); }},
         {"tone", [](BigFuzz& d, bool f) { d.setTone(0.9f, f); }},
         {"blend", [](BigFuzz& d, bool f) { d.setBlend(0.9f, f); }},
         {"mids switch", [](BigFuzz& d, bool f) { d.setMidsSwitchState(2, f); }}});
}

} // namespace
