#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"
#include "DriveTestSignals.h"

#include "dist/RamsHeadBmp/RamsHeadBmp.h"
#include "dist/common/TwoCornerTone.h"
#include "dsp4-math/StandardTaper.h"

namespace {

// The tone stack's forms: the knob with the immediate flag, each corner on its own setter, the block
// as a range. A form changing fails to build here.
static_assert(std::is_same_v<decltype(&TwoCornerTone::setKnob), void (TwoCornerTone::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TwoCornerTone::setLpfFreq), void (TwoCornerTone::*)(float)>);
static_assert(std::is_same_v<decltype(&TwoCornerTone::setLagFreq), void (TwoCornerTone::*)(float)>);
static_assert(std::is_same_v<decltype(&TwoCornerTone::process), void (TwoCornerTone::*)(const float*, const float*, float*)>);
static_assert(std::is_constructible_v<TwoCornerTone, int, float, float, float, float, float, float, float>);
// The fuzz's tone stack is its TwoBandTone, built from the block size, the rate, the two corners and
// the four gains.
static_assert(std::is_same_v<std::decay_t<decltype(std::declval<const RamsHeadBmp&>().getToneStack())>,
                             RamsHeadBmp::TwoBandTone>);
static_assert(std::is_base_of_v<TwoCornerTone, RamsHeadBmp::TwoBandTone>);
static_assert(std::is_constructible_v<RamsHeadBmp::TwoBandTone, int, float, float, float, float, float, float, float>);

// The fuzz's setter forms: the four knobs take the init flag, the mids switch its value alone.
static_assert(std::is_same_v<decltype(&RamsHeadBmp::setGain), void (RamsHeadBmp::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&RamsHeadBmp::setOutputLevel), void (RamsHeadBmp::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&RamsHeadBmp::setBlend), void (RamsHeadBmp::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&RamsHeadBmp::setTone), void (RamsHeadBmp::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&RamsHeadBmp::setMidsSwitchState), void (RamsHeadBmp::*)(int)>);

using namespace drive_test;

constexpr int kBlock = 64;

struct Knobs {
    float gain = 0.5f;
    float level = 1.0f;
    float tone = 0.5f;
    float blend = 1.0f;
    int mids = 1;
};

void apply(RamsHeadBmp& drive, const Knobs& k, bool immediate) {
    drive.setGain(k.gain, immediate);
    drive.setOutputLevel(k.level, immediate);
    drive.setTone(k.tone, immediate);
    drive.setBlend(k.blend, immediate);
    drive.setMidsSwitchState(k.mids);
}

// Built as the unit builds it, with an input scale of 1.
Factory factoryOf(const Knobs& k, bool immediate = true) {
    return [k, immediate](int blockSize) {
        auto drive = std::make_shared<RamsHeadBmp>(blockSize, kRate, 1.0f);
        apply(*drive, k, immediate);
        return monoIntoRun(drive, blockSize);
    };
}

std::vector<float> runOf(const Knobs& k, const std::vector<float>& in) {
    return runBlocks(factoryOf(k)(kBlock), in, kBlock);
}

// The fixed stages as built, each against one built from its figures: the 37.3 Hz input high-pass and
// 630 Hz low-pass, the two 140 Hz coupling high-passes and 1200 Hz low-passes, the -12 dB 80 Hz Q 2.8
// bass cuts (the inter-stage one at three times the rate), and the clippers' gains (-10 dB in and
// -8 dB out, -12 dB in and -20 dB out); then the smoothers: gain 0.5 and blend 1.0 stepped once a block
// with 0.02 s and 0.1 s time constants, level 0.5 and the tone stack's knob 0.5 stepped every sample
// with 0.02 s.
TEST(RamsHeadBmp, TheFixedStagesAndSmoothersAreTheirFigures) {
    using drivetest::expectBuiltAs;
    const RamsHeadBmp fuzz(kBlock, kRate, 1.0f);
    expectBuiltAs(fuzz.getInputHighPass(), OnePoleLag(37.3f, kRate, 0.0f), "input high-pass");
    expectBuiltAs(fuzz.getInputLowPass(), OnePoleLpf(630.0f, kRate), "input low-pass");
    for (int i = 0; i < 2; ++i) {
        expectBuiltAs(fuzz.getCouplingHighPass(i), OnePoleLag(140.0f, kRate, 0.0f), "coupling high-pass");
        expectBuiltAs(fuzz.getCouplingLowPass(i), OnePoleLpf(1200.0f, kRate), "coupling low-pass");
    }
    expectBuiltAs(fuzz.getFirstBassCut(), BqLowShelf(-12.0f, 80.0f, 2.8f, kRate), "first bass cut");
    expectBuiltAs(fuzz.getInterStageBassCut(), BqLowShelf(-12.0f, 80.0f, 2.8f, 3.0f * kRate), "inter-stage bass cut");
    expectBuiltAs(fuzz.getOutputBassCut(), BqLowShelf(-12.0f, 80.0f, 2.8f, kRate), "output bass cut");
    // The clippers run at three times the rate through the factor-3 filter pair of choice 6.
    RamsHeadBmp oversampled(kBlock, kRate, 1.0f);
    drivetest::expectSamplerOf(oversampled.getOversampler(), kBlock, 3, 6, "oversampler");
    const auto gainOf = [](double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); };
    EXPECT_NEAR(fuzz.getFirstClipper().getInputGain(), gainOf(-10.0), 1e-7f);
    EXPECT_NEAR(fuzz.getFirstClipper().getOutputGain(), gainOf(-8.0), 1e-7f);
    EXPECT_NEAR(fuzz.getSecondClipper().getInputGain(), gainOf(-12.0), 1e-7f);
    EXPECT_NEAR(fuzz.getSecondClipper().getOutputGain(), gainOf(-20.0), 1e-7f);

    const double blockRate = kRate / kBlock;
    const auto weightOf = [](double seconds, double rate) { return 1.0 - std::exp(-1.0 / (seconds * rate)); };
    struct Case {
        const char* name;
        const SmoothedValue& smoother;
        float start;
        double weight;
    };
    for (const Case& c : {Case{"gain", fuzz.getGainSmoother(), 0.5f, weightOf(0.02, blockRate)},
                          Case{"level", fuzz.getLevelSmoother(), 0.5f, weightOf(0.02, kRate)},
                          Case{"blend", fuzz.getBlendSmoother(), 1.0f, weightOf(0.1, blockRate)},
                          Case{"tone", fuzz.getToneStack().getKnobSmoother(), 0.5f, weightOf(0.02, kRate)}}) {
        EXPECT_EQ(c.smoother.getCurrent(), c.start) << c.name;
        EXPECT_NEAR(c.smoother.getInputWeight(), c.weight, 1e-5 * c.weight) << c.name;
    }
}

// Set live, the level glides every sample and the blend once a block. With the blend at 0 a constant
// input of 1 comes out as 1.414 times the level, which leaves 0.5 toward 3.548134 by e^(-1/(0.02 fs))
// of what is left at each sample. The blend mixes the dry and the wet blocks (which do not depend on
// it): gliding from 1 toward 0 it stands at e^(-N/(0.1 fs)) to the power of the block's number over
// the whole block.
TEST(RamsHeadBmp, TheLevelGlidesEverySampleAndTheBlendEveryBlock) {
    {
        RamsHeadBmp fuzz(kBlock, kRate, 1.0f);
        fuzz.setBlend(0.0f, true);
        fuzz.setOutputLevel(1.0f, false);
        const double keep = std::exp(-1.0 / (0.02 * kRate));
        const std::vector<float> ones(kBlock, 1.0f);
        std::vector<float> out(kBlock);
        int n = 0;
        for (int b = 0; b < 4; ++b) {
            fuzz.process(ones.data(), out.data());
            for (int i = 0; i < kBlock; ++i) {
                ++n;
                const double level = 3.548134 - (3.548134 - 0.5) * std::pow(keep, n);
                ASSERT_NEAR(out[static_cast<std::size_t>(i)], 1.414 * level, 2e-5) << "sample " << n;
            }
        }
    }
    const std::vector<float> in = noise(kBlock * 12, 17, 0.3f);
    const auto runBlend = [&](float blend, bool immediate) {
        RamsHeadBmp fuzz(kBlock, kRate, 1.0f);
        apply(fuzz, {0.6f, 1.0f, 0.4f, 1.0f, 1}, true);
        fuzz.setBlend(blend, immediate);
        std::vector<float> y(in.size());
        for (std::size_t at = 0; at < in.size(); at += kBlock) {
            fuzz.process(in.data() + at, y.data() + at);
        }
        return y;
    };
    const std::vector<float> dry = runBlend(0.0f, true);
    const std::vector<float> wet = runBlend(1.0f, true);
    const std::vector<float> glided = runBlend(0.0f, false);
    const double keep = std::exp(-static_cast<double>(kBlock) / (0.1 * kRate));
    for (std::size_t i = 0; i < in.size(); ++i) {
        const double apart = static_cast<double>(wet[i]) - dry[i];
        if (std::fabs(apart) < 0.05) {
            continue;
        }
        const double blend = (static_cast<double>(glided[i]) - dry[i]) / apart;
        ASSERT_NEAR(blend, std::pow(keep, static_cast<double>(i / kBlock + 1)), 2e-4) << "sample " << i;
    }
}

// Set live, the gain glides once a block, e^(-N/(0.02 fs)) of what is left kept at each: on a signal
// far below the clippers' knees (where the wet path is linear) a fuzz gliding from 0.08913 toward
// 7.328 plays what one held at 0.08913 plays from the input scaled, block by block, by the step's
// gain over 0.08913 (within the filters' own rounding of the two scalings, some 1e-4 of the peak).
TEST(RamsHeadBmp, TheGainGlidesOnceABlock) {
    const std::vector<float> in = sine(900.0f, 1e-10f, kBlock * 40);
    RamsHeadBmp gliding(kBlock, kRate, 1.0f);
    RamsHeadBmp held(kBlock, kRate, 1.0f);
    for (RamsHeadBmp* fuzz : {&gliding, &held}) {
        apply(*fuzz, {0.0f, 1.0f, 0.5f, 1.0f, 1}, true);
    }
    gliding.setGain(1.0f, false);
    const double low = 0.0891251, high = 7.3282453;
    const double keep = std::exp(-static_cast<double>(kBlock) / (0.02 * kRate));
    std::vector<float> a(kBlock), b(kBlock), scaled(kBlock);
    float largest = 0.0f;
    for (int k = 0; k < 40; ++k) {
        const double gain = high - (high - low) * std::pow(keep, k + 1);
        for (int i = 0; i < kBlock; ++i) {
            scaled[static_cast<std::size_t>(i)] = static_cast<float>(in[static_cast<std::size_t>(k * kBlock + i)] * gain / low);
        }
        gliding.process(in.data() + k * kBlock, a.data());
        held.process(scaled.data(), b.data());
        for (int i = 0; i < kBlock; ++i) {
            largest = std::max(largest, std::fabs(b[static_cast<std::size_t>(i)]));
            ASSERT_NEAR(a[static_cast<std::size_t>(i)], b[static_cast<std::size_t>(i)], 5e-4f * largest)
                << "block " << k << ", sample " << i;
        }
    }
    ASSERT_GT(largest, 0.0f);
}

// The block as its steps, on copies of the fuzz's built stages, played loud enough for both clippers
// to bend: one glide step each of the gain and the blend, the dry block 1.414 x and the wet one gain x
// (input scale 1) x; the 37.3 Hz high-pass, the 630 Hz low-pass, the first bass cut, the two 140 Hz
// high-passes and the two 1200 Hz low-passes; three times up, the first clipper, the inter-stage bass
// cut and the second clipper, down again; the tone stack (its mids-0 corners 640 and 600 Hz) and the
// output bass cut; then per sample the blend of the two and a level step, bit for bit. Half-way
// gain, level, tone and blend glide to new knobs.
TEST(RamsHeadBmp, TheBlockIsItsSteps) {
    RamsHeadBmp fuzz(kBlock, kRate, 1.0f);
    apply(fuzz, {1.0f, 0.7f, 0.3f, 0.6f, 0}, true);
    SmoothedValue gain = fuzz.getGainSmoother(), blend = fuzz.getBlendSmoother(), level = fuzz.getLevelSmoother();
    OnePoleLag inputHighPass = fuzz.getInputHighPass();
    OnePoleLpf inputLowPass = fuzz.getInputLowPass();
    BqLowShelf firstBassCut = fuzz.getFirstBassCut();
    OnePoleLag coupling1 = fuzz.getCouplingHighPass(0), coupling2 = fuzz.getCouplingHighPass(1);
    OnePoleLpf lowPass1 = fuzz.getCouplingLowPass(0), lowPass2 = fuzz.getCouplingLowPass(1);
    RationalClipper firstClipper = fuzz.getFirstClipper(), secondClipper = fuzz.getSecondClipper();
    BqLowShelf interStage = fuzz.getInterStageBassCut(), outputBassCut = fuzz.getOutputBassCut();
    TwoCornerTone tone(kBlock, kRate, 402.0f, 1205.7f, 0.197f, 0.794f, 0.0158f, 0.944f);
    tone.setKnob(0.3f, true);
    tone.setLpfFreq(640.0f);
    tone.setLagFreq(600.0f);
    UpDownSampler oversampler(kBlock, 3, 6);
    const std::vector<float> in = noise(kBlock * 60, 29, 1.0f);
    std::vector<float> dry(kBlock), w(kBlock), up(3 * kBlock), out(kBlock);
    float widest = 0.0f;
    for (std::size_t at = 0; at < in.size(); at += kBlock) {
        if (at == 20 * kBlock) {
            // Gain, level, tone and blend glide to new knobs.
            apply(fuzz, {0.6f, 0.5f, 0.8f, 0.3f, 0}, false);
            gain = fuzz.getGainSmoother();
            blend = fuzz.getBlendSmoother();
            level = fuzz.getLevelSmoother();
            tone.setKnob(0.8f, false);
        }
        const float g = gain.process();
        const float b = blend.process();
        for (int i = 0; i < kBlock; ++i) {
            dry[static_cast<std::size_t>(i)] = 1.414f * in[at + static_cast<std::size_t>(i)];
            w[static_cast<std::size_t>(i)] = g * 1.0f * in[at + static_cast<std::size_t>(i)];
        }
        float* x = w.data();
        inputHighPass.processHighPass(x, x + kBlock, x);
        inputLowPass.processBlock(x, x + kBlock, x);
        firstBassCut.process(x, x + kBlock, x);
        coupling1.processHighPass(x, x + kBlock, x);
        coupling2.processHighPass(x, x + kBlock, x);
        lowPass1.processBlock(x, x + kBlock, x);
        lowPass2.processBlock(x, x + kBlock, x);
        oversampler.getUpsampler().upsample(x, up.data(), kBlock, 3);
        oversampler.filterAround(up.data(), 3 * kBlock, [&](float* chunk, int samples) {
            for (int i = 0; i < samples; ++i) {
                widest = std::max(widest, std::fabs(chunk[i]));
            }
            firstClipper.process(chunk, chunk, samples);
            interStage.process(chunk, chunk + samples, chunk);
            secondClipper.process(chunk, chunk, samples);
        });
        oversampler.getDownsampler().downsample(up.data(), x, kBlock, 3);
        tone.process(x, x + kBlock, x);
        outputBassCut.process(x, x + kBlock, x);
        fuzz.process(in.data() + at, out.data());
        for (int i = 0; i < kBlock; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            const float expected = ((1.0f - b) * dry[k] + b * w[k]) * 1.0f * level.process();
            ASSERT_EQ(out[k], expected) << "sample " << at + k;
        }
    }
    // The loudest sample into the first clipper lies well off its slope at zero.
    const float small = 1e-4f;
    float y = 0.0f, ySmall = 0.0f;
    firstClipper.process(&widest, &y, 1);
    firstClipper.process(&small, &ySmall, 1);
    EXPECT_LT((y / widest) / (ySmall / small), 0.9f) << "the clippers are driven past their knees";
}

TEST(RamsHeadBmp, FamilyProperties) {
    for (const Knobs& k : {Knobs{1.0f, 1.0f, 1.0f, 1.0f, 0}, Knobs{0.0f, 0.5f, 0.0f, 0.5f, 2}, Knobs{}}) {
        // The clippers hold the wet path near 0.1; the dry path passes 1.414 x 3.548 of the input.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 2.0f, 400, "RamsHeadBmp", 5.1f);
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-5f, "RamsHeadBmp");
    }
}

// Blend 0 is the dry input at 1.414 times the level (3.548 at level 1, "t30" at 0.5 of that).
TEST(RamsHeadBmp, BlendZeroIsTheLevelledDryInput) {
    const std::vector<float> in = noise(kBlock * 20, 5, 0.3f);
    const StandardTaper t30("t30");
    for (const auto& [level, gain] : {std::pair{1.0f, 3.548134f}, std::pair{0.5f, t30.calc(0.5f) * 3.548134f}}) {
        const std::vector<float> out = runOf({0.7f, level, 0.5f, 0.0f}, in);
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_NEAR(out[i], 1.414f * gain * in[i], 1e-5f) << level << " " << i;
        }
        // The block call over the caller's own blocks, not the input buffer, gives the same.
        RamsHeadBmp drive(kBlock, kRate, 1.0f);
        apply(drive, {0.7f, level, 0.5f, 0.0f}, true);
        std::vector<float> blocks(in.size());
        for (std::size_t at = 0; at < in.size(); at += kBlock) {
            drive.process(in.data() + at, blocks.data() + at);
        }
        EXPECT_EQ(blocks, out) << level;
    }
    // The input scale multiplies the wet path's input and the output divides by it: built with 2, the
    // dry path comes out at half, and a signal small enough for the clippers' slopes at zero (where
    // the wet path is linear) comes out of the wet path as at a scale of 1.
    const auto runScaled = [&](float scale, const std::vector<float>& x, float blend) {
        RamsHeadBmp drive(kBlock, kRate, scale);
        apply(drive, {0.7f, 1.0f, 0.5f, blend}, true);
        std::vector<float> y(x.size());
        for (std::size_t at = 0; at < x.size(); at += kBlock) {
            drive.process(x.data() + at, y.data() + at);
        }
        return y;
    };
    const std::vector<float> halved = runScaled(2.0f, in, 0.0f);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(halved[i], 1.414f * 3.548134f * in[i] / 2.0f, 1e-5f) << "scale 2, sample " << i;
    }
    const std::vector<float> tiny = sine(700.0f, 1e-10f, kBlock * 300);
    const std::vector<float> wetAtOne = runScaled(1.0f, tiny, 1.0f);
    const std::vector<float> wetAtTwo = runScaled(2.0f, tiny, 1.0f);
    const float peakAtOne = peakOf(wetAtOne, wetAtOne.size() / 2);
    ASSERT_GT(peakAtOne, 0.0f);
    for (std::size_t i = wetAtOne.size() / 2; i < wetAtOne.size(); ++i) {
        ASSERT_NEAR(wetAtTwo[i], wetAtOne[i], 1e-4f * peakAtOne) << "scale 2 wet, sample " << i;
    }
}

// The gain knob runs from 0.08913 to 7.328: on a signal small enough for both clippers' slopes at zero
// the wet path's gain follows it.
TEST(RamsHeadBmp, GainSpansItsRange) {
    const auto wetGain = [](float knob) {
        const std::vector<float> out = runOf({knob, 1.0f, 0.5f, 1.0f}, sine(700.0f, 1e-8f, kBlock * 300));
        return toneAmplitude(out, 700.0f, out.size() / 2);
    };
    EXPECT_NEAR(wetGain(1.0f) / wetGain(0.0f), 7.328245f / 0.0891251f, 0.5f);
}

// Far below the clippers' knees (an input of 1e-10) the whole path is linear, so two runs that differ
// in one setting differ by that setting's own factor. The gain knob: 10^0.865 = 7.328 over
// 10^-1.05 = 0.08913. The mids switch: the tone stack's corners, low-pass 640 Hz and high-pass 600 Hz
// at 0 and 700 Hz and 110 Hz at 2 against 402 Hz and 1205.7 Hz otherwise; the ratio of the outputs is
// that of the stack's two responses (the one-pole low-pass weighted by 0.794 at tone 0 and 0.197 at
// tone 1, plus the input minus a one-pole lag weighted by 0.0158 and 0.944), worked out here from
// those figures with exact exponential coefficients, at both ends of the tone knob and half-way.
TEST(RamsHeadBmp, GainEndsAndMidsCornersInTheSmallSignalPath) {
    const auto level = [](const Knobs& k, float hz) {
        const std::vector<float> out = runOf(k, sine(hz, 1e-10f, kBlock * 400));
        return static_cast<double>(toneAmplitude(out, hz, out.size() / 2));
    };
    EXPECT_NEAR(level({1.0f, 1.0f, 0.5f, 1.0f, 1}, 700.0f) / level({0.0f, 1.0f, 0.5f, 1.0f, 1}, 700.0f),
                7.328245 / 0.0891251, 2e-3);

    const double pi = 3.14159265358979323846;
    const auto onePole = [&](double cornerHz, double hz) {
        const double c = 1.0 - std::exp(-2.0 * pi * cornerHz / kRate);
        return c / (1.0 - (1.0 - c) * std::polar(1.0, -2.0 * pi * hz / kRate));
    };
    const auto stack = [&](double lowHz, double highHz, double lowWeight, double highWeight, double hz) {
        return std::abs(lowWeight * onePole(lowHz, hz) + highWeight * (1.0 - onePole(highHz, hz)));
    };
    struct Case {
        int mids;
        double lowHz, highHz;
        float tone;
        double lowWeight, highWeight;
        float hz;
    };
    // Between the ends each weight moves in a straight line with the knob: at 0.5 the low-pass takes
    // 0.197 + 0.5 (0.794 - 0.197) = 0.4955 and the high-pass 0.0158 + 0.5 (0.944 - 0.0158) = 0.4799.
    for (const Case& c : {Case{0, 640.0, 600.0, 0.0f, 0.794, 0.0158, 500.0f}, Case{0, 640.0, 600.0, 1.0f, 0.197, 0.944, 2000.0f},
                          Case{2, 700.0, 110.0, 0.0f, 0.794, 0.0158, 1000.0f}, Case{2, 700.0, 110.0, 1.0f, 0.197, 0.944, 300.0f},
                          Case{0, 640.0, 600.0, 0.5f, 0.4955, 0.4799, 1000.0f}, Case{2, 700.0, 110.0, 0.5f, 0.4955, 0.4799, 500.0f}}) {
        const double measured = level({0.5f, 1.0f, c.tone, 1.0f, c.mids}, c.hz) / level({0.5f, 1.0f, c.tone, 1.0f, 1}, c.hz);
        const double expected = stack(c.lowHz, c.highHz, c.lowWeight, c.highWeight, c.hz) /
                                stack(402.0, 1205.7, c.lowWeight, c.highWeight, c.hz);
        EXPECT_NEAR(measured / expected, 1.0, 1e-5) << "mids " << c.mids << " tone " << c.tone << " at " << c.hz << " Hz";
    }
}

// The mids switch: 0 and 2 set their own corners; any other value the built ones. As built, before
// any mids setting, the stack stands at 402 Hz and 1205.7 Hz: a fuzz never given one plays as one set
// to 1.
TEST(RamsHeadBmp, MidsSwitchSetsTheToneCorners) {
    const std::vector<float> in = noise(kBlock * 40, 3, 0.3f);
    EXPECT_EQ(runOf({0.5f, 1.0f, 0.5f, 1.0f, 1}, in), runOf({0.5f, 1.0f, 0.5f, 1.0f, 7}, in));
    {
        RamsHeadBmp unswitched(kBlock, kRate, 1.0f);
        unswitched.setGain(0.5f, true);
        unswitched.setOutputLevel(1.0f, true);
        unswitched.setTone(0.5f, true);
        unswitched.setBlend(1.0f, true);
        std::vector<float> out(in.size());
        for (std::size_t at = 0; at < in.size(); at += kBlock) {
            unswitched.process(in.data() + at, out.data() + at);
        }
        EXPECT_EQ(out, runOf({0.5f, 1.0f, 0.5f, 1.0f, 1}, in)) << "the corners as built";
    }
    EXPECT_NE(runOf({0.5f, 1.0f, 0.5f, 1.0f, 0}, in), runOf({0.5f, 1.0f, 0.5f, 1.0f, 2}, in));
    EXPECT_NE(runOf({0.5f, 1.0f, 0.5f, 1.0f, 0}, in), runOf({0.5f, 1.0f, 0.5f, 1.0f, 1}, in));
    // Any other value puts the built corners back over those of 0 or 2, rather than keeping them: a
    // switch moved from 0 or 2 to 1 (or past either end) plays as one never moved off 1.
    const std::vector<float> built = runOf({0.5f, 1.0f, 0.5f, 1.0f, 1}, in);
    for (const int from : {0, 2}) {
        for (const int other : {1, 3, 7, -1}) {
            RamsHeadBmp fuzz(kBlock, kRate, 1.0f);
            apply(fuzz, {0.5f, 1.0f, 0.5f, 1.0f, from}, true);
            fuzz.setMidsSwitchState(other);
            std::vector<float> out(in.size());
            for (std::size_t at = 0; at < in.size(); at += kBlock) {
                fuzz.process(in.data() + at, out.data() + at);
            }
            EXPECT_EQ(out, built) << from << " then " << other;
        }
    }
}

// Knobs outside 0..1 act as their ends, a NaN as 0.
// reset jumps the gain, level, blend and tone knob to their targets and clears every filter, shelf,
// the tone stack and the oversampler: a fuzz that ran loud and then glides toward new settings plays,
// once reset, as a new one set there at once.
TEST(RamsHeadBmp, ResetJumpsTheSmoothersAndClearsEveryState) {
    auto used = std::make_shared<RamsHeadBmp>(kBlock, kRate, 1.0f);
    apply(*used, {0.8f, 1.0f, 0.3f, 0.6f, 0}, true);
    (void)runBlocks(monoIntoRun(used, kBlock), noise(kBlock * 20, 41, 0.8f), kBlock);
    used->setGain(0.4f, false);
    used->setOutputLevel(0.7f, false);
    used->setBlend(0.2f, false);
    used->setTone(0.9f, false);
    used->reset();
    auto fresh = std::make_shared<RamsHeadBmp>(kBlock, kRate, 1.0f);
    apply(*fresh, {0.4f, 0.7f, 0.9f, 0.2f, 0}, true);
    const std::vector<float> in = noise(kBlock * 20, 42, 0.5f);
    EXPECT_EQ(runBlocks(monoIntoRun(used, kBlock), in, kBlock), runBlocks(monoIntoRun(fresh, kBlock), in, kBlock));
}

TEST(RamsHeadBmp, KnobEndsAgree) {
    const std::vector<float> in = noise(kBlock * 40, 3, 0.3f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(runOf({2.0f, 5.0f, 1e30f, 3.0f}, in), runOf({1.0f, 1.0f, 1.0f, 1.0f}, in));
    EXPECT_EQ(runOf({nan, 0.5f, nan, -1.0f}, in), runOf({0.0f, 0.5f, 0.0f, 0.0f}, in));
    // Below 0 the gain and the tone act as 0 too, not only a NaN.
    EXPECT_EQ(runOf({-1.0f, 0.5f, -0.5f, 0.5f}, in), runOf({0.0f, 0.5f, 0.0f, 0.5f}, in));
}

TEST(RamsHeadBmp, GlidingSettingsSettleWhereImmediateOnesStart) {
    const Knobs k{0.8f, 0.1f, 0.7f, 1.0f};
    const std::vector<float> in = sine(300.0f, 0.2f, kBlock * 800);
    const std::vector<float> glided = runBlocks(factoryOf(k, false)(kBlock), in, kBlock);
    const std::vector<float> direct = runOf(k, in);
    for (std::size_t i = in.size() - kBlock; i < in.size(); ++i) {
        ASSERT_NEAR(glided[i], direct[i], 1e-5f) << i;
    }
    // Built at level 0.5, the gliding pedal starts louder than level 0.1 settles (its first blocks
    // also rise through the coupling filters, with the tone gliding from the middle).
    EXPECT_GT(peakOf(std::vector<float>(glided.begin(), glided.begin() + 4 * kBlock)),
              1.5f * peakOf(direct, in.size() / 2));
}

TEST(RamsHeadBmp, SetterFuzzStaysFinite) {
    for (float amplitude : {0.0f, 1.0f}) {
        auto drive = std::make_shared<RamsHeadBmp>(kBlock, kRate, 1.0f);
        expectSetterFuzzStaysFinite(
            monoIntoRun(drive, kBlock),
            [&](float a, float b, int step) {
                apply(*drive, {a, b, a, b, step % 4}, step % 2 == 0);
            },
            amplitude, 6.0f);
    }
}

// Every knob jumps with the init flag and glides without it.
TEST(RamsHeadBmp, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<RamsHeadBmp>(
        "RamsHeadBmp",
        [](int blockSize) {
            auto d = std::make_shared<RamsHeadBmp>(blockSize, kRate, 1.0f);
            d->setGain(0.4f, true);
            d->setOutputLevel(0.4f, true);
            d->setBlend(0.4f, true);
            d->setTone(0.4f, true);
            return d;
        },
        monoIntoRun<RamsHeadBmp>, kBlock,
        {{"Gain", [](RamsHeadBmp& d, bool f) { d.setGain(0.9f, f); }},
         {"OutputLevel", [](RamsHeadBmp& d, bool f) { d.setOutputLevel(0.9f, f); }},
         {"Blend", [](RamsHeadBmp& d, bool f) { d.setBlend(0.9f, f); }},
         {"Tone", [](RamsHeadBmp& d, bool f) { d.setTone(0.9f, f); }}});
}

} // namespace

// The tone stack at DC passes its low-pass branch alone: 0.794 at knob 0 and 0.197 at knob 1, each
// corner setting keeping that (the high-pass branch passes no DC).
TEST(RamsHeadBmpToneStack, PassesTheLowPassGainOfItsKnobAtDc) {
    struct Case {
        float knob;
        float lowPassHz;
        float lagHz;
        float gain;
    };
    for (const Case c : {Case{0.0f, 402.0f, 1205.7f, 0.794f}, Case{1.0f, 402.0f, 1205.7f, 0.197f},
                         Case{0.0f, 640.0f, 600.0f, 0.794f}, Case{1.0f, 700.0f, 110.0f, 0.197f}}) {
        TwoCornerTone tone(kBlock, 48000.0f, 402.0f, 1205.7f, 0.197f, 0.794f, 0.0158f, 0.944f);
        tone.setKnob(c.knob, true);
        tone.setLpfFreq(c.lowPassHz);
        tone.setLagFreq(c.lagHz);
        std::vector<float> block(kBlock);
        for (int b = 0; b < 48000 / kBlock; ++b) {
            std::fill(block.begin(), block.end(), 1.0f);
            tone.process(block.data(), block.data() + kBlock, block.data());
        }
        EXPECT_NEAR(block.back(), c.gain, 5e-5f) << c.knob << " " << c.lowPassHz;
    }
}

// The tone stack's knob starts in the middle and glides every sample with a 0.02 s time constant:
// set live to 1, it has left 0.5 by 1 - e^(-n/(0.02 fs)) of the way after n samples, whatever the
// blocks the samples come in. A fuzz never given a tone plays as one set to 0.5 at once.
TEST(RamsHeadBmpToneStack, TheKnobStartsInTheMiddleAndGlidesEverySample) {
    TwoCornerTone tone(kBlock, kRate, 402.0f, 1205.7f, 0.197f, 0.794f, 0.0158f, 0.944f);
    EXPECT_EQ(tone.getKnobSmoother().getCurrent(), 0.5f);
    tone.setKnob(1.0f, false);
    EXPECT_EQ(tone.getKnobSmoother().getCurrent(), 0.5f);
    const double keep = std::exp(-1.0 / (0.02 * kRate));
    std::vector<float> block(kBlock, 0.1f);
    int n = 0;
    for (const int count : {1, 7, kBlock, 30}) {
        tone.process(block.data(), block.data() + count, block.data());
        n += count;
        EXPECT_NEAR(tone.getKnobSmoother().getCurrent(), 1.0 - 0.5 * std::pow(keep, n), 1e-6) << n << " samples";
    }

    const std::vector<float> in = noise(kBlock * 40, 7, 0.3f);
    RamsHeadBmp unset(kBlock, kRate, 1.0f);
    RamsHeadBmp middle(kBlock, kRate, 1.0f);
    for (RamsHeadBmp* fuzz : {&unset, &middle}) {
        fuzz->setGain(0.6f, true);
        fuzz->setOutputLevel(1.0f, true);
        fuzz->setBlend(1.0f, true);
    }
    middle.setTone(0.5f, true);
    std::vector<float> a(in.size()), b(in.size());
    for (std::size_t at = 0; at < in.size(); at += kBlock) {
        unset.process(in.data() + at, a.data() + at);
        middle.process(in.data() + at, b.data() + at);
    }
    EXPECT_EQ(a, b);
}
