#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "StereoAmpChecks.h"

#include "amp/MorvelReverb65NoFx/MorvelReverb65NoFx.h"
#include "amp/common/BVAlcornToneNetwork.h"
#include "tables/BVAlcornTables.h"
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

TEST(MorvelReverb65, ToneNetworksHaveTheStatedForm) {
    // alpha1..alpha3 and beta0..beta4: every numerator term carries exactly one factor of the volume, the
    // terms are at most linear in bass and middle and at most quadratic in treble and volume, and the
    // denominator holds the volume and its square. The vibrato and normal networks share the form with
    // their own constants.
    const BVAlcornToneNetwork vibrato(kBlock, kRate, tables::kBVAlcornVibratoTonestack.components);
    const BVAlcornToneNetwork normal(kBlock, kRate, tables::kBVAlcornNormalTonestack.components);
    for (const BVAlcornToneNetwork* net : {&vibrato, &normal}) {
        const auto at = [&](std::array<double, 4> x) { return net->analogCoefficients(x[0], x[1], x[2], x[3]); };
        const std::array<double, 4> base{0.3, 0.6, 0.4, 0.5};
        for (std::size_t k = 0; k < 3; ++k) {
            const double ratio = at({0.3, 0.6, 0.4, 0.2})[k] / 0.2, other = at({0.3, 0.6, 0.4, 0.7})[k] / 0.7;
            EXPECT_NEAR(ratio, other, 1e-12 * std::fabs(ratio))
                << "alpha" << k + 1 << " is volume x a volume-free part";
        }
        // Second and third differences along each position, coefficient by coefficient.
        for (std::size_t pot = 0; pot < 4; ++pot) {
            double curvature = 0.0;
            for (std::size_t k = 0; k < 8; ++k) {
                std::array<double, 4> x = base;
                double v[4];
                for (int i = 0; i < 4; ++i) {
                    x[pot] = 0.2 + 0.2 * i;
                    v[i] = at(x)[k];
                }
                const double scale = std::fabs(at(base)[k]) + 1e-300;
                const double second = std::fabs(v[0] - 2.0 * v[1] + v[2]) / scale;
                EXPECT_NEAR(v[3] - 3.0 * v[2] + 3.0 * v[1] - v[0], 0.0, 1e-9 * scale) << "pot " << pot << ", " << k;
                if (pot < 2) {
                    EXPECT_LT(second, 1e-9) << "bass and middle enter linearly: pot " << pot << ", " << k;
                } else if (k >= 3) {
                    curvature = std::max(curvature, second);
                }
            }
            if (pot >= 2) {
                EXPECT_GT(curvature, 1e-6) << "treble and volume reach their squares in the denominator: pot " << pot;
            }
        }
    }
    EXPECT_NE(vibrato.analogCoefficients(0.5, 0.5, 0.5, 0.5)[3], normal.analogCoefficients(0.5, 0.5, 0.5, 0.5)[3]);
}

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
