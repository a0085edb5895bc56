#include <cstdint>
#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ToneAnalysis.h"
#include "XorShift32.h"

#include "AllocationCounter.h"

#include "dsp4-math/ComplexFilterBank.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "pitch/PitchSequencer/PitchSequencer.h"
#include "pitch/PitchSequencer/PitchSequencerVoice.h"

// The voice's forms: one mono sample in and the two outputs by reference; every setter takes its
// value alone, the shifter's section and detect modes as whole numbers.
static_assert(std::is_constructible_v<PitchSequencerVoice, int, float>);
static_assert(
    std::is_same_v<decltype(&PitchSequencerVoice::process), void (PitchSequencerVoice::*)(float, float&, float&)>);
static_assert(std::is_same_v<decltype(&PitchSequencerVoice::setRatio), void (PitchSequencerVoice::*)(float)>);
static_assert(std::is_same_v<decltype(&PitchSequencerVoice::setPan), void (PitchSequencerVoice::*)(float)>);
static_assert(std::is_same_v<decltype(&PitchSequencerVoice::setGlide), void (PitchSequencerVoice::*)(float)>);
static_assert(std::is_same_v<decltype(&PitchSequencerVoice::setPanTime), void (PitchSequencerVoice::*)(float)>);
static_assert(std::is_same_v<decltype(&PitchSequencerVoice::setBankAll), void (PitchSequencerVoice::*)(float)>);
static_assert(std::is_same_v<decltype(&PitchSequencerVoice::setSectionMode), void (PitchSequencerVoice::*)(int)>);
static_assert(std::is_same_v<decltype(&PitchSequencerVoice::setDetectMode), void (PitchSequencerVoice::*)(int)>);
static_assert(std::is_same_v<decltype(&PitchSequencerVoice::setBankLevel), void (PitchSequencerVoice::*)(float)>);

static_assert(std::is_same_v<decltype(&PitchSequencer::setSyncTime), void (PitchSequencer::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PitchSequencer::setGlide), void (PitchSequencer::*)(float)>);
static_assert(std::is_same_v<decltype(&PitchSequencer::setNumSteps), void (PitchSequencer::*)(int)>);
static_assert(std::is_same_v<decltype(&PitchSequencer::setStep1Pitch), void (PitchSequencer::*)(float)>);
static_assert(std::is_same_v<decltype(&PitchSequencer::setStep2Pitch), void (PitchSequencer::*)(float)>);
static_assert(std::is_same_v<decltype(&PitchSequencer::setStep3Pitch), void (PitchSequencer::*)(float)>);
static_assert(std::is_same_v<decltype(&PitchSequencer::setStep4Pitch), void (PitchSequencer::*)(float)>);
static_assert(std::is_same_v<decltype(&PitchSequencer::setStep5Pitch), void (PitchSequencer::*)(float)>);
static_assert(std::is_same_v<decltype(&PitchSequencer::setStep6Pitch), void (PitchSequencer::*)(float)>);
static_assert(std::is_same_v<decltype(&PitchSequencer::setStep7Pitch), void (PitchSequencer::*)(float)>);
static_assert(std::is_same_v<decltype(&PitchSequencer::setStep8Pitch), void (PitchSequencer::*)(float)>);
static_assert(std::is_same_v<decltype(&PitchSequencer::setSpeedGlitch), void (PitchSequencer::*)(float)>);
static_assert(std::is_same_v<decltype(&PitchSequencer::setPitchGlitch), void (PitchSequencer::*)(float)>);
static_assert(std::is_same_v<decltype(&PitchSequencer::setRandomizeOrder), void (PitchSequencer::*)(float)>);
static_assert(std::is_same_v<decltype(&PitchSequencer::setStereo), void (PitchSequencer::*)(float)>);
static_assert(std::is_same_v<decltype(&PitchSequencer::setRestartSequence), void (PitchSequencer::*)(bool)>);
static_assert(std::is_same_v<decltype(&PitchSequencer::setMix), void (PitchSequencer::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PitchSequencer::setFreeze), void (PitchSequencer::*)(int)>);
static_assert(std::is_same_v<decltype(&PitchSequencer::setFreezeMode), void (PitchSequencer::*)(int)>);

namespace {

using tone_analysis::kRate;
using tone_analysis::sine;
using tone_analysis::strongestCentsFrom;

constexpr int kBlock = 64;

// A sequencer with every random choice switched off, its step time set at once.
PitchSequencer plainSequencer(float stepSec, int steps) {
    PitchSequencer seq(kBlock, kRate);
    seq.setSyncTime(stepSec, true);
    seq.setNumSteps(steps);
    seq.setSpeedGlitch(0.0f);
    seq.setPitchGlitch(0.0f);
    seq.setRandomizeOrder(0.0f);
    return seq;
}

// The samples between successive step boundaries over `samples` of silence.
std::vector<int> stepLengths(PitchSequencer& seq, int samples) {
    std::vector<int> lengths;
    float l = 0.0f;
    float r = 0.0f;
    int step = seq.getCurrentStep();
    int since = 0;
    for (int n = 0; n < samples; ++n) {
        seq.process(0.0f, 0.0f, l, r);
        ++since;
        if (seq.getCurrentStep() != step) {
            lengths.push_back(since);
            since = 0;
            step = seq.getCurrentStep();
        }
    }
    return lengths;
}

// A step time of d seconds is a limit of trunc(d·fs) samples, and a boundary falls on the
// sample the counter reaches it, so a step spans the limit plus one sample: 44 (45 samples)
// for 1 ms. A speed glitch cuts the step after the boundary to a quarter or half of the limit.
// A fresh sequencer: eight steps of 1.5 s (66150 samples at 44.1 kHz) at +5, -7, +4, +7, +5,
// +12, -5 and +7 semitones, glitch chances t40r(0.75)² (speed) and t40r(0.5)² (pitch), and every
// boundary drawing a new order.
TEST(PitchSequencer, AFreshSequencerHoldsItsStartingSettings) {
    const PitchSequencer seq(kBlock, kRate);
    const float semitones[] = {5.0f, -7.0f, 4.0f, 7.0f, 5.0f, 12.0f, -5.0f, 7.0f};
    for (int step = 0; step < 8; ++step) {
        EXPECT_EQ(seq.getStepRatio(step), std::exp2(semitones[step] / 12.0f)) << step;
    }
    EXPECT_EQ(seq.getStepLengthTarget(), 66150.0f);
    EXPECT_EQ(seq.getStepLength(), 1.0f) << "the step length glides up from 1 sample";
    const StandardTaper glitch("t40r");
    EXPECT_EQ(seq.getSpeedGlitchChance(), glitch.calc(0.75f) * glitch.calc(0.75f));
    EXPECT_EQ(seq.getPitchGlitchChance(), glitch.calc(0.5f) * glitch.calc(0.5f));
    EXPECT_EQ(seq.getRandomizeChance(), 1.0f);
    EXPECT_EQ(seq.getCurrentStep(), 0);
    // Glide 0.8 over the 1.5 s step (the ratio 0.15 x t10(0.8) s, the pan 0.01 + 0.005 x t10(0.8) s),
    // full spread.
    const StandardTaper t10("t10");
    EXPECT_EQ(seq.getRatioGlideSec(), 1.5f / 10.0f * t10.calc(0.8f));
    EXPECT_EQ(seq.getPanGlideSec(), 0.01f + 0.005f * t10.calc(0.8f));
    EXPECT_EQ(seq.getPanMin(), 0.0f);
    EXPECT_EQ(seq.getPanMax(), 1.0f);
    // The voice's attack is 0.05 s: the bank's gated gain reads 4 x 0.05 + 2.
    EXPECT_EQ(seq.getVoice().getShifter().getGatedGain(), 4.0f * 0.05f + 2.0f);
    EXPECT_NE(seq.getVoice().getShifter().getGatedGain(), 4.0f * 0.055f + 2.0f);
    // The mix is built at 0.5 (dry and wet both whole), not at once: each gain rises from 0 along
    // its 3.2 ms glide at the block rate, a step a block.
    PitchSequencer gains(kBlock, kRate);
    SmoothedValue glide(TimeConstantSec{0.0032f}, kRate / static_cast<float>(kBlock));
    glide.setTarget(1.0f);
    for (int block = 0; block < 4; ++block) {
        const float expected = glide.process();
        EXPECT_EQ(gains.stepDryGain(), expected) << block;
        EXPECT_EQ(gains.stepWetGain(), expected) << block;
    }
}

// The freeze a fresh sequencer is built with, which no getter shows: position 0 ("Off") in the
// Layer mode (2). Over a note and the silence after it a fresh sequencer plays bit for bit as a
// twin given those two, and apart from twins given Trigger A or the Standard or Auto mode with
// Trigger A.
TEST(PitchSequencer, AFreshSequencerIsBuiltUnfrozenInTheLayerMode) {
    const auto play = [](int freeze, int mode) {
        PitchSequencer seq(kBlock, kRate);
        if (mode >= 0) {
            seq.setFreezeMode(mode);
        }
        if (freeze == 0) {
            seq.setFreeze(0);
        }
        std::vector<float> out;
        float l = 0.0f;
        float r = 0.0f;
        for (int n = 0; n < 26460; ++n) {
            const float x = n < 13230 ? sine(n, 330.0, 0.5) : 0.0f;
            if (n == 8820 && freeze > 0) {
                seq.setFreeze(freeze);
            }
            seq.process(x, x, l, r);
            out.push_back(l);
            out.push_back(r);
        }
        return out;
    };
    const std::vector<float> fresh = play(-1, -1);
    EXPECT_EQ(fresh, play(0, 2));
    EXPECT_NE(fresh, play(1, -1));
    EXPECT_NE(fresh, play(1, 0));
    EXPECT_NE(fresh, play(1, 1));
    EXPECT_NE(play(1, -1), play(1, 0)) << "the built mode is not Standard";
    EXPECT_NE(play(1, -1), play(1, 1)) << "nor Auto";
    EXPECT_EQ(play(1, -1), play(1, 2));
}

// Each boundary pans its step to pan minimum + (pan maximum - pan minimum) x u with u the boundary's
// first draw, exact and rounded to float once (a draw rounded to float first lands a float step
// apart at some boundaries): at Stereo 0.5 from 0.25 to 0.75, and at 1.5 from -0.25 to 1.25, never
// the range's ends alone. With no glitch and no randomizing each boundary draws four words, the
// pan's first.
TEST(PitchSequencer, EachStepPansAcrossTheRangeTheStereoSets) {
    for (const float stereo : {0.5f, 1.5f}) {
        PitchSequencer seq = plainSequencer(0.001f, 8);
        seq.setStereo(stereo);
        const float low = 0.5f * (1.0f - stereo);
        const float high = 0.5f + 0.5f * stereo;
        XorShift32 mirror(0x12345678u);
        const auto next = [&mirror] { return mirror.next(); };
        float l = 0.0f;
        float r = 0.0f;
        int boundaries = 0;
        for (int n = 0; n < 45 * 20; ++n) {
            const int before = seq.getCurrentStep();
            seq.process(0.0f, 0.0f, l, r);
            if (seq.getCurrentStep() == before) {
                continue;
            }
            const double u = static_cast<double>(next()) * (1.0 / 4294967296.0);
            next();
            next();
            next();
            ASSERT_EQ(seq.getVoice().getPanTarget(), static_cast<float>(low + (high - low) * u))
                << stereo << " boundary " << boundaries;
            ++boundaries;
        }
        EXPECT_EQ(boundaries, 20) << stereo;
    }
}

// The chances the knobs set: each glitch t40r(x)^2, the randomize x^2 (not x: 0.5 gives 0.25);
// Stereo x pans the steps between 0.5 (1 - x) and 0.5 + 0.5 x.
TEST(PitchSequencer, TheGlitchAndRandomizeKnobsSetTheirChances) {
    const StandardTaper glitch("t40r");
    for (const float x : {0.0f, 0.3f, 0.5f, 0.8f, 1.0f}) {
        PitchSequencer seq(kBlock, kRate);
        seq.setSpeedGlitch(x);
        seq.setPitchGlitch(x);
        seq.setRandomizeOrder(x);
        seq.setStereo(x);
        EXPECT_EQ(seq.getSpeedGlitchChance(), glitch.calc(x) * glitch.calc(x)) << x;
        EXPECT_EQ(seq.getPitchGlitchChance(), glitch.calc(x) * glitch.calc(x)) << x;
        EXPECT_EQ(seq.getRandomizeChance(), x * x) << x;
        EXPECT_EQ(seq.getPanMin(), 0.5f * (1.0f - x)) << x;
        EXPECT_EQ(seq.getPanMax(), 0.5f + 0.5f * x) << x;
    }
    // Randomize and Spread past 0..1 are taken as they come: no limit on either side.
    for (const float x : {-0.5f, 1.5f}) {
        PitchSequencer seq(kBlock, kRate);
        seq.setRandomizeOrder(x);
        seq.setStereo(x);
        EXPECT_EQ(seq.getRandomizeChance(), x * x) << x;
        EXPECT_EQ(seq.getPanMin(), 0.5f * (1.0f - x)) << x;
        EXPECT_EQ(seq.getPanMax(), 0.5f + 0.5f * x) << x;
    }
}

// The draws come from a 32-bit xorshift (left 13, right 17, left 5) seeded with 0x12345678: with
// no glitch and no randomizing a step boundary draws four words (pan, speed, pitch, order).
TEST(PitchSequencer, TheGeneratorIsTheSeededXorshift) {
    PitchSequencer seq(kBlock, kRate);
    EXPECT_EQ(seq.getGeneratorState(), 0x12345678u);
    seq.setSpeedGlitch(0.0f);
    seq.setPitchGlitch(0.0f);
    seq.setRandomizeOrder(0.0f);
    seq.setSyncTime(0.001f, true);
    std::uint32_t expected = 0x12345678u;
    const auto next = [&expected] {
        expected ^= expected << 13;
        expected ^= expected >> 17;
        expected ^= expected << 5;
    };
    float l = 0.0f;
    float r = 0.0f;
    for (int boundary = 0; boundary < 3; ++boundary) {
        const int step = seq.getCurrentStep();
        int n = 0;
        while (seq.getCurrentStep() == step && n < 1000) {
            seq.process(0.0f, 0.0f, l, r);
            ++n;
        }
        ASSERT_LT(n, 1000);
        for (int k = 0; k < 4; ++k) {
            next();
        }
        EXPECT_EQ(seq.getGeneratorState(), expected) << "boundary " << boundary;
    }
}

// A fresh sequencer's random choices come from the xorshift (13, 17, 5) words of the seed 0x12345678,
// u = word x 2^-32, drawn at each boundary in turn: the pan (0 + (1 - 0) u at the built stereo 1); the speed glitch's chance and, when it
// wins, its cut (0.25 below 0.5, else 0.5); the pitch glitch's chance and, when it wins, its octave;
// the order's chance (1, always won) and the word that picks the step. A won pitch glitch drops
// the next step's ratio an octave (0.5 below 0.5) or lifts it one (2 otherwise).
TEST(PitchSequencer, AFreshSequencerDrawsFromItsSeed) {
    PitchSequencer seq(kBlock, kRate);
    seq.setSyncTime(0.01f, true);
    XorShift32 mirror(0x12345678u);
    const auto next = [&mirror] { return mirror.next(); };
    const auto uniform = [&next] { return static_cast<double>(next()) * (1.0 / 4294967296.0); };
    const double speedChance = seq.getSpeedGlitchChance();
    const double pitchChance = seq.getPitchGlitchChance();
    int current = 0;
    int boundaries = 0;
    int cut = 0;
    int down = 0;
    int up = 0;
    float octave = 1.0f; // the pitch glitch drawn at one boundary plays from the next
    float wetL = 0.0f, wetR = 0.0f;
    for (int n = 0; n < 20000; ++n) {
        const int before = seq.getCurrentStep();
        seq.process(0.0f, 0.0f, wetL, wetR);
        if (seq.getCurrentStep() == before) {
            continue;
        }
        ++boundaries;
        ASSERT_EQ(seq.getVoice().getRatioTarget(), seq.getStepRatio(current) * octave) << "boundary " << boundaries;
        // The pan between 0 and 1 (the built stereo 1), the draw taken as its nearest float.
        ASSERT_EQ(seq.getVoice().getPanTarget(), static_cast<float>(uniform())) << "boundary " << boundaries;
        float factor = 1.0f;
        if (speedChance > uniform()) {
            factor = uniform() < 0.5 ? 0.25f : 0.5f;
        }
        octave = 1.0f;
        if (pitchChance > uniform()) {
            octave = uniform() < 0.5 ? 0.5f : 2.0f;
        }
        down += octave == 0.5f;
        up += octave == 2.0f;
        const int previous = current;
        current = (current + 1) % 8;
        if (1.0 > uniform()) {
            const int r = static_cast<int>(next() % 8u);
            current = r == previous ? (current + 1) % 8 : r;
        }
        cut += factor < 1.0f;
        ASSERT_EQ(seq.getCurrentStep(), current) << "boundary " << boundaries;
        ASSERT_EQ(seq.getLengthFactor(), factor) << "boundary " << boundaries;
    }
    EXPECT_GT(boundaries, 30);
    EXPECT_GT(cut, 3);
    EXPECT_GT(down, 0);
    EXPECT_GT(up, 0);
}

TEST(PitchSequencer, StepsAtTheSetStepTimeAndGlitchesShortenThem) {
    struct Case {
        float stepSec;
        int samples;
    };
    // trunc(t · fs) + 1 samples a step: 33.3 ms is 1468.53 samples, cut to 1468, not rounded up.
    for (const Case& c : {Case{0.001f, 45}, Case{0.01f, 442}, Case{0.1f, 4411}, Case{0.0333f, 1469}}) {
        PitchSequencer seq = plainSequencer(c.stepSec, 8);
        const std::vector<int> lengths = stepLengths(seq, 20 * c.samples);
        ASSERT_GT(lengths.size(), 10u) << c.stepSec;
        for (std::size_t i = 1; i < lengths.size(); ++i) {
            EXPECT_EQ(lengths[i], c.samples) << c.stepSec << " step " << i;
        }
    }

    PitchSequencer seq = plainSequencer(0.001f, 8);
    seq.setSpeedGlitch(1.0f);
    const std::vector<int> lengths = stepLengths(seq, 5000);
    int quarter = 0;
    int half = 0;
    for (std::size_t i = 1; i < lengths.size(); ++i) {
        quarter += lengths[i] == 12; // trunc(44 · 0.25) + 1
        half += lengths[i] == 23;    // trunc(44 · 0.5) + 1
    }
    EXPECT_EQ(quarter + half, static_cast<int>(lengths.size()) - 1);
    EXPECT_GT(quarter, 20);
    EXPECT_GT(half, 20);
}

// The order: straight through NumSteps and around; one step stays on the first even when
// every boundary randomises; a restart lands on the first step at the next sample, unglitched.
TEST(PitchSequencer, OrderNumStepsAndRestart) {
    PitchSequencer seq = plainSequencer(0.001f, 3);
    std::vector<int> order;
    float l = 0.0f;
    float r = 0.0f;
    for (int n = 0; n < 45 * 7; ++n) {
        const int before = seq.getCurrentStep();
        seq.process(0.0f, 0.0f, l, r);
        if (seq.getCurrentStep() != before) {
            order.push_back(seq.getCurrentStep());
        }
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
    // Past 8 the count is held at the eight steps there are: 12 runs 1..7 and back to 0.
    PitchSequencer many = plainSequencer(0.001f, 12);
    order.clear();
    for (int n = 0; n < 45 * 10; ++n) {
        const int before = many.getCurrentStep();
        many.process(0.0f, 0.0f, l, r);
        if (many.getCurrentStep() != before) {
            order.push_back(many.getCurrentStep());
        }
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 1, 2}));

    PitchSequencer one = plainSequencer(0.001f, 1);
    one.setRandomizeOrder(1.0f);
    for (int n = 0; n < 2000; ++n) {
        one.process(0.0f, 0.0f, l, r);
        ASSERT_EQ(one.getCurrentStep(), 0) << n;
    }
    // Randomize is squared as it comes: -1 randomizes every boundary as 1 does.
    const auto orderWith = [&](float randomize) {
        PitchSequencer seq = plainSequencer(0.001f, 3);
        seq.setRandomizeOrder(randomize);
        std::vector<int> steps;
        for (int n = 0; n < 45 * 12; ++n) {
            const int before = seq.getCurrentStep();
            seq.process(0.0f, 0.0f, l, r);
            if (seq.getCurrentStep() != before) {
                steps.push_back(seq.getCurrentStep());
            }
        }
        return steps;
    };
    EXPECT_EQ(orderWith(-1.0f), orderWith(1.0f));
    EXPECT_NE(orderWith(1.0f), orderWith(0.0f));
    // Below 1 the count is held at one step: over many 45-sample steps the first stays on.
    for (int value : {-3, 0}) {
        PitchSequencer low = plainSequencer(0.001f, value);
        for (int n = 0; n < 2000; ++n) {
            low.process(0.0f, 0.0f, l, r);
            ASSERT_EQ(low.getCurrentStep(), 0) << value << " " << n;
        }
    }

    // A second restart while one is pending changes nothing more, and turning it off does nothing:
    // the twin given on, on and off plays on as the one given on once.
    PitchSequencer glitchy = plainSequencer(1.0f, 8);
    PitchSequencer twin = plainSequencer(1.0f, 8);
    for (PitchSequencer* s : {&glitchy, &twin}) {
        s->setSpeedGlitch(1.0f);
        s->setRandomizeOrder(1.0f);
        for (int n = 0; n < 1000; ++n) {
            s->process(0.0f, 0.0f, l, r);
        }
    }
    glitchy.setRestartSequence(true);
    twin.setRestartSequence(true);
    twin.setRestartSequence(true);
    twin.setRestartSequence(false);
    glitchy.process(0.0f, 0.0f, l, r);
    twin.process(0.0f, 0.0f, l, r);
    EXPECT_EQ(glitchy.getCurrentStep(), 1);
    EXPECT_EQ(glitchy.getLengthFactor(), 1.0f);
    EXPECT_EQ(twin.getCurrentStep(), 1);
    EXPECT_EQ(twin.getLengthFactor(), 1.0f);
    for (int n = 0; n < 200000; ++n) {
        glitchy.process(0.0f, 0.0f, l, r);
        twin.process(0.0f, 0.0f, l, r);
        ASSERT_EQ(twin.getCurrentStep(), glitchy.getCurrentStep()) << n;
        ASSERT_EQ(twin.getLengthFactor(), glitchy.getLengthFactor()) << n;
    }

    // Nor does the restart's boundary draw an octave: with the pitch glitch certain, the first step
    // keeps the octave drawn before the restart, the step after it plays at its own ratio, and the
    // one after that an octave off again.
    PitchSequencer pitched = plainSequencer(0.001f, 8);
    pitched.setPitchGlitch(1.0f);
    for (int n = 0; n < 1000; ++n) {
        pitched.process(0.0f, 0.0f, l, r);
    }
    pitched.setRestartSequence(true);
    pitched.process(0.0f, 0.0f, l, r);
    ASSERT_EQ(pitched.getCurrentStep(), 1);
    // The first step itself still takes the octave the boundary before it drew.
    const float restarted = pitched.getVoice().getRatioTarget();
    EXPECT_TRUE(restarted == pitched.getStepRatio(0) * 0.5f || restarted == pitched.getStepRatio(0) * 2.0f)
        << restarted;
    const auto nextBoundary = [&] {
        const int step = pitched.getCurrentStep();
        for (int n = 0; n < 1000 && pitched.getCurrentStep() == step; ++n) {
            pitched.process(0.0f, 0.0f, l, r);
        }
    };
    nextBoundary();
    EXPECT_EQ(pitched.getVoice().getRatioTarget(), pitched.getStepRatio(1));
    nextBoundary();
    const float ratio = pitched.getVoice().getRatioTarget();
    EXPECT_TRUE(ratio == pitched.getStepRatio(2) * 0.5f || ratio == pitched.getStepRatio(2) * 2.0f) << ratio;
}

// Each step's interval shifts the input: a 440 Hz sine with step 1 at +7 and one step comes
// out at 659 Hz, and at -12 at 220 Hz. An interval beyond the control's +-12 plays as it is:
// +24 at 1760 Hz.
// Each step's ratio is the float nearest 2^(semitones / 12) over the whole control range: -11
// semitones is 0x1.0f38fap-1, where a quotient rounded to float first lands a step below it.
TEST(PitchSequencer, EachStepRatioIsTheNearestFloatToItsInterval) {
    PitchSequencer seq(kBlock, kRate);
    seq.setStep2Pitch(-11.0f);
    EXPECT_EQ(seq.getStepRatio(1), 0x1.0f38fap-1f);
    for (int semitones = -12; semitones <= 12; ++semitones) {
        seq.setStep8Pitch(static_cast<float>(semitones));
        EXPECT_EQ(seq.getStepRatio(7), static_cast<float>(std::pow(2.0L, semitones / 12.0L))) << semitones;
    }
}

TEST(PitchSequencer, TheStepIntervalShiftsTheInput) {
    for (float semitones : {7.0f, -12.0f, 12.0f, 24.0f, -24.0f}) {
        PitchSequencer seq = plainSequencer(0.5f, 1);
        seq.setStep1Pitch(semitones);
        seq.setStereo(0.0f);
        std::vector<float> kept;
        float l = 0.0f;
        float r = 0.0f;
        for (int n = 0; n < 44100; ++n) {
            const float x = sine(n, 440.0);
            seq.process(x, x, l, r);
            if (n >= 22050) {
                kept.push_back(l + r);
            }
        }
        EXPECT_NEAR(strongestCentsFrom(kept, 440.0 * std::exp2(semitones / 12.0)), 0.0f, 12.0f) << semitones;
    }
}

// The voice plays the two inputs' mean, (L + R) x 0.5: inputs apart sound as their mean on both
// sides, sample for sample, and not as either side alone or as their plain sum.
TEST(PitchSequencer, TheVoicePlaysTheMeanOfTheTwoInputs) {
    PitchSequencer apart = plainSequencer(0.02f, 4), mean = plainSequencer(0.02f, 4), left = plainSequencer(0.02f, 4),
                   sum = plainSequencer(0.02f, 4);
    bool leftDiffers = false, sumDiffers = false;
    for (int n = 0; n < 8820; ++n) {
        const float a = sine(n, 330.0, 0.5);
        const float b = sine(n, 523.0, 0.3);
        float l = 0.0f, r = 0.0f, ml = 0.0f, mr = 0.0f, ll = 0.0f, lr = 0.0f, sl = 0.0f, sr = 0.0f;
        apart.process(a, b, l, r);
        const float m = (a + b) * 0.5f;
        mean.process(m, m, ml, mr);
        left.process(a, a, ll, lr);
        sum.process(a + b, a + b, sl, sr);
        ASSERT_EQ(l, ml) << n;
        ASSERT_EQ(r, mr) << n;
        leftDiffers = leftDiffers || ll != l;
        sumDiffers = sumDiffers || sl != l;
    }
    EXPECT_TRUE(leftDiffers);
    EXPECT_TRUE(sumDiffers);
}

// The voice's pan law as stated, in the voice's float order: cosine d + 0.54641336 d (1 - d^2) with
// d = 1 - |c| / (pi/2), sine s (0.77633023 + 0.2230851 |s|) with s = 1.2732395 c - 0.40528473 (c |c|),
// c = p pi/2. The tests hold the voice's outputs to it.
static std::pair<float, float> panLaw(float p) {
    const float c = p * 1.5707963f;
    const float d = 1.0f - std::fabs(c) / 1.5707963f;
    const float s = 1.2732395f * c - 0.40528473f * (c * std::fabs(c));
    return {d + 0.54641336f * d * (1.0f - d * d), s * (0.77633023f + 0.2230851f * std::fabs(s))};
}

// The equal-power pan law, polynomial cos and sin of pan x pi/2: about 0.705 and 0.708 at the
// centre, and a pan past a side (Spread beyond 1 reaches there) turns the far side's polarity.
TEST(PitchSequencer, EqualPowerPanAndStereoWidth) {
    struct Gains {
        float pan;
        float a;
        float b;
    };
    // The polynomial forms of cos and sin: pan 0 and 1 land exactly on their ends, the centre and
    // the positions past the sides within 0.3 % of the true law (each figure to half a unit of its
    // sixth place).
    // A voice whose pan jumps to its position at once plays the signal of a twin at pan 0 (gains 1
    // and 0) times the law's gains.
    const auto voiceAt = [](float pan) {
        PitchSequencerVoice voice(kBlock, kRate);
        voice.setPanTime(1e-9f);
        voice.setPan(pan);
        return voice;
    };
    for (const Gains& g : {Gains{0.0f, 1.0f, 0.0f}, Gains{0.5f, 0.704905f, 0.707733f}, Gains{1.0f, 0.0f, 0.99941533f},
                           Gains{1.5f, -0.704905f, 0.707733f}, Gains{-0.5f, 0.704905f, -0.707733f}}) {
        const auto [a, b] = panLaw(g.pan);
        EXPECT_NEAR(a, g.a, 5e-7f) << g.pan;
        EXPECT_NEAR(b, g.b, 5e-7f) << g.pan;
        PitchSequencerVoice voice = voiceAt(g.pan);
        PitchSequencerVoice plain = voiceAt(0.0f);
        for (int n = 0; n < 512; ++n) {
            float outA = 0.0f, outB = 0.0f, y = 0.0f, silent = 0.0f;
            voice.process(static_cast<float>(sine(n, 330.0)), outA, outB);
            plain.process(static_cast<float>(sine(n, 330.0)), y, silent);
            ASSERT_EQ(outA, y * a) << g.pan << " " << n;
            ASSERT_EQ(outB, y * b) << g.pan << " " << n;
        }
    }
    // At the two ends exactly: pan 0 gives s = 0 (out B silent) and gc = 1; pan 1 gives d = 0 (out A
    // silent) and s = 1, so gs = 0.77633023 + 0.2230851.
    EXPECT_EQ(panLaw(0.0f), std::make_pair(1.0f, 0.0f));
    EXPECT_EQ(panLaw(1.0f), std::make_pair(0.0f, 0.77633023f + 0.2230851f));

    // Spread 0 holds every step at the centre (equal sides), Spread 1 moves the steps apart within
    // the field (both sides always of one polarity), Spread 2 also past its sides.
    struct Case {
        float stereo;
        bool centred;
        bool opposite; // some samples with the two sides of opposite sign
    };
    for (const Case& c : {Case{0.0f, true, false}, Case{1.0f, false, false}, Case{2.0f, false, true}}) {
        PitchSequencer seq = plainSequencer(0.02f, 8);
        seq.setStereo(c.stereo);
        double worst = 0.0;
        bool opposite = false;
        float l = 0.0f;
        float r = 0.0f;
        double energyL = 0.0;
        double energyR = 0.0;
        for (int n = 0; n < 44100; ++n) {
            const float x = sine(n, 330.0);
            seq.process(x, x, l, r);
            if (n >= 4410 && std::fabs(l) > 1e-3f && std::fabs(r) > 1e-3f) {
                worst = std::max(worst, std::fabs(double(r) / l - 1.0));
                opposite = opposite || (l > 0.0f) != (r > 0.0f);
            }
            energyL += double(l) * l;
            energyR += double(r) * r;
        }
        if (c.centred) {
            // The polynomial pair gives the centre's sides 0.705 and 0.708: 0.4 % apart.
            EXPECT_NEAR(worst, 0.707733 / 0.704905 - 1.0, 1e-3) << c.stereo;
        } else {
            EXPECT_GT(worst, 0.5) << c.stereo;
        }
        EXPECT_EQ(opposite, c.opposite) << c.stereo;
        EXPECT_GT(energyL, 1.0) << c.stereo;
        EXPECT_GT(energyR, 1.0) << c.stereo;
    }
}

// The voice's pan glides from the centre with a 0.01 s time constant a sample: each sample's two
// outputs are the voice's signal times the pan law at that smoother's value, bit for bit. The signal
// is a twin's at pan 0 (gains 1 and 0) whose pan jumps there at once: the pan moves nothing else.
TEST(PitchSequencer, TheVoicePanGlidesFromTheCentreWithItsTenMillisecondSmoother) {
    const auto leftAlone = [] {
        PitchSequencerVoice plain(kBlock, kRate);
        plain.setPanTime(1e-9f);
        plain.setPan(0.0f);
        return plain;
    };
    PitchSequencerVoice voice(kBlock, kRate);
    PitchSequencerVoice plain = leftAlone();
    voice.setPan(1.0f);
    SmoothedValue pan(0.5f, TimeConstantSec{0.01f}, kRate);
    pan.setTarget(1.0f);
    for (int n = 0; n < 2205; ++n) {
        float a = 0.0f, b = 0.0f, y = 0.0f, silent = 0.0f;
        voice.process(static_cast<float>(sine(n, 330.0)), a, b);
        plain.process(static_cast<float>(sine(n, 330.0)), y, silent);
        ASSERT_EQ(silent, 0.0f) << n;
        const auto [gc, gs] = panLaw(pan.process());
        ASSERT_EQ(a, y * gc) << n;
        ASSERT_EQ(b, y * gs) << n;
    }

    // setPanTime sets the pan's time constant.
    PitchSequencerVoice slow(kBlock, kRate);
    plain = leftAlone();
    slow.setPanTime(0.03f);
    slow.setPan(0.0f);
    SmoothedValue slowPan(0.5f, TimeConstantSec{0.01f}, kRate);
    slowPan.setTimeConstant(0.03f); // retuned as the voice's is
    slowPan.setTarget(0.0f);
    for (int n = 0; n < 2205; ++n) {
        float a = 0.0f, b = 0.0f, y = 0.0f, silent = 0.0f;
        slow.process(static_cast<float>(sine(n, 330.0)), a, b);
        plain.process(static_cast<float>(sine(n, 330.0)), y, silent);
        const auto [gc, gs] = panLaw(slowPan.process());
        ASSERT_EQ(a, y * gc) << n;
        ASSERT_EQ(b, y * gs) << n;
    }
}

// The voice's ratio glides from 1 with a 0.01 s time constant a sample, and with the glide time once
// it is set; its shifter is the bank built whole with five bands a step of 4 up to 8000 Hz.
TEST(PitchSequencer, TheVoiceRatioGlidesInTenMillisecondsOverItsFiveFourEightThousandBank) {
    PitchSequencerVoice voice(kBlock, kRate);
    voice.setRatio(2.0f);
    SmoothedValue ratio(1.0f, TimeConstantSec{0.01f}, kRate);
    ratio.setTarget(2.0f);
    float a = 0.0f;
    float b = 0.0f;
    for (int n = 0; n < 1000; ++n) {
        voice.process(static_cast<float>(sine(n, 330.0)), a, b);
        ASSERT_EQ(voice.getRatio(), ratio.process()) << n;
    }
    voice.setGlide(0.05f);
    voice.setRatio(0.5f);
    ratio.setTimeConstant(0.05f);
    ratio.setTarget(0.5f);
    for (int n = 0; n < 1000; ++n) {
        voice.process(static_cast<float>(sine(n, 330.0)), a, b);
        ASSERT_EQ(voice.getRatio(), ratio.process()) << n;
    }
    // Built whole from those five settings: all four section banks, not bank D alone.
    ComplexFilterBank built(kBlock, kRate, 5.0f, 4.0f, 8000.0f);
    const ComplexFilterBank& shifter = voice.getShifter();
    ASSERT_GT(built.getBandCountA(), 0);
    EXPECT_EQ(shifter.getBandCountA(), built.getBandCountA());
    EXPECT_EQ(shifter.getBandCountB(), built.getBandCountB());
    EXPECT_EQ(shifter.getBandCountC(), built.getBandCountC());
    ASSERT_EQ(shifter.getBandCountD(), built.getBandCountD());
    for (int i = 0; i < built.getBandCountD(); ++i) {
        EXPECT_EQ(shifter.getBandD(i).centreHz, built.getBandD(i).centreHz) << i;
    }
    // The bank attack goes to the shifter as it comes, not only the sequencer's 0.05 s.
    for (const float attack : {0.2f, 0.01f}) {
        voice.setBankAll(attack);
        built.setAll(attack);
        EXPECT_EQ(shifter.getGatedGain(), built.getGatedGain()) << attack;
        EXPECT_EQ(shifter.getGatedGain(), 4.0f * attack + 2.0f) << attack;
    }
}

// The voice's shifter updates its bands every fourth sample (bank parameter 4): the voice sounds as
// a bank so built and driven at the voice's ratio does, and apart from one updating every sample or
// every second one. The reference writes the ratio to every band of the four banks (setRatio); the
// voice writes bank D's tuned bands alone, which are all the gated-freeze sum reads, so the two
// give the same samples.
TEST(PitchSequencer, TheVoiceShifterUpdatesEveryFourthSample) {
    const auto shifted = [](int updateInterval) {
        ComplexFilterBank bank(kBlock, kRate, 5.0f, 4.0f, 8000.0f);
        bank.setBankParameter(updateInterval);
        SmoothedValue ratio(1.0f, TimeConstantSec{0.01f}, kRate);
        ratio.setTarget(1.5f);
        std::vector<float> out(2000);
        for (int n = 0; n < static_cast<int>(out.size()); ++n) {
            bank.setRatio(ratio.process());
            out[static_cast<std::size_t>(n)] = bank.processGatedFreeze(static_cast<float>(sine(n, 330.0)));
        }
        return out;
    };
    PitchSequencerVoice voice(kBlock, kRate);
    voice.setRatio(1.5f);
    const std::vector<float> every4 = shifted(4);
    // Out A and out B are the shifted signal times the pan law's cosine and sine at the centre, where
    // the pan rests.
    const auto [gc, gs] = panLaw(0.5f);
    for (std::size_t n = 0; n < every4.size(); ++n) {
        float a = 0.0f;
        float b = 0.0f;
        voice.process(static_cast<float>(sine(static_cast<int>(n), 330.0)), a, b);
        ASSERT_EQ(a, every4[n] * gc) << n;
        ASSERT_EQ(b, every4[n] * gs) << n;
    }
    EXPECT_NE(shifted(1), every4);
    EXPECT_NE(shifted(2), every4);
}

// A glide time t sets the ratio's time constant and the shifter's output bank to max(t, 0.01) (below
// 10 ms the bank keeps 0.01): out A runs sample for sample as a bank so set, at the centre's cosine.
TEST(PitchSequencer, TheVoiceGlideSetsTheRatioTimeAndTheShiftersOutputBank) {
    const auto shifted = [](float glideSec, float outputBankSec) {
        ComplexFilterBank bank(kBlock, kRate, 5.0f, 4.0f, 8000.0f);
        bank.setBankParameter(4);
        bank.setOutputBank(outputBankSec);
        SmoothedValue ratio(1.0f, TimeConstantSec{0.01f}, kRate);
        ratio.setTimeConstant(glideSec);
        ratio.setTarget(1.5f);
        std::vector<float> out(3000);
        for (int n = 0; n < static_cast<int>(out.size()); ++n) {
            bank.setRatioD(ratio.process());
            out[static_cast<std::size_t>(n)] = bank.processGatedFreeze(static_cast<float>(sine(n, 330.0)));
        }
        return out;
    };
    const float gc = panLaw(0.5f).first;
    for (const float glide : {0.002f, 0.05f}) {
        PitchSequencerVoice voice(kBlock, kRate);
        voice.setGlide(glide);
        voice.setRatio(1.5f);
        const std::vector<float> expected = shifted(glide, std::max(glide, 0.01f));
        for (std::size_t n = 0; n < expected.size(); ++n) {
            float a = 0.0f;
            float b = 0.0f;
            voice.process(static_cast<float>(sine(static_cast<int>(n), 330.0)), a, b);
            ASSERT_EQ(a, expected[n] * gc) << glide << " " << n;
        }
    }
}

// The flat-middle mix law: both gains whole at 0.5; below the knee the wet gain is t35(2 mix) and
// above it the dry gain is t35(2 (1 - mix)), at points on both sides and at the ends. A NaN mix
// reads as below the knee.
TEST(PitchSequencer, MixLawGivesDryAndWet) {
    const StandardTaper t35("t35");
    constexpr float kTaper = -1.0f; // the gain follows the taper
    struct Case {
        float mix;
        float dry;
        float wet;
    };
    for (const Case& c : {Case{0.5f, 1.0f, 1.0f}, Case{0.0f, 1.0f, kTaper}, Case{0.1f, 1.0f, kTaper},
                          Case{0.25f, 1.0f, kTaper}, Case{0.4f, 1.0f, kTaper}, Case{0.6f, kTaper, 1.0f},
                          Case{0.75f, kTaper, 1.0f}, Case{0.9f, kTaper, 1.0f}, Case{1.0f, kTaper, 1.0f},
                          Case{std::numeric_limits<float>::quiet_NaN(), 1.0f, -1.0f}}) {
        PitchSequencer seq(kBlock, kRate);
        seq.setMix(c.mix, true);
        const float dry = seq.stepDryGain();
        const float wet = seq.stepWetGain();
        if (c.dry > 0.0f) {
            EXPECT_EQ(dry, c.dry) << c.mix;
        } else {
            EXPECT_EQ(dry, t35.calc(2.0f * (1.0f - c.mix))) << c.mix;
            EXPECT_LT(dry, 1.0f) << c.mix;
        }
        if (c.wet > 0.0f) {
            EXPECT_EQ(wet, c.wet) << c.mix;
        } else if (std::isnan(c.mix)) {
            EXPECT_LT(wet, 1.0f);
        } else {
            // Set at once, the smoother's first step a x v + b x v may round a float step beside v:
            // bit for bit, that of a smoother built alike and set the same way.
            SmoothedValue model(SmoothedValue::kDefaultCutoffHz, kRate / static_cast<float>(kBlock));
            model.setImmediate(t35.calc(2.0f * c.mix));
            EXPECT_EQ(wet, model.process()) << c.mix;
            EXPECT_FLOAT_EQ(wet, t35.calc(2.0f * c.mix)) << c.mix;
            EXPECT_LT(wet, 1.0f) << c.mix;
        }
    }
    // The law is t35's own curve: a gentler taper at one point between the ends reads apart.
    PitchSequencer quarter(kBlock, kRate);
    quarter.setMix(0.25f, true);
    EXPECT_GT(std::fabs(quarter.stepWetGain() - StandardTaper("t30").calc(0.5f)), 1e-3f);
}

// A new step time moves the step length along a 10 ms glide, a sample a step; a new mix moves the
// dry and wet gains along a 3.2 ms glide at the block rate, a step a block. Each glide's first step
// is its weight of the way; half a unit of the time constant's last digit either side is another.
TEST(PitchSequencer, TheStepLengthAndTheMixGainsGlideWithTheirTimeConstants) {
    const float blockRate = kRate / static_cast<float>(kBlock);
    const auto weight = [](float seconds, float rate) {
        return SmoothedValue(TimeConstantSec{seconds}, rate).getInputWeight();
    };
    PitchSequencer seq(kBlock, kRate);
    seq.setSyncTime(1.0f, true);
    seq.setSyncTime(0.5f, false);
    float wetL = 0.0f;
    float wetR = 0.0f;
    seq.process(0.0f, 0.0f, wetL, wetR);
    const float fromTo = 22050.0f - 44100.0f;
    SmoothedValue length(44100.0f, TimeConstantSec{0.01f}, kRate);
    length.setTarget(22050.0f);
    EXPECT_EQ(seq.getStepLength(), length.process());
    EXPECT_FLOAT_EQ(seq.getStepLength(), 44100.0f + fromTo * weight(0.01f, kRate)); // the law, to the step's rounding
    EXPECT_GT(std::fabs(seq.getStepLength() - (44100.0f + fromTo * weight(0.0095f, kRate))), 1.0f);
    EXPECT_GT(std::fabs(seq.getStepLength() - (44100.0f + fromTo * weight(0.0105f, kRate))), 1.0f);

    seq.setMix(0.75f, true);
    const float dryAt = seq.stepDryGain();
    ASSERT_LT(dryAt, 0.9f);
    seq.setMix(0.25f, false); // the dry gain heads back to 1
    const float dry = seq.stepDryGain();
    EXPECT_EQ(dry, dryAt + (1.0f - dryAt) * weight(0.0032f, blockRate));
    for (float off : {-0.00005f, 0.00005f}) {
        EXPECT_GT(std::fabs(dry - (dryAt + (1.0f - dryAt) * weight(0.0032f + off, blockRate))), 1e-4f) << off;
    }
}

// Values past the unit's control ranges pass on: a step time above 3 s keeps its length, a mix
// past 1 takes the dry gain along its taper below the start, and fewer steps than the one under
// way let that step play out before the order wraps.
TEST(PitchSequencer, ValuesPastTheControlRangesPassOn) {
    PitchSequencer slow = plainSequencer(3.5f, 8);
    const std::vector<int> lengths = stepLengths(slow, 160000);
    ASSERT_EQ(lengths.size(), 1u);
    EXPECT_EQ(lengths[0], static_cast<int>(3.5f * kRate) + 1);

    // A step time of 0 is a limit of 0, and a negative one a negative limit: every sample is a
    // boundary, and a speed glitch would cut the limit below 0.001 samples, so each step keeps its
    // whole length (a speed factor of 1).
    for (const float seconds : {0.0f, -0.001f}) {
        PitchSequencer backwards = plainSequencer(seconds, 8);
        backwards.setSpeedGlitch(1.0f);
        for (int n = 0; n < 64; ++n) {
            float l = 0.0f;
            float r = 0.0f;
            backwards.process(0.0f, 0.0f, l, r);
            ASSERT_EQ(backwards.getLengthFactor(), 1.0f) << seconds << " " << n;
        }
    }

    PitchSequencer wide(kBlock, kRate);
    wide.setMix(1.5f, true);
    EXPECT_EQ(wide.stepDryGain(), StandardTaper("t35").calc(-1.0f));
    EXPECT_EQ(wide.stepWetGain(), 1.0f);

    PitchSequencer seq = plainSequencer(0.001f, 8);
    float l = 0.0f;
    float r = 0.0f;
    for (int n = 0; n < 45 * 8 && seq.getCurrentStep() != 5; ++n) {
        seq.process(0.0f, 0.0f, l, r);
    }
    ASSERT_EQ(seq.getCurrentStep(), 5);
    seq.setNumSteps(2);
    EXPECT_EQ(seq.getCurrentStep(), 5);
    for (int n = 0; n < 45 && seq.getCurrentStep() == 5; ++n) {
        seq.process(0.0f, 0.0f, l, r);
    }
    EXPECT_EQ(seq.getCurrentStep(), 0);
}

// The same settings give the same sequence, sample for sample.
// A draw is word x 2^-32 exactly: every word reads below 1 (so a randomize probability of 1
// always wins), and the words just below 2^31 read below 0.5 (the speed glitch's quarter step).
TEST(PitchSequencer, ADrawIsTheWordTimesTwoToTheMinus32) {
    struct Case {
        std::uint32_t word;
        double draw;
    };
    const Case cases[] = {{0u, 0.0},
                          {1u, 1.0 / 4294967296.0},
                          {0x7FFFFFC0u, 0.5 - 64.0 / 4294967296.0},
                          {0x80000000u, 0.5},
                          {0xFFFFFF80u, 1.0 - 128.0 / 4294967296.0},
                          {0xFFFFFFFFu, 1.0 - 1.0 / 4294967296.0}};
    for (const Case& c : cases) {
        EXPECT_EQ(PitchSequencer::uniform(c.word), c.draw) << c.word;
        EXPECT_LT(PitchSequencer::uniform(c.word), 1.0) << c.word;
    }
}

TEST(PitchSequencer, TheSameSettingsGiveTheSameSequence) {
    PitchSequencer a(kBlock, kRate);
    PitchSequencer b(kBlock, kRate);
    for (PitchSequencer* seq : {&a, &b}) {
        seq->setSyncTime(0.05f, true);
        seq->setSpeedGlitch(1.0f);
        seq->setPitchGlitch(1.0f);
    }
    float al = 0.0f;
    float ar = 0.0f;
    float bl = 0.0f;
    float br = 0.0f;
    for (int n = 0; n < 22050; ++n) {
        const float x = sine(n, 220.0);
        a.process(x, x, al, ar);
        b.process(x, x, bl, br);
        ASSERT_EQ(al, bl) << n;
        ASSERT_EQ(ar, br) << n;
        ASSERT_EQ(a.getCurrentStep(), b.getCurrentStep()) << n;
    }
}

// The glide is taken past 0..1: a glide of 3 bends the steps more slowly than a glide of 1, so
// the two sound apart; -1 is taken too (the times stay positive).
// The glide law with g = "t10"(Glide): the ratio glides with max(step time / 10 x g, 0.001) s and the
// pan with 0.01 + 0.005 x g s, so Glide 0 still leaves 1 ms and 10 ms; a new step time moves the
// ratio's glide with it.
TEST(PitchSequencer, TheGlideTimesFollowTheStepTimeAndTheGlideKnob) {
    struct Case {
        float stepSec;
        float glide;
        double ratioSec;
        double panSec;
    };
    for (const Case& c : {Case{0.5f, 0.0f, 0.001, 0.01}, Case{0.5f, 0.5f, 0.005, 0.0105}, Case{0.5f, 1.0f, 0.05, 0.015},
                          Case{1.5f, 1.0f, 0.15, 0.015}, Case{0.005f, 1.0f, 0.001, 0.015}}) {
        PitchSequencer seq = plainSequencer(c.stepSec, 4);
        seq.setGlide(c.glide);
        EXPECT_NEAR(seq.getRatioGlideSec(), c.ratioSec, 5e-7) << c.stepSec << ", " << c.glide;
        EXPECT_NEAR(seq.getPanGlideSec(), c.panSec, 5e-7) << c.stepSec << ", " << c.glide;
    }
    PitchSequencer seq = plainSequencer(0.5f, 4);
    seq.setGlide(1.0f);
    seq.setSyncTime(2.0f, false);
    EXPECT_NEAR(seq.getRatioGlideSec(), 0.2, 5e-7);
}

// A step time far past the control's 3 s reaches the step length as it comes, up to the int range
// the length is truncated into each sample: 3e4 s (1.3e9 samples) as it comes, 1e6 s held at the
// largest float under 2^31, either sign; held there, the sequencer runs on.
TEST(PitchSequencer, AStepTimeFarPastItsRangeIsTakenUpToTheIntRange) {
    const float longest = 2147483520.0f;
    for (const auto& [seconds, samples] : {std::pair{30000.0f, std::trunc(30000.0f * kRate)},
                                           {-30000.0f, -std::trunc(30000.0f * kRate)},
                                           {1e6f, longest}, {-1e6f, -longest}}) {
        PitchSequencer seq = plainSequencer(0.05f, 4);
        seq.setSyncTime(seconds, true);
        EXPECT_EQ(seq.getStepLengthTarget(), samples) << seconds;
        EXPECT_EQ(seq.getStepLength(), samples) << seconds;
        float l = 0.0f;
        float r = 0.0f;
        for (int n = 0; n < 2000; ++n) {
            const float x = sine(n, 220.0);
            seq.process(x, x, l, r);
            ASSERT_TRUE(std::isfinite(l) && std::isfinite(r)) << seconds;
        }
        EXPECT_LE(seq.getStepLength(), longest) << seconds;
        EXPECT_GE(seq.getStepLength(), -longest) << seconds;
    }
}

TEST(PitchSequencer, AGlidePastItsRangeIsTaken) {
    const auto run = [](float glide) {
        PitchSequencer seq = plainSequencer(0.05f, 4);
        seq.setGlide(glide);
        std::vector<float> out;
        float l = 0.0f;
        float r = 0.0f;
        for (int n = 0; n < 22050; ++n) {
            const float x = sine(n, 220.0);
            seq.process(x, x, l, r);
            out.push_back(l);
        }
        return out;
    };
    EXPECT_NE(run(3.0f), run(1.0f));
    const std::vector<float> below = run(-1.0f);
    for (float y : below) {
        ASSERT_TRUE(std::isfinite(y));
    }
    EXPECT_NE(below, run(0.0f));
}

// The voice's freeze and band trim: a tone played, the section mode set, the tone played on and
// then stopped. Section mode 0 stays live (silent once the input stops); 1 and 2 hold the bands
// in detect mode 0 and 2; detect mode 7 is none of the shifter's modes, so a section mode of 1
// holds nothing there. A bank level of 1 takes the top 15 of the 45 bands (those above about
// 2.1 kHz) out of the sum: a 4 kHz tone all but vanishes, a 440 Hz tone does not.
TEST(PitchSequencer, TheVoiceFreezesAndTrimsTheTopBandsOfItsShifter) {
    struct Case {
        const char* name;
        int detect;
        int section;
        float bankLevel;
        double toneHz;
        bool heldAfter;
        bool heardDuring;
    };
    const Case cases[] = {
        {"live", 2, 0, 0.0f, 440.0, false, true},
        {"standard hold", 0, 1, 0.0f, 440.0, true, true},
        {"layer hold", 2, 2, 0.0f, 440.0, true, true},
        {"no such mode", 7, 1, 0.0f, 440.0, false, true},
        {"top bands kept", 2, 0, 0.0f, 4000.0, false, true},
        {"top bands trimmed", 2, 0, 1.0f, 4000.0, false, false},
        {"low tone under the trim", 2, 0, 1.0f, 440.0, false, true},
    };
    for (const Case& c : cases) {
        PitchSequencerVoice voice(kBlock, kRate);
        voice.setBankAll(0.05f);
        voice.setDetectMode(c.detect);
        voice.setBankLevel(c.bankLevel);
        float a = 0.0f;
        float b = 0.0f;
        int n = 0;
        for (; n < 13230; ++n) {
            voice.process(sine(n, c.toneHz, 0.5), a, b);
        }
        voice.setSectionMode(c.section);
        double during = 0.0;
        for (; n < 17640; ++n) {
            voice.process(sine(n, c.toneHz, 0.5), a, b);
            during += double(a) * a + double(b) * b;
        }
        double after = 0.0;
        for (int k = 0; k < 13230; ++k) {
            voice.process(0.0f, a, b);
            if (k >= 8820) {
                after += double(a) * a + double(b) * b;
            }
        }
        EXPECT_EQ(during > 1.0, c.heardDuring) << c.name << ": " << during;
        EXPECT_EQ(after > 1.0, c.heldAfter) << c.name << ": " << after;
    }
}

// The bank level keeps the whole part of 15·x: 0.5 (7.5 bands) trims as 0.48 (7.2) does and not as
// 0.54 (8.1); 0.99 (14.85) as 0.94 (14.1), not as 1 (15); 0.06 (0.9) as 0, not as 0.07 (1.05). Heard
// on noise, which every band of the sum carries.
TEST(PitchSequencer, TheVoiceBankLevelTakesTheWholePartOfFifteenTimesIt) {
    const auto run = [](float bankLevel) {
        PitchSequencerVoice voice(kBlock, kRate);
        voice.setBankAll(0.05f);
        voice.setDetectMode(2);
        voice.setBankLevel(bankLevel);
        std::vector<float> out;
        unsigned seed = 9u;
        for (int n = 0; n < 8820; ++n) {
            seed = seed * 1664525u + 1013904223u;
            float a = 0.0f;
            float b = 0.0f;
            voice.process(static_cast<float>(seed >> 8) / 16777216.0f - 0.5f, a, b);
            out.push_back(a);
        }
        return out;
    };
    struct Case {
        float level, sameAs, apartFrom;
    };
    for (const Case& c : {Case{0.5f, 0.48f, 0.54f}, Case{0.99f, 0.94f, 1.0f}, Case{0.06f, 0.0f, 0.07f}}) {
        const std::vector<float> out = run(c.level);
        EXPECT_EQ(out, run(c.sameAs)) << c.level;
        EXPECT_NE(out, run(c.apartFrom)) << c.level;
    }
}

// The sequencer's Freeze and FreezeMode reach the voice as they come: Trigger A holds the sound
// once the input stops in the Layer mode it is built with, Off does not, and a FreezeMode of 7,
// none of the shifter's modes, leaves Trigger A holding nothing.
TEST(PitchSequencer, FreezeControlsReachTheVoice) {
    struct Case {
        int mode; // -1: left as built
        int freeze;
        bool held;
    };
    for (const Case& c : {Case{-1, 1, true}, Case{-1, 0, false}, Case{0, 2, true}, Case{7, 1, false}}) {
        PitchSequencer seq = plainSequencer(0.5f, 1);
        seq.setStep1Pitch(0.0f);
        if (c.mode >= 0) {
            seq.setFreezeMode(c.mode);
        }
        float l = 0.0f;
        float r = 0.0f;
        int n = 0;
        for (; n < 13230; ++n) {
            const float x = sine(n, 330.0, 0.5);
            seq.process(x, x, l, r);
        }
        seq.setFreeze(c.freeze);
        for (; n < 17640; ++n) {
            const float x = sine(n, 330.0, 0.5);
            seq.process(x, x, l, r);
        }
        double after = 0.0;
        for (int k = 0; k < 13230; ++k) {
            seq.process(0.0f, 0.0f, l, r);
            if (k >= 8820) {
                after += double(l) * l + double(r) * r;
            }
        }
        EXPECT_EQ(after > 1.0, c.held) << c.mode << " " << c.freeze << ": " << after;
    }
}

// Hostile settings on a loud input: the output stays finite and bounded, and process allocates
// nothing.
TEST(PitchSequencer, HostileSettingsStayBoundedAndProcessDoesNotAllocate) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    PitchSequencer seq(kBlock, kRate);
    float l = 0.0f;
    float r = 0.0f;
    float peak = 0.0f;
    bool finite = true;
    const float values[] = {nan, inf, -inf, -5.0f, 0.0f, 1e9f, 0.5f};
    for (float v : values) {
        seq.setSyncTime(v, false);
        seq.setGlide(v);
        seq.setStep1Pitch(v);
        seq.setStep2Pitch(-v);
        seq.setSpeedGlitch(v);
        seq.setPitchGlitch(v);
        seq.setRandomizeOrder(v);
        seq.setStereo(v);
        seq.setMix(v, false);
        seq.setNumSteps(static_cast<int>(std::isfinite(v) ? std::fmin(v, 100.0f) : 9.0f));
        seq.setFreeze(static_cast<int>(std::isfinite(v) ? std::fmin(v, 5.0f) : 3.0f));
        seq.setFreezeMode(-1);
        seq.setRestartSequence(true);
        AllocationCounter allocations;
        for (int n = 0; n < 4410; ++n) {
            const float x = sine(n, 150.0, 2.0);
            seq.process(x, -x, l, r);
            finite = finite && std::isfinite(l) && std::isfinite(r);
            peak = std::max({peak, std::fabs(l), std::fabs(r)});
        }
        seq.stepDryGain();
        seq.stepWetGain();
        EXPECT_EQ(allocations.count(), 0u) << v;
    }
    EXPECT_TRUE(finite);
    EXPECT_LT(peak, 50.0f);
}

// Steps far above any musical interval (1000 semitones, a ratio of 2^83), with and without the octave
// glitch: the bands' phases step by far more than a turn, and the full wrap brings every one back
// into [-pi, pi] (rounding the multiple of 2 pi taken off, it once left phases near 1e16). Once the
// steps are back at 0 semitones the sequencer plays finite, audible output again.
TEST(PitchSequencer, StepsFarAboveAnyIntervalLeaveTheVoicePlaying) {
    for (const float glitch : {0.0f, 1.0f}) {
        PitchSequencer seq = plainSequencer(0.005f, 2);
        seq.setMix(1.0f, true);
        seq.setPitchGlitch(glitch);
        seq.setStep1Pitch(1000.0f);
        seq.setStep2Pitch(1000.0f);
        float l = 0.0f;
        float r = 0.0f;
        for (int n = 0; n < 4410; ++n) {
            const float x = sine(n, 150.0, 0.5);
            seq.process(x, x, l, r);
        }
        seq.setPitchGlitch(0.0f);
        seq.setStep1Pitch(0.0f);
        seq.setStep2Pitch(0.0f);
        bool finite = true;
        float peak = 0.0f;
        for (int n = 4410; n < 4 * 4410; ++n) {
            const float x = sine(n, 150.0, 0.5);
            seq.process(x, x, l, r);
            finite = finite && std::isfinite(l) && std::isfinite(r);
            if (n >= 3 * 4410) {
                peak = std::max({peak, std::fabs(l), std::fabs(r)});
            }
        }
        EXPECT_TRUE(finite) << glitch;
        EXPECT_GT(peak, 0.01f) << glitch;
    }
}

} // namespace
