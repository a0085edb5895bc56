#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "AllocationCounter.h"

#include "modulation/ElectricMistress/ElectricMistress.h"

namespace {

constexpr float kRate = 44100.0f;

// Below 1.67 Hz the sweep runs from 0.8 ms to the depth's maximum; at 11.5 Hz it narrows by the
// depth curves from both ends; filter-matrix mode holds the depth's fixed delay.
TEST(ElectricMistress, TheSweepAndTheFixedDelayFollowRateDepthAndMode) {
    struct Case {
        bool matrix;
        float rateHz;
        float depth;
        float shortestMs;
        float longestMs;
    };
    const Case cases[] = {
        {false, 1.0f, 0.0f, 0.8f, 3.1f},
        {false, 1.0f, 1.0f, 0.8f, 8.5f},
        {false, 11.5f, 1.0f, 0.8f + 2.1f, 8.5f - 2.5f},
        {false, 40.0f, 1.0f, 0.8f + 2.1f, 8.5f - 2.5f}, // limited to 11.5 Hz
        {true, 1.0f, 0.0f, 0.87f, 0.87f},
        {true, 1.0f, 1.0f, 7.86f, 7.86f},
    };
    for (const Case& c : cases) {
        ElectricMistress flanger(64, kRate);
        flanger.setFilterMatrixMode(c.matrix);
        flanger.setRate(c.rateHz, true);
        flanger.setDepth(c.depth, true);
        flanger.setFeedback(0.3f, true);
        for (int n = 0; n < static_cast<int>(kRate); ++n) {
            flanger.process(0.0f); // the narrowing glides with 0.1 s
        }
        float lowest = 1e9f, highest = 0.0f;
        for (int n = 0; n < static_cast<int>(4.0f * kRate); ++n) {
            flanger.process(0.0f);
            lowest = std::min(lowest, flanger.getDelaySamples());
            highest = std::max(highest, flanger.getDelaySamples());
        }
        // The sweep's ends are sampled points of a moving delay; the fixed matrix delay is the curve's
        // point times the sample rate, held to half its last digit (5e-6 s).
        const float toleranceMs = c.matrix ? 0.005f : 0.05f;
        EXPECT_NEAR(lowest / kRate * 1000.0f, c.shortestMs, toleranceMs) << c.matrix << " " << c.rateHz << " " << c.depth;
        EXPECT_NEAR(highest / kRate * 1000.0f, c.longestMs, toleranceMs) << c.matrix << " " << c.rateHz << " " << c.depth;
    }
}

// Below 0.2857 Hz a feedback knob past 0.5 lowers the oscillator's offset (up to 0.05 at knob 1):
// the sweep's long end comes in while its short end stays at 0.8 ms. At 0.2857 Hz and above, and
// with the knob under 0.5, the offset is 0 and the sweep reaches the depth's maximum (5.7 ms at
// depth 0.5).
TEST(ElectricMistress, SlowRatesLetTheFeedbackKnobPullTheSweepTowardsTheShortDelays) {
    struct Case {
        float rateHz;
        float feedback;
        bool shortened;
    };
    const Case cases[] = {
        {0.1f, 0.4f, false},
        {0.1f, 1.0f, true},
        {0.2857f, 1.0f, false},
    };
    for (const Case& c : cases) {
        ElectricMistress flanger(64, kRate);
        flanger.setRate(c.rateHz, true);
        flanger.setDepth(0.5f, true);
        flanger.setFeedback(c.feedback, true);
        float lowest = 1e9f, highest = 0.0f;
        // One whole cycle of the sweep (and a little), after the narrowing smoothers settle.
        const int settle = static_cast<int>(kRate);
        const int cycle = static_cast<int>(1.05f * kRate / c.rateHz);
        for (int n = 0; n < settle + cycle; ++n) {
            flanger.process(0.0f);
            if (n >= settle) {
                lowest = std::min(lowest, flanger.getDelaySamples());
                highest = std::max(highest, flanger.getDelaySamples());
            }
        }
        const float lowestMs = lowest / kRate * 1000.0f;
        const float highestMs = highest / kRate * 1000.0f;
        EXPECT_NEAR(lowestMs, 0.8f, 0.05f) << c.rateHz << " " << c.feedback;
        if (c.shortened) {
            EXPECT_LT(highestMs, 5.7f - 0.08f) << c.rateHz << " " << c.feedback;
        } else {
            EXPECT_NEAR(highestMs, 5.7f, 0.05f) << c.rateHz << " " << c.feedback;
        }
    }
}

TEST(ElectricMistress, SilenceStaysSilentAndFuzzedSettersStayBoundedWithoutAllocating) {
    ElectricMistress flanger(64, kRate);
    flanger.setFeedback(1.0f, true);
    for (int n = 0; n < 10000; ++n) {
        ASSERT_EQ(flanger.process(0.0f), 0.0f);
    }
    const float values[] = {std::numeric_limits<float>::quiet_NaN(),
                            -std::numeric_limits<float>::infinity(),
                            -1.0f,
                            0.0f,
                            0.2f,
                            0.5f,
                            1.0f,
                            20.0f,
                            std::numeric_limits<float>::infinity()};
    AllocationCounter allocations;
    for (float v : values) {
        for (int setter = 0; setter < 4; ++setter) {
            switch (setter) {
            case 0:
                flanger.setRate(v, true);
                break;
            case 1:
                flanger.setDepth(v, false);
                break;
            case 2:
                flanger.setFeedback(v, true);
                break;
            default:
                flanger.setFilterMatrixMode(v > 0.4f);
                break;
            }
            for (int n = 0; n < 3000; ++n) {
                const float y = flanger.process(0.5f * std::sin(0.2f * static_cast<float>(n)));
                ASSERT_TRUE(std::isfinite(y) && std::fabs(y) < 8.0f) << setter << " " << v;
            }
        }
    }
    EXPECT_EQ(allocations.count(), 0u);
}

} // namespace
