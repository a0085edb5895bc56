#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DelayTestSupport.h"
#include "InitFlagChecks.h"

#include "delay/MemoryMan/MemoryMan.h"
#include "delay/MemoryMan/MemoryManBandPass.h"
#include "delay/MemoryMan/MemoryManStereo.h"
#include "dsp4-math/BbdDelay.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// The setters' forms: the ones that take the init flag and the ones that take the value alone.
static_assert(std::is_convertible_v<decltype(&MemoryMan::setBlend), void (MemoryMan::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&MemoryMan::setLevel), void (MemoryMan::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&MemoryMan::setFeedback), void (MemoryMan::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&MemoryMan::setChrVib), void (MemoryMan::*)(bool, bool)>);
static_assert(std::is_convertible_v<decltype(&MemoryMan::setDepth), void (MemoryMan::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&MemoryMan::setNoiseLvl), void (MemoryMan::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&MemoryManStereo::setBlend), void (MemoryManStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&MemoryManStereo::setLevel), void (MemoryManStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&MemoryManStereo::setFeedback), void (MemoryManStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&MemoryManStereo::setChrVib), void (MemoryManStereo::*)(bool, bool)>);
static_assert(std::is_convertible_v<decltype(&MemoryManStereo::setDepth), void (MemoryManStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&MemoryManStereo::setNoiseLvl), void (MemoryManStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&MemoryMan::setDelayTime), void (MemoryMan::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&MemoryMan::setDelayTimeSeamless), void (MemoryMan::*)(float)>);
static_assert(std::is_convertible_v<decltype(&MemoryManStereo::setDelayTimeLeft),
                                    void (MemoryManStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&MemoryManStereo::setDelayTimeRight),
                                    void (MemoryManStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&MemoryManStereo::setDelayTimeSeamless),
                                    void (MemoryManStereo::*)(float, float)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 128;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Runs blocks of the given input (a function of the sample index) and returns all outputs.
template <typename Input> std::vector<float> run(MemoryMan& mm, int blocks, Input in) {
    std::vector<float> x(kBlock), y(kBlock), all;
    int n = 0;
    for (int b = 0; b < blocks; ++b) {
        for (float& v : x) {
            v = in(n++);
        }
        mm.process(x.data(), y.data());
        all.insert(all.end(), y.begin(), y.end());
    }
    return all;
}

// The band-pass on either side of the line, against its analogue prototype's response: the
// bilinear transform without pre-warping puts the prototype's f Hz at (fs/pi)·atan(pi·f/fs), so the
// discrete filter is read there. Its gain comes from its impulse response (long enough that the
// 1.7 Hz corner's tail has died away), each point within its last digit (the approximate points
// within their wider margin).
TEST(MemoryManBandPass, TheScaledPrototypeIsFlatThroughTheBandAndFallsAboveIt) {
    constexpr double kPi = 3.14159265358979323846;
    const double fs = 48000.0;
    MemoryManBandPass filter(kBlock, static_cast<float>(fs));
    std::vector<double> h(400000);
    for (std::size_t n = 0; n < h.size(); ++n) {
        h[n] = filter.process(n == 0 ? 1.0f : 0.0f);
    }
    struct Point {
        double hz;
        double dB;
        double window;
    };
    const auto gainDb = [&](double hz) {
        const double w = 2.0 * std::atan(kPi * hz / fs); // radians per sample
        std::complex<double> sum = 0.0;
        for (std::size_t n = 0; n < h.size(); ++n) {
            sum += h[n] * std::polar(1.0, -w * static_cast<double>(n));
        }
        return 20.0 * std::log10(std::abs(sum));
    };
    for (const Point p : {Point{2000.0, -0.13, 0.005}, Point{5000.0, -7.8, 0.05}, Point{10000.0, -24.7, 0.05}}) {
        EXPECT_NEAR(gainDb(p.hz), p.dB, p.window) << p.hz << " Hz";
    }
    // The two -3 dB corners. The prototype's coefficients and scale, which the three points above
    // hold, put them at 1.794 Hz and 3834 Hz; the rounder "about 1.7 Hz and 3.85 kHz" the voicing is
    // known by lie 0.09 dB and 0.06 dB short of -3 dB there, and the coefficients are kept. Each
    // crossing is held within 5 mHz and 5 Hz.
    EXPECT_LT(gainDb(1.789), -3.0);
    EXPECT_GT(gainDb(1.799), -3.0);
    EXPECT_GT(gainDb(3829.0), -3.0);
    EXPECT_LT(gainDb(3839.0), -3.0);
}

// The band-pass is its analogue prototype 0.136 s / (6.28176384e-15 s^4 + 3.348828624384e-10 s^3 +
// 7.6665291648e-6 s^2 + 0.1010762 s + 1), scaled by 0.6998419960022735, carried over by the bilinear
// transform with c = 2 fs: the discrete response at 2 atan(pi f / fs) is the prototype's at f. Through
// 20 Hz .. 3 kHz it stays within about 0.5 dB of 0 dB.
TEST(MemoryManBandPass, ItIsTheScaledPrototypeThroughTheBilinearTransform) {
    constexpr double kPi = 3.14159265358979323846;
    const double fs = 48000.0;
    MemoryManBandPass filter(kBlock, static_cast<float>(fs));
    std::vector<double> h(400000);
    for (std::size_t n = 0; n < h.size(); ++n) {
        h[n] = filter.process(n == 0 ? 1.0f : 0.0f);
    }
    const auto discreteDb = [&](double hz) {
        const double w = 2.0 * std::atan(kPi * hz / fs);
        std::complex<double> sum = 0.0;
        for (std::size_t n = 0; n < h.size(); ++n) {
            sum += h[n] * std::polar(1.0, -w * static_cast<double>(n));
        }
        return 20.0 * std::log10(std::abs(sum));
    };
    const auto prototypeDb = [](double hz) {
        const std::complex<double> s(0.0, 2.0 * kPi * hz);
        const std::complex<double> den =
            (((6.28176384e-15 * s + 3.348828624384e-10) * s + 7.6665291648e-6) * s + 0.1010762) * s + 1.0;
        return 20.0 * std::log10(std::abs(0.6998419960022735 * 0.136 * s / den));
    };
    for (const double hz : {5.0, 20.0, 100.0, 700.0, 2000.0, 3000.0, 5000.0, 10000.0, 18000.0}) {
        EXPECT_NEAR(discreteDb(hz), prototypeDb(hz), 1e-3) << hz << " Hz";
    }
    for (double hz = 20.0; hz <= 3000.0; hz *= 1.25) {
        EXPECT_LT(std::fabs(discreteDb(hz)), 0.55) << hz << " Hz";
    }
}

// The line as built: 16384 stages (8192 buckets) at a 16640 Hz clock, its shaping y + 0.0625 -
// 6.024096e-3 y^2 - 0.03125 y^3 and a hiss of -50 dB at full noise; the feedback loop's 2820 Hz
// low-pass.
TEST(MemoryMan, TheLineAndTheFeedbackLowPassHaveTheirFigures) {
    MemoryMan delay(64, 44100.0f);
    const BbdDelay& line = delay.getLine();
    EXPECT_EQ(line.getBucketCount(), 8192);
    EXPECT_EQ(line.getClockRate(), 16640.0f);
    EXPECT_NEAR(line.getParameter1(), 0.0060241, 5e-8);
    EXPECT_EQ(line.getParameter1(), 6.024096e-3f); // to all seven digits: 6.0241e-3 is another float
    EXPECT_EQ(line.getParameter2(), 0.03125f);
    EXPECT_EQ(line.getParameter3(), 0.0625f);
    EXPECT_NEAR(line.getNoiseAmount(), std::pow(10.0, -50.0 / 20.0), 1e-8);
    const auto weight = [](float hz) { return OnePoleLpf(hz, 44100.0f).getInputWeight(); };
    EXPECT_EQ(delay.getFeedbackLowPass().getInputWeight(), weight(2820.0f));
    EXPECT_NE(delay.getFeedbackLowPass().getInputWeight(), weight(2819.5f));
    EXPECT_NE(delay.getFeedbackLowPass().getInputWeight(), weight(2820.5f));
}

// One sample of a channel around stages that pass their input (the envelopes and lags read 0, the
// expander 1): the compressor divides by its envelope plus 0.0001, and the loop feeds back the
// line's output times 2.3 times the feedback.
struct PassStage {
    float process(float x) { return x; }
    float process() { return 0.0f; } // the sweep
    float processSaturated(float x) { return x; }
    float processRectified(float) { return level; }
    void setClockRate(float) {}
    void reset() {}
    float level = 0.0f;
};
struct StubChannel {
    float lastFeedback = 0.0f, lastCompressed = 0.0f;
    PassStage inputLowPass, compressorEnvelope, inputBandPass, lfo, line, outputBandPass, expanderEnvelope,
        feedbackLowPass;
    struct Zero {
        float process(float) { return 0.0f; }
    } inputLag, outputLag;
};
struct ChannelProbe : MemoryManControls<ChannelProbe> {
    using MemoryManControls::Block;
    using MemoryManControls::channelSample;
};

TEST(MemoryMan, TheCompressorAndTheLoopTakeTheirConstants) {
    StubChannel channel;
    channel.expanderEnvelope.level = 1.0f;
    ChannelProbe::Block controls{};
    controls.inputGain = 1.0f;
    controls.feedback = 0.5f;
    ChannelProbe::channelSample(channel, 2e-5f, controls, 1.0f, false);
    EXPECT_FLOAT_EQ(channel.lastCompressed, 2e-5f / 0.0001f);
    EXPECT_FLOAT_EQ(channel.lastFeedback, 0.2f * 2.3f * 0.5f);
    channel.compressorEnvelope.level = 0.0099f; // the envelope of the compressed sample
    channel.lastFeedback = 0.0f;
    ChannelProbe::channelSample(channel, 0.03f, controls, 1.0f, false);
    EXPECT_FLOAT_EQ(channel.lastCompressed, 0.03f / 0.01f);
}

TEST(MemoryMan, DelayTimeIsHeldToThirtyMillisecondsToOneSecond) {
    struct Case {
        float seconds;
        float clockHz;
    };
    const Case cases[] = {{0.5f, 16384.0f},    {1.0f, 8192.0f},     {2.0f, 8192.0f},
                          {0.01f, 273066.67f}, {0.03f, 273066.67f}, {kNaN, 273066.67f}};
    for (const Case& c : cases) {
        MemoryMan mm(kBlock, kRate);
        mm.setDelayTime(c.seconds, true);
        EXPECT_NEAR(mm.getClockTarget(), c.clockHz, 0.05f) << c.seconds; // 8192 / 0.03 s to the hertz and below
    }
}

TEST(MemoryMan, DepthZeroHoldsTheClockAndDepthOneSweepsIt) {
    for (const float depthControl : {0.0f, 1.0f}) {
        MemoryMan mm(kBlock, kRate);
        mm.setDelayTime(0.5f, true);
        mm.setDepth(depthControl, true);
        float lo = 1e9f;
        float hi = 0.0f;
        std::vector<float> x(kBlock, 0.0f), y(kBlock);
        for (int b = 0; b < 400; ++b) { // about 1.2 periods of the 0.75 Hz sweep
            mm.process(x.data(), y.data());
            lo = std::min(lo, mm.getLineClockRate());
            hi = std::max(hi, mm.getLineClockRate());
        }
        if (depthControl == 0.0f) {
            EXPECT_FLOAT_EQ(lo, 16384.0f);
            EXPECT_FLOAT_EQ(hi, 16384.0f);
        } else {
            const float swing = 7.794663e-8f * 16384.0f * 16384.0f + 0.01803421f * 16384.0f + 445.1842f;
            EXPECT_NEAR(hi - 16384.0f, swing, 0.02f * swing);
            EXPECT_NEAR(16384.0f - lo, swing, 0.02f * swing);
        }
    }
}

// The sweep's swing at full depth is 7.794663e-8 C^2 + 0.01803421 C + 445.1842 Hz about the clock
// C = 8192 / time. Within 6e-8 of the swing, a unit in the last digit of any coefficient shows at
// one of these clocks.
TEST(MemoryMan, TheSweepSwingFollowsItsPolynomialInTheClock) {
    for (const float seconds : {1.0f, 0.5f, 0.1f, 0.03f}) {
        MemoryMan mm(kBlock, kRate);
        mm.setDelayTime(seconds, true);
        mm.setDepth(1.0f, true);
        run(mm, 1, [](int) { return 0.0f; });
        const auto c = static_cast<double>(8192.0f / seconds);
        const double swing = 7.794663e-8 * c * c + 0.01803421 * c + 445.1842;
        EXPECT_NEAR(mm.getSweepAmplitude(), swing, 6e-8 * swing) << seconds;
        // About +-598 Hz (7.3 % of the clock) at 1 s and +-11181 Hz (4.1 %) at 30 ms; the
        // polynomial gives 598.15 and 11181.85 Hz, held to their second place so that neither
        // 11181 nor 11182 passes.
        if (seconds == 1.0f) {
            EXPECT_NEAR(mm.getSweepAmplitude(), 598.0, 0.5);
            EXPECT_NEAR(mm.getSweepAmplitude(), 598.15, 0.005);
            EXPECT_NEAR(100.0 * mm.getSweepAmplitude() / c, 7.3, 0.05);
        } else if (seconds == 0.03f) {
            EXPECT_NEAR(mm.getSweepAmplitude(), 11181.85, 0.005);
            EXPECT_NEAR(100.0 * mm.getSweepAmplitude() / c, 4.1, 0.05);
        }
    }
    // The depth reaches the swing through the "t30" taper ("t20" or "t40" would show here).
    MemoryMan mm(kBlock, kRate);
    mm.setDelayTime(1.0f, true);
    mm.setDepth(0.5f, true);
    run(mm, 1, [](int) { return 0.0f; });
    const double full = 7.794663e-8 * 8192.0 * 8192.0 + 0.01803421 * 8192.0 + 445.1842;
    EXPECT_NEAR(mm.getSweepAmplitude(), StandardTaper("t30").calc(0.5f) * full, 1e-6 * full);
    EXPECT_GT(std::fabs(StandardTaper("t30").calc(0.5f) - StandardTaper("t20").calc(0.5f)), 1e-3f);
}

// The swing is formed in float as depth x (7.794663e-8 x C x C + 0.01803421 x C + 445.1842), the
// square term left to right: over every whole millisecond of the range the block's swing has those
// bits (squaring C first lands an ulp off at about one clock in fifty).
TEST(MemoryMan, TheSweepSwingIsFormedInTheBlockLawsOrder) {
    MemoryMan mm(kBlock, kRate);
    mm.setDepth(1.0f, true);
    std::vector<float> x(kBlock, 0.0f), y(kBlock);
    for (int ms = 30; ms <= 1000; ++ms) {
        const float seconds = static_cast<float>(ms) / 1000.0f;
        mm.setDelayTime(seconds, true);
        mm.process(x.data(), y.data());
        const float c = mm.getClockNow();
        ASSERT_NEAR(c, 8192.0f / seconds, 1e-6f * c);
        const float swing = mm.getDepthNow() * (7.794663e-8f * c * c + 0.01803421f * c + 445.1842f);
        ASSERT_EQ(mm.getSweepAmplitude(), swing) << ms << " ms";
    }
}

// The input gain is 0.32 at level 0 and 10.0 at level 1: with blend 0 the first sample of a click
// is the gain times the first step of the 5 Hz high-pass and the 4000 Hz low-pass.
TEST(MemoryMan, TheInputGainRunsFromPointThreeTwoToTen) {
    OnePoleLag lag(5.0f, kRate, 0.0f);
    OnePoleLpf lowPass(4000.0f, kRate);
    const float conditioned = lowPass.process(1.0f - lag.process(1.0f));
    for (const auto& [level, gain] : {std::pair{0.0f, 0.32f}, std::pair{1.0f, 10.0f}}) {
        MemoryMan mm(kBlock, kRate);
        mm.setDelayTime(0.5f, true);
        mm.setBlend(0.0f, true);
        mm.setLevel(level, true);
        const std::vector<float> y = run(mm, 1, [](int n) { return n == 0 ? 1.0f : 0.0f; });
        // A quotient of an output by its input, against the printed gain.
        EXPECT_NEAR(y[0] / conditioned, gain, 1e-5f * gain) << level;
    }
}

// Level and Feedback go through the "t20" taper and Depth through "t30", each knob held to 0..1.
TEST(MemoryMan, LevelFeedbackAndDepthFollowTheirTapers) {
    const StandardTaper t20("t20");
    const StandardTaper t30("t30");
    for (const float knob : {0.0f, 0.3f, 0.5f, 0.8f, 1.0f}) {
        MemoryMan mm(kBlock, kRate);
        mm.setLevel(knob, false);
        mm.setFeedback(knob, false);
        mm.setDepth(knob, false);
        EXPECT_EQ(mm.getLevelTarget(), t20.calc(knob)) << knob;
        EXPECT_EQ(mm.getFeedbackTarget(), t20.calc(knob)) << knob;
        EXPECT_EQ(mm.getDepthTarget(), t30.calc(knob)) << knob;
    }
    MemoryMan held(kBlock, kRate);
    held.setFeedback(3.0f, false);
    held.setDepth(-1.0f, false);
    EXPECT_EQ(held.getFeedbackTarget(), t20.calc(1.0f));
    EXPECT_EQ(held.getDepthTarget(), t30.calc(0.0f));
}

// ChrVib switched on without the flag glides the sweep rate from 0.75 Hz towards 4.4 Hz (0.1 s time
// constant), and the sweep takes every block's rate on its way: the line's clock, sample by sample in
// one-sample blocks, is a triangle given the glide's rate, the clock and the swing of each block
// (a sweep that kept to either end of the glide until it arrived would part from it).
TEST(MemoryMan, TheSweepTakesTheGlidingRateOfEachBlock) {
    MemoryMan mm(1, kRate);
    mm.setDelayTime(0.5f, true);
    mm.setDepth(1.0f, true);
    mm.setChrVib(false, true);
    LfoTriangle sweep(0.75f, 0.0f, kRate, 1.0f, 0.0f);
    float x = 0.0f, y = 0.0f;
    for (int n = 0; n < 4410; ++n) {
        if (n == 100) {
            mm.setChrVib(true, false);
        }
        mm.process(&x, &y);
        sweep.setFreq(mm.getLfoRateNow());
        sweep.setOffset(16384.0f);
        sweep.setAmplitude(mm.getSweepAmplitude());
        ASSERT_EQ(mm.getLineClockRate(), sweep.process()) << n;
    }
    EXPECT_GT(mm.getLfoRateNow(), 2.5f); // well on its way, not yet there
    EXPECT_LT(mm.getLfoRateNow(), 4.0f);
}

// The sweep runs at 0.75 Hz as built and with ChrVib off, at 4.4 Hz with it on: read from the
// line's clock sample by sample, a trough and the next peak lie half a period apart. At 0.75 Hz
// the triangle starts at the clock and rises (phase 0), peaking a quarter period in; a switch to
// 4.4 Hz keeps the counter where it stands in samples, so the faster sweep starts elsewhere.
TEST(MemoryMan, ChrVibSwitchesTheSweepRate) {
    MemoryMan mm(kBlock, kRate);
    mm.setChrVib(true, false);
    EXPECT_FLOAT_EQ(mm.getLfoRateTarget(), 4.4f);
    mm.setChrVib(false, false);
    EXPECT_FLOAT_EQ(mm.getLfoRateTarget(), 0.75f);

    struct Case {
        const char* what;
        int chrVib; // -1: never set
        double hz, halfUnit;
    };
    for (const Case c : {Case{"as built", -1, 0.75, 0.005}, Case{"off", 0, 0.75, 0.005}, Case{"on", 1, 4.4, 0.05}}) {
        MemoryMan sweep(1, kRate);
        sweep.setDelayTime(0.5f, true);
        sweep.setDepth(1.0f, true);
        if (c.chrVib >= 0) {
            sweep.setChrVib(c.chrVib == 1, true);
        }
        const auto period = static_cast<std::ptrdiff_t>(kRate / c.hz);
        std::vector<float> clock(static_cast<std::size_t>(2 * period));
        float x = 0.0f, y = 0.0f;
        for (float& v : clock) {
            sweep.process(&x, &y);
            v = sweep.getLineClockRate();
        }
        const auto trough = std::min_element(clock.begin(), clock.begin() + period);
        const auto peak = std::max_element(trough, trough + period);
        EXPECT_NEAR(kRate / (2.0 * static_cast<double>(peak - trough)), c.hz, c.halfUnit) << c.what;
        if (c.chrVib != 1) {
            EXPECT_EQ(clock[0], 16384.0f) << c.what;
            EXPECT_GT(clock[1], clock[0]) << c.what;
            const auto first = std::max_element(clock.begin(), clock.begin() + period) - clock.begin();
            EXPECT_NEAR(kRate / (4.0 * static_cast<double>(first)), c.hz, c.halfUnit) << c.what;
        }
    }
}

TEST(MemoryMan, LevelSpansInputGainPointThreeTwoToTen) {
    // Blend 0 passes the conditioned dry signal alone, linear in the input gain.
    float peaks[2] = {0.0f, 0.0f};
    for (int i = 0; i < 2; ++i) {
        MemoryMan mm(kBlock, kRate);
        mm.setDelayTime(0.5f, true);
        mm.setBlend(0.0f, true);
        mm.setLevel(static_cast<float>(i), true);
        const std::vector<float> y =
            run(mm, 100, [](int n) { return 0.01f * std::sin(0.07f * static_cast<float>(n)); });
        for (std::size_t k = y.size() / 2; k < y.size(); ++k) {
            peaks[i] = std::max(peaks[i], std::fabs(y[k]));
        }
    }
    EXPECT_NEAR(peaks[1] / peaks[0], 10.0f / 0.32f, 0.01f * 10.0f / 0.32f);
}

// The output d·2·blend + t·(1 - blend) is linear in the blend: at blend 0.5 it is the mean of blend 1
// (twice the wet signal) and blend 0 (the conditioned dry signal), sample for sample, with the echoes
// and their feedback running. The controls glide once a block with a 0.1 s time constant.
TEST(MemoryMan, BlendMixesTwiceTheWetWithTheDryAndTheControlsGlideATenthOfASecond) {
    const auto play = [](float blend) {
        MemoryMan mm(kBlock, kRate);
        mm.setDelayTime(0.05f, true);
        mm.setFeedback(0.6f, true);
        mm.setLevel(0.5f, true);
        mm.setBlend(blend, true);
        return run(mm, 200, [](int n) { return 0.05f * std::sin(0.031f * static_cast<float>(n)); });
    };
    const std::vector<float> dry = play(0.0f), wet = play(1.0f), half = play(0.5f);
    for (std::size_t k = 0; k < half.size(); k += 7) {
        ASSERT_EQ(half[k], 0.5f * (dry[k] + wet[k])) << k;
    }

    MemoryMan mm(kBlock, kRate);
    mm.setLevel(1.0f, false);
    const float target = mm.getLevelTarget();
    for (int k = 1; k <= 40; ++k) {
        run(mm, 1, [](int) { return 0.0f; });
        const auto at = [&](double tau) { return target * (1.0 - std::exp(-k * kBlock / (tau * kRate))); };
        EXPECT_GE(mm.getLevelNow(), at(0.105) - 1e-6) << "block " << k;
        EXPECT_LE(mm.getLevelNow(), at(0.095) + 1e-6) << "block " << k;
    }
}

// A glide of the delays' controls: from 0 towards `to`, one step a block with a 0.1 s time constant
// at 44100 / 128 Hz.
SmoothedValue blockGlideFromZero(float to) {
    SmoothedValue v(0.0f, TimeConstantSec{0.1f}, kRate / static_cast<float>(kBlock));
    v.setTarget(to);
    return v;
}

// A gliding blend takes its step once, before the block, and holds it through the block: each block
// of a delay gliding towards blend 1 is, sample for sample, that of a twin whose blend jumps to the
// value the glide stands at after that block. A jump's first step may land one float step beside
// its value, so the twins agree to 1e-6 (a step taken per sample, or after the block, moves the
// blend by about 0.01 within a block and the output by about 1e-3).
TEST(MemoryMan, AGlidingBlendHoldsItsBlockStepThroughTheBlock) {
    const auto make = [] {
        MemoryMan mm(kBlock, kRate);
        mm.setDelayTime(0.05f, true);
        mm.setFeedback(0.6f, true);
        mm.setLevel(0.5f, true);
        mm.setNoiseLvl(0.0f, true); // no hiss: the twins' lines would draw it apart
        return mm;
    };
    MemoryMan gliding = make();
    MemoryMan jumping = make();
    gliding.setBlend(1.0f, false);
    std::vector<float> x(kBlock), glided(kBlock), jumped(kBlock);
    int n = 0;
    for (int b = 0; b < 90; ++b) {
        for (float& v : x) {
            v = 0.1f * std::sin(0.031f * static_cast<float>(n++));
        }
        gliding.process(x.data(), glided.data());
        jumping.setBlend(gliding.getBlendNow(), true);
        jumping.process(x.data(), jumped.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_NEAR(glided[static_cast<std::size_t>(i)], jumped[static_cast<std::size_t>(i)], 1e-6f)
                << "block " << b << ", sample " << i;
        }
    }
    EXPECT_GT(gliding.getBlendNow(), 0.9f);
}

// Blend, level, feedback, the sweep rate and the depth glide from 0, one step a block with a 0.1 s
// time constant at 44100 / 128 Hz, to the float.
TEST(MemoryMan, BlendFeedbackSweepRateAndDepthGlideATenthOfASecondABlock) {
    MemoryMan mm(kBlock, kRate);
    mm.setBlend(1.0f, false);
    mm.setLevel(1.0f, false);
    mm.setFeedback(1.0f, false);
    mm.setChrVib(true, false);
    mm.setDepth(1.0f, false);
    struct Glide {
        const char* name;
        float (MemoryMan::*now)() const;
        SmoothedValue expected;
    };
    Glide glides[] = {
        {"blend", &MemoryMan::getBlendNow, blockGlideFromZero(1.0f)},
        {"level", &MemoryMan::getLevelNow, blockGlideFromZero(mm.getLevelTarget())},
        {"feedback", &MemoryMan::getFeedbackNow, blockGlideFromZero(mm.getFeedbackTarget())},
        {"sweep rate", &MemoryMan::getLfoRateNow, blockGlideFromZero(4.4f)},
        {"depth", &MemoryMan::getDepthNow, blockGlideFromZero(mm.getDepthTarget())},
    };
    for (Glide& g : glides) {
        EXPECT_EQ((mm.*g.now)(), 0.0f) << g.name;
    }
    for (int k = 1; k <= 40; ++k) {
        run(mm, 1, [](int) { return 0.0f; });
        for (Glide& g : glides) {
            EXPECT_EQ((mm.*g.now)(), g.expected.process()) << g.name << ", block " << k;
        }
    }
}

// As built every control rests at 0: the clock's centre is 0 until a time arrives, so the line runs at
// its 5000 Hz floor, and the hiss is off. The clock and the noise glide like the level, over 0.1 s a
// block at a time (the clock swept by nothing at depth 0). Blend and noise are held to 0..1: past an
// end they play as that end.
TEST(MemoryMan, AsBuiltTheLineRestsOnItsFloorAndTheClockAndNoiseGlideATenthOfASecond) {
    MemoryMan fresh(kBlock, kRate);
    EXPECT_EQ(fresh.getClockTarget(), 0.0f);
    run(fresh, 1, [](int) { return 0.0f; });
    EXPECT_EQ(fresh.getLineClockRate(), 5000.0f);
    EXPECT_EQ(fresh.getLine().getNoiseAmount(), 0.0f);

    MemoryMan mm(kBlock, kRate);
    mm.setDelayTime(0.1f, false);
    mm.setNoiseLvl(1.0f, false);
    const double hiss = std::pow(10.0, -50.0 / 20.0);
    for (int k = 1; k <= 40; ++k) {
        run(mm, 1, [](int) { return 0.0f; });
        const auto reached = [&](double tau) { return 1.0 - std::exp(-k * kBlock / (tau * kRate)); };
        EXPECT_GE(mm.getLineClockRate(), std::max(5000.0, 81920.0 * reached(0.105)) - 0.05) << "block " << k;
        EXPECT_LE(mm.getLineClockRate(), std::max(5000.0, 81920.0 * reached(0.095)) + 0.05) << "block " << k;
        EXPECT_GE(mm.getLine().getNoiseAmount(), hiss * reached(0.105) - 1e-9) << "block " << k;
        EXPECT_LE(mm.getLine().getNoiseAmount(), hiss * reached(0.095) + 1e-9) << "block " << k;
    }

    struct Held {
        float noise;
        double amount;
    };
    for (const Held h : {Held{-1.0f, 0.0}, Held{0.5f, 0.5 * hiss}, Held{2.0f, hiss}}) {
        MemoryMan held(kBlock, kRate);
        held.setNoiseLvl(h.noise, true);
        run(held, 1, [](int) { return 0.0f; });
        EXPECT_NEAR(held.getLine().getNoiseAmount(), h.amount, 1e-9) << h.noise;
    }
    const auto play = [](float blend) {
        MemoryMan m(kBlock, kRate);
        m.setDelayTime(0.05f, true);
        m.setFeedback(0.6f, true);
        m.setLevel(0.5f, true);
        m.setBlend(blend, true);
        return run(m, 60, [](int n) { return 0.05f * std::sin(0.031f * static_cast<float>(n)); });
    };
    EXPECT_EQ(play(-1.0f), play(0.0f));
    EXPECT_EQ(play(2.0f), play(1.0f));
    EXPECT_NE(play(0.9f), play(1.0f));
}

// The delay's steps one after another against plain instances of its stages, with the sweep still
// (depth 0) and no hiss: the input gain 9.68 level + 0.32, the 5 Hz blocker and 4000 Hz low-pass,
// the compressor (t + feedback) / (envelope + 0.0001), the band-passes either side of the 16384-stage
// line at 8192 / t, the 20 Hz blocker and the expander, the feedback 2.3 x the control through the
// 2820 Hz low-pass, and the output d·2·blend + t·(1 - blend). A seamless change to 50 ms halfway
// scales what enters the line and what leaves it by the fade gain (1 - A, then A^4, A stepping by
// 1/441 a sample), empties the line, the compressed and the fed-back sample on the fade-out's last
// sample (after the line's step, so that sample's feedback still runs into the next), and moves the
// clock to 8192 / 0.05 s from the next block on.
TEST(MemoryMan, RunsItsStepsInTheirOrderThroughTheirStages) {
    MemoryMan mm(kBlock, kRate);
    mm.setDelayTime(0.1f, true);
    mm.setFeedback(0.6f, true);
    mm.setLevel(0.5f, true);
    mm.setBlend(0.7f, true);
    const StandardTaper t20("t20");
    const float inputGain = t20.calc(0.5f) * 9.68f + 0.32f;
    const float feedback = t20.calc(0.6f);
    float clock = 8192.0f / 0.1f;
    float nextClock = clock;
    int state = 0;
    float ramp = 0.0f;
    const float rampStep = 1.0f / 441.0f;
    int fadedOut = 0, fadedIn = 0;

    OnePoleLpf inputLowPass(4000.0f, kRate), feedbackLowPass(2820.0f, kRate);
    OnePoleLag inputLag(5.0f, kRate, 0.0f), outputLag(20.0f, kRate, 0.0f);
    OnePoleLpf compressor = OnePoleLpf::initFromTimeConstant(0.01f, kRate);
    OnePoleLpf expander = OnePoleLpf::initFromTimeConstant(0.01f, kRate);
    MemoryManBandPass inputBandPass(kBlock, kRate), outputBandPass(kBlock, kRate);
    BbdDelay line(16384, 16640.0f, kBlock, kRate, 6.024096e-3f, 0.03125f, 0.0625f, -50.0f);
    float lastFeedback = 0.0f, lastCompressed = 0.0f;
    std::vector<float> x(kBlock), y(kBlock);
    int n = 0;
    for (int b = 0; b < 160; ++b) {
        for (float& v : x) {
            v = n < 3000 || (n >= 9000 && n < 11000) ? 0.2f * std::sin(0.043f * static_cast<float>(n)) : 0.0f;
            ++n;
        }
        if (b == 60) {
            mm.setDelayTimeSeamless(0.05f);
            state = 1;
            ramp = 0.0f;
        }
        clock = nextClock;
        mm.process(x.data(), y.data());
        line.setDepth(0.0f);
        for (int i = 0; i < kBlock; ++i) {
            float g = 1.0f;
            bool switched = false;
            if (state == 1) {
                g = 1.0f - ramp;
                ++fadedOut;
                ramp += rampStep;
                if (ramp >= 1.0f) {
                    ramp = 0.0f;
                    state = 2;
                    switched = true;
                }
            } else if (state == 2) {
                g = (ramp * ramp) * (ramp * ramp);
                ++fadedIn;
                ramp += rampStep;
                if (ramp >= 1.0f) {
                    ramp = 0.0f;
                    state = 0;
                }
            }
            float t = inputGain * x[static_cast<std::size_t>(i)];
            t = inputLowPass.process(t - inputLag.process(t));
            const float e = compressor.processRectified(lastCompressed);
            const float u = (t + lastFeedback) / (e + 0.0001f);
            lastCompressed = u;
            const float v = inputBandPass.process(u);
            line.setClockRate(clock);
            const float a = line.processSaturated(g * v) * g;
            if (switched) {
                line.reset();
                lastFeedback = 0.0f;
                lastCompressed = 0.0f;
                nextClock = 8192.0f / 0.05f;
            }
            const float bp = outputBandPass.process(a);
            float d = bp - outputLag.process(bp);
            d = expander.processRectified(d) * d;
            lastFeedback = feedbackLowPass.process(static_cast<float>(static_cast<double>(d) * 2.3 * feedback));
            const float expected = d * 2.0f * 0.7f + t * (1.0f - 0.7f);
            ASSERT_EQ(y[static_cast<std::size_t>(i)], expected)
                << "block " << b << ", sample " << i;
        }
    }
    EXPECT_EQ(fadedOut, 441);
    EXPECT_EQ(fadedIn, 441);
    EXPECT_EQ(mm.getSeamlessState(), 0);
}

TEST(MemoryMan, FirstEchoArrivesAtTheDelayTime) {
    MemoryMan mm(kBlock, kRate);
    const float seconds = 0.3f;
    mm.setDelayTime(seconds, true);
    mm.setBlend(1.0f, true);
    mm.setLevel(0.5f, true);
    const std::vector<float> y = run(mm, 200, [](int n) { return n < 64 ? 0.3f : 0.0f; });
    std::size_t peak = 1000;
    for (std::size_t k = 1000; k < y.size(); ++k) {
        peak = std::fabs(y[k]) > std::fabs(y[peak]) ? k : peak;
    }
    EXPECT_NEAR(static_cast<double>(peak), seconds * kRate, 0.004 * kRate);
}

TEST(MemoryMan, SeamlessChangeFadesOutAndInWithoutAClearPhase) {
    // Blocks of one sample, so each state is counted sample by sample.
    MemoryMan mm(1, kRate);
    mm.setDelayTime(0.5f, true);
    float x = 0.1f;
    float y = 0.0f;
    for (int n = 0; n < 20 * kBlock; ++n) {
        x = 0.2f * std::sin(0.05f * static_cast<float>(n));
        mm.process(&x, &y);
    }
    mm.setDelayTimeSeamless(0.1f);
    int counts[3] = {0, 0, 0};
    x = 0.1f;
    AllocationCounter allocations;
    while (mm.getSeamlessState() != 0) {
        ASSERT_NE(mm.getSeamlessPhase(), SeamlessTimeChange::Phase::clearing);
        ++counts[mm.getSeamlessState()];
        mm.process(&x, &y);
        ASSERT_LT(counts[1] + counts[2], 10000);
    }
    EXPECT_EQ(allocations.count(), 0u);
    EXPECT_EQ(counts[1], 441);
    EXPECT_EQ(counts[2], 441);
    EXPECT_NEAR(mm.getClockTarget(), 81920.0f, 0.5f);
}

// Where 0.01 fs is not whole the fades take its integer part: at 44170 Hz floor(441.7) = 441
// samples each way (442 were it rounded), in both forms. At 96000 Hz and 22050 Hz the float sum of
// the ramp's steps stops a rounding short of 1 after floor(0.01 fs) of them: the fade still ends there.
TEST(MemoryMan, EachFadeTakesTheIntegerPartOfAHundredthOfTheRate) {
    const struct {
        float rate;
        int fade;
    } rows[] = {{44170.0f, 441}, {96000.0f, 960}, {22050.0f, 220}};
    for (const auto& row : rows) {
        MemoryMan mono(1, row.rate);
        MemoryManStereo stereo(1, row.rate);
        mono.setDelayTimeSeamless(0.2f);
        stereo.setDelayTimeSeamless(0.2f, 0.3f);
        int counts[3] = {0, 0, 0};
        int stereoCounts[4] = {0, 0, 0, 0};
        float x = 0.0f, y = 0.0f, l = 0.0f, r = 0.0f;
        while (mono.getSeamlessState() != 0) {
            ++counts[mono.getSeamlessState()];
            ++stereoCounts[static_cast<int>(stereo.getSeamlessPhase())];
            mono.process(&x, &y);
            stereo.process(&l, &r, &l, &r);
            ASSERT_LT(counts[1] + counts[2], 5000) << row.rate;
        }
        EXPECT_EQ(counts[1], row.fade) << row.rate;
        EXPECT_EQ(counts[2], row.fade) << row.rate;
        EXPECT_EQ(stereoCounts[static_cast<int>(SeamlessTimeChange::Phase::fadingOut)], row.fade) << row.rate;
        EXPECT_EQ(stereoCounts[static_cast<int>(SeamlessTimeChange::Phase::fadingIn)], row.fade) << row.rate;
        EXPECT_EQ(stereo.getSeamlessPhase(), SeamlessTimeChange::Phase::running) << row.rate;
    }
}

// A second seamless change during a fade starts the fade-out again from its beginning with the
// newest time, whether it comes while fading out or while fading in; both forms.
TEST(MemoryMan, ASecondSeamlessChangeMidFadeRestartsTheFadeOutWithTheNewestTime) {
    struct Case {
        int state;   // the fade state in which the second change comes
        int after;   // samples into that state
        float first; // seconds
        float second;
    };
    const Case cases[] = {{1, 200, 0.1f, 0.2f}, {1, 440, 0.1f, 0.4f}, {2, 100, 0.1f, 0.3f}, {2, 440, 0.6f, 0.05f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " after " << c.after);
        MemoryMan mono(1, kRate);
        MemoryManStereo stereo(1, kRate);
        mono.setDelayTime(0.5f, true);
        stereo.setDelayTimeLeft(0.5f, true);
        stereo.setDelayTimeRight(0.5f, true);
        mono.setDelayTimeSeamless(c.first);
        stereo.setDelayTimeSeamless(c.first, c.first);
        float x = 0.1f, y = 0.0f, l = 0.1f, r = 0.1f;
        const auto step = [&] {
            mono.process(&x, &y);
            stereo.process(&l, &r, &l, &r);
        };
        int into = 0;
        while (mono.getSeamlessState() != c.state || into < c.after) {
            into = mono.getSeamlessState() == c.state ? into + 1 : 0;
            if (mono.getSeamlessState() != c.state || into < c.after) {
                step();
            }
        }
        mono.setDelayTimeSeamless(c.second);
        stereo.setDelayTimeSeamless(c.second, 2.0f * c.second);
        int counts[3] = {0, 0, 0};
        int stereoFadingOut = 0;
        while (mono.getSeamlessState() != 0) {
            ++counts[mono.getSeamlessState()];
            stereoFadingOut += stereo.getSeamlessPhase() == SeamlessTimeChange::Phase::fadingOut ? 1 : 0;
            step();
            ASSERT_LT(counts[1] + counts[2], 10000);
        }
        EXPECT_EQ(counts[1], 441);
        EXPECT_EQ(counts[2], 441);
        EXPECT_EQ(stereoFadingOut, 441);
        EXPECT_EQ(stereo.getSeamlessPhase(), SeamlessTimeChange::Phase::running);
        EXPECT_NEAR(mono.getClockTarget(), 8192.0f / std::min(std::max(c.second, 0.03f), 1.0f), 0.05f);
        EXPECT_NEAR(stereo.getLeftClockTarget(), 8192.0f / std::min(std::max(c.second, 0.03f), 1.0f), 0.05f);
        EXPECT_NEAR(stereo.getRightClockTarget(), 8192.0f / std::min(std::max(2.0f * c.second, 0.03f), 1.0f), 0.05f);
    }
}

// The wet path's gain over a seamless change, sample by sample in the order a block takes its
// steps: 1 - position fading out (441 samples at 44100 Hz, the last one switching to the fade-in),
// then position^4 fading in, then 1 again.
struct FadeProbe : MemoryManControls<FadeProbe> {
    using MemoryManControls::endOfFadeOut;
    using MemoryManControls::stepEchoGain;
    int changeState = 1;
    float ramp = 0.0f;
    float rampStep = 1.0f / 441.0f;
};

TEST(MemoryMan, TheFadeOutIsLinearAndTheFadeInFollowsTheFourthPower) {
    FadeProbe fade;
    for (int k = 0; k < 441; ++k) {
        ASSERT_EQ(fade.changeState, 1) << k;
        const float g = fade.stepEchoGain();
        EXPECT_NEAR(g, 1.0 - k / 441.0, 5e-5) << "fade-out sample " << k;
        EXPECT_EQ(fade.endOfFadeOut(), k == 440) << k;
    }
    for (int k = 0; k < 441; ++k) {
        ASSERT_EQ(fade.changeState, 2) << k;
        const float g = fade.stepEchoGain();
        // A quotient of two outputs, against the fade's law in double.
        EXPECT_NEAR(g, std::pow(k / 441.0, 4.0), 5e-5) << "fade-in sample " << k;
        EXPECT_FALSE(fade.endOfFadeOut()) << k;
    }
    EXPECT_EQ(fade.changeState, 0);
    EXPECT_EQ(fade.stepEchoGain(), 1.0f);
}

TEST(MemoryMan, OutputStaysBoundedAndFiniteUnderSetterFuzz) {
    struct Case {
        float seconds;
        float feedback;
        float level;
        float depth;
        bool seamless;
    };
    const Case cases[] = {
        {0.03f, 1.0f, 1.0f, 1.0f, false}, {1.0f, 1.5f, 1.0f, 0.0f, false},  {kNaN, 1.0f, 0.5f, 1.0f, true},
        {5.0f, kNaN, 2.0f, -1.0f, true},  {-1.0f, 1.0f, 1.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        MemoryMan mm(kBlock, kRate);
        mm.setDelayTime(0.4f, true);
        mm.setFeedback(c.feedback, false);
        mm.setLevel(c.level, false);
        mm.setDepth(c.depth, false);
        mm.setBlend(0.5f, false);
        mm.setNoiseLvl(1.0f, false);
        mm.setChrVib(true, false);
        std::vector<float> x(kBlock), y(kBlock);
        float peak = 0.0f;
        bool finite = true;
        AllocationCounter allocations;
        for (int b = 0; b < static_cast<int>(2.0f * kRate) / kBlock; ++b) {
            if (b == 20) {
                c.seamless ? mm.setDelayTimeSeamless(c.seconds) : mm.setDelayTime(c.seconds, false);
            }
            for (int i = 0; i < kBlock; ++i) {
                const int n = b * kBlock + i;
                x[i] = std::sin(0.031f * static_cast<float>(n)) + (n % 997 == 0 ? 1.0f : 0.0f);
            }
            mm.process(x.data(), y.data());
            for (const float v : y) {
                finite = finite && std::isfinite(v);
                peak = std::max(peak, std::fabs(v));
            }
        }
        EXPECT_EQ(allocations.count(), 0u) << c.seconds;
        EXPECT_TRUE(finite) << c.seconds << " " << c.feedback;
        // Dry: at most 10 times a peak input of 2 and the high-pass overshoot; wet: twice the
        // limited line through the band-pass and expander.
        EXPECT_LT(peak, 30.0f) << c.seconds << " " << c.feedback;
    }
}

// Each side runs its own line at its own time: a burst on the left comes back on the left at the
// left time and leaves the right output silent, and the other way round.
TEST(MemoryManStereo, EachSideEchoesAtItsOwnTime) {
    struct Case {
        bool burstLeft;
        float expectedSec;
    };
    const Case cases[] = {{true, 0.1f}, {false, 0.3f}};
    for (const Case& c : cases) {
        MemoryManStereo mm(kBlock, kRate);
        mm.setDelayTimeLeft(0.1f, true);
        mm.setDelayTimeRight(0.3f, true);
        mm.setBlend(1.0f, true);
        mm.setLevel(0.5f, true);
        EXPECT_NEAR(mm.getLeftClockTarget(), 81920.0f, 0.5f);
        EXPECT_NEAR(mm.getRightClockTarget(), 8192.0f / 0.3f, 0.5f);
        std::vector<float> l(kBlock), r(kBlock), heard, other;
        for (int b = 0; b < 200; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                const float burst = b == 0 && i < 64 ? 0.3f : 0.0f;
                l[static_cast<std::size_t>(i)] = c.burstLeft ? burst : 0.0f;
                r[static_cast<std::size_t>(i)] = c.burstLeft ? 0.0f : burst;
            }
            mm.process(l.data(), r.data(), l.data(), r.data());
            heard.insert(heard.end(), (c.burstLeft ? l : r).begin(), (c.burstLeft ? l : r).end());
            other.insert(other.end(), (c.burstLeft ? r : l).begin(), (c.burstLeft ? r : l).end());
        }
        std::size_t peak = 1000;
        float otherPeak = 0.0f;
        for (std::size_t k = 1000; k < heard.size(); ++k) {
            peak = std::fabs(heard[k]) > std::fabs(heard[peak]) ? k : peak;
            otherPeak = std::max(otherPeak, std::fabs(other[k]));
        }
        EXPECT_NEAR(static_cast<double>(peak), c.expectedSec * kRate, 0.004 * kRate) << c.burstLeft;
        EXPECT_LT(otherPeak, 1e-3f * std::fabs(heard[peak])) << c.burstLeft;
    }
}

// Each side is the mono delay on its own input, with the same controls and its own time: the line
// as built (16384 stages at 16640 Hz, 6.024096e-3, 0.03125, 0.0625, -50 dB), the band-passes, the
// 4000 Hz, 5 Hz, 20 Hz and 2820 Hz one-poles, the envelopes and the sweep, sample for sample.
TEST(MemoryManStereo, EachSidePlaysAsTheMonoDelayOnItsInput) {
    MemoryManStereo stereo(kBlock, kRate);
    MemoryMan left(kBlock, kRate), right(kBlock, kRate);
    const auto set = [](auto& delay) {
        delay.setBlend(0.6f, true);
        delay.setLevel(0.5f, true);
        delay.setFeedback(0.7f, true);
        delay.setDepth(0.8f, true);
        delay.setChrVib(true, true);
    };
    set(stereo);
    set(left);
    set(right);
    stereo.setDelayTimeLeft(0.1f, true);
    stereo.setDelayTimeRight(0.25f, true);
    left.setDelayTime(0.1f, true);
    right.setDelayTime(0.25f, true);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock), monoL(kBlock), monoR(kBlock);
    for (int b = 0; b < 200; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            const auto n = static_cast<float>(b * kBlock + i);
            inL[i] = b < 40 ? 0.3f * std::sin(0.031f * n) : 0.0f;
            inR[i] = b < 40 ? 0.2f * std::sin(0.057f * n) + 0.1f * std::sin(0.011f * n) : 0.0f;
        }
        // A seamless change while both lines ring: the fade-out's end clears both lines and all four
        // feedback and compressed samples and takes both new times at once.
        if (b == 30) {
            stereo.setDelayTimeSeamless(0.05f, 0.15f);
            left.setDelayTimeSeamless(0.05f);
            right.setDelayTimeSeamless(0.15f);
        }
        stereo.process(inL.data(), inR.data(), outL.data(), outR.data());
        left.process(inL.data(), monoL.data());
        right.process(inR.data(), monoR.data());
        ASSERT_EQ(outL, monoL) << "block " << b;
        ASSERT_EQ(outR, monoR) << "block " << b;
    }
}

// The stereo form's eight glides (blend, level, feedback, sweep rate, depth, hiss and the two clock
// centres, heading for 8192 / t Hz) start at 0 and take one step a block with a 0.1 s time constant
// at 44100 / 128 Hz, to the float.
TEST(MemoryManStereo, EveryControlAndBothClocksGlideATenthOfASecondABlock) {
    MemoryManStereo mm(kBlock, kRate);
    mm.setBlend(1.0f, false);
    mm.setLevel(1.0f, false);
    mm.setFeedback(1.0f, false);
    mm.setChrVib(true, false);
    mm.setDepth(1.0f, false);
    mm.setNoiseLvl(1.0f, false);
    mm.setDelayTimeLeft(0.1f, false);
    mm.setDelayTimeRight(0.25f, false);
    struct Glide {
        const char* name;
        float (MemoryManStereo::*now)() const;
        SmoothedValue expected;
    };
    Glide glides[] = {
        {"blend", &MemoryManStereo::getBlendNow, blockGlideFromZero(1.0f)},
        {"level", &MemoryManStereo::getLevelNow, blockGlideFromZero(mm.getLevelTarget())},
        {"feedback", &MemoryManStereo::getFeedbackNow, blockGlideFromZero(mm.getFeedbackTarget())},
        {"sweep rate", &MemoryManStereo::getLfoRateNow, blockGlideFromZero(4.4f)},
        {"depth", &MemoryManStereo::getDepthNow, blockGlideFromZero(mm.getDepthTarget())},
        {"hiss", &MemoryManStereo::getNoiseNow, blockGlideFromZero(1.0f)},
        {"left clock", &MemoryManStereo::getLeftClockNow, blockGlideFromZero(mm.getLeftClockTarget())},
        {"right clock", &MemoryManStereo::getRightClockNow, blockGlideFromZero(mm.getRightClockTarget())},
    };
    EXPECT_FLOAT_EQ(mm.getLeftClockTarget(), 81920.0f);
    EXPECT_FLOAT_EQ(mm.getRightClockTarget(), 32768.0f);
    for (Glide& g : glides) {
        EXPECT_EQ((mm.*g.now)(), 0.0f) << g.name;
    }
    std::vector<float> l(kBlock, 0.0f), r(kBlock, 0.0f);
    for (int k = 1; k <= 40; ++k) {
        mm.process(l.data(), r.data(), l.data(), r.data());
        for (Glide& g : glides) {
            EXPECT_EQ((mm.*g.now)(), g.expected.process()) << g.name << ", block " << k;
        }
    }
}

TEST(MemoryManStereo, SeamlessChangeMovesBothTimesWithoutAClearPhase) {
    int counts[4] = {0, 0, 0, 0};
    std::vector<float> l(1, 0.1f), r(1, 0.1f);
    MemoryManStereo single(1, kRate);
    single.setDelayTimeLeft(0.5f, true);
    single.setDelayTimeRight(0.5f, true);
    single.setDelayTimeSeamless(0.1f, 0.2f);
    while (single.getSeamlessPhase() != SeamlessTimeChange::Phase::running) {
        ++counts[static_cast<int>(single.getSeamlessPhase())];
        single.process(l.data(), r.data(), l.data(), r.data());
        ASSERT_LT(counts[1], 100000);
    }
    EXPECT_EQ(counts[1], 441);
    EXPECT_EQ(counts[2], 0);
    EXPECT_EQ(counts[3], 441);
    EXPECT_NEAR(single.getLeftClockTarget(), 81920.0f, 0.5f);
    EXPECT_NEAR(single.getRightClockTarget(), 40960.0f, 0.5f);
    // Both pending times were applied at once where the fade-out ended: each side's clock stands at
    // its target, where a glide from 16384 Hz would still be under way 441 one-sample blocks later.
    EXPECT_EQ(single.getLeftClockNow(), single.getLeftClockTarget());
    EXPECT_EQ(single.getRightClockNow(), single.getRightClockTarget());
}

TEST(MemoryManStereo, OutputStaysBoundedAndFiniteUnderSetterFuzz) {
    struct Case {
        float left, right, feedback, level, depth, noise;
        bool chrVib;
    };
    const Case cases[] = {
        {0.03f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, true},
        {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, false},
        {-1.0f, 50.0f, 9.0f, 9.0f, 9.0f, 9.0f, true},
        {1.0f, 0.03f, 1.0f, 0.0f, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        MemoryManStereo mm(kBlock, kRate);
        mm.setDelayTimeLeft(c.left, true);
        mm.setDelayTimeRight(c.right, true);
        mm.setFeedback(c.feedback, true);
        mm.setLevel(c.level, true);
        mm.setDepth(c.depth, true);
        mm.setNoiseLvl(c.noise, true);
        mm.setChrVib(c.chrVib, true);
        mm.setBlend(0.5f, true);
        std::vector<float> l(kBlock), r(kBlock);
        bool finite = true;
        float peak = 0.0f;
        AllocationCounter allocations;
        for (int b = 0; b < 690; ++b) {
            if (b == 300) {
                mm.setDelayTimeSeamless(c.right, c.left);
            }
            for (int i = 0; i < kBlock; ++i) {
                const int n = b * kBlock + i;
                l[static_cast<std::size_t>(i)] = std::sin(0.031f * static_cast<float>(n));
                r[static_cast<std::size_t>(i)] = n % 997 == 0 ? 1.0f : 0.0f;
            }
            mm.process(l.data(), r.data(), l.data(), r.data());
            for (int i = 0; i < kBlock; ++i) {
                finite = finite && std::isfinite(l[static_cast<std::size_t>(i)]) &&
                         std::isfinite(r[static_cast<std::size_t>(i)]);
                peak = std::max(
                    {peak, std::fabs(l[static_cast<std::size_t>(i)]), std::fabs(r[static_cast<std::size_t>(i)])});
            }
        }
        EXPECT_EQ(allocations.count(), 0u) << c.left;
        EXPECT_TRUE(finite) << c.left;
        EXPECT_LT(peak, 30.0f) << c.left;
    }
}

// Each flagged setter stands at its new value at once with the init flag and glides there without
// it: the shared controls and both times on the stereo form, read from its current values after
// each block, and the mono form's time from its line's clock.
TEST(MemoryMan, EachFlaggedSetterJumpsWithTheFlagAndGlidesWithout) {
    struct Row {
        const char* name;
        void (*set)(MemoryManStereo&, bool);
    };
    const Row rows[] = {
        {"setBlend", [](MemoryManStereo& m, bool f) { m.setBlend(0.8f, f); }},
        {"setChrVib", [](MemoryManStereo& m, bool f) { m.setChrVib(true, f); }},
        {"setDepth", [](MemoryManStereo& m, bool f) { m.setDepth(0.8f, f); }},
        {"setFeedback", [](MemoryManStereo& m, bool f) { m.setFeedback(0.8f, f); }},
        {"setLevel", [](MemoryManStereo& m, bool f) { m.setLevel(0.8f, f); }},
        {"setNoiseLvl", [](MemoryManStereo& m, bool f) { m.setNoiseLvl(0.8f, f); }},
        {"setDelayTimeLeft", [](MemoryManStereo& m, bool f) { m.setDelayTimeLeft(0.1f, f); }},
        {"setDelayTimeRight", [](MemoryManStereo& m, bool f) { m.setDelayTimeRight(0.1f, f); }},
    };
    const auto make = [] {
        auto m = std::make_unique<MemoryManStereo>(kBlock, kRate);
        m->setDelayTimeLeft(0.4f, true);
        m->setDelayTimeRight(0.4f, true);
        m->setBlend(0.2f, true);
        m->setDepth(0.2f, true);
        m->setFeedback(0.2f, true);
        m->setLevel(0.2f, true);
        m->setNoiseLvl(0.2f, true);
        m->setChrVib(false, true);
        return m;
    };
    const auto runStereo = [](MemoryManStereo& m, int b) {
        std::vector<float> l = delaytest::noise(kBlock, 40u + static_cast<unsigned>(b)), r = l;
        m.process(l.data(), r.data(), l.data(), r.data());
        return std::vector<float>{m.getLevelNow(),  m.getBlendNow(), m.getFeedbackNow(),   m.getLfoRateNow(),
                                  m.getDepthNow(),  m.getNoiseNow(), m.getLeftClockNow(), m.getRightClockNow()};
    };
    for (const Row& row : rows) {
        initflag::expectJumpsAndGlideArrives(row.name, make, row.set, runStereo, 10, 0, -1.0);
    }
    initflag::expectJumpsAndGlideArrives(
        "setDelayTime",
        [] {
            auto m = std::make_unique<MemoryMan>(kBlock, kRate);
            m->setDelayTime(0.4f, true);
            return m;
        },
        [](MemoryMan& m, bool f) { m.setDelayTime(0.1f, f); },
        [](MemoryMan& m, int) {
            run(m, 1, [](int) { return 0.0f; });
            return std::vector<float>{m.getLineClockRate()};
        },
        10, 0, -1.0);
}

} // namespace
