#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <type_traits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "InitFlagChecks.h"

#include "SetterForms.h"
#include "AllocationCounter.h"

#include "modulation/KdzFlanger/KdzFlanger.h"
#include "tables/ModulationTables.h"

namespace {

using setter_forms::takes;

// The setters take the init flag where the model has one, the value alone elsewhere.
static_assert(takes<decltype(&KdzFlanger::setManual), float, bool>);
static_assert(takes<decltype(&KdzFlanger::setWidth), float, bool>);
static_assert(takes<decltype(&KdzFlanger::setRate), float, bool>);
static_assert(takes<decltype(&KdzFlanger::setRegen), float, bool>);

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

double clockLaw(double k) {
    return (0.3672882318496704 + 0.04339809 * k + 0.25647203 * k * k - 0.01710378 * k * k * k) * 39500.0 + 5000.0;
}

// Width 0 holds the clock at the manual position: 19.5 kHz at 0, about 374 kHz at full; width 1
// lets the oscillator sweep 6 +- (4.5 - 0.22 x speed) alone.
TEST(KdzFlanger, TheClockFollowsTheManualPositionOrTheSweep) {
    struct Case {
        float manual;
        float width;
        float speedHz;
        double lowest;
        double highest;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f, clockLaw(0.0), clockLaw(0.0)},
        {1.0f, 0.0f, 1.0f, clockLaw(10.0), clockLaw(10.0)},
        {0.5f, 0.0f, 1.0f, clockLaw(5.0), clockLaw(5.0)},
        {0.5f, 1.0f, 8.26f, clockLaw(6.0 - 2.683), clockLaw(6.0 + 2.683)},
        {0.5f, 1.0f, 20.0f, clockLaw(6.0 - 2.683), clockLaw(6.0 + 2.683)}, // speed limited to 8.26 Hz
        // Manual and width are held to 0..1.
        {2.0f, 0.0f, 1.0f, clockLaw(10.0), clockLaw(10.0)},
        {-1.0f, 0.0f, 1.0f, clockLaw(0.0), clockLaw(0.0)},
        {0.5f, 3.0f, 8.26f, clockLaw(6.0 - 2.683), clockLaw(6.0 + 2.683)},
        {0.5f, -1.0f, 8.26f, clockLaw(5.0), clockLaw(5.0)},
    };
    for (const Case& c : cases) {
        KdzFlanger flanger(kBlock, kRate, 1.0f);
        flanger.setManual(c.manual, true);
        flanger.setWidth(c.width, true);
        flanger.setRate(c.speedHz, true);
        flanger.setRegen(0.5f, true);
        std::vector<float> in(kBlock, 0.0f), out(kBlock);
        double lowest = 1e9, highest = 0.0;
        for (int b = 0; b < static_cast<int>(kRate / kBlock); ++b) {
            flanger.process(in.data(), in.data() + kBlock, out.data());
            lowest = std::min(lowest, static_cast<double>(flanger.getClock()));
            highest = std::max(highest, static_cast<double>(flanger.getClock()));
            for (float y : out) {
                ASSERT_LT(std::fabs(y), 1e-3f) << "silence in: only the line's faint hiss comes out";
            }
        }
        EXPECT_NEAR(lowest, c.lowest, 0.01 * c.lowest) << c.manual << " " << c.width << " " << c.speedHz;
        EXPECT_NEAR(highest, c.highest, 0.01 * c.highest) << c.manual << " " << c.width << " " << c.speedHz;
    }
}

// The speed floor is 0.078 Hz: slower speeds run the sweep exactly as 0.078 Hz does, and a speed
// just above it runs apart.
TEST(KdzFlanger, SpeedsBelowTheFloorSweepAsTheFloor) {
    EXPECT_EQ(KdzFlanger::kMinRateHz, 0.078f);
    const auto clocks = [](float speedHz) {
        KdzFlanger flanger(kBlock, kRate, 1.0f);
        flanger.setManual(0.5f, true);
        flanger.setWidth(1.0f, true);
        flanger.setRate(speedHz, true);
        std::vector<float> in(kBlock, 0.0f), out(kBlock);
        std::vector<float> seen;
        for (int b = 0; b < 200; ++b) {
            flanger.process(in.data(), in.data() + kBlock, out.data());
            seen.push_back(flanger.getClock());
        }
        return seen;
    };
    const std::vector<float> floor = clocks(0.078f);
    EXPECT_EQ(clocks(0.01f), floor);
    EXPECT_EQ(clocks(0.0f), floor);
    EXPECT_NE(clocks(0.09f), floor);
}

// reset jumps the four controls to their targets and starts the oscillator again: a flanger whose
// controls were only on their way, reset after a loud run, sweeps from then on as a new one set at
// once does, block for block. The speed is the oscillator's built 0.45 Hz on both, so that the
// restarted sweep and the new one run in the same period.
TEST(KdzFlanger, ResetJumpsTheControlsAndRestartsTheSweep) {
    const auto clocksAfter = [](KdzFlanger& flanger) {
        std::vector<float> in(kBlock, 0.0f), out(kBlock);
        std::vector<float> seen;
        for (int b = 0; b < 300; ++b) {
            flanger.process(in.data(), in.data() + kBlock, out.data());
            seen.push_back(flanger.getClock());
        }
        return seen;
    };
    KdzFlanger fresh(kBlock, kRate, 1.0f);
    fresh.setManual(0.5f, true);
    fresh.setWidth(0.7f, true);
    fresh.setRate(0.45f, true);
    fresh.setRegen(0.6f, true);
    KdzFlanger gliding(kBlock, kRate, 1.0f);
    gliding.setManual(0.5f, false);
    gliding.setWidth(0.7f, false);
    gliding.setRate(0.45f, true);
    gliding.setRegen(0.6f, false);
    std::vector<float> loud(kBlock), out(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        loud[static_cast<std::size_t>(i)] = std::sin(0.05f * static_cast<float>(i));
    }
    gliding.process(loud.data(), loud.data() + kBlock, out.data());
    gliding.reset();
    EXPECT_EQ(clocksAfter(gliding), clocksAfter(fresh));
}

// The clock law to the bit at fixed manual positions (width 0, so k = 10 x manual): the constant
// term alone at 0; elsewhere the first-order term joins the constant in double and the sum is first
// rounded with the k^2 term in it. Rounding after the first-order term as well lands one step
// of the float grid off at these positions (19900.459, 20493.486, 21071.676 Hz). Before any
// block the line stands at the clock it is built with, 189463 Hz.
TEST(KdzFlanger, TheClockLawRoundsItsPartialSumsToSinglePrecision) {
    EXPECT_EQ(KdzFlanger(kBlock, kRate, 1.0f).getClock(), 189463.0f);
    // As built every control stands at 0: width 0 holds the clock at the manual position 0 from the
    // first block on, the speed of 0 notwithstanding.
    {
        KdzFlanger asBuilt(kBlock, kRate, 1.0f);
        std::vector<float> in(kBlock, 0.0f), out(kBlock);
        for (int b = 0; b < 4; ++b) {
            asBuilt.process(in.data(), in.data() + kBlock, out.data());
            EXPECT_EQ(asBuilt.getClock(), static_cast<float>(static_cast<double>(0.36728823f) * 39500.0 + 5000.0)) << b;
        }
    }
    struct Case {
        float manual;
        float clockHz;
    };
    const Case cases[] = {
        {0.0f, static_cast<float>(static_cast<double>(0.36728823f) * 39500.0 + 5000.0)},
        {0.013f, 19900.45703125f},
        {0.024f, 20493.484375f},
        {0.032f, 21071.677734375f},
        // Held to 0..1 (a NaN as 0) before the x 10: past each end the clock of that end.
        {std::numeric_limits<float>::quiet_NaN(), static_cast<float>(static_cast<double>(0.36728823f) * 39500.0 + 5000.0)},
        {-0.5f, static_cast<float>(static_cast<double>(0.36728823f) * 39500.0 + 5000.0)},
        {1.0f, 374115.375f},
        {1.5f, 374115.375f},
    };
    for (const Case& c : cases) {
        KdzFlanger flanger(kBlock, kRate, 1.0f);
        flanger.setManual(c.manual, true);
        flanger.setWidth(0.0f, true);
        flanger.setRate(1.0f, true);
        std::vector<float> in(kBlock, 0.0f), out(kBlock);
        flanger.process(in.data(), in.data() + kBlock, out.data());
        EXPECT_EQ(flanger.getClock(), c.clockHz) << c.manual;
    }
}

// The sweep position behind each sample's clock, by the clock law's inverse (the law rises over
// 0..10, to its top near 10.08): with width 1 it is the oscillator alone, 6 +- (4.5 - 0.219995 x speed), so at the
// fastest 8.26 Hz the sweep narrows to 6 +- 2.683.
TEST(KdzFlanger, TheSweepNarrowsAsTheSpeedRises) {
    const auto positionOf = [](double clockHz) {
        double lo = 0.0;
        double hi = 10.0;
        for (int i = 0; i < 60; ++i) {
            const double mid = 0.5 * (lo + hi);
            (clockLaw(mid) < clockHz ? lo : hi) = mid;
        }
        return 0.5 * (lo + hi);
    };
    for (const float speedHz : {8.26f, 4.1f}) {
        KdzFlanger flanger(1, kRate, 1.0f);
        flanger.setManual(0.5f, true);
        flanger.setWidth(1.0f, true);
        flanger.setRate(speedHz, true);
        flanger.setRegen(0.5f, true);
        const float in = 0.0f;
        float out = 0.0f;
        double lowest = 10.0;
        double highest = 0.0;
        for (int n = 0; n < 10 * static_cast<int>(kRate); ++n) {
            flanger.process(&in, &in + 1, &out);
            const double k = positionOf(flanger.getClock());
            lowest = std::min(lowest, k);
            highest = std::max(highest, k);
        }
        const double swing = 4.5 - 0.219995 * speedHz;
        EXPECT_NEAR(highest, 6.0 + swing, 5e-4) << speedHz;
        EXPECT_NEAR(lowest, 6.0 - swing, 5e-4) << speedHz;
        if (speedHz == 8.26f) {
            EXPECT_NEAR(swing, 2.683, 5e-4);
        }
    }
}

// The flanger's chain built here from its figures, one sample at a time: the input x 0.96371025
// through the +20 dB 4 kHz (Q 0.45) shelf; the regenerated sample through the 60 Hz (Q 0.45)
// high-pass x 2.5, times the regeneration, added and low-passed twice at 11 kHz, then curve A;
// the bucket-brigade line (512 stages, first clock 189463 Hz, hiss depth 0.01); the +7 dB 11750 Hz
// (Q 0.5) bell, less its 40 Hz lag, x -0.79357282; the 12 kHz (Q 0.3) low-pass and curve B, the
// next regenerated sample; the dry share x 0.55 added, less its 82 Hz lag, through curve C,
// x -0.22544348. The three curves run over -3.2..2.8, -6.5..6.5 and -2..2 at scale 1.
class KdzFlangerChain {
public:
    // The four controls as the flanger's smoothers hold them, stepped once a block: there at once, or
    // gliding from 0 with the 3.2 ms time constant at the block rate. The input scale multiplies the
    // input ahead of the 0.96371025.
    KdzFlangerChain(float manual, float width, float rate, float regeneration, bool immediate = true,
                    float inputScale = 1.0f)
        : inputScale(inputScale) {
        const float values[4] = {manual, width, rate, regeneration};
        for (int c = 0; c < 4; ++c) {
            controls[c].setTarget(values[c], immediate);
        }
        bbd.setDepth(0.01f);
    }

    void block(const float* in, float* out, int count) {
        const float m = controls[0].process();
        const float w = controls[1].process();
        const float r = controls[2].process();
        const float g = controls[3].process();
        lfo.setFreq(r);
        lfo.setAmplitude(static_cast<float>(4.5 - 0.219995 * static_cast<double>(r)));
        for (int i = 0; i < count; ++i) {
            const float l = lfo.process();
            float e = in[i] * inputScale * 0.96371025f;
            shelf.processInPlace(&e, 1);
            float f = regenerated;
            feedbackHighPass.processInPlace(&f, 1);
            f *= 2.5f;
            float v = lowPass2.process(lowPass1.process(f * g + e));
            v = curveA.calcWithEnds(v);
            const float k = l * w + (1.0f - w) * m;
            const double kd = k;
            float sum = static_cast<float>(static_cast<double>(0.36728823f) + 0.04339809 * kd + 0.25647203 * kd * kd);
            sum = static_cast<float>(static_cast<double>(sum) - 0.01710378 * kd * kd * kd);
            bbd.setClockRate(static_cast<float>(static_cast<double>(sum) * 39500.0 + 5000.0));
            v = bbd.processSaturated(v);
            bell.processInPlace(&v, 1);
            v = (v - lag40.process(v)) * -0.79357282f;
            lowPass12k.processInPlace(&v, 1);
            regenerated = curveB.calcWithEnds(v);
            const float s = e * 0.55f + regenerated;
            out[i] = -curveC.calcWithEnds(s - lag82.process(s)) * 0.22544348f;
        }
    }

    // The flanger's reset: the four controls at their targets, every filter and lag cleared, the
    // oscillator restarted and the line emptied; the regenerated sample stays.
    void reset() {
        for (SmoothedValue& control : controls) {
            control.setImmediate(control.getTarget());
        }
        shelf.reset();
        lowPass1.reset();
        lowPass2.reset();
        bell.reset();
        lag40.reset();
        lowPass12k.reset();
        lag82.reset();
        feedbackHighPass.reset();
        lfo.reset();
        bbd.reset();
    }

private:
    static PiecewiseCubic curveOf(const tables::FittedPiecewiseCubic<10>& c) {
        return PiecewiseCubic(PiecewiseCubic::kWithEndRows, c.rows, c.breakpoints, c.scale, c.lo, c.hi);
    }

    SmoothedValue controls[4] = {{0.0f, SmoothedValue::kDefaultCutoffHz, kRate / kBlock},
                                 {0.0f, SmoothedValue::kDefaultCutoffHz, kRate / kBlock},
                                 {0.0f, SmoothedValue::kDefaultCutoffHz, kRate / kBlock},
                                 {0.0f, SmoothedValue::kDefaultCutoffHz, kRate / kBlock}};
    SVHighShelf shelf{20.0f, 4000.0f, 0.45f, kRate};
    OnePoleLpf lowPass1{11000.0f, kRate};
    OnePoleLpf lowPass2{11000.0f, kRate};
    SVBell bell{7.0f, 11750.0f, 0.5f, kRate};
    OnePoleLag lag40{40.0f, kRate, 0.0f};
    SVLpf lowPass12k{0.0f, 12000.0f, 0.3f, kRate};
    OnePoleLag lag82{82.0f, kRate, 0.0f};
    SVHpf feedbackHighPass{0.0f, 60.0f, 0.45f, kRate};
    LfoTriangle lfo{0.45f, 0.0f, kRate, 4.5f, 6.0f};
    PiecewiseCubic curveA = curveOf(tables::kKdzFlangerInputCurve);
    PiecewiseCubic curveB = curveOf(tables::kKdzFlangerFeedbackCurve);
    PiecewiseCubic curveC = curveOf(tables::kKdzFlangerOutputCurve);
    BbdDelay bbd{512, 189463.0f, kBlock, kRate, 0.0f, 0.0f, 0.0f, -60.0f};
    float regenerated = 0.0f;
    float inputScale;
};

// The three shaper curves segment by segment (a, b, c, d of y = ((a x + b) x + c) x + d; segment 8
// below the range, 9 above it), their breakpoints (then the upper limit) and limits. The clock
// law's ends: 19,507 whole hertz at K = 0, about 374,000 Hz at K = 10.
TEST(KdzFlanger, TheShaperCurvesHoldTheirSegmentsAndBreakpoints) {
    struct Curve {
        const char* name;
        const tables::FittedPiecewiseCubic<10>& held;
        float rows[10][4];
        float breakpoints[8];
        float lo, hi;
    };
    const Curve curves[] = {
        {"input",
         tables::kKdzFlangerInputCurve,
         {{0.0011975481f, -0.0055025965f, -0.20227633f, 0.16955514f},
          {-0.024584886f, -0.13243748f, -0.40062666f, 0.074334562f},
          {0.054987073f, -0.13938573f, -0.52732497f, 0.016343554f},
          {0.58922255f, 0.18585545f, -0.52356511f, 0.0f},
          {0.96292549f, -0.52808267f, -0.52356511f, 0.0f},
          {-0.17459223f, 0.52970791f, -0.72821742f, -0.019931775f},
          {-0.029532719f, 0.15620051f, -0.43306711f, -0.085727341f},
          {-7.3613366e-05f, 0.0061954511f, -0.18655616f, -0.21440189f},
          {0.0f, 0.0f, -0.13027105f, 0.30438426f},
          {0.0f, 0.0f, -0.15359302f, -0.25974229f}},
         {-2.0f, -0.7f, -0.4f, 0.0f, 0.5f, 1.1f, 2.0f, 2.8f},
         -3.2f,
         2.8f},
        {"feedback",
         tables::kKdzFlangerFeedbackCurve,
         {{0.00029372165f, 0.0060434844f, 0.041336078f, -5.7420959f},
          {-0.66778463f, -10.358761f, -53.343403f, -96.97435f},
          {-3.6966751f, -54.540291f, -266.79807f, -438.14792f},
          {-0.0025643175f, -0.026939323f, 1.033632f, 0.0f},
          {-0.00089917367f, -0.0080502369f, 1.033632f, 0.0f},
          {-3.63936f, 55.942825f, -285.59058f, 489.15668f},
          {-0.29665905f, 4.6486096f, -24.032511f, 46.127476f},
          {0.00033309709f, -0.0072072167f, 0.051473763f, 5.1165166f},
          {0.0f, 0.0f, 0.0f, -5.8361063f},
          {0.0f, 0.0f, 0.0f, 5.2380681f}},
         {-5.5f, -5.25f, -4.75f, 0.0f, 5.0f, 5.4f, 5.75f, 6.5f},
         -6.5f,
         6.5f},
        {"output",
         tables::kKdzFlangerOutputCurve,
         {{0.0f, 0.0f, 0.0f, 5.1331096f},
          {0.30419055f, 1.0772502f, 1.1784647f, 5.5036368f},
          {72.77449f, 273.22757f, 338.276f, 142.87236f},
          {0.26008627f, -0.023925824f, -4.2653346f, 0.0f},
          {0.31938478f, -0.79289818f, -4.2653346f, 0.0f},
          {628.37366f, -2218.6306f, 2604.9561f, -1022.7062f},
          {1.9807158f, -4.0166235f, 0.015319648f, -3.4847057f},
          {0.0f, 0.0f, 0.0f, -5.9110169f},
          {0.0f, 0.0f, 0.0f, 5.1331096f},
          {0.0f, 0.0f, 0.0f, -5.9110169f}},
         {-1.5f, -1.38f, -1.2f, 0.0f, 1.15f, 1.23f, 1.35f, 2.0f},
         -2.0f,
         2.0f},
    };
    for (const Curve& c : curves) {
        for (int s = 0; s < 10; ++s) {
            for (int j = 0; j < 4; ++j) {
                // The middle segments' d of about 1e-16 count as the 0 they are printed as.
                EXPECT_NEAR(c.held.rows[s][j], c.rows[s][j], 1e-15f) << c.name << " segment " << s << " term " << j;
            }
        }
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(c.held.breakpoints[k], c.breakpoints[k]) << c.name << " breakpoint " << k;
        }
        EXPECT_EQ(c.held.lo, c.lo) << c.name;
        EXPECT_EQ(c.held.hi, c.hi) << c.name;
    }
    EXPECT_EQ(static_cast<int>(clockLaw(0.0)), 19507); // 19,507.9 Hz, in whole hertz
    EXPECT_NEAR(clockLaw(10.0), 374000.0, 500.0);
}

TEST(KdzFlanger, TheChainRunsItsFiltersGainsAndCurvesInOrder) {
    const struct {
        const tables::FittedPiecewiseCubic<10>& curve;
        float lo, hi;
    } ranges[] = {{tables::kKdzFlangerInputCurve, -3.2f, 2.8f},
                  {tables::kKdzFlangerFeedbackCurve, -6.5f, 6.5f},
                  {tables::kKdzFlangerOutputCurve, -2.0f, 2.0f}};
    for (const auto& range : ranges) {
        EXPECT_EQ(range.curve.scale, 1.0f);
        EXPECT_EQ(range.curve.lo, range.lo);
        EXPECT_EQ(range.curve.hi, range.hi);
    }
    // Settings given at once, so every smoother holds its value from the first block: manual 3.5,
    // width 0.6, regeneration 0.01 + 0.99 x 0.8, and a speed of 1.7 Hz or 7.3 Hz. At 7.3 Hz the sweep's
    // amplitude 4.5 - 0.219995 x speed formed in double and rounded once is a float step away from the
    // same sum formed in single precision. A regeneration knob of 0 still feeds back 0.01 of the
    // shaped delay path, not nothing.
    const struct {
        float speedHz;
        float regenKnob;
    } settings[] = {{1.7f, 0.8f}, {7.3f, 0.8f}, {1.7f, 0.0f}};
    for (const auto& setting : settings) {
        const float speedHz = setting.speedHz;
        SCOPED_TRACE(testing::Message() << speedHz << " Hz, regen " << setting.regenKnob);
        KdzFlanger flanger(kBlock, kRate, 1.0f);
        flanger.setManual(0.35f, true);
        flanger.setWidth(0.6f, true);
        flanger.setRate(speedHz, true);
        flanger.setRegen(setting.regenKnob, true);
        KdzFlangerChain chain(10.0f * 0.35f, 0.6f, speedHz, 0.01f + 0.99f * setting.regenKnob);
        std::vector<float> in(kBlock), out(kBlock), expected(kBlock);
        for (int b = 0; b < 300; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                const float t = static_cast<float>(b * kBlock + i);
                in[static_cast<std::size_t>(i)] = 0.4f * std::sin(0.031f * t) + 0.2f * std::sin(0.47f * t);
            }
            flanger.process(in.data(), in.data() + kBlock, out.data());
            chain.block(in.data(), expected.data(), kBlock);
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_EQ(out[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)])
                    << "block " << b << " sample " << i;
            }
        }
    }
}

// A fresh flanger built with an input scale of 0.5, its four controls set to glide: the smoothers start
// at 0 and move one step a block with 3.2 ms at the block rate, and the input is scaled by 0.5 ahead
// of the chain; bit for bit the chain built with the same glides and scale. A reset while the
// controls still glide ends their glides and clears the circuit's states, as the chain's does.
TEST(KdzFlanger, TheControlsGlideFromZeroAndTheInputScaleLeadsTheChain) {
    EXPECT_NEAR(SmoothedValue::kDefaultCutoffHz, 49.73592, 5e-6); // 1 / (2 pi 3.2 ms)
    KdzFlanger flanger(kBlock, kRate, 0.5f);
    flanger.setManual(0.35f, false);
    flanger.setWidth(0.6f, false);
    flanger.setRate(1.7f, false);
    flanger.setRegen(0.8f, false);
    KdzFlangerChain chain(10.0f * 0.35f, 0.6f, 1.7f, 0.01f + 0.99f * 0.8f, false, 0.5f);
    std::vector<float> in(kBlock), out(kBlock), expected(kBlock);
    for (int b = 0; b < 300; ++b) {
        if (b == 3) {
            flanger.reset();
            chain.reset();
        }
        for (int i = 0; i < kBlock; ++i) {
            const float t = static_cast<float>(b * kBlock + i);
            in[static_cast<std::size_t>(i)] = 0.8f * std::sin(0.031f * t) + 0.4f * std::sin(0.47f * t);
        }
        flanger.process(in.data(), in.data() + kBlock, out.data());
        chain.block(in.data(), expected.data(), kBlock);
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(out[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)])
                << "block " << b << " sample " << i;
        }
    }
}

// The regeneration knob is limited to 0..1: past either end the flanger runs as at that end.
TEST(KdzFlanger, TheRegenerationIsHeldToItsRange) {
    const auto run = [](float regen) {
        KdzFlanger flanger(kBlock, kRate, 1.0f);
        flanger.setManual(0.35f, true);
        flanger.setWidth(0.6f, true);
        flanger.setRate(1.7f, true);
        flanger.setRegen(regen, true);
        std::vector<float> in(kBlock), out(kBlock), all;
        for (int b = 0; b < 100; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                in[static_cast<std::size_t>(i)] = 0.4f * std::sin(0.031f * static_cast<float>(b * kBlock + i));
            }
            flanger.process(in.data(), in.data() + kBlock, out.data());
            all.insert(all.end(), out.begin(), out.end());
        }
        return all;
    };
    EXPECT_EQ(run(1.5f), run(1.0f));
    EXPECT_EQ(run(-1.0f), run(0.0f));
    EXPECT_NE(run(0.0f), run(1.0f));
}

TEST(KdzFlanger, AToneComesThroughAndFuzzedSettersStayBoundedWithoutAllocating) {
    KdzFlanger flanger(kBlock, kRate, 1.0f);
    flanger.setManual(0.5f, true);
    flanger.setWidth(0.5f, true);
    flanger.setRate(1.0f, true);
    flanger.setRegen(0.5f, true);
    std::vector<float> in(kBlock), out(kBlock);
    float peak = 0.0f;
    for (int b = 0; b < 400; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.06f * static_cast<float>(b * kBlock + i));
        }
        flanger.process(in.data(), in.data() + kBlock, out.data());
        for (float y : out) {
            peak = std::max(peak, std::fabs(y));
        }
    }
    EXPECT_GT(peak, 0.05f);
    const float values[] = {
        std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity(), -1.0f, 0.0f, 0.5f, 1.0f, 9.0f,
        std::numeric_limits<float>::infinity()};
    AllocationCounter allocations;
    for (float v : values) {
        for (int setter = 0; setter < 4; ++setter) {
            switch (setter) {
            case 0:
                flanger.setManual(v, false);
                break;
            case 1:
                flanger.setWidth(v, true);
                break;
            case 2:
                flanger.setRate(v, false);
                break;
            default:
                flanger.setRegen(v, true);
                break;
            }
            for (int b = 0; b < 20; ++b) {
                for (int i = 0; i < kBlock; ++i) {
                    in[static_cast<std::size_t>(i)] = 2.0f * std::sin(0.2f * static_cast<float>(b * kBlock + i));
                }
                flanger.process(in.data(), in.data() + kBlock, out.data());
                for (float y : out) {
                    ASSERT_TRUE(std::isfinite(y) && std::fabs(y) < 4.0f) << setter << " " << v;
                }
            }
        }
    }
    EXPECT_EQ(allocations.count(), 0u);
}

} // namespace

// Each flagged knob, moved after a warm-up on a tone: with the flag the new value is heard in the
// next block, without it the knob is still on its way, and the glide arrives (the rate's leaves
// the sweep's phase behind).
TEST(KdzFlanger, ItsKnobsJumpWithTheFlagAndGlideWithout) {
    struct Row {
        const char* name;
        void (KdzFlanger::*set)(float, bool);
        float to;
        double arrived;
        int lookBlocks; // the regen is heard once the line has come round
    };
    // The smoothers end an ulp or so from the jumped twin's, and the line's read point and the
    // regen's loop carry that into the sound: 4.6e-5 (manual), 1.4e-4 (width, which moves the sweep)
    // and 2.2e-6 (regen) at most seen, over 400 blocks and 4000.
    static constexpr Row rows[] = {{"manual", &KdzFlanger::setManual, 0.9f, 1e-4, 1},
                                   {"width", &KdzFlanger::setWidth, 0.9f, 5e-4, 1},
                                   {"rate", &KdzFlanger::setRate, 3.0f, -1.0, 1},
                                   {"regen", &KdzFlanger::setRegen, 0.9f, 1e-5, 4}};
    const auto make = [] {
        auto flanger = std::make_unique<KdzFlanger>(kBlock, kRate, 1.0f);
        flanger->setManual(0.3f, true);
        flanger->setWidth(0.3f, true);
        flanger->setRate(0.5f, true);
        flanger->setRegen(0.3f, true);
        return flanger;
    };
    const auto run = [](KdzFlanger& flanger, int b) {
        std::vector<float> in(kBlock), out(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.05f * static_cast<float>(b * kBlock + i));
        }
        flanger.process(in.data(), in.data() + kBlock, out.data());
        return out;
    };
    for (const Row& row : rows) {
        initflag::expectJumpsAndGlideArrives(
            row.name, make, [&row](KdzFlanger& f, bool immediate) { (f.*row.set)(row.to, immediate); }, run, 20,
            400, row.arrived, row.lookBlocks);
    }
}
