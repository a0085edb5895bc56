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

#include "amp/Jcm800/Jcm800.h"
#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/ToneControls.h"
#include "tables/Jcm800Tables.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 256;

void initialise(Jcm800& amp) {
    for (auto setter : {&Jcm800::setGain, &Jcm800::setBass, &Jcm800::setMid, &Jcm800::setTreb, &Jcm800::setBias,
                        &Jcm800::setMasterVolume, &Jcm800::setPresence}) {
        (amp.*setter)(0.5f, true);
    }
    amp.setSag(1, true);
}

std::vector<float> runNoise(Jcm800& amp, int blocks, float level, unsigned seed = 90u) {
    return amptest::playNoiseStereo(amp, kBlock, blocks, level, seed);
}

TEST(Jcm800ToneStack, TheGridMeetsItsTellingNodesAndKeepsToItsRanges) {
    struct Node {
        int bass, mid, treble;
        float values[5];
    };
    const Node nodes[] = {
        {0, 0, 0, {0.200532f, 0.005f, 0.005f, 604.0f, 2856.0f}},
        {0, 0, 4, {0.189847f, 0.04f, 0.565847f, 360.0f, 2200.0f}},
        {0, 4, 0, {0.241658f, 0.385658f, 0.210658f, 540.0f, 660.0f}},
        {2, 2, 2, {0.38178f, 0.10978f, 0.32578f, 200.0f, 1800.0f}},
        {4, 0, 0, {0.457143f, 0.02f, 0.008f, 240.0f, 960.0f}},
        {4, 4, 4, {0.376944f, 0.136944f, 0.528944f, 160.0f, 1720.0f}},
    };
    for (const Node& n : nodes) {
        const std::size_t start = static_cast<std::size_t>((25 * n.bass + 5 * n.mid + n.treble) * 5);
        for (std::size_t c = 0; c < 5; ++c) {
            EXPECT_NEAR(tables::kJcm800ToneStack[start + c], n.values[c], 1e-4f * std::max(1.0f, n.values[c]))
                << n.bass << n.mid << n.treble << " column " << c;
        }
    }
    const float lowest[5] = {0.18f, 0.004f, 0.004f, 120.0f, 280.0f},
                highest[5] = {0.46f, 1.0f, 0.58f, 2200.0f, 2856.0f};
    for (std::size_t i = 0; i < tables::kJcm800ToneStack.size(); ++i) {
        EXPECT_GE(tables::kJcm800ToneStack[i], lowest[i % 5]) << i;
        EXPECT_LE(tables::kJcm800ToneStack[i], highest[i % 5]) << i;
    }
}

// The input scale is the level over 4.2426: the units' level 1.0 gives 1 / 4.2426 (about 0.235704),
// a level of 4.2426 unity.
TEST(Jcm800, TheInputScaleIsTheLevelOver4Point2426) {
    EXPECT_NEAR(Jcm800::kLevelForUnitScale, 4.2426, 5e-5);
    const struct {
        float level;
        double scale;
    } cases[] = {{1.0f, 1.0 / 4.2426}, {4.2426f, 1.0}, {0.5f, 0.5 / 4.2426}};
    for (const auto& c : cases) {
        const Jcm800 amp(kBlock, kRate, c.level);
        EXPECT_NEAR(amp.getInputGain(), c.scale, 5e-8) << c.level;
    }
}

TEST(Jcm800, WorkedValuesOfItsControls) {
    Jcm800 amp(kBlock, kRate, 1.0f);
    EXPECT_EQ(peakOf(runNoise(amp, 10, 1.0f)), 0.0f) << "silent until the master volume is set";
    amp.setMasterVolume(0.5f, true);
    EXPECT_NEAR(amp.powerAmp().masterTarget(), 0.3f, 1e-6f) << "the t30 taper at half travel";
    EXPECT_GT(peakOf(runNoise(amp, 1, 1.0f)), 1e-3f) << "driven from the next block";
    // The taper goes on past both ends of the knob; a NaN is 0, a knob whose drive overflows is ignored.
    struct MasterCase {
        float knob;
        float drive;
    };
    for (const MasterCase c : {MasterCase{1.5f, 2.633334f}, MasterCase{-1.0f, -0.1836733f},
                               MasterCase{std::numeric_limits<float>::quiet_NaN(), 0.0f}, MasterCase{1e9f, 0.0f}}) {
        amp.setMasterVolume(c.knob, true);
        EXPECT_NEAR(amp.powerAmp().masterTarget(), c.drive, 1e-5f) << c.knob;
    }

    struct BiasCase {
        float knob;
        float offset;
    };
    for (const BiasCase c : {BiasCase{0.0f, 0.2666667f}, BiasCase{0.5f, 0.0f}, BiasCase{1.0f, -0.2666667f}}) {
        amp.setBias(c.knob, true);
        EXPECT_NEAR(amp.powerAmp().biasOffset(), c.offset, 1e-6f) << c.knob;
        EXPECT_EQ(amp.powerAmp().biasOffsetB(), amp.powerAmp().biasOffset()) << "both halves, bias " << c.knob;
    }
    amp.setBias(std::numeric_limits<float>::quiet_NaN(), false);
    EXPECT_NEAR(amp.powerAmp().biasOffset(), -0.2666667f, 1e-6f) << "a NaN bias keeps the last";
    EXPECT_EQ(amp.powerAmp().biasOffsetB(), amp.powerAmp().biasOffset()) << "a NaN bias keeps the last on both halves";

    struct SagCase {
        int index;
        int actsAs;
    };
    for (const SagCase c : {SagCase{-1, 0}, SagCase{7, 2}, SagCase{1, 1}}) {
        Jcm800 a(kBlock, kRate, 1.0f), b(kBlock, kRate, 1.0f);
        a.setSag(c.index, false);
        b.setSag(c.actsAs, false);
        EXPECT_EQ(a.supply().threshold(), b.supply().threshold()) << c.index;
        EXPECT_EQ(a.supply().knee(), b.supply().knee()) << c.index;
    }
}

// The bias and the sag setting take no account of the init flag: a bias and a sag step set with it
// play exactly as the same set without it (and unlike no change at all).
TEST(Jcm800, BiasAndSagTakeNoAccountOfTheFlag) {
    Jcm800 flagged(kBlock, kRate, 1.0f), plain(kBlock, kRate, 1.0f), unchanged(kBlock, kRate, 1.0f);
    for (Jcm800* amp : {&flagged, &plain, &unchanged}) {
        initialise(*amp);
        runNoise(*amp, 10, 1.0f);
    }
    flagged.setBias(0.9f, true);
    flagged.setSag(2, true);
    plain.setBias(0.9f, false);
    plain.setSag(2, false);
    const std::vector<float> flaggedOut = runNoise(flagged, 20, 1.0f);
    EXPECT_EQ(flaggedOut, runNoise(plain, 20, 1.0f));
    EXPECT_NE(flaggedOut, runNoise(unchanged, 20, 1.0f));
}

TEST(Jcm800, TheMasterGlidesAtTheBlockRateUnlessImmediate) {
    Jcm800 jumped(kBlock, kRate, 1.0f), glided(kBlock, kRate, 1.0f);
    initialise(jumped);
    initialise(glided);
    jumped.setMasterVolume(1.0f, true);
    glided.setMasterVolume(1.0f, false);
    const std::vector<float> a = runNoise(jumped, 30, 0.5f), b = runNoise(glided, 30, 0.5f);
    double firstDiff = 0.0, lastDiff = 0.0;
    for (int i = 0; i < kBlock; ++i) {
        firstDiff = std::max(firstDiff, double(std::fabs(a[i] - b[i])));
        const std::size_t k = a.size() - kBlock + i;
        lastDiff = std::max(lastDiff, double(std::fabs(a[k] - b[k])));
    }
    EXPECT_GT(firstDiff, 1e-4);
    EXPECT_LT(lastDiff, 0.01 * peakOf(a, a.size() - kBlock)) << "reached within a few blocks";
}

// The amp as the shared stereo checks play it: read-only inputs, copied into the amp's own entry.
struct Jcm800Played : Jcm800 {
    using Jcm800::Jcm800;
    void process(const float* inL, const float* inR, float* outL, float* outR) {
        left.assign(inL, inL + stereoamp::kBlock);
        right.assign(inR, inR + stereoamp::kBlock);
        Jcm800::process(left.data(), right.data(), outL, outR);
    }
    std::vector<float> left, right;
};

// The gain, the three tone knobs and the presence each jump on an init and glide to the same sound
// on a set (the other controls given at once beside it, so that the amp is heard).
TEST(Jcm800, TheKnobsJumpOnAnInitAndGlideOnASet) {
    const struct {
        const char* name;
        void (Jcm800::*set)(float, bool);
        float value;
    } knobs[] = {{"gain", &Jcm800::setGain, 0.9f},
                 {"bass", &Jcm800::setBass, 1.0f},
                 {"mid", &Jcm800::setMid, 0.0f},
                 {"treb", &Jcm800::setTreb, 1.0f},
                 {"presence", &Jcm800::setPresence, 1.0f}};
    for (const auto& knob : knobs) {
        stereoamp::expectImmediateJumpsAndGlideArrives<Jcm800Played>(
            knob.name, [](Jcm800Played& amp) { initialise(amp); },
            [&](Jcm800Played& amp, bool immediate) { (amp.*knob.set)(knob.value, immediate); });
    }
}

TEST(Jcm800, OppositeInputsGiveSilenceAndSilenceSettlesToSilence) {
    Jcm800 amp(kBlock, kRate, 1.0f);
    initialise(amp);
    std::vector<float> outL(kBlock), outR(kBlock);
    for (int b = 0; b < 10; ++b) {
        std::vector<float> x = noise(kBlock, 11u + static_cast<unsigned>(b)), y = x;
        for (float& v : y) {
            v = -v;
        }
        amp.process(x.data(), y.data(), outL.data(), outR.data());
        EXPECT_EQ(peakOf(outL), 0.0f) << "the stages' resting outputs are removed exactly";
    }
    runNoise(amp, 20, 1.0f);
    const std::vector<float> quiet = runNoise(amp, 400, 0.0f);
    EXPECT_LT(peakOf(quiet, quiet.size() - kBlock), 1e-5f);
}

// Bit for bit against its steps on copies of its stages, built and set as the amp builds and sets
// them: the mean of two different inputs at the input scale, the preamp, the 10 Hz DC blocker, the
// tone and then the presence per sample, the power amp, the applied sag per sample, the middle peak,
// high-pass, high shelf and low peak in that order and the output level; the knobs glide from
// block 6 on.
TEST(Jcm800, TheBlockIsItsStepsBitForBit) {
    const float level = 3.0f;
    Jcm800 amp(kBlock, kRate, level);
    Jcm800Preamp preamp(kBlock, kRate);
    Jcm800PowerSupply supply(kRate);
    ThreeDli tone(tables::kJcm800ToneStack.data(), kBlock, kRate);
    Jcm800PowerAmp power(kBlock, kRate);
    BqPeak peakMid(-4.18f, 2150.0f, 0.19f, kRate);
    BqHpf highPass(-0.01f, 60.0f, 0.74f, kRate);
    BqHighShelf highShelf(3.2f, 2700.0f, 0.71f, kRate);
    BqPeak peakLow(4.92f, 108.0f, 2.11f, kRate);
    OnePoleLag dcBlocker(10.0f, kRate, 0.0f);
    OneDli presence(tables::kJcm800PresenceTable, kBlock, kRate);
    tone.setControl1(0.5f);
    tone.setControl2(0.5f);
    tone.setControl3(0.5f);
    tone.snapGains();
    presence.calc(0.5f, kRate);
    presence.snapGains();
    const auto set = [&](float gain, float bass, float mid, float treb, float pres, float master, bool immediate) {
        amp.setGain(gain, immediate);
        amp.setBass(bass, immediate);
        amp.setMid(mid, immediate);
        amp.setTreb(treb, immediate);
        amp.setPresence(pres, immediate);
        amp.setMasterVolume(master, immediate);
        preamp.setGain(gain, immediate);
        ampblocks::setTone(tone, 1, bass, immediate);
        ampblocks::setTone(tone, 2, mid, immediate);
        ampblocks::setTone(tone, 3, treb, immediate);
        setOneDliControl(presence, pres, kRate, immediate);
        power.setMasterVolume(master, immediate);
    };
    set(0.6f, 0.3f, 0.7f, 0.4f, 0.5f, 0.6f, true);
    amp.setBias(0.3f, true);
    power.setBias(0.3f);
    amp.setSag(2, true);
    supply.setSag(2);
    for (int b = 0; b < 30; ++b) {
        if (b == 6) {
            set(0.9f, 0.8f, 0.2f, 0.9f, 0.1f, 0.3f, false);
        }
        std::vector<float> inL = noise(kBlock, 80u + static_cast<unsigned>(b));
        std::vector<float> inR = noise(kBlock, 180u + static_cast<unsigned>(b));
        std::vector<float> outL(kBlock), outR(kBlock), x(kBlock), p(kBlock);
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            x[i] = ((inL[i] + inR[i]) * 0.5f) * (level / 4.2426f);
        }
        float* const w = x.data();
        preamp.process(w, w);
        dcBlocker.processHighPass(w, w + kBlock, w);
        for (float& v : x) {
            v = presence.process(tone.processSmoothed(v));
        }
        power.process(w, p.data());
        for (int i = 0; i < kBlock; ++i) {
            x[i] = supply.apply(p[i], supply.process(p[i]));
        }
        peakMid.process(w, w + kBlock, w);
        highPass.process(w, w + kBlock, w);
        highShelf.process(w, w + kBlock, w);
        peakLow.process(w, w + kBlock, w);
        for (float& v : x) {
            v *= Jcm800::kOutputLevel;
        }
        ASSERT_EQ(outL, x) << "block " << b;
        ASSERT_EQ(outR, x) << "block " << b;
    }
}

TEST(Jcm800, TheControlsMoveTheSound) {
    struct Case {
        const char* name;
        void (Jcm800::*setter)(float, bool);
        float value;
    };
    const Case cases[] = {{"gain", &Jcm800::setGain, 1.0f},         {"bass", &Jcm800::setBass, 1.0f},
                          {"mid", &Jcm800::setMid, 0.0f},           {"treble", &Jcm800::setTreb, 1.0f},
                          {"presence", &Jcm800::setPresence, 1.0f}, {"bias", &Jcm800::setBias, 1.0f}};
    Jcm800 reference(kBlock, kRate, 1.0f);
    initialise(reference);
    const std::vector<float> base = runNoise(reference, 12, 1.0f);
    for (const Case& c : cases) {
        Jcm800 a(kBlock, kRate, 1.0f);
        initialise(a);
        (a.*c.setter)(c.value, true);
        const std::vector<float> got = runNoise(a, 12, 1.0f);
        double diff = 0.0;
        for (std::size_t i = 0; i < got.size(); ++i) {
            diff = std::max(diff, double(std::fabs(got[i] - base[i])));
        }
        EXPECT_GT(diff, 1e-4) << c.name;
    }
}

TEST(Jcm800, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    Jcm800 amp(kBlock, kRate, 1.0f);
    initialise(amp);
    std::vector<float> outR(kBlock);
    expectBoundedUnderHostileSettings(
        kBlock,
        [&](float bad) {
            for (auto setter : {&Jcm800::setGain, &Jcm800::setBass, &Jcm800::setMid, &Jcm800::setTreb, &Jcm800::setBias,
                                &Jcm800::setMasterVolume, &Jcm800::setPresence}) {
                (amp.*setter)(bad, bad > 0.5f);
            }
            amp.setSag(bad > 0.5f ? 9 : -9, false);
        },
        [&](float* l, float* r, float* out) { amp.process(l, r, out, outR.data()); });
}

// Bass, middle and treble are the three controls of the tone table (a splitter's band gains and
// crossovers on a 5 x 5 x 5 grid): the table is that network's response at the grid's own points, met
// at a level where the amp is linear enough.
TEST(Jcm800, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<Jcm800>(
        {{"bass",
          &Jcm800::setBass,
          {{100.0, -13.39, -9.36, -8.49},
           {500.0, -13.80, -16.57, -16.01},
           {2000.0, -11.56, -13.12, -12.72},
           {5000.0, -10.36, -11.00, -11.33}}},
         {"mid",
          &Jcm800::setMid,
          {{100.0, -10.27, -9.36, -10.03},
           {500.0, -16.70, -16.57, -10.55},
           {2000.0, -17.11, -13.12, -9.44},
           {5000.0, -13.35, -11.00, -9.10}}},
         {"treble",
          &Jcm800::setTreb,
          {{100.0, -9.80, -9.36, -10.84},
           {500.0, -12.87, -16.57, -15.11},
           {2000.0, -18.05, -13.12, -8.79},
           {5000.0, -19.50, -11.00, -6.75}}}},
        [](Jcm800& amp) { initialise(amp); }, amptest::Stereo{}, kBlock, kRate, 1e-4);
}

// The level the amp is built with scales its input and nothing else.
TEST(Jcm800, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<Jcm800>([](Jcm800& a) { stereoamp::turnUp(a); });
}

} // namespace
