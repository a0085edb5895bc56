#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DspMeasure.h"
#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"
#include "TestSignals.h"

#include "amp/MarshallPlexi/MarshallPlexi.h"
#include "amp/common/MarshallPlexiPowerAmp.h"

namespace {

using stereoamp::kBlock;
using stereoamp::kRate;
constexpr double kPi = 3.141592653589793;

// The amp as the stereo checks build it (they pass a level the amp does not take).
struct PlexiAmp : MarshallPlexi {
    PlexiAmp(int blockSize, float sampleRate, float /*level*/) : MarshallPlexi(blockSize, sampleRate) {}
};

// The steady amplitude of a sine of `hz` and amplitude `in` through a block processor, measured over
// the last second of two.
template <typename Run> double sineGain(double hz, double in, Run run) {
    std::vector<float> y(kBlock);
    const auto inPlace = [&](float* x) {
        run(x, y.data());
        std::copy(y.begin(), y.end(), x);
    };
    return dspmeasure::fundamentalGain(inPlace, kBlock, kRate, hz, in, 2.0);
}

double powerAmpGain(float presence, double hz) {
    MarshallPlexiPowerAmp amp(kBlock, kRate);
    amp.setPresence(presence, true);
    return sineGain(hz, 0.2, [&](const float* x, float* y) { amp.process(x, y, kBlock); });
}

TEST(MarshallPlexiPowerAmp, PresenceSetsItsShelfAndExtraLevel) {
    // Small signals stay on the curves' steady middle, so the ratios are the presence network's.
    // At 60 Hz only the extra level differs; at 12 kHz the shelf's plateau adds to it.
    struct Case {
        float presence;
        double lowDb;
        double highDb;
    };
    const Case cases[] = {
        {0.0f, 0.0, 0.0},
        {0.5f, 0.0, 4.0},
        {1.0f, 6.2, 12.4},
    };
    const double low0 = powerAmpGain(0.0f, 60.0), high0 = powerAmpGain(0.0f, 12000.0);
    for (const Case& c : cases) {
        EXPECT_NEAR(dspmeasure::toDb(powerAmpGain(c.presence, 60.0) / low0), c.lowDb, 0.35)
            << "presence " << c.presence;
        EXPECT_NEAR(dspmeasure::toDb(powerAmpGain(c.presence, 12000.0) / high0), c.highDb, 0.6)
            << "presence " << c.presence;
    }
}

TEST(MarshallPlexiPowerAmp, LoudDriveBuildsTheBiasShiftWhichThenDecays) {
    MarshallPlexiPowerAmp amp(kBlock, kRate);
    amp.setPresence(0.5f, true);
    std::vector<float> x(kBlock), y(kBlock);
    for (int b = 0; b < 100; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            x[static_cast<std::size_t>(i)] = 120.0f * std::sin(2.0f * 3.14159265f * 110.0f * (b * kBlock + i) / kRate);
        }
        amp.process(x.data(), y.data(), kBlock);
    }
    const float biasA = amp.phaseBiasA(), biasB = amp.phaseBiasB();
    EXPECT_GT(std::fmax(biasA, biasB), 1.0f) << "the tubes' drive passes the 43.9 threshold";
    std::fill(x.begin(), x.end(), 0.0f);
    for (int b = 0; b < 200; ++b) {
        amp.process(x.data(), y.data(), kBlock);
    }
    EXPECT_LT(std::fabs(amp.phaseBiasA()), 1e-3f);
    EXPECT_LT(std::fabs(amp.phaseBiasB()), 1e-3f);
    for (int b = 0; b < 2000; ++b) {
        amp.process(x.data(), y.data(), kBlock);
    }
    EXPECT_LT(peakOf(y), 1e-5f) << "the rest value of the two phase curves is removed";
}

// The tone stack's digital response is the one its coefficients give, with the analog network's
// low-frequency asymptote and no DC.
TEST(MarshallPlexiTonestack, FollowsItsAnalogNetworkAndPassesNoDc) {
    struct Case {
        float treble, middle, bass;
        double t, m, l; // the pot rotations the knobs give
    };
    const Case cases[] = {
        {0.5f, 0.5f, 0.5f, 0.415607, 0.09631356, 0.09748996},
        {0.0f, 0.0f, 0.0f, 0.0, 5.9322e-5, 1.3052e-6},
        {1.0f, 1.0f, 1.0f, 0.92, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        CircuitSection<3> network(kRate);
        network.setAnalog(MarshallPlexiTonestack::networkAt(c.t, c.m, c.l));
        const auto& b = network.numerator();
        const auto& a = network.denominator();
        EXPECT_NEAR((b[0] + b[1] + b[2] + b[3]) / a[0], 0.0, 1e-9) << "no DC";
        const auto digital = [&b, &a](double hz) {
            const std::complex<double> zi = std::exp(std::complex<double>(0.0, -2.0 * kPi * hz / kRate));
            std::complex<double> num = b[0], den = a[0], zk = zi;
            for (std::size_t i = 1; i < 4; ++i, zk *= zi) {
                num += b[i] * zk;
                den += a[i] * zk;
            }
            return std::abs(num / den);
        };
        // Far below its corners the network is B1 s / A0, at the frequency the transform maps there.
        const double w = 2.0 * kRate * std::tan(kPi * 1.0 / kRate);
        const double B1 = 14592.0 * c.t + 52392.0 * c.m + 2238012.0 * c.l + 53029.2;
        const double A0 = 1.000236e8 + 256000.0 * c.t + 996000.0 * c.l;
        EXPECT_NEAR(dspmeasure::toDb(digital(1.0)), dspmeasure::toDb(B1 * w / A0), 0.2) << "1 Hz";
        for (double hz : {100.0, 1000.0, 5000.0}) {
            MarshallPlexiTonestack stack(kBlock, kRate);
            stack.setTreble(c.treble, true);
            stack.setMiddle(c.middle, true);
            stack.setBass(c.bass, true);
            const double got = sineGain(hz, 0.1, [&](const float* x, float* y) { stack.process(x, y, kBlock); });
            EXPECT_NEAR(dspmeasure::toDb(got), dspmeasure::toDb(digital(hz)), 0.05) << hz << " Hz";
        }
    }
}

TEST(MarshallPlexiChannel1Stage, VolumeTwoRaisesTheBassOnlyPastHalfVolumeOne) {
    const auto run = [](float v1, float v2) {
        MarshallPlexiChannel1Stage stage(kBlock, kRate);
        stage.setVolume1(v1, true);
        stage.setVolume2(v2, true);
        std::vector<float> all, y(kBlock);
        for (int b = 0; b < 40; ++b) {
            const std::vector<float> x = noise(kBlock, 7u + static_cast<unsigned>(b));
            stage.process(x.data(), y.data(), kBlock);
            all.insert(all.end(), y.begin(), y.end());
        }
        return all;
    };
    EXPECT_EQ(run(0.4f, 0.0f), run(0.4f, 1.0f)) << "bass shelf flat below volume 1 = 0.5";
    EXPECT_GT(maxDifference(run(0.9f, 0.0f), run(0.9f, 1.0f)), 1e-2) << "bass shelf up to +20.1 dB";
}

TEST(MarshallPlexi, VolumesMuteTheirChannelsAndShapeTheTone) {
    const auto rms = [](float v1, float v2) {
        return peakOf(stereoamp::afterSettings<PlexiAmp>([=](PlexiAmp& a) {
                          a.setVolume1(v1, true);
                          a.setVolume2(v2, true);
                      }),
                      50 * kBlock);
    };
    const float both = rms(0.5f, 0.5f);
    EXPECT_GT(both, 1e-3f);
    EXPECT_LT(rms(0.0f, 0.0f), both * 1e-2f) << "each channel at -96 dB ahead of the gain stage";
    EXPECT_GT(rms(1.0f, 0.0f), both * 0.1f) << "channel 1 alone";
    EXPECT_GT(rms(0.0f, 1.0f), both * 0.1f) << "channel 2 alone";
}

// A volume past 1 reaches its smoothers as it comes: set at once it plays as 1 (the tapers hold the
// position), while a glide toward it passes the taper's end sooner than a glide toward 1.
TEST(MarshallPlexi, VolumesPastOneGlideAsTheyCome) {
    struct Case {
        const char* name;
        amptest::KnobSetter<MarshallPlexi> set;
    };
    for (const Case c : {Case{"volume1", &MarshallPlexi::setVolume1}, Case{"volume2", &MarshallPlexi::setVolume2}}) {
        const auto run = [&](float value, bool jump) {
            return stereoamp::afterSettings<PlexiAmp>([&](PlexiAmp& a) { (a.*c.set)(value, jump); });
        };
        EXPECT_EQ(run(3.0f, true), run(1.0f, true)) << c.name;
        EXPECT_GT(maxDifference(run(3.0f, false), run(1.0f, false)), 1e-3) << c.name;
    }
}

TEST(MarshallPlexi, FamilyProperties) {
    const auto settings = [](PlexiAmp& a) {
        a.setVolume1(0.9f, true);
        a.setVolume2(0.7f, true);
        a.setTreble(0.8f, true);
        a.setMiddle(0.3f, true);
        a.setBass(0.6f, true);
        a.setPresence(0.9f, true);
    };
    stereoamp::expectSilenceSettles<PlexiAmp>(settings);
    stereoamp::expectOddBlockEqualsSampleBySample<PlexiAmp>(settings);
    stereoamp::expectImmediateJumpsAndGlideArrives<PlexiAmp>("volume1",
                                                             [](PlexiAmp& a, bool i) { a.setVolume1(0.9f, i); });
    stereoamp::expectImmediateJumpsAndGlideArrives<PlexiAmp>("volume2",
                                                             [](PlexiAmp& a, bool i) { a.setVolume2(0.9f, i); });
    stereoamp::expectImmediateJumpsAndGlideArrives<PlexiAmp>("treble",
                                                             [](PlexiAmp& a, bool i) { a.setTreble(1.0f, i); });
    stereoamp::expectImmediateJumpsAndGlideArrives<PlexiAmp>("bass",
                                                             [](PlexiAmp& a, bool i) { a.setBass(1.0f, i); });
    stereoamp::expectImmediateJumpsAndGlideArrives<PlexiAmp>("middle",
                                                             [](PlexiAmp& a, bool i) { a.setMiddle(1.0f, i); });
    stereoamp::expectImmediateJumpsAndGlideArrives<PlexiAmp>("presence",
                                                             [](PlexiAmp& a, bool i) { a.setPresence(1.0f, i); });
    stereoamp::expectHostileSettersBounded<PlexiAmp>([](PlexiAmp& a, float v) {
        a.setVolume1(v, true);
        a.setVolume2(v, false);
        a.setTreble(v, true);
        a.setMiddle(v, false);
        a.setBass(v, true);
        a.setPresence(v, true);
    });
}

// The amp beside its own stages, built and set alike: the preamp, the power amp, the output shelf
// (-3.9 dB above 7 kHz) and peak (+1 dB at 500 Hz) and the output gain, run on one mono block.
struct PlexiWithStages : PlexiAmp {
    PlexiWithStages(int blockSize, float sampleRate, float level)
        : PlexiAmp(blockSize, sampleRate, level), preamp(blockSize, sampleRate), powerAmp(blockSize, sampleRate),
          shelf(-3.9f, 7000.0f, 0.35f, sampleRate), peak(1.0f, 500.0f, 0.3f, sampleRate) {}
    void playStages(float* block) {
        preamp.process(block, block, kBlock);
        powerAmp.process(block, block, kBlock);
        shelf.process(block, block + kBlock, block);
        peak.process(block, block + kBlock, block);
        for (int i = 0; i < kBlock; ++i) {
            block[i] *= MarshallPlexi::kOutputGain;
        }
    }
    MarshallPlexiPreamp preamp;
    MarshallPlexiPowerAmp powerAmp;
    BqHighShelf shelf;
    BqPeak2 peak;
};

// The amp plays the mean of its inputs: the left input alone gives what half of it on both inputs
// gives, and what the amp's stages give from that half.
TEST(MarshallPlexi, PlaysTheInputsMeanThroughItsStages) {
    stereoamp::expectOneInputPlaysAsHalfOnBoth<PlexiWithStages>(
        [](PlexiWithStages& a) {
            a.setVolume1(0.9f, true);
            a.setVolume2(0.7f, true);
            a.setPresence(0.6f, true);
            a.preamp.setVolume1(0.9f, true);
            a.preamp.setVolume2(0.7f, true);
            a.powerAmp.setPresence(0.6f, true);
        },
        [](PlexiWithStages& a, float* block) { a.playStages(block); });
}

// Bass, middle and treble are the three pots of the passive tone stack: the table is that stack's
// response at each knob's 0, 0.5 and 1, met through the whole amp (both volumes and presence at 0.5)
// at a level where it is linear enough.
TEST(MarshallPlexi, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<PlexiAmp>(
        {{"bass",
          &PlexiAmp::setBass,
          {{100.0, -11.66, -3.66, -1.33},
           {500.0, -10.05, -10.02, -10.62},
           {2000.0, -8.12, -8.56, -8.66},
           {5000.0, -7.17, -7.22, -7.24}}},
         {"middle",
          &PlexiAmp::setMiddle,
          {{100.0, -3.74, -3.66, -2.94},
           {500.0, -10.61, -10.02, -5.55},
           {2000.0, -9.71, -8.56, -4.16},
           {5000.0, -8.12, -7.22, -3.61}}},
         {"treble",
          &PlexiAmp::setTreble,
          {{100.0, -3.72, -3.66, -3.58},
           {500.0, -8.44, -10.02, -10.35},
           {2000.0, -17.00, -8.56, -2.45},
           {5000.0, -21.25, -7.22, -1.10}}}},
        [](PlexiAmp& amp) {
            amp.setVolume1(0.5f, true);
            amp.setVolume2(0.5f, true);
            amp.setPresence(0.5f, true);
        },
        amptest::Stereo{}, kBlock, kRate, 1e-4);
}

} // namespace
