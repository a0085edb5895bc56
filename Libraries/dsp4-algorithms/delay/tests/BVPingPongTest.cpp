#include <algorithm>
#include <cmath>
#include <memory>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "DelayTestSupport.h"
#include "InitFlagChecks.h"

#include "delay/BVPingPong/BVPingPong.h"
#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = delaytest::kFuzzBlock;

// Wet only, the high cut open, spread 1.
void openRepeats(BVPingPong& delay, float seconds, float feedback, float offset) {
    delay.setDelayTime(seconds, true);
    delay.setFeedback(feedback, true);
    delay.setOffset(offset, true);
    delay.setMixLevel(1.0f, true);
    delay.setStereoSpread(1.0f, true);
    delay.setFdbkFc(1.0f);
}

// The high cut applies at once and its setter takes the knob alone, the delay's own form; the
// unit's handlers call it so from init and set alike. A flag parameter coming back fails to build
// here.
static_assert(std::is_same_v<decltype(&BVPingPong::setFdbkFc), void (BVPingPong::*)(float)>,
              "BVPingPong::setFdbkFc takes the knob alone");
// The other setters take the init flag, the seamless time the seconds alone.
static_assert(std::is_same_v<decltype(&BVPingPong::setDelayTime), void (BVPingPong::*)(float, bool)>,
              "BVPingPong::setDelayTime takes the init flag");
static_assert(std::is_same_v<decltype(&BVPingPong::setDelayTimeSeamless), void (BVPingPong::*)(float)>,
              "BVPingPong::setDelayTimeSeamless takes the seconds alone");
static_assert(std::is_same_v<decltype(&BVPingPong::setOffset), void (BVPingPong::*)(float, bool)>,
              "BVPingPong::setOffset takes the init flag");
static_assert(std::is_same_v<decltype(&BVPingPong::setFeedback), void (BVPingPong::*)(float, bool)>,
              "BVPingPong::setFeedback takes the init flag");
static_assert(std::is_same_v<decltype(&BVPingPong::setMixLevel), void (BVPingPong::*)(float, bool)>,
              "BVPingPong::setMixLevel takes the init flag");
static_assert(std::is_same_v<decltype(&BVPingPong::setStereoSpread), void (BVPingPong::*)(float, bool)>,
              "BVPingPong::setStereoSpread takes the init flag");

TEST(BVPingPong, HighCutSpansTwoHundredHertzToFifteenKilohertz) {
    struct Case {
        float knob, hz;
    };
    const Case cases[] = {{0.0f, 200.0f},
                          {1.0f, 15000.0f},
                          {-1.0f, 200.0f},
                          {2.0f, 15000.0f},
                          {0.5f, StandardTaper("t30").calc(0.5f) * 14800.0f + 200.0f}};
    for (const Case& c : cases) {
        BVPingPong delay(kBlock, kRate);
        delay.setFdbkFc(c.knob);
        OnePoleLpf want(5000.0f, kRate);
        want.setFreqFast(c.hz);
        EXPECT_NEAR(delay.getHighCutLeft().getFeedbackWeight(), want.getFeedbackWeight(), 1e-6f) << c.knob;
        EXPECT_NEAR(delay.getHighCutRight().getFeedbackWeight(), want.getFeedbackWeight(), 1e-6f) << c.knob;
    }
    BVPingPong delay(kBlock, kRate);
    delay.setDelayTime(0.0005f, true);
    EXPECT_FLOAT_EQ(delay.getDelayTargetSec(), 0.001f);
    delay.setDelayTime(std::numeric_limits<float>::quiet_NaN(), true);
    EXPECT_FLOAT_EQ(delay.getDelayTargetSec(), 0.001f);
    delay.setDelayTime(3.0f, true);
    EXPECT_FLOAT_EQ(delay.getDelayTargetSec(), 2.0f);

    // As built the offset stands at 0.5, both high cuts at 5000 Hz, the three lines hold int(2 fs)
    // samples, and every control glides with a 0.02 s time constant.
    const BVPingPong built(kBlock, kRate);
    EXPECT_EQ(built.getOffsetTarget(), 0.5f);
    const OnePoleLpf builtCut(5000.0f, kRate);
    EXPECT_EQ(built.getHighCutLeft().getFeedbackWeight(), builtCut.getFeedbackWeight());
    EXPECT_EQ(built.getHighCutRight().getFeedbackWeight(), builtCut.getFeedbackWeight());
    EXPECT_EQ(built.getLineBufferSize(),
              FractionalDelay(static_cast<std::size_t>(2.0f * kRate), FractionalDelay::kAllpass).getBufferSize());
    // The constructor calls no setter: the delay time, both gains, the spread and the feedback
    // stand at 0 and the offset at 0.5, each gliding per sample with a 0.02 s time constant.
    const struct {
        const char* what;
        const SmoothedValue& glide;
        float built;
    } glides[] = {{"delay", built.getDelaySmoother(), 0.0f},   {"offset", built.getOffsetSmoother(), 0.5f},
                  {"wet", built.getWetSmoother(), 0.0f},       {"dry", built.getDrySmoother(), 0.0f},
                  {"spread", built.getSpreadSmoother(), 0.0f}, {"feedback", built.getFeedbackSmoother(), 0.0f}};
    for (const auto& g : glides) {
        EXPECT_EQ(g.glide.getCurrent(), g.built) << g.what;
        EXPECT_EQ(g.glide.getTarget(), g.built) << g.what;
        delaytest::expectTimeConstant(g.glide, 0.02f, 0.005f, kRate);
    }
}

// The mix keeps both sides whole at 0.5 and takes the far one down the "t35" taper (of 2·mix for
// the repeats, of 2·(1 - mix) for the dry input).
TEST(BVPingPong, MixFollowsTheT35TaperWithAFlatMiddle) {
    StandardTaper t35("t35");
    struct Case {
        float mix, dry, wet;
    };
    for (const Case& c : {Case{0.5f, 1.0f, 1.0f}, Case{0.25f, 1.0f, t35.calc(0.5f)}, Case{0.0f, 1.0f, t35.calc(0.0f)},
                          Case{0.75f, t35.calc(0.5f), 1.0f}, Case{1.0f, t35.calc(0.0f), 1.0f},
                          Case{-1.0f, 1.0f, t35.calc(0.0f)}, Case{2.0f, t35.calc(0.0f), 1.0f}}) {
        BVPingPong delay(kBlock, kRate);
        delay.setMixLevel(c.mix, true);
        EXPECT_NEAR(delay.getDryTarget(), c.dry, 1e-6f) << c.mix;
        EXPECT_NEAR(delay.getWetTarget(), c.wet, 1e-6f) << c.mix;
    }
}

// Offset, feedback and spread are held to 0 .. 1 and go on with the bound.
TEST(BVPingPong, TheKnobsAreHeldToZeroToOne) {
    struct Case {
        float knob, held;
    };
    for (const Case c : {Case{-1.0f, 0.0f}, Case{0.3f, 0.3f}, Case{2.0f, 1.0f}}) {
        BVPingPong delay(kBlock, kRate);
        delay.setOffset(c.knob, true);
        delay.setFeedback(c.knob, true);
        delay.setStereoSpread(c.knob, true);
        EXPECT_EQ(delay.getOffsetTarget(), c.held) << c.knob;
        EXPECT_EQ(delay.getFeedbackTarget(), c.held) << c.knob;
        EXPECT_EQ(delay.getSpreadTarget(), c.held) << c.knob;
    }
}

// Offset 0.5: a left click comes back on the left at D/2, 3D/2, 5D/2; a right one on the right at
// D, 2D, 3D; each repeat a feedback's worth quieter.
TEST(BVPingPong, LeftEchoesSitAtTheOffsetAndRightOnesEveryDelay) {
    const float d = 0.1f * kRate;
    std::vector<float> outL, outR;
    BVPingPong fromLeft(kBlock, kRate);
    openRepeats(fromLeft, 0.1f, 0.5f, 0.5f);
    delaytest::clickResponse(fromLeft, true, false, 16000, outL, outR);
    EXPECT_NEAR(delaytest::echoGain(outL, 0.5f * d), 1.0f, 0.02f);
    EXPECT_NEAR(delaytest::echoGain(outL, 1.5f * d), 0.5f, 0.02f);
    EXPECT_NEAR(delaytest::echoGain(outL, 2.5f * d), 0.25f, 0.02f);
    EXPECT_NEAR(delaytest::echoGain(outL, d), 0.0f, 1e-6f);
    EXPECT_NEAR(delaytest::sum(outR, 0, outR.size()), 0.0f, 1e-6f);

    BVPingPong fromRight(kBlock, kRate);
    openRepeats(fromRight, 0.1f, 0.5f, 0.5f);
    delaytest::clickResponse(fromRight, false, true, 16000, outL, outR);
    EXPECT_NEAR(delaytest::echoGain(outR, d), 1.0f, 0.02f);
    EXPECT_NEAR(delaytest::echoGain(outR, 2.0f * d), 0.5f, 0.02f);
    EXPECT_NEAR(delaytest::echoGain(outR, 3.0f * d), 0.25f, 0.02f);
    EXPECT_NEAR(delaytest::sum(outL, 0, outL.size()), 0.0f, 1e-6f);
}

// The three lines read between samples by their allpass interpolation: at 0.0101 s (445.41
// samples, the left echo at 222.705 and its repeats line at the same) the delay is, sample for
// sample, three allpass lines with the high cut on each repeat, at feedback 0.5, wet only, spread 1.
TEST(BVPingPong, TheLinesReadBetweenSamplesThroughTheirAllpass) {
    BVPingPong delay(kBlock, kRate);
    openRepeats(delay, 0.0101f, 0.5f, 0.5f);
    const float gd = delay.getDrySmoother().getCurrent();
    const float gw = delay.getWetSmoother().getCurrent();
    const float d = 0.0101f * kRate;
    const float dLeft = 0.5f * d;
    const auto line = [] { return FractionalDelay(static_cast<std::size_t>(2.0f * kRate), FractionalDelay::kAllpass); };
    FractionalDelay left = line(), right = line(), repeats = line();
    // The delay's own high cuts as set, still at rest.
    OnePoleLpf cutLeft = delay.getHighCutLeft(), cutRight = delay.getHighCutRight();

    const std::vector<float> inL = delaytest::noise(40 * kBlock, 11u), inR = delaytest::noise(40 * kBlock, 12u);
    std::vector<float> outL(kBlock), outR(kBlock);
    for (std::size_t b = 0; b < inL.size(); b += kBlock) {
        delay.process(&inL[b], &inR[b], outL.data(), outR.data());
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            const float xL = inL[b + i], xR = inR[b + i];
            const float eR = right.read(d);
            const float eL = left.read(dLeft);
            const float wantL = xL * gd + eL * gw, wantR = xR * gd + eR * gw;
            const float fL = cutLeft.process(repeats.read(d - dLeft));
            const float fR = cutRight.process(eR);
            left.write(fL * 0.5f + xL);
            right.write(fR * 0.5f + xR);
            repeats.write(eL);
            ASSERT_EQ(outL[i], wantL) << "sample " << b + i;
            ASSERT_EQ(outR[i], wantR) << "sample " << b + i;
        }
    }
}

// A seamless change at a delay shorter than its fades, so that what the fades write is read back
// while they run, sample for sample with the two inputs apart: fading out, the reads at 1 - p, the
// two lines' writes at 1 - p again, the right repeat's high cut on the faded right echo and the left
// repeats line given the faded left echo at 1 - p once more; at the fade-out's end both high cuts
// cleared and the pending time held to 1 ms .. 2 s and set at once; the three lines emptied 256
// cells a sample while the outputs carry the dry part alone; fading in, the same at p^4. The
// feedback and the spread glide all along.
TEST(BVPingPong, ASeamlessChangeIsItsStepsSampleForSample) {
    BVPingPong delay(kBlock, kRate);
    delay.setDelayTime(0.004f, true);
    delay.setOffset(0.3f, true);
    delay.setMixLevel(0.5f, true);
    delay.setFdbkFc(0.7f);
    delay.setFeedback(0.6f, false);
    delay.setStereoSpread(0.6f, false);
    SmoothedValue dry = delay.getDrySmoother(), wet = delay.getWetSmoother(), spread = delay.getSpreadSmoother(),
                  time = delay.getDelaySmoother(), offset = delay.getOffsetSmoother(),
                  feedback = delay.getFeedbackSmoother();
    const auto line = [] { return FractionalDelay(static_cast<std::size_t>(2.0f * kRate), FractionalDelay::kAllpass); };
    FractionalDelay left = line(), right = line(), repeats = line();
    const unsigned size = static_cast<unsigned>(left.getBufferSize());
    // The delay's own high cuts as set, still at rest.
    OnePoleLpf cutLeft = delay.getHighCutLeft(), cutRight = delay.getHighCutRight();
    int state = 0;
    float position = 0.0f;
    unsigned clear = 0;
    const float step = 1.0f / std::floor(0.01f * kRate);
    const std::vector<float> inL = delaytest::noise(100 * kBlock, 31u), inR = delaytest::noise(100 * kBlock, 32u);
    std::vector<float> outL(kBlock), outR(kBlock);
    int sawState[4] = {0, 0, 0, 0};
    for (std::size_t b = 0; b < inL.size(); b += kBlock) {
        if (b == 20 * kBlock) {
            delay.setDelayTimeSeamless(0.0031f);
            state = 1;
            position = 0.0f;
            clear = 0;
        }
        delay.process(&inL[b], &inR[b], outL.data(), outR.data());
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            const float gd = dry.process(), gw = wet.process(), s = spread.process();
            const float d = time.process() * kRate;
            const float dLeft = offset.process() * d;
            const float fb = feedback.process();
            const float xL = inL[b + i], xR = inR[b + i];
            ++sawState[state];
            if (state == 2) {
                const float mono = 0.5f * (xL + xR) * gd * (1.0f - s);
                ASSERT_EQ(outL[i], xL * gd * s + mono) << "clearing, sample " << b + i;
                ASSERT_EQ(outR[i], xR * gd * s + mono) << "clearing, sample " << b + i;
                const unsigned end = std::min(size, clear + 256u);
                left.fillRange(clear, end, 0.0f);
                right.fillRange(clear, end, 0.0f);
                repeats.fillRange(clear, end, 0.0f);
                clear = end;
                if (clear >= size) {
                    state = 3;
                    clear = 0;
                }
                continue;
            }
            const float g = state == 1 ? 1.0f - position : state == 3 ? position * position * (position * position) : 1.0f;
            const float eR = right.read(d) * g;
            const float eL = left.read(dLeft) * g;
            const float mono = ((xL + xR) * gd + (eL + eR) * gw) * 0.5f * (1.0f - s);
            ASSERT_EQ(outL[i], (xL * gd + eL * gw) * s + mono) << "state " << state << ", sample " << b + i;
            ASSERT_EQ(outR[i], (xR * gd + eR * gw) * s + mono) << "state " << state << ", sample " << b + i;
            const float fL = cutLeft.process(repeats.read(d - dLeft));
            const float fR = cutRight.process(eR);
            left.write((fL * fb + xL) * g);
            right.write((fR * fb + xR) * g);
            repeats.write(eL * g);
            if (state == 1 || state == 3) {
                position += step;
                if (position >= 1.0f - 0.5f * step) {
                    position = 0.0f;
                    if (state == 1) {
                        state = 2;
                        cutLeft.reset();
                        cutRight.reset();
                        time.setImmediate(0.0031f);
                    } else {
                        state = 0;
                    }
                }
            }
        }
    }
    EXPECT_EQ(sawState[1], 441);
    EXPECT_EQ(sawState[2], static_cast<int>((size + 255u) / 256u));
    EXPECT_EQ(sawState[3], 441);
    EXPECT_GT(sawState[0], 2000);
}

// Spread 0: both sides carry half the sum of the two inputs and half the sum of the two echoes, so
// a click on one side comes out at half its level on both, and so does each of its echoes (the left
// one at D/2, 3D/2, the right one at D, 2D), dry and wet whole at mix 0.5.
TEST(BVPingPong, SpreadZeroGivesBothSidesTheAverage) {
    const float d = 0.1f * kRate;
    const struct {
        bool left;
        float first, second;
    } clicks[] = {{true, 0.5f * d, 1.5f * d}, {false, d, 2.0f * d}};
    for (const auto& c : clicks) {
        BVPingPong delay(kBlock, kRate);
        openRepeats(delay, 0.1f, 0.5f, 0.5f);
        delay.setMixLevel(0.5f, true);
        delay.setStereoSpread(0.0f, true);
        std::vector<float> outL, outR;
        delaytest::clickResponse(delay, c.left, !c.left, 16000, outL, outR);
        EXPECT_EQ(outL, outR) << c.left;
        EXPECT_FLOAT_EQ(outL[0], 0.5f) << c.left;
        EXPECT_NEAR(delaytest::echoGain(outL, c.first), 0.5f, 0.01f) << c.left;
        EXPECT_NEAR(delaytest::echoGain(outL, c.second), 0.25f, 0.01f) << c.left;
    }
}

TEST(BVPingPong, SilentBeforeTheFirstSettings) {
    BVPingPong delay(kBlock, kRate);
    std::vector<float> outL, outR;
    delaytest::clickResponse(delay, true, true, 4096, outL, outR);
    for (std::size_t i = 0; i < outL.size(); ++i) {
        ASSERT_EQ(outL[i], 0.0f) << i;
        ASSERT_EQ(outR[i], 0.0f) << i;
    }
}

TEST(BVPingPong, SeamlessChangeFadesClearsAndFadesIn) {
    BVPingPong delay(1, kRate);
    openRepeats(delay, 0.2f, 0.5f, 0.5f);
    delay.setMixLevel(0.5f, true);
    delay.setDelayTimeSeamless(0.1f);
    float inL = 0.25f, inR = -0.25f, outL = 0.0f, outR = 0.0f;
    delaytest::expectSeamlessChange([&] { return delay.getSeamlessPhase(); },
                                    [&](SeamlessTimeChange::Phase at) {
                                        delay.process(&inL, &inR, &outL, &outR);
                                        if (at == SeamlessTimeChange::Phase::clearing) {
                                            ASSERT_FLOAT_EQ(outL, 0.25f) << "the dry signal alone";
                                            ASSERT_FLOAT_EQ(outR, -0.25f);
                                        }
                                    },
                                    delay.getLineBufferSize(), 256);
    EXPECT_FLOAT_EQ(delay.getDelayTargetSec(), 0.1f);
    // The pending time is held to 0.001 .. 2 s when it is applied, and set at once.
    for (const auto& [pending, held] : {std::pair{3.0f, 2.0f}, std::pair{0.0002f, 0.001f}}) {
        BVPingPong far(1, kRate);
        far.setDelayTimeSeamless(pending);
        float in = 0.0f, l = 0.0f, r = 0.0f;
        while (far.getSeamlessPhase() == SeamlessTimeChange::Phase::fadingOut) {
            far.process(&in, &in, &l, &r);
        }
        EXPECT_FLOAT_EQ(far.getDelayTargetSec(), held) << pending;
        EXPECT_FLOAT_EQ(far.getDelaySmoother().getCurrent(), held) << pending;
    }
}

// The end of the fade-out clears both high cuts as well as the lines: a change made over loud
// repeats through the 200 Hz cut, whose state would take many samples to die away, leaves both at 0
// as the clearing starts, so nothing of the old repeats is fed back into the emptied lines.
TEST(BVPingPong, ASeamlessChangeLeavesNothingOfTheRepeatsInTheHighCuts) {
    BVPingPong delay(1, kRate);
    openRepeats(delay, 0.1f, 0.9f, 0.5f);
    delay.setFdbkFc(0.0f);
    const std::vector<float> in = delaytest::noise(22050, 21u);
    float l = 0.0f, r = 0.0f;
    for (const float x : in) {
        float inL = x, inR = -0.5f * x;
        delay.process(&inL, &inR, &l, &r);
    }
    ASSERT_GT(std::fabs(delay.getHighCutLeft().getState()) + std::fabs(delay.getHighCutRight().getState()), 1e-3f);
    delay.setDelayTimeSeamless(0.05f);
    float silence = 0.0f;
    while (delay.getSeamlessPhase() == SeamlessTimeChange::Phase::fadingOut) {
        delay.process(&silence, &silence, &l, &r);
    }
    EXPECT_EQ(delay.getHighCutLeft().getState(), 0.0f);
    EXPECT_EQ(delay.getHighCutRight().getState(), 0.0f);
}

// The fades follow their laws: 1 - k/441 out, (k/441)^4 in; the left echo at half the time and a
// spread of 0.6 put both lines and the mono part in what is faded. The fade steps by
// 1/floor(0.01 fs): at 22.05 kHz, where 0.01 fs is 220.5, 1 - k/220 and (k/220)^4. Each fade lasts
// floor(0.01 fs) samples, also at 22.05 kHz and 96 kHz, where the float sum of its steps stops a
// rounding short of 1.
TEST(BVPingPong, TheSeamlessFadeOutIsLinearAndTheFadeInFollowsTheFourthPower) {
    for (const float rate : {kRate, 22050.0f, 96000.0f}) {
        SCOPED_TRACE(rate);
        delaytest::expectSeamlessFadeLaws<BVPingPong>(
            [](BVPingPong& d) {
                openRepeats(d, 0.1f, 0.0f, 0.5f);
                d.setStereoSpread(0.6f, true);
            },
            [](BVPingPong& d, float seconds) { d.setDelayTimeSeamless(seconds); },
            [](BVPingPong& d, float seconds) { d.setDelayTime(seconds, true); }, rate);
    }
}

// The controls glide per sample, so a 13-sample block gives what 13 single samples give.
TEST(BVPingPong, BlockOfThirteenEqualsSingleSamples) {
    delaytest::expectBlockOfThirteenEqualsSingleSamples<BVPingPong>([](BVPingPong& d) {
        d.setDelayTime(0.01f, false);
        d.setFeedback(0.7f, false);
        d.setMixLevel(0.6f, false);
        d.setOffset(0.3f, false);
        d.setStereoSpread(0.4f, false);
        d.setFdbkFc(0.5f);
    });
}

TEST(BVPingPong, OutputStaysBoundedAndFiniteUnderSetterFuzz) {
    struct Case {
        float seconds, feedback, mix, offset, spread, highCut;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0.3f, 1.0f, 1.0f, 0.5f, 1.0f, 1.0f}, {0.001f, 1.0f, 0.5f, 0.0f, 0.0f, 1.0f},
        {2.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.0f}, {-1.0f, 5.0f, 3.0f, 3.0f, -2.0f, 9.0f},
        {nan, nan, nan, nan, nan, nan},       {inf, 1e9f, -inf, inf, inf, -inf},
    };
    const std::vector<float> in = delaytest::noise(static_cast<std::size_t>(2.0f * kRate), 13u);
    for (const Case& c : cases) {
        BVPingPong delay(kBlock, kRate);
        delay.setDelayTime(c.seconds, true);
        delay.setFeedback(c.feedback, true);
        delay.setMixLevel(c.mix, true);
        delay.setOffset(c.offset, true);
        delay.setStereoSpread(c.spread, true);
        delay.setFdbkFc(c.highCut);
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

// Each flagged knob's smoother stands at its new value at once with the init flag and moves part
// of the way in the next block without it (the mix moves the dry and the wet gain).
TEST(BVPingPong, EachFlaggedKnobJumpsWithTheFlagAndGlidesWithout) {
    using Smoother = const SmoothedValue& (*)(const BVPingPong&);
    struct Row {
        const char* name;
        void (*set)(BVPingPong&, bool);
        Smoother smoother;
    };
    const Row rows[] = {
        {"setDelayTime", [](BVPingPong& d, bool f) { d.setDelayTime(0.4f, f); },
         [](const BVPingPong& d) -> const SmoothedValue& { return d.getDelaySmoother(); }},
        {"setOffset", [](BVPingPong& d, bool f) { d.setOffset(0.7f, f); },
         [](const BVPingPong& d) -> const SmoothedValue& { return d.getOffsetSmoother(); }},
        {"setFeedback", [](BVPingPong& d, bool f) { d.setFeedback(0.6f, f); },
         [](const BVPingPong& d) -> const SmoothedValue& { return d.getFeedbackSmoother(); }},
        {"setMixLevel (dry)", [](BVPingPong& d, bool f) { d.setMixLevel(0.3f, f); },
         [](const BVPingPong& d) -> const SmoothedValue& { return d.getDrySmoother(); }},
        {"setMixLevel (wet)", [](BVPingPong& d, bool f) { d.setMixLevel(0.3f, f); },
         [](const BVPingPong& d) -> const SmoothedValue& { return d.getWetSmoother(); }},
        {"setStereoSpread", [](BVPingPong& d, bool f) { d.setStereoSpread(0.6f, f); },
         [](const BVPingPong& d) -> const SmoothedValue& { return d.getSpreadSmoother(); }},
    };
    const auto make = [] { return std::make_unique<BVPingPong>(kBlock, kRate); };
    const auto runBlock = [](BVPingPong& d, int b) {
        std::vector<float> l = delaytest::noise(kBlock, 90u + static_cast<unsigned>(b)), r = l;
        d.process(l.data(), r.data(), l.data(), r.data());
        return l;
    };
    for (const Row& row : rows) {
        initflag::expectSmootherJumpsOrGlides(row.name, make, row.set, row.smoother, runBlock);
    }
}

} // namespace
