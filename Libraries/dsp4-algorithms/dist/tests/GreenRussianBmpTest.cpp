#include <cmath>
#include <complex>
#include <memory>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"

#include "dist/GreenRussianBmp/GreenRussianBmp.h"
#include "dsp4-math/SmoothedValue.h"

// The fuzz is built with its input scale, which the unit gives as 1: there is no form without it.
static_assert(std::is_constructible_v<GreenRussianBmp, int, float, float>);
static_assert(!std::is_constructible_v<GreenRussianBmp, int, float>);
// The knobs take the init flag; the mids knob the value alone (it moves both tone corners at once).
static_assert(std::is_same_v<decltype(&GreenRussianBmp::setGain), void (GreenRussianBmp::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&GreenRussianBmp::setOutputLevel), void (GreenRussianBmp::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&GreenRussianBmp::setBlend), void (GreenRussianBmp::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&GreenRussianBmp::setTone), void (GreenRussianBmp::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&GreenRussianBmp::setMidsKnob), void (GreenRussianBmp::*)(float)>);

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

struct Knobs {
    float gain;
    float level;
    float blend;
    float tone;
    float mids;
};

void apply(GreenRussianBmp& fuzz, const Knobs& k, bool immediate) {
    fuzz.setGain(k.gain, immediate);
    fuzz.setOutputLevel(k.level, immediate);
    fuzz.setBlend(k.blend, immediate);
    fuzz.setTone(k.tone, immediate);
    fuzz.setMidsKnob(k.mids);
}

BlockRun runOf(std::shared_ptr<GreenRussianBmp> fuzz, int blockSize) {
    return monoIntoRun(fuzz, blockSize);
}

Factory factoryOf(const Knobs& k) {
    return [k](int blockSize) {
        auto fuzz = std::make_shared<GreenRussianBmp>(blockSize, kRate, 1.0f);
        apply(*fuzz, k, true);
        return runOf(fuzz, blockSize);
    };
}

// The wet path at blend 1 against its stages built from their figures: the 30 Hz high-pass, the
// 630 Hz low-pass, the -2 dB 50 Hz low shelf (Q 3.2), two 80 Hz high-passes and two 1200 Hz
// low-passes; three times up, the first clip (-10 dB in, -8 dB out), the -3 dB 80 Hz shelf (Q 2.8)
// at 3 fs, the second clip (-12 dB in, -20 dB out), back down; the blend tone (740 Hz and 1700 Hz
// before any mids setting), the 3 dB 90 Hz shelf (Q 2.8), the 0.6 dB 2200 Hz bell (Q 1.5), the -3 dB
// 5100 Hz (Q 0.95) and -3.7 dB 10224 Hz (Q 0.89) high shelves and the level 10^0.55, bit for bit;
// then gliding gain, blend (with the dry input x 1.414) and level, and a mids setting from block 20
// on. The input scale multiplies the pre-gain and its inverse the output, for the unit's 1 and for
// other scales.
static void expectWetPathBitForBit(float scale) {
    GreenRussianBmp fuzz(kBlock, kRate, scale);
    fuzz.setGain(0.8f, true);
    fuzz.setOutputLevel(1.0f, true);
    fuzz.setBlend(1.0f, true);
    fuzz.setTone(0.4f, true);
    const float gain = 0.089125097f + (4.6238103f - 0.089125097f) * StandardTaper("t25").calc(0.8f);
    OnePoleLag inputHighPass(30.0f, kRate, 0.0f);
    OnePoleLpf inputLowPass(630.0f, kRate);
    BqLowShelf lowShelf1(-2.0f, 50.0f, 3.2f, kRate);
    OnePoleLag highPassA(80.0f, kRate, 0.0f);
    OnePoleLag highPassB(80.0f, kRate, 0.0f);
    OnePoleLpf lowPassA(1200.0f, kRate);
    OnePoleLpf lowPassB(1200.0f, kRate);
    UpDownSampler sampler(kBlock, 3, 6);
    PolyShaperStage clip1(3 * kBlock, -10.0f, -8.0f);
    BqLowShelf oversampledShelf(-3.0f, 80.0f, 2.8f, 3.0f * kRate);
    PolyShaperStage clip2(3 * kBlock, -12.0f, -20.0f);
    BlendTone tone(kBlock, kRate, 740.0f, 1700.0f, 0.140316993f, 0.755963981f, 0.019953f, 0.999f);
    tone.setKnob(0.4f, true);
    BqLowShelf lowShelf2(3.0f, 90.0f, 2.8f, kRate);
    SVBell bell(0.6f, 2200.0f, 1.5f, kRate);
    SVHighShelf highShelf1(-3.0f, 5100.0f, 0.95f, kRate);
    SVHighShelf highShelf2(-3.7f, 10224.0f, 0.89f, kRate);
    // From block 10 the gain and the blend glide 0.02 s and 0.1 s with a step a block, the level
    // 0.02 s with a step a sample.
    SmoothedValue gainGlide(gain, TimeConstantSec{0.02f}, kRate / kBlock);
    SmoothedValue blendGlide(1.0f, TimeConstantSec{0.1f}, kRate / kBlock);
    SmoothedValue levelGlide(3.5481339f, TimeConstantSec{0.02f}, kRate);
    const std::vector<float> in = noise(kBlock * 30, 41, 0.5f);
    std::vector<float> out(kBlock), w(kBlock), os(3 * kBlock);
    for (int b = 0; b < 30; ++b) {
        const float* block = in.data() + b * kBlock;
        if (b == 10) {
            fuzz.setGain(0.3f, false);
            fuzz.setBlend(0.4f, false);
            fuzz.setOutputLevel(0.6f, false);
            gainGlide.setTarget(0.089125097f + (4.6238103f - 0.089125097f) * StandardTaper("t25").calc(0.3f), false);
            blendGlide.setTarget(0.4f, false);
            levelGlide.setTarget(StandardTaper("t40").calc(0.6f) * 3.5481339f, false);
        }
        if (b == 20) {
            // The mids knob moves both corners at once, unsmoothed, the filter states kept.
            constexpr float m = 0.3f;
            fuzz.setMidsKnob(m);
            tone.setLpfFreq((1.0f - m) * 740.0f + m * 1050.0f + 740.0f);
            tone.setHpfFreq((1.0f - m) * 1700.0f + m * 207.0f + 1700.0f);
        }
        fuzz.process(block, out.data());
        const float g = gainGlide.process();
        const float mix = blendGlide.process();
        for (int i = 0; i < kBlock; ++i) {
            w[i] = g * scale * block[i];
        }
        float* const first = w.data();
        float* const last = first + kBlock;
        inputHighPass.processHighPass(first, last, first);
        inputLowPass.processBlock(first, last, first);
        lowShelf1.process(first, last, first);
        highPassA.processHighPass(first, last, first);
        highPassB.processHighPass(first, last, first);
        lowPassA.processBlock(first, last, first);
        lowPassB.processBlock(first, last, first);
        sampler.getUpsampler().upsample(first, os.data(), kBlock, 3);
        sampler.getUpFilter()->process(os.data(), os.data() + os.size(), os.data());
        clip1.process(os.data(), os.data(), 3 * kBlock);
        oversampledShelf.process(os.data(), os.data() + os.size(), os.data());
        clip2.process(os.data(), os.data(), 3 * kBlock);
        sampler.getDownFilter()->process(os.data(), os.data() + os.size(), os.data());
        sampler.getDownsampler().downsample(os.data(), first, kBlock, 3);
        tone.processBlock(first, first, kBlock);
        lowShelf2.process(first, last, first);
        bell.processInPlace(first, kBlock);
        highShelf1.processInPlace(first, kBlock);
        highShelf2.processInPlace(first, kBlock);
        for (int i = 0; i < kBlock; ++i) {
            const float l = levelGlide.process();
            ASSERT_EQ(out[i], ((1.0f - mix) * (block[i] * 1.414f) + mix * w[i]) * (1.0f / scale) * l)
                << "block " << b << " sample " << i;
        }
    }
}

TEST(GreenRussianBmp, TheWetPathIsItsStagesAtTheirFiguresBitForBit) {
    for (const float scale : {1.0f, 2.0f, 0.3f}) {
        SCOPED_TRACE(scale);
        expectWetPathBitForBit(scale);
    }
}

TEST(GreenRussianBmp, FamilyProperties) {
    for (const Knobs& k : {Knobs{1.0f, 1.0f, 1.0f, 0.5f, 0.5f}, Knobs{0.0f, 1.0f, 1.0f, 0.0f, 0.0f},
                           Knobs{1.0f, 1.0f, 1.0f, 1.0f, 1.0f}}) {
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 8.0f, 400, "GreenRussianBmp");
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-5f, "GreenRussianBmp");
    }
}

// Blend 0 is the dry path alone: 1.414 x input x the tapered level (t40 of 1 is 1, times 10^0.55).
TEST(GreenRussianBmp, BlendZeroIsTheScaledDryInputAndBlendOneIgnoresIt) {
    const std::vector<float> in = noise(kBlock * 10, 4, 0.3f);
    const std::vector<float> dry = runBlocks(factoryOf({0.7f, 1.0f, 0.0f, 0.5f, 0.5f})(kBlock), in, kBlock);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(dry[i], in[i] * 1.414f * 3.5481339f, 1e-5f) << i;
    }
    // The one-block form takes a whole block from in.
    GreenRussianBmp whole(kBlock, kRate, 1.0f);
    apply(whole, {0.7f, 1.0f, 0.0f, 0.5f, 0.5f}, true);
    std::vector<float> block(kBlock);
    whole.process(in.data(), block.data());
    for (int i = 0; i < kBlock; ++i) {
        ASSERT_NEAR(block[static_cast<std::size_t>(i)], dry[static_cast<std::size_t>(i)], 1e-6f) << i;
    }
    // The fuzz path alone: a quiet and a loud input come out at nearly the same level (hard clipping).
    const Factory wet = factoryOf({1.0f, 0.5f, 1.0f, 0.5f, 0.5f});
    const std::vector<float> quiet = runBlocks(wet(kBlock), sine(200.0f, 0.05f, kBlock * 100), kBlock);
    const std::vector<float> loud = runBlocks(wet(kBlock), sine(200.0f, 0.5f, kBlock * 100), kBlock);
    EXPECT_LT(std::fabs(toDb(peakOf(loud, loud.size() / 2) / peakOf(quiet, quiet.size() / 2))), 6.0f);
}

// The tone knob moves the balance from the low path (knob 0) to the high path (knob 1), and the mids
// knob moves both corners; values outside 0..1 act as the ends.
TEST(GreenRussianBmp, ToneAndMidsShapeTheSpectrumAndOutOfRangeKnobsActAsTheEnds) {
    const auto ratio = [](const Knobs& k) {
        const Factory f = factoryOf(k);
        const std::vector<float> low = runBlocks(f(kBlock), sine(150.0f, 0.01f, kBlock * 200), kBlock);
        const std::vector<float> high = runBlocks(f(kBlock), sine(5000.0f, 0.01f, kBlock * 200), kBlock);
        return toneAmplitude(high, 5000.0f, high.size() / 2) / toneAmplitude(low, 150.0f, low.size() / 2);
    };
    EXPECT_GT(toDb(ratio({0.0f, 0.5f, 1.0f, 1.0f, 0.5f})), toDb(ratio({0.0f, 0.5f, 1.0f, 0.0f, 0.5f})) + 20.0f);
    const std::vector<float> in = noise(kBlock * 20, 6, 0.2f);
    EXPECT_EQ(runBlocks(factoryOf({2.0f, -1.0f, 3.0f, 9.0f, -4.0f})(kBlock), in, kBlock),
              runBlocks(factoryOf({1.0f, 0.0f, 1.0f, 1.0f, 0.0f})(kBlock), in, kBlock));
    // And past the other ends: gain below 0, level above 1, tone below 0, mids above 1, blend below 0.
    EXPECT_EQ(runBlocks(factoryOf({-2.0f, 5.0f, 1.0f, -9.0f, 4.0f})(kBlock), in, kBlock),
              runBlocks(factoryOf({0.0f, 1.0f, 1.0f, 0.0f, 1.0f})(kBlock), in, kBlock));
    EXPECT_EQ(runBlocks(factoryOf({0.5f, 0.5f, -3.0f, 0.5f, 0.5f})(kBlock), in, kBlock),
              runBlocks(factoryOf({0.5f, 0.5f, 0.0f, 0.5f, 0.5f})(kBlock), in, kBlock));
}

// At a level far below the clippers' knees (an input of 1e-10) the whole fuzz path is linear, so two
// runs that differ in one setting differ by that setting's own factor. The pre-gain runs from
// 10^-1.05 = 0.089125 at gain 0 to 10^0.665 = 4.62381 at gain 1: the ratio of the outputs is theirs,
// 51.88000. The mids knob moves the tone's corners, low-pass 1480 Hz and high-pass 3400 Hz at 0,
// 1790 Hz and 1907 Hz at 1: the ratio of the outputs is that of the tone's two responses (one-pole
// low-pass weighted by 0.755964 at tone 0 and 0.140317 at tone 1, plus the input minus a one-pole lag
// weighted by 0.019953 and 0.999), worked out here from those corners with exact exponential
// coefficients, at frequencies where a hertz off either corner shows.
TEST(GreenRussianBmp, PreGainEndsAndMidsCornersInTheSmallSignalPath) {
    const auto level = [](const Knobs& k, float hz) {
        const std::vector<float> in = sine(hz, 1e-10f, kBlock * 400);
        const std::vector<float> out = runBlocks(factoryOf(k)(kBlock), in, kBlock);
        return static_cast<double>(toneAmplitude(out, hz, out.size() / 2));
    };
    const double gainRatio = level({1.0f, 1.0f, 1.0f, 0.0f, 0.0f}, 1000.0f) / level({0.0f, 1.0f, 1.0f, 0.0f, 0.0f}, 1000.0f);
    EXPECT_NEAR(gainRatio, 4.6238103 / 0.089125097, 5e-4);

    const double pi = 3.14159265358979323846;
    const auto onePole = [&](double cornerHz, double hz) {
        const double c = 1.0 - std::exp(-2.0 * pi * cornerHz / kRate);
        return c / (1.0 - (1.0 - c) * std::polar(1.0, -2.0 * pi * hz / kRate));
    };
    const auto tone = [&](double lowHz, double highHz, double lowWeight, double highWeight, double hz) {
        return std::abs(lowWeight * onePole(lowHz, hz) + highWeight * (1.0 - onePole(highHz, hz)));
    };
    struct Case {
        float toneKnob;
        double lowWeight, highWeight;
        float hz;
    };
    // Between the ends the corners move along their straight lines, 1480 + 310 m and 3400 - 1493 m:
    // mids 0.25 gives 1557.5 and 3026.75 Hz, mids 0.5 1635 and 2653.5 Hz.
    struct Mids {
        float knob;
        double lowHz, highHz;
    };
    for (const Mids& m : {Mids{0.0f, 1480.0, 3400.0}, Mids{0.25f, 1557.5, 3026.75}, Mids{0.5f, 1635.0, 2653.5}}) {
        for (const Case& c :
             {Case{0.0f, 0.755963981, 0.019953, 1000.0f}, Case{0.0f, 0.755963981, 0.019953, 3000.0f},
              Case{1.0f, 0.140316993, 0.999, 1000.0f}, Case{1.0f, 0.140316993, 0.999, 2500.0f}}) {
            const double measured =
                level({0.5f, 1.0f, 1.0f, c.toneKnob, m.knob}, c.hz) / level({0.5f, 1.0f, 1.0f, c.toneKnob, 1.0f}, c.hz);
            const double expected = tone(m.lowHz, m.highHz, c.lowWeight, c.highWeight, c.hz) /
                                    tone(1790.0, 1907.0, c.lowWeight, c.highWeight, c.hz);
            EXPECT_NEAR(measured / expected, 1.0, 1e-5)
                << "mids " << m.knob << " tone " << c.toneKnob << " at " << c.hz << " Hz";
        }
    }
}

// Gliding settings reach what immediate ones give; NaN and infinite settings leave the output finite.
TEST(GreenRussianBmp, GlidesSettleAndSetterFuzzStaysFinite) {
    auto gliding = std::make_shared<GreenRussianBmp>(kBlock, kRate, 1.0f);
    apply(*gliding, {0.0f, 0.0f, 0.0f, 0.0f, 0.5f}, true);
    apply(*gliding, {0.8f, 0.7f, 0.6f, 0.4f, 0.5f}, false);
    const std::vector<float> in = noise(kBlock * 400, 3, 0.2f);
    const std::vector<float> glided = runBlocks(runOf(gliding, kBlock), in, kBlock);
    const std::vector<float> direct = runBlocks(factoryOf({0.8f, 0.7f, 0.6f, 0.4f, 0.5f})(kBlock), in, kBlock);
    EXPECT_LT(std::fabs(glided[5]), std::fabs(direct[5]) + 1e-3f);
    for (std::size_t i = in.size() - kBlock; i < in.size(); ++i) {
        ASSERT_NEAR(glided[i], direct[i], 2e-3f) << i;
    }

    auto fuzz = std::make_shared<GreenRussianBmp>(kBlock, kRate, 1.0f);
    expectSetterFuzzStaysFinite(
        runOf(fuzz, kBlock),
        [&](float a, float b, int step) {
            apply(*fuzz, {a, b, a, b, a}, step % 2 == 0);
        },
        5.0f, 30.0f);
}

// A new fuzz starts its pre-gain and level at 0.5 and its blend fully wet at 1, the tone's knob at
// 0.5. The pre-gain glides with 0.02 s and the blend with 0.1 s at the block rate, the level and the
// tone's knob with 0.02 s at the sample rate; half a unit of each time's last digit is told apart.
TEST(GreenRussianBmp, StartsAndGlideTimes) {
    const GreenRussianBmp fuzz(kBlock, kRate, 1.0f);
    const struct {
        const char* name;
        const SmoothedValue& smoother;
        float start;
        float seconds;
        float rate;
    } cases[] = {{"gain", fuzz.getGainSmoother(), 0.5f, 0.02f, kRate / kBlock},
                 {"level", fuzz.getLevelSmoother(), 0.5f, 0.02f, kRate},
                 {"blend", fuzz.getBlendSmoother(), 1.0f, 0.1f, kRate / kBlock},
                 {"tone", fuzz.getToneKnobSmoother(), 0.5f, 0.02f, kRate}};
    const auto weight = [](float seconds, float rate) {
        return SmoothedValue(TimeConstantSec{seconds}, rate).getInputWeight();
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.smoother.getCurrent(), c.start) << c.name;
        EXPECT_EQ(c.smoother.getTarget(), c.start) << c.name;
        EXPECT_EQ(c.smoother.getInputWeight(), weight(c.seconds, c.rate)) << c.name;
        EXPECT_NE(c.smoother.getInputWeight(), weight(c.seconds * 1.025f, c.rate)) << c.name;
        EXPECT_NE(c.smoother.getInputWeight(), weight(c.seconds * 0.975f, c.rate)) << c.name;
    }
}

// reset clears every filter, the oversampler's filters and the tone's, and jumps the pre-gain, level,
// blend and tone knob to their targets: a fuzz that ran loud and is gliding toward new knobs plays on,
// once reset, as a new fuzz set there at once (the mids corners stay where they were set).
TEST(GreenRussianBmp, ResetClearsEveryFilterAndJumpsTheSmoothersToTheirTargets) {
    const Knobs before{0.9f, 0.8f, 0.3f, 0.1f, 0.7f};
    const Knobs after{0.2f, 0.4f, 0.9f, 0.8f, 0.7f};
    GreenRussianBmp used(kBlock, kRate, 1.0f);
    apply(used, before, true);
    const std::vector<float> loud = noise(kBlock * 20, 8, 0.9f);
    std::vector<float> out(kBlock);
    for (int b = 0; b < 20; ++b) {
        used.process(loud.data() + b * kBlock, out.data());
    }
    apply(used, after, false);
    used.process(loud.data(), out.data());
    GreenRussianBmp unreset(kBlock, kRate, 1.0f);
    apply(unreset, before, true);
    for (int b = 0; b < 20; ++b) {
        unreset.process(loud.data() + b * kBlock, out.data());
    }
    apply(unreset, after, false);
    unreset.process(loud.data(), out.data());
    used.reset();

    GreenRussianBmp fresh(kBlock, kRate, 1.0f);
    apply(fresh, after, true);
    const std::vector<float> in = noise(kBlock * 8, 9, 0.4f);
    std::vector<float> expected(kBlock), without(kBlock);
    for (int b = 0; b < 8; ++b) {
        used.process(in.data() + b * kBlock, out.data());
        fresh.process(in.data() + b * kBlock, expected.data());
        unreset.process(in.data() + b * kBlock, without.data());
        ASSERT_EQ(out, expected) << "block " << b;
        if (b == 0) {
            EXPECT_NE(without, expected);
        }
    }
}

// Every knob jumps with the init flag and glides without it.
TEST(GreenRussianBmp, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<GreenRussianBmp>(
        "GreenRussianBmp",
        [](int blockSize) {
            auto d = std::make_shared<GreenRussianBmp>(blockSize, kRate, 1.0f);
            d->setGain(0.4f, true);
            d->setOutputLevel(0.4f, true);
            d->setBlend(0.4f, true);
            d->setTone(0.4f, true);
            return d;
        },
        monoIntoRun<GreenRussianBmp>, kBlock,
        {{"Gain", [](GreenRussianBmp& d, bool f) { d.setGain(0.9f, f); }},
         {"OutputLevel", [](GreenRussianBmp& d, bool f) { d.setOutputLevel(0.9f, f); }},
         {"Blend", [](GreenRussianBmp& d, bool f) { d.setBlend(0.9f, f); }},
         {"Tone", [](GreenRussianBmp& d, bool f) { d.setTone(0.9f, f); }}});
}

} // namespace
