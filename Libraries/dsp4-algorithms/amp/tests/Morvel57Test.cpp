/*
 * Holds the Morvel57 amp to references worked out in the test: a second run with other settings, a
 * copy of its stages run by hand, or a table of levels in dB. Many of the tests start from the
 * knob settings in initialise, and afterSettings turns a sequence of setter calls into an output
 * vector, so two sequences can be compared for exact equality. The stage copy derives from the amp
 * to read its input scale and output gain, and must be given the same settings as the amp it is
 * compared with.
 */
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"

#include "amp/Morvel57/Morvel57.h"
#include "tables/Morvel57Tables.h"

namespace {

using namespace stereoamp;

// The units' initial calls: every knob at once.
void initialise(Morvel57& a) {
    a.setGain(0.8f, true);
    a.setBass(0.5f, true);
    a.setMid(0.5f, true);
    a.setTreb(0.5f, true);
    a.setPresence(0.5f, true);
}

// The given settings run after initialise, so they override it, and an empty function yields the
// baseline. The inner call is qualified because the plain name here finds this function, which is
// no template and hides the shared one.
std::vector<float> afterSettings(const std::function<void(Morvel57&)>& settings) {
    return stereoamp::afterSettings<Morvel57>([&](Morvel57& a) {
        initialise(a);
        settings(a);
    });
}

// The amp divides the level it is built with by 4.2426: the units' level 1 scales the mono input by
// 1 / 4.2426.
TEST(Morvel57, TheInputLevelIsDividedBy4point2426) {
    expectInputScaledByTheBuiltLevel<Morvel57>(initialise, 4.2426f, 1.0f);
}

// The amp with its own copy of its mono chain, built and set like it (the output filter's 100 .. 2000 Hz
// band on the Mid knob, the outer bands at 0.5): what process runs on the inputs' mean.
struct Morvel57WithStages : Morvel57 {
    // The level goes to the base amp alone, so playStages has to ask the base for the scale. The
    // two buffers hold blockSize samples while playStages walks kBlock of them, so blockSize must
    // not be below kBlock.
    Morvel57WithStages(int blockSize, float sampleRate, float level)
        : Morvel57(blockSize, sampleRate, level), preamp(blockSize, sampleRate), dcBlocker(10.0f, sampleRate, 0.0f),
          tone(tables::kMorvel57TonestackTable.data(), blockSize, sampleRate),
          presence(tables::kMorvel57PresenceEq, blockSize, sampleRate), supply(sampleRate),
          powerAmp(blockSize, sampleRate), shelf(4.44f, 1650.0f, 2.03f, sampleRate),
          lowCut(-0.01f, 10.0f, 0.85f, sampleRate), presenceCut(-0.01f, 2150.0f, 0.19f, sampleRate),
          lowPeak(1.41f, 82.5f, 1.24f, sampleRate),
          outputFilter(
              ThreeBandTone::Parameters{100.0f, 2000.0f, 0.5f, 0.5f, 0.5f, 0.01f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f},
              blockSize, sampleRate),
          powerOut(static_cast<std::size_t>(blockSize)), gains(static_cast<std::size_t>(blockSize)) {}
    // As initialise sets the amp, in its order.
    void setStages() {
        // The tone setters take no immediate flag, so a snapGains follows them where initialise
        // passes true; without it the copy could still be gliding while the amp has already
        // arrived.
        preamp.setGain(0.8f, true);
        tone.setControl1(0.5f);
        tone.snapGains();
        tone.setControl2(0.5f);
        // The Mid knob drives two stages, so its 0.5 goes to the output filter as well as to the
        // tone stack.
        outputFilter.setControl2(0.5f, true);
        tone.snapGains();
        outputFilter.snapGains();
        tone.setControl3(0.5f);
        tone.snapGains();
        // The rate given here is kRate and not the constructor's, so the copy matches only an amp
        // built at kRate.
        presence.calc(0.5f, kRate);
        presence.snapGains();
    }
    // Works in place on kBlock mono samples. The chain is not linear, so a filter moved to the
    // other side of the preamp or the power amp would change the sound and not just the rounding.
    void playStages(float* block) {
        float* const end = block + kBlock;
        for (float* x = block; x != end; ++x) {
            *x *= getInputScale();
        }
        preamp.process(block);
        dcBlocker.processHighPass(block, end, block);
        for (float* x = block; x != end; ++x) {
            *x = presence.process(tone.processSmoothed(*x));
        }
        float* const p = powerOut.data();
        powerAmp.process(block, p);
        // Two passes over one signal: the gains are first worked out from the whole power amp
        // block, then applied to that same block. The buffer p must therefore stay untouched
        // between the two calls; the result goes back to block.
        supply.processBlock(p, p + kBlock, gains.data());
        supply.applyBlock(gains.data(), p, p + kBlock, block);
        shelf.process(block, end, block);
        lowCut.process(block, end, block);
        presenceCut.process(block, end, block);
        lowPeak.process(block, end, block);
        outputFilter.processBlock(block, end, block);
        for (float* x = block; x != end; ++x) {
            *x *= kOutputGain;
        }
    }
    Morvel57Preamp preamp;
    OnePoleLag dcBlocker;
    ThreeDli tone;
    OneDli presence;
    Morvel57PowerSupply supply;
    Morvel57PowerAmp powerAmp;
    BqHighShelf shelf;
    BqHpf lowCut;
    BqPeak presenceCut;
    BqPeak lowPeak;
    ThreeBandTone outputFilter;
    // Scratch of one block each, allocated once here so that playing a block allocates nothing of
    // its own.
    std::vector<float> powerOut, gains;
};

// The amp plays the mean of its inputs fed apart, one result on both outputs: what its own chain
// makes of half the input.
TEST(Morvel57, PlaysTheMeanOfItsTwoInputs) {
    // Both halves need setting: initialise reaches the inherited amp and setStages the copied
    // stages. An input of 0.6 on one side and silence on the other has the mean 0.3, hence half
    // the input in the reference.
    expectOneInputPlaysAsHalfOnBoth<Morvel57WithStages>(
        [](Morvel57WithStages& a) {
            initialise(a);
            a.setStages();
        },
        [](Morvel57WithStages& a, float* block) { a.playStages(block); });
}

TEST(Morvel57, BiasKnobMovesTheOutputTubesRest) {
    struct Case {
        float knob, bias;
    };
    // The 0.25 case pins the shape between the marks: a straight line from 0 to 0.179455 gives
    // 0.0897275 half way. A new amp for each case keeps an earlier bias from leaking into the
    // next.
    for (const Case& c : {Case{0.0f, 0.0f}, Case{0.5f, 0.179455f}, Case{1.0f, 0.5f}, Case{0.25f, 0.0897275f}}) {
        Morvel57 amp(kBlock, kRate, 1.0f);
        amp.setBias(c.knob, false);
        EXPECT_NEAR(amp.powerAmp().outputBias(), c.bias, 1e-6f) << "knob " << c.knob;
    }
    Morvel57 amp(kBlock, kRate, 1.0f);
    EXPECT_NEAR(amp.powerAmp().outputBias(), 0.179455f, 1e-6f) << "built at knob 0.5";
    amp.setBias(std::nanf(""), false);
    // A NaN that got through would fail here too, since no comparison with NaN is true.
    EXPECT_NEAR(amp.powerAmp().outputBias(), 0.179455f, 1e-6f) << "NaN leaves the bias";
}

TEST(Morvel57, SettingsSelectTheirRows) {
    const auto none = afterSettings([](Morvel57&) {});
    EXPECT_EQ(afterSettings([](Morvel57& a) { a.setSag(1, false); }), none) << "sag 1 is the built setting";
    struct SagCase {
        int setting, sameAs;
    };
    // Sag has the settings 0 to 2, and others are held to the nearer end: -1 plays as 0, 3 and
    // 1000 play as 2.
    for (const SagCase& c : {SagCase{-1, 0}, SagCase{3, 2}, SagCase{1000, 2}}) {
        EXPECT_EQ(afterSettings([&](Morvel57& a) { a.setSag(c.setting, false); }),
                  afterSettings([&](Morvel57& a) { a.setSag(c.sameAs, false); }))
            << "sag " << c.setting;
    }
    // The equalities alone would also pass for a setter that did nothing; these differences show
    // that sag and bias reach the sound.
    EXPECT_NE(afterSettings([](Morvel57& a) { a.setSag(0, false); }), none);
    EXPECT_NE(afterSettings([](Morvel57& a) { a.setBias(0.0f, false); }), none);
    EXPECT_EQ(afterSettings([](Morvel57& a) { a.setGain(3.0f, true); }),
              afterSettings([](Morvel57& a) { a.setGain(1.0f, true); }));
    EXPECT_EQ(afterSettings([](Morvel57& a) { a.setPresence(-3.0f, true); }),
              afterSettings([](Morvel57& a) { a.setPresence(0.0f, true); }));
    EXPECT_NE(afterSettings([](Morvel57& a) { a.setPresence(1.0f, true); }), none);
}

TEST(Morvel57, MidKnobSetsTheOutputFiltersMiddleBand) {
    // Mid 1 doubles the middle band against mid ~0.5; mid 0 leaves 0.01 of it. Through the whole amp
    // a 700 Hz tone (inside 100..2000 Hz) follows the knob.
    auto toneLevel = [](float mid) {
        Morvel57 amp(kBlock, kRate, 1.0f);
        initialise(amp);
        amp.setMid(mid, true);
        std::vector<float> outL(kBlock), outR(kBlock), in(kBlock);
        float peak = 0.0f;
        for (int b = 0; b < 400; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                // The phase runs on from block to block through b * kBlock + i. Starting again at
                // i would put a jump at each block edge and add other frequencies to the tone.
                in[static_cast<std::size_t>(i)] =
                    0.05f * std::sin(2.0f * 3.14159265f * 700.0f * static_cast<float>(b * kBlock + i) / kRate);
            }
            amp.process(in.data(), in.data(), outL.data(), outR.data());
            // The first 300 blocks only let glides and filters settle; the peak is taken from the
            // last 100.
            if (b >= 300) {
                peak = std::max(peak, peakOf(outL));
            }
        }
        return peak;
    };
    // A loose bound: 1.5 times is 3.5 dB, while the response table further down moves by about 28
    // dB at 500 Hz and 9 dB at 2000 Hz over the same knob travel.
    EXPECT_GT(toneLevel(1.0f), 1.5f * toneLevel(0.0f));
}

TEST(Morvel57, SilenceSettlesToSilence) {
    expectSilenceSettles<Morvel57>([](Morvel57& a) { initialise(a); });
}

TEST(Morvel57, ImmediateJumpsAndOtherwiseGlides) {
    using Setter = std::function<void(Morvel57&, bool)>;
    // Each target has to differ from the value its knob starts at, or a jump and a glide would
    // sound the same.
    const std::vector<std::pair<std::string, Setter>> setters = {
        {"gain", [](Morvel57& a, bool now) { a.setGain(0.1f, now); }},
        {"bass", [](Morvel57& a, bool now) { a.setBass(1.0f, now); }},
        {"mid", [](Morvel57& a, bool now) { a.setMid(1.0f, now); }},
        {"treb", [](Morvel57& a, bool now) { a.setTreb(0.0f, now); }},
        {"presence", [](Morvel57& a, bool now) { a.setPresence(1.0f, now); }},
    };
    for (const auto& [name, set] : setters) {
        expectImmediateJumpsAndGlideArrives<Morvel57>(name, set);
    }
}

TEST(Morvel57, OddBlockEqualsSampleBySample) {
    expectOddBlockEqualsSampleBySample<Morvel57>([](Morvel57& a) { initialise(a); });
}

TEST(Morvel57, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    expectHostileSettersBounded<Morvel57>([](Morvel57& amp, float bad) {
        amp.setGain(bad, bad > 0.5f);
        amp.setBass(bad, true);
        amp.setMid(bad, false);
        amp.setTreb(bad, true);
        amp.setPresence(bad, false);
        amp.setBias(bad, false);
        // The setting is an integer, and converting a NaN or a huge float to int is undefined, so
        // only the sign of bad picks one of two extremes. NaN compares false and gives -1000.
        amp.setSag(bad > 0.0f ? 1000 : -1000, false);
        amp.setBrightSw(bad > 0.5f, false); // not this amp's: logged, no effect
    });
}

// Bass, middle and treble are the three controls of the tone table; middle also sets the middle band
// of the output splitter (100 Hz .. 2 kHz, 0.01 .. 1): the table is the response of both, met at a
// level where the amp is linear enough.
TEST(Morvel57, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    // Each row is a frequency in Hz and three levels in dB as the knob goes up. The empty
    // preparation leaves the other knobs as built, and the mid table's centre column lies about 6
    // dB below the other two (at 500 Hz -37.74 against -31.80), so it cannot be copied from them.
    amptest::expectToneKnobTables<Morvel57>(
        {{"bass",
          &Morvel57::setBass,
          {{100.0, -37.65, -24.10, -9.13},
           {500.0, -29.34, -31.80, -21.38},
           {2000.0, -26.07, -29.00, -33.55},
           {5000.0, -25.47, -26.46, -27.31}}},
         {"mid",
          &Morvel57::setMid,
          {{100.0, -34.12, -30.07, -25.50},
           {500.0, -60.30, -37.74, -32.04},
           {2000.0, -39.85, -34.97, -30.73},
           {5000.0, -34.82, -32.46, -29.94}}},
         {"treble",
          &Morvel57::setTreb,
          {{100.0, -20.88, -24.10, -27.33},
           {500.0, -25.96, -31.80, -18.44},
           {2000.0, -33.20, -29.00, -7.32},
           {5000.0, -38.95, -26.46, -3.95}}}},
        [](Morvel57&) {}, amptest::Stereo{}, kBlock, kRate, 0.001);
}

} // namespace
