#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "StereoAmpChecks.h"

#include "amp/BVDorrickTV/BVDorrickTV.h"

namespace {

using namespace stereoamp;

constexpr double kOpen = 1000000.0;

double networkDb(double bass, double mid, double treble, double deepR, double brightR, double volume, double hz) {
    const BVDorrickTVToneNetwork n(512, kRate);
    const std::array<double, 14> c = n.coefficients(bass, mid, treble, deepR, brightR, volume);
    const std::complex<double> z1 = std::polar(1.0, -2.0 * 3.14159265358979 * hz / kRate);
    std::complex<double> num = 0.0, den = 0.0, zk = 1.0;
    for (int k = 0; k <= 6; ++k) {
        num += c[static_cast<std::size_t>(k)] * zk;
        den += c[static_cast<std::size_t>(7 + k)] * zk;
        zk *= z1;
    }
    return 20.0 * std::log10(std::abs(num / den));
}

TEST(BVDorrickTV, ToneNetworkFollowsTheReferenceResponse) {
    // Our circuit against the reference response, all pots at 0.5 and both switches open, and the
    // directions in which each control moves it.
    const double freqs[6] = {50, 100, 400, 1000, 3000, 10000};
    const double reference[6] = {-19.2, -21.5, -27.3, -22.2, -16.6, -15.0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(networkDb(0.5, 0.5, 0.5, kOpen, kOpen, 0.5, freqs[i]), reference[i], 3.5) << freqs[i] << " Hz";
    }
    EXPECT_LT(networkDb(0.5, 0.5, 0.5, kOpen, kOpen, 0.5, 0.0), -100.0) << "a zero at DC";
    EXPECT_NEAR(networkDb(0.5, 0.5, 0.5, kOpen, kOpen, 0.9, 1000.0) -
                    networkDb(0.5, 0.5, 0.5, kOpen, kOpen, 0.45, 1000.0),
                20.0 * std::log10(2.0), 1e-9)
        << "volume only scales";
    EXPECT_GT(networkDb(0.5, 0.5, 0.5, kOpen, 1.0, 0.5, 10000.0),
              networkDb(0.5, 0.5, 0.5, kOpen, kOpen, 0.5, 10000.0) + 1.0)
        << "bright lifts the top";
    EXPECT_GT(networkDb(0.5, 0.5, 0.99, kOpen, kOpen, 0.5, 3000.0),
              networkDb(0.5, 0.5, 0.015, kOpen, kOpen, 0.5, 3000.0) + 10.0);
    EXPECT_GT(networkDb(0.98, 0.5, 0.5, kOpen, kOpen, 0.5, 50.0),
              networkDb(0.01, 0.5, 0.5, kOpen, kOpen, 0.5, 50.0) + 10.0);
    EXPECT_LT(networkDb(0.5, 0.000001, 0.5, kOpen, kOpen, 0.5, 400.0),
              networkDb(0.5, 0.5, 0.5, kOpen, kOpen, 0.5, 400.0) - 4.0)
        << "mid at its minimum deepens the notch";
    EXPECT_GE(networkDb(0.5, 0.5, 0.5, 1000.0, kOpen, 0.5, 50.0), networkDb(0.5, 0.5, 0.5, kOpen, kOpen, 0.5, 50.0))
        << "deep does not cut the lows";
}

void initialise(BVDorrickTV& a) {
    a.setGain(0.7f, true);
    a.setBass(0.5f, true);
    a.setMid(0.5f, true);
    a.setTreb(0.5f, true);
    a.setMasterVolume(0.6f, true);
}

TEST(BVDorrickTV, OutputsAreTheInvertedMonoChain) {
    BVDorrickTV stereo(kBlock, kRate, 1.0f), mono(kBlock, kRate, 1.0f);
    initialise(stereo);
    initialise(mono);
    std::vector<float> outL(kBlock), outR(kBlock);
    for (int b = 0; b < 30; ++b) {
        std::vector<float> s = noiseBlock(b);
        stereo.process(s.data(), s.data(), outL.data(), outR.data());
        mono.processMono(s.data());
        ASSERT_EQ(outL, outR);
        for (std::size_t i = 0; i < s.size(); ++i) {
            ASSERT_EQ(outL[i], -s[i]) << "block " << b;
        }
    }
}

TEST(BVDorrickTV, SwitchesAndKnobsJumpWithImmediateAndOtherwiseGlide) {
    using Setter = std::function<void(BVDorrickTV&, bool)>;
    const std::vector<std::pair<std::string, Setter>> setters = {
        {"gain", [](BVDorrickTV& a, bool now) { a.setGain(0.1f, now); }},
        {"bass", [](BVDorrickTV& a, bool now) { a.setBass(1.0f, now); }},
        {"mid", [](BVDorrickTV& a, bool now) { a.setMid(0.0f, now); }},
        {"treb", [](BVDorrickTV& a, bool now) { a.setTreb(1.0f, now); }},
        {"bright", [](BVDorrickTV& a, bool now) { a.setBright(true, now); }},
    };
    for (const auto& [name, set] : setters) {
        expectImmediateJumpsAndGlideArrives<BVDorrickTV>(name, [&](BVDorrickTV& a, bool now) {
            initialise(a);
            set(a, now);
        });
    }
}

TEST(BVDorrickTV, SilenceSettlesToSilence) {
    expectSilenceSettles<BVDorrickTV>(initialise);
}

TEST(BVDorrickTV, OddBlockEqualsSampleBySampleInSteadyControls) {
    // The tone network and mid EQ update once per block: with every control at rest the block size
    // does not matter.
    expectOddBlockEqualsSampleBySample<BVDorrickTV>(initialise);
}

TEST(BVDorrickTV, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    expectHostileSettersBounded<BVDorrickTV>([](BVDorrickTV& a, float bad) {
        a.setGain(bad, bad > 0.5f);
        a.setBass(bad, true);
        a.setMid(bad, false);
        a.setTreb(bad, true);
        a.setMasterVolume(bad, false);
        a.setBright(bad > 0.5f, false);
        a.setDeep(bad > 0.5f, true);
        a.setPresence(bad, false); // not this amp's: logged, no effect
    });
}

} // namespace
