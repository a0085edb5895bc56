#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"

#include "amp/StudioTubePreamp/StudioTubePreamp.h"
#include "amp/common/KestrilPEQDouble.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 256;
constexpr float kPi = 3.14159265f;

const KestrilPEQDouble::Band kLow{0.0f, 82.0f, 0.6f};
const KestrilPEQDouble::Band kMid{0.0f, 700.0f, 0.7f};
const KestrilPEQDouble::Band kHigh{0.0f, 4000.0f, 0.5f};

// Steady-state gain in dB of a sine at hz through the tone stack.
float gainDb(KestrilPEQDouble& eq, float hz) {
    std::vector<float> block(kBlock);
    double inPower = 0.0, outPower = 0.0;
    const int blocks = static_cast<int>(kRate) / kBlock; // one second
    int n = 0;
    for (int b = 0; b < blocks; ++b) {
        for (float& x : block) {
            x = std::sin(2.0f * kPi * hz * static_cast<float>(n++) / kRate);
        }
        const std::vector<float> in = block;
        eq.process(block.data());
        if (b >= blocks / 2) {
            for (std::size_t i = 0; i < block.size(); ++i) {
                inPower += static_cast<double>(in[i]) * in[i];
                outPower += static_cast<double>(block[i]) * block[i];
            }
        }
    }
    return static_cast<float>(10.0 * std::log10(outPower / inPower));
}

TEST(KestrilPEQDouble, KnobsSpanFifteenDecibelsEitherSideAtTheBandCentres) {
    struct Case {
        const char* name;
        float bass, mid, treble, midHz, probeHz, expectedDb, toleranceDb;
    };
    // Every knob at 0.5 leaves only the -15 dB input trim; a knob at 1 lifts its centre by 15 dB.
    for (const Case c : {Case{"flat", 0.5f, 0.5f, 0.5f, 700.0f, 1000.0f, -15.0f, 0.05f},
                         Case{"bass up", 1.0f, 0.5f, 0.5f, 700.0f, 82.0f, 0.0f, 0.3f},
                         Case{"bass down", 0.0f, 0.5f, 0.5f, 700.0f, 82.0f, -30.0f, 0.3f},
                         Case{"mid up at 1 kHz", 0.5f, 1.0f, 0.5f, 1000.0f, 1000.0f, 0.0f, 0.3f},
                         Case{"treble up", 0.5f, 0.5f, 1.0f, 700.0f, 4000.0f, 0.0f, 0.3f}}) {
        KestrilPEQDouble eq(kBlock, kRate, kLow, kMid, kHigh);
        eq.setBass(c.bass);
        eq.setMid(c.mid);
        eq.setTreble(c.treble);
        eq.setMidFreq(c.midHz);
        eq.reset();
        EXPECT_NEAR(gainDb(eq, c.probeHz), c.expectedDb, c.toleranceDb) << c.name;
    }
    EXPECT_FLOAT_EQ(KestrilPEQDouble::amplitudeForKnob(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(KestrilPEQDouble::amplitudeForKnob(1.0f), 2.3713737f);
    EXPECT_FLOAT_EQ(KestrilPEQDouble::amplitudeForKnob(1.2f), std::pow(10.0f, 21.0f / 40.0f));
}

std::vector<float> noise(int count, unsigned seed) {
    std::vector<float> v(static_cast<std::size_t>(count));
    for (float& x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    return v;
}

TEST(StudioTubePreamp, SilentUntilItsGainIsSetThenBounded) {
    StudioTubePreamp preamp(kBlock, kRate, 1.0f);
    std::vector<float> block = noise(kBlock, 3u);
    preamp.process(block.data());
    EXPECT_EQ(block, std::vector<float>(kBlock, 0.0f)) << "the gain smoother starts at 0";

    preamp.setGain(1.0f, true);
    float peak = 0.0f;
    for (int b = 0; b < 100; ++b) {
        block = noise(kBlock, 10u + static_cast<unsigned>(b));
        for (float& x : block) {
            x *= 4.0f;
        }
        preamp.process(block.data());
        for (float y : block) {
            peak = std::max(peak, std::fabs(y));
        }
    }
    EXPECT_GT(peak, 0.01f);
    EXPECT_LT(peak, 20.0f);
}

TEST(StudioTubePreamp, HostileSettersGiveFiniteOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    StudioTubePreamp preamp(kBlock, kRate, 1.0f);
    preamp.setGain(0.7f, true);
    const std::vector<float> loud = noise(kBlock, 5u), silence(kBlock, 0.0f);
    std::vector<float> block(kBlock);
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 10.0f}) {
        preamp.setGain(bad, false);
        preamp.setBass(bad, false);
        preamp.setMid(bad, true);
        preamp.setTreb(bad, false);
        preamp.setMidfreq(bad, false);
        preamp.setSag(static_cast<int>(bad > 0 ? 7 : -5), false); // not this amp's: logged, no effect
        for (const std::vector<float>* signal : {&loud, &silence}) {
            for (int b = 0; b < 20; ++b) {
                block = *signal;
                AllocationCounter allocations;
                preamp.process(block.data());
                ASSERT_EQ(allocations.count(), 0u) << bad;
                for (float y : block) {
                    ASSERT_TRUE(std::isfinite(y)) << "setting " << bad;
                    ASSERT_LT(std::fabs(y), 100.0f) << "setting " << bad;
                }
            }
        }
    }
}

} // namespace
