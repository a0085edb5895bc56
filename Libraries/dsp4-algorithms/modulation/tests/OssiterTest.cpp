#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "SetterFuzz.h"

#include "dsp4-math/ConstFractDelay.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "modulation/Ossiter/Ossiter.h"

// Every setter takes the value and the init flag.
static_assert(std::is_same_v<decltype(&Ossiter::setRate), void (Ossiter::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Ossiter::setDepth), void (Ossiter::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Ossiter::setFdbkLvl), void (Ossiter::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Ossiter::setLRPhase), void (Ossiter::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Ossiter::setWetLvl), void (Ossiter::*)(float, bool)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

void setAll(Ossiter& o, float rateHz, float depth, float feedback, float phase, float wet) {
    o.setRate(rateHz, true);
    o.setDepth(depth, true);
    o.setFdbkLvl(feedback, true);
    o.setLRPhase(phase, true);
    o.setWetLvl(wet, true);
}

// The tap delays swing 3.2 +- 1.5 x depth ms at the rate, as it comes; LRPhase 1 puts the right tap
// a quarter cycle ahead, 0 keeps both sides identical.
// As built, before any control: the taps swing 3.2 +- 3.75 ms at 0.25 Hz (the sine's parabolic form
// peaks at 0.99941533), in phase (LR phase 0), and a steady input comes back through the feedback 0.49 as 1.2 / (1 - 0.49) at wet "t30"(1) = 1.
TEST(Ossiter, AsBuiltTheTapsSwingWideInPhaseWithItsFeedback) {
    Ossiter o(kBlock, kRate);
    std::vector<float> in(kBlock, 1.0f), l(kBlock), r(kBlock);
    float lowest = 1e9f, highest = -1e9f;
    for (int b = 0; b < static_cast<int>(4.2f * kRate / kBlock); ++b) {
        o.process(in.data(), in.data(), l.data(), r.data());
        lowest = std::min(lowest, o.getLfoOutL());
        highest = std::max(highest, o.getLfoOutL());
        if (b > 0) {
            ASSERT_EQ(o.getLfoOutL(), o.getLfoOutR()) << b;
            ASSERT_EQ(l, r) << b;
        }
    }
    EXPECT_NEAR(highest, 3.2f + 3.75f * 0.99941533f, 5e-4f);
    EXPECT_NEAR(lowest, 3.2f - 3.75f * 0.99941533f, 5e-4f);
    EXPECT_NEAR(l.back(), 1.2f / (1.0f - 0.49f), 1e-3f);
}

TEST(Ossiter, TheTapsSweepAroundThreePointTwoMsAtTheRate) {
    struct Case {
        float rateHz;
        float depth;
        float phase;
    };
    const Case cases[] = {{1.0f, 1.0f, 0.0f}, {5.67f, 0.5f, 1.0f}, {0.67f, 0.0f, 1.0f}, {9.0f, 1.0f, 1.0f},
                          // a depth past 1 as given, the taps then reading the input below 0 ms
                          {1.0f, 2.0f, 0.0f}, {1.0f, 20.0f, 0.0f}};
    for (const Case& c : cases) {
        Ossiter o(kBlock, kRate);
        setAll(o, c.rateHz, c.depth, 0.5f, c.phase, 1.0f);
        const float hz = c.rateHz; // beyond the unit's 5.67 Hz too
        std::vector<float> in(kBlock), l(kBlock), r(kBlock);
        float lowest = 1e9f, highest = -1e9f, last = 3.2f;
        std::vector<int> rising;
        bool same = true;
        for (int b = 0; b < static_cast<int>(4.0f / hz * kRate / kBlock); ++b) {
            for (int i = 0; i < kBlock; ++i) {
                in[static_cast<std::size_t>(i)] = std::sin(0.05f * static_cast<float>(b * kBlock + i));
            }
            o.process(in.data(), in.data(), l.data(), r.data());
            same = same && l == r;
            const float d = o.getLfoOutL();
            lowest = std::min(lowest, d);
            highest = std::max(highest, d);
            if (last < 3.2f && d >= 3.2f) {
                rising.push_back(b);
            }
            last = d;
        }
        EXPECT_NEAR(highest, 3.2f + 1.5f * c.depth, 0.02f) << c.rateHz;
        EXPECT_NEAR(lowest, 3.2f - 1.5f * c.depth, 0.02f) << c.rateHz;
        if (c.phase == 0.0f) {
            EXPECT_TRUE(same) << "LRPhase 0: both sides carry the same wet signal";
        } else if (c.depth > 0.0f) {
            EXPECT_FALSE(same) << c.rateHz;
        }
        if (c.depth > 0.0f) {
            ASSERT_GE(rising.size(), 2u) << c.rateHz;
            const double period = (rising.back() - rising.front()) * double(kBlock) / kRate / double(rising.size() - 1);
            EXPECT_NEAR(1.0 / period, hz, 0.02 * hz + 0.05) << c.rateHz;
        }
    }
}

// Each tap's low-pass follows its own sine at the block rate, 4200 +- 3500 Hz (700 to 7700 Hz) at
// the rate, the right one LRPhase x 90 degrees on: block by block the cutoffs such sines give.
TEST(Ossiter, TheTapFiltersSweepFrom700To7700HzAtTheBlockRate) {
    for (const float phase : {0.0f, 1.0f}) {
        Ossiter o(kBlock, kRate);
        setAll(o, 2.0f, 0.5f, 0.0f, phase, 1.0f);
        // Built at 0.25 Hz; the rate reaches the sines with the block's samples, after its cutoffs.
        LfoSine left(0.25f, 0.0f, kRate / kBlock, 3500.0f, 4200.0f);
        LfoSine right(0.25f, 90.0f, kRate / kBlock, 3500.0f, 4200.0f);
        std::vector<float> in(kBlock, 0.0f), l(kBlock), r(kBlock);
        float lowest = 1e9f;
        float highest = 0.0f;
        for (int b = 0; b < 400; ++b) {
            o.process(in.data(), in.data(), l.data(), r.data());
            right.setPhase(90.0f * phase);
            const float leftHz = left.process();
            const float rightHz = right.process();
            left.setFreq(2.0f);
            right.setFreq(2.0f);
            lowest = std::min(lowest, leftHz);
            highest = std::max(highest, leftHz);
            OnePoleLpf expectedL(1000.0f, kRate);
            OnePoleLpf expectedR(1000.0f, kRate);
            expectedL.setFreqFast(leftHz);
            expectedR.setFreqFast(rightHz);
            ASSERT_EQ(o.getToneWeightL(), expectedL.getInputWeight()) << phase << " block " << b;
            ASSERT_EQ(o.getToneWeightR(), expectedR.getInputWeight()) << phase << " block " << b;
        }
        EXPECT_NEAR(lowest, 700.0f, 3.0f); // the block-rate samples of the sine's ends
        EXPECT_NEAR(highest, 7700.0f, 3.0f);
    }
}

TEST(Ossiter, WetZeroIsDryAndAGlidingRateTakesAboutAThirdOfASecond) {
    Ossiter dry(kBlock, kRate);
    setAll(dry, 3.0f, 1.0f, 1.0f, 1.0f, 0.0f);
    std::vector<float> inL(kBlock), inR(kBlock), l(kBlock), r(kBlock);
    for (int b = 0; b < 50; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            inL[static_cast<std::size_t>(i)] = std::sin(0.05f * static_cast<float>(b * kBlock + i));
            inR[static_cast<std::size_t>(i)] = 0.25f;
        }
        dry.process(inL.data(), inR.data(), l.data(), r.data());
        ASSERT_EQ(l, inL);
        ASSERT_EQ(r, inR);
    }
    for (bool immediate : {true, false}) {
        Ossiter o(kBlock, kRate);
        setAll(o, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f);
        o.setRate(5.0f, immediate);
        // Count the sweep's cycles in the next 0.32 s: 1.6 at 5 Hz; a glide from 1 Hz covers
        // 1 + 4 x (1 - 1/e) of that time's worth, about 1.13 cycles.
        int crossings = 0;
        float last = o.getLfoOutL();
        std::vector<float> zero(kBlock, 0.0f);
        for (int b = 0; b < static_cast<int>(0.32f * kRate / kBlock); ++b) {
            o.process(zero.data(), zero.data(), l.data(), r.data());
            crossings += last < 3.2f && o.getLfoOutL() >= 3.2f ? 1 : 0;
            crossings += last > 3.2f && o.getLfoOutL() <= 3.2f ? 1 : 0;
            last = o.getLfoOutL();
        }
        if (immediate) {
            EXPECT_GE(crossings, 3);
        } else {
            EXPECT_LE(crossings, 2);
        }
    }
}

// The two inputs apart: the line takes their mean, so at full wet (no dry share) each side is, bit
// for bit, a twin's fed the mean on both inputs (the dry share of each side's own input is held by
// wet 0 above).
TEST(Ossiter, TheLineTakesTheInputsMean) {
    Ossiter apart(kBlock, kRate), twin(kBlock, kRate);
    for (Ossiter* o : {&apart, &twin}) {
        setAll(*o, 2.0f, 0.8f, 0.6f, 1.0f, 1.0f);
    }
    std::vector<float> inL(kBlock), inR(kBlock), mean(kBlock), l(kBlock), r(kBlock), twinL(kBlock), twinR(kBlock);
    bool sidesDiffer = false;
    for (int b = 0; b < 200; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const float t = static_cast<float>(b * kBlock + i);
            inL[k] = b < 100 ? 0.5f * std::sin(0.05f * t) : 0.0f;
            inR[k] = b < 40 ? 0.0f : 0.3f * std::sin(0.013f * t);
            mean[k] = (inL[k] + inR[k]) * 0.5f;
        }
        apart.process(inL.data(), inR.data(), l.data(), r.data());
        twin.process(mean.data(), mean.data(), twinL.data(), twinR.data());
        ASSERT_EQ(l, twinL) << b;
        ASSERT_EQ(r, twinR) << b;
        sidesDiffer = sidesDiffer || l != r;
    }
    EXPECT_TRUE(sidesDiffer);
}

// The rate starts at 0.25 Hz and glides through a 0.5 Hz one-pole stepped every sample: after n
// samples of a change to 5 Hz, 5 - 4.75 x exp(-2 pi 0.5 n / fs).
TEST(Ossiter, TheRateGlidesFromAQuarterHertzThroughAHalfHertzOnePolePerSample) {
    Ossiter o(kBlock, kRate);
    EXPECT_EQ(o.getRate(), 0.25f);
    EXPECT_EQ(o.getGlidedRate(), 0.25f);
    const double weight = o.getRateGlideWeight();
    EXPECT_NEAR(-std::log(1.0 - weight) * kRate / (2.0 * 3.141592653589793), 0.5, 5e-4);
    o.setRate(5.0f, false);
    // Bit for bit, a 0.5 Hz smoother at the sample rate from 0.25 Hz towards 5 Hz, stepped each sample.
    SmoothedValue model(0.25f, 0.5f, kRate);
    model.setTarget(5.0f);
    std::vector<float> zero(kBlock, 0.0f), l(kBlock), r(kBlock);
    for (int b = 1; b <= 690; ++b) { // 1 s
        o.process(zero.data(), zero.data(), l.data(), r.data());
        for (int i = 0; i < kBlock; ++i) {
            model.process();
        }
        ASSERT_EQ(o.getGlidedRate(), model.getCurrent()) << "block " << b;
        if (b % 115 == 0) {
            // The glide's closed form in double, against the float smoother that steps it: its 44100
            // roundings of a rate of a few Hz add up to 7e-4 Hz in the second.
            const double n = static_cast<double>(b * kBlock);
            EXPECT_NEAR(o.getGlidedRate(), 5.0 - 4.75 * std::exp(-2.0 * 3.141592653589793 * 0.5 * n / kRate), 1e-3)
                << "block " << b;
        }
    }
}

// In phase the loop's largest gain is at DC, where the all-pass taps and their low-passes pass a
// steady input whole: the feedback is held at the largest float under 1, 1 - 2^-24, where the loop
// still loses something each trip (at 1 a steady input would build up without end). A knob of -2
// (1.4) plays sample for sample as one whose -0.7 x knob is 1 - 2^-24 itself; inverted the hold
// stays at -1 (knob 2).
TEST(Ossiter, InPhaseTheFeedbackIsHeldAtTheLargestFloatUnderOne) {
    constexpr float kHeld = 1.0f - 0x1p-24f;
    constexpr float kHeldKnob = -1.42857134f; // -0.7 x knob is kHeld
    for (const float knob : {-2.0f, -1e9f}) {
        Ossiter held(kBlock, kRate), twin(kBlock, kRate);
        setAll(held, 1.0f, 0.5f, knob, 0.3f, 1.0f);
        setAll(twin, 1.0f, 0.5f, kHeldKnob, 0.3f, 1.0f);
        ASSERT_EQ(twin.getBlockGlides()[1]->getTarget(), kHeld);
        std::vector<float> in(kBlock, 0.25f), a(kBlock), b(kBlock), scratch(kBlock);
        for (int block = 0; block < 400; ++block) {
            held.process(in.data(), in.data(), a.data(), scratch.data());
            twin.process(in.data(), in.data(), b.data(), scratch.data());
            ASSERT_EQ(a, b) << knob << " block " << block;
        }
    }
    Ossiter inverted(kBlock, kRate);
    inverted.setFdbkLvl(2.0f, false);
    EXPECT_EQ(inverted.getBlockGlides()[1]->getTarget(), -1.0f);
}

// Feedback, phase and wet past their knob ranges, as given: with a constant input and no sweep the
// filtered tap settles at 1.2 / (1 - fb) with fb = -0.7 x knob (held at -1 and 1), each output at
// (1 - W) + W x tap with W the "t30" taper of the wet knob; LRPhase 2 sets the taps half a cycle apart.
TEST(Ossiter, FeedbackPhaseAndWetBeyondTheirRangeAreTakenAsGiven) {
    struct Case {
        float feedback;
        float wet;
        float out;
    };
    const float t30At2 = (std::pow(5.44445f, 2.0f) - 1.0f) / 4.44445f;
    const Case cases[] = {{1.2f, 1.0f, 1.2f / (1.0f + 0.84f)},
                          {-0.5f, 1.0f, 1.2f / (1.0f - 0.35f)},
                          // FdbkLvl 1: the line takes -0.35 x the sum of the two filtered taps.
                          {1.0f, 1.0f, 1.2f / (1.0f + 2.0f * 0.35f)},
                          {0.0f, 2.0f, 1.0f - t30At2 + t30At2 * 1.2f}};
    for (const Case& c : cases) {
        Ossiter o(kBlock, kRate);
        setAll(o, 1.0f, 0.0f, c.feedback, 0.0f, c.wet);
        std::vector<float> in(kBlock, 1.0f), l(kBlock), r(kBlock);
        for (int b = 0; b < 400; ++b) {
            o.process(in.data(), in.data(), l.data(), r.data());
        }
        EXPECT_NEAR(l.back(), c.out, 1e-3f * std::fabs(c.out)) << c.feedback << " " << c.wet;
    }

    Ossiter o(kBlock, kRate);
    setAll(o, 1.0f, 1.0f, 0.0f, 2.0f, 1.0f);
    std::vector<float> in(kBlock, 0.0f), l(kBlock), r(kBlock);
    for (int b = 0; b < 100; ++b) {
        o.process(in.data(), in.data(), l.data(), r.data());
        ASSERT_NEAR(o.getLfoOutL() + o.getLfoOutR(), 6.4f, 0.02f) << b;
    }
}

// reset (no unit calls it) starts the sines afresh, clears the line, the tap filters and the fed-back
// taps and snaps the five smoothers to their targets: a used vibrato reset under new settings sweeps
// its taps as a fresh one given them at once, and silence then comes out as silence at once.
// A sweep deeper than the 51 ms line runs as given: the sines swing 3.2 +- 60 ms (the parabolic sine
// peaks at 0.99941533), and the line itself holds every tap past its end there, so a steady input
// still comes out as a finite, bounded signal.
TEST(Ossiter, ASweepPastTheLineRunsAsGivenAndTheLineHoldsItsTaps) {
    Ossiter o(1, kRate); // one sample a block: every tap delay is seen
    setAll(o, 2.0f, 40.0f, 0.0f, 0.0f, 1.0f); // 60 ms of sweep
    const float in = 0.5f;
    float l = 0.0f, r = 0.0f, highest = 0.0f, loudest = 0.0f;
    for (int n = 0; n < static_cast<int>(kRate); ++n) {
        o.process(&in, &in, &l, &r);
        highest = std::max(highest, o.getLfoOutL());
        ASSERT_TRUE(std::isfinite(l) && std::isfinite(r)) << n;
        loudest = std::max({loudest, std::fabs(l), std::fabs(r)});
    }
    EXPECT_NEAR(highest, 3.2f + 60.0f * 0.99941533f, 1e-3f);
    EXPECT_LE(loudest, 2.0f); // the mean 0.5 x 1.2 through two unity low-passes, without feedback
}

TEST(Ossiter, ResetStartsTheSweepAfreshAndSilencesTheLine) {
    Ossiter used(kBlock, kRate), fresh(kBlock, kRate);
    std::vector<float> in(kBlock), l(kBlock), r(kBlock), freshL(kBlock), freshR(kBlock);
    setAll(used, 3.0f, 0.8f, 0.9f, 0.6f, 0.7f);
    for (int b = 0; b < 100; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = std::sin(0.07f * static_cast<float>(b * kBlock + i));
        }
        used.process(in.data(), in.data(), l.data(), r.data());
    }
    used.setRate(1.5f, false);
    used.setDepth(0.4f, false);
    used.setFdbkLvl(0.3f, false);
    used.setLRPhase(0.0f, false);
    used.setWetLvl(1.0f, false);
    used.reset();
    setAll(fresh, 1.5f, 0.4f, 0.3f, 0.0f, 1.0f);
    const std::vector<float> silence(kBlock, 0.0f);
    for (int b = 0; b < 50; ++b) {
        used.process(silence.data(), silence.data(), l.data(), r.data());
        fresh.process(silence.data(), silence.data(), freshL.data(), freshR.data());
        ASSERT_EQ(used.getLfoOutL(), fresh.getLfoOutL()) << b;
        ASSERT_EQ(used.getLfoOutR(), fresh.getLfoOutR()) << b;
        ASSERT_EQ(l, silence) << b;
        ASSERT_EQ(r, silence) << b;
    }
}

// After a reset a running vibrato plays as a fresh one given the same settings at once, bit for
// bit on a tone: its sines (the tone sweeps' too), line, tap filters, fed-back taps and all five
// glides start over (silence alone would hide the tap filters' sweep, the feedback and the wet).
// A reset restarts the sines' phases, not their rates: the block-rate tone sines step once before
// the block's first rate reaches them, so the running one turns at the built 0.25 Hz, as the fresh
// one does, until its reset.
TEST(Ossiter, AfterAResetItPlaysAToneAsAFreshOneGivenTheSameSettings) {
    Ossiter used(kBlock, kRate), fresh(kBlock, kRate);
    std::vector<float> in(kBlock), l(kBlock), r(kBlock), freshL(kBlock), freshR(kBlock);
    const auto fill = [&in](int b) {
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = 0.6f * std::sin(0.07f * static_cast<float>(b * kBlock + i));
        }
    };
    setAll(used, 0.25f, 0.9f, 0.8f, 1.0f, 0.3f);
    for (int b = 0; b < 100; ++b) {
        fill(b);
        used.process(in.data(), in.data(), l.data(), r.data());
    }
    used.setRate(2.5f, false);
    used.setDepth(0.5f, false);
    used.setFdbkLvl(0.6f, false);
    used.setLRPhase(0.4f, false);
    used.setWetLvl(0.7f, false);
    used.reset();
    setAll(fresh, 2.5f, 0.5f, 0.6f, 0.4f, 0.7f);
    for (int b = 0; b < 100; ++b) {
        fill(b);
        used.process(in.data(), in.data(), l.data(), r.data());
        fresh.process(in.data(), in.data(), freshL.data(), freshR.data());
        ASSERT_EQ(l, freshL) << b;
        ASSERT_EQ(r, freshR) << b;
    }
}

// Depth, feedback, phase and wet glide once per block through a one-pole of 5 x blockSize Hz at the
// sample rate: each block closes the gap to the target by the factor exp(-2 pi 5 blockSize / fs).
// Wet is read from the mix of a steady input (1) and its steady tap (1.2), depth from the right tap
// held at the top of its frozen sweep.
TEST(Ossiter, TheBlockControlsGlideThroughAFiveTimesBlockSizeHertzOnePole) {
    for (const int block : {16, 64}) {
        const double decay = std::exp(-2.0 * 3.141592653589793 * 5.0 * block / kRate);
        Ossiter o(block, kRate);
        setAll(o, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f);
        std::vector<float> in(static_cast<std::size_t>(block), 1.0f), l(in.size()), r(in.size());
        for (int b = 0; b < 2000 / block + 20; ++b) {
            o.process(in.data(), in.data(), l.data(), r.data());
        }
        const double top = o.getLfoOutR() - 3.2;
        ASSERT_GT(top, 1.4);
        o.setDepth(0.0f, false);
        o.setWetLvl(0.0f, false);
        for (int b = 1; b <= 8; ++b) {
            o.process(in.data(), in.data(), l.data(), r.data());
            // Quotients of outputs, against the glide's law in double: 2.2e-7 and 1.4e-6 apart at most.
            EXPECT_NEAR((o.getLfoOutR() - 3.2) / top, std::pow(decay, b), 1e-6) << block << " block " << b;
            EXPECT_NEAR((l.back() - 1.0) / 0.2, std::pow(decay, b), 5e-6) << block << " block " << b;
        }
        // All four, the feedback and the LR phase among them, as read back: from the built depth
        // 3.75, feedback 0.49, phase 0 and wet 1, each block is one step of the 5 x blockSize Hz
        // one-pole at the sample rate towards the new targets.
        Ossiter fresh(block, kRate);
        const float start[4] = {3.75f, 0.49f, 0.0f, 1.0f};
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(fresh.getBlockGlides()[k]->getCurrent(), start[k]) << block << " glide " << k;
        }
        fresh.setDepth(0.5f, false);
        fresh.setFdbkLvl(1.0f, false);
        fresh.setLRPhase(1.0f, false);
        fresh.setWetLvl(0.5f, false);
        const float targets[4] = {0.75f, -0.7f, 90.0f, StandardTaper("t30").calc(0.5f)};
        SmoothedValue references[4] = {{start[0], 5.0f * block, kRate}, {start[1], 5.0f * block, kRate},
                                       {start[2], 5.0f * block, kRate}, {start[3], 5.0f * block, kRate}};
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(fresh.getBlockGlides()[k]->getTarget(), targets[k]) << block << " glide " << k;
            references[k].setTarget(targets[k]);
        }
        for (int b = 1; b <= 4; ++b) {
            fresh.process(in.data(), in.data(), l.data(), r.data());
            for (std::size_t k = 0; k < 4; ++k) {
                references[k].process();
                EXPECT_EQ(fresh.getBlockGlides()[k]->getCurrent(), references[k].getCurrent())
                    << block << " glide " << k << " block " << b;
                // The share of the way still to go, against the glide's law in double: 2e-7 apart at most.
                EXPECT_NEAR((fresh.getBlockGlides()[k]->getCurrent() - targets[k]) / (start[k] - targets[k]),
                            std::pow(decay, b), 1e-6)
                    << block << " glide " << k << " block " << b;
            }
        }
    }
}

// The block, bit for bit, from a fresh vibrato with every control gliding and two inputs apart:
// once a block the depth, feedback, LR phase and wet glides step, the delay sines take the depth
// as amplitude, the right sine and right tone sine the phase, and the tone filters their sines'
// cutoffs; per sample the rate glide sets all four sines, the taps move to the delay sines, the
// line takes half the feedback times the two filtered taps plus half the input sum times 1.2, each
// tap goes through its tone filter and each side mixes its own input with its filtered tap.
TEST(Ossiter, TheBlockIsItsStepsWhileEveryControlGlides) {
    Ossiter o(kBlock, kRate);
    o.setRate(3.0f, false);
    o.setDepth(0.8f, false);
    o.setFdbkLvl(0.6f, false);
    o.setLRPhase(0.7f, false);
    o.setWetLvl(0.6f, false);
    const StandardTaper t30("t30");
    LfoSine delayL(0.25f, 0.0f, kRate, 2.5f, 3.2f), delayR(0.25f, 90.0f, kRate, 2.5f, 3.2f);
    LfoSine toneSineL(0.25f, 0.0f, kRate / kBlock, 3500.0f, 4200.0f), toneSineR(0.25f, 90.0f, kRate / kBlock, 3500.0f, 4200.0f);
    const float tapMs[2] = {50.0f, 50.0f};
    const float tapGains[2] = {1.0f, 1.0f};
    ConstFractDelay line(tapMs, tapGains, 2, 51.0f, 0.0f, kRate);
    OnePoleLpf toneL(4200.0f, kRate), toneR(4200.0f, kRate);
    SmoothedValue rate(0.25f, 0.5f, kRate), depth(3.75f, 5.0f * kBlock, kRate), feedback(0.49f, 5.0f * kBlock, kRate),
        phase(0.0f, 5.0f * kBlock, kRate), wet(t30.calc(1.0f), 5.0f * kBlock, kRate);
    rate.setTarget(3.0f);
    depth.setTarget(1.5f * 0.8f);
    feedback.setTarget(-0.7f * 0.6f);
    phase.setTarget(90.0f * 0.7f);
    wet.setTarget(t30.calc(0.6f));
    float fedL = 0.0f, fedR = 0.0f;
    std::vector<float> inL(kBlock), inR(kBlock), l(kBlock), r(kBlock);
    for (int b = 0; b < 300; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            const auto n = static_cast<float>(b * kBlock + i);
            inL[static_cast<std::size_t>(i)] = 0.6f * std::sin(0.05f * n);
            inR[static_cast<std::size_t>(i)] = 0.4f * std::sin(0.013f * n + 0.7f) - 0.1f;
        }
        o.process(inL.data(), inR.data(), l.data(), r.data());
        const float amplitude = depth.process();
        const float fb = feedback.process();
        const float p = phase.process();
        const float w = wet.process();
        delayL.setAmplitude(amplitude);
        delayR.setAmplitude(amplitude);
        delayR.setPhase(p);
        toneSineR.setPhase(p);
        toneL.setFreqFast(toneSineL.process());
        toneR.setFreqFast(toneSineR.process());
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            const float hz = rate.process();
            for (LfoSine* sine : {&delayL, &delayR, &toneSineL, &toneSineR}) {
                sine->setFreq(hz);
            }
            line.setTapDelay(delayL.process(), 0, kRate);
            line.setTapDelay(delayR.process(), 1, kRate);
            const float x = 0.5f * fb * (fedL + fedR) + 0.5f * (inL[i] + inR[i]) * 1.2f;
            float taps[2];
            line.processSample(x, taps);
            fedL = toneL.process(taps[0]);
            fedR = toneR.process(taps[1]);
            ASSERT_EQ(l[i], (1.0f - w) * inL[i] + w * fedL) << "block " << b << ", sample " << i;
            ASSERT_EQ(r[i], (1.0f - w) * inR[i] + w * fedR) << "block " << b << ", sample " << i;
        }
    }
}

TEST(Ossiter, FuzzedSettersGiveBoundedFiniteOutputWithoutAllocating) {
    Ossiter o(kBlock, kRate);
    std::vector<float> in(kBlock), out(2 * kBlock);
    for (int i = 0; i < kBlock; ++i) {
        in[static_cast<std::size_t>(i)] = std::sin(0.3f * static_cast<float>(i));
    }
    const auto set = [&](int setter, float v, bool immediate) {
        switch (setter) {
        case 0:
            o.setRate(v, immediate);
            break;
        case 1:
            o.setDepth(v, immediate);
            break;
        case 2:
            o.setFdbkLvl(v, immediate);
            break;
        case 3:
            o.setLRPhase(v, immediate);
            break;
        default:
            o.setWetLvl(v, immediate);
            break;
        }
    };
    const auto run = [&] {
        o.process(in.data(), in.data(), out.data(), out.data() + kBlock);
        return std::pair<const float*, int>(out.data(), 2 * kBlock);
    };
    // The wet knob is taken as given: at 2 the "t30" taper gives 6.4, on a tap that a feedback held
    // at -1 leaves ringing.
    modulationtest::expectBoundedUnderSetterFuzz(5, set, run, 64.0f, 8);
}

} // namespace
