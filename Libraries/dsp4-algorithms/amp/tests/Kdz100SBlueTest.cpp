#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AmpTestHarness.h"
#include "HostileSettings.h"
#include "TestSignals.h"

#include "amp/Kdz100S/Kdz100SBlue.h"
#include "amp/Kdz100S/Kdz100SGreen.h"
#include "amp/Kdz100S/Kdz100SRed.h"
#include "amp/common/Kdz100SPowerSection.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 256;

using Setter = void (Kdz100SBlue::*)(float, bool);
const Setter kControls[] = {&Kdz100SBlue::setGain,     &Kdz100SBlue::setBass,   &Kdz100SBlue::setMid,
                            &Kdz100SBlue::setTreb,     &Kdz100SBlue::setVolume, &Kdz100SBlue::setPresence,
                            &Kdz100SBlue::setResonance};

void initialise(Kdz100SBlue& amp) {
    for (Setter setter : kControls) {
        (amp.*setter)(0.5f, true);
    }
}

std::vector<float> runNoise(Kdz100SBlue& amp, int blocks, float level, unsigned seed = 30u) {
    return amptest::playNoiseStereo(amp, kBlock, blocks, level, seed);
}

TEST(Kdz100SPowerAmp, PresenceAndResonanceFollowTheirTapers) {
    const Kdz100SPowerAmp amp(kBlock, kRate);
    struct Case {
        float knob;
        float gainDb;
        float q;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case c : {Case{0.0f, -3.0f, 0.18f}, Case{1.0f, 5.1f, 0.25f}, Case{0.95f, 3.15f, 0.175f},
                         Case{1.5f, 5.1f, 0.25f}, Case{nan, -3.0f, 0.18f}}) {
        const Kdz100SBand bell = amp.presenceBell(c.knob);
        EXPECT_NEAR(bell.gainDb, c.gainDb, 1e-5f) << c.knob;
        EXPECT_NEAR(bell.q, c.q, 1e-6f) << c.knob;
        EXPECT_EQ(bell.freqHz, 4000.0f);
    }
    EXPECT_NEAR(amp.resonanceShelf(0.0f).gainDb, -7.6f, 1e-6f);
    EXPECT_NEAR(amp.resonanceShelf(0.0f).freqHz, 120.0f, 1e-4f);
    EXPECT_NEAR(amp.resonanceBell(1.0f).freqHz, 170.0f, 1e-4f);
}

TEST(Kdz100SPowerAmp, SilenceSettlesToSilence) {
    Kdz100SPowerAmp amp(kBlock, kRate);
    std::vector<float> block(kBlock);
    for (int b = 0; b < 400; ++b) {
        std::fill(block.begin(), block.end(), 0.0f);
        amp.process(block.data());
    }
    EXPECT_LT(peakOf(block), 1e-5f);
}

TEST(Kdz100SPowerSupply, PassesALevelBelowItsThresholdAndSqueezesOneAbove) {
    Kdz100SPowerSupply quiet(kRate), loud(kRate);
    float q = 0.0f, l = 0.0f;
    for (int i = 0; i < 44100; ++i) {
        q = quiet.process(40.0f);
        l = loud.process(520.0f);
    }
    EXPECT_FLOAT_EQ(q, 40.0f);
    EXPECT_NEAR(l / 520.0f, (52.0f / 520.0f + 0.1f) / 1.1f, 1e-3f);
}

TEST(Kdz100SBlueTonestack, TapersAndHolds) {
    Kdz100SBlueTonestack stack(kBlock, kRate);
    stack.setBass(0.0f, true);
    EXPECT_NEAR(stack.bassTarget(), 0.02f, 1e-7f);
    stack.setBass(1.0f, true);
    EXPECT_NEAR(stack.bassTarget(), 0.999f, 1e-7f) << "0.9999 held at 0.999";
    stack.setVolume(1.0f, true);
    EXPECT_NEAR(stack.volumeTarget(), 0.97735f, 1e-7f);
    // A DC input decays to 0 at the network output.
    std::vector<float> block(kBlock);
    for (int b = 0; b < 200; ++b) {
        std::fill(block.begin(), block.end(), 1.0f);
        stack.process(block.data());
    }
    EXPECT_LT(peakOf(block), 1e-4f);
}

// The treble peak's gain follows the treble knob through its taper and block-rate smoother: it starts
// at 0 towards the value for knob 0.5 (0.3 dB) and settles at the taper's value for a new knob, while
// the signal never passes the peak (a treble change reaches the sound through the network alone).
TEST(Kdz100SBlueTonestack, TheTreblePeakTracksTheTrebleKnob) {
    Kdz100SBlueTonestack stack(kBlock, kRate);
    std::vector<float> block(kBlock, 0.0f);
    stack.process(block.data());
    EXPECT_GT(stack.treblePeakGainDb(), 0.0f);
    EXPECT_LT(stack.treblePeakGainDb(), 0.3f);
    stack.setTreb(0.0f, false);
    for (int b = 0; b < 200; ++b) {
        stack.process(block.data());
    }
    EXPECT_NEAR(stack.treblePeakGainDb(), -1.5f, 1e-4f);
    stack.setTreb(0.8f, true);
    for (int b = 0; b < 200; ++b) {
        stack.process(block.data());
    }
    EXPECT_NEAR(stack.treblePeakGainDb(), 0.4f, 1e-4f);
}

TEST(Kdz100SBlue, SilenceSettlesToSilenceAndTheGainIsHeld) {
    Kdz100SBlue amp(kBlock, kRate);
    initialise(amp);
    EXPECT_GT(peakOf(runNoise(amp, 20, 1.0f)), 1e-3f);
    const std::vector<float> quiet = runNoise(amp, 600, 0.0f);
    EXPECT_LT(peakOf(quiet, quiet.size() - kBlock), 1e-5f);
    struct Case {
        float value;
        float sameAs;
    };
    for (const Case c : {Case{-0.5f, 0.0f}, Case{2.0f, 1.0f}, Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        Kdz100SBlue a(kBlock, kRate), b(kBlock, kRate);
        initialise(a);
        initialise(b);
        a.setGain(c.value, true);
        b.setGain(c.sameAs, true);
        EXPECT_EQ(runNoise(a, 8, 1.0f), runNoise(b, 8, 1.0f)) << c.value;
    }
}

TEST(Kdz100SBlue, TheControlsAndTheImpedanceEqualiserMoveTheSound) {
    Kdz100SBlue reference(kBlock, kRate);
    initialise(reference);
    const std::vector<float> base = runNoise(reference, 20, 1.0f);
    for (Setter setter : kControls) {
        Kdz100SBlue a(kBlock, kRate);
        initialise(a);
        (a.*setter)(1.0f, true);
        EXPECT_GT(maxDifference(runNoise(a, 20, 1.0f), base), 1e-5);
    }
    Kdz100SBlue withEq(kBlock, kRate);
    initialise(withEq);
    withEq.setSpeakerImpedanceEnable(true);
    EXPECT_GT(maxDifference(runNoise(withEq, 20, 1.0f), base), 1e-4);
}

TEST(Kdz100SBlue, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    Kdz100SBlue amp(kBlock, kRate);
    initialise(amp);
    std::vector<float> outR(kBlock);
    expectBoundedUnderHostileSettings(
        kBlock,
        [&](float bad) {
            for (auto setter : kControls) {
                (amp.*setter)(bad, bad > 0.5f);
            }
            amp.setSpeakerImpedanceEnable(bad > 0.5f);
        },
        [&](float* l, float* r, float* out) { amp.process(l, r, out, outR.data()); });
}

// Bass, middle and treble through their tapers into the Blue channel's passive network (the volume
// after it at 0.5): the table is that network's response, met through the whole amp at a level where
// it is linear enough.
TEST(Kdz100SBlue, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    const std::vector<amptest::ToneKnob<Kdz100SBlue>> knobs = {{"bass",
                                                                &Kdz100SBlue::setBass,
                                                                {{100.0, -22.40, -13.35, -12.04},
                                                                 {500.0, -20.46, -23.24, -23.94},
                                                                 {2000.0, -15.04, -15.23, -15.25},
                                                                 {5000.0, -14.00, -14.02, -14.02}}},
                                                               {"mid",
                                                                &Kdz100SBlue::setMid,
                                                                {{100.0, -13.48, -13.35, -13.21},
                                                                 {500.0, -26.19, -23.24, -21.36},
                                                                 {2000.0, -16.16, -15.23, -14.52},
                                                                 {5000.0, -14.81, -14.02, -13.42}}},
                                                               {"treble",
                                                                &Kdz100SBlue::setTreb,
                                                                {{100.0, -12.25, -13.35, -14.50},
                                                                 {500.0, -21.58, -23.24, -19.45},
                                                                 {2000.0, -27.59, -15.23, -9.99},
                                                                 {5000.0, -29.31, -14.02, -8.64}}}};
    for (const amptest::ToneKnob<Kdz100SBlue>& knob : knobs) {
        amptest::expectResponseTable(knob.name, knob.rows, [&](float position, double hz) {
            Kdz100SBlue amp(kBlock, kRate);
            initialise(amp);
            (amp.*knob.set)(position, true);
            return amptest::stereoGainDb(amp, kBlock, kRate, hz, 1e-4);
        });
    }
}

// The channels' fixed gains are powers of ten of dB / 20: each is that power as the nearest float
// (a literal a few hundred ulps off moves the sound and the fingerprints with it).
TEST(Kdz100SFixedGains, EachIsItsPowerOfTenAsTheNearestFloat) {
    struct Case {
        const char* name;
        float gain;
        double exponent;
    };
    const Case cases[] = {
        {"Blue and Green driver input", Kdz100SBlueDriver::kInputGain, -0.6001718},
        {"Red driver first", Kdz100SRedDriver::kGain1, -0.5481718},
        {"Red driver second", Kdz100SRedDriver::kGain2, -0.051999997},
        {"Blue preamp after stage 1", Kdz100SBluePreamp::kStage1Gain, -0.089315},
        {"Blue preamp after stage 2", Kdz100SBluePreamp::kStage2Gain, 0.1725},
        {"Green preamp voicing trim", Kdz100SGreenPreamp::kTrim, -1.05},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.gain, static_cast<float>(std::pow(10.0, c.exponent))) << c.name;
    }
}

// The driver core with neither shelf nor high-pass, built with the input gain it is given.
struct BareDriverCore : Kdz100SDriverCore {
    BareDriverCore(int blockSize, float inputGain) : Kdz100SDriverCore(blockSize, inputGain) {}
    void play(float* block) { run(block, nullptr, nullptr); }
};

// The driver core's input gain scales its input ahead of the 3x core: built with the Blue driver's
// gain it plays x as the core built with 1 plays the gain x x, bit for bit.
TEST(Kdz100SDriverCore, TheBuiltInputGainScalesTheInput) {
    BareDriverCore scaled(kBlock, Kdz100SBlueDriver::kInputGain), unity(kBlock, 1.0f);
    for (unsigned b = 0; b < 20; ++b) {
        std::vector<float> x = noise(kBlock, 60u + b), gx(x);
        for (float& v : gx) {
            v *= Kdz100SBlueDriver::kInputGain;
        }
        scaled.play(x.data());
        unity.play(gx.data());
        ASSERT_EQ(x, gx) << "block " << b;
    }
}

// process() is processBlock() of the averaged inputs, the one result on both outputs.
template <typename Amp> void expectProcessIsProcessBlockOfTheAverage(const char* name) {
    Amp stereo(kBlock, kRate), mono(kBlock, kRate);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock), m(kBlock), out(kBlock);
    unsigned seed = 7u;
    for (int block = 0; block < 6; ++block) {
        for (int i = 0; i < kBlock; ++i) {
            seed = seed * 1664525u + 1013904223u;
            inL[static_cast<std::size_t>(i)] = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
            inR[static_cast<std::size_t>(i)] = 0.25f * inL[static_cast<std::size_t>(i)];
            m[static_cast<std::size_t>(i)] = (inL[static_cast<std::size_t>(i)] + inR[static_cast<std::size_t>(i)]) * 0.5f;
        }
        stereo.process(inL.data(), inR.data(), outL.data(), outR.data());
        mono.processBlock(m.data(), out.data());
        EXPECT_EQ(outL, out) << name << " block " << block;
        EXPECT_EQ(outR, out) << name << " block " << block;
    }
}

TEST(Kdz100SChannels, ProcessRunsProcessBlockOnTheAveragedInputs) {
    expectProcessIsProcessBlockOfTheAverage<Kdz100SBlue>("Blue");
    expectProcessIsProcessBlockOfTheAverage<Kdz100SGreen>("Green");
    expectProcessIsProcessBlockOfTheAverage<Kdz100SRed>("Red");
}

// The block's end is its steps: the chain's block inverted, or with the switch on the chain's block
// through the channel's speaker-impedance equaliser and then inverted. The equaliser is linear and
// runs from rest when the switch comes on, so the switched amp is the equaliser over the unswitched
// amp's output, bit for bit, with every knob gliding and the inputs apart.
template <typename Amp, typename Eq> void expectTheSwitchedBlockIsTheEqualiserOverTheChain(const char* name) {
    Amp plain(kBlock, kRate), switched(kBlock, kRate);
    Eq eq(kBlock, kRate);
    for (Amp* amp : {&plain, &switched}) {
        for (auto set : {&Amp::setGain, &Amp::setVolume, &Amp::setBass, &Amp::setMid, &Amp::setTreb,
                         &Amp::setPresence, &Amp::setResonance}) {
            (amp->*set)(0.5f, true);
        }
        amp->setGain(0.9f, false);
        amp->setVolume(0.8f, false);
        amp->setTreb(0.2f, false);
        amp->setPresence(0.9f, false);
        amp->setResonance(0.1f, false);
    }
    std::vector<float> inL(kBlock), inR(kBlock), pL(kBlock), pR(kBlock), sL(kBlock), sR(kBlock), e(kBlock);
    unsigned seed = 11u;
    for (int block = 0; block < 40; ++block) {
        if (block == 3) {
            switched.setSpeakerImpedanceEnable(true);
        }
        for (int i = 0; i < kBlock; ++i) {
            seed = seed * 1664525u + 1013904223u;
            inL[static_cast<std::size_t>(i)] = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
            seed = seed * 1664525u + 1013904223u;
            inR[static_cast<std::size_t>(i)] = 0.3f * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
        }
        plain.process(inL.data(), inR.data(), pL.data(), pR.data());
        switched.process(inL.data(), inR.data(), sL.data(), sR.data());
        if (block < 3) {
            ASSERT_EQ(sL, pL) << name << " block " << block;
        } else {
            eq.process(pL.data(), e.data(), kBlock);
            ASSERT_EQ(sL, e) << name << " block " << block;
        }
        ASSERT_EQ(sR, sL) << name << " block " << block;
    }
}

TEST(Kdz100SChannels, TheSwitchedBlockIsTheEqualiserOverTheChainBitForBit) {
    expectTheSwitchedBlockIsTheEqualiserOverTheChain<Kdz100SBlue, Kdz100SBlueImpedanceEq>("Blue");
    expectTheSwitchedBlockIsTheEqualiserOverTheChain<Kdz100SGreen, Kdz100SGreenImpedanceEq>("Green");
    expectTheSwitchedBlockIsTheEqualiserOverTheChain<Kdz100SRed, Kdz100SRedImpedanceEq>("Red");
}

// Each of the seven knobs of a channel, moved from 0.5 to 1: with the flag it is there from the first
// block, without it the first block stays nearer the unmoved amp and the change comes by its glide.
template <typename Amp> void expectTheFlagJumpsOrGlidesEachKnob(const char* name) {
    using Knob = void (Amp::*)(float, bool);
    const struct {
        const char* control;
        Knob set;
    } knobs[] = {{"gain", &Amp::setGain},         {"volume", &Amp::setVolume}, {"bass", &Amp::setBass},
                 {"mid", &Amp::setMid},           {"treb", &Amp::setTreb},     {"presence", &Amp::setPresence},
                 {"resonance", &Amp::setResonance}};
    for (const auto& knob : knobs) {
        SCOPED_TRACE(std::string(name) + "." + knob.control);
        Amp jumped(kBlock, kRate), glided(kBlock, kRate), unmoved(kBlock, kRate);
        for (Amp* amp : {&jumped, &glided, &unmoved}) {
            for (const auto& each : knobs) {
                (amp->*each.set)(0.5f, true);
            }
        }
        (jumped.*knob.set)(1.0f, true);
        (glided.*knob.set)(1.0f, false);
        const std::vector<float> j = amptest::playNoiseStereo(jumped, kBlock, 1, 1.0f, 61u);
        const std::vector<float> g = amptest::playNoiseStereo(glided, kBlock, 1, 1.0f, 61u);
        const std::vector<float> u = amptest::playNoiseStereo(unmoved, kBlock, 1, 1.0f, 61u);
        EXPECT_GT(maxDifference(j, u), 1e-6);
        EXPECT_LT(maxDifference(g, u), maxDifference(j, u));
    }
}

TEST(Kdz100SChannels, TheFlagJumpsOrGlidesEachKnob) {
    expectTheFlagJumpsOrGlidesEachKnob<Kdz100SBlue>("Blue");
    expectTheFlagJumpsOrGlidesEachKnob<Kdz100SGreen>("Green");
    expectTheFlagJumpsOrGlidesEachKnob<Kdz100SRed>("Red");
}

} // namespace

TEST(Kdz100SGainVoicing, TheStageGainFollowsItsScheduleFromTheRestValue) {
    struct Row {
        float g;
        float blue;
        float red;
    };
    const Row rows[] = {{0.0f, 0.0001f, 0.00005618f}, {0.5f, 0.05166f, 0.0165f}, {1.0f, 0.145f, 0.1137f}};
    Kdz100SBlueGainVoicing blue(3 * kBlock, 3.0f * kRate);
    Kdz100SRedGainVoicing red(3 * kBlock, 3.0f * kRate);
    EXPECT_FLOAT_EQ(blue.stageGain(), 0.0008f);
    EXPECT_FLOAT_EQ(red.stageGain(), 0.0008f);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.g);
        blue.setGain(row.g);
        red.setGain(row.g);
        EXPECT_FLOAT_EQ(blue.stageGain(), row.blue);
        EXPECT_FLOAT_EQ(red.stageGain(), row.red);
    }
}

// Each channel's equaliser at its low bell, where the other bands add under a dB (the Red 400 Hz cut
// takes 0.7 dB off).
TEST(Kdz100SImpedanceEq, EachChannelLiftsItsLowBell) {
    Kdz100SBlueImpedanceEq blue(kBlock, kRate);
    Kdz100SGreenImpedanceEq green(kBlock, kRate);
    Kdz100SRedImpedanceEq red(kBlock, kRate);
    struct Row {
        Kdz100SImpedanceEq* eq;
        double hz;
        double db;
    };
    const Row rows[] = {{&blue, 124.0, 9.8}, {&green, 119.0, 9.7}, {&red, 118.0, 12.05}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hz);
        const double db =
            amptest::stageGainDb([&](float* block) { row.eq->process(block, block, kBlock); }, kBlock, kRate, row.hz);
        EXPECT_NEAR(db, row.db, 1.0);
    }
}
