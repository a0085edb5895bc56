#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DelayTestSupport.h"
#include "InitFlagChecks.h"
#include "LogCapture.h"

#include "delay/HoldDelay/HoldDelay.h"
#include "delay/HoldDelay/HoldDelayChannel.h"
#include "delay/HoldDelay/HoldDelayStereo.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// The setters' forms: the ones that take the init flag and the ones that take the value alone.
static_assert(std::is_convertible_v<decltype(&HoldDelay::setFeedback), void (HoldDelay::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&HoldDelay::setMix), void (HoldDelay::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&HoldDelay::setGlide), void (HoldDelay::*)(bool)>);
static_assert(std::is_convertible_v<decltype(&HoldDelay::setHold), void (HoldDelay::*)(int)>);
static_assert(std::is_convertible_v<decltype(&HoldDelay::setQuality), void (HoldDelay::*)(bool)>);
static_assert(std::is_convertible_v<decltype(&HoldDelayStereo::setFeedback), void (HoldDelayStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&HoldDelayStereo::setMix), void (HoldDelayStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&HoldDelayStereo::setGlide), void (HoldDelayStereo::*)(bool)>);
static_assert(std::is_convertible_v<decltype(&HoldDelayStereo::setHold), void (HoldDelayStereo::*)(int)>);
static_assert(std::is_convertible_v<decltype(&HoldDelayStereo::setQuality), void (HoldDelayStereo::*)(bool)>);
static_assert(std::is_convertible_v<decltype(&HoldDelay::setDelayTime), void (HoldDelay::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&HoldDelayStereo::setDelayTimeLeft),
                                    void (HoldDelayStereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&HoldDelayStereo::setDelayTimeRight),
                                    void (HoldDelayStereo::*)(float, bool)>);

namespace {

using delaytest::sum;

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
const float kNan = std::numeric_limits<float>::quiet_NaN();

// The pre-delay low-pass's cutoff starts at 0 Hz, as every block value does, and takes its first
// target from the quality switch: set it off and let the cutoff reach 20 kHz over silent blocks.
template <typename Delay> void openLowPass(Delay& delay) {
    delay.setQuality(false);
    delaytest::runStereoLeft(delay, std::vector<float>(static_cast<std::size_t>(kBlock) * 64, 0.0f));
}

// Until the quality switch first sets the cutoff the line is fed through a closed low-pass and
// the echoes are silent; once it is set they sound.
// The quality switch aims the pre-delay low-pass at 8000 Hz (lo-fi, any value but 0) or 20000 Hz,
// in both forms, and moves it back and forth on one line.
TEST(HoldDelay, QualityAimsTheLowPassAtEightOrTwentyKilohertz) {
    HoldDelay mono(kBlock, kRate);
    HoldDelayStereo stereo(kBlock, kRate);
    for (const auto& [quality, hz] : {std::pair{1, 8000.0f}, std::pair{0, 20000.0f}, std::pair{5, 8000.0f}}) {
        mono.setQuality(quality);
        stereo.setQuality(quality);
        EXPECT_EQ(mono.getCutoffTarget(), hz) << quality;
        EXPECT_EQ(stereo.getCutoffTarget(), hz) << quality;
    }
}

TEST(HoldDelay, TheEchoesAreSilentUntilQualitySetsTheCutoff) {
    HoldDelay mono(kBlock, kRate);
    HoldDelayStereo stereo(kBlock, kRate);
    mono.setMix(1.0f, true);
    stereo.setMix(1.0f, true);
    mono.setDelayTime(0.01f, true);
    stereo.setDelayTimeLeft(0.01f, true);
    std::vector<float> in(static_cast<std::size_t>(kBlock) * 16, 0.0f);
    in[0] = 1.0f;
    const auto energy = [](const std::vector<float>& v) {
        double e = 0.0;
        for (const float x : v) {
            e += static_cast<double>(x) * x;
        }
        return e;
    };
    EXPECT_EQ(energy(delaytest::runStereoLeft(mono, in)), 0.0);
    EXPECT_EQ(energy(delaytest::runStereoLeft(stereo, in)), 0.0);
    openLowPass(mono);
    openLowPass(stereo);
    EXPECT_GT(energy(delaytest::runStereoLeft(mono, in)), 0.5);
    EXPECT_GT(energy(delaytest::runStereoLeft(stereo, in)), 0.5);
}

// Mix 1 leaves the echoes only; the first of d ms sits at round(d·44.1) and each repeat carries
// g times the one before (the 20 kHz low-pass passes DC whole).
TEST(HoldDelay, AnImpulseEchoesAtTheDelayAndDecaysByTheFeedbackInBothForms) {
    for (const float ms : {10.0f, 100.0f, 500.0f}) {
        // A negative feedback turns every other echo over.
        for (const float g : {0.0f, 0.5f, 1.0f, -0.5f}) {
            HoldDelay mono(kBlock, kRate);
            HoldDelayStereo stereo(kBlock, kRate);
            openLowPass(mono);
            openLowPass(stereo);
            mono.setMix(1.0f, true);
            stereo.setMix(1.0f, true);
            mono.setFeedback(g, true);
            stereo.setFeedback(g, true);
            mono.setDelayTime(ms / 1000.0f, true);
            stereo.setDelayTimeLeft(ms / 1000.0f, true);
            const auto d = static_cast<std::size_t>(std::lround(ms * 44.1f));
            std::vector<float> in(3 * d + 2 * kBlock, 0.0f);
            in[0] = 1.0f;
            for (const std::vector<float>& out :
                 {delaytest::runStereoLeft(mono, in), delaytest::runStereoLeft(stereo, in)}) {
                const auto peak = static_cast<std::size_t>(
                    std::max_element(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(d + d / 2)) - out.begin());
                EXPECT_EQ(peak, d) << ms;
                const float echo1 = sum(out, d - d / 2, d + d / 2);
                EXPECT_NEAR(echo1, 1.0f, 2e-3f) << ms;
                EXPECT_NEAR(sum(out, 2 * d - d / 2, 2 * d + d / 2), g * echo1, 3e-3f) << ms << " g " << g;
            }
        }
    }
}

// The stereo times are held to 5 ms and 2 s (a NaN to 5 ms) before they reach the lines; the mono
// time is not limited here (3 s reaches its 2 s line as 3 s of samples), and a time of 0 or less
// reaches its line as one sample.
TEST(HoldDelay, TheStereoTimesAreHeldAndTheMonoTimeIsNot) {
    struct Case {
        float seconds, stereoSamples;
    };
    for (const Case& c : {Case{0.001f, 220.5f}, Case{0.5f, 22050.0f}, Case{3.0f, 88200.0f}, Case{kNan, 220.5f}}) {
        HoldDelayStereo stereo(kBlock, kRate);
        stereo.setDelayTimeLeft(c.seconds, true);
        stereo.setDelayTimeRight(c.seconds, true);
        EXPECT_FLOAT_EQ(stereo.getLeftLine().getCurrentDelay(), c.stereoSamples) << c.seconds;
        EXPECT_FLOAT_EQ(stereo.getRightLine().getCurrentDelay(), c.stereoSamples) << c.seconds;
    }
    struct MonoCase {
        float seconds, samples;
    };
    for (const MonoCase& c : {MonoCase{0.0f, 1.0f}, MonoCase{-0.5f, 1.0f}, MonoCase{0.001f, 44.1f},
                              MonoCase{1.5f, 66150.0f}, MonoCase{3.0f, 132300.0f}}) {
        HoldDelay mono(kBlock, kRate);
        mono.setDelayTime(c.seconds, true);
        EXPECT_FLOAT_EQ(mono.getLine().getCurrentDelay(), c.samples) << c.seconds;
    }
}

// An infinite time on the gliding mono line is the line's end, 2 s: with and without the flag it
// plays as a twin given 2 s, and once a short time is set again both glide back alike (held in
// the glide as it came, it would keep the echoes at the end for good).
TEST(HoldDelay, AnInfiniteMonoTimeIsTheLinesEndAndGlidesBackFromIt) {
    const std::vector<float> in = delaytest::noise(static_cast<std::size_t>(kBlock) * 900, 5u);
    for (bool immediate : {true, false}) {
        const auto play = [&](float longTime) {
            HoldDelay delay(kBlock, kRate);
            openLowPass(delay);
            delay.setGlide(true);
            delay.setMix(0.5f, true);
            delay.setFeedback(0.3f, true);
            delay.setDelayTime(0.05f, true);
            delay.setDelayTime(longTime, immediate);
            std::vector<float> out =
                delaytest::runStereoLeft(delay, std::vector<float>(in.begin(), in.begin() + 200 * kBlock));
            delay.setDelayTime(0.05f, immediate);
            const std::vector<float> back = delaytest::runStereoLeft(delay, in);
            out.insert(out.end(), back.begin(), back.end());
            return out;
        };
        const std::vector<float> twin = play(2.0f);
        const std::vector<float> infinite = play(std::numeric_limits<float>::infinity());
        ASSERT_EQ(infinite.size(), twin.size());
        for (std::size_t i = 0; i < twin.size(); ++i) {
            ASSERT_EQ(infinite[i], twin[i]) << "sample " << i << (immediate ? " with" : " without") << " the flag";
        }
    }
}

// Quality mode feeds the line a quantised signal: a settled echo of a steady input is the whole
// number of 1/4095.96875 steps at or below it (the floor: 0.3002 is 1229.6 steps and sounds as 1229,
// -0.3001 is -1229.2 and sounds as -1230). Mix 0.5 passes dry and wet at unity.
TEST(HoldDelay, QualityQuantisesWhatEntersTheLineAndMixHalfKeepsBothAtUnity) {
    for (const float level : {0.3001f, 0.3002f, -0.3001f}) {
        HoldDelay delay(kBlock, kRate);
        delay.setMix(1.0f, true);
        delay.setDelayTime(0.01f, true);
        delay.setQuality(1);
        const std::vector<float> steady(kBlock * 400, level);
        const std::vector<float> out = delaytest::runStereoLeft(delay, steady);
        EXPECT_NEAR(out.back() * 4095.96875f, std::floor(level * 4095.96875f), 1e-3f) << level;
    }
    // The stereo form quantises what enters each side's line alike, the two sides apart.
    {
        HoldDelayStereo stereo(kBlock, kRate);
        stereo.setMix(1.0f, true);
        stereo.setDelayTimeLeft(0.01f, true);
        stereo.setDelayTimeRight(0.013f, true);
        stereo.setQuality(1);
        std::vector<float> l(kBlock), r(kBlock);
        for (int b = 0; b < 400; ++b) {
            std::fill(l.begin(), l.end(), 0.3002f);
            std::fill(r.begin(), r.end(), -0.3001f);
            stereo.process(l.data(), r.data(), l.data(), r.data());
        }
        EXPECT_NEAR(l.back() * 4095.96875f, std::floor(0.3002f * 4095.96875f), 1e-3f);
        EXPECT_NEAR(r.back() * 4095.96875f, std::floor(-0.3001f * 4095.96875f), 1e-3f);
    }
    // fastPow2(11.999971) in both forms; 4096 would pass the step counts above.
    EXPECT_EQ(HoldDelay(kBlock, kRate).getQuantScale(), 4095.96875f);
    EXPECT_EQ(HoldDelayStereo(kBlock, kRate).getQuantScale(), 4095.96875f);

    HoldDelay half(kBlock, kRate);
    openLowPass(half);
    half.setMix(0.5f, true);
    half.setDelayTime(0.01f, true);
    const std::vector<float> both = delaytest::runStereoLeft(half, std::vector<float>(kBlock * 400, 0.3001f));
    EXPECT_NEAR(both.back(), 2.0f * 0.3001f, 1e-3f);
}

// Identical inputs and times: both sides of the stereo form follow the mono form while the
// pre-delay low-pass holds its cutoff. While it glides to its lo-fi cutoff, the stereo form steps
// its one smoother once for the left side and again for the right one each block: the right side
// runs a step ahead and comes out darker than the left.
// Each line holds 2 fs samples with a 0.5 s cross-fade and a 0.02 s depth limit, unmodulated (its
// rate set to 0 rests on the line's 0.1 Hz floor), and glides its delay with a 0.1 s time constant.
TEST(HoldDelay, TheLinesAsBuilt) {
    const HoldDelay mono(kBlock, kRate);
    const HoldDelayStereo stereo(kBlock, kRate);
    for (const XFadeDelay* line : {&mono.getLine(), &stereo.getLeftLine(), &stereo.getRightLine()}) {
        EXPECT_EQ(line->getMaxDelay(), 2.0f * kRate);
        EXPECT_EQ(line->getCrossfadeLength(), 22050);
        EXPECT_FLOAT_EQ(line->getMaxDepthSamples(), 0.02f * kRate);
        EXPECT_EQ(line->getModDepthSamples(), 0.0f);
        EXPECT_FLOAT_EQ(line->getModRateHz(), 0.1f);
        // The length glides per sample with a time constant of 0.1 s, to the weight's last bit.
        EXPECT_EQ(line->getGlideInputWeight(), SmoothedValue(TimeConstantSec{0.1f}, kRate).getInputWeight());
    }
    // Each form's low-passes open at 20 kHz, Q 0.5, before any block: the mono one and both stereo
    // sides.
    for (const SVLpf* lowPass : {&mono.getLowPass(), &stereo.getLeftLowPass(), &stereo.getRightLowPass()}) {
        EXPECT_EQ(lowPass->getFreqHz(), 20000.0f);
        EXPECT_EQ(lowPass->getQ(), 0.5f);
    }
    // The line's modulation rates run from 0.1 Hz to 10 Hz: the rate knob spans them and a rate past
    // the top is held there.
    XFadeDelay rates = holddelay::makeLine(kBlock, kRate);
    rates.setModRate(1.0f);
    EXPECT_FLOAT_EQ(rates.getModRateHz(), 10.0f);
    rates.setModRate(0.5f);
    EXPECT_FLOAT_EQ(rates.getModRateHz(), 5.05f);
    rates.setModRateHz(50.0f);
    EXPECT_FLOAT_EQ(rates.getModRateHz(), 10.0f);
    rates.setModRateHz(0.01f);
    EXPECT_FLOAT_EQ(rates.getModRateHz(), 0.1f);

    HoldDelay gliding(kBlock, kRate);
    gliding.setGlide(true);
    gliding.setDelayTime(0.01f, true);
    gliding.setDelayTime(0.11f, false);
    const std::vector<float> silence(kBlock, 0.0f);
    std::vector<float> out(kBlock);
    for (int k = 1; k <= 138; ++k) { // 0.2 s
        gliding.processMono(silence.data(), out.data());
        if (k % 23 == 0) {
            const auto at = [&](double tau) { return 441.0 + 4410.0 * (1.0 - std::exp(-k * kBlock / (tau * kRate))); };
            EXPECT_GE(gliding.getLine().getCurrentDelay(), at(0.105) - 0.5) << "block " << k;
            EXPECT_LE(gliding.getLine().getCurrentDelay(), at(0.095) + 0.5) << "block " << k;
        }
    }
}

// The pre-delay low-pass's cutoff glides from 0 Hz once a block by the 49.73592 Hz step: k blocks
// after the quality switch is first cleared the mono form's stands at 20000 (1 - p^k). The stereo
// form steps its one cutoff smoother for the left side and again for the right: 1 - p^(2k - 1) and
// 1 - p^(2k).
TEST(HoldDelay, TheLowPassCutoffGlidesOnceABlockAndTwiceInTheStereoForm) {
    HoldDelay mono(kBlock, kRate);
    HoldDelayStereo stereo(kBlock, kRate);
    mono.setQuality(false);
    stereo.setQuality(false);
    std::vector<float> silence(kBlock, 0.0f), l(kBlock), r(kBlock);
    const auto reached = [](double hz, int steps) {
        return 20000.0 * (1.0 - std::exp(-2.0 * 3.141592653589793 * hz * kBlock * steps / kRate));
    };
    for (int k = 1; k <= 6; ++k) {
        mono.processMono(silence.data(), l.data());
        stereo.process(silence.data(), silence.data(), l.data(), r.data());
        for (const auto& [heard, steps] : {std::pair{mono.getLowPass().getFreqHz(), k},
                                           {stereo.getLeftLowPass().getFreqHz(), 2 * k - 1},
                                           {stereo.getRightLowPass().getFreqHz(), 2 * k}}) {
            EXPECT_GE(heard, reached(49.735915, steps) - 2e-3) << "block " << k << ", " << steps << " steps";
            EXPECT_LE(heard, reached(49.735925, steps) + 2e-3) << "block " << k << ", " << steps << " steps";
        }
    }
}

// The dry gain starts at 0 and glides once a block with the default 3.2 ms: a steady input with the
// line still empty comes out at 1 - e^(-k N / (0.0032 fs)) after k blocks, in both forms.
TEST(HoldDelay, TheDryGainGlidesOnceABlockInThreePointTwoMilliseconds) {
    HoldDelay mono(kBlock, kRate);
    HoldDelayStereo stereo(kBlock, kRate);
    mono.setDelayTime(0.5f, true);
    stereo.setDelayTimeLeft(0.5f, true);
    stereo.setDelayTimeRight(0.5f, true);
    mono.setMix(0.0f, false);
    stereo.setMix(0.0f, false);
    std::vector<float> ones(kBlock, 1.0f), out(kBlock), left(kBlock), right(kBlock);
    for (int k = 1; k <= 5; ++k) {
        mono.processMono(ones.data(), out.data());
        stereo.process(ones.data(), ones.data(), left.data(), right.data());
        const auto at = [&](double tau) { return 1.0 - std::exp(-k * kBlock / (tau * kRate)); };
        for (float y : {out[0], out[kBlock - 1], left[0], right[kBlock - 1]}) {
            EXPECT_GE(y, at(0.00325) - 1e-6) << "block " << k;
            EXPECT_LE(y, at(0.00315) + 1e-6) << "block " << k;
        }
    }
}

// The feedback and the wet gain start at 0 and glide like the dry gain, once a block with the
// default 3.2 ms, in both forms (the stereo form steps each once a block, for both sides): k blocks
// after feedback 0.6 and mix 1 they stand at 0.6 and 1 times 1 - e^(-k N / (0.0032 fs)).
TEST(HoldDelay, TheFeedbackAndTheWetGainGlideOnceABlockInThreePointTwoMilliseconds) {
    HoldDelay mono(kBlock, kRate);
    HoldDelayStereo stereo(kBlock, kRate);
    // Each block glide's step is that of 49.73592 Hz at the block rate, to its last digit: neither
    // 49.73591 nor 49.73593 Hz steps so.
    const auto weight = [](float hz) { return SmoothedValue(0.0f, hz, kRate / kBlock).getInputWeight(); };
    for (const SmoothedValue* glide : {&mono.getFeedbackGlide(), &mono.getDryGlide(), &mono.getWetGlide(),
                                       &stereo.getFeedbackGlide(), &stereo.getDryGlide(), &stereo.getWetGlide()}) {
        EXPECT_EQ(glide->getInputWeight(), weight(49.73592f));
        EXPECT_NE(glide->getInputWeight(), weight(49.73591f));
        EXPECT_NE(glide->getInputWeight(), weight(49.73593f));
        EXPECT_EQ(glide->getCurrent(), 0.0f);
    }
    for (const SmoothedValue* glide : {&mono.getFeedbackGlide(), &mono.getWetGlide(), &stereo.getFeedbackGlide(),
                                       &stereo.getWetGlide()}) {
        EXPECT_EQ(glide->getCurrent(), 0.0f);
        EXPECT_EQ(glide->getTarget(), 0.0f);
    }
    mono.setFeedback(0.6f, false);
    stereo.setFeedback(0.6f, false);
    mono.setMix(1.0f, false);
    stereo.setMix(1.0f, false);
    std::vector<float> silence(kBlock, 0.0f), out(kBlock), left(kBlock), right(kBlock);
    for (int k = 1; k <= 5; ++k) {
        mono.processMono(silence.data(), out.data());
        stereo.process(silence.data(), silence.data(), left.data(), right.data());
        const auto at = [&](double tau) { return 1.0 - std::exp(-k * kBlock / (tau * kRate)); };
        for (const auto& [glide, target] : {std::pair{&mono.getFeedbackGlide(), 0.6}, {&mono.getWetGlide(), 1.0},
                                            {&stereo.getFeedbackGlide(), 0.6}, {&stereo.getWetGlide(), 1.0}}) {
            EXPECT_GE(glide->getCurrent(), target * at(0.00325) - 1e-6) << "block " << k << ", " << target;
            EXPECT_LE(glide->getCurrent(), target * at(0.00315) + 1e-6) << "block " << k << ", " << target;
        }
    }
}

// The mix through the "t35" taper with its knee at 0.5, held to 0..1: dry 1 up to mix 0.5 and then
// t35(2(1 - mix)), wet t35(2 mix) below 0.5 and then 1. A steady input shows the dry gain alone while
// the 10 ms line is empty, and dry plus wet once its echo (feedback 0) has come round through the
// opened 20 kHz low-pass, in both forms.
TEST(HoldDelay, TheMixTapersDryAndWetAroundTheKneeAndIsHeldToItsRange) {
    const StandardTaper t35("t35");
    struct Case {
        float mix, dry, wet;
    };
    for (const Case& c : {Case{0.25f, 1.0f, t35.calc(0.5f)}, Case{0.4f, 1.0f, t35.calc(0.8f)},
                          Case{0.75f, t35.calc(0.5f), 1.0f}, Case{0.6f, t35.calc(0.8f), 1.0f},
                          Case{0.0f, 1.0f, t35.calc(0.0f)}, Case{1.0f, t35.calc(0.0f), 1.0f},
                          Case{-1.0f, 1.0f, t35.calc(0.0f)}, Case{2.0f, t35.calc(0.0f), 1.0f}}) {
        HoldDelay mono(kBlock, kRate);
        HoldDelayStereo stereo(kBlock, kRate);
        openLowPass(mono);
        openLowPass(stereo);
        mono.setDelayTime(0.01f, true);
        stereo.setDelayTimeLeft(0.01f, true);
        stereo.setDelayTimeRight(0.01f, true);
        mono.setFeedback(0.0f, true);
        stereo.setFeedback(0.0f, true);
        mono.setMix(c.mix, true);
        stereo.setMix(c.mix, true);
        const std::size_t n = 32 * kBlock;
        std::vector<float> ones(n, 0.5f), out(n), left(n), right(n);
        for (std::size_t i = 0; i < n; i += kBlock) {
            mono.processMono(ones.data() + i, out.data() + i);
            stereo.process(ones.data() + i, ones.data() + i, left.data() + i, right.data() + i);
        }
        for (const std::vector<float>* v : {&out, &left, &right}) {
            EXPECT_NEAR((*v)[100], 0.5f * c.dry, 1e-6f) << c.mix;
            EXPECT_NEAR(v->back(), 0.5f * (c.dry + c.wet), 1e-5f) << c.mix;
        }
    }
}

TEST(HoldDelay, StereoSidesMatchTheMonoFormWhileTheLowPassGlides) {
    HoldDelay mono(kBlock, kRate);
    HoldDelayStereo stereo(kBlock, kRate);
    openLowPass(mono);
    openLowPass(stereo);
    mono.setMix(1.0f, true);
    stereo.setMix(1.0f, true);
    mono.setFeedback(0.5f, true);
    stereo.setFeedback(0.5f, true);
    mono.setDelayTime(0.01f, true);
    stereo.setDelayTimeLeft(0.01f, true);
    stereo.setDelayTimeRight(0.01f, true);
    const std::vector<float> in = delaytest::noise(static_cast<std::size_t>(kBlock) * 100, 5u);
    std::vector<float> l(kBlock), r(kBlock), ml(kBlock), mr(kBlock);
    double leftEnergy = 0.0;
    double rightEnergy = 0.0;
    for (std::size_t i = 0; i + kBlock <= in.size(); i += kBlock) {
        const bool gliding = i >= in.size() / 2;
        // The line is 441 samples long: the glide reaches the output from the eighth block on.
        const std::size_t since = gliding ? (i - in.size() / 2) / static_cast<std::size_t>(kBlock) : 0;
        const bool early = gliding && since >= 7 && since < 15;
        if (i == in.size() / 2) {
            stereo.setQuality(1);
        }
        std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(i), kBlock, l.begin());
        std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(i), kBlock, r.begin());
        std::copy(l.begin(), l.end(), ml.begin());
        std::copy(r.begin(), r.end(), mr.begin());
        mono.process(ml.data(), mr.data(), ml.data(), mr.data());
        stereo.process(l.data(), r.data(), l.data(), r.data());
        if (!gliding) {
            ASSERT_EQ(l, ml) << i;
            ASSERT_EQ(r, ml) << i;
        } else if (early) {
            ASSERT_NE(l, r) << i;
            for (int k = 1; k < kBlock; ++k) {
                // The sample-to-sample difference weighs the high end.
                leftEnergy += std::pow(l[static_cast<std::size_t>(k)] - l[static_cast<std::size_t>(k - 1)], 2.0f);
                rightEnergy += std::pow(r[static_cast<std::size_t>(k)] - r[static_cast<std::size_t>(k - 1)], 2.0f);
            }
        }
    }
    EXPECT_LT(rightEnergy, leftEnergy);
}

// With the two inputs apart and a time a side, each side is the mono delay's chain on its own
// input with its own line, low-pass and last output, sample for sample (the shared gains alike).
TEST(HoldDelay, EachStereoSideRunsItsOwnInputAtItsOwnTime) {
    HoldDelayStereo stereo(kBlock, kRate);
    HoldDelay left(kBlock, kRate), right(kBlock, kRate);
    openLowPass(stereo);
    openLowPass(left);
    openLowPass(right);
    stereo.setMix(0.7f, true);
    stereo.setFeedback(0.5f, true);
    stereo.setDelayTimeLeft(0.01f, true);
    stereo.setDelayTimeRight(0.023f, true);
    for (HoldDelay* side : {&left, &right}) {
        side->setMix(0.7f, true);
        side->setFeedback(0.5f, true);
    }
    left.setDelayTime(0.01f, true);
    right.setDelayTime(0.023f, true);
    const std::vector<float> inL = delaytest::noise(static_cast<std::size_t>(kBlock) * 60, 21u);
    std::vector<float> inR = delaytest::noise(static_cast<std::size_t>(kBlock) * 60, 22u);
    std::fill(inR.begin() + static_cast<std::ptrdiff_t>(inR.size() / 2), inR.end(), 0.0f);
    std::vector<float> outL(kBlock), outR(kBlock), expectedL(kBlock), expectedR(kBlock);
    for (std::size_t i = 0; i < inL.size(); i += kBlock) {
        const auto at = static_cast<std::ptrdiff_t>(i);
        std::vector<float> l(inL.begin() + at, inL.begin() + at + kBlock);
        std::vector<float> r(inR.begin() + at, inR.begin() + at + kBlock);
        stereo.process(l.data(), r.data(), outL.data(), outR.data());
        left.processMono(l.data(), expectedL.data());
        right.processMono(r.data(), expectedR.data());
        ASSERT_EQ(outL, expectedL) << i;
        ASSERT_EQ(outR, expectedR) << i;
    }
    EXPECT_NE(outR, std::vector<float>(kBlock, 0.0f)); // the right side's echoes ring on alone
}

// The stereo form's times, feedback and mix jump with the init flag and glide or cross-fade
// without it, each side's time on its own line.
TEST(HoldDelay, TheStereoSettersJumpWithTheFlagAndGlideWithout) {
    const struct {
        const char* what;
        void (HoldDelayStereo::*set)(float, bool);
        float value;
    } rows[] = {{"left time", &HoldDelayStereo::setDelayTimeLeft, 0.03f},
                {"right time", &HoldDelayStereo::setDelayTimeRight, 0.03f},
                {"feedback", &HoldDelayStereo::setFeedback, 0.8f},
                {"mix", &HoldDelayStereo::setMix, 0.9f}};
    const auto make = [] {
        auto stereo = std::make_unique<HoldDelayStereo>(kBlock, kRate);
        openLowPass(*stereo);
        stereo->setMix(0.5f, true);
        stereo->setFeedback(0.4f, true);
        stereo->setDelayTimeLeft(0.01f, true);
        stereo->setDelayTimeRight(0.013f, true);
        return stereo;
    };
    const auto runBlock = [](HoldDelayStereo& stereo, int b) {
        std::vector<float> l = delaytest::noise(kBlock, 300u + static_cast<unsigned>(b));
        std::vector<float> r = delaytest::noise(kBlock, 700u + static_cast<unsigned>(b));
        std::vector<float> outL(kBlock), outR(kBlock);
        stereo.process(l.data(), r.data(), outL.data(), outR.data());
        outL.insert(outL.end(), outR.begin(), outR.end());
        return outL;
    };
    for (const auto& row : rows) {
        initflag::expectJumpsAndGlideArrives(
            row.what, make, [&row](HoldDelayStereo& d, bool flag) { (d.*row.set)(row.value, flag); }, runBlock, 40,
            0, -1.0, 12);
    }
}

// Hold remembers the line's state as it began: a glide switch while held changes nothing, and the
// release returns to gliding or to cross-fades as it was.
TEST(HoldDelay, ReleasingHoldReturnsToTheGlideStateHoldBeganWith) {
    for (const bool glideAtHold : {true, false}) {
        HoldDelay delay(kBlock, kRate);
        delay.setDelayTime(0.05f, true);
        delay.setGlide(glideAtHold);
        delay.setHold(1);
        EXPECT_EQ(delay.getLine().getMode(), XFadeDelay::kHeld) << glideAtHold;
        delay.setGlide(!glideAtHold);
        EXPECT_EQ(delay.getLine().getMode(), XFadeDelay::kHeld) << glideAtHold;
        // A hold value other than 0 or 1 is refused by the line: held stays held, released stays so.
        delay.setHold(2);
        EXPECT_EQ(delay.getLine().getMode(), XFadeDelay::kHeld) << glideAtHold;
        delay.setHold(0);
        const int released = glideAtHold ? XFadeDelay::kGlide : XFadeDelay::kCrossfade;
        EXPECT_EQ(delay.getLine().getMode(), released) << glideAtHold;
        delay.setHold(2);
        EXPECT_EQ(delay.getLine().getMode(), released) << glideAtHold;
    }
    // The stereo form's two lines alike.
    HoldDelayStereo stereo(kBlock, kRate);
    stereo.setDelayTimeLeft(0.05f, true);
    stereo.setDelayTimeRight(0.07f, true);
    stereo.setGlide(true);
    stereo.setHold(1);
    stereo.setGlide(false);
    stereo.setHold(2);
    for (const XFadeDelay* line : {&stereo.getLeftLine(), &stereo.getRightLine()}) {
        EXPECT_EQ(line->getMode(), XFadeDelay::kHeld);
    }
    stereo.setHold(0);
    stereo.setHold(-1);
    for (const XFadeDelay* line : {&stereo.getLeftLine(), &stereo.getRightLine()}) {
        EXPECT_EQ(line->getMode(), XFadeDelay::kGlide);
    }
}

// The setters log nothing, whatever they are given (times of 0, below 0, past the line and NaN,
// feedback and mix past their ends and NaN, every switch both ways); the one record is the line's
// refusal of a hold other than 0 or 1, one a line: one for the mono form, two for the stereo one.
TEST(HoldDelay, TheSettersLogNothingButEachLinesRefusalOfAHold) {
    HoldDelay mono(kBlock, kRate);
    HoldDelayStereo stereo(kBlock, kRate);
    {
        vlx::testing::LogCapture capture;
        for (const float x : {0.0f, -1.0f, 3.0f, kNan, 0.5f}) {
            for (const bool flag : {true, false}) {
                mono.setDelayTime(x, flag);
                mono.setFeedback(x, flag);
                mono.setMix(x, flag);
                stereo.setDelayTimeLeft(x, flag);
                stereo.setDelayTimeRight(x, flag);
                stereo.setFeedback(x, flag);
                stereo.setMix(x, flag);
            }
        }
        for (const int on : {1, 0}) {
            mono.setGlide(on == 1);
            mono.setQuality(on == 1);
            mono.setHold(on);
            stereo.setGlide(on == 1);
            stereo.setQuality(on == 1);
            stereo.setHold(on);
        }
        EXPECT_TRUE(capture.records().empty());
    }
    for (const int bad : {2, -1}) {
        for (const auto& [form, lines] : {std::pair{0, 1}, std::pair{1, 2}}) {
            vlx::testing::LogCapture capture;
            form == 0 ? mono.setHold(bad) : stereo.setHold(bad);
            int refusals = 0;
            for (const vlx::testing::LogRecord& record : capture.records()) {
                EXPECT_EQ(record.level, "Error");
                EXPECT_EQ(record.source, "Libraries/dsp4-math/XFadeDelay");
                EXPECT_EQ(record.text, "Invalid hold set");
                ++refusals;
            }
            EXPECT_EQ(refusals, lines) << "hold " << bad << ", form " << form;
        }
    }
}

// Held, the line keeps looping what it had after the input falls silent.
TEST(HoldDelay, AHeldLineKeepsPlayingAfterTheInputStops) {
    HoldDelay delay(kBlock, kRate);
    openLowPass(delay);
    delay.setMix(1.0f, true);
    delay.setDelayTime(0.05f, true);
    std::vector<float> tone(kBlock * 200);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        tone[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
    }
    delaytest::runStereoLeft(delay, tone);
    delay.setHold(1);
    const std::vector<float> later = delaytest::runStereoLeft(delay, std::vector<float>(kBlock * 400, 0.0f));
    float energy = 0.0f;
    for (std::size_t i = later.size() - 4410; i < later.size(); ++i) {
        energy += later[i] * later[i];
    }
    EXPECT_GT(energy, 10.0f);
}

// The line's release follows the feedback it is given: with feedback the released 50 ms loop
// finishes its pass (still sounding 20 to 40 ms after the release), without it the loop
// cross-fades out in 10 ms and the line, fed silence while held, is quiet.
TEST(HoldDelay, AReleasedLoopFinishesItsPassOnlyWithFeedback) {
    struct Case {
        float feedback;
        bool stillSounding;
    };
    for (const Case c : {Case{0.0f, false}, Case{0.5f, true}}) {
        HoldDelay delay(kBlock, kRate);
        openLowPass(delay);
        delay.setMix(1.0f, true);
        delay.setFeedback(c.feedback, true);
        delay.setDelayTime(0.05f, true);
        std::vector<float> tone(kBlock * 200);
        for (std::size_t i = 0; i < tone.size(); ++i) {
            tone[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
        }
        delaytest::runStereoLeft(delay, tone);
        delay.setHold(1);
        delaytest::runStereoLeft(delay, std::vector<float>(kBlock * 100, 0.0f));
        delay.setHold(0);
        const std::vector<float> after = delaytest::runStereoLeft(delay, std::vector<float>(kBlock * 40, 0.0f));
        float energy = 0.0f;
        for (std::size_t i = 882; i < 1764; ++i) {
            energy += after[i] * after[i];
        }
        if (c.stillSounding) {
            EXPECT_GT(energy, 10.0f) << "feedback " << c.feedback;
        } else {
            EXPECT_LT(energy, 1e-6f) << "feedback " << c.feedback;
        }
    }
}

bool runsAway(float feedback) {
    return std::fabs(feedback) > 1.0f;
}

// Bounded where the feedback is within -1..1; a feedback past it runs away (the next test), and
// here only has to start again from silence.
// The stereo entry of the mono form runs its core on half the sum of the two inputs and copies the
// core's output to both sides: with the inputs apart it plays as processMono on that sum, in
// quality mode and with feedback, even with the outputs on the inputs.
TEST(HoldDelay, TheStereoEntrySumsBothInputsAtHalfAndCopiesTheCoreToBothOutputs) {
    HoldDelay delay(kBlock, kRate);
    HoldDelay twin(kBlock, kRate);
    for (HoldDelay* d : {&delay, &twin}) {
        d->setQuality(true);
        d->setFeedback(0.5f, true);
        d->setMix(0.6f, true);
        d->setDelayTime(0.02f, true);
    }
    const std::vector<float> left = delaytest::noise(static_cast<std::size_t>(kBlock) * 60, 3u);
    const std::vector<float> right = delaytest::noise(left.size(), 4u);
    std::vector<float> l(kBlock), r(kBlock), sum(kBlock), expected(kBlock);
    for (std::size_t i = 0; i < left.size(); i += kBlock) {
        for (std::size_t k = 0; k < static_cast<std::size_t>(kBlock); ++k) {
            l[k] = left[i + k];
            r[k] = right[i + k];
            sum[k] = 0.5f * (left[i + k] + right[i + k]);
        }
        delay.process(l.data(), r.data(), l.data(), r.data());
        twin.processMono(sum.data(), expected.data());
        ASSERT_EQ(l, expected) << i;
        ASSERT_EQ(r, expected) << i;
    }
}

// A block is its steps, rebuilt from a line and a low-pass of our own built as the delay builds them
// (2 s, 0.5 s cross-fades, 0.1 s glide, no modulation; 20 kHz, Q 0.5): once a block the cutoff
// steps toward 8000 Hz in quality mode (from 0 Hz, 49.73592 Hz at the block rate); per sample the
// last line output times the feedback joins the input, the sum passes the low-pass and then the
// quantiser floor(4095.96875 u) / 4095.96875, the line takes the feedback and the result, and its
// output times the wet gain meets the dry gain times the input. Bit for bit, so the repeats are
// darkened and requantised on every pass.
TEST(HoldDelay, TheMonoBlockIsItsSteps) {
    for (const bool quality : {true, false}) {
        SCOPED_TRACE(quality ? "quality" : "open");
        HoldDelay delay(kBlock, kRate);
        delay.setQuality(quality);
        delay.setFeedback(0.6f, true);
        delay.setMix(0.6f, true);
        delay.setDelayTime(0.005f, true);
        XFadeDelay line(kBlock, kRate, static_cast<int>(2.0f * kRate), 0.5f, 0.1f, 0.02f, 0.1f, 10.0f);
        line.setModDepth(0.0f);
        line.setModRateHz(0.0f);
        line.setDelay(0.005f * kRate, true);
        SVLpf lowPass(0.0f, 20000.0f, 0.5f, kRate);
        SmoothedValue cutoff(0.0f, 49.73592f, kRate / kBlock);
        cutoff.setTarget(quality ? 8000.0f : 20000.0f, false);
        const float dry = delay.getDryGlide().getCurrent();
        const float wet = delay.getWetGlide().getCurrent();
        float last = 0.0f;
        const std::vector<float> in = delaytest::noise(static_cast<std::size_t>(kBlock) * 40, 61u);
        std::vector<float> out(kBlock), expected(kBlock);
        for (std::size_t at = 0; at < in.size(); at += kBlock) {
            lowPass.setFreq(cutoff.process());
            for (int i = 0; i < kBlock; ++i) {
                const float x = in[at + static_cast<std::size_t>(i)];
                const float v = 0.6f * last + x;
                float u = 0.0f;
                lowPass.process(&v, &v + 1, &u);
                if (quality) {
                    u = std::floor(4095.96875f * u) / 4095.96875f;
                }
                line.setFeedback(0.6f);
                last = line.process(u);
                expected[static_cast<std::size_t>(i)] = last * wet + dry * x;
            }
            delay.processMono(in.data() + at, out.data());
            ASSERT_EQ(out, expected) << "block " << at / kBlock;
        }
    }
}

TEST(HoldDelay, OutputStaysFiniteAndBoundedUnderASetterFuzzTableAndProcessAllocatesNothing) {
    struct Setting {
        float time, feedback, mix;
        int glide, hold, quality;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Setting table[] = {{0.5f, 0.5f, 0.5f, 0, 0, 0},   {0.005f, 1.0f, 1.0f, 1, 0, 1}, {2.0f, 1.0f, 1.0f, 0, 1, 0},
                             {0.001f, 5.0f, 3.0f, 1, 1, 1}, {kNan, kNan, kNan, 0, 0, 0},   {inf, -1.0f, -1.0f, 1, 7, 1},
                             {-1.0f, 0.9f, 1.0f, 0, 0, 0}};
    const std::vector<float> in = delaytest::noise(static_cast<std::size_t>(2.0f * kRate), 51u);
    for (const Setting& s : table) {
        HoldDelay mono(kBlock, kRate);
        HoldDelayStereo stereo(kBlock, kRate);
        mono.setDelayTime(s.time, true);
        stereo.setDelayTimeLeft(s.time, true);
        stereo.setDelayTimeRight(s.time, true);
        mono.setFeedback(s.feedback, true);
        stereo.setFeedback(s.feedback, true);
        mono.setMix(s.mix, true);
        stereo.setMix(s.mix, true);
        mono.setGlide(s.glide);
        stereo.setGlide(s.glide);
        mono.setQuality(s.quality);
        stereo.setQuality(s.quality);
        std::vector<float> left(kBlock), right(kBlock), left2(kBlock), right2(kBlock);
        float loudest = 0.0f;
        AllocationCounter allocations;
        for (std::size_t i = 0; i + kBlock <= in.size(); i += kBlock) {
            if (i == in.size() / 2) {
                mono.setHold(s.hold);
                stereo.setHold(s.hold);
            }
            std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(i), kBlock, left.begin());
            std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(i), kBlock, right.begin());
            left2 = left;
            right2 = right;
            mono.process(left.data(), right.data(), left.data(), right.data());
            stereo.process(left2.data(), right2.data(), left2.data(), right2.data());
            if (runsAway(s.feedback)) {
                continue; // checked below: it grows past a number and starts again from silence
            }
            for (int k = 0; k < kBlock; ++k) {
                ASSERT_TRUE(std::isfinite(left[k]) && std::isfinite(left2[k]) && std::isfinite(right2[k]))
                    << s.time << " " << s.feedback;
                loudest = std::max({loudest, std::fabs(left[k]), std::fabs(left2[k]), std::fabs(right2[k])});
            }
        }
        EXPECT_EQ(allocations.count(), 0u);
        if (runsAway(s.feedback)) {
            // The block after an overflow starts from a cleared line: its echoes are numbers again.
            for (int k = 0; k < kBlock; ++k) {
                EXPECT_TRUE(std::isfinite(left[k]) || std::isfinite(left2[k])) << s.feedback;
            }
        } else {
            EXPECT_LT(loudest, 16.0f) << s.time << " " << s.feedback;
        }
    }
}

// The feedback reaches the line as it comes: past 1 every echo is louder than the one before, and
// once the echoes have grown past a number the block clears the line, so that a feedback set back
// below 1 gives echoes that are numbers and die away again.
TEST(HoldDelay, AFeedbackPastOneGrowsTheEchoesAndTheLineRecoversFromOverflow) {
    const auto d = static_cast<std::size_t>(std::lround(10.0f * 44.1f));
    for (const float g : {1.5f, -1.5f}) {
        HoldDelay mono(kBlock, kRate);
        HoldDelayStereo stereo(kBlock, kRate);
        openLowPass(mono);
        openLowPass(stereo);
        mono.setMix(1.0f, true);
        stereo.setMix(1.0f, true);
        mono.setFeedback(g, true);
        stereo.setFeedback(g, true);
        mono.setDelayTime(0.01f, true);
        stereo.setDelayTimeLeft(0.01f, true);
        std::vector<float> in(4 * d + 2 * kBlock, 0.0f);
        in[0] = 1.0f;
        for (const std::vector<float>& out :
             {delaytest::runStereoLeft(mono, in), delaytest::runStereoLeft(stereo, in)}) {
            const float echo1 = sum(out, d - d / 2, d + d / 2);
            const float echo2 = sum(out, 2 * d - d / 2, 2 * d + d / 2);
            EXPECT_NEAR(echo2, g * echo1, 3e-3f) << g;
        }
    }
    HoldDelay delay(kBlock, kRate);
    openLowPass(delay);
    delay.setMix(1.0f, true);
    delay.setDelayTime(0.001f, true);
    delay.setFeedback(1e6f, true);
    std::vector<float> left(kBlock, 0.5f), right(kBlock, 0.5f);
    bool overflowed = false;
    for (int block = 0; block < 64; ++block) {
        std::fill(left.begin(), left.end(), 0.5f);
        std::fill(right.begin(), right.end(), 0.5f);
        delay.process(left.data(), right.data(), left.data(), right.data());
        overflowed = overflowed || !std::all_of(left.begin(), left.end(), [](float x) { return std::isfinite(x); });
    }
    EXPECT_TRUE(overflowed);
    // What the line held before the overflow (up to about 1e38) dies away by half every 1 ms.
    delay.setFeedback(0.5f, true);
    const std::vector<float> out = delaytest::runStereoLeft(delay, std::vector<float>(400 * kBlock, 0.0f));
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return std::isfinite(x); }));
    EXPECT_LT(std::fabs(out.back()), 1e-6f);
}

} // namespace
