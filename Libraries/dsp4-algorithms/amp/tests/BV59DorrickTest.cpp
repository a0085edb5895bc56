#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"

#include "amp/BV59Dorrick/BV59Dorrick.h"
#include "amp/common/BV59DorrickStages.h"
#include "tables/fitted/BV59DorrickCurves.h"

namespace {

using stereoamp::kBlock;
using stereoamp::kRate;

// The amp's two-argument form, for the shared checks (their level argument is not used).
struct BV59DorrickAmp : BV59Dorrick {
    BV59DorrickAmp(int blockSize, float sampleRate, float /*level*/) : BV59Dorrick(blockSize, sampleRate) {}
    // The tone knobs in the form the knob tables take (the amp's setters take a const reference).
    void treble(const float& v, bool immediate) { setTreble(v, immediate); }
    void middle(const float& v, bool immediate) { setMiddle(v, immediate); }
    void bass(const float& v, bool immediate) { setBass(v, immediate); }
};

void initialise(BV59Dorrick& amp) {
    for (auto setter : {&BV59Dorrick::setBrightVolume, &BV59Dorrick::setNormalVolume, &BV59Dorrick::setTreble,
                        &BV59Dorrick::setBass, &BV59Dorrick::setMiddle, &BV59Dorrick::setPresence}) {
        (amp.*setter)(0.5f, true);
    }
}

// The block is its steps: the inputs' mean; the preamp; the preamp trim; the power amp; the sag per
// sample; the output equaliser; x0.01740558 to both outputs. Rebuilt from stages built and set as the
// amp builds and sets them, bit for bit, the inputs apart and every knob gliding.
TEST(BV59Dorrick, TheBlockIsItsStepsBitForBit) {
    BV59Dorrick amp(kBlock, kRate);
    BV59DorrickPreamp preamp(kBlock, kRate);
    BV59DorrickPowerAmp power(kBlock, kRate);
    BV59DorrickOutputEq eq(kBlock, kRate);
    PowerSupply2 supply(0.03f, 0.04f, 11.8f, 2.3f, kRate, 1.0f);
    std::vector<float> outL(kBlock), outR(kBlock), m(kBlock), w(kBlock);
    for (int b = 0; b < 80; ++b) {
        if (b == 4) {
            amp.setBass(0.2f, true);
            amp.setMiddle(0.8f, true);
            amp.setTreble(0.3f, true);
            amp.setBrightVolume(0.9f, true);
            amp.setNormalVolume(0.6f, true);
            amp.setPresence(0.7f, true);
            preamp.setBass(0.2f, false);
            preamp.setMiddle(0.8f, false);
            preamp.setTreble(0.3f, false);
            preamp.setBrightVolume(0.9f, false);
            preamp.setNormalVolume(0.6f, false);
            power.setPresence(0.7f, false);
        }
        std::vector<float> inL = stereoamp::noiseBlock(b), inR = stereoamp::noiseBlock(b + 600);
        for (float& v : inR) {
            v *= 0.3f;
        }
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            m[k] = 0.5f * inL[k] + 0.5f * inR[k];
        }
        preamp.process(m.data(), w.data());
        for (float& v : w) {
            v *= 0.25703958f;
        }
        power.process(w.data(), w.data());
        for (float& v : w) {
            v = supply.process(v);
        }
        eq.process(w.data(), w.data());
        for (float& v : w) {
            v *= 0.01740558f;
        }
        ASSERT_EQ(outL, w) << "block " << b;
        ASSERT_EQ(outR, w) << "block " << b;
    }
}

// The preamp trim's exponent is held at -126 from below: -infinity dB plays as any trim far below it
// (the floor 2^-126). A NaN and a trim whose gain is no finite number (+infinity, 1000 dB) are
// refused: the amp plays on at its last trim, here the built 10^-0.59.
TEST(BV59Dorrick, APreampTrimIsHeldAtItsFloorAndOneWithNoFiniteGainRefused) {
    const auto play = [](const std::vector<float>& trims) {
        BV59Dorrick amp(kBlock, kRate);
        initialise(amp);
        for (const float dB : trims) {
            amp.setPreampTrim(dB);
        }
        std::vector<float> out, outL(kBlock), outR(kBlock);
        for (int b = 0; b < 20; ++b) {
            std::vector<float> in = stereoamp::noiseBlock(b);
            amp.process(in.data(), in.data(), outL.data(), outR.data());
            out.insert(out.end(), outL.begin(), outL.end());
        }
        return out;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<float> trims, twin;
    };
    const Case cases[] = {
        {"-infinity dB is the floor", {-inf}, {-3000.0f}},
        {"-infinity dB after another trim is the floor", {6.0f, -inf}, {-3000.0f}},
        {"NaN keeps the last trim", {nan}, {}},
        {"+infinity keeps the last trim", {-6.0f, inf}, {-6.0f}},
        {"1000 dB (an infinite gain) keeps the last trim", {1000.0f}, {}},
    };
    const std::vector<float> built = play({});
    for (const Case& c : cases) {
        const std::vector<float> out = play(c.trims);
        EXPECT_EQ(out, play(c.twin)) << c.what;
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return std::isfinite(v); })) << c.what;
    }
    EXPECT_NE(play({-3000.0f}), built) << "the floor is a trim of its own";
}

TEST(BV59DorrickNetworks, KnobRangeAndTapers) {
    const KnobRange range(0.13636364f, 0.8636364f);
    struct Case {
        float knob, mapped;
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.13636364f, 0.0f}, Case{0.5f, 0.5f}, Case{0.8636364f, 1.0f},
                         Case{1.0f, 1.0f}, Case{-3.0f, 0.0f}}) {
        EXPECT_NEAR(range.map(c.knob), c.mapped, 1e-5f) << c.knob;
    }
    EXPECT_NEAR(range.scale, 1.375f, 1e-5f);
    // The tone stack's knobs reach their tapers without a range: within the range's dead ends
    // they still move.
    BV59DorrickTonestack tone(kBlock, kRate);
    struct ToneCase {
        float (BV59DorrickTonestack::*setter)(float, bool);
        float knob, value;
    };
    for (const ToneCase c : {ToneCase{&BV59DorrickTonestack::setBass, 1.0f, 1.0f},
                             ToneCase{&BV59DorrickTonestack::setTreble, 0.5f, 0.313042f},
                             ToneCase{&BV59DorrickTonestack::setTreble, 0.1f, 0.067819f},
                             ToneCase{&BV59DorrickTonestack::setBass, 0.9f, 0.9819277f},
                             ToneCase{&BV59DorrickTonestack::setMiddle, 0.95f, 0.81618f}}) {
        EXPECT_NEAR((tone.*c.setter)(c.knob, false), c.value, 2e-6f) << c.knob;
    }
}

TEST(BV59DorrickNetworks, NeitherNetworkPassesDc) {
    // The volume network's numerators and the tone stack's have no constant term.
    for (double a : {0.0, 0.3, 1.0}) {
        for (double b : {0.0, 0.6, 1.0}) {
            const std::array<double, 11> c = BV59DorrickVolumeNetwork::analogCoefficients(a, b);
            EXPECT_GT(c[6], 0.0);
        }
    }
    CircuitSection<4> tone(kRate);
    for (double t : {0.0, 0.5, 1.0}) {
        for (double m : {0.0, 0.5, 1.0}) {
            for (double l : {0.0, 0.5, 1.0}) {
                tone.setAnalog(BV59DorrickTonestack::analogue(t, m, l));
                const CircuitSection<4>::Polynomial& b = tone.numerator();
                const CircuitSection<4>::Polynomial& a = tone.denominator();
                EXPECT_NEAR(b[0] + b[1] + b[2] + b[3] + b[4], 0.0, 1e-9 * std::fabs(a[0])) << t << m << l;
                EXPECT_GT(std::fabs(a[0] + a[1] + a[2] + a[3] + a[4]), 0.0) << t << m << l;
            }
        }
    }
    BV59DorrickVolumeNetwork volume(kBlock, kRate);
    volume.setBrightVolume(0.7f, true);
    volume.setNormalVolume(0.7f, true);
    const std::vector<float> dc(kBlock, 1.0f);
    std::vector<float> out(kBlock);
    for (int b = 0; b < 400; ++b) {
        volume.process(dc.data(), dc.data(), out.data());
    }
    EXPECT_LT(peakOf(out), 1e-3f);
}

// The normal triode's and the driver's double splines span their curves' ranges as doubles, not as
// the floats their fitted tables carry (up to half a float step off); each table was fitted for its
// range to a float's precision.
TEST(BV59DorrickStages, TheDoubleCurvesSpanTheirRangesInDouble) {
    const BV59DorrickNormalStage normal(kBlock, kRate);
    const BV59DorrickDriverStage driver(kBlock, kRate);
    const struct {
        const char* name;
        double lower, upper, lo, hi;
        float tableLo, tableHi;
    } cases[] = {
        {"normal", normal.getCurve().lower(), normal.getCurve().upper(), -3.691434523307441, 4.455643269547892,
         tables::kBV59DorrickNormalTriodeCurve.lo, tables::kBV59DorrickNormalTriodeCurve.hi},
        {"driver 1", driver.getCurve1().lower(), driver.getCurve1().upper(), -7.9995559432948244, 8.000444056705176,
         tables::kBV59DorrickDriverCurve1.lo, tables::kBV59DorrickDriverCurve1.hi},
        {"driver 2", driver.getCurve2().lower(), driver.getCurve2().upper(), -8.0001332305, 0.98667345536,
         tables::kBV59DorrickDriverCurve2.lo, tables::kBV59DorrickDriverCurve2.hi},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.lower, c.lo) << c.name;
        EXPECT_EQ(c.upper, c.hi) << c.name;
        EXPECT_EQ(static_cast<float>(c.lo), c.tableLo) << c.name;
        EXPECT_EQ(static_cast<float>(c.hi), c.tableHi) << c.name;
    }
}

TEST(BV59DorrickStages, BothChannelsInOnePassMatchEachChannelAlone) {
    // The four-lane pass of both triodes against each stage's own process, over several blocks of
    // a loud sweep (the curves well into their bends) and a block size that leaves a short chunk.
    for (int blockSize : {kBlock, 77}) {
        BV59DorrickBrightStage bright(blockSize, kRate);
        BV59DorrickNormalStage normal(blockSize, kRate);
        BV59DorrickBrightStage brightAlone(blockSize, kRate);
        BV59DorrickNormalStage normalAlone(blockSize, kRate);
        const std::size_t n = static_cast<std::size_t>(blockSize);
        std::vector<float> in(n), b(n), m(n), bAlone(n), mAlone(n);
        for (int block = 0; block < 6; ++block) {
            for (std::size_t i = 0; i < n; ++i) {
                const double t = static_cast<double>(i + n * static_cast<std::size_t>(block));
                in[i] = static_cast<float>(8.0 * std::sin(0.002 * t * t / static_cast<double>(n)));
            }
            processBV59DorrickChannels(bright, normal, in.data(), b.data(), m.data());
            brightAlone.process(in.data(), bAlone.data());
            normalAlone.process(in.data(), mAlone.data());
            ASSERT_EQ(0, std::memcmp(b.data(), bAlone.data(), sizeof(float) * n)) << blockSize << " " << block;
            ASSERT_EQ(0, std::memcmp(m.data(), mAlone.data(), sizeof(float) * n)) << blockSize << " " << block;
        }
    }
}

TEST(BV59Dorrick, SilentUntilTheVolumesRiseAndPresenceTapers) {
    BV59DorrickAmp amp(kBlock, kRate, 1.0f);
    EXPECT_LT(peakOf(stereoamp::runNoise(amp, 20)), 1e-6f) << "both channel volumes start at 0";
    initialise(amp);
    stereoamp::runNoise(amp, 50);
    EXPECT_GT(peakOf(stereoamp::runNoise(amp, 10)), 1e-3f);
    struct Case {
        float presence, makeup;
    };
    for (const Case c : {Case{0.0f, 1.0f}, Case{0.6f, 1.09f}, Case{1.0f, 1.01f}}) {
        BV59DorrickPowerAmp power(kBlock, kRate);
        power.setPresence(c.presence, true);
        std::vector<float> x(kBlock, 0.0f);
        power.process(x.data(), x.data());
        EXPECT_NEAR(power.makeup(), c.makeup, 1e-5f) << c.presence;
        EXPECT_EQ(peakOf(x), 0.0f) << "the halves cancel exactly at rest";
    }
}

// The presence smoother takes a position past 0..1 as it comes: set at once, 3 plays as 1; gliding
// from 0, it passes the tapers' end sooner than a glide toward 1.
TEST(BV59Dorrick, PresencePastOneGlidesAsItComes) {
    const auto makeupAfterOneBlock = [](float presence, bool immediate) {
        BV59DorrickPowerAmp power(kBlock, kRate);
        power.setPresence(presence, immediate);
        std::vector<float> x(kBlock, 0.0f);
        power.process(x.data(), x.data());
        return power.makeup();
    };
    EXPECT_EQ(makeupAfterOneBlock(3.0f, true), makeupAfterOneBlock(1.0f, true));
    EXPECT_NEAR(makeupAfterOneBlock(3.0f, false), 1.01f, 1e-6f) << "past the end within the block";
    EXPECT_NE(makeupAfterOneBlock(1.0f, false), 1.01f) << "still on the way to the end";
}

TEST(BV59Dorrick, TheControlsMoveTheSound) {
    stereoamp::expectEachSetterMovesTheSound<BV59DorrickAmp, BV59Dorrick>(
        initialise,
        {{"bright", &BV59Dorrick::setBrightVolume, 1.0f},
         {"normal", &BV59Dorrick::setNormalVolume, 0.0f},
         {"treble", &BV59Dorrick::setTreble, 1.0f},
         {"bass", &BV59Dorrick::setBass, 1.0f},
         {"middle", &BV59Dorrick::setMiddle, 0.0f},
         {"presence", &BV59Dorrick::setPresence, 1.0f}},
        1e-4, 60);
}

TEST(BV59Dorrick, FamilyProperties) {
    stereoamp::expectSilenceSettles<BV59DorrickAmp>(initialise);
    // The inputs' mean: the left input alone plays as half of it on both inputs, and as the amp's own
    // mono chain plays that half.
    stereoamp::expectOneInputPlaysAsHalfOnBoth<BV59DorrickAmp>(
        initialise, [](BV59DorrickAmp& a, float* block) { a.processMono(block, block); });
    stereoamp::expectOddBlockEqualsSampleBySample<BV59DorrickAmp>(
        [](BV59DorrickAmp& a) {
            initialise(a);
            a.setTreble(0.9f, false);
        },
        1e-4f);
    // Every setter glides, immediate or not: both give the same blocks, and the change has begun.
    for (auto setter : {&BV59Dorrick::setBrightVolume, &BV59Dorrick::setNormalVolume, &BV59Dorrick::setTreble,
                        &BV59Dorrick::setBass, &BV59Dorrick::setMiddle, &BV59Dorrick::setPresence}) {
        BV59DorrickAmp jump(kBlock, kRate, 1.0f), glide(kBlock, kRate, 1.0f), still(kBlock, kRate, 1.0f);
        for (BV59DorrickAmp* a : {&jump, &glide, &still}) {
            initialise(*a);
        }
        (jump.*setter)(0.9f, true);
        (glide.*setter)(0.9f, false);
        const std::vector<float> g = stereoamp::runNoise(glide, 5);
        EXPECT_EQ(stereoamp::runNoise(jump, 5), g);
        EXPECT_NE(g, stereoamp::runNoise(still, 5));
    }
    stereoamp::expectHostileSettersBounded<BV59DorrickAmp>(
        [](BV59DorrickAmp& a, float v) {
            for (auto setter : {&BV59Dorrick::setBrightVolume, &BV59Dorrick::setNormalVolume, &BV59Dorrick::setTreble,
                                &BV59Dorrick::setBass, &BV59Dorrick::setMiddle, &BV59Dorrick::setPresence}) {
                (a.*setter)(v, v > 0.5f);
            }
        },
        40.0f);
}

// Treble, middle and bass set the fourth-order tone network after the driver (its coefficients from
// the circuit's nodal analysis, each knob through its pot's travel and taper): the table is that
// network's response, met through the whole amp at a level where it is linear enough.
TEST(BV59Dorrick, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<BV59DorrickAmp>(
        {{"treble",
          &BV59DorrickAmp::treble,
          {{100.0, -6.35, -6.93, -7.59},
           {500.0, -10.79, -11.98, -13.13},
           {2000.0, -14.89, -11.67, -8.03},
           {5000.0, -15.21, -8.82, -4.29}}},
         {"middle",
          &BV59DorrickAmp::middle,
          {{100.0, -7.81, -6.93, -6.19},
           {500.0, -14.38, -11.98, -9.83},
           {2000.0, -17.02, -11.67, -9.03},
           {5000.0, -12.10, -8.82, -6.98}}},
         {"bass",
          &BV59DorrickAmp::bass,
          {{100.0, -18.07, -6.93, -3.67},
           {500.0, -15.87, -11.98, -12.71},
           {2000.0, -11.20, -11.67, -11.79},
           {5000.0, -8.69, -8.82, -8.83}}}},
        [](BV59DorrickAmp& amp) { initialise(amp); }, amptest::Stereo{}, kBlock, kRate, 1e-3);
}

} // namespace
