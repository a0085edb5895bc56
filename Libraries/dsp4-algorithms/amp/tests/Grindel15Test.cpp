#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DspMeasure.h"
#include "AmpTestHarness.h"
#include "TestSignals.h"

#include "amp/Grindel15/Grindel15.h"
#include "amp/Grindel15High/Grindel15High.h"
#include "amp/Grindel15Med/Grindel15Med.h"
#include "dsp4-math/ThreeDli.h"
#include "tables/Grindel15Tables.h"
#include "tables/fitted/Grindel15StagesCurves.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr double kPi = 3.14159265358979323846;

// The medium structure without its output inversion.
class UninvertedMedium : public Grindel15Core {
public:
    UninvertedMedium(int blockSize, float sampleRate)
        : Grindel15Core(blockSize, sampleRate, 1.0f, 1, 0.070794575f, false) {}
};

// A gain structure with its output trim left out (a trim of 1).
class Untrimmed : public Grindel15Core {
public:
    Untrimmed(int blockSize, float sampleRate, int structure)
        : Grindel15Core(blockSize, sampleRate, 1.0f, structure, 1.0f, false) {}
};

void initialise(Grindel15Core& amp) {
    amp.setGain(0.6f, true);
    amp.setBass(0.5f, true);
    amp.setMid(0.5f, true);
    amp.setTreb(0.5f, true);
    amp.setSag(1, true);
    amp.setMasterVolume(0.7f, true);
}

using dspmeasure::rms;

std::vector<std::unique_ptr<Grindel15Core>> allStructures(int block) {
    std::vector<std::unique_ptr<Grindel15Core>> amps;
    amps.push_back(std::make_unique<Grindel15>(block, kRate, 1.0f));
    amps.push_back(std::make_unique<Grindel15Med>(block, kRate, 1.0f));
    amps.push_back(std::make_unique<Grindel15High>(block, kRate, 1.0f));
    return amps;
}

TEST(Grindel15, EveryStructurePlaysAndSettlesToSilence) {
    const std::vector<float> in = noise(kBlock * 100, 3u);
    for (auto& amp : allStructures(kBlock)) {
        initialise(*amp);
        const std::vector<float> out = amptest::playMono(*amp, in, kBlock);
        EXPECT_GT(rms(out, 0), 1e-3);
        const std::vector<float> after = amptest::playMono(*amp, std::vector<float>(kBlock * 300, 0.0f), kBlock);
        EXPECT_LT(rms(after, after.size() - kBlock), 1e-6) << "no DC is left";
    }
}

// The master gain starts at 0: until the master volume is first set, the power amp is fed silence,
// whatever the other controls, and its two halves cancel exactly at rest.
TEST(Grindel15, NothingReachesThePowerAmpUntilTheMasterIsSet) {
    const std::vector<float> in = noise(kBlock * 20, 21u);
    for (auto& amp : allStructures(kBlock)) {
        amp->setGain(0.8f, true);
        amp->setBass(0.5f, true);
        amp->setTreb(0.9f, true);
        const std::vector<float> before = amptest::playMono(*amp, in, kBlock);
        EXPECT_EQ(before, std::vector<float>(in.size(), 0.0f));
        amp->setMasterVolume(0.5f, true);
        EXPECT_GT(rms(amptest::playMono(*amp, in, kBlock), 0), 1e-4);
    }
    // The tone stack is built with its three controls at 0.5, so an init to 0.5 changes nothing.
    const auto played = [&](bool toneInited) {
        std::vector<std::vector<float>> outs;
        for (auto& amp : allStructures(kBlock)) {
            amp->setGain(0.6f, true);
            amp->setMasterVolume(0.7f, true);
            if (toneInited) {
                amp->setBass(0.5f, true);
                amp->setMid(0.5f, true);
                amp->setTreb(0.5f, true);
            }
            outs.push_back(amptest::playMono(*amp, in, kBlock));
        }
        return outs;
    };
    EXPECT_EQ(played(false), played(true));
}

// The master gain glides one step a sample with the 49.73592 Hz smoother from a set, jumps from an
// init, and holds 0.001 (-60 dB) for a master of 0.
TEST(Grindel15, TheMasterGlidesPerSampleAtItsSmoothersCorner) {
    const std::vector<float> in = noise(kBlock, 5u);
    std::vector<float> out(kBlock);
    for (const auto& amp : allStructures(kBlock)) {
        initialise(*amp);
        amp->setMasterVolume(0.25f, true);
        EXPECT_EQ(amp->masterGain().getCurrent(), 0.25f);
        amp->setMasterVolume(0.0f, false);
        EXPECT_EQ(amp->masterGain().getTarget(), 0.001f);
        amp->process(in.data(), in.data() + kBlock, out.data());
        SmoothedValue expected(0.25f, 49.73592f, kRate);
        expected.setTarget(0.001f);
        for (int i = 0; i < kBlock; ++i) {
            expected.process();
        }
        EXPECT_EQ(amp->masterGain().getCurrent(), expected.getCurrent());
        amp->setMasterVolume(0.0f, true);
        EXPECT_EQ(amp->masterGain().getCurrent(), 0.001f);
    }
}

// Each structure's block is its stages in order, built on their own: the input level, the
// structure's preamp chain, the tone stack, the -6 dB shelf at 150 Hz, -6.5 dB, the master (one step
// a sample), +6 dB, the power amp, the supply, the trim and, for the medium structure, the sign
// turned over.
TEST(Grindel15, TheBlockRunsItsStagesInOrder) {
    using Chain = void (Grindel15Preamp::*)(const float*, const float*, float*);
    struct Case {
        int structure;
        Chain chain;
        float trim;
        bool inverted;
    };
    const Case cases[] = {{0, &Grindel15Preamp::processLow, 0.31940707f, false},
                          {1, &Grindel15Preamp::processMed, 0.070794575f, true},
                          {2, &Grindel15Preamp::processHigh, 0.048735633f, false}};
    const float inputLevel = 0.8f;
    const std::vector<float> in = noise(kBlock * 12, 10u);
    std::vector<std::unique_ptr<Grindel15Core>> amps;
    amps.push_back(std::make_unique<Grindel15>(kBlock, kRate, inputLevel));
    amps.push_back(std::make_unique<Grindel15Med>(kBlock, kRate, inputLevel));
    amps.push_back(std::make_unique<Grindel15High>(kBlock, kRate, inputLevel));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.structure);
        Grindel15Core& amp = *amps[static_cast<std::size_t>(c.structure)];
        amp.setGain(0.6f, true);
        amp.setMasterVolume(0.7f, true);
        Grindel15Preamp preamp(kBlock, kRate, c.structure);
        preamp.setGain(0.6f);
        ThreeDli tone(tables::kGrindel15ToneTable.data(), kBlock, kRate);
        SVLowShelf shelf(-6.0f, 150.0f, 0.5f, kRate);
        SmoothedValue master(0.0f, 49.73592f, kRate);
        master.setTarget(0.7f, true);
        Grindel15PowerAmp power(kBlock, kRate);
        Grindel15PowerSupply supply(kRate);
        const float before = static_cast<float>(std::pow(10.0, -0.325));
        const float after = static_cast<float>(std::pow(10.0, 0.3));
        std::vector<float> expected(in.size()), out(in.size()), w(kBlock);
        for (std::size_t at = 0; at < in.size(); at += kBlock) {
            if (at == 4 * kBlock) {
                amp.setMasterVolume(0.3f, false); // the master glides a step a sample from here
                master.setTarget(0.3f, false);
            }
            amp.process(in.data() + at, in.data() + at + kBlock, out.data() + at);
            for (int i = 0; i < kBlock; ++i) {
                w[i] = inputLevel * in[at + static_cast<std::size_t>(i)];
            }
            (preamp.*c.chain)(w.data(), w.data() + kBlock, w.data());
            tone.processBlock(w.data(), w.data() + kBlock, w.data());
            shelf.processInPlace(w.data(), kBlock);
            for (int i = 0; i < kBlock; ++i) {
                w[i] *= before;
            }
            for (int i = 0; i < kBlock; ++i) {
                w[i] *= master.process();
            }
            for (int i = 0; i < kBlock; ++i) {
                w[i] *= after;
            }
            power.process(w.data(), w.data() + kBlock, w.data());
            supply.processBlock(w.data(), w.data() + kBlock, w.data());
            for (int i = 0; i < kBlock; ++i) {
                const float trimmed = w[i] * c.trim;
                expected[at + static_cast<std::size_t>(i)] = c.inverted ? -trimmed : trimmed;
            }
        }
        EXPECT_GT(rms(out, 0), 1e-4);
        EXPECT_EQ(out, expected);
    }
}

TEST(Grindel15, TheMediumStructureIsInvertedAndSettingsHoldTheirLimits) {
    const std::vector<float> in = noise(kBlock * 40, 5u);
    Grindel15Med medium(kBlock, kRate, 1.0f);
    UninvertedMedium plain(kBlock, kRate);
    initialise(medium);
    initialise(plain);
    const std::vector<float> a = amptest::playMono(medium, in, kBlock), b = amptest::playMono(plain, in, kBlock);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_EQ(a[i], -b[i]) << i;
    }

    const auto run = [&](auto adjust) {
        Grindel15 amp(kBlock, kRate, 1.0f);
        initialise(amp);
        adjust(amp);
        return amptest::playMono(amp, in, kBlock);
    };
    EXPECT_EQ(run([](Grindel15& g) { g.setMasterVolume(0.0f, true); }),
              run([](Grindel15& g) { g.setMasterVolume(0.001f, true); }));
    EXPECT_EQ(run([](Grindel15& g) { g.setMasterVolume(1.7f, true); }),
              run([](Grindel15& g) { g.setMasterVolume(1.0f, true); }));
    EXPECT_EQ(run([](Grindel15& g) { g.setSag(7, true); }), run([](Grindel15& g) { g.setSag(2, true); }));
    EXPECT_EQ(run([](Grindel15& g) { g.setSag(-3, true); }), run([](Grindel15& g) { g.setSag(0, true); }));
    // The gain networks glide to a new gain whatever the flag; the tone stack jumps with it.
    EXPECT_EQ(run([](Grindel15& g) { g.setGain(0.9f, false); }), run([](Grindel15& g) { g.setGain(0.9f, true); }));
    for (auto setter : {&Grindel15::setBass, &Grindel15::setMid, &Grindel15::setTreb}) {
        EXPECT_NE(run([&](Grindel15& g) { (g.*setter)(1.0f, false); }),
                  run([&](Grindel15& g) { (g.*setter)(1.0f, true); }));
    }
    // The tone stack holds its controls and the gain networks their gain to 0 .. 1.
    amptest::expectKnobsHeldAtBothEnds<Grindel15>({{"gain", &Grindel15::setGain, 0.0f, 1.0f},
                                                   {"bass", &Grindel15::setBass, 0.0f, 1.0f},
                                                   {"mid", &Grindel15::setMid, 0.0f, 1.0f},
                                                   {"treb", &Grindel15::setTreb, 0.0f, 1.0f}},
                                                  run);
    EXPECT_EQ(run([](Grindel15& g) { g.setGainStructure(5); }), run([](Grindel15&) {}))
        << "the stored structure does not change the path";
}

// Each structure's output is its untrimmed output times its trim at full precision: 0.31940707,
// 0.070794575 (-23 dB, then inverted) and 0.048735633, not the six-digit 0.319407, 0.0707946, 0.0487356.
TEST(Grindel15, EachStructureEndsWithItsFullPrecisionTrim) {
    const std::vector<float> in = noise(kBlock * 20, 9u);
    struct Case {
        int structure;
        float trim;
        bool inverted;
    };
    const Case cases[] = {{0, 0.31940707f, false}, {1, 0.070794575f, true}, {2, 0.048735633f, false}};
    std::vector<std::unique_ptr<Grindel15Core>> amps = allStructures(kBlock);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.structure);
        Grindel15Core& amp = *amps[static_cast<std::size_t>(c.structure)];
        Untrimmed plain(kBlock, kRate, c.structure);
        initialise(amp);
        initialise(plain);
        const std::vector<float> a = amptest::playMono(amp, in, kBlock), b = amptest::playMono(plain, in, kBlock);
        for (std::size_t i = 0; i < in.size(); ++i) {
            const float trimmed = b[i] * c.trim;
            ASSERT_EQ(a[i], c.inverted ? -trimmed : trimmed) << i;
        }
    }
}

TEST(Grindel15, TheBrightSwitchKeepsTheHighsAtLowGainOnly) {
    std::vector<float> tone(kBlock * 400);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        tone[i] = 0.3f * static_cast<float>(std::sin(2.0 * kPi * 5000.0 * static_cast<double>(i) / kRate));
    }
    const auto level = [&](float gain, bool bright) {
        Grindel15 amp(kBlock, kRate, 1.0f);
        initialise(amp);
        amp.setGain(gain, true);
        amp.setBright(bright);
        return rms(amptest::playMono(amp, tone, kBlock), tone.size() / 2);
    };
    EXPECT_GT(level(0.0f, true), 3.0 * level(0.0f, false));
    EXPECT_NEAR(level(1.0f, true), level(1.0f, false), 1e-3 * level(1.0f, false));
}

// The Bright switch reads the low byte of its int alone; the gains around the master volume are their
// powers of ten as the nearest floats.
TEST(Grindel15, BrightReadsTheLowByteAndTheMasterGainsAreTheirPowersOfTen) {
    const std::vector<float> in = noise(kBlock * 60, 14u);
    const auto run = [&](int bright) {
        Grindel15 amp(kBlock, kRate, 1.0f);
        initialise(amp);
        amp.setGain(0.1f, true);
        amp.setBright(bright);
        return amptest::playMono(amp, in, kBlock);
    };
    const std::vector<float> off = run(0), on = run(1);
    EXPECT_NE(off, on);
    EXPECT_EQ(run(0x100), off);
    EXPECT_EQ(run(0x301), on);
    EXPECT_EQ(Grindel15Core::kPreMaster, static_cast<float>(std::pow(10.0, -0.325)));
    EXPECT_EQ(Grindel15Core::kPostMaster, static_cast<float>(std::pow(10.0, 0.3)));
}

TEST(Grindel15, AThirteenSampleBlockEqualsTheSampleBySampleResult) {
    const std::vector<float> in = noise(13 * 40, 6u);
    auto blocks = allStructures(13), samples = allStructures(1);
    for (std::size_t s = 0; s < blocks.size(); ++s) {
        initialise(*blocks[s]);
        initialise(*samples[s]);
        const std::vector<float> a = amptest::playMono(*blocks[s], in, 13), b = amptest::playMono(*samples[s], in, 1);
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_EQ(a[i], b[i]) << "structure " << s << " sample " << i;
        }
    }
}

TEST(Grindel15, HostileSettersGiveBoundedOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const std::vector<float> loud = noise(kBlock, 5u), silence(kBlock, 0.0f);
    std::vector<float> out(kBlock);
    for (auto& amp : allStructures(kBlock)) {
        initialise(*amp);
        for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 1.0f}) {
            amp->setGain(bad, true);
            amp->setBass(bad, false);
            amp->setMid(bad, true);
            amp->setTreb(bad, false);
            amp->setMasterVolume(bad, bad > 0.0f);
            amp->setSag(bad > 0.0f ? 9 : -9, false);
            amp->setBright(bad > 0.0f);
            amp->setGainStructure(bad > 0.0f ? 7 : -7);
            amptest::expectBlocksBounded(

                [&](const float* in) -> const std::vector<float>& {
                    amp->process(in, in + kBlock, out.data());

                    return out;
                },

                loud, silence, bad, 100.0f);
        }
    }
}

// The tone table's knobs at their grid points against fresh amps of one structure, every knob at 0.5
// but the one under test, the gain at 0.5 and the master at 0.7.
template <typename Amp> void expectToneKnobTables(const std::vector<amptest::ToneKnob<Grindel15Core>>& knobs) {
    std::vector<amptest::ToneKnob<Amp>> own;
    for (const auto& knob : knobs) {
        own.push_back({knob.name, knob.set, knob.rows});
    }
    amptest::expectToneKnobTables<Amp>(
        own,
        [](Amp& amp) {
            initialise(amp);
            amp.setGain(0.5f, true);
        },
        amptest::Mono{}, kBlock, kRate, 1e-4);
}

// Bass, middle and treble are the three controls of the tone table (a splitter's band gains and
// crossovers on a 5 x 5 x 5 grid) that every structure shares: the table is that network's response at
// the grid's own points at the amp's rate, met through each structure at a level where it is linear
// enough.
TEST(Grindel15, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    const std::vector<amptest::ToneKnob<Grindel15Core>> knobs = {{"bass",
                                                                  &Grindel15Core::setBass,
                                                                  {{100.0, -20.06, -11.58, -6.92},
                                                                   {500.0, -13.59, -12.66, -11.46},
                                                                   {2000.0, -12.01, -11.84, -11.50},
                                                                   {5000.0, -11.16, -11.02, -10.85}}},
                                                                 {"middle",
                                                                  &Grindel15Core::setMid,
                                                                  {{100.0, -12.67, -11.58, -9.92},
                                                                   {500.0, -22.34, -12.66, -8.11},
                                                                   {2000.0, -15.51, -11.84, -8.64},
                                                                   {5000.0, -12.41, -11.02, -9.53}}},
                                                                 {"treble",
                                                                  &Grindel15Core::setTreb,
                                                                  {{100.0, -11.75, -11.58, -11.35},
                                                                   {500.0, -13.74, -12.66, -11.38},
                                                                   {2000.0, -16.61, -11.84, -8.09},
                                                                   {5000.0, -21.88, -11.02, -6.00}}}};
    for (int control = 1; control <= 3; ++control) {
        const auto networkDb = [&](float knob, double hz) {
            ThreeDli tone(tables::kGrindel15ToneTable.data(), kBlock, kRate);
            tone.setControl1(control == 1 ? knob : 0.5f);
            tone.setControl2(control == 2 ? knob : 0.5f);
            tone.setControl3(control == 3 ? knob : 0.5f);
            tone.snapGains();
            const auto run = [&](float* block) {
                for (int i = 0; i < kBlock; ++i) {
                    block[i] = tone.process(block[i]);
                }
            };
            return amptest::stageGainDb(run, kBlock, kRate, hz);
        };
        const auto& knob = knobs[static_cast<std::size_t>(control - 1)];
        amptest::expectStageResponseTable(knob.name, knob.rows, networkDb, 0.01);
    }
    expectToneKnobTables<Grindel15>(knobs);
    expectToneKnobTables<Grindel15Med>(knobs);
    expectToneKnobTables<Grindel15High>(knobs);
}

// The bias moves both power halves' running bias shift to their level at bias 0 plus the knob's share
// of the way to their level at bias 1; both levels are 0 on this amp, so any bias puts the halves back
// at rest (a non-finite bias is ignored). On the amp the bias is its own setter: the interface's slot
// keeps its default body.
TEST(Grindel15PowerAmp, TheBiasPutsBothHalvesAtTheirBiasLevel) {
    Grindel15PowerAmp power(kBlock, kRate);
    const auto shifted = [&] { return power.biasShift(0) != 0.0f && power.biasShift(1) != 0.0f; };
    for (int b = 0; b < 10; ++b) {
        std::vector<float> loud = noise(kBlock, 7u + static_cast<unsigned>(b), 20.0f);
        power.process(loud.data(), loud.data() + loud.size(), loud.data());
    }
    ASSERT_TRUE(shifted()) << "a loud passage shifts both halves";
    power.setBias(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(shifted());
    power.setBias(0.4f);
    EXPECT_EQ(power.biasShift(0), 0.0f);
    EXPECT_EQ(power.biasShift(1), 0.0f);

    const std::vector<float> in = noise(kBlock * 20, 8u);
    Grindel15 plain(kBlock, kRate, 1.0f), slot(kBlock, kRate, 1.0f), own(kBlock, kRate, 1.0f);
    for (Grindel15* a : {&plain, &slot, &own}) {
        initialise(*a);
    }
    static_cast<IStandardAmpAlgorithmInterface&>(slot).setBias(0.9f, true);
    own.setBias(0.9f);
    const std::vector<float> played = amptest::playMono(plain, in, kBlock);
    EXPECT_EQ(amptest::playMono(slot, in, kBlock), played);
    EXPECT_EQ(amptest::playMono(own, in, kBlock), played) << "the halves were at rest already";
}

// Each structure's preamp chain is its steps in order, each filter and stage an object of its own,
// built on their own at four times the rate: repetition upsampling and the first record's
// anti-imaging, the chain of the structure, the fifth record's anti-aliasing and the decimation.
// The bright pair comes on partway, so its fade between the two gain networks is inside the chain.
TEST(Grindel15Preamp, EachChainRunsItsStepsInOrder) {
    enum Step { S1, S2, S3, S4, HP200, HP250, C2, C3, C4, LP5599, LP9000, LP8127, SHELF, BRIGHT };
    const std::vector<Step> chains[3] = {
        {S1, HP200, BRIGHT, LP8127, S4, C4},
        {S1, HP200, BRIGHT, LP9000, SHELF, S3, C3, LP8127, S4, C4},
        {S1, HP200, BRIGHT, LP5599, HP250, S2, C2, LP9000, SHELF, S3, C3, LP8127, S4, C4}};
    using Chain = void (Grindel15Preamp::*)(const float*, const float*, float*);
    const Chain runs[3] = {&Grindel15Preamp::processLow, &Grindel15Preamp::processMed, &Grindel15Preamp::processHigh};
    constexpr int kUp = 4 * kBlock;
    constexpr float kUpRate = 4.0f * kRate;
    const auto stage = [](const tables::FittedPiecewiseCubic<8>& c) {
        return CurveStage<PiecewiseCubic>(CurveStageSettings(),
                                          PiecewiseCubic(c.rows, c.breakpoints, c.scale, c.lo, c.hi), 4, kBlock);
    };
    const std::vector<float> in = noise(kBlock * 16, 13u, 2.0f);
    for (int structure = 0; structure < 3; ++structure) {
        SCOPED_TRACE(structure);
        Grindel15Preamp preamp(kBlock, kRate, structure);
        preamp.setGain(0.7f);
        CurveStage<PiecewiseCubic> s1 = stage(tables::kGrindel15PreampStage1Curve),
                                   s2 = stage(tables::kGrindel15PreampStage2Curve),
                                   s3 = stage(tables::kGrindel15PreampStage3Curve),
                                   s4 = stage(tables::kGrindel15PreampStage4Curve);
        OnePoleLag hp200(200.0f, kUpRate, 0.0f), hp250(250.0f, kUpRate, 0.0f), c2(20.0f, kUpRate, 0.0f),
            c3(20.0f, kUpRate, 0.0f), c4(20.0f, kUpRate, 0.0f);
        OnePoleLpf lp5599(5599.027f, kUpRate), lp9000(9000.0f, kUpRate), lp8127(8127.49f, kUpRate);
        SVLowShelf shelf(-7.0f, 910.0f, 0.58f, kUpRate);
        UpDownSampler::UpSampleFilter46 imaging, aliasing;
        Grindel15Gain plain(tables::kGrindel15GainTable, kUp, kUpRate);
        Grindel15GainBright bright(tables::kGrindel15GainBrightTable, kUp, kUpRate);
        plain.setGain(0.7f);
        bright.setGain(0.7f);
        PushbuttonFilters pair(&bright, &plain, kUp, kUpRate);
        std::vector<float> x(kUp), expected(kBlock), out(kBlock);
        for (std::size_t at = 0; at < in.size(); at += kBlock) {
            if (at == 6 * kBlock) {
                preamp.setBright(true);
                pair.setEnabled(true);
            }
            (preamp.*runs[structure])(in.data() + at, in.data() + at + kBlock, out.data());
            float* b = x.data();
            float* e = b + kUp;
            upsample4x(in.data() + at, in.data() + at + kBlock, b);
            processSosCascade3(imaging, b, e, b);
            for (const Step step : chains[structure]) {
                switch (step) {
                case S1: s1.processWithEnds(b, e, b); break;
                case S2: s2.processWithEnds(b, e, b); break;
                case S3: s3.processWithEnds(b, e, b); break;
                case S4: s4.processWithEnds(b, e, b); break;
                case HP200: hp200.processHighPass(b, e, b); break;
                case HP250: hp250.processHighPass(b, e, b); break;
                case C2: c2.processHighPass(b, e, b); break;
                case C3: c3.processHighPass(b, e, b); break;
                case C4: c4.processHighPass(b, e, b); break;
                case LP5599: lp5599.processBlock(b, e, b); break;
                case LP9000: lp9000.processBlock(b, e, b); break;
                case LP8127: lp8127.processBlock(b, e, b); break;
                case SHELF: shelf.processInPlace(b, kUp); break;
                case BRIGHT: pair.process(b); break;
                }
            }
            processSosCascade3(aliasing, b, e, b);
            downsample4x(b, e, expected.data());
            ASSERT_EQ(out, expected) << "block at " << at;
        }
        EXPECT_GT(rms(out, 0), 1e-3);
    }
}

// The power amp's block is its steps in order, built on their own: the input pad 10^-0.0071785846, the
// -3.7 dB 430 Hz shelf, threefold upsampling and its anti-imaging cascade, the two halves driven at
// -2.5592766 and +2.5592766 through their bias-shift shapers (the lower half on the output tube's
// curve negated), their sum, the anti-aliasing cascade and the decimation. Loud enough to shift both.
TEST(Grindel15PowerAmp, TheBlockRunsItsStepsInOrder) {
    const auto curveOf = [](const tables::FittedPiecewiseCubic<8>& c) {
        return PiecewiseCubic(c.rows, c.breakpoints, c.scale, c.lo, c.hi);
    };
    tables::FittedPiecewiseCubic<8> lower = tables::kGrindel15PowerCurve;
    for (auto& row : lower.rows) {
        for (float& k : row) {
            k = -k;
        }
    }
    constexpr int kUp = 3 * kBlock;
    Grindel15PowerAmp power(kBlock, kRate);
    // The coefficients as built (held to their times below).
    const float attack = power.shaper(0).attackCoef(), release = power.shaper(0).releaseCoef();
    SVHighShelf shelf(-3.7f, 430.0f, 0.52f, kRate);
    UpDownSampler::UpSampleFilter36 imaging, aliasing;
    BiasShiftShaper halfA(curveOf(lower), 10.181563f, attack, release, kUp);
    BiasShiftShaper halfB(curveOf(tables::kGrindel15PowerCurve), 10.181563f, attack, release, kUp);
    const float pad = static_cast<float>(std::pow(10.0, -0.0071785846));
    const std::vector<float> in = noise(kBlock * 12, 12u, 8.0f);
    std::vector<float> t(kBlock), a(kUp), b(kUp), expected(kBlock), out(kBlock);
    bool shifted = false;
    for (std::size_t at = 0; at < in.size(); at += kBlock) {
        power.process(in.data() + at, in.data() + at + kBlock, out.data());
        for (int i = 0; i < kBlock; ++i) {
            t[i] = in[at + static_cast<std::size_t>(i)] * pad;
        }
        shelf.processInPlace(t.data(), kBlock);
        upsample3x(t.data(), t.data() + kBlock, a.data());
        processSosCascade3(imaging, a.data(), a.data() + kUp, a.data());
        for (int i = 0; i < kUp; ++i) {
            b[i] = 2.5592766f * a[i];
            a[i] = -2.5592766f * a[i];
        }
        halfA.process(a.data(), a.data() + kUp, a.data());
        halfB.process(b.data(), b.data() + kUp, b.data());
        for (int i = 0; i < kUp; ++i) {
            a[i] = a[i] + b[i];
        }
        processSosCascade3(aliasing, a.data(), a.data() + kUp, a.data());
        downsample3x(a.data(), a.data() + kUp, expected.data());
        ASSERT_EQ(out, expected) << "block at " << at;
        shifted = shifted || (halfA.offset() != 0.0f && halfB.offset() != 0.0f);
    }
    EXPECT_TRUE(shifted) << "both halves' bias shifts were in play";
    EXPECT_EQ(power.biasShift(0), halfA.offset());
    EXPECT_EQ(power.biasShift(1), halfB.offset());
}

// The power amp's fixed figures: the input pad 10^-0.0071785846 (about 0.983607, 60/61), the
// push-pull drive and each half's bias shift (threshold, 1.1507 ms attack, 5.8168 ms release).
TEST(Grindel15PowerAmp, FixedFiguresAreTheirFullValues) {
    EXPECT_EQ(Grindel15PowerAmp::kInputPad, static_cast<float>(std::pow(10.0, -0.0071785846)));
    EXPECT_NEAR(Grindel15PowerAmp::kInputPad, 60.0 / 61.0, 5e-7);
    EXPECT_EQ(Grindel15PowerAmp::kPushPullDrive, 2.5592766f);
    EXPECT_EQ(Grindel15PowerAmp::kShiftThreshold, 10.181563f);
    EXPECT_EQ(Grindel15PowerAmp::kShiftAttackSec, 0.0011507);
    EXPECT_EQ(Grindel15PowerAmp::kShiftReleaseSec, 0.0058168);
    // Each half is built on them at the algorithm's own rate, not the power amp's threefold one:
    // attack 1 - exp(-1/(fs 0.0011507)), release 1 - exp(-1/(fs 0.0058168)), each the nearest float
    // to the formula. A time taken in float first lands one float step off at some rates (the
    // attack at 44100 Hz, the release at 48000 and 96000 Hz).
    for (const float rate : {44100.0f, 48000.0f, 96000.0f}) {
        const Grindel15PowerAmp power(kBlock, rate);
        const double fs = rate;
        for (int half = 0; half < 2; ++half) {
            const BiasShiftShaper& shaper = power.shaper(half);
            EXPECT_EQ(shaper.threshold(), 10.181563f) << half;
            EXPECT_EQ(shaper.attackCoef(), static_cast<float>(1.0 - std::exp(-1.0 / (fs * 0.0011507))))
                << rate << " " << half;
            EXPECT_EQ(shaper.releaseCoef(), static_cast<float>(1.0 - std::exp(-1.0 / (fs * 0.0058168))))
                << rate << " " << half;
            EXPECT_EQ(shaper.offset(), 0.0f) << "the offset starts at 0";
        }
    }
}

// The corners of the preamp's filters, of the shelf behind the tone stack and of the power amp's
// input shelf.
TEST(Grindel15, FilterCornersAreTheirFullValues) {
    struct Case {
        const char* name;
        float value;
        float expected;
    };
    const Case cases[] = {
        {"high-pass after stage 1", Grindel15Preamp::kStage1HighPassHz, 200.0f},
        {"high-pass ahead of stage 2", Grindel15Preamp::kStage2HighPassHz, 250.0f},
        {"couplings after stages 2 to 4", Grindel15Preamp::kCouplingHz, 20.0f},
        {"high structure's first low-pass", Grindel15Preamp::kLowPass1Hz, 5599.027f},
        {"second low-pass", Grindel15Preamp::kLowPass2Hz, 9000.0f},
        {"last low-pass", Grindel15Preamp::kLowPass3Hz, 8127.49f},
        {"mid shelf gain", Grindel15Preamp::kMidShelfDb, -7.0f},
        {"mid shelf corner", Grindel15Preamp::kMidShelfHz, 910.0f},
        {"mid shelf Q", Grindel15Preamp::kMidShelfQ, 0.58f},
        {"tone shelf gain", Grindel15Core::kLowShelfDb, -6.0f},
        {"tone shelf corner", Grindel15Core::kLowShelfHz, 150.0f},
        {"tone shelf Q", Grindel15Core::kLowShelfQ, 0.5f},
        {"power shelf gain", Grindel15PowerAmp::kShelfDb, -3.7f},
        {"power shelf corner", Grindel15PowerAmp::kShelfHz, 430.0f},
        {"power shelf Q", Grindel15PowerAmp::kShelfQ, 0.52f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value, c.expected) << c.name;
    }
    EXPECT_EQ(Grindel15Preamp::kOversampling, 4);
    EXPECT_EQ(Grindel15PowerAmp::kOversampling, 3);
}

// Three sag rows, alike but for the threshold (15, 11.6, 8: the supply sags earliest at 2); the supply
// starts on the middle row, and a setting outside 0 .. 2 takes the nearer end row.
TEST(Grindel15PowerSupply, SagRowsAndTheirSelection) {
    const float thresholds[3] = {15.0f, 11.6f, 8.0f};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(tables::kGrindel15Sag[row][0], 0.00116f) << "attack, row " << row;
        EXPECT_EQ(tables::kGrindel15Sag[row][1], 0.046f) << "release, row " << row;
        EXPECT_EQ(tables::kGrindel15Sag[row][2], thresholds[row]) << "threshold, row " << row;
        EXPECT_EQ(tables::kGrindel15Sag[row][3], 3.0f) << "ratio, row " << row;
    }
    struct Case {
        int setting;
        float threshold;
    };
    const Case cases[] = {{0, 15.0f}, {1, 11.6f}, {2, 8.0f}, {5, 8.0f}, {-1, 15.0f}};
    EXPECT_EQ(Grindel15PowerSupply(kRate).threshold(), 11.6f) << "as built";
    for (const Case& c : cases) {
        Grindel15PowerSupply supply(kRate);
        supply.setSag(c.setting);
        EXPECT_EQ(supply.threshold(), c.threshold) << "sag " << c.setting;
    }
}

} // namespace
