#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <cstddef>
#include <limits>
#include <tuple>
#include <utility>
#include <type_traits>
#include <vector>

#include "AllocationCounter.h"
#include "DelayTestSupport.h"
#include "InitFlagChecks.h"
#include "common/tests/FlatMiddleMix.h"
#include "delay/StepFilterDelay/StepFilterDelay.h"
#include "delay/Stereo/BoilerPlateStereo.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/StandardTaper.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

// The setter forms: only the delay time and the step time take the init flag; every other
// control, the switches included, the value alone; the seamless change takes both times.
static_assert(
    std::is_convertible_v<decltype(&StepFilterDelay::setDelayTimeLeft), void (StepFilterDelay::*)(float, bool)>,
    "StepFilterDelay::setDelayTimeLeft takes the init flag");
static_assert(
    std::is_convertible_v<decltype(&StepFilterDelay::setDelayTimeRight), void (StepFilterDelay::*)(float, bool)>,
    "StepFilterDelay::setDelayTimeRight takes the init flag");
static_assert(std::is_convertible_v<decltype(&StepFilterDelay::setFeedback), void (StepFilterDelay::*)(float)>,
              "StepFilterDelay::setFeedback takes the value alone");
static_assert(std::is_convertible_v<decltype(&StepFilterDelay::setMix), void (StepFilterDelay::*)(float)>,
              "StepFilterDelay::setMix takes the value alone");
static_assert(std::is_convertible_v<decltype(&StepFilterDelay::setDepth), void (StepFilterDelay::*)(float)>,
              "StepFilterDelay::setDepth takes the value alone");
static_assert(std::is_convertible_v<decltype(&StepFilterDelay::setStepSmoothness), void (StepFilterDelay::*)(float)>,
              "StepFilterDelay::setStepSmoothness takes the value alone");
static_assert(std::is_convertible_v<decltype(&StepFilterDelay::setStereo), void (StepFilterDelay::*)(float)>,
              "StepFilterDelay::setStereo takes the value alone");
static_assert(std::is_convertible_v<decltype(&StepFilterDelay::setResonance), void (StepFilterDelay::*)(float)>,
              "StepFilterDelay::setResonance takes the value alone");
static_assert(std::is_convertible_v<decltype(&StepFilterDelay::setFilterType), void (StepFilterDelay::*)(int)>,
              "StepFilterDelay::setFilterType takes the value alone");
static_assert(std::is_convertible_v<decltype(&StepFilterDelay::setNumSteps), void (StepFilterDelay::*)(int)>,
              "StepFilterDelay::setNumSteps takes the value alone");
static_assert(std::is_convertible_v<decltype(&StepFilterDelay::setPattern), void (StepFilterDelay::*)(int)>,
              "StepFilterDelay::setPattern takes the value alone");
static_assert(
    std::is_convertible_v<decltype(&StepFilterDelay::setDelayTimeSeamless), void (StepFilterDelay::*)(float, float)>,
    "StepFilterDelay::setDelayTimeSeamless takes both times");

struct Stereo {
    std::vector<float> left;
    std::vector<float> right;
};

Stereo run(StepFilterDelay& delay, const std::vector<float>& left, const std::vector<float>& right) {
    Stereo out{std::vector<float>(left.size()), std::vector<float>(left.size())};
    for (std::size_t at = 0; at + kBlock <= left.size(); at += kBlock) {
        delay.process(left.data() + at, right.data() + at, out.left.data() + at, out.right.data() + at);
    }
    return out;
}

std::size_t firstAbove(const std::vector<float>& v, std::size_t from, float level) {
    for (std::size_t i = from; i < v.size(); ++i) {
        if (std::fabs(v[i]) > level) {
            return i;
        }
    }
    return v.size();
}

TEST(StepFilterDelay, PatternsPresetTheEightStepCutoffs) {
    struct Case {
        int pattern;
        float expected[8];
    };
    const Case cases[] = {
        {0, {500, 500, 5000, 500, 500, 5000, 500, 5000}},
        {1, {200, 1000, 3000, 200, 1000, 3000, 500, 1500}},
        {2, {20, 300, 200, 350, 300, 500, 40, 250}},
        {3, {100, 1800, 1500, 2800, 1000, 700, 80, 200}},
        {4, {8000, 3000, 1000, 200, 20, 400, 2000, 5000}},
        {5, {1000, 20, 2000, 200, 3000, 800, 4000, 2000}},
        {6, {10000, 400, 7800, 600, 6000, 800, 5000, 1000}},
        {7, {2200, 1000, 1300, 2000, 3000, 5000, 6000, 7000}},
        {8, {7000, 6000, 5000, 4000, 2000, 1300, 1000, 2200}},
        {9, {1100, 550, 4400, 1650, 330, 5500, 2200, 220}},
        {10, {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000}},
        {-1, {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000}},
    };
    for (const Case& c : cases) {
        StepFilterDelay delay(kBlock, kRate);
        delay.setPattern(c.pattern);
        for (int s = 0; s < 8; ++s) {
            EXPECT_NEAR(delay.stepFilter().getStepCutoff(s), c.expected[s], 1e-2f) << c.pattern << " step " << s;
        }
    }
}

// As built: both echoes gliding to 0.5 s, fully wet, their feedback low-passes at 15000 Hz; the step filter
// at 0.25 s steps, four of them, smoothness 0.1 and pattern 0's cutoffs.
TEST(StepFilterDelay, TheBuiltDelayAndStepFilter) {
    StepFilterDelay delay(kBlock, kRate);
    // The two delay times and the step time are set as targets, not at once: before the first block
    // the echoes and the step length still stand at 0.
    EXPECT_EQ(delay.delay().getCore().getDelayTimeLeft(), 0.0f);
    EXPECT_EQ(delay.delay().getCore().getDelayTimeRight(), 0.0f);
    EXPECT_EQ(delay.stepFilter().getStepLength(), 0.0f);
    EXPECT_EQ(delay.stepFilter().getStepLengthTarget(), 11025.0f);
    run(delay, std::vector<float>(kBlock * 1400, 0.0f), std::vector<float>(kBlock * 1400, 0.0f));
    const auto& core = delay.delay().getCore();
    EXPECT_NEAR(core.getDelayTimeLeft(), 0.5f, 1e-4f);
    EXPECT_NEAR(core.getDelayTimeRight(), 0.5f, 1e-4f);
    EXPECT_NEAR(std::pow(10.0f, core.getWetLevel() / 20.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(std::pow(10.0f, core.getDryLevel() / 20.0f), StandardTaper("t35").calc(0.0f), 1e-5f);
    OnePoleLpf bright(3000.0f, kRate);
    bright.setFreqFast(15000.0f);
    EXPECT_FLOAT_EQ(core.getFeedbackPoleLeft(), bright.getFeedbackWeight());
    const StepFilter& filter = delay.stepFilter();
    EXPECT_EQ(filter.getDryTarget(), 0.0f); // the step filter fully wet
    EXPECT_EQ(filter.getWetTarget(), 1.0f);
    EXPECT_FLOAT_EQ(filter.getPanMin(), 0.25f); // stereo 0.5 at depth 1
    EXPECT_FLOAT_EQ(filter.getPanMax(), 0.75f);
    EXPECT_EQ(filter.getStepLengthTarget(), 11025.0f);
    EXPECT_EQ(filter.getActiveSteps(), 4);
    StepFilterVoice initialGlide(kRate);
    initialGlide.setSmoothing(StandardTaper("t10").calc(0.1f) * 0.149f + 0.001f);
    EXPECT_EQ(filter.getVoice().getGlideWeight(), initialGlide.getGlideWeight());
    const float pattern0[8] = {500, 500, 5000, 500, 500, 5000, 500, 5000};
    for (int s = 0; s < 8; ++s) {
        EXPECT_NEAR(filter.getStepCutoff(s), pattern0[s], 1e-2f) << "step " << s;
    }
}

// The step filter's controls pass straight on to it, the feedback to the delay: the step count, the Q of the active steps,
// the glide, the stereo spread, and the type and depth (high-pass depth 0 drops a step to 10 Hz,
// low-pass depth 0 opens it to fs / 2.2).
TEST(StepFilterDelay, TheFilterControlsReachTheStepFilterAndTheFeedbackTheDelay) {
    StepFilterDelay delay(kBlock, kRate);
    delay.setNumSteps(6);
    delay.setResonance(5.0f);
    delay.setStepSmoothness(1.0f);
    delay.setStereo(1.0f);
    const StepFilter& filter = delay.stepFilter();
    EXPECT_EQ(filter.getActiveSteps(), 6);
    for (int s = 0; s < 8; ++s) {
        EXPECT_EQ(filter.getStepQ(s), s < 6 ? 5.0f : 0.7f) << "step " << s;
    }
    StepFilterVoice longestGlide(kRate);
    longestGlide.setSmoothing(0.150f);
    EXPECT_EQ(filter.getVoice().getGlideWeight(), longestGlide.getGlideWeight());
    EXPECT_FLOAT_EQ(filter.getPanMin(), 0.0f);
    EXPECT_FLOAT_EQ(filter.getPanMax(), 1.0f);
    delay.setDepth(0.0f);
    EXPECT_NEAR(filter.getStepCutoff(2), kRate / 2.2f, 0.01f);
    delay.setFilterType(2);
    EXPECT_NEAR(filter.getStepCutoff(2), 10.0f, 1e-4f);
    // The step count is held to 1..8 at either end.
    for (const auto& [count, active] :
         {std::pair{0, 1}, std::pair{-3, 1}, std::pair{1, 1}, std::pair{8, 8}, std::pair{9, 8}}) {
        delay.setNumSteps(count);
        EXPECT_EQ(filter.getActiveSteps(), active) << count;
    }
    // Raising the count to 8 gives the steps it adds no resonance: steps 7 and 8 keep theirs.
    for (int s = 0; s < 8; ++s) {
        EXPECT_EQ(filter.getStepQ(s), s < 6 ? 5.0f : 0.7f) << "step " << s << " at 8 steps";
    }
    // A step time of 5 ms, below the knob's 20 ms, is taken: trunc(0.005 fs) samples a step.
    delay.setDelayTimeRight(0.005f, false);
    EXPECT_EQ(filter.getStepLengthTarget(), std::trunc(0.005f * kRate));

    // Feedback goes to the delay and glides there, never at once: one block on it stands where a
    // delay of its own, given the same feedback without the flag, stands.
    StepFilterDelay fed(kBlock, kRate);
    BoilerPlateStereo reference(kBlock, kRate);
    const float before = fed.delay().getCore().getFeedback();
    fed.setFeedback(0.8f);
    reference.setFeedback(0.8f, false);
    EXPECT_EQ(fed.delay().getCore().getFeedback(), before);
    const std::vector<float> silence(kBlock, 0.0f);
    std::vector<float> inL(silence), inR(silence), l(kBlock), r(kBlock);
    run(fed, silence, silence);
    reference.process(inL.data(), inR.data(), l.data(), r.data());
    EXPECT_NE(fed.delay().getCore().getFeedback(), before);
    EXPECT_EQ(fed.delay().getCore().getFeedback(), reference.getCore().getFeedback());

    // The feedback is a knob held to 0..1 before it reaches the delay: past an end it glides as the
    // end does (a NaN as 0).
    const float inf = std::numeric_limits<float>::infinity();
    for (const auto& [knob, held] : {std::pair{1.5f, 1.0f}, std::pair{-0.5f, 0.0f}, std::pair{inf, 1.0f},
                                     std::pair{-inf, 0.0f}, std::pair{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        StepFilterDelay past(kBlock, kRate);
        BoilerPlateStereo end(kBlock, kRate);
        past.setFeedback(0.8f);
        end.setFeedback(0.8f, false);
        run(past, silence, silence);
        end.process(inL.data(), inR.data(), l.data(), r.data());
        past.setFeedback(knob);
        end.setFeedback(held, false);
        run(past, silence, silence);
        end.process(inL.data(), inR.data(), l.data(), r.data());
        EXPECT_EQ(past.delay().getCore().getFeedback(), end.getCore().getFeedback()) << knob;
    }
}

// Built at mix 0.5 (both sides whole); the mix takes the far side down the "t35" taper (of 2·mix for
// the repeats, of 2·(1 - mix) for the dry input).
TEST(StepFilterDelay, TheMixIsBuiltHalfAndFollowsTheT35TaperWithAFlatMiddle) {
    const StepFilterDelay built(kBlock, kRate);
    EXPECT_EQ(built.getDryTarget(), 1.0f);
    EXPECT_EQ(built.getWetTarget(), 1.0f);
    mixtest::expectFlatMiddleT35Mix<StepFilterDelay>(kBlock, kRate);

    // A mix past either end is held there: the taper's curve run on would give the far side a
    // negative gain (t35 of -1 for a mix of -0.5 or 1.5).
    const StandardTaper t35("t35");
    for (const auto& [mix, dry, wet] : {std::tuple{-0.5f, 1.0f, t35.calc(0.0f)}, std::tuple{-3.0f, 1.0f, t35.calc(0.0f)},
                                        std::tuple{1.5f, t35.calc(0.0f), 1.0f}, std::tuple{4.0f, t35.calc(0.0f), 1.0f}}) {
        StepFilterDelay delay(kBlock, kRate);
        delay.setMix(mix);
        EXPECT_EQ(delay.getDryTarget(), dry) << mix;
        EXPECT_EQ(delay.getWetTarget(), wet) << mix;
    }
}

// The dry and wet gains start at 0 and glide once a block with the default 3.2 ms (49.73592 Hz at
// fs / N): k blocks on from the built mix 0.5 each stands at 1 - p^k.
TEST(StepFilterDelay, TheGainsGlideFromZeroOnceABlock) {
    StepFilterDelay delay(kBlock, kRate);
    for (const SmoothedValue* gain : {&delay.getDryGain(), &delay.getWetGain()}) {
        EXPECT_EQ(gain->getCurrent(), 0.0f);
        delaytest::expectTimeConstant(*gain, 0.0032f, 0.00005f, kRate / kBlock);
    }
    const double p = std::exp(-2.0 * 3.141592653589793 * 49.73592 * kBlock / static_cast<double>(kRate));
    const std::vector<float> silence(kBlock, 0.0f);
    for (int k = 1; k <= 8; ++k) {
        run(delay, silence, silence);
        // The glide's closed form in double, against the float smoother that steps it.
        EXPECT_NEAR(delay.getDryGain().getCurrent(), 1.0 - std::pow(p, k), 2e-6) << "block " << k;
        EXPECT_NEAR(delay.getWetGain().getCurrent(), 1.0 - std::pow(p, k), 2e-6) << "block " << k;
    }
}

// The left delay time moves both delay channels, held to 1 ms .. 2 s on each; the right one is the
// step time only. Mix 0.5 passes the dry input at full level beside the filtered repeats.
TEST(StepFilterDelay, TheLeftTimeSetsBothEchoesAndMixHalfKeepsTheDryAtFullLevel) {
    for (const auto& [request, held] : {std::pair{3.0f, 2.0f}, std::pair{2.0f, 2.0f}, std::pair{0.0005f, 0.001f},
                                        std::pair{0.001f, 0.001f}, std::pair{0.7f, 0.7f}}) {
        StepFilterDelay bounded(kBlock, kRate);
        const float stepLength = bounded.stepFilter().getStepLengthTarget();
        bounded.setDelayTimeLeft(request, true);
        EXPECT_FLOAT_EQ(bounded.delay().getCore().getDelayTimeLeft(), held) << request;
        EXPECT_FLOAT_EQ(bounded.delay().getCore().getDelayTimeRight(), held) << request;
        EXPECT_EQ(bounded.stepFilter().getStepLengthTarget(), stepLength) << request;
    }
    StepFilterDelay delay(kBlock, kRate);
    delay.setDelayTimeLeft(0.1f, true);   // 4410 samples on both sides
    delay.setDelayTimeRight(0.02f, true); // the step time: no echo moves
    delay.setFeedback(0.0f);
    delay.setDepth(0.0f);                  // low-pass fully open
    const std::size_t start = 64 * kBlock; // the block-rate gains settle first
    std::vector<float> in(start + 100 * kBlock, 0.0f);
    in[start] = 1.0f;
    const Stereo out = run(delay, in, in);
    EXPECT_NEAR(out.left[start], 1.0f, 0.01f); // dry gain 1 at mix 0.5
    EXPECT_NEAR(out.right[start], 1.0f, 0.01f);
    const std::size_t echoL = firstAbove(out.left, start + 1, 0.02f);
    const std::size_t echoR = firstAbove(out.right, start + 1, 0.02f);
    EXPECT_NEAR(static_cast<double>(echoL - start), 4410.0, 20.0);
    EXPECT_NEAR(static_cast<double>(echoR - start), 4410.0, 20.0);
}

// The delay, fed each input on its own side and going round its own feedback, runs into the step
// filter, whose output goes nowhere but to the outputs: a chain built by hand from a stereo delay and
// a step filter set as the delay is built (both fully wet, the delay bright at 15000 Hz) and two
// block-rate gains gives the same blocks, each side its own input at the dry gain beside its filtered
// repeats, over five trips round the 50 ms line at feedback 0.6.
TEST(StepFilterDelay, TheRepeatsGoRoundTheDelayUnfilteredAndEachSideKeepsItsOwnDryInput) {
    StepFilterDelay delay(kBlock, kRate);
    delay.setDelayTimeLeft(0.05f, true);
    delay.setDelayTimeRight(0.03f, true);
    delay.setFeedback(0.6f);
    delay.setPattern(1);

    BoilerPlateStereo echo(kBlock, kRate);
    echo.setDelayTimeLeft(0.5f, false);
    echo.setDelayTimeRight(0.5f, false);
    StepFilter filter(kBlock, kRate);
    filter.setStepTime(0.25f, false);
    filter.setFilterType(0);
    filter.setStereo(0.5f);
    filter.setStepSmoothness(0.1f);
    filter.setNumSteps(4);
    filter.setDepth(1.0f);
    echo.setMix(1.0f, false);
    echo.setBright(15000.0f);
    filter.setMix(1.0f);
    echo.setDelayTimeLeft(0.05f, true);
    echo.setDelayTimeRight(0.05f, true);
    filter.setStepTime(0.03f, true);
    echo.setFeedback(0.6f, false);
    const float pattern1[8] = {200, 1000, 3000, 200, 1000, 3000, 500, 1500};
    using StepSetter = void (StepFilter::*)(float);
    const StepSetter steps[8] = {&StepFilter::setStep1Fc, &StepFilter::setStep2Fc, &StepFilter::setStep3Fc,
                                 &StepFilter::setStep4Fc, &StepFilter::setStep5Fc, &StepFilter::setStep6Fc,
                                 &StepFilter::setStep7Fc, &StepFilter::setStep8Fc};
    for (int s = 0; s < 8; ++s) {
        (filter.*steps[s])(pattern1[s]);
    }
    SmoothedValue dry(kRate / kBlock), wet(kRate / kBlock);
    dry.setTarget(1.0f);
    wet.setTarget(1.0f);

    const std::vector<float> inL = delaytest::noise(200 * kBlock, 31u);
    const std::vector<float> inR = delaytest::noise(200 * kBlock, 32u);
    const Stereo out = run(delay, inL, inR);
    Stereo expected{std::vector<float>(inL.size()), std::vector<float>(inL.size())};
    std::vector<float> l(kBlock), r(kBlock), echoL(kBlock), echoR(kBlock);
    for (std::size_t at = 0; at + kBlock <= inL.size(); at += kBlock) {
        const float gd = dry.process();
        const float gw = wet.process();
        std::copy(inL.data() + at, inL.data() + at + kBlock, l.begin());
        std::copy(inR.data() + at, inR.data() + at + kBlock, r.begin());
        echo.process(l.data(), r.data(), echoL.data(), echoR.data());
        for (int i = 0; i < kBlock; ++i) {
            float fl = 0.0f, fr = 0.0f;
            filter.processSample(echoL[i], echoR[i], fl, fr);
            expected.left[at + i] = gw * fl + gd * l[i];
            expected.right[at + i] = gd * r[i] + gw * fr;
        }
    }
    EXPECT_EQ(out.left, expected.left);
    EXPECT_EQ(out.right, expected.right);
}

// A seamless tempo change moves the delay only: both echoes take its first time once the change has
// run its course (the second time is ignored), and the step filter keeps its step length (the step
// time passed beside the delay time is not applied), until the next plain step time.
TEST(StepFilterDelay, ASeamlessChangeKeepsTheStepLength) {
    StepFilterDelay delay(kBlock, kRate);
    delay.setDelayTimeRight(0.3f, true);
    const float length = delay.stepFilter().getStepLengthTarget();
    EXPECT_EQ(length, std::trunc(0.3f * kRate));
    delay.setDelayTimeSeamless(0.2f, 0.1f);
    EXPECT_EQ(delay.stepFilter().getStepLengthTarget(), length);
    const auto& core = delay.delay().getCore();
    EXPECT_NE(core.getTransitionPhase(), SeamlessTimeChange::Phase::running);
    const std::vector<float> silence(kBlock, 0.0f);
    int blocks = 0;
    while (core.getTransitionPhase() != SeamlessTimeChange::Phase::running && blocks < 4000) {
        run(delay, silence, silence);
        ++blocks;
    }
    ASSERT_EQ(core.getTransitionPhase(), SeamlessTimeChange::Phase::running);
    run(delay, std::vector<float>(kBlock * 400, 0.0f), std::vector<float>(kBlock * 400, 0.0f)); // the times settle
    EXPECT_NEAR(core.getDelayTimeLeft(), 0.2f, 1e-4f);
    EXPECT_NEAR(core.getDelayTimeRight(), 0.2f, 1e-4f);
    EXPECT_EQ(delay.stepFilter().getStepLengthTarget(), length);
    delay.setDelayTimeRight(0.1f, false);
    EXPECT_EQ(delay.stepFilter().getStepLengthTarget(), std::trunc(0.1f * kRate));
}

// Mix 0 leaves the dry input alone once the gains have glided there; every setting stays bounded
// and finite; process allocates nothing.
TEST(StepFilterDelay, MixZeroPassesTheDryInputAndEverySettingStaysBounded) {
    StepFilterDelay dry(kBlock, kRate);
    dry.setMix(0.0f);
    std::vector<float> in(200 * kBlock);
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = std::sin(0.01f * static_cast<float>(i));
    }
    const Stereo out = run(dry, in, in);
    for (std::size_t i = 100 * kBlock; i < in.size(); ++i) {
        // The gains glide from the built mix by one-pole steps and reach their targets only to rounding.
        ASSERT_NEAR(out.left[i], in[i], 1e-5f) << i;
    }

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0.0f, 1.0f, -1.0f, 2.0f, 0.5f, nan, 1e9f};
    StepFilterDelay delay(kBlock, kRate);
    std::vector<float> block(kBlock), outL(kBlock), outR(kBlock);
    unsigned seed = 5;
    float peak = 0.0f;
    std::size_t allocations = 0;
    int k = 0;
    for (float v : values) {
        delay.setDelayTimeLeft(v, false);
        delay.setDelayTimeRight(v, false);
        delay.setFeedback(std::isnan(v) ? v : std::min(v, 0.9f));
        delay.setMix(v);
        delay.setFilterType(k % 3);
        delay.setDepth(v);
        delay.setNumSteps(k);
        delay.setResonance(v);
        delay.setStepSmoothness(v);
        delay.setStereo(v);
        delay.setPattern(k++);
        for (int b = 0; b < 2 * 44100 / kBlock / 7; ++b) {
            for (float& x : block) {
                seed = seed * 1664525u + 1013904223u;
                x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
            }
            AllocationCounter counter;
            delay.process(block.data(), block.data(), outL.data(), outR.data());
            allocations += counter.count();
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_TRUE(std::isfinite(outL[i]) && std::isfinite(outR[i])) << v;
                peak = std::max({peak, std::fabs(outL[i]), std::fabs(outR[i])});
            }
        }
    }
    EXPECT_LT(peak, 16.0f);
    EXPECT_EQ(allocations, 0u);
}

// Pattern 2 through the low-pass at depth 1: while its first step (20 Hz) holds, from the first step
// start one step time in until the second, the repeats of white noise are nearly silent (about 3 %
// of the input's RMS); the same delay with every step at 1000 Hz (pattern 10) passes about 16 % then,
// and pattern 2's second step (300 Hz) about 8 %.
TEST(StepFilterDelay, PatternTwosFirstStepNearlySilencesTheRepeatsForOneStepTime) {
    const float stepSec = 0.25f;
    const auto rmsOver = [](const Stereo& out, float fromSec, float toSec) {
        double sum = 0.0;
        const auto from = static_cast<std::size_t>(fromSec * kRate);
        const auto to = static_cast<std::size_t>(toSec * kRate);
        for (std::size_t i = from; i < to; ++i) {
            sum += 0.5 * (double(out.left[i]) * out.left[i] + double(out.right[i]) * out.right[i]);
        }
        return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
    };
    const std::vector<float> in = delaytest::noise(static_cast<std::size_t>(0.8f * kRate) / kBlock * kBlock, 11u);
    double inSum = 0.0;
    for (float x : in) {
        inSum += double(x) * x;
    }
    const float inRms = static_cast<float>(std::sqrt(inSum / static_cast<double>(in.size())));
    const auto repeats = [&](int pattern) {
        StepFilterDelay delay(kBlock, kRate);
        delay.setDelayTimeLeft(0.01f, true);
        delay.setDelayTimeRight(stepSec, true);
        delay.setFeedback(0.0f);
        delay.setMix(1.0f); // the repeats alone
        delay.setFilterType(0);
        delay.setDepth(1.0f);
        delay.setNumSteps(8);
        delay.setPattern(pattern);
        return run(delay, in, in);
    };
    const Stereo two = repeats(2);
    const Stereo even = repeats(10);
    const float first = rmsOver(two, stepSec + 0.02f, 2.0f * stepSec);
    EXPECT_LT(first, 0.04f * inRms) << "20 Hz step";
    EXPECT_GT(rmsOver(even, stepSec + 0.02f, 2.0f * stepSec), 0.12f * inRms) << "1000 Hz step";
    EXPECT_GT(rmsOver(two, 2.0f * stepSec + 0.02f, 3.0f * stepSec), 0.06f * inRms) << "300 Hz step";
}

// A block size below 1 sizes empty buffers, and a block then runs no samples: the outputs are left as
// they were.
TEST(StepFilterDelay, ABlockSizeBelowOneRunsNoSamples) {
    for (const int size : {0, -1, -64}) {
        StepFilterDelay delay(size, 48000.0f);
        std::vector<float> in(4, 0.5f);
        std::vector<float> outL(4, 7.0f);
        std::vector<float> outR(4, 7.0f);
        delay.process(in.data(), in.data(), outL.data(), outR.data());
        EXPECT_EQ(outL, std::vector<float>(4, 7.0f)) << size;
        EXPECT_EQ(outR, std::vector<float>(4, 7.0f)) << size;
    }
}

// The left time (both echoes) and the right one (the step length) stand at once with the init flag
// and glide without it, read from the delay's two times and the step filter's length after each
// block.
TEST(StepFilterDelay, BothTimesJumpWithTheFlagAndGlideWithout) {
    struct Row {
        const char* name;
        void (*set)(StepFilterDelay&, bool);
    };
    const Row rows[] = {
        {"setDelayTimeLeft", [](StepFilterDelay& d, bool f) { d.setDelayTimeLeft(0.2f, f); }},
        {"setDelayTimeRight", [](StepFilterDelay& d, bool f) { d.setDelayTimeRight(0.1f, f); }},
    };
    const auto make = [] { return std::make_unique<StepFilterDelay>(kBlock, kRate); };
    const auto run = [](StepFilterDelay& d, int b) {
        std::vector<float> l = delaytest::noise(kBlock, 30u + static_cast<unsigned>(b)), r = l;
        d.process(l.data(), r.data(), l.data(), r.data());
        return std::vector<float>{d.stepFilter().getStepLength(), d.delay().getCore().getDelayTimeLeft(),
                                  d.delay().getCore().getDelayTimeRight()};
    };
    for (const Row& row : rows) {
        initflag::expectJumpsAndGlideArrives(row.name, make, row.set, run, 1000, 0, -1.0);
    }
}

} // namespace
