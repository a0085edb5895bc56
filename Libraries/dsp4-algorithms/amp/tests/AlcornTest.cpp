#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"

#include "amp/Alcorn/Alcorn.h"
#include "dsp4-math/OnePoleLag.h"
#include "tables/AlcornTables.h"

namespace {

using stereoamp::kBlock;
using stereoamp::kRate;

void initialise(Alcorn& amp) {
    for (auto setter : {&Alcorn::setGain, &Alcorn::setBass, &Alcorn::setMid, &Alcorn::setTreb, &Alcorn::setBias}) {
        (amp.*setter)(0.5f, true);
    }
    amp.setSag(1, true);
}

TEST(AlcornVibratoTonestack, KnobsGiveTheirPotPositions) {
    AlcornVibratoTonestack stage(kBlock, kRate);
    struct Case {
        int control;
        float knob, position;
    };
    // Bass knob 1 gives 0.625 only; volume knob 0.5 gives 0.328; knobs outside 0..1 act as the ends.
    for (const Case& c : {Case{0, 1.0f, 0.625f}, Case{3, 0.5f, 0.328f}, Case{2, 0.0f, 0.0f}, Case{3, 1.0f, 1.0f},
                          Case{1, 2.0f, 0.964f}, Case{0, -1.0f, 0.001f}}) {
        EXPECT_NEAR(stage.position(c.control, c.knob), c.position, 1e-5f) << c.control << " at " << c.knob;
    }
    EXPECT_FLOAT_EQ(stage.setVolume(0.5f, true), 5.5f);
}

TEST(AlcornVibratoToneCircuit, TheStatedPartsWithEveryPotAsItsTwoParts) {
    // The terms were derived with the stage's eleven component values.
    const std::array<double, 11> stated{2.5e-10, 1e-7,    2.2e-8, 250000.0, 250000.0, 10000.0,
                                        91600.0, 38460.0, 1e6,    1e7,      5e-11};
    for (std::size_t i = 0; i < stated.size(); ++i) {
        EXPECT_EQ(AlcornVibratoToneCircuit::kComponents[i], stated[i]) << i;
        EXPECT_EQ(tables::kAlcornVibratoTonestack.components[i], stated[i]) << i;
    }
    const AlcornVibratoToneCircuit circuit(kBlock, kRate);
    const auto at = [&](double b, double m, double t, double v) { return circuit.analogCoefficients(b, m, t, v); };
    // A fourth-order denominator that the volume pot's two parts load.
    for (const double v : {0.1, 0.5, 0.9}) {
        const auto c = at(0.3, 0.6, 0.4, v);
        const auto half = at(0.3, 0.6, 0.4, 0.5 * v);
        EXPECT_GT(c[3], 0.0);
        EXPECT_GT(std::fabs(c[7]), 0.0) << "fourth order";
        EXPECT_NE(c[4], half[4]) << "the volume pot loads the stack";
    }
    // Each pot enters with its position and its square: a second difference along every position.
    for (int pot = 0; pot < 4; ++pot) {
        double most = 0.0;
        for (std::size_t k = 3; k < 8; ++k) {
            std::array<double, 4> lo{0.3, 0.6, 0.4, 0.5}, mid = lo, hi = lo;
            lo[static_cast<std::size_t>(pot)] = 0.1;
            mid[static_cast<std::size_t>(pot)] = 0.5;
            hi[static_cast<std::size_t>(pot)] = 0.9;
            const double a = at(lo[0], lo[1], lo[2], lo[3])[k], b = at(mid[0], mid[1], mid[2], mid[3])[k],
                         c = at(hi[0], hi[1], hi[2], hi[3])[k];
            most = std::max(most, std::fabs(a - 2.0 * b + c) / std::fabs(b));
        }
        EXPECT_GT(most, 1e-4) << "pot " << pot;
    }
    // Every numerator term carries the volume position: it vanishes with it, in proportion.
    const auto tiny = at(0.3, 0.6, 0.4, 1e-6), twice = at(0.3, 0.6, 0.4, 2e-6);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(twice[k] / tiny[k], 2.0, 1e-4) << "n" << k + 1;
    }
}

TEST(Alcorn, WorkedValuesOfItsControls) {
    Alcorn amp(kBlock, kRate, 1.0f);
    struct BiasCase {
        float knob, threshold;
    };
    for (const BiasCase c :
         {BiasCase{0.5f, 52.0f}, BiasCase{0.0f, 65.0f}, BiasCase{1.0f, 39.0f}, BiasCase{1.5f, 26.0f}}) {
        amp.setBias(c.knob, false);
        EXPECT_NEAR(amp.powerAmp().threshold(), c.threshold, 1e-4f) << c.knob;
    }
    struct SagCase {
        int index;
        float threshold;
    };
    for (const SagCase c : {SagCase{5, 9.5f}, SagCase{-1, 15.0f}, SagCase{1, 14.5f}}) {
        Alcorn a(kBlock, kRate, 1.0f);
        a.setSag(c.index, false);
        EXPECT_EQ(a.supply().threshold(), c.threshold) << c.index;
    }
}

TEST(Alcorn, TheControlsMoveTheSound) {
    stereoamp::expectEachChangeMovesTheSound<Alcorn>(initialise,
                                                     {{"gain", [](Alcorn& a) { a.setGain(1.0f, true); }},
                                                      {"bass", [](Alcorn& a) { a.setBass(1.0f, true); }},
                                                      {"mid", [](Alcorn& a) { a.setMid(0.0f, true); }},
                                                      {"treble", [](Alcorn& a) { a.setTreb(1.0f, true); }},
                                                      {"bright", [](Alcorn& a) { a.setBrightSw(true, true); }},
                                                      {"bias", [](Alcorn& a) { a.setBias(1.0f, true); }}},
                                                     1e-4, 40, 1e-3f);
}

// The amp beside its own stages: a preamp and a 55 Hz DC blocker built alike and set as the amp sets
// its own, and the power amp and supply copied from the amp's read-backs once it is set, run on one
// mono block (the input scale is 1) and trimmed by kOutputGain.
struct AlcornWithStages : Alcorn {
    AlcornWithStages(int blockSize, float sampleRate, float inputScale)
        : Alcorn(blockSize, sampleRate, inputScale), preamp(blockSize, sampleRate), dcBlocker(55.0f, sampleRate, 0.0f),
          power(powerAmp()), sag(supply()) {}
    void set() {
        setGain(0.8f, true);
        setBass(0.3f, true);
        setMid(0.6f, true);
        setTreb(0.7f, true);
        setBrightSw(true, true);
        setBias(0.7f, true);
        setSag(2, true);
        AlcornVibratoTonestack& tone = preamp.tonestack();
        tone.setVolume(0.8f, true);
        tone.setBass(0.3f, true);
        tone.setMiddle(0.6f, true);
        tone.setTreble(0.7f, true);
        tone.setBrightSw(true, true);
        power = powerAmp();
        sag = supply();
    }
    void playStages(float* x) {
        const int n = kBlock;
        preamp.process(x);
        dcBlocker.processHighPass(x, x + n, x);
        power.process(x);
        for (int i = 0; i < n; ++i) {
            x[i] = sag.process(x[i]) * Alcorn::kOutputGain;
        }
    }
    AlcornVibratoPreamp preamp;
    OnePoleLag dcBlocker;
    AlcornPowerAmp power;
    AlcornPowerSupply sag;
};

TEST(Alcorn, FamilyProperties) {
    // The left input alone plays as half of it on both inputs, and as the amp's stages on that half.
    stereoamp::expectOneInputPlaysAsHalfOnBoth<AlcornWithStages>(
        [](AlcornWithStages& a) { a.set(); }, [](AlcornWithStages& a, float* block) { a.playStages(block); });
    stereoamp::expectSilenceSettles<Alcorn>([](Alcorn& a) {
        initialise(a);
        a.setGain(1.0f, true);
    });
    // The tone stage's pot positions step once per block: the treble's glide settles first.
    stereoamp::expectSettledOddBlockEqualsSampleBySample<Alcorn>([](Alcorn& a) {
        initialise(a);
        a.setTreb(0.9f, false);
    });
    stereoamp::expectImmediateJumpsAndGlideArrives<Alcorn>(
        "bright", [](Alcorn& a, bool immediate) { a.setBrightSw(true, immediate); });
    stereoamp::expectImmediateJumpsAndGlideArrives<Alcorn>(
        "volume", [](Alcorn& a, bool immediate) { a.setGain(0.9f, immediate); });
    stereoamp::expectHostileSettersBounded<Alcorn>(
        [](Alcorn& a, float v) {
            for (auto setter :
                 {&Alcorn::setGain, &Alcorn::setBass, &Alcorn::setMid, &Alcorn::setTreb, &Alcorn::setBias}) {
                (a.*setter)(v, v > 0.5f);
            }
            a.setBrightSw(v > 0.5f, false);
            a.setSag(v > 0.5f ? 5 : -1, false);
        },
        40.0f);
}

// Bass, middle and treble through their pot tapers into the fourth-order tone circuit, the volume at
// its middle: the table is the circuit's response from its own coefficients at the amp's rate, met
// through the whole amp at a level where it is linear enough.
TEST(Alcorn, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    const std::vector<amptest::ToneKnob<Alcorn>> knobs = {{"bass",
                                                           &Alcorn::setBass,
                                                           {{100.0, -34.90, -27.67, -19.98},
                                                            {500.0, -27.82, -30.35, -35.93},
                                                            {2000.0, -20.34, -20.84, -24.25},
                                                            {5000.0, -19.31, -19.59, -22.11}}},
                                                          {"middle",
                                                           &Alcorn::setMid,
                                                           {{100.0, -27.77, -27.67, -26.95},
                                                            {500.0, -30.92, -30.35, -26.98},
                                                            {2000.0, -20.98, -20.84, -19.89},
                                                            {5000.0, -19.71, -19.59, -18.78}}},
                                                          {"treble",
                                                           &Alcorn::setTreb,
                                                           {{100.0, -27.25, -27.67, -28.57},
                                                            {500.0, -31.51, -30.35, -27.66},
                                                            {2000.0, -22.82, -20.84, -17.21},
                                                            {5000.0, -21.64, -19.59, -15.56}}}};
    const AlcornVibratoTonestack stage(kBlock, kRate);
    const AlcornVibratoToneCircuit circuit(kBlock, kRate);
    for (int control = 0; control < 3; ++control) {
        const auto networkDb = [&](float knob, double hz) {
            std::array<double, 4> p{};
            for (int c = 0; c < 4; ++c) {
                p[static_cast<std::size_t>(c)] =
                    std::clamp(stage.position(c, c == control ? knob : 0.5f), 0.0001f, 0.999f);
            }
            return amptest::digitalGainDb(circuit.digitalCoefficients(p[0], p[1], p[2], p[3]), hz, kRate);
        };
        const auto& knob = knobs[static_cast<std::size_t>(control)];
        amptest::expectStageResponseTable(knob.name, knob.rows, networkDb, 0.01);
    }
    amptest::expectToneKnobTables<Alcorn>(knobs, initialise, amptest::Stereo{}, kBlock, kRate, 1e-4);
}

} // namespace

namespace {

// The power amp runs its block around the feedback loop; a non-finite sample resets the loop and the
// input high-pass at that sample (the block then runs sample by sample), and the amp sounds again.
TEST(AlcornPowerAmp, ANonFiniteSampleResetsTheLoopAndTheAmpSoundsAgain) {
    amptest::expectLoopRecoversAfterNonFinite<AlcornPowerAmp>(kBlock, kRate);
}

// The level the amp is built with scales its input and nothing else.
TEST(Alcorn, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<Alcorn>([](Alcorn& a) { stereoamp::turnUp(a); });
}

} // namespace
