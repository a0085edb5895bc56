#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"

#include "dist/Greenbox/Greenbox.h"
#include "dist/Greenbox/GreenboxShaper.h"
#include "dist/Greenbox/ScaledSmoothedGain.h"
#include "tables/GreenboxTables.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/SmoothedGain.h"
#include "dsp4-math/SmoothedPair.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

// Every setter takes the unit's init flag, with which the value takes effect at once.
static_assert(std::is_same_v<decltype(&Greenbox::setGain), void (Greenbox::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Greenbox::setMix), void (Greenbox::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Greenbox::setTone), void (Greenbox::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Greenbox::setOutputLevel), void (Greenbox::*)(float, bool)>);

struct Knobs {
    float gain;
    float tone;
    float mix;
    float levelDb;
};

void apply(Greenbox& drive, const Knobs& k, bool immediate) {
    drive.setGain(k.gain, immediate);
    drive.setTone(k.tone, immediate);
    drive.setMix(k.mix, immediate);
    drive.setOutputLevel(k.levelDb, immediate);
}

BlockRun runOf(std::shared_ptr<Greenbox> drive, int blockSize) {
    return monoIntoRun(drive, blockSize);
}

// The drive and post gains glide toward their 6 dB and 12 dB scaled targets whatever the flag: each
// run starts after a second of silence.
Factory factoryOf(const Knobs& k) {
    return [k](int blockSize) {
        auto drive = std::make_shared<Greenbox>(blockSize, kRate, 1.0f);
        apply(*drive, k, true);
        const BlockRun run = runOf(drive, blockSize);
        warmUp(run, blockSize);
        return run;
    };
}

// The block against its stages built from their figures: the input times 1 / 4.2426; three times up,
// the 720.484 Hz high-pass at 3 fs, the drive glide at 6 dB over the gain target "t10"(knob) +
// 10^-1.2, the clip at 10^0.5, the shaper, then 10^-1.05 and the sum 0.9 x clipped + 0.9 x clean;
// back down, the 723.431 Hz low-pass, the tone rows, the 12 dB post gain, the mix (fully wet) and
// the level 10^(dB/20) x 1.9953 over the input gain, bit for bit; then the drive at gains 0 and 1,
// and a level that glides every sample by the float nearest 1 - exp(-2 pi / (0.02 fs)) of the way.
TEST(Greenbox, TheBlockIsItsStagesAtTheirFiguresBitForBit) {
    constexpr float kRate = 44100.0f;
    Greenbox drive(kBlock, kRate, 1.0f);
    drive.setGain(0.6f, true);
    drive.setTone(0.3f, true);
    drive.setMix(1.0f, true);
    drive.setOutputLevel(-6.0f, true);
    const float inputGain = 1.0f / 4.2426f;
    OnePoleLag highPass(720.484f, 3.0f * kRate, 0.0f);
    OnePoleLpf lowPass(723.431f, kRate);
    SmoothedGain driveGain(6.0f, 0.2f, 3.0f * kRate);
    driveGain.setLevelNow(std::min(StandardTaper("t10").calc(0.6f) + 0.063095734f, 1.0f));
    SmoothedGain postGain(12.0f, 0.2f, kRate);
    postGain.setLevel(1.0f);
    SmoothedPair sum(0.9f, 0.9f, 0.02f, 3.0f * kRate);
    sum.setImmediate(0.9f, 0.9f);
    SmoothedPair mix(0.3f, 0.7f, 0.02f, kRate);
    mix.setImmediate(0.0f, 1.0f);
    OneDli tone(tables::kGreenboxToneRows, kBlock, kRate);
    tone.calc(0.3f, kRate);
    tone.snapGains();
    GreenboxShaper shaper;
    UpDownSampler sampler(kBlock, 3, 6);
    float levelTarget = std::pow(10.0f, -6.0f / 20.0f) * 1.9953f;
    float level = levelTarget;
    const auto levelCoefficient = static_cast<float>(-std::expm1(-6.283185307179586 / (0.02 * 44100.0)));
    const std::vector<float> in = noise(kBlock * 30, 51, 0.5f);
    std::vector<float> out(kBlock), x(kBlock), os(3 * kBlock), clean(3 * kBlock);
    for (int b = 0; b < 30; ++b) {
        const float* block = in.data() + b * kBlock;
        if (b == 10 || b == 20) {
            // Gain 0 leaves the drive its floor 10^-1.2; gain 1 reaches 1 + 10^-1.2, held at 1.
            drive.setGain(b == 10 ? 0.0f : 1.0f, false);
            driveGain.setLevel(b == 10 ? 0.063095734f : 1.0f);
        }
        if (b == 15) {
            drive.setOutputLevel(-60.0f, false);
            levelTarget = std::pow(10.0f, -60.0f / 20.0f) * 1.9953f;
        }
        drive.process(block, out.data());
        for (int i = 0; i < kBlock; ++i) {
            x[i] = block[i] * inputGain;
        }
        sampler.getUpsampler().upsample(x.data(), os.data(), kBlock, 3);
        sampler.getUpFilter()->process(os.data(), os.data() + os.size(), os.data());
        clean = os;
        highPass.processHighPass(clean.data(), clean.data() + clean.size(), os.data());
        for (float& v : os) {
            v = std::max(std::min(driveGain.process(v) * 3.1622777f, 1.0f), -1.0f);
        }
        shaper.process(os.data(), os.data(), 3 * kBlock);
        for (std::size_t i = 0; i < os.size(); ++i) {
            sum.advance();
            os[i] = sum.getA() * (os[i] * 0.089125104f) + sum.getB() * clean[i];
        }
        sampler.getDownFilter()->process(os.data(), os.data() + os.size(), os.data());
        sampler.getDownsampler().downsample(os.data(), x.data(), kBlock, 3);
        lowPass.processBlock(x.data(), x.data() + kBlock, x.data());
        for (float& v : x) {
            v = postGain.process(tone.process(v));
        }
        for (int i = 0; i < kBlock; ++i) {
            mix.advance();
            level += (levelTarget - level) * levelCoefficient;
            ASSERT_EQ(out[i], level * (1.0f / inputGain) * (mix.getA() * block[i] + mix.getB() * x[i]))
                << "block " << b << " sample " << i;
        }
    }
}

TEST(Greenbox, FamilyProperties) {
    for (const Knobs& k :
         {Knobs{1.0f, 0.5f, 1.0f, 0.0f}, Knobs{0.0f, 0.0f, 0.5f, 0.0f}, Knobs{1.0f, 1.0f, 0.0f, 0.0f}}) {
        // The dry path is linear: the bound grows with the input.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 10.0f, 400, "Greenbox", 10.0f);
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-4f, "Greenbox");
    }
}

// Mix 0 still passes 1 % wet: the output is 0.99 x the input x 1.9953 (0 dB) x 4.2426 (the inverse
// input gain) plus a faint wet share; the level follows the dB setting without limit.
TEST(Greenbox, MixZeroIsNearlyAllDryAndTheLevelScalesByItsDecibels) {
    const std::vector<float> in = sine(700.0f, 0.01f, kBlock * 40);
    const std::vector<float> dry = runBlocks(factoryOf({0.0f, 0.5f, 0.0f, 0.0f})(kBlock), in, kBlock);
    const float dryGain = 0.99f * 1.9953f * 4.2426f;
    const float measured = toneAmplitude(dry, 700.0f, dry.size() / 2) / 0.01f;
    EXPECT_NEAR(measured, dryGain, 0.05f * dryGain);
    const std::vector<float> quieter = runBlocks(factoryOf({0.0f, 0.5f, 0.0f, -27.0f})(kBlock), in, kBlock);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(quieter[i], dry[i] * std::pow(10.0f, -27.0f / 20.0f), 1e-5f) << i;
    }
}

// The output level is 10^(dB/20) x 1.9953 ahead of the inverse input gain: 1.9953 at 0 dB and 0.0891
// at -27 dB, each to half a unit in its last digit. Built with an input scale of 1e-6 the drive path
// carries a millionth of the input, so at mix 0 the output is the level x the inverse input gain x
// 0.99 x the input, the 1 % wet share some 1e-8 of it.
TEST(Greenbox, TheOutputLevelIsTheDecibelGainTimesTwoNearly) {
    constexpr float kScale = 1e-6f;
    const double inverseInputGain = 1.0 / static_cast<double>(kScale / 4.2426f);
    const std::vector<float> in = sine(700.0f, 0.5f, kBlock * 20);
    const struct {
        float db;
        double level;
        double halfUnit;
    } cases[] = {{0.0f, 1.9953, 5e-5}, {-27.0f, 0.0891, 5e-5},
                 // No clamp: levels past the unit's -27..0 dB play as their decibels give.
                 {12.0f, 7.9434, 5e-5}, {-60.0f, 0.0019953, 5e-8}};
    for (const auto& c : cases) {
        Greenbox drive(kBlock, kRate, kScale);
        apply(drive, Knobs{0.0f, 0.5f, 0.0f, c.db}, true);
        std::vector<float> out(in.size());
        for (std::size_t at = 0; at < in.size(); at += kBlock) {
            drive.process(in.data() + at, out.data() + at);
        }
        for (std::size_t i = 0; i < in.size(); ++i) {
            if (std::fabs(in[i]) > 0.1f) {
                const double level = out[i] / (0.99 * inverseInputGain * in[i]);
                ASSERT_NEAR(level, c.level, c.halfUnit) << c.db << " dB, sample " << i;
            }
        }
    }
    // A gliding level moves every sample by 1 - exp(-2 pi / (0.02 fs)) of the way to its target.
    Greenbox drive(kBlock, kRate, kScale);
    apply(drive, Knobs{0.0f, 0.5f, 0.0f, 0.0f}, true);
    drive.setOutputLevel(-27.0f, false);
    const auto coefficient =
        static_cast<float>(-std::expm1(-6.283185307179586 / (0.02 * static_cast<double>(kRate))));
    const float target = std::pow(10.0f, -27.0f / 20.0f) * 1.9953f;
    float expected = 1.9953f;
    std::vector<float> out(in.size());
    for (std::size_t at = 0; at < in.size(); at += kBlock) {
        drive.process(in.data() + at, out.data() + at);
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        expected += (target - expected) * coefficient;
        if (std::fabs(in[i]) > 0.1f) {
            ASSERT_NEAR(out[i] / (0.99 * inverseInputGain * in[i]), expected, 5e-5) << "gliding, sample " << i;
        }
    }
}

// The wet share is the mix knob plus 0.01, at most 1: from 0.99 up the mix is fully wet.
TEST(Greenbox, MixFromPoint99IsFullyWet) {
    const std::vector<float> in = noise(kBlock * 30, 17, 0.2f);
    const auto run = [&](float mix) { return runBlocks(factoryOf({0.6f, 0.3f, mix, -6.0f})(kBlock), in, kBlock); };
    EXPECT_EQ(run(0.99f), run(1.0f));
    EXPECT_NE(run(0.98f), run(1.0f));
    // Between the ends the wet share is w = knob + 0.01 and the dry share 1 - w: at 0 dB the output
    // is w x the fully wet output plus (1 - w) x the input x 1.9953 x 4.2426.
    const std::vector<float> wet = runBlocks(factoryOf({0.6f, 0.3f, 1.0f, 0.0f})(kBlock), in, kBlock);
    for (const float knob : {0.25f, 0.5f}) {
        const std::vector<float> mixed = runBlocks(factoryOf({0.6f, 0.3f, knob, 0.0f})(kBlock), in, kBlock);
        const float w = knob + 0.01f;
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_NEAR(mixed[i], w * wet[i] + (1.0f - w) * in[i] * 1.9953f * 4.2426f, 2e-5f) << knob << " " << i;
        }
    }
}

// The mix glides sample by sample with 1 - exp(-2 pi / (0.02 fs)): sent from 0.2 to 0.8 without
// immediate, the dry share runs from 0.79 toward 0.19 and the wet one from 0.21 toward 0.81, each
// sample of the output (at 0 dB) those shares of the input x 1.9953 x 4.2426 and of the fully wet
// output.
TEST(Greenbox, TheMixGlidesEverySampleOverTwentyMilliseconds) {
    const std::vector<float> in = noise(kBlock * 30, 21, 0.2f);
    const std::vector<float> wet = runBlocks(factoryOf({0.6f, 0.3f, 1.0f, 0.0f})(kBlock), in, kBlock);
    auto drive = std::make_shared<Greenbox>(kBlock, kRate, 1.0f);
    apply(*drive, {0.6f, 0.3f, 0.2f, 0.0f}, true);
    const BlockRun run = runOf(drive, kBlock);
    warmUp(run, kBlock);
    drive->setMix(0.8f, false);
    const std::vector<float> out = runBlocks(run, in, kBlock);
    const float c = 1.0f - std::exp(-2.0f * static_cast<float>(M_PI) / (0.02f * kRate));
    float dryShare = 0.79f;
    float wetShare = 0.21f;
    for (std::size_t i = 0; i < in.size(); ++i) {
        dryShare += (0.19f - dryShare) * c;
        wetShare += (0.81f - wetShare) * c;
        ASSERT_NEAR(out[i], wetShare * wet[i] + dryShare * in[i] * 1.9953f * 4.2426f, 2e-5f) << i;
    }
    // As built, before any mix arrives, both shares rise from 0 toward the built targets, 0.3 dry and
    // 0.7 wet, with the same step.
    Greenbox unset(kBlock, kRate, 1.0f), fullyWet(kBlock, kRate, 1.0f);
    for (Greenbox* d : {&unset, &fullyWet}) {
        d->setGain(0.6f, true);
        d->setTone(0.3f, true);
        d->setOutputLevel(0.0f, true);
    }
    fullyWet.setMix(1.0f, true);
    dryShare = 0.0f;
    wetShare = 0.0f;
    for (std::size_t at = 0; at < in.size(); at += kBlock) {
        std::vector<float> a(kBlock), w(kBlock);
        unset.process(in.data() + at, a.data());
        fullyWet.process(in.data() + at, w.data());
        for (int i = 0; i < kBlock; ++i) {
            dryShare += (0.3f - dryShare) * c;
            wetShare += (0.7f - wetShare) * c;
            ASSERT_NEAR(a[i], wetShare * w[i] + dryShare * in[at + i] * 1.9953f * 4.2426f, 2e-5f) << "as built, " << at + i;
        }
    }
}

// reset clears the high-pass, the low-pass, the tone's band splitter and both oversampling filters
// and puts every smoother at its target (the tone's band gains among them): run loud and sent
// gliding gain, mix, tone and level changes, the drive then plays as one just built and given those
// settings at once (and reset, which on a new drive only ends the post gain's rise), bit for bit.
TEST(Greenbox, ResetClearsTheFiltersAndPutsEverySmootherAtItsTarget) {
    const std::vector<float> loud = noise(kBlock * 30, 22, 0.9f);
    const std::vector<float> in = noise(kBlock * 30, 23, 0.3f);
    Greenbox used(kBlock, kRate, 1.0f);
    apply(used, {0.3f, 0.4f, 0.5f, -6.0f}, true);
    std::vector<float> scratch(kBlock);
    for (std::size_t at = 0; at < loud.size(); at += kBlock) {
        used.process(loud.data() + at, scratch.data());
    }
    used.setGain(0.8f, false);
    used.setMix(0.7f, false);
    used.setTone(0.9f, false);
    used.setOutputLevel(-2.0f, false);
    used.reset();
    Greenbox fresh(kBlock, kRate, 1.0f);
    apply(fresh, {0.8f, 0.9f, 0.7f, -2.0f}, true);
    fresh.reset();
    for (std::size_t at = 0; at < in.size(); at += kBlock) {
        std::vector<float> a(kBlock), b(kBlock);
        used.process(in.data() + at, a.data());
        fresh.process(in.data() + at, b.data());
        ASSERT_EQ(a, b) << "block " << at / kBlock;
    }
}

// The tone interpolator's five rows (low, mid and high band gains, then the two corners in Hz) and
// the clipping curve's six coefficients, entry by entry as the overdrive's voicing gives them.
TEST(Greenbox, ToneRowsAndShaperTableHoldTheVoicing) {
    const float tone[5][5] = {{0.1856023f, 0.08760229f, 0.014f, 510.0f, 1120.0f},
                              {0.1855623f, 0.1295623f, 0.1155623f, 270.0f, 3840.0f},
                              {0.1870826f, 0.1870826f, 0.1870826f, 140.0f, 3040.0f},
                              {0.1854761f, 0.2974761f, 0.3134761f, 470.0f, 2170.0f},
                              {0.1833469f, 0.0f, 1.0f, 1120.0f, 2130.0f}};
    for (int row = 0; row < 5; ++row) {
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(tables::kGreenboxToneRows[row][k], tone[row][k]) << "tone row " << row << ", entry " << k;
        }
    }
    const float shaper[6] = {-0.731913388f, 2.58668494f, 0.0f, -0.854221702f, 2.69229007f, 0.0122844642f};
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(GreenboxShaper::kCoefficients[k], shaper[k]) << "shaper coefficient " << k;
    }
}

// The clipping curve is odd: 0 at 0 and 1.0024 at +-1 (to half a unit in the last digit), the ends of
// the range the limit ahead of it leaves.
TEST(Greenbox, ShaperIsZeroAtRestAndMeetsItsEnds) {
    const float in[3] = {0.0f, 1.0f, -1.0f};
    float out[3] = {};
    GreenboxShaper().process(in, out, 3);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_NEAR(out[1], 1.0024f, 5e-5f);
    EXPECT_NEAR(out[2], -1.0024f, 5e-5f);
    EXPECT_EQ(out[2], -out[1]);
}

// The drive and post gains' setters: a target is held at 1 at most and glides (the state moves by
// the coefficient toward 10^(dB/20) x target each sample), an immediate one is also the current value,
// and snap puts the current value at the target.
TEST(Greenbox, TheScaledGainsTargetImmediateAndSnap) {
    const float scale = std::pow(10.0f, 6.0f / 20.0f);
    const float c = static_cast<float>(1.0 - std::exp(-6.283185307179586 / (0.2 * 3.0 * kRate)));
    for (const float v : {0.25f, 1.0f, 1.5f}) {
        const float held = std::min(v, 1.0f);
        ScaledSmoothedGain glided(6.0f, 0.2f, 3.0f * kRate);
        glided.setTarget(v);
        EXPECT_EQ(glided.getLevel(), held) << v;
        EXPECT_EQ(glided.getState(), 0.0f) << v;
        EXPECT_NEAR(glided.process(1.0f), scale * held * c, 1e-9f) << v;
        ScaledSmoothedGain jumped(6.0f, 0.2f, 3.0f * kRate);
        jumped.setImmediate(v);
        EXPECT_EQ(jumped.getLevel(), held) << v;
        EXPECT_EQ(jumped.getState(), held) << v;
        glided.snap();
        EXPECT_EQ(glided.getState(), held) << v;
    }
}

// Ahead of the clipping curve each sample is lifted by the pre-clip gain, 10^0.5 as a float, and held
// within -1..1: 0.5 becomes 1.5811388 and is held at 1, -0.2 becomes -0.6324555 and passes.
TEST(Greenbox, ThePreClipGainLiftsThenHoldsWithinOne) {
    EXPECT_EQ(0.5f * tables::kGreenboxPreClipGain, 1.5811388f);
    EXPECT_EQ(Greenbox::preClip(0.5f), 1.0f);
    EXPECT_EQ(Greenbox::preClip(-0.5f), -1.0f);
    EXPECT_NEAR(Greenbox::preClip(-0.2f), -0.6324555, 5e-8);
    EXPECT_EQ(Greenbox::preClip(0.3162f), 0.3162f * tables::kGreenboxPreClipGain);
}

// Knobs outside 0..1 fall back: gain to 0, mix and tone to 0.5.
TEST(Greenbox, OutOfRangeKnobsFallBack) {
    const std::vector<float> in = noise(kBlock * 30, 5, 0.2f);
    const auto run = [&](const Knobs& k) { return runBlocks(factoryOf(k)(kBlock), in, kBlock); };
    EXPECT_EQ(run({1.5f, 0.3f, 0.8f, -6.0f}), run({0.0f, 0.3f, 0.8f, -6.0f}));
    EXPECT_EQ(run({0.6f, -0.1f, 2.0f, -6.0f}), run({0.6f, 0.5f, 0.5f, -6.0f}));
    // The other ends: a gain below 0 falls back to 0, a tone above 1 and a mix below 0 to 0.5.
    EXPECT_EQ(run({-0.1f, 1.5f, -1.0f, -6.0f}), run({0.0f, 0.5f, 0.5f, -6.0f}));
}

// More gain, more compression of a loud sine against a quiet one (fully wet).
TEST(Greenbox, GainDrivesTheClipper) {
    const auto spread = [](float gain) {
        const Factory f = factoryOf({gain, 0.5f, 1.0f, 0.0f});
        const std::vector<float> quiet = runBlocks(f(kBlock), sine(300.0f, 0.05f, kBlock * 100), kBlock);
        const std::vector<float> loud = runBlocks(f(kBlock), sine(300.0f, 0.5f, kBlock * 100), kBlock);
        return toDb(toneAmplitude(loud, 300.0f, loud.size() / 2) / toneAmplitude(quiet, 300.0f, quiet.size() / 2));
    };
    EXPECT_LT(spread(1.0f), spread(0.0f));
}

TEST(Greenbox, SetterFuzzStaysFinite) {
    auto drive = std::make_shared<Greenbox>(kBlock, kRate, 1.0f);
    expectSetterFuzzStaysFinite(
        runOf(drive, kBlock),
        [&](float a, float b, int step) {
            apply(*drive, {a, b, a, std::isfinite(b) ? -10.0f * std::fabs(b) : b}, step % 2 == 0);
        },
        5.0f, 100.0f);
}

// Every knob jumps with the init flag and glides without it.
TEST(Greenbox, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<Greenbox>(
        "Greenbox",
        [](int blockSize) {
            auto d = std::make_shared<Greenbox>(blockSize, kRate, 1.0f);
            d->setGain(0.4f, true);
            d->setMix(0.4f, true);
            d->setTone(0.4f, true);
            d->setOutputLevel(0.4f, true);
            return d;
        },
        monoIntoRun<Greenbox>, kBlock,
        {{"Gain", [](Greenbox& d, bool f) { d.setGain(0.9f, f); }},
         {"Mix", [](Greenbox& d, bool f) { d.setMix(0.9f, f); }},
         {"Tone", [](Greenbox& d, bool f) { d.setTone(0.9f, f); }},
         {"OutputLevel", [](Greenbox& d, bool f) { d.setOutputLevel(0.9f, f); }}});
}

} // namespace
