#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "InitFlagChecks.h"

#include "delay/DM2/DM2.h"
#include "dsp4-math/StandardTaper.h"
#include "tables/DelayReverbTables.h"
#include "tables/EndpointList.h"

// The delay's forms: the time, feedback and mix take the init flag, the seamless change the time
// alone; a sample in, a sample out.
static_assert(std::is_same_v<decltype(&DM2::setDelayTime), void (DM2::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&DM2::setDelayTimeSeamless), void (DM2::*)(float)>);
static_assert(std::is_same_v<decltype(&DM2::setFeedback), void (DM2::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&DM2::setMix), void (DM2::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&DM2::process), float (DM2::*)(float)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 128;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The shelf gain (dB) the time law gives a time the line carries alone (to 310 ms): c = (ms - 30)
// / 280 through -2, -10, -15 dB; past it, c = 1.
float shelfDbAt(float seconds) {
    TaperPiecewiseLinear taper;
    taper.init(tables::endpoints(tables::kDM2ShelfGainTaper));
    const float ms = 1000.0f * seconds;
    return taper.calc(ms <= 310.0f ? (ms - 30.0f) / 280.0f : 1.0f);
}

// Index of the largest |output| in [from, to) after a unit impulse at sample 0.
std::size_t echoPeak(DM2& dm2, std::size_t from, std::size_t to) {
    std::size_t best = from;
    float bestLevel = -1.0f;
    for (std::size_t i = 0; i < to; ++i) {
        const float y = std::fabs(dm2.process(i == 0 ? 1.0f : 0.0f));
        if (i >= from && y > bestLevel) {
            bestLevel = y;
            best = i;
        }
    }
    return best;
}

// A clock figure to its digits: 6606.4517 to half its last digit (its float, 6606.45166, lies
// within); 68266.67 to half its last digit plus half a float step there (0.0039), since the
// float nearest 2048/0.03, 68266.66406, lies 0.0059 under the two-place figure; whole figures to
// half a hertz.
float clockTolerance(float hz) {
    const float magnitude = std::fabs(hz);
    if (magnitude == 6606.4517f) {
        return 5e-5f;
    }
    if (magnitude == 68266.67f) {
        return 5e-3f + 0.5f * 0.0078125f;
    }
    return 0.5f;
}

TEST(DM2, DelayTimeMapsOntoClockExtraDelayShelfAndCutoff) {
    struct Case {
        float seconds;
        float clockTargetHz; // what the time asks of the clock smoother
        float clockHz;       // what the line runs at
        float extraSamples;
        float shelfDb;
        float cutoffHz;
    };
    const Case cases[] = {
        {0.03f, 68266.67f, 68266.67f, 0.0f, -2.0f, 4000.0f},
        {0.17f, 4096.0f / 0.34f, 4096.0f / 0.34f, 0.0f, -10.0f, 4000.0f},
        // half-way along each of the two taper segments: c = 0.25 and c = 0.75
        {0.1f, 4096.0f / 0.2f, 4096.0f / 0.2f, 0.0f, -6.0f, 4000.0f},
        {0.24f, 4096.0f / 0.48f, 4096.0f / 0.48f, 0.0f, -12.5f, 12000.0f},
        {0.31f, 6606.4517f, 6606.4517f, 0.0f, -15.0f, 20000.0f},
        // Past 310 ms the line stays at its slowest clock and the rest, (m - 310)/1000 fs, is extra.
        {0.32f, 6606.4517f, 6606.4517f, 0.01f * kRate, -15.0f, 20000.0f},
        {0.5f, 6606.4517f, 6606.4517f, 0.19f * kRate, -15.0f, 20000.0f},
        {1.0f, 6606.4517f, 6606.4517f, 0.69f * kRate, -15.0f, 20000.0f},
        {2.0f, 6606.4517f, 6606.4517f, 1.69f * kRate, -15.0f, 20000.0f},
        // Past 2.31 s the extra delay is asked of the fractional line as it comes; the line holds it.
        {3.0f, 6606.4517f, 6606.4517f, 2.69f * kRate, -15.0f, 20000.0f},
        {0.002f, 1024000.0f, 475000.0f, 0.0f, -2.0f, 4000.0f},          // the line holds the request at its limit
        {-0.5f, -4096.0f, 5000.0f, 0.0f, -2.0f, 4000.0f},               // and a negative one at its floor
        {kNaN, 475000.0f, 475000.0f, 0.0f, -2.0f, 4000.0f},             // no time is the shortest delay
        {0.0f, 475000.0f, 475000.0f, 0.0f, -2.0f, 4000.0f},             // the law's unbounded clock at the line's limit
        {kInf, 6606.4517f, 6606.4517f, 2.0f * kRate, -15.0f, 20000.0f}, // the fractional line's longest delay
    };
    for (const Case& c : cases) {
        DM2 dm2(kBlock, kRate);
        dm2.setDelayTime(c.seconds, true);
        EXPECT_NEAR(dm2.getClockTarget(), c.clockTargetHz, clockTolerance(c.clockTargetHz)) << c.seconds;
        EXPECT_NEAR(dm2.getExtraDelayTarget(), c.extraSamples, 0.05f) << c.seconds;
        EXPECT_NEAR(dm2.getShelfGainDb(), c.shelfDb, 1e-4f) << c.seconds;
        EXPECT_NEAR(dm2.getOutputCutoffHz(), c.cutoffHz, 1e-2f) << c.seconds;
        dm2.process(0.0f);
        EXPECT_NEAR(dm2.getClockRate(), c.clockHz, clockTolerance(c.clockHz)) << c.seconds;
    }
}

// Two stages as built and as made from their figures answer the same noise sample for sample.
template <typename F> void expectSameSteps(F built, F figures, const char* what) {
    float x = 0.3f;
    for (int i = 0; i < 512; ++i) {
        x = std::fmod(x * 3.7f + 0.41f, 2.0f) - 1.0f;
        ASSERT_EQ(built.processSample(x), figures.processSample(x)) << what << ", sample " << i;
    }
}

// The fixed stages: the 15 Hz Q 0.707 input high-pass, the +7 dB 1500 Hz Q 0.6 bell, the 2000 Hz
// Q 0.707 low-pass, the 1600 Hz Q 0.45 shelf (at -15 dB as built), the output low-pass (20000 Hz,
// Q 0.707, as built), the 10 Hz feedback high-pass and the compander's two 0.01 s envelopes; the
// compressor's ceiling 11 and bias 0.001, the expander's floor 0.1 and the voicing's +-9; the
// extra delay's 0.32 s glide beside the 3.2 ms of the others; and mix 0.5 at dry 1 and wet 1, the
// far gain along "t35" either side of it.
TEST(DM2, TheFixedStagesAndTheCompanderAreTheirFigures) {
    const DM2 dm2(kBlock, kRate);
    expectSameSteps(dm2.getInputHighPass(), SVHpf(0.0f, 15.0f, 0.707f, kRate), "input high-pass");
    expectSameSteps(dm2.getBell(), SVBell(7.0f, 1500.0f, 0.6f, kRate), "bell");
    expectSameSteps(dm2.getLowPass(), SVLpf(0.0f, 2000.0f, 0.707f, kRate), "low-pass");
    expectSameSteps(dm2.getShelf(), SVHighShelf(-15.0f, 1600.0f, 0.45f, kRate), "shelf");
    expectSameSteps(dm2.getOutputLowPass(), SVLpf(0.0f, 20000.0f, 0.707f, kRate), "output low-pass");
    OnePoleHpf blocker = dm2.getFeedbackBlocker();
    OnePoleHpf blockerFigures(10.0f, kRate, kBlock);
    for (int i = 0; i < 64; ++i) {
        const float x = i % 7 == 0 ? 1.0f : -0.25f;
        ASSERT_EQ(blocker.process(x), blockerFigures.process(x)) << i;
    }
    const double envelopeWeight = 1.0 - std::exp(-1.0 / (0.01 * kRate));
    EXPECT_NEAR(dm2.getCompressorEnvelope().getInputWeight(), envelopeWeight, 1e-4 * envelopeWeight);
    EXPECT_NEAR(dm2.getExpanderEnvelope().getInputWeight(), envelopeWeight, 1e-4 * envelopeWeight);
    EXPECT_EQ(DM2::kCompressorCeiling, 11.0f);
    EXPECT_EQ(DM2::kCompressorBias, 0.001f);
    EXPECT_EQ(DM2::kExpanderFloor, 0.1f);
    EXPECT_EQ(DM2::kVoicingLimit, 9.0f);
    // The time constant the float weight stands for (its rounding is a part in 1e4 of so small a weight).
    const double glideSec = -1.0 / (kRate * std::log1p(-static_cast<double>(dm2.getExtraDelaySmoother().getInputWeight())));
    EXPECT_NEAR(glideSec, 0.32, 1e-3);
    const double quick = 1.0 - std::exp(-1.0 / (0.0032 * kRate));
    for (const SmoothedValue* s : {&dm2.getDrySmoother(), &dm2.getWetSmoother(), &dm2.getFeedbackSmoother(),
                                   &dm2.getClockSmoother()}) {
        EXPECT_NEAR(s->getInputWeight(), quick, 1e-3 * quick);
    }
    // The line: 4096 stages (a ring of 2048 samples) clocked at 102400 Hz as built, its hiss off,
    // with the saturation figures 0.125, 0.0555556 and 0.125 it is built with.
    EXPECT_EQ(dm2.getLine().getBucketCount(), 2048);
    EXPECT_EQ(dm2.getLine().getClockRate(), 102400.0f);
    EXPECT_EQ(dm2.getLine().getNoiseAmount(), 0.0f);
    EXPECT_NEAR(20.0 * std::log10(dm2.getLine().getNoiseLevel()), -60.0, 0.5); // the hiss it is built with
    EXPECT_EQ(dm2.getLine().getParameter1(), 0.125f);
    EXPECT_EQ(dm2.getLine().getParameter2(), 0.0555556f);
    EXPECT_EQ(dm2.getLine().getParameter3(), 0.125f);
    // The soft clip as built: the rows on [-4, 4] at scale 1, bit for bit across the voicing's +-9, and
    // held at its ends' -1.1 and 1.1 past them.
    const PiecewiseCubic figures(tables::kDM2SoftClipRows, tables::kDM2SoftClipBreakpoints.data(), 1.0f, 4.0f);
    for (int k = -900; k <= 900; ++k) {
        const float x = 0.01f * static_cast<float>(k);
        ASSERT_EQ(dm2.getSoftClip().calc(x), figures.calc(x)) << x;
    }
    for (const float x : {-9.0f, -6.0f, -4.0f}) {
        EXPECT_NEAR(dm2.getSoftClip().calc(x), -1.1f, 0.05f) << x;
        EXPECT_EQ(dm2.getSoftClip().calc(x), dm2.getSoftClip().calc(-4.0f)) << x;
    }
    for (const float x : {4.0f, 6.0f, 9.0f}) {
        EXPECT_NEAR(dm2.getSoftClip().calc(x), 1.1f, 0.05f) << x;
        EXPECT_EQ(dm2.getSoftClip().calc(x), dm2.getSoftClip().calc(4.0f)) << x;
    }
    EXPECT_NE(dm2.getSoftClip().calc(3.9f), dm2.getSoftClip().calc(4.0f));

    // The feedback is taken as it comes: no clamp, no taper.
    DM2 fed(kBlock, kRate);
    for (const float value : {1.5f, -0.3f, 0.37f}) {
        fed.setFeedback(value, true);
        EXPECT_EQ(fed.getFeedbackSmoother().getTarget(), value);
        EXPECT_EQ(fed.getFeedbackSmoother().getCurrent(), value);
    }

    // A feedback that is no finite number is refused: the delay plays on as its twin that never got it.
    for (const float bad : {kNaN, kInf, -kInf}) {
        for (const bool immediate : {true, false}) {
            DM2 refused(kBlock, kRate), twin(kBlock, kRate);
            for (DM2* d : {&refused, &twin}) {
                d->setDelayTime(0.05f, true);
                d->setFeedback(0.6f, true);
                d->setMix(0.7f, true);
            }
            refused.setFeedback(bad, immediate);
            EXPECT_EQ(refused.getFeedbackSmoother().getTarget(), 0.6f) << bad;
            for (int i = 0; i < 8000; ++i) {
                const float x = i < 400 ? std::sin(0.05f * static_cast<float>(i)) : 0.0f;
                ASSERT_EQ(refused.process(x), twin.process(x)) << bad << " " << immediate << ", sample " << i;
            }
        }
    }

    DM2 mixed(kBlock, kRate);
    mixed.setMix(0.5f, true);
    EXPECT_EQ(mixed.getDrySmoother().getTarget(), 1.0f);
    EXPECT_EQ(mixed.getWetSmoother().getTarget(), 1.0f);
    // Either side of the 0.5 knee the far gain follows "t35" of twice its share.
    const StandardTaper t35("t35");
    const struct {
        float mix, dry, wet;
    } mixes[] = {{0.0f, 1.0f, t35.calc(0.0f)}, {0.25f, 1.0f, t35.calc(0.5f)}, {0.75f, t35.calc(0.5f), 1.0f},
                 {1.0f, t35.calc(0.0f), 1.0f}};
    for (const auto& m : mixes) {
        mixed.setMix(m.mix, true);
        EXPECT_FLOAT_EQ(mixed.getDrySmoother().getTarget(), m.dry) << m.mix;
        EXPECT_FLOAT_EQ(mixed.getWetSmoother().getTarget(), m.wet) << m.mix;
    }
    EXPECT_LT(t35.calc(0.5f), 0.9f);
}

// Each sample is its ten steps, rebuilt from the delay's own stages as its setters left them and
// a fresh 2 fs linear fractional line and soft clip: the five glides from 0 (dry, wet, feedback,
// clock, extra delay) stepped once a sample; the input times 1.32 (in double) through the 15 Hz
// high-pass; the last feedback added; the line and the fractional delay; the compressor's gain
// min(11, 1 / (e1 + 0.001)) on the envelope of its own last output, the expander's max(0.1, e2); the
// bell, 2 kHz low-pass and shelf, held to +-9; the feedback through the 10 Hz high-pass; the soft clip
// and output low-pass; (z wet + h dry) x 0.7. Then a seamless change to 0.7 s: the line in, out and
// the fractional delay's output at 1 - ramp (steps of 1/441); at its end the line, the 10 Hz high-pass,
// the five filters and both envelopes cleared and the new time applied at once; the fractional line
// cleared 1024 samples a sample with nothing from the delay stage; the same at ramp^4 coming back.
// Bit for bit while the time, feedback and mix glide.
TEST(DM2, EachSampleIsItsSteps) {
    DM2 dm2(kBlock, kRate);
    for (const SmoothedValue* s : {&dm2.getDrySmoother(), &dm2.getWetSmoother(), &dm2.getFeedbackSmoother(),
                                   &dm2.getClockSmoother(), &dm2.getExtraDelaySmoother()}) {
        EXPECT_EQ(s->getCurrent(), 0.0f);
    }
    dm2.setDelayTime(0.4f, false);
    dm2.setFeedback(0.7f, false);
    dm2.setMix(0.7f, false);
    BbdDelay line = dm2.getLine();
    SVHpf inputHighPass = dm2.getInputHighPass();
    SVBell bell = dm2.getBell();
    SVLpf lowPass = dm2.getLowPass();
    SVHighShelf shelf = dm2.getShelf();
    SVLpf outputLowPass = dm2.getOutputLowPass();
    OnePoleHpf blocker = dm2.getFeedbackBlocker();
    OnePoleLpf compressorEnvelope = dm2.getCompressorEnvelope();
    OnePoleLpf expanderEnvelope = dm2.getExpanderEnvelope();
    SmoothedValue dry = dm2.getDrySmoother(), wet = dm2.getWetSmoother(), feedback = dm2.getFeedbackSmoother(),
                  clock = dm2.getClockSmoother(), extra = dm2.getExtraDelaySmoother();
    FractionalDelay extension(static_cast<std::size_t>(2.0f * kRate), FractionalDelay::kLinear);
    const PiecewiseCubic softClip(tables::kDM2SoftClipRows, tables::kDM2SoftClipBreakpoints.data(), 1.0f, 4.0f);
    float lastCompressed = 0.0f, lastFeedback = 0.0f;
    // What 0.7 s maps onto, applied at once when the fade-out ends.
    DM2 at(kBlock, kRate);
    at.setDelayTime(0.7f, true);
    int state = 0;
    float ramp = 0.0f;
    const float rampStep = 1.0f / std::floor(kRate * 0.01f);
    std::size_t cleared = 0;
    int seen[4] = {0, 0, 0, 0};
    const int total = static_cast<int>(2.0f * kRate);
    for (int n = 0; n < total; ++n) {
        if (n == total / 3) {
            dm2.setDelayTime(0.2f, false);
            // The time moves the shelf's gain and the output cutoff at once.
            shelf.setGainDB(shelfDbAt(0.2f));
            outputLowPass.setFreq(dm2.getOutputCutoffHz());
            clock.setTarget(dm2.getClockTarget());
            extra.setTarget(dm2.getExtraDelayTarget());
        }
        if (n == 2 * total / 3) {
            dm2.setDelayTimeSeamless(0.7f);
            state = 1;
            ramp = 0.0f;
            cleared = 0;
        }
        ++seen[state];
        const float x = 1.5f * std::sin(0.021f * static_cast<float>(n)) * (n % 9000 < 3000 ? 1.0f : 0.0f);
        const float dryGain = dry.process();
        const float wetGain = wet.process();
        const float feedbackGain = feedback.process();
        line.setClockRate(clock.process());
        extra.process();
        float h = static_cast<float>(static_cast<double>(x) * 1.32);
        inputHighPass.process(&h, &h + 1, &h);
        const float u = h + lastFeedback;
        float y = 0.0f;
        if (state == 2) {
            const std::size_t end = std::min(extension.getBufferSize(), cleared + 1024);
            extension.fillRange(cleared, end, 0.0f);
            cleared = end;
            if (cleared >= extension.getBufferSize()) {
                state = 3;
                cleared = 0;
            }
        } else {
            const float g = state == 1 ? 1.0f - ramp : state == 3 ? (ramp * ramp) * (ramp * ramp) : 1.0f;
            y = extension.process(line.process(g * u) * g, extra.getCurrent()) * g;
            if (state != 0) {
                ramp += rampStep;
                if (ramp >= 1.0f) {
                    ramp = 0.0f;
                    if (state == 1) {
                        state = 2;
                        line.reset();
                        blocker.reset();
                        inputHighPass.reset();
                        bell.reset();
                        lowPass.reset();
                        shelf.reset();
                        outputLowPass.reset();
                        compressorEnvelope.reset();
                        expanderEnvelope.reset();
                        shelf.setGainDB(shelfDbAt(0.7f));
                        outputLowPass.setFreq(at.getOutputCutoffHz());
                        clock.setImmediate(at.getClockTarget());
                        extra.setImmediate(at.getExtraDelayTarget());
                    } else {
                        state = 0;
                    }
                }
            }
        }
        const float e1 = compressorEnvelope.processRectified(lastCompressed);
        const float y2 = std::min(11.0f, 1.0f / (e1 + 0.001f)) * y;
        lastCompressed = y2;
        float w = std::max(0.1f, expanderEnvelope.processRectified(y2)) * y2;
        bell.process(&w, &w + 1, &w);
        lowPass.process(&w, &w + 1, &w);
        shelf.process(&w, &w + 1, &w);
        w = std::min(9.0f, std::max(-9.0f, w));
        lastFeedback = blocker.process(w * feedbackGain);
        float z = softClip.calc(w);
        outputLowPass.process(&z, &z + 1, &z);
        ASSERT_EQ(dm2.process(x), (z * wetGain + h * dryGain) * 0.7f) << "sample " << n << ", state " << state;
        ASSERT_EQ(dm2.getSeamlessState(), state) << "sample " << n;
    }
    EXPECT_EQ(seen[1], 441);
    EXPECT_EQ(seen[2], 87);
    EXPECT_EQ(seen[3], 441);
}

TEST(DM2, FirstEchoArrivesAtTheDelayTime) {
    for (const float seconds : {0.1f, 0.3f, 1.0f}) {
        DM2 dm2(kBlock, kRate);
        dm2.setDelayTime(seconds, true);
        dm2.setFeedback(0.0f, true);
        dm2.setMix(1.0f, true);
        const auto expected = static_cast<std::size_t>(seconds * kRate);
        const std::size_t peak = echoPeak(dm2, expected / 2, expected * 3 / 2);
        // The line's filters and the voicing add a short group delay.
        EXPECT_NEAR(static_cast<double>(peak), static_cast<double>(expected), 0.003 * kRate) << seconds;
    }
}

TEST(DM2, DryPathAtHalfMixPassesTheInputAtUnityGain) {
    DM2 dm2(kBlock, kRate);
    dm2.setDelayTime(0.3f, true);
    dm2.setMix(0.5f, true);
    // Before any echo the output is 0.7 of the 1.32-scaled input (the 15 Hz high-pass is flat at
    // the first sample).
    EXPECT_NEAR(dm2.process(0.5f), 0.5f * 1.32f * 0.7f, 2e-3f);
}

TEST(DM2, EchoesDecayWithFeedbackBelowOne) {
    DM2 dm2(kBlock, kRate);
    const float seconds = 0.2f;
    dm2.setDelayTime(seconds, true);
    dm2.setFeedback(0.5f, true);
    dm2.setMix(1.0f, true);
    const auto period = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> peaks(4, 0.0f);
    for (std::size_t i = 0; i < period * 4 + period / 2; ++i) {
        const float y = std::fabs(dm2.process(i < 32 ? 0.5f : 0.0f));
        const std::size_t echo = (i + period / 2) / period; // echo k lies around k·period
        if (echo >= 1 && echo <= 4) {
            peaks[echo - 1] = std::max(peaks[echo - 1], y);
        }
    }
    for (std::size_t k = 1; k < peaks.size(); ++k) {
        EXPECT_LT(peaks[k], peaks[k - 1]) << "echo " << k + 1;
        EXPECT_GT(peaks[k], 0.0f) << "echo " << k + 1;
    }
}

// The fades step by 1/floor(0.01 fs) over floor(0.01 fs) samples and the clear empties the line's
// 2 fs + 1 cells 1024 a sample: 441 and 87 samples at 44.1 kHz; at 22.05 kHz, where 0.01 fs is
// 220.5, 220 steps of 1/220 (a rounded 221 would stand 0.002 apart half-way) and 44 clearing samples
// for 44101 cells; 960 and 188 at 96 kHz. At 22.05 and 96 kHz the float sum of the steps stops a
// rounding short of 1: a fade run until the sum reaches 1 takes one sample more.
TEST(DM2, SeamlessChangeFadesClearsAndFadesIn) {
    const struct {
        float rate;
        int fade, clear;
    } rows[] = {{kRate, 441, 87}, {22050.0f, 220, 44}, {96000.0f, 960, 188}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rate);
        const int fadeSamples = row.fade;
        DM2 dm2(kBlock, row.rate);
        dm2.setDelayTime(0.5f, true);
        dm2.setMix(0.5f, true);
        for (int i = 0; i < 4410; ++i) {
            dm2.process(std::sin(0.05f * static_cast<float>(i)));
        }
        dm2.setDelayTimeSeamless(0.1f);
        int counts[4] = {0, 0, 0, 0};
        AllocationCounter allocations;
        // Sample k of a fade (steps of 1/F) takes the line at 1 - k/F out and (k/F)^4 back in; the
        // clear at 0 (the ramp's float sum stays within 1e-5 of the exact fraction, four times that
        // raised to the fourth power).
        EXPECT_EQ(dm2.getFadeGain(), 1.0f);
        while (dm2.getSeamlessState() != 0) {
            const int state = dm2.getSeamlessState();
            const double k = counts[state] / static_cast<double>(row.fade);
            const double gain = state == 1 ? 1.0 - k : (state == 3 ? k * k * k * k : 0.0);
            ASSERT_NEAR(dm2.getFadeGain(), gain, state == 3 ? 4e-5 : 1e-5)
                << "state " << state << ", sample " << counts[state];
            dm2.process(0.1f);
            ++counts[state];
            ASSERT_LT(counts[state], 10000);
        }
        EXPECT_EQ(allocations.count(), 0u);
        EXPECT_EQ(counts[1], fadeSamples);
        EXPECT_EQ(counts[2], row.clear); // ceil((2 fs + 1) / 1024)
        EXPECT_EQ(counts[3], fadeSamples);
        EXPECT_EQ(dm2.getFadeGain(), 1.0f);
        EXPECT_NEAR(dm2.getClockTarget(), 4096.0f / 0.2f, 1.0f);
    }
}

TEST(DM2, SeamlessRequestRestartsTheFade) {
    DM2 dm2(kBlock, kRate);
    dm2.setDelayTimeSeamless(0.2f);
    for (int i = 0; i < 600; ++i) {
        dm2.process(0.0f);
    }
    ASSERT_EQ(dm2.getSeamlessState(), 3);
    dm2.setDelayTimeSeamless(0.3f);
    EXPECT_EQ(dm2.getSeamlessState(), 1);
    // The ramp starts again at 0: asked anew 200 samples into a fade-out, the fade-out runs its
    // whole 441 samples from there, and the later time is the one applied.
    for (int i = 0; i < 200; ++i) {
        dm2.process(0.0f);
    }
    ASSERT_EQ(dm2.getSeamlessState(), 1);
    dm2.setDelayTimeSeamless(0.25f);
    int fadingOut = 0;
    while (dm2.getSeamlessState() == 1) {
        dm2.process(0.0f);
        ASSERT_LT(++fadingOut, 10000);
    }
    EXPECT_EQ(fadingOut, 441);
    EXPECT_NEAR(dm2.getClockTarget(), 4096.0f / 0.5f, 1.0f);
}

// An ordinary time set during a seamless change moves the glides as usual: set while fading out it
// stands until the pending time replaces it, applied at once, at the fade-out's end; set while
// clearing it stays. A new seamless request restarts the change from the clear as well, and the
// clear then runs its whole 87 samples again.
TEST(DM2, ATimeSetDuringASeamlessChangeAndARestartFromTheClear) {
    DM2 dm2(kBlock, kRate);
    dm2.setDelayTime(0.1f, true);
    dm2.setDelayTimeSeamless(0.2f);
    for (int i = 0; i < 100; ++i) {
        dm2.process(0.0f);
    }
    ASSERT_EQ(dm2.getSeamlessState(), 1);
    dm2.setDelayTime(0.15f, false);
    EXPECT_NEAR(dm2.getClockTarget(), 4096.0f / 0.3f, 0.5f);
    EXPECT_NEAR(dm2.getClockSmoother().getCurrent(), 4096.0f / 0.2f, 0.5f) << "gliding, not jumped";
    EXPECT_NEAR(dm2.getShelfGainDb(), -2.0f - 8.0f * (120.0f / 140.0f), 1e-4f); // c = 120/280
    int fadingOut = 100;
    while (dm2.getSeamlessState() == 1) {
        dm2.process(0.0f);
        ASSERT_LT(++fadingOut, 10000);
    }
    EXPECT_EQ(fadingOut, 441);
    ASSERT_EQ(dm2.getSeamlessState(), 2);
    EXPECT_NEAR(dm2.getClockTarget(), 4096.0f / 0.4f, 0.5f);
    EXPECT_EQ(dm2.getClockSmoother().getCurrent(), dm2.getClockTarget()) << "the pending time at once";
    EXPECT_NEAR(dm2.getShelfGainDb(), -10.0f - 5.0f * (30.0f / 140.0f), 1e-4f); // c = 170/280
    dm2.setDelayTime(0.25f, false);
    while (dm2.getSeamlessState() != 0) {
        dm2.process(0.0f);
        ASSERT_LT(++fadingOut, 10000);
    }
    EXPECT_NEAR(dm2.getClockTarget(), 4096.0f / 0.5f, 0.5f);

    DM2 restarted(kBlock, kRate);
    restarted.setDelayTimeSeamless(0.2f);
    for (int i = 0; i < 441 + 20; ++i) {
        restarted.process(0.0f);
    }
    ASSERT_EQ(restarted.getSeamlessState(), 2);
    restarted.setDelayTimeSeamless(0.3f);
    EXPECT_EQ(restarted.getSeamlessState(), 1);
    EXPECT_EQ(restarted.getFadeGain(), 1.0f);
    int counts[4] = {0, 0, 0, 0};
    while (restarted.getSeamlessState() != 0) {
        ++counts[restarted.getSeamlessState()];
        restarted.process(0.0f);
        ASSERT_LT(counts[1] + counts[2] + counts[3], 10000);
    }
    EXPECT_EQ(counts[1], 441);
    EXPECT_EQ(counts[2], 87);
    EXPECT_EQ(counts[3], 441);
    EXPECT_NEAR(restarted.getClockTarget(), 4096.0f / 0.6f, 0.5f);
}

TEST(DM2, OutputStaysBoundedAndFiniteUnderSetterFuzz) {
    struct Case {
        float seconds;
        float feedback;
        float mix;
        bool seamless;
    };
    const Case cases[] = {
        {0.03f, 1.0f, 1.0f, false}, {0.3f, 1.5f, 0.5f, false}, {1.5f, 5.0f, 1.0f, false}, {kNaN, 1.0f, 0.0f, false},
        {kInf, 1.2f, 1.0f, true},   {-1.0f, 1.0f, 0.7f, true}, {2.5f, 1.0f, 1.0f, true},  {0.0f, 3.0f, 0.3f, false},
    };
    for (const Case& c : cases) {
        DM2 dm2(kBlock, kRate);
        dm2.setDelayTime(0.4f, true);
        dm2.setFeedback(c.feedback, false);
        dm2.setMix(c.mix, false);
        float peak = 0.0f;
        bool finite = true;
        AllocationCounter allocations;
        for (int i = 0; i < static_cast<int>(2.0f * kRate); ++i) {
            if (i == 2000) {
                c.seamless ? dm2.setDelayTimeSeamless(c.seconds) : dm2.setDelayTime(c.seconds, false);
            }
            const float x = std::sin(0.031f * static_cast<float>(i)) + (i % 997 == 0 ? 1.0f : 0.0f);
            const float y = dm2.process(x);
            finite = finite && std::isfinite(y);
            peak = std::max(peak, std::fabs(y));
        }
        EXPECT_EQ(allocations.count(), 0u) << c.seconds;
        EXPECT_TRUE(finite) << c.seconds << " " << c.feedback;
        // Wet: 0.7 · soft clip (at most 1.1); dry: 0.7 · 1.32 · |x| (at most 2) plus the high-pass overshoot.
        EXPECT_LT(peak, 3.0f) << c.seconds << " " << c.feedback;
    }
}

} // namespace

// Each flagged setter jumps its smoothers with the flag and leaves them to glide without it: the
// time its clock and extra delay, the feedback its smoother, the mix its dry and wet gains.
TEST(DM2, EachFlaggedSetterJumpsItsSmoothersWithTheFlagAndGlidesWithout) {
    struct Row {
        const char* name;
        void (*set)(DM2&, bool);
        const SmoothedValue& (*smoother)(DM2&);
    };
    const Row rows[] = {
        {"setDelayTime clock", [](DM2& d, bool now) { d.setDelayTime(0.1f, now); },
         [](DM2& d) -> const SmoothedValue& { return d.getClockSmoother(); }},
        {"setDelayTime extra", [](DM2& d, bool now) { d.setDelayTime(0.9f, now); },
         [](DM2& d) -> const SmoothedValue& { return d.getExtraDelaySmoother(); }},
        {"setFeedback", [](DM2& d, bool now) { d.setFeedback(0.8f, now); },
         [](DM2& d) -> const SmoothedValue& { return d.getFeedbackSmoother(); }},
        {"setMix dry", [](DM2& d, bool now) { d.setMix(0.9f, now); },
         [](DM2& d) -> const SmoothedValue& { return d.getDrySmoother(); }},
        {"setMix wet", [](DM2& d, bool now) { d.setMix(0.9f, now); },
         [](DM2& d) -> const SmoothedValue& { return d.getWetSmoother(); }},
    };
    auto make = [] {
        auto d = std::make_unique<DM2>(kBlock, kRate);
        d->setDelayTime(0.2f, true);
        d->setFeedback(0.3f, true);
        d->setMix(0.3f, true);
        return d;
    };
    auto run = [](DM2& d, int) {
        std::vector<float> out(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            out[static_cast<std::size_t>(i)] = d.process(0.5f * std::sin(0.021f * static_cast<float>(i)));
        }
        return out;
    };
    for (const Row& row : rows) {
        initflag::expectSmootherJumpsOrGlides(row.name, make, row.set, row.smoother, run);
    }
}
