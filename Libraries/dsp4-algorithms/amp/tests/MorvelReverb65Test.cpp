/*
 * Tests the MorvelReverb65 channels, one without effects, one normal and one with reverb and
 * tremolo, starting at the tone network's coefficients and ending with whole blocks of sound. A
 * knob passes through a pot taper to a position, which the network clamps and turns into filter
 * coefficients, and each of these steps has a test of its own. The channels are then compared with
 * chains put together from the same stages; order, gains and settings have to match there, because
 * the outputs are compared bit for bit. Small wrappers give the channels the constructor that the
 * shared checks call.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "ComboChannelTwin.h"
#include "ReverbEngineFiles.h"
#include "StereoAmpChecks.h"

#include "amp/MorvelReverb65NoFx/MorvelReverb65NoFx.h"
#include "amp/common/BVAlcornToneNetwork.h"
#include "tables/BVAlcornTables.h"
#include "amp/MorvelReverb65Normal/MorvelReverb65Normal.h"
#include "amp/MorvelReverb65VibratoBVS/MorvelReverb65VibratoBVS.h"
#include "reverb/BVReverbConvolver/BVReverbConvolver.h"

namespace {

using namespace stereoamp;

// The amps as the checks build them: (block size, rate, level); they take no level.
struct NoFx : ComboMonoChain<MorvelReverb65NoFx> {
    NoFx(int blockSize, float sampleRate, float) : ComboMonoChain(blockSize, sampleRate) {}
};
struct Normal : ComboMonoChain<MorvelReverb65Normal> {
    Normal(int blockSize, float sampleRate, float) : ComboMonoChain(blockSize, sampleRate) {}
};
struct Vibrato : ComboMonoChain<MorvelReverb65VibratoBVS> {
    // The null pointer stands where the reverb convolver would go, so this channel runs without a
    // reverb return; the comparison with the dry channel further down depends on it.
    Vibrato(int blockSize, float sampleRate, float) : ComboMonoChain(blockSize, sampleRate, nullptr) {}
};

TEST(MorvelReverb65, ToneNetworksHaveTheStatedForm) {
    // alpha1..alpha3 and beta0..beta4: every numerator term carries exactly one factor of the volume, the
    // terms are at most linear in bass and middle and at most quadratic in treble and volume, and the
    // denominator holds the volume and its square. The vibrato and normal networks share the form with
    // their own constants.
    const BVAlcornToneNetwork vibrato(kBlock, kRate, tables::kBVAlcornVibratoTonestack.components);
    const BVAlcornToneNetwork normal(kBlock, kRate, tables::kBVAlcornNormalTonestack.components);
    for (const BVAlcornToneNetwork* net : {&vibrato, &normal}) {
        // The positions go in as bass, middle, treble, volume. In the result, indices 0 to 2 are
        // the numerator terms alpha1 to alpha3 and 3 to 7 the denominator terms beta0 to beta4.
        const auto at = [&](std::array<double, 4> x) { return net->analogCoefficients(x[0], x[1], x[2], x[3]); };
        const std::array<double, 4> base{0.3, 0.6, 0.4, 0.5};
        for (std::size_t k = 0; k < 3; ++k) {
            // If a term is the volume times something free of it, dividing by the volume leaves
            // the same number at 0.2 and at 0.7. A constant part or a squared volume would make
            // the two ratios differ.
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
                    // One position steps through 0.2, 0.4, 0.6 and 0.8 while the other three stay
                    // at the base point. Equal steps are what lets plain differences stand in for
                    // derivatives.
                    x[pot] = 0.2 + 0.2 * i;
                    v[i] = at(x)[k];
                }
                // Differences are judged relative to the coefficient's own size; the tiny addend
                // keeps the division defined if a coefficient is zero at the base point.
                const double scale = std::fabs(at(base)[k]) + 1e-300;
                // Zero for a straight line. A term a * x * x would give 2 * a * 0.2 * 0.2 = 0.08 *
                // a.
                const double second = std::fabs(v[0] - 2.0 * v[1] + v[2]) / scale;
                // The third difference vanishes for anything up to a square, while a cubic term c
                // would leave 6 * c * 0.008 = 0.048 * c.
                EXPECT_NEAR(v[3] - 3.0 * v[2] + 3.0 * v[1] - v[0], 0.0, 1e-9 * scale) << "pot " << pot << ", " << k;
                if (pot < 2) {
                    EXPECT_LT(second, 1e-9) << "bass and middle enter linearly: pot " << pot << ", " << k;
                } else if (k >= 3) {
                    // Only the denominator terms are collected, and only the largest curvature:
                    // one of them with a square in this position is enough.
                    curvature = std::max(curvature, second);
                }
            }
            if (pot >= 2) {
                EXPECT_GT(curvature, 1e-6) << "treble and volume reach their squares in the denominator: pot " << pot;
            }
        }
    }
    // Guards against both tables holding the same components, in which case the loop above would
    // have tested one network twice.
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
    // The controls are 0 bass, 1 middle, 2 treble and 3 volume. A full knob need not mean full
    // travel: the vibrato bass ends at 0.6 and its treble at 0.751, while the normal bass reaches
    // 1. Knobs outside 0 to 1 are held to the ends, so 7 also gives 0.6. A position of exactly 0
    // is allowed here; the network applies its own lower limit later.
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
    // Builds a new network for each call and feeds it the same 20 noise blocks, so two results can
    // differ only through the setter.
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
    // The equal pairs show that positions are held at 0.0001 and 0.999 or further in; the unequal
    // pairs below rule out further in. With a floor of 0.0002, for instance, 0.00015 and 0.0001
    // would both land on it and sound alike.
    EXPECT_EQ(after([](BVAlcornToneNetwork& n) { n.setBass(0.0f, true); }),
              after([](BVAlcornToneNetwork& n) { n.setBass(0.0001f, true); }));
    EXPECT_EQ(after([](BVAlcornToneNetwork& n) { n.setVolume(1.0f, true); }),
              after([](BVAlcornToneNetwork& n) { n.setVolume(0.999f, true); }));
    EXPECT_NE(after([](BVAlcornToneNetwork& n) { n.setVolume(0.9f, true); }),
              after([](BVAlcornToneNetwork& n) { n.setVolume(0.999f, true); }));
    // The ends themselves: a position half a unit of their last digit inside each is not moved.
    EXPECT_NE(after([](BVAlcornToneNetwork& n) { n.setBass(0.00015f, true); }),
              after([](BVAlcornToneNetwork& n) { n.setBass(0.0001f, true); }));
    EXPECT_NE(after([](BVAlcornToneNetwork& n) { n.setVolume(0.9985f, true); }),
              after([](BVAlcornToneNetwork& n) { n.setVolume(0.999f, true); }));
    EXPECT_EQ(after([](BVAlcornToneNetwork& n) { n.setTreble(-2.0f, true); }),
              after([](BVAlcornToneNetwork& n) { n.setTreble(0.0001f, true); }));
    EXPECT_EQ(after([](BVAlcornToneNetwork& n) { n.setMiddle(3.0f, true); }),
              after([](BVAlcornToneNetwork& n) { n.setMiddle(0.999f, true); }));
}

// Sets the tone knobs only. The volume is left to the caller, because it is setGain on the channel
// without effects and setVolume on the others.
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
    // The reverb is fully up and not muted, so it is the absent convolver alone that keeps the
    // output equal to the dry channel.
    EXPECT_EQ(afterSettings<Vibrato>([](Vibrato& a) {
                  initialise(a);
                  a.setVolume(0.7f, true);
                  a.setReverb(1.0f, true);
                  a.setReverbMute(false, true);
              }),
              dry);
    // The same channel with its tremolo running must differ, which shows that the equality above
    // does not come from the effects section being skipped altogether.
    EXPECT_NE(afterSettings<Vibrato>([](Vibrato& a) {
                  initialise(a);
                  a.setVolume(0.7f, true);
                  a.setSpeed(0.5f, true);
                  a.setIntensity(1.0f, true);
                  a.setTremoloMute(false, true);
              }),
              dry);
}

// The amp-only and vibrato channels write their chain's output inverted after a 55 Hz coupling
// high-pass; the normal channel writes it upright after a 30 Hz one. Each equals its chain built with
// its own polarity and corner, is the negative of the chain built with the other polarity, and differs
// from the chain whose corner lies half a hertz away.
TEST(MorvelReverb65, ChannelPolaritiesAndCouplingCorners) {
    const auto gain = [](auto& a) { a.setGain(0.7f, true); };
    const auto volume = [](auto& a) { a.setVolume(0.7f, true); };
    using Chain = ComboTwin<MorvelReverb65Preamp, MorvelReverb65OutputChain>;
    using Kind = MorvelReverb65Preamp::Kind;
    // The three builders differ in preamp kind and stage names and leave corner and polarity open,
    // so that each channel can be compared with its own values and with wrong ones. The null
    // convolver keeps all of them dry.
    const auto noFxChain = [&](float hz, bool inverted) {
        Chain chain(hz, inverted, Kind::vibratoNoFx, nullptr, "MorvelReverb65VibratoPreampNoFx",
                    "MorvelReverb65VibratoTonestackNoFx");
        return comboResponse(chain, volume);
    };
    const auto vibratoChain = [&](float hz, bool inverted) {
        Chain chain(hz, inverted, Kind::vibratoEffects, nullptr, "MorvelReverb65VibratoPreampBVS",
                    "MorvelReverb65VibratoTonestack");
        return comboResponse(chain, volume);
    };
    const auto normalChain = [&](float hz, bool inverted) {
        Chain chain(hz, inverted, Kind::normal, nullptr, "MorvelReverb65NormalPreamp", "MorvelReverb65NormalTonestack");
        return comboResponse(chain, volume);
    };
    NoFx noFx(kBlock, kRate, 1.0f);
    const std::vector<float> noFxOut = comboResponse(noFx, gain);
    EXPECT_EQ(noFxOut, noFxChain(55.0f, true));
    // Rounding is symmetric about zero, so turning the sign of the output factor negates each
    // sample exactly, and this comparison needs no tolerance.
    EXPECT_EQ(noFxOut, negated(noFxChain(55.0f, false)));
    // Half a hertz to either side must already be audible in the bits. Without this the equality
    // above could hold simply because the response did not depend on the corner.
    EXPECT_NE(noFxOut, noFxChain(54.5f, true));
    EXPECT_NE(noFxOut, noFxChain(55.5f, true));

    Vibrato vibrato(kBlock, kRate, 1.0f);
    const std::vector<float> vibratoOut = comboResponse(vibrato, volume);
    EXPECT_EQ(vibratoOut, vibratoChain(55.0f, true));
    EXPECT_EQ(vibratoOut, negated(vibratoChain(55.0f, false)));
    EXPECT_NE(vibratoOut, vibratoChain(54.5f, true));
    EXPECT_NE(vibratoOut, vibratoChain(55.5f, true));

    Normal normal(kBlock, kRate, 1.0f);
    const std::vector<float> normalOut = comboResponse(normal, volume);
    EXPECT_EQ(normalOut, normalChain(30.0f, false));
    EXPECT_EQ(normalOut, negated(normalChain(30.0f, true)));
    EXPECT_NE(normalOut, normalChain(29.5f, false));
    EXPECT_NE(normalOut, normalChain(30.5f, false));
    // A silent channel would equal its reference and the negated reference at once, so there has
    // to be some output.
    EXPECT_GT(peakOf(normalOut), 1e-3f);
}

// Each channel plays the mean of its inputs fed apart, one result on both outputs: what its own
// chain makes of half the input.
TEST(MorvelReverb65, EachChannelPlaysTheMeanOfItsTwoInputs) {
    // The reference is the channel's own mono chain through playMono, so this covers how process
    // folds two inputs and fills two outputs; the chain itself is compared stage by stage in other
    // tests.
    expectOneInputPlaysAsHalfOnBoth<NoFx>([](NoFx& a) { a.setGain(0.7f, true); },
                                          [](NoFx& a, float* block) { a.playMono(block); });
    expectOneInputPlaysAsHalfOnBoth<Normal>([](Normal& a) { a.setVolume(0.7f, true); },
                                            [](Normal& a, float* block) { a.playMono(block); });
    expectOneInputPlaysAsHalfOnBoth<Vibrato>([](Vibrato& a) { a.setVolume(0.7f, true); },
                                             [](Vibrato& a, float* block) { a.playMono(block); });
}

// The output chain the three channels share is its steps bit for bit: the coupling high-pass at the
// channel's corner, the +6 dB shelf at 9000 Hz (Q 4), the power amp, the supply (threshold 101,
// ratio 2), and 0.032615386 with the channel's polarity on both outputs.
TEST(MorvelReverb65OutputChain, IsItsStepsBitForBit) {
    // Runs each corner with each polarity, four chains in all, though the channels use only 55 Hz
    // inverted and 30 Hz upright.
    for (const float hz : {55.0f, 30.0f}) {
        for (const bool inverted : {true, false}) {
            SCOPED_TRACE(std::to_string(hz) + (inverted ? " Hz inverted" : " Hz upright"));
            MorvelReverb65OutputChain chain(kBlock, kRate, hz, inverted);
            OnePoleLag coupling(hz, kRate, 0.0f);
            BqHighShelf shelf(6.0f, 9000.0f, 4.0f, kRate);
            MorvelReverb65PowerAmp power(kBlock, kRate);
            PowerSupply2 supply(0.001f, 0.1f, 101.0f, 2.0f, kRate, 1.0f);
            const float scale = inverted ? -0.032615386f : 0.032615386f;
            std::vector<float> outL(kBlock), outR(kBlock);
            float loudest = 0.0f;
            for (int b = 0; b < 40; ++b) {
                std::vector<float> block = noiseBlock(b);
                for (float& x : block) {
                    x *= 40.0f;
                }
                // Copied before the chain runs, because process takes a pointer it may write
                // through and the reference needs the untouched input.
                std::vector<float> expected = block;
                chain.process(block.data(), outL.data(), outR.data());
                float* e = expected.data();
                coupling.processHighPass(e, e + kBlock, e);
                shelf.process(e, e + kBlock, e);
                power.process(e);
                // This supply works in place in a single call, so the power amp's output needs no
                // second buffer.
                supply.processBlock(e, e + kBlock, e);
                for (float& y : expected) {
                    y *= scale;
                }
                ASSERT_EQ(outL, expected) << "block " << b;
                ASSERT_EQ(outR, expected) << "block " << b;
                // Collected over all blocks, so the check after the loop proves that the equal
                // outputs were not just silence.
                loudest = std::max(loudest, peakOf(expected));
            }
            EXPECT_GT(loudest, 1e-3f);
        }
    }
}

// Bit for bit against its steps with a sounding spring and tremolo, on stages built as the channel
// builds them (each convolver holds the same short spring response): the mean of the two inputs,
// triode 1, +2 dB, the tone stack (bright switch on), +2.1 dB, triode 2, +0.96 dB, the send into the
// tank, -27.85 dB, the 5 kHz treble shelf, the 10 kHz low-passed return added, triode 3, +0.7 dB, the
// tremolo, -5.75 dB, then the output chain at 55 Hz; one inverted sample on both outputs.
TEST(MorvelReverb65VibratoBVS, TheBlockIsItsStepsOnASoundingSpringBitForBit) {
    // A made-up response of 256 samples: noise under a decay that falls to about 0.37 at sample 40
    // and 0.0017 at the end. The expression picks block i / kBlock and sample i % kBlock, which
    // works for any block size. It is called once for the amp and once for the tank, so that each
    // has an engine of its own; a shared one would take in the signal twice.
    const auto spring = [] {
        std::vector<float> response(256);
        for (std::size_t i = 0; i < response.size(); ++i) {
            response[i] = noiseBlock(static_cast<int>(i / kBlock))[i % kBlock] * std::exp(-static_cast<float>(i) / 40.0f);
        }
        return engineWithResponse(AmpReverbTank::impulseResponseName(), response, kBlock);
    };
    MorvelReverb65VibratoBVS amp(kBlock, kRate, spring());
    // One scratch buffer serves all three triode stages, since nothing is read from it between the
    // calls.
    std::vector<float> work(3 * kBlock), ret(kBlock);
    BVAlcornTriodeStage stage1(kBlock, kRate, tables::kBVAlcornTriode1);
    BVAlcornTriodeStage stage2(kBlock, kRate, tables::kBVAlcornTriode2);
    BVAlcornTriodeStage stage3(kBlock, kRate, tables::kBVAlcornTriode3);
    MorvelReverb65Tonestack tonestack(kBlock, kRate, MorvelReverb65Tonestack::Channel::vibrato,
                                      "MorvelReverb65VibratoTonestack");
    FirstOrderShelf trebleShelf(kBlock, kRate, 0.0f, 5.0f, 5000.0f);
    AmpReverbTank tank(kBlock, kRate, spring());
    OnePoleLpf returnLowPass(10000.0f, kRate);
    AmpVibrato tremolo(kBlock, kRate);
    MorvelReverb65OutputChain output(kBlock, kRate, 55.0f, true);
    // Each knob goes to the amp and to the stage that owns it: volume and treble to the tone
    // stack, reverb to the tank, speed and intensity to the tremolo. Bass and middle are set on
    // neither side, so both keep the values they are built with.
    const auto set = [&](float volume, float treble, float reverb, float speed, float intensity, bool immediate) {
        amp.setVolume(volume, immediate);
        amp.setTreb(treble, immediate);
        amp.setReverb(reverb, immediate);
        amp.setSpeed(speed, immediate);
        amp.setIntensity(intensity, immediate);
        tonestack.setVolume(volume, immediate);
        tonestack.setTreble(treble, immediate);
        tank.setLevel(reverb, immediate);
        tremolo.setSpeed(speed, immediate);
        tremolo.setIntensity(intensity, immediate);
    };
    set(0.7f, 0.6f, 1.0f, 0.6f, 1.0f, true);
    amp.setBrightSw(true, true);
    tonestack.setBrightSw(true, true);
    // The amp's reverb mute answers to the tank's bypass. Reverb and tremolo are both opened on
    // both sides, so that the return and the modulation take part in the comparison.
    amp.setReverbMute(false, true);
    amp.setTremoloMute(false, true);
    tank.setBypass(false, true);
    tremolo.setMute(false, true);
    const auto gain = [](std::vector<float>& v, float g) {
        for (float& x : v) {
            x *= g;
        }
    };
    float wetPeak = 0.0f;
    for (int b = 0; b < 60; ++b) {
        // From here the knobs glide to new values. The call comes before the block is processed,
        // so amp and stages start on the same sample.
        if (b == 20) {
            set(0.4f, 0.3f, 0.6f, 0.2f, 0.5f, false);
        }
        // The offset of 300 keeps the two block numbers apart for all 60 blocks, so left and right
        // are never fed the same block of noise.
        const std::vector<float> inL = noiseBlock(b), inR = noiseBlock(b + 300);
        std::vector<float> outL(kBlock), outR(kBlock), w(kBlock), expectedL(kBlock), expectedR(kBlock);
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            w[static_cast<std::size_t>(i)] = (inL[static_cast<std::size_t>(i)] + inR[static_cast<std::size_t>(i)]) * 0.5f;
        }
        stage1.process(w.data(), work.data());
        // The factors are the decibel figures above as linear gains: +2 dB is 10^(2 / 20) =
        // 1.2589254, and -27.85 dB is 10^(-27.85 / 20) = 0.040504195. Their last digits count,
        // since the result is compared exactly.
        gain(w, 1.2589254f);
        tonestack.process(w.data());
        gain(w, 1.2735031f);
        stage2.process(w.data(), work.data());
        gain(w, 1.1168632f);
        // The send is taken here, ahead of the large cut that follows. The return waits in ret
        // while w carries on as the dry signal, so the -27.85 dB and the treble shelf act on the
        // dry path only.
        tank.process(w.data(), ret.data());
        gain(w, 0.040504195f);
        trebleShelf.processBlock(w.data());
        for (int i = 0; i < kBlock; ++i) {
            // The return joins after the shelf and before the third triode, so dry and wet are
            // shaped together by that stage and the tremolo modulates both. The low-pass keeps
            // state and must see every sample in order.
            w[static_cast<std::size_t>(i)] += returnLowPass.process(ret[static_cast<std::size_t>(i)]);
        }
        wetPeak = std::max(wetPeak, peakOf(ret));
        stage3.process(w.data(), work.data());
        gain(w, 1.0839269f);
        tremolo.process(w.data());
        gain(w, 0.5158222f);
        output.process(w.data(), expectedL.data(), expectedR.data());
        ASSERT_EQ(outL, expectedL) << "block " << b;
        ASSERT_EQ(outR, expectedL) << "block " << b;
    }
    // With a silent spring the blocks would still match, so the return itself must have carried
    // sound.
    EXPECT_GT(wetPeak, 1e-3f);
}

TEST(MorvelReverb65, SagSettingsRestoreTheBuiltSupply) {
    const auto built = afterSettings<Normal>([](Normal& a) { a.setVolume(0.9f, true); });
    // Settings below the range, inside it and above it must all leave the output exactly as if
    // setSag had never been called.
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
    // The flags are mixed so that bad values arrive both as jumps and as glides. NaN compares
    // false, so it takes the gliding path for the gain and switches bright off.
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
        // Takes no flag on this channel, and gets a fixed integer because converting NaN or a huge
        // float to int would be undefined.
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

// The response of a channel's tone network from its own coefficients at the amp's rate: every knob at
// 0.5 but `control` (0 bass, 1 middle, 2 treble) at `knob`, each through the channel's pot taper and
// the network's clamp.
double channelNetworkDb(MorvelReverb65Tonestack::Channel channel, int control, float knob, double hz) {
    // The channel selects both the tapers in the stack and the components of the network; the two
    // have to belong together, since each channel has its own set.
    const bool normal = channel == MorvelReverb65Tonestack::Channel::normal;
    const MorvelReverb65Tonestack stack(kBlock, kRate, channel, "test");
    const BVAlcornToneNetwork network(kBlock, kRate,
                                      normal ? tables::kBVAlcornNormalTonestack.components
                                             : tables::kBVAlcornVibratoTonestack.components);
    std::array<double, 4> p{};
    for (int c = 0; c < 4; ++c) {
        // Taper first, clamp second, as in the amp. The vibrato bass at knob 0.5 becomes 0.1145
        // and passes unchanged, the normal bass at knob 1 becomes 1 and is cut to 0.999, and a
        // knob at 0 ends at 0.0001.
        p[static_cast<std::size_t>(c)] = std::clamp(stack.position(c, c == control ? knob : 0.5f), 0.0001f, 0.999f);
    }
    return amptest::digitalGainDb(network.digitalCoefficients(p[0], p[1], p[2], p[3]), hz, kRate);
}

// One channel's table: against its network, then through the whole amp (every knob and the volume at
// 0.5 by prepare) at a level where it is linear enough.
template <typename Amp, typename Prepare>
void expectChannelTables(MorvelReverb65Tonestack::Channel channel, const std::vector<amptest::ToneKnob<Amp>>& knobs,
                         Prepare prepare) {
    // The index doubles as the control number, so callers must list at least three knobs in the
    // order bass, middle, treble. Checking the network before the amp helps to place a failure: if
    // only the second check fails, the table fits the network and the difference arises elsewhere
    // in the chain.
    for (int control = 0; control < 3; ++control) {
        const auto& knob = knobs[static_cast<std::size_t>(control)];
        const auto networkDb = [&](float k, double hz) { return channelNetworkDb(channel, control, k, hz); };
        amptest::expectStageResponseTable(knob.name, knob.rows, networkDb, 0.01);
    }
    amptest::expectToneKnobTables<Amp>(knobs, prepare, amptest::Stereo{}, kBlock, kRate, 1e-4);
}

// Bass, middle and treble through the channel's pot tapers into its fourth-order tone network, the
// volume at 0.5: the tables are that network's response for the vibrato channel (the one the effects
// amp shares) and the normal one, met through each whole amp.
TEST(MorvelReverb65, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    // The channel without effects stands in for the vibrato network. With all other knobs at 0.5,
    // the centre column is one and the same setting in the three tables, -31.19 dB at 100 Hz in
    // each, so a change to one centre value belongs in all of them.
    expectChannelTables<NoFx>(MorvelReverb65Tonestack::Channel::vibrato,
                              {{"vibrato bass",
                                &NoFx::setBass,
                                {{100.0, -54.05, -31.19, -23.64},
                                 {500.0, -42.37, -36.80, -36.76},
                                 {2000.0, -33.84, -34.60, -34.90},
                                 {5000.0, -32.83, -32.97, -33.00}}},
                               {"vibrato middle",
                                &NoFx::setMid,
                                {{100.0, -31.42, -31.19, -29.40},
                                 {500.0, -37.26, -36.80, -33.34},
                                 {2000.0, -35.06, -34.60, -31.33},
                                 {5000.0, -33.33, -32.97, -30.34}}},
                               {"vibrato treble",
                                &NoFx::setTreb,
                                {{100.0, -30.68, -31.19, -32.34},
                                 {500.0, -34.82, -36.80, -34.95},
                                 {2000.0, -44.01, -34.60, -23.96},
                                 {5000.0, -51.68, -32.97, -22.32}}}},
                              [](NoFx& a) {
                                  // The gain acts as the volume position inside the tone network,
                                  // so it shapes the response as well as the level, and the table
                                  // holds only with it at 0.5.
                                  a.setGain(0.5f, true);
                                  a.setBass(0.5f, true);
                                  a.setMid(0.5f, true);
                                  a.setTreb(0.5f, true);
                              });
    expectChannelTables<Normal>(MorvelReverb65Tonestack::Channel::normal,
                                {{"normal bass",
                                  &Normal::setBass,
                                  {{100.0, -50.58, -30.14, -21.37},
                                   {500.0, -38.12, -35.27, -36.38},
                                   {2000.0, -30.10, -30.66, -30.91},
                                   {5000.0, -28.64, -28.74, -28.77}}},
                                 {"normal middle",
                                  &Normal::setMid,
                                  {{100.0, -30.35, -30.14, -28.47},
                                   {500.0, -35.72, -35.27, -32.03},
                                   {2000.0, -30.95, -30.66, -28.45},
                                   {5000.0, -28.98, -28.74, -26.88}}},
                                 {"normal treble",
                                  &Normal::setTreb,
                                  {{100.0, -29.44, -30.14, -31.36},
                                   {500.0, -33.26, -35.27, -31.67},
                                   {2000.0, -42.31, -30.66, -21.16},
                                   {5000.0, -49.47, -28.74, -19.05}}}},
                                [](Normal& a) {
                                    // On this channel the network's volume position is set through
                                    // setVolume; it needs the same 0.5 that channelNetworkDb
                                    // assumes.
                                    a.setVolume(0.5f, true);
                                    a.setBass(0.5f, true);
                                    a.setMid(0.5f, true);
                                    a.setTreb(0.5f, true);
                                });
}

} // namespace
