#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"

#include "amp/Ochrel/Ochrel.h"

namespace {

using stereoamp::kBlock;
using stereoamp::kRate;

struct OchrelAmp : Ochrel {
    OchrelAmp(int blockSize, float sampleRate, float /*level*/) : Ochrel(blockSize, sampleRate) {}
};

void initialise(Ochrel& amp) {
    for (auto setter : {&Ochrel::setGain, &Ochrel::setBass, &Ochrel::setMid, &Ochrel::setMidfreq, &Ochrel::setTreb,
                        &Ochrel::setMasterVolume}) {
        (amp.*setter)(0.5f, true);
    }
    amp.setAuralEnhancer(0.5f, true);
}

TEST(OchrelNetworks, WorkedValues) {
    // The gain network's coefficients at control 1: N(s) = -(55517 s + 0.100815 s^2) over
    // D(s) = 500000 + 59199.94 s + 0.4072765 s^2 + 5.425359225e-7 s^3: a finite filter, no DC.
    OchrelGainFilter gain(3 * kBlock, 3 * kRate);
    const std::array<double, 8> g = gain.coefficients(1.0);
    EXPECT_NEAR(g[0] + g[1] + g[2] + g[3], 0.0, 1e-6 * std::fabs(g[0]));
    EXPECT_TRUE(std::isfinite(g[4]) && g[4] > 0.0);
    OchrelAuralEnhancerFilter aural(3 * kBlock, 3 * kRate);
    const std::array<double, 9> a = aural.coefficients(0.3);
    EXPECT_NEAR(a[0] + a[1] + a[2] + a[3] + a[4], 0.0, 1e-9);
    // The tone stack passes DC at unity for every setting.
    OchrelTonestack tone(kBlock, kRate);
    for (double b : {1e-6, 0.5, 1.0}) {
        for (double r : {1e10, 0.001}) {
            for (double c : {3.3e-8, 1.32e-8}) {
                const std::array<double, 15> k = tone.coefficients(b, 1.0 - b, b, 0.4, r, c);
                double num = 0.0, den = 1.0;
                for (int j = 0; j < 8; ++j) {
                    num += k[static_cast<std::size_t>(j)];
                }
                for (int j = 1; j < 8; ++j) {
                    den += k[static_cast<std::size_t>(7 + j)];
                }
                // The seventh-order sums cancel terms of very different size: a few parts in a million.
                EXPECT_NEAR(num / den, 1.0, 1e-4) << b << " " << r << " " << c;
            }
        }
    }
    Ochrel amp(kBlock, kRate);
    struct Case {
        float knob, dB;
    };
    for (const Case c : {Case{-0.5f, 0.0f}, Case{2.0f, -43.0f}, Case{0.5f, -25.5f}}) {
        EXPECT_NEAR(amp.compressor().thresholdDb(std::fmin(std::fmax(c.knob, 0.0f), 1.0f)), c.dB, 1e-4f) << c.knob;
    }
}

TEST(OchrelNetworks, TonestackHoldsItsStatedTerms) {
    using Poly = std::array<double, 8>;
    struct Setting {
        double bass, mid, treble, midFreq, turbo, transparency;
    };
    const auto analogue = [](const Setting& x) {
        std::pair<Poly, Poly> p;
        OchrelTonestack::analogue(x.bass, x.mid, x.treble, x.midFreq, x.turbo, x.transparency, p.first, p.second);
        return p;
    };
    // The shared constant term 1.255375e20 + 1.25e14 R - 32768 bass mid treble (the last part is below double
    // precision of the rest); seventh order on both sides (a pot at its end can merge two capacitors).
    for (const Setting x : {Setting{1e-6, 1e-6, 1e-6, 1e-6, 1e10, 3.3e-8}, Setting{0.5, 0.5, 0.5, 0.5, 1e10, 3.3e-8},
                            Setting{1.0, 1.0, 1.0, 1.0, 0.001, 1.32e-8}, Setting{0.2, 0.9, 0.7, 0.3, 0.001, 3.3e-8},
                            Setting{0.8, 0.1, 0.3, 0.9, 5e4, 2e-8}}) {
        const auto [num, den] = analogue(x);
        const double stated = 1.255375e20 + 1.25e14 * x.turbo - 32768.0 * x.bass * x.mid * x.treble;
        EXPECT_NEAR(den[0], stated, 1e-12 * stated) << x.bass << " " << x.turbo;
        EXPECT_NEAR(num[0], den[0], 1e-12 * den[0]) << "unity at DC";
    }
    // Each coefficient is quadratic in bass, mid and treble (the two parts of a split pot), linear in the mid
    // frequency, and holds products of the turbo resistance and the transparency capacitance.
    const Setting base{0.4, 0.6, 0.3, 0.5, 2e4, 2e-8};
    EXPECT_GT(std::fabs(analogue(base).first[7]), 0.0);
    EXPECT_GT(std::fabs(analogue(base).second[7]), 0.0);
    const auto along = [&](int input, double value) {
        Setting x = base;
        double* fields[] = {&x.bass, &x.mid, &x.treble, &x.midFreq, &x.turbo, &x.transparency};
        *fields[input] = value;
        return analogue(x);
    };
    const auto curvature = [&](int input, double lo, double hi, int k) {
        const auto a = along(input, lo), b = along(input, 0.5 * (lo + hi)), c = along(input, hi);
        return std::fabs(a.second[static_cast<std::size_t>(k)] - 2.0 * b.second[static_cast<std::size_t>(k)] +
                         c.second[static_cast<std::size_t>(k)]) /
               std::fabs(b.second[static_cast<std::size_t>(k)]);
    };
    for (int pot : {0, 1, 2}) {
        double most = 0.0;
        for (int k = 1; k < 8; ++k) {
            most = std::max(most, curvature(pot, 0.1, 0.9, k));
        }
        EXPECT_GT(most, 1e-3) << "pot " << pot << " enters with its square";
    }
    for (int k = 0; k < 8; ++k) {
        EXPECT_LT(curvature(3, 0.1, 0.9, k), 1e-12) << "the mid frequency enters linearly, s^" << k;
    }
    Setting rc = base, r = base, c = base, neither = base;
    rc.turbo = r.turbo = 4e4;
    rc.transparency = c.transparency = 3e-8;
    const double mixed =
        analogue(rc).second[3] - analogue(r).second[3] - analogue(c).second[3] + analogue(neither).second[3];
    EXPECT_GT(std::fabs(mixed), 1e-9 * std::fabs(analogue(neither).second[3])) << "R C products";
}

// The compressor's range form compresses the samples it is given as its block form does.
TEST(OchrelCompressor, RangeFormIsTheBlockForm) {
    OchrelCompressor block(kBlock, kRate), range(kBlock, kRate);
    block.setCompression(0.8f);
    range.setCompression(0.8f);
    for (int b = 0; b < 20; ++b) {
        std::vector<float> x = stereoamp::noiseBlock(b), y(kBlock);
        range.processRange(x.data(), x.data() + kBlock, y.data());
        block.process(x.data());
        ASSERT_EQ(x, y) << "block " << b;
    }
}

TEST(Ochrel, TheControlsMoveTheSoundAndTheOutputIsInverted) {
    stereoamp::expectEachChangeMovesTheSound<OchrelAmp, Ochrel>(
        initialise,
        {{"gain", [](Ochrel& a) { a.setGain(1.0f, true); }},
         {"aural enhancer", [](Ochrel& a) { a.setAuralEnhancer(1.0f, true); }},
         {"bass", [](Ochrel& a) { a.setBass(1.0f, true); }},
         {"mid", [](Ochrel& a) { a.setMid(0.0f, true); }},
         {"treble", [](Ochrel& a) { a.setTreb(1.0f, true); }},
         {"transparency", [](Ochrel& a) { a.setTransparency(true, true); }},
         {"turbo", [](Ochrel& a) { a.setTurbo(true, true); }},
         {"compression", [](Ochrel& a) { a.setCompression(1.0f, true); }},
         {"master", [](Ochrel& a) { a.setMasterVolume(1.0f, true); }},
         {"bias", [](Ochrel& a) { a.devSetBias(1.0f, true); }}},
        1e-4, 40, 1e-3f);
    // The outputs are the chain's block inverted.
    OchrelAmp stereo(kBlock, kRate, 1.0f), inPlace(kBlock, kRate, 1.0f);
    initialise(stereo);
    initialise(inPlace);
    std::vector<float> outL(kBlock), outR(kBlock);
    for (int b = 0; b < 10; ++b) {
        std::vector<float> in = stereoamp::noiseBlock(b);
        stereo.process(in.data(), in.data(), outL.data(), outR.data());
        inPlace.processInPlace(in.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(outL[static_cast<std::size_t>(i)], -in[static_cast<std::size_t>(i)]) << b;
        }
    }
}

TEST(Ochrel, FamilyProperties) {
    stereoamp::expectSilenceSettles<OchrelAmp>(initialise);
    // The networks step once per block; set at once they hold still, and a 13-sample block gives what 13
    // single samples give.
    stereoamp::expectOddBlockEqualsSampleBySample<OchrelAmp>(initialise, 1e-4f);
    stereoamp::expectImmediateJumpsAndGlideArrives<OchrelAmp>(
        "gain", initialise, [](OchrelAmp& a, bool immediate) { a.setGain(1.0f, immediate); });
    stereoamp::expectImmediateJumpsAndGlideArrives<OchrelAmp>(
        "transparency", initialise, [](OchrelAmp& a, bool immediate) { a.setTransparency(true, immediate); });
    // The compressor takes the setting the same way with the flag or without.
    OchrelAmp flagged(kBlock, kRate, 1.0f), plain(kBlock, kRate, 1.0f), unchanged(kBlock, kRate, 1.0f);
    for (OchrelAmp* a : {&flagged, &plain, &unchanged}) {
        initialise(*a);
        stereoamp::runNoise(*a, 20);
    }
    flagged.setCompression(0.9f, true);
    plain.setCompression(0.9f, false);
    const std::vector<float> compressed = stereoamp::runNoise(flagged, 30);
    EXPECT_EQ(compressed, stereoamp::runNoise(plain, 30));
    EXPECT_NE(compressed, stereoamp::runNoise(unchanged, 30));
    stereoamp::expectHostileSettersBounded<OchrelAmp>(
        [](OchrelAmp& a, float v) {
            for (auto setter :
                 {&Ochrel::setGain, &Ochrel::setBass, &Ochrel::setMid, &Ochrel::setMidfreq, &Ochrel::setTreb,
                  &Ochrel::setMasterVolume, &Ochrel::setAuralEnhancer, &Ochrel::setCompression, &Ochrel::devSetBias}) {
                (a.*setter)(v, v > 0.5f);
            }
            a.setTransparency(v > 0.5f, false);
            a.setTurbo(v < 0.5f, true);
        },
        60.0f);
}

// Bass, middle and treble are pots of the seventh-order passive stack (the mid frequency at its 0.5,
// transparency and turbo off). It passes DC at unity for every setting, so the bass pot, blending the
// plain signal into the shelved one, tilts the response by taking the middle and highs down. The table
// is that network's response, met through the whole amp at 1e-2, where it is linear enough (a sine of
// 1e-4 already comes out as silence or above its small-signal gain).
TEST(Ochrel, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    const std::vector<amptest::ToneKnob<Ochrel>> knobs = {{"bass",
                                                           &Ochrel::setBass,
                                                           {{100.0, -5.48, -8.13, -8.09},
                                                            {500.0, -6.23, -13.59, -15.52},
                                                            {2000.0, -6.60, -16.13, -18.57},
                                                            {5000.0, -8.02, -18.27, -20.46}}},
                                                          {"mid",
                                                           &Ochrel::setMid,
                                                           {{100.0, -9.46, -8.13, -6.54},
                                                            {500.0, -18.85, -13.59, -10.03},
                                                            {2000.0, -15.79, -16.13, -13.93},
                                                            {5000.0, -16.21, -18.27, -15.81}}},
                                                          {"treble",
                                                           &Ochrel::setTreb,
                                                           {{100.0, -8.08, -8.13, -8.17},
                                                            {500.0, -13.12, -13.59, -13.90},
                                                            {2000.0, -16.32, -16.13, -14.45},
                                                            {5000.0, -21.90, -18.27, -14.36}}}};
    for (const amptest::ToneKnob<Ochrel>& knob : knobs) {
        amptest::expectResponseTable(knob.name, knob.rows, [&](float position, double hz) {
            Ochrel amp(kBlock, kRate);
            initialise(amp);
            (amp.*knob.set)(position, true);
            return amptest::stereoGainDb(amp, kBlock, kRate, hz, 1e-2);
        });
    }
}

// The two inputs apart: the amp plays their mean (one input alone plays as half of it on both).
TEST(Ochrel, ThePreampPlaysTheInputsMean) {
    stereoamp::expectOneInputPlaysAsHalfOnBoth<OchrelAmp>([](OchrelAmp& a) { initialise(a); });
}

} // namespace

namespace {

// The block is its steps: the inputs' mean, the preamp, the compressor, the 50 Hz high-pass, x0.3,
// the power amp, x35.3, inverted to both outputs; rebuilt from stages built and set as the amp
// builds and sets them, bit for bit, the inputs apart and every knob gliding.
TEST(Ochrel, TheBlockIsItsStepsBitForBit) {
    Ochrel amp(kBlock, kRate);
    OchrelPreamp preamp(kBlock, kRate);
    OchrelCompressor compressor(kBlock, kRate);
    DrovinV2PowerAmp powerAmp(kBlock, kRate);
    SVHpf highPass(0.0f, 50.0f, 0.707f, kRate);
    initialise(amp);
    for (auto setter : {&OchrelPreamp::setGain, &OchrelPreamp::setBass, &OchrelPreamp::setMid,
                        &OchrelPreamp::setMidFreq, &OchrelPreamp::setTreble, &OchrelPreamp::setAuralEnhancer}) {
        (preamp.*setter)(0.5f, true);
    }
    powerAmp.setMasterVolume(0.5f, true);
    std::vector<float> outL(kBlock), outR(kBlock), w(kBlock);
    for (int b = 0; b < 80; ++b) {
        if (b == 5) {
            amp.setGain(0.9f, false);
            amp.setBass(0.2f, false);
            amp.setMid(0.8f, false);
            amp.setMidfreq(0.3f, false);
            amp.setTreb(0.7f, false);
            amp.setAuralEnhancer(0.9f, false);
            amp.setTransparency(true, false);
            amp.setTurbo(true, false);
            amp.setCompression(0.9f, false);
            amp.setMasterVolume(1.4f, false);
            amp.devSetBias(0.7f, false);
            preamp.setGain(0.9f, false);
            preamp.setBass(0.2f, false);
            preamp.setMid(0.8f, false);
            preamp.setMidFreq(0.3f, false);
            preamp.setTreble(0.7f, false);
            preamp.setAuralEnhancer(0.9f, false);
            preamp.setTransparency(true, false);
            preamp.setTurbo(true, false);
            compressor.setCompression(0.9f);
            powerAmp.setMasterVolume(1.0f, false);
            powerAmp.setBias(0.7f);
        }
        std::vector<float> inL = stereoamp::noiseBlock(b), inR = stereoamp::noiseBlock(b + 500);
        for (float& v : inR) {
            v *= 0.3f;
        }
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            w[static_cast<std::size_t>(i)] = 0.5f * (inL[static_cast<std::size_t>(i)] + inR[static_cast<std::size_t>(i)]);
        }
        preamp.process(w.data());
        compressor.process(w.data());
        highPass.process(w.data(), w.data() + kBlock, w.data());
        for (float& v : w) {
            v *= 0.3f;
        }
        powerAmp.process(w.data());
        for (float& v : w) {
            v = -(v * 35.3f);
        }
        ASSERT_EQ(outL, w) << "block " << b;
        ASSERT_EQ(outR, w) << "block " << b;
    }
}

} // namespace
