#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "DelayTestSupport.h"
#include "InitFlagChecks.h"

#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/ChamberlinSvf.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/SmoothedValue.h"
#include "delay/BVDelayFilter/BVDelayFilter.h"
#include "delay/BVDelayFilter/BVDelayFilterStereo.h"

namespace {

constexpr float kRate = 44100.0f;

// Plain echoes only, wet only, so that each echo's gain is the loop's.
template <typename Delay> void plainEchoes(Delay& delay, float seconds, float feedback) {
    delay.setDelayTime(seconds, true);
    delay.setFeedback(feedback, true);
    delay.setMixLevel(1.0f, true);
    delay.setFilterMix(0.0f, true);
}

TEST(BVDelayFilter, ControlsMapOntoTheirRanges) {
    struct Case {
        const char* what;
        void (*set)(BVDelayFilter&, float);
        float value;
        float (*read)(const BVDelayFilter&);
        float expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"resonance 0 is Q 0.5", [](BVDelayFilter& d, float v) { d.setResonance(v, true); }, 0.0f,
         [](const BVDelayFilter& c) { return c.getDampingTarget(); }, 2.0f},
        {"resonance 1 is Q 3", [](BVDelayFilter& d, float v) { d.setResonance(v, true); }, 1.0f,
         [](const BVDelayFilter& c) { return c.getDampingTarget(); }, 1.0f / 3.0f},
        {"resonance 0.4 is Q 1.5", [](BVDelayFilter& d, float v) { d.setResonance(v, true); }, 0.4f,
         [](const BVDelayFilter& c) { return c.getDampingTarget(); }, 1.0f / 1.5f},
        {"filter mix 0.5 filtered", [](BVDelayFilter& d, float v) { d.setFilterMix(v, true); }, 0.5f,
         [](const BVDelayFilter& c) { return c.getFilteredTarget(); }, std::sqrt(0.5f)},
        {"filter mix 0.5 plain", [](BVDelayFilter& d, float v) { d.setFilterMix(v, true); }, 0.5f,
         [](const BVDelayFilter& c) { return c.getPlainTarget(); }, std::sqrt(0.5f)},
        // Equal power between the ends: b = 2x - 1, plain sqrt((1 - b) / 2), filtered sqrt((1 + b) / 2).
        {"filter mix 0.25 filtered", [](BVDelayFilter& d, float v) { d.setFilterMix(v, true); }, 0.25f,
         [](const BVDelayFilter& c) { return c.getFilteredTarget(); }, 0.5f},
        {"filter mix 0.25 plain", [](BVDelayFilter& d, float v) { d.setFilterMix(v, true); }, 0.25f,
         [](const BVDelayFilter& c) { return c.getPlainTarget(); }, std::sqrt(0.75f)},
        {"filter mix 0.9 filtered", [](BVDelayFilter& d, float v) { d.setFilterMix(v, true); }, 0.9f,
         [](const BVDelayFilter& c) { return c.getFilteredTarget(); }, std::sqrt(0.9f)},
        {"filter mix 0.9 plain", [](BVDelayFilter& d, float v) { d.setFilterMix(v, true); }, 0.9f,
         [](const BVDelayFilter& c) { return c.getPlainTarget(); }, std::sqrt(0.1f)},
        {"filter mix 0 is plain only", [](BVDelayFilter& d, float v) { d.setFilterMix(v, true); }, 0.0f,
         [](const BVDelayFilter& c) { return c.getFilteredTarget(); }, 0.0f},
        {"filter mix 1 is filtered only", [](BVDelayFilter& d, float v) { d.setFilterMix(v, true); }, 1.0f,
         [](const BVDelayFilter& c) { return c.getPlainTarget(); }, 0.0f},
        {"sweep speed 0", [](BVDelayFilter& d, float v) { d.setSweepSpeed(v, true); }, 0.0f,
         [](const BVDelayFilter& c) { return c.getSweepSpeedTargetHz(); }, 0.1693f},
        {"sweep speed 1", [](BVDelayFilter& d, float v) { d.setSweepSpeed(v, true); }, 1.0f,
         [](const BVDelayFilter& c) { return c.getSweepSpeedTargetHz(); }, 10.0f},
        {"mix 0.5 dry", [](BVDelayFilter& d, float v) { d.setMixLevel(v, true); }, 0.5f,
         [](const BVDelayFilter& c) { return c.getDryTarget(); }, 1.0f},
        {"mix 0.5 wet", [](BVDelayFilter& d, float v) { d.setMixLevel(v, true); }, 0.5f,
         [](const BVDelayFilter& c) { return c.getWetTarget(); }, 1.0f},
        {"mix 0 has no wet", [](BVDelayFilter& d, float v) { d.setMixLevel(v, true); }, 0.0f,
         [](const BVDelayFilter& c) { return c.getWetTarget(); }, 0.0f},
        {"mix 0 keeps the dry", [](BVDelayFilter& d, float v) { d.setMixLevel(v, true); }, 0.0f,
         [](const BVDelayFilter& c) { return c.getDryTarget(); }, 1.0f},
        {"mix 0.25 wet is t35 of 0.5", [](BVDelayFilter& d, float v) { d.setMixLevel(v, true); }, 0.25f,
         [](const BVDelayFilter& c) { return c.getWetTarget(); }, StandardTaper("t35").calc(0.5f)},
        {"mix 0.25 dry", [](BVDelayFilter& d, float v) { d.setMixLevel(v, true); }, 0.25f,
         [](const BVDelayFilter& c) { return c.getDryTarget(); }, 1.0f},
        {"mix 0.75 dry is t35 of 0.5", [](BVDelayFilter& d, float v) { d.setMixLevel(v, true); }, 0.75f,
         [](const BVDelayFilter& c) { return c.getDryTarget(); }, StandardTaper("t35").calc(0.5f)},
        {"mix 0.75 wet", [](BVDelayFilter& d, float v) { d.setMixLevel(v, true); }, 0.75f,
         [](const BVDelayFilter& c) { return c.getWetTarget(); }, 1.0f},
        {"mix 1 dry is t35 of 0", [](BVDelayFilter& d, float v) { d.setMixLevel(v, true); }, 1.0f,
         [](const BVDelayFilter& c) { return c.getDryTarget(); }, StandardTaper("t35").calc(0.0f)},
        {"0.5 ms is raised to 1 ms", [](BVDelayFilter& d, float v) { d.setDelayTime(v, true); }, 0.0005f,
         [](const BVDelayFilter& c) { return c.getDelayTargetSec(); }, 0.001f},
        {"5 s is held to 2 s", [](BVDelayFilter& d, float v) { d.setDelayTime(v, true); }, 5.0f,
         [](const BVDelayFilter& c) { return c.getDelayTargetSec(); }, 2.0f},
        {"a NaN time is 1 ms", [](BVDelayFilter& d, float v) { d.setDelayTime(v, true); }, nan,
         [](const BVDelayFilter& c) { return c.getDelayTargetSec(); }, 0.001f},
        {"a NaN resonance is Q 0.5", [](BVDelayFilter& d, float v) { d.setResonance(v, true); }, nan,
         [](const BVDelayFilter& c) { return c.getDampingTarget(); }, 2.0f},
        {"resonance 1.2 is held to Q 3", [](BVDelayFilter& d, float v) { d.setResonance(v, true); }, 1.2f,
         [](const BVDelayFilter& c) { return c.getDampingTarget(); }, 1.0f / 3.0f},
        {"resonance -1 is held to Q 0.5", [](BVDelayFilter& d, float v) { d.setResonance(v, true); }, -1.0f,
         [](const BVDelayFilter& c) { return c.getDampingTarget(); }, 2.0f},
    };
    for (const Case& c : cases) {
        BVDelayFilter delay(delaytest::kFuzzBlock, kRate);
        c.set(delay, c.value);
        // Half a unit of the figures' last digit (0.1693 Hz) and finer.
        EXPECT_NEAR(c.read(delay), c.expected, 5e-6f * std::max(1.0f, c.expected)) << c.what;
    }
}

// Past either end every knob setting of both forms goes on with that end (the record of each end is
// held in the delay library's record table): feedback 0 and 1, the mix's ends (dry 1 and wet "t35"(0)
// below, the other way round above), sweep speed 0.1693 and 10 Hz, depth 0 and 1, the filter mix's
// plain and filtered levels 1/0 below and 0/1 above.
template <typename Delay> void expectEndsPastTheEnds(const char* form) {
    const float t35Zero = StandardTaper("t35").calc(0.0f);
    const struct {
        float knob, feedback, dry, wet, speedHz, depth, plain, filtered;
    } rows[] = {{-1.0f, 0.0f, 1.0f, t35Zero, 0.1693f, 0.0f, 1.0f, 0.0f},
                {2.0f, 1.0f, t35Zero, 1.0f, 10.0f, 1.0f, 0.0f, 1.0f}};
    for (const auto& r : rows) {
        Delay delay(delaytest::kFuzzBlock, kRate);
        delay.setFeedback(r.knob, true);
        delay.setMixLevel(r.knob, true);
        delay.setSweepSpeed(r.knob, true);
        delay.setSweepDepth(r.knob, true);
        delay.setFilterMix(r.knob, true);
        EXPECT_EQ(delay.getFeedbackTarget(), r.feedback) << form << " " << r.knob;
        EXPECT_FLOAT_EQ(delay.getDryTarget(), r.dry) << form << " " << r.knob;
        EXPECT_FLOAT_EQ(delay.getWetTarget(), r.wet) << form << " " << r.knob;
        EXPECT_NEAR(delay.getSweepSpeedTargetHz(), r.speedHz, 5e-6f * std::max(1.0f, r.speedHz)) << form << " " << r.knob;
        EXPECT_EQ(delay.getDepthTarget(), r.depth) << form << " " << r.knob;
        EXPECT_EQ(delay.getPlainTarget(), r.plain) << form << " " << r.knob;
        EXPECT_EQ(delay.getFilteredTarget(), r.filtered) << form << " " << r.knob;
    }
}

TEST(BVDelayFilter, EachKnobPastEitherEndGoesOnWithThatEnd) {
    expectEndsPastTheEnds<BVDelayFilter>("mono");
    expectEndsPastTheEnds<BVDelayFilterStereo>("stereo");
}

// The stereo form holds offset and spread to 0 .. 1 and goes on with the bound, and takes the mono
// form's resonance and equal-power filter-mix laws.
TEST(BVDelayFilterStereo, OffsetAndSpreadAreHeldToZeroToOneAndTheLawsAreTheMonoForms) {
    struct Case {
        float knob, held;
    };
    for (const Case c : {Case{-1.0f, 0.0f}, Case{0.3f, 0.3f}, Case{2.0f, 1.0f}}) {
        BVDelayFilterStereo delay(delaytest::kFuzzBlock, kRate);
        delay.setOffset(c.knob, true);
        delay.setStereoSpread(c.knob, true);
        EXPECT_EQ(delay.getOffsetTarget(), c.held) << c.knob;
        EXPECT_EQ(delay.getSpreadTarget(), c.held) << c.knob;
    }
    BVDelayFilterStereo delay(delaytest::kFuzzBlock, kRate);
    delay.setResonance(0.4f, true);
    EXPECT_NEAR(delay.getDampingTarget(), 1.0f / 1.5f, 5e-6f);
    delay.setFilterMix(0.25f, true);
    EXPECT_NEAR(delay.getFilteredTarget(), 0.5f, 5e-6f);
    EXPECT_NEAR(delay.getPlainTarget(), std::sqrt(0.75f), 5e-6f);
}

// The settings each form is built with, and its lines: the mono form at 0.47 s, mix 0.5 (dry and wet 1),
// feedback 0.3, depth 0.5, sweep speed knob 0.07, Q 3, filter mix 1, lines of int(2 fs + 3) samples;
// both sweeps at 0.5 Hz, the left a quarter period (90 degrees) on;
// the stereo form at 0.02 s, mix 0 (dry 1, wet 0), feedback 0, depth 0.5, Q 0.5, offset 0.5, spread 1,
// both filter levels 0 until a filter mix is set (its int(2 fs) lines are held by the seamless
// change's count).
TEST(BVDelayFilter, EachFormStartsAtItsBuiltSettings) {
    const float speedHz = StandardTaper("t10").calc(0.07f) * 9.8307f + 0.1693f;
    const BVDelayFilter mono(delaytest::kFuzzBlock, kRate);
    const BVDelayFilterStereo stereo(delaytest::kFuzzBlock, kRate);
    const struct {
        const char* what;
        float held;
        float expected;
    } cases[] = {
        {"mono delay", mono.getDelayTargetSec(), 0.47f},
        {"mono dry", mono.getDryTarget(), 1.0f},
        {"mono wet", mono.getWetTarget(), 1.0f},
        {"mono feedback", mono.getFeedbackTarget(), 0.3f},
        {"mono depth", mono.getDepthTarget(), 0.5f},
        {"mono speed", mono.getSweepSpeedTargetHz(), speedHz},
        {"mono damping (Q 3)", mono.getDampingTarget(), 1.0f / 3.0f},
        {"mono filtered level", mono.getFilteredTarget(), 1.0f},
        {"mono plain level", mono.getPlainTarget(), 0.0f},
        {"stereo delay", stereo.getDelayTargetSec(), 0.02f},
        {"stereo dry", stereo.getDryTarget(), 1.0f},
        {"stereo wet", stereo.getWetTarget(), 0.0f},
        {"stereo feedback", stereo.getFeedbackTarget(), 0.0f},
        {"stereo depth", stereo.getDepthTarget(), 0.5f},
        {"stereo speed", stereo.getSweepSpeedTargetHz(), speedHz},
        {"stereo damping (Q 0.5)", stereo.getDampingTarget(), 2.0f},
        {"stereo filtered level", stereo.getFilteredTarget(), 0.0f},
        {"stereo plain level", stereo.getPlainTarget(), 0.0f},
        {"stereo offset", stereo.getOffsetTarget(), 0.5f},
        {"stereo spread", stereo.getSpreadTarget(), 1.0f},
        {"mono left sweep phase", mono.getSweepLeft().getPhase(), 90.0f},
        {"mono right sweep phase", mono.getSweepRight().getPhase(), 0.0f},
        {"mono left sweep rate", mono.getSweepLeft().getFreq(), 0.5f},
        {"mono right sweep rate", mono.getSweepRight().getFreq(), 0.5f},
        {"stereo left sweep phase", stereo.getSweepLeft().getPhase(), 90.0f},
        {"stereo right sweep phase", stereo.getSweepRight().getPhase(), 0.0f},
        {"stereo left sweep rate", stereo.getSweepLeft().getFreq(), 0.5f},
        {"stereo right sweep rate", stereo.getSweepRight().getFreq(), 0.5f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.held, c.expected, 5e-7f) << c.what;
    }
    // Every control glides per sample with a 0.02 s time constant.
    const auto expectAll = [](const auto& form) {
        for (const SmoothedValue* s :
             {&form.getDelaySmoother(), &form.getWetSmoother(), &form.getDrySmoother(), &form.getFeedbackSmoother(),
              &form.getDepthSmoother(), &form.getSpeedSmoother(), &form.getDampingSmoother(),
              &form.getFilteredSmoother(), &form.getPlainSmoother()}) {
            delaytest::expectTimeConstant(*s, 0.02f, 0.005f, kRate);
        }
    };
    expectAll(mono);
    expectAll(stereo);
    // Every built setting is taken at once: each glide already stands where it is going.
    const auto expectSettled = [](const auto& form, const char* what) {
        for (const SmoothedValue* s :
             {&form.getDelaySmoother(), &form.getWetSmoother(), &form.getDrySmoother(), &form.getFeedbackSmoother(),
              &form.getDepthSmoother(), &form.getSpeedSmoother(), &form.getDampingSmoother(),
              &form.getFilteredSmoother(), &form.getPlainSmoother()}) {
            EXPECT_EQ(s->getCurrent(), s->getTarget()) << what;
        }
    };
    expectSettled(mono, "mono");
    expectSettled(stereo, "stereo");
    EXPECT_EQ(stereo.getOffsetSmoother().getCurrent(), 0.5f);
    EXPECT_EQ(stereo.getSpreadSmoother().getCurrent(), 1.0f);
    delaytest::expectTimeConstant(stereo.getOffsetSmoother(), 0.02f, 0.005f, kRate);
    delaytest::expectTimeConstant(stereo.getSpreadSmoother(), 0.02f, 0.005f, kRate);
    EXPECT_EQ(
        mono.getLineBufferSize(),
        FractionalDelay(static_cast<std::size_t>(2.0f * kRate + 3.0f), FractionalDelay::kAllpass).getBufferSize());
}

// The band-pass input is scaled by 1 / (0.99177235 / q + 0.002688735), about Q: one step of the swept
// band-pass gives the band value of a Chamberlin step on that scaled input, bit for bit.
TEST(BVDelayFilter, TheBandPassInputIsScaledByAboutQ) {
    for (const float damping : {2.0f, 1.0f, 1.0f / 3.0f}) {
        LfoTriangle sweep(0.5f, 0.0f, kRate, 1.0f, 0.0f);
        LfoTriangle twinSweep(0.5f, 0.0f, kRate, 1.0f, 0.0f);
        ChamberlinSvf filter(500.0f, 1.0f, kRate);
        ChamberlinSvf twin(500.0f, 1.0f, kRate);
        const float k = 1.0f / (0.99177235f * (1.0f / damping) + 0.002688735f);
        for (int n = 0; n < 200; ++n) {
            const float x = std::sin(0.07f * static_cast<float>(n));
            const float y = sweptband::process(sweep, filter, x, 2.0f, 0.7f, damping, kRate);
            twinSweep.setFreq(2.0f);
            twin.setFreqFast(sweptband::cutoffHz(0.7f, twinSweep.process()), kRate);
            twin.setDamping(damping);
            twin.process(k * x);
            ASSERT_EQ(y, twin.getBandPass()) << damping << " " << n;
        }
    }
}

TEST(BVDelayFilter, SweepMovesTheBandPassBetweenItsDepthsEnds) {
    struct Case {
        float depth, lowestHz, centreHz, highestHz;
    };
    const Case cases[] = {
        {0.0f, 500.0f, 500.0f, 500.0f}, {0.5f, 300.0f, 700.0f, 1100.0f}, {1.0f, 100.0f, 1600.0f, 3100.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(sweptband::cutoffHz(c.depth, 0.0f), c.lowestHz, 0.5f) << c.depth;
        EXPECT_NEAR(sweptband::cutoffHz(c.depth, std::sqrt(0.5f)), c.centreHz, 0.5f) << c.depth;
        EXPECT_NEAR(sweptband::cutoffHz(c.depth, -1.0f), c.highestHz, 0.5f) << c.depth;
        EXPECT_NEAR(sweptband::cutoffHz(c.depth, 1.0f), c.highestHz, 0.5f) << c.depth;
    }
    // The centre and the swing take the depth's square first: C = 1/(0.002 - 0.00091071427·d -
    // 0.00046428572·d²), A = 1400·d² + 100·d. At these depths (c·d)·d lands apart from c·d².
    for (const float d : {0.23f, 0.43f, 0.57f}) {
        const float squared = d * d;
        const float centre = 1.0f / (0.002f - 0.00091071427f * d - 0.00046428572f * squared);
        const float swing = 1400.0f * squared + 100.0f * d;
        EXPECT_EQ(sweptband::cutoffHz(d, 0.3f), centre + swing * (2.0f * 0.3f * 0.3f - 1.0f)) << d;
    }
}

// The band-pass keeps its peak near unity at every Q and passes little far from its centre.
TEST(BVDelayFilter, BandPassPeaksNearUnityAtItsCentre) {
    for (float damping : {2.0f, 1.0f, 1.0f / 3.0f}) {
        for (float hz : {500.0f, 5000.0f}) {
            LfoTriangle sweep(0.5f, 0.0f, kRate, 1.0f, 0.0f);
            ChamberlinSvf filter(500.0f, 1.0f, kRate);
            float peak = 0.0f;
            for (int i = 0; i < 20000; ++i) {
                const float x = std::sin(2.0f * 3.14159265f * hz * static_cast<float>(i) / kRate);
                const float y = sweptband::process(sweep, filter, x, 0.5f, 0.0f, damping, kRate);
                if (i > 10000) {
                    peak = std::max(peak, std::fabs(y));
                }
            }
            if (hz == 500.0f) {
                EXPECT_NEAR(peak, 1.0f, 0.05f) << damping;
            } else {
                EXPECT_LT(peak, 0.6f * damping) << damping;
            }
        }
    }
}

TEST(BVDelayFilter, PlainEchoesRepeatAtTheTimeAndDecayByTheFeedback) {
    BVDelayFilter delay(delaytest::kFuzzBlock, kRate);
    plainEchoes(delay, 0.05f, 0.5f);
    std::vector<float> outL, outR;
    delaytest::clickResponse(delay, true, true, 12800, outL, outR);
    const float d = 0.05f * kRate + 1.0f;
    for (const std::vector<float>* out : {&outL, &outR}) {
        EXPECT_NEAR(delaytest::echoGain(*out, d), 1.0f, 0.01f);
        EXPECT_NEAR(delaytest::echoGain(*out, 2.0f * d), 0.5f, 0.01f);
        EXPECT_NEAR(delaytest::echoGain(*out, 3.0f * d), 0.25f, 0.01f);
    }
}

// Offset 0.5: the left click comes back at D/2, 3D/2, ...; the right one at D, 2D, ...; offset 0
// brings the left one back at once and then at D, 2D, ...; spread 0 gives both outputs the same sum.
TEST(BVDelayFilterStereo, TheLeftEchoSitsAtTheOffsetAndSpreadZeroIsMono) {
    BVDelayFilterStereo delay(delaytest::kFuzzBlock, kRate);
    plainEchoes(delay, 0.1f, 0.5f);
    delay.setOffset(0.5f, true);
    delay.setStereoSpread(1.0f, true);
    std::vector<float> outL, outR;
    delaytest::clickResponse(delay, true, false, 16000, outL, outR);
    const float d = 0.1f * kRate;
    EXPECT_NEAR(delaytest::echoGain(outL, 0.5f * d), 1.0f, 0.02f);
    EXPECT_NEAR(delaytest::echoGain(outL, 1.5f * d), 0.5f, 0.02f);
    EXPECT_NEAR(delaytest::echoGain(outL, 2.5f * d), 0.25f, 0.02f);
    EXPECT_NEAR(delaytest::sum(outR, 0, outR.size()), 0.0f, 1e-6f);

    BVDelayFilterStereo other(delaytest::kFuzzBlock, kRate);
    plainEchoes(other, 0.1f, 0.5f);
    other.setOffset(0.5f, true);
    other.setStereoSpread(1.0f, true);
    delaytest::clickResponse(other, false, true, 16000, outL, outR);
    EXPECT_NEAR(delaytest::echoGain(outR, d), 1.0f, 0.02f);
    EXPECT_NEAR(delaytest::echoGain(outR, 2.0f * d), 0.5f, 0.02f);
    EXPECT_NEAR(delaytest::sum(outL, 0, outL.size()), 0.0f, 1e-6f);

    // Offset 0: the left echo follows the click at once, within its first samples, and its repeats
    // still come a whole D apart (the repeats line is read at D - 0 D), with nothing in between.
    BVDelayFilterStereo atOnce(delaytest::kFuzzBlock, kRate);
    plainEchoes(atOnce, 0.1f, 0.5f);
    atOnce.setOffset(0.0f, true);
    atOnce.setStereoSpread(1.0f, true);
    delaytest::clickResponse(atOnce, true, false, 16000, outL, outR);
    EXPECT_NEAR(delaytest::sum(outL, 0, 4), 1.0f, 0.02f);
    EXPECT_NEAR(delaytest::sum(outL, 4, static_cast<std::size_t>(d) - 2), 0.0f, 1e-6f);
    EXPECT_NEAR(delaytest::echoGain(outL, d), 0.5f, 0.02f);
    EXPECT_NEAR(delaytest::sum(outL, static_cast<std::size_t>(d) + 22, static_cast<std::size_t>(2.0f * d) - 2),
                0.0f, 1e-6f);
    EXPECT_NEAR(delaytest::echoGain(outL, 2.0f * d), 0.25f, 0.02f);
    EXPECT_NEAR(delaytest::sum(outR, 0, outR.size()), 0.0f, 1e-6f);

    BVDelayFilterStereo mono(delaytest::kFuzzBlock, kRate);
    plainEchoes(mono, 0.1f, 0.5f);
    mono.setStereoSpread(0.0f, true);
    mono.setMixLevel(0.5f, true);
    delaytest::clickResponse(mono, true, false, 16000, outL, outR);
    EXPECT_EQ(outL, outR);
    EXPECT_EQ(outL[0], 1.0f) << "the dry sum";
}

// Each side's echo passes its own swept band-pass: the left one turned by the 90 degree sweep, the
// right one by the 0 degree sweep. With no feedback the lines hold the input alone, so a twin set to
// the plain echo (filter mix 0) gives each side's echo, and the swept twin (filter mix 1) must give
// that echo through a band-pass and sweep built here, with the two inputs apart. The sweeps turn at
// the built speed, below their 0.5 Hz build rate, so their counters keep the quarter period apart.
template <typename Delay> void expectEachSideSweptByItsOwnPhase(const char* what) {
    Delay plain(delaytest::kFuzzBlock, kRate);
    Delay swept(delaytest::kFuzzBlock, kRate);
    for (Delay* d : {&plain, &swept}) {
        d->setDelayTime(0.01f, true);
        d->setFeedback(0.0f, true);
        d->setMixLevel(1.0f, true);
        d->setSweepDepth(1.0f, true);
        d->setResonance(0.8f, true);
    }
    plain.setFilterMix(0.0f, true);
    swept.setFilterMix(1.0f, true);
    LfoTriangle sweepLeft(0.5f, 90.0f, kRate, 1.0f, 0.0f);
    LfoTriangle sweepRight(0.5f, 0.0f, kRate, 1.0f, 0.0f);
    ChamberlinSvf bandLeft(500.0f, 1.0f, kRate);
    ChamberlinSvf bandRight(500.0f, 1.0f, kRate);
    const float speedHz = swept.getSweepSpeedTargetHz();
    const float damping = swept.getDampingTarget();
    const std::vector<float> noiseL = delaytest::noise(static_cast<std::size_t>(delaytest::kFuzzBlock) * 200, 3u);
    const std::vector<float> noiseR = delaytest::noise(noiseL.size(), 8u);
    std::vector<float> inL(delaytest::kFuzzBlock), inR(delaytest::kFuzzBlock);
    std::vector<float> echoL(delaytest::kFuzzBlock), echoR(delaytest::kFuzzBlock);
    std::vector<float> outL(delaytest::kFuzzBlock), outR(delaytest::kFuzzBlock);
    double apart = 0.0;
    for (std::size_t at = 0; at < noiseL.size(); at += static_cast<std::size_t>(delaytest::kFuzzBlock)) {
        for (std::size_t i = 0; i < inL.size(); ++i) {
            inL[i] = noiseL[at + i];
            inR[i] = 0.3f * noiseR[at + i];
        }
        plain.process(inL.data(), inR.data(), echoL.data(), echoR.data());
        swept.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (std::size_t i = 0; i < inL.size(); ++i) {
            const float wantL = sweptband::process(sweepLeft, bandLeft, echoL[i], speedHz, 1.0f, damping, kRate);
            const float wantR = sweptband::process(sweepRight, bandRight, echoR[i], speedHz, 1.0f, damping, kRate);
            ASSERT_EQ(outL[i], wantL) << what << " left, sample " << at + i;
            ASSERT_EQ(outR[i], wantR) << what << " right, sample " << at + i;
            apart += std::fabs(static_cast<double>(echoL[i]) - echoR[i]);
        }
    }
    EXPECT_GT(apart, 100.0) << what << ": the two sides' echoes differ";
}

TEST(BVDelayFilter, EachSidesEchoIsSweptByItsOwnPhase) {
    expectEachSideSweptByItsOwnPhase<BVDelayFilter>("mono form");
    expectEachSideSweptByItsOwnPhase<BVDelayFilterStereo>("stereo form");
}

template <typename Delay> void expectSeamlessCounts(std::size_t chunk, std::size_t lineSize) {
    Delay delay(1, kRate);
    plainEchoes(delay, 0.2f, 0.5f);
    delay.setMixLevel(0.5f, true);
    delay.setDelayTimeSeamless(0.1f);
    float inL = 0.25f, inR = -0.25f, outL = 0.0f, outR = 0.0f;
    delaytest::expectSeamlessChange([&] { return delay.getSeamlessPhase(); },
                                    [&](SeamlessTimeChange::Phase at) {
                                        delay.process(&inL, &inR, &outL, &outR);
                                        if (at == SeamlessTimeChange::Phase::clearing) {
                                            ASSERT_FLOAT_EQ(outL, 0.25f) << "the dry signal alone";
                                            ASSERT_FLOAT_EQ(outR, -0.25f);
                                        }
                                    },
                                    lineSize, chunk);
    EXPECT_FLOAT_EQ(delay.getDelayTargetSec(), 0.1f);

    // Asked again 200 samples into a fade or 40 into the clear, the change starts over: the whole
    // fade-out from position 0, and the clear from the lines' first cell.
    for (const SeamlessTimeChange::Phase restartIn : delaytest::kRestartPhases) {
        SCOPED_TRACE(static_cast<int>(restartIn));
        Delay again(1, kRate);
        plainEchoes(again, 0.2f, 0.5f);
        delaytest::expectSeamlessRestart(
            [&] { return again.getSeamlessPhase(); },
            [&](SeamlessTimeChange::Phase) { again.process(&inL, &inR, &outL, &outR); },
            [&] { again.setDelayTimeSeamless(0.3f); }, restartIn,
            restartIn == SeamlessTimeChange::Phase::clearing ? 40 : 200, lineSize, chunk);
        EXPECT_FLOAT_EQ(again.getDelayTargetSec(), 0.3f);
    }
}

TEST(BVDelayFilter, SeamlessChangeFadesClearsAndFadesIn) {
    expectSeamlessCounts<BVDelayFilter>(512, BVDelayFilter(1, kRate).getLineBufferSize());
    expectSeamlessCounts<BVDelayFilterStereo>(
        256, FractionalDelay(static_cast<std::size_t>(2.0f * kRate), 1).getBufferSize());
}

// The fades follow their laws in both forms: 1 - k/441 out, (k/441)^4 in, on the swept and the plain
// echo alike (filter mix 0.5); the stereo form's spread of 0.6 fades the mono part's echoes too. The
// fade steps by 1/floor(0.01 fs): at 22.05 kHz, where 0.01 fs is 220.5, 1 - k/220 and (k/220)^4.
// Each fade lasts floor(0.01 fs) samples, also at 22.05 kHz and 96 kHz, where the float sum of its
// steps stops a rounding short of 1.
template <typename Delay> void expectFadeLaws(float rate) {
    delaytest::expectSeamlessFadeLaws<Delay>(
        [](Delay& d) {
            d.setDelayTime(0.1f, true);
            d.setFeedback(0.0f, true);
            d.setMixLevel(1.0f, true);
            d.setFilterMix(0.5f, true);
            if constexpr (std::is_same_v<Delay, BVDelayFilterStereo>) {
                d.setStereoSpread(0.6f, true);
            }
        },
        [](Delay& d, float seconds) { d.setDelayTimeSeamless(seconds); },
        [](Delay& d, float seconds) { d.setDelayTime(seconds, true); }, rate);
}

TEST(BVDelayFilter, TheSeamlessFadeOutIsLinearAndTheFadeInFollowsTheFourthPower) {
    for (const float rate : {kRate, 22050.0f, 96000.0f}) {
        SCOPED_TRACE(rate);
        expectFadeLaws<BVDelayFilter>(rate);
        expectFadeLaws<BVDelayFilterStereo>(rate);
    }
}

// The controls glide per sample, so a 13-sample block gives what 13 single samples give.
template <typename Delay> void sweptSettings(Delay& d) {
    d.setDelayTime(0.01f, false);
    d.setFeedback(0.7f, false);
    d.setMixLevel(0.6f, false);
    d.setSweepDepth(1.0f, false);
    d.setSweepSpeed(1.0f, false);
    d.setResonance(0.8f, false);
    d.setFilterMix(0.3f, false);
}

TEST(BVDelayFilter, BlockOfThirteenEqualsSingleSamples) {
    delaytest::expectBlockOfThirteenEqualsSingleSamples<BVDelayFilter>(sweptSettings<BVDelayFilter>);
    delaytest::expectBlockOfThirteenEqualsSingleSamples<BVDelayFilterStereo>(sweptSettings<BVDelayFilterStereo>);
}

TEST(BVDelayFilter, OutputStaysBoundedAndFiniteUnderSetterFuzz) {
    struct Case {
        float seconds, feedback, mix, speed, depth, resonance, filterMix, offset, spread;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0.3f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f},
        {0.001f, 0.9f, 0.5f, 0.0f, 1.0f, 1.0f, 0.5f, 1.0f, 0.0f},
        {2.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.5f},
        {-1.0f, 5.0f, 3.0f, 9.0f, 4.0f, 7.0f, 2.0f, 3.0f, -2.0f},
        {nan, nan, nan, nan, nan, nan, nan, nan, nan},
        {inf, 1e9f, -inf, inf, -inf, inf, -inf, inf, inf},
    };
    const std::vector<float> in = delaytest::noise(static_cast<std::size_t>(2.0f * kRate), 11u);
    for (const Case& c : cases) {
        BVDelayFilter mono(delaytest::kFuzzBlock, kRate);
        BVDelayFilterStereo stereo(delaytest::kFuzzBlock, kRate);
        auto apply = [&](auto& d) {
            d.setDelayTime(c.seconds, true);
            d.setFeedback(c.feedback, true);
            d.setMixLevel(c.mix, true);
            d.setSweepSpeed(c.speed, true);
            d.setSweepDepth(c.depth, true);
            d.setResonance(c.resonance, true);
            d.setFilterMix(c.filterMix, true);
        };
        apply(mono);
        apply(stereo);
        stereo.setOffset(c.offset, true);
        stereo.setStereoSpread(c.spread, true);
        int block = 0;
        EXPECT_LT(delaytest::fuzzPeak(in,
                                      [&](float* l, float* r) {
                                          if (++block == 400) {
                                              mono.setDelayTimeSeamless(c.seconds);
                                          }
                                          mono.process(l, r, l, r);
                                      }),
                  20.0f);
        block = 0;
        EXPECT_LT(delaytest::fuzzPeak(in,
                                      [&](float* l, float* r) {
                                          if (++block == 400) {
                                              stereo.setDelayTimeSeamless(c.seconds);
                                          }
                                          stereo.process(l, r, l, r);
                                      }),
                  20.0f);
    }
}


// The block against its steps written out, bit for bit, with the two inputs apart, from lines,
// sweeps and filters of our own built as the delay builds its own (its glides taken as set): per
// sample the wet, dry, filtered, plain, speed, depth, damping, time and feedback glides; each line
// read at the time; each sweep retuned and stepped, its square placing the band-pass on its arc
// around the depth's centre, the input scaled by about Q into one Chamberlin step; each side's
// filtered and plain echo under the faded wet over its dry input; and each line's write of the
// feedback on its echo over its own input. A time glide, then a seamless change through its
// fade-out, emptied filters, cleared lines and fade-in.
TEST(BVDelayFilter, TheBlockIsItsStepsWithTheInputsApartThroughASeamlessChange) {
    constexpr int kBlock = 64;
    BVDelayFilter delay(kBlock, kRate);
    delay.setDelayTime(0.03f, true);
    delay.setFeedback(0.6f, false);
    delay.setMixLevel(0.7f, false);
    delay.setSweepDepth(0.8f, false);
    delay.setSweepSpeed(0.4f, false);
    delay.setResonance(3.0f, false);
    delay.setFilterMix(0.6f, false);
    SmoothedValue time = delay.getDelaySmoother(), wet = delay.getWetSmoother(), dry = delay.getDrySmoother(),
                  fb = delay.getFeedbackSmoother(), depth = delay.getDepthSmoother(), speed = delay.getSpeedSmoother(),
                  damping = delay.getDampingSmoother(), filtered = delay.getFilteredSmoother(),
                  plain = delay.getPlainSmoother();
    LfoTriangle sweeps[2] = {LfoTriangle(0.5f, 90.0f, kRate, 1.0f, 0.0f), LfoTriangle(0.5f, 0.0f, kRate, 1.0f, 0.0f)};
    ChamberlinSvf filters[2] = {ChamberlinSvf(500.0f, 1.0f, kRate), ChamberlinSvf(500.0f, 1.0f, kRate)};
    FractionalDelay lines[2] = {FractionalDelay(static_cast<std::size_t>(2.0f * kRate + 3.0f), FractionalDelay::kAllpass),
                                FractionalDelay(static_cast<std::size_t>(2.0f * kRate + 3.0f), FractionalDelay::kAllpass)};
    const std::size_t bufferSize = lines[0].getBufferSize();
    ASSERT_EQ(bufferSize, delay.getLineBufferSize());
    int state = 0, seenStates = 0;
    float fadePosition = 0.0f;
    const float fadeStep = 1.0f / static_cast<float>(static_cast<int>(kRate * 0.01f));
    std::size_t clearPosition = 0;
    constexpr int kBlocks = 700;
    const std::size_t total = static_cast<std::size_t>(kBlock) * kBlocks;
    const std::vector<float> noiseL = delaytest::noise(total, 151u), noiseR = delaytest::noise(total, 152u);
    std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < kBlocks; ++b) {
        if (b == 150) {
            delay.setDelayTime(0.05f, false);
            time.setTarget(0.05f, false);
        }
        if (b == 400) {
            delay.setDelayTimeSeamless(0.04f);
            fadePosition = 0.0f;
            clearPosition = 0;
            state = 1;
        }
        const std::size_t at = static_cast<std::size_t>(b) * kBlock;
        const bool playing = b % 150 < 50;
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            l[i] = playing ? noiseL[at + i] : 0.0f;
            r[i] = playing ? 0.5f * noiseR[at + i] : 0.0f;
        }
        delay.process(l.data(), r.data(), outL.data(), outR.data());
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            const float gw = wet.process(), gd = dry.process(), lf = filtered.process(), lp = plain.process(),
                        hz = speed.process(), d = depth.process(), q = damping.process(),
                        samples = time.process() * kRate, g = fb.process();
            const float x[2] = {l[i], r[i]};
            float echo[2], out[2];
            for (int side = 0; side < 2; ++side) {
                echo[side] = lines[side].read(samples);
                sweeps[side].setFreq(std::min(hz, 0.5f * kRate));
                const float v = sweeps[side].process();
                const float centre = 1.0f / (0.002f - 0.00091071427f * d - 0.00046428572f * (d * d));
                const float swing = 1400.0f * (d * d) + 100.0f * d;
                filters[side].setFreqFast(centre + swing * (2.0f * v * v - 1.0f), kRate);
                filters[side].setDamping(q);
                filters[side].process(1.0f / (0.99177235f * (1.0f / q) + 0.002688735f) * echo[side]);
                out[side] = (filters[side].getBandPass() * lf + echo[side] * lp) * gw;
            }
            seenStates |= 1 << state;
            if (state == 2) {
                ASSERT_EQ(outL[i], x[0] * gd) << "block " << b << " sample " << i;
                ASSERT_EQ(outR[i], x[1] * gd) << "block " << b << " sample " << i;
                const std::size_t end = std::min(bufferSize, clearPosition + 512);
                lines[0].fillRange(clearPosition, end, 0.0f);
                lines[1].fillRange(clearPosition, end, 0.0f);
                clearPosition = end;
                if (clearPosition >= bufferSize) {
                    clearPosition = 0;
                    state = 3;
                }
                continue;
            }
            float fade = 1.0f;
            if (state != 0) {
                fade = state == 1 ? 1.0f - fadePosition : fadePosition * fadePosition * (fadePosition * fadePosition);
                fadePosition += fadeStep;
                if (fadePosition >= 1.0f) {
                    fadePosition = 0.0f;
                    if (state == 1) {
                        state = 2;
                        filters[0].reset();
                        filters[1].reset();
                        time.setTarget(0.04f, true);
                    } else {
                        state = 0;
                    }
                }
            }
            ASSERT_EQ(outL[i], out[0] * fade + x[0] * gd) << "state " << state << " block " << b << " sample " << i;
            ASSERT_EQ(outR[i], out[1] * fade + x[1] * gd) << "state " << state << " block " << b << " sample " << i;
            lines[0].write((g * echo[0] + x[0]) * fade);
            lines[1].write((g * echo[1] + x[1]) * fade);
        }
        ASSERT_EQ(static_cast<int>(delay.getSeamlessPhase()), state) << "block " << b;
    }
    EXPECT_EQ(seenStates, 15); // every state of the change was run
}


// The stereo form's block against its steps written out, bit for bit, with the two inputs apart, from
// three lines, sweeps and filters of our own built as it builds its own (its glides taken as set):
// per sample the nine glides and then the offset and spread; the right line read at the time D and
// the left at o D; the swept band-passes as in the mono form; the mono part of both dry inputs and
// both faded wets under 1 - s, added to each side's own under s; the left line's write of the
// feedback on the repeats line read at D - o D over the left input, the right's of the feedback on
// its echo over the right input, and the repeats line taking the left echo. A time glide and a
// seamless change through its four states.
TEST(BVDelayFilterStereo, TheBlockIsItsStepsWithTheInputsApartThroughASeamlessChange) {
    constexpr int kBlock = 64;
    BVDelayFilterStereo delay(kBlock, kRate);
    delay.setDelayTime(0.03f, true);
    delay.setFeedback(0.6f, false);
    delay.setMixLevel(0.7f, false);
    delay.setSweepDepth(0.8f, false);
    delay.setSweepSpeed(0.4f, false);
    delay.setResonance(3.0f, false);
    delay.setFilterMix(0.6f, false);
    delay.setOffset(0.3f, false);
    delay.setStereoSpread(0.6f, false);
    SmoothedValue time = delay.getDelaySmoother(), wet = delay.getWetSmoother(), dry = delay.getDrySmoother(),
                  fb = delay.getFeedbackSmoother(), depth = delay.getDepthSmoother(), speed = delay.getSpeedSmoother(),
                  damping = delay.getDampingSmoother(), filtered = delay.getFilteredSmoother(),
                  plain = delay.getPlainSmoother(), offset = delay.getOffsetSmoother(), spread = delay.getSpreadSmoother();
    LfoTriangle sweeps[2] = {LfoTriangle(0.5f, 90.0f, kRate, 1.0f, 0.0f), LfoTriangle(0.5f, 0.0f, kRate, 1.0f, 0.0f)};
    ChamberlinSvf filters[2] = {ChamberlinSvf(500.0f, 1.0f, kRate), ChamberlinSvf(500.0f, 1.0f, kRate)};
    const auto line = [] { return FractionalDelay(static_cast<std::size_t>(2.0f * kRate), FractionalDelay::kAllpass); };
    FractionalDelay left = line(), right = line(), repeats = line();
    const std::size_t bufferSize = left.getBufferSize();
    int state = 0, seenStates = 0;
    float fadePosition = 0.0f, pending = 0.0f;
    const float fadeStep = 1.0f / static_cast<float>(static_cast<int>(kRate * 0.01f));
    std::size_t clearPosition = 0;
    constexpr int kBlocks = 700;
    const std::size_t total = static_cast<std::size_t>(kBlock) * kBlocks;
    const std::vector<float> noiseL = delaytest::noise(total, 161u), noiseR = delaytest::noise(total, 162u);
    std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < kBlocks; ++b) {
        if (b == 150) {
            delay.setDelayTime(0.05f, false);
            time.setTarget(0.05f, false);
        }
        // The second change goes to 0.015 s, where the left echo's 0.3 D (198 samples) comes
        // inside the fade-in: its feedback line takes the faded echo.
        if (b == 400 || b == 600) {
            pending = b == 400 ? 0.04f : 0.015f;
            delay.setDelayTimeSeamless(pending);
            fadePosition = 0.0f;
            clearPosition = 0;
            state = 1;
        }
        const std::size_t at = static_cast<std::size_t>(b) * kBlock;
        const bool playing = b % 150 < 50;
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            l[i] = playing ? noiseL[at + i] : 0.0f;
            r[i] = playing ? 0.5f * noiseR[at + i] : 0.0f;
        }
        delay.process(l.data(), r.data(), outL.data(), outR.data());
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            const float gw = wet.process(), gd = dry.process(), lf = filtered.process(), lp = plain.process(),
                        hz = speed.process(), d = depth.process(), q = damping.process(),
                        samples = time.process() * kRate, g = fb.process();
            const float o = offset.process(), width = spread.process();
            const float xL = l[i], xR = r[i];
            const float leftAt = o * samples;
            const float echo[2] = {left.read(leftAt), right.read(samples)};
            float w[2];
            for (int side = 0; side < 2; ++side) {
                sweeps[side].setFreq(std::min(hz, 0.5f * kRate));
                const float v = sweeps[side].process();
                const float centre = 1.0f / (0.002f - 0.00091071427f * d - 0.00046428572f * (d * d));
                const float swing = 1400.0f * (d * d) + 100.0f * d;
                filters[side].setFreqFast(centre + swing * (2.0f * v * v - 1.0f), kRate);
                filters[side].setDamping(q);
                filters[side].process(1.0f / (0.99177235f * (1.0f / q) + 0.002688735f) * echo[side]);
                w[side] = filters[side].getBandPass() * lf + echo[side] * lp;
            }
            seenStates |= 1 << state;
            if (state == 2) {
                const float mono = (xL + xR) * gd * (1.0f - width);
                ASSERT_EQ(outL[i], xL * gd * width + mono) << "block " << b << " sample " << i;
                ASSERT_EQ(outR[i], xR * gd * width + mono) << "block " << b << " sample " << i;
                const std::size_t end = std::min(bufferSize, clearPosition + 256);
                for (FractionalDelay* cleared : {&left, &right, &repeats}) {
                    cleared->fillRange(clearPosition, end, 0.0f);
                }
                clearPosition = end;
                if (clearPosition >= bufferSize) {
                    clearPosition = 0;
                    state = 3;
                }
                continue;
            }
            float fade = 1.0f;
            if (state != 0) {
                fade = state == 1 ? 1.0f - fadePosition : fadePosition * fadePosition * (fadePosition * fadePosition);
                fadePosition += fadeStep;
                if (fadePosition >= 1.0f) {
                    fadePosition = 0.0f;
                    if (state == 1) {
                        state = 2;
                        filters[0].reset();
                        filters[1].reset();
                        time.setTarget(pending, true);
                    } else {
                        state = 0;
                    }
                }
            }
            const float mono = ((xL + xR) * gd + (w[0] + w[1]) * gw * fade) * (1.0f - width);
            ASSERT_EQ(outL[i], (w[0] * gw * fade + xL * gd) * width + mono) << "state " << state << " block " << b << " " << i;
            ASSERT_EQ(outR[i], (w[1] * gw * fade + xR * gd) * width + mono) << "state " << state << " block " << b << " " << i;
            left.write((g * repeats.read(samples - leftAt) + xL) * fade);
            right.write((g * echo[1] + xR) * fade);
            repeats.write(echo[0] * fade);
        }
        ASSERT_EQ(static_cast<int>(delay.getSeamlessPhase()), state) << "block " << b;
    }
    EXPECT_EQ(seenStates, 15); // every state of the change was run
}

// The stereo form's spread jumps with the init flag and glides without it.
TEST(BVDelayFilter, TheStereoSpreadJumpsWithTheFlagAndGlidesWithout) {
    const auto make = [] {
        auto delay = std::make_unique<BVDelayFilterStereo>(delaytest::kFuzzBlock, kRate);
        delay->setDelayTime(0.1f, true);
        delay->setMixLevel(0.8f, true);
        delay->setFeedback(0.3f, true);
        return delay;
    };
    const auto runBlock = [](BVDelayFilterStereo& delay, int b) {
        std::vector<float> inL = delaytest::noise(delaytest::kFuzzBlock, 60u + static_cast<unsigned>(b));
        std::vector<float> inR = delaytest::noise(delaytest::kFuzzBlock, 7000u + static_cast<unsigned>(b));
        std::vector<float> outL(delaytest::kFuzzBlock), outR(delaytest::kFuzzBlock);
        delay.process(inL.data(), inR.data(), outL.data(), outR.data());
        outL.insert(outL.end(), outR.begin(), outR.end());
        return outL;
    };
    initflag::expectJumpsAndGlideArrives(
        "spread", make, [](BVDelayFilterStereo& d, bool f) { d.setStereoSpread(0.3f, f); }, runBlock, 200, 0, -1.0,
        4);
}

// Every knob the mono and stereo forms share jumps with the init flag and glides without it (the
// feedback is heard one echo later).
TEST(BVDelayFilter, EachSharedKnobJumpsWithTheFlagAndGlidesWithout) {
    struct Row {
        const char* name;
        void (*set)(BVDelayFilter&, bool);
        int lookBlocks;
    };
    const Row rows[] = {
        {"setDelayTime", [](BVDelayFilter& d, bool f) { d.setDelayTime(0.2f, f); }, 4},
        {"setFeedback", [](BVDelayFilter& d, bool f) { d.setFeedback(0.8f, f); }, 80},
        {"setMixLevel", [](BVDelayFilter& d, bool f) { d.setMixLevel(0.3f, f); }, 4},
        {"setSweepSpeed", [](BVDelayFilter& d, bool f) { d.setSweepSpeed(0.9f, f); }, 4},
        {"setSweepDepth", [](BVDelayFilter& d, bool f) { d.setSweepDepth(0.1f, f); }, 4},
        {"setResonance", [](BVDelayFilter& d, bool f) { d.setResonance(0.9f, f); }, 4},
        {"setFilterMix", [](BVDelayFilter& d, bool f) { d.setFilterMix(0.9f, f); }, 4},
    };
    const auto make = [] {
        auto delay = std::make_unique<BVDelayFilter>(delaytest::kFuzzBlock, kRate);
        delay->setDelayTime(0.1f, true);
        delay->setMixLevel(0.8f, true);
        delay->setFeedback(0.3f, true);
        delay->setFilterMix(0.5f, true);
        delay->setSweepDepth(0.5f, true);
        delay->setSweepSpeed(0.5f, true);
        delay->setResonance(0.5f, true);
        return delay;
    };
    const auto runBlock = [](BVDelayFilter& delay, int b) {
        std::vector<float> inL = delaytest::noise(delaytest::kFuzzBlock, 60u + static_cast<unsigned>(b));
        std::vector<float> inR = delaytest::noise(delaytest::kFuzzBlock, 7000u + static_cast<unsigned>(b));
        std::vector<float> outL(delaytest::kFuzzBlock), outR(delaytest::kFuzzBlock);
        delay.process(inL.data(), inR.data(), outL.data(), outR.data());
        outL.insert(outL.end(), outR.begin(), outR.end());
        return outL;
    };
    for (const Row& row : rows) {
        initflag::expectJumpsAndGlideArrives(row.name, make, row.set, runBlock, 200, 0, -1.0, row.lookBlocks);
    }
}

} // namespace
