#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"

#include "modulation/TremoloHarmonic/TrisoletTremolo.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 128;

// A constant input settles to 0 through both band-passes (a zero at DC) and to itself through both
// all-passes (gain 1 at DC); intensity 0 gives silence from a zero state.
TEST(TrisoletNetworks, DcThroughTheAllPassesAndNotThroughTheBandPasses) {
    TrisoletAllpassA a(kBlock, kRate);
    TrisoletAllpassB b(kBlock, kRate);
    TrisoletBandPass2 band2(kBlock, kRate);
    TrisoletBandPass3 band3(kBlock, kRate);
    TrisoletIntensityFilter intensity(kBlock, kRate);
    std::vector<float> one(kBlock, 1.0f), out(kBlock);
    for (int block = 0; block < static_cast<int>(30.0f * kRate / kBlock); ++block) {
        a.process(one.data(), out.data(), kBlock);
    }
    EXPECT_NEAR(out.back(), 1.0f, 1e-3f);
    for (int block = 0; block < static_cast<int>(5.0f * kRate / kBlock); ++block) {
        b.process(one.data(), out.data(), kBlock);
    }
    EXPECT_NEAR(out.back(), 1.0f, 1e-3f);
    for (int block = 0; block < static_cast<int>(30.0f * kRate / kBlock); ++block) {
        band2.process(one.data(), out.data(), kBlock);
    }
    EXPECT_NEAR(out.back(), 0.0f, 1e-3f);
    for (int block = 0; block < static_cast<int>(30.0f * kRate / kBlock); ++block) {
        band3.process(one.data(), out.data(), kBlock);
    }
    EXPECT_NEAR(out.back(), 0.0f, 1e-3f);
    std::vector<float> buffer(kBlock, 1.0f);
    intensity.process(buffer.data());
    EXPECT_EQ(buffer, std::vector<float>(kBlock, 0.0f));
}

// Each fixed network runs one block from source to destination, updateCoefficients works out the
// same coefficients again, and reset returns it to the state it was built in.
TEST(TrisoletNetworks, ABlockCallRunsTheBlockAndResetStartsAfresh) {
    std::vector<float> in(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        in[static_cast<std::size_t>(i)] = std::sin(0.05f * static_cast<float>(i));
    }
    const auto check = [&](auto network, auto fresh) {
        std::vector<float> first(kBlock), again(kBlock), reference(kBlock);
        network.process(in.data(), first.data());
        fresh.process(in.data(), reference.data(), kBlock);
        EXPECT_EQ(first, reference);
        network.updateCoefficients();
        network.reset();
        network.process(in.data(), again.data());
        EXPECT_EQ(again, first);
        EXPECT_EQ(network.getBlockSize(), kBlock);
    };
    check(TrisoletAllpassA(kBlock, kRate), TrisoletAllpassA(kBlock, kRate));
    check(TrisoletAllpassB(kBlock, kRate), TrisoletAllpassB(kBlock, kRate));
    check(TrisoletBandPass2(kBlock, kRate), TrisoletBandPass2(kBlock, kRate));
    check(TrisoletBandPass3(kBlock, kRate), TrisoletBandPass3(kBlock, kRate));
}

// Intensity 0: every band gain is 0.5, no tremolo. Full intensity: the gains swing within 0..1 at
// the rate, the low and the high band of a side against each other.
TEST(TrisoletTremolo, TheBandGainsSwingAtTheRateOnlyWithIntensity) {
    struct Case {
        float intensity;
        float rateHz;
        float expectedHz;
    };
    const Case cases[] = {{0.0f, 3.0f, 0.0f}, {1.0f, 3.0f, 3.0f}, {1.0f, 12.0f, 10.8f}, {1.0f, 0.5f, 0.975f}};
    for (const Case& c : cases) {
        TrisoletTremolo tremolo(kBlock, kRate);
        tremolo.setIntensity(c.intensity, true);
        tremolo.setRate(c.rateHz, true);
        std::vector<float> zero(kBlock, 0.0f), l(kBlock), r(kBlock);
        for (int b = 0; b < static_cast<int>(4.0f * kRate / kBlock); ++b) {
            tremolo.process(zero.data(), zero.data(), l.data(), r.data());
        }
        float lowest = 1.0f, highest = 0.0f;
        int rising = 0;
        float last = tremolo.getBandGain(0);
        double product = 0.0;
        const int blocks = static_cast<int>(4.0f * kRate / kBlock);
        for (int b = 0; b < blocks; ++b) {
            tremolo.process(zero.data(), zero.data(), l.data(), r.data());
            const float g = tremolo.getBandGain(0);
            lowest = std::min(lowest, g);
            highest = std::max(highest, g);
            rising += last < 0.5f && g >= 0.5f ? 1 : 0;
            product += (g - 0.5) * (tremolo.getBandGain(1) - 0.5);
            last = g;
        }
        EXPECT_GE(lowest, 0.0f);
        EXPECT_LE(highest, 1.0f);
        if (c.intensity == 0.0f) {
            EXPECT_EQ(lowest, 0.5f);
            EXPECT_EQ(highest, 0.5f);
        } else {
            EXPECT_GT(highest - lowest, 0.3f) << c.rateHz;
            EXPECT_NEAR(rising / 4.0f, c.expectedHz, 0.3f + 0.05f * c.expectedHz) << c.rateHz;
            EXPECT_LT(product, 0.0) << "low and high bands of the left side pulse against each other";
        }
    }
}

TEST(TrisoletTremolo, BoundedFiniteOutputWithoutAllocatingForEveryShape) {
    TrisoletTremolo tremolo(kBlock, kRate);
    std::vector<float> in(kBlock), l(kBlock), r(kBlock);
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), -1.0f, 0.0f, 0.5f, 1.0f, 2.0f, 20.0f,
                            std::numeric_limits<float>::infinity()};
    AllocationCounter allocations;
    for (int shape : {0, 1, 2, 3}) {
        tremolo.setLfoShape(shape);
        for (float v : values) {
            tremolo.setIntensity(v, true);
            tremolo.setRate(v, false);
            for (int b = 0; b < 20; ++b) {
                for (int i = 0; i < kBlock; ++i) {
                    in[static_cast<std::size_t>(i)] = std::sin(0.05f * static_cast<float>(b * kBlock + i));
                }
                tremolo.process(in.data(), in.data(), l.data(), r.data());
                for (int i = 0; i < kBlock; ++i) {
                    ASSERT_TRUE(std::isfinite(l[static_cast<std::size_t>(i)])) << shape << " " << v;
                    ASSERT_LT(std::fabs(r[static_cast<std::size_t>(i)]), 16.0f) << shape << " " << v;
                }
            }
        }
    }
    EXPECT_EQ(allocations.count(), 0u);
}

} // namespace

// The low band passes the bass at about -5.6 dB and removes DC and the treble.
TEST(TrisoletLowBand, PassesTheBassAloneInPlaceOrNot) {
    struct Case {
        float hz;
        float lowest;
        float highest;
    };
    const Case cases[] = {{0.0f, 0.0f, 0.01f}, {80.0f, 0.3f, 0.56f}, {5000.0f, 0.0f, 0.05f}};
    for (const Case& c : cases) {
        TrisoletLowBand band(kBlock, kRate);
        TrisoletLowBand inPlace(kBlock, kRate);
        std::vector<float> in(kBlock), out(kBlock), work(kBlock);
        float peak = 0.0f;
        const int blocks = static_cast<int>(2.0f * kRate / kBlock);
        for (int b = 0; b < blocks; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                const float t = static_cast<float>(b * kBlock + i) / kRate;
                in[static_cast<std::size_t>(i)] = c.hz == 0.0f ? 1.0f : std::sin(6.2831853f * c.hz * t);
            }
            work = in;
            band.process(in.data(), out.data());
            inPlace.process(work.data(), work.data());
            ASSERT_EQ(out, work);
            if (b >= blocks / 2) {
                for (float v : out) {
                    peak = std::max(peak, std::fabs(v));
                }
            }
        }
        EXPECT_GE(peak, c.lowest) << c.hz;
        EXPECT_LE(peak, c.highest) << c.hz;
    }
}
