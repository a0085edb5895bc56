#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "StatedThrow.h"

#include "dsp4-math/BbdLine.h"
#include "dsp4-utility/Exception.h"
#include "modulation/VibratoVB2/VibratoVB2.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

// The bucket line delays by (buckets - 1) / clock: 511 ticks of a 512-bucket line; a NaN clock
// runs it at 5000 Hz.
TEST(BbdLine, AnImpulseComesOutBucketsMinusOneTicksLater) {
    struct Case {
        float clockHz;
        double delaySeconds;
    };
    const Case cases[] = {{119846.0f, 511.0 / 119846.0}, {200000.0f, 511.0 / 200000.0}};
    for (const Case& c : cases) {
        BbdLine line(1024, c.clockHz, kBlock, 2.0f * kRate);
        std::vector<float> in(kBlock, 0.0f), out(kBlock), clocks(kBlock, c.clockHz);
        std::vector<float> response;
        for (int b = 0; b < 40; ++b) {
            std::fill(in.begin(), in.end(), 0.0f);
            if (b == 0) {
                in[0] = 1.0f;
            }
            line.process(in.data(), out.data(), clocks.data());
            response.insert(response.end(), out.begin(), out.end());
        }
        std::size_t peak = 0;
        for (std::size_t i = 0; i < response.size(); ++i) {
            if (std::fabs(response[i]) > std::fabs(response[peak])) {
                peak = i;
            }
        }
        // Plus the group delay of the two elliptic filters, a few samples.
        const double late = peak / (2.0 * kRate) - c.delaySeconds;
        EXPECT_GT(late, 0.0) << c.clockHz;
        EXPECT_LT(late, 10.0 / (2.0 * kRate)) << c.clockHz;
    }
    BbdLine line(1024, 100000.0f, kBlock, 2.0f * kRate);
    std::vector<float> in(kBlock, 0.0f), out(kBlock), clocks(kBlock, std::numeric_limits<float>::quiet_NaN());
    line.process(in.data(), out.data(), clocks.data());
    EXPECT_EQ(line.getClockRate(), BbdLine::kMinClockHz);
    clocks.assign(kBlock, 1e6f);
    line.process(in.data(), out.data(), clocks.data());
    EXPECT_EQ(line.getClockRate(), BbdLine::kMaxClockHz);
}

TEST(VibratoVB2, TheRateIsLimitedAndMappedToTheKnobTable) {
    struct Case {
        float hz;
        float rate;
        float knob;
    };
    const Case cases[] = {{1.0f, 2.4f, 0.0f},
                          {20.0f, 15.0f, 1.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 2.4f, 0.0f},
                          {2.6981704f, 2.6981704f, 0.2f},
                          {8.1739826f, 8.1739826f, 0.7f}};
    for (const Case& c : cases) {
        VibratoVB2 vibrato(kBlock, kRate);
        vibrato.setRate(c.hz, true);
        EXPECT_FLOAT_EQ(vibrato.getRateHz(), c.rate) << c.hz;
        EXPECT_NEAR(vibrato.getRateKnob(), c.knob, 2e-3f) << c.hz;
    }
}

TEST(VibratoVB2, BypassedOnceFadedOutGivesTheDryMonoSumExactly) {
    // The fade out takes 18 ms (794 samples, into the thirteenth block of 64): from the fourteenth
    // block on the wet path is silent and the outputs are the mono sum bit for bit; engaged again,
    // the wet path is back from the first block.
    VibratoVB2 vibrato(kBlock, kRate);
    vibrato.setDepth(1.0f, true);
    std::vector<float> inL(kBlock), inR(kBlock), l(kBlock), r(kBlock);
    const auto run = [&](int b) {
        for (int i = 0; i < kBlock; ++i) {
            const float t = static_cast<float>(b * kBlock + i);
            inL[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.05f * t);
            inR[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.021f * t);
        }
        vibrato.process(inL.data(), inR.data(), l.data(), r.data());
    };
    const auto dryBlock = [&] {
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (l[k] != (inL[k] + inR[k]) * 0.5f) {
                return false;
            }
        }
        return true;
    };
    for (int b = 0; b < 4; ++b) {
        run(b);
    }
    EXPECT_FALSE(dryBlock());
    vibrato.setBypass(true);
    for (int k = 0; k < 16; ++k) {
        run(4 + k);
        EXPECT_EQ(dryBlock(), k >= 13) << k;
    }
    vibrato.setBypass(false);
    run(20);
    EXPECT_FALSE(dryBlock());
}

TEST(VibratoVB2, BoundedFiniteOutputWithoutAllocating) {
    VibratoVB2 vibrato(kBlock, kRate);
    std::vector<float> in(kBlock), l(kBlock), r(kBlock);
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), -1.0f, 0.0f, 0.5f, 1.0f, 20.0f,
                            std::numeric_limits<float>::infinity()};
    AllocationCounter allocations;
    for (float v : values) {
        vibrato.setRate(v, false);
        vibrato.setDepth(v, true);
        vibrato.setRiseTime(v, false);
        vibrato.setBypass(v > 0.7f);
        for (int b = 0; b < 40; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                in[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.05f * static_cast<float>(b * kBlock + i));
            }
            vibrato.process(in.data(), in.data(), l.data(), r.data());
            ASSERT_EQ(l, r);
            for (float y : l) {
                ASSERT_TRUE(std::isfinite(y) && std::fabs(y) < 4.0f) << v;
            }
        }
    }
    EXPECT_EQ(allocations.count(), 0u);
}

// Only a 44,100 Hz host gives the output filter's 88,200 Hz: any other rate is refused by the output
// filter, its own source file and its stated message in the exception's text.
TEST(VibratoVB2, AtAnotherRateTheOutputFilterRefusesToBeBuilt) {
    const std::string message = "Unsupported sample rate, please implement BiquadSosFilterCoefs for your sample rate ";
    for (float rate : {48000.0f, 22050.0f, 88200.0f}) {
        try {
            VibratoVB2 vibrato(kBlock, rate);
            ADD_FAILURE() << rate << " Hz was accepted";
        } catch (const vlx::Exception& error) {
            EXPECT_TRUE(readsAsFrom(error.what(),
                                    "Libraries/dsp4-algorithms/modulation/VibratoVB2/VibratoVB2OutputFilter", message))
                << rate;
        }
    }
    EXPECT_NO_THROW(VibratoVB2(kBlock, kRate));
}

} // namespace
