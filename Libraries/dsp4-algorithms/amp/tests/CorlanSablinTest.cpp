#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "StereoAmpChecks.h"

#include "amp/CorlanSablin/CorlanSablin.h"

namespace {

using namespace stereoamp;

// The amp as the checks build it: (block size, rate, level); it takes no level.
struct Corlan : CorlanSablin {
    Corlan(int blockSize, float sampleRate, float) : CorlanSablin(blockSize, sampleRate) {}
};
using Unit = MonoUnit<Corlan>;

// The routing rows (the amp is built with the flag set and type 2: 0.883 and 0.803).
TEST(CorlanSablin, InputRoutingWeighsTheInstrumentAndMicPathsByTheTable) {
    struct Case {
        bool flag;
        int type;
        float instrument, mic;
    };
    const Case cases[] = {{true, 1, 0.476f, 0.0f},   {false, 1, 0.0f, 0.476f},  {true, 2, 0.883f, 0.803f},
                          {false, 2, 0.806f, 0.884f}, {true, 3, 0.709f, 0.238f}, {false, 3, 0.238f, 0.709f},
                          {true, 0, 0.954f, 0.0f},    {false, 4, 0.0f, 0.952f},  {true, -7, 0.954f, 0.0f}};
    for (const Case& c : cases) {
        const CorlanSablinInputWeights w = corlanSablinInputWeights(c.flag, c.type);
        EXPECT_EQ(w.instrument, c.instrument) << c.flag << " " << c.type;
        EXPECT_EQ(w.mic, c.mic) << c.flag << " " << c.type;
    }
}

// Under the amp interface every setter keeps the base's "not implemented": the sound stays.
TEST(CorlanSablin, AmpInterfaceSettersChangeNothing) {
    Unit plain(kBlock, kRate, 1.0f), driven(kBlock, kRate, 1.0f);
    IStandardAmpAlgorithmInterface& amp = driven.amp;
    amp.setGain(1.0f, true);
    amp.setBass(0.0f, true);
    amp.setTreb(1.0f, true);
    amp.setMasterVolume(0.0f, true);
    EXPECT_EQ(runNoise(plain, 20), runNoise(driven, 20));
}

TEST(CorlanSablin, VolumeKnobsSetTheGridConductionAndSagAsStated) {
    struct Case {
        const char* name;
        std::function<void(CorlanSablin&)> settings;
        float threshold, maximumFactor, sagThreshold;
    };
    const Case cases[] = {
        {"inst 0.9, mic 0.5",
         [](CorlanSablin& a) {
             a.setMicVolume(0.5f, true);
             a.setInstVolume(0.9f, true);
         },
         2.0911f, 1.3150f, 18.0f},
        {"both at 1",
         [](CorlanSablin& a) {
             a.setInstVolume(1.0f, true);
             a.setMicVolume(1.0f, true);
         },
         2.91f - 1.82f * (1.0f - 0.8182f) * 5.50055f, 1.0f + 0.7f * (1.0f - 0.8182f) * 5.50055f, 10.0066f},
        {"both at 0.9",
         [](CorlanSablin& a) {
             a.setInstVolume(0.9f, true);
             a.setMicVolume(0.9f, true);
         },
         2.0911f, 1.3150f, 15.39f},
        {"inst lowered below the mic keeps its settings",
         [](CorlanSablin& a) {
             a.setMicVolume(0.5f, true);
             a.setInstVolume(0.9f, true);
             a.setInstVolume(0.2f, false);
         },
         2.0911f, 1.3150f, 18.0f},
        {"the louder mic knob recomputes",
         [](CorlanSablin& a) {
             a.setInstVolume(0.5f, true);
             a.setMicVolume(0.9f, true);
         },
         2.0911f, 1.3150f, 18.0f},
        {"built", [](CorlanSablin&) {}, 2.91f, 1.0f, 18.0f},
    };
    for (const Case& c : cases) {
        CorlanSablin amp(kBlock, kRate);
        c.settings(amp);
        EXPECT_NEAR(amp.preamp().threshold(), c.threshold, 1e-3f) << c.name;
        EXPECT_NEAR(amp.preamp().maximumFactor(), c.maximumFactor, 1e-3f) << c.name;
        EXPECT_NEAR(amp.powerAmp().sagThreshold(), c.sagThreshold, 2e-3f) << c.name;
    }
}

void initialise(Unit& u) {
    u.amp.setInstVolume(0.6f, true);
    u.amp.setMicVolume(0.4f, true);
    u.amp.setTone(0.5f, true);
}

TEST(CorlanSablin, ToneAndVolumesShapeTheSound) {
    const auto none = afterSettings<Unit>(initialise);
    EXPECT_NE(afterSettings<Unit>([](Unit& u) {
                  initialise(u);
                  u.amp.setTone(1.0f, true);
              }),
              none);
    EXPECT_NE(afterSettings<Unit>([](Unit& u) {
                  initialise(u);
                  u.amp.setInstVolume(1.0f, true);
              }),
              none);
}

TEST(CorlanSablin, SilenceSettlesToSilence) {
    // The droop and sag settle slowly; a residue far below a millivolt remains after three seconds.
    expectSilenceSettles<Unit>(initialise, 1e-3f);
}

TEST(CorlanSablin, ImmediateJumpsAndOtherwiseGlides) {
    expectImmediateJumpsAndGlideArrives<Unit>("tone", [](Unit& u, bool now) {
        initialise(u);
        u.amp.setTone(1.0f, now);
    });
    expectImmediateJumpsAndGlideArrives<Unit>("instrument", [](Unit& u, bool now) {
        initialise(u);
        u.amp.setInstVolume(0.1f, now);
    });
}

TEST(CorlanSablin, OddBlockEqualsSampleBySample) {
    expectOddBlockEqualsSampleBySample<Unit>(initialise);
}

TEST(CorlanSablin, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    expectHostileSettersBounded<Unit>([](Unit& u, float bad) {
        u.amp.setInstVolume(bad, bad > 0.5f);
        u.amp.setMicVolume(bad, true);
        u.amp.setTone(bad, false);
    });
}

} // namespace
