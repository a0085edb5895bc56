#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "StereoAmpChecks.h"

#include "amp/Alcorn/Alcorn.h"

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

TEST(Alcorn, FamilyProperties) {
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

} // namespace
