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

#include "delay/BVReverse/BVReverse.h"
#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/LinearRamp.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = delaytest::kFuzzBlock;

// Wet only, no feedback, the given forward level, the cuts open; the block smoothers settle.
void wetOnly(BVReverse& delay, float seconds, float forward) {
    delay.setDelayTime(seconds, true);
    delay.setWetDryMix(1.0f, true);
    delay.setFeedback(0.0f, true);
    delay.setFwdLevel(forward, true);
    delay.setLowShelfGain(0.0f);
    delay.setHighShelfGain(0.0f);
    std::vector<float> silence(kBlock, 0.0f), out(kBlock);
    for (int b = 0; b < 200; ++b) {
        delay.process(silence.data(), silence.data(), out.data(), out.data());
    }
}

// The two cuts take their gain alone (no jump-or-glide flag), so a unit's init and set make the
// same call. A flag parameter coming back fails to build here.
static_assert(std::is_same_v<decltype(&BVReverse::setLowShelfGain), void (BVReverse::*)(float)>,
              "BVReverse::setLowShelfGain takes the gain alone");
static_assert(std::is_same_v<decltype(&BVReverse::setHighShelfGain), void (BVReverse::*)(float)>,
              "BVReverse::setHighShelfGain takes the gain alone");
// The time, feedback, mix and both levels take the init flag; the seamless change the time alone.
static_assert(std::is_same_v<decltype(&BVReverse::setDelayTime), void (BVReverse::*)(float, bool)>,
              "BVReverse::setDelayTime takes the init flag");
static_assert(std::is_same_v<decltype(&BVReverse::setDelayTimeSeamless), void (BVReverse::*)(float)>,
              "BVReverse::setDelayTimeSeamless takes the time alone");
static_assert(std::is_same_v<decltype(&BVReverse::setFeedback), void (BVReverse::*)(float, bool)>,
              "BVReverse::setFeedback takes the init flag");
static_assert(std::is_same_v<decltype(&BVReverse::setWetDryMix), void (BVReverse::*)(float, bool)>,
              "BVReverse::setWetDryMix takes the init flag");
static_assert(std::is_same_v<decltype(&BVReverse::setFwdLevel), void (BVReverse::*)(float, bool)>,
              "BVReverse::setFwdLevel takes the init flag");
static_assert(std::is_same_v<decltype(&BVReverse::setInputLevel), void (BVReverse::*)(float, bool)>,
              "BVReverse::setInputLevel takes the init flag");

std::vector<float> run(BVReverse& delay, const std::vector<float>& in) {
    std::vector<float> outL(in.size()), outR(in.size());
    for (std::size_t i = 0; i + kBlock <= in.size(); i += kBlock) {
        delay.process(&in[i], &in[i], &outL[i], &outR[i]);
    }
    return outL;
}

// Within two delay times of an impulse the line holds it once plus the feedback times its first
// return, so what the feedback adds there is linear in it: a negative feedback adds the mirror of
// what the positive one adds.
TEST(BVReverse, ANegativeFeedbackReturnsTheEchoesInverted) {
    const float seconds = 0.1f;
    const std::size_t twoTimes = static_cast<std::size_t>(2.0f * seconds * kRate) / kBlock * kBlock;
    const auto response = [&](float feedback) {
        BVReverse delay(kBlock, kRate);
        wetOnly(delay, seconds, 1.0f);
        delay.setFeedback(feedback, true);
        std::vector<float> in(twoTimes, 0.0f);
        in[0] = 1.0f;
        return run(delay, in);
    };
    const std::vector<float> none = response(0.0f), up = response(0.5f), down = response(-0.5f);
    float added = 0.0f;
    for (std::size_t i = 0; i < twoTimes; ++i) {
        ASSERT_EQ(down[i] - none[i], -(up[i] - none[i])) << i;
        added = std::fmax(added, std::fabs(up[i] - none[i]));
    }
    EXPECT_GT(added, 0.01f);
}

TEST(BVReverse, SettingsMapOntoLengthsLevelsAndCuts) {
    struct Case {
        const char* what;
        void (*set)(BVReverse&, float);
        float value;
        float (*read)(const BVReverse&);
        float expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"1 s", [](BVReverse& d, float v) { d.setDelayTime(v, true); }, 1.0f,
         [](const BVReverse& d) { return d.getTargetLengthSamples(); }, kRate},
        {"1 s segment end", [](BVReverse& d, float v) { d.setDelayTime(v, true); }, 1.0f,
         [](const BVReverse& d) { return static_cast<float>(d.getSegmentEnd()); }, kRate - 441.0f - 1.0f},
        {"10 ms is raised to 30 ms", [](BVReverse& d, float v) { d.setDelayTime(v, true); }, 0.01f,
         [](const BVReverse& d) { return d.getTargetLengthSamples(); }, 0.03f * kRate},
        {"3 s is held to 1.5 s", [](BVReverse& d, float v) { d.setDelayTime(v, true); }, 3.0f,
         [](const BVReverse& d) { return d.getTargetLengthSamples(); }, 1.5f * kRate},
        {"a NaN time is 30 ms", [](BVReverse& d, float v) { d.setDelayTime(v, true); }, nan,
         [](const BVReverse& d) { return d.getTargetLengthSamples(); }, 0.03f * kRate},
        {"forward 0 keeps the reversed level", [](BVReverse& d, float v) { d.setFwdLevel(v, true); }, 0.0f,
         [](const BVReverse& d) { return d.getReverseLevelTarget(); }, 1.0f},
        {"forward 1 lowers it to 0.831", [](BVReverse& d, float v) { d.setFwdLevel(v, true); }, 1.0f,
         [](const BVReverse& d) { return d.getReverseLevelTarget(); }, 0.831f},
        {"forward 1 at full level", [](BVReverse& d, float v) { d.setFwdLevel(v, true); }, 1.0f,
         [](const BVReverse& d) { return d.getForwardLevelTarget(); }, 1.0f},
        {"forward 0.5 along t20", [](BVReverse& d, float v) { d.setFwdLevel(v, true); }, 0.5f,
         [](const BVReverse& d) { return d.getForwardLevelTarget(); }, StandardTaper("t20").calc(0.5f)},
        {"forward 0.5 lowers the reversed level along t10r", [](BVReverse& d, float v) { d.setFwdLevel(v, true); },
         0.5f, [](const BVReverse& d) { return d.getReverseLevelTarget(); },
         StandardTaper("t10r").calc(0.5f) * 0.169f + 0.831f},
        {"low cut at -20 dB along t20", [](BVReverse& d, float v) { d.setLowShelfGain(v); }, -20.0f,
         [](const BVReverse& d) { return d.getLowCutTargetHz(); }, 520.0f - StandardTaper("t20").calc(0.5f) * 510.0f},
        {"high cut at -20 dB along t20r", [](BVReverse& d, float v) { d.setHighShelfGain(v); }, -20.0f,
         [](const BVReverse& d) { return d.getHighCutTargetHz(); },
         1800.0f + StandardTaper("t20r").calc(0.5f) * 18200.0f},
        {"low cut at 0 dB", [](BVReverse& d, float v) { d.setLowShelfGain(v); }, 0.0f,
         [](const BVReverse& d) { return d.getLowCutTargetHz(); }, 10.0f},
        {"low cut at -40 dB", [](BVReverse& d, float v) { d.setLowShelfGain(v); }, -40.0f,
         [](const BVReverse& d) { return d.getLowCutTargetHz(); }, 520.0f},
        {"low cut far beyond 0 dB stops at 0 Hz", [](BVReverse& d, float v) { d.setLowShelfGain(v); }, 30.0f,
         [](const BVReverse& d) { return d.getLowCutTargetHz(); }, 0.0f},
        {"low cut at -50 dB rises past 520 Hz", [](BVReverse& d, float v) { d.setLowShelfGain(v); }, -50.0f,
         [](const BVReverse& d) { return d.getLowCutTargetHz(); }, 520.0f + 510.0f * 0.5f / 15.0f},
        {"high cut at 0 dB", [](BVReverse& d, float v) { d.setHighShelfGain(v); }, 0.0f,
         [](const BVReverse& d) { return d.getHighCutTargetHz(); }, 20000.0f},
        {"high cut at -40 dB", [](BVReverse& d, float v) { d.setHighShelfGain(v); }, -40.0f,
         [](const BVReverse& d) { return d.getHighCutTargetHz(); }, 1800.0f},
        {"high cut where its law has no value is refused", [](BVReverse& d, float v) { d.setHighShelfGain(v); }, -90.0f,
         [](const BVReverse& d) { return d.getHighCutTargetHz(); }, 1800.0f},
        {"high cut at -41 dB stops at 0 Hz", [](BVReverse& d, float v) { d.setHighShelfGain(v); }, -41.0f,
         [](const BVReverse& d) { return d.getHighCutTargetHz(); }, 0.0f},
        {"high cut at +10 dB goes on past 20 kHz", [](BVReverse& d, float v) { d.setHighShelfGain(v); }, 10.0f,
         [](const BVReverse& d) { return d.getHighCutTargetHz(); },
         1800.0f + 18200.0f * std::log(25.61f * 1.25f + 1.0f) / std::log(26.61f)},
        // The mix and the forward level are knobs held to 0..1 first; a NaN is refused.
        {"mix 1.5 is held to 1", [](BVReverse& d, float v) { d.setWetDryMix(v, true); }, 1.5f,
         [](const BVReverse& d) { return d.getMixTarget(); }, 1.0f},
        {"mix -0.5 is held to 0", [](BVReverse& d, float v) { d.setWetDryMix(v, true); }, -0.5f,
         [](const BVReverse& d) { return d.getMixTarget(); }, 0.0f},
        {"an infinite mix is held to 1", [](BVReverse& d, float v) { d.setWetDryMix(v, true); },
         std::numeric_limits<float>::infinity(), [](const BVReverse& d) { return d.getMixTarget(); }, 1.0f},
        {"a NaN mix is refused", [](BVReverse& d, float v) { d.setWetDryMix(v, true); }, nan,
         [](const BVReverse& d) { return d.getMixTarget(); }, 0.5f},
        {"forward 1.02 is held to 1", [](BVReverse& d, float v) { d.setFwdLevel(v, true); }, 1.02f,
         [](const BVReverse& d) { return d.getForwardLevelTarget(); }, 1.0f},
        {"forward 1.02 lowers the reversed level to 0.831", [](BVReverse& d, float v) { d.setFwdLevel(v, true); },
         1.02f, [](const BVReverse& d) { return d.getReverseLevelTarget(); }, 0.831f},
        {"forward -1 is held to 0", [](BVReverse& d, float v) { d.setFwdLevel(v, true); }, -1.0f,
         [](const BVReverse& d) { return d.getForwardLevelTarget(); }, 0.0f},
        {"forward -1 keeps the reversed level", [](BVReverse& d, float v) { d.setFwdLevel(v, true); }, -1.0f,
         [](const BVReverse& d) { return d.getReverseLevelTarget(); }, 1.0f},
    };
    for (const Case& c : cases) {
        BVReverse delay(kBlock, kRate);
        c.set(delay, c.value);
        // Within a few float steps: the cutoffs (10, 520, 1800, 20000 Hz) well inside half a hertz.
        EXPECT_NEAR(c.read(delay), c.expected, 2e-5f * std::max(1.0f, c.expected)) << c.what;
    }
}

// A rising input comes back falling: inside a segment each output sample is the input sample
// before the last one, one input step lower.
// The length glides with 0.08 s a step a sample; feedback, mix, both levels and both cuts with
// 0.02 s a step a block. Half a unit of the last digit either side gives another weight.
// Where 0.99 fs, 0.01 fs and the target length are not whole, each is cut to its integer part: at
// 44170 Hz the built segment end is floor(43728.3) = 43728; a 1 s segment ends int(44170 - floor(441.7)
// - 1) = 43728 (43727 were the crossfade rounded); 30 ms (1325.1 samples) end at int(883.1) = 883.
TEST(BVReverse, AtARateOfNoWholeHundredthTheSegmentEndsTakeTheIntegerParts) {
    const struct {
        float rate, seconds;
        int built, end;
    } rows[] = {{44170.0f, 1.0f, 43728, 43728}, {44170.0f, 0.03f, 43728, 883}, {96000.0f, 1.0f, 95040, 95039}};
    for (const auto& r : rows) {
        BVReverse delay(kBlock, r.rate);
        EXPECT_EQ(delay.getSegmentEnd(), r.built) << r.rate;
        delay.setDelayTime(r.seconds, true);
        EXPECT_EQ(delay.getSegmentEnd(), r.end) << r.rate << " " << r.seconds;
    }
}

TEST(BVReverse, EachSmootherHasItsTimeConstantAndRate) {
    BVReverse reverse(kBlock, kRate);
    const float blockRate = kRate / static_cast<float>(kBlock);
    const auto weight = [](float seconds, float rate) {
        return SmoothedValue(TimeConstantSec{seconds}, rate).getInputWeight();
    };
    // Each glide as built stands at its start value: length and feedback 0, mix 0.5, the forward
    // level 0, the reversed level 1 and the cuts at 520 Hz and 1800 Hz.
    const struct {
        const char* what;
        const SmoothedValue& smoother;
        float seconds;
        float rate;
        float built;
    } glides[] = {{"length", reverse.getLengthSmoother(), 0.08f, kRate, 0.0f},
                  {"feedback", reverse.getFeedbackSmoother(), 0.02f, blockRate, 0.0f},
                  {"mix", reverse.getMixSmoother(), 0.02f, blockRate, 0.5f},
                  {"forward level", reverse.getForwardLevelSmoother(), 0.02f, blockRate, 0.0f},
                  {"reverse level", reverse.getReverseLevelSmoother(), 0.02f, blockRate, 1.0f},
                  {"low cut", reverse.getLowCutSmoother(), 0.02f, blockRate, 520.0f},
                  {"high cut", reverse.getHighCutSmoother(), 0.02f, blockRate, 1800.0f}};
    for (const auto& g : glides) {
        EXPECT_EQ(g.smoother.getCurrent(), g.built) << g.what;
        EXPECT_EQ(g.smoother.getInputWeight(), weight(g.seconds, g.rate)) << g.what;
        EXPECT_NE(g.smoother.getInputWeight(), weight(g.seconds - 0.005f, g.rate)) << g.what;
        EXPECT_NE(g.smoother.getInputWeight(), weight(g.seconds + 0.005f, g.rate)) << g.what;
    }
    // An immediate forward level is set at once; the reversed level it lowers still glides there,
    // one step of its block smoother a block.
    reverse.setFwdLevel(1.0f, true);
    EXPECT_EQ(reverse.getForwardLevelSmoother().getCurrent(), 1.0f);
    EXPECT_EQ(reverse.getReverseLevelSmoother().getCurrent(), 1.0f);
    std::vector<float> in(kBlock, 0.0f), out(kBlock);
    reverse.process(in.data(), in.data(), out.data(), out.data());
    EXPECT_EQ(reverse.getForwardLevelSmoother().getCurrent(), 1.0f);
    const float w = weight(0.02f, blockRate);
    EXPECT_NEAR(reverse.getReverseLevelSmoother().getCurrent(), 1.0f - 0.169f * w, 1e-6f);

    // Each flagged setter jumps its glide with the flag and glides without it.
    const struct {
        const char* what;
        void (BVReverse::*set)(float, bool);
        float value;
        const SmoothedValue& (BVReverse::*smoother)() const;
    } flagged[] = {{"length", &BVReverse::setDelayTime, 0.5f, &BVReverse::getLengthSmoother},
                   {"feedback", &BVReverse::setFeedback, 0.6f, &BVReverse::getFeedbackSmoother},
                   {"mix", &BVReverse::setWetDryMix, 0.9f, &BVReverse::getMixSmoother},
                   {"forward level", &BVReverse::setFwdLevel, 0.7f, &BVReverse::getForwardLevelSmoother}};
    for (const auto& f : flagged) {
        initflag::expectSmootherJumpsOrGlides(
            f.what, [] { return std::make_unique<BVReverse>(kBlock, kRate); },
            [&f](BVReverse& r, bool flag) { (r.*f.set)(f.value, flag); },
            [&f](const BVReverse& r) -> const SmoothedValue& { return (r.*f.smoother)(); },
            [&in, &out](BVReverse& r, int) { r.process(in.data(), in.data(), out.data(), out.data()); });
    }
}

TEST(BVReverse, SegmentsPlayTheInputBackwards) {
    BVReverse delay(kBlock, kRate);
    wetOnly(delay, 0.2f, 0.0f);
    const float step = 1e-5f;
    std::vector<float> in(20000);
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = step * static_cast<float>(i);
    }
    const std::vector<float> out = run(delay, in);
    const std::size_t segment = static_cast<std::size_t>(0.1f * kRate);
    int falling = 0;
    int rising = 0;
    for (std::size_t i = 3 * segment; i < 4 * segment; ++i) {
        const float slope = out[i + 1] - out[i];
        if (std::fabs(slope + step) < 0.1f * step) {
            ++falling;
        } else if (slope > 0.0f) {
            ++rising;
        }
    }
    // The ramps at a segment's two ends (5 ms each) are the only samples off the falling line.
    EXPECT_GT(falling, static_cast<int>(segment) - 2 * 221 - 4);
    EXPECT_LT(rising, 2 * 221 + 4);
}

// Forward level 1 adds the forward tap, at the delay time, at 0.831 of the wet gain.
TEST(BVReverse, ForwardTapEchoesAtTheDelayTime) {
    BVReverse delay(kBlock, kRate);
    wetOnly(delay, 0.1f, 1.0f);
    std::vector<float> in(12800, 0.0f);
    in[0] = 1.0f;
    const std::vector<float> out = run(delay, in);
    const float d = 0.1f * kRate + 1.0f;
    EXPECT_NEAR(delaytest::echoGain(out, d), 0.831f, 5e-4f);
}

// The input level is a stored control with nothing behind it: any level, either way, mid-stream,
// leaves the output bit for bit that of a twin never told it.
TEST(BVReverse, TheInputLevelChangesNothing) {
    const std::vector<float> in = delaytest::noise(16 * kBlock, 5u);
    for (const float level : {0.2f, 0.0f, -1.0f}) {
        for (const bool immediate : {true, false}) {
            BVReverse told(kBlock, kRate), twin(kBlock, kRate);
            std::vector<float> toldL(kBlock), toldR(kBlock), twinL(kBlock), twinR(kBlock);
            for (std::size_t i = 0; i < in.size(); i += kBlock) {
                if (i == 4 * kBlock) {
                    told.setInputLevel(level, immediate);
                }
                told.process(&in[i], &in[i], toldL.data(), toldR.data());
                twin.process(&in[i], &in[i], twinL.data(), twinR.data());
                ASSERT_EQ(toldL, twinL) << level << " " << immediate << " block " << i / kBlock;
                ASSERT_EQ(toldR, twinR) << level << " " << immediate << " block " << i / kBlock;
            }
        }
    }
}

// The line takes the mean of the two inputs and its wet signal goes to both sides alike, while
// each side keeps its own dry input: a click on the left alone is heard dry on the left only, and
// its forward echo (half the click, times 0.831 at forward level 1) on both sides.
TEST(BVReverse, TheWetIsTheInputsMeanOnBothSidesAndTheDryStaysOnItsSide) {
    BVReverse delay(kBlock, kRate);
    wetOnly(delay, 0.1f, 1.0f);
    delay.setWetDryMix(0.5f, true); // dry and wet both "t20" of 0.5 / 0.52, just past the knees
    const float gain = StandardTaper("t20").calc(0.5f / 0.52f);
    std::vector<float> inL(12800, 0.0f), inR(12800, 0.0f), outL(12800), outR(12800);
    inL[0] = 1.0f;
    for (std::size_t i = 0; i + kBlock <= inL.size(); i += kBlock) {
        delay.process(&inL[i], &inR[i], &outL[i], &outR[i]);
    }
    EXPECT_EQ(outL[0], gain);
    EXPECT_EQ(outR[0], 0.0f);
    const float d = 0.1f * kRate + 1.0f;
    EXPECT_NEAR(delaytest::echoGain(outL, d), 0.5f * 0.831f * gain, 5e-4f);
    for (std::size_t i = 1; i < outL.size(); ++i) {
        ASSERT_EQ(outL[i], outR[i]) << "the same wet on both sides, sample " << i;
    }
}

// The mix law's knee is 0.48: the dry gain is 1 up to mix 0.48 and falls along "t20" of
// (1 - m) / 0.52 beyond, the wet gain is 1 from 0.52 on and "t20" of m / 0.52 below. A new delay starts
// at mix 0.5, both cuts at their -40 dB corners (520 Hz and 1800 Hz), forward level 0 and the
// reversed level 1, and its segments end at floor(0.99 fs).
TEST(BVReverse, TheMixKneeIsAt048AndTheBuiltSettings) {
    const StandardTaper t20("t20");
    const BVReverse built(kBlock, kRate);
    EXPECT_EQ(built.getMixTarget(), 0.5f);
    EXPECT_EQ(built.getLowCutTargetHz(), 520.0f);
    EXPECT_EQ(built.getHighCutTargetHz(), 1800.0f);
    EXPECT_EQ(built.getForwardLevelTarget(), 0.0f);
    EXPECT_EQ(built.getReverseLevelTarget(), 1.0f);
    EXPECT_EQ(built.getSegmentEnd(), static_cast<int>(std::floor(0.99f * kRate)));
    // The segment ramp starts open and rises and falls over 5 ms, as it does again after a length
    // change (half the 0.01 s crossfade); the line holds int(1.5 fs) samples, read uninterpolated.
    const float rampStep = 1.0f / (0.005f * kRate);
    EXPECT_EQ(built.getSegmentRamp().getValue(), 1.0f);
    EXPECT_FLOAT_EQ(built.getSegmentRamp().getRiseStep(), rampStep);
    EXPECT_FLOAT_EQ(built.getSegmentRamp().getFallStep(), rampStep);
    BVReverse timed(kBlock, kRate);
    timed.setDelayTime(1.0f, true);
    EXPECT_FLOAT_EQ(timed.getSegmentRamp().getRiseStep(), rampStep);
    EXPECT_FLOAT_EQ(timed.getSegmentRamp().getFallStep(), rampStep);
    EXPECT_EQ(built.getLineBufferSize(), FractionalDelay(static_cast<std::size_t>(1.5f * kRate), 0).getBufferSize());
    // The dry gain, from the first sample of a block, before the empty line gives anything back.
    for (const float m : {0.3f, 0.48f, 0.49f, 0.5f, 0.6f, 1.0f}) {
        BVReverse delay(kBlock, kRate);
        if (m != 0.5f) {
            delay.setWetDryMix(m, true);
        }
        std::vector<float> in(kBlock, 0.25f), out(kBlock);
        delay.process(in.data(), in.data(), out.data(), out.data());
        const float dry = m <= 0.48f ? 1.0f : t20.calc((1.0f - m) / 0.52f);
        EXPECT_EQ(out[0], 0.25f * dry) << m;
    }
    // The wet gain, from the forward tap's echo (0.831 of the wet gain at forward level 1).
    for (const float m : {0.3f, 0.51f, 0.52f}) {
        BVReverse delay(kBlock, kRate);
        wetOnly(delay, 0.1f, 1.0f);
        delay.setWetDryMix(m, true);
        std::vector<float> in(12800, 0.0f);
        in[0] = 1.0f;
        const std::vector<float> out = run(delay, in);
        const float wet = m >= 0.52f ? 1.0f : t20.calc(m / 0.52f);
        EXPECT_NEAR(delaytest::echoGain(out, 0.1f * kRate + 1.0f), 0.831f * wet, 5e-4f) << m;
    }
}

TEST(BVReverse, SeamlessChangeFadesClearsAndFadesIn) {
    BVReverse delay(1, kRate);
    wetOnly(delay, 0.5f, 0.5f);
    delay.setWetDryMix(0.0f, true);
    float in = 0.25f;
    float out = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        delay.process(&in, &in, &out, &out);
    }
    delay.setDelayTimeSeamless(0.2f);
    delaytest::expectSeamlessChange([&] { return delay.getSeamlessPhase(); },
                                    [&](SeamlessTimeChange::Phase at) {
                                        delay.process(&in, &in, &out, &out);
                                        if (at == SeamlessTimeChange::Phase::clearing) {
                                            ASSERT_EQ(out, 0.25f) << "the dry signal alone";
                                        }
                                    },
                                    delay.getLineBufferSize(), 1024);
    EXPECT_FLOAT_EQ(delay.getTargetLengthSamples(), 0.2f * kRate);
    // The pending time is held to 0.03 .. 1.5 s when it is applied, set at once with its segment end.
    for (const auto& [pending, held] : {std::pair{3.0f, 1.5f}, std::pair{0.005f, 0.03f}}) {
        BVReverse far(1, kRate);
        far.setDelayTimeSeamless(pending);
        float x = 0.0f, y = 0.0f;
        while (far.getSeamlessPhase() == SeamlessTimeChange::Phase::fadingOut) {
            far.process(&x, &x, &y, &y);
        }
        EXPECT_FLOAT_EQ(far.getTargetLengthSamples(), held * kRate) << pending;
        EXPECT_FLOAT_EQ(far.getLengthSmoother().getCurrent(), held * kRate) << pending;
        EXPECT_EQ(far.getSegmentEnd(), static_cast<int>(held * kRate - 441.0f - 1.0f)) << pending;
    }
}

// The fades follow their laws on the reversed segments and the forward tap alike: 1 - k/441 out,
// (k/441)^4 in. The fade steps by 1/floor(0.01 fs): at 22.05 kHz, where 0.01 fs is 220.5,
// 1 - k/220 and (k/220)^4. Each fade lasts floor(0.01 fs) samples, also at 22.05 kHz and 96 kHz,
// where the float sum of its steps stops a rounding short of 1.
TEST(BVReverse, TheSeamlessFadeOutIsLinearAndTheFadeInFollowsTheFourthPower) {
    for (const float rate : {kRate, 22050.0f, 96000.0f}) {
        SCOPED_TRACE(rate);
        delaytest::expectSeamlessFadeLaws<BVReverse>(
            [](BVReverse& d) { wetOnly(d, 0.1f, 0.5f); },
            [](BVReverse& d, float seconds) { d.setDelayTimeSeamless(seconds); },
            [](BVReverse& d, float seconds) { d.setDelayTime(seconds, true); }, rate);
    }
}

TEST(BVReverse, OutputStaysBoundedAndFiniteUnderSetterFuzz) {
    struct Case {
        float seconds, feedback, mix, forward, lowCut, highCut;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0.03f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f},    {1.5f, 1.0f, 0.5f, 1.0f, 0.0f, 0.0f},
        {0.3f, 1.0f, 1.0f, 0.0f, -40.0f, -40.0f}, {-1.0f, 5.0f, 3.0f, 4.0f, 50.0f, 80.0f},
        {nan, nan, nan, nan, nan, nan},           {inf, 1e9f, -inf, inf, -inf, inf},
    };
    const std::vector<float> in = delaytest::noise(static_cast<std::size_t>(2.0f * kRate), 17u);
    for (const Case& c : cases) {
        BVReverse delay(kBlock, kRate);
        delay.setDelayTime(c.seconds, true);
        delay.setFeedback(c.feedback, true);
        delay.setWetDryMix(c.mix, true);
        delay.setFwdLevel(c.forward, true);
        delay.setLowShelfGain(c.lowCut);
        delay.setHighShelfGain(c.highCut);
        delay.setInputLevel(1.0f, true);
        int block = 0;
        EXPECT_LT(delaytest::fuzzPeak(in,
                                      [&](float* l, float* r) {
                                          if (++block == 400) {
                                              delay.setDelayTimeSeamless(c.seconds);
                                          }
                                          delay.process(l, r, l, r);
                                      }),
                  20.0f);
    }
}


// The block against its steps written out, bit for bit, with the two inputs apart, from a line,
// cuts and a segment ramp of our own built and set as the delay builds and sets its own (its glides
// taken as set): once a block the mix through its taper, the feedback, the two corners, the forward
// level and the reverse level on the wet gain; per sample the forward tap at the gliding length, the
// reverse tap at a distance growing by two a sample under the segment ramp (up before the segment's
// end, down after it, the distance back to 0 at the length), the inputs' mean, each side's dry input
// under the faded wet, and the line's write of the forward tap through the high cut and then the low
// cut times the feedback over the mean. A time glide, then a seamless change through its fade-out,
// cleared line and fade-in.
TEST(BVReverse, TheBlockIsItsStepsWithTheInputsApartThroughASeamlessChange) {
    BVReverse delay(kBlock, kRate);
    delay.setDelayTime(0.2f, true);
    delay.setFeedback(0.5f, false);
    delay.setWetDryMix(0.6f, false);
    delay.setFwdLevel(0.4f, false);
    delay.setLowShelfGain(-20.0f);
    delay.setHighShelfGain(-10.0f);
    SmoothedValue length = delay.getLengthSmoother(), fb = delay.getFeedbackSmoother(), mix = delay.getMixSmoother(),
                  forward = delay.getForwardLevelSmoother(), reverse = delay.getReverseLevelSmoother(),
                  lowCutHz = delay.getLowCutSmoother(), highCutHz = delay.getHighCutSmoother();
    LinearRamp ramp = delay.getSegmentRamp();
    MNTaper taper("t20", 0.48f);
    FractionalDelay line(static_cast<std::size_t>(1.5f * kRate), FractionalDelay::kLinear);
    OnePoleHpf lowCut(520.0f, kRate, kBlock);
    OnePoleLpfWithZero highCut(1800.0f, kRate, kBlock);
    const std::size_t bufferSize = line.getBufferSize();
    ASSERT_EQ(bufferSize, delay.getLineBufferSize());
    const auto segmentEnd = [](float seconds) {
        return static_cast<int>(seconds * kRate - std::floor(0.01f * kRate) - 1.0f);
    };
    int end = segmentEnd(0.2f);
    ASSERT_EQ(end, delay.getSegmentEnd());
    float distance = 0.0f, fadePosition = 0.0f;
    const float fadeStep = 1.0f / std::floor(0.01f * kRate);
    std::size_t clearPosition = 0;
    int state = 0, seenStates = 0;
    constexpr int kBlocks = 1000;
    const std::size_t total = static_cast<std::size_t>(kBlock) * kBlocks;
    const std::vector<float> noiseL = delaytest::noise(total, 141u), noiseR = delaytest::noise(total, 142u);
    std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < kBlocks; ++b) {
        if (b == 300) {
            delay.setDelayTime(0.15f, false);
            length.setTarget(0.15f * kRate, false);
            end = segmentEnd(0.15f);
            ramp.setRiseTime(0.5f * 0.01f);
            ramp.setFallTime(0.5f * 0.01f);
        }
        if (b == 600) {
            delay.setDelayTimeSeamless(0.1f);
            fadePosition = 0.0f;
            clearPosition = 0;
            state = 1;
        }
        const std::size_t at = static_cast<std::size_t>(b) * kBlock;
        const bool playing = b % 200 < 60;
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            l[i] = playing ? noiseL[at + i] : 0.0f;
            r[i] = playing ? 0.5f * noiseR[at + i] : 0.0f;
        }
        delay.process(l.data(), r.data(), outL.data(), outR.data());
        float gd = 0.0f, gw = 0.0f;
        taper.calc(mix.process(), gd, gw);
        const float g = fb.process();
        lowCut.setFreq(lowCutHz.process());
        highCut.setFreq(highCutHz.process());
        const float f = forward.process();
        gw *= reverse.process();
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            const float fwd = line.read(length.process());
            const float rev = line.read(distance);
            distance += 2.0f;
            const float rampNow = ramp.step(distance < static_cast<float>(end));
            if (distance >= length.getTarget()) {
                distance = 0.0f;
            }
            const float w = rampNow * rev + f * fwd;
            const float x = (l[i] + r[i]) * 0.5f;
            seenStates |= 1 << state;
            float fade = 1.0f;
            if (state == 2) {
                ASSERT_EQ(outL[i], l[i] * gd) << "block " << b << " sample " << i;
                ASSERT_EQ(outR[i], r[i] * gd) << "block " << b << " sample " << i;
                const std::size_t stop = std::min(bufferSize, clearPosition + 1024);
                line.fillRange(clearPosition, stop, 0.0f);
                clearPosition = stop;
                if (clearPosition >= bufferSize) {
                    state = 3;
                    clearPosition = 0;
                }
                continue;
            }
            if (state != 0) {
                fade = state == 1 ? 1.0f - fadePosition : fadePosition * fadePosition * (fadePosition * fadePosition);
                fadePosition += fadeStep;
                if (fadePosition >= 1.0f) {
                    fadePosition = 0.0f;
                    if (state == 1) {
                        state = 2;
                        length.setTarget(0.1f * kRate, true);
                        end = segmentEnd(0.1f);
                    } else {
                        state = 0;
                    }
                }
            }
            ASSERT_EQ(outL[i], l[i] * gd + w * gw * fade) << "state " << state << " block " << b << " sample " << i;
            ASSERT_EQ(outR[i], r[i] * gd + w * gw * fade) << "state " << state << " block " << b << " sample " << i;
            line.write((lowCut.process(highCut.process(fwd)) * g + x) * fade);
        }
        ASSERT_EQ(static_cast<int>(delay.getSeamlessPhase()), state) << "block " << b;
    }
    EXPECT_EQ(seenStates, 15); // every state of the change was run
    EXPECT_EQ(delay.getSegmentEnd(), end);
}

} // namespace
