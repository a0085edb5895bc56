#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "XorShift32.h"
#include "common/tests/GlideTimeConstant.h"
#include "common/tests/StepDraws.h"

#include "modulation/StepTremolo/StepTremolo.h"
#include "modulation/StepTremolo/StepPanGain.h"
#include "modulation/StepTremolo/StepTremoloVoice.h"
#include "dsp4-math/OnePoleMath.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// The voice's setters take their target alone; a sample returns the right output.
static_assert(std::is_same_v<decltype(&StepTremoloVoice::processSample),
                             float (StepTremoloVoice::*)(float, float, float*, float*)> &&
              std::is_same_v<decltype(&StepTremoloVoice::setLevel), void (StepTremoloVoice::*)(float)> &&
              std::is_same_v<decltype(&StepTremoloVoice::setPan), void (StepTremoloVoice::*)(float)> &&
              std::is_same_v<decltype(&StepTremoloVoice::setSmoothing), void (StepTremoloVoice::*)(float)>);

// The tremolo's pan and gain member is a StepPanGain, the voice's stage under the tremolo's names:
// one sample with the output slots by reference, the gain and pan targets and the glide time.
static_assert(std::is_same_v<decltype(std::declval<const StepTremolo&>().getPanGain()), const StepPanGain&>);
static_assert(std::is_base_of_v<StepTremoloVoice, StepPanGain> && std::is_constructible_v<StepPanGain, float>);
static_assert(std::is_same_v<decltype(&StepPanGain::process), void (StepPanGain::*)(float, float, float&, float&)> &&
              std::is_same_v<decltype(&StepPanGain::setGainTarget), void (StepPanGain::*)(float)> &&
              std::is_same_v<decltype(&StepPanGain::setPanTarget), void (StepPanGain::*)(float)> &&
              std::is_same_v<decltype(&StepPanGain::setGlideTime), void (StepPanGain::*)(float)>);

namespace {

constexpr float kRate = 44100.0f;

// The tremolo's random source mirrored from its seed.
struct XorShiftMirror : XorShift32 {
    XorShiftMirror() : XorShift32(0x12345678u) {}
};

// The setters' forms: the step time and the depth take the init flag (the depth ignores it), the
// other controls take the value alone. A flag coming back, or going, fails to build here.
static_assert(std::is_same_v<decltype(&StepTremolo::setSyncTime), void (StepTremolo::*)(float, bool)>,
              "StepTremolo::setSyncTime takes the init flag");
static_assert(std::is_same_v<decltype(&StepTremolo::setDepth), void (StepTremolo::*)(float, bool)>,
              "StepTremolo::setDepth takes the init flag");
static_assert(std::is_same_v<decltype(&StepTremolo::setMix), void (StepTremolo::*)(float)>,
              "StepTremolo::setMix takes the value alone");
static_assert(std::is_same_v<decltype(&StepTremolo::setStereo), void (StepTremolo::*)(float)>,
              "StepTremolo::setStereo takes the value alone");
// The other controls take the value alone too: the step count as an int, the restart as a bool.
static_assert(std::is_same_v<decltype(&StepTremolo::setStepSmoothness), void (StepTremolo::*)(float)>);
static_assert(std::is_same_v<decltype(&StepTremolo::setNumSteps), void (StepTremolo::*)(int)>);
static_assert(std::is_same_v<decltype(&StepTremolo::setRandomizeOrder), void (StepTremolo::*)(float)>);
static_assert(std::is_same_v<decltype(&StepTremolo::setRestartSequence), void (StepTremolo::*)(bool)>);
static_assert(std::is_same_v<decltype(&StepTremolo::setSpeedGlitch), void (StepTremolo::*)(float)>);
static_assert(std::is_same_v<decltype(&StepTremolo::setStep1GainDB), void (StepTremolo::*)(float)>);
static_assert(std::is_same_v<decltype(&StepTremolo::setStep2GainDB), void (StepTremolo::*)(float)>);
static_assert(std::is_same_v<decltype(&StepTremolo::setStep3GainDB), void (StepTremolo::*)(float)>);
static_assert(std::is_same_v<decltype(&StepTremolo::setStep4GainDB), void (StepTremolo::*)(float)>);
static_assert(std::is_same_v<decltype(&StepTremolo::setStep5GainDB), void (StepTremolo::*)(float)>);
static_assert(std::is_same_v<decltype(&StepTremolo::setStep6GainDB), void (StepTremolo::*)(float)>);
static_assert(std::is_same_v<decltype(&StepTremolo::setStep7GainDB), void (StepTremolo::*)(float)>);
static_assert(std::is_same_v<decltype(&StepTremolo::setStep8GainDB), void (StepTremolo::*)(float)>);
// One frame: the inputs by value, the two output slots by reference.
static_assert(std::is_same_v<decltype(&StepTremolo::process), void (StepTremolo::*)(float, float, float&, float&)>,
              "StepTremolo::process takes its output slots by reference");

// Runs samples of a constant input (the output slots hold the input on entry, as the unit's
// hook leaves them); returns the left output and the step played at each sample.
struct Played {
    std::vector<float> left;
    std::vector<int> nextStep;
};

Played run(StepTremolo& tremolo, int samples, float input = 1.0f) {
    Played r;
    for (int n = 0; n < samples; ++n) {
        float l = input, rr = input;
        tremolo.process(input, input, l, rr);
        r.left.push_back(l);
        r.nextStep.push_back(tremolo.getCurrentStep());
    }
    return r;
}

// The boundaries where a new step started (the next step changed).
std::vector<int> boundaries(const Played& r) {
    std::vector<int> at;
    for (std::size_t n = 1; n < r.nextStep.size(); ++n) {
        if (r.nextStep[n] != r.nextStep[n - 1]) {
            at.push_back(static_cast<int>(n));
        }
    }
    return at;
}

// Steps of 0 and -100 dB alternate every synced step time at full depth: the level in the middle
// of each step is the centre pan gain (about 0.705) or silence.
// The voice's pan and level stage, bit for bit: theta = position x 1.5707964, the cos part
// c = 1 - |theta| x 0.63661975, C = c + 0.54641336 c (1 - c^2), the sin part s = theta x 1.2732395 -
// theta |theta| x 0.40528473, S = s (0.77633023 + 0.2230851 s), each output scaled by its gain times
// the level.
TEST(StepTremoloVoice, PanAndLevelFollowTheStatedEqualPowerApproximations) {
    // Below 0 (theta negative) the sine part takes s (0.77633023 - 0.2230851 s).
    for (float position : {0.0f, 0.13f, 0.37f, 0.5f, 0.71f, 0.9f, 1.0f, -0.2f, -0.6f}) {
        for (float level : {1.0f, 0.3f}) {
            StepTremoloVoice voice(kRate);
            voice.setSmoothing(1e-9f);
            voice.setPan(position);
            voice.setLevel(level);
            float l = 1.0f;
            float r = 1.0f;
            for (int i = 0; i < 8; ++i) {
                l = 0.7f;
                r = -0.4f;
                ASSERT_EQ(voice.processSample(0.0f, 0.0f, &l, &r), r); // the right output is returned
            }
            const float theta = position * 1.5707964f;
            const float c = 1.0f - std::fabs(theta) * 0.63661975f;
            const float cosPart = c + 0.54641336f * c * (1.0f - c * c);
            const float sp = theta * 1.2732395f - theta * std::fabs(theta) * 0.40528473f;
            const float sinPart =
                theta >= 0.0f ? sp * (0.77633023f + 0.2230851f * sp) : sp * (0.77633023f - 0.2230851f * sp);
            EXPECT_EQ(l, 0.7f * (cosPart * level)) << position << " " << level;
            EXPECT_EQ(r, -0.4f * (sinPart * level)) << position << " " << level;
        }
    }
}

// A voice as built stands at the centre (pan 0.5) at level 1, and glides with a 0.01 s time
// constant: the steps towards a new level or pan shrink by the pole of 0.01 s a sample.
TEST(StepTremoloVoice, AVoiceAsBuiltStandsCentredAtLevelOneAndGlidesOverTenMilliseconds) {
    StepTremoloVoice voice(kRate);
    float l = 1.0f;
    float r = 1.0f;
    voice.processSample(0.0f, 0.0f, &l, &r);
    const float theta = 0.5f * 1.5707964f;
    const float c = 1.0f - theta * 0.63661975f;
    const float sp = theta * 1.2732395f - theta * theta * 0.40528473f;
    EXPECT_EQ(l, c + 0.54641336f * c * (1.0f - c * c));
    EXPECT_EQ(r, sp * (0.77633023f + 0.2230851f * sp));
    // The level and the pan each glide with that time constant as built, and with the smoothing
    // time t once set: the pan is read back from the left gain C = c + 0.54641336 c (1 - c^2),
    // c = 1 - pan.
    const auto panOf = [](double left) {
        double lo = 0.0, hi = 1.0; // c
        for (int k = 0; k < 60; ++k) {
            const double c = 0.5 * (lo + hi);
            (c + 0.54641336 * c * (1.0 - c * c) < left ? lo : hi) = c;
        }
        return 1.0 - lo;
    };
    for (const float t : {0.0f, 0.05f}) {
        const double tau = t > 0.0f ? glidetest::glideTimeConstant(t, kRate) : 0.01;
        const double tolerance = t > 0.0f ? 1e-3 * tau : 5e-4;
        for (const bool level : {true, false}) {
            StepTremoloVoice gliding(kRate);
            if (t > 0.0f) {
                gliding.setSmoothing(t);
            }
            (level ? [](StepTremoloVoice& g) { g.setLevel(0.5f); } : [](StepTremoloVoice& g) { g.setPan(0.0f); })(
                gliding);
            std::vector<double> out;
            for (int i = 0; i < 400; ++i) {
                l = 1.0f;
                r = 1.0f;
                gliding.processSample(0.0f, 0.0f, &l, &r);
                out.push_back(level ? l : panOf(l));
            }
            EXPECT_NEAR(glidetest::timeConstantOf(out, kRate), tau, tolerance) << t << (level ? " level" : " pan");
        }
    }
}

// As built, pan and level glide as one-poles of 0.01 s from 0.5 and 1, stepped pan first: a voice
// sent to pan 0.1 and level 0.4 scales each frame by the stage's gains of those glides, bit for bit.
TEST(StepTremoloVoice, AsBuiltPanAndLevelAreTenMillisecondOnePolesBitForBit) {
    StepTremoloVoice voice(kRate);
    voice.setPan(0.1f);
    voice.setLevel(0.4f);
    SmoothedValue pan(0.5f, TimeConstantSec{0.01f}, kRate), level(1.0f, TimeConstantSec{0.01f}, kRate);
    pan.setTarget(0.1f);
    level.setTarget(0.4f);
    for (int n = 0; n < 2000; ++n) {
        float l = 0.8f;
        float r = -0.6f;
        voice.processSample(0.0f, 0.0f, &l, &r);
        const float theta = pan.process() * 1.5707964f;
        const float g = level.process();
        const float c = 1.0f - std::fabs(theta) * 0.63661975f;
        const float sp = theta * 1.2732395f - theta * std::fabs(theta) * 0.40528473f;
        ASSERT_EQ(l, 0.8f * ((c + 0.54641336f * c * (1.0f - c * c)) * g)) << n;
        ASSERT_EQ(r, -0.6f * ((sp * (0.77633023f + 0.2230851f * sp)) * g)) << n;
    }
}

// A fresh tremolo against its parts built from its starting figures, sample for sample: steps of
// int(0.25 fs) samples (each spans one more), each step's pan drawn as 0.25 + 0.5 u (stereo 0.5 at
// full depth) from the xorshift (13, 17, 5) words of the seed 0x12345678, u = word x 2^-32, three
// draws a step (the pan, the glitch and the order chances, both 0); a pan and level stage gliding
// with "t10"(0.1) x 0.149 + 0.001 s; bit for bit, at a mix of 0.7 set on the fresh tremolo, the
// wet level rising from 0 towards 1 and the dry one from 0 towards "t35"(0.6), each side
// w x its stage output + d x its own input.
TEST(StepTremolo, AFreshTremoloDrawsItsPansFromItsSeed) {
    StepTremolo tremolo(64, kRate);
    tremolo.setMix(0.7f);
    StepTremoloVoice voice(kRate);
    voice.setSmoothing(StandardTaper("t10").calc(0.1f) * 0.149f + 0.001f);
    SmoothedValue wet(SmoothedValue::kDefaultCutoffHz, kRate);
    SmoothedValue dry(SmoothedValue::kDefaultCutoffHz, kRate);
    wet.setTarget(1.0f);
    dry.setTarget(StandardTaper("t35").calc(0.6f));
    XorShiftMirror mirror;
    const auto draw = [&mirror] { return mirror.unit(); };
    std::vector<int> at;
    for (int n = 0; n < 60000; ++n) {
        const float inL = 0.5f * std::sin(0.01f * static_cast<float>(n));
        const float inR = 0.4f * std::cos(0.013f * static_cast<float>(n));
        const int before = tremolo.getCurrentStep();
        float l = inL, r = inR;
        tremolo.process(inL, inR, l, r);
        if (tremolo.getCurrentStep() != before) {
            at.push_back(n);
            voice.setLevel(tremolo.getStepGain(before));
            voice.setPan(static_cast<float>(0.25f + (0.75f - 0.25f) * draw()));
            draw(); // the speed glitch's chance
            draw(); // the random order's chance
        }
        float el = inL, er = inR;
        voice.processSample(inL, inR, &el, &er);
        const float d = dry.process();
        const float w = wet.process();
        ASSERT_EQ(l, w * el + d * inL) << n;
        ASSERT_EQ(r, w * er + d * inR) << n;
    }
    // The length glides towards its 11025 samples and rests a hair under them (the 10 ms one-pole's
    // last step is under half a float step), so each step runs trunc(11024.8...) + 1 samples.
    ASSERT_GE(at.size(), 4u);
    EXPECT_EQ(at[2] - at[1], 11025);
    EXPECT_EQ(at[3] - at[2], 11025);
    // The length is built gliding up from 0 samples, not standing at 11025: a fresh tremolo given a
    // 2 ms step at once without the flag (88 samples) plays its short steps from the start, where
    // they fall on the 10 ms glide from 0 (from 11025 the first step would run hundreds of samples).
    const auto boundariesFrom = [](float startLength, float target, int samples) {
        SmoothedValue length(startLength, TimeConstantSec{0.01f}, kRate);
        length.setTarget(target);
        std::vector<int> expected;
        for (int n = 0, counter = 0; n < samples; ++n) {
            const int stepEnd = static_cast<int>(length.process());
            if (counter++ >= stepEnd) {
                counter = 0;
                expected.push_back(n);
            }
        }
        return expected;
    };
    const std::vector<int> fromBuilt = boundariesFrom(0.0f, 11025.0f, 60000);
    ASSERT_GE(fromBuilt.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(at[k], fromBuilt[k]) << k;
    }
    StepTremolo shortSteps(64, kRate);
    shortSteps.setSyncTime(0.002f, false);
    Played played;
    for (int n = 0; n < 1000; ++n) {
        const int before = shortSteps.getCurrentStep();
        float l = 0.0f, r = 0.0f;
        shortSteps.process(0.0f, 0.0f, l, r);
        played.nextStep.push_back(shortSteps.getCurrentStep() != before ? 1 : 0);
    }
    std::vector<int> shortAt;
    for (std::size_t n = 0; n < played.nextStep.size(); ++n) {
        if (played.nextStep[n] != 0) {
            shortAt.push_back(static_cast<int>(n));
        }
    }
    const std::vector<int> fromZero = boundariesFrom(0.0f, 88.0f, 1000);
    EXPECT_EQ(shortAt, fromZero);
    ASSERT_FALSE(shortAt.empty());
    EXPECT_LT(shortAt.front(), 120);
}

// Each step's pan is min + (max - min) u with the exact draw u, rounded to float once: at a stereo of
// 0.3 (a range of 0.35..0.65) over hundreds of 1 ms steps, against the stage fed that pan, bit for
// bit; a draw rounded to float first lands a float step apart at some of them.
TEST(StepTremolo, EachStepsPanIsTheExactDrawRoundedOnce) {
    StepTremolo tremolo(64, kRate);
    tremolo.setStereo(0.3f);
    tremolo.setSyncTime(0.001f, true);
    const double panMin = tremolo.getPanMin();
    const double panRange = tremolo.getPanMax() - tremolo.getPanMin();
    StepTremoloVoice voice(kRate);
    voice.setSmoothing(StandardTaper("t10").calc(0.1f) * 0.149f + 0.001f);
    // The built mix 1: dry 0 and wet 1, both gliding from 0.
    SmoothedValue wet(SmoothedValue::kDefaultCutoffHz, kRate);
    SmoothedValue dry(SmoothedValue::kDefaultCutoffHz, kRate);
    wet.setTarget(1.0f);
    XorShiftMirror mirror;
    int starts = 0;
    for (int n = 0; n < 30000; ++n) {
        const float in = 0.5f * std::sin(0.01f * static_cast<float>(n));
        const int before = tremolo.getCurrentStep();
        float l = in, r = in;
        tremolo.process(in, in, l, r);
        if (tremolo.getCurrentStep() != before) {
            ++starts;
            voice.setLevel(tremolo.getStepGain(before));
            voice.setPan(static_cast<float>(panMin + panRange * mirror.unit()));
            mirror.next(); // the speed glitch's chance
            mirror.next(); // the random order's chance
        }
        float el = in, er = in;
        voice.processSample(in, in, &el, &er);
        const float d = dry.process();
        const float w = wet.process();
        ASSERT_EQ(l, w * el + d * in) << "sample " << n << ", step start " << starts;
        ASSERT_EQ(r, w * er + d * in) << "sample " << n << ", step start " << starts;
    }
    EXPECT_GT(starts, 500);
}

// As built, the step length glides from 0 towards (int)(fs x 0.25) samples: at 22.05 kHz towards
// 5512, not 5512.5, so that once settled each step runs 5512 samples (trunc(5511.9...) + 1);
// towards 5512.5 they would run 5513. Where fs / 4 is whole the two agree.
TEST(StepTremolo, TheBuiltStepLengthIsAQuarterOfTheSampleRateInWholeSamples) {
    const struct {
        float rate;
        float quarter;
        int settledStep;
    } rows[] = {{22050.0f, 5512.0f, 5512}, {kRate, 11025.0f, 11025}, {48000.0f, 12000.0f, 12000}};
    for (const auto& row : rows) {
        StepTremolo tremolo(64, row.rate);
        SmoothedValue length(0.0f, TimeConstantSec{0.01f}, row.rate);
        length.setTarget(row.quarter);
        std::vector<int> at, expected;
        for (int n = 0, counter = 0; n < 6 * static_cast<int>(row.quarter); ++n) {
            const int before = tremolo.getCurrentStep();
            float l = 0.0f, r = 0.0f;
            tremolo.process(0.0f, 0.0f, l, r);
            if (tremolo.getCurrentStep() != before) {
                at.push_back(n);
            }
            if (counter++ >= static_cast<int>(length.process())) {
                counter = 0;
                expected.push_back(n);
            }
        }
        EXPECT_EQ(at, expected) << row.rate;
        ASSERT_GE(at.size(), 4u) << row.rate;
        EXPECT_EQ(at[3] - at[2], row.settledStep) << row.rate;
    }
}

TEST(StepTremolo, StepsPlayTheirLevelsInTurnForTheSyncedTime) {
    StepTremolo tremolo(64, kRate);
    tremolo.setStereo(0.0f);
    tremolo.setStepSmoothness(0.0f);
    tremolo.setSyncTime(0.01f, true); // 441 samples
    run(tremolo, 44100);
    tremolo.setRestartSequence(true);
    const Played r = run(tremolo, 441 * 8);
    for (int step = 0; step < 8; ++step) {
        const float mid = r.left[static_cast<std::size_t>(step * 441 + 300)];
        if (step % 2 == 0) {
            EXPECT_NEAR(mid, 0.705f, 0.005f) << step;
        } else {
            EXPECT_LT(std::fabs(mid), 0.01f) << step;
        }
    }
    const std::vector<int> at = boundaries(r);
    ASSERT_GE(at.size(), 6u);
    for (std::size_t k = 1; k < at.size(); ++k) {
        // No glitch: every step has the synced length (a step starts on the sample after its last
        // counted one, so it spans length + 1 samples).
        EXPECT_EQ(at[k] - at[k - 1], 442) << k;
    }
}

// A step's gain glides with the time constant 0.001 + 0.149 x "t10"(smoothness) seconds: 1 ms at
// the knob's bottom, 150 ms at its top. Read from the fall after a 0 dB step, where the level
// decays towards the -100 dB step's level by the smoother's pole for tau a sample.
TEST(StepTremolo, TheStepGainGlidesOverTheSmoothnessTime) {
    const StandardTaper t10("t10");
    for (const float knob : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(knob);
        const float tau = 0.001f + 0.149f * t10.calc(knob);
        // The smoothers take a new time through the fast pole (fastPow2 in place of exp), so the
        // level falls by that pole a sample: 156 ms of exact decay at the top's 150 ms.
        const double pole = onepole::poleFast(onepole::cutoffForTimeConstant(tau), kRate);
        StepTremolo tremolo(64, kRate);
        tremolo.setStereo(0.0f);
        tremolo.setStepSmoothness(knob);
        tremolo.setSyncTime(1.0f, true);
        run(tremolo, 2 * 44100); // the wet gain and the 0 dB step settled
        tremolo.setRestartSequence(true);
        const Played r = run(tremolo, 44100 + 2000);
        const std::vector<int> at = boundaries(r);
        ASSERT_GE(at.size(), 1u);
        const std::size_t fall = static_cast<std::size_t>(at[0]); // the -100 dB step starts here
        // Three points a span apart: for x = F + A p^n the floor F drops out of the differences.
        const std::size_t span = tau < 0.01f ? 40 : 400;
        const double x0 = r.left.at(fall + 1), x1 = r.left.at(fall + 1 + span), x2 = r.left.at(fall + 1 + 2 * span);
        const double ratio = (x2 - x1) / (x1 - x0);
        EXPECT_NEAR(std::log(ratio) / static_cast<double>(span), std::log(pole), 5e-4 * std::fabs(std::log(pole)));
    }
}

// The step length glides towards a new synced time with a 0.01 s time constant, sample by sample:
// after a change from 441 to 882 samples the next steps end where the gliding length says.
TEST(StepTremolo, TheStepLengthGlidesWithATenMillisecondTimeConstant) {
    StepTremolo tremolo(64, kRate);
    tremolo.setSyncTime(0.01f, true); // 441 samples
    run(tremolo, 44100);
    tremolo.setRestartSequence(true);
    tremolo.setSyncTime(0.02f, false); // 882 samples, gliding
    const std::vector<int> at = boundaries(run(tremolo, 6000));
    const double keep = std::exp(-1.0 / (0.01 * kRate));
    double length = 441.0;
    int counter = 0;
    std::vector<int> expected;
    for (int n = 0; n < 6000; ++n) {
        length = 882.0 + (length - 882.0) * keep;
        const int played = counter++;
        if (n == 0 || played >= static_cast<int>(length)) {
            counter = 0;
            if (n > 0) {
                expected.push_back(n);
            }
        }
    }
    ASSERT_GE(expected.size(), 4u);
    ASSERT_GE(at.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(at[k], expected[k], 1) << k;
    }
}

TEST(StepTremolo, TheStepCountIsLimitedAndARandomOrderNeverRepeatsTheStepJustPlayed) {
    StepTremolo tremolo(64, kRate);
    struct Case {
        int requested;
        int expected;
    };
    for (const Case& c : {Case{0, 1}, Case{12, 8}, Case{-3, 1}, Case{5, 5}}) {
        tremolo.setNumSteps(c.requested);
        EXPECT_EQ(tremolo.getNumSteps(), c.expected) << c.requested;
    }
    StepTremolo shuffled(64, kRate);
    shuffled.setNumSteps(4);
    shuffled.setRandomizeOrder(1.0f);
    shuffled.setSyncTime(0.005f, true);
    const Played r = run(shuffled, 44100);
    const std::vector<int> at = boundaries(r);
    ASSERT_GT(at.size(), 100u);
    int orderChanges = 0;
    for (std::size_t k = 1; k < at.size(); ++k) {
        const int played = r.nextStep[static_cast<std::size_t>(at[k - 1])];
        const int next = r.nextStep[static_cast<std::size_t>(at[k])];
        EXPECT_NE(played, next) << k;
        orderChanges += next != (played + 1) % 4 ? 1 : 0;
    }
    EXPECT_GT(orderChanges, 20);
    // Each step's next index, mirrored from the seed: four xorshift words a step (the pan, the
    // glitch's chance, the order's chance, which a chance of 1 always passes, and the integer draw
    // k); the index moves on by one, then becomes k mod 4, or moves on once more where k is the
    // step just played.
    XorShiftMirror mirror;
    const auto draw = [&mirror] { return mirror.next(); };
    int current = 0;
    int movedOnTwice = 0;
    for (std::size_t k = 0; k < at.size(); ++k) {
        draw();
        draw();
        draw();
        const int drawn = static_cast<int>(draw() % 4u);
        const int previous = current;
        current = (current + 1) % 4;
        if (drawn == previous) {
            current = (current + 1) % 4;
            ++movedOnTwice;
        } else {
            current = drawn;
        }
        ASSERT_EQ(r.nextStep[static_cast<std::size_t>(at[k])], current) << k;
    }
    EXPECT_GT(movedOnTwice, 10);
}

TEST(StepTremolo, AnImmediateSyncTimeMovesTheNextBoundaryAndTheGlitchCutsSingleSteps) {
    StepTremolo tremolo(64, kRate);
    tremolo.setSyncTime(0.1f, true);
    run(tremolo, 20000);
    tremolo.setRestartSequence(true);
    run(tremolo, 1);
    tremolo.setSyncTime(0.002f, true); // 88 samples
    const std::vector<int> at = boundaries(run(tremolo, 400));
    ASSERT_GE(at.size(), 2u);
    EXPECT_EQ(at[1] - at[0], 89);

    StepTremolo glitchy(64, kRate);
    glitchy.setSyncTime(0.004f, true); // 176 samples
    glitchy.setSpeedGlitch(1.0f);
    const std::vector<int> g = boundaries(run(glitchy, 44100));
    std::vector<int> lengths;
    for (std::size_t k = 2; k < g.size(); ++k) {
        const int length = g[k] - g[k - 1];
        EXPECT_TRUE(length == 23 || length == 45 || length == 89 || length == 177 || length == 353) << length;
        lengths.push_back(length);
    }
    EXPECT_NE(std::count(lengths.begin(), lengths.end(), 177), static_cast<long>(lengths.size()));
}

// The step time is cut to whole samples, not rounded: at 48 and 96 kHz these times fall 0.8 of a
// sample past a whole length (484.8 samples), which steps of 484 samples play, a new step starting
// every 485 samples (the step ends once its counter has passed the length).
TEST(StepTremolo, ASyncTimeIsCutToWholeSamplesAtEveryRate) {
    const struct {
        float rate;
        float seconds;
    } rows[] = {{48000.0f, 0.0101f}, {96000.0f, 0.00505f}};
    for (const auto& row : rows) {
        StepTremolo tremolo(64, row.rate);
        tremolo.setSyncTime(row.seconds, true);
        run(tremolo, 1);
        const std::vector<int> at = boundaries(run(tremolo, 2000));
        ASSERT_GE(at.size(), 3u) << row.rate;
        EXPECT_EQ(at[1] - at[0], 485) << row.rate;
        EXPECT_EQ(at[2] - at[1], 485) << row.rate;
    }
}

// The glitch's draws in their order, mirrored from the seed: at each step start the pan's draw,
// then the chance's draw u, which a glitch chance above it passes; only then a third draw picks the
// factor (0.125 up to 0.25, 0.25 below 0.5, 0.5 below 0.75, else 2), and a step whose chance fails
// plays the whole synced length (the factor back at 1); last the order's draw. Every step start
// falls where the mirror's counter, run over the same 176-sample length, says.
TEST(StepTremolo, TheGlitchDrawsItsChanceThenItsFactorAtEachStepStart) {
    StepTremolo tremolo(64, kRate);
    tremolo.setSyncTime(0.004f, true); // 176 samples
    tremolo.setSpeedGlitch(0.6f);
    const double chance = tremolo.getGlitchChance();
    ASSERT_GT(chance, 0.1);
    ASSERT_LT(chance, 0.9);
    SmoothedValue length(0.0f, TimeConstantSec{0.01f}, kRate);
    length.setImmediate(176.0f);
    XorShiftMirror mirror;
    const auto draw = [&mirror] { return mirror.unit(); };
    float factor = 1.0f;
    int counter = 0;
    int starts = 0;
    int plain = 0;
    int cut[4] = {};
    for (int n = 0; n < 60000; ++n) {
        const int before = tremolo.getCurrentStep();
        float l = 0.5f, r = 0.5f;
        tremolo.process(0.5f, 0.5f, l, r);
        const float len = length.process();
        const int stepEnd = static_cast<int>(len * factor);
        const bool start = counter++ >= stepEnd;
        ASSERT_EQ(tremolo.getCurrentStep() != before, start) << n;
        if (start) {
            ++starts;
            counter = 0;
            draw(); // the pan
            factor = 1.0f;
            if (chance > draw()) {
                const double u = draw();
                factor = u <= 0.25 ? 0.125f : (u < 0.5 ? 0.25f : (u < 0.75 ? 0.5f : 2.0f));
                ++cut[factor == 0.125f ? 0 : (factor == 0.25f ? 1 : (factor == 0.5f ? 2 : 3))];
            } else {
                ++plain;
            }
            draw(); // the random order's chance
        }
    }
    EXPECT_GT(starts, 200);
    EXPECT_GT(plain, 20);
    for (int k = 0; k < 4; ++k) {
        EXPECT_GT(cut[k], 5) << k;
    }
}

// A step that starts while the length is 0 samples keeps the speed factor 1 even when the glitch
// fires: made long at once, that step runs the whole new length, 177 samples at 4 ms, where a drawn
// factor would cut it to 23, 45 or 89 samples or stretch it to 353.
TEST(StepTremolo, AStepStartedAtLengthZeroTakesNoGlitchFactor) {
    for (int before = 40; before < 50; ++before) {
        StepTremolo tremolo(64, kRate);
        tremolo.setSpeedGlitch(1.0f);
        tremolo.setSyncTime(0.0f, true);
        run(tremolo, before); // a new step every sample
        tremolo.setSyncTime(0.004f, true); // 176 samples
        const int playing = tremolo.getCurrentStep();
        int samples = 1; // the step began on the last sample at length 0
        float l = 1.0f, r = 1.0f;
        for (; samples < 1000; ++samples) {
            l = r = 1.0f;
            tremolo.process(1.0f, 1.0f, l, r);
            if (tremolo.getCurrentStep() != playing) {
                break;
            }
        }
        EXPECT_EQ(samples, 177) << before;
    }
}

// A restart plays step 1 next, with neither a random order nor a speed glitch, whatever the
// chances: the step after it runs the whole synced length (177 samples at 4 ms) and moves on to
// step 2's index, though both chances are 1 (the steps after it are glitched again).
TEST(StepTremolo, ARestartTakesNoGlitchAndNoRandomOrder) {
    int glitchedAfter = 0;
    for (int before = 700; before < 710; ++before) {
        StepTremolo tremolo(64, kRate);
        tremolo.setSyncTime(0.004f, true); // 176 samples
        tremolo.setSpeedGlitch(1.0f);
        tremolo.setRandomizeOrder(1.0f);
        run(tremolo, before);
        tremolo.setRestartSequence(true);
        const Played r = run(tremolo, 2000);
        EXPECT_EQ(r.nextStep[0], 1) << before;
        const std::vector<int> at = boundaries(r);
        ASSERT_GE(at.size(), 2u) << before;
        EXPECT_EQ(at[0], 177) << before;
        glitchedAfter += at[1] - at[0] != 177 ? 1 : 0;
    }
    EXPECT_EQ(glitchedAfter, 10);
}

// A restart asked for twice plays step 1 anew each time, the step then running its whole synced
// length from the second restart; a restart switched off changes nothing, sample for sample.
TEST(StepTremolo, EachRestartPlaysStepOneAnewAndSwitchingItOffChangesNothing) {
    StepTremolo tremolo(64, kRate), untouched(64, kRate);
    for (StepTremolo* t : {&tremolo, &untouched}) {
        t->setSyncTime(0.01f, true); // 441 samples
        t->setSpeedGlitch(0.0f);
        t->setRandomizeOrder(0.0f);
    }
    run(tremolo, 700);
    run(untouched, 700);
    tremolo.setRestartSequence(false);
    const Played offA = run(tremolo, 3000, 0.7f), offB = run(untouched, 3000, 0.7f);
    EXPECT_EQ(offA.left, offB.left);
    EXPECT_EQ(offA.nextStep, offB.nextStep);

    ASSERT_NE(tremolo.getCurrentStep(), 1);
    tremolo.setRestartSequence(true);
    const Played first = run(tremolo, 100);
    EXPECT_TRUE(boundaries(first).empty()); // the restart's step began on its first sample
    EXPECT_EQ(first.nextStep.front(), 1);
    tremolo.setRestartSequence(true);
    const Played second = run(tremolo, 1000);
    EXPECT_EQ(second.nextStep.front(), 1);
    const std::vector<int> at = boundaries(second);
    ASSERT_FALSE(at.empty());
    EXPECT_EQ(at.front(), 442); // the restarted step spans its length + 1 samples
    EXPECT_EQ(second.nextStep[static_cast<std::size_t>(at.front())], 2);
}

// A step count set below the step in hand leaves it in place: that step plays its own stored
// level once (step 7 at -6 dB here) and the sequence then wraps to step 1.
TEST(StepTremolo, AStepCountBelowTheStepInHandPlaysItOnceThenWraps) {
    StepTremolo tremolo(64, kRate);
    tremolo.setStereo(0.0f);
    tremolo.setStepSmoothness(0.0f);
    tremolo.setNumSteps(8);
    tremolo.setSyncTime(0.01f, true); // 441 samples
    tremolo.setStep7GainDB(-6.0f);
    for (int n = 0; n < 100000 && tremolo.getCurrentStep() != 6; ++n) {
        run(tremolo, 1);
    }
    ASSERT_EQ(tremolo.getCurrentStep(), 6);
    tremolo.setNumSteps(4);
    EXPECT_EQ(tremolo.getCurrentStep(), 6);
    const Played r = run(tremolo, 3 * 442);
    const std::vector<int> at = boundaries(r);
    ASSERT_GE(at.size(), 2u);
    EXPECT_EQ(r.nextStep[static_cast<std::size_t>(at[0])], 0);     // step 7 started, then the wrap
    EXPECT_EQ(r.nextStep[static_cast<std::size_t>(at[1])], 1);     // step 1 started
    // Read late in each step, where the 1 ms glide has settled to 1e-4.
    const float seventh = r.left[static_cast<std::size_t>(at[0] + 430)];
    const float first = r.left[static_cast<std::size_t>(at[1] + 430)];
    EXPECT_NEAR(seventh / first, std::pow(10.0f, -6.0f / 20.0f), 2e-4f);
}

// The draw is exact at the edges of each glitch factor.
TEST(StepTremolo, ADrawStaysBelowOneAndTheGlitchEdgesReadTheExactDraw) {
    stepdraws::expectExactDrawsAndGlitchEdges<StepTremolo>();
}

// A step time past the control's 2 s is taken as it comes: 20 s is 882000 samples a step.
TEST(StepTremolo, AStepTimePastTheControlsRangeIsTakenAsItComes) {
    StepTremolo tremolo(64, kRate);
    tremolo.setSyncTime(20.0f, true);
    tremolo.setRestartSequence(true);
    run(tremolo, 1);
    const std::vector<int> at = boundaries(run(tremolo, 900000));
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(at[0], 882000);
}

// A step length is taken up to 2^30 - 64 samples (doubled by a glitch, still an int) and held
// there. Read through a step an eighth long: from a step that started with the glitch factor
// 0.125, an immediate length of L samples ends it at (int)(L x 0.125) samples.
TEST(StepTremolo, AStepLengthIsTakenUpToWhereADoubledOneStillFitsAnInt) {
    const auto eighthStepEnd = [](float samples) {
        StepTremolo tremolo(64, kRate);
        tremolo.setSyncTime(0.004f, true); // 176 samples, every step glitched
        tremolo.setSpeedGlitch(1.0f);
        int last = tremolo.getCurrentStep();
        int sinceStart = 0;
        int startsSeen = 0;
        // Find a step an eighth long (its next start 23 samples on), then replay to its start.
        std::vector<int> starts;
        for (int n = 0; n < 44100; ++n) {
            float l = 1.0f, r = 1.0f;
            tremolo.process(1.0f, 1.0f, l, r);
            if (tremolo.getCurrentStep() != last) {
                starts.push_back(n);
                last = tremolo.getCurrentStep();
            }
        }
        std::size_t k = 2;
        while (k + 1 < starts.size() && starts[k + 1] - starts[k] != 23) {
            ++k;
        }
        EXPECT_LT(k + 1, starts.size());
        StepTremolo again(64, kRate);
        again.setSyncTime(0.004f, true);
        again.setSpeedGlitch(1.0f);
        for (int n = 0; n <= starts[k]; ++n) {
            float l = 1.0f, r = 1.0f;
            again.process(1.0f, 1.0f, l, r);
        }
        again.setSyncTime(samples / kRate, true);
        last = again.getCurrentStep();
        for (sinceStart = 1; sinceStart < 200000000; ++sinceStart) {
            float l = 1.0f, r = 1.0f;
            again.process(1.0f, 1.0f, l, r);
            if (again.getCurrentStep() != last) {
                ++startsSeen;
                break;
            }
        }
        EXPECT_EQ(startsSeen, 1);
        return sinceStart;
    };
    const float mostSamples = 1073741760.0f;
    for (const float samples : {1.05e9f, 2e9f}) {
        const float taken = std::min(static_cast<float>(static_cast<int>((samples / kRate) * kRate)), mostSamples);
        EXPECT_EQ(eighthStepEnd(samples), static_cast<int>(taken * 0.125f) + 1) << samples;
    }
}

// Step levels and the depth are taken past their ranges: a step at +6 dB at full depth doubles,
// a depth of 1.5 deepens a -6 dB step further, a NaN leaves the last setting.
TEST(StepTremolo, StepLevelsAndDepthPassTheirRanges) {
    StepTremolo tremolo(64, kRate);
    tremolo.setStep1GainDB(6.0f);
    EXPECT_EQ(tremolo.getStepGain(0), std::pow(10.0f, 6.0f / 20.0f));
    tremolo.setStep2GainDB(-6.0f);
    const float atOne = tremolo.getStepGain(1);
    tremolo.setDepth(1.5f, false);
    EXPECT_LT(tremolo.getStepGain(1), atOne);
    const float deeper = tremolo.getStepGain(1);
    tremolo.setDepth(std::numeric_limits<float>::quiet_NaN(), true);
    tremolo.setStep2GainDB(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(tremolo.getStepGain(1), deeper);
    // A level is taken up to +223.6 dB, just under where it times the widest pan range's gains
    // overflows, and held there.
    const struct {
        float db;
        float gain;
    } rows[] = {{120.0f, std::pow(10.0f, 6.0f)},
                {200.0f, std::pow(10.0f, 10.0f)},
                {223.6f, std::pow(10.0f, 223.6f / 20.0f)},
                {224.0f, std::pow(10.0f, 223.6f / 20.0f)},
                {1e9f, std::pow(10.0f, 223.6f / 20.0f)}};
    for (const auto& row : rows) {
        tremolo.setDepth(1.0f, false);
        tremolo.setStep1GainDB(row.db);
        EXPECT_EQ(tremolo.getStepGain(0), row.gain) << row.db;
    }
    // At that hold and the pan range's widest, a step played in silence or at full scale stays a
    // number: the step level times the pan gains stays within the largest float.
    StepTremolo loudest(64, kRate);
    loudest.setStereo(2e7f);
    loudest.setSyncTime(0.001f, true);
    loudest.setStepSmoothness(-100.0f); // a glide of 0: each step's level and pan at once
    loudest.setStep1GainDB(1e9f);
    loudest.setStep2GainDB(1e9f);
    loudest.setStep3GainDB(1e9f);
    loudest.setStep4GainDB(1e9f);
    for (const float input : {0.0f, 1.0f, -1.0f}) {
        const Played r = run(loudest, 2000, input);
        for (const float v : r.left) {
            ASSERT_TRUE(std::isfinite(v)) << input;
        }
    }
}

// Below the knob's range the glide time 0.001 + 0.149 x "t10"(knob) falls to 0 and under: it is
// held at 0, a jump (each step's level taken at once), and not at the knob's bottom's 1 ms.
TEST(StepTremolo, AGlideTimeBelowTheKnobsRangeIsHeldAtZero) {
    const StandardTaper t10("t10");
    for (const float knob : {-0.2f, -1.0f, -100.0f}) {
        ASSERT_LT(0.001f + 0.149f * t10.calc(knob), 0.0005f) << knob;
        StepTremolo tremolo(64, kRate);
        tremolo.setStereo(0.0f);
        tremolo.setStepSmoothness(knob);
        tremolo.setSyncTime(0.01f, true); // 441 samples
        run(tremolo, 44100);
        const Played r = run(tremolo, 4 * 442);
        const std::vector<int> at = boundaries(r);
        ASSERT_GE(at.size(), 2u);
        // The first sample of a -100 dB step after a 0 dB one already plays the 1e-5 level.
        const float loud = r.left.at(static_cast<std::size_t>(at[0]) - 1);
        const float first = r.left.at(static_cast<std::size_t>(at[0]));
        const float quiet = r.left.at(static_cast<std::size_t>(at[1]) - 1);
        EXPECT_GT(loud, 0.5f) << knob;
        EXPECT_EQ(first, quiet) << knob;
        EXPECT_TRUE(std::isfinite(first)) << knob;
    }
}

// The chances, the mix and the glide take infinite knobs as their laws give them: an infinite chance
// (x^2, "t40r"(x)^2) always passes, a NaN one never does; an infinite mix keeps the wet side at 1 and
// gives the dry side "t35" at minus infinity; an infinite smoothness is an infinite glide, which holds
// the step level where it stands while the steps alternate 0 and -100 dB.
TEST(StepTremolo, TheChancesTheMixAndTheGlideTakeInfiniteKnobsByTheirLaws) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    StepTremolo chances(64, kRate);
    chances.setRandomizeOrder(0.5f);
    chances.setSpeedGlitch(0.5f);
    chances.setRandomizeOrder(inf);
    chances.setSpeedGlitch(inf);
    EXPECT_EQ(chances.getRandomizeChance(), inf);
    EXPECT_EQ(chances.getGlitchChance(), inf);
    chances.setRandomizeOrder(nan);
    chances.setSpeedGlitch(nan);
    EXPECT_TRUE(std::isnan(chances.getRandomizeChance()));
    EXPECT_TRUE(std::isnan(chances.getGlitchChance()));

    const StandardTaper t35("t35");
    const auto settled = [](float mix) {
        StepTremolo tremolo(64, kRate);
        tremolo.setDepth(0.0f, true);
        tremolo.setMix(mix);
        return run(tremolo, 20000, 0.5f).left.back() / 0.5f;
    };
    const float centre = settled(1.0f);
    EXPECT_NEAR(settled(inf), centre + t35.calc(-inf), 1e-5f);
    EXPECT_NEAR(settled(-inf), t35.calc(-inf) * centre + 1.0f, 1e-5f);
    EXPECT_EQ(settled(nan), centre); // a NaN mix keeps the built one

    StepTremolo held(64, kRate);
    held.setStereo(0.0f);
    held.setSyncTime(0.01f, true); // 441 samples
    run(held, 44100);
    held.setStepSmoothness(inf);
    const Played r = run(held, 4 * 442);
    ASSERT_GE(boundaries(r).size(), 3u);
    const auto [lowest, highest] = std::minmax_element(r.left.begin(), r.left.end());
    EXPECT_LT(*highest - *lowest, 2e-3f * std::fabs(r.left.front()) + 1e-6f);
}

// The depth law: shaped = "t30r"(x), tapered = "t30"(shaped x), each step's gain
// 10^(tapered dB / 20); and the mix law: wet "t35"(2x) below 0.5, dry "t35"(2 (1 - x)) above it,
// both 1 at 0.5, on the steps' output (at depth 0 every step is unity at the centre pan).
TEST(StepTremolo, TheDepthAndMixFollowTheirTapers) {
    const StandardTaper t30("t30"), t30r("t30r"), t35("t35");
    for (const float depth : {0.25f, 0.5f, 0.8f}) {
        StepTremolo tremolo(64, kRate);
        tremolo.setStep3GainDB(-6.0f);
        tremolo.setDepth(depth, true);
        const float tapered = t30.calc(t30r.calc(depth) * depth);
        EXPECT_EQ(tremolo.getStepGain(1), std::pow(10.0f, tapered * -100.0f / 20.0f)) << depth;
        EXPECT_EQ(tremolo.getStepGain(2), std::pow(10.0f, tapered * -6.0f / 20.0f)) << depth;
        EXPECT_EQ(tremolo.getStepGain(0), 1.0f) << depth;
    }
    const auto settled = [](float mix) {
        StepTremolo tremolo(64, kRate);
        tremolo.setDepth(0.0f, true);
        tremolo.setMix(mix);
        return run(tremolo, 20000, 0.5f).left.back() / 0.5f;
    };
    const float centre = settled(1.0f); // wet 1, dry 0
    EXPECT_NEAR(centre, 0.705f, 0.005f);
    const struct {
        float mix;
        float dry;
        float wet;
    } rows[] = {{0.0f, 1.0f, 0.0f},          {0.1f, 1.0f, t35.calc(0.2f)}, {0.25f, 1.0f, t35.calc(0.5f)},
                {0.4f, 1.0f, t35.calc(0.8f)}, {0.5f, 1.0f, 1.0f},           {0.6f, t35.calc(0.8f), 1.0f},
                {0.75f, t35.calc(0.5f), 1.0f}, {0.9f, t35.calc(0.2f), 1.0f}};
    for (const auto& row : rows) {
        EXPECT_NEAR(settled(row.mix), row.wet * centre + row.dry, 1e-5f) << row.mix;
    }
    // The dry gain is built at 0 and glides with the smoothers' default cutoff, a step a sample: a
    // fresh tremolo set to mix 0 before its first sample (wet 0 from its 0) plays each side's own
    // input, the one passed by value, times that glide, sample for sample (the slots here hold
    // something else, which the wet gain of 0 silences).
    StepTremolo dryOnly(64, kRate);
    dryOnly.setMix(0.0f);
    SmoothedValue dry(SmoothedValue::kDefaultCutoffHz, kRate);
    dry.setTarget(1.0f);
    for (int n = 0; n < 2000; ++n) {
        const float inL = 0.5f + 0.25f * std::sin(0.01f * static_cast<float>(n));
        const float inR = -0.3f + 0.2f * std::cos(0.013f * static_cast<float>(n));
        float l = 0.125f, r = -0.75f;
        dryOnly.process(inL, inR, l, r);
        const float d = dry.process();
        ASSERT_EQ(l, d * inL) << n;
        ASSERT_EQ(r, d * inR) << n;
    }
}

// The random order's chance is the knob squared, the speed glitch's "t40r" of the knob squared, and
// the pan range 0.5 -+ 0.5 x stereo x "t30r"(depth) (0.25 to 0.75 as built: stereo 0.5, depth 1).
TEST(StepTremolo, TheChancesAndThePanRangeFollowTheirLaws) {
    const StandardTaper t40r("t40r"), t30r("t30r");
    StepTremolo tremolo(64, kRate);
    EXPECT_EQ(tremolo.getNumSteps(), 4); // four steps as built
    EXPECT_EQ(tremolo.getRandomizeChance(), 0.0f);
    EXPECT_EQ(tremolo.getGlitchChance(), 0.0f);
    EXPECT_EQ(tremolo.getPanMin(), 0.25f);
    EXPECT_EQ(tremolo.getPanMax(), 0.75f);
    // The built levels 0, -100, 0, -100, ... dB at full depth: gains 1 and 10^-5 in turn.
    for (int i = 0; i < StepTremolo::kMaxSteps; ++i) {
        EXPECT_EQ(tremolo.getStepGain(i), i % 2 == 0 ? 1.0f : 1e-5f) << i;
    }
    for (const float x : {0.3f, 0.7f, 1.0f}) {
        tremolo.setRandomizeOrder(x);
        tremolo.setSpeedGlitch(x);
        EXPECT_EQ(tremolo.getRandomizeChance(), x * x) << x;
        EXPECT_EQ(tremolo.getGlitchChance(), t40r.calc(x) * t40r.calc(x)) << x;
    }
    // Far past 0..1 the range follows the same law (no round bound holds it) up to a half width of
    // 1e7; a wider one, whose pan gains would overflow, keeps the last range.
    for (const auto& [stereo, depth] :
         {std::pair{1.0f, 1.0f}, {0.4f, 0.6f}, {0.0f, 1.0f}, {5000.0f, 1.0f}, {-3e6f, 0.8f}, {2e7f, 1.0f}}) {
        tremolo.setStereo(stereo);
        tremolo.setDepth(depth, false);
        const float half = 0.5f * stereo * t30r.calc(depth);
        EXPECT_EQ(tremolo.getPanMin(), 0.5f - half) << stereo << " " << depth;
        EXPECT_EQ(tremolo.getPanMax(), 0.5f + half) << stereo << " " << depth;
    }
    const float lastMin = tremolo.getPanMin(), lastMax = tremolo.getPanMax();
    tremolo.setStereo(2e7f + 1e6f);
    EXPECT_EQ(tremolo.getPanMin(), lastMin);
    EXPECT_EQ(tremolo.getPanMax(), lastMax);
    tremolo.setStereo(1.0f);
    tremolo.setDepth(2.0f, false);
    tremolo.setStereo(std::numeric_limits<float>::max());
    EXPECT_EQ(tremolo.getPanMax(), 0.5f + 0.5f * t30r.calc(2.0f));
    // A stereo width that is no finite number is refused: the width before it stays, and a later
    // depth still moves the range by it.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()}) {
        tremolo.setStereo(0.4f);
        tremolo.setStereo(bad);
        for (const float depth : {0.6f, 0.0f}) {
            tremolo.setDepth(depth, false);
            EXPECT_EQ(tremolo.getPanMin(), 0.5f - 0.5f * 0.4f * t30r.calc(depth)) << bad << " " << depth;
            EXPECT_EQ(tremolo.getPanMax(), 0.5f + 0.5f * 0.4f * t30r.calc(depth)) << bad << " " << depth;
        }
    }
}

TEST(StepTremolo, DepthZeroMakesEveryStepUnityAndFuzzedSettersStayBounded) {
    StepTremolo tremolo(64, kRate);
    tremolo.setDepth(0.0f, false);
    for (int i = 0; i < StepTremolo::kMaxSteps; ++i) {
        EXPECT_EQ(tremolo.getStepGain(i), 1.0f) << i;
    }
    // The pan range closes to the centre: every step's pan is 0.5.
    EXPECT_EQ(tremolo.getPanMin(), 0.5f);
    EXPECT_EQ(tremolo.getPanMax(), 0.5f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {nan, -inf, -1e9f, -100.0f, -1.0f, 0.0f, 0.5f, 1.0f, 2.0f, 1e9f, inf};
    AllocationCounter allocations;
    for (float v : values) {
        for (int setter = 0; setter < 9; ++setter) {
            switch (setter) {
            case 0:
                tremolo.setSyncTime(v, true);
                break;
            case 1:
                tremolo.setDepth(v, false);
                break;
            case 2:
                tremolo.setMix(v);
                break;
            case 3:
                tremolo.setRandomizeOrder(v);
                break;
            case 4:
                tremolo.setSpeedGlitch(v);
                break;
            case 5:
                tremolo.setStep3GainDB(v);
                break;
            case 6:
                tremolo.setStepSmoothness(v);
                break;
            case 7:
                tremolo.setStereo(v);
                break;
            default:
                tremolo.setNumSteps(std::isfinite(v) ? static_cast<int>(std::fmax(std::fmin(v, 99.0f), -99.0f)) : 0);
            }
            for (int n = 0; n < 256; ++n) {
                float l = 0.5f, r = 0.5f;
                tremolo.process(0.5f, 0.5f, l, r);
                // The knobs are taken as they come (a step up to +223.6 dB, the pan past both sides),
                // so only finiteness bounds the output here.
                ASSERT_TRUE(std::isfinite(l) && std::isfinite(r)) << setter << " " << v;
            }
        }
    }
    EXPECT_EQ(allocations.count(), 0u);
}

} // namespace
