#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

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
    stereoamp::expectImmediateJumpsAndGlideArrives<OchrelAmp>("gain", [](OchrelAmp& a, bool immediate) {
        initialise(a);
        a.setGain(1.0f, immediate);
    });
    stereoamp::expectImmediateJumpsAndGlideArrives<OchrelAmp>("transparency", [](OchrelAmp& a, bool immediate) {
        initialise(a);
        a.setTransparency(true, immediate);
    });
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

} // namespace
