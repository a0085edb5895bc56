#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"

#include "amp/BVWrennet57/BVWrennet57.h"
#include "tables/fitted/BVWrennet57Curves.h"

namespace {

using namespace stereoamp;

// The amp as the checks build amps: (block size, rate, level); it takes no level.
struct Wrennet : BVWrennet57 {
    Wrennet(int blockSize, float sampleRate, float) : BVWrennet57(blockSize, sampleRate) {}
};

template <int N> double splineAt(const tables::FittedSpline<N>& c, double x) {
    CubicSpline<N, float> spline(c.rows, c.scale, c.lo, c.hi);
    return spline.calc(static_cast<float>(x));
}

TEST(BVWrennet57, CurvesMeetTheirEndsZeroSlopeAndEndRows) {
    struct Case {
        const char* name;
        double lo, hi, atLo, atHi, at0, slope0;
        double belowSlope, belowOffset, aboveSlope, aboveOffset;
        std::function<double(double)> curve;
    };
    const Case cases[] = {
        {"triode 1", -8.9596, 9.167, 102.7285, -102.5645, 0.0, -29.0, -0.612799, 97.2381, -1.45557, -89.2213,
         [](double x) { return splineAt(tables::kBVWrennet57Triode1Curve, x); }},
        // Its slope at 0 is its table row 125's: -11.3651.
        {"triode 2", -12.731591842591577, 12.576450506139436, 53.5407, -57.9673, -0.000256906, -11.3651, -0.554067,
         46.4866, -0.258253, -54.7193, [](double x) { return splineAt(tables::kBVWrennet57Triode2Curve, x); }},
        {"power tube", -48.28, 37.17, 5.790, -6.405, 0.0, -0.55, 0.00252649, 5.91162, -0.0194877, -5.6805,
         [](double x) { return splineAt(tables::kBVWrennet57PowerTubeCurve, x); }},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.curve(c.lo), c.atLo, 0.05) << c.name; // the fit's tolerance
        EXPECT_NEAR(c.curve(c.hi), c.atHi, 0.05) << c.name;
        EXPECT_NEAR(c.curve(0.0), c.at0, 0.01) << c.name;
        const double slope = (c.curve(0.01) - c.curve(-0.01)) / 0.02;
        EXPECT_NEAR(slope, c.slope0, 0.1 * std::fabs(c.slope0)) << c.name;
        for (double beyond : {10.0, 100.0}) {
            EXPECT_NEAR(c.curve(c.lo - beyond), c.belowSlope * (c.lo - beyond) + c.belowOffset, 1e-3) << c.name;
            EXPECT_NEAR(c.curve(c.hi + beyond), c.aboveSlope * (c.hi + beyond) + c.aboveOffset, 1e-3) << c.name;
        }
    }
}

TEST(BVWrennet57, VolumeIsHeldWithinItsTravel) {
    auto after = [](float volume) { return afterSettings<Wrennet>([&](Wrennet& a) { a.setVolume(volume, true); }); };
    EXPECT_EQ(after(-1.0f), after(0.0f));
    EXPECT_EQ(after(2.0f), after(1.0f));
    EXPECT_GT(peakOf(after(0.0f)), 0.0f) << "volume 0 is -90 dB, not silence";
    EXPECT_GT(peakOf(after(1.0f)), peakOf(after(0.0f)));
}

// Both outputs carry the chain's output on the inputs' mean, inverted and scaled by 0.06679269.
TEST(BVWrennet57, OutputsAreTheInvertedMonoChain) {
    BVWrennet57 stereo(kBlock, kRate), mono(kBlock, kRate);
    stereo.setVolume(0.7f, true);
    mono.setVolume(0.7f, true);
    std::vector<float> outL(kBlock), outR(kBlock);
    float loudest = 0.0f;
    for (int b = 0; b < 30; ++b) {
        const std::vector<float> a = noiseBlock(b), c = noiseBlock(b + 1000);
        std::vector<float> folded(kBlock);
        for (std::size_t i = 0; i < folded.size(); ++i) {
            folded[i] = (a[i] + c[i]) * 0.5f;
        }
        stereo.process(a.data(), c.data(), outL.data(), outR.data());
        mono.processMono(folded.data());
        ASSERT_EQ(outL, outR);
        for (std::size_t i = 0; i < folded.size(); ++i) {
            ASSERT_EQ(outL[i], -folded[i] * 0.06679269f) << "block " << b;
        }
        loudest = std::max(loudest, peakOf(outL));
    }
    EXPECT_GT(loudest, 1e-3f);
}

// The mono chain is its four sections in turn: the preamp, the volume equaliser, the power amp and
// the supply's soft-knee compressor. Rebuilt from sections built and set as the amp builds and sets
// them, bit for bit, the volume gliding from block 4.
TEST(BVWrennet57, TheMonoChainIsItsFourSectionsBitForBit) {
    BVWrennet57 amp(kBlock, kRate);
    BVWrennet57Preamp preamp(kBlock, kRate);
    BVWrennet57VolumeEq volumeEq(kBlock, kRate);
    BVWrennet57PowerAmp power(kBlock, kRate);
    CompressorSoftKnee supply(kBlock, kRate, 0.01f, 0.04f, 13.16185f, 2.65f, 2.8389f);
    preamp.setVolume(0.5f, true);
    volumeEq.setVolume(0.5f, true);
    for (int b = 0; b < 60; ++b) {
        if (b == 4) {
            amp.setVolume(0.9f, false);
            preamp.setVolume(0.9f, false);
            volumeEq.setVolume(0.9f, false);
        }
        std::vector<float> x = noiseBlock(b), y = x;
        amp.processMono(x.data());
        preamp.process(y.data());
        volumeEq.process(y.data());
        power.process(y.data());
        supply.process(y.data());
        ASSERT_EQ(x, y) << "block " << b;
    }
}

// The volume EQ is a -4.3 dB low shelf at 90 Hz (Q 2), a 0.7 dB peak at 250 Hz (Q 0.7), the 16000 Hz
// high shelf at its lists' gain and Q, the 12000 Hz peak at its lists' gain and Q, and the Q 0.7 peak at
// its lists' gain and centre: at volume 0 a flat shelf (Q 1.5), a flat 12 kHz peak (Q 1) and 0.5 dB at
// 10500 Hz; at 3/11 6 dB (Q 2), 0.5 dB (Q 1) and -0.2 dB at 4500 Hz; at volume 1 5.8 dB (Q 1.5), 0 dB
// (Q 1.5) and -0.25 dB at 4000 Hz.
TEST(BVWrennet57VolumeEq, IsItsFixedBandsAndItsThreeSectionsAtTheirListedSettings) {
    struct Case {
        float volume;
        double shelfDb, shelfQ, peak1Db, peak1Q, peak2Db, peak2Hz;
    };
    const Case cases[] = {{0.0f, 0.0, 1.5, 0.0, 1.0, 0.5, 10500.0},
                          {3.0f / 11.0f, 6.0, 2.0, 0.5, 1.0, -0.2, 4500.0},
                          {1.0f, 5.8, 1.5, 0.0, 1.5, -0.25, 4000.0}};
    for (const Case& c : cases) {
        BVWrennet57VolumeEq eq(kBlock, kRate);
        eq.setVolume(c.volume, true);
        BqLowShelfDouble lowShelf(-4.3f, 90.0f, 2.0f, kRate);
        BqPeakDouble lowPeak(0.7f, 250.0f, 0.7f, kRate);
        BqHighShelfDouble highShelf(c.shelfDb, 16000.0f, c.shelfQ, kRate);
        BqPeakDouble peak1(c.peak1Db, 12000.0f, c.peak1Q, kRate);
        BqPeakDouble peak2(c.peak2Db, c.peak2Hz, 0.7f, kRate);
        double worst = 0.0;
        for (int b = 0; b < 12; ++b) {
            std::vector<float> block = noiseBlock(b), expected = block;
            eq.process(block.data());
            float* x = expected.data();
            float* end = x + kBlock;
            lowShelf.process(x, end, x);
            lowPeak.process(x, end, x);
            highShelf.process(x, end, x);
            peak1.process(x, end, x);
            peak2.process(x, end, x);
            for (int i = 0; i < kBlock; ++i) {
                worst = std::max(worst, double(std::fabs(block[std::size_t(i)] - expected[std::size_t(i)])));
            }
        }
        EXPECT_LT(worst, 2e-6) << c.volume;
    }
}

// Built, the amp's volume already stands at 0.5, taken as an init.
TEST(BVWrennet57, AsBuiltTheVolumeIsAHalf) {
    const std::vector<float> built = afterSettings<Wrennet>([](Wrennet&) {});
    EXPECT_EQ(built, afterSettings<Wrennet>([](Wrennet& a) { a.setVolume(0.5f, true); }));
    EXPECT_NE(built, afterSettings<Wrennet>([](Wrennet& a) { a.setVolume(0.55f, true); }));
}

TEST(BVWrennet57, SilenceSettlesToSilence) {
    expectSilenceSettles<Wrennet>([](Wrennet& a) { a.setVolume(0.8f, true); });
}

TEST(BVWrennet57, ImmediateJumpsAndOtherwiseGlides) {
    expectImmediateJumpsAndGlideArrives<Wrennet>("volume", [](Wrennet& a, bool now) { a.setVolume(0.1f, now); });
}

TEST(BVWrennet57, OddBlockEqualsSampleBySample) {
    expectOddBlockEqualsSampleBySample<Wrennet>([](Wrennet& a) { a.setVolume(0.7f, true); });
}

TEST(BVWrennet57, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    expectHostileSettersBounded<Wrennet>([](Wrennet& a, float bad) { a.setVolume(bad, bad > 0.5f); });
}

// The amp's small-signal response at volume 0.5 and 1, in dB against its gain at 500 Hz and volume
// 0.5, from the linear parts of its stages: the input shelf and couplings, the interstage peak, the
// volume taper and the volume EQ, the power amp's input peak and high-passes. The triodes, the power
// tube and the supply's compressor act at this level as fixed gains, which cancel.
TEST(BVWrennet57, ItsSmallSignalResponseIsThatOfItsLinearParts) {
    struct Row {
        double hz, atHalfDb, atFullDb;
    };
    const Row rows[] = {{100.0, -2.11, 3.79}, {500.0, 0.00, 5.90}, {2000.0, 0.11, 6.06}, {5000.0, -0.27, 6.12}};
    const auto gainDb = [](float volume, double hz) {
        Wrennet amp(kBlock, kRate, 1.0f);
        amp.setVolume(volume, true);
        return amptest::stereoGainDb(amp, kBlock, kRate, hz, 1e-4);
    };
    const double reference = gainDb(0.5f, 500.0);
    for (const Row& r : rows) {
        EXPECT_NEAR(gainDb(0.5f, r.hz) - reference, r.atHalfDb, 0.5) << "volume 0.5, " << r.hz << " Hz";
        EXPECT_NEAR(gainDb(1.0f, r.hz) - reference, r.atFullDb, 0.5) << "volume 1, " << r.hz << " Hz";
    }
}

} // namespace
