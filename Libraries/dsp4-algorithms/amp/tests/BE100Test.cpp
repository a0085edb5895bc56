#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AmpTestHarness.h"
#include "TestSignals.h"

#include "amp/BE100/BE100.h"
#include "tables/BE100Tables.h"
#include "tables/fitted/BE100StagesCurves.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

void initialise(BE100& amp) {
    amp.setGain(0.6f, true);
    amp.setBass(0.5f, true);
    amp.setMid(0.5f, true);
    amp.setTreb(0.5f, true);
    amp.setPresence(0.5f, true);
    amp.setMasterVolume(0.7f, true);
    amp.setSag(1, true);
}

TEST(BE100, GainOrMasterAtZeroIsSilentFromTheFirstBlockAndHbeFlipsThePolarity) {
    const std::vector<float> in = noise(kBlock * 10, 3u);
    for (const bool masterOff : {false, true}) {
        BE100 amp(kBlock, kRate, 1.0f);
        initialise(amp);
        masterOff ? amp.setMasterVolume(0.0f, true) : amp.setGain(0.0f, true);
        const std::vector<float> out = amptest::playMono(amp, in, kBlock);
        // The push-pull halves cancel at rest to within the rounding of their curves.
        EXPECT_LT(amptest::rms(out, 0, out.size()), 1e-12) << (masterOff ? "master" : "gain");
    }
    BE100 amp(kBlock, kRate, 1.0f);
    EXPECT_EQ(amp.getOutputPolarity(), 1.0f) << "as built";
    initialise(amp);
    EXPECT_GT(amptest::rms(amptest::playMono(amp, in, kBlock), 0, in.size()), 1e-3);
    EXPECT_EQ(amp.getOutputPolarity(), 1.0f);
    amp.setHBE(true);
    EXPECT_EQ(amp.getOutputPolarity(), -1.0f);
    amp.setHBE(false);
    EXPECT_EQ(amp.getOutputPolarity(), 1.0f);
}

TEST(BE100, SwitchesAndTonesGlideAndSagHoldsItsRows) {
    const std::vector<float> in = noise(kBlock * 60, 5u);
    const auto run = [&](auto adjust) {
        BE100 amp(kBlock, kRate, 1.0f);
        initialise(amp);
        adjust(amp);
        return amptest::playMono(amp, in, kBlock);
    };
    EXPECT_EQ(run([](BE100& a) { a.setSag(-1, true); }), run([](BE100& a) { a.setSag(0, true); }));
    EXPECT_EQ(run([](BE100& a) { a.setSag(7, true); }), run([](BE100& a) { a.setSag(2, true); }));
    // The three tone knobs are held to 0..1: past either end each plays as that end.
    amptest::expectKnobsHeldAtBothEnds<BE100>({{"bass", &BE100::setBass, 0.0f, 1.0f},
                                               {"mid", &BE100::setMid, 0.0f, 1.0f},
                                               {"treb", &BE100::setTreb, 0.0f, 1.0f}},
                                              run);
    // The rows differ in their threshold only (40, 14.4, 10), and the power amp's output never
    // reaches the first two, so the supply shows the row each setting takes.
    BE100 amp(kBlock, kRate, 1.0f);
    for (const auto& [sag, threshold] : {std::pair{1, 14.4f}, std::pair{-1, 40.0f}, std::pair{0, 40.0f},
                                         std::pair{2, 10.0f}, std::pair{7, 10.0f}}) {
        amp.setSag(sag, false);
        EXPECT_EQ(amp.powerSupply().threshold(), threshold) << "sag " << sag;
    }
    // A tone change glides even when immediate: the first samples after it are still those of the old
    // setting; a Sat change glides over 20 ms.
    for (auto change : {+[](BE100& a) { a.setBass(1.0f, true); }, +[](BE100& a) { a.setSat(true); },
                        +[](BE100& a) { a.setHBE(true); }, +[](BE100& a) { a.setFat(true); }}) {
        const std::vector<float> before = run([](BE100&) {});
        const std::vector<float> after = run(change);
        EXPECT_NEAR(after[0], before[0], 1e-3f * (1.0f + std::fabs(before[0])));
        EXPECT_GT(std::fabs(after.back() - before.back()) +
                      std::fabs(after[after.size() - 2] - before[before.size() - 2]),
                  1e-6f);
    }
}

// The fixed gains at full precision: the powers of ten as their nearest floats, the trim to eight digits,
// the Sat boost and the power amp's feedback share as their figures.
TEST(BE100, FixedGainsAreTheirFullValues) {
    struct Case {
        const char* name;
        float gain;
        float expected;
    };
    const Case cases[] = {
        {"HBE path", BE100::kHbePathGain, static_cast<float>(std::pow(10.0, -1.09615))},
        {"power-amp input", BE100::kPowerAmpInput, static_cast<float>(std::pow(10.0, -1.370279))},
        {"output trim", BE100::kOutputTrim, 0.026566416f},
        {"Sat boost", BE100Preamp::kSatBoost, 1.7783f},
        {"power-amp feedback", BE100PowerAmp::kFeedback, 0.01f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.gain, c.expected) << c.name;
    }
}

// The preamp's fixed filters, in hertz and decibels.
TEST(BE100Preamp, FixedFiltersAreTheirFigures) {
    const std::pair<const char*, float> figures[][2] = {
        {{"HBE branch high-pass", BE100Preamp::kBranchHighPassHz}, {"Hz", 40.0f}},
        {{"Fat one-pole high-pass", BE100Preamp::kFatHighPassHz}, {"Hz", 480.0f}},
        {{"Fat bell gain", BE100Preamp::kFatBellDb}, {"dB", -10.0f}},
        {{"Fat bell", BE100Preamp::kFatBellHz}, {"Hz", 10.0f}},
        {{"high shelf gain", BE100Preamp::kHighShelfDb}, {"dB", -3.0f}},
        {{"high shelf", BE100Preamp::kHighShelfHz}, {"Hz", 9000.0f}},
        {{"coupling high-passes", BE100Preamp::kCouplingHz}, {"Hz", 20.0f}},
        {{"stage high-pass", BE100Preamp::kStageHighPassHz}, {"Hz", 57.0f}},
        {{"low shelf gain", BE100Preamp::kLowShelfDb}, {"dB", -6.0f}},
        {{"low shelf", BE100Preamp::kLowShelfHz}, {"Hz", 1000.0f}},
    };
    for (const auto& figure : figures) {
        EXPECT_EQ(figure[0].second, figure[1].second) << figure[0].first << " (" << figure[1].first << ")";
    }
}

// Both stages run at three times the rate, and the power amp ends in a 10 Hz DC lag: once its tubes
// settle on a constant input, the output (input less the lag) falls by exp(-2 pi 10 / fs) a sample.
TEST(BE100PowerAmp, RunsAtThreeTimesTheRateAndEndsInATenHertzDcLag) {
    EXPECT_EQ(BE100Preamp::kOversampling, 3);
    EXPECT_EQ(BE100PowerAmp::kOversampling, 3);
    BE100PowerAmp power(kBlock, kRate);
    const std::vector<float> in(kBlock, 0.05f);
    std::vector<float> out;
    std::vector<float> block(kBlock);
    while (out.size() < static_cast<std::size_t>(0.1f * kRate) + kBlock) {
        power.process(in.data(), in.data() + kBlock, block.data());
        out.insert(out.end(), block.begin(), block.end());
    }
    const std::size_t early = static_cast<std::size_t>(0.05f * kRate);
    const std::size_t late = static_cast<std::size_t>(0.1f * kRate);
    ASSERT_GT(std::fabs(out[late]), 1e-6f);
    const double perSample = std::log(static_cast<double>(out[late]) / out[early]) / static_cast<double>(late - early);
    const double hz = -perSample * kRate / (2.0 * 3.14159265358979323846);
    EXPECT_NEAR(hz, 10.0, 0.05);
}

// Each output tube shifts its bias above 39.809544 with attack 1 - exp(-1/(fs 0.002)) and release
// 1 - exp(-1/(fs 0.035)), fs the amp's own rate (not the threefold one), from an offset of 0. The
// splitter halves never drive the tubes that far, so only the tubes as built show these figures.
TEST(BE100PowerAmp, OutputTubesShiftTheirBiasAtTheirFigures) {
    for (const float rate : {44100.0f, 48000.0f}) {
        const BE100PowerAmp power(kBlock, rate);
        for (int which = 0; which < 2; ++which) {
            const BiasShiftShaper& tube = power.tube(which);
            EXPECT_NEAR(tube.threshold(), 39.809544, 5e-7) << which;
            EXPECT_NEAR(tube.attackCoef(), 1.0 - std::exp(-1.0 / (rate * 0.002)), 1e-7) << rate << " " << which;
            EXPECT_NEAR(tube.releaseCoef(), 1.0 - std::exp(-1.0 / (rate * 0.035)), 1e-7) << rate << " " << which;
            EXPECT_EQ(tube.offset(), 0.0f) << which;
        }
    }
}

// The preamp, block by block from its steps at three times the rate: up; the first stage into the
// branch, the first anti-aliasing filter on the main path, the branch's 40 Hz high-pass and
// 10^-1.09615; the HBE mix; the second stage and filter; the 10 Hz bell into the branch and the
// 480 Hz high-pass on the main path; the Fat mix; the 9 kHz shelf, C45, the first 20 Hz coupling,
// the third stage and filter; the 57 Hz high-pass, the gain, the 1 kHz shelf; the fifth stage into
// the branch and the fourth in place; the Sat mix (1.7783 x the fifth); the fourth filter, the second
// coupling, Voice, and down. Every switch is thrown while it plays and the gain glides.
TEST(BE100Preamp, EachBlockRunsItsStepsInOrder) {
    constexpr int kUp = 3 * kBlock;
    const float fs3 = 3.0f * kRate;
    const auto curve = [](const auto& c) {
        return CurveStage<PiecewiseCubic>(CurveStageSettings(), PiecewiseCubic(c.rows, c.breakpoints, c.scale, c.lo, c.hi),
                                          3, kBlock);
    };
    CurveStage<PiecewiseCubic> stages[5] = {curve(tables::kBE100PreampStage1Curve), curve(tables::kBE100PreampStage2Curve),
                                            curve(tables::kBE100PreampStage3Curve), curve(tables::kBE100PreampStage4Curve),
                                            curve(tables::kBE100PreampStage5Curve)};
    UpDownSampler::UpSampleFilter36 antiAlias[4];
    SVHpf branchHighPass(0.0f, 40.0f, 0.3f, fs3);
    OnePoleLag fatHighPass(480.0f, fs3, 0.0f);
    SVHighShelf highShelf(-3.0f, 9000.0f, 0.5f, fs3);
    SVBell fatBell(-10.0f, 10.0f, 0.1f, fs3);
    BE100C45Switch c45(kUp, fs3);
    OnePoleLag coupling1(20.0f, fs3, 0.0f);
    SVHpf stageHighPass(0.0f, 57.0f, 0.27f, fs3);
    SmoothedValue gain(0.0f, TimeConstantSec{0.02f}, fs3);
    SVLowShelf lowShelf(-6.0f, 1000.0f, 0.5f, fs3);
    OnePoleLag coupling2(20.0f, fs3, 0.0f);
    BE100VoiceSwitch voice(kUp, fs3);
    SmoothedPair hbe(1.0f, 0.0f, 0.02f, fs3), fat(1.0f, 0.0f, 0.02f, fs3), sat(0.0f, 1.0f, 0.02f, fs3);
    hbe.setImmediate(1.0f, 0.0f);
    fat.setImmediate(1.0f, 0.0f);
    sat.setImmediate(0.0f, 1.0f);
    const float hbeGain = static_cast<float>(std::pow(10.0, -1.09615));

    BE100Preamp preamp(kBlock, kRate);
    preamp.setGain(0.7f, false);
    gain.setTarget(0.7f);
    std::vector<float> a(kUp), b(kUp), expected(kBlock), out(kBlock);
    const auto mix = [](SmoothedPair& pair, const float* first, const float* second, float* to, int n) {
        for (int i = 0; i < n; ++i) {
            pair.advance();
            to[i] = pair.getA() * first[i] + pair.getB() * second[i];
        }
    };
    const std::vector<float> in = noise(kBlock * 48, 17u);
    for (int block = 0; block < 48; ++block) {
        const bool on = block % 16 >= 8;
        const int which = block / 16; // each third of the run throws another set of switches
        if (block % 8 == 0) {
            preamp.setHBE(on && which == 0);
            hbe.setTargets(on && which == 0 ? 0.0f : 1.0f, on && which == 0 ? 1.0f : 0.0f);
            preamp.setFat(on && which != 0);
            fat.setTargets(on && which != 0 ? 0.0f : 1.0f, on && which != 0 ? 1.0f : 0.0f);
            preamp.setSat(on && which != 1);
            sat.setTargets(on && which != 1 ? 1.7783f : 0.0f, on && which != 1 ? 0.0f : 1.0f);
            preamp.setC45(on);
            c45.setEnabled(on);
            preamp.setVoice(on && which == 2);
            voice.setEnabled(on && which == 2);
        }
        const float* x = in.data() + block * kBlock;
        float* m = a.data();
        float* br = b.data();
        Upsampler().upsample(x, m, kBlock, 3);
        stages[0].processWithEnds(m, m + kUp, br);
        antiAlias[0].process(m, m + kUp, m);
        branchHighPass.processInPlace(br, kUp);
        for (float& v : b) {
            v *= hbeGain;
        }
        mix(hbe, m, br, m, kUp);
        stages[1].processWithEnds(m, m + kUp, m);
        antiAlias[1].process(m, m + kUp, m);
        fatBell.process(m, m + kUp, br);
        fatHighPass.processHighPass(m, m + kUp, m);
        mix(fat, m, br, m, kUp);
        highShelf.processInPlace(m, kUp);
        c45.process(m);
        coupling1.processHighPass(m, m + kUp, m);
        stages[2].processWithEnds(m, m + kUp, m);
        antiAlias[2].process(m, m + kUp, m);
        stageHighPass.processInPlace(m, kUp);
        for (float& v : a) {
            v *= gain.process();
        }
        lowShelf.processInPlace(m, kUp);
        stages[4].processWithEnds(m, m + kUp, br);
        stages[3].processWithEnds(m, m + kUp, m);
        mix(sat, br, m, m, kUp);
        antiAlias[3].process(m, m + kUp, m);
        coupling2.processHighPass(m, m + kUp, m);
        voice.process(m);
        Downsampler().downsample(m, expected.data(), kBlock, 3);
        preamp.process(x, x + kBlock, out.data());
        ASSERT_EQ(out, expected) << "block " << block;
        if (block > 0) {
            ASSERT_NE(out, std::vector<float>(kBlock, 0.0f)) << "block " << block;
        }
    }
}

// The power amp, sample by sample from its steps: the presence tone, then three sub-steps on that
// sample, each u = up-filter step minus 0.01 x the last tube sum, the sum of the two halves (each
// splitter curve through its tube's bias shift) and a down-filter step; the third one's output less
// the 10 Hz lag. Driven into the curves and with the presence gliding, bit for bit.
TEST(BE100PowerAmp, EachSampleRunsItsThreeSubStepsWithTheFeedback) {
    const auto curve = [](const auto& c) { return PiecewiseCubic(c.rows, c.breakpoints, c.scale, c.lo, c.hi); };
    CurveStage<PiecewiseCubic> half1(CurveStageSettings(), curve(tables::kBE100Drive1Curve), 3, kBlock);
    CurveStage<PiecewiseCubic> half2(CurveStageSettings(), curve(tables::kBE100Drive2Curve), 3, kBlock);
    const CurveStageSettings shift(39.809544f, 0.002f, 0.035f, 0.0f, kRate, 0, 0);
    BiasShiftShaper tube1(curve(tables::kBE100Output1Curve), shift.threshold, shift.attackCoef, shift.releaseCoef);
    BiasShiftShaper tube2(curve(tables::kBE100Output2Curve), shift.threshold, shift.attackCoef, shift.releaseCoef);
    UpDownSampler::UpSampleFilter36 upFilter;
    UpDownSampler::UpSampleFilter36 downFilter;
    OneDli presence(tables::kBE100PresenceTable, kBlock, kRate);
    presence.calc(0.0f, kRate);
    presence.snapGains();
    presence.calc(0.7f, kRate);
    OnePoleLag lag(10.0f, kRate, 0.0f);

    BE100PowerAmp power(kBlock, kRate);
    power.setPresence(0.7f);
    const std::vector<float> in = noise(kBlock * 16, 13u);
    float sum = 0.0f;
    std::vector<float> block(kBlock), expected(kBlock);
    for (std::size_t at = 0; at < in.size(); at += kBlock) {
        for (int i = 0; i < kBlock; ++i) {
            const float x = 6.0f * in[at + static_cast<std::size_t>(i)];
            block[static_cast<std::size_t>(i)] = x;
            const float a = presence.process(x);
            float y = 0.0f;
            for (int k = 0; k < 3; ++k) {
                const float u = upFilter.process(a) - 0.01f * sum;
                sum = tube1.processSample(half1.evaluate(u)) + tube2.processSample(half2.evaluate(u));
                y = downFilter.process(sum);
            }
            lag.processHighPass(&y, &y + 1, &expected[static_cast<std::size_t>(i)]);
        }
        power.process(block.data(), block.data() + kBlock, block.data());
        ASSERT_EQ(block, expected) << "block " << at / kBlock;
    }
}

// The Voice switch reads the low byte of its int alone.
TEST(BE100, VoiceReadsOnlyTheLowByte) {
    const std::vector<float> in = noise(kBlock * 40, 4u);
    const auto run = [&](int voice) {
        BE100 amp(kBlock, kRate, 1.0f);
        initialise(amp);
        amp.setVoice(voice);
        return amptest::playMono(amp, in, kBlock);
    };
    const std::vector<float> off = run(0), on = run(1);
    EXPECT_NE(off, on);
    EXPECT_EQ(run(0x100), off);
    EXPECT_EQ(run(0x201), on);
    EXPECT_EQ(run(0xff), on);
}

TEST(BE100, SilenceSettlesToSilence) {
    BE100 amp(kBlock, kRate, 1.0f);
    initialise(amp);
    amptest::playMono(amp, noise(kBlock * 20, 9u), kBlock);
    const std::vector<float> out = amptest::playMono(amp, std::vector<float>(kBlock * 1400, 0.0f), kBlock);
    EXPECT_LT(amptest::rms(out, out.size() - kBlock, out.size()), 1e-5);
}

// The block is its stages in order, built on their own: the input level, the preamp, the tone
// stack, the master (one step a sample), the -27.41 dB pad into the power amp, the power amp, the
// power supply, then the output trim with the sign turned over.
TEST(BE100, TheBlockRunsItsStagesInOrderAndInvertsTheOutput) {
    const float inputLevel = 0.8f;
    const std::vector<float> in = noise(kBlock * 12, 8u);
    BE100 amp(kBlock, kRate, inputLevel);
    amp.setGain(0.6f, true);
    amp.setMasterVolume(0.7f, true);
    BE100Preamp preamp(kBlock, kRate);
    preamp.setGain(0.6f, true);
    ThreeDli tone(tables::kBE100ToneTable.data(), kBlock, kRate);
    SmoothedValue master(kRate);
    master.setTarget(0.7f, true);
    BE100PowerAmp power(kBlock, kRate);
    BE100PowerSupply supply(kRate);
    const float powerAmpInput = static_cast<float>(std::pow(10.0, -1.3702790));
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
        preamp.process(w.data(), w.data() + kBlock, w.data());
        tone.processBlock(w.data(), w.data() + kBlock, w.data());
        for (int i = 0; i < kBlock; ++i) {
            w[i] *= master.process();
        }
        for (int i = 0; i < kBlock; ++i) {
            w[i] *= powerAmpInput;
        }
        power.process(w.data(), w.data() + kBlock, w.data());
        supply.processBlock(w.data(), w.data() + kBlock, w.data());
        for (int i = 0; i < kBlock; ++i) {
            expected[at + static_cast<std::size_t>(i)] = -(w[i] * 0.026566416f);
        }
    }
    EXPECT_GT(amptest::rms(out, 0, out.size()), 1e-4);
    EXPECT_EQ(out, expected);
}

TEST(BE100, AThirteenSampleBlockEqualsTheSampleBySampleResult) {
    const std::vector<float> in = noise(13 * 40, 6u);
    BE100 blocks(13, kRate, 1.0f), samples(1, kRate, 1.0f);
    initialise(blocks);
    initialise(samples);
    amptest::expectThirteenSampleBlocksMatch(blocks, samples, in, amptest::Mono{}, 1e-4f);
}

TEST(BE100, HostileSettersGiveBoundedOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    BE100 amp(kBlock, kRate, 1.0f);
    initialise(amp);
    const std::vector<float> loud = noise(kBlock, 5u), silence(kBlock, 0.0f);
    std::vector<float> out(kBlock);
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 1.0f}) {
        amp.setGain(bad, true);
        amp.setBass(bad, false);
        amp.setMid(bad, true);
        amp.setTreb(bad, false);
        amp.setPresence(bad, true);
        amp.setMasterVolume(bad, true);
        amp.setSag(bad > 0.0f ? 9 : -9, false);
        for (const bool on : {bad > 0.0f}) {
            amp.setC45(on);
            amp.setFat(on);
            amp.setHBE(on);
            amp.setSat(on);
            amp.setVoice(on);
        }
        amptest::expectBlocksBounded(

            [&](const float* in) -> const std::vector<float>& {
                amp.process(in, in + kBlock, out.data());

                return out;
            },

            loud, silence, bad, 100.0f);
    }
}

// A master volume at the largest floats carries the signal past them on its way into the power amp:
// the output stays finite while held, and once the master is back the amp plays as a fresh one does
// (its power stage does not stay stuck on a constant).
TEST(BE100, AMasterAtTheLargestFloatsLeavesThePowerAmpPlayingAfter) {
    const std::vector<float> in = noise(kBlock * 400, 7u);
    BE100 fresh(kBlock, kRate, 1.0f);
    initialise(fresh);
    const std::vector<float> reference = amptest::playMono(fresh, in, kBlock);
    for (const float master : {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()}) {
        BE100 amp(kBlock, kRate, 1.0f);
        initialise(amp);
        amp.setMasterVolume(master, true);
        const std::vector<float> held =
            amptest::playMono(amp, std::vector<float>(in.begin(), in.begin() + 8 * kBlock), kBlock);
        for (const float y : held) {
            ASSERT_TRUE(std::isfinite(y)) << master;
        }
        amp.setMasterVolume(0.7f, true);
        const std::vector<float> after = amptest::playMono(amp, in, kBlock);
        const std::size_t tail = in.size() - 100 * kBlock;
        EXPECT_GT(amptest::rms(after, tail, in.size()), 0.5 * amptest::rms(reference, tail, in.size())) << master;
    }
}

// Bass, treble and middle are the first, second and third controls of the tone table (a splitter's
// band gains and crossovers on a 5 x 5 x 5 grid; the gains glide whatever the flag): the table is that
// network's response at the grid's own points, met at a level where the amp is linear enough.
TEST(BE100, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<BE100>(
        {{"bass",
          &BE100::setBass,
          {{100.0, -17.34, -15.57, -12.41},
           {500.0, -12.94, -13.52, -14.11},
           {2000.0, -8.45, -8.50, -8.55},
           {5000.0, -7.80, -7.81, -7.81}}},
         {"mid",
          &BE100::setMid,
          {{100.0, -11.39, -15.57, -14.63},
           {500.0, -14.28, -13.52, -13.16},
           {2000.0, -9.84, -8.50, -7.65},
           {5000.0, -9.46, -7.81, -6.53}}},
         {"treble",
          &BE100::setTreb,
          {{100.0, -14.98, -15.57, -15.85},
           {500.0, -18.46, -13.52, -9.18},
           {2000.0, -20.45, -8.50, -3.49},
           {5000.0, -21.06, -7.81, -2.76}}}},
        [](BE100& amp) { initialise(amp); }, amptest::Mono{}, kBlock, kRate, 1e-4);
}

} // namespace

namespace {

TEST(BE100, ResetLeavesNoTraceOfWhatWasPlayed) {
    // A hot passage drives both output tubes past their threshold, so their bias shifts; after reset
    // the amp plays as one that heard only silence and was reset alike (the silence lets the tone and
    // presence glides settle the same way in both).
    std::vector<float> hot = noise(kBlock * 40, 9u);
    for (float& x : hot) {
        x *= 40.0f;
    }
    const std::vector<float> quiet(hot.size(), 0.0f);
    const std::vector<float> in = noise(kBlock * 8, 11u);
    const auto playAfter = [&](const std::vector<float>& before) {
        BE100 amp(kBlock, kRate, 1.0f);
        initialise(amp);
        amp.setGain(1.0f, true);
        amp.setMasterVolume(1.0f, true);
        amptest::playMono(amp, before, kBlock);
        amp.reset();
        return amptest::playMono(amp, in, kBlock);
    };
    EXPECT_EQ(playAfter(hot), playAfter(quiet));
}

} // namespace
