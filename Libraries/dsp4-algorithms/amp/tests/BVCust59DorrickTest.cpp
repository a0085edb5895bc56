#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "DspMeasure.h"

#include "StereoAmpChecks.h"
#include "TestSignals.h"

#include "amp/BVCust59Dorrick/BVCust59Dorrick.h"

namespace {

using stereoamp::kBlock;
using stereoamp::kRate;

// The amp as the stereo checks build it (they pass a level the amp does not take); it keeps its
// block size so that a settling run can feed the same number of samples at any size.
struct CustAmp : BVCust59Dorrick {
    CustAmp(int blockSize, float sampleRate, float /*level*/)
        : BVCust59Dorrick(blockSize, sampleRate), size(blockSize) {}
    // The tone knobs in the form the knob tables take (the amp's setters take a const reference).
    void treble(const float& v, bool immediate) { setTreble(v, immediate); }
    void middle(const float& v, bool immediate) { setMiddle(v, immediate); }
    void bass(const float& v, bool immediate) { setBass(v, immediate); }
    int size;
};

using Setter = void (BVCust59Dorrick::*)(const float&, bool);
const Setter kSetters[] = {&BVCust59Dorrick::setBrightVolume, &BVCust59Dorrick::setNormalVolume,
                           &BVCust59Dorrick::setTreble,       &BVCust59Dorrick::setBass,
                           &BVCust59Dorrick::setMiddle,       &BVCust59Dorrick::setPresence};

void initialise(BVCust59Dorrick& amp) {
    for (Setter setter : kSetters) {
        (amp.*setter)(0.5f, true);
    }
}

// The steady gain of the output voicing at `hz`, measured over the second of two seconds of a sine.
double eqGainDb(double hz) {
    BVCust59DorrickOutputEq eq(kBlock, kRate);
    std::vector<float> y(kBlock);
    const auto inPlace = [&](float* x) {
        eq.process(x, y.data(), kBlock);
        std::copy(y.begin(), y.end(), x);
    };
    return dspmeasure::toDb(dspmeasure::fundamentalGain(inPlace, kBlock, kRate, hz, 0.5, 2.0));
}

TEST(BVCust59DorrickOutputEq, ShelfPeaksAndTrimAtTheirFrequencies) {
    // Every peak is a boost with unit gain at DC and at Nyquist, where only the shelf's -1.5 dB and
    // the -0.2 dB trim are left. At a peak's centre its own gain is reached, less at most the trim
    // and the whole shelf (which, at Q 1, still cuts a little a couple of octaves up); the wide
    // neighbours add less than a few dB.
    struct Case {
        double hz, lowDb, highDb;
    };
    const Case cases[] = {
        {1.0, -1.75, -1.65}, {122.0, 4.3, 7.0},  {164.0, -0.7, 4.5},   {190.0, -0.7, 3.5},
        {630.0, -0.8, 3.0},  {2500.0, 0.7, 6.5}, {16500.0, 9.8, 12.5},
    };
    for (const Case& c : cases) {
        const double g = eqGainDb(c.hz);
        EXPECT_GT(g, c.lowDb) << c.hz << " Hz";
        EXPECT_LT(g, c.highDb) << c.hz << " Hz";
    }
    // Nyquist itself: an alternating sequence comes out at the trim alone.
    BVCust59DorrickOutputEq eq(kBlock, kRate);
    std::vector<float> x(kBlock), y(kBlock);
    for (int b = 0; b < 2000; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            x[static_cast<std::size_t>(i)] = i % 2 == 0 ? 1.0f : -1.0f;
        }
        eq.process(x.data(), y.data(), kBlock);
    }
    EXPECT_NEAR(std::fabs(y[0]), 0.97723722f, 1e-3f);
}

TEST(BVCust59Dorrick, OnlyTheSumOfTheInputsMattersAndBothOutputsAgree) {
    CustAmp both(kBlock, kRate, 1.0f), left(kBlock, kRate, 1.0f), right(kBlock, kRate, 1.0f);
    for (CustAmp* a : {&both, &left, &right}) {
        initialise(*a);
    }
    const std::vector<float> zeros(kBlock, 0.0f);
    std::vector<float> l(kBlock), r(kBlock), bl(kBlock), br(kBlock);
    for (int b = 0; b < 80; ++b) {
        const std::vector<float> x = stereoamp::noiseBlock(b);
        std::vector<float> doubled(x);
        for (float& v : doubled) {
            v *= 2.0f;
        }
        both.process(x.data(), x.data(), bl.data(), br.data());
        left.process(doubled.data(), zeros.data(), l.data(), r.data());
        ASSERT_EQ(l, bl) << "block " << b;
        ASSERT_EQ(r, br) << "block " << b;
        right.process(zeros.data(), doubled.data(), l.data(), r.data());
        ASSERT_EQ(l, bl) << "block " << b;
        ASSERT_EQ(bl, br) << "block " << b;
    }
}

TEST(BVCust59Dorrick, IsThePreampDrivenIntoThePlexiPowerAmpAndTheVoicingWithoutInversion) {
    CustAmp amp(kBlock, kRate, 1.0f);
    BV59DorrickPreamp preamp(kBlock, kRate);
    MarshallPlexiPowerAmp power(kBlock, kRate);
    BVCust59DorrickOutputEq eq(kBlock, kRate);
    initialise(amp);
    for (auto setter : {&BV59DorrickPreamp::setBrightVolume, &BV59DorrickPreamp::setNormalVolume,
                        &BV59DorrickPreamp::setTreble, &BV59DorrickPreamp::setBass, &BV59DorrickPreamp::setMiddle}) {
        (preamp.*setter)(0.5f, false);
    }
    power.setPresence(0.5f, false);
    std::vector<float> outL(kBlock), outR(kBlock), y(kBlock);
    double energy = 0.0;
    for (int b = 0; b < 200; ++b) {
        const std::vector<float> x = stereoamp::noiseBlock(b);
        amp.process(x.data(), x.data(), outL.data(), outR.data());
        preamp.process(x.data(), y.data());
        for (float& v : y) {
            v *= std::pow(10.0f, 0.71f);
        }
        power.process(y.data(), y.data(), kBlock);
        eq.process(y.data(), y.data(), kBlock);
        for (int i = 0; i < kBlock; ++i) {
            const float expected = y[static_cast<std::size_t>(i)] * std::pow(10.0f, 0.25f) * 0.01740558f;
            ASSERT_NEAR(outL[static_cast<std::size_t>(i)], expected, 1e-5f * std::max(1.0f, std::fabs(expected)))
                << "block " << b << " sample " << i;
            energy += static_cast<double>(expected) * expected;
        }
    }
    EXPECT_GT(energy, 1e-3) << "the comparison ran on sound, not on silence";
}

// The same steps bit for bit, the inputs apart and every knob moving from block 4.
TEST(BVCust59Dorrick, TheBlockIsItsStepsBitForBit) {
    BVCust59Dorrick amp(kBlock, kRate);
    BV59DorrickPreamp preamp(kBlock, kRate);
    MarshallPlexiPowerAmp power(kBlock, kRate);
    BVCust59DorrickOutputEq eq(kBlock, kRate);
    std::vector<float> outL(kBlock), outR(kBlock), y(kBlock);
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
        std::vector<float> inL = stereoamp::noiseBlock(b), inR = stereoamp::noiseBlock(b + 800), m(kBlock);
        for (float& v : inR) {
            v *= 0.3f;
        }
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            m[k] = 0.5f * inL[k] + 0.5f * inR[k];
        }
        preamp.process(m.data(), y.data());
        for (float& v : y) {
            v *= BVCust59Dorrick::kDrive;
        }
        power.process(y.data(), y.data(), kBlock);
        eq.process(y.data(), y.data(), kBlock);
        for (float& v : y) {
            v *= BVCust59Dorrick::kOutputGain;
        }
        ASSERT_EQ(outL, y) << "block " << b;
        ASSERT_EQ(outR, y) << "block " << b;
    }
}

TEST(BVCust59Dorrick, SilentUntilTheVolumesRiseAndEveryControlMovesTheSound) {
    CustAmp fresh(kBlock, kRate, 1.0f);
    // Both channel volumes start at 0: only the pots' end leakage, over 100 dB down, passes.
    const float silent = peakOf(stereoamp::runNoise(fresh, 20));
    initialise(fresh);
    stereoamp::runNoise(fresh, 50);
    const float playing = peakOf(stereoamp::runNoise(fresh, 10));
    EXPECT_GT(playing, 0.1f);
    EXPECT_LT(silent, 1e-4f * playing);

    stereoamp::expectEachSetterMovesTheSound<CustAmp, BVCust59Dorrick>(
        initialise,
        {{"bright", &BVCust59Dorrick::setBrightVolume, 1.0f},
         {"normal", &BVCust59Dorrick::setNormalVolume, 0.0f},
         {"treble", &BVCust59Dorrick::setTreble, 1.0f},
         {"bass", &BVCust59Dorrick::setBass, 1.0f},
         {"middle", &BVCust59Dorrick::setMiddle, 0.0f},
         {"presence", &BVCust59Dorrick::setPresence, 1.0f}},
        1e-4, 60);
}

TEST(BVCust59Dorrick, EverySetterGlidesWhateverItsImmediateFlag) {
    for (Setter setter : kSetters) {
        CustAmp jump(kBlock, kRate, 1.0f), glide(kBlock, kRate, 1.0f), still(kBlock, kRate, 1.0f);
        for (CustAmp* a : {&jump, &glide, &still}) {
            initialise(*a);
            stereoamp::runNoise(*a, 400);
        }
        (jump.*setter)(0.95f, true);
        (glide.*setter)(0.95f, false);
        const std::vector<float> j = stereoamp::runNoise(jump, 1), g = stereoamp::runNoise(glide, 1);
        const std::vector<float> s = stereoamp::runNoise(still, 1);
        EXPECT_EQ(j, g) << "the flag is not passed on";
        EXPECT_GT(maxDifference(g, s), 0.0) << "the glide has begun";
        // The first block has moved less than a later one: the change ramps in.
        const std::vector<float> gLate = stereoamp::runNoise(glide, 200), sLate = stereoamp::runNoise(still, 200);
        EXPECT_LT(maxDifference(g, s), maxDifference(gLate, sLate));
    }
}

TEST(BVCust59Dorrick, FamilyProperties) {
    stereoamp::expectSilenceSettles<CustAmp>(initialise);
    // Once the controls have arrived, a block of 13 gives what 13 single samples give (the power
    // amp's presence smoother and bias shift step once per block, hence the tolerance).
    const auto settled = [](CustAmp& a) {
        initialise(a);
        a.setTreble(0.9f, false);
        const std::vector<float> zeros(static_cast<std::size_t>(a.size), 0.0f);
        std::vector<float> outL(zeros), outR(zeros);
        for (int done = 0; done < static_cast<int>(kRate); done += a.size) {
            a.process(zeros.data(), zeros.data(), outL.data(), outR.data());
        }
    };
    stereoamp::expectOddBlockEqualsSampleBySample<CustAmp>(settled, 1e-4f);
    stereoamp::expectHostileSettersBounded<CustAmp>(
        [](CustAmp& a, float v) {
            for (Setter setter : kSetters) {
                (a.*setter)(v, v > 0.5f);
            }
        },
        40.0f);
}

// Treble, middle and bass set the '59 preamp's fourth-order tone network (each knob through its pot's
// travel and taper, the others at 0.5): the table is that network's response from its own coefficients
// at the amp's rate, met through the whole custom head at a level where it is linear enough.
TEST(BVCust59Dorrick, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    const std::vector<amptest::ToneKnob<CustAmp>> knobs = {{"treble",
                                                            &CustAmp::treble,
                                                            {{100.0, -6.35, -6.93, -7.59},
                                                             {500.0, -10.79, -11.98, -13.13},
                                                             {2000.0, -14.89, -11.67, -8.03},
                                                             {5000.0, -15.21, -8.82, -4.29}}},
                                                           {"middle",
                                                            &CustAmp::middle,
                                                            {{100.0, -7.81, -6.93, -6.19},
                                                             {500.0, -14.38, -11.98, -9.83},
                                                             {2000.0, -17.02, -11.67, -9.03},
                                                             {5000.0, -12.10, -8.82, -6.98}}},
                                                           {"bass",
                                                            &CustAmp::bass,
                                                            {{100.0, -18.07, -6.93, -3.67},
                                                             {500.0, -15.87, -11.98, -12.71},
                                                             {2000.0, -11.20, -11.67, -11.79},
                                                             {5000.0, -8.69, -8.82, -8.83}}}};
    using StackSetter = float (BV59DorrickTonestack::*)(float, bool);
    const StackSetter stackSetters[] = {&BV59DorrickTonestack::setTreble, &BV59DorrickTonestack::setMiddle,
                                        &BV59DorrickTonestack::setBass};
    for (std::size_t control = 0; control < knobs.size(); ++control) {
        const auto networkDb = [&](float knob, double hz) {
            BV59DorrickTonestack stack(kBlock, kRate);
            std::array<double, 3> p{};
            for (std::size_t c = 0; c < p.size(); ++c) {
                p[c] = (stack.*stackSetters[c])(c == control ? knob : 0.5f, true);
            }
            CircuitSection<4> network(kRate);
            network.setAnalog(BV59DorrickTonestack::analogue(p[0], p[1], p[2]));
            std::array<double, 10> k{};
            std::copy(network.numerator().begin(), network.numerator().end(), k.begin());
            std::copy(network.denominator().begin(), network.denominator().end(), k.begin() + 5);
            return amptest::digitalGainDb(k, hz, kRate);
        };
        amptest::expectStageResponseTable(knobs[control].name, knobs[control].rows, networkDb, 0.01);
    }
    amptest::expectToneKnobTables<CustAmp>(
        knobs, [](CustAmp& amp) { initialise(amp); }, amptest::Stereo{}, kBlock, kRate, 1e-3);
}

} // namespace
