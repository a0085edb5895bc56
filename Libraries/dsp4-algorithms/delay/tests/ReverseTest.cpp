#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DelayTestSupport.h"

#include "delay/Reverse/AcdBoilerPlateReverse.h"
#include "delay/Reverse/Reverse.h"
#include "dsp4-math/SmoothedValue.h"

// The core's forms: the delay, levels and input gain take the init flag (the levels return their
// linear gains); the feedback (always gliding) and the chase the value alone; the left input as a
// range.
static_assert(std::is_same_v<decltype(&Reverse::setDelayTime), void (Reverse::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Reverse::setDryLevel), float (Reverse::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Reverse::setWetLevel), float (Reverse::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Reverse::setFeedback), void (Reverse::*)(float)>);
static_assert(std::is_same_v<decltype(&Reverse::setInputGain), void (Reverse::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Reverse::setChase), void (Reverse::*)(float)>);
static_assert(std::is_same_v<decltype(&Reverse::process),
                             void (Reverse::*)(const float*, const float*, const float*, float*, float*)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
const float kNan = std::numeric_limits<float>::quiet_NaN();
const float kOff = -std::numeric_limits<float>::infinity();

// Runs `in` on both inputs through the core in blocks; returns the left and right outputs.
std::pair<std::vector<float>, std::vector<float>> runAll(Reverse& core, const std::vector<float>& in) {
    std::vector<float> outL(in.size()), outR(in.size());
    for (std::size_t i = 0; i + kBlock <= in.size(); i += kBlock) {
        core.process(in.data() + i, in.data() + i + kBlock, in.data() + i, outL.data() + i, outR.data() + i);
    }
    return {outL, outR};
}

Reverse configured(float delaySec, float wetDb, float dryDb, float chase) {
    Reverse core(delaySec, 0.8f, kBlock, kRate);
    core.setDelayTime(delaySec, true);
    core.setWetLevel(wetDb, true);
    core.setDryLevel(dryDb, true);
    core.setInputGain(1.0f, true);
    core.setChase(chase);
    return core;
}

// The input scale 1.5464, and the controls' starts and glides: the delay from 0 with a 0.08 s time
// constant, sample by sample; the levels and the feedback from 0 and the input gain from 1, with
// 0.02 s time constants, one step a block; the chase at 0.
TEST(Reverse, TheScaleAndTheGlidesAreTheirFigures) {
    EXPECT_EQ(Reverse::kInputScale, 1.5464f);
    Reverse core(0.1f, 0.8f, kBlock, kRate);
    EXPECT_EQ(core.getDelayTime(), 0.0f);
    EXPECT_EQ(core.getFeedback(), 0.0f);
    EXPECT_EQ(core.getInputGain(), 1.0f);
    EXPECT_EQ(core.getChase(), 0.0f);
    core.setFeedback(0.8f);
    core.setInputGain(0.0f, false);
    core.setWetLevel(0.0f, false);
    core.setDryLevel(0.0f, false);
    std::vector<float> silence(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    for (int k = 1; k <= 4; ++k) {
        core.process(silence.data(), silence.data() + kBlock, silence.data(), outL.data(), outR.data());
        const double n = static_cast<double>(k * kBlock);
        const double level = std::exp(-n / (0.02 * kRate));
        // The glide's closed form in double, against the float smoother that steps it.
        EXPECT_NEAR(core.getDelayTime(), 0.1 * (1.0 - std::exp(-n / (0.08 * kRate))), 2e-6) << k;
        EXPECT_NEAR(core.getFeedback(), 0.8 * (1.0 - level), 2e-6) << k;
        EXPECT_NEAR(core.getInputGain(), level, 2e-6) << k;
        EXPECT_NEAR(std::pow(10.0, core.getWetLevel() / 20.0), 1.0 - level, 2e-6) << k;
        EXPECT_NEAR(std::pow(10.0, core.getDryLevel() / 20.0), 1.0 - level, 2e-6) << k;
    }
    // Called a sample at a time, the delay still takes one step a sample and the feedback one step a
    // call (a block's worth of its time).
    Reverse single(0.1f, 0.8f, kBlock, kRate);
    single.setFeedback(0.8f);
    float x = 0.0f, left = 0.0f, right = 0.0f;
    for (int n = 1; n <= 64; ++n) {
        single.process(&x, &x + 1, &x, &left, &right);
        // The glide's closed form in double, against the float smoother that steps it.
        EXPECT_NEAR(single.getDelayTime(), 0.1 * (1.0 - std::exp(-n / (0.08 * kRate))), 1e-7) << "call " << n;
        EXPECT_NEAR(single.getFeedback(), 0.8 * (1.0 - std::exp(-n * kBlock / (0.02 * kRate))), 2e-6) << "call " << n;
    }
}

// The fade is 0.005805 s: 256 samples at 44.1 kHz, and 11610 at 2 MHz, where a fade 0.0000005 s
// longer or shorter would give another count.
TEST(Reverse, TheLineHoldsTwiceTheLongestDelayPlusTheFade) {
    EXPECT_NEAR(Reverse::kFadeSec, 0.005805, 5e-7);
    EXPECT_EQ(Reverse(0.1f, 0.8f, kBlock, kRate).getLineLength(), 70816);
    EXPECT_EQ(Reverse(0.005f, 0.01f, kBlock, 2.0e6f).getLineLength(), 2 * 20000 + 11610);
    // Where 0.005805 fs is not whole its integer part is added: 278 of 278.64 at 48,000 Hz.
    EXPECT_EQ(Reverse(0.1f, 0.8f, kBlock, 48000.0f).getLineLength(), 2 * 38400 + 278);
    // The longest delay's samples are whole before they are doubled: 0.10002 s is 4410.88 samples at
    // 44.1 kHz and 9601.92 at 96 kHz, so the line takes twice 4410 and twice 9601 (not 8821 or 19203).
    EXPECT_EQ(Reverse(0.1f, 0.10002f, kBlock, kRate).getLineLength(), 2 * 4410 + 256);
    EXPECT_EQ(Reverse(0.1f, 0.10002f, kBlock, 96000.0f).getLineLength(), 2 * 9601 + 557);
}

// reset jumps every glide to its target at once: the delay, the two levels, the feedback and the
// input gain, each set to glide from its start.
TEST(Reverse, ResetJumpsEveryGlideToItsTarget) {
    Reverse core(0.1f, 0.8f, kBlock, kRate);
    core.setDelayTime(0.3f, false);
    core.setWetLevel(-6.0f, false);
    core.setDryLevel(-12.0f, false);
    core.setFeedback(0.6f);
    core.setInputGain(0.25f, false);
    EXPECT_EQ(core.getFeedback(), 0.0f);
    EXPECT_EQ(core.getInputGain(), 1.0f);
    core.reset();
    EXPECT_FLOAT_EQ(core.getDelayTime(), 0.3f);
    EXPECT_NEAR(core.getWetLevel(), -6.0f, 1e-5f);
    EXPECT_NEAR(core.getDryLevel(), -12.0f, 1e-5f);
    EXPECT_EQ(core.getFeedback(), 0.6f);
    EXPECT_EQ(core.getInputGain(), 0.25f);

    // reset also empties the line: a core charged with repeats plays silence after it, where its twin
    // left as it was still plays them back.
    Reverse charged = configured(0.1f, 0.0f, kOff, 0.0f), twin = configured(0.1f, 0.0f, kOff, 0.0f);
    charged.setFeedback(0.9f);
    twin.setFeedback(0.9f);
    const std::vector<float> noise = delaytest::noise(kBlock * 300, 17);
    runAll(charged, noise);
    runAll(twin, noise);
    charged.reset();
    const std::vector<float> silence(kBlock * 300, 0.0f);
    const auto [afterLeft, afterRight] = runAll(charged, silence);
    EXPECT_TRUE(std::all_of(afterLeft.begin(), afterLeft.end(), [](float x) { return x == 0.0f; }));
    const std::vector<float> twinLeft = runAll(twin, silence).first;
    EXPECT_GT(*std::max_element(twinLeft.begin(), twinLeft.end()), 0.01f);
}

// A delay past the longest, built or set, is held to it: maxDelaySec x fs samples.
TEST(Reverse, ADelayPastTheLongestIsHeldToIt) {
    Reverse built(3.0f, 1.0f, kBlock, kRate);
    built.reset(); // the delay jumps to its target
    EXPECT_EQ(built.getDelayTime(), 1.0f);
    Reverse set(0.1f, 0.8f, kBlock, kRate);
    set.setDelayTime(2.0f, true);
    EXPECT_FLOAT_EQ(set.getDelayTime(), 0.8f);
}

// Two clicks recorded 10 samples apart come back in the opposite order, 10 samples apart, on the
// left only (chase 0), each the 1.5464-scaled mono sum of both inputs.
TEST(Reverse, ASegmentPlaysWhatWasRecordedBackwards) {
    Reverse core = configured(0.1f, 0.0f, kOff, 0.0f);
    std::vector<float> in(kBlock * 400, 0.0f);
    in[1000] = 1.0f; // the first click
    in[1010] = 0.5f; // the second, smaller
    const auto [left, right] = runAll(core, in);
    std::vector<std::size_t> spikes;
    for (std::size_t i = 1011; i < left.size(); ++i) {
        if (std::fabs(left[i]) > 1e-3f) {
            spikes.push_back(i);
        }
    }
    ASSERT_GE(spikes.size(), 2u);
    EXPECT_EQ(spikes[1] - spikes[0], 10u);
    // The later, smaller click first; the envelope weighs the two nearly alike mid-segment.
    EXPECT_NEAR(left[spikes[0]] / left[spikes[1]], 0.5f, 0.05f);
    EXPECT_LE(std::fabs(left[spikes[1]]), 2.0f * Reverse::kInputScale + 1e-4f);
    EXPECT_TRUE(std::all_of(right.begin(), right.end(), [](float x) { return x == 0.0f; }));
}

// Each segment's envelope: at the segment's start it jumps to 0 and rises with the 200 Hz one-pole
// (1 - p^(m+1) m samples on, p = exp(-2π·200/fs)); (int)(0.005805 fs) samples before the segment's
// end it is set to 1 and falls (p^(j+1)). A line full of the same value shows it whole. At 44,100 Hz
// the fade is 256 samples; at 48,000 Hz 0.005805 fs is 278.64 and its integer part, 278, is taken.
TEST(Reverse, EachSegmentRisesFromZeroAndFallsOverItsLastFadeLength) {
    for (const auto& [rate, fade] : {std::pair{44100.0f, 256}, std::pair{48000.0f, 278}}) {
        SCOPED_TRACE(rate);
        Reverse core(0.1f, 0.8f, kBlock, rate);
        core.setDelayTime(0.1f, true);
        core.setWetLevel(0.0f, true);
        core.setDryLevel(kOff, true);
        core.setInputGain(1.0f, true);
        const std::vector<float> dc(kBlock * 1600, 1.0f);
        const auto [left, right] = runAll(core, dc);
        const double recorded = 2.0 * Reverse::kInputScale; // (a + b) x input gain 1
        const double p = std::exp(-2.0 * 3.141592653589793 * 200.0 / static_cast<double>(rate));
        const int segment = static_cast<int>(0.1f * rate);
        const auto envelope = [&](std::size_t i) { return static_cast<double>(left[i]) / recorded; };
        std::size_t start = 0;
        for (std::size_t i = 30000; i < left.size(); ++i) {
            if (envelope(i - 1) < 0.002 && envelope(i) > 0.02) {
                start = i;
                break;
            }
        }
        ASSERT_GT(start, 0u);
        ASSERT_LT(start + 2 * segment, left.size());
        const struct {
            int m;
            double expected;
        } points[] = {{0, 1.0 - p},
                      {100, 1.0 - std::pow(p, 101)},
                      {segment - fade - 1, 1.0 - std::pow(p, segment - fade)},
                      {segment - fade, p},
                      {segment - fade + 100, std::pow(p, 101)},
                      {segment - 1, std::pow(p, fade)},
                      {segment, 1.0 - p}};
        for (const auto& q : points) {
            EXPECT_NEAR(envelope(start + static_cast<std::size_t>(q.m)), q.expected, 2e-4) << "sample " << q.m;
        }
    }
}

// The feedback records plain forward repeats through the forward tap, which each restart places at
// the new segment's start and the next sample reads first: a repeat lands one delay and one sample
// after what it repeats. A click therefore comes back reversed once a segment, the feedback times as
// loud as the time before, each time one sample earlier in its segment (the playback runs from the
// newest sample back): 4409 samples apart for a 4410-sample delay, and for one of 4410.7 samples, whose
// segments last its integer part.
TEST(Reverse, TheFeedbackRecordsForwardRepeatsADelayAndASampleApart) {
    for (const float seconds : {0.1f, 4410.7f / kRate}) {
        SCOPED_TRACE(seconds);
        Reverse core = configured(seconds, 0.0f, kOff, 0.0f);
        core.setFeedback(0.5f);
        std::vector<float> in(kBlock * 1400, 0.0f);
        in[30000] = 1.0f;
        const auto [left, right] = runAll(core, in);
        std::vector<std::size_t> spikes;
        for (std::size_t i = 30001; i + 1 < left.size(); ++i) {
            if (std::fabs(left[i]) > 1e-4f && std::fabs(left[i]) >= std::fabs(left[i - 1]) &&
                std::fabs(left[i]) > std::fabs(left[i + 1])) {
                spikes.push_back(i);
            }
        }
        ASSERT_GE(spikes.size(), 4u);
        for (std::size_t k = 1; k < 4; ++k) {
            EXPECT_EQ(spikes[k] - spikes[k - 1], 4409u) << k;
            EXPECT_NEAR(left[spikes[k]] / left[spikes[k - 1]], 0.5f, 1e-5f) << k;
        }
    }
}

// Chase x sends x of the (scaled) dry signal to the left output and 1 − x to the right, and the
// reversed signal the other way: 1 − x of it to the left and x to the right (chase 0 plays it on
// the left alone, 1 on the right alone, 0.5 half on each). The chase is taken at once and as it
// comes, past 0..1 too (1.5 and -0.5 weigh the sides by 1.5 and -0.5).
TEST(Reverse, ChaseSplitsTheDrySignalBetweenTheOutputs) {
    for (const float chase : {0.0f, 0.5f, 1.0f, 1.5f, -0.5f}) {
        Reverse core = configured(0.1f, kOff, 0.0f, chase);
        EXPECT_EQ(core.getChase(), chase);
        const std::vector<float> dc(kBlock, 1.0f);
        const auto [left, right] = runAll(core, dc);
        EXPECT_FLOAT_EQ(left[10], Reverse::kInputScale * chase) << chase;
        EXPECT_FLOAT_EQ(right[10], Reverse::kInputScale * (1.0f - chase)) << chase;
    }
    std::vector<float> clicks(kBlock * 400, 0.0f);
    clicks[1000] = 1.0f;
    clicks[1010] = 0.5f;
    Reverse alone = configured(0.1f, 0.0f, kOff, 0.0f);
    const std::vector<float> reversed = runAll(alone, clicks).first;
    ASSERT_GT(*std::max_element(reversed.begin(), reversed.end()), 0.1f);
    for (const float chase : {0.5f, 1.0f}) {
        Reverse core = configured(0.1f, 0.0f, kOff, chase);
        const auto [left, right] = runAll(core, clicks);
        for (std::size_t i = 0; i < clicks.size(); ++i) {
            ASSERT_EQ(left[i], reversed[i] * (1.0f - chase)) << chase << " " << i;
            ASSERT_EQ(right[i], reversed[i] * chase) << chase << " " << i;
        }
    }
}

// The two inputs apart: the line records the sum of both scaled inputs, so a signal on the left input
// alone and the same signal on the right alone leave the same reversed echoes on both sides, bit for
// bit; each side's dry share is its own input's.
TEST(Reverse, TheLineRecordsBothInputsAndEachSideKeepsItsOwnDry) {
    const std::vector<float> x = delaytest::noise(kBlock * 300, 81), silence(x.size(), 0.0f);
    const auto run = [](Reverse& core, const std::vector<float>& l, const std::vector<float>& r) {
        std::pair<std::vector<float>, std::vector<float>> out{std::vector<float>(l.size()), std::vector<float>(l.size())};
        for (std::size_t i = 0; i + kBlock <= l.size(); i += kBlock) {
            core.process(l.data() + i, l.data() + i + kBlock, r.data() + i, out.first.data() + i, out.second.data() + i);
        }
        return out;
    };
    Reverse fromLeft = configured(0.1f, 0.0f, kOff, 0.5f), fromRight = configured(0.1f, 0.0f, kOff, 0.5f);
    fromLeft.setFeedback(0.5f);
    fromRight.setFeedback(0.5f);
    const auto left = run(fromLeft, x, silence);
    const auto right = run(fromRight, silence, x);
    EXPECT_EQ(left.first, right.first);
    EXPECT_EQ(left.second, right.second);
    EXPECT_GT(*std::max_element(left.second.begin(), left.second.end()), 0.1f);

    const std::vector<float> y = delaytest::noise(x.size(), 82);
    Reverse dry = configured(0.1f, kOff, 0.0f, 0.5f);
    const auto out = run(dry, x, y);
    for (std::size_t i = 0; i < x.size(); ++i) {
        ASSERT_EQ(out.first[i], Reverse::kInputScale * x[i] * 0.5f) << i;
        ASSERT_EQ(out.second[i], Reverse::kInputScale * y[i] * 0.5f) << i;
    }
}

// The flagged setters: with the flag the value is there at once, without it the setting stays where
// it was until the next block, which moves it part of the way.
TEST(Reverse, TheFlaggedSettersJumpWithTheFlagAndGlideWithout) {
    struct Row {
        const char* name;
        void (*set)(Reverse&, bool);
        float (*get)(const Reverse&);
        float value;
    };
    const Row rows[] = {
        {"delay", [](Reverse& r, bool f) { r.setDelayTime(0.3f, f); }, [](const Reverse& r) { return r.getDelayTime(); },
         0.3f},
        {"wet", [](Reverse& r, bool f) { r.setWetLevel(-6.0f, f); }, [](const Reverse& r) { return r.getWetLevel(); },
         -6.0f},
        {"dry", [](Reverse& r, bool f) { r.setDryLevel(-12.0f, f); }, [](const Reverse& r) { return r.getDryLevel(); },
         -12.0f},
        {"input gain", [](Reverse& r, bool f) { r.setInputGain(0.25f, f); },
         [](const Reverse& r) { return r.getInputGain(); }, 0.25f},
    };
    std::vector<float> silence(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    for (const Row& row : rows) {
        Reverse jumped(0.1f, 0.8f, kBlock, kRate), gliding(0.1f, 0.8f, kBlock, kRate);
        // Every glide at its start (the delay at 0.1 s, the levels at 0 dB, the input gain at 1).
        for (Reverse* core : {&jumped, &gliding}) {
            core->setWetLevel(0.0f, true);
            core->setDryLevel(0.0f, true);
            core->reset();
        }
        const float start = row.get(gliding);
        row.set(jumped, true);
        row.set(gliding, false);
        EXPECT_NEAR(row.get(jumped), row.value, 1e-5f) << row.name;
        EXPECT_EQ(row.get(gliding), start) << row.name;
        gliding.process(silence.data(), silence.data() + kBlock, silence.data(), outL.data(), outR.data());
        const float step = row.get(gliding);
        EXPECT_GT(std::fabs(step - start), 0.0f) << row.name;
        EXPECT_LT(std::fabs(step - start), std::fabs(row.value - start)) << row.name;
    }
}

// The feedback is the factor as it comes, past 1 and below 0 too (the wrapper holds its own control).
TEST(Reverse, TheFeedbackIsTheFactorAsItComes) {
    for (const float factor : {1.5f, -2.0f, 0.4f}) {
        Reverse core(0.1f, 0.8f, kBlock, kRate);
        core.setFeedback(factor);
        core.reset();
        EXPECT_EQ(core.getFeedback(), factor);
    }
}

// The levels glide once per process call at the block rate; a block size below 1 is taken as 1,
// so the core built with one still glides (at 0 the rate was infinite and the dry level never left
// 0; below 0 it was negative and the level ran away) and only as far as its target.
TEST(Reverse, ABlockSizeBelowOneStillGlidesTheLevelsTowardTheirTargets) {
    for (const int blockSize : {0, -64}) {
        Reverse core(0.1f, 0.8f, blockSize, kRate);
        core.setWetLevel(kOff, true);
        core.setDryLevel(0.0f, false);
        core.setInputGain(1.0f, true);
        core.setChase(1.0f);
        const std::vector<float> dc(kBlock * 200, 1.0f);
        const auto [left, right] = runAll(core, dc);
        const float first = left[kBlock - 1];
        const float last = left.back();
        EXPECT_GT(first, 0.0f) << blockSize;
        EXPECT_GT(last, first) << blockSize;
        EXPECT_LT(last, Reverse::kInputScale) << blockSize;
    }
}

// Level x: wet x and dry 1 − x, each at 0.001 or more; the unit's delay starts with the input
// gain gliding from 1 to 0.
TEST(AcdBoilerPlateReverse, LevelSplitsWetAndDryAndTheInputGainGlidesToZeroUntilSet) {
    struct Case {
        float level, wet, dry;
    };
    for (const Case& c : {Case{1.0f, 1.0f, 0.001f}, Case{0.0f, 0.001f, 0.999f}, Case{0.3f, 0.3f, 0.7f},
                          Case{kNan, 0.001f, 0.999f}, Case{5.0f, 1.0f, 0.001f}}) {
        AcdBoilerPlateReverse delay(kBlock, kRate);
        delay.setLevel(c.level, true);
        EXPECT_NEAR(std::pow(10.0f, delay.getCore().getWetLevel() / 20.0f), c.wet, 1e-6f) << c.level;
        EXPECT_NEAR(std::pow(10.0f, delay.getCore().getDryLevel() / 20.0f), c.dry, 1e-6f) << c.level;
    }
    // Without the flag both levels glide there from where they stand (the wet at 0, the dry at 1).
    AcdBoilerPlateReverse gliding(kBlock, kRate);
    gliding.setLevel(0.6f, false);
    EXPECT_EQ(std::pow(10.0f, gliding.getCore().getWetLevel() / 20.0f), 0.0f);
    EXPECT_EQ(std::pow(10.0f, gliding.getCore().getDryLevel() / 20.0f), 1.0f);
    std::vector<float> silence(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    gliding.process(silence.data(), silence.data(), outL.data(), outR.data());
    const double step = 1.0 - std::exp(-kBlock / (0.02 * kRate));
    // The glide's closed form in double, against the float smoother that steps it.
    EXPECT_NEAR(std::pow(10.0f, gliding.getCore().getWetLevel() / 20.0f), 0.6 * step, 1e-6);
    EXPECT_NEAR(std::pow(10.0f, gliding.getCore().getDryLevel() / 20.0f), 1.0 - 0.6 * step, 1e-6);

    AcdBoilerPlateReverse delay(kBlock, kRate);
    EXPECT_FLOAT_EQ(delay.getCore().getInputGain(), 1.0f);
    std::vector<float> l(kBlock, 0.0f), r(kBlock, 0.0f);
    for (int b = 0; b < 300; ++b) {
        delay.process(l.data(), r.data(), l.data(), r.data());
    }
    EXPECT_LT(delay.getCore().getInputGain(), 1e-3f);
}

// The delay's core is built at 0.1 s, and the first segment lasts that long before the glide toward
// the unit's 0.15 s starts the next: the reversed signal (left alone at chase 0) stays silent, reading
// back through the empty line, for 4410 samples, and the first restart plays the newest recording.
// The line is the unit's 0.8 s one.
TEST(AcdBoilerPlateReverse, TheFirstSegmentLastsTheCoresBuiltDelay) {
    AcdBoilerPlateReverse delay(kBlock, kRate);
    delay.setLevel(1.0f, true);
    std::vector<float> l(kBlock * 200, 1.0f), r(kBlock * 200, 1.0f), outL(l.size()), outR(l.size());
    for (std::size_t i = 0; i < l.size(); i += kBlock) {
        delay.process(l.data() + i, r.data() + i, outL.data() + i, outR.data() + i);
    }
    const auto first = static_cast<std::size_t>(
        std::find_if(outL.begin(), outL.end(), [](float y) { return y != 0.0f; }) - outL.begin());
    EXPECT_EQ(first, 4410u);
    // Its line is built for 0.8 s: twice that and the fade, and a time past it held there.
    EXPECT_EQ(delay.getCore().getLineLength(), 70816);
    delay.setDelayTime(0.9f, true);
    EXPECT_FLOAT_EQ(delay.getCore().getDelayTime(), 0.8f);
}

// As built the delay is its core given the dry signal at 0 dB at once and then, gliding, wet
// 20 log10(0.3) dB and dry 20 log10(0.7) dB (each formed in double, rounded once), 0.15 s, feedback
// 0.3, input gain 0 and chase 0: the two play noise alike, bit for bit, on both sides, and glide
// their levels alike block by block.
TEST(AcdBoilerPlateReverse, AsBuiltItPlaysAsItsCoreGivenItsStartingSettings) {
    AcdBoilerPlateReverse delay(kBlock, kRate);
    Reverse twin(0.1f, AcdBoilerPlateReverse::kMaxDelaySec, kBlock, kRate);
    twin.setDryLevel(0.0f, true);
    twin.setWetLevel(static_cast<float>(20.0 * std::log10(0.3)), false);
    twin.setDryLevel(static_cast<float>(20.0 * std::log10(0.7)), false);
    twin.setDelayTime(0.15f, false);
    twin.setFeedback(0.3f);
    twin.setInputGain(0.0f, false);
    twin.setChase(0.0f);
    const std::vector<float> left = delaytest::noise(static_cast<std::size_t>(kRate), 3u);
    const std::vector<float> right = delaytest::noise(left.size(), 4u);
    std::vector<float> outL(kBlock), outR(kBlock), twinL(kBlock), twinR(kBlock);
    for (std::size_t i = 0; i + kBlock <= left.size(); i += kBlock) {
        std::vector<float> inL(left.begin() + static_cast<std::ptrdiff_t>(i),
                               left.begin() + static_cast<std::ptrdiff_t>(i + kBlock));
        std::vector<float> inR(right.begin() + static_cast<std::ptrdiff_t>(i),
                               right.begin() + static_cast<std::ptrdiff_t>(i + kBlock));
        delay.process(inL.data(), inR.data(), outL.data(), outR.data());
        twin.process(inL.data(), inL.data() + kBlock, inR.data(), twinL.data(), twinR.data());
        for (int k = 0; k < kBlock; ++k) {
            ASSERT_EQ(outL[static_cast<std::size_t>(k)], twinL[static_cast<std::size_t>(k)]) << i + k;
            ASSERT_EQ(outR[static_cast<std::size_t>(k)], twinR[static_cast<std::size_t>(k)]) << i + k;
        }
        // The levels as they glide: the reversed signal is silent for the first segment, and by its
        // end both glides have come to rest, so only the glide itself shows a starting level apart.
        ASSERT_EQ(delay.getCore().getWetLevel(), twin.getWetLevel()) << i;
        ASSERT_EQ(delay.getCore().getDryLevel(), twin.getDryLevel()) << i;
    }
}

TEST(AcdBoilerPlateReverse, OutputStaysFiniteAndBoundedUnderASetterFuzzTableAndProcessAllocatesNothing) {
    struct Setting {
        float level, time, feedback, attenuate, chase;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Setting table[] = {{0.5f, 0.15f, 0.3f, 0.5f, 0.0f}, {1.0f, 0.03f, 1.0f, 1.0f, 1.0f},
                             {1.0f, 0.8f, 1.0f, 1.0f, 0.5f},  {1.0f, 0.03f, 4.0f, 3.0f, 3.0f},
                             {kNan, kNan, kNan, kNan, 0.5f},  {-1.0f, inf, 1.5f, -1.0f, -1.0f},
                             {1.0f, -1.0f, 1.0f, 1.0f, 1.0f}};
    const std::vector<float> in = delaytest::noise(static_cast<std::size_t>(2.0f * kRate), 12u);
    for (const Setting& s : table) {
        AcdBoilerPlateReverse delay(kBlock, kRate);
        delay.setLevel(s.level, true);
        delay.setDelayTime(s.time, true);
        delay.setFeedback(s.feedback, true);
        delay.setAttenuate(s.attenuate, true);
        delay.setChase(s.chase);
        const float loudest = delaytest::fuzzPeak(in, [&](float* l, float* r) { delay.process(l, r, l, r); });
        // A chase that is no number weighs the outputs by no number (the unit's output guard makes
        // them 0); it has its own test. A chase of 3 weighs the reversed segment by 3 and the direct path by -2, and an
        // attenuation of 3 feeds the line three times as hot.
        EXPECT_LT(loudest, 450.0f) << s.time << " " << s.feedback;
    }
}


// The core's block against its steps written out, bit for bit, with the two inputs apart, from a line
// and glides of our own built and set as the core builds and sets its own: once a block the dry,
// wet, feedback and input-gain glides; per sample each input times 1.5464, the time glide's integer
// part as the segment length, the reverse and forward reads (the reverse tap stepping back, the
// forward one on), a segment restart where the reverse tap meets the segment's start (a new start one
// length behind the write, the fade-out's start 256 samples on, the forward tap at the new start,
// the reverse one at the write, the envelope from 0 toward 1), the envelope turned toward 0 at the
// fade's start, the envelope times the reversed read times the wet gain, each side's scaled input
// under the dry gain and its chase share, and the line's write of both scaled inputs times the input
// gain over the forward read times the feedback. The time glides to a new length midway.
TEST(Reverse, TheBlockIsItsStepsWithTheInputsApart) {
    Reverse core(0.05f, 0.2f, kBlock, kRate);
    const float blockRate = kRate / static_cast<float>(kBlock);
    const TimeConstantSec glide{0.02f};
    SmoothedValue time(0.0f, TimeConstantSec{0.08f}, kRate), wet(0.0f, glide, blockRate), dry(0.0f, glide, blockRate),
        envelope(0.0f, 200.0f, kRate), fb(0.0f, glide, blockRate), gin(1.0f, glide, blockRate);
    const int fadeLength = static_cast<int>(Reverse::kFadeSec * kRate);
    const int length = 2 * static_cast<int>(0.2f * kRate) + fadeLength;
    ASSERT_EQ(core.getLineLength(), length);
    const auto wrap = [length](int p) { return p < 0 ? p + length : (p >= length ? p - length : p); };
    std::vector<float> line(static_cast<std::size_t>(length), 0.0f);
    int write = length - 1, reverse = length - 1;
    time.setTarget(0.05f * kRate);
    int segment = static_cast<int>(0.05f * kRate);
    int start = wrap(write - segment), fadeStart = wrap(start + fadeLength), forward = start;
    envelope.setTarget(1.0f);
    dry.setTarget(core.setDryLevel(-2.0f, false));
    wet.setTarget(core.setWetLevel(-1.0f, false));
    core.setFeedback(0.5f);
    fb.setTarget(0.5f);
    core.setInputGain(0.8f, false);
    gin.setTarget(0.8f);
    core.setChase(0.3f);
    const float chaseRight = 0.3f, chaseLeft = 1.0f - 0.3f;
    int restarts = 0;
    constexpr int kBlocks = 500;
    const std::vector<float> noiseL = delaytest::noise(static_cast<std::size_t>(kBlock) * kBlocks, 201u),
                             noiseR = delaytest::noise(static_cast<std::size_t>(kBlock) * kBlocks, 202u);
    std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < kBlocks; ++b) {
        if (b == 200) {
            core.setDelayTime(0.08f, false);
            time.setTarget(0.08f * kRate);
        }
        const std::size_t at = static_cast<std::size_t>(b) * kBlock;
        for (std::size_t i = 0; i < l.size(); ++i) {
            const bool playing = b % 120 < 50;
            l[i] = playing ? noiseL[at + i] : 0.0f;
            r[i] = playing ? 0.5f * noiseR[at + i] : 0.0f;
        }
        core.process(l.data(), l.data() + kBlock, r.data(), outL.data(), outR.data());
        const float gd = dry.process(), gw = wet.process(), g = fb.process(), in = gin.process();
        for (std::size_t i = 0; i < l.size(); ++i) {
            const float a = 1.5464f * l[i], c = 1.5464f * r[i];
            segment = static_cast<int>(time.process());
            const float backward = line[static_cast<std::size_t>(reverse)];
            const float onward = line[static_cast<std::size_t>(forward)];
            reverse = reverse == 0 ? length - 1 : reverse - 1;
            forward = forward + 1 == length ? 0 : forward + 1;
            if (reverse == start) {
                ++restarts;
                start = wrap(write - segment);
                fadeStart = wrap(start + fadeLength);
                forward = start;
                reverse = write;
                envelope.setCurrent(0.0f);
                envelope.setTarget(1.0f);
            }
            if (reverse == fadeStart) {
                envelope.setCurrent(1.0f);
                envelope.setTarget(0.0f);
            }
            const float v = envelope.process() * backward * gw;
            ASSERT_EQ(outL[i], a * gd * (1.0f - chaseLeft) + v * chaseLeft) << "block " << b << " sample " << i;
            ASSERT_EQ(outR[i], c * gd * (1.0f - chaseRight) + v * chaseRight) << "block " << b << " sample " << i;
            line[static_cast<std::size_t>(write)] = (a + c) * in + onward * g;
            write = write + 1 == length ? 0 : write + 1;
        }
    }
    EXPECT_GT(restarts, 10);
}

} // namespace
