#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"
#include "LogCapture.h"

#include "dist/Fuzz/Fuzz.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TwoBandTone.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/FuzzTables.h"

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

// Gain, level and octave take the immediate flag; the two tone bands take the value alone (they
// always glide).
static_assert(std::is_same_v<decltype(&Fuzz::setGain), void (Fuzz::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Fuzz::setLevel), void (Fuzz::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Fuzz::setOctaveLevel), void (Fuzz::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Fuzz::setLowTone), void (Fuzz::*)(float)>);
static_assert(std::is_same_v<decltype(&Fuzz::setHighTone), void (Fuzz::*)(float)>);

struct Knobs {
    float gain;
    float levelDb;
    float octave;
    float low;
    float high;
};

void apply(Fuzz& fuzz, const Knobs& k, bool immediate) {
    fuzz.setGain(k.gain, immediate);
    fuzz.setLevel(k.levelDb, immediate);
    fuzz.setOctaveLevel(k.octave, immediate);
    fuzz.setLowTone(k.low);
    fuzz.setHighTone(k.high);
}

BlockRun runOf(std::shared_ptr<Fuzz> fuzz, int blockSize) {
    return stereoRun(fuzz, blockSize);
}

Factory factoryOf(const Knobs& k) {
    return [k](int blockSize) {
        auto fuzz = std::make_shared<Fuzz>(blockSize, kRate, 1.0f);
        apply(*fuzz, k, true);
        // The tone gains glide from 0.5; let them arrive before the comparisons.
        const BlockRun run = runOf(fuzz, blockSize);
        warmUp(run, blockSize);
        return run;
    };
}

// The curve is continuous at every breakpoint, a breakpoint belongs to the segment above it, and the
// ends are these: about 0 at 0, about -1 at the negative end, near 0.52 at the positive end.
TEST(Fuzz, TransistorCurveIsContinuousAndSaturatesAsymmetrically) {
    for (float b : tables::kFuzzTransistorBreakpoints) {
        const float below = Fuzz::applyShaper(std::nextafter(b, -2.0f));
        const float at = Fuzz::applyShaper(b);
        EXPECT_NEAR(below, at, 2e-3f) << b;
    }
    // Each breakpoint belongs to the segment above it (0.025251, the eleventh, to segment 11).
    for (std::size_t k = 0; k < std::size(tables::kFuzzTransistorBreakpoints); ++k) {
        const float* r = tables::kFuzzTransistorRows[k + 1];
        const float b = tables::kFuzzTransistorBreakpoints[k];
        EXPECT_EQ(Fuzz::applyShaper(b), ((r[0] * b + r[1]) * b + r[2]) * b + r[3]) << "breakpoint " << k;
    }
    EXPECT_EQ(tables::kFuzzTransistorBreakpoints[10], 0.025251f);
    EXPECT_NEAR(Fuzz::applyShaper(0.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(Fuzz::applyShaper(-1.0f), -1.0f, 0.02f);
    EXPECT_NEAR(Fuzz::applyShaper(1.0f), 0.52f, 5e-3f);
}

TEST(Fuzz, FamilyProperties) {
    for (const Knobs& k : {Knobs{1.0f, 0.0f, 1.0f, 1.0f, 1.0f}, Knobs{0.001f, 0.0f, 0.0f, 0.0f, 0.0f}}) {
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 2.0f, 200,
                                               "Fuzz"); // the high-pass re-centres the lopsided clip
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-5f, "Fuzz");
    }
}

// Knob and level ends: the gain clamps at 0.001 and 1, the level at -60 and 0 dB (-60 dB is 0.001 of
// the 0 dB output), and a constant input leaves nothing after the 200 Hz high-pass.
TEST(Fuzz, ControlEndsClampAndDcIsBlocked) {
    const std::vector<float> in = sine(300.0f, 0.2f, kBlock * 40);
    const auto run = [&](const Knobs& k) { return runBlocks(factoryOf(k)(kBlock), in, kBlock); };
    EXPECT_EQ(run({0.0f, -20.0f, 0.5f, 0.5f, 0.5f}), run({0.001f, -20.0f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(run({3.0f, 3.0f, 7.0f, 0.5f, 0.5f}), run({1.0f, 0.0f, 1.0f, 0.5f, 0.5f}));
    // A level below -60 dB and an octave below 0 play as their ends; a tone band past 1 plays as 1 (its
    // gain 1.75 is held to 1) and one far below 0 as any other whose gain falls below 0.
    EXPECT_EQ(run({0.5f, -70.0f, -1.0f, 0.5f, 0.5f}), run({0.5f, -60.0f, 0.0f, 0.5f, 0.5f}));
    EXPECT_EQ(run({0.5f, -20.0f, 0.5f, 2.0f, 2.0f}), run({0.5f, -20.0f, 0.5f, 1.0f, 1.0f}));
    EXPECT_EQ(run({0.5f, -20.0f, 0.5f, -1.0f, -1.0f}), run({0.5f, -20.0f, 0.5f, -2.0f, -2.0f}));
    const std::vector<float> loud = run({0.5f, 0.0f, 0.5f, 0.5f, 0.5f});
    const std::vector<float> quiet = run({0.5f, -60.0f, 0.5f, 0.5f, 0.5f});
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(quiet[i], loud[i] * 0.001f, 1e-6f) << i;
    }
    const std::vector<float> dc =
        runBlocks(factoryOf({1.0f, 0.0f, 1.0f, 1.0f, 1.0f})(kBlock), std::vector<float>(kBlock * 200, 0.5f), kBlock);
    EXPECT_LT(peakOf(dc, dc.size() - kBlock), 1e-4f);
}

// The octave term carries the doubled frequency: with the octave up, a quiet 200 Hz sine gains a
// strong 400 Hz component that octave 0 lacks.
TEST(Fuzz, TheOctaveKnobAddsTheDoubledFrequency) {
    const std::vector<float> in = sine(200.0f, 0.02f, kBlock * 200);
    const auto second = [&](float octave) {
        const std::vector<float> out = runBlocks(factoryOf({0.02f, 0.0f, octave, 1.0f, 1.0f})(kBlock), in, kBlock);
        return toneAmplitude(out, 400.0f, out.size() / 2) / toneAmplitude(out, 200.0f, out.size() / 2);
    };
    EXPECT_GT(second(1.0f), 4.0f * second(0.0f));
}

// The tone bands: low tone 0 takes the lows 12 dB down against low tone 1, the highs stay.
TEST(Fuzz, ToneBandsRunFromMinusTwelveDecibelsToUnity) {
    auto fuzz = std::make_shared<Fuzz>(kBlock, kRate, 1.0f);
    fuzz->setLowTone(0.0f);
    fuzz->setHighTone(1.0f);
    std::vector<float> low = sine(30.0f, 0.1f, kBlock * 200);
    std::vector<float> lowOut(low.size());
    fuzz->applyTone(low.data(), low.data() + low.size(), lowOut.data());
    EXPECT_NEAR(toDb(toneAmplitude(lowOut, 30.0f, lowOut.size() / 2) / 0.1f), -12.0f, 0.5f);
    std::vector<float> high = sine(15000.0f, 0.1f, kBlock * 200);
    std::vector<float> highOut(high.size());
    fuzz->applyTone(high.data(), high.data() + high.size(), highOut.data());
    EXPECT_NEAR(toDb(toneAmplitude(highOut, 15000.0f, highOut.size() / 2) / 0.1f), 0.0f, 0.5f);
}

// The clip stage's figures: the input scaled by 1 / 4.2426, the drive 45 x gain, the octave term
// 16 x the internal octave (8 at knob 1). Each band's gain runs 0.74881 x knob + 0.25119: with both
// bands at one knob (reset to it) a steady input comes out at that gain, 0.25119 at 0 to 1 at 1.
TEST(Fuzz, TheClipFiguresAndTheToneLaw) {
    EXPECT_EQ(Fuzz::kFullScaleDivisor, 4.2426f);
    EXPECT_EQ(Fuzz::kDrive, 45.0f);
    EXPECT_EQ(Fuzz::kOctaveWeight, 16.0f);
    for (const float knob : {0.0f, 0.3f, 1.0f}) {
        Fuzz fuzz(kBlock, kRate, 1.0f);
        fuzz.setLowTone(knob);
        fuzz.setHighTone(knob);
        fuzz.reset(); // the gains at their targets
        std::vector<float> steady(256, 1.0f);
        std::vector<float> out(steady.size());
        fuzz.applyTone(steady.data(), steady.data() + steady.size(), out.data());
        EXPECT_NEAR(out.back(), 0.74881f * knob + 0.25119f, 5e-6f) << knob;
    }
    // Without the reset both band gains glide from their start of 0.5 with a 0.02 s time constant,
    // one step a sample: a steady input reads the glide itself (the two bands sum to the input).
    Fuzz fuzz(kBlock, kRate, 1.0f);
    fuzz.setLowTone(1.0f);
    fuzz.setHighTone(1.0f);
    SmoothedValue glide(0.5f, TimeConstantSec{0.02f}, kRate);
    glide.setTarget(1.0f, false);
    std::vector<float> steady(2000, 1.0f);
    std::vector<float> out(steady.size());
    fuzz.applyTone(steady.data(), steady.data() + steady.size(), out.data());
    for (std::size_t i = 0; i < out.size(); ++i) {
        ASSERT_NEAR(out[i], glide.process(), 2e-6f) << i;
    }
    SmoothedValue slower(0.5f, TimeConstantSec{0.0205f}, kRate);
    slower.setTarget(1.0f, false);
    float away = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        away = std::max(away, std::fabs(out[i] - slower.process()));
    }
    EXPECT_GT(away, 1e-4f) << "0.0205 s is told apart";
}

// The cutoff in Hz of a one-pole section whose pole (feedback weight) is e, at the given rate.
double cutoffOfPole(double e, double rate) {
    return -std::log(e) * rate / (2.0 * M_PI);
}

// What each limited setter hands its smoother, at once and gliding: the gain held to 0.001..1 (so
// a knob of 0 drives at 45 x 0.001), the level held to -60..0 dB and taken as 10^(dB / 20) (-60 dB
// is 0.001, +3 dB plays as 0 dB), the octave held to 0..1 and halved. A value past an end writes
// one "Error" record and the ends themselves none.
TEST(Fuzz, TheLimitedSettersHandTheirSmoothersTheStatedTargets) {
    const struct {
        const char* name;
        void (Fuzz::*setter)(float, bool);
        const SmoothedValue& (Fuzz::*smoother)() const;
        float value;
        float target;
        bool recorded;
    } cases[] = {
        {"gain 0", &Fuzz::setGain, &Fuzz::getGainSmoother, 0.0f, 0.001f, true},
        {"gain 0.0005", &Fuzz::setGain, &Fuzz::getGainSmoother, 0.0005f, 0.001f, true},
        {"gain -3", &Fuzz::setGain, &Fuzz::getGainSmoother, -3.0f, 0.001f, true},
        {"gain 0.001", &Fuzz::setGain, &Fuzz::getGainSmoother, 0.001f, 0.001f, false},
        {"gain 0.6", &Fuzz::setGain, &Fuzz::getGainSmoother, 0.6f, 0.6f, false},
        {"gain 1", &Fuzz::setGain, &Fuzz::getGainSmoother, 1.0f, 1.0f, false},
        {"gain 1.5", &Fuzz::setGain, &Fuzz::getGainSmoother, 1.5f, 1.0f, true},
        {"level -60 dB", &Fuzz::setLevel, &Fuzz::getLevelSmoother, -60.0f, 0.001f, false},
        {"level -70 dB", &Fuzz::setLevel, &Fuzz::getLevelSmoother, -70.0f, 0.001f, true},
        {"level -20 dB", &Fuzz::setLevel, &Fuzz::getLevelSmoother, -20.0f, 0.1f, false},
        {"level 0 dB", &Fuzz::setLevel, &Fuzz::getLevelSmoother, 0.0f, 1.0f, false},
        {"level +3 dB", &Fuzz::setLevel, &Fuzz::getLevelSmoother, 3.0f, 1.0f, true},
        {"octave 0", &Fuzz::setOctaveLevel, &Fuzz::getOctaveSmoother, 0.0f, 0.0f, false},
        {"octave -0.5", &Fuzz::setOctaveLevel, &Fuzz::getOctaveSmoother, -0.5f, 0.0f, true},
        {"octave 0.6", &Fuzz::setOctaveLevel, &Fuzz::getOctaveSmoother, 0.6f, 0.3f, false},
        {"octave 1", &Fuzz::setOctaveLevel, &Fuzz::getOctaveSmoother, 1.0f, 0.5f, false},
        {"octave 1.5", &Fuzz::setOctaveLevel, &Fuzz::getOctaveSmoother, 1.5f, 0.5f, true},
    };
    for (const auto& c : cases) {
        for (const bool immediate : {true, false}) {
            Fuzz fuzz(kBlock, kRate, 1.0f);
            vlx::testing::LogCapture capture;
            (fuzz.*c.setter)(c.value, immediate);
            const SmoothedValue& smoother = (fuzz.*c.smoother)();
            // The dB law rounds in float: to a millionth of the level.
            EXPECT_NEAR(smoother.getTarget(), c.target, 1e-6f * c.target) << c.name << " immediate " << immediate;
            if (immediate) {
                EXPECT_EQ(smoother.getCurrent(), smoother.getTarget()) << c.name;
            }
            std::size_t errors = 0;
            for (const vlx::testing::LogRecord& record : capture.records()) {
                errors += record.level == "Error" ? 1u : 0u;
            }
            EXPECT_EQ(errors, c.recorded ? 1u : 0u) << c.name << " immediate " << immediate;
        }
    }
}

// A new fuzz starts gain 0.5, octave 0.2 and level 0.2, the first two smoothed at three times the
// rate; the high-pass sits at 200 Hz, the rectified signal's follower at 20 Hz of the oversampled
// rate, and the tone's crossover at 1000 Hz (read from the decay of its impulse response with the
// low band at 1 and the high band at its floor).
TEST(Fuzz, StartsAndCutoffs) {
    Fuzz fuzz(kBlock, kRate, 1.0f);
    const std::pair<const SmoothedValue*, float> starts[] = {
        {&fuzz.getGainSmoother(), 0.5f}, {&fuzz.getOctaveSmoother(), 0.2f}, {&fuzz.getLevelSmoother(), 0.2f}};
    for (const auto& [smoother, start] : starts) {
        EXPECT_EQ(smoother->getTarget(), start);
        EXPECT_EQ(smoother->getCurrent(), start);
    }
    const double oversampledRate = 3.0 * kRate;
    EXPECT_NEAR(cutoffOfPole(1.0 - fuzz.getGainSmoother().getInputWeight(), oversampledRate),
                SmoothedValue::kDefaultCutoffHz, 5e-3);
    EXPECT_NEAR(cutoffOfPole(1.0 - fuzz.getOctaveSmoother().getInputWeight(), oversampledRate),
                SmoothedValue::kDefaultCutoffHz, 5e-3);
    EXPECT_NEAR(cutoffOfPole(1.0 - fuzz.getLevelSmoother().getInputWeight(), kRate), SmoothedValue::kDefaultCutoffHz,
                5e-3);
    EXPECT_NEAR(cutoffOfPole(1.0 - fuzz.getHighPass().coefficient(), kRate), 200.0, 0.5);
    EXPECT_EQ(fuzz.getHighPass().state(), 0.0f);
    EXPECT_NEAR(cutoffOfPole(1.0 - fuzz.getEnvelope().coefficient(), oversampledRate), 20.0, 0.5);
    EXPECT_EQ(fuzz.getEnvelope().state(), 0.0f);

    fuzz.setLowTone(1.0f);
    fuzz.setHighTone(0.0f);
    fuzz.reset();
    std::vector<float> impulse(8, 0.0f);
    impulse[0] = 1.0f;
    std::vector<float> out(impulse.size());
    fuzz.applyTone(impulse.data(), impulse.data() + impulse.size(), out.data());
    EXPECT_NEAR(cutoffOfPole(static_cast<double>(out[2]) / out[1], kRate), 1000.0, 0.5);
    EXPECT_NEAR(cutoffOfPole(static_cast<double>(out[5]) / out[4], kRate), 1000.0, 0.5);
}

// The block against its stages built from their figures: the mono mix over 4.2426; three times up
// through the 36 cascades; per oversampled sample the 20 Hz follower of the magnitude, the octave
// term 16 x the internal octave, the drive 45 x gain, the clip to [-1, 1] and the transistor curve;
// back down; the 200 Hz high-pass, the two-band tone (1 kHz, gains gliding 0.02 s from 0.5) and the
// level. Gain, octave and level are set at once and step once a block.
// Gain and octave glide with 3.2 ms at three times the rate and the level with 3.2 ms at the rate,
// but each takes one step a block: after every block the three stand where one step a block puts
// them, well short of where a step a sample would.
TEST(Fuzz, GainOctaveAndLevelStepOnceABlock) {
    Fuzz fuzz(kBlock, kRate, 1.0f);
    fuzz.setGain(1.0f, false);
    fuzz.setOctaveLevel(1.0f, false);
    fuzz.setLevel(0.0f, false);
    SmoothedValue gain(0.5f, SmoothedValue::kDefaultCutoffHz, 3.0f * kRate);
    SmoothedValue octave(0.2f, SmoothedValue::kDefaultCutoffHz, 3.0f * kRate);
    SmoothedValue level(0.2f, SmoothedValue::kDefaultCutoffHz, kRate);
    gain.setTarget(1.0f, false);
    octave.setTarget(0.5f, false);
    level.setTarget(1.0f, false);
    std::vector<float> silence(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    for (int b = 0; b < 20; ++b) {
        fuzz.process(silence.data(), silence.data(), outL.data(), outR.data());
        EXPECT_EQ(fuzz.getGainSmoother().getCurrent(), gain.process()) << b;
        EXPECT_EQ(fuzz.getOctaveSmoother().getCurrent(), octave.process()) << b;
        EXPECT_EQ(fuzz.getLevelSmoother().getCurrent(), level.process()) << b;
    }
    // Twenty blocks bring the gain 4.61 % of its way and the level 13.21 %, where a step a sample
    // would have brought them 95 % and 99.99 %.
    EXPECT_NEAR((fuzz.getGainSmoother().getCurrent() - 0.5f) / 0.5f, 0.0461f, 5e-5f);
    EXPECT_NEAR((fuzz.getLevelSmoother().getCurrent() - 0.2f) / 0.8f, 0.1321f, 5e-5f);
}

// Reset jumps gain, octave and level to their targets and clears both oversampling filters, the
// high-pass, the follower and the tone: a fuzz played loud, sent new settings gliding and reset
// plays bit for bit as a new one given those settings and reset.
TEST(Fuzz, ResetJumpsTheGlidesAndClearsEveryFilter) {
    const Knobs later{0.8f, -12.0f, 0.9f, 0.3f, 0.7f};
    Fuzz used(kBlock, kRate, 1.0f);
    Fuzz fresh(kBlock, kRate, 1.0f);
    apply(used, {0.2f, -3.0f, 0.1f, 0.9f, 0.1f}, true);
    std::vector<float> loud = noise(kBlock * 20, 31, 0.9f), outL(kBlock), outR(kBlock);
    for (std::size_t at = 0; at < loud.size(); at += kBlock) {
        used.process(loud.data() + at, loud.data() + at, outL.data(), outR.data());
    }
    apply(used, later, false);
    used.reset();
    for (const SmoothedValue* smoother :
         {&used.getGainSmoother(), &used.getOctaveSmoother(), &used.getLevelSmoother()}) {
        EXPECT_EQ(smoother->getCurrent(), smoother->getTarget());
    }
    EXPECT_EQ(used.getGainSmoother().getCurrent(), 0.8f);
    EXPECT_EQ(used.getOctaveSmoother().getCurrent(), 0.45f);
    EXPECT_EQ(used.getHighPass().state(), 0.0f);
    EXPECT_EQ(used.getEnvelope().state(), 0.0f);
    apply(fresh, later, true);
    fresh.reset();
    const std::vector<float> in = noise(kBlock * 10, 32, 0.3f);
    std::vector<float> freshL(kBlock), freshR(kBlock);
    for (std::size_t at = 0; at < in.size(); at += kBlock) {
        std::vector<float> a(in.begin() + static_cast<long>(at), in.begin() + static_cast<long>(at) + kBlock);
        std::vector<float> b = a;
        used.process(a.data(), a.data(), outL.data(), outR.data());
        fresh.process(b.data(), b.data(), freshL.data(), freshR.data());
        ASSERT_EQ(outL, freshL) << at;
    }
}

// The input is scaled by the constructor's third argument over 4.2426 (the unit's 1, and 2.5). Half-way
// every knob moves: gain, octave and level glide a step a block, the tone's bands glide sample by sample
// (the reference tone is sent the same bands at the same sample).
TEST(Fuzz, TheBlockIsItsStagesAtTheirFigures) {
    for (const float inputScale : {1.0f, 2.5f}) {
        Fuzz fuzz(kBlock, kRate, inputScale);
        apply(fuzz, {0.3f, -6.0f, 0.8f, 0.2f, 0.9f}, true);
        UpDownSampler::UpSampleFilter36 up, down;
        OnePoleLag envelope(20.0f, 3.0f * kRate, 0.0f), highPass(200.0f, kRate, 0.0f);
        TwoBandTone tone(1000.0f, kRate);
        tone.setLowTone(0.74881f * 0.2f + 0.25119f);
        tone.setHighTone(0.74881f * 0.9f + 0.25119f);
        float drive = 45.0f * 0.3f;
        float octave = 16.0f * (0.5f * 0.8f);
        float level = std::pow(10.0f, -6.0f * 0.05f);
        SmoothedValue gainGlide(kRate), octaveGlide(kRate), levelGlide(kRate);
        std::vector<float> os(3 * kBlock), x(kBlock);
        for (int b = 0; b < 60; ++b) {
            if (b == 30) {
                // Every knob moves: gain, octave and level glide a step a block; the tone's bands,
                // sent here at the same sample, glide sample by sample.
                apply(fuzz, {0.8f, -20.0f, 0.3f, 0.6f, 0.1f}, false);
                gainGlide = fuzz.getGainSmoother();
                octaveGlide = fuzz.getOctaveSmoother();
                levelGlide = fuzz.getLevelSmoother();
                tone.setLowTone(0.74881f * 0.6f + 0.25119f);
                tone.setHighTone(0.74881f * 0.1f + 0.25119f);
            }
            if (b >= 30) {
                drive = Fuzz::kDrive * gainGlide.process();
                octave = Fuzz::kOctaveWeight * octaveGlide.process();
                level = levelGlide.process();
            }
            std::vector<float> left = noise(kBlock, 500 + b, 0.3f), right = noise(kBlock, 600 + b, 0.3f);
            std::vector<float> outL(kBlock), outR(kBlock);
            for (int i = 0; i < kBlock; ++i) {
                x[i] = (0.5f * left[i] + 0.5f * right[i]) * (inputScale / 4.2426f);
            }
            fuzz.process(left.data(), right.data(), outL.data(), outR.data());
            upsample3x(x.data(), x.data() + kBlock, os.data());
            UpDownSampler::filterAround(up, down, os.data(), 3 * kBlock, [&](float* chunk, int count) {
                for (int i = 0; i < count; ++i) {
                    const float v = chunk[i];
                    const float env = envelope.process(std::fabs(v));
                    chunk[i] = Fuzz::applyShaper(std::clamp((v + octave * (std::fabs(v) - env)) * drive, -1.0f, 1.0f));
                }
            });
            downsample3x(os.data(), os.data() + 3 * kBlock, x.data());
            highPass.processHighPass(x.data(), x.data() + kBlock, x.data());
            for (int i = 0; i < kBlock; ++i) {
                const float expected = level * tone.process(x[i]);
                ASSERT_EQ(outL[i], expected) << "scale " << inputScale << ", block " << b << " sample " << i;
                ASSERT_EQ(outR[i], expected) << "scale " << inputScale << ", block " << b << " sample " << i;
            }
        }
    }
}

TEST(Fuzz, SetterFuzzStaysFinite) {
    auto fuzz = std::make_shared<Fuzz>(kBlock, kRate, 1.0f);
    expectSetterFuzzStaysFinite(
        runOf(fuzz, kBlock),
        [&](float a, float b, int step) {
            apply(*fuzz, {a, b, b, a, b}, step % 2 == 0);
        },
        5.0f, 2.0f);
}

// A NaN knob keeps the setting before it, gliding or at once: the fuzz plays on bit for bit as its
// twin that never saw it, and a later knob still moves it. The tone bands glide always, so a NaN
// handed on would stay in their smoothers for good.
TEST(Fuzz, ANanKnobKeepsTheSettingBefore) {
    const float nan = std::nanf("");
    const struct {
        const char* name;
        void (*set)(Fuzz&, float, bool);
    } cases[] = {
        {"gain", [](Fuzz& f, float v, bool i) { f.setGain(v, i); }},
        {"level", [](Fuzz& f, float v, bool i) { f.setLevel(v, i); }},
        {"octave level", [](Fuzz& f, float v, bool i) { f.setOctaveLevel(v, i); }},
        {"low tone", [](Fuzz& f, float v, bool) { f.setLowTone(v); }},
        {"high tone", [](Fuzz& f, float v, bool) { f.setHighTone(v); }},
    };
    const std::vector<float> in = sine(40 * kBlock, 220.0f, kRate, 0.3f);
    const Knobs start{0.6f, -12.0f, 0.7f, 0.3f, 0.8f};
    for (const auto& c : cases) {
        for (const bool immediate : {true, false}) {
            auto fuzz = std::make_shared<Fuzz>(kBlock, kRate, 1.0f);
            auto twin = std::make_shared<Fuzz>(kBlock, kRate, 1.0f);
            apply(*fuzz, start, true);
            apply(*twin, start, true);
            c.set(*fuzz, nan, immediate);
            EXPECT_EQ(runBlocks(runOf(fuzz, kBlock), in, kBlock), runBlocks(runOf(twin, kBlock), in, kBlock))
                << c.name << " immediate " << immediate;
            c.set(*fuzz, 0.9f, false);
            c.set(*twin, 0.9f, false);
            EXPECT_EQ(runBlocks(runOf(fuzz, kBlock), in, kBlock), runBlocks(runOf(twin, kBlock), in, kBlock))
                << c.name << " then 0.9";
        }
    }
}

// The gain, the level and the octave level jump with the init flag and glide without it.
TEST(Fuzz, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<Fuzz>(
        "Fuzz",
        [](int blockSize) {
            auto d = std::make_shared<Fuzz>(blockSize, kRate, 1.0f);
            d->setGain(0.4f, true);
            d->setLevel(-6.0f, true);
            d->setOctaveLevel(0.4f, true);
            return d;
        },
        stereoRun<Fuzz>, kBlock,
        {{"gain", [](Fuzz& d, bool f) { d.setGain(0.9f, f); }},
         {"level", [](Fuzz& d, bool f) { d.setLevel(-1.0f, f); }},
         {"octave level", [](Fuzz& d, bool f) { d.setOctaveLevel(0.9f, f); }}});
}

} // namespace
