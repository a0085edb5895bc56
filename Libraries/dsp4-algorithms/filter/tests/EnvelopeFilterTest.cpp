#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "InitFlagChecks.h"

#include "dsp4-math/BqPeak.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dynamicRange/CompressorSoftKnee/CompressorSoftKnee.h"
#include "filter/EcFilter/EcFilter.h"
#include "filter/KorgA2AutoWah/KorgA2AutoWah.h"
#include "filter/KorgA2AutoWah/KorgA2Compressor.h"
#include "filter/MicroTronIV/MicroTronIV.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "tables/EnvelopeFilterTables.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr float kPi = 3.14159265f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The setters' call forms: the knobs that glide take (value, immediate); the peak, the auto-wah's
// knobs and the switches take the value alone, and the units' handlers pass it alone.
static_assert(std::is_same_v<decltype(&MicroTronIV::setGain), void (MicroTronIV::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&MicroTronIV::setLevel), void (MicroTronIV::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&MicroTronIV::setPeak), void (MicroTronIV::*)(float)>,
              "MicroTronIV::setPeak takes the knob alone");
static_assert(std::is_same_v<decltype(&MicroTronIV::setLpHpBp), void (MicroTronIV::*)(int)>);
static_assert(std::is_same_v<decltype(&MicroTronIV::setLoHi), void (MicroTronIV::*)(bool)>);
static_assert(std::is_same_v<decltype(&MicroTronIV::setUpDown), void (MicroTronIV::*)(bool)>);
static_assert(std::is_same_v<decltype(&KorgA2AutoWah::setSensitivity), void (KorgA2AutoWah::*)(float)>);
static_assert(std::is_same_v<decltype(&KorgA2AutoWah::setFc), void (KorgA2AutoWah::*)(float)>);
static_assert(std::is_same_v<decltype(&KorgA2AutoWah::setResonance), void (KorgA2AutoWah::*)(float)>);
static_assert(std::is_same_v<decltype(&KorgA2AutoWah::setAttack), void (KorgA2AutoWah::*)(float)>);
static_assert(std::is_same_v<decltype(&KorgA2AutoWah::setRelease), void (KorgA2AutoWah::*)(float)>);
static_assert(std::is_same_v<decltype(&EcFilter::setMode), void (EcFilter::*)(int)>);
static_assert(std::is_same_v<decltype(&EcFilter::setType), void (EcFilter::*)(int)>);
static_assert(std::is_same_v<decltype(&EcFilter::setThreshold), void (EcFilter::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&EcFilter::setDampingCoef), void (EcFilter::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&EcFilter::setLevel), void (EcFilter::*)(float, bool)>);

// The sections' setters, in the forms their owners call them with.
static_assert(std::is_same_v<decltype(&KorgA2Compressor::setAttack), void (KorgA2Compressor::*)(float)>);
static_assert(std::is_same_v<decltype(&KorgA2Compressor::setKnee), void (KorgA2Compressor::*)(float)>);
static_assert(std::is_same_v<decltype(&KorgA2Compressor::setRatio), void (KorgA2Compressor::*)(float)>);
static_assert(std::is_same_v<decltype(&KorgA2Compressor::setRelease), void (KorgA2Compressor::*)(float)>);
static_assert(std::is_same_v<decltype(&KorgA2Compressor::setThreshold), void (KorgA2Compressor::*)(float)>);

// The unit's defaults, then the direction, range and mode under test.
MicroTronIV makeEnvelopeFilter(bool down, bool high, int mode = 0) {
    MicroTronIV filter(kBlock, kRate);
    filter.setPeak(0.5f);
    filter.setGain(0.5f, true);
    filter.setLevel(1.0f, true);
    filter.setLpHpBp(mode);
    filter.setLoHi(high);
    filter.setUpDown(down);
    return filter;
}

// Runs a constant input for the given time and returns the cutoff of the last sample.
float settledCutoff(MicroTronIV& filter, float input, float seconds) {
    const int samples = static_cast<int>(seconds * kRate);
    for (int i = 0; i < samples; ++i) {
        (void)filter.process(input);
    }
    return filter.getCutoffHz();
}

// The two sweep curves through their stated points, each to half a hertz: up from 192 Hz to 3300 Hz,
// down from 3300 Hz to 780 Hz.
TEST(MicroTronIV, SweepCurvesPassThroughTheirPoints) {
    const PiecewiseCubic up(tables::kMicroTronIVUpRows, tables::kMicroTronIVUpBreakpoints, 1.0f, 0.0f, 3.0f);
    const PiecewiseCubic down(tables::kMicroTronIVDownRows, tables::kMicroTronIVDownBreakpoints, 1.0f, 0.0f, 3.0f);
    struct Case {
        const PiecewiseCubic* curve;
        const char* name;
        float x;
        float hz;
    };
    const Case cases[] = {
        {&up, "up", 0.2f, 192.0f},     {&up, "up", 0.3f, 300.0f},     {&up, "up", 0.38f, 1100.0f},
        {&up, "up", 0.5f, 1700.0f},    {&up, "up", 0.8f, 2700.0f},    {&up, "up", 1.4f, 3140.0f},
        {&up, "up", 2.0f, 3300.0f},    {&up, "up", 0.0f, 192.0f},     {&up, "up", 3.0f, 3300.0f},
        {&down, "down", 0.0f, 3300.0f}, {&down, "down", 0.3f, 2500.0f}, {&down, "down", 0.5f, 1500.0f},
        {&down, "down", 0.8f, 900.0f},  {&down, "down", 3.0f, 780.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.curve->calc(c.x), c.hz, 0.5f) << c.name << " at " << c.x;
    }
}

TEST(MicroTronIV, TheCutoffSweepsBetweenItsCurvesEndsByTheEnvelope) {
    struct Case {
        const char* name;
        bool down;
        bool high;
        float input;
        float expectedHz;
    };
    const Case cases[] = {
        {"up, silence", false, false, 0.0f, 192.0f},
        {"up, silence, high range", false, true, 0.0f, 422.4f},
        {"up, loud", false, false, 1.0f, 3300.0f},
        {"up, loud, high range", false, true, 1.0f, 7260.0f},
        {"down, silence", true, false, 0.0f, 3300.0f},
        {"down, silence, high range", true, true, 0.0f, (7260.0f - 780.0f) * 2900.0f / 2520.0f + 400.0f},
    };
    for (const Case& c : cases) {
        MicroTronIV filter = makeEnvelopeFilter(c.down, c.high);
        // To half a unit of 422.4's last place: each end is a curve's flat end row (times 2.2 in the
        // high range).
        EXPECT_NEAR(settledCutoff(filter, c.input, 4.0f), c.expectedHz, 0.05f) << c.name;
    }
}

// A gain knob past its travel is held to 0..1 before the "t30" taper, which would take it on
// unchanged (an envelope gain of about 3700 at knob 3, -12.6 at knob -1, infinite once the
// exponential overflows): it plays as the nearer end, up and down, bit for bit.
TEST(MicroTronIV, AGainKnobPastItsTravelPlaysAsItsNearerEnd) {
    const struct {
        float knob;
        float end;
    } cases[] = {{3.0f, 1.0f}, {1e30f, 1.0f}, {1.0001f, 1.0f}, {-1.0f, 0.0f}, {-1e30f, 0.0f}, {-0.0001f, 0.0f}};
    const auto play = [](float knob, bool down) {
        MicroTronIV filter = makeEnvelopeFilter(down, false);
        filter.setGain(knob, true);
        std::vector<float> out;
        unsigned seed = 5u;
        for (int i = 0; i < 4000; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const float x = (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f) * (i < 2000 ? 0.01f : 1.0f);
            out.push_back(filter.process(x));
            out.push_back(filter.getCurrentGain());
        }
        return out;
    };
    for (const auto& c : cases) {
        for (const bool down : {false, true}) {
            EXPECT_EQ(play(c.knob, down), play(c.end, down)) << c.knob << (down ? " down" : " up");
        }
    }
}

// Down, the envelope (attack 0.852 s, release 0.13 s, from 0.5) is multiplied by the envelope
// compressor's gain on the envelope gain: a soft-knee compressor at threshold -44 dB, ratio -4,
// knee 0, attack 0.0001 s, release 0.25 s, dry/wet 1 and make-up 0 dB; the down curve of that,
// mapped to 400..3300 Hz. A rising and a falling level run sample for sample as that chain gives.
TEST(MicroTronIV, DownTheEnvelopeCompressorRunsWithItsSettings) {
    for (bool high : {false, true}) {
        MicroTronIV filter = makeEnvelopeFilter(true, high);
        filter.setGain(1.0f, true);
        CompressorSoftKnee compressor(kBlock, kRate, 0.001f, 0.001f, -40.0f, -4.0f, 0.0f);
        compressor.setAttackTime(0.0001f);
        compressor.setReleaseTime(0.25f);
        compressor.setRatioDB(-4.0f);
        compressor.setThreshDB(-44.0f);
        compressor.setKneeWidthDB(0.0f);
        compressor.setDryWet(1.0f, true);
        compressor.setMakeupGainDB(0.0f, true);
        const PiecewiseCubic down(tables::kMicroTronIVDownRows, tables::kMicroTronIVDownBreakpoints, 1.0f, 0.0f, 3.0f);
        const auto share = [](double seconds) {
            return static_cast<float>(-std::expm1(-1.0 / (seconds / 2.2 * static_cast<double>(kRate))));
        };
        const float attack = share(0.852), release = share(0.13);
        float envelope = 0.5f;
        for (int i = 0; i < 4 * static_cast<int>(kRate); ++i) {
            const float amplitude = i < static_cast<int>(kRate) ? 0.004f : (i < 3 * static_cast<int>(kRate) ? 0.5f : 0.0f);
            const float x = amplitude * std::sin(2.0f * kPi * 330.0f * static_cast<float>(i) / kRate);
            (void)filter.process(x);
            const float magnitude = std::fabs(x);
            envelope += (magnitude - envelope) * (magnitude > envelope ? attack : release);
            const float compressed = envelope * compressor.process(envelope, filter.getCurrentGain());
            const float curve = down.calc(compressed) * (high ? 2.2f : 1.0f);
            ASSERT_EQ(filter.getCutoffHz(), (curve - 780.0f) * 2900.0f / 2520.0f + 400.0f) << high << " " << i;
        }
    }
}

// Up, sample for sample: the envelope (0.05 s and 0.5 s over 2.2, from 0.5) times the envelope gain
// reads the up curve (times 2.2 in the high range), tuning the selected state-variable filter (Q
// 7.821 at peak 0.5), whose output is scaled by the peak make-up 1.17 and the level, bit for bit
// while the level glides (3.2 ms, a step a sample) from 0 dB to -15 dB and the gain to a new knob.
TEST(MicroTronIV, UpTheCurveTunesTheSelectedFilterAndTheOutputTakesMakeUpAndLevel) {
    const PiecewiseCubic up(tables::kMicroTronIVUpRows, tables::kMicroTronIVUpBreakpoints, 1.0f, 0.0f, 3.0f);
    const auto share = [](double seconds) {
        return static_cast<float>(-std::expm1(-1.0 / (seconds / 2.2 * static_cast<double>(kRate))));
    };
    const float attack = share(0.05), release = share(0.5);
    for (int mode : {0, 1, 2}) {
        for (bool high : {false, true}) {
            MicroTronIV filter = makeEnvelopeFilter(false, high, mode);
            filter.setLevel(0.75f, false);
            filter.setGain(0.8f, false);
            SmoothedValue level(1.0f, SmoothedValue::kDefaultCutoffHz, kRate);
            level.setTarget(std::pow(10.0f, (60.0f * 0.75f - 60.0f) / 20.0f));
            SVLpf lowPass(0.0f, 15000.0f, 0.707f, kRate);
            SVHpf highPass(0.0f, 15000.0f, 0.707f, kRate);
            SVBandPass bandPass(0.0f, 15000.0f, 0.707f, kRate);
            lowPass.setQ(7.821f);
            highPass.setQ(7.821f);
            bandPass.setQ(7.821f);
            float envelope = 0.5f;
            for (int i = 0; i < static_cast<int>(kRate); ++i) {
                const float amplitude = i < 11025 ? 0.0f : (i < 33075 ? 0.02f : 0.002f);
                const float x = amplitude * std::sin(2.0f * kPi * 330.0f * static_cast<float>(i) / kRate);
                const float y = filter.process(x);
                const float magnitude = std::fabs(x);
                envelope += (magnitude - envelope) * (magnitude > envelope ? attack : release);
                const float hz = up.calc(filter.getCurrentGain() * envelope) * (high ? 2.2f : 1.0f);
                ASSERT_EQ(filter.getCutoffHz(), hz) << mode << " " << high << " " << i;
                float expected = 0.0f;
                if (mode == 1) {
                    highPass.setFreq(hz);
                    expected = highPass.processSample(x);
                } else if (mode == 2) {
                    bandPass.setFreq(hz);
                    expected = bandPass.processSample(x);
                } else {
                    lowPass.setFreq(hz);
                    expected = lowPass.processSample(x);
                }
                ASSERT_EQ(y, expected * 1.17f * level.process()) << mode << " " << high << " " << i;
            }
        }
    }
}

// Down, the compressed envelope first lowers the cutoff, then loud playing lifts it back.
TEST(MicroTronIV, DownTheCutoffFallsWithALevelNearTheThresholdAndClimbsBackWhenLoud) {
    const auto cutoffAt = [](float level) {
        MicroTronIV filter = makeEnvelopeFilter(true, false);
        filter.setGain(1.0f, true);
        return settledCutoff(filter, level, 6.0f);
    };
    const float nearThreshold = cutoffAt(0.006f);
    const float loud = cutoffAt(1.0f);
    EXPECT_LT(nearThreshold, 1200.0f);
    EXPECT_GT(nearThreshold, 400.0f);
    EXPECT_GT(loud, 2800.0f);
    EXPECT_LE(loud, 3300.0f);
}

// The gain knob's envelope gain, ("t30" of x times 122.5 + 7.5) times 0.84, at its ends and as
// built, and the level's 10^((60 x - 60) / 20), each taken at once.
TEST(MicroTronIV, GainAndLevelKnobsGiveTheirLaws) {
    MicroTronIV built(kBlock, kRate);
    // Before the first sample: gain and level read 1 and 1, the envelope 0.5, and the filters stand
    // at their built 15000 Hz (their Q is already the peak's 7.821).
    EXPECT_EQ(built.getCurrentGain(), 1.0f);
    EXPECT_EQ(built.getCurrentLevel(), 1.0f);
    EXPECT_EQ(built.getEnvelope(), 0.5f);
    EXPECT_EQ(built.getCutoffHz(), 15000.0f);
    (void)built.process(0.0f);
    EXPECT_NEAR(built.getCurrentGain(), 37.17f, 0.005f); // "t30" gives 0.3 at half travel
    const struct {
        float knob;
        float gain;
        float level;
    } cases[] = {{0.0f, 6.3f, 0.001f},
                 {1.0f, 109.2f, 1.0f},
                 {0.5f, 37.17f, 0.031622777f},
                 // Either side of the "t30" knee at half travel, and -45 and -15 dB of level.
                 {0.25f, (StandardTaper("t30").calc(0.25f) * 122.5f + 7.5f) * 0.84f, 0.0056234133f},
                 {0.75f, (StandardTaper("t30").calc(0.75f) * 122.5f + 7.5f) * 0.84f, 0.17782794f}};
    for (const auto& c : cases) {
        MicroTronIV filter(kBlock, kRate);
        filter.setGain(c.knob, true);
        filter.setLevel(c.knob, true);
        (void)filter.process(0.0f);
        EXPECT_NEAR(filter.getCurrentGain(), c.gain, 0.05f) << c.knob;
        EXPECT_NEAR(filter.getCurrentLevel(), c.level, 1e-6f * c.level) << c.knob;
    }
    // The level starts at 0 until it is set; gain and level glide with 49.73592 Hz smoothers at the
    // sample rate, one step a sample.
    EXPECT_EQ(built.getCurrentLevel(), 0.0f);
    MicroTronIV gliding(kBlock, kRate);
    (void)gliding.process(0.0f);
    SmoothedValue gain(gliding.getCurrentGain(), 49.73592f, kRate), level(0.0f, 49.73592f, kRate);
    gliding.setGain(1.0f, false);
    gliding.setLevel(1.0f, false);
    gain.setTarget(109.2f, false);
    level.setTarget(1.0f, false);
    for (int i = 0; i < 200; ++i) {
        (void)gliding.process(0.0f);
        ASSERT_EQ(gliding.getCurrentGain(), gain.process()) << i;
        ASSERT_EQ(gliding.getCurrentLevel(), level.process()) << i;
    }
}

TEST(MicroTronIV, PeakSetsQAndMakeUpAndUpDownSetsTheFollowerTimesAtOnce) {
    MicroTronIV filter(kBlock, kRate);
    EXPECT_NEAR(filter.getQ(), 7.821f, 5e-4f); // built at peak 0.5
    EXPECT_FLOAT_EQ(filter.getPeakMakeup(), 1.17f);
    filter.setPeak(1.0f);
    EXPECT_FLOAT_EQ(filter.getQ(), 21.0f);
    EXPECT_FLOAT_EQ(filter.getPeakMakeup(), 1.34f);
    filter.setPeak(0.0f);
    EXPECT_FLOAT_EQ(filter.getQ(), 1.9f);
    // Between the taper's points (0, 0.31 at half travel, 1) the Q runs straight on each side of
    // the knee: 0.155 and 0.655 of the way from 1.9 to 21 at a quarter and three quarters.
    filter.setPeak(0.25f);
    EXPECT_NEAR(filter.getQ(), 4.8605f, 5e-5f);
    EXPECT_FLOAT_EQ(filter.getPeakMakeup(), 1.085f);
    filter.setPeak(0.75f);
    EXPECT_NEAR(filter.getQ(), 14.4105f, 5e-5f);
    EXPECT_FLOAT_EQ(filter.getPeakMakeup(), 1.255f);
    // Past the knob's travel the make-up follows 1 + 0.34 x; the Q's taper holds its ends.
    filter.setPeak(2.0f);
    EXPECT_FLOAT_EQ(filter.getQ(), 21.0f);
    EXPECT_FLOAT_EQ(filter.getPeakMakeup(), 1.68f);
    filter.setPeak(-1.0f);
    EXPECT_FLOAT_EQ(filter.getQ(), 1.9f);
    EXPECT_FLOAT_EQ(filter.getPeakMakeup(), 0.66f);
    // And on, with no limit, as long as the law gives a number; an infinite peak (a make-up that is
    // no number) keeps the last make-up, while the Q's taper still reads its end.
    struct PeakRow {
        float peak, makeup;
    };
    for (const PeakRow& row : {PeakRow{1000.0f, 341.0f}, PeakRow{1e4f, 3401.0f}, PeakRow{-1e4f, -3399.0f},
                               PeakRow{1e30f, 3.4e29f}, PeakRow{-1e30f, -3.4e29f},
                               PeakRow{std::numeric_limits<float>::infinity(), -3.4e29f}, PeakRow{2.0f, 1.68f},
                               PeakRow{-std::numeric_limits<float>::infinity(), 1.68f}}) {
        filter.setPeak(row.peak);
        EXPECT_FLOAT_EQ(filter.getPeakMakeup(), row.makeup) << row.peak;
    }
    EXPECT_FLOAT_EQ(filter.getQ(), 1.9f);
    // 1 - exp(-1 / ((t / 2.2) fs)), rounded once: formed in float it stood up to thousands of float
    // steps off.
    for (const float rate : {44100.0f, 48000.0f, 96000.0f}) {
        SCOPED_TRACE(rate);
        const auto coefficient = [rate](double seconds) {
            return static_cast<float>(-std::expm1(-1.0 / (seconds / 2.2 * static_cast<double>(rate))));
        };
        MicroTronIV atRate(64, rate);
        EXPECT_EQ(atRate.getAttackCoefficient(), coefficient(0.05));
        EXPECT_EQ(atRate.getReleaseCoefficient(), coefficient(0.5));
        atRate.setUpDown(true);
        EXPECT_EQ(atRate.getAttackCoefficient(), coefficient(0.852));
        EXPECT_EQ(atRate.getReleaseCoefficient(), coefficient(0.13));
        atRate.setUpDown(false); // and back up
        EXPECT_EQ(atRate.getAttackCoefficient(), coefficient(0.05));
        EXPECT_EQ(atRate.getReleaseCoefficient(), coefficient(0.5));
    }
}

// The make-up scales the output as its law gives it far past the knob's travel: at peak 1e4 (Q 21 as
// at peak 1) the output is 3401 / 1.34 times the one at peak 1, sample for sample. An infinite peak
// keeps the make-up before it, so silence stays silent rather than infinity times 0.
TEST(MicroTronIV, APeakFarPastItsTravelScalesTheOutputByItsMakeUp) {
    MicroTronIV atOne(kBlock, kRate), farPast(kBlock, kRate), infinite(kBlock, kRate);
    atOne.setPeak(1.0f);
    farPast.setPeak(1e4f);
    infinite.setPeak(1.0f);
    infinite.setPeak(std::numeric_limits<float>::infinity());
    for (MicroTronIV* f : {&atOne, &farPast, &infinite}) {
        f->setLevel(1.0f, true);
    }
    for (int i = 0; i < 4000; ++i) {
        const float x = i < 2000 ? 0.3f * std::sin(2.0f * kPi * 440.0f * static_cast<float>(i) / kRate) : 0.0f;
        const float one = atOne.process(x);
        const float far = farPast.process(x);
        ASSERT_NEAR(far, one * (3401.0f / 1.34f), 1e-5f * std::fabs(far) + 1e-30f) << i;
        ASSERT_EQ(infinite.process(x), one) << i;
    }
}

// The cutoff is taken as it comes below half the rate and held at the float just under it: at 8 kHz
// the high range's loud 7260 Hz would pass half the rate, where the state-variable step blows up; it
// stands just under 4000 Hz and the output stays finite and bounded. At 14.6 kHz the same 7260 Hz lies
// just under half the rate and is run as it is. Below the hold (the low range's 3300 Hz) the curve is
// untouched.
TEST(MicroTronIV, AtALowRateTheCutoffIsHeldBelowHalfTheRate) {
    struct Case {
        float rate;
        bool high;
        float cutoffHz;
    };
    for (const Case c : {Case{8000.0f, true, std::nextafter(4000.0f, 0.0f)}, Case{8000.0f, false, 3300.0f},
                         Case{14600.0f, true, 7260.0f}}) {
        MicroTronIV filter(kBlock, c.rate);
        filter.setLevel(1.0f, true);
        filter.setLoHi(c.high);
        float peak = 0.0f;
        for (int i = 0; i < 4 * static_cast<int>(c.rate); ++i) {
            const float y = filter.process(i % 8 < 4 ? 0.9f : -0.9f);
            peak = std::isfinite(y) ? std::fmax(peak, std::fabs(y)) : std::numeric_limits<float>::infinity();
        }
        EXPECT_EQ(filter.getCutoffHz(), c.cutoffHz) << c.rate << " " << c.high;
        EXPECT_LT(peak, 100.0f) << c.rate << " " << c.high;
    }
}

// A quiet tone leaves the up sweep at 192 Hz: the low-pass peaks there by its Q (peak 0: 1.9) and
// the high-pass cuts well below it; level 0 takes 60 dB off.
TEST(MicroTronIV, AQuietToneMeetsTheFilterAtRestAndTheLevel) {
    struct Case {
        const char* name;
        int mode;
        float level;
        float probeHz;
        float expectedDb;
        float toleranceDb;
    };
    const Case cases[] = {
        {"low-pass peak at rest", 0, 1.0f, 192.0f, 20.0f * std::log10(1.9f), 0.2f},
        {"low-pass two decades above", 0, 1.0f, 1920.0f, -40.0f, 1.5f},
        {"high-pass a decade below", 1, 1.0f, 19.2f, -40.0f, 1.5f},
        {"band-pass peak at rest", 2, 1.0f, 192.0f, 20.0f * std::log10(1.9f), 0.2f},
        {"level 0", 0, 0.0f, 192.0f, 20.0f * std::log10(1.9f) - 60.0f, 0.2f},
    };
    for (const Case& c : cases) {
        MicroTronIV filter = makeEnvelopeFilter(false, false, c.mode);
        filter.setPeak(0.0f);
        filter.setLevel(c.level, true);
        (void)settledCutoff(filter, 0.0f, 2.0f);
        constexpr float kAmplitude = 1e-4f;
        double inPower = 0.0;
        double outPower = 0.0;
        const int samples = static_cast<int>(kRate);
        for (int i = 0; i < 2 * samples; ++i) {
            const float x = kAmplitude * std::sin(2.0f * kPi * c.probeHz * static_cast<float>(i) / kRate);
            const float y = filter.process(x);
            if (i >= samples) {
                inPower += static_cast<double>(x) * x;
                outPower += static_cast<double>(y) * y;
            }
        }
        EXPECT_NEAR(10.0 * std::log10(outPower / inPower), c.expectedDb, c.toleranceDb) << c.name;
        EXPECT_NEAR(filter.getCutoffHz(), 192.0f, 0.5f) << c.name;
    }
}

// An output selection outside 0..2 is ignored: the filter keeps the one it had (here the
// high-pass of 1, and the band-pass of 2), sample for sample.
TEST(MicroTronIV, AnOutputSelectionOutsideItsRangeKeepsThePreviousOne) {
    for (const int kept : {1, 2}) {
        for (const int ignored : {3, -1, 7}) {
            MicroTronIV filter = makeEnvelopeFilter(false, true, kept);
            MicroTronIV reference = makeEnvelopeFilter(false, true, kept);
            filter.setLpHpBp(ignored);
            unsigned seed = 5u;
            for (int i = 0; i < 4000; ++i) {
                seed = seed * 1664525u + 1013904223u;
                const float x = 0.4f * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
                ASSERT_EQ(filter.process(x), reference.process(x)) << kept << " then " << ignored << " at " << i;
            }
        }
    }
}

// As built the filter runs the low-pass in the low range and the up direction, with peak and gain at
// half travel: given only a level it plays sample for sample as one set so.
TEST(MicroTronIV, ANewFilterRunsTheLowPassLowRangeAndUp) {
    MicroTronIV built(kBlock, kRate);
    built.setLevel(1.0f, true);
    MicroTronIV reference = makeEnvelopeFilter(false, false, 0);
    unsigned seed = 9u;
    for (int i = 0; i < 8000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const float x = 0.4f * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
        ASSERT_EQ(built.process(x), reference.process(x)) << i;
    }
    for (const int mode : {1, 2}) {
        MicroTronIV other = makeEnvelopeFilter(false, false, mode);
        MicroTronIV fresh(kBlock, kRate);
        fresh.setLevel(1.0f, true);
        float apart = 0.0f;
        for (int i = 0; i < 2000; ++i) {
            const float x = 0.3f * std::sin(0.07f * static_cast<float>(i));
            apart = std::max(apart, std::fabs(fresh.process(x) - other.process(x)));
        }
        EXPECT_GT(apart, 1e-3f) << mode;
    }
}

TEST(MicroTronIV, SetterFuzzKeepsTheOutputFiniteAndBoundedWithoutAllocating) {
    const float values[] = {kNaN, -1.0f, 0.0f, 0.5f, 1.0f, 2.0f};
    for (float v : values) {
        for (int mode : {-1, 0, 1, 2, 3}) {
            for (bool down : {false, true}) {
                MicroTronIV filter(kBlock, kRate);
                filter.setPeak(v);
                filter.setGain(v, false);
                filter.setLevel(std::isnan(v) ? v : std::fmin(v, 1.0f), true);
                filter.setLpHpBp(mode);
                filter.setLoHi(true);
                filter.setUpDown(down);
                float peak = 0.0f;
                unsigned seed = 3u;
                AllocationCounter allocations;
                for (int i = 0; i < 20000; ++i) {
                    seed = seed * 1664525u + 1013904223u;
                    const float x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
                    const float y = filter.process(x);
                    peak = std::isfinite(y) ? std::fmax(peak, std::fabs(y)) : std::numeric_limits<float>::infinity();
                }
                EXPECT_EQ(allocations.count(), 0u);
                EXPECT_LT(peak, 100.0f) << v << " mode " << mode << " down " << down;
            }
        }
    }
}

} // namespace

namespace {

float sweepCoefficient(float hz) {
    return 2.0f * std::sin(kPi * hz / kRate);
}

// Runs a sine of the given amplitude at 800 Hz (where the emphasis is at unity) for a second.
void runTone(EcFilter& filter, float amplitude, float seconds = 1.0f) {
    const int samples = static_cast<int>(seconds * kRate);
    for (int i = 0; i < samples; ++i) {
        (void)filter.processSample(amplitude * std::sin(2.0f * kPi * 800.0f * static_cast<float>(i) / kRate));
    }
}

EcFilter makeEcFilter(int mode, float thresholdKnob) {
    EcFilter filter(kBlock, kRate);
    filter.setMode(mode);
    filter.setType(0);
    filter.setThreshold(thresholdKnob, true);
    filter.setDampingCoef(0.5f, true);
    filter.setLevel(1.0f, true);
    return filter;
}

TEST(EcFilter, TheSweepRunsFromItsStartToNinetyPercentAsTheEnvelopeReachesTheThreshold) {
    struct Case {
        int mode;
        float fromHz;
        float toHz;
    };
    const Case cases[] = {{0, 40.0f, 800.0f},
                          {1, 800.0f, 40.0f},
                          {2, 200.0f, 2000.0f},
                          {3, 1500.0f, 200.0f},
                          {5, 40.0f, 800.0f},   // a mode past 3 or below 0 is reported and acts as 0
                          {-1, 40.0f, 800.0f}};
    for (const Case& c : cases) {
        const float from = sweepCoefficient(c.fromHz);
        const float span = sweepCoefficient(c.toHz) - from;
        EcFilter loud = makeEcFilter(c.mode, 0.0f); // threshold 0.08: a small envelope is enough
        runTone(loud, 0.05f);
        EXPECT_EQ(loud.getFrequencyCoefficient(), from + 0.9f * span) << c.mode;
        runTone(loud, 0.0f, 3.0f); // silence: the 5 Hz follower lets the envelope fall
        EXPECT_LT(loud.getEnvelope(), 1e-3f) << c.mode;
        EXPECT_NEAR(loud.getFrequencyCoefficient(), from, 0.02f * std::fabs(span)) << c.mode;
        // Between: a quieter tone against the highest threshold stays part way.
        EcFilter partWay = makeEcFilter(c.mode, 1.0f);
        runTone(partWay, 0.004f);
        const float reached = (partWay.getFrequencyCoefficient() - from) / span;
        EXPECT_GT(reached, 0.05f) << c.mode;
        EXPECT_LT(reached, 0.85f) << c.mode;
    }
}

// Until a mode is set the sweep runs on its built coefficients, whatever the sample rate: span
// 0.14906 and offset 0.007854 (the 40 to 800 Hz sweep as worked out at 32 kHz).
// The detector with its own figures, sample for sample: the input through a +30 dB, 800 Hz, Q 0.5
// peak (taps newest first) and back down by 10^1.5, its magnitude low-passed at 100 Hz and times
// 32, rising through a 10 Hz and falling through a 5 Hz one-pole (each handing its state to the
// other); the sweep coefficient min(0.9, min(threshold, envelope) / max(0.08, threshold)) x span +
// offset, the threshold 0.42000002 x knob + 0.08.
TEST(EcFilter, TheDetectorEmphasisesRectifiesAndFollowsAsWritten) {
    for (float knob : {0.0f, 0.6f, 1.0f}) {
        EcFilter filter = makeEcFilter(2, knob);
        BqPeak emphasis(30.0f, 800.0f, 0.5f, kRate);
        OnePoleLpf rectifier(100.0f, kRate), rise(10.0f, kRate), fall(5.0f, kRate);
        const float threshold = knob * 0.42000002f + 0.08f;
        const float offset = sweepCoefficient(200.0f);
        const float span = sweepCoefficient(2000.0f) - offset;
        float envelope = 0.0f;
        for (int i = 0; i < 3 * static_cast<int>(kRate); ++i) {
            const float amplitude = i < static_cast<int>(kRate) ? 0.02f : (i < 2 * static_cast<int>(kRate) ? 0.3f : 0.0f);
            const float x = amplitude * std::sin(2.0f * kPi * 650.0f * static_cast<float>(i) / kRate);
            const float e = emphasis.processSampleNewestFirst(x) / 31.622776f;
            const float m = 32.0f * rectifier.process(std::fabs(e));
            if (m > envelope) {
                envelope = rise.process(m);
                fall.setState(envelope);
            } else {
                envelope = fall.process(m);
                rise.setState(envelope);
            }
            (void)filter.processSample(x);
            ASSERT_EQ(filter.getEnvelope(), envelope) << knob << " " << i;
            const float t = std::min(threshold, envelope) / std::max(0.08f, threshold);
            ASSERT_EQ(filter.getFrequencyCoefficient(), std::min(0.9f, t) * span + offset) << knob << " " << i;
        }
    }
}

// The filtered path and the mix, sample for sample, with the knobs set gliding after construction:
// level, threshold and damping each from 0 through a 49.73592 Hz smoother stepped every sample; the
// two-integrator filter steps on the emphasised signal (high = e - low - damping x band, band +=
// F x high, low += F x band) and its low, band or high output is mixed with the dry input by the
// level. reset clears the filters and followers and lands the smoothers on their targets.
TEST(EcFilter, TheFilterStepsOnTheEmphasisedSignalAndTheLevelMixesItWithTheDryInput) {
    for (int type : {0, 1, 2}) {
        EcFilter filter(kBlock, kRate);
        filter.setMode(2);
        filter.setType(type);
        filter.setThreshold(0.6f, false);
        filter.setDampingCoef(0.5f, false);
        filter.setLevel(0.8f, false);
        const float thresholdTarget = 0.6f * 0.42000002f + 0.08f;
        const float dampingTarget = 0.33333334f - 0.5f * 0.28333333f;
        const float offset = sweepCoefficient(200.0f);
        const float span = sweepCoefficient(2000.0f) - offset;
        float envelope = 0.0f;
        for (const bool afterReset : {false, true}) {
            const float start = afterReset ? 1.0f : 0.0f;
            SmoothedValue level(start * 0.8f, 49.73592f, kRate), threshold(start * thresholdTarget, 49.73592f, kRate),
                damping(start * dampingTarget, 49.73592f, kRate);
            level.setTarget(0.8f, false);
            threshold.setTarget(thresholdTarget, false);
            damping.setTarget(dampingTarget, false);
            BqPeak emphasis(30.0f, 800.0f, 0.5f, kRate);
            OnePoleLpf rectifier(100.0f, kRate), rise(10.0f, kRate), fall(5.0f, kRate);
            float low = 0.0f, band = 0.0f; // the envelope itself is kept across a reset
            if (afterReset) {
                filter.reset();
            }
            for (int i = 0; i < 20000; ++i) {
                const float amplitude = i < 8000 ? 0.3f : 0.02f;
                const float x = amplitude * std::sin(2.0f * kPi * 650.0f * static_cast<float>(i) / kRate);
                const float g = level.process();
                const float thr = threshold.process();
                const float d = damping.process();
                const float e = emphasis.processSampleNewestFirst(x) / 31.622776f;
                const float m = 32.0f * rectifier.process(std::fabs(e));
                if (m > envelope) {
                    envelope = rise.process(m);
                    fall.setState(envelope);
                } else {
                    envelope = fall.process(m);
                    rise.setState(envelope);
                }
                const float f = std::min(0.9f, std::min(thr, envelope) / std::max(0.08f, thr)) * span + offset;
                const float high = e - low - d * band;
                band = f * high + band;
                low = f * band + low;
                const float picked = type == 1 ? band : (type == 2 ? high : low);
                const float expected = (1.0f - g) * x + g * picked;
                ASSERT_EQ(filter.processSample(x), expected)
                    << "type " << type << (afterReset ? ", after reset" : "") << ", sample " << i;
            }
        }
    }
}

// As built, before any sample: the filter at 40 Hz, Q 0.2, and the low-pass output chosen.
TEST(EcFilter, TheSweepStartsOnItsBuiltCoefficients) {
    for (float rate : {32000.0f, 44100.0f, 96000.0f}) {
        const EcFilter filter(kBlock, rate);
        EXPECT_EQ(filter.getSweepSpan(), 0.14906f) << rate;
        EXPECT_EQ(filter.getSweepOffset(), 0.007854f) << rate;
        // The filter itself is built at 40 Hz, Q 0.2, and keeps that until the first sample.
        EXPECT_EQ(filter.getFrequencyCoefficient(), 2.0f * std::sin(3.14159265f * 40.0f / rate)) << rate;
        EXPECT_FLOAT_EQ(filter.getDamping(), 5.0f) << rate;
        // The low-pass output until a type is set.
        EXPECT_EQ(filter.getType(), 0) << rate;
    }
}

TEST(EcFilter, KnobsMapToThresholdDampingAndLevel) {
    EcFilter filter(kBlock, kRate);
    filter.setDampingCoef(1.0f, true);
    (void)filter.processSample(0.0f);
    EXPECT_NEAR(filter.getDamping(), 0.05f, 1e-6f); // Q 20
    filter.setDampingCoef(-3.0f, true);             // clamped to 0
    (void)filter.processSample(0.0f);
    EXPECT_NEAR(filter.getDamping(), 1.0f / 3.0f, 1e-6f);
    filter.setDampingCoef(2.0f, true); // clamped to 1
    (void)filter.processSample(0.0f);
    EXPECT_NEAR(filter.getDamping(), 0.05f, 1e-6f);
    // The threshold and the level past either end act as that end: the same samples as the end.
    const auto run = [](float threshold, float level) {
        EcFilter f = makeEcFilter(0, threshold);
        f.setLevel(level, true);
        std::vector<float> out;
        for (int i = 0; i < 4000; ++i) {
            out.push_back(f.processSample(0.4f * std::sin(2.0f * kPi * 800.0f * static_cast<float>(i) / kRate)));
        }
        return out;
    };
    EXPECT_EQ(run(-1.0f, 0.7f), run(0.0f, 0.7f));
    EXPECT_EQ(run(3.0f, 0.7f), run(1.0f, 0.7f));
    EXPECT_NE(run(0.0f, 0.7f), run(1.0f, 0.7f));
    EXPECT_EQ(run(0.5f, 1.5f), run(0.5f, 1.0f));
    EXPECT_EQ(run(0.5f, -2.0f), run(0.5f, 0.0f));
    EXPECT_NE(run(0.5f, 0.0f), run(0.5f, 1.0f));
    // A type past either end is reported and taken as the low-pass, 0, from any other type (the
    // previous type does not stay).
    for (const int from : {1, 2}) {
        for (const int outside : {3, -1}) {
            filter.setType(from);
            ASSERT_EQ(filter.getType(), from);
            filter.setType(outside);
            EXPECT_EQ(filter.getType(), 0) << from << " then " << outside;
        }
    }
    // Level 0 (as built, and set) passes the input unchanged.
    for (bool set : {false, true}) {
        EcFilter dry(kBlock, kRate);
        if (set) {
            dry.setLevel(0.0f, true);
        }
        for (int i = 0; i < 1000; ++i) {
            const float x = 0.3f * std::sin(0.01f * static_cast<float>(i));
            ASSERT_EQ(dry.processSample(x), x) << i;
        }
    }
}

// Threshold, damping and level, each moved from the built filter's knobs after a warm-up on a
// sine that opens the sweep: with the flag the new value is heard at once, without it the knob is
// still on its way through its smoother, and the glide arrives.
TEST(EcFilter, ItsKnobsJumpWithTheFlagAndGlideWithout) {
    struct Row {
        const char* name;
        void (EcFilter::*set)(float, bool);
        float to;
    };
    static constexpr Row rows[] = {{"threshold", &EcFilter::setThreshold, 1.0f},
                                   {"damping", &EcFilter::setDampingCoef, 1.0f},
                                   {"level", &EcFilter::setLevel, 0.3f}};
    const auto make = [] { return std::make_unique<EcFilter>(makeEcFilter(2, 0.6f)); };
    const auto run = [](EcFilter& filter, int b) {
        std::vector<float> out(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            const float n = static_cast<float>(b * kBlock + i);
            out[static_cast<std::size_t>(i)] = filter.processSample(0.005f * std::sin(2.0f * kPi * 650.0f * n / kRate));
        }
        return out;
    };
    // The twins stay apart by the rounding the glide left in the filter's states (3.7e-8 at most seen
    // on the 0.005 tone, and no nearer 2000 blocks on).
    for (const Row& row : rows) {
        initflag::expectJumpsAndGlideArrives(
            row.name, make, [&row](EcFilter& filter, bool immediate) { (filter.*row.set)(row.to, immediate); }, run,
            40, 200, 2e-7);
    }
}

TEST(EcFilter, SetterFuzzKeepsTheOutputFiniteAndBoundedWithoutAllocating) {
    const float values[] = {kNaN, -1.0f, 0.0f, 0.5f, 1.0f, 2.0f};
    for (float v : values) {
        for (int mode : {-1, 0, 1, 2, 3, 4}) {
            EcFilter filter(kBlock, kRate);
            filter.setMode(mode);
            filter.setType(mode);
            filter.setThreshold(v, true);
            filter.setDampingCoef(v, false);
            filter.setLevel(v, false);
            std::vector<float> block(kBlock);
            unsigned seed = 1u;
            float peak = 0.0f;
            AllocationCounter allocations;
            for (int b = 0; b < 300; ++b) {
                for (float& x : block) {
                    seed = seed * 1664525u + 1013904223u;
                    x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
                }
                filter.process(block.data(), block.data() + kBlock, block.data());
                for (float y : block) {
                    peak = std::isfinite(y) ? std::fmax(peak, std::fabs(y)) : std::numeric_limits<float>::infinity();
                }
            }
            EXPECT_EQ(allocations.count(), 0u);
            EXPECT_LT(peak, 100.0f) << v << " mode " << mode;
        }
    }
}

} // namespace

namespace {

// The unit's initialisation: every knob at 0.5.
KorgA2AutoWah makeAutoWah() {
    KorgA2AutoWah wah(kBlock, kRate);
    for (auto setter : {&KorgA2AutoWah::setSensitivity, &KorgA2AutoWah::setFc, &KorgA2AutoWah::setResonance,
                        &KorgA2AutoWah::setAttack, &KorgA2AutoWah::setRelease}) {
        (wah.*setter)(0.5f);
    }
    return wah;
}

// The follower's coefficient 1 - exp(-1 / (t fs)) for a time t, as the formula gives it (in double,
// rounded once to float).
float followerCoefficient(float seconds, float rate = kRate) {
    return static_cast<float>(-std::expm1(-1.0 / (static_cast<double>(seconds) * rate)));
}

// The release time and release extension tapers at a knob position, built from their point lists.
// A last segment lands on its end point only within a float step ((0.001 - 0.01) x 1 + 0.01 rounds),
// and the coefficient, formed in double, follows that step.
float releaseTimeAt(float knob) {
    TaperPiecewiseLinear taper;
    taper.init({2.0f, 0.5f, 0.1f, 0.01f, 0.001f});
    return taper.calc(knob);
}
float releaseExtensionAt(float knob) {
    TaperPiecewiseLinear taper;
    taper.init({0.0f, 0.015f, 0.055f, 0.08f, 0.1f});
    return taper.calc(knob);
}

TEST(KorgA2AutoWah, KnobsAtHalfTravelGiveTheTaperedSettings) {
    const KorgA2AutoWah wah = makeAutoWah();
    EXPECT_FLOAT_EQ(wah.getSensitivityGain(), 3.9f);
    EXPECT_FLOAT_EQ(wah.getFcHz(), 1125.0f);
    EXPECT_FLOAT_EQ(wah.getFcGain(), 1.5f);
    EXPECT_FLOAT_EQ(wah.getOutputLevel(), 1.15f);
    EXPECT_EQ(wah.getAttackCoefficient(), followerCoefficient(0.05f));
    EXPECT_EQ(wah.getReleaseCoefficient(), followerCoefficient(0.155f));
    KorgA2AutoWah fast = makeAutoWah();
    fast.setAttack(1.0f); // 0.01 s, and 0.1 s more release
    EXPECT_EQ(fast.getAttackCoefficient(), followerCoefficient(0.01f));
    EXPECT_EQ(fast.getReleaseCoefficient(), followerCoefficient(0.2f));
    fast.setRelease(1.0f);
    EXPECT_EQ(fast.getReleaseCoefficient(), followerCoefficient(0.101f));
    // Knobs past either end are held there by the tapers.
    KorgA2AutoWah past = makeAutoWah();
    past.setSensitivity(2.0f);
    past.setFc(-1.0f);
    past.setResonance(3.0f);
    EXPECT_FLOAT_EQ(past.getSensitivityGain(), 7.3f);
    EXPECT_FLOAT_EQ(past.getFcHz(), 140.0f);
    EXPECT_FLOAT_EQ(past.getFcGain(), 3.0f);
    EXPECT_FLOAT_EQ(past.getOutputLevel(), 0.87f);
    past.setSensitivity(-1.0f);
    past.setFc(2.0f);
    past.setResonance(-3.0f);
    EXPECT_FLOAT_EQ(past.getSensitivityGain(), 0.5f);
    EXPECT_FLOAT_EQ(past.getFcHz(), 5800.0f);
    EXPECT_FLOAT_EQ(past.getFcGain(), 0.4f);
    EXPECT_FLOAT_EQ(past.getOutputLevel(), 1.7f);
    past.setAttack(2.0f); // as 1: 0.01 s, and 0.1 s more release
    past.setRelease(-1.0f); // as 0: 2 s
    EXPECT_EQ(past.getAttackCoefficient(), followerCoefficient(0.01f));
    EXPECT_EQ(past.getReleaseCoefficient(), followerCoefficient(2.1f));
    past.setAttack(-1.0f); // as 0: 0.6 s, no more release
    past.setRelease(2.0f); // as 1: 0.001 s
    EXPECT_EQ(past.getAttackCoefficient(), followerCoefficient(0.6f));
    EXPECT_EQ(past.getReleaseCoefficient(), followerCoefficient(releaseTimeAt(1.0f)));
}

// Between the ends the attack knob reaches the attack time through the shaping taper, which moves
// it only between 0.1 and 0.4 (0.2 shapes to 0.35, 0.3 to 0.38, 0.35 to 0.39; at 0, 0.5 and 1 it
// leaves the knob as it is), and the release extension and the release time follow their own lists
// part way along a segment.
TEST(KorgA2AutoWah, InteriorAttackAndReleaseKnobsFollowTheirTapers) {
    const struct {
        float attackKnob;
        float releaseKnob;
        double attackSec;
        double releaseSec; // release time plus the attack knob's extension
    } cases[] = {
        {0.2f, 0.5f, 0.111 - 0.061 * 0.4, 0.1 + 0.012},
        {0.3f, 0.25f, 0.111 - 0.061 * 0.52, 0.5 + 0.023},
        {0.35f, 0.6f, 0.111 - 0.061 * 0.56, 0.064 + 0.031},
        {0.1f, 0.9f, 0.6 - 0.489 * 0.4, 0.01 - 0.009 * 0.6 + 0.006},
    };
    // The coefficients are 1 - exp(-1 / (t fs)) in float: two steps of a float near 1 hold them.
    constexpr float kWithin = 1.2e-7f;
    for (const auto& c : cases) {
        KorgA2AutoWah wah = makeAutoWah();
        wah.setRelease(c.releaseKnob);
        wah.setAttack(c.attackKnob);
        EXPECT_NEAR(wah.getAttackCoefficient(), followerCoefficient(static_cast<float>(c.attackSec)), kWithin)
            << c.attackKnob;
        EXPECT_NEAR(wah.getReleaseCoefficient(), followerCoefficient(static_cast<float>(c.releaseSec)), kWithin)
            << c.attackKnob << " " << c.releaseKnob;
    }
    // As built the release knob stands at 1 and the extension at 0: a first attack setting gives the
    // release 0.001 s plus its extension, a first release setting its time alone.
    KorgA2AutoWah attackFirst(kBlock, kRate);
    attackFirst.setAttack(0.5f);
    EXPECT_EQ(attackFirst.getReleaseCoefficient(),
              followerCoefficient(releaseTimeAt(1.0f) + releaseExtensionAt(0.5f)));
    KorgA2AutoWah releaseFirst(kBlock, kRate);
    releaseFirst.setRelease(0.5f);
    EXPECT_EQ(releaseFirst.getReleaseCoefficient(), followerCoefficient(0.1f));
    EXPECT_EQ(releaseFirst.getAttackCoefficient(), followerCoefficient(0.1f));
}

// The detector's compressor: a steady level over its -20 dB threshold is reduced by 1 - 1/10 of
// the excess in dB; below it the level passes. The envelope settles on twice the compressed
// level: 2 x 10^(-0.9) at 0 dB in, 2 x 0.5 x 10^(-(20 log10 0.5 + 20) x 0.9 / 20) at -6 dB, and
// twice the input itself at -26 dB. The glides stop within a few thousandths of a dB of their
// ends (float steps), far inside half a dB of the threshold or half a step of the ratio.
TEST(KorgA2AutoWah, TheDetectorCompressesAboveMinus20DbAtRatio10) {
    const struct {
        float level;
        double envelope;
    } cases[] = {{1.0f, 2.0 * std::pow(10.0, -0.9)},
                 {0.5f, 2.0 * 0.5 * std::pow(10.0, -(20.0 * std::log10(0.5) + 20.0) * 0.9 / 20.0)},
                 {0.05f, 0.1}};
    for (const auto& c : cases) {
        KorgA2AutoWah wah = makeAutoWah();
        for (int i = 0; i < 2 * static_cast<int>(kRate); ++i) {
            (void)wah.process(c.level);
        }
        EXPECT_NEAR(wah.getEnvelope(), c.envelope, 2e-3 * c.envelope) << c.level;
    }
}

// The bell rests at the Fc knob's frequency and sweeps down to 140 Hz as the envelope grows.
TEST(KorgA2AutoWah, TheBellRestsAtFcAndALoudInputSweepsItTo140Hz) {
    struct Case {
        const char* name;
        float sensitivity;
        float fc;
        float amplitude;
        float expectedHz;
        float toleranceHz;
    };
    const Case cases[] = {
        {"silence, Fc 0.5", 0.5f, 0.5f, 0.0f, 1125.0f, 0.5f},
        {"silence, Fc 1", 0.5f, 1.0f, 0.0f, 5800.0f, 1.0f},
        {"silence, Fc 0", 0.5f, 0.0f, 0.0f, 140.0f, 0.1f},
        {"loud, sensitivity 1, Fc 0", 1.0f, 0.0f, 0.9f, 140.0f, 0.1f},
        {"loud, Fc 1", 1.0f, 1.0f, 0.9f, 140.0f, 1.0f},
    };
    for (const Case& c : cases) {
        KorgA2AutoWah wah = makeAutoWah();
        wah.setSensitivity(c.sensitivity);
        wah.setFc(c.fc);
        for (int i = 0; i < static_cast<int>(kRate); ++i) {
            (void)wah.process(c.amplitude * std::sin(2.0f * kPi * 220.0f * static_cast<float>(i) / kRate));
        }
        EXPECT_NEAR(wah.getCentreHz(), c.expectedHz, c.toleranceHz) << c.name;
    }
    // In between, the centre falls steadily with the input level.
    float previous = 1126.0f;
    for (float amplitude : {0.001f, 0.003f, 0.01f, 0.03f}) {
        KorgA2AutoWah wah = makeAutoWah();
        for (int i = 0; i < static_cast<int>(kRate); ++i) {
            (void)wah.process(amplitude * std::sin(2.0f * kPi * 220.0f * static_cast<float>(i) / kRate));
        }
        EXPECT_LT(wah.getCentreHz(), previous) << amplitude;
        previous = wah.getCentreHz();
    }
}

// The chain with its own figures, sample for sample: the detector's hard-knee compressor (-20 dB,
// ratio 10, its target smoothed at 10 Hz, 1 ms attack and release), a 20 Hz smoother of the
// compressed magnitude times 2, the follower, the sweep curve over [0, 0.55] placing the bell between
// 140 Hz and Fc, the main bell on the input, the fixed 13 dB 17800 Hz Q 0.707 bell and the 23 Hz
// high-pass times the level; every knob at 0.5. The sweep curve reads about 2050 Hz at 0.05,
// 1450 Hz at 0.2, 450 Hz at 0.45 and 260 Hz at 0.5 (each to the hertz).
// As built, before any knob, the chain runs on its construction values: Fc 2250 Hz, both envelope
// gains and the level 1, the follower at 0.1 s both ways, the main bell at 20 dB and Q 1.5 and the
// high bell at 13 dB. The resonance knob at either end (and past it) sets the level, the high bell's
// gain and the main bell's gain and Q to the ends of their lists: 0.87, 23 dB, 33.2 dB and Q 4 at
// 1; 1.7, -10 dB, 0 dB and Q 0.5 at 0.
TEST(KorgA2AutoWah, TheChainRunsItsDetectorSweepAndBellsAsWritten) {
    struct Resonance {
        const char* name;
        float knob;
        float level, highBellDb, mainBellDb, mainBellQ;
    };
    const Resonance resonances[] = {{"resonance 1", 1.0f, 0.87f, 23.0f, 33.2f, 4.0f},
                                    {"resonance past 0", -0.5f, 1.7f, -10.0f, 0.0f, 0.5f}};
    for (int run = 0; run < 5; ++run) {
    // The last run is as built at 36 kHz, where the 17.8 kHz bell lies just under half the rate and is
    // tuned there as it comes.
    const bool asBuilt = run == 1 || run == 4;
    const float rate = run == 4 ? 36000.0f : kRate;
    const Resonance* resonance = run == 2 || run == 3 ? &resonances[run - 2] : nullptr;
    KorgA2AutoWah wah = asBuilt ? KorgA2AutoWah(kBlock, rate) : makeAutoWah();
    if (resonance != nullptr) {
        wah.setResonance(resonance->knob);
    }
    const float fcHz = asBuilt ? 2250.0f : 1125.0f;
    const float envelopeGain = asBuilt ? 1.0f : 1.5f * 3.9f;
    const float level = asBuilt ? 1.0f : resonance != nullptr ? resonance->level : 1.15f;
    if (asBuilt) {
        EXPECT_EQ(wah.getFcHz(), 2250.0f);
        EXPECT_EQ(wah.getSensitivityGain(), 1.0f);
        EXPECT_EQ(wah.getFcGain(), 1.0f);
        EXPECT_EQ(wah.getOutputLevel(), 1.0f);
        EXPECT_EQ(wah.getAttackCoefficient(), followerCoefficient(0.1f, rate));
        EXPECT_EQ(wah.getReleaseCoefficient(), followerCoefficient(0.1f, rate));
    }
    OnePoleLpfWithZero reductionSmoother(10.0f, rate, kBlock), detector(20.0f, rate, kBlock);
    const float follow = std::exp(-1.0f / (0.001f * rate));
    const PiecewiseCubic sweep(tables::kKorgA2SweepRows, tables::kKorgA2SweepBreakpoints, 1.0f, 0.0f, 0.55f);
    for (const auto& [x, hz] : {std::pair{0.05f, 2050.0f}, {0.2f, 1450.0f}, {0.45f, 450.0f}, {0.5f, 260.0f}}) {
        EXPECT_NEAR(sweep.calc(x), hz, 0.5f) << x;
    }
    SVBell mainBell(0.0f, 2250.0f, 0.707f, rate), highBell(13.0f, 17800.0f, 0.707f, rate);
    mainBell.setAllParameters(20.0f, 2250.0f, 1.5f);
    if (!asBuilt) {
        mainBell.setGainDB(resonance != nullptr ? resonance->mainBellDb : 9.0f);
        mainBell.setQ(resonance != nullptr ? resonance->mainBellQ : 0.95f);
        highBell.setGainDB(resonance != nullptr ? resonance->highBellDb : 6.5f);
    }
    OnePoleHpf highPass(23.0f, rate, kBlock);
    const float attack = wah.getAttackCoefficient(), release = wah.getReleaseCoefficient();
    float reduction = 0.0f, envelope = 0.0f;
    for (int i = 0; i < static_cast<int>(rate); ++i) {
        const float amplitude = i < 22050 ? 0.5f : 0.01f;
        const float x = amplitude * std::sin(2.0f * kPi * 330.0f * static_cast<float>(i) / rate);
        const float over = 20.0f * std::log10(std::fabs(x)) + 20.0f;
        const float target = reductionSmoother.process((over > 0.0f ? over : 0.0f) * (1.0f - 1.0f / 10.0f));
        reduction = (1.0f - follow) * target + follow * reduction; // attack and release alike, 1 ms
        const float compressed = x * std::pow(10.0f, -reduction / 20.0f);
        const float detected = 2.0f * detector.process(std::fabs(compressed));
        const float candidate = envelope + (detected - envelope) * attack;
        envelope = detected > candidate ? candidate : envelope + (detected - envelope) * release;
        const float d = sweep.calc(envelopeGain * envelope);
        mainBell.setFreq(140.0f + (fcHz - 140.0f) * (d - 140.0f) / 2110.0f);
        float y = x;
        mainBell.process(&y, &y + 1, &y);
        highBell.process(&y, &y + 1, &y);
        const float expected = highPass.process(y) * level;
        ASSERT_EQ(wah.process(x), expected) << (asBuilt ? "as built, " : resonance != nullptr ? resonance->name : "") << rate
                                            << " " << i;
    }
    }
}

// The detector's compressor as built, before its owner configures it: threshold 0 dB and ratio 1, so
// it passes even a loud input as it is; its reduction follows with 0.1 s both ways (exp(-1/(0.1 fs)))
// behind the 10 Hz smoother of its target, seen once a ratio of 10 is set alone: 2.0 in (6.02 dB
// over) rises towards a 5.418 dB reduction, and 0.5 in (below the threshold) lets it fall back.
TEST(KorgA2AutoWah, TheDetectorsCompressorIsBuiltAtZeroDecibelsRatioOneAndATenthOfASecond) {
    KorgA2Compressor passing(kBlock, kRate);
    for (int i = 0; i < 2000; ++i) {
        const float x = 4.0f * std::sin(0.05f * static_cast<float>(i)) + 4.5f;
        ASSERT_EQ(passing.process(x), x) << i;
    }
    EXPECT_EQ(passing.getReductionDb(), 0.0f);
    KorgA2Compressor compressor(kBlock, kRate);
    compressor.setRatio(10.0f);
    OnePoleLpfWithZero targetSmoother(10.0f, kRate, kBlock);
    const float follow = std::exp(-1.0f / (0.1f * kRate));
    const float quicker = std::exp(-1.0f / (0.09f * kRate));
    float reduction = 0.0f, quickerReduction = 0.0f;
    for (int i = 0; i < 2 * static_cast<int>(kRate); ++i) {
        const float x = i < static_cast<int>(kRate) ? 2.0f : 0.5f;
        const float over = 20.0f * std::log10(std::fabs(x));
        const float target = targetSmoother.process((over > 0.0f ? over : 0.0f) * (1.0f - 1.0f / 10.0f));
        reduction = (1.0f - follow) * target + follow * reduction;
        quickerReduction = (1.0f - quicker) * target + quicker * quickerReduction;
        ASSERT_EQ(compressor.process(x), x * std::pow(10.0f, -reduction / 20.0f)) << i;
        ASSERT_EQ(compressor.getReductionDb(), reduction) << i;
        if (i == 4410 || i == static_cast<int>(kRate) + 4410) {
            EXPECT_GT(std::fabs(quickerReduction - reduction), 0.01f) << "0.09 s is told apart at " << i;
        }
    }
    EXPECT_NEAR(reduction, 0.0f, 1e-3f);
}

// The reduction follows its smoothed target with the attack coefficient while the target lies above
// it and with the release coefficient otherwise, each exp(-1/(t fs)) of its own time: with 2 ms
// attack and 50 ms release, a loud burst then a quiet stretch, sample for sample.
TEST(KorgA2AutoWah, TheCompressorRisesWithItsAttackAndFallsWithItsRelease) {
    KorgA2Compressor compressor(kBlock, kRate);
    compressor.setThreshold(-20.0f);
    compressor.setRatio(4.0f);
    compressor.setAttack(0.002f);
    compressor.setRelease(0.05f);
    OnePoleLpfWithZero targetSmoother(10.0f, kRate, kBlock);
    const float attack = std::exp(-1.0f / (0.002f * kRate)), release = std::exp(-1.0f / (0.05f * kRate));
    float reduction = 0.0f;
    bool rose = false, fell = false;
    for (int i = 0; i < 4 * 4410; ++i) {
        const float level = (i / 4410) % 2 == 0 ? 0.5f : 0.01f;
        const float x = level * std::sin(0.07f * static_cast<float>(i));
        const float over = 20.0f * std::log10(std::fabs(x)) + 20.0f;
        const float target = targetSmoother.process((over > 0.0f ? over : 0.0f) * (1.0f - 1.0f / 4.0f));
        const float coefficient = target > reduction ? attack : release;
        rose = rose || target > reduction;
        fell = fell || target < reduction;
        reduction = (1.0f - coefficient) * target + coefficient * reduction;
        ASSERT_EQ(compressor.process(x), x * std::pow(10.0f, -reduction / 20.0f)) << i;
    }
    EXPECT_TRUE(rose && fell);
}

// A knee wider than 0 dB rounds the onset over the width centred on the threshold: the excess
// (over + width / 2)^2 / (2 width) inside it, 0 below and the excess itself above, times 1 - 1/ratio.
// A knee of 0 dB (the auto-wah's) stays hard: right at the threshold nothing is taken off. Steady
// levels, each settled over two seconds.
TEST(KorgA2AutoWah, TheCompressorsKneeRoundsTheOnsetOverItsWidth) {
    const struct {
        float kneeDb;
        float levelDb;
        double reductionDb;
    } cases[] = {
        {12.0f, -30.0f, 0.0},                          // below the knee
        {12.0f, -24.0f, 2.0 * 2.0 / 24.0 * 0.5},       // 2 dB into it
        {12.0f, -20.0f, 6.0 * 6.0 / 24.0 * 0.5},       // at the threshold
        {12.0f, -17.0f, 9.0 * 9.0 / 24.0 * 0.5},       // above the threshold, inside the knee
        {12.0f, -10.0f, 10.0 * 0.5},                   // above the knee: the hard law
        {0.0f, -20.0f, 0.0},                           // hard: nothing at the threshold itself
        {0.0f, -17.0f, 3.0 * 0.5},
    };
    for (const auto& c : cases) {
        KorgA2Compressor compressor(kBlock, kRate);
        compressor.setThreshold(-20.0f);
        compressor.setRatio(2.0f);
        compressor.setKnee(c.kneeDb);
        compressor.setAttack(0.001f);
        compressor.setRelease(0.001f);
        const float x = std::pow(10.0f, c.levelDb / 20.0f);
        for (int i = 0; i < 2 * static_cast<int>(kRate); ++i) {
            (void)compressor.process(x);
        }
        EXPECT_NEAR(compressor.getReductionDb(), c.reductionDb, 2e-3) << c.kneeDb << " dB knee, " << c.levelDb << " dB";
    }
}

// A quiet tone at the resting centre meets the main bell (9 dB at resonance 0.5) and the level.
TEST(KorgA2AutoWah, AQuietToneAtTheCentreIsLiftedByTheBellAndTheLevel) {
    KorgA2AutoWah wah = makeAutoWah();
    double inPower = 0.0;
    double outPower = 0.0;
    const int samples = static_cast<int>(kRate);
    for (int i = 0; i < 2 * samples; ++i) {
        const float x = 1e-4f * std::sin(2.0f * kPi * 1125.0f * static_cast<float>(i) / kRate);
        const float y = wah.process(x);
        if (i >= samples) {
            inPower += static_cast<double>(x) * x;
            outPower += static_cast<double>(y) * y;
        }
    }
    EXPECT_NEAR(10.0 * std::log10(outPower / inPower), 9.0 + 20.0 * std::log10(1.15), 0.3);
}

TEST(KorgA2AutoWah, SetterFuzzKeepsTheOutputFiniteAndBoundedWithoutAllocating) {
    const float values[] = {kNaN, -1.0f, 0.0f, 0.5f, 1.0f, 2.0f};
    for (float v : values) {
        KorgA2AutoWah wah(kBlock, 32000.0f); // the high bell sits above half this rate
        wah.setSensitivity(v);
        wah.setFc(v);
        wah.setResonance(v);
        wah.setAttack(v);
        wah.setRelease(v);
        unsigned seed = 9u;
        float peak = 0.0f;
        AllocationCounter allocations;
        for (int i = 0; i < 20000; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const float x = (i / 4000) % 2 == 0 ? 0.0f : static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
            const float y = wah.process(x);
            peak = std::isfinite(y) ? std::fmax(peak, std::fabs(y)) : std::numeric_limits<float>::infinity();
        }
        EXPECT_EQ(allocations.count(), 0u);
        EXPECT_LT(peak, 200.0f) << v;
    }
}

} // namespace
