#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "AnalogResponse.h"
#include "StereoAmpChecks.h"

#include "amp/HiwattDR103CanMod/HiwattDR103CanMod.h"

namespace {

using analogresponse::dB;
using analogresponse::magnitude;
using stereoamp::kBlock;
using stereoamp::kRate;

// The amp as its units load it: every control at its default 0.5.
struct Amp : HiwattDR103CanMod {
    Amp(int blockSize, float sampleRate, float) : HiwattDR103CanMod(blockSize, sampleRate) {
        for (auto set : {&HiwattDR103CanMod::setNormalVolume, &HiwattDR103CanMod::setBrightVolume,
                         &HiwattDR103CanMod::setBass, &HiwattDR103CanMod::setMiddle, &HiwattDR103CanMod::setTreble,
                         &HiwattDR103CanMod::setMasterVolume, &HiwattDR103CanMod::setPresence}) {
            (this->*set)(0.5f, true);
        }
    }
};

TEST(HiwattDR103CanModStages, PresenceSetsBothShelvesFromItsTapers) {
    struct Case {
        float presence;
        float gain1, freq1, q1, gain2, freq2, q2;
    };
    HiwattDR103CanModPowerAmp amp(kBlock, kRate);
    for (const Case& c :
         {Case{0.5f, -1.8f, 950.0f, 3.1f, 13.1f, 8100.0f, 1.55f}, Case{1.0f, 0.0f, 890.0f, 1.8f, 17.3f, 2550.0f, 2.0f},
          Case{0.125f, -0.65f, 1390.0f, 3.1f, 4.8f, 10900.0f, 1.85f},
          Case{0.0f, 0.0f, 1390.0f, 3.1f, 1.1f, 10900.0f, 1.85f}}) {
        const auto s = amp.presenceShelves(c.presence);
        EXPECT_NEAR(s[0].gainDb, c.gain1, 1e-4f) << c.presence;
        EXPECT_NEAR(s[0].freq, c.freq1, 1e-2f) << c.presence;
        EXPECT_NEAR(s[0].q, c.q1, 1e-5f) << c.presence;
        EXPECT_NEAR(s[1].gainDb, c.gain2, 1e-4f) << c.presence;
        EXPECT_NEAR(s[1].freq, c.freq2, 1e-2f) << c.presence;
        EXPECT_NEAR(s[1].q, c.q2, 1e-5f) << c.presence;
    }
}

// The tone network's digital form against its analog model (bilinear, so at the warped frequency).
TEST(HiwattDR103CanModStages, ToneStackFollowsItsNetwork) {
    struct Case {
        float bass, middle, treble, master;
        double bassPosition;
    };
    // Middle, treble and master reach the network as they come, past their travel too (the last case).
    for (const Case& c : {Case{0.5f, 0.5f, 0.5f, 1.0f, 0.1}, Case{1.0f, 0.2f, 0.9f, 0.6f, 1.0},
                          Case{0.0f, 1.0f, 0.0f, 0.3f, 0.0}, Case{0.5f, 1.3f, 0.5f, 1.0f, 0.1}, Case{0.5f, 0.5f, -0.1f, 1.0f, 0.1}}) {
        for (double hz : {60.0, 500.0, 3000.0}) {
            HiwattDR103CanModTonestack stack(kBlock, kRate);
            stack.setBass(c.bass, true);
            stack.setMiddle(c.middle, true);
            stack.setTreble(c.treble, true);
            stack.setMasterVolume(c.master, true);
            const double peak =
                analogresponse::sineGain([&](float* b) { stack.process(b, b); }, kBlock, hz, kRate, 800);
            const double w = analogresponse::warped(hz, kRate);
            const auto h = HiwattDR103CanModTonestack::network(c.bassPosition, c.middle, c.treble, c.master);
            EXPECT_NEAR(dB(peak), dB(magnitude(h, w)), 0.05) << c.bass << " " << c.middle << " " << c.treble << " " << c.master << " " << hz;
        }
    }
    // The pots do what their names say; master 0 passes nothing.
    const auto at = [](double l, double m, double t, double hz) {
        return dB(magnitude(HiwattDR103CanModTonestack::network(l, m, t, 1.0), hz));
    };
    EXPECT_GT(at(1.0, 0.5, 0.5, 80.0) - at(0.0, 0.5, 0.5, 80.0), 6.0);
    EXPECT_GT(at(0.1, 0.5, 1.0, 5000.0) - at(0.1, 0.5, 0.0, 5000.0), 6.0);
    EXPECT_GT(at(0.1, 1.0, 0.5, 600.0) - at(0.1, 0.0, 0.5, 600.0), 3.0);
    for (double n : HiwattDR103CanModTonestack::network(0.4, 0.5, 0.5, 0.0).n) {
        EXPECT_EQ(n, 0.0);
    }
    // A master far enough past its travel makes the network run away: it starts again from rest each
    // block, its output finite, and follows its network again once the master is back.
    HiwattDR103CanModTonestack stack(kBlock, kRate);
    stack.setBass(0.5f, true);
    stack.setMiddle(0.5f, true);
    stack.setTreble(0.5f, true);
    stack.setMasterVolume(1.2f, true);
    std::vector<float> block(kBlock);
    for (int b = 0; b < 50; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            block[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.03f * static_cast<float>(b * kBlock + i));
        }
        stack.process(block.data(), block.data());
        for (float y : block) {
            ASSERT_TRUE(std::isfinite(y)) << "block " << b;
        }
    }
    stack.setMasterVolume(1.0f, true);
    const double peak = analogresponse::sineGain([&](float* b) { stack.process(b, b); }, kBlock, 500.0, kRate, 800);
    const auto h = HiwattDR103CanModTonestack::network(0.1, 0.5, 0.5, 1.0);
    EXPECT_NEAR(dB(peak), dB(magnitude(h, analogresponse::warped(500.0, kRate))), 0.05) << "back from the runaway";
}

TEST(HiwattDR103CanModStages, ToneNetworkIsTheStackLoadedByTheMaster) {
    // N(s) = p1 s + .. + p5 s^5 with every term proportional to the master; the master pot loads the stack,
    // so D follows it too (its parts master and master^2), while bass and middle enter linearly.
    const auto net = [](double l, double m, double t, double v) {
        return HiwattDR103CanModTonestack::network(l, m, t, v);
    };
    for (const double v : {0.25, 0.5, 1.0}) {
        const auto h = net(0.3, 0.6, 0.4, v), half = net(0.3, 0.6, 0.4, 0.5 * v);
        EXPECT_EQ(h.n[0], 0.0);
        EXPECT_GT(std::fabs(h.n[1]), 0.0);
        EXPECT_GT(std::fabs(h.n[5]), 0.0) << "a numerator of the fifth degree";
        EXPECT_GT(std::fabs(h.d[5]), 0.0);
        EXPECT_NE(h.d[2], half.d[2]) << "the master loads the stack";
    }
    for (std::size_t k = 0; k < 6; ++k) {
        const double bassCurve =
            net(0.0, 0.6, 0.4, 0.7).d[k] - 2.0 * net(0.5, 0.6, 0.4, 0.7).d[k] + net(1.0, 0.6, 0.4, 0.7).d[k];
        const double midCurve =
            net(0.3, 0.0, 0.4, 0.7).d[k] - 2.0 * net(0.3, 0.5, 0.4, 0.7).d[k] + net(0.3, 1.0, 0.4, 0.7).d[k];
        const double scale = std::fabs(net(0.3, 0.6, 0.4, 0.7).d[k]);
        EXPECT_NEAR(bassCurve, 0.0, 1e-9 * scale) << k;
        EXPECT_NEAR(midCurve, 0.0, 1e-9 * scale) << k;
    }
    const double masterCurve =
        net(0.3, 0.6, 0.4, 0.0).d[2] - 2.0 * net(0.3, 0.6, 0.4, 0.5).d[2] + net(0.3, 0.6, 0.4, 1.0).d[2];
    EXPECT_GT(std::fabs(masterCurve), 1e-6 * std::fabs(net(0.3, 0.6, 0.4, 0.5).d[2])) << "master^2 in d2";
}

template <typename Stage> std::vector<float> playStage(const std::function<void(Stage&)>& set) {
    Stage stage(kBlock, kRate);
    set(stage);
    std::vector<float> all, out(kBlock);
    for (int b = 0; b < 100; ++b) {
        const std::vector<float> in = stereoamp::noiseBlock(b);
        stage.process(in.data(), out.data());
        all.insert(all.end(), out.begin(), out.end());
    }
    return all;
}

std::vector<float> stageOutput(const std::function<void(HiwattDR103CanModBrightStage&)>& set) {
    return playStage(set);
}

TEST(HiwattDR103CanModStages, VolumeStagesLimitTheirKnobAndTrackGridCurrent) {
    using Set = std::function<void(HiwattDR103CanModBrightStage&)>;
    const Set one = [](HiwattDR103CanModBrightStage& s) { s.setVolume(1.0f, true); };
    const Set zero = [](HiwattDR103CanModBrightStage& s) { s.setVolume(0.0f, true); };
    EXPECT_EQ(stageOutput([](HiwattDR103CanModBrightStage& s) { s.setVolume(1.4f, true); }), stageOutput(one));
    EXPECT_EQ(stageOutput([](HiwattDR103CanModBrightStage& s) { s.setVolume(-1.0f, true); }), stageOutput(zero));
    EXPECT_EQ(stageOutput([](HiwattDR103CanModBrightStage& s) { s.setVolume(std::nanf(""), true); }),
              stageOutput(zero));
    // The normal channel's volume keeps the same ends.
    using SetNormal = std::function<void(HiwattDR103CanModNormalStage&)>;
    const auto normalAt = [](float knob) {
        return playStage(SetNormal([knob](HiwattDR103CanModNormalStage& s) { s.setVolume(knob, true); }));
    };
    EXPECT_EQ(normalAt(1.4f), normalAt(1.0f));
    EXPECT_EQ(normalAt(-1.0f), normalAt(0.0f));
    EXPECT_NE(normalAt(0.0f), normalAt(1.0f));
    // Volume 0 is -90 dB (+7.2 dB) on the stage's output.
    const double loud = amptest::rms(stageOutput(one), 3200, 6400);
    const double quiet = amptest::rms(stageOutput(zero), 3200, 6400);
    EXPECT_LT(dB(quiet / loud), -60.0);

    // With silence the normal stage's bias shift stays 0; a loud drive moves it.
    HiwattDR103CanModNormalStage normal(kBlock, kRate);
    normal.setVolume(1.0f, true);
    std::vector<float> in(kBlock, 0.0f), out(kBlock);
    for (int b = 0; b < 50; ++b) {
        normal.process(in.data(), out.data());
    }
    EXPECT_EQ(normal.getBiasShift(), 0.0f);
    for (int b = 0; b < 200; ++b) {
        std::vector<float> loudIn = stereoamp::noiseBlock(b);
        for (float& x : loudIn) {
            x *= 20.0f;
        }
        normal.process(loudIn.data(), out.data());
    }
    EXPECT_GT(normal.getBiasShift(), 0.0f);
}

TEST(HiwattDR103CanMod, FamilyProperties) {
    const auto settings = [](Amp& a) {
        a.setNormalVolume(0.8f, true);
        a.setBrightVolume(0.6f, true);
        a.setBass(0.7f, true);
        a.setMiddle(0.4f, true);
        a.setTreble(0.6f, true);
        a.setMasterVolume(0.7f, true);
        a.setPresence(0.8f, true);
    };
    stereoamp::expectSilenceSettles<Amp>(settings);
    stereoamp::expectOddBlockEqualsSampleBySample<Amp>(settings);
    stereoamp::expectImmediateJumpsAndGlideArrives<Amp>("master", [](Amp& a, bool i) { a.setMasterVolume(1.0f, i); });
    stereoamp::expectImmediateJumpsAndGlideArrives<Amp>("presence", [](Amp& a, bool i) { a.setPresence(0.0f, i); });
    stereoamp::expectImmediateJumpsAndGlideArrives<Amp>("normal", [](Amp& a, bool i) { a.setNormalVolume(0.1f, i); });
    stereoamp::expectImmediateJumpsAndGlideArrives<Amp>("bright", [](Amp& a, bool i) { a.setBrightVolume(0.9f, i); });
    stereoamp::expectImmediateJumpsAndGlideArrives<Amp>("bass", [](Amp& a, bool i) { a.setBass(1.0f, i); });
    stereoamp::expectImmediateJumpsAndGlideArrives<Amp>("middle", [](Amp& a, bool i) { a.setMiddle(0.0f, i); });
    stereoamp::expectImmediateJumpsAndGlideArrives<Amp>("treble", [](Amp& a, bool i) { a.setTreble(1.0f, i); });
    stereoamp::expectHostileSettersBounded<Amp>([](Amp& a, float v) {
        a.setNormalVolume(v, true);
        a.setBrightVolume(v, false);
        a.setBass(v, true);
        a.setMiddle(v, true);
        a.setTreble(v, false);
        a.setMasterVolume(v, true);
        a.setPresence(v, false);
    });
}

// The mono form is the stereo chain on the mean without the inversion; reset clears the filter
// states, so a reset amp answers silence as one that never played (its knobs settled alike).
TEST(HiwattDR103CanMod, TheMonoFormAndTheReset) {
    Amp stereo(kBlock, kRate, 1.0f), mono(kBlock, kRate, 1.0f);
    std::vector<float> left(kBlock), right(kBlock), outL(kBlock), outR(kBlock), mean(kBlock), out(kBlock);
    unsigned seed = 3u;
    for (int block = 0; block < 8; ++block) {
        for (int i = 0; i < kBlock; ++i) {
            seed = seed * 1664525u + 1013904223u;
            left[static_cast<std::size_t>(i)] = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
            right[static_cast<std::size_t>(i)] = -0.5f * left[static_cast<std::size_t>(i)];
            mean[static_cast<std::size_t>(i)] = 0.5f * left[static_cast<std::size_t>(i)] + 0.5f * right[static_cast<std::size_t>(i)];
        }
        stereo.process(left.data(), right.data(), outL.data(), outR.data());
        mono.processMono(mean.data(), out.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(outL[static_cast<std::size_t>(i)], -out[static_cast<std::size_t>(i)]) << block << " " << i;
        }
    }
    Amp fresh(kBlock, kRate, 1.0f);
    const std::vector<float> silence(kBlock, 0.0f);
    for (int block = 0; block < 200; ++block) { // both settle their knobs on silence
        stereo.process(silence.data(), silence.data(), outL.data(), outR.data());
        fresh.process(silence.data(), silence.data(), out.data(), right.data());
    }
    stereo.process(left.data(), left.data(), outL.data(), outR.data()); // loud again, then reset
    stereo.reset();
    fresh.reset();
    stereo.process(silence.data(), silence.data(), outL.data(), outR.data());
    fresh.process(silence.data(), silence.data(), out.data(), right.data());
    for (int i = 0; i < kBlock; ++i) {
        EXPECT_NEAR(outL[static_cast<std::size_t>(i)], out[static_cast<std::size_t>(i)], 1e-7f) << i;
    }
}

// Bit for bit against its steps on copies of its stages, built and set as the amp builds and sets
// them: the mean of two different inputs; the bright stage, the normal stage and the third stage in
// series, the tonestack; the power amp; the output gain and the inversion. Every knob glides from
// block 8 on.
TEST(HiwattDR103CanMod, TheBlockIsItsStepsBitForBit) {
    HiwattDR103CanMod amp(kBlock, kRate);
    HiwattDR103CanModBrightStage bright(kBlock, kRate);
    HiwattDR103CanModNormalStage normal(kBlock, kRate);
    HiwattDR103CanModThirdStage third(kBlock, kRate);
    HiwattDR103CanModTonestack tonestack(kBlock, kRate);
    HiwattDR103CanModPowerAmp power(kBlock, kRate);
    bright.setVolume(0.5f, true);
    normal.setVolume(0.5f, true);
    const auto setAll = [&](float normalVolume, float brightVolume, float bass, float middle, float treble,
                            float masterVolume, float presence, bool immediate) {
        amp.setNormalVolume(normalVolume, immediate);
        amp.setBrightVolume(brightVolume, immediate);
        amp.setBass(bass, immediate);
        amp.setMiddle(middle, immediate);
        amp.setTreble(treble, immediate);
        amp.setMasterVolume(masterVolume, immediate);
        amp.setPresence(presence, immediate);
        normal.setVolume(normalVolume, immediate);
        bright.setVolume(brightVolume, immediate);
        tonestack.setBass(bass, immediate);
        tonestack.setMiddle(middle, immediate);
        tonestack.setTreble(treble, immediate);
        tonestack.setMasterVolume(masterVolume, immediate);
        power.setPresence(presence, immediate);
    };
    setAll(0.7f, 0.4f, 0.6f, 0.3f, 0.8f, 0.6f, 0.2f, true);
    for (int block = 0; block < 48; ++block) {
        if (block == 8) {
            setAll(0.3f, 0.9f, 0.2f, 0.9f, 0.1f, 0.9f, 0.8f, false);
        }
        const std::vector<float> inL = stereoamp::noiseBlock(block), inR = stereoamp::noiseBlock(block + 500);
        std::vector<float> outL(kBlock), outR(kBlock), m(kBlock), w(kBlock), p(kBlock);
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            m[static_cast<std::size_t>(i)] = 0.5f * inL[static_cast<std::size_t>(i)] + 0.5f * inR[static_cast<std::size_t>(i)];
        }
        bright.process(m.data(), w.data());
        normal.process(w.data(), w.data());
        third.process(w.data(), w.data());
        tonestack.process(w.data(), p.data());
        power.process(p.data());
        for (float& y : p) {
            y = -(y * 4.62535e-4f);
        }
        ASSERT_EQ(outL, p) << "block " << block;
        ASSERT_EQ(outR, p) << "block " << block;
    }
}

TEST(HiwattDR103CanMod, MasterZeroIsSilence) {
    Amp amp(kBlock, kRate, 1.0f);
    amp.setMasterVolume(0.0f, true);
    stereoamp::runNoise(amp, 200); // the power amp's resting offset dies away in its DC blocker
    EXPECT_LT(peakOf(stereoamp::runNoise(amp, 100)), 1e-5f);
    amp.setMasterVolume(1.0f, true);
    EXPECT_GT(peakOf(stereoamp::runNoise(amp, 50)), 1e-3f);
}

// Bass, middle and treble are the three pots of the master-loaded tone stack (the master at 0.5): the
// table is that stack's response, met through the whole amp at a level where it is linear enough.
TEST(HiwattDR103CanMod, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<Amp>(
        {{"bass",
          &Amp::setBass,
          {{100.0, -22.58, -12.91, -10.04},
           {500.0, -20.00, -17.81, -18.75},
           {2000.0, -15.47, -15.85, -15.93},
           {5000.0, -16.29, -16.35, -16.35}}},
         {"middle",
          &Amp::setMiddle,
          {{100.0, -13.95, -12.91, -12.13},
           {500.0, -21.43, -17.81, -15.43},
           {2000.0, -19.59, -15.85, -14.03},
           {5000.0, -18.92, -16.35, -15.10}}},
         {"treble",
          &Amp::setTreble,
          {{100.0, -12.00, -12.91, -13.73},
           {500.0, -16.36, -17.81, -18.70},
           {2000.0, -20.36, -15.85, -12.81},
           {5000.0, -22.69, -16.35, -12.34}}}},
        [](Amp&) {}, amptest::Stereo{}, kBlock, kRate, 1e-4);
}

} // namespace
