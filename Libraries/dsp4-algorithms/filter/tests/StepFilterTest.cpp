#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "AllocationCounter.h"
#include "XorShift32.h"
#include "common/StepFilterVoice.h"
#include "common/tests/GlideTimeConstant.h"
#include "common/tests/StepDraws.h"
#include "common/tests/FlatMiddleMix.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "filter/StepFilter/StepFilter.h"

// The voice's setters take their target alone; a sample returns the right output.
static_assert(std::is_same_v<decltype(&StepFilterVoice::processSample),
                             float (StepFilterVoice::*)(float, float, float*, float*)>);
static_assert(std::is_same_v<decltype(&StepFilterVoice::setCutoff), void (StepFilterVoice::*)(float)> &&
              std::is_same_v<decltype(&StepFilterVoice::setQ), void (StepFilterVoice::*)(float)> &&
              std::is_same_v<decltype(&StepFilterVoice::setLevel), void (StepFilterVoice::*)(float)> &&
              std::is_same_v<decltype(&StepFilterVoice::setPan), void (StepFilterVoice::*)(float)> &&
              std::is_same_v<decltype(&StepFilterVoice::setFilterType), void (StepFilterVoice::*)(int)> &&
              std::is_same_v<decltype(&StepFilterVoice::setSmoothing), void (StepFilterVoice::*)(float)> &&
              std::is_same_v<decltype(&StepFilterVoice::setTypeFadeTime), void (StepFilterVoice::*)(float)>);

// One stereo sample into two outputs taken by reference; the right one is returned.
static_assert(std::is_same_v<decltype(&StepFilter::processSample),
                             float (StepFilter::*)(float, float, float&, float&)>);

// Every control setter takes the value alone; only the step time takes the init flag (a loaded time
// jumps, a new one glides).
static_assert(std::is_same_v<decltype(&StepFilter::setStepTime), void (StepFilter::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&StepFilter::setFilterType), void (StepFilter::*)(int)>);
static_assert(std::is_same_v<decltype(&StepFilter::setDepth), void (StepFilter::*)(float)>);
static_assert(std::is_same_v<decltype(&StepFilter::setStepSmoothness), void (StepFilter::*)(float)>);
static_assert(std::is_same_v<decltype(&StepFilter::setNumSteps), void (StepFilter::*)(int)>);
static_assert(std::is_same_v<decltype(&StepFilter::setStereo), void (StepFilter::*)(float)>);
static_assert(std::is_same_v<decltype(&StepFilter::setRandomizeOrder), void (StepFilter::*)(float)>);
static_assert(std::is_same_v<decltype(&StepFilter::setRestartSequence), void (StepFilter::*)(bool)>);
static_assert(std::is_same_v<decltype(&StepFilter::setMix), void (StepFilter::*)(float)>);
static_assert(std::is_same_v<decltype(&StepFilter::setSpeedGlitch), void (StepFilter::*)(float)>);
static_assert(std::is_same_v<decltype(&StepFilter::setResonance), void (StepFilter::*)(float)>);
static_assert(std::is_same_v<decltype(&StepFilter::setStep1Fc), void (StepFilter::*)(float)>);
static_assert(std::is_same_v<decltype(&StepFilter::setStep2Fc), void (StepFilter::*)(float)>);
static_assert(std::is_same_v<decltype(&StepFilter::setStep3Fc), void (StepFilter::*)(float)>);
static_assert(std::is_same_v<decltype(&StepFilter::setStep4Fc), void (StepFilter::*)(float)>);
static_assert(std::is_same_v<decltype(&StepFilter::setStep5Fc), void (StepFilter::*)(float)>);
static_assert(std::is_same_v<decltype(&StepFilter::setStep6Fc), void (StepFilter::*)(float)>);
static_assert(std::is_same_v<decltype(&StepFilter::setStep7Fc), void (StepFilter::*)(float)>);
static_assert(std::is_same_v<decltype(&StepFilter::setStep8Fc), void (StepFilter::*)(float)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

// A step's cutoff through its own setter (steps 0..7, as the eight setters number them).
void setStepFc(StepFilter& filter, int step, float hz) {
    switch (step) {
    case 0:
        filter.setStep1Fc(hz);
        break;
    case 1:
        filter.setStep2Fc(hz);
        break;
    case 2:
        filter.setStep3Fc(hz);
        break;
    case 3:
        filter.setStep4Fc(hz);
        break;
    case 4:
        filter.setStep5Fc(hz);
        break;
    case 5:
        filter.setStep6Fc(hz);
        break;
    case 6:
        filter.setStep7Fc(hz);
        break;
    case 7:
        filter.setStep8Fc(hz);
        break;
    default:
        ADD_FAILURE() << "no step " << step;
        break;
    }
}

// The shared draw and glitch law the sequencer draws through.
struct SharedDraws {
    static double uniform(std::uint32_t word) { return stepdraws::uniform(word); }
    static float glitchFactor(double u) { return stepdraws::glitchFactor(u); }
};

// Runs silence for count samples and returns the steps applied, in order, with the sample at
// which each started (a step start always moves the current step on when more than one is active).
struct Applied {
    std::vector<int> steps;
    std::vector<long> starts;
};

Applied watchSteps(StepFilter& filter, long count) {
    Applied applied;
    int current = filter.getCurrentStep();
    float l = 0.0f;
    float r = 0.0f;
    for (long i = 0; i < count; ++i) {
        filter.processSample(0.0f, 0.0f, l, r);
        if (filter.getCurrentStep() != current) {
            applied.steps.push_back(current);
            applied.starts.push_back(i);
            current = filter.getCurrentStep();
        }
    }
    return applied;
}

// The peak of the left output over the last half of a sine run through the filter.
float sinePeak(StepFilter& filter, float hz, int count) {
    float peak = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float x = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * hz * i / kRate));
        float l = 0.0f;
        float r = 0.0f;
        filter.processSample(x, x, l, r);
        if (i > count / 2) {
            peak = std::max(peak, std::fabs(l));
        }
    }
    return peak;
}

// A step lasts int(glided length x speed factor) + 1 samples: the count is compared before it
// moves on. A length set at once is whole, int(time x fs), and its step lasts one sample more; a
// gliding length settles a fraction of a sample under its target, which the truncation takes off,
// and its step lasts int(time x fs) samples: 11025 at the construction's 0.25 s and 44100 Hz (the
// glide rests at 11024.924), not the 11026 that a length of exactly 11025 would give.
TEST(StepFilter, EachStepLastsTheTruncatedLengthPlusOneSample) {
    struct Case {
        float stepSec;
        bool immediate;
        long expected;
    };
    const Case cases[] = {{0.25f, false, 11025}, {0.1f, true, 4411}, {0.02f, true, 883}};
    for (const Case& c : cases) {
        StepFilter filter(kBlock, kRate);
        if (c.stepSec != 0.25f) {
            filter.setStepTime(c.stepSec, c.immediate);
        }
        const Applied applied = watchSteps(filter, 8 * c.expected + 44100);
        ASSERT_GE(applied.starts.size(), 6u) << c.stepSec;
        for (std::size_t k = applied.starts.size() - 4; k < applied.starts.size(); ++k) {
            EXPECT_EQ(applied.starts[k] - applied.starts[k - 1], c.expected) << c.stepSec << " step " << k;
        }
    }
}

// From construction the count starts at 0 and the length smoother at 0, but its first glided value
// is already some 25 samples, so no step starts at the first sample: the first (step 1) starts once
// a whole length has run, as every later one does (until then the voice keeps its open
// construction cutoff). Sample numbers count from 0.
TEST(StepFilter, TheFirstStepStartsOnceAWholeLengthHasRun) {
    struct Case {
        float stepSec; // 0: the construction's 0.25 s, gliding
        long firstStart;
    };
    for (const Case& c : {Case{0.0f, 11024}, Case{0.1f, 4410}, Case{0.02f, 882}}) {
        StepFilter filter(kBlock, kRate);
        if (c.stepSec != 0.0f) {
            filter.setStepTime(c.stepSec, true);
        }
        const Applied applied = watchSteps(filter, 20000);
        ASSERT_FALSE(applied.starts.empty()) << c.stepSec;
        EXPECT_EQ(applied.starts.front(), c.firstStart) << c.stepSec;
        EXPECT_EQ(applied.steps.front(), 0) << c.stepSec;
    }
}

// The step time reaches int(time x fs) as it comes, past the control's 2 s and below 0; only a
// count past +-(2^30 - 64) samples (twice it still an int) is held, and a NaN counts as 0. A part of a
// sample is cut toward 0 on either side: 0.0124 s is 546.84 samples, so 546, and -0.0124 s -546.
TEST(StepFilter, TheStepTimeGivesItsSampleCountAsItComes) {
    struct Case {
        float seconds;
        float samples;
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case c : {Case{0.25f, 11025.0f}, Case{150.0f, 6615000.0f}, Case{-1.0f, -44100.0f},
                         Case{0.0124f, 546.0f}, Case{-0.0124f, -546.0f},
                         Case{std::nanf(""), 0.0f}, Case{20000.0f, 882000000.0f}, Case{-20000.0f, -882000000.0f},
                         Case{inf, 1073741760.0f}, Case{-inf, -1073741760.0f}}) {
        StepFilter filter(kBlock, kRate);
        filter.setStepTime(c.seconds, true);
        EXPECT_EQ(filter.getStepLengthTarget(), c.samples) << c.seconds;
    }
}

// An immediate step time is the length at once; otherwise the length glides to it sample by sample
// along a 0.01 s smoother (from 0 as built: the built 0.25 s is a target, not a jump).
TEST(StepFilter, AnImmediateStepTimeJumpsAndOtherwiseTheLengthGlides) {
    StepFilter jumped(kBlock, kRate);
    jumped.setStepTime(0.25f, true);
    EXPECT_EQ(jumped.getStepLength(), 11025.0f);

    StepFilter glided(kBlock, kRate);
    glided.setStepTime(0.5f, false);
    SmoothedValue reference(TimeConstantSec{0.01f}, kRate);
    reference.setTarget(22050.0f, false);
    float l = 0.0f, r = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        glided.processSample(0.0f, 0.0f, l, r);
        ASSERT_EQ(glided.getStepLength(), reference.process()) << i;
    }
    EXPECT_LT(glided.getStepLength(), 22050.0f);
}

// With four steps in order the steps cycle 0, 1, 2, 3, 0 ...; one step repeats itself; random
// order never applies the step just applied again; a restart starts step 0 at the next sample.
TEST(StepFilter, TheStepsFollowTheirOrderRules) {
    {
        StepFilter filter(kBlock, kRate);
        filter.setStepTime(0.01f, true);
        const Applied applied = watchSteps(filter, 20 * 442);
        ASSERT_GE(applied.steps.size(), 8u);
        for (std::size_t k = 1; k < applied.steps.size(); ++k) {
            EXPECT_EQ(applied.steps[k], (applied.steps[k - 1] + 1) % 4) << k;
        }
    }
    {
        StepFilter filter(kBlock, kRate);
        filter.setNumSteps(8);
        filter.setRandomizeOrder(1.0f);
        filter.setStepTime(0.001f, true);
        const Applied applied = watchSteps(filter, 400 * 45);
        ASSERT_GE(applied.steps.size(), 300u);
        std::vector<int> seen(8, 0);
        for (std::size_t k = 1; k < applied.steps.size(); ++k) {
            EXPECT_NE(applied.steps[k], applied.steps[k - 1]) << k;
            ++seen[static_cast<std::size_t>(applied.steps[k])];
        }
        for (int s = 0; s < 8; ++s) {
            EXPECT_GT(seen[static_cast<std::size_t>(s)], 10) << s;
        }
    }
    {
        StepFilter filter(kBlock, kRate);
        filter.setNumSteps(1);
        filter.setRandomizeOrder(1.0f);
        filter.setStepTime(0.001f, true);
        watchSteps(filter, 1000);
        EXPECT_EQ(filter.getCurrentStep(), 0);
    }
    {
        StepFilter filter(kBlock, kRate);
        filter.setStepTime(0.01f, true);
        watchSteps(filter, 1000); // a few steps in
        filter.setRestartSequence(true);
        const Applied applied = watchSteps(filter, 1);
        ASSERT_EQ(applied.steps.size(), 1u);
        EXPECT_EQ(applied.steps[0], 0);
        EXPECT_EQ(applied.starts[0], 0);
    }
    {
        // A false restart changes nothing: the sequence runs on as a twin's that was never told.
        StepFilter told(kBlock, kRate);
        StepFilter twin(kBlock, kRate);
        for (StepFilter* f : {&told, &twin}) {
            f->setStepTime(0.01f, true);
            watchSteps(*f, 1000); // a few steps in
        }
        ASSERT_NE(told.getCurrentStep(), 0);
        told.setRestartSequence(false);
        EXPECT_EQ(told.getCurrentStep(), twin.getCurrentStep());
        const Applied a = watchSteps(told, 3000);
        const Applied b = watchSteps(twin, 3000);
        EXPECT_EQ(a.steps, b.steps);
        EXPECT_EQ(a.starts, b.starts);
        ASSERT_GE(a.steps.size(), 4u);
    }
    {
        // A restart's step draws neither a glitch nor a random jump, even at both knobs' full
        // chance: step 0 is followed by step 1 after a plain 442 samples. The step after it behaves
        // normally: it lasts a glitched int(441 x factor) + 1 samples and is followed by a random
        // step other than 1.
        StepFilter filter(kBlock, kRate);
        filter.setNumSteps(8);
        filter.setStepTime(0.01f, true);
        filter.setRandomizeOrder(1.0f);
        filter.setSpeedGlitch(1.0f);
        watchSteps(filter, 3000);
        filter.setRestartSequence(true);
        EXPECT_EQ(filter.getCurrentStep(), 0);
        const Applied applied = watchSteps(filter, 443 + 884);
        ASSERT_GE(applied.steps.size(), 3u);
        EXPECT_EQ(applied.steps[0], 0);
        EXPECT_EQ(applied.steps[1], 1);
        EXPECT_EQ(applied.starts[1] - applied.starts[0], 442);
        const long glitched = applied.starts[2] - applied.starts[1];
        EXPECT_TRUE(glitched == 56 || glitched == 111 || glitched == 221 || glitched == 883) << glitched;
        EXPECT_NE(applied.steps[2], 1);
    }
}

// One step: every step start applies step 1 again, with its cutoff and Q as they stand at that
// start and a new pan from the seeded draws (level, pan, glitch and order drawn at each start).
// At 10 ms set at once a step lasts 442 samples, the first one starting at sample 441. A cutoff and
// a resonance set in the middle of a step reach the voice at the next start, not before.
TEST(StepFilter, OneStepAppliesStepOneAgainAtEveryStart) {
    StepFilter filter(kBlock, kRate);
    filter.setNumSteps(1);
    filter.setStepTime(0.01f, true);
    filter.setStepSmoothness(0.0f); // the voice glides over 1 ms
    XorShift32 mirror(0x12345678u);
    const auto draw = [&mirror] { return mirror.next(); };
    float l = 0.0f;
    float r = 0.0f;
    float pan = filter.getVoice().getPanTarget();
    int starts = 0;
    for (long i = 0; i < 441 + 442 * 8; ++i) {
        if (i == 441 + 442 * 4 + 200) {
            setStepFc(filter, 0, 300.0f);
            filter.setResonance(4.0f);
        }
        filter.processSample(0.0f, 0.0f, l, r);
        if (i >= 441 && (i - 441) % 442 == 0) {
            draw(); // level
            pan = static_cast<float>(0.25 + 0.5 * (static_cast<double>(draw()) / 4294967296.0));
            draw(); // glitch
            draw(); // order
            ++starts;
        }
        ASSERT_EQ(filter.getVoice().getPanTarget(), pan) << "sample " << i;
        ASSERT_EQ(filter.getCurrentStep(), 0) << "sample " << i;
        // Step 1's cutoff and Q as the voice glides to them: 1000 Hz and 0.7 as built from the
        // third start on, until the start after the change; 300 Hz and Q 4 two starts after it.
        if (i == 441 + 442 * 5 - 1) {
            EXPECT_NEAR(filter.getVoice().getDesignedFreq(), 1000.0f, 0.1f);
            EXPECT_NEAR(filter.getVoice().getDesignedQ(), 0.7f, 1e-4f);
        }
        if (i == 441 + 442 * 8 - 1) {
            EXPECT_NEAR(filter.getVoice().getDesignedFreq(), 300.0f, 0.1f);
            EXPECT_NEAR(filter.getVoice().getDesignedQ(), 4.0f, 1e-4f);
        }
    }
    EXPECT_EQ(starts, 8);
}

// A new filter is built with its pan range 0.25..0.75 (Stereo 0.5) and its random state at
// 0x12345678: with random order over eight steps, each step start draws the level, the pan and the
// glitch, then the order draw and the raw word whose remainder by 8 picks the next step (one on
// when it is the step just applied), so the order is that of the xorshift sequence from that seed.
TEST(StepFilter, TheBuiltPanRangeAndTheSeedOfItsRandomOrder) {
    StepFilter filter(kBlock, kRate);
    EXPECT_EQ(filter.getPanMin(), 0.25f);
    EXPECT_EQ(filter.getPanMax(), 0.75f);
    filter.setNumSteps(8);
    filter.setRandomizeOrder(1.0f);
    filter.setStepTime(0.001f, true);
    const Applied applied = watchSteps(filter, 40 * 45);
    ASSERT_GE(applied.steps.size(), 30u);
    std::uint32_t x = 0x12345678u;
    const auto draw = [&x] {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    };
    int current = 0;
    for (std::size_t k = 0; k < applied.steps.size(); ++k) {
        ASSERT_EQ(applied.steps[k], current) << "start " << k;
        draw(); // level
        draw(); // pan
        draw(); // glitch
        const int previous = current;
        current = (current + 1) % 8;
        draw(); // order
        const int pick = static_cast<int>(draw() % 8u);
        current = pick == previous ? (current + 1) % 8 : pick;
    }

    // Each step start hands the voice the built level range's 1 and a pan from the second draw,
    // 0.25 + 0.5 u2 with u2 the word over 2^32, exact and rounded to float once (a draw rounded to
    // float first is a float step apart from it at about one step start in five). Four steps in
    // order, no glitch: each start draws level, pan, glitch and order.
    StepFilter fresh(kBlock, kRate);
    fresh.setStepTime(0.001f, true);
    x = 0x12345678u;
    float l = 0.0f, r = 0.0f;
    int starts = 0;
    for (int n = 0; n < 45 * 60; ++n) {
        const int before = fresh.getCurrentStep();
        fresh.processSample(0.0f, 0.0f, l, r);
        if (fresh.getCurrentStep() == before) {
            continue;
        }
        draw(); // level
        const double u2 = static_cast<double>(draw()) / 4294967296.0;
        draw(); // glitch
        draw(); // order
        ASSERT_EQ(fresh.getVoice().getLevelTarget(), 1.0f) << "start " << starts;
        ASSERT_EQ(fresh.getVoice().getPanTarget(), static_cast<float>(0.25 + 0.5 * u2)) << "start " << starts;
        ++starts;
    }
    EXPECT_GE(starts, 50);
}

// Half-way knobs: random order 0.5 is a chance of 0.25 (the knob squared), speed glitch 0.5 one of
// "t40r"(0.5)². Both are drawn from the seeded xorshift at each step start (level, pan, glitch,
// its factor when it fires, order, its word when it fires), so the steps and their lengths,
// int(441 x factor) + 1 samples at 10 ms, are those of that sequence.
TEST(StepFilter, HalfWayRandomOrderAndGlitchDrawTheirSquaredChances) {
    StepFilter filter(kBlock, kRate);
    filter.setNumSteps(8);
    filter.setRandomizeOrder(0.5f);
    filter.setSpeedGlitch(0.5f);
    filter.setStepTime(0.01f, true);
    const Applied applied = watchSteps(filter, 60 * 441);
    ASSERT_GE(applied.steps.size(), 40u);
    const float glitchTaper = StandardTaper("t40r").calc(0.5f);
    const float glitchChance = glitchTaper * glitchTaper;
    const float orderChance = 0.25f;
    XorShift32 mirror(0x12345678u);
    const auto word = [&mirror] { return mirror.next(); };
    int current = 0;
    long length = 0;
    int glitches = 0;
    int jumps = 0;
    for (std::size_t k = 0; k < applied.steps.size(); ++k) {
        ASSERT_EQ(applied.steps[k], current) << "start " << k;
        if (k > 0) {
            ASSERT_EQ(applied.starts[k] - applied.starts[k - 1], length) << "start " << k;
        }
        word(); // level
        word(); // pan
        float factor = 1.0f;
        if (glitchChance > stepdraws::uniform(word())) {
            factor = stepdraws::glitchFactor(stepdraws::uniform(word()));
            ++glitches;
        }
        length = static_cast<long>(441.0f * factor) + 1;
        const int previous = current;
        current = (current + 1) % 8;
        if (orderChance > stepdraws::uniform(word())) {
            const int pick = static_cast<int>(word() % 8u);
            current = pick == previous ? (current + 1) % 8 : pick;
            ++jumps;
        }
    }
    EXPECT_GT(glitches, 0);
    EXPECT_GT(jumps, 0);
}

// The low-pass depth takes "t10r" of the knob and the stereo spread "t30r" of the depth knob: at
// depth 0.4 and stereo 0.6 a step at 1000 Hz opens by (1 - "t10r"(0.4)) of the way to fs / 2.2 and
// the pan range is (1 - e) / 2 .. 0.5 + e / 2 with e = 0.6 "t30r"(0.4).
TEST(StepFilter, TheLowPassDepthAndTheStereoSpreadReadTheirTapers) {
    StepFilter filter(kBlock, kRate);
    filter.setDepth(0.4f);
    filter.setStereo(0.6f);
    const float d = StandardTaper("t10r").calc(0.4f);
    EXPECT_EQ(filter.getStepCutoff(0), 1000.0f + (1.0f - d) * (kRate / 2.2f - 1000.0f));
    const float e = 0.6f * StandardTaper("t30r").calc(0.4f);
    EXPECT_EQ(filter.getPanMin(), (1.0f - e) / 2.0f);
    EXPECT_EQ(filter.getPanMax(), 0.5f + e / 2.0f);
    EXPECT_GT(filter.getPanMin(), 0.25f); // the spread narrows with the depth
}

// A type change applies the stored depth knob again through the new type's taper, and a depth
// change recomputes the pan range from the stored stereo: knobs set in either order agree.
TEST(StepFilter, TheTypeAndTheDepthReapplyTheKnobsAlreadyStored) {
    const float knob = 0.4f;
    StepFilter depthFirst(kBlock, kRate);
    depthFirst.setStereo(0.6f);
    depthFirst.setDepth(knob);
    depthFirst.setFilterType(2);
    const float high = StandardTaper("t20").calc(knob);
    EXPECT_EQ(depthFirst.getStepCutoff(0), 10.0f + high * (1000.0f - 10.0f));
    EXPECT_EQ(depthFirst.getStepCutoff(2), 10.0f + high * (4000.0f - 10.0f));
    const float e = 0.6f * StandardTaper("t30r").calc(knob);
    EXPECT_EQ(depthFirst.getPanMin(), (1.0f - e) / 2.0f);
    EXPECT_EQ(depthFirst.getPanMax(), 0.5f + e / 2.0f);
    StepFilter typeFirst(kBlock, kRate);
    typeFirst.setFilterType(2);
    typeFirst.setDepth(knob);
    typeFirst.setStereo(0.6f);
    for (int s = 0; s < StepFilter::kMaxSteps; ++s) {
        EXPECT_EQ(depthFirst.getStepCutoff(s), typeFirst.getStepCutoff(s)) << s;
    }
    EXPECT_EQ(depthFirst.getPanMin(), typeFirst.getPanMin());
    // Back to low-pass, the same knob opens each step by 1 - "t10r"(0.4) toward fs / 2.2.
    depthFirst.setFilterType(0);
    const float low = StandardTaper("t10r").calc(knob);
    EXPECT_EQ(depthFirst.getStepCutoff(1), 500.0f + (1.0f - low) * (kRate / 2.2f - 500.0f));
}

// Speed glitch 1 gives every step a length factor of 1/8, 1/4, 1/2 or 2; glitch 0 never.
TEST(StepFilter, SpeedGlitchScalesSingleStepsByItsFactors) {
    for (const float glitch : {0.0f, 1.0f}) {
        StepFilter filter(kBlock, kRate);
        filter.setStepTime(0.08f, true); // 3528 samples
        filter.setSpeedGlitch(glitch);
        const Applied applied = watchSteps(filter, 3 * 44100);
        ASSERT_GE(applied.starts.size(), 10u);
        std::vector<long> seen;
        for (std::size_t k = 1; k < applied.starts.size(); ++k) {
            const long length = applied.starts[k] - applied.starts[k - 1];
            seen.push_back(length);
            if (glitch == 0.0f) {
                EXPECT_EQ(length, 3529) << k;
            } else {
                EXPECT_TRUE(length == 442 || length == 883 || length == 1765 || length == 7057) << length;
            }
        }
        if (glitch == 1.0f) {
            EXPECT_NE(std::count(seen.begin(), seen.end(), seen[0]), static_cast<long>(seen.size()));
        }
    }
}

// A glitch on a step shorter than 0.02 samples keeps the factor 1: once the step time glides up from
// 0, the step in progress lasts as long as in a filter that never glitched, where a factor of 1/8 to
// 2 would scale it.
TEST(StepFilter, AGlitchOnAStepOfNoLengthKeepsTheFactorOne) {
    StepFilter glitching(kBlock, kRate), plain(kBlock, kRate);
    glitching.setSpeedGlitch(1.0f);
    for (StepFilter* f : {&glitching, &plain}) {
        f->setStepTime(0.0f, true);
        watchSteps(*f, 7);
        f->setSpeedGlitch(0.0f);
        f->setStepTime(0.05f, false);
    }
    const Applied a = watchSteps(glitching, 22050), b = watchSteps(plain, 22050);
    ASSERT_FALSE(b.starts.empty());
    EXPECT_EQ(a.starts, b.starts);
}

// A glitch that would make a step of under 0.02 samples leaves the factor at 1: with a length of
// 3 samples, the factors 1/8 and 1/4 give a one-sample step (limit 0), after which the next step
// cannot be glitched below that and takes the whole length, 4 samples; 1/2 and 2 give 2 and 7.
TEST(StepFilter, AGlitchBelowAFiftiethOfASampleKeepsTheWholeLength) {
    StepFilter filter(kBlock, kRate);
    filter.setStepTime(3.5f / kRate, true); // int(3.5) = 3 samples
    filter.setSpeedGlitch(1.0f);
    watchSteps(filter, 64); // past the first step and the length's start
    const Applied applied = watchSteps(filter, 4000);
    ASSERT_GE(applied.starts.size(), 200u);
    int shortSteps = 0;
    for (std::size_t k = 2; k < applied.starts.size(); ++k) {
        const long previous = applied.starts[k - 1] - applied.starts[k - 2];
        const long length = applied.starts[k] - applied.starts[k - 1];
        EXPECT_TRUE(length == 1 || length == 2 || length == 4 || length == 7) << k << ": " << length;
        if (previous == 1) {
            ++shortSteps;
            EXPECT_EQ(length, 4) << "after a one-sample step, step " << k;
        } else {
            EXPECT_NE(length, 4) << "only the step after a one-sample step keeps the factor 1, step " << k;
        }
    }
    EXPECT_GT(shortSteps, 20);
}

// The draw is exact at the edges of each glitch factor.
TEST(StepFilter, ADrawStaysBelowOneAndTheGlitchEdgesReadTheExactDraw) {
    stepdraws::expectExactDrawsAndGlitchEdges<SharedDraws>();
}

// The worked depth values: the effective cutoff of each step by filter type and depth.
TEST(StepFilter, DepthMovesEachStepCutoffAsItsFilterTypeSays) {
    const float open = kRate / 2.2f;
    const float top = std::nextafter(kRate / 2.0f, 0.0f); // the largest float under half the rate
    const float kInf = std::numeric_limits<float>::infinity();
    const float highPassHalf = std::log(8.5f) / std::log(16.0f); // "t20" gives 0.5 here
    struct Case {
        const char* what;
        int type;
        float depthKnob;
        int step;
        float stepHz;
        float expected;
    };
    const Case cases[] = {
        {"low-pass depth 0 opens fully", 0, 0.0f, 5, 300.0f, open},
        {"low-pass depth 1 keeps the step", 0, 1.0f, 2, 4000.0f, 4000.0f},
        {"high-pass depth 0 drops to 10 Hz", 2, 0.0f, 0, 1000.0f, 10.0f},
        {"high-pass depth 0.5 halves the way", 2, highPassHalf, 3, 1010.0f, 510.0f},
        {"band-pass keeps step 4's own cutoff", 1, 0.3f, 3, 2000.0f, 2000.0f},
        {"band-pass step 1 is its own", 1, 1.0f, 0, 200.0f, 200.0f},
        {"band-pass step 7 is its own", 1, 0.3f, 6, 2000.0f, 2000.0f},
        {"band-pass step 8 is its own", 1, 1.0f, 7, 200.0f, 200.0f},
        // A step frequency past the law's open end is used as given up to just under half the
        // rate, where the voice's filter still runs, and held there.
        {"a cutoff past fs / 2.2 is used as given", 0, 1.0f, 1, 21000.0f, 21000.0f},
        {"a cutoff is held just under fs / 2", 0, 1.0f, 1, 1e9f, top},
        {"a band-pass cutoff is held just under fs / 2", 1, 1.0f, 0, 30000.0f, top},
        // Below 10 Hz a low-pass step keeps its own cutoff; only a negative one, which the voice's
        // filter cannot run, is held at 0, in either law; an infinite one ends at a held end.
        {"low-pass 5 Hz is used as given", 0, 1.0f, 4, 5.0f, 5.0f},
        {"low-pass 0 Hz is used as given", 0, 1.0f, 4, 0.0f, 0.0f},
        {"a negative low-pass cutoff is held at 0", 0, 1.0f, 4, -5.0f, 0.0f},
        {"a high-pass law below 0 is held at 0", 2, 1.0f, 2, -100.0f, 0.0f},
        {"high-pass 4 Hz is used as given", 2, 1.0f, 2, 4.0f, 4.0f},
        {"an infinite low-pass cutoff is held just under fs / 2", 0, 1.0f, 1, kInf, top},
        {"an infinite high-pass cutoff at depth 0 is the rest", 2, 0.0f, 1, kInf, 10.0f},
        {"minus infinity is held at 0", 0, 1.0f, 1, -kInf, 0.0f},
    };
    for (const Case& c : cases) {
        StepFilter filter(kBlock, kRate);
        filter.setFilterType(c.type);
        filter.setDepth(c.depthKnob);
        setStepFc(filter, c.step, c.stepHz);
        EXPECT_NEAR(filter.getStepCutoff(c.step), c.expected, c.expected * 1e-4f) << c.what;
    }
    // The depth alone moves all eight steps, active or not, from their built cutoffs: low-pass depth 0
    // holds every one at fs / 2.2, high-pass depth 0 at 10 Hz, and the high-pass depth giving 0.5 halves
    // each one's way up from 10 Hz.
    const float built[8] = {1000.0f, 500.0f, 4000.0f, 1530.0f, 300.0f, 5000.0f, 2000.0f, 200.0f};
    struct Every {
        int type;
        float depthKnob;
        float depth; // where each step lies between its rest value (0) and its own cutoff (1)
    };
    for (const Every& e : {Every{0, 0.0f, 0.0f}, Every{0, 1.0f, 1.0f}, Every{2, 0.0f, 0.0f},
                           Every{2, highPassHalf, 0.5f}, Every{2, 1.0f, 1.0f}}) {
        StepFilter filter(kBlock, kRate);
        filter.setFilterType(e.type);
        filter.setDepth(e.depthKnob);
        const float rest = e.type == 0 ? open : 10.0f;
        for (int s = 0; s < 8; ++s) {
            const float expected = rest + e.depth * (built[s] - rest);
            EXPECT_EQ(filter.getStepCutoff(s), expected)
                << "type " << e.type << ", depth knob " << e.depthKnob << ", step " << s + 1;
        }
    }
}

// A step cutoff of 0 Hz leaves each filter holding its state, and one below 0 (held there) would
// otherwise grow without bound: every type stays finite and bounded on noise at either, the step
// gliding to it within a millisecond.
TEST(StepFilter, ACutoffOfNoHertzOrBelowKeepsEveryTypeBounded) {
    const float inf = std::numeric_limits<float>::infinity();
    for (const int type : {0, 1, 2}) {
        for (const float hz : {0.0f, -50.0f, -1e9f, -inf}) {
            StepFilter filter(kBlock, kRate);
            filter.setNumSteps(1);
            filter.setStepTime(0.005f, true);
            filter.setStepSmoothness(0.0f);
            filter.setFilterType(type);
            setStepFc(filter, 0, hz);
            unsigned seed = 11;
            float peak = 0.0f;
            for (int i = 0; i < 8820; ++i) {
                seed = seed * 1664525u + 1013904223u;
                const float x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
                float l = 0.0f, r = 0.0f;
                filter.processSample(x, -x, l, r);
                ASSERT_TRUE(std::isfinite(l) && std::isfinite(r))
                    << "type " << type << ", " << hz << " Hz, sample " << i;
                peak = std::max({peak, std::fabs(l), std::fabs(r)});
            }
            EXPECT_LT(peak, 4.0f) << "type " << type << ", " << hz << " Hz";
        }
    }
}

// Each of the eight named cutoff knobs stores its own step and leaves the other seven as built
// (low-pass, depth 1: the effective cutoff is the knob's).
TEST(StepFilter, EachNamedStepCutoffSetsItsOwnStep) {
    using StepSetter = void (StepFilter::*)(float);
    const StepSetter setters[8] = {&StepFilter::setStep1Fc, &StepFilter::setStep2Fc, &StepFilter::setStep3Fc,
                                   &StepFilter::setStep4Fc, &StepFilter::setStep5Fc, &StepFilter::setStep6Fc,
                                   &StepFilter::setStep7Fc, &StepFilter::setStep8Fc};
    const float built[8] = {1000.0f, 500.0f, 4000.0f, 1530.0f, 300.0f, 5000.0f, 2000.0f, 200.0f};
    for (int k = 0; k < 8; ++k) {
        StepFilter filter(kBlock, kRate);
        (filter.*setters[k])(777.0f);
        for (int s = 0; s < 8; ++s) {
            EXPECT_EQ(filter.getStepCutoff(s), s == k ? 777.0f : built[s])
                << "setStep" << k + 1 << "Fc, step " << s + 1;
        }
    }
}

// A new engine plays four of its eight steps in order from step 1, each at its own built cutoff
// (low-pass, depth 1) and Q 0.7, for 0.25 s (a target of 11025 samples at 44.1 kHz), fully wet
// (Mix 1: dry 0, wet 1), its dry and wet gains gliding over 3.2 ms.
TEST(StepFilter, ANewEngineHoldsItsBuiltSettings) {
    const StepFilter filter(kBlock, kRate);
    EXPECT_EQ(filter.getActiveSteps(), 4);
    EXPECT_EQ(filter.getCurrentStep(), 0);
    EXPECT_EQ(filter.getStepLengthTarget(), 11025.0f);
    const float built[8] = {1000.0f, 500.0f, 4000.0f, 1530.0f, 300.0f, 5000.0f, 2000.0f, 200.0f};
    for (int s = 0; s < 8; ++s) {
        EXPECT_EQ(filter.getStepCutoff(s), built[s]) << s;
        EXPECT_EQ(filter.getStepQ(s), 0.7f) << s;
    }
    EXPECT_EQ(filter.getDryGain().getTarget(), 0.0f);
    EXPECT_EQ(filter.getWetGain().getTarget(), 1.0f);
    for (const SmoothedValue* gain : {&filter.getDryGain(), &filter.getWetGain()}) {
        EXPECT_EQ(gain->getCurrent(), 0.0f); // both glide from 0, the wet one up to 1
        const double tau = -1.0 / (kRate * std::log(1.0 - static_cast<double>(gain->getInputWeight())));
        EXPECT_NEAR(tau, 0.0032, 5e-5);
    }
    EXPECT_EQ(filter.getStepLength(), 0.0f); // the length glides up from 0 to its 11025 target
    // int(0.25 fs) cuts a part of a sample toward zero: 5512.5 samples at 22.05 kHz give 5512.
    const StepFilter slower(kBlock, 22050.0f);
    EXPECT_EQ(slower.getStepLengthTarget(), 5512.0f);
}

// In band-pass a depth setting gives the first four steps their own frequencies and the last four
// the fourth step's (1530 Hz as built), whatever the depth; a step's own frequency setter works out
// that step alone, from its own frequency, until the next depth or filter-type setting copies the
// fourth again. Out of band-pass every step is its own again.
TEST(StepFilter, ABandPassDepthGivesStepsFiveToEightTheFourthStepsFrequency) {
    const float built[8] = {1000.0f, 500.0f, 4000.0f, 1530.0f, 300.0f, 5000.0f, 2000.0f, 200.0f};
    const auto expectSteps = [](const StepFilter& f, const std::array<float, 8>& hz, const char* what) {
        for (int s = 0; s < 8; ++s) {
            EXPECT_EQ(f.getStepCutoff(s), hz[static_cast<std::size_t>(s)]) << what << ", step " << s + 1;
        }
    };
    for (const float depth : {0.0f, 0.4f, 1.0f}) {
        StepFilter filter(kBlock, kRate);
        filter.setFilterType(1);
        filter.setDepth(depth);
        expectSteps(filter, {1000.0f, 500.0f, 4000.0f, 1530.0f, 1530.0f, 1530.0f, 1530.0f, 1530.0f}, "band-pass");
        setStepFc(filter, 5, 700.0f);
        setStepFc(filter, 3, 2500.0f);
        expectSteps(filter, {1000.0f, 500.0f, 4000.0f, 2500.0f, 1530.0f, 700.0f, 1530.0f, 1530.0f}, "steps set");
        filter.setDepth(0.5f);
        expectSteps(filter, {1000.0f, 500.0f, 4000.0f, 2500.0f, 2500.0f, 2500.0f, 2500.0f, 2500.0f}, "depth again");
        filter.setFilterType(0);
        filter.setDepth(1.0f);
        expectSteps(filter, {built[0], built[1], built[2], 2500.0f, built[4], 700.0f, built[6], built[7]}, "low-pass");
    }
    // A type outside the three takes the band-pass depth rule whole: its taper, its own cutoffs for
    // the first four steps and the fourth's for the last four.
    for (const int type : {3, -1}) {
        StepFilter filter(kBlock, kRate);
        filter.setFilterType(type);
        filter.setDepth(0.4f);
        expectSteps(filter, {1000.0f, 500.0f, 4000.0f, 1530.0f, 1530.0f, 1530.0f, 1530.0f, 1530.0f},
                    type == 3 ? "type 3" : "type -1");
    }
}

// Step smoothness x gives the voice's glide "t10"(x)·0.149 + 0.001 s (0.1 as built); the band-pass
// depth, "t10r" of the knob, is reached along a 0.1 s time constant.
TEST(StepFilter, SmoothnessSetsTheVoiceGlideAndTheBandPassDepthGlidesATenthOfASecond) {
    const StandardTaper t10("t10");
    for (const float x : {0.0f, 0.25f, 1.0f}) {
        StepFilter filter(kBlock, kRate);
        filter.setStepSmoothness(x);
        StepFilterVoice glide(kRate);
        glide.setSmoothing(t10.calc(x) * 0.149f + 0.001f);
        EXPECT_EQ(filter.getVoice().getGlideWeight(), glide.getGlideWeight()) << x;
    }
    StepFilterVoice initialGlide(kRate);
    initialGlide.setSmoothing(t10.calc(0.1f) * 0.149f + 0.001f);
    EXPECT_EQ(StepFilter(kBlock, kRate).getVoice().getGlideWeight(), initialGlide.getGlideWeight());

    StepFilter filter(kBlock, kRate);
    filter.setFilterType(1);
    filter.setDepth(1.0f);
    float l = 0.0f, r = 0.0f;
    for (int i = 0; i < static_cast<int>(kRate); ++i) {
        filter.processSample(0.0f, 0.0f, l, r);
    }
    const float from = filter.getBandPassDepth();
    ASSERT_NEAR(from, StandardTaper("t10r").calc(1.0f), 1e-3f); // settled, to the float step it stalls at
    filter.setDepth(0.3f);
    const float to = StandardTaper("t10r").calc(0.3f);
    const int n = static_cast<int>(0.1f * kRate); // one time constant
    for (int i = 0; i < n; ++i) {
        filter.processSample(0.0f, 0.0f, l, r);
    }
    // The glide's closed form, against the float smoother that steps it 4410 times: their roundings
    // add up to about 4e-4 of the way.
    EXPECT_NEAR(filter.getBandPassDepth(), to + (from - to) * std::exp(-1.0f), 1e-3f * std::fabs(from - to));

    // The band-pass depth starts at 0 and takes its step every sample whatever the type: set to
    // band-pass at depth 1 and then to low-pass and high-pass, where no blend is heard, it moves on
    // as a 0.1 s smoother from 0 does, sample for sample.
    StepFilter typed(kBlock, kRate);
    EXPECT_EQ(typed.getBandPassDepth(), 0.0f);
    SmoothedValue reference(TimeConstantSec{0.1f}, kRate);
    typed.setFilterType(1);
    reference.setTarget(StandardTaper("t10r").calc(1.0f));
    for (int i = 0; i < 3000; ++i) {
        if (i == 1000 || i == 2000) {
            typed.setFilterType(i == 1000 ? 0 : 2);
        }
        typed.processSample(0.1f, -0.1f, l, r);
        ASSERT_EQ(typed.getBandPassDepth(), reference.process()) << i;
    }
}

// Only a band-pass depth setting moves the band-pass blend: a depth set in low-pass or high-pass
// leaves its glide on the target the band-pass last gave it (their tapers differ from the band-pass's
// away from the ends), and back in band-pass the stored knob gives it its "t10r" target again. Sample
// for sample against a 0.1 s smoother given those targets.
TEST(StepFilter, OnlyABandPassDepthMovesTheBandPassBlend) {
    StepFilter filter(kBlock, kRate);
    SmoothedValue reference(TimeConstantSec{0.1f}, kRate);
    const StandardTaper bandPass("t10r");
    filter.setFilterType(1);
    filter.setDepth(0.8f);
    reference.setTarget(bandPass.calc(0.8f));
    float l = 0.0f;
    float r = 0.0f;
    for (int i = 0; i < 4000; ++i) {
        if (i == 1000) {
            filter.setFilterType(0);
            filter.setDepth(0.3f);
        } else if (i == 2000) {
            filter.setFilterType(2);
            filter.setDepth(0.6f);
        } else if (i == 3000) {
            filter.setFilterType(1);
            reference.setTarget(bandPass.calc(0.6f));
        }
        filter.processSample(0.1f, -0.1f, l, r);
        ASSERT_EQ(filter.getBandPassDepth(), reference.process()) << i;
    }
}

// Resonance reaches only the steps active when it is set; later-activated steps keep theirs.
TEST(StepFilter, ResonanceSetsTheActiveStepsOnly) {
    StepFilter filter(kBlock, kRate);
    filter.setResonance(5.0f);
    filter.setNumSteps(8);
    for (int s = 0; s < 8; ++s) {
        EXPECT_EQ(filter.getStepQ(s), s < 4 ? 5.0f : 0.7f) << s;
    }
    // A Q past the control's 20 is taken; one at or below 0 has no filter and is refused.
    filter.setResonance(50.0f);
    EXPECT_EQ(filter.getStepQ(7), 50.0f);
    filter.setResonance(-3.0f);
    EXPECT_EQ(filter.getStepQ(7), 50.0f);
    filter.setResonance(0.0f);
    EXPECT_EQ(filter.getStepQ(7), 50.0f);
}

// Step Smooth glides the steps over 0.001 + 0.149 x "t10"(knob) seconds: 1 ms at 0, 150 ms at 1,
// the knob held to 0..1 first. The step count is held to 1..8: 0 plays one step, 9 eight.
TEST(StepFilter, StepSmoothnessFollowsItsLawAndTheStepCountIsHeldToOneToEight) {
    StepFilter filter(kBlock, kRate);
    const StandardTaper t10("t10");
    const struct {
        float knob;
        float seconds;
    } smooth[] = {{0.0f, 0.001f}, {1.0f, 0.150f}, {0.5f, 0.001f + 0.149f * t10.calc(0.5f)}, {-2.0f, 0.001f},
                  {3.0f, 0.150f}};
    for (const auto& c : smooth) {
        filter.setStepSmoothness(c.knob);
        StepFilterVoice glide(kRate);
        glide.setSmoothing(c.seconds);
        EXPECT_EQ(filter.getVoice().getGlideWeight(), glide.getGlideWeight()) << c.knob;
    }
    const struct {
        int count;
        int active;
    } counts[] = {{0, 1}, {-3, 1}, {1, 1}, {5, 5}, {8, 8}, {9, 8}};
    for (const auto& c : counts) {
        filter.setNumSteps(c.count);
        EXPECT_EQ(filter.getActiveSteps(), c.active) << c.count;
    }
}

// A low-pass step at 200 Hz removes a 5 kHz tone that depth 0 (fully open) passes at the centre
// pan's -3 dB; mix 0 passes the dry signal alone (each call returning its right output).
TEST(StepFilter, TheFilterActsAtTheStepCutoffAndMixZeroPassesTheDrySignal) {
    StepFilter closed(kBlock, kRate);
    closed.setNumSteps(1);
    setStepFc(closed, 0, 200.0f);
    closed.setStereo(0.0f); // centre pan
    EXPECT_LT(sinePeak(closed, 5000.0f, 44100), 0.01f);

    StepFilter open(kBlock, kRate);
    open.setNumSteps(1);
    open.setDepth(0.0f);
    open.setStereo(0.0f);
    EXPECT_NEAR(sinePeak(open, 5000.0f, 44100), 0.5f * 0.7071f, 0.02f);

    StepFilter dry(kBlock, kRate);
    dry.setMix(0.0f);
    float l = 0.0f;
    float r = 0.0f;
    // The wet gain glides from 0 to 0 and the dry one from 0 towards 1, where its float step stalls
    // a few steps short: each side is that dry gain times its own input, bit for bit.
    SmoothedValue dryGain(kRate);
    dryGain.setTarget(1.0f);
    for (int i = 0; i < 4410; ++i) {
        dry.processSample(0.1f, -0.2f, l, r);
        dryGain.process();
    }
    for (int i = 0; i < 100; ++i) {
        const float x = std::sin(0.1f * static_cast<float>(i));
        const float returned = dry.processSample(x, -x, l, r);
        const float d = dryGain.process();
        EXPECT_EQ(l, d * x) << i;
        EXPECT_EQ(r, d * -x) << i;
        EXPECT_EQ(returned, r) << i; // the call returns its right output
    }
}

// A fresh engine sample for sample against a voice of its own fed as the engine feeds it, bit for
// bit: at each step start the step's cutoff and Q, the level 1 + 0 x u1 and the pan 0.25 + 0.5 u2
// from the seeded xorshift (four draws a step: level, pan, glitch and order chances); the voice's
// two outputs; with the band-pass type, each output pulled back toward its input by the gliding
// band-pass depth g as (y - in) g + in; then each side w x its output + d x its own input, with a
// mix of 0.7 set on the fresh engine (dry gliding from 0 to "t35"(0.6), wet from 0 to 1, 3.2 ms a
// sample), on two inputs apart.
TEST(StepFilter, EachSampleIsItsVoiceAndTheMixOfItsOwnInputs) {
    for (const int type : {0, 1}) {
        SCOPED_TRACE(type);
        StepFilter filter(kBlock, kRate);
        filter.setMix(0.7f);
        filter.setStepTime(0.02f, true);
        StepFilterVoice voice(kRate);
        voice.setFilterType(0);
        if (type != 0) {
            filter.setFilterType(type);
            voice.setFilterType(type);
        }
        voice.setSmoothing(StandardTaper("t10").calc(0.1f) * 0.149f + 0.001f); // the engine's initial smoothness
        SmoothedValue dry(kRate), wet(kRate);
        dry.setTarget(StandardTaper("t35").calc(0.6f));
        wet.setTarget(1.0f);
        std::uint32_t word = 0x12345678u;
        const auto draw = [&word] {
            word ^= word << 13;
            word ^= word >> 17;
            word ^= word << 5;
            return static_cast<double>(word) / 4294967296.0;
        };
        int starts = 0;
        for (int n = 0; n < 20000; ++n) {
            const float inL = 0.5f * std::sin(0.01f * static_cast<float>(n)) + 0.2f * std::sin(0.9f * static_cast<float>(n));
            const float inR = 0.4f * std::cos(0.013f * static_cast<float>(n)) - 0.1f;
            const int before = filter.getCurrentStep();
            float l = 0.0f, r = 0.0f;
            filter.processSample(inL, inR, l, r);
            if (filter.getCurrentStep() != before) {
                ++starts;
                const double u1 = draw();
                const double u2 = draw();
                voice.setCutoff(filter.getStepCutoff(before));
                voice.setQ(filter.getStepQ(before));
                voice.setLevel(static_cast<float>(1.0 + (1.0 - 1.0) * u1));
                voice.setPan(static_cast<float>(0.25 + (0.75 - 0.25) * u2));
                draw(); // the speed glitch's chance
                draw(); // the random order's chance
            }
            float yL = 0.0f, yR = 0.0f;
            voice.processSample(inL, inR, &yL, &yR);
            if (type == 1) {
                const float g = filter.getBandPassDepth();
                yL = (yL - inL) * g + inL;
                yR = (yR - inR) * g + inR;
            }
            const float d = dry.process();
            const float w = wet.process();
            ASSERT_EQ(l, w * yL + d * inL) << n;
            ASSERT_EQ(r, w * yR + d * inR) << n;
        }
        EXPECT_GT(starts, 20); // 882-sample steps, through all four cutoffs several times
    }
}

// Built fully wet; the mix keeps both sides whole at 0.5 and takes the far one down the "t35"
// taper (of 2·mix for the wet side, of 2·(1 - mix) for the dry side).
TEST(StepFilter, TheMixIsBuiltWetAndFollowsTheT35TaperWithAFlatMiddle) {
    const StepFilter built(kBlock, kRate);
    EXPECT_EQ(built.getDryTarget(), 0.0f);
    EXPECT_EQ(built.getWetTarget(), 1.0f);
    mixtest::expectFlatMiddleT35Mix<StepFilter>(kBlock, kRate);
}

// A type change cross-fades from the old pair to the new one with the type fade's time constant
// (3.2 ms as built, or as setTypeFadeTime gives it): on a steady input that the high-pass stops
// and the low-pass passes, the output reaches half way after about ln 2 time constants.
TEST(StepFilterVoice, ATypeChangeFadesWithTheTypeFadeTime) {
    for (float seconds : {0.0f, 0.05f}) {
        StepFilterVoice voice(kRate);
        voice.setPan(0.0f);
        voice.setSmoothing(0.001f);
        if (seconds > 0.0f) {
            voice.setTypeFadeTime(seconds);
        }
        const float tau = seconds > 0.0f ? seconds : 0.0032f;
        voice.setFilterType(2); // the first change completes at once
        float l = 0.0f;
        float r = 0.0f;
        for (int i = 0; i < 4410; ++i) {
            voice.processSample(1.0f, 1.0f, &l, &r);
        }
        EXPECT_NEAR(l, 0.0f, 1e-3f) << seconds;
        voice.setFilterType(0);
        int halfWay = 0;
        while (halfWay < 10 * 4410) {
            voice.processSample(1.0f, 1.0f, &l, &r);
            ++halfWay;
            if (l >= 0.5f) {
                break;
            }
        }
        const float expected = tau * std::log(2.0f) * kRate;
        EXPECT_NEAR(static_cast<float>(halfWay), expected, 0.1f * expected + 2.0f) << seconds;
    }
}

// The built fade, read sample by sample on a steady input (the high-pass settled at 0, the
// low-pass at 1, pan 0 so the left output is the blend r itself): r climbs as 1 - p^n with the
// pole of a 0.0032 s time constant (to half a unit of its last digit), the last blended sample is
// the first at 0.99 or more, and the sample after it is the low-pass alone.
TEST(StepFilterVoice, TheBuiltTypeFadeRunsToNinetyNinePercent) {
    // The low-pass alone: a voice left at type 0 and fed alike (all six filters run whatever the type).
    StepFilterVoice voice(kRate), low(kRate);
    for (StepFilterVoice* v : {&voice, &low}) {
        v->setPan(0.0f);
        v->setSmoothing(0.001f);
    }
    voice.setFilterType(2);
    float l = 0.0f;
    float r = 0.0f;
    float lo = 0.0f, other = 0.0f;
    for (int i = 0; i < 8820; ++i) {
        voice.processSample(1.0f, 1.0f, &l, &r);
        low.processSample(1.0f, 1.0f, &lo, &other);
    }
    ASSERT_NEAR(l, 0.0f, 1e-6f);
    voice.setFilterType(0);
    // A twin given the same type again, before and during the fade, plays the same bits.
    StepFilterVoice twin = voice;
    twin.setFilterType(0);
    std::vector<double> blend;
    std::vector<float> lowPass;
    for (int i = 0; i < 2000; ++i) {
        voice.processSample(1.0f, 1.0f, &l, &r);
        blend.push_back(l);
        low.processSample(1.0f, 1.0f, &lo, &other);
        lowPass.push_back(lo);
        if (i == 20 || i == 1500) {
            twin.setFilterType(0);
        }
        float tl = 0.0f, tr = 0.0f;
        twin.processSample(1.0f, 1.0f, &tl, &tr);
        ASSERT_EQ(tl, l) << i;
        ASSERT_EQ(tr, r) << i;
    }
    const double pole = (1.0 - blend[41]) / (1.0 - blend[40]);
    const double tau = -1.0 / (static_cast<double>(kRate) * std::log(pole));
    EXPECT_NEAR(tau, 0.0032, 5e-5);
    std::size_t last = 0;
    while (last < blend.size() && blend[last] < 0.99) {
        ++last;
    }
    ASSERT_LT(last + 1, blend.size());
    EXPECT_LT(blend[last], 0.9999);
    EXPECT_NE(blend[last], lowPass[last]);
    for (std::size_t i = last + 1; i < blend.size(); ++i) {
        ASSERT_EQ(blend[i], lowPass[i]) << i;
    }
    EXPECT_NEAR(blend[last + 1], 1.0, 1e-6); // the low-pass settled at DC, within 1e-6 of 1
}

// The open cutoff fs / 2.2, where the low-pass law opens a step at depth 0 and where the voice's
// cutoff glide starts, is the float nearest the quotient at every rate. At 44,100, 48,000 and 96,000 Hz a
// float division by 2.2f lands on it too; at 36,000 and 50,000 Hz (16363.6367 and 22727.2734 Hz) it
// lands a float step beside it.
TEST(StepFilter, TheOpenCutoffIsTheNearestFloatToTheRateOver2Point2) {
    for (const float rate : {44100.0f, 48000.0f, 96000.0f, 36000.0f, 50000.0f}) {
        const float open = static_cast<float>(static_cast<double>(rate) / 2.2);
        StepFilter filter(kBlock, rate);
        filter.setDepth(0.0f);
        EXPECT_EQ(filter.getStepCutoff(1), open) << rate;
        StepFilterVoice voice(rate);
        float l = 0.0f, r = 0.0f;
        voice.processSample(0.1f, 0.1f, &l, &r);
        EXPECT_EQ(voice.getDesignedFreq(), open) << rate;
    }
}

// The Q glides through one one-pole of 0.01 s as built and of the smoothing time once set; the
// cutoff through four one-poles of 0.01 Hz as built (from fs / 2.2), and of 1 / (2 pi t) once set
// (the set glides take the smoothers' fast pole).
TEST(StepFilterVoice, TheQAndTheCutoffGlideWithTheirTimes) {
    for (const float t : {0.0f, 0.05f}) {
        StepFilterVoice voice(kRate);
        SmoothedValue q(1.0f, TimeConstantSec{0.01f}, kRate);
        SmoothedValue4 cutoff(kRate / 2.2f, 0.01f, kRate);
        if (t > 0.0f) {
            voice.setSmoothing(t);
            q.setTimeConstant(t); // a glide set at run time takes the fast pole
            cutoff.setCutoffFast(onepole::cutoffForTimeConstant(t));
        }
        voice.setQ(4.0f);
        voice.setCutoff(800.0f);
        q.setTarget(4.0f);
        cutoff.setTarget(800.0f);
        float l = 0.0f, r = 0.0f;
        for (int n = 0; n < 4410; ++n) {
            voice.processSample(0.1f, 0.1f, &l, &r);
            const float wantQ = q.process();
            const float wantHz = cutoff.process();
            ASSERT_EQ(voice.getDesignedQ(), wantQ) << t << " " << n;
            ASSERT_EQ(voice.getDesignedFreq(), wantHz) << t << " " << n;
        }
    }
}

// A type change while a fade runs keeps the fade going from where it is, from the same previous
// pair: settled on the low-pass (1 at DC, pan 0 so the left output is the blend), a fade towards
// the high-pass (0 at DC) turned towards the band-pass (0 at DC as well) 20 samples in goes on as
// (1 - r) x low-pass + r x the new pair, bit for bit, r the 3.2 ms fade going on from where it
// was. All six filters run whatever the type, so voices fed the same input that keep one type each
// give the three pairs' outputs. Each call returns its right output.
TEST(StepFilterVoice, ATypeChangeDuringAFadeFadesOnFromThePreviousPair) {
    StepFilterVoice voice(kRate), low(kRate), band(kRate), high(kRate);
    for (StepFilterVoice* v : {&voice, &low, &band, &high}) {
        v->setPan(0.0f);
        v->setSmoothing(0.001f);
    }
    band.setFilterType(1); // the first change completes at once
    high.setFilterType(2);
    float l = 0.0f;
    float r = 0.0f;
    float lo = 0.0f, bp = 0.0f, hi = 0.0f, other = 0.0f;
    const auto step = [&] {
        low.processSample(1.0f, 1.0f, &lo, &other);
        band.processSample(1.0f, 1.0f, &bp, &other);
        high.processSample(1.0f, 1.0f, &hi, &other);
        return voice.processSample(1.0f, 1.0f, &l, &r);
    };
    const auto settle = [&] {
        for (int i = 0; i < 8820; ++i) {
            ASSERT_EQ(step(), r);
        }
    };
    voice.setFilterType(2); // the first change completes at once
    settle();
    voice.setFilterType(0);
    settle();
    ASSERT_EQ(l, lo);
    ASSERT_NEAR(l, 1.0f, 1e-6f);
    voice.setFilterType(2);
    // The fade as the last one left it: ended at 0 and sent towards 1.
    SmoothedValue fade(1.0f, TimeConstantSec{0.0032f}, kRate);
    fade.setImmediate(0.0f);
    fade.setTarget(1.0f);
    bool fading = true;
    for (int i = 0; i < 1000; ++i) {
        if (i == 20) {
            voice.setFilterType(1);
        }
        ASSERT_EQ(step(), r) << i;
        const float to = i < 20 ? hi : bp;
        float want = to;
        if (fading) {
            const float f = fade.process();
            want = (1.0f - f) * lo + f * to;
            fading = f < 0.99f;
        }
        ASSERT_EQ(l, want) << i;
        if (i == 20) {
            ASSERT_GT(l, 0.5f) << "the fade is under way, not started again or ended";
            ASSERT_LT(l, 0.99f);
        }
    }
    EXPECT_FALSE(fading);
    EXPECT_NEAR(l, 0.0f, 1e-5f);
}

// setTypeFadeTime sets the time constant of the cross-fade itself: with 0.05 s set, a fade from the
// high-pass pair to the low-pass pair is (1 - r) x high-pass + r x low-pass, bit for bit, r a one-pole
// whose time constant is set to 0.05 s, from 0 (the fade a first change left), until it passes 0.99;
// pan 0 so the left output is the blend, and voices kept at one type each give the two pairs.
TEST(StepFilterVoice, TheTypeFadeTimeSetIsTheCrossFadesTimeConstant) {
    StepFilterVoice voice(kRate), low(kRate), high(kRate);
    for (StepFilterVoice* v : {&voice, &low, &high}) {
        v->setPan(0.0f);
        v->setSmoothing(0.001f);
    }
    voice.setTypeFadeTime(0.05f);
    voice.setFilterType(2); // the first change completes at once
    high.setFilterType(2);
    float l = 0.0f, r = 0.0f, lo = 0.0f, hi = 0.0f, other = 0.0f;
    const auto step = [&](float x) {
        low.processSample(x, x, &lo, &other);
        high.processSample(x, x, &hi, &other);
        voice.processSample(x, x, &l, &r);
    };
    for (int i = 0; i < 4410; ++i) {
        step(1.0f);
    }
    SmoothedValue fade(1.0f, TimeConstantSec{0.0032f}, kRate);
    fade.setTimeConstant(0.05f);
    fade.setImmediate(0.0f);
    fade.setTarget(1.0f);
    voice.setFilterType(0);
    int faded = 0;
    for (bool fading = true; fading; ++faded) {
        ASSERT_LT(faded, 44100);
        const float x = std::sin(0.01f * static_cast<float>(faded)) + 0.5f;
        step(x);
        const float f = fade.process();
        ASSERT_EQ(l, (1.0f - f) * hi + f * lo) << faded;
        fading = f < 0.99f;
    }
    // About ln 100 time constants to 0.99: a time set at run time takes the smoother's fast pole,
    // whose fastPow2 puts this fade some 2.5 % past the exact 10154 samples.
    EXPECT_NEAR(faded, 0.05 * std::log(100.0) * kRate, 0.05 * 0.05 * std::log(100.0) * kRate);
}

// The level and the pan glide with a 0.01 s time constant as built and with the smoothing time t
// once set: from 1 towards 0.5 the output's steps shrink by the pole of that time constant a sample.
TEST(StepFilterVoice, TheLevelAndPanGlideOverTheirTimeConstant) {
    for (const float t : {0.0f, 0.05f}) {
        const double tau = t > 0.0f ? glidetest::glideTimeConstant(t, kRate) : 0.01;
        const double tolerance = t > 0.0f ? 1e-3 * tau : 5e-4;
        StepFilterVoice voice(kRate);
        StepFilterVoice panned(kRate);
        if (t > 0.0f) {
            voice.setSmoothing(t);
            panned.setSmoothing(t);
        }
        float l = 0.0f;
        float r = 0.0f;
        for (int i = 0; i < 4410; ++i) {
            voice.processSample(1.0f, 1.0f, &l, &r);
        }
        voice.setLevel(0.5f);
        std::vector<double> out;
        for (int i = 0; i < 400; ++i) {
            voice.processSample(1.0f, 1.0f, &l, &r);
            out.push_back(l);
        }
        EXPECT_NEAR(glidetest::timeConstantOf(out, kRate), tau, tolerance) << t;

        // The pan glides the same way, from the centre towards 0: the left gain C = c + 0.54641336 c
        // (1 - c^2) with c = 1 - pan is turned back into the pan position, whose steps shrink alike.
        for (int i = 0; i < 4410; ++i) {
            panned.processSample(1.0f, 1.0f, &l, &r);
        }
        panned.setPan(0.0f);
        const auto panOf = [](double left) {
            double lo = 0.0, hi = 1.0; // c
            for (int k = 0; k < 60; ++k) {
                const double c = 0.5 * (lo + hi);
                (c + 0.54641336 * c * (1.0 - c * c) < left ? lo : hi) = c;
            }
            return 1.0 - lo;
        };
        std::vector<double> pan;
        for (int i = 0; i < 400; ++i) {
            panned.processSample(1.0f, 1.0f, &l, &r);
            pan.push_back(panOf(l));
        }
        EXPECT_NEAR(glidetest::timeConstantOf(pan, kRate), tau, tolerance) << t;
    }
}

// As built, pan and level glide as one-poles of 0.01 s from 0.5 and 1: a voice sent to pan 0.1 and
// level 0.4 gives each side its filter's output (read from a twin left at the centre, whose gains
// stand still) times the pan law's gain of those glides times the level, to float rounding.
TEST(StepFilterVoice, AsBuiltPanAndLevelAreTenMillisecondOnePoles) {
    StepFilterVoice voice(kRate), centre(kRate);
    voice.setPan(0.1f);
    voice.setLevel(0.4f);
    SmoothedValue pan(0.5f, TimeConstantSec{0.01f}, kRate), level(1.0f, TimeConstantSec{0.01f}, kRate);
    pan.setTarget(0.1f);
    level.setTarget(0.4f);
    const auto gains = [](float position) {
        const float theta = position * 1.5707964f;
        const float c = 1.0f - std::fabs(theta) * 0.63661975f;
        const float sp = theta * 1.2732395f - theta * std::fabs(theta) * 0.40528473f;
        return std::pair<double, double>{c + 0.54641336f * c * (1.0f - c * c), sp * (0.77633023f + 0.2230851f * sp)};
    };
    const auto [centreLeft, centreRight] = gains(0.5f);
    for (int n = 0; n < 2000; ++n) {
        const float x = 1.0f + 0.5f * std::sin(0.003f * static_cast<float>(n));
        float l = 0.0f, r = 0.0f, cl = 0.0f, cr = 0.0f;
        voice.processSample(x, x, &l, &r);
        centre.processSample(x, x, &cl, &cr);
        const auto [left, right] = gains(pan.process());
        const double g = level.process();
        const double wantL = cl / centreLeft * left * g;
        const double wantR = cr / centreRight * right * g;
        ASSERT_NEAR(l, wantL, 1e-5 * std::fabs(wantL) + 1e-7) << n;
        ASSERT_NEAR(r, wantR, 1e-5 * std::fabs(wantR) + 1e-7) << n;
    }
}

// Each side has its own filters: fed two different signals, the voice's left output is that of a
// twin fed the left signal on both sides and its right output that of a twin fed the right signal,
// for each type and across a type fade. A fresh voice stands at its centre pan from its first
// sample: with one signal y on both sides the outputs are y x C and y x S of pan 0.5, bit for bit.
TEST(StepFilterVoice, EachSideFiltersItsOwnInput) {
    for (const int type : {0, 1, 2}) {
        StepFilterVoice apart(kRate), leftTwin(kRate), rightTwin(kRate);
        for (StepFilterVoice* v : {&apart, &leftTwin, &rightTwin}) {
            v->setFilterType(type); // the first change completes at once
            v->setCutoff(1500.0f);
            v->setQ(2.0f);
        }
        for (int n = 0; n < 3000; ++n) {
            if (n == 1500) {
                for (StepFilterVoice* v : {&apart, &leftTwin, &rightTwin}) {
                    v->setFilterType((type + 1) % 3);
                }
            }
            const float a = std::sin(0.05f * static_cast<float>(n));
            const float b = 0.7f * std::sin(0.31f * static_cast<float>(n)) + (n % 11 == 0 ? 0.2f : 0.0f);
            float l = 0.0f, r = 0.0f, ll = 0.0f, lr = 0.0f, rl = 0.0f, rr = 0.0f;
            apart.processSample(a, b, &l, &r);
            leftTwin.processSample(a, a, &ll, &lr);
            rightTwin.processSample(b, b, &rl, &rr);
            ASSERT_EQ(l, ll) << "type " << type << " sample " << n;
            ASSERT_EQ(r, rr) << "type " << type << " sample " << n;
        }
    }
    const float theta = 0.5f * 1.5707964f;
    const float c = 1.0f - theta * 0.63661975f;
    const float cosPart = c + 0.54641336f * c * (1.0f - c * c);
    const float sp = theta * 1.2732395f - theta * theta * 0.40528473f;
    const float sinPart = sp * (0.77633023f + 0.2230851f * sp);
    // Whether one float y gives both outputs, l = y x gL and r = y x gR, each product rounded once.
    const auto oneSignal = [](float l, float r, float gL, float gR) {
        float y = static_cast<float>(static_cast<double>(l) / gL);
        for (int k = 0; k < 4; ++k) {
            y = std::nextafter(y, -std::numeric_limits<float>::infinity());
        }
        for (int k = 0; k < 9; ++k, y = std::nextafter(y, std::numeric_limits<float>::infinity())) {
            if (y * gL == l && y * gR == r) {
                return true;
            }
        }
        return false;
    };
    StepFilterVoice fresh(kRate);
    for (int n = 0; n < 200; ++n) {
        const float x = std::sin(0.2f * static_cast<float>(n)) + 0.1f;
        float l = 0.0f, r = 0.0f;
        fresh.processSample(x, x, &l, &r);
        ASSERT_TRUE(oneSignal(l, r, cosPart, sinPart)) << n << ": " << l << " " << r;
    }
}

// A steady type other than 1 (band-pass) or 2 (high-pass) plays the low-pass pair: a voice set to
// such a type (the first change completes at once) plays, sample for sample, as a twin left at
// type 0, while types 1 and 2 play other pairs.
TEST(StepFilterVoice, ASteadyTypeOutsideTheThreePlaysTheLowPassPair) {
    const struct {
        int type;
        bool lowPass;
    } rows[] = {{3, true}, {-1, true}, {42, true}, {1, false}, {2, false}};
    for (const auto& row : rows) {
        StepFilterVoice voice(kRate), lowPass(kRate);
        for (StepFilterVoice* v : {&voice, &lowPass}) {
            v->setCutoff(1200.0f);
            v->setQ(1.5f);
            v->setPan(0.3f);
        }
        voice.setFilterType(row.type);
        bool same = true;
        for (int n = 0; n < 2000; ++n) {
            const float a = std::sin(0.07f * static_cast<float>(n)) + 0.3f * std::sin(0.9f * static_cast<float>(n));
            const float b = 0.5f * std::cos(0.11f * static_cast<float>(n));
            float l = 0.0f, r = 0.0f, ll = 0.0f, lr = 0.0f;
            voice.processSample(a, b, &l, &r);
            lowPass.processSample(a, b, &ll, &lr);
            same = same && l == ll && r == lr;
        }
        EXPECT_EQ(same, row.lowPass) << "type " << row.type;
    }
}

// Each type's pair is its own state-variable response, designed every sample from the stepped
// cutoff and Q: type 0 the low-pass, 1 the band-pass, 2 the high-pass (the first change completes
// at once). Centred at level 1, each output is the response's sample times its pan gain, bit for
// bit, while the Q glides with the cutoff held at the open fs / 2.2 and then both glide together.
TEST(StepFilterVoice, EachTypePlaysItsOwnResponseDesignedEverySample) {
    const float open = static_cast<float>(static_cast<double>(kRate) / 2.2);
    const float theta = 0.5f * 1.5707964f;
    const float c = 1.0f - theta * 0.63661975f;
    const float cosPart = c + 0.54641336f * c * (1.0f - c * c);
    const float sp = theta * 1.2732395f - theta * theta * 0.40528473f;
    const float sinPart = sp * (0.77633023f + 0.2230851f * sp);
    for (const int type : {0, 1, 2}) {
        StepFilterVoice voice(kRate);
        voice.setSmoothing(0.002f);
        voice.setFilterType(type);
        voice.setQ(3.0f);
        SmoothedValue4 cutoff(open, 0.01f, kRate);
        cutoff.setCutoffFast(onepole::cutoffForTimeConstant(0.002f));
        SmoothedValue q(1.0f, TimeConstantSec{0.01f}, kRate);
        q.setTimeConstant(0.002f);
        q.setTarget(3.0f);
        SVLpf lowL(0.0f, open, 0.707f, kRate), lowR(0.0f, open, 0.707f, kRate);
        SVBandPass bandL(0.0f, open, 0.707f, kRate), bandR(0.0f, open, 0.707f, kRate);
        SVHpf highL(0.0f, open, 0.707f, kRate), highR(0.0f, open, 0.707f, kRate);
        for (int n = 0; n < 1200; ++n) {
            if (n == 400) {
                voice.setCutoff(700.0f);
                cutoff.setTarget(700.0f);
            }
            const float a = std::sin(0.07f * static_cast<float>(n));
            const float b = 0.6f * std::sin(0.23f * static_cast<float>(n) + 0.4f);
            const float hz = cutoff.process();
            const float qNow = q.process();
            lowL.setFreqAndQ(hz, qNow);
            lowR.setFreqAndQ(hz, qNow);
            bandL.setFreqAndQ(hz, qNow);
            bandR.setFreqAndQ(hz, qNow);
            highL.setFreqAndQ(hz, qNow);
            highR.setFreqAndQ(hz, qNow);
            const float pairs[3][2] = {{lowL.processSample(a), lowR.processSample(b)},
                                       {bandL.processSample(a), bandR.processSample(b)},
                                       {highL.processSample(a), highR.processSample(b)}};
            float l = 0.0f, r = 0.0f;
            voice.processSample(a, b, &l, &r);
            ASSERT_EQ(l, pairs[type][0] * (cosPart * 1.0f)) << "type " << type << " sample " << n;
            ASSERT_EQ(r, pairs[type][1] * (sinPart * 1.0f)) << "type " << type << " sample " << n;
        }
    }
}

TEST(StepFilterVoice, PanAndLevelFollowTheEqualPowerLaw) {
    struct Case {
        float pan;
        float left;
        float right;
    };
    const Case cases[] = {{0.5f, 0.7071f, 0.7071f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 1.0f}};
    for (const Case& c : cases) {
        StepFilterVoice voice(kRate);
        voice.setPan(c.pan);
        voice.setCutoff(20000.0f);
        voice.setSmoothing(0.001f);
        float l = 0.0f;
        float r = 0.0f;
        for (int i = 0; i < 4410; ++i) {
            voice.processSample(0.0f, 0.0f, &l, &r);
        }
        float peakL = 0.0f;
        float peakR = 0.0f;
        for (int i = 0; i < 2000; ++i) {
            const float x = static_cast<float>(std::sin(2.0 * M_PI * 100.0 * i / kRate));
            voice.processSample(x, x, &l, &r);
            peakL = std::max(peakL, std::fabs(l));
            peakR = std::max(peakR, std::fabs(r));
        }
        EXPECT_NEAR(peakL, c.left, 0.01f) << c.pan;
        EXPECT_NEAR(peakR, c.right, 0.01f) << c.pan;
    }
    // The stage bit for bit, against a twin at pan 0 and level 1 (gains 1 and 0, so its left output
    // is the filter's own; one input on both sides, so both channels filter alike): the left output
    // is the filter's times C x level, C = c + 0.54641336 c (1 - c^2), c = 1 - theta x 0.63661975, and
    // the right times S x level, S = s (0.77633023 + 0.2230851 s), s = theta x 1.2732395 -
    // theta^2 x 0.40528473, theta = pan x 1.5707964 (0.7049 and 0.7077 at the centre, where a true cosine and sine give 0.7071).
    for (const float pan : {0.5f, 0.2f, 0.85f, 1.0f}) {
        for (const float level : {1.0f, 0.3f}) {
            StepFilterVoice plain(kRate), voice(kRate);
            for (StepFilterVoice* v : {&plain, &voice}) {
                v->setSmoothing(1e-9f);
            }
            plain.setPan(0.0f);
            voice.setPan(pan);
            voice.setLevel(level);
            const float theta = pan * 1.5707964f;
            const float c = 1.0f - theta * 0.63661975f;
            const float cosPart = c + 0.54641336f * c * (1.0f - c * c);
            const float sp = theta * 1.2732395f - theta * theta * 0.40528473f;
            const float sinPart = sp * (0.77633023f + 0.2230851f * sp);
            for (int i = 0; i < 200; ++i) {
                const float x = static_cast<float>(std::sin(2.0 * M_PI * 440.0 * i / kRate));
                float pl = 0.0f, pr = 0.0f, l = 0.0f, r = 0.0f;
                plain.processSample(x, x, &pl, &pr);
                voice.processSample(x, x, &l, &r);
                if (i >= 8) {
                    ASSERT_EQ(l, pl * (cosPart * level)) << pan << " " << level << " " << i;
                    ASSERT_EQ(r, pl * (sinPart * level)) << pan << " " << level << " " << i;
                }
            }
            if (pan == 0.5f) {
                EXPECT_NEAR(cosPart, 0.7049f, 5e-5f);
                EXPECT_NEAR(sinPart, 0.7077f, 5e-5f);
            }
        }
    }
}

// The same settings give the same output (the random state starts from one seed); every control
// at its ends, out of range and NaN keeps the output bounded and finite; no allocation.
TEST(StepFilter, TheSequenceRepeatsAndEverySettingStaysBoundedWithoutAllocating) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {0.0f, 1.0f, -1.0f, 2.0f, 0.5f, nan, 20.0f, 20000.0f, 1e9f, -1e9f, inf, -inf};
    StepFilter a(kBlock, kRate);
    StepFilter b(kBlock, kRate);
    unsigned seed = 3;
    float peak = 0.0f;
    std::size_t allocations = 0;
    int type = 0;
    for (float v : values) {
        for (StepFilter* f : {&a, &b}) {
            f->setStepTime(v, false);
            f->setDepth(v);
            f->setFilterType(type % 3);
            f->setMix(v);
            f->setNumSteps(static_cast<int>(std::isnan(v) ? 0.0f : std::clamp(v, -10.0f, 10.0f)));
            f->setRandomizeOrder(v);
            f->setResonance(v);
            f->setSpeedGlitch(v);
            f->setStepSmoothness(v);
            f->setStereo(v);
            setStepFc(*f, type % 8, v);
            f->setRestartSequence(type % 2 == 0);
        }
        ++type;
        AllocationCounter counter;
        for (int i = 0; i < 8820; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const float x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
            float al = 0.0f, ar = 0.0f, bl = 0.0f, br = 0.0f;
            a.processSample(x, -x, al, ar);
            b.processSample(x, -x, bl, br);
            ASSERT_EQ(al, bl) << v;
            ASSERT_EQ(ar, br) << v;
            ASSERT_TRUE(std::isfinite(al) && std::isfinite(ar)) << v;
            peak = std::max({peak, std::fabs(al), std::fabs(ar)});
        }
        allocations += counter.count();
    }
    EXPECT_LT(peak, 16.0f);
    EXPECT_EQ(allocations, 0u);
}

} // namespace
