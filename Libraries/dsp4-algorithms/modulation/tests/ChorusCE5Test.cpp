#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "SetterForms.h"
#include "AllocationCounter.h"
#include "SetterFuzz.h"

#include "modulation/Chorus_CE5/Chorus_CE5Mono.h"
#include "modulation/Chorus_CE5/Chorus_CE5Stereo.h"
#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

namespace {

using setter_forms::takes;

// The setters take the init flag where the model has one, the value alone elsewhere.
static_assert(takes<decltype(&Chorus_CE5Mono::setMix), float, bool>);
static_assert(takes<decltype(&Chorus_CE5Mono::setRate), float, bool>);
static_assert(takes<decltype(&Chorus_CE5Mono::setDepth), float, bool>);
static_assert(takes<decltype(&Chorus_CE5Mono::setHighpassFilter), float, bool>);
static_assert(takes<decltype(&Chorus_CE5Mono::setLowpassFilter), float, bool>);
static_assert(takes<decltype(&Chorus_CE5Stereo::setMix), float, bool>);
static_assert(takes<decltype(&Chorus_CE5Stereo::setRate), float, bool>);
static_assert(takes<decltype(&Chorus_CE5Stereo::setDepth), float, bool>);
static_assert(takes<decltype(&Chorus_CE5Stereo::setHighpassFilter), float, bool>);
static_assert(takes<decltype(&Chorus_CE5Stereo::setLowpassFilter), float, bool>);
static_assert(takes<decltype(&Chorus_CE5Stereo::setWidth), float, bool>);
static_assert(takes<decltype(&Chorus_CE5Mono::setRateNormalized), float, bool>);
static_assert(takes<decltype(&Chorus_CE5Stereo::setRateNormalized), float, bool>);

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr float kPi = 3.14159265f;

void setAll(Chorus_CE5Stereo& chorus, float rateHz, float depth, float mix, float width) {
    chorus.setRate(rateHz, true);
    chorus.setDepth(depth, true);
    chorus.setMix(mix, true);
    chorus.setHighpassFilter(0.0f, true);
    chorus.setLowpassFilter(0.0f, true);
    chorus.setWidth(width, true);
}

// The delay sweeps the measured curve: 203..486 samples at full depth, scaled towards 0 by the
// depth and by 0.8 at the fastest rate; the oscillator runs at the rate curve's value (the rate
// always glides, with a 1 s time constant, so it is read after ten seconds).
TEST(ChorusCE5, TheDelaySweepsTheCurveAtTheCurvesRate) {
    struct Case {
        float rateHz;
        float depth;
        float oscillatorHz;
        float depthScale;
    };
    const Case cases[] = {{0.257f, 1.0f, 0.257f, 1.0f},
                          {4.502f, 1.0f, 1.354f, 0.9f},
                          {8.747f, 0.5f, 5.747f, 0.8f},
                          {0.1f, 1.0f, 0.257f + 0.001f * (0.777f - 0.257f) * 4.0f, 1.0f}};
    for (const Case& c : cases) {
        Chorus_CE5Stereo chorus(kBlock, kRate);
        setAll(chorus, c.rateHz, c.depth, 0.5f, 0.0f);
        std::vector<float> zero(kBlock, 0.0f), l(kBlock), r(kBlock);
        const int settle = static_cast<int>(10.0f * kRate / kBlock);
        const int measure = static_cast<int>(4.5f / c.oscillatorHz * kRate / kBlock);
        float lowest = 1e9f, highest = -1e9f;
        std::vector<int> rising;
        float last = 0.0f;
        const float mid = c.depthScale * c.depth * (203.0f + 486.0f) * 0.5f;
        for (int b = 0; b < settle + measure; ++b) {
            chorus.process(zero.data(), zero.data(), l.data(), r.data());
            const float d = chorus.getDelaySamples(0);
            // Width 0 keeps the channels together (the right pass sees the smoothers a step later).
            ASSERT_NEAR(d, chorus.getDelaySamples(1), 3.0f);
            if (b >= settle) {
                lowest = std::min(lowest, d);
                highest = std::max(highest, d);
                if (last < mid && d >= mid) {
                    rising.push_back(b);
                }
            }
            last = d;
        }
        EXPECT_EQ(chorus.getMinDelay(), 203);
        EXPECT_EQ(chorus.getMaxDelay(), 486);
        EXPECT_NEAR(lowest, c.depthScale * c.depth * 203.0f, 1.5f) << c.rateHz;
        EXPECT_NEAR(highest, c.depthScale * c.depth * 486.0f, 1.5f) << c.rateHz;
        ASSERT_GE(rising.size(), 3u) << c.rateHz;
        const double period = (rising.back() - rising.front()) * double(kBlock) / kRate / double(rising.size() - 1);
        EXPECT_NEAR(1.0 / period, c.oscillatorHz, 0.02 * c.oscillatorHz + 0.01) << c.rateHz;
    }
}

// The three five-point curves at their points (positions 0, 0.25, 0.5, 0.75, 1): the oscillator rate
// 0.257 .. 5.747 Hz (the lowest position the rate keeps is 0.001), the high-pass corner 97.76 ..
// 976 Hz and the falling low-pass corner 8880 .. 517.63 Hz, on both forms.
TEST(ChorusCE5, TheCurvesGiveTheirPointsAtTheirPositions) {
    const float positions[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    const float rateHz[5] = {0.257f + (0.777f - 0.257f) * 0.004f, 0.777f, 1.354f, 2.729f, 5.747f};
    const float highPassHz[5] = {97.76f, 185.1f, 381.41f, 615.39f, 976.0f};
    const float lowPassHz[5] = {8880.0f, 5440.0f, 3200.0f, 966.4f, 517.63f};
    for (int k = 0; k < 5; ++k) {
        Chorus_CE5Mono mono(kBlock, kRate);
        Chorus_CE5Stereo stereo(kBlock, kRate);
        mono.setRateNormalized(positions[k], true);
        mono.setHighpassFilter(positions[k], false);
        mono.setLowpassFilter(positions[k], false);
        stereo.setHighpassFilter(positions[k], true);
        stereo.setLowpassFilter(positions[k], true);
        std::vector<float> in(kBlock, 0.0f), out(kBlock);
        mono.process(in.data(), out.data());
        EXPECT_NEAR(mono.getOscillatorHz(), rateHz[k], 5e-4f) << positions[k];
        EXPECT_NEAR(mono.getHighPassTargetHz(), highPassHz[k], 5e-3f) << positions[k];
        EXPECT_NEAR(mono.getLowPassTargetHz(), lowPassHz[k], 5e-3f) << positions[k];
        EXPECT_NEAR(stereo.getHighPassTargetHz(), highPassHz[k], 5e-3f) << positions[k];
        EXPECT_NEAR(stereo.getLowPassTargetHz(), lowPassHz[k], 5e-3f) << positions[k];
    }
    // Between the points the curves run straight; past 0..1 they hold their end points. The mix is
    // held to 0..1, a NaN taken as 0 (from a mix of 1 as well, so that a NaN left out shows).
    const struct {
        float position;
        float highPassHz;
        float lowPassHz;
    } between[] = {{0.125f, 0.5f * (97.76f + 185.1f), 0.5f * (8880.0f + 5440.0f)},
                   {0.625f, 0.5f * (381.41f + 615.39f), 0.5f * (3200.0f + 966.4f)},
                   {1.5f, 976.0f, 517.63f},
                   {-0.5f, 97.76f, 8880.0f}};
    for (const auto& c : between) {
        Chorus_CE5Mono mono(kBlock, kRate);
        Chorus_CE5Stereo stereo(kBlock, kRate);
        for (const float mix :
             {2.0f, std::numeric_limits<float>::quiet_NaN(), -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
            mono.setMix(mix, false);
            stereo.setMix(mix, true);
            EXPECT_EQ(mono.getMixSmoother().getTarget(), mix > 1.0f ? 1.0f : 0.0f) << mix;
            EXPECT_EQ(stereo.getMixSmoother().getTarget(), mix > 1.0f ? 1.0f : 0.0f) << mix;
        }
        mono.setHighpassFilter(c.position, false);
        mono.setLowpassFilter(c.position, false);
        stereo.setHighpassFilter(c.position, true);
        stereo.setLowpassFilter(c.position, true);
        EXPECT_NEAR(mono.getHighPassTargetHz(), c.highPassHz, 5e-3f) << c.position;
        EXPECT_NEAR(mono.getLowPassTargetHz(), c.lowPassHz, 5e-3f) << c.position;
        EXPECT_NEAR(stereo.getHighPassTargetHz(), c.highPassHz, 5e-3f) << c.position;
        EXPECT_NEAR(stereo.getLowPassTargetHz(), c.lowPassHz, 5e-3f) << c.position;
    }
}

// The rate in Hz becomes the knob position (rate - 0.257) / 8.49, at least 0.001: 2 Hz (a 0.5 s
// tap) is 0.2053, 4.502 Hz 0.5, 8.747 Hz 1, and 0.257 Hz and anything slower 0.001. A chorus given
// the rate sweeps its delay as one given that position does, over ten seconds of gliding and
// sweeping (a position 1e-4 away drifts half a sample and more apart).
TEST(ChorusCE5, TheRateBecomesItsKnobPosition) {
    const struct {
        float rateHz;
        float position;
    } cases[] = {{2.0f, 0.2053f}, {4.502f, 0.5f}, {8.747f, 1.0f}, {0.257f, 0.001f}, {0.1f, 0.001f}};
    for (const auto& c : cases) {
        for (const float offset : {0.0f, 1e-4f}) {
            Chorus_CE5Stereo byRate(kBlock, kRate);
            Chorus_CE5Stereo byPosition(kBlock, kRate);
            setAll(byRate, 1.0f, 1.0f, 0.5f, 0.0f);
            setAll(byPosition, 1.0f, 1.0f, 0.5f, 0.0f);
            byRate.setRate(c.rateHz, false);
            byPosition.setRateNormalized(c.position + offset, false);
            std::vector<float> zero(kBlock, 0.0f), l(kBlock), r(kBlock);
            float worst = 0.0f;
            for (int b = 0; b < static_cast<int>(10.0f * kRate / kBlock); ++b) {
                byRate.process(zero.data(), zero.data(), l.data(), r.data());
                byPosition.process(zero.data(), zero.data(), l.data(), r.data());
                worst = std::max(worst, std::fabs(byRate.getDelaySamples(0) - byPosition.getDelaySamples(0)));
            }
            if (offset == 0.0f) {
                EXPECT_LT(worst, 0.1f) << c.rateHz << " Hz";
            } else {
                EXPECT_GT(worst, 0.5f) << c.rateHz << " Hz against a position 1e-4 away";
            }
        }
    }
}

// Rate, depth and width glide with a 1 s time constant, one step a channel pass: each step moves
// them 1 - exp(-N / fs) of the way to their targets (the rate towards its position), the mono
// chorus once a block, the stereo one twice (its left and its right pass).
TEST(ChorusCE5, RateDepthAndWidthGlideWithAOneSecondTimeConstant) {
    const double keep = std::exp(-static_cast<double>(kBlock) / kRate);
    std::vector<float> in(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    Chorus_CE5Mono mono(kBlock, kRate);
    mono.setRate(4.502f, true); // position 0.5; the rate glides even on init
    mono.setDepth(0.8f, false);
    Chorus_CE5Mono byPosition(kBlock, kRate); // the position set without the flag glides alike
    byPosition.setRateNormalized(0.5f, false);
    Chorus_CE5Stereo stereo(kBlock, kRate);
    stereo.setRate(4.502f, true);
    stereo.setDepth(0.8f, false);
    stereo.setWidth(1.0f, false);
    double monoLeft = 1.0, stereoLeft = 1.0; // the share still to go
    for (int b = 1; b <= 200; ++b) {
        mono.process(in.data(), outL.data());
        byPosition.process(in.data(), outL.data());
        stereo.process(in.data(), in.data(), outL.data(), outR.data());
        monoLeft *= keep;
        stereoLeft *= keep * keep;
        // Within the float steps' rounding, 1e-5 of the target.
        EXPECT_NEAR(mono.getRatePosition(), 0.5 * (1.0 - monoLeft), 5e-6) << b;
        EXPECT_EQ(byPosition.getRatePosition(), mono.getRatePosition()) << b;
        EXPECT_NEAR(mono.getDepth(), 0.8 * (1.0 - monoLeft), 8e-6) << b;
        EXPECT_NEAR(stereo.getRatePosition(), 0.5 * (1.0 - stereoLeft), 5e-6) << b;
        EXPECT_NEAR(stereo.getDepth(), 0.8 * (1.0 - stereoLeft), 8e-6) << b;
        EXPECT_NEAR(stereo.getWidthDegrees(), 180.0 * (1.0 - stereoLeft), 1.8e-3) << b;
    }
}

// The mix and both corners glide with the 3.2 ms time constant at the block rate, in both forms.
TEST(ChorusCE5, TheMixAndTheCornersGlideWithThreePointTwoMilliseconds) {
    const float controlRate = kRate / static_cast<float>(kBlock);
    const auto weight = [controlRate](float s) { return SmoothedValue(TimeConstantSec{s}, controlRate).getInputWeight(); };
    Chorus_CE5Mono mono(kBlock, kRate);
    Chorus_CE5Stereo stereo(kBlock, kRate);
    for (const SmoothedValue* s : {&mono.getMixSmoother(), &mono.getHighPassSmoother(), &mono.getLowPassSmoother(),
                                   &stereo.getMixSmoother(), &stereo.getHighPassSmoother(),
                                   &stereo.getLowPassSmoother()}) {
        EXPECT_EQ(s->getInputWeight(), weight(0.0032f));
        EXPECT_GT(s->getInputWeight(), weight(0.00325f));
        EXPECT_LT(s->getInputWeight(), weight(0.00315f));
        // As built they stand at 0, target and value.
        EXPECT_EQ(s->getCurrent(), 0.0f);
        EXPECT_EQ(s->getTarget(), 0.0f);
    }
    // One step a channel pass: after a block the mono chorus has gone w of the way to a new mix and
    // corners, the stereo one 1 - (1 - w)^2.
    mono.setMix(1.0f, false);
    mono.setHighpassFilter(1.0f, false);
    mono.setLowpassFilter(1.0f, false);
    stereo.setMix(1.0f, false);
    stereo.setHighpassFilter(1.0f, false);
    stereo.setLowpassFilter(1.0f, false);
    std::vector<float> in(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    mono.process(in.data(), outL.data());
    stereo.process(in.data(), in.data(), outL.data(), outR.data());
    const double w = weight(0.0032f);
    EXPECT_EQ(mono.getMixSmoother().getCurrent(), w);
    EXPECT_NEAR(mono.getHighPassSmoother().getCurrent(), 976.0 * w, 1e-3);
    EXPECT_NEAR(mono.getLowPassSmoother().getCurrent(), 517.63 * w, 1e-3);
    EXPECT_NEAR(stereo.getMixSmoother().getCurrent(), 1.0 - (1.0 - w) * (1.0 - w), 1e-6);
    EXPECT_NEAR(stereo.getHighPassSmoother().getCurrent(), 976.0 * (1.0 - (1.0 - w) * (1.0 - w)), 1e-3);
    EXPECT_NEAR(stereo.getLowPassSmoother().getCurrent(), 517.63 * (1.0 - (1.0 - w) * (1.0 - w)), 1e-3);
}

// The settings both step tests run at: mix 0.25, full depth, rate position 0.6, the high-pass knob at
// 0.3 and the low-pass knob at 0.6, each set at once.
template <typename Chorus> void setInnerMix(Chorus& chorus) {
    chorus.setMix(0.25f, true);
    chorus.setDepth(1.0f, true);
    chorus.setRateNormalized(0.6f, true);
    chorus.setHighpassFilter(0.3f, true);
    chorus.setLowpassFilter(0.6f, true);
}

// The curves the chorus reads its knobs through: rate, delay, depth scale and the two corners.
struct Ce5Curves {
    TaperPiecewiseLinear rateCurve, delayCurve, depthScale, highPassCurve, lowPassCurve;
    Ce5Curves() {
        rateCurve.init({0.257f, 0.777f, 1.354f, 2.729f, 5.747f});
        delayCurve.init({203.0f, 486.0f});
        depthScale.init({1.0f, 0.8f});
        highPassCurve.init({97.76f, 185.1f, 381.41f, 615.39f, 976.0f});
        lowPassCurve.init({8880.0f, 5440.0f, 3200.0f, 966.4f, 517.63f});
    }
};

// The block against its steps, bit for bit, at mix 0.25 (dry sqrt(0.75), wet sqrt(0.25)), full depth
// and rate position 0.6 (1.904 Hz, depth scale 0.88): the 0.5 + 0.5 sine picks the delay on the
// 203..486-sample curve, read from the all-pass line, then the low-pass, the high-pass (input less
// its lag) at the knobs' corners and the lift of 1.6.
TEST(ChorusCE5, TheBlockIsItsStepsAtAnInnerMix) {
    Chorus_CE5Mono chorus(kBlock, kRate);
    setInnerMix(chorus);
    const Ce5Curves curves;
    const auto& [rateCurve, delayCurve, depthScale, highPassCurve, lowPassCurve] = curves;
    EXPECT_NEAR(rateCurve.calc(0.6f), 1.904f, 5e-4f);
    EXPECT_NEAR(depthScale.calc(0.6f), 0.88f, 5e-3f);
    LfoSine sweep(0.257f, 0.0f, kRate, 0.5f, 0.5f);
    FractionalDelay line(486, FractionalDelay::kAllpass);
    OnePoleLpf lowPass(8880.0f, kRate);
    OnePoleLag highPass(97.76f, kRate, 0.0f);
    const float dry = std::sqrt(0.75f);
    const float wet = 0.5f;
    std::vector<float> in(kBlock), out(kBlock);
    for (int b = 0; b < 300; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = 0.6f * std::sin(0.0371f * static_cast<float>(b * kBlock + i)) +
                                              0.2f * std::sin(0.61f * static_cast<float>(b * kBlock + i));
        }
        chorus.process(in.data(), out.data());
        highPass.setFreqFast(highPassCurve.calc(0.3f));
        lowPass.setFreqFast(lowPassCurve.calc(0.6f));
        sweep.setFreq(rateCurve.calc(0.6f));
        for (int i = 0; i < kBlock; ++i) {
            const float x = in[static_cast<std::size_t>(i)];
            const float delay = depthScale.calc(0.6f) * (delayCurve.calc(sweep.process()) * 1.0f);
            const float y = lowPass.process(line.process(x, delay));
            const float hp = y - highPass.process(y);
            const float expected = static_cast<float>(static_cast<double>(hp) * 1.6) * wet + x * dry;
            ASSERT_EQ(out[static_cast<std::size_t>(i)], expected) << "block " << b << " sample " << i;
        }
    }
}

// The stereo block against its steps, bit for bit, with the two inputs apart: each side runs its own
// oscillator, line and filters on its own input (the left pass first), from the settings above and
// width 0.5, which the first block sets on the right oscillator before its first sample (the right
// sweep 90 degrees ahead of the left). Then every control glides to a new value, and each pass steps
// all six smoothers: the right pass plays with values one step further on than the left, and sets
// the right oscillator's phase from the width in both passes.
TEST(ChorusCE5, TheStereoBlockIsEachSidesStepsOnItsOwnInput) {
    Chorus_CE5Stereo chorus(kBlock, kRate);
    setInnerMix(chorus);
    chorus.setWidth(0.5f, true);
    const Ce5Curves curves;
    const auto& [rateCurve, delayCurve, depthScale, highPassCurve, lowPassCurve] = curves;
    const float controlRate = kRate / static_cast<float>(kBlock);
    // The six smoothers as the chorus holds them, stepped here once a channel pass: mix and the two
    // corners copied, rate, depth and width (1 s) rebuilt at their values.
    SmoothedValue mix = chorus.getMixSmoother(), highPassHz = chorus.getHighPassSmoother(),
                  lowPassHz = chorus.getLowPassSmoother();
    SmoothedValue rate(chorus.getRatePosition(), TimeConstantSec{1.0f}, controlRate);
    SmoothedValue depth(chorus.getDepth(), TimeConstantSec{1.0f}, controlRate);
    SmoothedValue width(chorus.getWidthDegrees(), TimeConstantSec{1.0f}, controlRate);
    ASSERT_EQ(chorus.getRatePosition(), 0.6f);
    ASSERT_EQ(chorus.getDepth(), 1.0f);
    ASSERT_EQ(chorus.getWidthDegrees(), 90.0f);
    struct Side {
        LfoSine sweep{0.257f, 0.0f, kRate, 0.5f, 0.5f};
        FractionalDelay line{486, FractionalDelay::kAllpass};
        OnePoleLpf lowPass{8880.0f, kRate};
        OnePoleLag highPass{97.76f, kRate, 0.0f};
    } sides[2];
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < 200; ++b) {
        if (b == 100) {
            chorus.setMix(0.6f, false);
            chorus.setHighpassFilter(0.7f, false);
            chorus.setLowpassFilter(0.2f, false);
            chorus.setRate(6.0f, true); // glides all the same
            chorus.setDepth(0.6f, false);
            chorus.setWidth(0.9f, false);
            mix.setTarget(0.6f);
            highPassHz.setTarget(highPassCurve.calc(0.7f));
            lowPassHz.setTarget(lowPassCurve.calc(0.2f));
            rate.setTarget((6.0f - 0.257f) / 8.49f);
            depth.setTarget(0.6f);
            width.setTarget(0.9f * 180.0f);
        }
        for (int i = 0; i < kBlock; ++i) {
            const auto t = static_cast<float>(b * kBlock + i);
            inL[static_cast<std::size_t>(i)] = 0.6f * std::sin(0.0371f * t) + 0.2f * std::sin(0.61f * t);
            inR[static_cast<std::size_t>(i)] = 0.5f * std::cos(0.023f * t) - 0.3f * std::sin(1.3f * t);
        }
        chorus.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int k = 0; k < 2; ++k) {
            Side& side = sides[k];
            const float m = mix.process();
            const float dry = std::sqrt(1.0f - m), wet = std::sqrt(m);
            const float r = rate.process();
            side.highPass.setFreqFast(highPassHz.process());
            side.lowPass.setFreqFast(lowPassHz.process());
            side.sweep.setFreq(rateCurve.calc(r));
            sides[1].sweep.setPhase(width.process());
            const float d = depth.process();
            const std::vector<float>& in = k == 0 ? inL : inR;
            const std::vector<float>& out = k == 0 ? outL : outR;
            for (int i = 0; i < kBlock; ++i) {
                const float x = in[static_cast<std::size_t>(i)];
                const float delay = depthScale.calc(r) * (delayCurve.calc(side.sweep.process()) * d);
                const float y = side.lowPass.process(side.line.process(x, delay));
                const float hp = y - side.highPass.process(y);
                const float expected = static_cast<float>(static_cast<double>(hp) * 1.6) * wet + x * dry;
                ASSERT_EQ(out[static_cast<std::size_t>(i)], expected) << "side " << k << " block " << b << " sample " << i;
            }
        }
    }
    // Still on the way: the glides are heard above, not already over.
    EXPECT_NE(chorus.getWidthDegrees(), 162.0f);
    EXPECT_NE(chorus.getDepth(), 0.6f);
}

// processMonoIn plays one input through both channel passes: the block of a twin given that input
// on both sides, bit for bit.
TEST(ChorusCE5, TheMonoInBlockIsTheStereoBlockOfOneInputOnBothSides) {
    Chorus_CE5Stereo monoIn(kBlock, kRate), twin(kBlock, kRate);
    for (Chorus_CE5Stereo* chorus : {&monoIn, &twin}) {
        setInnerMix(*chorus);
        chorus->setWidth(0.7f, true);
        chorus->setMix(0.5f, false);
    }
    std::vector<float> in(kBlock), outL(kBlock), outR(kBlock), twinL(kBlock), twinR(kBlock);
    for (int b = 0; b < 60; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = 0.6f * std::sin(0.0371f * static_cast<float>(b * kBlock + i));
        }
        monoIn.processMonoIn(in.data(), outL.data(), outR.data());
        twin.process(in.data(), in.data(), twinL.data(), twinR.data());
        ASSERT_EQ(outL, twinL) << "block " << b;
        ASSERT_EQ(outR, twinR) << "block " << b;
    }
    EXPECT_NE(outL, outR);
}

// The oscillator starts at 0.257 Hz with phase 0, amplitude 0.5 and offset 0.5: over the first block of a
// fresh chorus at full depth (no rate set: the first rate entry, depth scale 1) the delay rises from
// the middle of its curve, 203 + 283 x (0.5 + 0.5 sin(2 pi 0.257 n / fs)).
TEST(ChorusCE5, TheOscillatorStartsMidSweepAtPhaseZero) {
    Chorus_CE5Mono chorus(kBlock, kRate);
    chorus.setDepth(1.0f, true);
    std::vector<float> in(kBlock, 0.0f), out(kBlock);
    chorus.process(in.data(), out.data());
    const double n = static_cast<double>(kBlock) - 0.5; // the last sample, within half a step either way
    const double expected = 203.0 + 283.0 * (0.5 + 0.5 * std::sin(2.0 * 3.141592653589793 * 0.257 * n / kRate));
    EXPECT_NEAR(chorus.getDelaySamples(), expected, 0.02);
}

// The delay curve's two ends follow the sample rate: 0.0046 fs to the nearest sample and 0.011 fs
// rounded up, both products in float (203 and 486 at 44.1 kHz, 221 and 528 at 48 kHz). At 48 kHz the
// sweep is measured too, at rate 4.502 (depth scale 0.9).
TEST(ChorusCE5, TheDelayCurvesEndsFollowTheSampleRate) {
    struct Case {
        float sampleRate;
        int minDelay;
        int maxDelay;
    };
    // At 22.05 kHz 0.0046 fs is 101.43: to the nearest sample 101, where rounding up would give 102.
    for (const Case& c : {Case{44100.0f, 203, 486}, Case{48000.0f, 221, 528}, Case{22050.0f, 101, 243}}) {
        const Chorus_CE5Mono mono(kBlock, c.sampleRate);
        const Chorus_CE5Stereo stereo(kBlock, c.sampleRate);
        EXPECT_EQ(mono.getMinDelay(), c.minDelay) << c.sampleRate;
        EXPECT_EQ(mono.getMaxDelay(), c.maxDelay) << c.sampleRate;
        EXPECT_EQ(stereo.getMinDelay(), c.minDelay) << c.sampleRate;
        EXPECT_EQ(stereo.getMaxDelay(), c.maxDelay) << c.sampleRate;
    }
    const float rate = 48000.0f;
    Chorus_CE5Stereo chorus(kBlock, rate);
    setAll(chorus, 4.502f, 1.0f, 0.5f, 0.0f);
    std::vector<float> zero(kBlock, 0.0f), l(kBlock), r(kBlock);
    const int settle = static_cast<int>(10.0f * rate / kBlock);
    const int measure = static_cast<int>(4.5f / 1.354f * rate / kBlock);
    float lowest = 1e9f, highest = -1e9f;
    for (int b = 0; b < settle + measure; ++b) {
        chorus.process(zero.data(), zero.data(), l.data(), r.data());
        if (b >= settle) {
            lowest = std::min(lowest, chorus.getDelaySamples(0));
            highest = std::max(highest, chorus.getDelaySamples(0));
        }
    }
    EXPECT_NEAR(lowest, 0.9f * 221.0f, 1.5f);
    EXPECT_NEAR(highest, 0.9f * 528.0f, 1.5f);
}

TEST(ChorusCE5, WidthOneSetsTheChannelsHalfACycleApart) {
    Chorus_CE5Stereo chorus(kBlock, kRate);
    setAll(chorus, 2.0f, 1.0f, 0.5f, 1.0f);
    std::vector<float> zero(kBlock, 0.0f), l(kBlock), r(kBlock);
    for (int b = 0; b < static_cast<int>(12.0f * kRate / kBlock); ++b) {
        chorus.process(zero.data(), zero.data(), l.data(), r.data());
        if (b > static_cast<int>(10.0f * kRate / kBlock)) {
            // Opposite points of a straight delay curve add up to its two ends.
            ASSERT_NEAR(chorus.getDelaySamples(0) + chorus.getDelaySamples(1),
                        (203.0f + 486.0f) * (1.0f - 0.2f * (2.0f - 0.257f) / 8.49f), 8.0f)
                << b;
        }
    }
}

// Mix 0 is the dry input; mix 1 at depth 0 the undelayed input through the two filters, lifted
// by 1.6: no DC, and a 1 kHz tone between the corners at about 1.6.
TEST(ChorusCE5, MixZeroIsDryAndMixOneIsTheFilteredLiftedWetPath) {
    Chorus_CE5Mono dry(kBlock, kRate);
    dry.setMix(0.0f, true);
    dry.setDepth(1.0f, true);
    dry.setRate(3.0f, true);
    std::vector<float> in(kBlock), out(kBlock);
    for (int b = 0; b < 100; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = std::sin(0.02f * static_cast<float>(b * kBlock + i));
        }
        dry.process(in.data(), out.data());
        ASSERT_EQ(out, in) << b;
    }
    struct Case {
        float toneHz;
        float lowest;
        float highest;
    };
    const Case cases[] = {{0.0f, -0.01f, 0.01f}, {1000.0f, 1.5f, 1.6f}};
    for (const Case& c : cases) {
        Chorus_CE5Mono wet(kBlock, kRate);
        wet.setMix(1.0f, true);
        wet.setDepth(0.0f, true);
        wet.setHighpassFilter(0.0f, true);
        wet.setLowpassFilter(0.0f, true);
        float peak = 0.0f, last = 0.0f;
        for (int b = 0; b < 1400; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                in[static_cast<std::size_t>(i)] =
                    c.toneHz == 0.0f ? 1.0f
                                     : std::sin(2.0f * kPi * c.toneHz * static_cast<float>(b * kBlock + i) / kRate);
            }
            wet.process(in.data(), out.data());
            if (b > 700) {
                for (float y : out) {
                    peak = std::max(peak, std::fabs(y));
                }
                last = out.back();
            }
        }
        if (c.toneHz == 0.0f) {
            EXPECT_NEAR(last, 0.0f, 0.01f);
        } else {
            EXPECT_GT(peak, c.lowest);
            EXPECT_LT(peak, c.highest);
        }
    }
}

// The wet path's lift is hp x 1.6 formed in double and rounded to a float once, with 1.6 the
// double constant: at mix 1 and depth 0 every output sample is that product of the undelayed input
// through the same delay line and filters, bit for bit (a float 1.6f widened to double, 1.6000000238,
// puts about one sample in five an ulp off).
TEST(ChorusCE5, TheWetLiftIsTheDoubleProductRoundedOnce) {
    Chorus_CE5Mono chorus(kBlock, kRate);
    chorus.setMix(1.0f, true);
    chorus.setDepth(0.0f, true);
    chorus.setHighpassFilter(0.0f, true);
    chorus.setLowpassFilter(0.0f, true);
    FractionalDelay line(static_cast<std::size_t>(chorus.getMaxDelay()), FractionalDelay::kAllpass);
    OnePoleLpf lowPass(8880.0f, kRate);
    OnePoleLag highPass(97.76f, kRate, 0.0f);
    std::vector<float> in(kBlock), out(kBlock);
    int differing = 0;
    for (int b = 0; b < 40; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = 0.7f * std::sin(0.0371f * static_cast<float>(b * kBlock + i));
        }
        chorus.process(in.data(), out.data());
        lowPass.setFreqFast(8880.0f);
        highPass.setFreqFast(97.76f);
        for (int i = 0; i < kBlock; ++i) {
            const float y = lowPass.process(line.process(in[static_cast<std::size_t>(i)], 0.0f));
            const float hp = y - highPass.process(y);
            const float expected = static_cast<float>(static_cast<double>(hp) * 1.6);
            differing += out[static_cast<std::size_t>(i)] != expected ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

// The equal-power law gives the wet path sqrt(mix), a small share included: at mix 1e-9 a 1 kHz
// tone comes out with its wet part, about 1.6 x 3.16e-5, on top of the dry one (formed through
// 2 mix - 1, that share rounds away and the output is the dry input alone).
TEST(ChorusCE5, ASmallMixKeepsItsWetShare) {
    Chorus_CE5Mono chorus(kBlock, kRate);
    chorus.setMix(1e-9f, true);
    chorus.setDepth(0.0f, true);
    chorus.setHighpassFilter(0.0f, true);
    chorus.setLowpassFilter(0.0f, true);
    std::vector<float> in(kBlock), out(kBlock);
    float peak = 0.0f;
    for (int b = 0; b < 200; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] =
                std::sin(2.0f * kPi * 1000.0f * static_cast<float>(b * kBlock + i) / kRate);
        }
        chorus.process(in.data(), out.data());
        if (b > 100) {
            for (int i = 0; i < kBlock; ++i) {
                peak = std::max(peak, std::fabs(out[static_cast<std::size_t>(i)] - in[static_cast<std::size_t>(i)]));
            }
        }
    }
    EXPECT_GT(peak, 4e-5f);
    EXPECT_LT(peak, 6e-5f);
}

// Depth and width go into their smoothers as given past 0..1: depth 2 sweeps twice the delay of
// depth 1 (the line holds what lies past its end), width 2 (360 degrees) runs both channels in step;
// depth 0 holds the delay at 0 samples.
TEST(ChorusCE5, DepthAndWidthBeyondOneAreTakenAsGiven) {
    struct Case {
        float depth;
        float width;
        float delayRatio; // left delay against the same chorus at depth 1
        bool inStep;      // the two channels' delays equal
    };
    for (const Case c : {Case{2.0f, 2.0f, 2.0f, true}, Case{-0.5f, 0.0f, -0.5f, true}, Case{0.0f, 0.0f, 0.0f, true},
                         Case{1.0f, 1.0f, 1.0f, false}}) {
        Chorus_CE5Stereo chorus(kBlock, kRate);
        Chorus_CE5Stereo unit(kBlock, kRate);
        setAll(chorus, 2.0f, c.depth, 0.5f, c.width);
        setAll(unit, 2.0f, 1.0f, 0.5f, c.width);
        std::vector<float> zero(kBlock, 0.0f), l(kBlock), r(kBlock);
        float apart = 0.0f;
        for (int b = 0; b < static_cast<int>(2.0f * kRate / kBlock); ++b) {
            chorus.process(zero.data(), zero.data(), l.data(), r.data());
            unit.process(zero.data(), zero.data(), l.data(), r.data());
            const float d = chorus.getDelaySamples(0);
            ASSERT_EQ(d, c.delayRatio * unit.getDelaySamples(0)) << b;
            apart = std::max(apart, std::fabs(d - chorus.getDelaySamples(1)));
        }
        if (c.inStep) {
            EXPECT_LT(apart, 2.0f) << c.width; // of some 300 samples apart at width 1
        } else {
            EXPECT_GT(apart, 50.0f) << c.width;
        }
    }
}

TEST(ChorusCE5, FuzzedSettersGiveBoundedFiniteOutputWithoutAllocating) {
    Chorus_CE5Stereo stereo(kBlock, kRate);
    Chorus_CE5Mono mono(kBlock, kRate);
    std::vector<float> in(kBlock), out(2 * kBlock);
    for (int i = 0; i < kBlock; ++i) {
        in[static_cast<std::size_t>(i)] = std::sin(0.3f * static_cast<float>(i));
    }
    const auto set = [&](int setter, float v, bool immediate) {
        switch (setter) {
        case 0:
            stereo.setRate(v, immediate), mono.setRate(v, immediate);
            break;
        case 1:
            stereo.setDepth(v, immediate), mono.setDepth(v, immediate);
            break;
        case 2:
            stereo.setMix(v, immediate), mono.setMix(v, immediate);
            break;
        case 3:
            stereo.setHighpassFilter(v, immediate), mono.setHighpassFilter(v, immediate);
            break;
        case 4:
            stereo.setLowpassFilter(v, immediate), mono.setLowpassFilter(v, immediate);
            break;
        default:
            stereo.setWidth(v, immediate);
            break;
        }
    };
    const auto run = [&] {
        stereo.process(in.data(), in.data(), out.data(), out.data() + kBlock);
        mono.process(in.data(), out.data() + kBlock);
        return std::pair<const float*, int>(out.data(), 2 * kBlock);
    };
    modulationtest::expectBoundedUnderSetterFuzz(6, set, run, 4.0f);
}

} // namespace
