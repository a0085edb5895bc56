#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "DelayTestSupport.h"
#include "InitFlagChecks.h"
#include "dsp4-math/DigitalColor.h"
#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

#include "delay/HaloDelay/HaloDelay.h"
#include "delay/HaloDelay/HaloDelayStereo.h"
#include "tables/DelayReverbTables.h"

// The setters' forms: the ones that take the init flag and the ones that take the value alone.
static_assert(std::is_convertible_v<decltype(&HaloDelay::setDelayTime), void (HaloDelay::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&HaloDelay::setDelayTimeSeamless), void (HaloDelay::*)(float)>);
static_assert(std::is_convertible_v<decltype(&HaloDelay::setFeedback), void (HaloDelay::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&HaloDelay::setDepth), void (HaloDelay::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&HaloDelay::setRate), void (HaloDelay::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&HaloDelay::setSaturation), void (HaloDelay::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&HaloDelay::setTone), void (HaloDelay::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&HaloDelay::setHighpass), void (HaloDelay::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&HaloDelay::setMix), void (HaloDelay::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&HaloDelay::setMode), void (HaloDelay::*)(int)>);
static_assert(std::is_convertible_v<decltype(&HaloDelayStereo::setDelayTime), void (HaloDelayStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&HaloDelayStereo::setDelayTimeSeamless),
                                    void (HaloDelayStereo::*)(float)>);
static_assert(std::is_convertible_v<decltype(&HaloDelayStereo::setFeedback), void (HaloDelayStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&HaloDelayStereo::setDepth), void (HaloDelayStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&HaloDelayStereo::setRate), void (HaloDelayStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&HaloDelayStereo::setSaturation), void (HaloDelayStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&HaloDelayStereo::setTone), void (HaloDelayStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&HaloDelayStereo::setHighpass), void (HaloDelayStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&HaloDelayStereo::setMix), void (HaloDelayStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&HaloDelayStereo::setMode), void (HaloDelayStereo::*)(int)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

// (10^m - 1)/9, the shaper behind Depth and Rate.
float shaped(float m) {
    return (std::pow(10.0f, m) - 1.0f) / 9.0f;
}

HaloDelay makeCore(int blockSize = kBlock) {
    return HaloDelay(blockSize, kRate, 90.0f, 0.0f, 0.0f, 90.0f, 256);
}

// A clean voice: no modulation, no colour, open filters, wet only.
void cleanVoice(HaloDelay& halo, int mode, float seconds, float feedback) {
    halo.setMode(mode);
    halo.setDelayTime(seconds, true);
    halo.setFeedback(feedback, true);
    halo.setDepth(0.0f, true);
    halo.setRate(0.0f, true);
    halo.setSaturation(0.0f, true);
    halo.setTone(1.0f, true);
    halo.setHighpass(0.0f, true);
    halo.setMix(1.0f, true);
}

std::vector<float> impulseResponse(HaloDelay& halo, std::size_t length) {
    std::vector<float> in(length, 0.0f), out(length, 0.0f);
    in[0] = 1.0f;
    for (std::size_t i = 0; i + kBlock <= length; i += kBlock) {
        halo.processMono(in.data() + i, out.data() + i);
    }
    return out;
}

// The sum of a response over a few samples from an echo's position: the loop's filters have unit
// gain at DC, so it is the echo's gain.
float echoAt(const std::vector<float>& response, float position) {
    const auto from = static_cast<std::size_t>(position) - 2;
    return delaytest::sum(response, from, from + 40);
}

// The six knob tapers, eleven breakpoints each over the knob's travel, as the controls read them.
TEST(HaloDelay, TheKnobTapersHoldTheirBreakpoints) {
    using Table = std::array<float, 11>;
    const struct {
        const char* name;
        const Table& table;
        Table expected;
    } tapers[] = {
        {"depth", tables::kHaloDepthTaper, {0, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.45f, 0.5f}},
        {"rate", tables::kHaloRateTaper, {0, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.5f, 0.7f, 0.8f, 0.9f, 1}},
        {"drive", tables::kHaloSaturationDriveTaper, {0.1f, 0.28f, 0.46f, 0.64f, 0.82f, 1, 1.4f, 1.8f, 2.2f, 2.6f, 3}},
        {"blend", tables::kHaloSaturationBlendTaper, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"makeup", tables::kHaloSaturationMakeupTaper, {1, 3.5f, 1.85f, 1.2f, 0.85f, 0.6f, 0.55f, 0.5f, 0.5f, 0.4f, 0.35f}},
        {"tone", tables::kHaloToneTaper, {0, 0.03f, 0.06f, 0.09f, 0.12f, 0.15f, 0.4f, 0.6f, 0.7f, 0.85f, 1}},
    };
    for (const auto& t : tapers) {
        EXPECT_EQ(t.table, t.expected) << t.name;
    }
    // And the controls read them at their breakpoints: saturation 0.3 makes up by 1.2 and drives by
    // 0.64, tone 0.6 puts the cutoff at 1000 + 7750 x 0.4 Hz.
    HaloDelay halo = makeCore();
    halo.setSaturation(0.3f, true);
    EXPECT_NEAR(halo.getMakeupTarget(), 1.2f, 1e-6f);
    EXPECT_NEAR(halo.getDriveTarget(), 0.64f, 1e-6f);
    halo.setTone(0.6f, true);
    EXPECT_NEAR(halo.getToneCutoffTargetHz(), 4100.0f, 1e-3f);
}

TEST(HaloDelay, ControlsMapOntoTheirRanges) {
    struct Case {
        const char* what;
        void (*set)(HaloDelay&, float);
        float value;
        float (*read)(const HaloDelay&);
        float expected;
    };
    const float fs = kRate;
    const Case cases[] = {
        {"rate 0 is 0.1 Hz", [](HaloDelay& h, float v) { h.setRate(v, true); }, 0.0f,
         [](const HaloDelay& h) { return h.getRateTargetHz(); }, 0.1f},
        {"rate 1 is 10 Hz", [](HaloDelay& h, float v) { h.setRate(v, true); }, 1.0f,
         [](const HaloDelay& h) { return h.getRateTargetHz(); }, 10.0f},
        {"rate 0 keeps the sines 90 degrees apart", [](HaloDelay& h, float v) { h.setRate(v, true); }, 0.0f,
         [](const HaloDelay& h) { return h.getPhaseOffsetTargetDeg(); }, 0.0f},
        {"rate 1 puts them in phase", [](HaloDelay& h, float v) { h.setRate(v, true); }, 1.0f,
         [](const HaloDelay& h) { return h.getPhaseOffsetTargetDeg(); }, 90.0f},
        // Between the ends: rate 0.5 stands on the taper's 0.25, shaped to (10^0.25 - 1) / 9.
        {"rate 0.5", [](HaloDelay& h, float v) { h.setRate(v, true); }, 0.5f,
         [](const HaloDelay& h) { return h.getRateTargetHz(); }, 0.1f + 9.9f * shaped(0.25f)},
        {"rate 0.5 brings the sines that much closer", [](HaloDelay& h, float v) { h.setRate(v, true); }, 0.5f,
         [](const HaloDelay& h) { return h.getPhaseOffsetTargetDeg(); }, 90.0f * shaped(0.25f)},
        {"depth 0.5 on line 2", [](HaloDelay& h, float v) { h.setDepth(v, true); }, 0.5f,
         [](const HaloDelay& h) { return h.getDepth2TargetSamples(); }, 0.015f * fs * shaped(0.25f)},
        {"tone 0.5", [](HaloDelay& h, float v) { h.setTone(v, true); }, 0.5f,
         [](const HaloDelay& h) { return h.getToneCutoffTargetHz(); }, 2162.5f},
        {"high-pass 0.5", [](HaloDelay& h, float v) { h.setHighpass(v, true); }, 0.5f,
         [](const HaloDelay& h) { return h.getHighpassCutoffTargetHz(); }, 150.0f},
        {"depth 1 on line 1", [](HaloDelay& h, float v) { h.setDepth(v, true); }, 1.0f,
         [](const HaloDelay& h) { return h.getDepth1TargetSamples(); }, 0.009f * fs * shaped(0.5f)},
        {"depth 1 on line 2", [](HaloDelay& h, float v) { h.setDepth(v, true); }, 1.0f,
         [](const HaloDelay& h) { return h.getDepth2TargetSamples(); }, 0.015f * fs * shaped(0.5f)},
        {"depth 0 is no sweep", [](HaloDelay& h, float v) { h.setDepth(v, true); }, 0.0f,
         [](const HaloDelay& h) { return h.getDepth1TargetSamples(); }, 0.0f},
        {"tone 0", [](HaloDelay& h, float v) { h.setTone(v, true); }, 0.0f,
         [](const HaloDelay& h) { return h.getToneCutoffTargetHz(); }, 1000.0f},
        {"tone 1", [](HaloDelay& h, float v) { h.setTone(v, true); }, 1.0f,
         [](const HaloDelay& h) { return h.getToneCutoffTargetHz(); }, 8750.0f},
        {"tone above 1 is held", [](HaloDelay& h, float v) { h.setTone(v, true); }, 3.0f,
         [](const HaloDelay& h) { return h.getToneCutoffTargetHz(); }, 8750.0f},
        {"high-pass 0 is 0 Hz", [](HaloDelay& h, float v) { h.setHighpass(v, true); }, 0.0f,
         [](const HaloDelay& h) { return h.getHighpassCutoffTargetHz(); }, 0.0f},
        {"high-pass 1", [](HaloDelay& h, float v) { h.setHighpass(v, true); }, 1.0f,
         [](const HaloDelay& h) { return h.getHighpassCutoffTargetHz(); }, 300.0f},
        {"a negative high-pass is 0 Hz", [](HaloDelay& h, float v) { h.setHighpass(v, true); }, -1.0f,
         [](const HaloDelay& h) { return h.getHighpassCutoffTargetHz(); }, 0.0f},
        // The knobs are held to 0..1 before their laws: past an end they act as the end.
        {"high-pass 2 is held to 1", [](HaloDelay& h, float v) { h.setHighpass(v, true); }, 2.0f,
         [](const HaloDelay& h) { return h.getHighpassCutoffTargetHz(); }, 300.0f},
        {"an infinite high-pass is held to 1", [](HaloDelay& h, float v) { h.setHighpass(v, true); },
         std::numeric_limits<float>::infinity(), [](const HaloDelay& h) { return h.getHighpassCutoffTargetHz(); },
         300.0f},
        {"saturation 1.2 is held to 1", [](HaloDelay& h, float v) { h.setSaturation(v, true); }, 1.2f,
         [](const HaloDelay& h) { return h.getDampingCutoffTargetHz(); }, 2725.0f},
        {"saturation 3 damps as 1 does", [](HaloDelay& h, float v) { h.setSaturation(v, true); }, 3.0f,
         [](const HaloDelay& h) { return h.getDampingCutoffTargetHz(); }, 2725.0f},
        {"saturation -1 damps as 0 does", [](HaloDelay& h, float v) { h.setSaturation(v, true); }, -1.0f,
         [](const HaloDelay& h) { return h.getDampingCutoffTargetHz(); }, 8750.0f},
        {"saturation 3 drives as 1 does", [](HaloDelay& h, float v) { h.setSaturation(v, true); }, 3.0f,
         [](const HaloDelay& h) { return h.getDriveTarget(); }, 3.0f},
        {"saturation 0 blends nothing in", [](HaloDelay& h, float v) { h.setSaturation(v, true); }, 0.0f,
         [](const HaloDelay& h) { return h.getBlendTarget(); }, 0.0f},
        {"saturation 0 damps at 8750 Hz", [](HaloDelay& h, float v) { h.setSaturation(v, true); }, 0.0f,
         [](const HaloDelay& h) { return h.getDampingCutoffTargetHz(); }, 8750.0f},
        {"saturation 0.1 is fully coloured", [](HaloDelay& h, float v) { h.setSaturation(v, true); }, 0.1f,
         [](const HaloDelay& h) { return h.getBlendTarget(); }, 1.0f},
        {"saturation 0.1 makeup", [](HaloDelay& h, float v) { h.setSaturation(v, true); }, 0.1f,
         [](const HaloDelay& h) { return h.getMakeupTarget(); }, 3.5f},
        {"saturation 1 drive", [](HaloDelay& h, float v) { h.setSaturation(v, true); }, 1.0f,
         [](const HaloDelay& h) { return h.getDriveTarget(); }, 3.0f},
        {"saturation 1 damps at 2725 Hz", [](HaloDelay& h, float v) { h.setSaturation(v, true); }, 1.0f,
         [](const HaloDelay& h) { return h.getDampingCutoffTargetHz(); }, 2725.0f},
        {"a NaN saturation is 0", [](HaloDelay& h, float v) { h.setSaturation(v, true); },
         std::numeric_limits<float>::quiet_NaN(), [](const HaloDelay& h) { return h.getDampingCutoffTargetHz(); },
         8750.0f},
        {"delay 1 s", [](HaloDelay& h, float v) { h.setDelayTime(v, true); }, 1.0f,
         [](const HaloDelay& h) { return h.getCurrentDelaySamples(); }, kRate},
        {"a NaN delay is no delay", [](HaloDelay& h, float v) { h.setDelayTime(v, true); },
         std::numeric_limits<float>::quiet_NaN(), [](const HaloDelay& h) { return h.getCurrentDelaySamples(); }, 0.0f},
        {"a delay of 0 is 0 samples", [](HaloDelay& h, float v) { h.setDelayTime(v, true); }, 0.0f,
         [](const HaloDelay& h) { return h.getCurrentDelaySamples(); }, 0.0f},
        {"a negative delay goes on along its law", [](HaloDelay& h, float v) { h.setDelayTime(v, true); }, -0.01f,
         [](const HaloDelay& h) { return h.getCurrentDelaySamples(); }, -0.01f * kRate},
        {"a delay past the unit's 2 s goes on along its law", [](HaloDelay& h, float v) { h.setDelayTime(v, true); },
         2.01f, [](const HaloDelay& h) { return h.getCurrentDelaySamples(); }, 2.01f * kRate},
        {"a delay past the lines' length goes on too", [](HaloDelay& h, float v) { h.setDelayTime(v, true); }, 5.0f,
         [](const HaloDelay& h) { return h.getCurrentDelaySamples(); }, 5.0f * kRate},
        {"an infinite delay is the lines' 2 s", [](HaloDelay& h, float v) { h.setDelayTime(v, true); },
         std::numeric_limits<float>::infinity(), [](const HaloDelay& h) { return h.getCurrentDelaySamples(); },
         2.0f * kRate},
        // The feedback as it comes within -1..1, and held there on both sides: past either end a
        // line fed back into itself grows without bound (a negative feedback by turning over).
        {"feedback 0.7 as it comes", [](HaloDelay& h, float v) { h.setFeedback(v, true); }, 0.7f,
         [](const HaloDelay& h) { return h.getGlide(HaloDelay::Glide::Feedback).getTarget(); }, 0.7f},
        {"feedback -0.7 as it comes", [](HaloDelay& h, float v) { h.setFeedback(v, true); }, -0.7f,
         [](const HaloDelay& h) { return h.getGlide(HaloDelay::Glide::Feedback).getTarget(); }, -0.7f},
        {"feedback 1.5 is held at 1", [](HaloDelay& h, float v) { h.setFeedback(v, true); }, 1.5f,
         [](const HaloDelay& h) { return h.getGlide(HaloDelay::Glide::Feedback).getTarget(); }, 1.0f},
        {"feedback -1.5 is held at -1", [](HaloDelay& h, float v) { h.setFeedback(v, true); }, -1.5f,
         [](const HaloDelay& h) { return h.getGlide(HaloDelay::Glide::Feedback).getTarget(); }, -1.0f},
        {"a NaN feedback is 0", [](HaloDelay& h, float v) { h.setFeedback(v, true); },
         std::numeric_limits<float>::quiet_NaN(),
         [](const HaloDelay& h) { return h.getGlide(HaloDelay::Glide::Feedback).getTarget(); }, 0.0f},
    };
    for (const Case& c : cases) {
        HaloDelay halo = makeCore();
        c.set(halo, c.value);
        // Within a few float steps: the corners (8750, 2725, 1520 Hz) to the hertz and finer.
        EXPECT_NEAR(c.read(halo), c.expected, 2e-5f * std::max(1.0f, std::fabs(c.expected))) << c.what;
    }
    // Just above Saturation 0 the damping corner has moved to 8448.75 Hz, to its last digit.
    HaloDelay halo = makeCore();
    halo.setSaturation(0.05f, true);
    EXPECT_NEAR(halo.getDampingCutoffTargetHz(), 8448.75, 0.005);
}

// The mix through the "t35" taper with its knee at 0.5: the dry gain is 1 up to mix 0.5 and then
// t35(2(1 - mix)), the wet gain t35(2 mix) below 0.5 and then 1; the mix is held to 0..1. Both gains
// start at 0 and glide once a block by the 49.73592 Hz step: k blocks on they stand at 1 - p^k.
TEST(HaloDelay, TheMixTapersDryAndWetAroundTheKneeAndGlidesOnceABlock) {
    StandardTaper t35("t35");
    struct Case {
        float mix, dry, wet;
    };
    for (const Case& c : {Case{0.0f, 1.0f, t35.calc(0.0f)}, Case{0.25f, 1.0f, t35.calc(0.5f)},
                          Case{0.4f, 1.0f, t35.calc(0.8f)}, Case{0.5f, 1.0f, 1.0f}, Case{0.6f, t35.calc(0.8f), 1.0f},
                          Case{0.75f, t35.calc(0.5f), 1.0f}, Case{1.0f, t35.calc(0.0f), 1.0f},
                          Case{-1.0f, 1.0f, t35.calc(0.0f)}, Case{2.0f, t35.calc(0.0f), 1.0f}}) {
        HaloDelay halo = makeCore();
        halo.setMix(c.mix, true);
        EXPECT_NEAR(halo.getDryGain().getTarget(), c.dry, 1e-6f) << c.mix;
        EXPECT_NEAR(halo.getWetGain().getTarget(), c.wet, 1e-6f) << c.mix;
        EXPECT_NEAR(halo.getDryGain().getCurrent(), c.dry, 1e-6f) << c.mix;
    }
    EXPECT_LT(t35.calc(0.5f), 0.5f) << "the taper bends below the straight line";

    HaloDelay halo = makeCore();
    EXPECT_EQ(halo.getDryGain().getCurrent(), 0.0f);
    EXPECT_EQ(halo.getWetGain().getCurrent(), 0.0f);
    halo.setMix(0.5f, false);
    const double p = std::exp(-2.0 * 3.141592653589793 * 49.73592 * kBlock / static_cast<double>(kRate));
    std::vector<float> silence(kBlock, 0.0f), out(kBlock);
    for (int k = 1; k <= 8; ++k) {
        halo.processMono(silence.data(), out.data());
        // The glide's closed form in double, against the float smoother that steps it.
        EXPECT_NEAR(halo.getDryGain().getCurrent(), 1.0 - std::pow(p, k), 2e-6) << "block " << k;
        EXPECT_NEAR(halo.getWetGain().getCurrent(), 1.0 - std::pow(p, k), 2e-6) << "block " << k;
    }
}

// Every other block glide starts at 0 and steps once a block by the 49.73592 Hz step, k blocks on
// standing at 1 - p^k of its target; the rate steps twice a block (1 - p^(2k)).
TEST(HaloDelay, EachBlockGlideStartsAtZeroAndStepsByItsBlockStep) {
    using Glide = HaloDelay::Glide;
    HaloDelay halo = makeCore();
    const Glide all[] = {Glide::Feedback, Glide::ModeLevel,   Glide::Rate,  Glide::Depth1,
                         Glide::Depth2,   Glide::PhaseOffset, Glide::Tone,  Glide::Highpass,
                         Glide::Drive,    Glide::Makeup,      Glide::Blend, Glide::Damping};
    // Each step is that of 49.73592 Hz at the block rate, to its last digit: neither 49.73591 nor
    // 49.73593 Hz steps so.
    const auto weight = [](float hz) { return SmoothedValue(0.0f, hz, kRate / kBlock).getInputWeight(); };
    for (const Glide g : all) {
        EXPECT_EQ(halo.getGlide(g).getCurrent(), 0.0f) << static_cast<int>(g);
        EXPECT_EQ(halo.getGlide(g).getInputWeight(), weight(49.73592f)) << static_cast<int>(g);
        EXPECT_NE(halo.getGlide(g).getInputWeight(), weight(49.73591f)) << static_cast<int>(g);
        EXPECT_NE(halo.getGlide(g).getInputWeight(), weight(49.73593f)) << static_cast<int>(g);
    }
    for (const SmoothedValue* gain : {&halo.getDryGain(), &halo.getWetGain()}) {
        EXPECT_EQ(gain->getInputWeight(), weight(49.73592f));
    }
    halo.setFeedback(0.5f, false);
    halo.setMode(1);
    halo.setRate(1.0f, false);
    halo.setDepth(1.0f, false);
    halo.setTone(1.0f, false);
    halo.setHighpass(1.0f, false);
    halo.setSaturation(1.0f, false);
    const float targets[] = {
        0.5f,  1.0f, 10.0f,  0.009f * kRate * shaped(0.5f), 0.015f * kRate * shaped(0.5f), 90.0f, 8750.0f, 300.0f, 3.0f,
        0.35f, 1.0f, 2725.0f};
    const double p = std::exp(-2.0 * 3.141592653589793 * 49.73592 * kBlock / static_cast<double>(kRate));
    std::vector<float> silence(kBlock, 0.0f), out(kBlock);
    for (int k = 1; k <= 8; ++k) {
        halo.processMono(silence.data(), out.data());
        for (std::size_t i = 0; i < std::size(all); ++i) {
            const int steps = all[i] == Glide::Rate ? 2 * k : k;
            const double want = targets[i] * (1.0 - std::pow(p, steps));
            // The glide's closed form in double, against the float smoother that steps it.
            EXPECT_NEAR(halo.getGlide(all[i]).getCurrent(), want, 2e-6 * std::max(1.0f, targets[i]))
                << "glide " << i << ", block " << k;
        }
    }
}

// With no feedback the modes' line chains put their echoes at fixed shares of the delay time:
// mode 0 at T, mode 1 at 0.75 T, modes 2 and 3 line 1 at A·T and line 2 (fed by the input and by
// line 1) at T and (1 + A)·T, mode 4 line 1 at 0.6 T into line 2 at 1.0 T, mode 5 on through line
// 3 at 0.2, 0.7 and 1.0 T. Modes 2 and 3 scale every line's return by their level 0.75, so the echo
// through both lines is 0.75². A mode outside the table, above it or below, is mode 0.
TEST(HaloDelay, ModesPlaceTheirEchoesAtTheirShareOfTheTime) {
    struct Case {
        int mode;
        std::vector<float> shares;
        std::vector<float> gains; // each echo's gain: the mode's level per line passed
    };
    const Case cases[] = {
        {0, {1.0f}, {1.0f}},
        {1, {0.75f}, {1.0f}},
        {2, {0.75f, 1.0f, 1.75f}, {0.75f, 0.75f, 0.5625f}},
        {3, {0.618f, 1.0f, 1.618f}, {0.75f, 0.75f, 0.5625f}},
        {4, {0.6f, 1.0f}, {1.0f, 1.0f}},
        {5, {0.2f, 0.7f, 1.0f}, {1.0f, 1.0f, 1.0f}},
        {7, {1.0f}, {1.0f}},
        {-1, {1.0f}, {1.0f}},
    };
    const float period = 0.1f * kRate;
    for (const Case& c : cases) {
        HaloDelay halo = makeCore();
        cleanVoice(halo, c.mode, 0.1f, 0.0f);
        const std::vector<float> out = impulseResponse(halo, 12800);
        float heard = 0.0f;
        for (std::size_t k = 0; k < c.shares.size(); ++k) {
            const float echo = echoAt(out, c.shares[k] * period);
            EXPECT_NEAR(echo, c.gains[k], 0.005f) << "mode " << c.mode << " at " << c.shares[k];
            heard += echo;
        }
        float total = 0.0f;
        for (float v : out) {
            total += std::fabs(v);
        }
        EXPECT_NEAR(total, heard, 0.05f * total) << "mode " << c.mode << ": an echo where none belongs";
    }
}

// A time past the unit's 2 s is heard where the lines still hold it: at 2.01 s the echo arrives
// 88641 samples on, not at 2 s (88200).
TEST(HaloDelay, ATimePastTwoSecondsEchoesWhereTheLinesHoldIt) {
    HaloDelay halo = makeCore();
    cleanVoice(halo, 0, 2.01f, 0.0f);
    const std::vector<float> out = impulseResponse(halo, 88704);
    EXPECT_NEAR(echoAt(out, 2.01f * kRate), 1.0f, 0.005f);
    EXPECT_NEAR(delaytest::sum(out, 88100, 88300), 0.0f, 1e-6f);
}

// A new core holds a current delay of one sample, and a read at 0 samples or less reads one sample:
// a time of 0 or below echoes as a one-sample line does.
TEST(HaloDelay, ABuiltCoreAndEveryReadAtNoDelayHoldOneSample) {
    EXPECT_EQ(makeCore().getCurrentDelaySamples(), 1.0f);
    HaloDelay oneSample = makeCore();
    cleanVoice(oneSample, 0, 1.0f / kRate, 0.0f);
    const std::vector<float> expected = impulseResponse(oneSample, 4 * kBlock);
    ASSERT_EQ(expected[0], 0.0f); // nothing is heard before the first sample has passed the line
    ASSERT_GT(std::fabs(expected[1]), 0.1f);
    for (const float seconds : {0.0f, -0.01f}) {
        HaloDelay halo = makeCore();
        cleanVoice(halo, 0, seconds, 0.0f);
        const std::vector<float> out = impulseResponse(halo, 4 * kBlock);
        for (std::size_t i = 0; i < out.size(); ++i) {
            ASSERT_EQ(out[i], expected[i]) << seconds << " s, sample " << i;
        }
    }
}

// With feedback the modes feed their lines as their switches say: modes 2 and 3 feed line 1 back on
// itself and line 2 with the input, line 1's output and its own feedback (each pass times the level
// 0.75); modes 4 and 5 chain the lines and collect every output into line 4 under the feedback, line
// 4 returning its own under its square. Feedback 0.5 over 0.1 s, each echo at its share of the time.
TEST(HaloDelay, ModesFeedTheirLinesBackAsTheirSwitchesSay) {
    struct Echo {
        float share, gain;
    };
    struct Case {
        int mode;
        std::vector<Echo> echoes;
    };
    const Case cases[] = {
        {2, {{0.75f, 0.75f}, {1.0f, 0.75f}, {1.5f, 0.28125f}, {1.75f, 0.5625f}, {2.0f, 0.28125f}}},
        {3, {{0.618f, 0.75f}, {1.0f, 0.75f}, {1.236f, 0.28125f}, {1.618f, 0.5625f}, {2.0f, 0.28125f}}},
        {4, {{0.6f, 1.0f}, {1.0f, 1.0f}, {1.6f, 0.5f}, {2.0f, 0.5f}, {2.6f, 0.125f}, {3.0f, 0.125f}}},
        {5,
         {{0.2f, 1.0f},
          {0.7f, 1.0f},
          {1.0f, 1.0f},
          {1.2f, 0.5f},
          {1.7f, 0.5f},
          {2.0f, 0.5f},
          {2.2f, 0.125f},
          {2.7f, 0.125f},
          {3.0f, 0.125f}}},
    };
    const float period = 0.1f * kRate;
    for (const Case& c : cases) {
        HaloDelay halo = makeCore();
        cleanVoice(halo, c.mode, 0.1f, 0.5f);
        const std::vector<float> out = impulseResponse(halo, 16384);
        for (const Echo& e : c.echoes) {
            EXPECT_NEAR(echoAt(out, e.share * period), e.gain, 0.005f) << "mode " << c.mode << " at " << e.share;
        }
    }
}

// reset returns both oscillators to their start phases and clears the filters and the last
// outputs: a swept core run on silence for two seconds (its lines stay empty, its sweep moves on)
// and then reset plays as a fresh one; a core whose filters ring falls silent.
TEST(HaloDelay, ResetReturnsTheSweepToItsStart) {
    const auto swept = [](HaloDelay& halo) {
        cleanVoice(halo, 2, 0.1f, 0.5f);
        halo.setDepth(1.0f, true);
        halo.setRate(0.0f, true); // 0.1 Hz, the second sine's offset left at 0 degrees
        halo.setTone(0.5f, true);
        halo.setHighpass(0.3f, true);
    };
    HaloDelay used = makeCore();
    HaloDelay fresh = makeCore();
    swept(used);
    swept(fresh);
    std::vector<float> silence(kBlock, 0.0f), out(kBlock);
    for (int b = 0; b < 2 * static_cast<int>(kRate) / kBlock; ++b) {
        used.processMono(silence.data(), out.data());
    }
    used.reset();
    std::vector<float> in(kBlock * 200), usedOut(in.size()), freshOut(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = 0.3f * std::sin(0.02f * static_cast<float>(i)) * (i < 3000 ? 1.0f : 0.0f);
    }
    for (std::size_t i = 0; i < in.size(); i += kBlock) {
        used.processMono(in.data() + i, usedOut.data() + i);
        fresh.processMono(in.data() + i, freshOut.data() + i);
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        // reset leaves the glides as they stand: the used core's mode level (set without a jump) has
        // settled where the fresh one's still glides at first, so the two differ in their last bits
        // (two cores run alike and reset alike play bit for bit the same).
        ASSERT_NEAR(usedOut[i], freshOut[i], 1e-5f) << i;
    }

    // The four lines' high-passes and tone filters are emptied too: mode 5 with feedback rings all
    // four (line 4 collecting the others), then mode 0 without feedback writes nothing more, and
    // once every line reads silence only the filters' tails sound. A reset there leaves silence;
    // the same core left alone rings on.
    const std::vector<float> burst = delaytest::noise(2000, 9u);
    std::vector<float> block(kBlock), outBlock(kBlock);
    const auto ringOut = [&](HaloDelay& halo) {
        cleanVoice(halo, 5, 0.02f, 0.6f);
        halo.setTone(0.5f, true);
        halo.setHighpass(0.5f, true);
        for (int n = 0; n < 47 * kBlock; n += kBlock) {
            for (int i = 0; i < kBlock; ++i) {
                block[static_cast<std::size_t>(i)] = n + i < 2000 ? burst[static_cast<std::size_t>(n + i)] : 0.0f;
            }
            halo.processMono(block.data(), outBlock.data());
        }
        halo.setMode(0);
        halo.setFeedback(0.0f, true);
        std::fill(block.begin(), block.end(), 0.0f);
        for (int b = 0; b < 16; ++b) { // past the 882-sample reads of every line
            halo.processMono(block.data(), outBlock.data());
        }
    };
    HaloDelay ringing = makeCore(), leftAlone = makeCore();
    ringOut(ringing);
    ringOut(leftAlone);
    ringing.reset();
    float tail = 0.0f;
    for (int b = 0; b < 40; ++b) {
        ringing.processMono(block.data(), outBlock.data());
        for (const float v : outBlock) {
            ASSERT_EQ(v, 0.0f) << "block " << b;
        }
        leftAlone.processMono(block.data(), outBlock.data());
        for (const float v : outBlock) {
            tail = std::max(tail, std::fabs(v));
        }
    }
    EXPECT_GT(tail, 1e-9f) << "the filters were still ringing";
}

TEST(HaloDelay, EchoesDecayByTheFeedback) {
    // A negative feedback turns every other echo over.
    for (float feedback : {0.25f, 0.5f, 0.9f, -0.5f}) {
        HaloDelay halo = makeCore();
        cleanVoice(halo, 0, 0.05f, feedback);
        const std::vector<float> out = impulseResponse(halo, 12800);
        const float period = 0.05f * kRate;
        const float first = echoAt(out, period);
        EXPECT_NEAR(first, 1.0f, 0.02f);
        EXPECT_NEAR(echoAt(out, 2.0f * period) / first, feedback, 0.02f);
        EXPECT_NEAR(echoAt(out, 3.0f * period) / echoAt(out, 2.0f * period), feedback, 0.02f);
    }
}

// Fade-out and fade-in over floor(0.01·fs) samples, the clear over ceil(size/chunk) samples, and
// the echoes back at the new time.
// The fade laws, on a steady input against a twin that takes no seamless change (and empties its
// loop and jumps to the new time where the fade-out ends): while fading out the wet output is
// 1 - k/441 of the twin's, k samples in; the echo of what entered k samples into the fade-in is
// (k/441)^4 of the twin's. The returns' open filters smear each gain by less than the
// law's step to the next sample.
TEST(HaloDelay, TheSeamlessFadeOutIsLinearAndTheFadeInFollowsTheFourthPower) {
    HaloDelay halo = makeCore(1);
    HaloDelay twin = makeCore(1);
    cleanVoice(halo, 0, 0.1f, 0.0f);
    cleanVoice(twin, 0, 0.1f, 0.0f);
    constexpr int kEchoDelay = 2205; // 0.05 s
    std::vector<float> out, twinOut;
    std::vector<int> fadingOut, fadingIn;
    const float in = 0.25f;
    for (int n = 0; n < 30000; ++n) {
        if (n == 20000) {
            halo.setDelayTimeSeamless(0.05f);
        }
        const SeamlessTimeChange::Phase phase = halo.getSeamlessPhase();
        if (phase == SeamlessTimeChange::Phase::fadingOut) {
            fadingOut.push_back(n);
        } else if (phase == SeamlessTimeChange::Phase::fadingIn) {
            fadingIn.push_back(n);
        }
        float y = 0.0f, ty = 0.0f;
        halo.processMono(&in, &y);
        if (phase == SeamlessTimeChange::Phase::fadingOut &&
            halo.getSeamlessPhase() == SeamlessTimeChange::Phase::clearing) {
            twin.reset();
            twin.setDelayTime(0.05f, true);
        }
        twin.processMono(&in, &ty);
        out.push_back(y);
        twinOut.push_back(ty);
    }
    ASSERT_EQ(fadingOut.size(), 441u);
    ASSERT_EQ(fadingIn.size(), 441u);
    ASSERT_GT(std::fabs(twinOut[20000]), 0.1f);
    for (int k = 0; k < 441; ++k) {
        const auto at = static_cast<std::size_t>(fadingOut[static_cast<std::size_t>(k)]);
        // A quotient of two outputs, against the fade's law in double.
        EXPECT_NEAR(out[at] / twinOut[at], 1.0 - k / 441.0, 1.0 / 441.0) << "fade-out sample " << k;
    }
    for (int k = 0; k < 441; ++k) {
        const auto at = static_cast<std::size_t>(fadingIn[static_cast<std::size_t>(k)] + kEchoDelay);
        const auto law = [](int j) { return std::pow(j / 441.0, 4.0); };
        // A quotient of two outputs, against the fade's law in double.
        EXPECT_NEAR(out[at] / twinOut[at], law(k), law(k + 1) - law(k)) << "fade-in sample " << k;
    }
}

// Each line holds 2·fs + 0.015·fs + 1 samples (its buffer one more), summed in that order: at
// 29133 Hz (2 + 0.015)·fs would give one sample more.
TEST(HaloDelay, EachLineHoldsTwoSecondsAndTheDeeperSweep) {
    struct Case {
        float rate;
        std::size_t buffer;
    };
    for (const Case c : {Case{44100.0f, 88863}, Case{48000.0f, 96722}, Case{29133.0f, 58704}}) {
        const HaloDelay halo(kBlock, c.rate, 90.0f, 0.0f, 0.0f, 90.0f, 256);
        EXPECT_EQ(halo.getLineBufferSize(), c.buffer) << c.rate;
    }
}

TEST(HaloDelay, SeamlessChangeFadesClearsAndFadesInAtTheNewTime) {
    HaloDelay halo = makeCore(1);
    cleanVoice(halo, 0, 0.1f, 0.5f);
    halo.setDelayTimeSeamless(0.05f);
    float in = 0.25f;
    float out = 0.0f;
    delaytest::expectSeamlessChange([&] { return halo.getSeamlessPhase(); },
                                    [&](SeamlessTimeChange::Phase at) {
                                        halo.processMono(&in, &out);
                                        if (at == SeamlessTimeChange::Phase::clearing) {
                                            EXPECT_EQ(out, 0.0f) << "only the dry signal passes, and mix 1 has none";
                                        }
                                    },
                                    halo.getLineBufferSize(), 256);
    EXPECT_FLOAT_EQ(halo.getCurrentDelaySamples(), 0.05f * kRate);

    HaloDelay fresh = makeCore(1);
    cleanVoice(fresh, 0, 0.05f, 0.0f);
    cleanVoice(halo, 0, 0.05f, 0.0f);
    // What the fades left behind rings out; then an impulse echoes at the new time.
    in = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        halo.processMono(&in, &out);
        fresh.processMono(&in, &out);
    }
    for (int i = 0; i < 4000; ++i) {
        float a = i == 0 ? 1.0f : 0.0f;
        float heard = 0.0f;
        float expected = 0.0f;
        halo.processMono(&a, &heard);
        fresh.processMono(&a, &expected);
        // What the fades left behind is still ringing out, far below the tolerance.
        ASSERT_NEAR(heard, expected, 1e-4f) << i;
    }
}

// Where 0.01 fs is not whole the fades take its integer part: at 44170 Hz floor(441.7) = 441
// samples each way (442 were it rounded), around a clear of the four lines 256 cells a sample. At
// 22050 Hz and 96000 Hz they take floor(0.01 fs) = 220 and 960 samples, where the float sum of that
// many steps stops a rounding short of 1; in the stereo form both cores alike (32 cells a sample).
TEST(HaloDelay, AtARateOfNoWholeHundredthEachFadeTakesItsIntegerPart) {
    for (const auto& [rate, fade] : {std::pair{44170.0f, 441}, std::pair{22050.0f, 220}, std::pair{96000.0f, 960}}) {
        SCOPED_TRACE(rate);
        HaloDelay halo(1, rate, 90.0f, 0.0f, 0.0f, 90.0f, 256);
        halo.setDelayTime(0.1f, true);
        halo.setDelayTimeSeamless(0.05f);
        int counts[4] = {0, 0, 0, 0};
        float in = 0.0f, out = 0.0f;
        while (halo.getSeamlessPhase() != SeamlessTimeChange::Phase::running) {
            ++counts[static_cast<int>(halo.getSeamlessPhase())];
            halo.processMono(&in, &out);
            ASSERT_LT(counts[1] + counts[2] + counts[3], 5000);
        }
        EXPECT_EQ(counts[static_cast<int>(SeamlessTimeChange::Phase::fadingOut)], fade);
        EXPECT_EQ(counts[static_cast<int>(SeamlessTimeChange::Phase::clearing)],
                  static_cast<int>((halo.getLineBufferSize() + 255) / 256));
        EXPECT_EQ(counts[static_cast<int>(SeamlessTimeChange::Phase::fadingIn)], fade);
        EXPECT_FLOAT_EQ(halo.getCurrentDelaySamples(), 0.05f * rate);

        HaloDelayStereo stereo(1, rate);
        stereo.setDelayTime(0.1f, true);
        stereo.setDelayTimeSeamless(0.05f);
        float l = 0.0f, r = 0.0f;
        delaytest::expectSeamlessChange([&] { return stereo.getLeft().getSeamlessPhase(); },
                                        [&](SeamlessTimeChange::Phase at) {
                                            ASSERT_EQ(stereo.getRight().getSeamlessPhase(), at);
                                            stereo.process(&l, &r, &l, &r);
                                        },
                                        stereo.getLeft().getLineBufferSize(), 32, fade);
        EXPECT_EQ(stereo.getRight().getSeamlessPhase(), SeamlessTimeChange::Phase::running);
    }
}

// The stereo form runs a core a side: what enters on the left stays on the left, and the right
// core's phase range runs the other way.
// The delay time glides per sample with a 0.5 s time constant; the stereo form's two cores clear 32
// cells a sample, the mono unit's core 256.
TEST(HaloDelay, TheTimeGlidesHalfASecondAndTheCoresClearTheirChunks) {
    HaloDelay halo = makeCore();
    halo.setDelayTime(0.2f, false);
    std::vector<float> silence(kBlock, 0.0f), out(kBlock);
    for (int k = 1; k <= 690; ++k) { // 1 s
        halo.processMono(silence.data(), out.data());
        if (k % 115 == 0) {
            const auto at = [&](double tau) { return 0.2 * kRate * (1.0 - std::exp(-k * kBlock / (tau * kRate))); };
            EXPECT_GE(halo.getDelaySamples(), at(0.55) - 0.05) << "block " << k;
            EXPECT_LE(halo.getDelaySamples(), at(0.45) + 0.05) << "block " << k;
        }
    }
    EXPECT_EQ(makeCore().getClearChunk(), 256u);
    HaloDelayStereo stereo(kBlock, kRate);
    EXPECT_EQ(stereo.getLeft().getClearChunk(), 32u);
    EXPECT_EQ(stereo.getRight().getClearChunk(), 32u);
    // The stereo form's seamless change runs in both cores, which both end at the new time.
    stereo.setDelayTime(0.1f, true);
    stereo.setDelayTimeSeamless(0.05f);
    for (const HaloDelay* core : {&stereo.getLeft(), &stereo.getRight()}) {
        EXPECT_EQ(core->getSeamlessPhase(), SeamlessTimeChange::Phase::fadingOut);
    }
    std::vector<float> l(kBlock, 0.0f), r(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    for (int b = 0; b < 100; ++b) { // the fades and a clear of 88,863 cells 32 a sample: under 3700 samples
        stereo.process(l.data(), r.data(), outL.data(), outR.data());
    }
    for (const HaloDelay* core : {&stereo.getLeft(), &stereo.getRight()}) {
        EXPECT_EQ(core->getSeamlessPhase(), SeamlessTimeChange::Phase::running);
        EXPECT_FLOAT_EQ(core->getCurrentDelaySamples(), 0.05f * kRate);
    }
}

TEST(HaloDelayStereo, EachSideRunsItsOwnCore) {
    HaloDelayStereo halo(kBlock, kRate);
    // As built, the right side's sines start with the left side's phases swapped.
    EXPECT_EQ(halo.getLeft().getOscillator1PhaseDeg(), 90.0f);
    EXPECT_EQ(halo.getLeft().getOscillator2PhaseDeg(), 0.0f);
    EXPECT_EQ(halo.getRight().getOscillator1PhaseDeg(), 0.0f);
    EXPECT_EQ(halo.getRight().getOscillator2PhaseDeg(), 90.0f);
    halo.setMode(0);
    halo.setDelayTime(0.02f, true);
    halo.setFeedback(0.5f, true);
    halo.setMix(0.5f, true);
    halo.setSaturation(0.0f, true);
    halo.setTone(1.0f, true);
    halo.setRate(0.0f, true);
    EXPECT_FLOAT_EQ(halo.getLeft().getPhaseOffsetTargetDeg(), 0.0f);
    EXPECT_FLOAT_EQ(halo.getRight().getPhaseOffsetTargetDeg(), 90.0f);
    halo.setRate(1.0f, true);
    EXPECT_FLOAT_EQ(halo.getLeft().getPhaseOffsetTargetDeg(), 90.0f);
    EXPECT_FLOAT_EQ(halo.getRight().getPhaseOffsetTargetDeg(), 0.0f);

    std::vector<float> left(kBlock, 0.0f), right(kBlock, 0.0f);
    float leftEnergy = 0.0f;
    for (int b = 0; b < 100; ++b) {
        std::fill(left.begin(), left.end(), 0.0f);
        std::fill(right.begin(), right.end(), 0.0f);
        if (b == 0) {
            left[0] = 1.0f;
        }
        halo.process(left.data(), right.data(), left.data(), right.data());
        for (int i = 0; i < kBlock; ++i) {
            leftEnergy += left[static_cast<std::size_t>(i)] * left[static_cast<std::size_t>(i)];
            ASSERT_EQ(right[static_cast<std::size_t>(i)], 0.0f);
        }
    }
    EXPECT_GT(leftEnergy, 1.0f);
}

// With the two inputs apart, each side is its own core on its own input, bit for bit: the left a
// core with sines from 90 and 0 degrees and its phase range 0 to 90 on inL, the right one with
// the phases swapped and its range 90 down to 0 on inR, both clearing 32 cells a sample, every
// control given to both.
TEST(HaloDelayStereo, EachSideIsItsOwnCoreOnItsOwnInput) {
    HaloDelayStereo stereo(kBlock, kRate);
    HaloDelay left(kBlock, kRate, 90.0f, 0.0f, 0.0f, 90.0f, 32);
    HaloDelay right(kBlock, kRate, 0.0f, 90.0f, 90.0f, 0.0f, 32);
    const auto setUp = [](auto& h) {
        h.setMode(3);
        h.setDelayTime(0.03f, true);
        h.setFeedback(0.55f, true);
        h.setDepth(0.8f, true);
        h.setRate(0.6f, true);
        h.setSaturation(0.4f, true);
        h.setTone(0.7f, true);
        h.setHighpass(0.2f, true);
        h.setMix(0.6f, true);
    };
    setUp(stereo);
    setUp(left);
    setUp(right);
    const std::vector<float> inL = delaytest::noise(kBlock * 80, 11u);
    std::vector<float> inR = delaytest::noise(kBlock * 80, 12u);
    for (std::size_t i = inR.size() / 2; i < inR.size(); ++i) {
        inR[i] = 0.0f; // the right side rings on alone while the left still plays
    }
    std::vector<float> outL(kBlock), outR(kBlock), expectedL(kBlock), expectedR(kBlock);
    for (std::size_t i = 0; i < inL.size(); i += kBlock) {
        stereo.process(&inL[i], &inR[i], outL.data(), outR.data());
        left.processMono(&inL[i], expectedL.data());
        right.processMono(&inR[i], expectedR.data());
        ASSERT_EQ(outL, expectedL) << i;
        ASSERT_EQ(outR, expectedR) << i;
    }
    EXPECT_NE(outL, outR);
}

// The second sine's phase offset shifts its running phase by the change: the unit's core (sines
// from 90 and 0 degrees, range 0 to 90) at rate 1 sweeps its lines as a core whose sines both
// start at 90 degrees with an offset that stays at 90 (never shifted), so at rate 1 they run in
// phase; a core left 90 degrees apart sweeps otherwise.
TEST(HaloDelay, ThePhaseOffsetShiftsTheSecondSinesRunningPhase) {
    HaloDelay unitCore(kBlock, kRate, 90.0f, 0.0f, 0.0f, 90.0f, 256);
    HaloDelay inPhase(kBlock, kRate, 90.0f, 90.0f, 90.0f, 90.0f, 256);
    HaloDelay apart(kBlock, kRate, 90.0f, 0.0f, 0.0f, 0.0f, 256);
    for (HaloDelay* h : {&unitCore, &inPhase, &apart}) {
        cleanVoice(*h, 2, 0.05f, 0.3f);
        h->setDepth(1.0f, true);
        h->setRate(1.0f, true);
    }
    // A slow tone: the last bits of a phase move its reads by a few thousandths of a sample.
    std::vector<float> in(kBlock * 200);
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = 0.3f * std::sin(2.0f * 3.14159265f * 110.0f * static_cast<float>(i) / kRate);
    }
    std::vector<float> a(kBlock), b(kBlock), c(kBlock);
    float widest = 0.0f;
    for (std::size_t i = 0; i < in.size(); i += kBlock) {
        unitCore.processMono(&in[i], a.data());
        inPhase.processMono(&in[i], b.data());
        apart.processMono(&in[i], c.data());
        for (int k = 0; k < kBlock; ++k) {
            ASSERT_NEAR(a[static_cast<std::size_t>(k)], b[static_cast<std::size_t>(k)], 2e-4f) << i + static_cast<std::size_t>(k);
            widest = std::max(widest, std::fabs(a[static_cast<std::size_t>(k)] - c[static_cast<std::size_t>(k)]));
        }
    }
    EXPECT_GT(widest, 0.05f) << "sines 90 degrees apart sweep line 2 elsewhere";
}

// The mono form's stereo entry runs the core on 0.5 (left + right) and gives both outputs what
// the core makes of it: against a twin fed that sum through processMono, bit for bit.
TEST(HaloDelay, TheStereoEntrySumsBothInputsAtHalfAndCopiesTheCoreToBothOutputs) {
    HaloDelay halo = makeCore();
    HaloDelay twin = makeCore();
    cleanVoice(halo, 2, 0.02f, 0.5f);
    cleanVoice(twin, 2, 0.02f, 0.5f);
    halo.setMix(0.6f, true);
    twin.setMix(0.6f, true);
    const std::vector<float> left = delaytest::noise(kBlock * 60, 3u);
    const std::vector<float> right = delaytest::noise(kBlock * 60, 4u);
    std::vector<float> outL(kBlock), outR(kBlock), sum(kBlock), expected(kBlock);
    for (std::size_t i = 0; i < left.size(); i += kBlock) {
        halo.process(&left[i], &right[i], outL.data(), outR.data());
        for (int k = 0; k < kBlock; ++k) {
            sum[static_cast<std::size_t>(k)] = 0.5f * (left[i + static_cast<std::size_t>(k)] + right[i + static_cast<std::size_t>(k)]);
        }
        twin.processMono(sum.data(), expected.data());
        ASSERT_EQ(outL, expected) << i;
        ASSERT_EQ(outR, expected) << i;
    }
    // Opposite inputs cancel in the sum, even with the outputs on the inputs: nothing reaches the
    // core, so a fresh core stays silent.
    HaloDelay cancelled = makeCore();
    std::vector<float> l(kBlock, 0.25f), r(kBlock, -0.25f);
    cancelled.process(l.data(), r.data(), l.data(), r.data());
    for (std::size_t n = 0; n < l.size(); ++n) {
        ASSERT_EQ(l[n], 0.0f);
        ASSERT_EQ(r[n], 0.0f);
    }
}

TEST(HaloDelay, OutputStaysBoundedAndFiniteUnderSetterFuzz) {
    struct Case {
        int mode;
        float feedback, depth, rate, saturation, tone, highpass, seconds;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {0, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.001f},  {1, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 2.0f},
        {2, 1.0f, 1.0f, 0.0f, 0.1f, 1.0f, 0.0f, 0.3f},    {3, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.01f},
        {4, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.05f},   {5, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.02f},
        {4, 5.0f, 2.0f, -1.0f, 9.0f, -3.0f, 4.0f, 50.0f}, {5, nan, nan, nan, nan, nan, nan, nan},
        {-3, 1e9f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, -1.0f},  {0, -5.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.02f},
        {5, -1e9f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.02f},
    };
    const std::vector<float> in = delaytest::noise(static_cast<std::size_t>(2.0f * kRate), 7u);
    for (const Case& c : cases) {
        for (bool stereo : {false, true}) {
            HaloDelay mono(delaytest::kFuzzBlock, kRate, 90.0f, 0.0f, 0.0f, 90.0f, 256);
            HaloDelayStereo pair(delaytest::kFuzzBlock, kRate);
            auto apply = [&](auto& halo) {
                halo.setMode(c.mode);
                halo.setFeedback(c.feedback, true);
                halo.setDepth(c.depth, true);
                halo.setRate(c.rate, true);
                halo.setSaturation(c.saturation, true);
                halo.setTone(c.tone, true);
                halo.setHighpass(c.highpass, true);
                halo.setDelayTime(c.seconds, true);
                halo.setMix(0.5f, true);
            };
            stereo ? apply(pair) : apply(mono);
            int block = 0;
            const float peak = delaytest::fuzzPeak(in, [&](float* left, float* right) {
                if (++block == 300) {
                    stereo ? pair.setDelayTimeSeamless(c.seconds) : mono.setDelayTimeSeamless(c.seconds);
                }
                stereo ? pair.process(left, right, left, right) : mono.process(left, right, left, right);
            });
            EXPECT_LT(peak, 20.0f) << "mode " << c.mode << (stereo ? " stereo" : " mono");
        }
    }
}


// The block against its steps written out, bit for bit, from stages of our own built and set as the
// delay builds and sets its own (its glides taken as set): the stereo entry's mean of two inputs
// apart; once a block the gains, the rate stepped twice (one step for each sine), the depths, the
// second sine's phase offset, the tone and high-pass corners on their four filters, the drive,
// makeup and blend and the damping corner; per sample the input blended with its driven colour and
// damped, the time glide, the two swept times and each line's share of them by the mode (a read at
// 0 or less is one sample), the line inputs from the last returns by the mode's switches, the lines
// under the mode level, each return through its high-pass and then its tone filter, and the dry
// input under the summed returns. Modes 2, 4, 5 and 0 in turn, a time glide, a reset with the
// echoes ringing (sines restarted, the nine filters and y1..y4 emptied, the lines kept), and a
// seamless change through its fade-out, restarted oscillators and emptied filters, cleared lines
// and fade-in.
TEST(HaloDelay, TheBlockIsItsStepsThroughTheModesAndASeamlessChange) {
    using Glide = HaloDelay::Glide;
    struct Row {
        float a, b, c, d, f1, f2, f3, f4, f5, level;
    };
    const Row modes[6] = {{1.0f, 1.0f, 1.0f, 1.0f, 0, 0, 1, 0, 0, 1.0f},   {0.75f, 0.75f, 1.0f, 1.0f, 0, 0, 1, 0, 0, 1.0f},
                          {0.75f, 1.0f, 1.0f, 1.0f, 1, 1, 1, 0, 0, 0.75f}, {0.618f, 1.0f, 1.0f, 1.0f, 1, 1, 1, 0, 0, 0.75f},
                          {0.6f, 0.4f, 1.0f, 1.0f, 1, 1, 0, 0, 1, 1.0f},   {0.2f, 0.5f, 0.3f, 1.0f, 1, 1, 0, 1, 1, 1.0f}};
    HaloDelay delay(kBlock, kRate, 90.0f, 0.0f, 0.0f, 90.0f, 256);
    delay.setDelayTime(0.03f, true);
    delay.setFeedback(0.6f, false);
    delay.setDepth(0.7f, false);
    delay.setRate(0.4f, false);
    delay.setSaturation(0.3f, false);
    delay.setTone(0.6f, false);
    delay.setHighpass(0.4f, false);
    delay.setMix(0.7f, false);
    delay.setMode(2);
    SmoothedValue fb = delay.getGlide(Glide::Feedback), level = delay.getGlide(Glide::ModeLevel),
                  rate = delay.getGlide(Glide::Rate), depth1 = delay.getGlide(Glide::Depth1),
                  depth2 = delay.getGlide(Glide::Depth2), offset = delay.getGlide(Glide::PhaseOffset),
                  toneHz = delay.getGlide(Glide::Tone), highpassHz = delay.getGlide(Glide::Highpass),
                  drive = delay.getGlide(Glide::Drive), makeup = delay.getGlide(Glide::Makeup),
                  blend = delay.getGlide(Glide::Blend), dampingHz = delay.getGlide(Glide::Damping),
                  dry = delay.getDryGain(), wet = delay.getWetGain();
    EXPECT_EQ(level.getTarget(), 0.75f);
    SmoothedValue time(0.0f, TimeConstantSec{0.5f}, kRate);
    time.setTarget(0.03f * kRate, true);
    DigitalColor colour(kBlock, kRate);
    colour.setLowCut(0.0f);
    colour.setHighCut(0.0f);
    colour.setAliasAmount(0.0f);
    colour.setBitAmount(0.0f);
    LfoSine sine1(0.1f, 90.0f, kRate, 1.0f, 0.0f), sine2(0.1f, 0.0f, kRate, 1.0f, 0.0f);
    const auto length = static_cast<std::size_t>(2.0f * kRate + 0.015f * kRate + 1.0f);
    std::vector<FractionalDelay> lines;
    std::vector<OnePoleLpfWithZero> tone;
    std::vector<OnePoleHpf> highpass;
    for (int k = 0; k < 4; ++k) {
        lines.emplace_back(length, FractionalDelay::kLinear);
        tone.emplace_back(8750.0f, kRate, kBlock);
        highpass.emplace_back(0.0f, kRate, kBlock);
    }
    OnePoleLpfWithZero damping(8750.0f, kRate, kBlock);
    const std::size_t bufferSize = lines[0].getBufferSize();
    ASSERT_EQ(bufferSize, delay.getLineBufferSize());
    float y[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int mode = 2, state = 0, seenStates = 0;
    float fadePosition = 0.0f;
    const float fadeStep = 1.0f / std::floor(0.01f * kRate);
    std::size_t clearPosition = 0;
    constexpr int kBlocks = 1100;
    const std::size_t total = static_cast<std::size_t>(kBlock) * kBlocks;
    const std::vector<float> noiseL = delaytest::noise(total, 121u), noiseR = delaytest::noise(total, 122u);
    std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < kBlocks; ++b) {
        if (b == 200 || b == 400 || b == 650) {
            mode = b == 200 ? 4 : (b == 400 ? 5 : 0);
            delay.setMode(mode);
            level.setTarget(modes[mode].level);
        }
        if (b == 500) {
            delay.setDelayTime(0.05f, false);
            time.setTarget(0.05f * kRate, false);
        }
        if (b == 700) { // a reset with the echoes ringing: the sines, the nine filters and y1..y4
            delay.reset();
            sine1.reset();
            sine2.reset();
            for (std::size_t k = 0; k < 4; ++k) {
                tone[k].reset();
                highpass[k].reset();
                y[k] = 0.0f;
            }
            damping.reset();
        }
        if (b == 800) {
            delay.setDelayTimeSeamless(0.04f);
            fadePosition = 0.0f;
            clearPosition = 0;
            state = 1;
        }
        const std::size_t at = static_cast<std::size_t>(b) * kBlock;
        const bool playing = b % 100 < 25;
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            l[i] = playing ? noiseL[at + i] : 0.0f;
            r[i] = playing ? 0.5f * noiseR[at + i] : 0.0f;
        }
        delay.process(l.data(), r.data(), outL.data(), outR.data());
        const float g = fb.process(), gd = dry.process(), gw = wet.process(), L = level.process();
        const float r1 = rate.process(), r2 = rate.process();
        const float sweep1 = depth1.process(), sweep2 = depth2.process();
        sine1.setFreq(r1);
        sine2.setFreq(r2);
        sine2.setPhase(offset.process());
        const float toneNow = toneHz.process(), highpassNow = highpassHz.process();
        for (int k = 0; k < 4; ++k) {
            tone[static_cast<std::size_t>(k)].setFreq(toneNow);
            highpass[static_cast<std::size_t>(k)].setFreq(highpassNow);
        }
        const float driveNow = drive.process(), makeupNow = makeup.process(), blendNow = blend.process();
        damping.setFreq(dampingHz.process());
        const Row& m = modes[mode];
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            const float x = 0.5f * (l[i] + r[i]);
            const float s = damping.process((1.0f - blendNow) * x + blendNow * makeupNow * colour.process(driveNow * x));
            const float t = time.process();
            const float m1 = sine1.process() * sweep1 + t, m2 = sine2.process() * sweep2 + t;
            const auto atLeastOne = [](float d) { return d > 0.0f ? d : 1.0f; };
            const float reads[4] = {atLeastOne(m.a * m1), atLeastOne(m.b * m2), atLeastOne(m.c * m1),
                                    atLeastOne(m.d * m1)};
            const float ins[4] = {s + m.f3 * g * (y[0] + y[3]), m.f1 * (m.f3 * (s + g * y[3] + m.f3 * g * y[1]) + m.f2 * y[0]),
                                  m.f4 * m.f1 * m.f2 * y[1], m.f5 * g * (y[0] + y[1] + y[2] + g * y[3])};
            float z[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            seenStates |= 1 << state;
            if (state == 0) {
                for (std::size_t k = 0; k < 4; ++k) {
                    z[k] = lines[k].process(ins[k], reads[k]) * L;
                }
            } else if (state == 2) {
                const std::size_t end = std::min(bufferSize, clearPosition + 256);
                for (FractionalDelay& line : lines) {
                    line.fillRange(clearPosition, end, 0.0f);
                }
                clearPosition = end;
                if (clearPosition >= bufferSize) {
                    state = 3;
                    clearPosition = 0;
                }
            } else {
                const float fade = state == 1 ? 1.0f - fadePosition
                                              : fadePosition * fadePosition * (fadePosition * fadePosition);
                for (std::size_t k = 0; k < 4; ++k) {
                    z[k] = lines[k].process(ins[k] * fade, reads[k]) * (L * fade);
                }
                fadePosition += fadeStep;
                if (fadePosition >= 1.0f) {
                    fadePosition = 0.0f;
                    if (state == 1) {
                        state = 2;
                        sine1.reset();
                        sine2.reset();
                        for (std::size_t k = 0; k < 4; ++k) {
                            tone[k].reset();
                            highpass[k].reset();
                            y[k] = 0.0f;
                        }
                        damping.reset();
                        time.setTarget(0.04f * kRate, true);
                    } else {
                        state = 0;
                    }
                }
            }
            for (std::size_t k = 0; k < 4; ++k) {
                y[k] = tone[k].process(highpass[k].process(z[k]));
            }
            const float out = gd * x + gw * (y[0] + y[1] + y[2] + y[3]);
            ASSERT_EQ(outL[i], out) << "mode " << mode << " state " << state << " block " << b << " sample " << i;
            ASSERT_EQ(outR[i], out) << "mode " << mode << " state " << state << " block " << b << " sample " << i;
        }
        ASSERT_EQ(static_cast<int>(delay.getSeamlessPhase()), state) << "block " << b;
    }
    EXPECT_EQ(seenStates, 15); // every state of the change was run
    EXPECT_EQ(delay.getDelaySamples(), time.getCurrent());
}

// Each flagged knob's glide stands at its new value at once with the init flag and steps part of
// the way in the next block without it; the time, which glides per sample, is read after each
// block. The stereo entry hands the flag to both of its cores.
TEST(HaloDelay, EachFlaggedKnobJumpsWithTheFlagAndGlidesWithout) {
    using Glide = HaloDelay::Glide;
    struct Row {
        const char* name;
        void (*set)(HaloDelay&, bool);
        Glide glide;
    };
    const Row rows[] = {
        {"setFeedback", [](HaloDelay& h, bool f) { h.setFeedback(0.5f, f); }, Glide::Feedback},
        {"setRate", [](HaloDelay& h, bool f) { h.setRate(0.7f, f); }, Glide::Rate},
        {"setRate (phase offset)", [](HaloDelay& h, bool f) { h.setRate(0.7f, f); }, Glide::PhaseOffset},
        {"setDepth", [](HaloDelay& h, bool f) { h.setDepth(0.7f, f); }, Glide::Depth1},
        {"setTone", [](HaloDelay& h, bool f) { h.setTone(0.7f, f); }, Glide::Tone},
        {"setHighpass", [](HaloDelay& h, bool f) { h.setHighpass(0.7f, f); }, Glide::Highpass},
        {"setSaturation", [](HaloDelay& h, bool f) { h.setSaturation(0.7f, f); }, Glide::Drive},
    };
    const auto make = [] { return std::make_unique<HaloDelay>(makeCore()); };
    const auto run = [](HaloDelay& h, int) {
        std::vector<float> in(kBlock, 0.1f), out(kBlock);
        h.processMono(in.data(), out.data());
        return std::vector<float>{h.getDelaySamples()};
    };
    for (const Row& row : rows) {
        initflag::expectSmootherJumpsOrGlides(
            row.name, make, row.set, [&row](const HaloDelay& h) -> const SmoothedValue& { return h.getGlide(row.glide); },
            run);
    }
    initflag::expectSmootherJumpsOrGlides(
        "setMix", make, [](HaloDelay& h, bool f) { h.setMix(0.3f, f); },
        [](const HaloDelay& h) -> const SmoothedValue& { return h.getDryGain(); }, run);
    // The time's float glide steps by less than half a unit of its last place once it is a few
    // samples short of 8820, so it stands about 3.6 samples short for good.
    initflag::expectJumpsAndGlideArrives(
        "setDelayTime", make, [](HaloDelay& h, bool f) { h.setDelayTime(0.2f, f); }, run, 4, 6000, 4.0);
    for (const bool left : {true, false}) {
        initflag::expectSmootherJumpsOrGlides(
            left ? "stereo setFeedback (left)" : "stereo setFeedback (right)",
            [] { return std::make_unique<HaloDelayStereo>(kBlock, kRate); },
            [](HaloDelayStereo& h, bool f) { h.setFeedback(0.5f, f); },
            [left](const HaloDelayStereo& h) -> const SmoothedValue& {
                return (left ? h.getLeft() : h.getRight()).getGlide(Glide::Feedback);
            },
            [](HaloDelayStereo& h, int) {
                std::vector<float> l(kBlock, 0.1f), r(kBlock, 0.1f);
                h.process(l.data(), r.data(), l.data(), r.data());
                return l;
            });
    }
}

} // namespace

