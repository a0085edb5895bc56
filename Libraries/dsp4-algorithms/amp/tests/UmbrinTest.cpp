#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AmpTestHarness.h"
#include "HostileSettings.h"
#include "StereoAmpChecks.h"
#include "TestSignals.h"

#include "amp/Umbrin/Umbrin.h"
#include "tables/UmbrinTables.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 256;

void initialise(Umbrin& amp) {
    amp.setGain(0.5f, true);
    amp.setBass(0.5f, true);
    amp.setMid(0.5f, true);
    amp.setTreb(0.5f, true);
    amp.setBias(0.5f, true);
    amp.setSag(1, true);
    amp.setBrightSw(false, false);
}

std::vector<float> runNoise(Umbrin& amp, int blocks, float level, unsigned seed = 80u) {
    return amptest::playNoiseStereo(amp, kBlock, blocks, level, seed);
}

TEST(Umbrin, TheToneStartsClosedThenSilenceSettlesToSilence) {
    Umbrin amp(kBlock, kRate, 1.0f);
    std::vector<float> first = runNoise(amp, 1, 1.0f);
    const float opening = peakOf(std::vector<float>(first.begin(), first.begin() + 16));
    std::vector<float> later = runNoise(amp, 40, 1.0f);
    EXPECT_LT(opening, 0.05f * peakOf(later, later.size() - kBlock)) << "the band gains rise from 0";
    const std::vector<float> quiet = runNoise(amp, 600, 0.0f);
    EXPECT_LT(peakOf(quiet, quiet.size() - kBlock), 1e-5f);
}

TEST(Umbrin, SettersMapAsTheControlsSay) {
    struct Case {
        const char* name;
        void (*set)(Umbrin&);
        void (*same)(Umbrin&); // nullptr: must change the sound
    };
    const Case cases[] = {
        {"sag 3 acts as 2", [](Umbrin& a) { a.setSag(3, false); }, [](Umbrin& a) { a.setSag(2, false); }},
        {"sag -1 acts as 0", [](Umbrin& a) { a.setSag(-1, false); }, [](Umbrin& a) { a.setSag(0, false); }},
        {"gain 1.5 acts as 1", [](Umbrin& a) { a.setGain(1.5f, true); }, [](Umbrin& a) { a.setGain(1.0f, true); }},
        {"gain NaN acts as 0", [](Umbrin& a) { a.setGain(std::numeric_limits<float>::quiet_NaN(), true); },
         [](Umbrin& a) { a.setGain(0.0f, true); }},
        {"bias NaN keeps the threshold", [](Umbrin& a) { a.setBias(std::numeric_limits<float>::quiet_NaN(), false); },
         [](Umbrin& a) { a.setBias(0.5f, false); }},
        // The sag and the bias take no account of the flag: an init and a set do the same.
        {"sag ignores the flag", [](Umbrin& a) { a.setSag(2, false); }, [](Umbrin& a) { a.setSag(2, true); }},
        {"bias ignores the flag", [](Umbrin& a) { a.setBias(0.9f, false); }, [](Umbrin& a) { a.setBias(0.9f, true); }},
        {"gain", [](Umbrin& a) { a.setGain(1.0f, true); }, nullptr},
        {"bass", [](Umbrin& a) { a.setBass(1.0f, true); }, nullptr},
        {"treble", [](Umbrin& a) { a.setTreb(0.0f, true); }, nullptr},
        {"bias", [](Umbrin& a) { a.setBias(0.0f, false); }, nullptr},
        {"bright", [](Umbrin& a) { a.setBrightSw(true, true); }, nullptr},
    };
    Umbrin reference(kBlock, kRate, 1.0f);
    initialise(reference);
    const std::vector<float> base = runNoise(reference, 30, 2.0f);
    for (const Case& c : cases) {
        Umbrin a(kBlock, kRate, 1.0f);
        initialise(a);
        c.set(a);
        const std::vector<float> got = runNoise(a, 30, 2.0f);
        if (c.same == nullptr) {
            EXPECT_GT(maxDifference(got, base), 1e-4) << c.name;
        } else {
            Umbrin b(kBlock, kRate, 1.0f);
            initialise(b);
            c.same(b);
            EXPECT_EQ(got, runNoise(b, 30, 2.0f)) << c.name;
        }
    }
}

// The bias knob is not held to 0..1: past either end the grid threshold line goes on (27.68837 + 4 x
// knob), while an infinity counts as the nearer end.
// Bit for bit against its steps on copies of its stages, built and set as the amp builds and sets
// them: the mean of two different inputs at the level, the preamp, the power amp, then per sample
// twice the sag's output through the tone, and the output level; the knobs glide and the bright
// switch fades in from block 4.
TEST(Umbrin, TheBlockIsItsStepsBitForBit) {
    const float level = 1.5f;
    Umbrin amp(kBlock, kRate, level);
    UmbrinPreamp preamp(kBlock, kRate);
    UmbrinPowerAmp power(kBlock, kRate);
    UmbrinPowerSupply supply(kRate);
    const float* t = tables::kUmbrinToneParameters;
    ThreeBandTone tone({t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10]}, kBlock, kRate);
    const auto set = [&](float gain, float bass, float mid, float treb, bool immediate) {
        amp.setGain(gain, immediate);
        amp.setBass(bass, immediate);
        amp.setMid(mid, immediate);
        amp.setTreb(treb, immediate);
        preamp.setGain(gain, immediate);
        tone.setControl1(bass, immediate);
        tone.setControl2(mid, immediate);
        tone.setControl3(treb, immediate);
        if (immediate) {
            tone.snapGains();
        }
    };
    set(0.7f, 0.4f, 0.6f, 0.3f, true);
    amp.setBias(0.6f, true);
    power.setBias(0.6f);
    amp.setSag(2, true);
    const tables::UmbrinSagRow& row = tables::kUmbrinSagRows[2];
    supply.setAttackTime(row.attackSec);
    supply.setReleaseTime(row.releaseSec);
    supply.setThreshold(row.threshold);
    supply.setRatio(row.ratio);
    for (int b = 0; b < 24; ++b) {
        if (b == 4) {
            set(0.2f, 0.9f, 0.1f, 0.8f, false);
            amp.setBrightSw(true, false);
            preamp.setBright(true, false);
        }
        std::vector<float> inL = noise(kBlock, 30u + static_cast<unsigned>(b));
        std::vector<float> inR = noise(kBlock, 130u + static_cast<unsigned>(b));
        std::vector<float> outL(kBlock), outR(kBlock), s(kBlock), p(kBlock);
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            s[i] = (0.5f * inL[i] + 0.5f * inR[i]) * level;
        }
        preamp.process(s.data(), s.data());
        power.process(s.data(), p.data());
        for (int i = 0; i < kBlock; ++i) {
            s[i] = tone.processSmoothed(2.0f * supply.process(p[i])) * Umbrin::kOutputLevel;
        }
        ASSERT_EQ(outL, s) << "block " << b;
        ASSERT_EQ(outR, s) << "block " << b;
    }
}

// Gain and the three tone knobs jump with the flag and glide without it, to the same end.
TEST(Umbrin, GainAndToneJumpOnTheFlagAndGlideOtherwise) {
    struct Glide {
        const char* name;
        void (Umbrin::*setter)(float, bool);
        float value;
    };
    for (const Glide& g : {Glide{"gain", &Umbrin::setGain, 1.0f}, Glide{"bass", &Umbrin::setBass, 1.0f},
                           Glide{"mid", &Umbrin::setMid, 0.0f}, Glide{"treb", &Umbrin::setTreb, 1.0f}}) {
        Umbrin jump(kBlock, kRate, 1.0f), glide(kBlock, kRate, 1.0f), unchanged(kBlock, kRate, 1.0f);
        for (Umbrin* a : {&jump, &glide, &unchanged}) {
            initialise(*a);
            runNoise(*a, 20, 1.0f);
        }
        (jump.*g.setter)(g.value, true);
        (glide.*g.setter)(g.value, false);
        const std::vector<float> j = runNoise(jump, 1, 1.0f), gl = runNoise(glide, 1, 1.0f),
                                 u = runNoise(unchanged, 1, 1.0f);
        EXPECT_NE(j, gl) << g.name << ": the jump is not the glide";
        EXPECT_NE(gl, u) << g.name << ": the glide has begun";
        runNoise(jump, 400, 1.0f);
        runNoise(glide, 400, 1.0f);
        const std::vector<float> jLate = runNoise(jump, 1, 1.0f), gLate = runNoise(glide, 1, 1.0f);
        EXPECT_LT(maxDifference(jLate, gLate), 1e-3f * std::max(1.0f, peakOf(jLate)))
            << g.name << ": the glide arrives";
    }
}

// The preamp's reset clears every filter it runs (both anti-aliasing filters and the normal path's
// shelf too, not only the high-passes and the gain blocks) and lands the gain glide: a preamp driven
// hard, sent gliding and reset plays on as one just built and given the gain at once, bit for bit.
// (The whole amp cannot: its reset leaves the power amp's grid shifts.)
TEST(Umbrin, AResetPreampPlaysAsAFreshOneGivenItsGainAtOnce) {
    UmbrinPreamp used(kBlock, kRate), fresh(kBlock, kRate);
    used.setGain(0.2f, true);
    std::vector<float> out(kBlock), freshOut(kBlock);
    for (int b = 0; b < 40; ++b) {
        const std::vector<float> in = noise(kBlock, 700u + static_cast<unsigned>(b), 3.0f);
        used.process(in.data(), out.data());
    }
    used.setGain(0.8f, false);
    used.reset();
    fresh.setGain(0.8f, true);
    for (int b = 0; b < 30; ++b) {
        const std::vector<float> in = noise(kBlock, 900u + static_cast<unsigned>(b));
        used.process(in.data(), out.data());
        fresh.process(in.data(), freshOut.data());
        ASSERT_EQ(out, freshOut) << "block " << b;
    }
    EXPECT_GT(peakOf(out), 0.0f);
}

TEST(Umbrin, TheBiasLineExtendsPastItsEnds) {
    const auto run = [](float bias) {
        Umbrin a(kBlock, kRate, 1.0f);
        initialise(a);
        a.setGain(1.0f, true);
        a.setBias(bias, false);
        return runNoise(a, 30, 8.0f);
    };
    EXPECT_GT(maxDifference(run(-2.0f), run(0.0f)), 1e-4) << "below 0";
    EXPECT_GT(maxDifference(run(3.0f), run(1.0f)), 1e-4) << "above 1";
    EXPECT_EQ(run(std::numeric_limits<float>::infinity()), run(1.0f));
    EXPECT_EQ(run(-std::numeric_limits<float>::infinity()), run(0.0f));
}

TEST(Umbrin, ALowerSagThresholdSqueezesALoudNote) {
    Umbrin light(kBlock, kRate, 1.0f), heavy(kBlock, kRate, 1.0f);
    for (Umbrin* amp : {&light, &heavy}) {
        initialise(*amp);
        amp->setGain(1.0f, true);
    }
    light.setSag(0, false);
    heavy.setSag(2, false);
    const std::vector<float> a = runNoise(light, 40, 8.0f), b = runNoise(heavy, 40, 8.0f);
    double energyA = 0.0, energyB = 0.0;
    for (std::size_t i = a.size() / 2; i < a.size(); ++i) {
        energyA += double(a[i]) * a[i];
        energyB += double(b[i]) * b[i];
    }
    EXPECT_LT(energyB, 0.95 * energyA);
}

TEST(Umbrin, TheBrightSwitchCrossFadesOverFiftyMilliseconds) {
    Umbrin jumped(kBlock, kRate, 1.0f), glided(kBlock, kRate, 1.0f);
    initialise(jumped);
    initialise(glided);
    jumped.setBrightSw(true, true);
    glided.setBrightSw(true, false);
    const std::vector<float> a = runNoise(jumped, 120, 1.0f), b = runNoise(glided, 120, 1.0f);
    EXPECT_GT(maxDifference(std::vector<float>(a.begin(), a.begin() + kBlock),
                            std::vector<float>(b.begin(), b.begin() + kBlock)),
              1e-4);
    EXPECT_LT(maxDifference(a, b, a.size() - kBlock), 0.02 * peakOf(a, a.size() - kBlock));
}

TEST(Umbrin, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    Umbrin amp(kBlock, kRate, 1.0f);
    initialise(amp);
    std::vector<float> outR(kBlock);
    expectBoundedUnderHostileSettings(
        kBlock,
        [&](float bad) {
            amp.setGain(bad, bad > 0.5f);
            amp.setBass(bad, false);
            amp.setMid(bad, true);
            amp.setTreb(bad, false);
            amp.setBias(bad, false);
            amp.setSag(bad > 0.5f ? 9 : -9, false);
            amp.setBrightSw(bad > 0.5f, false);
        },
        [&](float* l, float* r, float* out) { amp.process(l, r, out, outR.data()); });
}

// Bass, middle and treble set the three bands of one splitter (lows under 100 Hz, highs over 1 kHz,
// each band's gain 0.01 .. 0.999, linear in its knob): the table is that network's response, met at a
// level where the amp is linear enough.
TEST(Umbrin, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<Umbrin>(
        {{"bass",
          &Umbrin::setBass,
          {{100.0, -8.25, -5.94, -2.21},
           {500.0, -5.54, -5.94, -6.11},
           {2000.0, -5.81, -5.94, -6.08},
           {5000.0, -5.92, -5.94, -5.96}}},
         {"mid",
          &Umbrin::setMid,
          {{100.0, -9.76, -5.94, -1.92},
           {500.0, -17.68, -5.94, -0.64},
           {2000.0, -7.74, -5.94, -3.59},
           {5000.0, -6.75, -5.94, -4.99}}},
         {"treble",
          &Umbrin::setTreb,
          {{100.0, -5.99, -5.94, -5.83},
           {500.0, -6.91, -5.94, -4.09},
           {2000.0, -12.85, -5.94, -0.99},
           {5000.0, -19.61, -5.94, -0.43}}}},
        [](Umbrin& amp) { initialise(amp); }, amptest::Stereo{}, kBlock, kRate, 0.01);
}

// The level the amp is built with scales its input and nothing else.
TEST(Umbrin, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<Umbrin>([](Umbrin& a) { stereoamp::turnUp(a); });
}

} // namespace
