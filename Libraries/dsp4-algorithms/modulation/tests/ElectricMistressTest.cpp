#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "InitFlagChecks.h"

#include "SetterForms.h"
#include "AllocationCounter.h"

#include "modulation/ElectricMistress/ElectricMistress.h"

#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SVLpf.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/SoftClipper.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "tables/EndpointList.h"
#include "tables/ModulationTables.h"

namespace {

using setter_forms::takes;

// Every setter takes the value and the init flag; the mode may also be called with the bool alone,
// as the unit calls it.
static_assert(takes<decltype(&ElectricMistress::setRate), float, bool>);
static_assert(takes<decltype(&ElectricMistress::setDepth), float, bool>);
static_assert(takes<decltype(&ElectricMistress::setFeedback), float, bool>);
static_assert(takes<decltype(&ElectricMistress::setFilterMatrixMode), bool, bool>);
static_assert(std::is_void_v<decltype(std::declval<ElectricMistress&>().setFilterMatrixMode(true))>);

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
        // The curves' inner points, at a quarter, half and three quarters of the depth.
        {false, 1.0f, 0.25f, 0.8f, 3.9f},
        {false, 1.0f, 0.5f, 0.8f, 5.7f},
        {false, 1.0f, 0.75f, 0.8f, 7.6f},
        {false, 11.5f, 0.25f, 0.8f + 0.7f, 3.9f - 0.8f},
        {false, 11.5f, 0.5f, 0.8f + 1.3f, 5.7f - 1.4f},
        {false, 11.5f, 0.75f, 0.8f + 1.8f, 7.6f - 2.2f},
        {true, 1.0f, 0.25f, 1.76f, 1.76f},
        {true, 1.0f, 0.5f, 4.33f, 4.33f},
        {true, 1.0f, 0.75f, 6.56f, 6.56f},
        // A depth past either end is taken as it comes; the curves hold their positions to 0..1.
        {false, 1.0f, -0.5f, 0.8f, 3.1f},
        {false, 1.0f, 1.5f, 0.8f, 8.5f},
        {false, 11.5f, 1.5f, 0.8f + 2.1f, 8.5f - 2.5f},
        {true, 1.0f, -0.5f, 0.87f, 0.87f},
        {true, 1.0f, 1.5f, 7.86f, 7.86f},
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

// From 1.6744 Hz the sweep narrows from both ends by (rate - 1.6744) / 9.8256 of the depth
// curves, 0 at the break and 1 at 11.5 Hz; below the break it does not narrow.
TEST(ElectricMistress, TheSweepNarrowsFromTheBreakRateOn) {
    struct Case {
        float rateHz;
        double narrowing;
    };
    const Case cases[] = {
        {1.0f, 0.0},   {1.6743f, 0.0}, {1.6744f, 0.0}, {3.0f, (3.0 - 1.6744) / 9.8256},
        {6.5872f, 0.5}, {11.5f, 1.0},  {40.0f, 1.0},
    };
    for (const Case& c : cases) {
        ElectricMistress flanger(64, kRate);
        flanger.setRate(c.rateHz, true); // the narrowing glides even so
        EXPECT_EQ(flanger.getMinRateSmoother().getCurrent(), 0.0f) << c.rateHz;
        EXPECT_NEAR(flanger.getMinRateSmoother().getTarget(), c.narrowing, 1e-6) << c.rateHz;
        EXPECT_NEAR(flanger.getMaxRateSmoother().getTarget(), c.narrowing, 1e-6) << c.rateHz;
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

// The rate is held to 0.0455..11.5 Hz. At and above 0.2857 Hz the clipper follows the rate curves
// (knee 0.88 and drive 1.1 half-way, at 5.89285 Hz; 0.69 and 1.5 at 11.5 Hz); below it a feedback knob
// past 0.5 sets the slow curves (at knob 1 knee 0.95, drive 1.01 and the oscillator offset -0.05),
// and a knob under 0.5 leaves knee and drive at 1 (the knee held at 0.999). The feedback gain glides with 3.2 ms.
TEST(ElectricMistress, TheRateLimitsAndTheClipperAndOffsetCurves) {
    struct Case {
        float rateHz;
        float feedback;
        float heldHz, knee, drive, offset;
    };
    const Case cases[] = {
        {0.01f, 0.3f, 0.0455f, 0.999f, 1.0f, 0.0f},       {0.1f, 1.0f, 0.1f, 0.95f, 1.01f, -0.05f},
        {0.1f, 0.75f, 0.1f, 0.975f, 1.005f, -0.025f},  {5.89285f, 0.3f, 5.89285f, 0.88f, 1.1f, 0.0f},
        {11.5f, 1.0f, 11.5f, 0.69f, 1.5f, 0.0f},        {30.0f, 0.3f, 11.5f, 0.69f, 1.5f, 0.0f},
        // At the break the curves start at knee 1 (held at 0.999) and drive 1; between their points
        // they run straight: a quarter and three quarters of the way to 11.5 Hz.
        {0.2857f, 0.3f, 0.2857f, 0.999f, 1.0f, 0.0f},    {3.089275f, 0.3f, 3.089275f, 0.94f, 1.05f, 0.0f},
        {8.696425f, 0.3f, 8.696425f, 0.785f, 1.3f, 0.0f},
        // A feedback knob past either end: below 0 it is under 0.5 (knee 1, drive 1, no offset); past
        // 1 the slow curves hold their position at 1.
        {0.1f, -1.0f, 0.1f, 0.999f, 1.0f, 0.0f},       {0.1f, 2.0f, 0.1f, 0.95f, 1.01f, -0.05f},
    };
    for (const Case& c : cases) {
        ElectricMistress flanger(64, kRate);
        flanger.setRate(c.rateHz, true);
        flanger.setFeedback(c.feedback, true);
        EXPECT_NEAR(flanger.getRateHz(), c.heldHz, 5e-6f) << c.rateHz;
        EXPECT_NEAR(flanger.getShaper().getKnee(), c.knee, 5e-5f) << c.rateHz << " " << c.feedback;
        EXPECT_NEAR(flanger.getShaper().getDrive(), c.drive, 5e-5f) << c.rateHz << " " << c.feedback;
        EXPECT_NEAR(flanger.getOscillatorOffset(), c.offset, 5e-6f) << c.rateHz << " " << c.feedback;
    }
    // A rate set below 0.2857 Hz takes the slow shape the feedback knob left (knob 0.5 and more) or
    // knee 1 and drive 1 (under 0.5); the rate touches no offset. Feedback 1 at 0.1 Hz sets the slow
    // shape 0.95 / 1.01 and the offset -0.05; 5.89285 Hz moves the clipper to the rate curves' 0.88 /
    // 1.1, the offset staying; back at 0.1 Hz the slow shape returns. With the knob at 0.3 the slow
    // rate gives knee 1 (held at 0.999) and drive 1 again.
    {
        ElectricMistress flanger(64, kRate);
        flanger.setRate(0.1f, true);
        flanger.setFeedback(1.0f, true);
        const struct {
            float feedback; // NaN: left as it is
            float rateHz, knee, drive, offset;
        } steps[] = {{std::numeric_limits<float>::quiet_NaN(), 5.89285f, 0.88f, 1.1f, -0.05f},
                     {std::numeric_limits<float>::quiet_NaN(), 0.1f, 0.95f, 1.01f, -0.05f},
                     {std::numeric_limits<float>::quiet_NaN(), 0.2f, 0.95f, 1.01f, -0.05f},
                     {0.3f, 5.89285f, 0.88f, 1.1f, 0.0f},
                     {std::numeric_limits<float>::quiet_NaN(), 0.1f, 0.999f, 1.0f, 0.0f}};
        for (const auto& st : steps) {
            if (!std::isnan(st.feedback)) {
                flanger.setFeedback(st.feedback, true);
            }
            flanger.setRate(st.rateHz, true);
            EXPECT_NEAR(flanger.getShaper().getKnee(), st.knee, 5e-5f) << st.rateHz << " " << st.feedback;
            EXPECT_NEAR(flanger.getShaper().getDrive(), st.drive, 5e-5f) << st.rateHz << " " << st.feedback;
            EXPECT_NEAR(flanger.getOscillatorOffset(), st.offset, 5e-6f) << st.rateHz << " " << st.feedback;
        }
    }
    // As built: rate 0.2857 Hz and feedback knob 0.5 given as targets only, so the feedback gain is
    // on its way from 0 to the curve's 0.2975.
    {
        const ElectricMistress fresh(64, kRate);
        EXPECT_EQ(fresh.getRateHz(), 0.2857f);
        EXPECT_NEAR(fresh.getFeedbackGainSmoother().getTarget(), 0.2975f, 5e-5f);
        EXPECT_EQ(fresh.getFeedbackGainSmoother().getCurrent(), 0.0f);
        EXPECT_EQ(fresh.getOscillatorOffset(), 0.0f);
    }
    const ElectricMistress built(64, kRate);
    const auto weight = [](float s) { return SmoothedValue(TimeConstantSec{s}, kRate).getInputWeight(); };
    EXPECT_EQ(built.getFeedbackGainSmoother().getInputWeight(), weight(0.0032f));
    EXPECT_GT(built.getFeedbackGainSmoother().getInputWeight(), weight(0.00325f));
    EXPECT_LT(built.getFeedbackGainSmoother().getInputWeight(), weight(0.00315f));
}

// The feedback curve: gain 0 at knob 0, 0.2975 at the middle and 0.6953 at full.
TEST(ElectricMistress, TheFeedbackKnobFollowsItsCurve) {
    // Between its points the curve runs straight: 0.14875 at a quarter, 0.4964 at three quarters.
    // Past either end the curve holds its position: 0 below 0 and 0.6953 above 1.
    const float cases[][2] = {{0.0f, 0.0f},     {0.5f, 0.2975f},  {1.0f, 0.6953f}, {0.25f, 0.14875f},
                              {0.75f, 0.4964f}, {-1.0f, 0.0f},    {2.0f, 0.6953f}};
    for (const auto& c : cases) {
        ElectricMistress flanger(64, kRate);
        flanger.setFeedback(c[0], true);
        EXPECT_NEAR(flanger.getFeedbackGainSmoother().getTarget(), c[1], 5e-5f) << c[0];
        EXPECT_NEAR(flanger.getFeedbackGainSmoother().getCurrent(), c[1], 5e-5f) << c[0];
    }
    // The gain glides one 3.2 ms step a sample: from the built 0, a knob of 1 set to glide has come
    // 0.0070611 of the way to 0.6953 after one sample, 0.63181 after 141 (3.2 ms) and 0.95606 after 441.
    ElectricMistress flanger(64, kRate);
    flanger.setFeedback(1.0f, false);
    int samples = 0;
    for (const auto& [count, fraction] : {std::pair{1, 0.0070611}, std::pair{141, 0.63181}, std::pair{441, 0.95606}}) {
        for (; samples < count; ++samples) {
            flanger.process(0.0f);
        }
        EXPECT_NEAR(flanger.getFeedbackGainSmoother().getCurrent() / 0.6953, fraction, fraction < 0.01 ? 5e-8 : 5e-6)
            << count;
    }
}

// The signal path against a chain built from its figures, sample for sample, in filter-matrix mode
// (the delay held where the depth puts it: 0.00433 s at depth 0.5) at full feedback (gain 0.6953):
// the input x 1.25 through a 100 Hz high-pass plus the feedback, a +19.25 dB 1880 Hz Q 0.44 shelf,
// the line, a 22 kHz Q 0.0014 low-pass, a +8 dB 18 kHz Q 0.707 shelf and a 90 Hz Q 0.707 high-pass;
// the feedback a 555 Hz low-pass of that; out half wet and half pre-emphasised through -19.8 dB at
// 4000 Hz and -6 dB at 3000 Hz (both Q 0.44).
// So low a Q makes the 22 kHz wet low-pass a first-order low-pass whose 3 dB corner lies near
// 5.3 kHz at 44.1 kHz: between 5250 and 5350 Hz, by the response of its impulse.
TEST(ElectricMistress, TheWetLowPassActsAsAFirstOrderLowPassNear5Point3Kilohertz) {
    SVLpf wetLowPass(0.0f, 22000.0f, 0.0014f, kRate);
    std::vector<float> h(8192, 0.0f);
    h[0] = 1.0f;
    wetLowPass.processInPlace(h.data(), static_cast<int>(h.size()));
    const auto gainDb = [&h](double hz) {
        double re = 0.0, im = 0.0;
        for (std::size_t n = 0; n < h.size(); ++n) {
            re += h[n] * std::cos(2.0 * M_PI * hz * static_cast<double>(n) / kRate);
            im -= h[n] * std::sin(2.0 * M_PI * hz * static_cast<double>(n) / kRate);
        }
        return 10.0 * std::log10(re * re + im * im);
    };
    const double corner = 10.0 * std::log10(0.5);
    EXPECT_GT(gainDb(5250.0), corner);
    EXPECT_LT(gainDb(5350.0), corner);
    EXPECT_NEAR(gainDb(100.0), 0.0, 0.01);
}

TEST(ElectricMistress, TheSignalPathIsItsFiltersInTurn) {
    constexpr int kBlock = 64;
    ElectricMistress flanger(kBlock, kRate);
    flanger.setFilterMatrixMode(true);
    flanger.setDepth(0.5f, true);
    flanger.setFeedback(1.0f, true);
    flanger.setRate(1.0f, true);
    OnePoleHpf inputHighPass(100.0f, kRate, kBlock);
    SVHighShelf preEmphasis(19.25f, 1880.0f, 0.44f, kRate);
    SVLpf wetLowPass(0.0f, 22000.0f, 0.0014f, kRate);
    SVHighShelf presence(8.0f, 18000.0f, 0.707f, kRate);
    SVHpf wetHighPass(0.0f, 90.0f, 0.707f, kRate);
    SVHighShelf firstDeEmphasis(-19.8f, 4000.0f, 0.44f, kRate);
    SVHighShelf secondDeEmphasis(-6.0f, 3000.0f, 0.44f, kRate);
    FractionalDelay line(2048, FractionalDelay::kAllpass);
    OnePoleLpfWithZero feedbackFilter(555.0f, kRate, kBlock);
    float feedback = 0.0f;
    double worst = 0.0;
    double peak = 0.0;
    for (int n = 0; n < 20000; ++n) {
        const float x = 0.3f * std::sin(0.013f * static_cast<float>(n)) + 0.2f * std::sin(0.29f * static_cast<float>(n));
        const float y = flanger.process(x);
        const float delay = flanger.getDelaySamples();
        if (n == 0) {
            EXPECT_NEAR(delay / kRate, 0.00433f, 5e-6f);
        }
        feedback *= 0.6953f;
        float p = inputHighPass.process(x * 1.25f) + feedback;
        preEmphasis.processInPlace(&p, 1);
        float w = line.process(p, delay);
        wetLowPass.processInPlace(&w, 1);
        presence.processInPlace(&w, 1);
        wetHighPass.processInPlace(&w, 1);
        feedback = feedbackFilter.process(w);
        float expected = w * 0.5f + p * 0.5f;
        firstDeEmphasis.processInPlace(&expected, 1);
        secondDeEmphasis.processInPlace(&expected, 1);
        worst = std::max(worst, static_cast<double>(std::fabs(y - expected)));
        peak = std::max(peak, static_cast<double>(std::fabs(expected)));
    }
    EXPECT_GT(peak, 0.05);
    EXPECT_EQ(worst, 0.0) << "the path is its filters in turn, bit for bit";
}

// In filter-matrix mode a depth change glides the fixed delay with a 0.32 s time constant, one
// step a sample (0.00087 fs to 0.00786 fs samples from depth 0 to 1).
TEST(ElectricMistress, TheMatrixDelayGlidesWithAThirdOfASecond) {
    ElectricMistress flanger(64, kRate);
    flanger.setFilterMatrixMode(true);
    flanger.setDepth(0.0f, true);
    flanger.process(0.0f);
    SmoothedValue expected(0.0f, TimeConstantSec{0.32f}, kRate);
    expected.setTarget(flanger.getDelaySamples(), true);
    flanger.setDepth(1.0f, false);
    expected.setTarget(0.00786f * kRate);
    for (int n = 0; n < static_cast<int>(kRate); ++n) {
        flanger.process(0.0f);
        ASSERT_EQ(flanger.getDelaySamples(), expected.process()) << n;
    }
}

// The mode switch stores the mode alone and takes effect at the next sample. In filter-matrix mode
// the oscillator stands still and a depth sets only the fixed delay; back in the sweeping mode the
// oscillator goes on where it stopped, over the range of the depth set before: the delay is, bit for
// bit, that of a twin that never left the sweeping mode.
TEST(ElectricMistress, LeavingFilterMatrixModeResumesTheSweepWhereItStopped) {
    const auto build = [] {
        auto flanger = std::make_unique<ElectricMistress>(64, kRate);
        flanger->setRate(1.0f, true);
        flanger->setDepth(1.0f, true);
        flanger->setFeedback(0.3f, true);
        return flanger;
    };
    auto twin = build();
    auto flanger = build();
    const int before = static_cast<int>(0.3f * kRate);
    for (int n = 0; n < before; ++n) {
        twin->process(0.0f);
        flanger->process(0.0f);
    }
    flanger->setFilterMatrixMode(true);
    flanger->setDepth(0.0f, true);
    for (int n = 0; n < 5000; ++n) {
        flanger->process(0.0f);
        // The curve's first point times fs, snapped into its smoother, which holds it bit for bit.
        ASSERT_EQ(flanger->getDelaySamples(), 0.00087f * kRate) << n;
    }
    flanger->setFilterMatrixMode(false);
    for (int n = 0; n < 2000; ++n) {
        twin->process(0.0f);
        flanger->process(0.0f);
        ASSERT_EQ(flanger->getDelaySamples(), twin->getDelaySamples()) << n;
    }
}

// A depth turned in the sweeping mode leaves the fixed delay alone: back in filter-matrix mode the
// delay is where the last depth set in that mode put it (0.00176 fs at a quarter), not where the
// knob now stands (depth 1 would give 0.00786 fs), until the depth is set again there.
TEST(ElectricMistress, ADepthSetWhileSweepingLeavesTheFixedDelayWhereItWas) {
    ElectricMistress flanger(64, kRate);
    flanger.setRate(1.0f, true);
    flanger.setFeedback(0.3f, true);
    flanger.setFilterMatrixMode(true);
    flanger.setDepth(0.25f, true);
    flanger.process(0.0f);
    const float fixed = flanger.getDelaySamples();
    EXPECT_NEAR(fixed / kRate, 0.00176f, 5e-8f);
    flanger.setFilterMatrixMode(false);
    flanger.setDepth(1.0f, true);
    for (int n = 0; n < 1000; ++n) {
        flanger.process(0.0f);
    }
    flanger.setFilterMatrixMode(true);
    for (int n = 0; n < 1000; ++n) {
        flanger.process(0.0f);
        ASSERT_EQ(flanger.getDelaySamples(), fixed) << n;
    }
    flanger.setDepth(1.0f, true);
    flanger.process(0.0f);
    EXPECT_NEAR(flanger.getDelaySamples() / kRate, 0.00786f, 5e-8f);
}

// Below 1.6744 Hz a depth change glides the sweep's long end with a 0.1 s time constant: against a
// twin whose depth jumped (the same sweep position w = (D - Dmin) / (Dmax - Dmin)), the delay is
// Dmin + (f fs - Dmin) w with f gliding from 0.0031 s to 0.0085 s, Dmin = 0.0008 fs.
TEST(ElectricMistress, TheSweepsLongEndGlidesWithATenthOfASecond) {
    ElectricMistress jumped(64, kRate), gliding(64, kRate);
    for (ElectricMistress* f : {&jumped, &gliding}) {
        f->setRate(1.0f, true);
        f->setFeedback(0.3f, true);
        f->setDepth(0.0f, true);
    }
    jumped.setDepth(1.0f, true);
    gliding.setDepth(1.0f, false);
    SmoothedValue longEnd(0.0f, TimeConstantSec{0.1f}, kRate);
    longEnd.setTarget(0.0031f, true); // seconds, as the flanger glides it
    longEnd.setTarget(0.0085f);
    const float shortest = 0.0008f * kRate;
    for (int n = 0; n < static_cast<int>(kRate); ++n) {
        jumped.process(0.0f);
        gliding.process(0.0f);
        const float w = (jumped.getDelaySamples() - shortest) / (0.0085f * kRate - shortest);
        // The sweep's share w is read back from the twin by a quotient, which rounds apart (6.1e-5
        // samples at most seen).
        ASSERT_NEAR(gliding.getDelaySamples(), shortest + (longEnd.process() * kRate - shortest) * w, 2e-4f) << n;
    }
}

// The sweep against its parts built from the figures while the rate glides from 1 to 1.5 Hz with
// its 0.032 s time constant: the triangle (built at 0.2857 Hz, amplitude 1) at the glided rate,
// rounded by the clipper whose knee and drive the rate curves give at (rate - 0.2857) / 11.2143,
// swept between 0.0008 fs and the depth's 0.0085 fs samples.
TEST(ElectricMistress, TheSweepFollowsTheRateThroughItsGlide) {
    ElectricMistress flanger(64, kRate);
    flanger.setRate(1.0f, true);
    flanger.setDepth(1.0f, true);
    flanger.setFeedback(0.3f, true);
    flanger.setRate(1.5f, false);
    TaperPiecewiseLinear knee, drive;
    knee.init(tables::endpoints(tables::kElectricMistressRateKnee));
    drive.init(tables::endpoints(tables::kElectricMistressRateDrive));
    SoftClipper clipper;
    const float n = (1.5f - 0.2857f) / 11.2143f;
    clipper.setClampedCoefficient(knee.calc(n));
    clipper.setDrive(drive.calc(n));
    LfoTriangle lfo(0.2857f, 0.0f, kRate, 1.0f, 0.0f);
    SmoothedValue rate(0.0f, TimeConstantSec{0.032f}, kRate);
    rate.setTarget(1.0f, true);
    rate.setTarget(1.5f);
    const float shortest = (0.0f * 0.0021f + 0.0008f) * kRate;
    const float longest = (0.0085f - 0.0f * 0.0025f) * kRate;
    for (int i = 0; i < static_cast<int>(kRate); ++i) {
        flanger.process(0.0f);
        lfo.setFreq(rate.process());
        const float s = clipper.process(lfo.process());
        ASSERT_EQ(flanger.getDelaySamples(), shortest + (longest - shortest) * (s + 1.0f) * 0.5f) << i;
    }
}

// The sweep against its parts while the five sweep values glide with 0.1 s each, one step a sample:
// Dmin = (c b + 0.0008) fs, Dmax = (f - e d) fs. Fresh, the constructor's rate 0.2857 Hz and depth 0.5
// are targets only: the rate glides up from 0 with 0.032 s, b, d and f from 0 to 0.0013, 0.0014 and
// 0.0057 s, c and e stay 0, the clipper at knee 1 (held at 0.999) and drive 1. At 11.5 Hz with the
// depth moved from 0 to 1: c and e glide from 0 to 1 (never at once), b from 0.0006 to 0.0021 s, d
// from 0.0006 to 0.0025 s and f from 0.0031 to 0.0085 s, the clipper at the rate curves' ends.
TEST(ElectricMistress, TheSweepFollowsItsFiveValuesThroughTheirTenthOfASecondGlides) {
    for (const bool fresh : {true, false}) {
        SCOPED_TRACE(fresh ? "fresh" : "11.5 Hz, depth 0 to 1");
        ElectricMistress flanger(64, kRate);
        SmoothedValue rate(0.0f, TimeConstantSec{0.032f}, kRate);
        SmoothedValue b(0.0f, TimeConstantSec{0.1f}, kRate), c(0.0f, TimeConstantSec{0.1f}, kRate),
            d(0.0f, TimeConstantSec{0.1f}, kRate), e(0.0f, TimeConstantSec{0.1f}, kRate),
            f(0.0f, TimeConstantSec{0.1f}, kRate);
        SoftClipper clipper;
        if (fresh) {
            rate.setTarget(0.2857f);
            b.setTarget(0.0013f);
            d.setTarget(0.0014f);
            f.setTarget(0.0057f);
            clipper.setClampedCoefficient(1.0f);
            clipper.setDrive(1.0f);
        } else {
            flanger.setRate(11.5f, true);
            flanger.setFeedback(0.3f, true);
            flanger.setDepth(0.0f, true);
            flanger.setDepth(1.0f, false);
            rate.setTarget(11.5f, true);
            c.setTarget(1.0f);
            e.setTarget(1.0f);
            b.setTarget(0.0006f, true);
            b.setTarget(0.0021f);
            d.setTarget(0.0006f, true);
            d.setTarget(0.0025f);
            f.setTarget(0.0031f, true);
            f.setTarget(0.0085f);
            TaperPiecewiseLinear knee, drive;
            knee.init(tables::endpoints(tables::kElectricMistressRateKnee));
            drive.init(tables::endpoints(tables::kElectricMistressRateDrive));
            const float n = (11.5f - 0.2857f) / 11.2143f;
            clipper.setClampedCoefficient(knee.calc(n));
            clipper.setDrive(drive.calc(n));
        }
        LfoTriangle lfo(0.2857f, 0.0f, kRate, 1.0f, 0.0f);
        for (int i = 0; i < static_cast<int>(0.5f * kRate); ++i) {
            flanger.process(0.0f);
            const float bv = b.process(), cv = c.process(), dv = d.process(), ev = e.process(), fv = f.process();
            lfo.setFreq(rate.process());
            const float sv = clipper.process(lfo.process());
            const float shortest = (cv * bv + 0.0008f) * kRate;
            const float longest = (fv - ev * dv) * kRate;
            ASSERT_EQ(flanger.getDelaySamples(), shortest + (longest - shortest) * (sv + 1.0f) * 0.5f) << i;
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

// Rate, depth and feedback, each moved after a warm-up on a tone: with the flag the new value is
// heard in the next 64 samples, without it the knob is still on its way, and the glide arrives (the
// rate's leaves the sweep's phase behind, the depth's a trace in the line that the feedback keeps).
TEST(ElectricMistress, ItsKnobsJumpWithTheFlagAndGlideWithoutAndTheModeIgnoresIt) {
    static constexpr int kChunk = 64;
    struct Row {
        const char* name;
        void (ElectricMistress::*set)(float, bool);
        float to;
        double arrived;
    };
    // The depth's 0.1 s smoothers are still e^-5.8 short after 400 blocks of 64 (2.2e-3 seen, 4.3e-4
    // 4000 blocks on); the feedback's twins stay apart by the rounding in the loop (4.4e-6 seen).
    static constexpr Row rows[] = {{"rate", &ElectricMistress::setRate, 2.0f, -1.0},
                                   {"depth", &ElectricMistress::setDepth, 0.9f, 5e-3},
                                   {"feedback", &ElectricMistress::setFeedback, 0.9f, 2e-5}};
    const auto make = [] {
        auto flanger = std::make_unique<ElectricMistress>(kChunk, kRate);
        flanger->setRate(0.5f, true);
        flanger->setDepth(0.3f, true);
        flanger->setFeedback(0.3f, true);
        return flanger;
    };
    const auto run = [](ElectricMistress& flanger, int b) {
        std::vector<float> out(kChunk);
        for (int i = 0; i < kChunk; ++i) {
            out[static_cast<std::size_t>(i)] =
                flanger.process(0.3f * std::sin(0.05f * static_cast<float>(b * kChunk + i)));
        }
        return out;
    };
    for (const Row& row : rows) {
        initflag::expectJumpsAndGlideArrives(
            row.name, make, [&row](ElectricMistress& f, bool immediate) { (f.*row.set)(row.to, immediate); }, run, 20,
            400, row.arrived, 4);
    }
    // The filter-matrix mode ignores its flag: given either flag, the flanger plays as a twin given the
    // bool alone, sample for sample, on the way into the mode and out of it.
    for (const bool on : {true, false}) {
        for (const bool immediate : {true, false}) {
            const auto from = [on, &make] {
                auto flanger = make();
                flanger->setFilterMatrixMode(!on);
                return flanger;
            };
            initflag::expectFlagIgnored(
                std::string(on ? "matrix on" : "matrix off") + (immediate ? ", flag set" : ", flag clear"), from,
                [on, immediate](ElectricMistress& f, bool flagged) {
                    if (flagged) {
                        f.setFilterMatrixMode(on, immediate);
                    } else {
                        f.setFilterMatrixMode(on);
                    }
                },
                run, 20, 20);
        }
    }
}
