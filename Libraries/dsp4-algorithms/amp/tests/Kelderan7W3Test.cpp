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

#include "amp/Kelderan7W3/Kelderan7W3.h"
#include "tables/EndpointList.h"
#include "tables/Kelderan7W3Tables.h"

namespace {

using analogresponse::dB;
using analogresponse::kPi;
using analogresponse::magnitude;
using analogresponse::sineGain;
using stereoamp::kBlock;
using stereoamp::kRate;

constexpr float kOversampledRate = 2.0f * kRate;

// The amp as its units run it: the stages over the work buffer, scaled, inverted to both sides.
struct Unit {
    Unit(int blockSize, float sampleRate, float) : amp(blockSize, sampleRate), size(blockSize) {}

    void process(const float* inL, const float* inR, float* outL, float* outR) {
        float* w = amp.getWorkBuffer();
        for (int i = 0; i < size; ++i) {
            w[i] = (inL[i] + inR[i]) * 0.5f;
        }
        amp.getPreamp().process(w);
        amp.getPowerAmp().process(w);
        amp.getBell().processInPlace(w, size);
        amp.getLowShelf().processInPlace(w, size);
        for (int i = 0; i < size; ++i) {
            outL[i] = outR[i] = -(w[i] * Kelderan7W3::kOutputScale);
        }
    }
    void setVolume(float v, bool i) { amp.setVolume(v, i); }
    void setTone(float v, bool i) { amp.setTone(v, i); }
    void setSpeed(float v, bool i) { amp.setSpeed(v, i); }
    void setIntensity(float v, bool i) { amp.setIntensity(v, i); }

    Kelderan7W3 amp;
    int size;
};

template <std::size_t N> TaperPiecewiseLinear taper(const std::array<float, N>& endpoints) {
    TaperPiecewiseLinear t;
    t.init(tables::endpoints(endpoints));
    return t;
}

// The analog model's magnitude at the frequency the bilinear transform maps onto hz.
double modelDb(double volume, double tone, double hz) {
    return dB(magnitude(Kelderan7W3Tonestack::analog(volume, tone), analogresponse::warped(hz, kOversampledRate)) *
              Kelderan7W3Tonestack::kOutputGain);
}

TEST(Kelderan7W3Stages, ToneStackResponseFollowsItsPots) {
    struct Case {
        float volumeKnob, trebleKnob;
        double hz;
    };
    // The filter follows its analog model, at the tapered pot positions, across the band.
    for (const Case& c : {Case{1.0f, 1.0f, 500.0}, Case{1.0f, 0.0f, 8000.0}, Case{0.5f, 0.5f, 100.0},
                          Case{0.5f, 0.5f, 1000.0}, Case{0.5f, 0.5f, 5000.0}, Case{0.2f, 1.0f, 12000.0}}) {
        Kelderan7W3Tonestack stack(2 * kBlock, kOversampledRate);
        stack.setVolume(c.volumeKnob, true);
        stack.setTreble(c.trebleKnob, true);
        const TaperPiecewiseLinear volume = taper(tables::kKelderan7W3VolumeTaper);
        const TaperPiecewiseLinear tone = taper(tables::kKelderan7W3ToneTaper);
        EXPECT_NEAR(dB(sineGain([&](float* b) { stack.process(b); }, 2 * kBlock, c.hz, kOversampledRate)),
                    modelDb(volume.calc(c.volumeKnob), tone.calc(c.trebleKnob), c.hz), 0.1)
            << c.volumeKnob << " " << c.trebleKnob << " " << c.hz;
    }
    // What the model says: the mid band at full volume is the output gain alone; treble 0 cuts the
    // top by two poles at 3 kHz; at volume 0 almost nothing passes;
    // a low volume keeps more top than bottom (the bright capacitor).
    EXPECT_NEAR(modelDb(1.0, 1.0, 500.0), -34.68, 0.1);
    EXPECT_NEAR(modelDb(1.0, 5.213506e-05, 8000.0) - modelDb(1.0, 1.0, 8000.0), -18.3, 0.5);
    EXPECT_LT(modelDb(3.735051e-05, 1.0, 200.0), -34.68 - 85.0);
    EXPECT_GT(modelDb(0.05, 1.0, 10000.0) - modelDb(0.05, 1.0, 300.0), 10.0);
}

TEST(Kelderan7W3Stages, ToneStackPassesNoDcAndReturnsPanelValues) {
    Kelderan7W3Tonestack stack(2 * kBlock, kOversampledRate);
    EXPECT_FLOAT_EQ(stack.setVolume(0.5f, true), 5.5f);
    EXPECT_FLOAT_EQ(stack.setVolume(1.0f, false), 10.0f);
    EXPECT_FLOAT_EQ(stack.setTreble(std::nanf(""), true), 1.0f) << "NaN counts as 0";
    std::vector<float> block(2 * kBlock);
    for (int b = 0; b < 2000; ++b) {
        std::fill(block.begin(), block.end(), 1.0f);
        stack.process(block.data());
    }
    EXPECT_LT(peakOf(block), 1e-5f);
}

TEST(Kelderan7W3Stages, InterstageNetworkIsAGentleShelf) {
    struct Case {
        double hz, expectedDb;
    };
    for (const Case& c : {Case{30.0, 0.10}, Case{60.0, 0.10}, Case{4000.0, -0.13}, Case{8000.0, -0.13}}) {
        Kelderan7W3Network network(2 * kBlock, kOversampledRate);
        EXPECT_NEAR(dB(sineGain([&](float* b) { network.process(b); }, 2 * kBlock, c.hz, kOversampledRate)),
                    c.expectedDb, 0.03)
            << c.hz;
    }
}

// Zero crossings per second of the tremolo signal, over five seconds after it settled.
double tremoloRate(Kelderan7W3Tremolo& tremolo) {
    std::vector<float> block(2 * kBlock);
    int crossings = 0;
    float last = 0.0f;
    const int blocks = static_cast<int>(5.0f * kOversampledRate) / (2 * kBlock);
    for (int b = 0; b < 200; ++b) {
        tremolo.process(block.data());
    }
    last = block.back();
    for (int b = 0; b < blocks; ++b) {
        tremolo.process(block.data());
        for (float y : block) {
            crossings += (y >= 0.0f) != (last >= 0.0f) ? 1 : 0;
            last = y;
        }
    }
    return crossings / 2.0 / 5.0;
}

TEST(Kelderan7W3Stages, TremoloRateAndDepthFollowTheirKnobs) {
    struct Case {
        float speed;
        double hz;
        float panel;
    };
    for (const Case& c : {Case{0.0f, 3.02, 1.0f}, Case{1.0f, 9.45, 10.0f}, Case{2.0f, 9.45, 19.0f}}) {
        Kelderan7W3Tremolo tremolo(2 * kBlock, kOversampledRate);
        EXPECT_FLOAT_EQ(tremolo.setSpeed(c.speed, true), c.panel);
        tremolo.setIntensity(1.0f, true);
        EXPECT_NEAR(tremoloRate(tremolo), c.hz, 0.25) << c.speed;
    }

    // Built, its intensity is 0 and it gives exactly nothing; the knob's own 0 is the taper's
    // 0.00032; the depth grows with the knob.
    std::vector<double> peaks;
    for (float intensity : {-1.0f, 0.0f, 0.5f, 1.0f}) {
        Kelderan7W3Tremolo tremolo(2 * kBlock, kOversampledRate);
        if (intensity >= 0.0f) {
            tremolo.setIntensity(intensity, true);
        }
        std::vector<float> block(2 * kBlock), all;
        for (int b = 0; b < 2000; ++b) {
            tremolo.process(block.data());
            all.insert(all.end(), block.begin(), block.end());
        }
        peaks.push_back(peakOf(all, all.size() / 2));
    }
    EXPECT_EQ(peaks[0], 0.0);
    EXPECT_LT(peaks[1], 0.01);
    EXPECT_GT(peaks[2], 1.0);
    EXPECT_GT(peaks[3], 1.5 * peaks[2]);

    Kelderan7W3Tremolo muted(2 * kBlock, kOversampledRate);
    muted.setIntensity(1.0f, true);
    muted.setMute(true, true);
    std::vector<float> block(2 * kBlock, 1.0f);
    muted.process(block.data());
    EXPECT_EQ(peakOf(block), 0.0f);
}

std::vector<float> noiseAfter(const std::function<void(Unit&)>& settings) {
    Unit unit(kBlock, kRate, 1.0f);
    settings(unit);
    return stereoamp::runNoise(unit, 100);
}

TEST(Kelderan7W3, SettersLimitTheKnobAndNaNCountsAsZero) {
    struct Case {
        const char* name;
        std::function<void(Unit&)> set, same;
    };
    const float nan = std::nanf("");
    const std::vector<Case> cases = {
        {"tone 1.7 is 1", [](Unit& u) { u.setTone(1.7f, true); }, [](Unit& u) { u.setTone(1.0f, true); }},
        {"volume -0.2 is 0", [](Unit& u) { u.setVolume(-0.2f, true); }, [](Unit& u) { u.setVolume(0.0f, true); }},
        {"volume NaN is 0", [nan](Unit& u) { u.setVolume(nan, true); }, [](Unit& u) { u.setVolume(0.0f, true); }},
        {"speed 3 is 1", [](Unit& u) { u.setSpeed(3.0f, true); }, [](Unit& u) { u.setSpeed(1.0f, true); }},
        {"tone -0.5 is 0", [](Unit& u) { u.setTone(-0.5f, true); }, [](Unit& u) { u.setTone(0.0f, true); }},
        {"volume 1.5 is 1", [](Unit& u) { u.setVolume(1.5f, true); }, [](Unit& u) { u.setVolume(1.0f, true); }},
        {"speed -1 is 0", [](Unit& u) { u.setSpeed(-1.0f, true); }, [](Unit& u) { u.setSpeed(0.0f, true); }},
        {"intensity -1 is 0", [](Unit& u) { u.setIntensity(-1.0f, true); },
         [](Unit& u) { u.setIntensity(0.0f, true); }},
        {"intensity 2 is 1", [](Unit& u) { u.setIntensity(2.0f, true); }, [](Unit& u) { u.setIntensity(1.0f, true); }},
        {"intensity NaN is 0", [nan](Unit& u) { u.setIntensity(nan, true); },
         [](Unit& u) { u.setIntensity(0.0f, true); }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(noiseAfter(c.set), noiseAfter(c.same)) << c.name;
    }
    EXPECT_NE(noiseAfter([](Unit& u) { u.setTone(0.0f, true); }), noiseAfter([](Unit&) {}));
}

// The four setters return the panel value 9 x knob + 1 of the knob they pass on (limited to 0..1, NaN
// as 0).
TEST(Kelderan7W3, SettersReturnThePanelValue) {
    using Setter = float (Kelderan7W3::*)(float, bool);
    struct Case {
        const char* name;
        Setter set;
        float knob;
        float panel;
    };
    const std::vector<Case> cases = {
        {"volume 0.5", &Kelderan7W3::setVolume, 0.5f, 5.5f},
        {"volume -0.2", &Kelderan7W3::setVolume, -0.2f, 1.0f},
        {"tone 1.7", &Kelderan7W3::setTone, 1.7f, 10.0f},
        {"tone 0.25", &Kelderan7W3::setTone, 0.25f, 3.25f},
        {"speed 1", &Kelderan7W3::setSpeed, 1.0f, 10.0f},
        {"intensity NaN", &Kelderan7W3::setIntensity, std::nanf(""), 1.0f},
    };
    Kelderan7W3 amp(kBlock, kRate);
    for (const Case& c : cases) {
        for (bool immediate : {true, false}) {
            EXPECT_FLOAT_EQ((amp.*c.set)(c.knob, immediate), c.panel) << c.name;
        }
    }
}

TEST(Kelderan7W3, TremoloModulatesTheLevelAtItsRate) {
    // A steady tone: the block RMS of the output rises and falls at the tremolo's rate.
    const auto envelope = [](float speed, float intensity) {
        Unit unit(kBlock, kRate, 1.0f);
        unit.setVolume(0.3f, true);
        unit.setSpeed(speed, true);
        unit.setIntensity(intensity, true);
        return analogresponse::toneEnvelope(unit, kBlock, kRate, 1022, 1378);
    };
    const analogresponse::Envelope still = envelope(1.0f, 0.0f), slow = envelope(0.0f, 1.0f),
                                   fast = envelope(1.0f, 1.0f);
    EXPECT_LT(still.swing, 1.02) << "no tremolo at intensity 0";
    EXPECT_GT(fast.swing, 1.5);
    EXPECT_NEAR(slow.hz, 3.02, 0.3);
    EXPECT_NEAR(fast.hz, 9.45, 0.5);
}

TEST(Kelderan7W3, FamilyProperties) {
    const auto settings = [](Unit& u) {
        u.setVolume(0.9f, true);
        u.setTone(0.8f, true);
        u.setSpeed(0.3f, true);
        u.setIntensity(0.7f, true);
    };
    // Silence settles to silence with the tremolo still; with it running the power tubes' bias
    // still moves at its rate, a faint tick.
    stereoamp::expectSilenceSettles<Unit>([&](Unit& u) {
        settings(u);
        u.setIntensity(0.0f, true);
    });
    stereoamp::expectSilenceSettles<Unit>(settings, 1e-3f);
    stereoamp::expectOddBlockEqualsSampleBySample<Unit>(settings);
    stereoamp::expectImmediateJumpsAndGlideArrives<Unit>("volume", [](Unit& u, bool i) { u.setVolume(0.1f, i); });
    stereoamp::expectImmediateJumpsAndGlideArrives<Unit>("tone", [](Unit& u, bool i) { u.setTone(0.0f, i); });
    stereoamp::expectImmediateJumpsAndGlideArrives<Unit>("intensity",
                                                         [](Unit& u, bool i) { u.setIntensity(1.0f, i); });
    // The speed's glide moves the tremolo's phase on its way, so the two runs never meet again; an
    // init and a set of it part from the first block, with the tremolo heard.
    {
        Unit jump(kBlock, kRate, 1.0f), glide(kBlock, kRate, 1.0f);
        for (Unit* u : {&jump, &glide}) {
            u->setIntensity(1.0f, true);
            stereoamp::runNoise(*u, 20);
        }
        jump.setSpeed(1.0f, true);
        glide.setSpeed(1.0f, false);
        EXPECT_NE(stereoamp::runNoise(jump, 1), stereoamp::runNoise(glide, 1)) << "speed";
    }
    stereoamp::expectHostileSettersBounded<Unit>([](Unit& u, float v) {
        u.setVolume(v, true);
        u.setTone(v, false);
        u.setSpeed(v, true);
        u.setIntensity(v, false);
    });
}

// The tone knob is the treble pot of the volume-loaded tone network (the volume at 0.5): the table is
// that network's response, met through the amp's stages at a level where they are linear enough.
TEST(Kelderan7W3, ToneKnobShapesTheResponseAsItsNetworkDoes) {
    amptest::expectToneKnobTables<Unit>(
        {{"tone",
          &Unit::setTone,
          {{100.0, -48.27, -48.27, -48.26},
           {500.0, -48.25, -48.24, -48.01},
           {2000.0, -48.85, -48.63, -45.64},
           {5000.0, -53.48, -52.19, -41.80}}}},
        [](Unit& unit) { unit.setVolume(0.5f, true); }, amptest::Stereo{}, kBlock, kRate, 1e-3);
}

} // namespace
