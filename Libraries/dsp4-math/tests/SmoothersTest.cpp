/*
 * Drives one-pole filters, target smoothers, a linear ramp, a clip flag and a uniform noise source
 * with constants, sines and noise, and compares the results with closed formulas, a written-out
 * recursion or a second instance. Timing checks step a filter for one time constant, rate / (2 pi
 * cutoff) samples, after which a step from 0 to 1 should stand at 1 - 1/e, about 0.632. Checks of
 * carried state cut one signal into several calls and demand exactly the floats of an uncut or
 * sample-by-sample run. Each test builds its own objects, so the tests share no state and may run
 * in any order.
 */
#include <gtest/gtest.h>

#include "DspMeasure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "dsp4-math/ClipDetector.h"
#include "dsp4-math/LinearRamp.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/RandomUniform.h"
#include "dsp4-math/SmoothedPair.h"
#include "dsp4-math/SmoothedValue.h"

namespace {

constexpr float kFs = 48000.0f;
// A double, so the sine phases and time constants derived from it are not limited by float
// rounding.
constexpr double kTwoPi = 6.283185307179586;

// Samples in one time constant of a cutoff.
int samplesPerTimeConstant(float cutoffHz, float sampleRate) {
    // At 48 kHz, 100 Hz gives 76.39 and so 76 samples, and 300 Hz gives 25.46 and so 25. Rounding
    // costs most at the short end: 25 steps reach 0.625 and not 0.632, still inside the 0.01 that
    // the step tests allow.
    return static_cast<int>(std::lround(sampleRate / (kTwoPi * cutoffHz)));
}

// Steady-state amplitude of a one-pole low-pass driven by a sine.
double sineGain(OnePoleLpf filter, double freqHz, float sampleRate) {
    // The filter is a by-value copy, so a measurement advances the copy only and the caller can
    // measure several frequencies from the same starting state.
    const auto step = [&](float* x) { *x = filter.process(*x); };
    return dspmeasure::sinePeakGain(step, 1, sampleRate, freqHz, 2 * static_cast<int>(sampleRate));
}

std::vector<float> noise(int count) {
    // The default seeds are fixed, so each call returns the same sequence and a failure can be
    // repeated.
    RandomUniform random(-1.0f, 1.0f);
    std::vector<float> samples(static_cast<std::size_t>(count));
    for (float& s : samples) {
        s = random.next();
    }
    return samples;
}

} // namespace

TEST(FastPow2, MatchesPowerOfTwoOverTheSmootherRange) {
    // The function is an approximation: 0 gives exactly 1, but -1 gives about 0.50001, a relative
    // error of 2e-5. The loop below allows 1e-4.
    EXPECT_EQ(fastPow2(0.0f), 1.0f);
    EXPECT_NEAR(fastPow2(-1.0f), 0.50001f, 1e-5f);
    // Exponents below -126 are clamped, as 2^-126 is the smallest normal float.
    EXPECT_EQ(fastPow2(-200.0f), fastPow2(-126.0f));
    EXPECT_EQ(fastPow2(std::nanf("")), fastPow2(-126.0f)); // a NaN takes the lower clamp
    EXPECT_NEAR(fastPow2(-126.0f), 1.1755e-38f, 0.001e-38f);
    // A step of 0.0137 lands on many different fractional parts, where the approximation error
    // varies, and not just on whole exponents. The reference is taken in double so that its own
    // rounding does not count.
    for (float p = -20.0f; p < 0.0f; p += 0.0137f) {
        const double exact = std::exp2(static_cast<double>(p));
        EXPECT_NEAR(fastPow2(p) / exact, 1.0, 1e-4) << "p = " << p;
    }
}

TEST(OnePoleLpf, CoefficientsSumToOne) {
    OnePoleLpf lpf(1000.0f, 44100.0f);
    // 1 - exp(-2 pi * 1000 / 44100) = 1 - exp(-0.1425) = 0.1328.
    EXPECT_NEAR(lpf.getInputWeight(), 0.1328f, 5e-5f);
    EXPECT_EQ(lpf.getFeedbackWeight(), 1.0f - lpf.getInputWeight());

    struct PoleCase {
        float pole;
        float feedback;
        float input;
    };
    // The pole becomes the feedback weight after a clamp to 0 .. 0.999, which keeps the filter
    // from freezing or growing. The input weight is 1 minus it in float: 0.999f lies slightly
    // above 0.999, so the difference is 0.0009999871 and not 0.001, and the exact comparison needs
    // that figure.
    const PoleCase cases[] = {
        {1.5f, 0.999f, 0.0009999871f}, {1.0f, 0.999f, 0.0009999871f}, {-0.2f, 0.0f, 1.0f}, {0.25f, 0.25f, 0.75f}};
    for (const auto& c : cases) {
        lpf.setPole(c.pole);
        EXPECT_EQ(lpf.getFeedbackWeight(), c.feedback) << "pole " << c.pole;
        EXPECT_EQ(lpf.getInputWeight(), c.input) << "pole " << c.pole;
    }
}

TEST(OnePoleLpf, StepReachesOneMinusInverseEAfterOneTimeConstant) {
    for (float cutoff : {10.0f, 100.0f, 300.0f}) {
        OnePoleLpf lpf(cutoff, kFs);
        const int tau = samplesPerTimeConstant(cutoff, kFs);
        float y = 0.0f;
        // From 0 with a constant input of 1 the output after n steps is 1 - b^n, where b = exp(-2
        // pi cutoff / rate), so n = tau leaves a distance of about 1/e.
        for (int n = 0; n < tau; ++n) {
            y = lpf.process(1.0f);
        }
        EXPECT_NEAR(y, 1.0 - std::exp(-1.0), 0.01) << cutoff << " Hz";
    }
}

TEST(OnePoleLpf, PassesWellBelowCutoffAndIsThreeDbDownAtIt) {
    OnePoleLpf lpf(200.0f, kFs);
    EXPECT_NEAR(sineGain(lpf, 10.0, kFs), 1.0, 0.01);
    EXPECT_NEAR(20.0 * std::log10(sineGain(lpf, 200.0, kFs)), -3.0, 0.1);
    // At 20 times the cutoff a one-pole filter passes about 1/20, here 0.0505, so 0.06 leaves
    // little room for a shallower slope.
    EXPECT_LT(sineGain(lpf, 4000.0, kFs), 0.06);
}

TEST(OnePoleLpf, FastCoefficientsTrackExactOnes) {
    for (float cutoff : {1.0f, 49.7f, 500.0f, 5000.0f}) {
        OnePoleLpf exact(cutoff, kFs);
        // The fast filter starts at 1 Hz, so for the higher cutoffs the check holds only if
        // setFreqFast really replaces the weight.
        OnePoleLpf fast(1.0f, kFs);
        fast.setFreqFast(cutoff);
        EXPECT_NEAR(fast.getFeedbackWeight(), exact.getFeedbackWeight(), 1e-4f) << cutoff << " Hz";
    }
    const OnePoleLpf fromTime = OnePoleLpf::initFromTimeConstant(0.01f, kFs);
    // A time constant of 0.01 s is a cutoff of 1 / (2 pi * 0.01) = 15.915494 Hz, and both ways
    // must end in the same float.
    EXPECT_EQ(fromTime.getFeedbackWeight(), OnePoleLpf(15.915494f, kFs).getFeedbackWeight());
}

// Every block form carries its state across blocks: one block of 512 equals two of 256.
TEST(OnePoleBlocks, OneBlockEqualsTwoHalfBlocks) {
    const std::vector<float> input = noise(512);
    // The block forms take different arguments, so each case wraps one in a lambda. The lambdas
    // capture nothing, which lets them convert to a plain function pointer. Each run builds a
    // fresh filter, so the whole and the split run start alike.
    struct Case {
        const char* name;
        void (*run)(const float* in, float* out, int count, bool split);
    };
    const Case cases[] = {
        {"OnePoleLpf::processBlock",
         [](const float* in, float* out, int count, bool split) {
             OnePoleLpf lpf(300.0f, kFs);
             if (split) {
                 // The second call goes on from the state the first one left; a form that dropped
                 // it would differ from sample 256 on.
                 lpf.processBlock(in, in + count / 2, out);
                 lpf.processBlock(in + count / 2, in + count, out + count / 2);
             } else {
                 lpf.processBlock(in, in + count, out);
             }
         }},
        {"OnePoleLpf::processRectifiedBlock",
         [](const float* in, float* out, int count, bool split) {
             OnePoleLpf lpf(30.0f, kFs);
             if (split) {
                 lpf.processRectifiedBlock(in, out, count / 2);
                 lpf.processRectifiedBlock(in + count / 2, out + count / 2, count / 2);
             } else {
                 lpf.processRectifiedBlock(in, out, count);
             }
         }},
        {"OnePoleLag::processHighPass",
         [](const float* in, float* out, int count, bool split) {
             OnePoleLag lag(10.0f, kFs, 0.0f);
             if (split) {
                 lag.processHighPass(in, in + count / 2, out);
                 lag.processHighPass(in + count / 2, in + count, out + count / 2);
             } else {
                 lag.processHighPass(in, in + count, out);
             }
         }},
        {"OnePoleLag::HighPassStep then processHighPass",
         [](const float* in, float* out, int count, bool split) {
             OnePoleLag lag(10.0f, kFs, 0.0f);
             if (split) {
                 OnePoleLag::HighPassStep step(lag);
                 for (int i = 0; i < count / 2; ++i) {
                     out[i] = step(in[i]);
                 }
                 // store hands the stepped state back to the lag and must come before the block
                 // call, which goes on from the lag's state.
                 step.store(lag);
                 lag.processHighPass(in + count / 2, in + count, out + count / 2);
             } else {
                 lag.processHighPass(in, in + count, out);
             }
         }},
        {"OnePoleLpfWithZero::processBlock",
         [](const float* in, float* out, int count, bool split) {
             // The block length is fixed at construction and processBlock takes no count, so the
             // split run needs a filter built for 256 samples.
             OnePoleLpfWithZero lpf(2000.0f, kFs, split ? count / 2 : count);
             lpf.processBlock(in, out);
             if (split) {
                 lpf.processBlock(in + count / 2, out + count / 2);
             }
         }},
    };
    for (const auto& c : cases) {
        std::vector<float> whole(512);
        std::vector<float> halves(512);
        c.run(input.data(), whole.data(), 512, false);
        c.run(input.data(), halves.data(), 512, true);
        // Vector equality compares each sample exactly; a tolerance could hide a small jump at the
        // seam.
        EXPECT_EQ(whole, halves) << c.name;
    }

    // The block form matches the per-sample form, also in place.
    std::vector<float> inPlace = input;
    OnePoleLpf block(300.0f, kFs);
    OnePoleLpf single(300.0f, kFs);
    block.processBlock(inPlace.data(), inPlace.data() + inPlace.size(), inPlace.data());
    for (std::size_t i = 0; i < input.size(); ++i) {
        ASSERT_EQ(inPlace[i], single.process(input[i])) << "sample " << i;
    }
}

// The two block forms take any length: four samples a turn, then the rest one by one. Calls of
// every remainder (an empty one among them), alternately in place and into another buffer, give the
// written recursion y = a x + b y and s = s + (x - s) c, out x - s, sample for sample, with the state
// carried from call to call.
TEST(OnePoleBlocks, EveryLengthRunsTheWrittenStepWithTheStateCarriedOver) {
    // The lengths add up to 51. Lengths 1 to 3 never fill a turn of four, 4 has no rest, and 13
    // takes three turns and one single sample.
    const std::vector<int> lengths{1, 0, 2, 3, 5, 6, 7, 9, 13, 4, 1};
    int total = 0;
    for (const int length : lengths) {
        total += length;
    }
    const std::vector<float> input = noise(total);

    OnePoleLpf lpf(3000.0f, kFs);
    OnePoleLag lag(2000.0f, kFs, 0.25f);
    // The weights are read back from the filters, so the expected values rest on the same floats
    // and only the recursion is under test.
    const float a = lpf.getInputWeight(), b = lpf.getFeedbackWeight(), c = lag.coefficient();
    std::vector<float> lowExpected(input.size()), highExpected(input.size());
    // The starting values must match the filters': 0 for the low-pass and 0.25, the lag's third
    // argument, for the lag.
    float y = 0.0f, s = 0.25f;
    for (std::size_t i = 0; i < input.size(); ++i) {
        y = a * input[i] + b * y;
        lowExpected[i] = y;
        // The lag moves first and the output subtracts the moved state. The form of the expression
        // matters too, since an algebraically equal one may round differently and fail the exact
        // comparison.
        s = s + (input[i] - s) * c;
        highExpected[i] = input[i] - s;
    }

    // low and high start as the input, so an in-place call finds its samples there. apart starts
    // at -9, which no output can reach with inputs in -1 .. 1, so a sample left unwritten would
    // show.
    std::vector<float> low = input, high = input, apart(input.size(), -9.0f);
    std::size_t at = 0;
    bool inPlace = true;
    for (const int length : lengths) {
        float* const first = low.data() + at;
        if (inPlace) {
            lpf.processBlock(first, first + length, first);
            lag.processHighPass(high.data() + at, high.data() + at + length, high.data() + at);
        } else {
            lpf.processBlock(input.data() + at, input.data() + at + length, low.data() + at);
            lag.processHighPass(input.data() + at, input.data() + at + length, apart.data() + at);
            // The separate output is copied into high, so that one comparison at the end covers
            // both kinds of call.
            std::copy(apart.begin() + static_cast<long>(at), apart.begin() + static_cast<long>(at) + length,
                      high.begin() + static_cast<long>(at));
        }
        at += static_cast<std::size_t>(length);
        inPlace = !inPlace;
    }
    for (std::size_t i = 0; i < input.size(); ++i) {
        EXPECT_EQ(low[i], lowExpected[i]) << "OnePoleLpf::processBlock, sample " << i;
        EXPECT_EQ(high[i], highExpected[i]) << "OnePoleLag::processHighPass, sample " << i;
    }
    // The final states are checked as well, because an error in the state after the last sample
    // would not show in any output.
    EXPECT_EQ(lpf.getState(), y);
    EXPECT_EQ(lag.state(), s);
}

TEST(OnePoleLag, BlocksDcAndPassesTheSignal) {
    OnePoleLag lag(10.0f, kFs, 0.0f);
    std::vector<float> buffer(static_cast<std::size_t>(kFs), 1.0f);
    lag.processHighPass(buffer.data(), buffer.data() + buffer.size(), buffer.data());
    // The first output is 1 - c = exp(-2 pi * 10 / 48000), about 0.9987, because the state has
    // already moved by c when it is subtracted.
    EXPECT_NEAR(buffer.front(), 1.0f - (1.0f - std::exp(-6.2831855f * 10.0f / kFs)), 1e-6f);
    // After one second the exact remainder would be exp(-62.8). Float rounding stops the state
    // earlier: with c near 0.0013, steps become too small to change it when it is about 2e-5 short
    // of 1, so the bound is 1e-4 and not 0.
    EXPECT_LT(std::fabs(buffer.back()), 1e-4f);

    // 1 kHz is a hundred times the corner: it passes at full level.
    std::vector<float> sine(static_cast<std::size_t>(kFs));
    for (std::size_t n = 0; n < sine.size(); ++n) {
        sine[n] = static_cast<float>(std::sin(kTwoPi * 1000.0 * n / kFs));
    }
    std::vector<float> out(sine.size());
    lag.processHighPass(sine.data(), sine.data() + sine.size(), out.data());
    float peak = 0.0f;
    // The first half is skipped so that the lag's starting transient does not count towards the
    // peak.
    for (std::size_t n = sine.size() / 2; n < sine.size(); ++n) {
        peak = std::max(peak, std::fabs(out[n]));
    }
    EXPECT_NEAR(peak, 1.0f, 0.01f);

    OnePoleLag idle;
    float x = 0.5f;
    idle.processHighPass(&x, &x + 1, &x);
    EXPECT_EQ(x, 0.5f) << "the default lag does not move";
}

TEST(SmoothedValue, ReachesTargetWithItsTimeConstant) {
    // The TimeConstantSec wrapper marks the number as seconds; a bare float in its place is a
    // cutoff in Hz.
    SmoothedValue smoother(TimeConstantSec{0.01f}, kFs);
    smoother.setTarget(1.0f);
    const int tau = static_cast<int>(0.01f * kFs);
    float y = 0.0f;
    for (int n = 0; n < tau; ++n) {
        y = smoother.process();
    }
    EXPECT_NEAR(y, 1.0 - std::exp(-1.0), 0.01);
    // Ten time constants leave exp(-10), about 4.5e-5, inside the 1e-4 allowed below.
    for (int n = tau; n < 10 * tau; ++n) {
        y = smoother.process();
    }
    EXPECT_NEAR(y, 1.0f, 1e-4f);
    EXPECT_EQ(smoother.getCurrent(), y);
    EXPECT_EQ(smoother.getTarget(), 1.0f);

    // Run-time time-constant changes take effect on the next step.
    smoother.setTimeConstant(0.001f);
    smoother.setTarget(0.0f);
    // 48 steps are one time constant of the new 0.001 s. With the old 0.01 s the value would still
    // be near 0.9 and not 0.368.
    for (int n = 0; n < static_cast<int>(0.001f * kFs); ++n) {
        y = smoother.process();
    }
    EXPECT_NEAR(y, std::exp(-1.0), 0.01);
}

TEST(SmoothedValue, DefaultIsA3Point2MsTimeConstant) {
    SmoothedValue byRate(kFs);
    SmoothedValue byTime(TimeConstantSec{0.0032f}, kFs);
    // 1 / (2 pi * 0.0032) = 49.73592 Hz. The three constructors must arrive at the same float
    // coefficient, since the outputs are compared exactly over 1000 steps.
    SmoothedValue byCutoff(49.73592f, kFs);
    for (SmoothedValue* s : {&byRate, &byTime, &byCutoff}) {
        s->setTarget(1.0f);
    }
    for (int n = 0; n < 1000; ++n) {
        const float expected = byCutoff.process();
        ASSERT_EQ(byRate.process(), expected) << "sample " << n;
        ASSERT_EQ(byTime.process(), expected) << "sample " << n;
    }
}

TEST(SmoothedValue, SnapsAndStartsWhereTold) {
    SmoothedValue smoother(kFs);
    smoother.setImmediate(0.7f);
    // An unchanged 0.7 shows that setImmediate moved the target along with the state; a target
    // left elsewhere would pull the value away.
    EXPECT_EQ(smoother.process(), 0.7f);

    SmoothedValue initial(0.3f, 100.0f, kFs);
    EXPECT_EQ(initial.getCurrent(), 0.3f);
    EXPECT_EQ(initial.process(), 0.3f);

    // setCurrent moves the state only; the target pulls it back.
    initial.setCurrent(1.0f);
    EXPECT_EQ(initial.getTarget(), 0.3f);
    EXPECT_LT(initial.process(), 1.0f);
}

// Settled means the next step returns the value the smoother holds and leaves it: from then on
// every step returns those bits, until a setter moves the target. A glide gets there.
TEST(SmoothedValue, SettledStepsReturnTheHeldValueUntilATargetMoves) {
    for (const float target : {0.0f, 1.0f, 0.37f, -2.5f, 1e-30f}) {
        SmoothedValue smoother(kFs);
        smoother.setTarget(target);
        int steps = 0;
        // The step limit turns a smoother that never rests into a failed assertion instead of an
        // endless loop.
        while (!smoother.isSettled() && steps < 100000) {
            smoother.process();
            ++steps;
        }
        ASSERT_TRUE(smoother.isSettled()) << target << ": the glide comes to rest";
        // Rounding can stop the glide short of the target, so the later steps are compared with
        // the value held and not with the target.
        const float held = smoother.getCurrent();
        // where the rounding of the step stops it, a few steps of its last bits short
        EXPECT_NEAR(held, target, 1e-4f * std::fabs(target) + 1e-30f) << target;
        for (int i = 0; i < 1000; ++i) {
            ASSERT_EQ(smoother.process(), held) << target << " at " << i;
        }
        EXPECT_TRUE(smoother.isSettled());
        smoother.setTarget(target + 1.0f);
        EXPECT_FALSE(smoother.isSettled()) << target << ": a new target moves it";
    }
    SmoothedValue snapped(kFs);
    snapped.setImmediate(0.0f);
    EXPECT_TRUE(snapped.isSettled());
    SmoothedValue broken(kFs);
    // A NaN is unequal even to itself, so a step that returns it cannot count as returning the
    // held value.
    broken.setImmediate(std::nanf(""));
    EXPECT_FALSE(broken.isSettled()) << "a NaN never rests";
}

TEST(SmoothedValue4, StartsAtItsInitialValueAndApproachesTargetWithoutOvershoot) {
    SmoothedValue4 snapped(0.5f, 10.0f, 44100.0f);
    snapped.setTarget(0.5f);
    EXPECT_EQ(snapped.process(), 0.5f);

    SmoothedValue4 smoother(100.0f, kFs);
    smoother.setTarget(1.0f);
    const int tau = samplesPerTimeConstant(100.0f, kFs);
    float previous = 0.0f;
    float first = smoother.process();
    // One stage alone at 100 Hz would already return about 0.013, so this bound tells the cascade
    // from a single smoother.
    EXPECT_LT(first, 1e-6f) << "four stages start with zero slope";
    // With four equal stages the distance left after 15 time constants is e^-15 * (1 + 15 + 15^2/2
    // + 15^3/6), about 2e-4, inside the 1e-3 checked after the loop.
    for (int n = 1; n < 15 * tau; ++n) {
        const float y = smoother.process();
        ASSERT_GE(y, previous);
        ASSERT_LE(y, 1.0f);
        previous = y;
    }
    EXPECT_NEAR(previous, 1.0f, 1e-3f);

    smoother.setImmediate(-2.0f);
    EXPECT_EQ(smoother.getFirstStageState(), -2.0f);
    // The getter shows the first stage and process the output of the last; an exact -2 needs every
    // stage to have been set.
    EXPECT_EQ(smoother.process(), -2.0f);

    SmoothedValue4 fast(kFs);
    // Only the cutoff is passed, so the sample rate given at construction has to be kept.
    fast.setCutoffFast(1000.0f);
    fast.setTarget(1.0f);
    for (int n = 0; n < 15 * samplesPerTimeConstant(1000.0f, kFs); ++n) {
        previous = fast.process();
    }
    EXPECT_NEAR(previous, 1.0f, 1e-3f);
}

TEST(SmoothedPair, FollowsTargetsWithOneSharedCoefficient) {
    SmoothedPair pair(0.0f, 0.0f, 0.01f, kFs);
    pair.setImmediate(0.25f, 0.75f);
    pair.advance();
    EXPECT_EQ(pair.getA(), 0.25f);
    EXPECT_EQ(pair.getB(), 0.75f);

    // Cutoff 1/timeSec Hz: a time constant of timeSec/(2π).
    pair.setTargets(1.0f, -1.0f);
    // 1 / 0.01 s is 100 Hz, so tau is 76 samples. A then stands near 0.25 + 0.75 * 0.632 = 0.724
    // and B near 0.75 - 1.75 * 0.632 = -0.356.
    const int tau = samplesPerTimeConstant(100.0f, kFs);
    for (int n = 0; n < tau; ++n) {
        pair.advance();
    }
    EXPECT_NEAR(pair.getA(), 0.25 + 0.75 * (1.0 - std::exp(-1.0)), 0.01);
    EXPECT_NEAR(pair.getB(), 0.75 - 1.75 * (1.0 - std::exp(-1.0)), 0.01);

    pair.reset();
    EXPECT_EQ(pair.getA(), 0.0f);
    // reset cleared the values but kept the targets, which is why snap can still bring B to -1.
    pair.snap();
    EXPECT_EQ(pair.getB(), -1.0f);

    SmoothedPair unsmoothed;
    unsmoothed.setTargets(3.0f, 4.0f);
    // A default pair reaches its targets in one advance, unlike the default OnePoleLag, which
    // never moves.
    unsmoothed.advance();
    EXPECT_EQ(unsmoothed.getA(), 3.0f);
    EXPECT_EQ(unsmoothed.getB(), 4.0f);
}

// mix weighs a by A and b by B, each gain stepping before the sample it weighs and carrying over
// to the next block; it may write over its first input.
TEST(SmoothedPair, MixWeighsTwoBlocksByGlidingGains) {
    SmoothedPair pair(0.0f, 0.0f, 0.01f, kFs);
    pair.setImmediate(0.5f, 0.25f);
    std::vector<float> a = {1.0f, 2.0f, 3.0f};
    const std::vector<float> b = {4.0f, 8.0f, -4.0f};
    pair.mix(a.data(), a.data() + a.size(), b.data(), a.data());
    // With both gains at rest: 0.5 * 1 + 0.25 * 4 = 1.5, 0.5 * 2 + 0.25 * 8 = 3 and 0.5 * 3 - 0.25
    // * 4 = 0.5. All are exact in binary, so equality is fair.
    EXPECT_EQ(a, (std::vector<float>{1.5f, 3.0f, 0.5f}));

    pair.setTargets(1.0f, 0.0f);
    // The copy is taken after the targets are set and before mix moves the gains, so the twin
    // follows the same glide.
    SmoothedPair twin = pair;
    const float one[2] = {1.0f, 1.0f};
    const float zero[2] = {0.0f, 0.0f};
    float out[2];
    // Inputs of 1 and 0 make the output the gain A itself, and two blocks of one sample show the
    // gain carried across the seam.
    pair.mix(one, one + 1, zero, out);
    pair.mix(one + 1, one + 2, zero + 1, out + 1);
    twin.advance();
    EXPECT_EQ(out[0], twin.getA());
    twin.advance();
    EXPECT_EQ(out[1], twin.getA());
    EXPECT_GT(out[1], out[0]);
}

// The shared coefficient is 1 - exp(-2 pi / (timeSec * rate)) with pi as 4 * atanf(1): one step from 0
// toward 1 lands on it, to half a unit in the last digit of its figure.
TEST(SmoothedPair, TheCoefficientFollowsTheTimeAndRate) {
    struct Case {
        float timeSec;
        double coefficient;
        double halfUnit;
    };
    // The figures include float rounding. Floats just below 1 lie about 6e-8 apart, so for 1 s the
    // difference 1 - exp falls on 2390 such steps, 1.424551e-4. The unrounded value, 1.424657e-4,
    // would miss the 5e-11 bound.
    for (const Case& c : {Case{1.0f, 0.0001424551, 5e-11}, Case{0.02f, 0.007098496, 5e-10}}) {
        SmoothedPair pair(0.0f, 0.0f, c.timeSec, 44100.0f);
        pair.setTargets(1.0f, 1.0f);
        pair.advance();
        EXPECT_NEAR(pair.getA(), c.coefficient, c.halfUnit) << c.timeSec;
        EXPECT_EQ(pair.getB(), pair.getA()) << c.timeSec;
    }
}

// Settled means advance() leaves both values as they are, so a block may take them once: a glide
// gets there, and a new target for either value, or a NaN, moves it off.
TEST(SmoothedPair, SettledAdvancesLeaveBothValuesUntilATargetMoves) {
    SmoothedPair pair(0.0f, 1.0f, 0.02f, kFs);
    pair.setTargets(1.0f, 0.0f);
    EXPECT_FALSE(pair.isSettled());
    int steps = 0;
    while (!pair.isSettled() && steps < 100000) {
        pair.advance();
        ++steps;
    }
    ASSERT_TRUE(pair.isSettled()) << "the glide comes to rest";
    const float a = pair.getA();
    const float b = pair.getB();
    for (int i = 0; i < 1000; ++i) {
        pair.advance();
        ASSERT_EQ(pair.getA(), a) << i;
        ASSERT_EQ(pair.getB(), b) << i;
    }
    // A keeps its target and only B gets a new one, so isSettled has to look at both values.
    pair.setTargets(1.0f, 0.5f);
    EXPECT_FALSE(pair.isSettled()) << "one value's new target moves the pair";
    pair.setImmediate(0.5f, 0.5f);
    EXPECT_TRUE(pair.isSettled());
    pair.setImmediate(std::nanf(""), 0.0f);
    EXPECT_FALSE(pair.isSettled()) << "a NaN never rests";
}

TEST(LinearRamp, RisesAndFallsInItsTimesAndStopsAtTheBounds) {
    LinearRamp ramp(0.01f, 0.02f, 44100.0f, 0.0f, 1.0f, 0.0f);
    float v = 0.0f;
    // The rise takes 0.01 * 44100 = 441 steps of 1/441, so 440 steps must still be below 1 and the
    // next one reaches it.
    for (int n = 0; n < 440; ++n) {
        v = ramp.step(true);
    }
    EXPECT_LT(v, 1.0f);
    v = ramp.step(true);
    EXPECT_NEAR(v, 1.0f, 1e-4f);
    for (int n = 0; n < 10; ++n) {
        // The added steps carry rounding and may end slightly off 1; the bound makes the value
        // exactly 1 from here on.
        EXPECT_EQ(ramp.step(true), 1.0f);
    }
    // The fall takes twice as long.
    for (int n = 0; n < 441; ++n) {
        // The fall moves by 1 / (0.02 * 44100) = 1/882 a step, so 441 steps cover half the range.
        v = ramp.step(false);
    }
    EXPECT_NEAR(v, 0.5f, 1e-3f);
    for (int n = 0; n < 1000; ++n) {
        v = ramp.step(false);
    }
    EXPECT_EQ(v, 0.0f);

    ramp.setValue(7.0f);
    // 7 lies above the upper bound. The result is one fall step below 1, so the value is limited
    // before the step is taken; limiting only afterwards would give 1.
    EXPECT_EQ(ramp.step(false), 1.0f - 1.0f / (0.02f * 44100.0f));

    // A zero time jumps straight to the bound.
    ramp.setRiseTime(0.0f);
    EXPECT_EQ(ramp.step(true), 1.0f);
}

TEST(OnePoleLpfWithZero, UnitGainAtDcAndLowPassAbove) {
    OnePoleLpfWithZero lpf(1000.0f, kFs, 64);
    float y = 0.0f;
    for (int n = 0; n < 4800; ++n) {
        y = lpf.process(1.0f);
    }
    EXPECT_NEAR(y, 1.0f, 1e-5f);

    // At Nyquist the alternating input is attenuated strongly.
    lpf.reset();
    float peak = 0.0f;
    for (int n = 0; n < 4800; ++n) {
        // A sign change on every sample is the highest frequency the rate can carry.
        y = lpf.process(n % 2 == 0 ? 1.0f : -1.0f);
        // The first half is left out of the peak, as the filter is still settling after reset.
        if (n > 2400) {
            peak = std::max(peak, std::fabs(y));
        }
    }
    EXPECT_LT(peak, 0.1f);
}

TEST(ClipDetector, FlagIsStickyUntilTaken) {
    struct Case {
        float sample;
        std::uint8_t flag;
    };
    // Exactly 1 and -1 do not count as clipped; the magnitude has to exceed 1.
    const Case cases[] = {{0.0f, 0}, {1.0f, 0}, {-1.0f, 0}, {1.0001f, 1}, {-1.5f, 1}, {100.0f, 1}};
    for (const auto& c : cases) {
        std::uint8_t flag = 0;
        ClipDetector::checkMono(flag, c.sample);
        EXPECT_EQ(flag, c.flag) << c.sample;
    }

    std::uint8_t flag = 0;
    ClipDetector::checkStereo(flag, 0.5f, -1.2f);
    // The quiet sample must not clear the flag that the second channel has just raised: a check
    // only ever sets it.
    ClipDetector::checkMono(flag, 0.0f);
    EXPECT_EQ(peekFlag(flag), 1);
    // peekFlag leaves the flag up, while takeFlag returns it and clears it, so the second take
    // gives 0.
    EXPECT_EQ(takeFlag(flag), 1);
    EXPECT_EQ(takeFlag(flag), 0);

    const float quiet[] = {0.1f, 1.0f, -1.0f, 0.3f};
    const float loud[] = {0.1f, 0.2f, 1.01f, 0.3f};
    ClipDetector::checkStereoBlock(flag, quiet, quiet, 4);
    EXPECT_EQ(flag, 0);
    ClipDetector::checkStereoBlock(flag, quiet, loud, 4);
    EXPECT_EQ(flag, 1);
    // The flag has to be cleared first, or the next check would find it still set from the stereo
    // block.
    takeFlag(flag);
    ClipDetector::checkMonoBlock(flag, loud, 2);
    EXPECT_EQ(flag, 0) << "only the first count samples are checked";
    ClipDetector::checkMonoBlock(flag, loud, 4);
    EXPECT_EQ(flag, 1);
}

TEST(RandomUniform, DeterministicUniformAndSharedState) {
    RandomUniform a(0.0f, 1.0f);
    RandomUniform b(0.0f, 1.0f);
    double sum = 0.0;
    const int count = 100000;
    for (int n = 0; n < count; ++n) {
        const float v = a.next();
        ASSERT_EQ(v, b.next());
        ASSERT_GE(v, 0.0f);
        // The upper bound is included: an integer close to 2^32 rounds up to 2^32 when converted
        // to float, and scaling then gives exactly 1.
        ASSERT_LE(v, 1.0f);
        sum += v;
    }
    // The mean of 100000 uniform values strays by about 0.0009, so 0.01 leaves a wide margin.
    EXPECT_NEAR(sum / count, 0.5, 0.01);

    // nextInt and next advance the same state: next is the integer scaled into the range.
    RandomUniform ints(-1.0f, 1.0f);
    RandomUniform floats(-1.0f, 1.0f);
    for (int n = 0; n < 100; ++n) {
        // Each pass draws once from both generators, which keeps their states in step; 2 is the
        // width of the range and -1 its lower end.
        const std::uint32_t z = ints.nextInt();
        EXPECT_EQ(floats.next(), -1.0f + 2.0f * (static_cast<float>(z) * 0x1.0p-32f));
    }

    // Other seeds give another sequence; setRange rescales the same steps.
    RandomUniform seeded(0.0f, 1.0f, 1u, 2u, 3u);
    RandomUniform fresh(0.0f, 1.0f);
    EXPECT_NE(seeded.next(), fresh.next());
    RandomUniform wide(0.0f, 1.0f);
    RandomUniform narrow(0.0f, 1.0f);
    wide.setRange(-10.0f, 10.0f);
    const float w = wide.next();
    // setRange leaves the state alone, so both generators draw the same first value u, and the
    // wide one returns -10 + 20 * u.
    EXPECT_EQ(w, -10.0f + 20.0f * (narrow.next() - 0.0f));
}
