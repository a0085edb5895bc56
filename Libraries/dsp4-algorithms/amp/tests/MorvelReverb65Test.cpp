#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "StereoAmpChecks.h"

#include "amp/MorvelReverb65NoFx/MorvelReverb65NoFx.h"
#include "amp/MorvelReverb65Normal/MorvelReverb65Normal.h"
#include "amp/MorvelReverb65VibratoBVS/MorvelReverb65VibratoBVS.h"

namespace {

using namespace stereoamp;

// The amps as the checks build them: (block size, rate, level); they take no level.
struct NoFx : MorvelReverb65NoFx {
    NoFx(int blockSize, float sampleRate, float) : MorvelReverb65NoFx(blockSize, sampleRate) {}
};
struct Normal : MorvelReverb65Normal {
    Normal(int blockSize, float sampleRate, float) : MorvelReverb65Normal(blockSize, sampleRate) {}
};
struct Vibrato : MorvelReverb65VibratoBVS {
    Vibrato(int blockSize, float sampleRate, float) : MorvelReverb65VibratoBVS(blockSize, sampleRate, nullptr) {}
};

TEST(MorvelReverb65, PotPositionsFollowThePanelMarks) {
    const MorvelReverb65Tonestack vibrato(kBlock, kRate, MorvelReverb65Tonestack::Channel::vibrato, "test");
    const MorvelReverb65Tonestack normal(kBlock, kRate, MorvelReverb65Tonestack::Channel::normal, "test");
    struct Case {
        const MorvelReverb65Tonestack* stack;
        int control;
        float knob, position;
    };
    const Case cases[] = {
        {&vibrato, 0, 0.5f, 0.1145f}, {&vibrato, 0, 0.0f, 0.0f},   {&vibrato, 0, 1.0f, 0.6f},
        {&vibrato, 1, 1.0f, 1.0f},    {&vibrato, 2, 1.0f, 0.751f}, {&vibrato, 3, 0.5f, 0.208f},
        {&normal, 0, 1.0f, 1.0f},     {&normal, 2, 0.5f, 0.271f},  {&normal, 3, 0.0f, 0.0f},
        {&vibrato, 0, -3.0f, 0.0f},   {&vibrato, 0, 7.0f, 0.6f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.stack->position(c.control, c.knob), c.position, 1e-6f)
            << "control " << c.control << " knob " << c.knob;
    }
}

TEST(MorvelReverb65, PositionsReachTheNetworkWithinItsTravel) {
    auto after = [](const std::function<void(BVAlcornToneNetwork&)>& set) {
        BVAlcornToneNetwork network(kBlock, kRate, tables::kBVAlcornVibratoTonestack.components);
        set(network);
        std::vector<float> all;
        for (int b = 0; b < 20; ++b) {
            std::vector<float> block = noiseBlock(b);
            network.process(block.data());
            all.insert(all.end(), block.begin(), block.end());
        }
        return all;
    };
    EXPECT_EQ(after([](BVAlcornToneNetwork& n) { n.setBass(0.0f, true); }),
              after([](BVAlcornToneNetwork& n) { n.setBass(0.0001f, true); }));
    EXPECT_EQ(after([](BVAlcornToneNetwork& n) { n.setVolume(1.0f, true); }),
              after([](BVAlcornToneNetwork& n) { n.setVolume(0.999f, true); }));
    EXPECT_NE(after([](BVAlcornToneNetwork& n) { n.setVolume(0.9f, true); }),
              after([](BVAlcornToneNetwork& n) { n.setVolume(0.999f, true); }));
}

template <typename Amp> void initialise(Amp& a) {
    a.setBass(0.5f, true);
    a.setMid(0.5f, true);
    a.setTreb(0.6f, true);
}

TEST(MorvelReverb65, VibratoWithoutItsConvolverIsTheDryChannel) {
    const auto dry = afterSettings<NoFx>([](NoFx& a) {
        initialise(a);
        a.setGain(0.7f, true);
    });
    EXPECT_EQ(afterSettings<Vibrato>([](Vibrato& a) {
                  initialise(a);
                  a.setVolume(0.7f, true);
                  a.setReverb(1.0f, true);
                  a.setReverbMute(false, true);
              }),
              dry);
    EXPECT_NE(afterSettings<Vibrato>([](Vibrato& a) {
                  initialise(a);
                  a.setVolume(0.7f, true);
                  a.setSpeed(0.5f, true);
                  a.setIntensity(1.0f, true);
                  a.setTremoloMute(false, true);
              }),
              dry);
}

TEST(MorvelReverb65, SagSettingsRestoreTheBuiltSupply) {
    const auto built = afterSettings<Normal>([](Normal& a) { a.setVolume(0.9f, true); });
    for (int setting : {-1, 0, 2, 5}) {
        EXPECT_EQ(afterSettings<Normal>([&](Normal& a) {
                      a.setVolume(0.9f, true);
                      a.setSag(setting);
                  }),
                  built)
            << setting;
    }
}

TEST(MorvelReverb65, SilenceSettlesToSilence) {
    expectSilenceSettles<NoFx>([](NoFx& a) { a.setGain(0.8f, true); });
    expectSilenceSettles<Normal>([](Normal& a) { a.setVolume(0.8f, true); });
    expectSilenceSettles<Vibrato>([](Vibrato& a) { a.setVolume(0.8f, true); });
}

TEST(MorvelReverb65, ImmediateJumpsAndOtherwiseGlides) {
    expectImmediateJumpsAndGlideArrives<NoFx>("gain", [](NoFx& a, bool now) { a.setGain(0.2f, now); });
    expectImmediateJumpsAndGlideArrives<NoFx>("bright", [](NoFx& a, bool now) { a.setBrightSw(true, now); });
    expectImmediateJumpsAndGlideArrives<Normal>("bass", [](Normal& a, bool now) { a.setBass(1.0f, now); });
}

TEST(MorvelReverb65, OddBlockEqualsSampleBySample) {
    expectOddBlockEqualsSampleBySample<NoFx>([](NoFx& a) { a.setGain(0.7f, true); });
    expectOddBlockEqualsSampleBySample<Normal>([](Normal& a) { a.setVolume(0.7f, true); });
}

TEST(MorvelReverb65, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    expectHostileSettersBounded<NoFx>([](NoFx& a, float bad) {
        a.setGain(bad, bad > 0.5f);
        a.setBass(bad, true);
        a.setMid(bad, false);
        a.setTreb(bad, true);
        a.setBrightSw(bad > 0.5f, false);
    });
    expectHostileSettersBounded<Normal>([](Normal& a, float bad) {
        a.setVolume(bad, bad > 0.5f);
        a.setBass(bad, true);
        a.setTreb(bad, false);
        a.setSag(bad > 0.0f ? 7 : -7);
    });
    expectHostileSettersBounded<Vibrato>([](Vibrato& a, float bad) {
        a.setVolume(bad, bad > 0.5f);
        a.setMid(bad, true);
        a.setReverb(bad, true);
        a.setReverbMute(bad > 0.5f, false);
        a.setSpeed(bad, true);
        a.setIntensity(bad, false);
        a.setTremoloMute(bad > 0.5f, false);
    });
}

} // namespace
