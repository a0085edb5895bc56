/*
 * Tests three combo amp channels (no effects, normal and vibrato) and the stages beneath them with
 * GoogleTest. Thin wrappers give the channels one constructor form, so the shared checks can build
 * any of them. The bit-for-bit tests run a second set of stages beside the channel or chain and
 * compare with exact equality, so those stages must be built, set and run in the same order; their
 * state carries from block to block. The vibrato wrapper has no convolver, so a sounding spring is
 * met in the one test that builds its own. The tone tables are checked against the network's
 * coefficients first, then through whole amps.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "ComboChannelTwin.h"
#include "ReverbEngineFiles.h"
#include "StereoAmpChecks.h"

#include "amp/BVAlcornNoFx/BVAlcornNoFx.h"
#include "amp/BVAlcornNormal/BVAlcornNormal.h"
#include "amp/BVAlcornVibratoBVS/BVAlcornVibratoBVS.h"
#include "reverb/BVReverbConvolver/BVReverbConvolver.h"

namespace {

using namespace stereoamp;

// The amps as the checks build them: (block size, rate, level); they take no level.
struct NoFx : ComboMonoChain<BVAlcornNoFx> {
    NoFx(int blockSize, float sampleRate, float) : ComboMonoChain(blockSize, sampleRate) {}
};
struct Normal : ComboMonoChain<BVAlcornNormal> {
    Normal(int blockSize, float sampleRate, float) : ComboMonoChain(blockSize, sampleRate) {}
};
struct Vibrato : ComboMonoChain<BVAlcornVibratoBVS> {
    // The null pointer stands where the convolver goes, so checks built on this wrapper hear the
    // vibrato channel without a spring return.
    Vibrato(int blockSize, float sampleRate, float) : ComboMonoChain(blockSize, sampleRate, nullptr) {}
};

// Evaluates the digital transfer function on the unit circle: entries 0 to 4 of the coefficient
// array are the numerator in rising powers of the delay, entries 5 to 9 the denominator in the
// same order. The four pot arguments are positions after fit and taper, not knob values.
double networkGainDb(const BVAlcornToneNetwork& n, double bass, double mid, double treble, double volume, double hz) {
    const std::array<double, 10> k = n.digitalCoefficients(bass, mid, treble, volume);
    // One sample of delay at this frequency. At 0 Hz it is 1, so the loop sums the plain
    // coefficients; at half the sample rate it is -1 and the terms alternate in sign.
    const std::complex<double> z1 = std::polar(1.0, -2.0 * 3.14159265358979 * hz / kRate);
    std::complex<double> num = 0.0, den = 0.0, zk = 1.0;
    for (int i = 0; i < 5; ++i) {
        num += k[static_cast<std::size_t>(i)] * zk;
        den += k[static_cast<std::size_t>(i + 5)] * zk;
        // Advanced after both sums have used it, so that entry i meets the delay to the power i,
        // starting from 1.
        zk *= z1;
    }
    // A numerator that sums to exactly zero gives minus infinity here, which still passes a "less
    // than" check.
    return 20.0 * std::log10(std::abs(num / den));
}

// Pot ends are taken as 0.0001 and 0.999, the same limits channelNetworkDb clamps to. Bass and
// treble must each move their own band by more than 10 dB from end to end, while the middle need
// only raise 400 Hz.
TEST(BVAlcorn, ToneNetworkBlocksDcAndFollowsItsPots) {
    const BVAlcornToneNetwork n(kBlock, kRate, tables::kBVAlcornVibratoTonestack.components);
    // The limit leaves room for rounding: a leftover ratio of 1e-11 reads as -220 dB and passes.
    EXPECT_LT(networkGainDb(n, 0.5, 0.5, 0.5, 0.5, 0.0), -200.0) << "a zero at DC";
    EXPECT_GT(networkGainDb(n, 0.999, 0.5, 0.5, 0.5, 60.0), networkGainDb(n, 0.0001, 0.5, 0.5, 0.5, 60.0) + 10.0);
    EXPECT_GT(networkGainDb(n, 0.5, 0.5, 0.999, 0.5, 5000.0), networkGainDb(n, 0.5, 0.5, 0.0001, 0.5, 5000.0) + 10.0);
    EXPECT_GT(networkGainDb(n, 0.5, 0.999, 0.5, 0.5, 400.0), networkGainDb(n, 0.5, 0.0001, 0.5, 0.5, 400.0));
    EXPECT_LT(networkGainDb(n, 0.5, 0.5, 0.5, 0.0001, 1000.0), -80.0) << "volume at its bottom: near silent";
    // The volume position is a factor of every numerator term, for both channels' parts.
    for (const auto* parts : {&tables::kBVAlcornVibratoTonestack, &tables::kBVAlcornNormalTonestack}) {
        const BVAlcornToneNetwork net(kBlock, kRate, parts->components);
        // Two coefficient sets that differ only in the volume argument, 0 against 0.5, so a
        // difference between them comes from the volume alone.
        const std::array<double, 8> closed = net.analogCoefficients(0.3, 0.6, 0.7, 0.0);
        const std::array<double, 8> open = net.analogCoefficients(0.3, 0.6, 0.7, 0.5);
        for (std::size_t k = 0; k < 3; ++k) {
            // Exact equality is fair because a term multiplied by a zero volume is exactly zero.
            // The check on the open set below keeps numerators that are zero at any volume from
            // passing.
            EXPECT_EQ(closed[k], 0.0) << "n" << k + 1;
            EXPECT_NE(open[k], 0.0) << "n" << k + 1;
        }
        EXPECT_NE(open[7], 0.0) << "fourth order";
    }
    // All pots near their top, where the least is lost. A network without a supply of its own
    // cannot amplify, so the limit is 0 dB with half a decibel of slack.
    for (double hz : {50.0, 400.0, 3000.0, 12000.0}) {
        EXPECT_LT(networkGainDb(n, 0.999, 0.999, 0.999, 0.999, hz), 0.5) << "a passive network, " << hz << " Hz";
    }
}

// Separates the two steps from knob to pot: fit gives the pot's travel and position adds the
// taper. For control 0 of the vibrato stack, knob 0 fits to about -0.0018 yet lands at position
// 0.005, and knob 1 fits to about 0.9971 and lands at 0.99974.
TEST(BVAlcorn, KnobFitsAndTapersGiveTheStatedPositions) {
    const BVAlcornTonestack vibrato(kBlock, kRate, BVAlcornTonestack::Channel::vibrato, "test");
    EXPECT_NEAR(vibrato.fit(0, 0.0f), -0.0018f, 0.0005f);
    EXPECT_NEAR(vibrato.position(0, 0.0f), 0.005f, 1e-6f);
    EXPECT_NEAR(vibrato.fit(0, 1.0f), 0.9971f, 0.0005f);
    EXPECT_NEAR(vibrato.position(0, 1.0f), 0.99974f, 0.0001f);
    // Walks the four controls in steps of 0.01. Each step must be strictly above the last, so a
    // flat stretch, where turning the knob does nothing, fails as surely as a reversal.
    for (int control = 0; control < 4; ++control) {
        float previous = vibrato.fit(control, 0.0f);
        for (int i = 1; i <= 100; ++i) {
            const float k = vibrato.fit(control, static_cast<float>(i) / 100.0f);
            EXPECT_GT(k, previous) << "control " << control << " at " << i;
            // The fit may dip a little below 0 but has to stay short of 1, so whatever reads it
            // must accept a slightly negative travel.
            EXPECT_GT(k, -0.0025f);
            EXPECT_LT(k, 0.9985f);
            previous = k;
        }
    }
    const BVAlcornTonestack normal(kBlock, kRate, BVAlcornTonestack::Channel::normal, "test");
    EXPECT_NEAR(normal.position(0, 0.5f), 0.114f, 1e-6f) << "the normal stack reads its taper at the knob";
}

// The steady gain of the bright cap at Nyquist (alternating samples).
float brightCapNyquistDb(const tables::BVAlcornTonestackTables& t, float volume) {
    // A new filter for each call, so no state from one volume setting reaches the next
    // measurement.
    BVAlcornBrightCap cap(kBlock, kRate, t.brightGainDbTaper, t.brightFreqTaper, "test");
    cap.setVolume(volume);
    std::vector<float> block(kBlock);
    float peak = 0.0f;
    // The peak is overwritten for each block, not accumulated, so only the last of the 50 counts
    // and the filter's starting transient has died away by then.
    for (int b = 0; b < 50; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            // The sign restarts at plus with each block, so the alternation runs on unbroken
            // across blocks only while kBlock is even.
            block[static_cast<std::size_t>(i)] = (i % 2 == 0) ? 0.01f : -0.01f;
        }
        cap.process(block.data());
        peak = peakOf(block);
    }
    // Gain relative to the 0.01 input: a peak of 0.0631 is a ratio of 6.31, which is 16 dB.
    return 20.0f * std::log10(peak / 0.01f);
}

// The cap's boost shrinks as the volume rises and turns into a cut at the top: from 16 to -3.5 dB
// on the vibrato tables and from 14 to -5 dB on the normal ones.
TEST(BVAlcorn, BrightCapFollowsTheVolume) {
    EXPECT_NEAR(brightCapNyquistDb(tables::kBVAlcornVibratoTonestack, 0.0f), 16.0f, 0.2f);
    EXPECT_NEAR(brightCapNyquistDb(tables::kBVAlcornVibratoTonestack, 1.0f), -3.5f, 0.2f);
    EXPECT_NEAR(brightCapNyquistDb(tables::kBVAlcornNormalTonestack, 0.0f), 14.0f, 0.2f);
    EXPECT_NEAR(brightCapNyquistDb(tables::kBVAlcornNormalTonestack, 1.0f), -5.0f, 0.2f);
}

// Works for any channel with these three setters. The comparisons below rely on both channels
// getting identical tone settings, since their outputs must match exactly.
template <typename Amp> void initialise(Amp& a) {
    a.setBass(0.5f, true);
    a.setMid(0.5f, true);
    a.setTreb(0.6f, true);
}

TEST(BVAlcorn, VibratoWithoutItsConvolverIsTheDryChannel) {
    // The spring's return is silent without a convolver and the tremolo passes the block until its
    // controls are set: the effects channel then gives the no-effects channel's samples.
    const auto dry = afterSettings<NoFx>([](NoFx& a) {
        initialise(a);
        // The same control goes by setGain on this channel and setVolume on the vibrato channel;
        // the two values must agree for the blocks to be equal.
        a.setGain(0.7f, true);
    });
    const auto effects = afterSettings<Vibrato>([](Vibrato& a) {
        initialise(a);
        a.setVolume(0.7f, true);
        // Reverb is turned full up and unmuted on purpose: with it down or muted, equality would
        // say nothing about the missing convolver.
        a.setReverb(1.0f, true);
        a.setReverbMute(false, true);
    });
    EXPECT_EQ(effects, dry);
    // The tremolo does act on the dry path.
    EXPECT_NE(afterSettings<Vibrato>([](Vibrato& a) {
                  // Same tone and volume as the dry run, with only the tremolo's controls added,
                  // so a difference can come from nothing else.
                  initialise(a);
                  a.setVolume(0.7f, true);
                  a.setSpeed(0.5f, true);
                  a.setIntensity(1.0f, true);
                  a.setTremoloMute(false, true);
              }),
              dry);
}

// Bit for bit against its steps with a sounding spring and tremolo, on stages built as the channel
// builds them (each convolver holds the same short spring response): the mean of the two inputs,
// triode 1, +1.655 dB, the tone stack, +4.492 dB, triode 2, -1.76 dB, the send (+2 dB) into the
// tank, -26.38 dB, the 10 kHz low-passed return added, triode 3, the 9 kHz shelf, +0.7 dB, the
// tremolo, -5.75 dB, then the output chain; one inverted sample on both outputs.
TEST(BVAlcornVibratoBVS, TheBlockIsItsStepsOnASoundingSpringBitForBit) {
    // Builds an engine holding 256 samples of noise under an exponential decay with a time
    // constant of 40 samples, so the last sample is scaled by about 0.0017. Division and remainder
    // by kBlock join successive noise blocks into one response. It is called once for the amp and
    // once for the reference tank, so each convolves with its own history.
    const auto spring = [] {
        std::vector<float> response(256);
        for (std::size_t i = 0; i < response.size(); ++i) {
            response[i] = noiseBlock(static_cast<int>(i / kBlock))[i % kBlock] * std::exp(-static_cast<float>(i) / 40.0f);
        }
        return engineWithResponse(AmpReverbTank::impulseResponseName(), response, kBlock);
    };
    BVAlcornVibratoBVS amp(kBlock, kRate, spring());
    // The first buffer is scratch for the triode stages, three blocks long; the signal itself
    // stays in w, which the stages work on in place.
    std::vector<float> work(3 * kBlock), send(kBlock), ret(kBlock);
    BVAlcornTriodeStage stage1(kBlock, kRate, tables::kBVAlcornTriode1);
    BVAlcornTriodeStage stage2(kBlock, kRate, tables::kBVAlcornTriode2);
    BVAlcornTriodeStage stage3(kBlock, kRate, tables::kBVAlcornTriode3);
    BVAlcornTonestack tonestack(kBlock, kRate, BVAlcornTonestack::Channel::vibrato, "BVAlcornVibratoTonestack");
    BqHighShelf shelf(4.0f, 9000.0f, 4.0f, kRate);
    AmpReverbTank tank(kBlock, kRate, spring());
    OnePoleLpf returnLowPass(10000.0f, kRate);
    AmpVibrato tremolo(kBlock, kRate);
    BVAlcornOutputChain output(kBlock, kRate, 30.0f, true);
    // Sends one set of knob values to the amp and to the matching reference stages with the same
    // immediate flag. A knob set on one side alone, or with another flag, would break the exact
    // comparison.
    const auto set = [&](float volume, float reverb, float speed, float intensity, bool immediate) {
        amp.setVolume(volume, immediate);
        amp.setReverb(reverb, immediate);
        amp.setSpeed(speed, immediate);
        amp.setIntensity(intensity, immediate);
        tonestack.setVolume(volume, immediate);
        tank.setLevel(reverb, immediate);
        tremolo.setSpeed(speed, immediate);
        tremolo.setIntensity(intensity, immediate);
    };
    set(0.7f, 1.0f, 0.6f, 1.0f, true);
    // Both effects are opened on both sides; the amp's reverb mute corresponds to the tank's
    // bypass.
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
        // Halfway through, the knobs change without the immediate flag, so the blocks from 20 on
        // also compare the two sides while they glide. The change has to come before either side
        // processes this block.
        if (b == 20) {
            set(0.4f, 0.6f, 0.2f, 0.5f, false);
        }
        // The offset of 300 exceeds the 60 blocks played, so the right input never reuses a noise
        // block number from the left, and an amp that read one input only would not match.
        const std::vector<float> inL = noiseBlock(b), inR = noiseBlock(b + 300);
        std::vector<float> outL(kBlock), outR(kBlock), w(kBlock), expectedL(kBlock), expectedR(kBlock);
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            w[static_cast<std::size_t>(i)] = (inL[static_cast<std::size_t>(i)] + inR[static_cast<std::size_t>(i)]) * 0.5f;
        }
        stage1.process(w.data(), work.data());
        // The factors are the decibel steps as amplitudes, 10 to the power dB/20: 1.655 / 20 =
        // 0.08275, which gives 1.2099.
        gain(w, 1.2099015f);
        tonestack.process(w.data());
        gain(w, 1.6772585f);
        stage2.process(w.data(), work.data());
        gain(w, 0.8165824f);
        for (int i = 0; i < kBlock; ++i) {
            // The send is copied before the dry signal is cut by 26.38 dB. A sample of 1.0 after
            // triode 2 goes to the tank as 1.259 and stays in the dry path as 0.048; cutting first
            // would starve the spring.
            send[static_cast<std::size_t>(i)] = 1.2589254f * w[static_cast<std::size_t>(i)];
        }
        tank.process(send.data(), ret.data());
        gain(w, 0.047973345f);
        for (int i = 0; i < kBlock; ++i) {
            // Only the return passes the low-pass. The filter keeps state, so it must see each
            // sample once and in order.
            w[static_cast<std::size_t>(i)] += returnLowPass.process(ret[static_cast<std::size_t>(i)]);
        }
        wetPeak = std::max(wetPeak, peakOf(ret));
        stage3.process(w.data(), work.data());
        shelf.process(w.data(), w.data() + kBlock, w.data());
        gain(w, 1.0839269f);
        tremolo.process(w.data());
        gain(w, 0.5158222f);
        output.process(w.data(), expectedL.data(), expectedR.data());
        // Asserting inside the loop stops at the first block that differs, which dates the fault
        // to a setting or a glide.
        ASSERT_EQ(outL, expectedL) << "block " << b;
        ASSERT_EQ(outR, expectedL) << "block " << b;
    }
    // Proves that the tank really returned sound; with a silent spring the comparison would cover
    // the dry path alone.
    EXPECT_GT(wetPeak, 1e-3f);
}

// The no-effects and vibrato channels write their chain's output inverted, the normal channel
// upright: each equals its chain built with its own polarity and is the negative of the chain built
// with the other.
TEST(BVAlcorn, TheNoFxAndVibratoChannelsInvertAndTheNormalChannelDoesNot) {
    // Two setters for one control, as the no-effects channel names its volume differently from the
    // twin chains it is compared with.
    const auto gain = [](auto& a) { a.setGain(0.7f, true); };
    const auto volume = [](auto& a) { a.setVolume(0.7f, true); };
    using VibratoChain = ComboTwin<BVAlcornVibratoPreamp, BVAlcornOutputChain>;
    using NormalChain = ComboTwin<BVAlcornNormalPreamp, BVAlcornOutputChain>;
    // Runs each comparison against both polarities of the reference chain. The channels are built
    // anew inside the loop, so the second pass starts from the same state as the first.
    for (const bool inverted : {true, false}) {
        SCOPED_TRACE(inverted ? "chain inverted" : "chain upright");
        NoFx noFx(kBlock, kRate, 1.0f);
        VibratoChain noFxChain(30.0f, inverted, false, nullptr, "BVAlcornVibratoPreampNoFx",
                               "BVAlcornVibratoTonestackNoFx");
        const std::vector<float> noFxOut = comboResponse(noFx, gain);
        const std::vector<float> noFxChainOut = comboResponse(noFxChain, volume);
        // Polarity is a change of sign and negating a float is exact, so equality can be demanded
        // even for the opposite chain.
        EXPECT_EQ(noFxOut, inverted ? noFxChainOut : negated(noFxChainOut)) << "no effects";

        Vibrato vibrato(kBlock, kRate, 1.0f);
        VibratoChain vibratoChain(30.0f, inverted, true, nullptr, "BVAlcornVibratoPreamp", "BVAlcornVibratoTonestack");
        const std::vector<float> vibratoOut = comboResponse(vibrato, volume);
        const std::vector<float> vibratoChainOut = comboResponse(vibratoChain, volume);
        EXPECT_EQ(vibratoOut, inverted ? vibratoChainOut : negated(vibratoChainOut)) << "vibrato";

        Normal normal(kBlock, kRate, 1.0f);
        // The normal channel's corner is 5 Hz where the other two use 30 Hz, and its expected sign
        // below is the reverse of theirs.
        NormalChain normalChain(5.0f, inverted);
        const std::vector<float> normalOut = comboResponse(normal, volume);
        const std::vector<float> normalChainOut = comboResponse(normalChain, volume);
        EXPECT_EQ(normalOut, inverted ? negated(normalChainOut) : normalChainOut) << "normal";
        // Silence equals its own negative, so without a sounding output the polarity checks could
        // pass and prove nothing.
        EXPECT_GT(peakOf(normalOut), 1e-3f);
    }
}

// The output chain the three channels share is its steps bit for bit: the coupling high-pass at the
// channel's corner, the power amp, the supply (threshold 13), and 0.032868218 with the channel's
// polarity on both outputs.
TEST(BVAlcornOutputChain, IsItsStepsBitForBit) {
    for (const float hz : {30.0f, 5.0f}) {
        for (const bool inverted : {true, false}) {
            SCOPED_TRACE(std::to_string(hz) + (inverted ? " Hz inverted" : " Hz upright"));
            BVAlcornOutputChain chain(kBlock, kRate, hz, inverted);
            OnePoleLag coupling(hz, kRate, 0.0f);
            BVAlcornPowerAmp power(kBlock, kRate);
            BVAlcornPowerSupply supply(13.0f, kBlock, kRate);
            const float scale = inverted ? -0.032868218f : 0.032868218f;
            std::vector<float> outL(kBlock), outR(kBlock);
            float loudest = 0.0f;
            for (int b = 0; b < 40; ++b) {
                std::vector<float> block = noiseBlock(b);
                for (float& x : block) {
                    // Noise ten times louder than usual drives the power amp and the supply harder
                    // than the plain test noise would.
                    x *= 10.0f;
                }
                // Copied before the chain runs, so the reference steps start from the untouched
                // input whatever the chain does to its buffer.
                std::vector<float> expected = block;
                chain.process(block.data(), outL.data(), outR.data());
                float* e = expected.data();
                coupling.processHighPass(e, e + kBlock, e);
                power.process(e);
                supply.process(e);
                for (float& y : expected) {
                    // The scale with its sign comes last, after the nonlinear stages. Applied
                    // earlier it would change the level they work at and not just the output.
                    y *= scale;
                }
                ASSERT_EQ(outL, expected) << "block " << b;
                ASSERT_EQ(outR, expected) << "block " << b;
                loudest = std::max(loudest, peakOf(expected));
            }
            // Keeps a run of zeros on both sides from counting as a match.
            EXPECT_GT(loudest, 1e-3f);
        }
    }
}

// Each channel plays the mean of its inputs fed apart, one result on both outputs: what its own
// chain makes of half the input.
TEST(BVAlcorn, EachChannelPlaysTheMeanOfItsTwoInputs) {
    expectOneInputPlaysAsHalfOnBoth<NoFx>([](NoFx& a) { a.setGain(0.7f, true); },
                                          [](NoFx& a, float* block) { a.playMono(block); });
    expectOneInputPlaysAsHalfOnBoth<Normal>([](Normal& a) { a.setVolume(0.7f, true); },
                                            [](Normal& a, float* block) { a.playMono(block); });
    expectOneInputPlaysAsHalfOnBoth<Vibrato>([](Vibrato& a) { a.setVolume(0.7f, true); },
                                             [](Vibrato& a, float* block) { a.playMono(block); });
}

// The two runs differ in the middle's value and in its immediate flag, so equal output shows that
// neither a jump nor a glide of that knob reaches the sound.
TEST(BVAlcorn, NormalMiddleIsFixed) {
    EXPECT_EQ(afterSettings<Normal>([](Normal& a) {
                  a.setVolume(0.6f, true);
                  a.setMid(0.0f, true);
              }),
              afterSettings<Normal>([](Normal& a) {
                  a.setVolume(0.6f, true);
                  a.setMid(1.0f, false);
              }));
}

TEST(BVAlcorn, PowerAmpBranchesCancelAtRest) {
    BVAlcornPowerAmp amp(kBlock, kRate);
    std::vector<float> block;
    for (int b = 0; b < 20; ++b) {
        // Refilled with zeros on each pass because the amp writes its output into the same buffer;
        // otherwise the second block would be fed the first one's result. The limit applies from
        // block 0, with no time allowed to settle.
        block.assign(kBlock, 0.0f);
        amp.process(block.data());
        ASSERT_LT(peakOf(block), 1e-4f) << "block " << b;
    }
}

// The power amp runs its block around the feedback loop; a non-finite sample resets the loop and the
// input high-pass at that sample (the block then runs sample by sample), and the amp sounds again.
TEST(BVAlcorn, PowerAmpResetsItsLoopAtANonFiniteSampleAndSoundsAgain) {
    amptest::expectLoopRecoversAfterNonFinite<BVAlcornPowerAmp>(kBlock, kRate);
}

TEST(BVAlcorn, SilenceSettlesToSilence) {
    expectSilenceSettles<NoFx>([](NoFx& a) { a.setGain(0.8f, true); });
    expectSilenceSettles<Normal>([](Normal& a) { a.setVolume(0.8f, true); });
    expectSilenceSettles<Vibrato>([](Vibrato& a) { a.setVolume(0.8f, true); });
}

TEST(BVAlcorn, ImmediateJumpsAndOtherwiseGlides) {
    // The check supplies the flag, so one lambda serves for both the jump and the glide. The
    // bright switch is included because it also has to glide when not set at once.
    expectImmediateJumpsAndGlideArrives<NoFx>("gain", [](NoFx& a, bool now) { a.setGain(0.1f, now); });
    expectImmediateJumpsAndGlideArrives<NoFx>("bass", [](NoFx& a, bool now) { a.setBass(1.0f, now); });
    expectImmediateJumpsAndGlideArrives<NoFx>("bright", [](NoFx& a, bool now) { a.setBrightSw(true, now); });
    expectImmediateJumpsAndGlideArrives<Normal>("treble", [](Normal& a, bool now) { a.setTreb(0.0f, now); });
}

TEST(BVAlcorn, OddBlockEqualsSampleBySample) {
    expectOddBlockEqualsSampleBySample<NoFx>([](NoFx& a) { a.setGain(0.7f, true); });
    expectOddBlockEqualsSampleBySample<Normal>([](Normal& a) { a.setVolume(0.7f, true); });
}

TEST(BVAlcorn, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    expectHostileSettersBounded<NoFx>([](NoFx& a, float bad) {
        // Deriving the flag from the value sends bad values down both the immediate and the
        // gliding path. A comparison with NaN is false, so a NaN would take the gliding one.
        a.setGain(bad, bad > 0.5f);
        a.setBass(bad, true);
        a.setMid(bad, false);
        a.setTreb(bad, true);
        a.setBrightSw(bad > 0.5f, false);
    });
    expectHostileSettersBounded<Normal>([](Normal& a, float bad) {
        a.setVolume(bad, bad > 0.5f);
        a.setBass(bad, true);
        a.setMid(bad, false);
        a.setTreb(bad, true);
        a.setBrightSw(bad > 0.5f, true);
    });
    expectHostileSettersBounded<Vibrato>([](Vibrato& a, float bad) {
        a.setVolume(bad, bad > 0.5f);
        a.setBass(bad, true);
        a.setTreb(bad, false);
        a.setReverb(bad, true);
        a.setReverbMute(bad > 0.5f, false);
        a.setSpeed(bad, true);
        a.setIntensity(bad, false);
        a.setTremoloMute(bad > 0.5f, false);
        a.setBias(bad);
        // The sag setter gets a whole number chosen by sign, as converting a NaN or an infinity
        // straight to an integer is undefined in C++.
        a.setSag(bad > 0.0f ? 9 : -9);
    });
}

// The response of a channel's tone network from its own coefficients at the amp's rate: every knob at
// 0.5 but `control` (0 bass, 1 middle, 2 treble) at `knob`, each through its fit and taper; the normal
// channel's middle sits at the top of its travel.
double channelNetworkDb(BVAlcornTonestack::Channel channel, int control, float knob, double hz) {
    const bool normal = channel == BVAlcornTonestack::Channel::normal;
    const BVAlcornTonestack stack(kBlock, kRate, channel, "test");
    const BVAlcornToneNetwork network(kBlock, kRate,
                                      normal ? tables::kBVAlcornNormalTonestack.components
                                             : tables::kBVAlcornVibratoTonestack.components);
    std::array<double, 4> p{};
    // Index 3 is the volume, which stays at 0.5 here because callers vary only controls 0 to 2.
    for (int c = 0; c < 4; ++c) {
        const float position = normal && c == 1 ? 1.0f : stack.position(c, c == control ? knob : 0.5f);
        // Keeps each pot off its very ends. The vibrato bass at knob 1 has position 0.99974 and
        // becomes 0.999, while at knob 0 its 0.005 passes unchanged.
        p[static_cast<std::size_t>(c)] = std::clamp(position, 0.0001f, 0.999f);
    }
    return amptest::digitalGainDb(network.digitalCoefficients(p[0], p[1], p[2], p[3]), hz, kRate);
}

// Bass, middle and treble into the fourth-order tone network, the volume at 0.5: the tables are that
// network's response for the vibrato channel (the one the effects amp shares) and the normal one, met
// through each whole amp at a level where it is linear enough.
TEST(BVAlcorn, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    // Each row holds a frequency and the level in dB at three rising knob positions. The middle
    // column is the common setting with the knobs at 0.5, so it repeats across a channel's knobs:
    // -34.53 at 100 Hz for bass, middle and treble alike. A change to the network must keep those
    // columns in step.
    const std::vector<amptest::ToneKnob<NoFx>> vibrato = {{"vibrato bass",
                                                           &NoFx::setBass,
                                                           {{100.0, -54.83, -34.53, -27.17},
                                                            {500.0, -46.00, -41.23, -41.39},
                                                            {2000.0, -37.66, -38.84, -39.10},
                                                            {5000.0, -36.25, -36.63, -36.65}}},
                                                          {"vibrato middle",
                                                           &NoFx::setMid,
                                                           {{100.0, -34.71, -34.53, -33.03},
                                                            {500.0, -41.63, -41.23, -37.88},
                                                            {2000.0, -39.26, -38.84, -35.60},
                                                            {5000.0, -36.95, -36.63, -34.03}}},
                                                          {"vibrato treble",
                                                           &NoFx::setTreb,
                                                           {{100.0, -34.06, -34.53, -35.72},
                                                            {500.0, -39.24, -41.23, -39.97},
                                                            {2000.0, -48.77, -38.84, -28.33},
                                                            {5000.0, -51.53, -36.63, -26.15}}}};
    // There is no middle table here, since that knob has no effect on the normal channel.
    const std::vector<amptest::ToneKnob<Normal>> normal = {{"normal bass",
                                                            &Normal::setBass,
                                                            {{100.0, -44.62, -33.64, -26.76},
                                                             {500.0, -41.76, -37.59, -38.57},
                                                             {2000.0, -36.14, -36.41, -36.65},
                                                             {5000.0, -34.83, -34.95, -34.98}}},
                                                           {"normal treble",
                                                            &Normal::setTreb,
                                                            {{100.0, -33.22, -33.64, -34.90},
                                                             {500.0, -36.85, -37.59, -36.21},
                                                             {2000.0, -41.83, -36.41, -27.34},
                                                             {5000.0, -42.62, -34.95, -25.31}}}};
    // The loop index serves both as the control number and as the place in the table list, so the
    // list must stay in the order bass, middle, treble.
    for (int control = 0; control < 3; ++control) {
        const auto& knob = vibrato[static_cast<std::size_t>(control)];
        const auto networkDb = [&](float k, double hz) {
            return channelNetworkDb(BVAlcornTonestack::Channel::vibrato, control, k, hz);
        };
        amptest::expectStageResponseTable(knob.name, knob.rows, networkDb, 0.01);
    }
    for (int control : {0, 2}) {
        // Maps control 0 to the first table and control 2 to the second, because the list skips
        // the middle.
        const auto& knob = normal[control == 0 ? 0u : 1u];
        const auto networkDb = [&](float k, double hz) {
            return channelNetworkDb(BVAlcornTonestack::Channel::normal, control, k, hz);
        };
        amptest::expectStageResponseTable(knob.name, knob.rows, networkDb, 0.01);
    }
    amptest::expectToneKnobTables<NoFx>(
        vibrato,
        [](NoFx& a) {
            // These settings must match the 0.5 that channelNetworkDb holds for the other
            // controls, volume included, as the same tables serve both checks. The network check
            // above runs first, so a failure only from here on points to the stages around the
            // network.
            a.setGain(0.5f, true);
            a.setBass(0.5f, true);
            a.setMid(0.5f, true);
            a.setTreb(0.5f, true);
        },
        amptest::Stereo{}, kBlock, kRate, 1e-4);
    amptest::expectToneKnobTables<Normal>(
        normal,
        [](Normal& a) {
            a.setVolume(0.5f, true);
            a.setBass(0.5f, true);
            a.setMid(0.5f, true);
            a.setTreb(0.5f, true);
        },
        amptest::Stereo{}, kBlock, kRate, 1e-4);
}

} // namespace
