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

#include "delay/EchoMachine/EchoMachine.h"
#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"
#include "dsp4-math/UpDownSamplerEngines.h"
#include "tables/DelayReverbTables.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 128;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The setters' forms: the time, feedback and mix take the unit's init flag (the feedback and mix
// glide; the time glides unless it jumps); the seamless time takes the seconds alone.
static_assert(std::is_same_v<decltype(&EchoMachine::setDelayTime), void (EchoMachine::*)(float, bool)>,
              "EchoMachine::setDelayTime takes the init flag");
static_assert(std::is_same_v<decltype(&EchoMachine::setDelayTimeSeamless), void (EchoMachine::*)(float)>,
              "EchoMachine::setDelayTimeSeamless takes the seconds alone");
static_assert(std::is_same_v<decltype(&EchoMachine::setFeedback), void (EchoMachine::*)(float, bool)>,
              "EchoMachine::setFeedback takes the init flag");
static_assert(std::is_same_v<decltype(&EchoMachine::setMix), void (EchoMachine::*)(float, bool)>,
              "EchoMachine::setMix takes the init flag");
static_assert(std::is_same_v<decltype(&EchoMachine::process), float (EchoMachine::*)(float)>,
              "EchoMachine::process takes one sample and returns one");

TEST(EchoMachine, FeedbackControlMapsOntoTheLoopFactor) {
    struct Case {
        float control;
        float factor;
    };
    const Case cases[] = {{0.0f, 0.01f},  {0.25f, 0.085f}, {0.5f, 0.16f}, {0.75f, 0.35f},
                          {1.0f, 0.54f}, {-1.0f, 0.01f},  {3.0f, 0.54f}};
    EchoMachine echo(kBlock, kRate);
    for (const Case& c : cases) {
        echo.setFeedback(c.control, true);
        EXPECT_NEAR(echo.getFeedbackTarget(), c.factor, 1e-6f) << c.control;
    }
}

// The time goes to the smoother as seconds x fs samples, also beyond the line and below zero; only
// a time whose sample count is not finite is held (NaN: none, infinity: the line's floor(1.6 fs)).
TEST(EchoMachine, DelayTimeBecomesSamplesUnlimited) {
    struct Case {
        float rate;
        float seconds;
        float samples;
    };
    const Case cases[] = {
        {48000.0f, 1.0f, 48000.0f}, {kRate, 0.25f, 11025.0f}, {kRate, 3.0f, 132300.0f}, {kRate, -1.0f, -44100.0f},
        {kRate, kNaN, 0.0f},        {kRate, kInf, 70560.0f},  {kRate, -kInf, 0.0f},
        {44101.0f, kInf, 70561.0f}, // floor(70561.6): the line is the whole samples of 1.6 s
    };
    for (const Case& c : cases) {
        EchoMachine echo(kBlock, c.rate);
        echo.setDelayTime(c.seconds, false);
        EXPECT_FLOAT_EQ(echo.getDelayTarget(), c.samples) << c.seconds;
    }
}

// A time beyond the line glides down from where it was set, not from the line's end: from 3.2 s to
// 0.5 s (0.32 s glide) an impulse sent as the glide starts comes back on the sample n where the
// glided delay, read no further than the line holds, has come down to n: about 33,400 samples
// later, where a glide from the line's end at 1.6 s would bring it back after about 28,500.
TEST(EchoMachine, ATimeBeyondTheLineGlidesFromWhereItWasSet) {
    const auto arrival = [](float fromSamples) {
        SmoothedValue delay(fromSamples, TimeConstantSec{0.32f}, kRate);
        delay.setTarget(0.5f * kRate);
        for (int n = 0;; ++n) {
            if (static_cast<float>(n) >= std::fmin(delay.process(), 70560.0f)) {
                return n;
            }
        }
    };
    const int expected = arrival(3.2f * kRate);
    ASSERT_GT(expected - arrival(70560.0f), 4000);

    EchoMachine echo(kBlock, kRate);
    echo.setDelayTime(3.2f, true);
    echo.setFeedback(0.0f, true);
    echo.setMix(1.0f, true);
    echo.setDelayTime(0.5f, false);
    float peak = 0.0f;
    int where = 0;
    for (int n = 0; n < 60000; ++n) {
        const float y = std::fabs(echo.process(n == 0 ? 0.5f : 0.0f));
        if (n > 1000 && y > peak) {
            peak = y;
            where = n;
        }
    }
    EXPECT_GT(peak, 0.01f);
    EXPECT_NEAR(where, expected, 300);
}

// The dry gain glides per sample with the default 3.2 ms time constant: from 0 toward the mix's dry
// gain 1 (mix 0), heard on a steady input while the 0.5 s line is still empty.
TEST(EchoMachine, TheDryGainGlidesSampleBySampleInThreePointTwoMilliseconds) {
    EchoMachine echo(kBlock, kRate);
    echo.setDelayTime(0.5f, true);
    echo.setFeedback(0.0f, true);
    echo.setMix(0.0f, false);
    const SmoothedValue model(0.0f, SmoothedValue::kDefaultCutoffHz, kRate);
    SmoothedValue dry = model;
    dry.setTarget(1.0f);
    for (int n = 0; n < 2000; ++n) {
        const float expected = dry.process();
        ASSERT_EQ(echo.process(1.0f), expected) << n;
    }
    // One time constant, 3.2 ms, covers 1 - 1/e of the way.
    EXPECT_NEAR(1.0 / (2.0 * 3.14159265358979 * SmoothedValue::kDefaultCutoffHz), 0.0032, 5e-5);
    // The feedback and wet gain glide at the same 3.2 ms, the delay at 0.32 s, each a step a sample:
    // the time constants their float weights stand for, to the figures' last digits.
    const auto timeConstantOf = [](const SmoothedValue& s) {
        return -1.0 / (kRate * std::log1p(-static_cast<double>(s.getInputWeight())));
    };
    EXPECT_NEAR(timeConstantOf(echo.getFeedbackSmoother()), 0.0032, 5e-5);
    EXPECT_NEAR(timeConstantOf(echo.getWetSmoother()), 0.0032, 5e-5);
    EXPECT_NEAR(timeConstantOf(echo.getDelaySmoother()), 0.32, 5e-3);
    // And to the weights' last bit: one-poles at fs built from 0.32 s and from 49.73592 Hz.
    EXPECT_EQ(echo.getDelaySmoother().getInputWeight(),
              SmoothedValue(TimeConstantSec{0.32f}, kRate).getInputWeight());
    for (const SmoothedValue* s : {&echo.getFeedbackSmoother(), &echo.getWetSmoother()}) {
        EXPECT_EQ(s->getInputWeight(), SmoothedValue(49.73592f, kRate).getInputWeight());
    }
}

TEST(EchoMachine, ImpulseEchoesAtTheDelayAndDecays) {
    EchoMachine echo(kBlock, kRate);
    const float seconds = 0.25f;
    echo.setDelayTime(seconds, true);
    echo.setFeedback(1.0f, true);
    echo.setMix(1.0f, true);
    const auto period = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> peaks(4, 0.0f);
    std::vector<std::size_t> where(4, 0);
    for (std::size_t i = 0; i < period * 4 + period / 2; ++i) {
        const float y = std::fabs(echo.process(i == 0 ? 0.5f : 0.0f));
        const std::size_t k = (i + period / 2) / period;
        if (k >= 1 && k <= 4 && y > peaks[k - 1]) {
            peaks[k - 1] = y;
            where[k - 1] = i;
        }
    }
    // The filters add a short group delay to each pass.
    EXPECT_NEAR(static_cast<double>(where[0]), static_cast<double>(period), 0.002 * kRate);
    for (std::size_t k = 1; k < peaks.size(); ++k) {
        EXPECT_LT(peaks[k], peaks[k - 1]) << "echo " << k + 1;
        EXPECT_GT(peaks[k], 0.0f) << "echo " << k + 1;
    }
}

// The echo machine's stages as plain instances, at feedback 0.5 (0.16 into the loop) and half mix
// (dry and wet 1), stepped one sample at a time.
struct EchoMachineSteps {
    static float run(SVCore& filter, float x) {
        filter.process(&x, &x + 1, &x);
        return x;
    }

    // The input through the pre-emphasis, scaled by 0.75, plus the fed-back sample, then the
    // 6000 Hz low-pass and both bright shelves: what the line takes.
    float toLine(float x) {
        const float u = run(preEmphasis, x) * 0.75f + fed;
        return run(bright2, run(bright1, run(low6000, u)));
    }

    // The line's read through the five-times oversampled clip, the 2500 Hz low-pass and the
    // 17000 Hz shelf; the feedback takes it through its passes for the next sample. Each filter
    // record runs over the five samples by processSosCascade5, the cascade's own block entry.
    float clip(float clipIn) {
        float work[5];
        float clipped = 0.0f;
        up.upsample(&clipIn, work, 1, 5);
        processSosCascade5(antiImaging, work, work + 5, work);
        for (float& v : work) {
            v = curve.calc(v);
        }
        processSosCascade5(antiAliasing, work, work + 5, work);
        down.downsample(work, &clipped, 1, 5);
        const float k = run(clipShelf, run(low2500, clipped));
        fed = run(high10, run(low1900, k * feedback));
        return k;
    }

    // The echo through the low shelf, the wet gain and the de-emphasis, beside the dry input at its gain.
    float output(float k, float x) { return run(deEmphasis, run(lowShelf, k) * wet) + dry * x; }

    SVHighShelf preEmphasis{15.0f, 1300.0f, 0.44f, kRate}, bright1{20.0f, 18750.0f, 0.44f, kRate},
        bright2{22.0f, 20000.0f, 0.44f, kRate}, clipShelf{28.0f, 17000.0f, 0.44f, kRate},
        deEmphasis{-15.0f, 1300.0f, 0.44f, kRate};
    SVLpf low6000{0.0f, 6000.0f, 0.707f, kRate}, low2500{0.0f, 2500.0f, 0.707f, kRate},
        low1900{0.0f, 1900.0f, 0.707f, kRate};
    SVHpf high10{0.0f, 10.0f, 0.707f, kRate};
    SVLowShelf lowShelf{1.5f, 60.0f, 0.707f, kRate};
    FractionalDelay line{static_cast<std::size_t>(std::floor(1.6f * kRate)), FractionalDelay::kLinear};
    Upsampler up;
    Downsampler down;
    UpDownSampler::UpSampleFilter510 antiImaging, antiAliasing;
    PiecewiseCubic curve{tables::kEchoMachineSoftClipRows, tables::kEchoMachineSoftClipBreakpoints.data(), 1.0f,
                         4.0f};
    float fed = 0.0f;
    // The loop factor and the two mix gains: feedback 0.5 and half mix unless a test moves them.
    float feedback = 0.16f;
    float wet = 1.0f;
    float dry = 1.0f;
};

// The echo machine's steps one after another against plain instances of its stages: the +15 dB
// 1300 Hz pre-emphasis, the 0.75 input scale and the fed-back sample, the 6000 Hz low-pass and the
// +20 dB 18750 Hz and +22 dB 20000 Hz shelves, the line, the five-times oversampled clip, the 2500 Hz
// low-pass and +28 dB 17000 Hz shelf, the feedback through 1900 Hz low and 10 Hz high passes, and
// the output through the +1.5 dB 60 Hz low shelf, the wet gain and the -15 dB 1300 Hz de-emphasis.
// Shelves at Q 0.44, passes at Q 0.707. The delay, 445.41 samples, falls between two samples, so
// the line's linear interpolation is heard as well. Bit for bit: a stage moved or rescaled shows.
TEST(EchoMachine, RunsItsStepsInTheirOrderThroughTheirStages) {
    EchoMachine echo(kBlock, kRate);
    echo.setDelayTime(0.0101f, true);
    echo.setFeedback(0.5f, true); // 0.16 into the loop
    echo.setMix(0.5f, true);      // dry and wet 1

    EchoMachineSteps steps;
    const float d = 0.0101f * kRate;
    for (int n = 0; n < 6000; ++n) {
        const float x = n < 2000 ? 0.4f * std::sin(0.05f * static_cast<float>(n)) : 0.0f;
        const float expected = steps.output(steps.clip(steps.line.process(steps.toLine(x), d)), x);
        ASSERT_EQ(echo.process(x), expected) << "sample " << n;
    }
}

// The same steps while the time, the loop factor and the mix glide, each smoother stepped once a
// sample before the sample's filters: the wet gain after the 60 Hz low shelf and before the
// de-emphasis, the dry gain on the raw input, the loop factor on the clipped echo before the
// feedback's passes. The mix moves off its flat middle along "t35": at 0.3 the dry gain stays 1 and
// the wet gain falls to "t35"(0.6); at 0.8 the wet gain stays 1 and the dry one falls to "t35"(0.4).
// Bit for bit.
TEST(EchoMachine, TheGainsAndTheLoopFactorGlideSampleBySampleInTheirPlaces) {
    EchoMachine echo(kBlock, kRate);
    echo.setDelayTime(0.0101f, true);
    echo.setFeedback(0.5f, true);
    echo.setMix(0.5f, true);
    SmoothedValue delay = echo.getDelaySmoother();
    SmoothedValue feedback = echo.getFeedbackSmoother();
    SmoothedValue wet = echo.getWetSmoother();
    SmoothedValue dry(0.0f, SmoothedValue::kDefaultCutoffHz, kRate);
    dry.setImmediate(1.0f);
    const StandardTaper t35("t35");

    EchoMachineSteps steps;
    for (int n = 0; n < 12000; ++n) {
        if (n == 1000) {
            echo.setMix(0.3f, false);
            ASSERT_FLOAT_EQ(echo.getWetSmoother().getTarget(), t35.calc(0.6f));
            wet.setTarget(t35.calc(0.6f));
            echo.setFeedback(0.8f, false);
            feedback.setTarget(echo.getFeedbackSmoother().getTarget());
            echo.setDelayTime(0.0152f, false);
            delay.setTarget(0.0152f * kRate);
        }
        if (n == 6000) {
            echo.setMix(0.8f, false);
            ASSERT_EQ(echo.getWetSmoother().getTarget(), 1.0f);
            wet.setTarget(1.0f);
            dry.setTarget(t35.calc(0.4f));
        }
        const float x = n % 4000 < 1500 ? 0.4f * std::sin(0.05f * static_cast<float>(n)) : 0.0f;
        const float d = delay.process();
        steps.feedback = feedback.process();
        steps.dry = dry.process();
        steps.wet = wet.process();
        const float expected = steps.output(steps.clip(steps.line.process(steps.toLine(x), d)), x);
        ASSERT_EQ(echo.process(x), expected) << "sample " << n;
    }
    EXPECT_LT(t35.calc(0.6f), 0.95f);
    EXPECT_LT(t35.calc(0.4f), 0.9f);
}

TEST(EchoMachine, HalfMixPassesTheDryInputAtUnityGain) {
    EchoMachine echo(kBlock, kRate);
    echo.setDelayTime(0.3f, true);
    echo.setMix(0.5f, true);
    for (int i = 0; i < 100; ++i) {
        const float x = std::sin(0.1f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(echo.process(x), x) << i; // no echo has arrived yet
    }
}

// A mix past either end plays as that end: the taper would otherwise take the far gain below 0
// (at mix 1.5 the dry input about -0.29, inverted).
TEST(EchoMachine, AMixPastItsEndsPlaysAsThatEnd) {
    const struct {
        float mix;
        float end;
    } cases[] = {{-0.5f, 0.0f}, {-4.0f, 0.0f}, {1.5f, 1.0f}, {3.0f, 1.0f}};
    for (const auto& c : cases) {
        EchoMachine echo(kBlock, kRate);
        EchoMachine twin(kBlock, kRate);
        for (EchoMachine* e : {&echo, &twin}) {
            e->setDelayTime(0.05f, true);
            e->setFeedback(0.5f, true);
        }
        echo.setMix(c.mix, true);
        twin.setMix(c.end, true);
        for (int i = 0; i < static_cast<int>(0.3f * kRate); ++i) {
            const float x = 0.5f * std::sin(0.02f * static_cast<float>(i)) + (i % 4000 == 0 ? 1.0f : 0.0f);
            ASSERT_EQ(echo.process(x), twin.process(x)) << "mix " << c.mix << ", sample " << i;
        }
    }
}

// Each fade steps its ramp by 1 / floor(fs x 0.01): 441 samples at 44100 Hz, and 441 too at 44101 Hz,
// where a step of 1 / 441.01 would take 442; at 32075 Hz 320 samples, where a rounded 321 would take
// 322; 960 at 96000 Hz and 220 at 22050 Hz, where the float sum of the steps stops a rounding short
// of 1 (a fade run until it reaches 1 takes one sample more); the line is cleared 1024 samples a
// sample.
TEST(EchoMachine, SeamlessChangeFadesClearsAndFadesIn) {
    const struct {
        float rate;
        int fade, clear;
    } rows[] = {{kRate, 441, 69}, {44101.0f, 441, 69}, {32075.0f, 320, 51}, {96000.0f, 960, 151}, {22050.0f, 220, 35}};
    for (const auto& row : rows) {
        const float rate = row.rate;
        EchoMachine echo(kBlock, rate);
        echo.setDelayTime(0.5f, true);
        echo.setMix(1.0f, true);
        for (int i = 0; i < 4410; ++i) {
            echo.process(std::sin(0.05f * static_cast<float>(i)));
        }
        echo.setDelayTimeSeamless(0.1f);
        int counts[4] = {0, 0, 0, 0};
        AllocationCounter allocations;
        while (echo.getSeamlessState() != 0) {
            const int state = echo.getSeamlessState();
            echo.process(0.1f);
            ++counts[state];
            ASSERT_LT(counts[state], 10000);
        }
        EXPECT_EQ(allocations.count(), 0u);
        EXPECT_EQ(counts[1], row.fade) << rate;
        EXPECT_EQ(counts[2], row.clear) << rate; // ceil((floor(1.6 fs) + 1) / 1024)
        EXPECT_EQ(counts[3], row.fade) << rate;
        EXPECT_FLOAT_EQ(echo.getDelayTarget(), 0.1f * rate);
    }
}

// Asked again 200 samples into a fade or 20 into the clear, the change starts over: the whole
// fade-out from ramp 0, then all 69 samples of the clear from the line's first cell
// (floor(1.6 fs) + 1 = 70561 cells, 1024 a sample).
TEST(EchoMachine, ASecondSeamlessChangeStartsItOver) {
    for (const SeamlessTimeChange::Phase restartIn : delaytest::kRestartPhases) {
        SCOPED_TRACE(static_cast<int>(restartIn));
        EchoMachine echo(1, kRate);
        echo.setDelayTime(0.5f, true);
        echo.setMix(1.0f, true);
        delaytest::expectSeamlessRestart(
            [&] { return static_cast<SeamlessTimeChange::Phase>(echo.getSeamlessState()); },
            [&](SeamlessTimeChange::Phase) { echo.process(0.1f); }, [&] { echo.setDelayTimeSeamless(0.1f); },
            restartIn, restartIn == SeamlessTimeChange::Phase::clearing ? 20 : 200, 70561, 1024);
        EXPECT_FLOAT_EQ(echo.getDelayTarget(), 0.1f * kRate);
    }
}

// A seamless change against a model of the steps: over the fade-out the line takes g·u and gives
// its read times g, g = 1 - ramp; while the line is cleared the echo is 0 and nothing is written;
// the new time holds from the first fade-in sample, where g = ramp^4; the ramp climbs 1/441 a sample.
// Bit for bit.
TEST(EchoMachine, ASeamlessChangeFadesOutLinearlyAndInAlongTheRampsFourthPower) {
    EchoMachine echo(kBlock, kRate);
    echo.setDelayTime(0.01f, true);
    echo.setFeedback(0.5f, true);
    echo.setMix(0.5f, true);

    EchoMachineSteps steps;
    FractionalDelay& line = steps.line;
    const int start = 1500;
    const int clearSamples = static_cast<int>((line.getBufferSize() + 1023) / 1024);
    const float step = 1.0f / 441.0f;
    float d = 0.01f * kRate, ramp = 0.0f;
    int seen[4] = {0, 0, 0, 0};
    for (int n = 0; n < start + 441 + clearSamples + 441 + 500; ++n) {
        if (n == start) {
            echo.setDelayTimeSeamless(0.02f);
        }
        const int state = echo.getSeamlessState();
        ++seen[state];
        const float x = 0.4f * std::sin(0.05f * static_cast<float>(n));
        const float u = steps.toLine(x);
        float clipIn = 0.0f;
        const int m = n - start;
        if (m < 0 || m >= 441 + clearSamples + 441) {
            clipIn = line.process(u, d);
        } else if (m < 441 || m >= 441 + clearSamples) {
            const float g = m < 441 ? 1.0f - ramp : ramp * ramp * ramp * ramp;
            clipIn = line.process(g * u, d) * g;
            ramp += step;
            if (m == 440 || m == 441 + clearSamples + 440) {
                EXPECT_GE(ramp, 1.0f);
                ramp = 0.0f;
            }
            if (m == 440) {
                d = 0.02f * kRate;
                line.fillRange(0, line.getBufferSize(), 0.0f);
            }
        }
        const float expected = steps.output(steps.clip(clipIn), x);
        ASSERT_EQ(echo.process(x), expected) << "sample " << n;
    }
    EXPECT_EQ(seen[1], 441);
    EXPECT_EQ(seen[2], clearSamples);
    EXPECT_EQ(seen[3], 441);
}

TEST(EchoMachine, OutputStaysBoundedAndFiniteUnderSetterFuzz) {
    struct Case {
        float seconds;
        float feedback;
        float mix;
        bool seamless;
    };
    const Case cases[] = {
        {0.03f, 1.0f, 1.0f, false}, {0.3f, 1.5f, 0.5f, false}, {1.5f, 5.0f, 1.0f, false}, {kNaN, 1.0f, 0.0f, false},
        {kInf, 1.2f, 1.0f, true},   {-1.0f, 1.0f, 0.7f, true}, {0.0f, 3.0f, 0.3f, false},
    };
    for (const Case& c : cases) {
        EchoMachine echo(kBlock, kRate);
        echo.setDelayTime(0.4f, true);
        echo.setFeedback(c.feedback, false);
        echo.setMix(c.mix, false);
        float peak = 0.0f;
        bool finite = true;
        AllocationCounter allocations;
        for (int i = 0; i < static_cast<int>(2.0f * kRate); ++i) {
            if (i == 2000) {
                c.seamless ? echo.setDelayTimeSeamless(c.seconds) : echo.setDelayTime(c.seconds, false);
            }
            const float x = std::sin(0.031f * static_cast<float>(i)) + (i % 997 == 0 ? 1.0f : 0.0f);
            const float y = echo.process(x);
            finite = finite && std::isfinite(y);
            peak = std::max(peak, std::fabs(y));
        }
        EXPECT_EQ(allocations.count(), 0u) << c.seconds;
        EXPECT_TRUE(finite) << c.seconds << " " << c.feedback;
        // Dry at most 2; the clipped wet path (±0.444 through +28 dB of shelving) stays well inside.
        EXPECT_LT(peak, 12.0f) << c.seconds << " " << c.feedback;
    }
}

// The time, the feedback and the mix (its wet gain) stand at their new values at once with the
// init flag, and without it move part of the way over the next block.
TEST(EchoMachine, EachFlaggedSetterJumpsWithTheFlagAndGlidesWithout) {
    using Smoother = const SmoothedValue& (*)(const EchoMachine&);
    struct Row {
        const char* name;
        void (*set)(EchoMachine&, bool);
        Smoother smoother;
    };
    const Row rows[] = {
        {"setDelayTime", [](EchoMachine& e, bool f) { e.setDelayTime(0.4f, f); },
         [](const EchoMachine& e) -> const SmoothedValue& { return e.getDelaySmoother(); }},
        {"setFeedback", [](EchoMachine& e, bool f) { e.setFeedback(0.9f, f); },
         [](const EchoMachine& e) -> const SmoothedValue& { return e.getFeedbackSmoother(); }},
        {"setMix", [](EchoMachine& e, bool f) { e.setMix(0.9f, f); },
         [](const EchoMachine& e) -> const SmoothedValue& { return e.getWetSmoother(); }},
    };
    const auto make = [] { return std::make_unique<EchoMachine>(kBlock, kRate); };
    const auto run = [](EchoMachine& e, int) {
        std::vector<float> out(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            out[static_cast<std::size_t>(i)] = e.process(0.1f * std::sin(0.05f * static_cast<float>(i)));
        }
        return out;
    };
    for (const Row& row : rows) {
        initflag::expectSmootherJumpsOrGlides(row.name, make, row.set, row.smoother, run);
    }
}

} // namespace
