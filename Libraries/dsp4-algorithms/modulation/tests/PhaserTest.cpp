#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <type_traits>
#include <utility>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "InitFlagChecks.h"
#include "LogCapture.h"

#include "AllocationCounter.h"

#include "dsp4-math/FirstOrderAllpass.h"
#include "dsp4-math/LfoQuad.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/MathConstants.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "modulation/Phaser4Stage/PhaseShiftStage.h"
#include "modulation/Phaser4Stage/Phaser4StageCore.h"
#include "modulation/Phaser4Stage/PhaserP90.h"
#include "modulation/PhaserVelmar/PhaserVelmar.h"

#include "dsp4-math/FirstOrderAllpass.h"
#include "dsp4-math/LfoQuad.h"

// Each setter takes the value and the init flag; the P90's period and depth knob take the value alone.
static_assert(std::is_same_v<decltype(&PhaserVelmar::setRate), void (PhaserVelmar::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PhaserVelmar::setDepth), void (PhaserVelmar::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PhaserVelmar::setFeedbackLvl), void (PhaserVelmar::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PhaserVelmar::setDutyCycle), void (PhaserVelmar::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PhaserVelmar::setModShape), void (PhaserVelmar::*)(int, bool)>);
static_assert(std::is_same_v<decltype(&PhaserVelmar::setWetLvl), void (PhaserVelmar::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PhaserP90::setRate), void (PhaserP90::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PhaserP90::setRateFromPeriod), void (PhaserP90::*)(float)>);
static_assert(std::is_same_v<decltype(&PhaserP90::setDepthKnob), void (PhaserP90::*)(float)>);
// A phase stage's setters take the value alone, the feedback and modulation sources as pointers.
static_assert(std::is_same_v<decltype(&PhaseShiftStage::setFeedbackInput), void (PhaseShiftStage::*)(const float*)>);
static_assert(std::is_same_v<decltype(&PhaseShiftStage::setFeedbackAmount), void (PhaseShiftStage::*)(const float*)>);
static_assert(std::is_same_v<decltype(&PhaseShiftStage::setFeedbackOutput), void (PhaseShiftStage::*)(float*)>);
static_assert(std::is_same_v<decltype(&PhaseShiftStage::setInputGain), void (PhaseShiftStage::*)(float)>);
static_assert(std::is_same_v<decltype(&PhaseShiftStage::setModulationSource), void (PhaseShiftStage::*)(const float*)>);
static_assert(std::is_same_v<decltype(&PhaseShiftStage::setDepth), void (PhaseShiftStage::*)(float)>);
static_assert(std::is_same_v<decltype(&PhaseShiftStage::setCenterFreqHz), void (PhaseShiftStage::*)(float)>);
static_assert(std::is_same_v<decltype(&PhaseShiftStage::process), float (PhaseShiftStage::*)(float)>);

// The sections' setters, in the forms their owners call them with.
static_assert(std::is_same_v<decltype(&Phaser4StageCore::setDepth), void (Phaser4StageCore::*)(float)>);
static_assert(std::is_same_v<decltype(&Phaser4StageCore::setRate), void (Phaser4StageCore::*)(float)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr double kPi = 3.141592653589793;

// The stage's break frequency follows tau = 1/(2 pi f_centre) - m x depth x span/2, held between
// 50 Hz and half the sample rate, where the coefficient is the law's (1e-7 from +1 at 44.1 kHz)
// and the limit +1 only where the fast tangent is infinite (48 and 96 kHz).
TEST(PhaseShiftStage, AtHalfTheSampleRateTheCoefficientIsTheLawsOrItsLimit) {
    for (const float rate : {44100.0f, 48000.0f, 96000.0f}) {
        for (const auto& [centreHz, mod] : {std::pair{375.0f, 1.0f}, std::pair{rate * 0.5f, 0.0f}}) {
            float m = mod;
            PhaseShiftStage stage(rate, &m, 50.0f, 1.0f, centreHz, 1.0f, nullptr, nullptr, nullptr);
            const float y = stage.process(1.0f);
            const float t = fastTan(rate * 0.5f * math_constants::kPi / rate);
            const float law = -(1.0f - t) / (1.0f + t);
            EXPECT_EQ(stage.getCoefficient(), std::isfinite(law) ? law : 1.0f) << rate << " " << centreHz;
            EXPECT_TRUE(std::isfinite(y)) << rate;
        }
    }
    float m = 0.0f;
    PhaseShiftStage at44(44100.0f, &m, 50.0f, 1.0f, 22050.0f, 1.0f, nullptr, nullptr, nullptr);
    at44.process(0.0f);
    EXPECT_EQ(at44.getCoefficient(), 0.999999642f);
    PhaseShiftStage at48(48000.0f, &m, 50.0f, 1.0f, 24000.0f, 1.0f, nullptr, nullptr, nullptr);
    at48.process(0.0f);
    EXPECT_EQ(at48.getCoefficient(), 1.0f);
}

TEST(PhaseShiftStage, TheBreakFrequencyFollowsTheModulationBetweenItsLimits) {
    const double tauMin = 1.0 / (2.0 * kPi * 50.0), tauHalf = 1.0 / (2.0 * kPi * 22050.0);
    const double halfSpan = (tauMin - tauHalf) * 0.5;
    struct Case {
        float centreHz;
        float depth;
        float m;
        double expectedHz; // 0: the upper limit
    };
    const Case cases[] = {
        {375.0f, 0.98f, 0.0f, 375.0},
        {11025.0f, 1.0f, 0.0f, 11025.0}, // pi/4: c near 0.002, nearly a one-sample delay
        {350.0f, 0.95f, 0.2f, 1.0 / (2.0 * kPi * (1.0 / (2.0 * kPi * 350.0) - 0.2 * 0.95 * halfSpan))},
        {350.0f, 0.95f, -0.2f, 1.0 / (2.0 * kPi * (1.0 / (2.0 * kPi * 350.0) + 0.2 * 0.95 * halfSpan))},
        {30.0f, 1.0f, 0.0f, 50.0},   // below the minimum: held at 50 Hz
        {375.0f, 1.0f, -2.0f, 50.0}, // swept below it
        {375.0f, 1.0f, 1.0f, 0.0},   // swept past half the sample rate
        {22050.0f, 1.0f, 0.0f, 0.0}, // exactly at it
    };
    for (const Case& c : cases) {
        float m = c.m;
        PhaseShiftStage stage(kRate, &m, 50.0f, 1.0f, c.centreHz, c.depth, nullptr, nullptr, nullptr);
        // As built, before its first sample, the all-pass holds the coefficient of 4000 Hz.
        EXPECT_EQ(stage.getCoefficient(), FirstOrderAllpass(kRate, 4000.0f).getCoefficient());
        stage.process(0.0f);
        if (c.expectedHz == 0.0) {
            EXPECT_EQ(stage.getCoefficient(), 0.999999642f) << c.centreHz << " " << c.m;
        } else {
            // The rational tangent is within 1.6 % of tan, 0.001 <= theta <= 1.55.
            const double t = std::tan(kPi * c.expectedHz / kRate);
            const double tFromStage = (1.0 + stage.getCoefficient()) / (1.0 - stage.getCoefficient());
            EXPECT_NEAR(tFromStage / t, 1.0, 0.016) << c.centreHz << " " << c.m;
            // And to the float steps of the sweep: tau = tau_c - m depth (tau_min - tau_half) 0.5,
            // theta = 1/(2 fs tau) between the limits (f_min pi/fs above tau_min).
            const float pi = math_constants::kPi;
            const float tauMinF = 1.0f / (2.0f * pi * 50.0f), tauHalfF = 1.0f / (2.0f * pi * (kRate * 0.5f));
            const float tau = 1.0f / (2.0f * pi * c.centreHz) - c.m * ((tauMinF - tauHalfF) * 0.5f * c.depth);
            const float theta = tau > tauMinF ? 50.0f * pi / kRate : 1.0f / (2.0f * kRate * tau);
            const float tf = fastTan(theta);
            EXPECT_EQ(stage.getCoefficient(), -(1.0f - tf) / (1.0f + tf)) << c.centreHz << " " << c.m;
        }
        EXPECT_EQ(stage.getLastModulation(), m);
    }
}

// The figures of the sweep's ends and middle: at a centre of fs/4 the angle is pi/4, where the fast
// tangent gives 1.0040119 and the coefficient about 0.002; below the minimum frequency the angle is
// exactly the minimum's, f_min pi/fs. And reset clears the all-pass alone: the feedback term and the
// last modulation stay, and the next sample is that of a stage from rest.
TEST(PhaseShiftStage, TheQuarterRateTheMinimumAngleAndResetKeepTheirFigures) {
    float m = 0.0f;
    PhaseShiftStage quarter(kRate, &m, 50.0f, 1.0f, kRate / 4.0f, 1.0f, nullptr, nullptr, nullptr);
    quarter.process(0.0f);
    EXPECT_NEAR(fastTan(math_constants::kPi / 4.0f), 1.0040119, 5e-8);
    // The rational tangent stays within 1.6 % of tan over 0.001 <= theta <= 1.55.
    for (double theta = 0.001; theta <= 1.55; theta += 0.0005) {
        const float x = static_cast<float>(theta);
        ASSERT_NEAR(fastTan(x) / std::tan(static_cast<double>(x)), 1.0, 0.016) << theta;
    }
    const float t = fastTan(math_constants::kPi / 4.0f);
    EXPECT_EQ(quarter.getCoefficient(), -(1.0f - t) / (1.0f + t));
    EXPECT_NEAR(quarter.getCoefficient(), 0.002f, 5e-4f);

    for (const auto& [centreHz, mod] : {std::pair{30.0f, 0.0f}, std::pair{375.0f, -2.0f}}) {
        m = mod;
        PhaseShiftStage low(kRate, &m, 50.0f, 1.0f, centreHz, 1.0f, nullptr, nullptr, nullptr);
        low.process(0.0f);
        const float tMin = fastTan(50.0f * math_constants::kPi / kRate);
        EXPECT_EQ(low.getCoefficient(), -(1.0f - tMin) / (1.0f + tMin)) << centreHz << " " << mod;
    }

    m = 0.3f;
    float source = 0.5f;
    const float gain = 0.25f;
    PhaseShiftStage used(kRate, &m, 50.0f, 0.8f, 500.0f, 0.9f, &gain, &source, nullptr);
    PhaseShiftStage fresh(kRate, &m, 50.0f, 0.8f, 500.0f, 0.9f, &gain, &source, nullptr);
    for (int n = 0; n < 50; ++n) {
        used.process(std::sin(0.1f * static_cast<float>(n)));
    }
    used.reset();
    EXPECT_EQ(used.getFeedbackTerm(), 0.125f);
    EXPECT_EQ(used.getLastModulation(), 0.3f);
    EXPECT_EQ(used.process(0.7f), fresh.process(0.7f));
}

// The feedback pointers: with either the input or the amount missing nothing is added to the input;
// once both are set (at construction or later) slot x amount is, and once either is taken away again
// nothing is; a stage with an output (at construction or later) writes its result there on every
// sample, whether or not it also reads feedback, from the same slot or another.
TEST(PhaseShiftStage, FeedbackIsAddedOnlyWithBothPointersAndWrittenOnEverySample) {
    float m = 0.2f;
    float slot = 0.4f;
    const float amount = 0.5f;
    const std::vector<float> x = {0.3f, -0.1f, 0.7f, 0.0f, -0.5f, 0.25f};
    const auto runOf = [&](PhaseShiftStage& stage) {
        std::vector<float> y;
        for (float v : x) {
            y.push_back(stage.process(v));
        }
        return y;
    };
    PhaseShiftStage plain(kRate, &m, 50.0f, 0.8f, 700.0f, 0.9f, nullptr, nullptr, nullptr);
    PhaseShiftStage inputOnly(kRate, &m, 50.0f, 0.8f, 700.0f, 0.9f, nullptr, &slot, nullptr);
    PhaseShiftStage amountOnly(kRate, &m, 50.0f, 0.8f, 700.0f, 0.9f, &amount, nullptr, nullptr);
    const std::vector<float> dry = runOf(plain);
    EXPECT_EQ(runOf(inputOnly), dry);
    EXPECT_EQ(runOf(amountOnly), dry);

    // The same stage fed x + 0.4 x 0.5 directly.
    PhaseShiftStage shifted(kRate, &m, 50.0f, 0.8f, 700.0f, 0.9f, nullptr, nullptr, nullptr);
    PhaseShiftStage later(kRate, &m, 50.0f, 0.8f, 700.0f, 0.9f, nullptr, nullptr, nullptr);
    later.setFeedbackInput(&slot);
    later.setFeedbackAmount(&amount);
    for (float v : x) {
        EXPECT_EQ(later.process(v), shifted.process(v + slot * amount));
    }

    // Once either pointer is taken away nothing more is added: the last sample's term does not stay.
    for (const bool dropInput : {true, false}) {
        PhaseShiftStage dropped(kRate, &m, 50.0f, 0.8f, 700.0f, 0.9f, &amount, &slot, nullptr);
        PhaseShiftStage fedBy(kRate, &m, 50.0f, 0.8f, 700.0f, 0.9f, nullptr, nullptr, nullptr);
        for (float v : x) {
            EXPECT_EQ(dropped.process(v), fedBy.process(v + slot * amount));
        }
        if (dropInput) {
            dropped.setFeedbackInput(nullptr);
        } else {
            dropped.setFeedbackAmount(nullptr);
        }
        for (float v : x) {
            EXPECT_EQ(dropped.process(v), fedBy.process(v)) << (dropInput ? "input" : "amount") << " dropped";
            EXPECT_EQ(dropped.getFeedbackTerm(), 0.0f);
        }
    }

    float sink = -9.0f;
    PhaseShiftStage writer(kRate, &m, 50.0f, 0.8f, 700.0f, 0.9f, nullptr, nullptr, &sink);
    PhaseShiftStage reference(kRate, &m, 50.0f, 0.8f, 700.0f, 0.9f, nullptr, nullptr, nullptr);
    for (float v : x) {
        const float y = writer.process(v);
        EXPECT_EQ(sink, y);
        EXPECT_EQ(y, reference.process(v));
    }
    writer.setFeedbackOutput(nullptr);
    sink = -9.0f;
    writer.process(0.5f);
    EXPECT_EQ(sink, -9.0f) << "no output pointer, nothing written";

    // An output pointer given later is written from the next sample on.
    float laterSink = -9.0f;
    PhaseShiftStage quiet(kRate, &m, 50.0f, 0.8f, 700.0f, 0.9f, nullptr, nullptr, nullptr);
    quiet.setFeedbackOutput(&laterSink);
    for (float v : x) {
        const float y = quiet.process(v);
        EXPECT_EQ(laterSink, y);
    }

    // A stage that reads and writes one slot closes a loop through it: every result is written there,
    // and the next sample adds it times the amount.
    float loop = 0.25f;
    PhaseShiftStage looped(kRate, &m, 50.0f, 0.8f, 700.0f, 0.9f, &amount, &loop, &loop);
    PhaseShiftStage open(kRate, &m, 50.0f, 0.8f, 700.0f, 0.9f, nullptr, nullptr, nullptr);
    float previous = loop;
    for (float v : x) {
        const float y = looped.process(v);
        EXPECT_EQ(y, open.process(v + previous * amount));
        EXPECT_EQ(loop, y);
        previous = y;
    }
}

// The input gain a stage is built with scales what its all-pass hears: built with 0.8, x plays as
// 0.8 x does through the stage built with 1, bit for bit.
TEST(PhaseShiftStage, TheBuiltInputGainScalesWhatTheAllPassHears) {
    float m = 0.3f;
    PhaseShiftStage scaled(kRate, &m, 50.0f, 0.8f, 700.0f, 0.9f, nullptr, nullptr, nullptr);
    PhaseShiftStage unity(kRate, &m, 50.0f, 1.0f, 700.0f, 0.9f, nullptr, nullptr, nullptr);
    for (int n = 0; n < 64; ++n) {
        const float x = std::sin(0.37f * static_cast<float>(n));
        ASSERT_EQ(scaled.process(x), unity.process(0.8f * x)) << n;
    }
}

// The setters take a stage to what one built with their values plays: the input gain, the depth
// (value x half the span), the centre (1/(2 pi value)) and the modulation source, the last unchecked.
TEST(PhaseShiftStage, TheSettersPlayAsAStageBuiltWithTheirValues) {
    float first = 0.1f;
    float second = -0.4f;
    PhaseShiftStage set(kRate, &first, 50.0f, 0.8f, 700.0f, 0.9f, nullptr, nullptr, nullptr);
    set.setInputGain(0.6f);
    set.setDepth(0.35f);
    set.setCenterFreqHz(1200.0f);
    set.setModulationSource(&second);
    PhaseShiftStage built(kRate, &second, 50.0f, 0.6f, 1200.0f, 0.35f, nullptr, nullptr, nullptr);
    for (int n = 0; n < 64; ++n) {
        const float x = std::sin(0.37f * static_cast<float>(n));
        second = 0.8f * std::sin(0.05f * static_cast<float>(n));
        ASSERT_EQ(set.process(x), built.process(x)) << n;
        ASSERT_EQ(set.getCoefficient(), built.getCoefficient()) << n;
    }
    EXPECT_EQ(set.getLastModulation(), second);
}

// Nothing but the modulation source is checked and no setter limits its value: an input gain of -4,
// a depth of -3 (which moves the break frequency the other way, from 2000 Hz down to about 286 Hz
// at m = 0.1) and a centre far outside the band act as given, built or set, and write no record.
TEST(PhaseShiftStage, ItsArgumentsAndSettersAreTakenAsTheyComeWithoutARecord) {
    vlx::testing::LogCapture capture;
    float m = 0.1f;
    const float pi = math_constants::kPi;
    const float halfSpan = (1.0f / (2.0f * pi * 50.0f) - 1.0f / (2.0f * pi * (kRate * 0.5f))) * 0.5f;
    const auto coefficientFor = [&](float centreHz, float depth) {
        const float tau = 1.0f / (2.0f * pi * centreHz) - m * (halfSpan * depth);
        const float tf = fastTan(1.0f / (2.0f * kRate * tau));
        return -(1.0f - tf) / (1.0f + tf);
    };
    PhaseShiftStage built(kRate, &m, 50.0f, -4.0f, 2000.0f, -3.0f, nullptr, nullptr, nullptr);
    PhaseShiftStage set(kRate, &m, 50.0f, 1.0f, 700.0f, 0.5f, nullptr, nullptr, nullptr);
    set.setInputGain(-4.0f);
    set.setDepth(-3.0f);
    set.setCenterFreqHz(2000.0f);
    PhaseShiftStage unity(kRate, &m, 50.0f, 1.0f, 2000.0f, -3.0f, nullptr, nullptr, nullptr);
    for (int n = 0; n < 32; ++n) {
        const float x = std::sin(0.37f * static_cast<float>(n));
        const float expected = unity.process(-4.0f * x);
        ASSERT_EQ(built.process(x), expected) << n;
        ASSERT_EQ(set.process(x), expected) << n;
    }
    EXPECT_EQ(built.getCoefficient(), coefficientFor(2000.0f, -3.0f));
    const double hz = kRate / kPi * std::atan((1.0 + built.getCoefficient()) / (1.0 - built.getCoefficient()));
    EXPECT_NEAR(hz, 286.0, 5.0);
    // A centre beyond half the sample rate and one below the minimum, set as they come, take the
    // stage to its two limits.
    set.setDepth(0.0f);
    set.setCenterFreqHz(30000.0f);
    set.process(0.0f);
    EXPECT_EQ(set.getCoefficient(), 0.999999642f); // the half rate's, 1e-7 from +1 at 44.1 kHz
    set.setCenterFreqHz(-100.0f);
    set.process(0.0f);
    EXPECT_EQ(set.getCoefficient(), 0.999999642f); // a negative time constant lies below half the rate's
    set.setCenterFreqHz(10.0f);
    set.process(0.0f);
    const float tMin = fastTan(50.0f * pi / kRate);
    EXPECT_EQ(set.getCoefficient(), -(1.0f - tMin) / (1.0f + tMin));
    EXPECT_TRUE(capture.records().empty()) << vlx::testing::describe(capture.records().front());
}

TEST(PhaseShiftStage, EverySweepPositionGivesAFiniteUnitMagnitudeSection) {
    // Sample rates whose half-rate angle rounds either side of pi/2.
    for (float fs : {44100.0f, 48000.0f, 96000.0f, 32000.0f, 22050.0f, 88200.0f}) {
        float m = 0.0f;
        float sink = 0.0f;
        const float gain = 0.5f;
        PhaseShiftStage stage(fs, &m, 50.0f, 1.0f, 500.0f, 1.0f, &gain, &sink, &sink);
        for (int k = -2000; k <= 2000; ++k) {
            m = static_cast<float>(k) * 0.001f;
            const float y = stage.process(k % 7 == 0 ? 1.0f : 0.0f);
            ASSERT_TRUE(std::isfinite(y)) << fs << " " << m;
            ASSERT_GE(stage.getCoefficient(), -1.0f) << fs << " " << m;
            ASSERT_LE(stage.getCoefficient(), 1.0f) << fs << " " << m;
        }
    }
    // Feedback is added only with both its gain and its source; the output is written whenever
    // there is a sink.
    float m = 0.0f, source = 2.0f, sink = 0.0f;
    const float gain = 0.25f;
    PhaseShiftStage noGain(kRate, &m, 50.0f, 1.0f, 500.0f, 1.0f, nullptr, &source, &sink);
    EXPECT_EQ(noGain.process(1.0f), sink);
    EXPECT_EQ(noGain.getFeedbackTerm(), 0.0f);
    PhaseShiftStage both(kRate, &m, 50.0f, 1.0f, 500.0f, 1.0f, &gain, &source, nullptr);
    both.process(1.0f);
    EXPECT_EQ(both.getFeedbackTerm(), 0.5f);
}

// With its depth at 0 the P90 core is time-invariant: stages at rest, the fourth fed back into
// the second. The measured dip of x + chain(x) lies where the transfer function computed here
// from the four all-passes and the loop has its minimum.
TEST(PhaserP90, AtDepthZeroTheNotchLiesWhereTheStagesAtRestPutIt) {
    const float restHz[4] = {375.0f, 350.0f, 342.0f, 335.0f};
    const double gains[4] = {0.707, 1.0, 1.0, 1.0};
    const auto response = [&](double hz) {
        const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * hz / kRate);
        std::complex<double> h[4];
        for (int i = 0; i < 4; ++i) {
            const double t = std::tan(kPi * restHz[i] / kRate);
            const double c = -(1.0 - t) / (1.0 + t);
            h[i] = (c + z1) / (1.0 + c * z1) * gains[i];
        }
        const std::complex<double> a1 = 1.2 * h[0];
        const std::complex<double> h432 = h[3] * h[2] * h[1];
        return std::abs(1.0 + h432 * a1 / (1.0 - 0.35 * z1 * h432));
    };
    double notchHz = 20.0;
    for (double hz = 20.0; hz < 20000.0; hz *= 1.002) {
        if (response(hz) < response(notchHz)) {
            notchHz = hz;
        }
    }
    const auto measured = [&](double hz) {
        PhaserP90 p(64, kRate);
        std::vector<float> block(64);
        double sum = 0.0;
        for (int b = 0; b < 1400; ++b) {
            p.setDepth(0.0f);
            for (int i = 0; i < 64; ++i) {
                block[static_cast<std::size_t>(i)] =
                    static_cast<float>(std::sin(2.0 * kPi * hz * (b * 64 + i) / kRate));
            }
            p.Phaser4StageCore::process(block.data(), block.data(), 64);
            if (b >= 700) {
                for (float v : block) {
                    sum += static_cast<double>(v) * v;
                }
            }
        }
        return std::sqrt(2.0 * sum / (700.0 * 64.0));
    };
    EXPECT_NEAR(measured(notchHz), response(notchHz), 0.01 + 0.02 * response(notchHz));
    EXPECT_LT(measured(notchHz), 0.5 * measured(notchHz * 3.0));
    EXPECT_LT(measured(notchHz), 0.5 * measured(notchHz / 3.0));
}

// The P90's oscillator: 0.33 Hz at full amplitude, balance 0.876, phase spread 0.671, mode 0, shape 0.25.
void shapeAsP90(LfoQuad& lfo) {
    lfo.setFreq(0.33f);
    lfo.setAmplitude(1.0f);
    lfo.setBalance(0.876f);
    lfo.setPhaseSpread(0.671f);
    lfo.setMode(0);
    lfo.setShape(0.25f);
}

// One sample at a time, against the core built from the P90's figures: the quad oscillator at
// 0.33 Hz (balance 0.876, phase spread 0.671, mode 0, shape 0.25) times the depth sweeps the four
// stages (gains 0.707, 1, 1, 1; rests 375, 350, 342 and 335 Hz; depth shares 0.98, 0.95, 0.89 and
// 0.99; all above 50 Hz), the input scaled by 1.2, stage 4 fed back into stage 2 times 0.35, the
// dry input added at 1.0 and no output tremolo.
TEST(PhaserP90, EachSampleIsTheCoreBuiltFromItsFigures) {
    PhaserP90 phaser(64, kRate);
    phaser.setDepth(0.2f);
    LfoQuad lfo(kRate);
    shapeAsP90(lfo);
    float m = 0.0f;
    float feedbackSample = 0.0f;
    const float feedbackGain = 0.35f;
    PhaseShiftStage stages[4] = {
        {kRate, &m, 50.0f, 0.707f, 375.0f, 0.98f, &feedbackGain, nullptr, nullptr},
        {kRate, &m, 50.0f, 1.0f, 350.0f, 0.95f, &feedbackGain, &feedbackSample, nullptr},
        {kRate, &m, 50.0f, 1.0f, 342.0f, 0.89f, &feedbackGain, nullptr, nullptr},
        {kRate, &m, 50.0f, 1.0f, 335.0f, 0.99f, &feedbackGain, nullptr, &feedbackSample},
    };
    // The same sweep from plain sines, bit for bit: the modulator at amplitude 2 x 0.876 - 1 (0.752)
    // and phase 90 x 0.671 - 45 degrees (15.39) turns the main sine's phase, and a quarter of the
    // sine at -90 degrees is blended in.
    LfoSine mainSine(0.33f, 0.0f, kRate, 1.0f, 0.0f);
    LfoSine modulator(0.33f, 90.0f * 0.671f - 45.0f, kRate, 2.0f * 0.876f - 1.0f, 0.0f);
    LfoSine quarterBack(0.33f, -90.0f, kRate, 1.0f, 0.0f);
    for (int n = 0; n < 3 * static_cast<int>(kRate); ++n) {
        const float x = 0.4f * std::sin(0.03f * static_cast<float>(n)) + 0.2f * std::sin(0.45f * static_cast<float>(n));
        float out = 0.0f;
        phaser.Phaser4StageCore::process(&x, &out, 1);
        m = lfo.process() * 0.2f;
        ASSERT_EQ(phaser.getModulation(), m) << n;
        const float back = quarterBack.process();
        mainSine.setPhase(modulator.process() * 60.0f - 90.0f);
        ASSERT_EQ(phaser.getModulation(), (0.25f * back + 0.75f * mainSine.process()) * 0.2f) << n;
        float y = x * 1.2f;
        for (PhaseShiftStage& stage : stages) {
            y = stage.process(y);
        }
        ASSERT_EQ(out, x * 1.0f + y) << n;
    }
}

// The depth follows the rate: 0.2 (0.28 clamped) at the slow end, 0.1 at 10 Hz; a rate outside
// 0.1..10 Hz is taken, its depth position logged and taken as 0 (depth 0.1); a NaN rate keeps
// the last one; the modulation value stays within the depth.
// The P90's records as listed: 50 Hz floor, input 1.2, feedback 0.35 (stage 4 into stage 2), dry 1,
// no tremolo, depth 0.28, the oscillator's balance 0.876, spread 0.671, mode 0, shape 0.25, rates
// 0.1..10 Hz, depths 0.1..0.28, 0.33 Hz; the stages' gains 0.707, 1, 1, 1, rests 375, 350, 342,
// 335 Hz and depth factors 0.98, 0.95, 0.89, 0.99. A core built from them sounds as the P90's.
constexpr Phaser4StageSettings kListedP90{50.0f, 1.2f, 0.35f, 1.0f, 0.0f, 0.28f, 0.876f, 0.671f,
                                          0,     0.25f, 0.1f, 10.0f, 0.1f, 0.28f, 0.33f};
constexpr PhaseShiftStageConfig kListedStage1{0.707f, 1, 1, 0, 0, 375.0f, 0.98f};
constexpr PhaseShiftStageConfig kListedStage2{1.0f, 1, 1, 1, 0, 350.0f, 0.95f};
constexpr PhaseShiftStageConfig kListedStage3{1.0f, 1, 1, 0, 0, 342.0f, 0.89f};
constexpr PhaseShiftStageConfig kListedStage4{1.0f, 1, 1, 0, 1, 335.0f, 0.99f};
constexpr Phaser4StageConfig kListedP90Config{&kListedP90,
                                              {&kListedStage1, &kListedStage2, &kListedStage3, &kListedStage4}};

TEST(PhaserP90, ItsCoreSoundsAsOneBuiltFromTheListedRecords) {
    PhaserP90 p90(64, kRate);
    Phaser4StageCore listed(kRate, kListedP90Config);
    EXPECT_EQ(p90.getDepth(), listed.getDepth());
    for (Phaser4StageCore* core : {static_cast<Phaser4StageCore*>(&p90), &listed}) {
        core->setRate(3.0f);
        core->setDepth(0.17f);
    }
    std::vector<float> in(64), a(64), b(64);
    for (int block = 0; block < 800; ++block) {
        for (int i = 0; i < 64; ++i) {
            in[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.043f * static_cast<float>(block * 64 + i)) +
                                              0.2f * std::sin(0.61f * static_cast<float>(block * 64 + i));
        }
        p90.Phaser4StageCore::process(in.data(), a.data(), 64);
        listed.process(in.data(), b.data(), 64);
        ASSERT_EQ(a, b) << block;
    }
}

// A core as built runs on its record's depth and rate until they are set: 0.28 (above the 0.2 that
// a depth setting allows, so the sweep passes 0.25) and 0.33 Hz, the oscillator shaped as in the
// record; the modulation value is that oscillator times 0.28 from the first sample.
TEST(PhaserP90, ACoreAsBuiltSweepsAtItsRecordsDepthAndRate) {
    Phaser4StageCore core(kRate, kListedP90Config);
    EXPECT_EQ(core.getDepth(), 0.28f);
    EXPECT_EQ(core.getRate(), 0.33f);
    LfoQuad lfo(kRate);
    shapeAsP90(lfo);
    float highest = 0.0f;
    for (int n = 0; n < 4 * static_cast<int>(kRate); ++n) {
        const float x = 0.3f * std::sin(0.05f * static_cast<float>(n));
        float out = 0.0f;
        core.process(&x, &out, 1);
        ASSERT_EQ(core.getModulation(), lfo.process() * 0.28f) << n;
        highest = std::max(highest, std::fabs(core.getModulation()));
    }
    EXPECT_GT(highest, 0.25f);
    EXPECT_LE(highest, 0.28f + 1e-6f);
}

// The rate-per-sample process sets each sample's rate before that sample and keeps it as the
// rate: a sweep of rates plays as a core given each rate with setRate one sample at a time.
TEST(PhaserP90, TheRatePerSampleProcessSetsEachRateBeforeItsSample) {
    Phaser4StageCore swept(kRate, kListedP90Config), stepped(kRate, kListedP90Config);
    for (Phaser4StageCore* core : {&swept, &stepped}) {
        core->setDepth(0.2f);
    }
    std::vector<float> in(64), rates(64), a(64), b(64);
    for (int block = 0; block < 200; ++block) {
        for (int i = 0; i < 64; ++i) {
            const float n = static_cast<float>(block * 64 + i);
            in[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.043f * n);
            rates[static_cast<std::size_t>(i)] = 0.1f + 9.9f * (0.5f + 0.5f * std::sin(0.0007f * n));
        }
        swept.processWithRate(in.data(), a.data(), rates.data(), 64);
        for (int i = 0; i < 64; ++i) {
            stepped.setRate(rates[static_cast<std::size_t>(i)]);
            stepped.process(&in[static_cast<std::size_t>(i)], &b[static_cast<std::size_t>(i)], 1);
        }
        ASSERT_EQ(a, b) << block;
        ASSERT_EQ(swept.getRate(), rates[63]) << block;
    }
}

// The core's reset restarts the oscillator at its start phases at the configured rate, clears the
// feedback sample and the stages' states and keeps the depth: a used core reset plays as a fresh one.
TEST(PhaserP90, TheCoresResetPlaysAsAFreshCoreAtItsRate) {
    Phaser4StageCore used(kRate, kListedP90Config), fresh(kRate, kListedP90Config);
    for (Phaser4StageCore* core : {&used, &fresh}) {
        core->setRate(2.0f);
        core->setDepth(0.15f);
    }
    std::vector<float> in(64), a(64), b(64);
    const auto fill = [&](int block) {
        for (int i = 0; i < 64; ++i) {
            in[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.043f * static_cast<float>(block * 64 + i));
        }
    };
    for (int block = 0; block < 300; ++block) {
        fill(block);
        used.process(in.data(), a.data(), 64);
    }
    used.reset();
    EXPECT_EQ(used.getRate(), 2.0f);
    for (int block = 0; block < 300; ++block) {
        fill(block);
        used.process(in.data(), a.data(), 64);
        fresh.process(in.data(), b.data(), 64);
        ASSERT_EQ(a, b) << block;
    }
}

// Run backwards, the core's oscillator (sine mode) keeps its sweep in range for a phase step of up
// to a whole turn a sample, a rate of minus the sample rate: a backwards rate is run as it comes
// down to there, and one past it runs at minus the sample rate. Each row runs a core beside a
// twin: between minus half the sample rate and minus the sample rate it plays apart from a twin at
// minus half of it; past minus the sample rate it plays sample for sample as a twin at minus the
// sample rate. The rate read back is the one given; the sweep stays within the depth throughout.
TEST(PhaserP90, ABackwardsRateIsRunAsItComesDownToMinusTheSampleRate) {
    enum Twin { apart, same };
    struct Case {
        float hz;
        float twinHz;
        Twin twin;
    };
    const float half = -0.5f * kRate;
    const Case cases[] = {
        {-0.75f * kRate, half, apart},
        {-0.99f * kRate, half, apart},
        {-3.0f * kRate, -kRate, same},
        {-1e9f, -kRate, same},
        {-std::numeric_limits<float>::infinity(), -kRate, same},
    };
    std::vector<float> in(64), a(64), b(64);
    for (const Case& c : cases) {
        Phaser4StageCore run(kRate, kListedP90Config), twin(kRate, kListedP90Config);
        run.setDepth(0.2f);
        twin.setDepth(0.2f);
        run.setRate(c.hz);
        twin.setRate(c.twinHz);
        EXPECT_EQ(run.getRate(), c.hz);
        bool playedApart = false;
        for (int block = 0; block < 2000; ++block) {
            for (int i = 0; i < 64; ++i) {
                in[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.043f * static_cast<float>(block * 64 + i));
            }
            run.process(in.data(), a.data(), 64);
            twin.process(in.data(), b.data(), 64);
            if (c.twin == same) {
                ASSERT_EQ(a, b) << c.hz << " Hz, block " << block;
            }
            playedApart = playedApart || a != b;
            ASSERT_LE(std::fabs(run.getModulation()), 0.2f + 1e-6f) << c.hz << " Hz, block " << block;
            for (float y : a) {
                ASSERT_TRUE(std::isfinite(y) && std::fabs(y) < 6.0f) << c.hz << " Hz, block " << block;
            }
        }
        if (c.twin == apart) {
            EXPECT_TRUE(playedApart) << c.hz << " Hz";
        }
    }
}

// The output tremolo: with an amplitude-modulation depth a the output is (1 - (m + 1) x 0.5 x a)
// times the plain core's, m the sample's modulation value (at depth 0, 1 - 0.5 a). A stage record
// whose modulation selector is 0 is logged but still modulated: it sounds as the listed one.
constexpr Phaser4StageSettings kTremoloP90{50.0f, 1.2f, 0.35f, 1.0f, 0.5f, 0.28f, 0.876f, 0.671f,
                                           0,     0.25f, 0.1f, 10.0f, 0.1f, 0.28f, 0.33f};
constexpr Phaser4StageConfig kTremoloP90Config{&kTremoloP90,
                                               {&kListedStage1, &kListedStage2, &kListedStage3, &kListedStage4}};
constexpr PhaseShiftStageConfig kUnselectedStage1{0.707f, 0, 1, 0, 0, 375.0f, 0.98f};
constexpr Phaser4StageConfig kUnselectedP90Config{&kListedP90,
                                                  {&kUnselectedStage1, &kListedStage2, &kListedStage3, &kListedStage4}};

TEST(PhaserP90, TheOutputTremoloAndAnUnselectedStageFollowTheirRules) {
    for (const float depth : {0.0f, 0.2f}) {
        Phaser4StageCore plain(kRate, kListedP90Config), tremolo(kRate, kTremoloP90Config),
            unselected(kRate, kUnselectedP90Config);
        for (Phaser4StageCore* core : {&plain, &tremolo, &unselected}) {
            core->setRate(4.0f);
            core->setDepth(depth);
        }
        for (int n = 0; n < 20000; ++n) {
            const float x = 0.5f * std::sin(0.043f * static_cast<float>(n)) + 0.2f * std::sin(0.61f * static_cast<float>(n));
            float a = 0.0f, b = 0.0f, c = 0.0f;
            plain.process(&x, &a, 1);
            tremolo.process(&x, &b, 1);
            unselected.process(&x, &c, 1);
            const float gain = 1.0f - (plain.getModulation() + 1.0f) * 0.5f * 0.5f;
            if (depth == 0.0f) {
                ASSERT_EQ(gain, 0.75f);
            }
            ASSERT_EQ(b, gain * a) << depth << " " << n;
            ASSERT_EQ(c, a) << depth << " " << n;
        }
    }
}

// A core reads every figure of its record, not the P90's alone: a second record (50 Hz floor moved
// to 80 Hz, input 0.9, feedback 0.5, dry 0.6, tremolo 0.3, depth 0.15 as built, balance 0.5, spread
// 0.3, the triangle's mode 1 at shape 0.6, 1.7 Hz; stage 3 captured into stage 1, stage 2 with no
// feedback gain, stage 4 unfed) plays, sample for sample, as its oscillator and stages built by hand.
constexpr Phaser4StageSettings kOtherSettings{80.0f, 0.9f, 0.5f, 0.6f, 0.3f, 0.15f, 0.5f, 0.3f,
                                              1,     0.6f, 0.1f, 10.0f, 0.1f, 0.28f, 1.7f};
constexpr PhaseShiftStageConfig kOtherStage1{0.8f, 1, 1, 1, 0, 500.0f, 0.9f};
constexpr PhaseShiftStageConfig kOtherStage2{1.1f, 1, 0, 1, 0, 650.0f, 0.7f};
constexpr PhaseShiftStageConfig kOtherStage3{0.95f, 1, 1, 0, 1, 420.0f, 1.0f};
constexpr PhaseShiftStageConfig kOtherStage4{1.0f, 1, 1, 0, 0, 900.0f, 0.5f};
constexpr Phaser4StageConfig kOtherConfig{&kOtherSettings, {&kOtherStage1, &kOtherStage2, &kOtherStage3, &kOtherStage4}};

// The signal lookups: the modulation value for any selector, the feedback gain and sample for
// selector 1 alone.
TEST(PhaserP90, TheCoresSignalLookupsFollowTheirSelectors) {
    Phaser4StageCore core(kRate, kOtherConfig);
    const float* modulation = core.getModulationSignal(1);
    ASSERT_NE(modulation, nullptr);
    for (const std::int32_t selector : {0, 2, -1}) {
        EXPECT_EQ(core.getModulationSignal(selector), modulation) << selector;
        EXPECT_EQ(core.getFeedbackGainSignal(selector), nullptr) << selector;
        EXPECT_EQ(core.getFeedbackSampleSignal(selector), nullptr) << selector;
    }
    const float* gain = core.getFeedbackGainSignal(1);
    float* sample = core.getFeedbackSampleSignal(1);
    ASSERT_NE(gain, nullptr);
    ASSERT_NE(sample, nullptr);
    EXPECT_NE(static_cast<const void*>(gain), static_cast<const void*>(sample));
    EXPECT_EQ(*gain, kOtherSettings.feedbackGain);
    // The sample is the one the stages feed back: it is cleared by a reset.
    *sample = 0.25f;
    core.reset();
    EXPECT_EQ(*sample, 0.0f);
    const float x = 0.5f;
    float out = 0.0f;
    core.process(&x, &out, 1);
    EXPECT_EQ(*modulation, core.getModulation());
}

TEST(PhaserP90, ACoreBuiltFromAnotherRecordTakesEachOfItsFigures) {
    Phaser4StageCore core(kRate, kOtherConfig);
    EXPECT_EQ(core.getDepth(), 0.15f);
    EXPECT_EQ(core.getRate(), 1.7f);
    LfoQuad lfo(kRate);
    lfo.setFreq(1.7f);
    lfo.setAmplitude(1.0f);
    lfo.setBalance(0.5f);
    lfo.setPhaseSpread(0.3f);
    lfo.setMode(1);
    lfo.setShape(0.6f);
    float m = 0.0f;
    float feedbackSample = 0.0f;
    const float feedbackGain = 0.5f;
    PhaseShiftStage stages[4] = {
        {kRate, &m, 80.0f, 0.8f, 500.0f, 0.9f, &feedbackGain, &feedbackSample, nullptr},
        {kRate, &m, 80.0f, 1.1f, 650.0f, 0.7f, nullptr, &feedbackSample, nullptr},
        {kRate, &m, 80.0f, 0.95f, 420.0f, 1.0f, &feedbackGain, nullptr, &feedbackSample},
        {kRate, &m, 80.0f, 1.0f, 900.0f, 0.5f, &feedbackGain, nullptr, nullptr},
    };
    for (int n = 0; n < 2 * static_cast<int>(kRate); ++n) {
        const float x = 0.4f * std::sin(0.03f * static_cast<float>(n)) + 0.2f * std::sin(0.45f * static_cast<float>(n));
        float out = 0.0f;
        core.process(&x, &out, 1);
        m = lfo.process() * 0.15f;
        ASSERT_EQ(core.getModulation(), m) << n;
        float y = x * 0.9f;
        for (PhaseShiftStage& stage : stages) {
            y = stage.process(y);
        }
        ASSERT_EQ(out, (1.0f - (m + 1.0f) * 0.5f * 0.3f) * (x * 0.6f + y)) << n;
    }
}

TEST(PhaserP90, TheDepthFollowsTheRateAndTheSweepStaysWithinIt) {
    struct Case {
        float rateHz;
        float expectedRate;
        float expectedDepth;
    };
    const Case cases[] = {{0.1f, 0.1f, 0.2f},
                          {10.0f, 10.0f, 0.1f},
                          {0.01f, 0.01f, 0.1f},
                          {50.0f, 50.0f, 0.1f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.33f, 0.2f}};
    for (const Case& c : cases) {
        PhaserP90 phaser(64, kRate);
        phaser.setRate(c.rateHz, true);
        EXPECT_EQ(phaser.getRate(), c.expectedRate);
        std::vector<float> in(64, 0.1f), out(64);
        float highest = 0.0f;
        for (int b = 0; b < 2000; ++b) {
            phaser.process(in.data(), out.data());
            highest = std::max(highest, std::fabs(phaser.getModulation()));
        }
        EXPECT_NEAR(phaser.getDepth(), c.expectedDepth, 1e-5f) << c.rateHz;
        EXPECT_LE(highest, c.expectedDepth + 1e-6f) << c.rateHz;
    }
    PhaserP90 phaser(64, kRate);
    phaser.setDepth(std::numeric_limits<float>::infinity());
    EXPECT_EQ(phaser.getDepth(), 0.2f);
    phaser.setDepth(-1.0f);
    EXPECT_EQ(phaser.getDepth(), 0.0f);
    phaser.setDepth(0.2f);
    phaser.setDepth(-std::numeric_limits<float>::infinity());
    EXPECT_EQ(phaser.getDepth(), 0.0f);
    phaser.setDepth(0.5f); // a finite depth past 0.2 is held there as well
    EXPECT_EQ(phaser.getDepth(), 0.2f);
    phaser.setDepth(0.13f);
    EXPECT_EQ(phaser.getDepth(), 0.13f);
    // A NaN depth is no depth: in the sweep it would reach the all-passes and the fed-back sample.
    phaser.setDepth(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(phaser.getDepth(), 0.0f);
    phaser.setDepth(0.13f);
    phaser.setDepthKnob(2.0f); // logged, taken as 0
    EXPECT_FLOAT_EQ(phaser.getDepth(), 0.1f);
    phaser.setDepthKnob(0.25f);
    EXPECT_EQ(phaser.getDepth(), 0.18f * 0.25f + 0.1f);

    // Between the ends the depth is 0.18 t + 0.1 of the "t30" taper t at 1 - (rate - 0.1) / 9.9, bit
    // for bit in float: at 5.05 Hz t is "t30" a float step below 0.5 (0.49999994). The ranges the
    // accessors give are the record's.
    PhaserP90 middle(64, kRate);
    middle.setRate(5.05f, true);
    std::vector<float> in(64, 0.0f), out(64);
    middle.process(in.data(), out.data());
    EXPECT_EQ(middle.getDepth(), 0.18f * StandardTaper("t30").calc(1.0f - (5.05f - 0.1f) / 9.9f) + 0.1f);
    // On both sides of the core's 0.2 hold (near 2.73 Hz) and of the taper's middle: held at 0.2
    // at 1 and 2.5 Hz, below it from 3 Hz.
    const StandardTaper t30("t30");
    for (const float hz : {1.0f, 2.5f, 3.0f, 4.0f, 7.0f, 9.0f}) {
        PhaserP90 swept(64, kRate);
        swept.setRate(hz, true);
        swept.process(in.data(), out.data());
        const float law = 0.18f * t30.calc(1.0f - (hz - 0.1f) / 9.9f) + 0.1f;
        EXPECT_EQ(swept.getDepth(), std::min(law, 0.2f)) << hz;
        EXPECT_EQ(swept.getDepth() == 0.2f, hz < 2.73f) << hz;
    }
    EXPECT_EQ(middle.getMinRate(), 0.1f);
    EXPECT_FLOAT_EQ(middle.getRateRange(), 9.9f);
    EXPECT_EQ(middle.getMinDepth(), 0.1f);
    EXPECT_FLOAT_EQ(middle.getDepthRange(), 0.18f);

    // A period sets 1000 / ms as the rate's target, gliding; the block's head on its own steps the
    // rate once and sets the depth it gives, as a block does, without running a sample.
    PhaserP90 byPeriod(64, kRate);
    byPeriod.setRateFromPeriod(250.0f);
    EXPECT_EQ(byPeriod.getRate(), 4.0f);
    EXPECT_EQ(byPeriod.getRateSmoother().getTarget(), 4.0f);
    EXPECT_EQ(byPeriod.getRateSmoother().getCurrent(), 0.1f);
    PhaserP90 head(64, kRate);
    head.setRate(5.05f, true);
    head.updateModulation();
    EXPECT_EQ(head.getDepth(), middle.getDepth());
    EXPECT_EQ(head.getModulation(), 0.0f);
}

// The cutoff in Hz of a one-pole smoother with this weight on its target, at the given step rate.
double cutoffOfWeight(float weight, double stepRate) {
    return -std::log(1.0 - static_cast<double>(weight)) * stepRate / (2.0 * kPi);
}

// Both phasers glide their controls once a block through 5 Hz smoothers at the block rate, and
// tell the block size they were built for. A new PhaserVelmar starts rate 0.2 Hz, sweep amplitude
// -0.1, feedback 0.55, duty cycle 0.5, shape 0 and wet 1; the P90's rate smoother starts at 0.1 Hz.
TEST(PhaserVelmar, TheSmoothersStartAtTheirValuesAndGlideAtFiveHertzPerBlock) {
    for (const int block : {64, 256}) {
        SCOPED_TRACE(block);
        const double blockRate = kRate / block;
        const PhaserVelmar phaser(block, kRate);
        const float starts[] = {0.2f, -0.1f, 0.55f, 0.5f, 0.0f, 1.0f};
        for (int which = 0; which < 6; ++which) {
            const SmoothedValue& smoother = phaser.getBlockSmoother(which);
            EXPECT_EQ(smoother.getTarget(), starts[which]) << which;
            EXPECT_EQ(smoother.getCurrent(), starts[which]) << which;
            EXPECT_NEAR(cutoffOfWeight(smoother.getInputWeight(), blockRate), 5.0, 0.05) << which;
        }
        EXPECT_EQ(phaser.getRate(), 0.2f);
        EXPECT_EQ(phaser.getLfoValue(), -0.6f); // the sections' shared coefficient before a block
        EXPECT_EQ(phaser.getBlockSize(), block); // the samples its owner folds into the input buffer
        // The wave shape's target is 1 for any shape but 0, not the shape itself.
        for (const auto& [shape, target] : {std::pair{0, 0.0f}, std::pair{1, 1.0f}, std::pair{2, 1.0f},
                                            std::pair{-1, 1.0f}, std::pair{7, 1.0f}}) {
            PhaserVelmar shaped(block, kRate);
            shaped.setModShape(target == 0.0f ? 1 : 0, true); // from the other shape
            shaped.setModShape(shape, false);
            EXPECT_EQ(shaped.getBlockSmoother(4).getTarget(), target) << shape;
        }
        const PhaserP90 p90(block, kRate);
        EXPECT_EQ(p90.getBlockSize(), block);
        EXPECT_EQ(p90.getRateSmoother().getCurrent(), 0.1f);
        EXPECT_NEAR(cutoffOfWeight(p90.getRateSmoother().getInputWeight(), blockRate), 5.0, 0.05);

        // Given new targets without the flag, each goes 1 - exp(-2 pi 5 N / fs) of the rest of the
        // way at each block, one step a block: rate 4 Hz, sweep amplitude -0.35 (depth 1), feedback
        // 0.85 (knob 1), duty cycle 0.1, shape 1, wet 0.3; the P90's rate from 0.1 to 3 Hz.
        PhaserVelmar gliding(block, kRate);
        gliding.setRate(4.0f, false);
        gliding.setDepth(1.0f, false);
        gliding.setFeedbackLvl(1.0f, false);
        gliding.setDutyCycle(0.1f, false);
        gliding.setModShape(1, false);
        gliding.setWetLvl(0.3f, false);
        PhaserP90 p90Gliding(block, kRate);
        p90Gliding.setRate(3.0f, false);
        const double targets[] = {4.0, -0.35, 0.85, 0.1, 1.0, 0.3};
        const double keep = std::exp(-2.0 * kPi * 5.0 / blockRate);
        double left = 1.0; // the share of the way still to go
        std::vector<float> in(static_cast<std::size_t>(block), 0.1f), out(static_cast<std::size_t>(block));
        for (int b = 1; b <= 12; ++b) {
            gliding.process(in.data(), out.data());
            p90Gliding.process(in.data(), out.data());
            // The stored rate is the one set, not the glide's value on its way there.
            EXPECT_EQ(gliding.getRate(), 4.0f) << "block " << b;
            EXPECT_EQ(p90Gliding.getRate(), 3.0f) << "P90 block " << b;
            left *= keep;
            // The glides' closed form in double, against the float smoothers that step them: within
            // 2.1e-7 of 1 + the target, and the P90's rate within 5e-7 Hz.
            for (int which = 0; which < 6; ++which) {
                const double expected = targets[which] + (starts[which] - targets[which]) * left;
                EXPECT_NEAR(gliding.getBlockSmoother(which).getCurrent(), expected,
                            1e-6 * (1.0 + std::fabs(targets[which])))
                    << which << " block " << b;
            }
            EXPECT_NEAR(p90Gliding.getRateSmoother().getCurrent(), 3.0 + (0.1 - 3.0) * left, 2e-6) << "P90 block " << b;
        }
    }
}

// The shared coefficient swings about -0.6 by 0.1 + 0.25 x depth at the rate (a depth below 0
// too; the swing is held at 0.35); wet 0 is the dry input. One-sample blocks read the coefficient
// at every sample, so each end is held to half a unit of its last digit.
TEST(PhaserVelmar, TheCoefficientSweepsBetweenItsEndsAtTheRate) {
    struct Case {
        float depth;
        int shape;
        float rateHz;
        float lowest;
        float highest;
        float tolerance;
    };
    const Case cases[] = {{1.0f, 0, 2.0f, -0.95f, -0.25f, 0.005f},
                          {0.0f, 0, 1.0f, -0.7f, -0.5f, 0.0005f},
                          {1.0f, 1, 5.0f, -0.95f, -0.25f, 0.005f},
                          {0.5f, 1, 0.5f, -0.825f, -0.375f, 0.0005f},
                          // Past the controls' ranges: taken as they come, the swing held at 0.35.
                          {-1.0f, 0, 2.0f, -0.75f, -0.45f, 0.005f},
                          {3.0f, 0, 2.0f, -0.95f, -0.25f, 0.005f}};
    for (const Case& c : cases) {
        PhaserVelmar phaser(1, kRate);
        phaser.setRate(c.rateHz, true);
        phaser.setDepth(c.depth, true);
        phaser.setDutyCycle(0.5f, true);
        phaser.setModShape(c.shape, true);
        phaser.setWetLvl(0.5f, true);
        float lowest = 1.0f, highest = -1.0f, last = -0.6f;
        std::vector<int> rising;
        const int samples = static_cast<int>(3.0f / c.rateHz * kRate);
        for (int n = 0; n < samples; ++n) {
            const float in = std::sin(0.05f * static_cast<float>(n));
            float out = 0.0f;
            phaser.process(&in, &out);
            const float v = phaser.getLfoValue();
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
            if (last < -0.6f && v >= -0.6f) {
                rising.push_back(n);
            }
            last = v;
        }
        EXPECT_NEAR(lowest, c.lowest, c.tolerance) << c.depth << " " << c.shape;
        EXPECT_NEAR(highest, c.highest, c.tolerance) << c.depth << " " << c.shape;
        ASSERT_GE(rising.size(), 2u);
        const double period = (rising.back() - rising.front()) / kRate / double(rising.size() - 1);
        EXPECT_NEAR(period, 1.0 / c.rateHz, 0.02 / c.rateHz + 2.0 / kRate) << c.rateHz;
    }
    PhaserVelmar dry(64, kRate);
    dry.setWetLvl(0.0f, true);
    std::vector<float> in(64), out(64);
    for (int i = 0; i < 64; ++i) {
        in[static_cast<std::size_t>(i)] = std::cos(0.3f * static_cast<float>(i));
    }
    dry.process(in.data(), out.data());
    EXPECT_EQ(out, in);
}

// The wave of the sweep, read on the coefficient: shape 1 is a triangle (straight between its
// turns, so a second difference over 100 samples vanishes away from them); shape 0 at duty 0.5
// is a plain sine about -0.6 (the second difference is -2 (1 - cos wk) times the distance from
// the centre).
TEST(PhaserVelmar, ShapeOneSweepsATriangleAndShapeZeroAtHalfDutyAPlainSine) {
    constexpr float kRateHz = 5.0f;
    constexpr int kStride = 100;
    const double bend = 2.0 * (1.0 - std::cos(2.0 * 3.14159265358979323846 * kRateHz * kStride / kRate));
    for (const int shape : {1, 0}) {
        PhaserVelmar phaser(1, kRate);
        phaser.setRate(kRateHz, true);
        phaser.setDepth(1.0f, true);
        phaser.setDutyCycle(0.5f, true);
        phaser.setModShape(shape, true);
        std::vector<double> v;
        for (int n = 0; n < static_cast<int>(kRate / kRateHz) * 2; ++n) {
            const float in = 0.0f;
            float out = 0.0f;
            phaser.process(&in, &out);
            v.push_back(phaser.getLfoValue());
        }
        int straight = 0, sine = 0, checked = 0;
        for (std::size_t n = kStride; n + kStride < v.size(); ++n) {
            const double d2 = v[n + kStride] - 2.0 * v[n] + v[n - kStride];
            straight += std::fabs(d2) < 1e-5 ? 1 : 0;
            const double fromCentre = v[n] + 0.6;
            if (std::fabs(fromCentre) > 0.1) {
                ++checked;
                sine += std::fabs(d2 / (-bend * fromCentre) - 1.0) < 0.03 ? 1 : 0;
            }
        }
        const double total = static_cast<double>(v.size() - 2 * kStride);
        if (shape == 1) {
            EXPECT_GT(straight / total, 0.9) << "a triangle is straight between its turns";
        } else {
            EXPECT_LT(straight / total, 0.1) << "a sine bends everywhere but at its centre";
            EXPECT_GT(sine / static_cast<double>(checked), 0.95) << "a plain sine bends by its distance from the centre";
        }
    }
}

// The block against its steps built from the figures, bit for bit: the oscillator from 0.2 Hz,
// amplitude -0.1 - 0.25 x depth about the offset -0.6 (mode 1), the duty as its balance, the shape
// 1 or 0; four sections on that coefficient fed 0.8 x the input plus the feedback gain
// 0.25 + 0.6 x knob times the fourth section's last output; the wet mix on top. The last case sets
// every knob gliding: each smoother (5 Hz at the block rate) steps once a block from its start.
TEST(PhaserVelmar, TheBlockRunsTheGainsAndTheFeedbackLawOverItsSections) {
    struct Case {
        float feedbackKnob;
        float depth;
        float duty;
        int shape;
        float wet;
        bool glide;
    };
    for (const Case& c : {Case{0.7f, 0.6f, 0.3f, 1, 0.6f, false}, Case{0.0f, 1.0f, 0.5f, 0, 1.0f, false},
                          Case{1.0f, 0.2f, 0.8f, 0, 0.35f, false}, Case{0.9f, 0.8f, 0.2f, 1, 0.4f, true},
                          // The duty far out runs the law at the duty hold (whose place the
                          // hold's own test gives).
                          Case{0.7f, 0.6f, 1e30f, 1, 0.6f, false}, Case{0.5f, 0.5f, -2e36f, 0, 1.0f, true}}) {
        const bool immediate = !c.glide;
        PhaserVelmar phaser(64, kRate);
        phaser.setRate(2.0f, immediate);
        phaser.setDepth(c.depth, immediate);
        phaser.setFeedbackLvl(c.feedbackKnob, immediate);
        phaser.setDutyCycle(c.duty, immediate);
        phaser.setModShape(c.shape, immediate);
        phaser.setWetLvl(c.wet, immediate);
        const float blockRate = kRate / 64.0f;
        SmoothedValue rate(0.2f, 5.0f, blockRate), amplitude(-0.1f, 5.0f, blockRate), feedback(0.55f, 5.0f, blockRate),
            duty(0.5f, 5.0f, blockRate), shape(0.0f, 5.0f, blockRate), wet(1.0f, 5.0f, blockRate);
        rate.setTarget(2.0f, immediate);
        amplitude.setTarget(-0.1f - 0.25f * c.depth, immediate);
        feedback.setTarget(0.25f + 0.6f * c.feedbackKnob, immediate);
        duty.setTarget(std::fabs(c.duty) < 2.0f ? c.duty : phaser.getBlockSmoother(3).getTarget(), immediate);
        shape.setTarget(c.shape != 0 ? 1.0f : 0.0f, immediate);
        wet.setTarget(c.wet, immediate);
        LfoQuad lfo(kRate);
        lfo.setFreq(0.2f);
        lfo.setAmplitude(-0.1f);
        lfo.setMode(1);
        lfo.setOffset(-0.6f);
        FirstOrderAllpass sections[4] = {{kRate, 4000.0f}, {kRate, 4000.0f}, {kRate, 4000.0f}, {kRate, 4000.0f}};
        float state = 0.0f;
        std::vector<float> in(64), out(64);
        for (int b = 0; b < 400; ++b) {
            for (int i = 0; i < 64; ++i) {
                in[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.07f * static_cast<float>(b * 64 + i));
            }
            phaser.process(in.data(), out.data());
            lfo.setFreq(rate.process());
            lfo.setAmplitude(amplitude.process());
            lfo.setBalance(duty.process());
            lfo.setShape(shape.process());
            const float feedbackGain = feedback.process();
            const float w = wet.process();
            for (int i = 0; i < 64; ++i) {
                const float x = in[static_cast<std::size_t>(i)];
                const float coefficient = lfo.process();
                float y = 0.8f * x + feedbackGain * state;
                for (FirstOrderAllpass& section : sections) {
                    section.setCoefficient(coefficient);
                    y = section.process(y);
                }
                state = y;
                const float expected = w * y + (1.0f - w) * x;
                ASSERT_EQ(out[static_cast<std::size_t>(i)], expected)
                    << c.feedbackKnob << " " << c.depth << " block " << b << " sample " << i;
            }
        }
    }
}

// A duty that is no number (an infinity or a NaN) keeps the last duty, at once or gliding: the
// output is bit for bit a twin's.
TEST(PhaserVelmar, ANonFiniteDutyKeepsTheLast) {
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> in(64), out(64), twinOut(64);
    for (const float refused : {inf, -inf, std::numeric_limits<float>::quiet_NaN()}) {
        for (const bool immediate : {true, false}) {
            PhaserVelmar phaser(64, kRate), twin(64, kRate);
            for (PhaserVelmar* p : {&phaser, &twin}) {
                p->setRate(2.0f, true);
                p->setDutyCycle(0.3f, true);
            }
            phaser.setDutyCycle(refused, immediate);
            for (int b = 0; b < 100; ++b) {
                for (int i = 0; i < 64; ++i) {
                    in[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.07f * static_cast<float>(b * 64 + i));
                }
                phaser.process(in.data(), out.data());
                twin.process(in.data(), twinOut.data());
                ASSERT_EQ(out, twinOut) << refused << " " << immediate << " block " << b;
            }
        }
    }
}

// The duty is taken as it comes within 0.5 +- H and held there, with H where the largest swept
// frequency at 10 Hz, 10 (1 + pi/3 x 0.9917 x 2 H), is 0.245 fs: 519.71 at 44.1 kHz, 1131.91 at
// 96 kHz; the duty's own range 0..1 passes at any sample rate. Past the hold at 44.1 kHz, with the
// full swing and feedback at 10 Hz and shape 0, the swept chain ran away (within 1.2 s from a duty
// about 537 off the middle, within 0.06 s from 1e6); held, it stays bounded.
TEST(PhaserVelmar, TheDutyIsHeldShortOfWhereItsPhaseBendRunsTheChainAway) {
    constexpr float kHold44 = 519.71f;
    constexpr float kHold96 = 1131.91f;
    const float largest = std::numeric_limits<float>::max();
    struct Row {
        float sampleRate;
        float duty;
        float target;
    };
    for (const Row& row : {Row{kRate, 0.0f, 0.0f}, Row{kRate, 1.0f, 1.0f}, Row{kRate, 0.73f, 0.73f},
                           Row{kRate, -519.0f, -519.0f}, Row{kRate, 520.0f, 520.0f},
                           Row{kRate, 545.5f, 0.5f + kHold44}, Row{kRate, -1e6f, 0.5f - kHold44},
                           Row{kRate, 3e36f, 0.5f + kHold44}, Row{kRate, -largest, 0.5f - kHold44},
                           Row{96000.0f, 1000.0f, 1000.0f}, Row{96000.0f, 1e6f, 0.5f + kHold96},
                           Row{50.0f, 0.0f, 0.0f}, Row{50.0f, 1.0f, 1.0f}, Row{50.0f, 2.0f, 1.0f}}) {
        PhaserVelmar phaser(64, row.sampleRate);
        phaser.setDutyCycle(row.duty, false);
        const float target = phaser.getBlockSmoother(3).getTarget();
        if (std::fabs(row.duty) <= 1.0f || target == row.duty) {
            EXPECT_EQ(target, row.target) << row.sampleRate << " " << row.duty;
        } else {
            EXPECT_NEAR(target, row.target, 0.01f) << row.sampleRate << " " << row.duty;
        }
    }
    for (const float duty : {545.5f, -544.5f, 725.5f, 1e6f}) {
        PhaserVelmar phaser(64, kRate);
        phaser.setRate(10.0f, true);
        phaser.setDepth(1.0f, true);
        phaser.setFeedbackLvl(1.0f, true);
        phaser.setDutyCycle(duty, true);
        phaser.setModShape(0, true);
        phaser.setWetLvl(1.0f, true);
        std::vector<float> block(64);
        float loudest = 0.0f;
        for (int b = 0; b < 2 * 44100 / 64 && std::isfinite(loudest); ++b) {
            for (int i = 0; i < 64; ++i) {
                block[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.07f * static_cast<float>(b * 64 + i));
            }
            phaser.process(block.data(), block.data());
            for (const float y : block) {
                loudest = std::isfinite(y) ? std::max(loudest, std::fabs(y)) : y;
            }
        }
        // Loud where the sweep dwells near the runaway band, but bounded and recovering.
        EXPECT_LT(loudest, 1e6f) << duty;
    }
}

// A wet knob far past its range still mixes as it is given: out = w y + (1 - w) x with y the chain
// alone (wet 1).
TEST(PhaserVelmar, AWetKnobFarPastItsRangeMixesAsGiven) {
    const auto tone = [](int n) { return std::sin(0.07f * static_cast<float>(n)); };
    for (const float w : {2000.0f, -5000.0f, 1e6f}) {
        PhaserVelmar chain(64, kRate), far(64, kRate);
        chain.setWetLvl(1.0f, true);
        far.setWetLvl(w, true);
        std::vector<float> x(64), y(64), out(64);
        for (int block = 0; block < 20; ++block) {
            for (int i = 0; i < 64; ++i) {
                x[static_cast<std::size_t>(i)] = tone(block * 64 + i);
            }
            chain.process(x.data(), y.data());
            far.process(x.data(), out.data());
            for (std::size_t i = 0; i < 64; ++i) {
                const float expected = w * y[i] + (1.0f - w) * x[i];
                ASSERT_EQ(out[i], expected) << w << " " << block;
            }
        }
    }
}

TEST(Phasers, ThirteenSampleBlocksEqualSingleSampleBlocksAndFuzzedSettersStayBounded) {
    const auto tone = [](int n) { return std::sin(0.07f * static_cast<float>(n)); };
    {
        PhaserVelmar a(13, kRate), b(1, kRate);
        PhaserP90 c(13, kRate), d(1, kRate);
        for (PhaserVelmar* p : {&a, &b}) {
            p->setRate(3.0f, true);
            p->setDepth(0.8f, true);
            p->setWetLvl(0.5f, true);
        }
        c.setRate(3.0f, true);
        d.setRate(3.0f, true);
        std::vector<float> x(13), ya(13), yb(13), yc(13), yd(13);
        for (int block = 0; block < 400; ++block) {
            for (int i = 0; i < 13; ++i) {
                x[static_cast<std::size_t>(i)] = tone(block * 13 + i);
            }
            a.process(x.data(), ya.data());
            c.process(x.data(), yc.data());
            for (int i = 0; i < 13; ++i) {
                b.process(x.data() + i, yb.data() + i);
                d.process(x.data() + i, yd.data() + i);
            }
            for (int i = 0; i < 13; ++i) {
                ASSERT_EQ(ya[static_cast<std::size_t>(i)], yb[static_cast<std::size_t>(i)]) << block;
                ASSERT_EQ(yc[static_cast<std::size_t>(i)], yd[static_cast<std::size_t>(i)]) << block;
            }
        }
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {nan, -inf, -3e38f, -1e9f, -1.0f, 0.0f, 0.5f, 1.0f, 2.0f, 1e9f, 1e18f, 3e38f, inf};
    PhaserVelmar velmar(256, kRate);
    PhaserP90 p90(256, kRate);
    std::vector<float> in(256), out(256);
    for (int i = 0; i < 256; ++i) {
        in[static_cast<std::size_t>(i)] = tone(i);
    }
    AllocationCounter allocations;
    for (float v : values) {
        for (int setter = 0; setter < 7; ++setter) {
            for (bool immediate : {true, false}) {
                switch (setter) {
                case 0:
                    velmar.setRate(v, immediate);
                    break;
                case 1:
                    velmar.setDepth(v, immediate);
                    break;
                case 2:
                    velmar.setFeedbackLvl(v, immediate);
                    break;
                case 3:
                    velmar.setDutyCycle(v, immediate);
                    break;
                case 4:
                    velmar.setModShape(static_cast<int>(std::fabs(v) < 1e9f ? v : 1.0f), immediate); // an int can hold it
                    break;
                case 5:
                    velmar.setWetLvl(v, immediate);
                    break;
                default:
                    p90.setRate(v, immediate);
                    break;
                }
                velmar.process(in.data(), out.data());
                for (float y : out) {
                    // Its knobs are taken as they come (the wet level up to +-1e18, the feedback
                    // gain up to +-0.85), so only finiteness bounds it here.
                    ASSERT_TRUE(std::isfinite(y)) << setter << " " << v;
                }
                p90.process(in.data(), out.data());
                for (float y : out) {
                    ASSERT_TRUE(std::isfinite(y) && std::fabs(y) < 6.0f) << setter << " " << v;
                }
            }
        }
    }
    EXPECT_EQ(allocations.count(), 0u);
}

} // namespace

namespace {

// PhaserVelmar's reset restarts the oscillator, clears the feedback and the four sections and snaps
// every control to its target: a used phaser reset plays as a fresh one set alike. The P90's reset
// resets its core and snaps the rate glide to its target.
TEST(PhaserVelmar, ResetPlaysAsAFreshPhaser) {
    PhaserVelmar used(64, kRate), fresh(64, kRate);
    for (PhaserVelmar* p : {&used, &fresh}) {
        p->setRate(3.0f, true);
        p->setDepth(0.7f, true);
        p->setFeedbackLvl(0.6f, true);
        p->setDutyCycle(0.3f, true);
        p->setModShape(1, true);
        p->setWetLvl(0.6f, true);
    }
    std::vector<float> in(64), a(64), b(64);
    const auto fill = [&](int block) {
        for (int i = 0; i < 64; ++i) {
            in[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.043f * static_cast<float>(block * 64 + i));
        }
    };
    for (int block = 0; block < 300; ++block) {
        fill(block);
        used.process(in.data(), a.data());
    }
    // Targets moved without the init flag: the reset takes them at once, as the fresh one's init does.
    // Every one of the six glides is moved, so that a reset that ended only some of them sounds apart.
    used.setDepth(0.2f, false);
    used.setWetLvl(0.9f, false);
    used.setRate(5.0f, false);
    used.setFeedbackLvl(0.9f, false);
    used.setDutyCycle(0.7f, false);
    used.setModShape(0, false);
    used.reset();
    fresh.setDepth(0.2f, true);
    fresh.setWetLvl(0.9f, true);
    fresh.setRate(5.0f, true);
    fresh.setFeedbackLvl(0.9f, true);
    fresh.setDutyCycle(0.7f, true);
    fresh.setModShape(0, true);
    for (int block = 0; block < 300; ++block) {
        fill(block);
        used.process(in.data(), a.data());
        fresh.process(in.data(), b.data());
        ASSERT_EQ(a, b) << block;
    }

    PhaserP90 p90(64, kRate);
    p90.setRate(3.0f, false);
    p90.reset();
    EXPECT_EQ(p90.getRateSmoother().getCurrent(), 3.0f);

    // A P90 swept for a while, its rate then moved without the flag and reset, plays bit for bit as
    // a fresh one whose rate was set at once: the core's sweep, stages and fed-back sample start
    // again and the rate stands at its target.
    PhaserP90 usedP90(64, kRate), freshP90(64, kRate);
    usedP90.setRate(3.0f, true);
    for (int block = 0; block < 300; ++block) {
        fill(block);
        usedP90.process(in.data(), a.data());
    }
    usedP90.setRate(7.0f, false);
    usedP90.reset();
    freshP90.setRate(7.0f, true);
    for (int block = 0; block < 300; ++block) {
        fill(block);
        usedP90.process(in.data(), a.data());
        freshP90.process(in.data(), b.data());
        ASSERT_EQ(a, b) << block;
    }
}

} // namespace

// The Velmar phaser's flagged knobs, each moved after a warm-up on a tone: with the flag the new
// value is heard in the next block, without it the knob is still on its way, and the glide arrives
// (the rate's leaves the sweep's phase behind).
TEST(PhaserVelmar, ItsKnobsJumpWithTheFlagAndGlideWithout) {
    static constexpr int kChunk = 64;
    const auto make = [] {
        auto phaser = std::make_unique<PhaserVelmar>(kChunk, 44100.0f);
        phaser->setRate(1.0f, true);
        phaser->setDepth(0.3f, true);
        phaser->setFeedbackLvl(0.3f, true);
        phaser->setDutyCycle(0.5f, true);
        phaser->setModShape(0, true);
        phaser->setWetLvl(0.5f, true);
        return phaser;
    };
    const auto run = [](PhaserVelmar& phaser, int b) {
        std::vector<float> in(kChunk), out(kChunk);
        for (int i = 0; i < kChunk; ++i) {
            in[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.05f * static_cast<float>(b * kChunk + i));
        }
        phaser.process(in.data(), out.data());
        return out;
    };
    struct Row {
        const char* name;
        void (*set)(PhaserVelmar&, bool);
        double arrived;
    };
    // The shape's glide lands on the jumped twin's bits. The others' twins stay apart by the rounding
    // their glides left in the stages' states and the smoothers' last ulps (4.6e-7 at most seen, and
    // no nearer 4000 blocks on).
    static constexpr Row rows[] = {
        {"rate", [](PhaserVelmar& p, bool immediate) { p.setRate(4.0f, immediate); }, -1.0},
        {"depth", [](PhaserVelmar& p, bool immediate) { p.setDepth(0.9f, immediate); }, 2e-6},
        {"feedback", [](PhaserVelmar& p, bool immediate) { p.setFeedbackLvl(0.9f, immediate); }, 2e-6},
        {"duty cycle", [](PhaserVelmar& p, bool immediate) { p.setDutyCycle(0.8f, immediate); }, 2e-6},
        {"shape", [](PhaserVelmar& p, bool immediate) { p.setModShape(1, immediate); }, 0.0},
        {"wet level", [](PhaserVelmar& p, bool immediate) { p.setWetLvl(1.0f, immediate); }, 2e-6}};
    for (const Row& row : rows) {
        initflag::expectJumpsAndGlideArrives(row.name, make, row.set, run, 20, 400, row.arrived);
    }
}
