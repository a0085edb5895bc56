#include <algorithm>
#include <cmath>
#include <cstdint>
#include <complex>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DelayTestSupport.h"
#include "InitFlagChecks.h"
#include "XorShift32.h"

#include "delay/RackDelay/RackDelay.h"
#include "delay/RackDelay/RackDelayColour.h"
#include "delay/RackDelay/RackDelayInputFilter.h"
#include "delay/RackDelay/RackDelayStereo.h"
#include "dsp4-math/DelayBank.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/UpDownSampler.h"
#include "dsp4-math/XFadeDelay.h"
#include "dsp4-math/StandardTaper.h"

namespace {

// The setters' forms: the times, time scale, feedback, depth, rate, mix and diffusion take the
// unit's init flag; the switches (modulation type, Multiply, Hi-Cut, the two inversions, Hold) and
// the stereo mode take the value alone, so their init and set make the same call.
template <typename T> using FlagSetter = void (T::*)(float, bool);
template <typename T> using SwitchSetter = void (T::*)(int);
static_assert(std::is_same_v<decltype(&RackDelay::setDelayTime), FlagSetter<RackDelay>>);
static_assert(std::is_same_v<decltype(&RackDelay::setTimeScale), FlagSetter<RackDelay>>);
static_assert(std::is_same_v<decltype(&RackDelay::setFeedback), FlagSetter<RackDelay>>);
static_assert(std::is_same_v<decltype(&RackDelay::setDepth), FlagSetter<RackDelay>>);
static_assert(std::is_same_v<decltype(&RackDelay::setRate), FlagSetter<RackDelay>>);
static_assert(std::is_same_v<decltype(&RackDelay::setMix), FlagSetter<RackDelay>>);
static_assert(std::is_same_v<decltype(&RackDelay::setDiffusion), FlagSetter<RackDelay>>);
static_assert(std::is_same_v<decltype(&RackDelay::setModType), SwitchSetter<RackDelay>>);
static_assert(std::is_same_v<decltype(&RackDelay::setMultiply), SwitchSetter<RackDelay>>);
static_assert(std::is_same_v<decltype(&RackDelay::setHiCut), SwitchSetter<RackDelay>>);
static_assert(std::is_same_v<decltype(&RackDelay::setFBInv), SwitchSetter<RackDelay>>);
static_assert(std::is_same_v<decltype(&RackDelay::setDlyInv), SwitchSetter<RackDelay>>);
static_assert(std::is_same_v<decltype(&RackDelay::setHold), SwitchSetter<RackDelay>>);
static_assert(std::is_same_v<decltype(&RackDelayStereo::setDelayTimeLeft), FlagSetter<RackDelayStereo>>);
static_assert(std::is_same_v<decltype(&RackDelayStereo::setDelayTimeRight), FlagSetter<RackDelayStereo>>);
static_assert(std::is_same_v<decltype(&RackDelayStereo::setTimeScale), FlagSetter<RackDelayStereo>>);
static_assert(std::is_same_v<decltype(&RackDelayStereo::setFeedback), FlagSetter<RackDelayStereo>>);
static_assert(std::is_same_v<decltype(&RackDelayStereo::setDepth), FlagSetter<RackDelayStereo>>);
static_assert(std::is_same_v<decltype(&RackDelayStereo::setRate), FlagSetter<RackDelayStereo>>);
static_assert(std::is_same_v<decltype(&RackDelayStereo::setMix), FlagSetter<RackDelayStereo>>);
static_assert(std::is_same_v<decltype(&RackDelayStereo::setDiffusion), FlagSetter<RackDelayStereo>>);
static_assert(std::is_same_v<decltype(&RackDelayStereo::setModType), SwitchSetter<RackDelayStereo>>);
static_assert(std::is_same_v<decltype(&RackDelayStereo::setMultiply), SwitchSetter<RackDelayStereo>>);
static_assert(std::is_same_v<decltype(&RackDelayStereo::setHiCut), SwitchSetter<RackDelayStereo>>);
static_assert(std::is_same_v<decltype(&RackDelayStereo::setFBInv), SwitchSetter<RackDelayStereo>>);
static_assert(std::is_same_v<decltype(&RackDelayStereo::setDlyInv), SwitchSetter<RackDelayStereo>>);
static_assert(std::is_same_v<decltype(&RackDelayStereo::setHold), SwitchSetter<RackDelayStereo>>);
static_assert(std::is_same_v<decltype(&RackDelayStereo::setStereoMode), SwitchSetter<RackDelayStereo>>);

// The sections' setters, in the forms their owners call them with.
static_assert(std::is_same_v<decltype(&RackDelayColour::setHiCut), void (RackDelayColour::*)(int)>);
static_assert(std::is_same_v<decltype(&RackDelayColour::setMultiplyMode), void (RackDelayColour::*)(int)>);

// The setters' forms as the unit's handlers call them: the init flag where the setter takes one.
static_assert(std::is_same_v<decltype(&RackDelay::setChannelFeedback), void (RackDelay::*)(float, bool)>);

using delaytest::peakIndex;
using delaytest::sum;

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
const float kNan = std::numeric_limits<float>::quiet_NaN();

// The input network's component values in each mode (X2 first), c1..c9.
constexpr double kComponents[2][9] = {
    {1.9584e-9, 3.1104e-9, 1.9584e-9, 3.1104e-9, 3.1104e-9, 6.95e-10, 6.95e-10, 15802.6, 15019.0},
    {0.0, 7.09e-10, 0.0, 7.09e-10, 7.09e-10, 1.029e-9, 1.029e-9, 14507.9, 13788.5},
};

// |H| of the digital network at f Hz.
double networkGain(int mode, double f) {
    double b[6];
    double a[6];
    RackDelayInputFilter::digitalCoefficients(kComponents[mode], 2.0 * kRate, b, a);
    const double w = 2.0 * M_PI * f / kRate;
    double nr = 0.0, ni = 0.0, dr = 0.0, di = 0.0;
    for (int j = 0; j < 6; ++j) {
        nr += b[j] * std::cos(w * j);
        ni -= b[j] * std::sin(w * j);
        dr += a[j] * std::cos(w * j);
        di -= a[j] * std::sin(w * j);
    }
    return std::hypot(nr, ni) / std::hypot(dr, di);
}

// Runs `in` through the mono delay in blocks of kBlock, in place.
std::vector<float> run(RackDelay& delay, std::vector<float> in) {
    for (std::size_t i = 0; i + kBlock <= in.size(); i += kBlock) {
        delay.process(&in[i], &in[i]);
    }
    return in;
}

// An echo's gain: the sum of the response around its peak less the level just before it (the
// quantiser floors the converter's decaying tail, which leaves a small negative offset).
float echoSum(const std::vector<float>& out, std::size_t peak) {
    const float base = sum(out, peak - 700, peak - 200) / 500.0f;
    return sum(out, peak - 100, peak + 400) - 500.0f * base;
}

std::vector<float> click(std::size_t length) {
    std::vector<float> in(length, 0.0f);
    in[0] = 1.0f;
    return in;
}

// Wet only, no modulation or diffusion, the given time, feedback and multiply mode.
void plain(RackDelay& delay, float seconds, float feedback, int multiply) {
    delay.setMultiply(multiply);
    delay.setMix(1.0f, true);
    delay.setDepth(0.0f, true);
    delay.setDiffusion(0.0f, true);
    delay.setTimeScale(1.0f, true);
    delay.setDelayTime(seconds, true);
    delay.setFeedback(feedback, true);
}

// The analog network of the committed polynomials against its circuit solved stage by stage at s:
// the shelf (562 ohm + c8 in series, 13,700 ohm + c5 to ground), the multiple-feedback low-pass
// (5,490 ohm in and back, 1,210 ohm to the op-amp, c6 to ground, c1 + c2 across), the Sallen-Key
// low-pass (2,000 ohm + c9 and 10,000 ohm, c3 + c4 to the output, c7 to ground) and the inverting
// 4,990 ohm stage.
std::complex<double> circuitResponse(const double (&c)[9], std::complex<double> s) {
    const std::complex<double> shunt = 13700.0 + 1.0 / (s * c[4]);
    const std::complex<double> shelf = shunt / (562.0 + c[7] + shunt);
    // J: (J - 1)/5490 + J s c6 + (J - O)/5490 + J/1210 = 0 with O = -J / (1210 s (c1 + c2)).
    const std::complex<double> toOutput = -1.0 / (1210.0 * s * (c[0] + c[1]));
    const std::complex<double> j = (1.0 / 5490.0) / (2.0 / 5490.0 + s * c[5] + 1.0 / 1210.0 - toOutput / 5490.0);
    const std::complex<double> mfb = toOutput * j;
    const double r1 = 2000.0 + c[8];
    const double r2 = 10000.0;
    const std::complex<double> sallenKey = 1.0 / (s * s * r1 * r2 * (c[2] + c[3]) * c[6] + s * c[6] * (r1 + r2) + 1.0);
    return shelf * mfb * sallenKey * (-4990.0 / 4990.0);
}

// The network passes DC whole in both modes (its constant terms are 4,990² in the numerator and the
// denominator, so 4,990² times the binomial row in the digital ones), both pass 1 kHz within 1.5 dB
// and stay low-passes with the X1 capacitors at 0 without a lift, and X2 is the darker one.
TEST(RackDelayColour, TheInputNetworkIsItsCircuitWithUnitGainAtDcAndX2IsDarker) {
    for (int mode : {0, 1}) {
        double n[6];
        double d[6];
        RackDelayInputFilter::analogNetwork(kComponents[mode], n, d);
        EXPECT_EQ(n[0], 24900100.0) << mode;
        EXPECT_EQ(d[0], 24900100.0) << mode;
        for (double f : {100.0, 1000.0, 5000.0, 10000.0, 20000.0, 40000.0}) {
            const std::complex<double> s(0.0, 2.0 * M_PI * f);
            std::complex<double> num = 0.0, den = 0.0, power = 1.0;
            for (int k = 0; k < 6; ++k) {
                num += n[k] * power;
                den += d[k] * power;
                power *= s;
            }
            const std::complex<double> circuit = circuitResponse(kComponents[mode], s);
            EXPECT_NEAR(std::abs(num / den - circuit), 0.0, 1e-9 * std::max(1.0, std::abs(circuit)))
                << "mode " << mode << ", " << f << " Hz";
        }
        EXPECT_NEAR(networkGain(mode, 0.0), 1.0, 1e-9) << mode;
        EXPECT_GT(networkGain(mode, 1000.0), 0.85) << mode;
        for (double f = 100.0; f < 20000.0; f *= 1.25) {
            EXPECT_LT(networkGain(mode, f), 1.01) << "mode " << mode << ", " << f << " Hz";
        }
        EXPECT_LT(networkGain(mode, 20000.0), networkGain(mode, 5000.0)) << mode;
    }
    for (double f : {2000.0, 3000.0, 8000.0, 15000.0}) {
        EXPECT_LT(networkGain(0, f), networkGain(1, f)) << f;
    }
    EXPECT_GT(networkGain(1, 5000.0), 0.65);
    EXPECT_LT(networkGain(0, 10000.0), 0.2);
}

// A settled constant comes out as a whole number of 1/4095.96875 steps, rounded toward minus
// infinity, and every output is its steps over the scale; the mode's components glide over a few
// blocks.
TEST(RackDelayColour, TheQuantiserFloorsToTwelveBitStepsAndTheComponentsGlide) {
    for (int mode : {0, 1}) {
        for (float level : {0.3f, -0.3f}) {
            RackDelayColour colour(kBlock, kRate);
            EXPECT_EQ(colour.getQuantiserScale(), 4095.96875f);
            colour.setMultiplyMode(mode);
            std::vector<float> in(kBlock, level), out(kBlock);
            for (int block = 0; block < 400; ++block) {
                colour.process(in.data(), out.data());
            }
            const float steps = out[kBlock - 1] * 4095.96875f;
            EXPECT_NEAR(steps, std::round(steps), 1e-3f);
            EXPECT_LE(out[kBlock - 1], level + 1e-6f);
            EXPECT_NEAR(out[kBlock - 1], level, 2.0f / 4095.96875f) << mode;
        }
    }
    // A slow ramp through every step between -0.9 and 0.9: each output is its whole number of steps
    // divided by the scale, to the last bit.
    RackDelayColour ramp(kBlock, kRate);
    ramp.setMultiplyMode(1);
    constexpr int kRampBlocks = 200;
    std::vector<float> rampIn(kBlock), rampOut(kBlock);
    for (int block = 0; block < kRampBlocks; ++block) {
        for (int i = 0; i < kBlock; ++i) {
            rampIn[static_cast<std::size_t>(i)] =
                -0.9f + 1.8f * static_cast<float>(block * kBlock + i) / static_cast<float>(kRampBlocks * kBlock);
        }
        ramp.process(rampIn.data(), rampOut.data());
        for (float o : rampOut) {
            const float steps = std::round(o * 4095.96875f);
            ASSERT_EQ(o, steps / 4095.96875f) << "block " << block;
        }
    }

    RackDelayColour colour(kBlock, kRate);
    colour.setMultiplyMode(0);
    std::vector<float> buffer(kBlock, 0.0f);
    colour.process(buffer.data(), buffer.data());
    const double c2 = colour.getInputFilter().getComponentValue(1);
    EXPECT_GT(c2, 0.0);
    EXPECT_LT(c2, 3.1104e-9 * 0.9);
}

// The Multiply switch's components, c1..c7 in farads and c8, c9 in ohms, each settled on the
// value its mode gives: X2 (mode 0) first, X1 (mode 1) second.
TEST(RackDelayColour, EachMultiplyModeSettlesOnItsComponentValues) {
    const double modes[2][9] = {
        {1.9584e-9, 3.1104e-9, 1.9584e-9, 3.1104e-9, 3.1104e-9, 6.95e-10, 6.95e-10, 15802.6, 15019.0},
        {0.0, 7.09e-10, 0.0, 7.09e-10, 7.09e-10, 1.029e-9, 1.029e-9, 14507.9, 13788.5},
    };
    for (int mode : {0, 1}) {
        RackDelayColour colour(kBlock, kRate);
        colour.setMultiplyMode(1 - mode);
        std::vector<float> buffer(kBlock, 0.0f);
        for (int block = 0; block < 100; ++block) {
            colour.process(buffer.data(), buffer.data());
        }
        colour.setMultiplyMode(mode);
        for (int block = 0; block < 400; ++block) {
            colour.process(buffer.data(), buffer.data());
        }
        for (int i = 0; i < 9; ++i) {
            EXPECT_NEAR(colour.getInputFilter().getComponentValue(i), modes[mode][i],
                        std::max(1e-6 * modes[mode][i], 1e-30))
                << "mode " << mode << ", c" << i + 1;
        }
    }
}

// Before the owner's first mode every component is 0 and the network's numerator equals its
// denominator, with all five poles on z = -1: it passes its input, and a long run stays bounded
// (rounding in the recursion would grow there without bound).
TEST(RackDelayColour, BeforeAnyModeTheNetworkPassesItsInputAndStaysBounded) {
    RackDelayColour colour(kBlock, kRate);
    std::vector<float> buffer(kBlock);
    float peak = 0.0f;
    long n = 0;
    for (int block = 0; block < 4000; ++block) {
        for (float& x : buffer) {
            x = 0.5f * std::sin(0.0627f * static_cast<float>(n++));
        }
        colour.process(buffer.data(), buffer.data());
        for (float y : buffer) {
            peak = std::max(peak, std::fabs(y));
        }
    }
    EXPECT_EQ(colour.getInputFilter().getComponentValue(0), 0.0);
    EXPECT_GT(peak, 0.3f);
    EXPECT_LT(peak, 1.0f);
}

// The hi-cut switch sets its targets for 0 and 1 only; the feedback low-pass glides from 0 Hz to
// the mode's target. As built the two frequency smoothers and the bell's gain smoother stand at 0,
// the two Q smoothers at 0.1 and 0.7, and the feedback bell at 4513 Hz and Q 0.9637, which no mode
// moves.
TEST(RackDelayColour, TheFeedbackFiltersFollowTheModeAndTheHiCutSwitch) {
    RackDelayColour colour(kBlock, kRate);
    EXPECT_FLOAT_EQ(colour.getFeedbackLowPassTarget(), 0.0f);
    EXPECT_FLOAT_EQ(colour.getFeedbackLowPassQTarget(), 0.1f);
    EXPECT_FLOAT_EQ(colour.getHiCutTarget(), 0.0f);
    EXPECT_FLOAT_EQ(colour.getHiCutQTarget(), 0.7f);
    EXPECT_FLOAT_EQ(colour.getFeedbackBellGainTarget(), 0.0f);
    EXPECT_FLOAT_EQ(colour.getFeedbackBell().getFreqHz(), 4513.0f);
    EXPECT_FLOAT_EQ(colour.getFeedbackBell().getQ(), 0.9637f);
    // The two feedback low-passes as built, before their smoothers take over: 19500 Hz, Q 0.2 and
    // 21500 Hz, Q 0.7.
    EXPECT_FLOAT_EQ(colour.getFeedbackLowPass().getFreqHz(), 19500.0f);
    EXPECT_FLOAT_EQ(colour.getFeedbackLowPass().getQ(), 0.2f);
    EXPECT_FLOAT_EQ(colour.getHiCutLowPass().getFreqHz(), 21500.0f);
    EXPECT_FLOAT_EQ(colour.getHiCutLowPass().getQ(), 0.7f);
    colour.setMultiplyMode(1);
    EXPECT_FLOAT_EQ(colour.getFeedbackLowPassTarget(), 21500.0f);
    EXPECT_FLOAT_EQ(colour.getFeedbackLowPassQTarget(), 0.1f);
    EXPECT_FLOAT_EQ(colour.getFeedbackBellGainTarget(), -0.35f);
    colour.setMultiplyMode(0);
    EXPECT_FLOAT_EQ(colour.getFeedbackLowPassTarget(), 17500.0f);
    EXPECT_FLOAT_EQ(colour.getFeedbackLowPassQTarget(), 0.3f);
    EXPECT_FLOAT_EQ(colour.getFeedbackBellGainTarget(), 0.0f);
    colour.setHiCut(1);
    EXPECT_FLOAT_EQ(colour.getHiCutTarget(), 14000.0f);
    EXPECT_FLOAT_EQ(colour.getHiCutQTarget(), 0.2f);
    colour.setHiCut(7);
    EXPECT_FLOAT_EQ(colour.getHiCutTarget(), 14000.0f);
    EXPECT_FLOAT_EQ(colour.getHiCutQTarget(), 0.2f);
    colour.setHiCut(0);
    EXPECT_FLOAT_EQ(colour.getHiCutTarget(), 21500.0f);
    EXPECT_FLOAT_EQ(colour.getHiCutQTarget(), 0.7f);
    std::vector<float> buffer(kBlock, 0.0f);
    colour.filterFeedback(buffer.data());
    EXPECT_FLOAT_EQ(colour.getFeedbackBell().getFreqHz(), 4513.0f);
    EXPECT_FLOAT_EQ(colour.getFeedbackBell().getQ(), 0.9637f);
}

// The input filter's tone stage starts at 1.017 Q and 20000 Hz, bell 1 at 1.85 dB, 3847 Hz and Q 0.7,
// bell 2 at 12.8 dB; each mode sets its own targets (X1: 0.7, 8500 Hz, 4.36 dB, 10109 Hz, Q 2.157,
// 0 dB; X2: 1.017, 20000 Hz, 1.85 dB, 3847 Hz, Q 0.7, 14.8 dB).
TEST(RackDelayColour, TheToneStageStartsAndMovesByTheModeTable) {
    using Tone = RackDelayInputFilter::Tone;
    const auto expectTone = [](const Tone& t, const Tone& e, const char* what) {
        EXPECT_FLOAT_EQ(t.lowPassQ, e.lowPassQ) << what;
        EXPECT_FLOAT_EQ(t.lowPassHz, e.lowPassHz) << what;
        EXPECT_FLOAT_EQ(t.bell1Db, e.bell1Db) << what;
        EXPECT_FLOAT_EQ(t.bell1Hz, e.bell1Hz) << what;
        EXPECT_FLOAT_EQ(t.bell1Q, e.bell1Q) << what;
        EXPECT_FLOAT_EQ(t.bell2Db, e.bell2Db) << what;
    };
    RackDelayColour colour(kBlock, kRate);
    expectTone(colour.getInputFilter().getTone(), Tone{1.017f, 20000.0f, 1.85f, 3847.0f, 0.7f, 12.8f}, "as built");
    colour.setMultiplyMode(1);
    expectTone(colour.getInputFilter().getToneTargets(), Tone{0.7f, 8500.0f, 4.36f, 10109.0f, 2.157f, 0.0f}, "X1");
    colour.setMultiplyMode(0);
    expectTone(colour.getInputFilter().getToneTargets(), Tone{1.017f, 20000.0f, 1.85f, 3847.0f, 0.7f, 14.8f}, "X2");
    EXPECT_EQ(colour.getInputFilter().getBell2().getFreqHz(), 8330.0f);
    EXPECT_EQ(colour.getInputFilter().getBell2().getQ(), 2.573f);
}

// The filters as built, before any smoother has stepped: the feedback bell at -0.35 dB, the tone
// low-pass at Q 0.7, bell 1 at 1.85 dB, 3847 Hz and Q 0.7 and bell 2 at 14.8 dB. Every smoother then glides once a
// block with the 3.2 ms (49.73592 Hz) one-pole at fs/N: k blocks after a mode from 0 it stands at target·(1 - p^k).
TEST(RackDelayColour, TheFiltersStartAsBuiltAndTheSmoothersGlideOnceABlockIn3Point2Ms) {
    RackDelayColour colour(kBlock, kRate);
    // The Q values as stored; the gains read back through the bells' linear form (a few 1e-6 dB).
    EXPECT_NEAR(colour.getFeedbackBell().getGainDb(), -0.35f, 1e-4f);
    EXPECT_EQ(colour.getInputFilter().getToneLowPass().getQ(), 0.7f);
    EXPECT_EQ(colour.getInputFilter().getToneLowPass().getFreqHz(), 20000.0f);
    EXPECT_NEAR(colour.getInputFilter().getBell2().getGainDb(), 14.8f, 1e-4f);
    EXPECT_NEAR(colour.getInputFilter().getBell1().getGainDb(), 1.85f, 1e-4f);
    EXPECT_EQ(colour.getInputFilter().getBell1().getFreqHz(), 3847.0f);
    EXPECT_EQ(colour.getInputFilter().getBell1().getQ(), 0.7f);
    colour.setMultiplyMode(0);
    colour.setHiCut(1);
    const double p = std::exp(-2.0 * 3.141592653589793 * 49.73592 * kBlock / static_cast<double>(kRate));
    std::vector<float> buffer(kBlock, 0.0f);
    const double x2[9] = {1.9584e-9, 3.1104e-9, 1.9584e-9, 3.1104e-9, 3.1104e-9, 6.95e-10, 6.95e-10, 15802.6, 15019.0};
    for (int k = 1; k <= 4; ++k) {
        colour.process(buffer.data(), buffer.data());
        colour.filterFeedback(buffer.data());
        const double w = 1.0 - std::pow(p, k);
        // Each of the nine components rises from 0 to its X2 value.
        for (int c = 0; c < 9; ++c) {
            EXPECT_NEAR(colour.getInputFilter().getComponentValue(c), x2[c] * w, x2[c] * w * 2e-5)
                << "c" << c + 1 << " " << k;
        }
        EXPECT_NEAR(colour.getFeedbackLowPass().getFreqHz(), 17500.0 * w, 17500.0 * w * 2e-5) << k;
        // Low-pass A's Q from its 0.1 up to the X2 0.3.
        EXPECT_NEAR(colour.getFeedbackLowPass().getQ(), 0.3 - 0.2 * std::pow(p, k), 2e-5) << k;
        // The hi-cut rises from 0 Hz and its Q falls from 0.7 to 0.2; bell 2 of the tone stage
        // climbs from 12.8 dB to the X2 14.8 dB, all on the same per-block step.
        EXPECT_NEAR(colour.getHiCutLowPass().getFreqHz(), 14000.0 * w, 14000.0 * w * 2e-5) << k;
        EXPECT_NEAR(colour.getHiCutLowPass().getQ(), 0.2 + 0.5 * std::pow(p, k), 2e-5) << k;
        EXPECT_NEAR(colour.getInputFilter().getTone().bell2Db, 14.8 - 2.0 * std::pow(p, k), 2e-5) << k;
    }
    // X1 takes the feedback bell from 0 dB down to -0.35 dB on the same step, and every tone smoother
    // from its built value to the X1 one.
    RackDelayColour x1(kBlock, kRate);
    x1.setMultiplyMode(1);
    const auto glide = [&](double from, double to, int k) { return to + (from - to) * std::pow(p, k); };
    for (int k = 1; k <= 4; ++k) {
        x1.process(buffer.data(), buffer.data());
        x1.filterFeedback(buffer.data());
        // The glide's closed form in double, against the float smoother that steps it.
        EXPECT_NEAR(x1.getFeedbackBell().getGainDb(), -0.35 * (1.0 - std::pow(p, k)), 2e-6) << k;
        const RackDelayInputFilter::Tone tone = x1.getInputFilter().getTone();
        EXPECT_NEAR(tone.lowPassQ, glide(1.017, 0.7, k), 2e-6) << k;
        EXPECT_NEAR(tone.lowPassHz, glide(20000.0, 8500.0, k), 2e-2) << k;
        EXPECT_NEAR(tone.bell1Db, glide(1.85, 4.36, k), 5e-6) << k;
        EXPECT_NEAR(tone.bell1Hz, glide(3847.0, 10109.0, k), 2e-2) << k;
        EXPECT_NEAR(tone.bell1Q, glide(0.7, 2.157, k), 2e-6) << k;
        EXPECT_NEAR(tone.bell2Db, glide(12.8, 0.0, k), 5e-6) << k;
    }
}

// Both jobs against their steps written out over parts of our own, while the mode and the hi-cut
// switch change under a signal: the input is copied, its nine components step once a block on
// 3.2 ms (49.73592 Hz) smoothers at fs/N, the fifth-order recursion (b0 x + ... + b5 x[n-5] -
// (a1 y[n-1] + ... + a5 y[n-5])) / a0 of their bilinear coefficients runs in double, the tone
// smoothers step and the tone low-pass, bell 1 and bell 2 run in that order, and the quantiser
// floors to 4095.96875 steps; the fed-back block steps its five smoothers once and runs low-pass
// A, the bell and the hi-cut in that order. The recursion's pairs round apart from the two sums,
// so an output may fall one step apart where the filtered value meets a step. The glides are
// 49.73592 Hz to the bit: where a value decays towards 0 (the feedback bell's gain, c1 and bell 2's
// gain) smoothers a unit of the last digit away give other values.
TEST(RackDelayColour, BothJobsRunTheirStagesInOrderAsTheModeAndHiCutGlide) {
    struct Model {
        explicit Model(float hz) : cutoff(hz) {}
        SmoothedValue smoother(float initial) const { return SmoothedValue(initial, cutoff, kRate / kBlock); }
        void setMode(int mode) {
            const int row = mode == 1 ? 1 : 0;
            for (int i = 0; i < 9; ++i) {
                components[i].setTarget(static_cast<float>(kComponents[row][i]));
            }
            const bool x1 = mode == 1;
            tone[0].setTarget(x1 ? 0.7f : 1.017f);
            tone[1].setTarget(x1 ? 8500.0f : 20000.0f);
            tone[2].setTarget(x1 ? 4.36f : 1.85f);
            tone[3].setTarget(x1 ? 10109.0f : 3847.0f);
            tone[4].setTarget(x1 ? 2.157f : 0.7f);
            tone[5].setTarget(x1 ? 0.0f : 14.8f);
            feedback[0].setTarget(x1 ? 21500.0f : 17500.0f);
            feedback[1].setTarget(x1 ? 0.1f : 0.3f);
            feedback[2].setTarget(x1 ? -0.35f : 0.0f);
        }
        void setHiCut(bool on) {
            feedback[3].setTarget(on ? 14000.0f : 21500.0f);
            feedback[4].setTarget(on ? 0.2f : 0.7f);
        }
        // The block before the quantiser.
        std::vector<float> filter(const std::vector<float>& in) {
            double c[9];
            for (int i = 0; i < 9; ++i) {
                c[i] = static_cast<double>(components[i].process());
            }
            double b[6];
            double a[6];
            RackDelayInputFilter::digitalCoefficients(c, 2.0 * static_cast<double>(kRate), b, a);
            std::vector<float> out(in.size());
            for (std::size_t n = 0; n < in.size(); ++n) {
                const double v = static_cast<double>(in[n]);
                double forward = b[0] * v;
                double back = 0.0;
                for (int j = 0; j < 5; ++j) {
                    forward += b[j + 1] * x[j];
                    back += a[j + 1] * y[j];
                }
                const double result = (forward - back) / a[0];
                for (int j = 4; j > 0; --j) {
                    x[j] = x[j - 1];
                    y[j] = y[j - 1];
                }
                x[0] = v;
                y[0] = result;
                out[n] = static_cast<float>(result);
            }
            float t[6];
            for (int i = 0; i < 6; ++i) {
                t[i] = tone[i].process();
            }
            toneLowPass.setFreqAndQ(t[1], t[0]);
            bell1.setAllParameters(t[2], t[3], t[4]);
            bell2.setGainDB(t[5]);
            toneLowPass.processInPlace(out.data(), kBlock);
            bell1.processInPlace(out.data(), kBlock);
            bell2.processInPlace(out.data(), kBlock);
            return out;
        }
        void filterFeedback(std::vector<float>& buffer) {
            float f[5];
            for (int i = 0; i < 5; ++i) {
                f[i] = feedback[i].process();
            }
            lowPassA.setFreqAndQ(f[0], f[1]);
            bell.setGainDB(f[2]);
            hiCut.setFreqAndQ(f[3], f[4]);
            lowPassA.processInPlace(buffer.data(), kBlock);
            bell.processInPlace(buffer.data(), kBlock);
            hiCut.processInPlace(buffer.data(), kBlock);
        }
        float cutoff;
        SmoothedValue components[9] = {smoother(0.0f), smoother(0.0f), smoother(0.0f), smoother(0.0f), smoother(0.0f),
                                       smoother(0.0f), smoother(0.0f), smoother(0.0f), smoother(0.0f)};
        SmoothedValue tone[6] = {smoother(1.017f), smoother(20000.0f), smoother(1.85f),
                                 smoother(3847.0f), smoother(0.7f),    smoother(12.8f)};
        SmoothedValue feedback[5] = {smoother(0.0f), smoother(0.1f), smoother(0.0f), smoother(0.0f), smoother(0.7f)};
        double x[5] = {};
        double y[5] = {};
        SVLpf toneLowPass{0.0f, 20000.0f, 0.7f, kRate};
        SVBell bell1{1.85f, 3847.0f, 0.7f, kRate};
        SVBell bell2{14.8f, 8330.0f, 2.573f, kRate};
        SVLpf lowPassA{0.0f, 19500.0f, 0.2f, kRate};
        SVBell bell{-0.35f, 4513.0f, 0.9637f, kRate};
        SVLpf hiCut{0.0f, 21500.0f, 0.7f, kRate};
    };
    RackDelayColour colour(kBlock, kRate);
    Model model(49.73592f);
    Model below(49.73591f);
    Model above(49.73593f);
    const float q = 4095.96875f;
    int steps = 0;
    int apart = 0;
    bool belowApart = false;
    bool aboveApart = false;
    for (int block = 0; block < 120; ++block) {
        // X1 with the hi-cut off first, then X2 with it on, then back to X1.
        if (block == 0 || block == 40 || block == 80) {
            const int mode = block == 40 ? 0 : 1;
            colour.setMultiplyMode(mode);
            colour.setHiCut(block == 40 ? 1 : 0);
            for (Model* m : {&model, &below, &above}) {
                m->setMode(mode);
                m->setHiCut(block == 40);
            }
        }
        std::vector<float> in(kBlock), fed(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            const float n = static_cast<float>(block * kBlock + i);
            in[static_cast<std::size_t>(i)] = 0.6f * std::sin(0.0731f * n) + 0.25f * std::sin(0.9117f * n);
            fed[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.4013f * n) + 0.3f * std::sin(2.1f * n);
        }
        std::vector<float> out(kBlock);
        colour.process(in.data(), out.data());
        const std::vector<float> filtered = model.filter(in);
        for (int i = 0; i < kBlock; ++i) {
            const float v = q * filtered[static_cast<std::size_t>(i)];
            const float got = out[static_cast<std::size_t>(i)];
            const float expected = std::floor(v) / q;
            if (got != expected) {
                ++apart;
                ASSERT_LT(std::fabs(v - std::round(v)), 1e-3f) << "block " << block << ", sample " << i;
                ASSERT_NEAR(got, expected, 1.001f / q) << "block " << block << ", sample " << i;
            }
            ++steps;
        }
        std::vector<float> modelFed = fed;
        colour.filterFeedback(fed.data());
        model.filterFeedback(modelFed);
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(fed[static_cast<std::size_t>(i)], modelFed[static_cast<std::size_t>(i)])
                << "block " << block << ", sample " << i;
        }
        // The bell holds its gain as a linear factor and reads it back through 40 log10, rounding apart from the
        // smoother.
        EXPECT_NEAR(colour.getFeedbackBell().getGainDb(), model.feedback[2].getCurrent(), 1e-6f) << block;
        // Away from the figure: the decaying values round apart.
        for (auto& [m, flag] : {std::pair{&below, &belowApart}, std::pair{&above, &aboveApart}}) {
            m->filter(in);
            std::vector<float> spare = modelFed;
            m->filterFeedback(spare);
            *flag = *flag || m->feedback[2].getCurrent() != model.feedback[2].getCurrent() ||
                    m->components[0].getCurrent() != model.components[0].getCurrent() ||
                    m->tone[5].getCurrent() != model.tone[5].getCurrent();
        }
        EXPECT_EQ(colour.getInputFilter().getComponentValue(0), static_cast<double>(model.components[0].getCurrent()))
            << block;
        EXPECT_EQ(colour.getInputFilter().getTone().bell2Db, model.tone[5].getCurrent()) << block;
    }
    EXPECT_LT(apart, steps / 100);
    EXPECT_TRUE(belowApart);
    EXPECT_TRUE(aboveApart);
}

// The worked control values: the feedback taper tops out at 0.96, diffusion 0.5 takes a fifth of
// the first line's share, and from about 0.682 the diffuser alone carries the delay.
// The oversampled path's four resamplers run at twice the rate through the eighth-order filters.
TEST(RackDelay, TheFourResamplersAreTwiceOversampledOfOrderEight) {
    RackDelay delay(kBlock, kRate);
    UpDownSampler figures(kBlock, 2, 8);
    for (int i = 0; i < 4; ++i) {
        UpDownSampler& built = delay.getResampler(i);
        EXPECT_EQ(built.getFactor(), 2) << i;
        const UpDownSampler::UpSampleFilter& up = *built.getUpFilter();
        const UpDownSampler::UpSampleFilter& down = *built.getDownFilter();
        EXPECT_EQ(typeid(up), typeid(*figures.getUpFilter())) << i;
        EXPECT_EQ(typeid(down), typeid(*figures.getDownFilter())) << i;
    }
}

// In "X2" the loop runs at the sample rate, yet the resampling filters go on: the wet and the new
// feedback are taken up by resamplers 3 and 4 and down again through the down filters of 1 and 2,
// into buffers nobody reads, so that a switch to "X1" meets filters that have followed the signal.
// Fully wet and without inversion the output block is the wet and the feedback alike; twin
// resamplers fed with it end in the same states, which a probe through both shows bit for bit.
TEST(RackDelay, InX2TheResamplingFiltersFollowTheWetAndTheFeedback) {
    RackDelay delay(kBlock, kRate);
    plain(delay, 0.01f, 0.5f, 0);
    ASSERT_EQ(delay.getLinePath(), 1);
    UpDownSampler wetUp(kBlock, 2, 8), feedbackUp(kBlock, 2, 8), wetDown(kBlock, 2, 8), feedbackDown(kBlock, 2, 8);
    const std::vector<float> noise = delaytest::noise(static_cast<std::size_t>(kBlock) * 4, 5u);
    std::vector<float> in(kBlock), out(kBlock), up(2 * kBlock);
    for (int b = 0; b < 40; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            in[k] = b < 4 ? noise[static_cast<std::size_t>(b * kBlock) + k] : 0.0f;
        }
        delay.process(in.data(), out.data());
        ASSERT_EQ(delay.getDry(), 0.0f);
        ASSERT_EQ(delay.getWet(), 1.0f);
        ASSERT_EQ(delay.getDelaySign(), 1.0f);
        for (auto [upSampler, downSampler] : {std::pair{&wetUp, &wetDown}, std::pair{&feedbackUp, &feedbackDown}}) {
            upSampler->getUpsampler().upsample(out.data(), up.data(), kBlock, 2);
            upSampler->getUpFilter()->process(up.data(), up.data() + up.size(), up.data());
            downSampler->getDownFilter()->process(up.data(), up.data() + up.size(), up.data());
        }
    }
    const struct {
        const char* what;
        UpDownSampler::UpSampleFilter* built;
        UpDownSampler::UpSampleFilter* twin;
    } filters[] = {
        {"resampler 3 up", delay.getResampler(2).getUpFilter(), wetUp.getUpFilter()},
        {"resampler 4 up", delay.getResampler(3).getUpFilter(), feedbackUp.getUpFilter()},
        {"resampler 1 down", delay.getResampler(0).getDownFilter(), wetDown.getDownFilter()},
        {"resampler 2 down", delay.getResampler(1).getDownFilter(), feedbackDown.getDownFilter()},
    };
    for (const auto& f : filters) {
        std::vector<float> probe(2 * kBlock, 0.0f), twinProbe(2 * kBlock, 0.0f), fresh(2 * kBlock, 0.0f);
        f.built->process(probe.data(), probe.data() + probe.size(), probe.data());
        f.twin->process(twinProbe.data(), twinProbe.data() + twinProbe.size(), twinProbe.data());
        EXPECT_EQ(probe, twinProbe) << f.what;
        EXPECT_NE(probe, fresh) << f.what << ": the filter has followed a signal";
    }
}

TEST(RackDelay, TheControlsMapAsTheirTapersSay) {
    struct Case {
        float feedback;
        float loopGain;
    };
    // The eleven points of the taper at 0, 0.1, ..., 1, then between points and past the ends.
    for (const Case c :
         {Case{0.0f, 0.0f}, Case{0.1f, 0.1f}, Case{0.2f, 0.2f}, Case{0.3f, 0.27f}, Case{0.4f, 0.346f},
          Case{0.5f, 0.42f}, Case{0.6f, 0.523f}, Case{0.7f, 0.626f}, Case{0.8f, 0.73f}, Case{0.9f, 0.845f},
          Case{1.0f, 0.96f}, Case{0.55f, 0.4715f}, Case{2.0f, 0.96f}, Case{-1.0f, 0.0f}, Case{kNan, 0.0f}}) {
        RackDelay delay(kBlock, kRate);
        delay.setFeedback(c.feedback, true);
        EXPECT_NEAR(delay.getFeedbackTarget(), c.loopGain, 1e-5f) << c.feedback;
        // The stereo form's own taper and clamp, handed to both channels.
        RackDelayStereo stereo(kBlock, kRate);
        stereo.setFeedback(c.feedback, true);
        EXPECT_NEAR(stereo.getFeedbackGain(), c.loopGain, 1e-5f) << "stereo " << c.feedback;
        EXPECT_EQ(stereo.getLeft().getChannelFeedbackTarget(), stereo.getFeedbackGain()) << c.feedback;
        EXPECT_EQ(stereo.getRight().getChannelFeedbackTarget(), stereo.getFeedbackGain()) << c.feedback;
    }
    RackDelay delay(kBlock, kRate);
    delay.setDelayTime(1.0f, true);
    delay.setDiffusion(0.5f, true);
    EXPECT_NEAR(delay.getDiffusionTaper(), 0.2f, 1e-6f);
    EXPECT_NEAR(delay.getAllpassGain(), 0.45f, 1e-6f);
    // 2 s of line at fs less the diffuser's 0.5964 s, of which the taper leaves 0.8.
    EXPECT_NEAR(delay.getDelayALength(), (2.0f - 0.5964f) * kRate * 0.8f, 1.0f);
    // The diffusion taper between its breakpoints: flat at 0 up to 0.5, then 0.2 a step up to 1
    // at about 0.682.
    for (const auto& [x, l] : {std::pair{0.3f, 0.0f}, std::pair{0.55f, 0.42f}, std::pair{0.6f, 0.64f},
                               std::pair{0.65f, 0.86f}, std::pair{0.5f, 0.2f}}) {
        delay.setDiffusion(x, true);
        EXPECT_NEAR(delay.getDiffusionTaper(), l, 5e-6f) << x;
    }
    delay.setDiffusion(0.7f, true);
    EXPECT_NEAR(delay.getDiffusionTaper(), 1.0f, 1e-6f);
    EXPECT_LE(delay.getDelayALength(), 1.0f);
    EXPECT_FLOAT_EQ(delay.getDelayLength(), 2.0f * kRate);
    // Diffusion is a knob held to 0..1 (a NaN is 0): past 1 the all-pass gain stays 0.9, below 0 it
    // is 0 (and the diffuser carries nothing of the delay).
    for (const auto& [x, gain] : {std::pair{0.95f, 0.855f}, std::pair{1.1f, 0.9f}, std::pair{0.3f, 0.27f},
                                  std::pair{std::numeric_limits<float>::infinity(), 0.9f}, std::pair{1.0f, 0.9f},
                                  std::pair{-0.3f, 0.0f}, std::pair{0.5f, 0.45f}, std::pair{kNan, 0.0f}}) {
        delay.setDiffusion(x, true);
        EXPECT_NEAR(delay.getAllpassGain(), gain, 1e-6f) << x;
    }
    EXPECT_EQ(delay.getDelayALength(), delay.getDelayLength()); // diffusion 0: line A the whole length

    // X1 halves the rate target (0.1 Hz at the bottom of the knob becomes 0.05); switching the
    // mode changes no length.
    RackDelay modes(kBlock, kRate);
    modes.setDelayTime(0.3f, true);
    modes.setRate(0.0f, true);
    modes.setMultiply(1);
    EXPECT_NEAR(modes.getRateTarget(), 0.05f, 1e-6f);
    const float length = modes.getDelayLength();
    modes.setMultiply(0);
    EXPECT_NEAR(modes.getRateTarget(), 0.1f, 1e-6f);
    EXPECT_EQ(modes.getDelayLength(), length);
    EXPECT_EQ(modes.getLinePath(), 1);
    // The switches take 0 and 1 only: any other value leaves the mode and the signs as they were.
    RackDelay switches(kBlock, kRate);
    switches.setRate(0.0f, true);
    switches.setMultiply(1);
    for (const int other : {2, -1, 7}) {
        switches.setMultiply(other);
        switches.setFBInv(other);
        switches.setDlyInv(other);
        EXPECT_EQ(switches.getLinePath(), 0) << other;
        EXPECT_NEAR(switches.getRateTarget(), 0.05f, 1e-6f) << other;
    }
    std::vector<float> quiet(kBlock, 0.0f);
    for (int k = 0; k < 50; ++k) {
        switches.process(quiet.data(), quiet.data());
    }
    EXPECT_EQ(switches.getFeedbackSign(), 1.0f);
    EXPECT_EQ(switches.getDelaySign(), 1.0f);
    // The lines hold the rate they run to 0.1 .. 10 Hz: X1's 0.05 Hz runs at 0.1; inside the range
    // the rate is taken as it is.
    for (const auto& [multiply, knob, heldHz] :
         {std::tuple{1, 0.0f, 0.1f}, std::tuple{0, 1.0f, 10.0f}, std::tuple{0, 0.5f, 5.05f}}) {
        RackDelay limits(kBlock, kRate);
        limits.setMultiply(multiply);
        limits.setRate(knob, true);
        std::vector<float> silence(kBlock, 0.0f);
        limits.process(silence.data(), silence.data());
        EXPECT_NEAR(limits.getDelayA().getModRateHz(), heldHz, 5e-6f) << multiply << " " << knob;
        EXPECT_NEAR(limits.getDelayB().getModRateHz(), heldHz, 5e-6f) << multiply << " " << knob;
    }
    // The depth reaches both lines each block as its share of their 0.015 s in samples at fs: a knob
    // of 0.4 is 0.4 x 0.015 fs (264.6 samples) in X1 and half that in X2.
    for (const auto& [multiply, samples] : {std::pair{1, 264.6f}, std::pair{0, 132.3f}}) {
        RackDelay depths(kBlock, kRate);
        depths.setMultiply(multiply);
        depths.setDepth(0.4f, true);
        std::vector<float> silence(kBlock, 0.0f);
        depths.process(silence.data(), silence.data());
        EXPECT_NEAR(depths.getDelayA().getModDepthSamples(), samples, 5e-4f) << multiply;
        EXPECT_NEAR(depths.getDelayB().getModDepthSamples(), samples, 5e-4f) << multiply;
    }

    // The rate and depth knobs are held to 0..1 before their laws (a NaN is 0), from a setting
    // inside the travel so that a value left out shows.
    struct Knob {
        float x, rateHz, depth;
    };
    for (const Knob k : {Knob{2.0f, 10.0f, 1.0f}, Knob{1.0f, 10.0f, 1.0f}, Knob{-0.5f, 0.1f, 0.0f},
                         Knob{-3.0f, 0.1f, 0.0f}, Knob{kNan, 0.1f, 0.0f}, Knob{0.25f, 2.575f, 0.25f}}) {
        RackDelay knobs(kBlock, kRate);
        knobs.setMultiply(0);
        knobs.setRate(0.5f, true);
        knobs.setDepth(0.5f, true);
        knobs.setRate(k.x, true);
        knobs.setDepth(k.x, true);
        EXPECT_NEAR(knobs.getRateTarget(), k.rateHz, 1e-5f) << k.x;
        EXPECT_FLOAT_EQ(knobs.getDepthTarget(), 0.5f * k.depth) << k.x; // half the knob outside X1
    }

    // Time and time scale pass on (D = scale x 2 x time x fs); only D is held to the 20 s line. A
    // time or scale that is no finite number is refused.
    struct Length {
        float time, scale, samples;
    };
    for (const Length l : {Length{6.0f, 1.0f, 12.0f * kRate}, Length{1.0f, 3.0f, 6.0f * kRate},
                           Length{1.0f, 0.25f, 0.5f * kRate}, Length{0.001f, 1.0f, 0.002f * kRate},
                           Length{8.0f, 2.0f, 20.0f * kRate}, Length{100.0f, 1.0f, 20.0f * kRate}}) {
        RackDelay lengths(kBlock, kRate);
        lengths.setDelayTime(l.time, true);
        lengths.setTimeScale(l.scale, true);
        EXPECT_FLOAT_EQ(lengths.getDelayLength(), l.samples) << l.time << " s x " << l.scale;
        lengths.setDelayTime(kNan, true);
        lengths.setTimeScale(std::numeric_limits<float>::infinity(), true);
        EXPECT_FLOAT_EQ(lengths.getDelayLength(), l.samples) << l.time << " s x " << l.scale;
    }
    // A time whose double overflows is refused too: at a time scale of 0 it would give the scaled
    // time 0 x infinity, no number, in the lengths and the diffuser's stages.
    RackDelay overflow(kBlock, kRate);
    overflow.setDiffusion(0.5f, true);
    overflow.setDelayTime(0.25f, true);
    overflow.setTimeScale(0.0f, true);
    overflow.setDelayTime(2e38f, true);
    EXPECT_EQ(overflow.getDelayLength(), 0.0f);
    EXPECT_EQ(overflow.getDiffuserScale(), 0.0f);
}

// The lengths: S = time scale x 2 x time, D = S fs; the diffuser's ratio r = min(S / 0.5964, 1)
// scales its stages (by the time scale times r from diffusion 0.7 on, by r alone below), and it
// carries H = r x 0.5964 s of the delay wherever the diffusion is not 0; delay A takes D - H - (D - H)
// x taper (at least a sample), delay B always the whole D.
TEST(RackDelay, TheDiffuserCarriesItsShareAndLineBTheWholeLength) {
    const struct {
        float time, scale, diffusion;
        double stageScale; // r, or the time scale times r
        bool carries;
    } cases[] = {
        {1.0f, 1.0f, 0.5f, 1.0, true},         {1.0f, 1.5f, 0.69f, 1.0, true},
        {1.0f, 1.5f, 0.7f, 1.5, true},         {0.1f, 1.0f, 0.5f, 0.33534541, true},
        {0.1f, 2.0f, 0.8f, 1.34138162, true}, {0.1f, 2.0f, 0.6f, 0.67069081, true},
        {0.2f, 1.0f, 0.0f, 0.67069081, false},
    };
    const double baseSec[] = {0.001519, 0.181995};
    for (const auto& c : cases) {
        RackDelay delay(kBlock, kRate);
        delay.setDelayTime(c.time, true);
        delay.setTimeScale(c.scale, true);
        delay.setDiffusion(c.diffusion, true);
        EXPECT_NEAR(delay.getDiffuserScale(), c.stageScale, 5e-7 * c.stageScale) << c.time << " " << c.diffusion;
        for (const int stage : {0, 13}) {
            EXPECT_NEAR(delay.getDiffuser().getVoice(stage).delaySmoother.getTarget(),
                        baseSec[stage == 0 ? 0 : 1] * c.stageScale * kRate, 1e-5 * baseSec[1] * kRate)
                << c.time << " " << c.diffusion << " stage " << stage;
        }
        const float d = c.scale * (2.0f * c.time) * kRate;
        const float r = std::min(c.scale * (2.0f * c.time) / 0.5964f, 1.0f);
        const float h = c.carries ? r * 0.5964f * kRate : 0.0f;
        const float a = d - h - (d - h) * delay.getDiffusionTaper();
        EXPECT_EQ(delay.getDelayLength(), d) << c.time << " " << c.diffusion;
        EXPECT_EQ(delay.getDelayALength(), a) << c.time << " " << c.diffusion;
        EXPECT_EQ(delay.getDelayA().getCurrentDelay(), a > 0.0f ? a : 1.0f) << c.time << " " << c.diffusion;
        EXPECT_EQ(delay.getDelayB().getCurrentDelay(), d) << c.time << " " << c.diffusion;
    }
}

// Setting the diffusion it already has starts no fade and leaves the output as it was.
// The rate and depth glide once a block with a 0.1 s time constant, the two polarity signs (from +1)
// with 0.5 s.
TEST(RackDelay, TheModulationAndTheSignsGlideAtTheirTimeConstants) {
    RackDelay delay(kBlock, kRate);
    delay.setRate(1.0f, false);
    delay.setDepth(1.0f, false);
    delay.setFBInv(1);
    delay.setDlyInv(1);
    EXPECT_FLOAT_EQ(delay.getFeedbackSign(), 1.0f);
    EXPECT_FLOAT_EQ(delay.getDelaySign(), 1.0f);
    const float rate = delay.getRateTarget();
    const float depth = delay.getDepthTarget();
    // Bit for bit, each is a one-pole of its time constant at fs/N stepped once a block: the rate and
    // depth from 0 with 0.1 s, the signs from +1 to -1 with 0.5 s.
    const float blockRate = kRate / static_cast<float>(kBlock);
    SmoothedValue rateGlide(0.0f, TimeConstantSec{0.1f}, blockRate);
    SmoothedValue depthGlide(0.0f, TimeConstantSec{0.1f}, blockRate);
    SmoothedValue signGlide(1.0f, TimeConstantSec{0.5f}, blockRate);
    rateGlide.setTarget(rate);
    depthGlide.setTarget(depth);
    signGlide.setTarget(-1.0f);
    std::vector<float> block(kBlock, 0.0f);
    for (int k = 1; k <= 60; ++k) {
        delay.process(block.data(), block.data());
        const float sign = signGlide.process();
        EXPECT_EQ(delay.getRate(), rateGlide.process()) << "block " << k;
        EXPECT_EQ(delay.getDepth(), depthGlide.process()) << "block " << k;
        EXPECT_EQ(delay.getFeedbackSign(), sign) << "block " << k;
        EXPECT_EQ(delay.getDelaySign(), sign) << "block " << k;
        const auto left = [&](double tau) { return std::exp(-k * kBlock / (tau * kRate)); };
        const auto within = [&](double value, double a, double b, const char* what) {
            EXPECT_GE(value, std::min(a, b) - 1e-5) << what << ", block " << k;
            EXPECT_LE(value, std::max(a, b) + 1e-5) << what << ", block " << k;
        };
        within(delay.getRate(), rate * (1.0 - left(0.095)), rate * (1.0 - left(0.105)), "rate");
        within(delay.getDepth(), depth * (1.0 - left(0.095)), depth * (1.0 - left(0.105)), "depth");
        within(delay.getFeedbackSign(), -1.0 + 2.0 * left(0.45), -1.0 + 2.0 * left(0.55), "feedback sign");
        within(delay.getDelaySign(), -1.0 + 2.0 * left(0.45), -1.0 + 2.0 * left(0.55), "delay sign");
    }
}

// The feedback, channel-feedback, dry and wet gains of both forms are built at 0 and glide once a
// block with the 3.2 ms (49.73592 Hz) one-pole at fs/N: k blocks on each stands at target·(1 - p^k).
// A mix past either end is taken as that end.
TEST(RackDelay, TheLoopAndMixGainsStartAtZeroAndGlideOnceABlock) {
    const double p = std::exp(-2.0 * 3.141592653589793 * 49.73592 * kBlock / static_cast<double>(kRate));
    const float t35Zero = StandardTaper("t35").calc(0.0f);
    RackDelay delay(kBlock, kRate);
    RackDelayStereo stereo(kBlock, kRate);
    EXPECT_EQ(delay.getFeedback(), 0.0f);
    EXPECT_EQ(delay.getChannelFeedback(), 0.0f);
    EXPECT_EQ(delay.getDry(), 0.0f);
    EXPECT_EQ(delay.getWet(), 0.0f);
    EXPECT_EQ(stereo.getDry(), 0.0f);
    EXPECT_EQ(stereo.getWet(), 0.0f);
    delay.setMix(2.0f, false); // as mix 1: dry t35(0), wet 1
    EXPECT_FLOAT_EQ(delay.getDryTarget(), t35Zero);
    EXPECT_EQ(delay.getWetTarget(), 1.0f);
    delay.setMix(-1.0f, false); // as mix 0: dry 1, wet t35(0)
    EXPECT_EQ(delay.getDryTarget(), 1.0f);
    EXPECT_FLOAT_EQ(delay.getWetTarget(), t35Zero);
    delay.setFeedback(1.0f, false);
    stereo.setMix(-1.0f, false);
    stereo.setFeedback(1.0f, false); // G at once; each channel's gain glides to it
    EXPECT_FLOAT_EQ(stereo.getFeedbackGain(), 0.96f);
    std::vector<float> block(kBlock, 0.0f), left(kBlock, 0.0f), right(kBlock, 0.0f);
    for (int k = 1; k <= 6; ++k) {
        delay.process(block.data(), block.data());
        stereo.process(left.data(), right.data(), left.data(), right.data());
        const double w = 1.0 - std::pow(p, k);
        EXPECT_NEAR(delay.getFeedback(), 0.96 * w, 2e-6) << k;
        EXPECT_NEAR(delay.getDry(), w, 2e-6) << k;
        EXPECT_NEAR(delay.getWet(), t35Zero * w, 2e-6) << k;
        EXPECT_NEAR(stereo.getDry(), w, 2e-6) << k;
        EXPECT_NEAR(stereo.getWet(), t35Zero * w, 2e-6) << k;
        EXPECT_NEAR(stereo.getLeft().getChannelFeedback(), 0.96 * w, 2e-6) << k;
        EXPECT_NEAR(stereo.getRight().getChannelFeedback(), 0.96 * w, 2e-6) << k;
    }
}

// Every flagged setter of both forms jumps with the init flag and glides (or cross-fades) without
// it, seen over the time a change in the loop takes to come round; the channel feedback, which only
// the stereo form plays, on its smoother. While the diffuser carries the whole of a short time
// (up to 0.5964 s) line A stands at one sample, so the diffusion's own share of the length is heard
// on a time past it.
TEST(RackDelay, EachFlaggedSetterJumpsWithTheFlagAndGlidesWithout) {
    const auto input = [](int b) {
        std::vector<float> in(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            const float t = static_cast<float>(b * kBlock + i);
            in[static_cast<std::size_t>(i)] = 0.4f * std::sin(0.031f * t) + 0.2f * std::sin(0.17f * t);
        }
        return in;
    };
    struct Setup {
        float seconds;
        float diffusion;
        int lookBlocks;
    };
    const Setup plainLoop{0.05f, 0.0f, 80}, diffusedLoop{0.4f, 0.3f, 800};
    const struct {
        const char* what;
        void (RackDelay::*set)(float, bool);
        float value;
        const Setup& setup;
    } monoRows[] = {{"time", &RackDelay::setDelayTime, 0.08f, plainLoop},
                    {"time scale", &RackDelay::setTimeScale, 1.5f, plainLoop},
                    {"feedback", &RackDelay::setFeedback, 0.8f, plainLoop},
                    {"mix", &RackDelay::setMix, 0.9f, plainLoop},
                    {"rate", &RackDelay::setRate, 0.9f, plainLoop},
                    {"depth", &RackDelay::setDepth, 1.0f, plainLoop},
                    {"diffusion", &RackDelay::setDiffusion, 0.9f, diffusedLoop}};
    for (const auto& row : monoRows) {
        const Setup& setup = row.setup;
        initflag::expectJumpsAndGlideArrives(
            row.what,
            [&setup] {
                auto delay = std::make_unique<RackDelay>(kBlock, kRate);
                delay->setMultiply(1);
                delay->setHiCut(0);
                delay->setDelayTime(setup.seconds, true);
                delay->setMix(0.5f, true);
                delay->setFeedback(0.4f, true);
                delay->setRate(0.2f, true);
                delay->setDepth(0.3f, true);
                delay->setDiffusion(setup.diffusion, true);
                return delay;
            },
            [&row](RackDelay& d, bool flag) { (d.*row.set)(row.value, flag); },
            [&input](RackDelay& d, int b) {
                const std::vector<float> in = input(b);
                std::vector<float> out(kBlock);
                d.process(in.data(), out.data());
                return out;
            },
            120, 0, -1.0, setup.lookBlocks);
    }
    const struct {
        const char* what;
        void (RackDelayStereo::*set)(float, bool);
        float value;
        const Setup& setup;
        int side; // the side that plays it, or -1 for both
    } stereoRows[] = {{"left time", &RackDelayStereo::setDelayTimeLeft, 0.08f, plainLoop, 0},
                      {"right time", &RackDelayStereo::setDelayTimeRight, 0.08f, plainLoop, 1},
                      {"time scale", &RackDelayStereo::setTimeScale, 1.5f, plainLoop, -1},
                      {"feedback", &RackDelayStereo::setFeedback, 0.8f, plainLoop, -1},
                      {"mix", &RackDelayStereo::setMix, 0.9f, plainLoop, -1},
                      {"rate", &RackDelayStereo::setRate, 0.9f, plainLoop, -1},
                      {"depth", &RackDelayStereo::setDepth, 1.0f, plainLoop, -1},
                      {"diffusion", &RackDelayStereo::setDiffusion, 0.9f, diffusedLoop, -1}};
    // Each side on its own, so that a setter that reached one channel only fails.
    for (const auto& row : stereoRows) {
        for (const int side : {0, 1}) {
            if (row.side != -1 && row.side != side) {
                continue;
            }
            const Setup& setup = row.setup;
            initflag::expectJumpsAndGlideArrives(
                std::string(side == 0 ? "left of stereo " : "right of stereo ") + row.what,
                [&setup] {
                    auto delay = std::make_unique<RackDelayStereo>(kBlock, kRate);
                    delay->setMultiply(1);
                    delay->setHiCut(0);
                    delay->setDelayTimeLeft(setup.seconds, true);
                    delay->setDelayTimeRight(setup.seconds * 1.2f, true);
                    delay->setMix(0.5f, true);
                    delay->setFeedback(0.4f, true);
                    delay->setRate(0.2f, true);
                    delay->setDepth(0.3f, true);
                    delay->setDiffusion(setup.diffusion, true);
                    return delay;
                },
                [&row](RackDelayStereo& d, bool flag) { (d.*row.set)(row.value, flag); },
                [&input, side](RackDelayStereo& d, int b) {
                    std::vector<float> l = input(b), r = input(b + 1000), outL(kBlock), outR(kBlock);
                    d.process(l.data(), r.data(), outL.data(), outR.data());
                    return side == 0 ? outL : outR;
                },
                120, 0, -1.0, setup.lookBlocks);
        }
    }
    RackDelay jumped(kBlock, kRate), gliding(kBlock, kRate);
    jumped.setChannelFeedback(0.7f, true);
    gliding.setChannelFeedback(0.7f, false);
    EXPECT_EQ(jumped.getChannelFeedback(), 0.7f);
    EXPECT_EQ(gliding.getChannelFeedback(), 0.0f);
    EXPECT_EQ(gliding.getChannelFeedbackTarget(), 0.7f);
    const std::vector<float> silence(kBlock, 0.0f);
    std::vector<float> wet(kBlock);
    gliding.processChannel(silence.data(), silence.data(), wet.data());
    EXPECT_GT(gliding.getChannelFeedback(), 0.0f);
    EXPECT_LT(gliding.getChannelFeedback(), 0.7f);
}

// Both lines hold int(20 fs + 2·0.015 fs + 1) samples with a 0.5 s cross-fade and a 0.015 s depth
// limit; the diffusion and hold fades last 5 ms; each diffuser stage modulates at a 0.02 Hz centre
// rate (segments drawn from 0 .. 0.04 Hz) by 0.05 of its 3 x base-time line; the lines glide with a
// 0.2 s time constant.
TEST(RackDelay, TheLinesFadesAndDiffuserModulationAsBuilt) {
    const RackDelay delay(kBlock, kRate);
    for (const XFadeDelay* line : {&delay.getDelayA(), &delay.getDelayB()}) {
        EXPECT_EQ(line->getMaxDelay(),
                  static_cast<float>(static_cast<int>(20.0f * kRate + 2.0f * 0.015f * kRate + 1.0f)));
        EXPECT_EQ(line->getCrossfadeLength(), 22050);
        EXPECT_FLOAT_EQ(line->getMaxDepthSamples(), 0.015f * kRate);
        // The length glides per sample with a time constant of 0.2 s, to the weight's last bit.
        EXPECT_EQ(line->getGlideInputWeight(), SmoothedValue(TimeConstantSec{0.2f}, kRate).getInputWeight());
    }
    EXPECT_FLOAT_EQ(delay.getCrossfadeLength(), 0.005f * kRate);
    // The length is cut to whole samples: at 44117 Hz 882340 + 1323.51 + 1 is 883664.
    const RackDelay uneven(kBlock, 44117.0f);
    EXPECT_EQ(uneven.getDelayA().getMaxDelay(), 883664.0f);
    EXPECT_EQ(uneven.getDelayB().getMaxDelay(), 883664.0f);
    const DelayBank& diffuser = delay.getDiffuser();
    ASSERT_EQ(diffuser.getVoiceCount(), 14);
    for (int i = 0; i < 14; ++i) {
        const DelayBankVoice& v = diffuser.getVoice(i);
        EXPECT_FLOAT_EQ(v.glide.getCenter(), 0.02f) << "stage " << i;
        EXPECT_FLOAT_EQ(v.glide.getLowRate(), 0.0f) << "stage " << i;
        EXPECT_FLOAT_EQ(v.glide.getHighRate(), 0.04f) << "stage " << i;
        EXPECT_FLOAT_EQ(v.depthSamples, 0.05f * 3.0f * v.baseDelaySec * kRate) << "stage " << i;
    }

    // A time-scale change glides the lines with a 0.2 s time constant (in X2, where the line runs
    // at fs): D from 0.2 s to 0.4 s of samples.
    RackDelay gliding(kBlock, kRate);
    gliding.setMultiply(0);
    gliding.setDelayTime(0.1f, true);
    gliding.setTimeScale(2.0f, false);
    std::vector<float> block(kBlock, 0.0f);
    for (int k = 1; k <= 276; ++k) { // 0.4 s
        gliding.process(block.data(), block.data());
        if (k % 46 == 0) {
            const auto at = [&](double tau) { return 8820.0 + 8820.0 * (1.0 - std::exp(-k * kBlock / (tau * kRate))); };
            EXPECT_GE(gliding.getDelayA().getCurrentDelay(), at(0.21) - 0.5) << "block " << k;
            EXPECT_LE(gliding.getDelayA().getCurrentDelay(), at(0.19) + 0.5) << "block " << k;
        }
    }
}

// As built, before any setter or block: a length of 1 sample on both lines (the constructor computes
// none from its 0.001 s), the oversampled path, no diffusion (gain 0), rate and depth at 0, both
// signs at +1, and rate and depth multipliers of 1 (the X1 halving comes with the first Multiply).
TEST(RackDelay, AFreshDelayStandsAtItsBuiltValues) {
    const RackDelay built(kBlock, kRate);
    EXPECT_EQ(built.getDelayLength(), 1.0f);
    EXPECT_EQ(built.getLinePath(), 0);
    EXPECT_EQ(built.getAllpassGain(), 0.0f);
    EXPECT_EQ(built.getDiffusionState(), 1);
    EXPECT_EQ(built.getHoldState(), 1);
    for (const XFadeDelay* line : {&built.getDelayA(), &built.getDelayB()}) {
        EXPECT_EQ(line->getCurrentDelay(), 1.0f);
        EXPECT_EQ(line->getMode(), XFadeDelay::kCrossfade);
    }
    EXPECT_EQ(built.getRate(), 0.0f);
    EXPECT_EQ(built.getRateTarget(), 0.0f);
    EXPECT_EQ(built.getDepth(), 0.0f);
    EXPECT_EQ(built.getDepthTarget(), 0.0f);
    EXPECT_EQ(built.getFeedbackSign(), 1.0f);
    EXPECT_EQ(built.getDelaySign(), 1.0f);
    RackDelay knobs(kBlock, kRate);
    knobs.setRate(0.5f, true);
    knobs.setDepth(0.4f, true);
    EXPECT_FLOAT_EQ(knobs.getRateTarget(), 5.05f);
    EXPECT_FLOAT_EQ(knobs.getDepthTarget(), 0.4f);

    // The stereo form's channels are given mix 0 without the flag: their dry gains head for 1 and
    // their wet gains for "t35"(0) from 0, and the stereo loop gain G stands at 0.
    RackDelayStereo stereo(kBlock, kRate);
    EXPECT_EQ(stereo.getFeedbackGain(), 0.0f);
    for (const RackDelay* channel : {&stereo.getLeft(), &stereo.getRight()}) {
        EXPECT_EQ(channel->getDryTarget(), 1.0f);
        EXPECT_FLOAT_EQ(channel->getWetTarget(), StandardTaper("t35").calc(0.0f));
        EXPECT_EQ(channel->getDry(), 0.0f);
        EXPECT_EQ(channel->getWet(), 0.0f);
    }
    // The stereo path steps its own dry and wet gains and never the channels'.
    stereo.setMix(0.5f, false);
    std::vector<float> l(kBlock, 0.25f), r(kBlock, -0.25f), outL(kBlock), outR(kBlock);
    for (int b = 0; b < 20; ++b) {
        stereo.process(l.data(), r.data(), outL.data(), outR.data());
    }
    EXPECT_GT(stereo.getDry(), 0.0f);
    for (const RackDelay* channel : {&stereo.getLeft(), &stereo.getRight()}) {
        EXPECT_EQ(channel->getDry(), 0.0f);
        EXPECT_EQ(channel->getWet(), 0.0f);
    }
}

// The modulation type reaches both lines of each channel as their shape (0 sine, 1 continuous
// triangle, 2 smoothed square, 3 random segments); another value leaves the shape as it was.
TEST(RackDelay, TheModulationTypeReachesBothLinesAndOnlyZeroToThree) {
    RackDelay mono(kBlock, kRate);
    RackDelayStereo stereo(kBlock, kRate);
    const auto expectShape = [&](int shape, const char* when) {
        const RackDelay* all[] = {&mono, &stereo.getLeft(), &stereo.getRight()};
        for (const RackDelay* d : all) {
            EXPECT_EQ(d->getDelayA().getModShape(), shape) << when;
            EXPECT_EQ(d->getDelayB().getModShape(), shape) << when;
        }
    };
    const int shapes[] = {XFadeDelay::kModSine, XFadeDelay::kModTriangle, XFadeDelay::kModSquare,
                          XFadeDelay::kModRandom};
    for (int type : {3, 1, 2, 0, 2}) {
        mono.setModType(type);
        stereo.setModType(type);
        expectShape(shapes[type], "type");
        for (int other : {4, -1, 7}) {
            mono.setModType(other);
            stereo.setModType(other);
            expectShape(shapes[type], "another value");
        }
    }
}

// The diffuser: 14 all-pass sections at 1.519 .. 181.995 ms, each with a line of three times its
// time and a base length smoothed with a 0.05 s time constant. One step D(x) through them, section
// by section: v = x c - z g into the section's line, read at its smoothed length plus its random
// ramp times its depth, giving the new z; the section passes (v g + z_old) / c on, with g = 0.9 x
// the diffusion and c = sqrt(1 - g^2). A copy of the delay's diffuser, part-way through its
// modulation, against those steps bit for bit, each step on a copy of its section (a line of its
// own holding the section's samples).
TEST(RackDelay, TheDiffuserStepsItsFourteenAllpassSections) {
    const double baseMs[] = {1.519,  2.380,  3.628,  4.807,  7.006,  10.544,  14.489,
                             20.657, 29.705, 42.199, 61.269, 87.233, 126.099, 181.995};
    RackDelay delay(kBlock, kRate);
    delay.setDiffusion(0.5f, true);
    const std::vector<float> noise = delaytest::noise(static_cast<std::size_t>(kBlock) * 40, 3u);
    std::vector<float> out(kBlock);
    for (std::size_t at = 0; at + kBlock <= noise.size(); at += kBlock) {
        delay.process(noise.data() + at, out.data());
    }
    DelayBank diffuser = delay.getDiffuser();
    ASSERT_EQ(diffuser.getVoiceCount(), 14);
    std::vector<DelayBankVoice> sections;
    for (int i = 0; i < 14; ++i) {
        const DelayBankVoice& v = diffuser.getVoice(i);
        EXPECT_NEAR(v.baseDelaySec, baseMs[i] / 1000.0, 5e-7) << "section " << i;
        EXPECT_EQ(v.maxDepthSec, 3.0f * v.baseDelaySec) << "section " << i;
        delaytest::expectTimeConstant(v.delaySmoother, 0.05f, 0.005f, kRate); // the smoothed base length
        ASSERT_TRUE(v.line.isLinear()) << "section " << i;
        sections.push_back(v); // the rebuild runs on lines of its own
    }
    const float g = 0.9f * 0.5f;
    const float c = std::sqrt(1.0f - g * g);
    const float inverse = 1.0f / c;
    std::vector<float> states(14, 0.0f), z(14, 0.0f);
    for (std::size_t n = 0; n < 600; ++n) {
        const float in = noise[n];
        float x = in;
        for (std::size_t i = 0; i < sections.size(); ++i) {
            DelayBankVoice& s = sections[i];
            float length = s.delaySmoother.process() + s.glide.next() * s.depthSamples;
            if (length <= 0.0f) {
                length = 1.0f;
            }
            const float v = x * c - z[i] * g;
            const float old = z[i];
            z[i] = s.line.process(v, length);
            x = (v * g + old) * inverse;
        }
        ASSERT_EQ(diffuser.processAllpassSeries(in, states.data()), x) << "sample " << n;
    }
    // The coefficient follows 0.9 x the diffusion at other amounts too.
    for (const float amount : {0.2f, 0.9f}) {
        delay.setDiffusion(amount, true);
        const float gain = 0.9f * amount;
        const float gains = std::sqrt(1.0f - gain * gain);
        for (int i = 0; i < 14; ++i) {
            const DelayBankVoice& v = delay.getDiffuser().getVoice(i);
            EXPECT_EQ(v.paramA, gain) << amount << " section " << i;
            EXPECT_EQ(v.paramB, gains) << amount << " section " << i;
            EXPECT_EQ(v.paramC, 1.0f / gains) << amount << " section " << i;
        }
    }
}

TEST(RackDelay, TheSameDiffusionTwiceDoesNothing) {
    RackDelay once(kBlock, kRate);
    RackDelay twice(kBlock, kRate);
    for (RackDelay* d : {&once, &twice}) {
        plain(*d, 0.05f, 0.5f, 1);
        d->setDiffusion(0.5f, true);
        EXPECT_EQ(d->getDiffusionState(), 2);
    }
    const std::vector<float> in = delaytest::noise(kBlock * 3, 5u);
    std::vector<float> a = run(once, in);
    std::vector<float> b = run(twice, in);
    twice.setDiffusion(0.5f, true);
    EXPECT_EQ(twice.getDiffusionState(), once.getDiffusionState());
    const std::vector<float> more = delaytest::noise(kBlock * 100, 6u);
    EXPECT_EQ(run(once, more), run(twice, more));
    EXPECT_EQ(once.getDiffusionState(), 0);
}

// With the immediate flag the first echo sits at the delay time (Time in X1, twice it in X2, after
// the converter's few samples of latency); each repeat comes one block after the delay length
// later and carries the loop gain of the one before. In X1 the repeats also pass the resamplers'
// up and down filters, whose passband ripple costs about 2 % a pass. At feedback 0 nothing comes
// round again.
TEST(RackDelay, AnImpulseEchoesAtTheDelayAndDecaysByTheLoopGain) {
    struct Case {
        int multiply;
        float seconds;
        float feedback;
        float loopGain;
    };
    for (const Case c : {Case{1, 0.1f, 1.0f, 0.96f}, Case{1, 0.25f, 0.5f, 0.42f}, Case{0, 0.1f, 1.0f, 0.96f},
                         Case{0, 0.05f, 0.5f, 0.42f}, Case{1, 0.1f, 0.0f, 0.0f}, Case{0, 0.05f, 0.0f, 0.0f}}) {
        RackDelay delay(kBlock, kRate);
        plain(delay, c.seconds, c.feedback, c.multiply);
        delay.setHiCut(0);
        const float heard = c.multiply == 1 ? c.seconds : 2.0f * c.seconds;
        const auto d = static_cast<std::size_t>(std::lround(heard * kRate));
        const std::vector<float> out = run(delay, click(4 * d));
        const std::size_t first = peakIndex(out, 0, d + d / 2);
        EXPECT_GE(first, d) << c.multiply << " " << c.seconds;
        EXPECT_LE(first, d + 8) << c.multiply << " " << c.seconds;
        // Without feedback there is no second echo to find: its place is read instead.
        const std::size_t second =
            c.loopGain == 0.0f ? first + d + kBlock : peakIndex(out, first + d / 2, first + d + d / 2);
        // The feedback filters add a few samples of group delay a pass.
        EXPECT_NEAR(static_cast<float>(second - first), static_cast<float>(d + kBlock), 4.0f);
        const float echo1 = echoSum(out, first);
        const float ratio = echoSum(out, second) / echo1;
        EXPECT_NEAR(echo1, 1.0f, 0.08f) << c.multiply;
        if (c.loopGain == 0.0f) {
            // Feedback 0 (its taper's 0): the click comes back once and nothing recirculates.
            EXPECT_NEAR(ratio, 0.0f, 0.005f) << c.multiply;
        } else if (c.multiply == 0) {
            EXPECT_NEAR(ratio, c.loopGain, 0.005f) << c.seconds;
        } else {
            EXPECT_GT(ratio, 0.96f * c.loopGain) << c.seconds;
            EXPECT_LT(ratio, c.loopGain) << c.seconds;
        }
    }
}

// The sweep is heard at the lines' modulation rate times their speed: the lines step their
// modulator once a line sample, so in X1, where they run at 2 fs, a rate is heard twice as fast. A
// ramp in comes out as a ramp less the delay heard at each sample, so the output's slope over 10 ms
// swings at the sweep's rate. X1 at the bottom of the rate knob asks the lines for 0.05 Hz, which
// they raise to 0.1 Hz and which is heard at 0.2 Hz; at mid-knob X1's halved rate on its doubled
// line gives what X2 gives, 5.05 Hz.
TEST(RackDelay, TheSweepIsHeardAtTheLinesRateTimesTheirSpeed) {
    const struct {
        int multiply;
        float knob;
        double heardHz;
        float seconds;
    } cases[] = {{1, 0.0f, 0.2, 11.5f}, {1, 0.5f, 5.05, 2.0f}, {0, 0.5f, 5.05, 2.0f}};
    for (const auto& c : cases) {
        RackDelay delay(kBlock, kRate);
        plain(delay, 0.05f, 0.0f, c.multiply);
        delay.setHiCut(0);
        delay.setRate(c.knob, true);
        delay.setDepth(1.0f, true);
        const std::size_t n = static_cast<std::size_t>(c.seconds * kRate) / kBlock * kBlock;
        std::vector<float> ramp(n);
        for (std::size_t i = 0; i < n; ++i) {
            ramp[i] = static_cast<float>(i);
        }
        const std::vector<float> out = run(delay, ramp);
        // From 0.2 s on: the line has filled and the filters' lag on the ramp is constant.
        const std::size_t span = 441;
        std::vector<double> slope;
        for (std::size_t i = static_cast<std::size_t>(0.2f * kRate); i < n; ++i) {
            slope.push_back(static_cast<double>(out[i]) - static_cast<double>(out[i - span]));
        }
        const auto [low, high] = std::minmax_element(slope.begin(), slope.end());
        const double mid = 0.5 * (*low + *high);
        const double band = 0.25 * (*high - *low);
        ASSERT_GT(band, 1.0) << c.multiply << " " << c.knob << ": the delay sweeps";
        // Upward passes of the middle, with a band either side against the rounding's ripple.
        std::vector<std::size_t> ups;
        bool below = false;
        for (std::size_t i = 0; i < slope.size(); ++i) {
            if (slope[i] < mid - band) {
                below = true;
            } else if (below && slope[i] > mid + band) {
                ups.push_back(i);
                below = false;
            }
        }
        ASSERT_GE(ups.size(), 2u) << c.multiply << " " << c.knob;
        const double periodSamples =
            static_cast<double>(ups.back() - ups.front()) / static_cast<double>(ups.size() - 1);
        EXPECT_NEAR(static_cast<double>(kRate) / periodSamples, c.heardHz, 0.01 * c.heardHz)
            << "X" << (c.multiply == 1 ? 1 : 2) << ", rate knob " << c.knob << ", " << ups.size() << " passes";
    }
}

// DlyInv inverts the output only, FBInv the fed-back signal only (both glide over 0.5 s, so the
// click comes after they have settled).
TEST(RackDelay, ThePolaritySwitchesInvertTheOutputAndTheRepeatsApart) {
    struct Case {
        int fbInv;
        int dlyInv;
        float firstSign;
        float secondSign;
    };
    for (const Case c :
         {Case{0, 0, 1.0f, 1.0f}, Case{1, 0, 1.0f, -1.0f}, Case{0, 1, -1.0f, -1.0f}, Case{1, 1, -1.0f, 1.0f}}) {
        RackDelay delay(kBlock, kRate);
        plain(delay, 0.5f, 1.0f, 1);
        delay.setHiCut(0);
        delay.setFBInv(c.fbInv);
        delay.setDlyInv(c.dlyInv);
        // Let the sign smoothers settle on silence before the click.
        std::vector<float> silence(kBlock * 2000, 0.0f);
        run(delay, silence);
        const auto d = static_cast<std::size_t>(std::lround(0.5f * kRate));
        const std::vector<float> out = run(delay, click(3 * d));
        const std::size_t first = peakIndex(out, 0, d + d / 2);
        const std::size_t second = peakIndex(out, first + d / 2, first + d + d / 2);
        EXPECT_GT(echoSum(out, first) * c.firstSign, 0.9f) << c.fbInv << c.dlyInv;
        EXPECT_GT(echoSum(out, second) * c.secondSign, 0.8f) << c.fbInv << c.dlyInv;
    }
}

// Without diffusion Hold freezes the first line by itself; with diffusion it cross-fades into the
// second line's frozen loop in 5 ms and on release fades back over one delay length.
TEST(RackDelay, HoldLoopsTheLineWithAndWithoutDiffusion) {
    RackDelay direct(kBlock, kRate);
    plain(direct, 0.1f, 0.0f, 1);
    const auto d = static_cast<std::size_t>(std::lround(0.1f * kRate));
    std::vector<float> in = click(8 * d);
    run(direct, std::vector<float>(in.begin(), in.begin() + kBlock * 20));
    direct.setHold(1);
    EXPECT_EQ(direct.getHoldState(), 4);
    const std::vector<float> held = run(direct, std::vector<float>(6 * d, 0.0f));
    float late = 0.0f;
    for (std::size_t i = 4 * d; i < 6 * d - kBlock; ++i) {
        late = std::max(late, std::fabs(held[i]));
    }
    EXPECT_GT(late, 0.3f);

    RackDelay diffused(kBlock, kRate);
    plain(diffused, 0.1f, 0.5f, 1);
    diffused.setDiffusion(0.3f, true);
    run(diffused, delaytest::noise(kBlock * 20, 8u));
    EXPECT_EQ(diffused.getDiffusionState(), 0);
    diffused.setHold(1);
    EXPECT_EQ(diffused.getHoldState(), 2);
    run(diffused, std::vector<float>(kBlock * 3, 0.0f));
    EXPECT_EQ(diffused.getHoldState(), 0);
    EXPECT_EQ(diffused.getDelayB().getMode(), XFadeDelay::kHeld) << "line B holds the frozen copy";
    // Another non-zero hold asks for the loop it already plays: no fade into it starts again.
    diffused.setHold(2);
    EXPECT_EQ(diffused.getHoldState(), 0);
    diffused.setHold(0);
    EXPECT_EQ(diffused.getHoldState(), 3);
    // One delay length at twice the sample rate: 0.1 s, less a block.
    run(diffused, std::vector<float>(d - kBlock, 0.0f));
    EXPECT_EQ(diffused.getHoldState(), 3);
    EXPECT_EQ(diffused.getDelayB().getMode(), XFadeDelay::kHeld) << "line B still holds while the release fades";
    run(diffused, std::vector<float>(2 * kBlock, 0.0f));
    EXPECT_EQ(diffused.getHoldState(), 1);
    EXPECT_NE(diffused.getDelayB().getMode(), XFadeDelay::kHeld) << "the release ends by freeing line B";
    // Diffusion back to 0 releases the hold and goes to the plain path.
    diffused.setHold(1);
    diffused.setDiffusion(0.0f, false);
    EXPECT_EQ(diffused.getHoldState(), 4);
    EXPECT_EQ(diffused.getDiffusionState(), 3);
}

// The diffusion fades (in and out) and the hold's engage fade step the shared cross-fade by
// 1/floor(0.005 fs): 5 ms, 220 loop samples at 44.1 kHz, which is 220 samples in "X2" (loop at fs)
// and 110 in "X1" (loop at twice fs). Counted sample by sample, within the one sample the sum of the
// steps may fall short of 1. Diffusion back to 0 puts the loop on the plain path at once while the
// diffuser fades out. As built the loop plays line A through the diffuser's path (state 1) with the
// diffuser off (state 1), and a hold or diffusion of the value already held changes nothing.
TEST(RackDelay, TheSharedFadeLastsFiveMilliseconds) {
    {
        RackDelay fresh(kBlock, kRate);
        EXPECT_EQ(fresh.getHoldState(), 1);
        EXPECT_EQ(fresh.getDiffusionState(), 1);
        fresh.setHold(0);
        fresh.setDiffusion(0.0f, false);
        EXPECT_EQ(fresh.getHoldState(), 1);
        EXPECT_EQ(fresh.getDiffusionState(), 1);
    }
    struct Case {
        int multiply;
        int samples;
        int releaseSamples;
    };
    for (const Case c : {Case{0, 220, 8820}, Case{1, 110, 4410}}) {
        RackDelay delay(1, kRate);
        plain(delay, 0.1f, 0.5f, c.multiply);
        const auto samplesUntil = [&](auto done) {
            float x = 0.0f;
            int n = 0;
            while (!done() && n < 10000) {
                delay.process(&x, &x);
                x = 0.0f;
                ++n;
            }
            return n;
        };
        delay.setDiffusion(0.3f, true);
        ASSERT_EQ(delay.getDiffusionState(), 2);
        EXPECT_NEAR(samplesUntil([&] { return delay.getDiffusionState() == 0; }), c.samples, 1) << c.multiply;
        delay.setHold(1);
        ASSERT_EQ(delay.getHoldState(), 2);
        EXPECT_NEAR(samplesUntil([&] { return delay.getHoldState() == 0; }), c.samples, 1) << c.multiply;
        // The release fades over one delay period, floor(d) loop samples: d = 2 x 0.1 s x fs = 8820,
        // 8820 samples in "X2" and 4410 in "X1"; it ends by freeing line B.
        delay.setHold(0);
        ASSERT_EQ(delay.getHoldState(), 3);
        EXPECT_NEAR(samplesUntil([&] { return delay.getHoldState() == 1; }), c.releaseSamples, 1) << c.multiply;
        EXPECT_NE(delay.getDelayB().getMode(), XFadeDelay::kHeld) << c.multiply;
        delay.setDiffusion(0.0f, true);
        ASSERT_EQ(delay.getDiffusionState(), 3);
        EXPECT_EQ(delay.getHoldState(), 4) << "the plain path at once";
        EXPECT_NEAR(samplesUntil([&] { return delay.getDiffusionState() == 1; }), c.samples, 1) << c.multiply;
        EXPECT_EQ(delay.getHoldState(), 4);
    }
    // A delay length between whole samples: the release steps by 1/floor(d), not by 1/d or by the
    // nearest whole length, so it lasts as many loop samples as that step takes to sum to 1.
    {
        RackDelay delay(1, kRate);
        plain(delay, 0.10004f, 0.5f, 0);
        const float d = delay.getDelayLength();
        ASSERT_GT(d - std::floor(d), 0.5f);
        const auto stepsToOne = [](float length) {
            const float step = 1.0f / length;
            float h = 0.0f;
            int n = 0;
            while (h < 1.0f) {
                h += step;
                ++n;
            }
            return n;
        };
        const int byFloor = stepsToOne(std::floor(d));
        ASSERT_NE(byFloor, stepsToOne(std::round(d)));
        ASSERT_NE(byFloor, stepsToOne(d));
        delay.setDiffusion(0.3f, true);
        delay.setHold(1);
        float x = 0.0f;
        for (int i = 0; i < 1000; ++i) {
            delay.process(&x, &x);
        }
        ASSERT_EQ(delay.getHoldState(), 0);
        delay.setHold(0);
        int n = 0;
        while (delay.getHoldState() != 1 && n < 20000) {
            x = 0.0f;
            delay.process(&x, &x);
            ++n;
        }
        EXPECT_EQ(n, byFloor) << "d " << d;
    }
    // A hold engaged while the diffuser fades in: both fades step the one cross-fade in each sample,
    // so it runs twice as fast and the first fade ends after half of 220 loop samples; the other
    // then starts again from 0 and takes its whole 220.
    RackDelay both(1, kRate);
    plain(both, 0.1f, 0.5f, 0);
    both.setDiffusion(0.3f, true);
    both.setHold(1);
    ASSERT_EQ(both.getDiffusionState(), 2);
    ASSERT_EQ(both.getHoldState(), 2);
    int firstEnd = 0;
    int n = 0;
    while (n < 1000 && (both.getDiffusionState() != 0 || both.getHoldState() != 0)) {
        float x = 0.0f;
        both.process(&x, &x);
        ++n;
        if (firstEnd == 0 && (both.getDiffusionState() == 0 || both.getHoldState() == 0)) {
            firstEnd = n;
        }
    }
    EXPECT_NEAR(firstEnd, 110, 1);
    EXPECT_NEAR(n, 110 + 220, 1);

    // A change while the diffuser fades in (220 samples in "X2") starts a fade from 0 at once: a new
    // amount fades in anew, diffusion 0 fades out on the plain path, and a hold engaged part-way
    // resets the one cross-fade too, so both fades then end 220 / 2 samples later.
    const auto fadeChangedAfter = [](int into, auto&& change, int wantedState) {
        RackDelay delay(1, kRate);
        plain(delay, 0.1f, 0.5f, 0);
        delay.setDiffusion(0.3f, true);
        float x = 0.0f;
        for (int i = 0; i < into; ++i) {
            delay.process(&x, &x);
        }
        EXPECT_EQ(delay.getDiffusionState(), 2) << "still fading in after " << into;
        change(delay);
        int samples = 0;
        while (samples < 1000 && delay.getDiffusionState() != wantedState) {
            delay.process(&x, &x);
            ++samples;
        }
        return std::pair{samples, delay.getHoldState()};
    };
    const auto [anew, anewLoop] = fadeChangedAfter(60, [](RackDelay& d) { d.setDiffusion(0.6f, true); }, 0);
    EXPECT_NEAR(anew, 220, 1);
    EXPECT_EQ(anewLoop, 1);
    const auto [out, outLoop] = fadeChangedAfter(
        60,
        [](RackDelay& d) {
            d.setDiffusion(0.0f, true);
            EXPECT_EQ(d.getDiffusionState(), 3);
            EXPECT_EQ(d.getHoldState(), 4);
        },
        1);
    EXPECT_NEAR(out, 220, 1);
    EXPECT_EQ(outLoop, 4);
    const auto [held, heldLoop] = fadeChangedAfter(
        40,
        [](RackDelay& d) {
            d.setHold(1);
            EXPECT_EQ(d.getHoldState(), 2);
        },
        0);
    EXPECT_NEAR(held, 110, 1);
    EXPECT_EQ(heldLoop, 2); // the hold's fade then goes on from 0, as above
}

// The block and its loop written out over parts of our own, in "X2" (the loop at the sample rate,
// where the resamplers' runs land in buffers nobody reads) and in "X1" (the converted and the
// fed-back block taken up by resamplers 1 and 2, the loop run over the 2n samples, the wet and the
// new feedback taken down again by the same two): the latched glides set both lines' modulation; the converter colours
// the input and the tone stage filters the fed-back block in place; each sample v = G f s_f + x goes through the lines
// by the loop state (0 held: B plays; 1: A; 2: x_f B + (1 - x_f) A; 3: B on silence; 4: A, B fed alike), then the
// diffuser by the diffusion state (0: D of what the hold leaves it, (1 - x_f) w engaging, A h_f releasing, silence
// held; 1: D run unheard; 2 and 3: the cross-fades into and out of D(w)), then the hold's merge
// (1: B records e; 2: (1 - x_f) e + x_f w; 3: (1 - h_f) w + h_f e), the shared x_f stepping by
// 1/220 in both fades and h_f by 1/floor(D); the new feedback is the wet sample before the output
// sign, and the block is wet x wet + dry x the raw input. Run bit for bit through a diffusion fade
// with a hold engaged inside it, a held loop, its release, a second hold, the diffusion turned off
// and a hold of line A alone, with a switch to the other path and back, both signs gliding and the hi-cut
// on (so the repeats come round); then diffusion turned on under line A's hold (releasing it) and off
// again inside its fade in, line B frozen and released by the diffusion going off, a hold of what B
// recorded after, and a release interrupted by a hold and started again.
TEST(RackDelay, EachBlockIsItsStagesAndEachLoopSampleItsStatesSteps) {
    for (const int multiply : {0, 1}) {
        SCOPED_TRACE(multiply == 0 ? "X2" : "X1");
        RackDelay delay(kBlock, kRate);
        UpDownSampler inputSampler(kBlock, 2, 8), feedbackSampler(kBlock, 2, 8), wetUp(kBlock, 2, 8),
            feedbackUp(kBlock, 2, 8);
        int path = multiply;
        const int lineSamples = static_cast<int>(20.0f * kRate + 2.0f * 0.015f * kRate + 1.0f);
        XFadeDelay a(kBlock, kRate, lineSamples, 0.5f, 0.2f, 0.015f, 0.1f, 10.0f);
        XFadeDelay b(kBlock, kRate, lineSamples, 0.5f, 0.2f, 0.015f, 0.1f, 10.0f);
        a.setGlide(false);
        b.setGlide(false);
        // The diffuser's fourteen stages with the same three seed words each.
        std::vector<float> times;
        for (int i = 0; i < delay.getDiffuser().getVoiceCount(); ++i) {
            times.push_back(delay.getDiffuser().getVoice(i).baseDelaySec);
        }
        std::vector<std::uint32_t> seeds;
        XorShift32 mirror(0x2545F491u);
        for (std::size_t i = 0; i < 3 * times.size(); ++i) {
            seeds.push_back((mirror.next() & 0x1FFFFFFFu) | 1u);
        }
        DelayBank diffuser(kBlock, kRate, times, 3.0f, seeds);
        diffuser.setAllDouble(0.02f);
        diffuser.setAll(0.05f);
        std::vector<float> stages(times.size(), 0.0f);
        RackDelayColour colour(kBlock, kRate);

        int loop = 1, nextLoop = 1, diffusion = 1, nextDiffusion = 1, hold = 0;
        float amount = 0.0f, xf = 0.0f, hf = 0.0f;
        const float xfStep = 1.0f / std::floor(0.005f * kRate);
        const auto lengths = [&](bool immediate) {
            diffuser.setScaled(delay.getDiffuserScale());
            a.setDelay(delay.getDelayALength(), immediate);
            b.setDelay(delay.getDelayLength(), immediate);
        };
        const auto setDiffusion = [&](float x, bool immediate) {
            delay.setDiffusion(x, immediate);
            amount = x;
            const float g = 0.9f * x;
            const float k = std::sqrt(1.0f - g * g);
            diffuser.updateAll(g, k, 1.0f / k);
            const int wanted = x > 0.0f ? 0 : 1;
            if (diffusion != wanted) {
                hold = 0;
                a.setHold(0);
                b.setHold(0);
                diffusion = wanted == 0 ? 2 : 3;
                nextDiffusion = wanted;
                loop = wanted == 0 ? 1 : 4;
                xf = 0.0f;
            }
            a.setGlide(false);
            b.setGlide(false);
            lengths(immediate);
        };
        const auto setHold = [&](int h) {
            delay.setHold(h);
            if (h == hold) {
                return;
            }
            hold = h;
            if (amount <= 0.0f) {
                a.setHold(h);
                loop = 4;
                return;
            }
            nextLoop = h != 0 ? 0 : 1;
            if (h != 0) {
                b.setHold(1);
            }
            if (loop != nextLoop) {
                xf = 0.0f;
                hf = 0.0f;
                loop = h != 0 ? 2 : 3;
            }
        };
        delay.setMultiply(multiply);
        colour.setMultiplyMode(multiply);
        delay.setHiCut(1);
        colour.setHiCut(1);
        delay.setMix(0.7f, true);
        delay.setRate(0.3f, true);
        delay.setDepth(0.5f, true);
        delay.setFeedback(0.7f, true);
        delay.setTimeScale(1.0f, true);
        a.setGlide(true);
        b.setGlide(true);
        lengths(true);
        delay.setDelayTime(0.005f, true); // D = 441 samples
        a.setGlide(false);
        b.setGlide(false);
        lengths(true);
        delay.setFBInv(1);
        delay.setDlyInv(1);
        const float holdStep = 1.0f / std::floor(delay.getDelayLength());

        const auto diffuse = [&](float x) { return diffuser.processAllpassSeries(x, stages.data()); };
        std::vector<float> feedback(kBlock, 0.0f), converted(kBlock), wet(kBlock), out(kBlock);
        std::vector<float> upInput(2 * kBlock), upFeedback(2 * kBlock), upWet(2 * kBlock), discard(kBlock);
        const std::vector<float> noise = delaytest::noise(static_cast<std::size_t>(kBlock) * 136, 17u);
        std::vector<int> loopsSeen(5, 0), diffusionsSeen(4, 0);
        for (int block = 0; block < 136; ++block) {
            switch (block) {
            case 16:
                setDiffusion(0.5f, false);
                break;
            case 18:
                setHold(1);
                break; // inside the diffusion's fade
            case 28:
                setHold(0);
                break; // the release over one delay length
            case 44:
                setHold(1);
                break;
            case 52:
                setDiffusion(0.0f, false);
                break;
            case 58:
                setHold(1);
                break; // line A holds by itself
            case 66:
                setHold(0);
                break;
            case 80:
                setHold(1);
                break; // line A holds by itself again
            case 84:
                setDiffusion(0.4f, false);
                break; // which releases line A and the hold
            case 85:
                setDiffusion(0.0f, false);
                break; // the fade out starts from 0 in the middle of the fade in
            case 90:
                setDiffusion(0.6f, false);
                break;
            case 96:
                setHold(1);
                break; // line B frozen
            case 104:
                setDiffusion(0.0f, false);
                break; // which releases line B
            case 108:
                setDiffusion(0.5f, false);
                break; // line B records again ...
            case 116:
                setHold(1);
                break; // ... what this hold loops
            case 124:
                setHold(0);
                break;
            case 126:
                setHold(1);
                break; // inside the release
            case 128:
                setHold(0);
                break; // the release starts again from 0
            case 36: // the other path, and back again
            case 70:
                path = 1 - path;
                delay.setMultiply(path);
                colour.setMultiplyMode(path);
                break;
            default:
                break;
            }
            const float* in = noise.data() + static_cast<std::ptrdiff_t>(block) * kBlock;
            delay.process(in, out.data());
            const float G = delay.getFeedback();
            const float sf = delay.getFeedbackSign();
            const float so = delay.getDelaySign();
            for (XFadeDelay* line : {&a, &b}) {
                line->setModRateHz(delay.getRate());
                line->setModDepth(delay.getDepth());
            }
            colour.process(in, converted.data());
            colour.filterFeedback(feedback.data());
            const auto kernel = [&](const float* x, float* fed, float* wetOut, int count) {
                for (int i = 0; i < count; ++i) {
                    const auto k = static_cast<std::size_t>(i);
                    ++loopsSeen[static_cast<std::size_t>(loop)];
                    ++diffusionsSeen[static_cast<std::size_t>(diffusion)];
                    const float v = G * fed[k] * sf + x[k];
                    a.setFeedback(G);
                    b.setFeedback(G);
                    float w = 0.0f;
                    switch (loop) {
                    case 0:
                        a.process(v);
                        w = b.process(v);
                        break;
                    case 1:
                        w = a.process(v);
                        break;
                    case 2: {
                        const float fromA = a.process(v);
                        const float fromB = b.process(v);
                        w = xf * fromB + (1.0f - xf) * fromA;
                        break;
                    }
                    case 3:
                        w = b.process(0.0f);
                        break;
                    default:
                        w = a.process(v);
                        b.process(v);
                        break;
                    }
                    float e = w;
                    if (diffusion == 0) {
                        const float t = loop == 2   ? (1.0f - xf) * w
                                        : loop == 3 ? a.process(v) * hf
                                        : loop == 0 ? 0.0f
                                                    : w;
                        e = diffuse(t);
                    } else if (diffusion == 1) {
                        diffuse(w);
                    } else {
                        const float d = diffuse(w);
                        e = diffusion == 2 ? d * xf + (1.0f - xf) * w : d * (1.0f - xf) + w * xf;
                        xf += xfStep;
                        if (xf >= 1.0f) {
                            diffusion = nextDiffusion;
                            xf = 0.0f;
                        }
                    }
                    float sample = w;
                    if (loop == 1) {
                        sample = e;
                        b.process(e);
                    } else if (loop == 2) {
                        sample = (1.0f - xf) * e + xf * sample;
                        xf += xfStep;
                        if (xf >= 1.0f) {
                            loop = nextLoop;
                            xf = 0.0f;
                        }
                    } else if (loop == 3) {
                        sample = (1.0f - hf) * sample + hf * e;
                        hf += holdStep;
                        if (hf >= 1.0f) {
                            loop = nextLoop;
                            hf = 0.0f;
                            b.setHold(0);
                        }
                    } else if (loop == 4) {
                        sample = e;
                    }
                    fed[k] = sample;
                    wetOut[k] = sample * so;
                }
            };
            const auto up = [](UpDownSampler& sampler, const float* from, std::vector<float>& to) {
                sampler.getUpsampler().upsample(from, to.data(), kBlock, 2);
                sampler.getUpFilter()->process(to.data(), to.data() + to.size(), to.data());
            };
            const auto down = [](UpDownSampler& sampler, std::vector<float>& from, float* to) {
                sampler.getDownFilter()->process(from.data(), from.data() + from.size(), from.data());
                sampler.getDownsampler().downsample(from.data(), to, kBlock, 2);
            };
            up(inputSampler, converted.data(), upInput);
            up(feedbackSampler, feedback.data(), upFeedback);
            if (path == 0) {
                // The up runs above go unused; resamplers 3 and 4 take the wet and the new feedback
                // up, and the down filters of 1 and 2 take them into buffers nobody reads.
                kernel(converted.data(), feedback.data(), wet.data(), kBlock);
                up(wetUp, wet.data(), upWet);
                up(feedbackUp, feedback.data(), upFeedback);
                down(inputSampler, upWet, discard.data());
                down(feedbackSampler, upFeedback, discard.data());
            } else {
                kernel(upInput.data(), upFeedback.data(), upWet.data(), 2 * kBlock);
                down(inputSampler, upWet, wet.data());
                down(feedbackSampler, upFeedback, feedback.data());
            }
            for (int i = 0; i < kBlock; ++i) {
                const auto k = static_cast<std::size_t>(i);
                ASSERT_EQ(out[k], delay.getWet() * wet[k] + delay.getDry() * in[i])
                    << "block " << block << " sample " << i;
            }
            ASSERT_EQ(delay.getHoldState(), loop) << "block " << block;
            ASSERT_EQ(delay.getDiffusionState(), diffusion) << "block " << block;
        }
        // Every loop state and every diffusion state ran, and the signs were still on their glide from +1.
        for (int s = 0; s < 5; ++s) {
            EXPECT_GT(loopsSeen[static_cast<std::size_t>(s)], 0) << "loop state " << s;
        }
        for (int s = 0; s < 4; ++s) {
            EXPECT_GT(diffusionsSeen[static_cast<std::size_t>(s)], 0) << "diffusion state " << s;
        }
        EXPECT_GT(delay.getFeedbackSign(), -1.0f);
        EXPECT_LT(delay.getFeedbackSign(), 1.0f);
        EXPECT_LT(delay.getDelaySign(), 1.0f);
    }
}

// The lines take the loop's feedback gain as their release style: a hold released with feedback
// lets the frozen loop finish its pass at full level (fading only in its last 10 ms), one released
// without feedback cross-fades the loop out in 10 ms. Measured over 20 to 80 ms after the release,
// inside the 100 ms pass, against the held loop's level; the line holds silence behind the loop.
TEST(RackDelay, AReleasedHoldFinishesItsPassOnlyWithFeedback) {
    const auto rms = [](const std::vector<float>& x, std::size_t from, std::size_t to) {
        double energy = 0.0;
        for (std::size_t i = from; i < to; ++i) {
            energy += static_cast<double>(x[i]) * x[i];
        }
        return std::sqrt(energy / static_cast<double>(to - from));
    };
    const std::size_t window = 400 * kBlock; // 0.58 s
    const auto ms = [](double t) { return static_cast<std::size_t>(t * 0.001 * kRate); };
    struct Case {
        float feedback;
        double lowest, highest;
    };
    for (const Case c : {Case{0.5f, 0.8, 1.25}, Case{0.0f, 0.0, 0.01}}) {
        RackDelay delay(kBlock, kRate);
        plain(delay, 0.1f, c.feedback, 1);
        delay.setHiCut(0);
        run(delay, delaytest::noise(window, 11u));
        delay.setHold(1);
        const std::vector<float> held = run(delay, std::vector<float>(window, 0.0f));
        delay.setHold(0);
        const std::vector<float> released = run(delay, std::vector<float>(window, 0.0f));
        const double ratio = rms(released, ms(20), ms(80)) / rms(held, ms(100), ms(500));
        EXPECT_GE(ratio, c.lowest) << "feedback " << c.feedback;
        EXPECT_LE(ratio, c.highest) << "feedback " << c.feedback;
    }
}

// Every setter at its ends and beyond (feedback 1 and above, diffusion at its top, the switches
// flipped midway) keeps both forms finite and bounded over the sweep's 2 s runs, with no
// allocation in process.
TEST(RackDelay, BothFormsStayBoundedUnderTheSetterFuzzTable) {
    struct Case {
        float time;
        float scale;
        float feedback;
        float diffusion;
        int multiply;
        int hold;
        int modType;
    };
    const std::vector<float> in = delaytest::noise(static_cast<std::size_t>(2.0f * delaytest::kFuzzRate), 11u);
    for (const Case c : {Case{0.005f, 0.5f, 1.0f, 0.9f, 1, 1, 0}, Case{5.0f, 2.0f, 1.0f, 0.0f, 0, 0, 1},
                         Case{0.3f, 1.25f, 2.0f, 0.45f, 0, 1, 2}, Case{kNan, kNan, kNan, kNan, 1, 0, 3},
                         Case{0.02f, 1.0f, 1.0f, 0.682f, 1, 0, 5}, Case{5.0f, 4.0f, 1.0f, 1.0f, 0, 1, 1},
                         Case{-1.0f, 0.01f, 1.0f, 0.95f, 1, 1, 0}}) {
        RackDelay mono(delaytest::kFuzzBlock, delaytest::kFuzzRate);
        RackDelayStereo stereo(delaytest::kFuzzBlock, delaytest::kFuzzRate);
        mono.setMultiply(c.multiply);
        stereo.setMultiply(c.multiply);
        mono.setDelayTime(c.time, true);
        stereo.setDelayTimeLeft(c.time, true);
        stereo.setDelayTimeRight(c.time * 0.7f, true);
        mono.setTimeScale(c.scale, true);
        stereo.setTimeScale(c.scale, true);
        mono.setFeedback(c.feedback, true);
        stereo.setFeedback(c.feedback, true);
        mono.setDiffusion(c.diffusion, true);
        stereo.setDiffusion(c.diffusion, true);
        mono.setModType(c.modType);
        stereo.setModType(c.modType);
        for (RackDelay* d : {&mono}) {
            d->setDepth(1.0f, true);
            d->setRate(1.0f, true);
            d->setMix(0.5f, true);
            d->setFBInv(1);
            d->setHiCut(1);
        }
        stereo.setDepth(1.0f, true);
        stereo.setRate(1.0f, true);
        stereo.setMix(0.5f, true);
        std::size_t blocks = 0;
        const float peakMono = delaytest::fuzzPeak(in, [&](float* l, float*) {
            if (++blocks == 300) {
                mono.setHold(c.hold);
                mono.setMultiply(1 - c.multiply);
                mono.setDlyInv(1);
            }
            mono.process(l, l);
        });
        EXPECT_LT(peakMono, 4.0f);
        for (int mode = 0; mode <= 4; ++mode) {
            stereo.setStereoMode(mode);
            blocks = 0;
            const float peakStereo = delaytest::fuzzPeak(in, [&](float* l, float* r) {
                if (++blocks == 300) {
                    stereo.setHold(c.hold);
                    stereo.setMultiply(1 - c.multiply);
                }
                stereo.process(l, r, l, r);
            });
            EXPECT_LT(peakStereo, 4.0f) << mode;
        }
    }
}

// The mix splits into a dry and a wet gain by the "t35" taper with its knee at the middle (full dry
// up to mix 0.5, full wet from there on), and the dry path takes the raw input, not the converted
// one: every mix is the wet-only output and the input in those proportions.
TEST(RackDelay, TheMixAddsTheRawInputToTheWetByItsTaper) {
    const std::vector<float> in = delaytest::noise(kBlock * 40, 7u);
    auto output = [&](float mix) {
        RackDelay delay(kBlock, kRate);
        plain(delay, 0.01f, 0.6f, 1);
        delay.setMix(mix, true);
        return run(delay, in);
    };
    const std::vector<float> wet = output(1.0f);
    MNTaper taper("t35", 0.5f);
    struct Case {
        float mix, dry, wet;
    };
    for (const Case c : {Case{0.25f, 1.0f, 0.35f}, Case{0.75f, 0.35f, 1.0f}}) {
        float dryGain = 0.0f;
        float wetGain = 0.0f;
        taper.calc(c.mix, dryGain, wetGain);
        EXPECT_NEAR(dryGain, c.dry, 5e-7f) << c.mix;
        EXPECT_NEAR(wetGain, c.wet, 5e-7f) << c.mix;
        const std::vector<float> out = output(c.mix);
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_EQ(out[i], wetGain * wet[i] + dryGain * in[i]) << c.mix << " at " << i;
        }
    }
}

// In place over a range and block by block into a separate buffer give the same output.
TEST(RackDelay, ProcessingInPlaceEqualsASeparateOutput) {
    RackDelay a(kBlock, kRate);
    RackDelay b(kBlock, kRate);
    for (RackDelay* d : {&a, &b}) {
        plain(*d, 0.01f, 0.7f, 1);
        d->setDiffusion(0.45f, true);
        d->setMix(0.5f, true);
    }
    std::vector<float> in = delaytest::noise(kBlock * 50, 4u);
    std::vector<float> out(in.size());
    for (std::size_t i = 0; i < in.size(); i += kBlock) {
        b.process(&in[i], &out[i]);
    }
    EXPECT_EQ(run(a, in), out);
}

// Mix keeps both sides whole at 0.5 and takes the far one down the "t35" taper (of 2·mix for the
// wet side, of 2·(1 - mix) for the dry side), in the mono form and on the stereo form's own gains.
// Heard on a click: the dry side is the first sample, the wet side the echo against a wet-only run.
TEST(RackDelay, BothFormsMixAlongTheT35TaperWithAFlatMiddle) {
    StandardTaper t35("t35");
    struct Case {
        float mix, dry, wet;
    };
    const auto d = static_cast<std::size_t>(std::lround(0.1f * kRate));
    const auto heard = [&](auto& delay, float mix, std::vector<float>& outL, std::vector<float>& outR) {
        delay.setMultiply(0);
        delay.setDepth(0.0f, true);
        delay.setFeedback(0.0f, true);
        delay.setMix(mix, true);
        delaytest::clickResponse(delay, true, true, 2 * d, outL, outR);
    };
    std::vector<float> wholeL, wholeR, outL, outR;
    RackDelay wetOnly(kBlock, kRate);
    wetOnly.setDelayTime(0.05f, true); // 0.1 s in X2
    const auto monoHeard = [&](RackDelay& delay, float mix, std::vector<float>& out) {
        std::vector<float> unused;
        struct Mono {
            RackDelay& delay;
            void setMultiply(int m) { delay.setMultiply(m); }
            void setDepth(float x, bool i) { delay.setDepth(x, i); }
            void setFeedback(float x, bool i) { delay.setFeedback(x, i); }
            void setMix(float x, bool i) { delay.setMix(x, i); }
            void process(const float* l, const float*, float* outL, float* outR) {
                delay.process(l, outL);
                std::fill(outR, outR + kBlock, 0.0f);
            }
        } mono{delay};
        heard(mono, mix, out, unused);
    };
    std::vector<float> wholeMono;
    monoHeard(wetOnly, 1.0f, wholeMono);
    const std::size_t echo = peakIndex(wholeMono, 1, d + d / 2);
    RackDelayStereo stereoWetOnly(kBlock, kRate);
    stereoWetOnly.setDelayTimeLeft(0.05f, true);
    stereoWetOnly.setDelayTimeRight(0.05f, true);
    heard(stereoWetOnly, 1.0f, wholeL, wholeR);
    for (const Case& c : {Case{0.5f, 1.0f, 1.0f}, Case{0.25f, 1.0f, t35.calc(0.5f)}, Case{0.0f, 1.0f, t35.calc(0.0f)},
                          Case{0.75f, t35.calc(0.5f), 1.0f}, Case{1.0f, t35.calc(0.0f), 1.0f}}) {
        RackDelay mono(kBlock, kRate);
        mono.setDelayTime(0.05f, true);
        std::vector<float> out;
        monoHeard(mono, c.mix, out);
        EXPECT_EQ(out[0], c.dry) << "mono, mix " << c.mix;
        // Sums over an echo, each sample rounded before the sum: the wet gain comes out of them only to rounding.
        EXPECT_NEAR(echoSum(out, echo), c.wet * echoSum(wholeMono, echo), 1e-4f) << "mono, mix " << c.mix;

        RackDelayStereo stereo(kBlock, kRate);
        stereo.setDelayTimeLeft(0.05f, true);
        stereo.setDelayTimeRight(0.05f, true);
        heard(stereo, c.mix, outL, outR);
        for (const auto* side : {&outL, &outR}) {
            const auto& whole = side == &outL ? wholeL : wholeR;
            EXPECT_NEAR((*side)[0], c.dry, 1e-5f) << "stereo, mix " << c.mix;
            EXPECT_NEAR(echoSum(*side, echo), c.wet * echoSum(whole, echo), 1e-4f) << "stereo, mix " << c.mix;
        }
    }
}

// "PingPong" with feedback 0: the left side repeats the summed input once and the right stays
// silent; "Parallel" loops each side with about the square of the tapered feedback; modes outside
// 1..4 are "Parallel".
TEST(RackDelayStereo, TheRoutingModesSendTheRepeatsWhereTheySay) {
    const auto d = static_cast<std::size_t>(std::lround(0.1f * kRate));
    const auto plainStereo = [](RackDelayStereo& delay, int multiply, float feedback, int mode) {
        delay.setMultiply(multiply);
        delay.setHiCut(0);
        delay.setDepth(0.0f, true);
        delay.setMix(1.0f, true);
        delay.setDelayTimeLeft(0.1f, true);
        delay.setDelayTimeRight(0.1f, true);
        delay.setFeedback(feedback, true);
        delay.setStereoMode(mode);
    };
    const auto loudest = [](const std::vector<float>& v, std::size_t from) {
        float peak = 0.0f;
        for (std::size_t i = from; i < v.size(); ++i) {
            peak = std::max(peak, std::fabs(v[i]));
        }
        return peak;
    };
    std::vector<float> outL, outR;

    RackDelayStereo pingPong(kBlock, kRate);
    plainStereo(pingPong, 1, 0.0f, 4);
    delaytest::clickResponse(pingPong, true, true, 3 * d + 4 * kBlock, outL, outR);
    const std::size_t echo = peakIndex(outL, 0, d + d / 2);
    EXPECT_NEAR(echoSum(outL, echo), 1.0f, 0.08f);
    EXPECT_LT(loudest(outL, echo + 400), 2e-3f);
    EXPECT_LT(loudest(outR, 0), 1e-6f);

    // X2, so that the repeats pass no resampler: each echo 0.2 s and one block after the last.
    RackDelayStereo parallel(kBlock, kRate);
    // A mode past either end routes as "Parallel".
    for (const int outside : {-1, 5}) {
        RackDelayStereo routed(kBlock, kRate);
        routed.setStereoMode(2);
        routed.setStereoMode(outside);
        EXPECT_EQ(routed.getStereoMode(), 0) << outside;
    }
    plainStereo(parallel, 0, 1.0f, 9);
    EXPECT_EQ(parallel.getStereoMode(), 0);
    EXPECT_FLOAT_EQ(parallel.getFeedbackGain(), 0.96f);
    delaytest::clickResponse(parallel, true, false, 6 * d, outL, outR);
    const std::size_t first = peakIndex(outL, 0, 3 * d);
    const std::size_t second = peakIndex(outL, first + d, first + 3 * d);
    EXPECT_NEAR(static_cast<float>(second - first), static_cast<float>(2 * d + kBlock), 4.0f);
    EXPECT_NEAR(echoSum(outL, second) / echoSum(outL, first), 0.96f * 0.96f, 0.005f);
    EXPECT_LT(loudest(outR, 0), 1e-6f);
}

// The stereo form's polarity and hold switches reach both channels: each channel's signs glide to -1
// and, without diffusion, each channel's own line holds (hold state 4).
TEST(RackDelayStereo, ThePolarityAndHoldSwitchesReachBothChannels) {
    RackDelayStereo stereo(kBlock, kRate);
    stereo.setFBInv(1);
    stereo.setDlyInv(1);
    stereo.setHold(1);
    std::vector<float> l(kBlock, 0.0f), r(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    for (int b = 0; b < 1400; ++b) { // 2 s, four of the signs' 0.5 s time constants
        stereo.process(l.data(), r.data(), outL.data(), outR.data());
    }
    for (const RackDelay* channel : {&stereo.getLeft(), &stereo.getRight()}) {
        const char* side = channel == &stereo.getLeft() ? "left" : "right";
        EXPECT_LT(channel->getFeedbackSign(), -0.95f) << side;
        EXPECT_LT(channel->getDelaySign(), -0.95f) << side;
        EXPECT_EQ(channel->getHoldState(), 4) << side;
    }
}

// The stereo form's dry path is each side's own input in every routing, "Series" and "PingPong"
// included, whose left line hears the inputs' mean: with the two inputs apart, mix 0.5 (both gains
// whole) gives, bit for bit, each side's input plus what mix 1 (dry gain "t35"(0) = 0) gives there.
TEST(RackDelayStereo, TheDryPathIsEachSidesOwnInputInEveryRouting) {
    ASSERT_EQ(StandardTaper("t35").calc(0.0f), 0.0f);
    const std::vector<float> inL = delaytest::noise(static_cast<std::size_t>(kBlock) * 120, 41u);
    std::vector<float> inR = delaytest::noise(inL.size(), 42u);
    for (std::size_t i = 0; i < inR.size(); ++i) {
        inR[i] *= 0.5f;
    }
    const auto play = [&](int mode, float mix, std::vector<float>& outL, std::vector<float>& outR) {
        RackDelayStereo delay(kBlock, kRate);
        delay.setMultiply(0);
        delay.setDelayTimeLeft(0.02f, true);
        delay.setDelayTimeRight(0.03f, true);
        delay.setFeedback(0.6f, true);
        delay.setStereoMode(mode);
        delay.setMix(mix, true);
        outL.assign(inL.size(), 0.0f);
        outR.assign(inL.size(), 0.0f);
        std::vector<float> l(kBlock), r(kBlock);
        for (std::size_t at = 0; at + kBlock <= inL.size(); at += kBlock) {
            std::copy(inL.begin() + static_cast<std::ptrdiff_t>(at), inL.begin() + static_cast<std::ptrdiff_t>(at + kBlock),
                      l.begin());
            std::copy(inR.begin() + static_cast<std::ptrdiff_t>(at), inR.begin() + static_cast<std::ptrdiff_t>(at + kBlock),
                      r.begin());
            delay.process(l.data(), r.data(), outL.data() + at, outR.data() + at);
        }
    };
    for (int mode = 0; mode <= 4; ++mode) {
        std::vector<float> halfL, halfR, wetL, wetR;
        play(mode, 0.5f, halfL, halfR);
        play(mode, 1.0f, wetL, wetR);
        float heard = 0.0f;
        for (std::size_t i = 0; i < inL.size(); ++i) {
            ASSERT_EQ(halfL[i], inL[i] + wetL[i]) << "mode " << mode << ", left, sample " << i;
            ASSERT_EQ(halfR[i], inR[i] + wetR[i]) << "mode " << mode << ", right, sample " << i;
            heard = std::max(heard, std::fabs(wetL[i]));
        }
        EXPECT_GT(heard, 0.01f) << "mode " << mode << ": the repeats sound";
    }
}

// The other three routings, in X2 (no resampler) with a click on the left: a line of P = 0.2 s and
// a loop one block longer. "Prime" feeds each side half the sum of both, so the second pass is
// 0.5 G² on either side; "CrissCross" sends each side's repeats to the other (G² on the right, then
// G⁴ back on the left); "Series" feeds the left side the summed input and the right side the left
// side's output: with no feedback and a click on both sides, the left repeats the click once and the
// right repeats nothing of its own, only the left's repeat a line later (through the converter a
// second time, whose quantiser floors a little of it away). With the two clicks apart each mode's
// routing and left input show as their own: "Series" and "PingPong" feed the left side the mean of
// both inputs, not the left one, and "PingPong" crosses the repeats.
TEST(RackDelayStereo, PrimeCrissCrossAndSeriesRouteTheRepeatsAsTheirTablesSay) {
    constexpr float g = 0.96f; // the feedback taper at 1
    const std::size_t p = static_cast<std::size_t>(std::lround(0.2f * kRate));
    const std::size_t q = p + kBlock;
    // An echo's size: gain times the first echo of a click of the given size entering a side's line,
    // plus gainRight times that of the right click, each relative to a unit click's (the converter's
    // quantiser floors a click's tail by a little more than its share when it is smaller).
    struct Echo {
        bool left;
        std::size_t at;
        float gain;
        float within;
        float click = 1.0f;
        float gainRight = 0.0f;
    };
    struct Case {
        int mode;
        float feedback;
        float clickRight; // the right click's size beside the left's 1
        std::vector<Echo> echoes;
    };
    const Case cases[] = {
        {1,
         1.0f,
         0.0f,
         {{true, p, 1.0f, 0.01f},
          {false, p, 0.0f, 0.01f},
          {true, p + q, 0.5f * g * g, 0.01f},
          {false, p + q, 0.5f * g * g, 0.01f}}},
        {2,
         1.0f,
         0.0f,
         {{true, p, 1.0f, 0.01f},
          {false, p + q, g * g, 0.01f},
          {true, p + q, 0.0f, 0.01f},
          {true, p + 2 * q, g * g * g * g, 0.01f}}},
        {3,
         0.0f,
         1.0f,
         {{true, p, 1.0f, 0.01f}, {false, p, 0.0f, 0.01f}, {false, 2 * p, 1.0f, 0.1f}, {true, 2 * p, 0.0f, 0.01f}}},
        // The sides apart (left 1, right 0.5). "Parallel" keeps each side's repeats its own; "Prime"
        // feeds both half the sum of both; "CrissCross" sends each to the other.
        {0,
         1.0f,
         0.5f,
         {{true, p, 1.0f, 0.01f},
          {false, p, 0.0f, 0.01f, 1.0f, 1.0f},
          {true, p + q, g * g, 0.01f},
          {false, p + q, 0.0f, 0.01f, 1.0f, g * g}}},
        {1,
         1.0f,
         0.5f,
         {{true, p + q, 0.5f * g * g, 0.01f, 1.0f, 0.5f * g * g},
          {false, p + q, 0.5f * g * g, 0.01f, 1.0f, 0.5f * g * g}}},
        {2,
         1.0f,
         0.5f,
         {{true, p, 1.0f, 0.01f},
          {false, p, 0.0f, 0.01f, 1.0f, 1.0f},
          {true, p + q, 0.0f, 0.01f, 1.0f, g * g},
          {false, p + q, g * g, 0.01f}}},
        // "Series" and "PingPong" give the left side the inputs' mean, a click of 0.75; "Series" the
        // right side the left's output a line later, "PingPong" the right side nothing but the left's
        // repeats (G² a loop later) and the left side the right's (G⁴ two loops later).
        {3,
         0.0f,
         0.5f,
         {{true, p, 1.0f, 0.01f, 0.75f},
          {false, p, 0.0f, 0.01f},
          {false, 2 * p, 1.0f, 0.075f, 0.75f},
          {true, 2 * p, 0.0f, 0.01f}}},
        {4,
         1.0f,
         0.5f,
         {{true, p, 1.0f, 0.01f, 0.75f},
          {false, p, 0.0f, 0.01f},
          {false, p + q, g * g, 0.01f, 0.75f},
          {true, p + q, 0.0f, 0.01f},
          {true, p + 2 * q, g * g * g * g, 0.01f, 0.75f}}},
    };
    const auto setUp = [](RackDelayStereo& delay, float feedback, int mode) {
        delay.setMultiply(0);
        delay.setHiCut(0);
        delay.setDepth(0.0f, true);
        delay.setMix(1.0f, true);
        delay.setDelayTimeLeft(0.1f, true);
        delay.setDelayTimeRight(0.1f, true);
        delay.setFeedback(feedback, true);
        delay.setStereoMode(mode);
    };
    const auto clicks = [](RackDelayStereo& delay, float left, float right, std::size_t length,
                           std::vector<float>& outL, std::vector<float>& outR) {
        outL.assign(length, 0.0f);
        outR.assign(length, 0.0f);
        std::vector<float> l(kBlock), r(kBlock);
        for (std::size_t i = 0; i + kBlock <= length; i += kBlock) {
            std::fill(l.begin(), l.end(), 0.0f);
            std::fill(r.begin(), r.end(), 0.0f);
            if (i == 0) {
                l[0] = left;
                r[0] = right;
            }
            delay.process(l.data(), r.data(), outL.data() + i, outR.data() + i);
        }
    };
    // The first echo of a left click of each size, on its own ("Parallel", no feedback).
    const auto firstEcho = [&](float size) {
        RackDelayStereo reference(kBlock, kRate);
        setUp(reference, 0.0f, 0);
        std::vector<float> refL, refR;
        clicks(reference, size, 0.0f, 2 * p, refL, refR);
        return echoSum(refL, peakIndex(refL, p - 300, p + 300));
    };
    const float full = firstEcho(1.0f);
    const auto echoOf = [&](float size) { return size == 0.0f ? 0.0f : firstEcho(size) / full; };
    for (const Case& c : cases) {
        RackDelayStereo delay(kBlock, kRate);
        setUp(delay, c.feedback, c.mode);
        EXPECT_EQ(delay.getStereoMode(), c.mode);
        std::vector<float> outL, outR;
        clicks(delay, 1.0f, c.clickRight, 2 * p + 3 * q, outL, outR);
        for (const Echo& e : c.echoes) {
            const std::vector<float>& out = e.left ? outL : outR;
            const float heard = echoSum(out, peakIndex(out, e.at - 300, e.at + 300)) / full;
            const float expected = e.gain * echoOf(e.click) + e.gainRight * echoOf(c.clickRight);
            EXPECT_NEAR(heard, expected, e.within)
                << "mode " << c.mode << ", right click " << c.clickRight << (e.left ? ", left" : ", right") << " at "
                << e.at;
        }
    }
    // The mean a side hears is the click of that size, not of the left input alone.
    EXPECT_LT(echoOf(0.75f), 0.8f);
}

// Every control the stereo form shares reaches each channel as it reaches a mono delay given the
// same settings: after each step of a run of settings (the flag on and off), the left and the right
// channel stand where the mono delay stands, in the lengths, the lines' modes and delays, the
// modulation, the diffusion, the line path and the colour's filters.
TEST(RackDelayStereo, EverySharedControlReachesBothChannelsAsItReachesOne) {
    struct Step {
        const char* name;
        std::function<void(RackDelay&)> mono;
        std::function<void(RackDelayStereo&)> stereo;
    };
    const Step steps[] = {
        {"time", [](RackDelay& d) { d.setDelayTime(0.3f, true); },
         [](RackDelayStereo& d) {
             d.setDelayTimeLeft(0.3f, true);
             d.setDelayTimeRight(0.3f, true);
         }},
        {"time scale, gliding", [](RackDelay& d) { d.setTimeScale(1.5f, false); },
         [](RackDelayStereo& d) { d.setTimeScale(1.5f, false); }},
        {"depth", [](RackDelay& d) { d.setDepth(0.6f, true); }, [](RackDelayStereo& d) { d.setDepth(0.6f, true); }},
        {"rate, gliding", [](RackDelay& d) { d.setRate(0.3f, false); },
         [](RackDelayStereo& d) { d.setRate(0.3f, false); }},
        {"diffusion", [](RackDelay& d) { d.setDiffusion(0.75f, true); },
         [](RackDelayStereo& d) { d.setDiffusion(0.75f, true); }},
        {"multiply X2", [](RackDelay& d) { d.setMultiply(0); }, [](RackDelayStereo& d) { d.setMultiply(0); }},
        {"hi-cut", [](RackDelay& d) { d.setHiCut(1); }, [](RackDelayStereo& d) { d.setHiCut(1); }},
        {"time scale", [](RackDelay& d) { d.setTimeScale(0.8f, true); },
         [](RackDelayStereo& d) { d.setTimeScale(0.8f, true); }},
        {"rate", [](RackDelay& d) { d.setRate(0.9f, true); }, [](RackDelayStereo& d) { d.setRate(0.9f, true); }},
        {"depth, gliding", [](RackDelay& d) { d.setDepth(0.1f, false); },
         [](RackDelayStereo& d) { d.setDepth(0.1f, false); }},
        {"diffusion, gliding", [](RackDelay& d) { d.setDiffusion(0.2f, false); },
         [](RackDelayStereo& d) { d.setDiffusion(0.2f, false); }},
        {"multiply X1", [](RackDelay& d) { d.setMultiply(1); }, [](RackDelayStereo& d) { d.setMultiply(1); }},
        {"hi-cut off", [](RackDelay& d) { d.setHiCut(0); }, [](RackDelayStereo& d) { d.setHiCut(0); }},
    };
    using Snapshot = std::vector<float>;
    const auto snapshot = [](const RackDelay& d) {
        return Snapshot{d.getDelayLength(),
                        d.getDelayALength(),
                        d.getDiffuserScale(),
                        static_cast<float>(d.getDelayA().getMode()),
                        static_cast<float>(d.getDelayB().getMode()),
                        d.getDelayA().getCurrentDelay(),
                        d.getDelayB().getCurrentDelay(),
                        d.getRateTarget(),
                        d.getRate(),
                        d.getDepthTarget(),
                        d.getDepth(),
                        d.getAllpassGain(),
                        static_cast<float>(d.getDiffusionState()),
                        static_cast<float>(d.getHoldState()),
                        static_cast<float>(d.getLinePath()),
                        d.getColour().getHiCutTarget(),
                        d.getColour().getFeedbackLowPassTarget(),
                        d.getColour().getQuantiserScale()};
    };
    RackDelay mono(kBlock, kRate);
    RackDelayStereo stereo(kBlock, kRate);
    std::vector<float> silence(kBlock, 0.0f), out(kBlock), outL(kBlock), outR(kBlock);
    for (const Step& step : steps) {
        step.mono(mono);
        step.stereo(stereo);
        for (int b = 0; b < 3; ++b) {
            mono.process(silence.data(), out.data());
            stereo.process(silence.data(), silence.data(), outL.data(), outR.data());
        }
        const Snapshot expected = snapshot(mono);
        EXPECT_EQ(snapshot(stereo.getLeft()), expected) << step.name << ", left";
        EXPECT_EQ(snapshot(stereo.getRight()), expected) << step.name << ", right";
    }
}

} // namespace
