#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "StatedThrow.h"
#include "dsp4-math/Alias.h"
#include "dsp4-math/BitReducer.h"
#include "dsp4-math/BlendTone.h"
#include "dsp4-math/DigitalColor.h"
#include "dsp4-math/ModLfoSet.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedGain.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/TwoBandTone.h"
#include "dsp4-utility/Exception.h"

namespace {

constexpr float kFs = 44100.0f;
constexpr double kPi = 3.141592653589793;

float sine(int n, double hz, double amplitude = 0.5) {
    return static_cast<float>(amplitude * std::sin(2.0 * kPi * hz * n / kFs));
}

TEST(TwoBandTone, EqualGainsOfHalfGiveHalfTheInputAtEveryFrequency) {
    TwoBandTone tone(700.0f, kFs);
    for (int n = 0; n < 4000; ++n) {
        const float x = sine(n, 60.0) + sine(n, 5000.0, 0.3) + (n == 100 ? 1.0f : 0.0f);
        ASSERT_NEAR(tone.process(x), 0.5f * x, 1e-6f) << n;
    }
}

TEST(TwoBandTone, KnobsSplitAtTheCrossoverAndAreLimitedToTheirRange) {
    // Low knob 1 and high knob 0 leave the crossover's low-pass; the limits of the knobs make
    // -3 and 7 the same as 0 and 1.
    TwoBandTone tone(700.0f, kFs);
    TwoBandTone limited(700.0f, kFs);
    tone.setLowTone(1.0f);
    tone.setHighTone(0.0f);
    limited.setLowTone(7.0f);
    limited.setHighTone(-3.0f);
    tone.reset();
    limited.reset();
    OnePoleLpf reference(700.0f, kFs);
    for (int n = 0; n < 2000; ++n) {
        const float x = sine(n, 200.0) + sine(n, 9000.0);
        const float y = tone.process(x);
        ASSERT_NEAR(y, reference.process(x), 1e-6f) << n;
        ASSERT_EQ(limited.process(x), y) << n;
    }
}

TEST(BlendTone, RangesSetTheWeightOfEachPathAtTheKnobEnds) {
    constexpr int kBlock = 64;
    std::vector<float> in(kBlock);
    std::vector<float> out(kBlock);
    std::vector<float> low(kBlock);
    for (float k : {0.0f, 0.3f, 1.0f}) {
        // Range A = [1, 1], range B = [0, 0]: the low path alone at any knob.
        BlendTone tone(kBlock, kFs, 800.0f, 100.0f, 1.0f, 1.0f, 0.0f, 0.0f);
        tone.setKnob(k, true);
        OnePoleLpf reference(800.0f, kFs);
        for (int block = 0; block < 10; ++block) {
            for (int i = 0; i < kBlock; ++i) {
                in[static_cast<std::size_t>(i)] = sine(block * kBlock + i, 3000.0) + 0.2f;
            }
            tone.processBlock(in.data(), out.data());
            reference.processBlock(in.data(), in.data() + kBlock, low.data());
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_NEAR(out[static_cast<std::size_t>(i)], low[static_cast<std::size_t>(i)], 1e-6f) << "knob " << k;
            }
        }
    }

    // Knob 0 weights low by maxA and high by minB; knob 1 low by minA and high by maxB. With a
    // constant input the high path settles to 0 and the low path to the input.
    for (const auto& [knob, expected] : {std::pair{0.0f, 3.0f}, {1.0f, 0.5f}, {2.0f, 0.5f}}) {
        BlendTone tone(kBlock, kFs, 800.0f, 5.0f, 0.5f, 3.0f, 0.25f, 2.0f);
        tone.setKnob(knob, true);
        std::fill(in.begin(), in.end(), 1.0f);
        for (int block = 0; block < 200; ++block) {
            tone.processBlock(in.data(), out.data());
        }
        EXPECT_NEAR(out.back(), expected, 1e-3f) << "knob " << knob;
    }
}

// Sample for sample while the knob glides (20 ms at the sample rate): the low path's weight is
// minA + (1 - k) spanA worked in double and rounded once, the high path's minB + k spanB in float.
// The same low weight worked in float rounds apart at some knob positions of the glide.
TEST(BlendTone, TheLowWeightIsWorkedInDoubleAsTheKnobGlides) {
    constexpr int kBlock = 64;
    constexpr float minA = 0.140316993f, maxA = 0.755963981f, minB = 0.019953f, maxB = 0.999f;
    BlendTone tone(kBlock, kFs, 740.0f, 1700.0f, minA, maxA, minB, maxB);
    tone.setKnob(0.0f, true);
    tone.setKnob(1.0f, false);
    OnePoleLpf lowPass(740.0f, kFs);
    OnePoleLag lag(1700.0f, kFs, 0.0f);
    SmoothedValue knob(0.0f, TimeConstantSec{0.02f}, kFs);
    knob.setTarget(1.0f, false);
    const float spanA = maxA - minA;
    const float spanB = maxB - minB;
    std::vector<float> in(kBlock), out(kBlock), low(kBlock), high(kBlock);
    int floatFormDiffers = 0;
    for (int block = 0; block < 40; ++block) {
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = sine(block * kBlock + i, 2000.0) + sine(block * kBlock + i, 90.0, 0.3);
        }
        tone.processBlock(in.data(), out.data());
        lowPass.processBlock(in.data(), in.data() + kBlock, low.data());
        lag.processHighPass(in.data(), in.data() + kBlock, high.data());
        for (int i = 0; i < kBlock; ++i) {
            const auto n = static_cast<std::size_t>(i);
            const float k = knob.process();
            const auto lowWeight = static_cast<float>(static_cast<double>(minA) +
                                                      (1.0 - static_cast<double>(k)) * static_cast<double>(spanA));
            ASSERT_EQ(out[n], lowWeight * low[n] + (minB + k * spanB) * high[n]) << "block " << block << " sample " << i;
            floatFormDiffers += lowWeight != minA + (1.0f - k) * spanA ? 1 : 0;
        }
    }
    EXPECT_GT(floatFormDiffers, 0);
}

TEST(BlendTone, MovedCornersUseTheExactCoefficients) {
    // A corner set at run time filters bit for bit as a filter built at that corner.
    constexpr int kBlock = 64;
    std::vector<float> in(kBlock);
    std::vector<float> out(kBlock);
    std::vector<float> expected(kBlock);
    BlendTone lowOnly(kBlock, kFs, 740.0f, 1700.0f, 1.0f, 1.0f, 0.0f, 0.0f);
    BlendTone highOnly(kBlock, kFs, 740.0f, 1700.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    lowOnly.setLpfFreq(1635.0f);
    highOnly.setHpfFreq(2653.5f);
    OnePoleLpf lowReference(1635.0f, kFs);
    OnePoleLag highReference(2653.5f, kFs, 0.0f);
    for (int block = 0; block < 4; ++block) {
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = sine(block * kBlock + i, 3000.0) + 0.2f;
        }
        lowOnly.processBlock(in.data(), out.data());
        lowReference.processBlock(in.data(), in.data() + kBlock, expected.data());
        EXPECT_EQ(out, expected) << "low path, block " << block;
        highOnly.processBlock(in.data(), out.data());
        highReference.processHighPass(in.data(), in.data() + kBlock, expected.data());
        EXPECT_EQ(out, expected) << "high path, block " << block;
    }
}

TEST(SmoothedGain, GlidesTowardsGainTimesLevel) {
    SmoothedGain gain(6.0f, 0.01f, kFs);
    gain.setLevel(2.0f); // limited to 1
    EXPECT_EQ(gain.getLevel(), 1.0f);
    const float target = std::pow(10.0f, 6.0f / 20.0f);
    float y = 0.0f;
    for (int n = 0; n < 4410; ++n) {
        y = gain.process(1.0f);
    }
    EXPECT_NEAR(y, target, 1e-4f);
    gain.setLevelNow(0.5f);
    EXPECT_FLOAT_EQ(gain.getState(), 0.5f);
    gain.setGainDbNow(-6.0f);
    EXPECT_FLOAT_EQ(gain.process(1.0f), gain.getGain() + (gain.getGain() * 0.5f - gain.getGain()) *
                                                             (1.0f - std::exp(-6.2831855f / (0.01f * kFs))));
}

TEST(Alias, CapturesEveryFactorthSampleStartingWithTheFirst) {
    Alias alias(2, 1.0f);
    const float in[] = {1, 2, 3, 4, 5, 6, 7};
    const float expected[] = {1, 1, 3, 3, 5, 5, 7};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(alias.process(in[i]), expected[i]) << "sample " << i + 1;
    }
    Alias three(3, 1.0f);
    const float expected3[] = {1, 1, 1, 4, 4, 4, 7};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(three.process(in[i]), expected3[i]) << "sample " << i + 1;
    }
    Alias transparent(2, 0.0f);
    for (float x : in) {
        EXPECT_EQ(transparent.process(x), x);
    }
    EXPECT_THROW(Alias(2, 1.5f), vlx::Exception);
    EXPECT_THROW(Alias(2, -0.1f), vlx::Exception);
    EXPECT_THROW(Alias(1, 0.5f), vlx::Exception);
    expectStatedThrows({{"amount above 1", [] { Alias(2, 2.0f); }, "Libraries/dsp4-math/Alias",
                         "aliasAmount must be between 0.0 and 1.0!"}});
}

TEST(BitReducer, AmountMapsToBits) {
    BitReducer reducer(kFs, 40.0f);
    EXPECT_EQ(reducer.getBits(), 32.0f);
    EXPECT_EQ(BitReducer(kFs, 1.0f).getBits(), 4.0f);
    for (const auto& [amount, bits] :
         {std::pair{0.0f, 32.0f}, {1.0f, 4.0f}, {0.5f, 18.0f}, {3.0f, 4.0f}, {-1.0f, 32.0f}}) {
        reducer.setAmount(amount);
        EXPECT_FLOAT_EQ(reducer.getBits(), bits) << "amount " << amount;
    }
}

TEST(DigitalColor, LoudSignalsAreHeldByTheClip) {
    // The clip is flat at about 0.319 above 0.3752; what comes out of a full-scale sine is that
    // ceiling shaped by the cascades and the DC removal, whatever the word length.
    for (float bits : {0.0f, 1.0f}) {
        DigitalColor color(512, kFs);
        color.setBitAmount(bits);
        float peak = 0.0f;
        for (int n = 0; n < 44100; ++n) {
            const float y = color.process(sine(n, 220.0, 0.9));
            peak = n > 4410 ? std::max(peak, std::fabs(y)) : peak;
        }
        EXPECT_LT(peak, 0.45f) << "bit amount " << bits;
        EXPECT_GT(peak, 0.25f) << "bit amount " << bits;
    }
}

TEST(DigitalColor, SmallSignalsPassTheClipUntouched) {
    // Below 0.2858 after the first cascade the clip is the identity, so the colour is linear:
    // doubling a small input doubles the output (32 bits, no aliasing blend).
    DigitalColor a(512, kFs);
    DigitalColor b(512, kFs);
    a.setAliasAmount(0.0f);
    b.setAliasAmount(0.0f);
    for (int n = 0; n < 4000; ++n) {
        const float x = sine(n, 440.0, 0.05);
        const float ya = a.process(x);
        const float yb = b.process(2.0f * x);
        ASSERT_NEAR(yb, 2.0f * ya, 1e-5f) << n;
    }
}

TEST(DigitalColor, CutKnobsFollowTheTenPercentTaper) {
    DigitalColor color(512, kFs);
    StandardTaper t10("t10");
    for (float x : {0.0f, 0.25f, 1.0f, 2.0f}) {
        color.setLowCut(x);
        color.setHighCut(x);
        const float k = x > 1.0f ? 1.0f : x;
        EXPECT_NEAR(color.getLowCutHz(), t10.calc(k) * 75.0f + 5.0f, 1e-3f) << x;
        EXPECT_NEAR(color.getHighCutHz(), (kFs / 2.0f - 10.0f - 8000.0f) * t10.calc(1.0f - k) + 8000.0f, 0.05f) << x;
    }
    color.setLowCut(0.0f);
    color.setHighCut(0.0f);
    EXPECT_NEAR(color.getLowCutHz(), 5.0f, 1e-3f);
    EXPECT_NEAR(color.getHighCutHz(), kFs / 2.0f - 10.0f, 0.05f);
    color.setHighCut(1.0f);
    EXPECT_NEAR(color.getHighCutHz(), 8000.0f, 0.01f);
}

TEST(ModLfoSet, TypesSelectTheirSources) {
    // The sine is the default and the choice for every unknown type.
    std::vector<float> sineRun;
    {
        ModLfoSet set(5.0f, 0.0f, 1000.0f, 1.0f, 0.0f);
        for (int n = 0; n < 400; ++n) {
            sineRun.push_back(set.processSelected());
        }
    }
    for (int type : {0, 9, -2}) {
        ModLfoSet set(5.0f, 0.0f, 1000.0f, 1.0f, 0.0f);
        set.setWaveform(type);
        for (int n = 0; n < 400; ++n) {
            ASSERT_EQ(set.processSelected(), sineRun[static_cast<std::size_t>(n)]) << "type " << type;
        }
    }

    // Sample and hold: one new value per cycle, in [offset - amplitude, offset + amplitude).
    ModLfoSet hold(10.0f, 0.0f, 1000.0f, 0.5f, 0.5f);
    hold.setWaveform(5);
    std::set<float> values;
    for (int n = 0; n < 1000; ++n) {
        const float v = hold.processSelected();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        values.insert(v);
    }
    EXPECT_GE(values.size(), 9u);
    EXPECT_LE(values.size(), 11u);

    // Every source stays within amplitude·[-1, 1] + offset.
    for (int type = 1; type <= 5; ++type) {
        ModLfoSet set(3.0f, 0.0f, 1000.0f, 0.25f, 0.5f);
        set.setWaveform(type);
        set.setFreq(7.0f);
        for (int n = 0; n < 3000; ++n) {
            const float v = set.processSelected();
            ASSERT_GE(v, 0.25f - 1e-6f) << "type " << type;
            ASSERT_LE(v, 0.75f + 1e-6f) << "type " << type;
        }
    }
}

} // namespace
