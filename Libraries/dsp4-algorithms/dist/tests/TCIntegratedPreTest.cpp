#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"
#include "DriveTestSignals.h"

#include "dist/TCIntegratedPre/TCIntegratedPre.h"
#include "dist/TCIntegratedPre/TCIntegratedPreStatic.h"
#include "dist/TCIntegratedPre/TCIntegratedPreToneNetwork.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SVLpf.h"
#include "dsp4-math/SmoothedValue.h"

namespace {

// Each knob setter takes the knob and the unit's init flag, with which the value takes effect at once
// instead of being smoothed; a setter that gains or loses the flag changes what the unit passes.
static_assert(std::is_same_v<decltype(&TCIntegratedPre::setTreble), void (TCIntegratedPre::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TCIntegratedPre::setBass), void (TCIntegratedPre::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TCIntegratedPre::setLevel), void (TCIntegratedPre::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TCIntegratedPreStatic::setLevel), void (TCIntegratedPreStatic::*)(float, bool)>);
// The treble pot position and the fixed-voice level take the flag as well (the fixed-voice variant
// sets both through them).
static_assert(std::is_same_v<decltype(&TCIntegratedPre::setTreblePot), void (TCIntegratedPre::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TCIntegratedPre::setStaticLevel), void (TCIntegratedPre::*)(float, bool)>);
// The tone network's setters take the flag too: the preamp passes its own on to them.
static_assert(std::is_same_v<decltype(&TCIntegratedPreToneNetwork::setTreble),
                             void (TCIntegratedPreToneNetwork::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TCIntegratedPreToneNetwork::setTreblePot),
                             void (TCIntegratedPreToneNetwork::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TCIntegratedPreToneNetwork::setBass),
                             void (TCIntegratedPreToneNetwork::*)(float, bool)>);

using namespace drive_test;

constexpr int kBlock = 64;

struct Knobs {
    float treble;
    float bass;
    float level;
};

// The low-pass and the shelves always glide (0.01 s); warm runs 0.2 s of silence first so that they
// have settled.
Factory factoryOf(const Knobs& k, bool immediate = true, bool warm = false) {
    return [k, immediate, warm](int blockSize) {
        auto pre = std::make_shared<TCIntegratedPre>(blockSize, kRate);
        pre->setTreble(k.treble, immediate);
        pre->setBass(k.bass, immediate);
        pre->setLevel(k.level, immediate);
        BlockRun run = stereoRun(pre, blockSize);
        if (warm) {
            warmUp(run, blockSize, 0.2f);
        }
        return run;
    };
}

Factory staticFactoryOf(float level, bool immediate = true) {
    return [level, immediate](int blockSize) {
        auto pre = std::make_shared<TCIntegratedPreStatic>(blockSize, kRate);
        pre->setLevel(level, immediate);
        return stereoRun(pre, blockSize);
    };
}

// The tone network's gain in dB at hz for the pot positions given.
float networkGainDb(float treblePot, float bassKnob, float hz) {
    TCIntegratedPreToneNetwork network(kBlock, kRate);
    network.setTreblePot(treblePot, true);
    network.setBass(bassKnob, true);
    const std::vector<float> in = sine(hz, 0.1f, kBlock * 400);
    std::vector<float> out(in);
    for (std::size_t i = 0; i < out.size(); i += kBlock) {
        network.process(out.data() + i, kBlock);
    }
    return toDb(toneAmplitude(out, hz, out.size() / 2) / 0.1f);
}

TEST(TCIntegratedPre, FamilyProperties) {
    for (const Knobs& k : {Knobs{1.0f, 1.0f, 1.0f}, Knobs{0.0f, 0.0f, 1.0f}, Knobs{0.5f, 0.5f, 0.5f}}) {
        // A clean preamp: at most the treble shelf's +12 dB times the level's 0.79.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 4.0f, 200, "TCIntegratedPre", 4.0f);
        // The shelves' smoothers settle to within rounding of their targets, stepped 13 or 1 samples apart.
        expectOddBlocksMatchSingleSamples(factoryOf(k, true, true), 1e-4f, "TCIntegratedPre");
    }
    expectBoundedSettlingAndAllocationFree(staticFactoryOf(1.0f), 4.0f, 200, "TCIntegratedPreStatic", 4.0f);
    expectOddBlocksMatchSingleSamples(
        [](int blockSize) {
            BlockRun run = staticFactoryOf(0.7f)(blockSize);
            warmUp(run, blockSize, 0.2f);
            return run;
        },
        1e-4f, "TCIntegratedPreStatic");
    // The stereo forms play (left + right) x 0.5 on both outputs.
    expectStereoFormHearsTheAverage<TCIntegratedPre>(
        [] {
            auto pre = std::make_shared<TCIntegratedPre>(kBlock, kRate);
            pre->setTreble(0.95f, true);
            pre->setBass(0.3f, true);
            pre->setLevel(0.9f, true);
            return pre;
        },
        kBlock, "TCIntegratedPre");
    expectStereoFormHearsTheAverage<TCIntegratedPreStatic>(
        [] {
            auto pre = std::make_shared<TCIntegratedPreStatic>(kBlock, kRate);
            pre->setLevel(0.9f, true);
            return pre;
        },
        kBlock, "TCIntegratedPreStatic");
}

// The tone network: unit gain at DC whatever the pots; the treble shelf from -12 dB (pot 0) to +12 dB
// (pot 1) high up, the bass pot lowering what lies above the bass by up to 12 dB.
TEST(TCIntegratedPreToneNetwork, PotsShapeTheResponse) {
    // The treble shelf spans about 23 dB at 15 kHz (its 3 and 6 kHz steps not quite complete there)
    // and nothing in the bass; the bass pot takes about 12 dB off above the bass.
    EXPECT_NEAR(networkGainDb(1.0f, 0.0f, 15000.0f) - networkGainDb(0.0f, 0.0f, 15000.0f), 23.1f, 0.5f);
    EXPECT_NEAR(networkGainDb(1.0f, 0.0f, 40.0f) - networkGainDb(0.0f, 0.0f, 40.0f), 0.0f, 0.2f);
    EXPECT_NEAR(networkGainDb(0.5f, 1.0f, 1500.0f) - networkGainDb(0.5f, 1.0f, 20.0f), -12.0f, 1.0f);
    for (float pot : {0.0f, 0.4f, 1.0f}) {
        TCIntegratedPreToneNetwork network(kBlock, kRate);
        network.setTreblePot(pot, true);
        network.setBass(1.0f - pot, true);
        std::vector<float> steady(kBlock * 200, 0.5f);
        for (std::size_t i = 0; i < steady.size(); i += kBlock) {
            network.process(steady.data() + i, kBlock);
        }
        EXPECT_NEAR(steady.back(), 0.5f, 1e-4f) << pot;
    }
}

// Numerator and denominator of the analog network share the constant term 5.095e8 whatever the pots.
TEST(TCIntegratedPreToneNetwork, NumeratorAndDenominatorShareTheConstantTerm) {
    for (const auto& [treble, bass] : {std::pair{0.0, 0.0}, std::pair{0.81, 0.04}, std::pair{1.0, 1.0}, std::pair{0.3, 0.7}}) {
        const auto response = TCIntegratedPreToneNetwork::analogResponse(treble, bass);
        EXPECT_EQ(response.numerator[0], 5.095e8) << treble << " " << bass;
        EXPECT_EQ(response.denominator[0], 5.095e8) << treble << " " << bass;
    }
}

// Numerator and denominator are both of the sixth degree, so the network keeps a gain at half the
// sample rate (the ratio of their top terms, 0.98^2 from the bass pot's 0.04 at bass 0, times 1 at
// treble pot 1 and 1/16 at treble pot 0) rather than a zero there.
TEST(TCIntegratedPreToneNetwork, HalfTheSampleRateKeepsTheRatioOfTheTopTerms) {
    for (const auto& [pot, gain] : {std::pair{1.0f, 0.9604f}, std::pair{0.0f, 0.9604f / 16.0f}}) {
        TCIntegratedPreToneNetwork network(kBlock, kRate);
        network.setTreblePot(pot, true);
        network.setBass(0.0f, true);
        std::vector<float> alternating(kBlock * 200);
        for (std::size_t i = 0; i < alternating.size(); ++i) {
            alternating[i] = i % 2 == 0 ? 0.1f : -0.1f;
        }
        for (std::size_t i = 0; i < alternating.size(); i += kBlock) {
            network.process(alternating.data() + i, kBlock);
        }
        EXPECT_NEAR(std::fabs(alternating.back()), 0.1f * gain, 0.002f * gain) << pot;
    }
}

// The level tapers: 0.79 at level 1, the fixed-voice variant 1.08; both silent before the level is set.
// The fixed-voice variant is the preamp at bass 0 and treble pot 0.81 followed by its two shelves,
// the low one and then the high one, bit for bit (the two in the other order differ in the last bits).
TEST(TCIntegratedPre, LevelsAndTheFixedVoice) {
    const std::vector<float> in = noise(kBlock * 40, 4, 0.3f);
    const auto runPre = [&](float level, bool fixedTaper) {
        auto pre = std::make_shared<TCIntegratedPre>(kBlock, kRate);
        pre->setBass(0.0f, true);
        pre->setTreblePot(0.81f, true);
        if (fixedTaper) {
            pre->setStaticLevel(level, true);
        } else {
            pre->setLevel(level, true);
        }
        return runBlocks(stereoRun(pre, kBlock), in, kBlock);
    };
    const std::vector<float> full = runPre(1.0f, false);
    const std::vector<float> fixedFull = runPre(1.0f, true);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(fixedFull[i], full[i] * 1.08f / 0.79f, 1e-5f) << i;
    }
    std::vector<float> voiced(fixedFull);
    SVLowShelf low(-2.4f, 479.0f, 0.8f, kRate);
    SVHighShelf high(0.8f, 520.0f, 0.7f, kRate);
    low.processInPlace(voiced.data(), static_cast<int>(voiced.size()));
    high.processInPlace(voiced.data(), static_cast<int>(voiced.size()));
    const std::vector<float> fixedVoice = runBlocks(staticFactoryOf(1.0f)(kBlock), in, kBlock);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_EQ(fixedVoice[i], voiced[i]) << i;
    }
    auto unset = std::make_shared<TCIntegratedPre>(kBlock, kRate);
    EXPECT_EQ(peakOf(runBlocks(stereoRun(unset, kBlock), in, kBlock)), 0.0f);

    // The fixed voice's pot goes to the network untapered (0.81, where the taper would give 0.981)
    // and the bass through its taper (0.04); the low-pass follows the pot position through its own
    // taper, a tenth of the way from 20000 Hz to 16705 Hz: 19670.5 Hz.
    TCIntegratedPre fixedPots(kBlock, kRate);
    fixedPots.setBass(0.0f, true);
    fixedPots.setTreblePot(0.81f, true);
    EXPECT_EQ(fixedPots.getToneNetwork().getTreblePot().getTarget(), 0.81f);
    EXPECT_EQ(fixedPots.getToneNetwork().getBassPot().getTarget(), 0.04f);
    std::vector<float> silence(kBlock, 0.0f);
    for (int b = 0; b < 400; ++b) {
        fixedPots.process(silence.data(), silence.data());
    }
    EXPECT_NEAR(fixedPots.getLowPassFreq(), 19670.5f, 0.05f);
}

// Knobs outside 0..1 act as their ends, a NaN as 0.
// Behind the tone network the treble knob also sets a state-variable low-pass of Q 0.66 through its
// taper: 20000 Hz up to treble 0.8, 16705 Hz at 0.9 and 13411.3 Hz at 1. At bass 0 the two shelves are flat and level 1 is 0.79,
// so the settled preamp is the network, that low-pass and 0.79 in series.
TEST(TCIntegratedPre, TheTrebleLowPassFollowsItsTaper) {
    const auto amplitude = [](auto&& process, float hz) {
        std::vector<float> block = sine(hz, 0.1f, kBlock * 600);
        for (std::size_t i = 0; i < block.size(); i += kBlock) {
            process(block.data() + i);
        }
        return toneAmplitude(block, hz, block.size() / 2) / 0.1f;
    };
    struct Case {
        float treble;
        float lowPassHz;
    };
    for (const Case& c : {Case{1.0f, 13411.3f}, Case{0.9f, 16705.0f}, Case{0.8f, 20000.0f}, Case{0.4f, 20000.0f}}) {
        for (float hz : {6000.0f, 11000.0f, 15000.0f}) {
            const std::vector<float> out =
                runBlocks(factoryOf({c.treble, 0.0f, 1.0f}, true, true)(kBlock), sine(hz, 0.1f, kBlock * 600), kBlock);
            const float preamp = toneAmplitude(out, hz, out.size() / 2) / 0.1f;
            TCIntegratedPreToneNetwork network(kBlock, kRate);
            network.setTreble(c.treble, true);
            network.setBass(0.0f, true);
            SVLpf lowPass(0.0f, c.lowPassHz, 0.66f, kRate);
            const float expected = amplitude([&](float* b) { network.process(b, kBlock); }, hz) *
                                   amplitude([&](float* b) { lowPass.processInPlace(b, kBlock); }, hz) * 0.79f;
            EXPECT_NEAR(preamp / expected, 1.0f, 2e-3f) << "treble " << c.treble << ", " << hz << " Hz";
        }
    }
}

// As built the treble low-pass stands at 13411.3 Hz, Q 0.66, and both shelves at 0 dB, 100 Hz, Q 0.7
// (a flat shelf passes its input whatever its corner, so its coefficients are what is compared).
// Before any setter the treble low-pass glides from 1000 Hz (and its first block tunes it there) and
// both shelves from 0 dB, 1000 Hz and Q 0.7; every one of them glides with a 0.01 s time constant a
// step a block, here toward treble 1 (13411.3 Hz) and bass 1 (-1.45 dB, 1000 Hz, Q 0.7 and 2.58 dB,
// 96.8 Hz, Q 0.7), to the float (the tapers' ends come out within a unit of their figures).
TEST(TCIntegratedPre, TheLowPassAndShelvesStartAtTheirFiguresAndGlideInTenMilliseconds) {
    using drivetest::expectBuiltAs;
    TCIntegratedPre pre(kBlock, kRate);
    expectBuiltAs(pre.getTrebleLowPass(), SVLpf(0.0f, 13411.3f, 0.66f, kRate), "treble low-pass as built");
    const SVLowShelf::LaneForm flatShelf = SVLowShelf(0.0f, 100.0f, 0.7f, kRate).getLaneForm();
    for (int shelf = 0; shelf < 2; ++shelf) {
        const SVLowShelf::LaneForm built = pre.getShelf(shelf).getLaneForm();
        EXPECT_EQ(built.a1, flatShelf.a1) << "shelf " << shelf << " as built";
        EXPECT_EQ(built.a2, flatShelf.a2) << "shelf " << shelf << " as built";
        EXPECT_EQ(built.a3, flatShelf.a3) << "shelf " << shelf << " as built";
        EXPECT_EQ(built.m0, flatShelf.m0) << "shelf " << shelf << " as built";
        EXPECT_EQ(built.m1, flatShelf.m1) << "shelf " << shelf << " as built";
        EXPECT_EQ(built.m2, flatShelf.m2) << "shelf " << shelf << " as built";
    }
    std::vector<float> block(kBlock, 0.0f);
    pre.process(block.data(), block.data());
    EXPECT_EQ(pre.getLowPassFreq(), 1000.0f);
    expectBuiltAs(pre.getTrebleLowPass(), SVLpf(0.0f, 1000.0f, 0.66f, kRate), "treble low-pass before any setter");
    for (int shelf = 0; shelf < 2; ++shelf) {
        EXPECT_EQ(pre.getShelfGainDb(shelf), 0.0f) << shelf;
        EXPECT_EQ(pre.getShelfFreq(shelf), 1000.0f) << shelf;
        EXPECT_EQ(pre.getShelfQ(shelf), 0.7f) << shelf;
    }
    pre.setTreble(1.0f, false);
    pre.setBass(1.0f, false);
    const float blockRate = kRate / static_cast<float>(kBlock);
    const auto glide = [blockRate](float from, float to) {
        SmoothedValue v(from, TimeConstantSec{0.01f}, blockRate);
        v.setTarget(to);
        return v;
    };
    SmoothedValue lowPass = glide(1000.0f, 13411.3f);
    SmoothedValue gains[2] = {glide(0.0f, -1.45f), glide(0.0f, 2.58f)};
    SmoothedValue freqs[2] = {glide(1000.0f, 1000.0f), glide(1000.0f, 96.8f)};
    SmoothedValue qs[2] = {glide(0.7f, 0.7f), glide(0.7f, 0.7f)};
    for (int b = 0; b < 12; ++b) {
        pre.process(block.data(), block.data());
        EXPECT_FLOAT_EQ(pre.getLowPassFreq(), lowPass.process()) << "block " << b;
        for (int shelf = 0; shelf < 2; ++shelf) {
            EXPECT_FLOAT_EQ(pre.getShelfGainDb(shelf), gains[shelf].process()) << "block " << b << ", shelf " << shelf;
            EXPECT_FLOAT_EQ(pre.getShelfFreq(shelf), freqs[shelf].process()) << "block " << b << ", shelf " << shelf;
            EXPECT_FLOAT_EQ(pre.getShelfQ(shelf), qs[shelf].process()) << "block " << b << ", shelf " << shelf;
        }
    }
}

// The low-pass cutoff starts at 1000 Hz and the two shelves at 0 dB, 1000 Hz and Q 0.7; treble and bass
// always glide there with a 0.01 s time constant, one step a block, even when set with immediate: each
// block moves them 1 - exp(-N / (0.01 fs)) of the way (here to treble 0 and bass 0: 20000 Hz, and
// 0 dB, 548.4 Hz with Q 0.7 and Q 0.58).
TEST(TCIntegratedPre, TheLowPassAndShelvesGlideFromTheirStartValues) {
    TCIntegratedPre pre(kBlock, kRate);
    using F = TCIntegratedPre::FilterSettings;
    const F start{1000.0f, 0.0f, 1000.0f, 0.7f, 0.0f, 1000.0f, 0.7f};
    const F target{20000.0f, 0.0f, 548.4f, 0.7f, 0.0f, 548.4f, 0.58f};
    const auto fields = [](const F& f) {
        return std::vector<float>{f.lowPassHz, f.shelf1GainDb, f.shelf1Hz, f.shelf1Q, f.shelf2GainDb, f.shelf2Hz, f.shelf2Q};
    };
    EXPECT_EQ(fields(pre.getFilterSettings()), fields(start));
    pre.setTreble(0.0f, true);
    pre.setBass(0.0f, true);
    std::vector<float> l(kBlock, 0.0f), r(kBlock, 0.0f);
    const double keep = std::exp(-static_cast<double>(kBlock) / (0.01 * kRate));
    double left = 1.0;
    for (int b = 1; b <= 4; ++b) {
        pre.process(l.data(), r.data(), l.data(), r.data());
        left *= keep;
        const std::vector<float> got = fields(pre.getFilterSettings()), from = fields(start), to = fields(target);
        for (std::size_t k = 0; k < got.size(); ++k) {
            const double expected = to[k] + (from[k] - to[k]) * left;
            EXPECT_NEAR(got[k], expected, 2e-6 * std::max(1.0, std::fabs(expected))) << "block " << b << ", field " << k;
        }
    }
}

// The block as its steps, once the glides have settled and again while they glide to new knobs: the
// mean of the two inputs, the sixth-order tone network, the treble low-pass, the first and then the
// second correction shelf, and the level (0.7 at knob 0.9), each a copy of the preamp's own, the
// filters tuned to where the preamp's settings stand after each block, the level stepped a block.
TEST(TCIntegratedPre, TheBlockIsItsSteps) {
    TCIntegratedPre pre(kBlock, kRate);
    pre.setTreble(0.95f, true);
    pre.setBass(0.55f, true);
    pre.setLevel(0.9f, true);
    std::vector<float> block(kBlock, 0.0f);
    for (int b = 0; b < static_cast<int>(0.3f * kRate) / kBlock; ++b) {
        pre.process(block.data(), block.data());
    }
    TCIntegratedPreToneNetwork network = pre.getToneNetwork();
    SVLpf lowPass = pre.getTrebleLowPass();
    SVLowShelf first = pre.getShelf(0), second = pre.getShelf(1);
    SmoothedValue level = pre.getLevelSmoother();
    constexpr int kBlocks = 200;
    const std::vector<float> left = noise(kBlock * kBlocks, 21, 0.5f), right = noise(kBlock * kBlocks, 22, 0.3f);
    std::vector<float> outL(kBlock), outR(kBlock), want(kBlock);
    for (int b = 0; b < kBlocks; ++b) {
        const std::size_t at = static_cast<std::size_t>(b) * kBlock;
        if (b == 100) {
            // Both shelves are at work: half-way between their sixth and seventh points, +1.775 dB and
            // -0.81 dB.
            EXPECT_NEAR(pre.getShelfGainDb(0), 1.775f, 5e-5f);
            EXPECT_NEAR(pre.getShelfGainDb(1), -0.81f, 5e-5f);
            pre.setTreble(0.3f, false);
            pre.setBass(0.2f, false);
            pre.setLevel(0.5f, false);
            network.setTreble(0.3f, false);
            network.setBass(0.2f, false);
            level = pre.getLevelSmoother();
        }
        std::vector<float> inL(left.begin() + static_cast<std::ptrdiff_t>(at),
                               left.begin() + static_cast<std::ptrdiff_t>(at + kBlock));
        std::vector<float> inR(right.begin() + static_cast<std::ptrdiff_t>(at),
                               right.begin() + static_cast<std::ptrdiff_t>(at + kBlock));
        pre.process(inL.data(), inR.data(), outL.data(), outR.data());
        const float g = level.process();
        lowPass.setFreq(pre.getLowPassFreq());
        first.setAllParameters(pre.getShelfGainDb(0), pre.getShelfFreq(0), pre.getShelfQ(0));
        second.setAllParameters(pre.getShelfGainDb(1), pre.getShelfFreq(1), pre.getShelfQ(1));
        for (int i = 0; i < kBlock; ++i) {
            want[i] = (left[at + i] + right[at + i]) * 0.5f;
        }
        network.process(want.data(), kBlock);
        lowPass.processInPlace(want.data(), kBlock);
        first.processInPlace(want.data(), kBlock);
        second.processInPlace(want.data(), kBlock);
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(outL[i], want[i] * g) << "block " << b << ", sample " << i;
        }
        ASSERT_EQ(outR, outL) << "block " << b;
        if (b == 99) {
            EXPECT_NEAR(g, 0.7f, 5e-7f) << "the level at knob 0.9";
        }
    }
    EXPECT_GT(std::fabs(pre.getShelfGainDb(0) - 1.775f), 0.1f) << "the shelves glide";
}

// The level and the two tone pots start at 0 and step once a block through 49.73592 Hz.
TEST(TCIntegratedPre, TheLevelAndPotGlidesStartAtZeroAndStepOnceABlock) {
    const TCIntegratedPre pre(kBlock, kRate);
    const float perBlock = SmoothedValue(0.0f, 49.73592f, kRate / kBlock).getInputWeight();
    for (const SmoothedValue* s :
         {&pre.getLevelSmoother(), &pre.getToneNetwork().getTreblePot(), &pre.getToneNetwork().getBassPot()}) {
        EXPECT_EQ(s->getCurrent(), 0.0f);
        EXPECT_EQ(s->getInputWeight(), perBlock);
    }
    // Set live, each takes one step ahead of each block, 1 - e^(-2 pi 49.73592 N / fs) of the way
    // (toward level 0.79, treble pot 1 and bass pot 1 at their knobs 1).
    TCIntegratedPre live(kBlock, kRate);
    live.setLevel(1.0f, false);
    live.setTreble(1.0f, false);
    live.setBass(1.0f, false);
    const double keep = std::exp(-2.0 * 3.14159265358979 * 49.73592 * kBlock / kRate);
    std::vector<float> block(kBlock, 0.0f);
    for (int b = 1; b <= 8; ++b) {
        live.process(block.data(), block.data());
        const double moved = 1.0 - std::pow(keep, b);
        EXPECT_NEAR(live.getLevelSmoother().getCurrent(), 0.79 * moved, 2e-6) << "level, block " << b;
        EXPECT_NEAR(live.getToneNetwork().getTreblePot().getCurrent(), moved, 2e-6) << "treble pot, block " << b;
        EXPECT_NEAR(live.getToneNetwork().getBassPot().getCurrent(), moved, 2e-6) << "bass pot, block " << b;
    }
}

// Between their ends the tapers are straight between their eleven points: knob 0.25 stands half-way
// between the third and fourth, 0.5 on the sixth. The level, the fixed-voice level and the two pots
// take theirs at once; the six shelf settings glide there (settled here over a second).
TEST(TCIntegratedPre, TheTapersHoldBetweenTheirEnds) {
    struct Row {
        float knob;
        float level, staticLevel, treblePot, bassPot;
        TCIntegratedPre::FilterSettings filters;
    };
    const Row rows[] = {
        {0.25f, 0.04f, 0.395f, 0.62f, 0.625f, {20000.0f, 2.415f, 431.45f, 0.62f, 0.0f, 427.4f, 0.62f}},
        {0.5f, 0.1f, 0.79f, 0.92f, 0.94f, {20000.0f, 1.77f, 580.6f, 0.74f, -1.62f, 153.2f, 0.62f}},
        // The upper half, where the shelves move most and the low-pass leaves 20000 Hz after 0.8.
        {0.75f, 0.35f, 0.935f, 0.975f, 0.97f, {20000.0f, 3.265f, 278.7f, 0.505f, -2.45f, 96.7f, 0.6f}},
        {0.85f, 0.575f, 0.99f, 0.985f, 0.985f, {18352.5f, 2.3f, 270.15f, 0.3f, -1.03f, 15.9f, 0.34f}},
        {0.95f, 0.745f, 1.05f, 0.995f, 0.995f, {15058.15f, 0.085f, 661.3f, 0.44f, 2.71f, 52.3f, 0.4f}},
    };
    for (const Row& r : rows) {
        TCIntegratedPre pre(kBlock, kRate);
        pre.setLevel(r.knob, true);
        EXPECT_NEAR(pre.getLevelSmoother().getCurrent(), r.level, 5e-7f) << r.knob;
        pre.setStaticLevel(r.knob, true);
        EXPECT_NEAR(pre.getLevelSmoother().getCurrent(), r.staticLevel, 5e-7f) << r.knob;
        pre.setTreble(r.knob, true);
        pre.setBass(r.knob, true);
        EXPECT_NEAR(pre.getToneNetwork().getTreblePot().getCurrent(), r.treblePot, 5e-7f) << r.knob;
        EXPECT_NEAR(pre.getToneNetwork().getBassPot().getCurrent(), r.bassPot, 5e-7f) << r.knob;
        std::vector<float> block(kBlock, 0.0f);
        for (int b = 0; b < 700; ++b) {
            pre.process(block.data(), block.data());
        }
        const TCIntegratedPre::FilterSettings got = pre.getFilterSettings();
        const TCIntegratedPre::FilterSettings& want = r.filters;
        EXPECT_NEAR(got.lowPassHz, want.lowPassHz, 0.05f) << r.knob;
        EXPECT_NEAR(got.shelf1GainDb, want.shelf1GainDb, 5e-5f) << r.knob;
        EXPECT_NEAR(got.shelf1Hz, want.shelf1Hz, 5e-4f) << r.knob;
        EXPECT_NEAR(got.shelf1Q, want.shelf1Q, 5e-5f) << r.knob;
        EXPECT_NEAR(got.shelf2GainDb, want.shelf2GainDb, 5e-5f) << r.knob;
        EXPECT_NEAR(got.shelf2Hz, want.shelf2Hz, 5e-4f) << r.knob;
        EXPECT_NEAR(got.shelf2Q, want.shelf2Q, 5e-5f) << r.knob;
    }
}

TEST(TCIntegratedPre, KnobEndsAgree) {
    const std::vector<float> in = noise(kBlock * 40, 3, 0.3f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto run = [&](const Knobs& k) { return runBlocks(factoryOf(k)(kBlock), in, kBlock); };
    EXPECT_EQ(run({2.0f, 5.0f, 1e30f}), run({1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(run({nan, -1.0f, 0.5f}), run({0.0f, 0.0f, 0.5f}));
    // A NaN bass or level passes the hold and its tapers read it at position 0 (a NaN level is silence).
    EXPECT_EQ(run({0.95f, nan, 0.5f}), run({0.95f, 0.0f, 0.5f}));
    EXPECT_EQ(run({0.5f, 0.5f, nan}), run({0.5f, 0.5f, 0.0f}));
    EXPECT_EQ(runBlocks(staticFactoryOf(7.0f)(kBlock), in, kBlock),
              runBlocks(staticFactoryOf(1.0f)(kBlock), in, kBlock));
    EXPECT_EQ(runBlocks(staticFactoryOf(nan)(kBlock), in, kBlock),
              runBlocks(staticFactoryOf(0.0f)(kBlock), in, kBlock));
}

// Settings made with immediate = false glide from the built pedal's level 0 to where immediate ones
// start.
TEST(TCIntegratedPre, GlidingSettingsSettleWhereImmediateOnesStart) {
    const std::vector<float> in = sine(300.0f, 0.2f, kBlock * 400);
    const auto check = [&](const BlockRun& gliding, const BlockRun& direct) {
        const std::vector<float> glided = runBlocks(gliding, in, kBlock);
        const std::vector<float> settled = runBlocks(direct, in, kBlock);
        for (std::size_t i = in.size() - kBlock; i < in.size(); ++i) {
            ASSERT_NEAR(glided[i], settled[i], 1e-4f) << i;
        }
        EXPECT_LT(peakOf(std::vector<float>(glided.begin(), glided.begin() + kBlock)),
                  0.6f * peakOf(settled, in.size() - kBlock));
    };
    check(factoryOf({0.8f, 0.3f, 0.9f}, false)(kBlock), factoryOf({0.8f, 0.3f, 0.9f})(kBlock));
    check(staticFactoryOf(0.6f, false)(kBlock), staticFactoryOf(0.6f)(kBlock));
}

TEST(TCIntegratedPre, SetterFuzzStaysFinite) {
    for (float amplitude : {0.0f, 1.0f}) {
        auto pre = std::make_shared<TCIntegratedPre>(kBlock, kRate);
        expectSetterFuzzStaysFinite(
            stereoRun(pre, kBlock),
            [&](float a, float b, int step) {
                pre->setTreble(a, step % 2 == 0);
                pre->setBass(b, step % 2 == 0);
                pre->setLevel(a, step % 2 == 0);
            },
            amplitude, 4.0f);
        auto fixed = std::make_shared<TCIntegratedPreStatic>(kBlock, kRate);
        expectSetterFuzzStaysFinite(
            stereoRun(fixed, kBlock), [&](float a, float, int step) { fixed->setLevel(a, step % 2 == 0); }, amplitude,
            4.0f);
    }
}

// Every knob and the treble pot jump with the init flag and glide without it.
TEST(TCIntegratedPre, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<TCIntegratedPre>(
        "TCIntegratedPre",
        [](int blockSize) {
            auto d = std::make_shared<TCIntegratedPre>(blockSize, kRate);
            d->setTreble(0.4f, true);
            d->setBass(0.4f, true);
            d->setLevel(0.4f, true);
            d->setStaticLevel(0.4f, true);
            return d;
        },
        stereoRun<TCIntegratedPre>, kBlock,
        {{"treble", [](TCIntegratedPre& d, bool f) { d.setTreble(0.9f, f); }},
         {"treble pot", [](TCIntegratedPre& d, bool f) { d.setTreblePot(0.9f, f); }},
         {"bass", [](TCIntegratedPre& d, bool f) { d.setBass(0.9f, f); }},
         {"level", [](TCIntegratedPre& d, bool f) { d.setLevel(0.9f, f); }},
         {"static level", [](TCIntegratedPre& d, bool f) { d.setStaticLevel(0.9f, f); }}});
    // The fixed-tone form passes its level's flag on.
    expectEachFlagJumpsOrGlides<TCIntegratedPreStatic>(
        "TCIntegratedPreStatic",
        [](int blockSize) {
            auto d = std::make_shared<TCIntegratedPreStatic>(blockSize, kRate);
            d->setLevel(0.4f, true);
            return d;
        },
        stereoRun<TCIntegratedPreStatic>, kBlock,
        {{"level", [](TCIntegratedPreStatic& d, bool f) { d.setLevel(0.9f, f); }}});
}

} // namespace
