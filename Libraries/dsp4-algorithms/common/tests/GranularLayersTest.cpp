#include <algorithm>
#include <cmath>
#include <memory>
#include <cstdint>
#include <cstddef>
#include <limits>
#include <set>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "dsp4-math/SmoothedValue.h"

#include "AllocationCounter.h"
#include "InitFlagChecks.h"

#include "delay/common/GranularLayers.h"
#include "delay/common/GranularVoice.h"

// The voice's setter forms: the blend, the loop length and the pre-delay take the init flag, the
// others the value alone; the pitch shift returns the rate it sets, the window gain is a read.
static_assert(std::is_same_v<decltype(&GranularVoice::setBlend), void (GranularVoice::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&GranularVoice::setLength), void (GranularVoice::*)(int, bool)>);
static_assert(std::is_same_v<decltype(&GranularVoice::setInputDelay), void (GranularVoice::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&GranularVoice::setSpeed), void (GranularVoice::*)(float)>);
static_assert(std::is_same_v<decltype(&GranularVoice::setPitchShift), float (GranularVoice::*)(int)>);
static_assert(std::is_same_v<decltype(&GranularVoice::setFreeze), void (GranularVoice::*)(bool)>);
static_assert(std::is_same_v<decltype(&GranularVoice::setNumLoops), void (GranularVoice::*)(int)>);
static_assert(std::is_same_v<decltype(&GranularVoice::setSteps), void (GranularVoice::*)(int)>);
static_assert(std::is_same_v<decltype(&GranularVoice::setSpeedMode), void (GranularVoice::*)(int)>);
static_assert(std::is_same_v<decltype(&GranularVoice::setWindowType), void (GranularVoice::*)(int)>);
static_assert(std::is_same_v<decltype(&GranularVoice::windowGain), float (GranularVoice::*)(float, int, float) const>);
// A plain record with no virtual operations; the arpeggiator's step takes a sample and gives one.
static_assert(!std::is_polymorphic_v<GranularVoice>);
static_assert(std::is_same_v<decltype(&GranularVoice::processArp), float (GranularVoice::*)(float)>);
// The step generator's setters take their value alone; its two operations take nothing.
static_assert(std::is_same_v<decltype(&GranularVoice::setArpScale), void (GranularVoice::*)(int)> &&
              std::is_same_v<decltype(&GranularVoice::setArpRange), void (GranularVoice::*)(int)> &&
              std::is_same_v<decltype(&GranularVoice::setArpDirection), void (GranularVoice::*)(int)> &&
              std::is_same_v<decltype(&GranularVoice::setArpPitchShift), void (GranularVoice::*)(int)> &&
              std::is_same_v<decltype(&GranularVoice::setSpeedRandomization), void (GranularVoice::*)(float)> &&
              std::is_same_v<decltype(&GranularVoice::nextArpStep), void (GranularVoice::*)()> &&
              std::is_same_v<decltype(&GranularVoice::resetArpIndex), void (GranularVoice::*)()>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

// The steps a voice walks from a reset, one nextArpStep each.
std::vector<int> walk(int scale, int range, int direction, int count) {
    GranularVoice v(kBlock, kRate, 0.1f);
    v.setArpScale(scale);
    v.setArpRange(range);
    v.setArpDirection(direction);
    v.resetArpIndex();
    std::vector<int> steps;
    for (int i = 0; i < count; ++i) {
        v.nextArpStep();
        steps.push_back(v.getStep());
    }
    return steps;
}

// The setters' forms: the layer count, the loop time, the width and the division re-spread or glide
// and take the init flag; the rest take the value alone. The voice's blend, loop length and
// pre-delay take the flag as well.
static_assert(std::is_same_v<decltype(&GranularLayers::setNumLayers), void (GranularLayers::*)(int, bool)>,
              "GranularLayers::setNumLayers takes the init flag");
static_assert(std::is_same_v<decltype(&GranularLayers::setLoopTime), void (GranularLayers::*)(float, bool)>,
              "GranularLayers::setLoopTime takes the init flag");
static_assert(std::is_same_v<decltype(&GranularLayers::setNumLoops), void (GranularLayers::*)(int)>,
              "GranularLayers::setNumLoops takes the value alone");
static_assert(std::is_same_v<decltype(&GranularLayers::setFreeze), void (GranularLayers::*)(bool)>,
              "GranularLayers::setFreeze takes the value alone");
static_assert(std::is_same_v<decltype(&GranularLayers::setPitchShift), void (GranularLayers::*)(int)>,
              "GranularLayers::setPitchShift takes the value alone");
static_assert(std::is_same_v<decltype(&GranularLayers::setReverse), void (GranularLayers::*)(bool)>,
              "GranularLayers::setReverse takes the value alone");
static_assert(std::is_same_v<decltype(&GranularLayers::setStereoWidth), void (GranularLayers::*)(float, bool)>,
              "GranularLayers::setStereoWidth takes the init flag");
static_assert(std::is_same_v<decltype(&GranularLayers::setSpeedMode), void (GranularLayers::*)(int)>,
              "GranularLayers::setSpeedMode takes the value alone");
static_assert(std::is_same_v<decltype(&GranularLayers::setDivision), void (GranularLayers::*)(int, bool)>,
              "GranularLayers::setDivision takes the init flag");
static_assert(std::is_same_v<decltype(&GranularVoice::setBlend), void (GranularVoice::*)(float, bool)>,
              "GranularVoice::setBlend takes the init flag");
static_assert(std::is_same_v<decltype(&GranularVoice::setLength), void (GranularVoice::*)(int, bool)>,
              "GranularVoice::setLength takes the init flag");
static_assert(std::is_same_v<decltype(&GranularVoice::setInputDelay), void (GranularVoice::*)(float, bool)>,
              "GranularVoice::setInputDelay takes the init flag");
static_assert(std::is_same_v<decltype(&GranularVoice::setNumLoops), void (GranularVoice::*)(int)>,
              "GranularVoice::setNumLoops takes the value alone");
static_assert(std::is_same_v<decltype(&GranularVoice::setSpeedMode), void (GranularVoice::*)(int)>,
              "GranularVoice::setSpeedMode takes the value alone");
static_assert(std::is_same_v<decltype(&GranularVoice::setSpeedLock), void (GranularVoice::*)(bool)>,
              "GranularVoice::setSpeedLock takes the value alone");
static_assert(std::is_same_v<decltype(&GranularVoice::setFreeze), void (GranularVoice::*)(bool)>,
              "GranularVoice::setFreeze takes the value alone");
static_assert(std::is_same_v<decltype(&GranularVoice::setReverse), void (GranularVoice::*)(bool)>,
              "GranularVoice::setReverse takes the value alone");

// The sections' setters, in the forms their owners call them with.
static_assert(std::is_same_v<decltype(&GranularLayers::setArpDirection), void (GranularLayers::*)(int)>);
static_assert(std::is_same_v<decltype(&GranularLayers::setArpPitch), void (GranularLayers::*)(int)>);
static_assert(std::is_same_v<decltype(&GranularLayers::setArpRange), void (GranularLayers::*)(int)>);
static_assert(std::is_same_v<decltype(&GranularLayers::setArpScale), void (GranularLayers::*)(int)>);
static_assert(std::is_same_v<decltype(&GranularLayers::setLayerMode), void (GranularLayers::*)(bool)>);
static_assert(std::is_same_v<decltype(&GranularLayers::setSpeed), void (GranularLayers::*)(int)>);
static_assert(std::is_same_v<decltype(&GranularLayers::setSpeedRandomization), void (GranularLayers::*)(float)>);
static_assert(std::is_same_v<decltype(&GranularLayers::setSteps), void (GranularLayers::*)(int)>);

// Uniform noise in [-0.5, 0.5) from a fixed seed.
std::vector<float> noise(int count, unsigned seed) {
    std::vector<float> v(static_cast<std::size_t>(count));
    for (float& x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    return v;
}

TEST(GranularVoice, WindowGainAtItsQuarterHalfAndStartAndWithoutALength) {
    struct Case {
        int type;
        int index;
        float length;
        float expected;
        bool asBuilt = false; // the type is the one a voice is built with, never set
    };
    const Case cases[] = {
        {0, 250, 1000.0f, 0.5f}, {1, 250, 1000.0f, 0.34401f},
        {1, 500, 1000.0f, 1.0f}, {1, 0, 1000.0f, 0.0049f},
        {1, 250, 1000.0f, 0.34401f, true}, // as built the grains take the Blackman-Harris window
        {0, 0, 1000.0f, 0.0f},   {2, 250, 1000.0f, 1.0f},     {1, 1500, 1000.0f, 0.0049f}, // past the length: index 0
        {1, 3, 0.0f, 0.0f},      {0, 0, 0.0f, 0.0f}, // an empty grain is silent, never a NaN
        {2, 3, 0.0f, 1.0f},      {-1, 0, 0.0f, 1.0f}, // no window passes the sample whatever the length
        {1, 3, std::numeric_limits<float>::quiet_NaN(), 0.0f}, // nor a NaN one
        // A negative length is no empty grain: every index lies past it, so the phase is 0.
        {1, 3, -100.0f, 0.0049f}, {0, 3, -100.0f, 0.0f},
        // An eighth of the way, where the fast cosine's cubic term shows: c = 0.5 + 0.5 x 0.54641336 x
        // 0.75 at pi/4 and 0 at pi/2.
        {0, 125, 1000.0f, 0.5f * (1.0f - (0.5f + 0.5f * 0.54641336f * 0.75f))},
        {1, 125, 1000.0f, 0.42323f - 0.49755f * (0.5f + 0.5f * 0.54641336f * 0.75f)},
        // Past the middle the phase is taken below 0 (d - 2 pi), so the window falls as it rose: at
        // three quarters and seven eighths it is what it was at a quarter and an eighth.
        {0, 750, 1000.0f, 0.5f}, {1, 750, 1000.0f, 0.34401f},
        {0, 875, 1000.0f, 0.5f * (1.0f - (0.5f + 0.5f * 0.54641336f * 0.75f))},
        {1, 875, 1000.0f, 0.42323f - 0.49755f * (0.5f + 0.5f * 0.54641336f * 0.75f)},
    };
    for (const Case& c : cases) {
        GranularVoice v(kBlock, kRate, 0.1f);
        if (!c.asBuilt) {
            v.setWindowType(c.type);
        }
        EXPECT_NEAR(v.windowGain(1.0f, c.index, c.length), c.expected, 5e-6f)
            << "type " << c.type << " index " << c.index << " length " << c.length;
    }

    // The window scales the sample it is given, its products and coefficient sums in double and
    // rounded once: at index 0 both cosines are exactly 1, so the Blackman-Harris gain is the float
    // of 0.0049 x (a single-precision sum, 0.42323f - 0.49755f + 0.07922f, lies about 3e-6 off it).
    for (const float x : {0.3f, -0.7f, 1.9f, 1e-3f, -2.5e-4f}) {
        GranularVoice v(kBlock, kRate, 0.1f);
        EXPECT_EQ(v.windowGain(x, 0, 1000.0f), static_cast<float>(0.0049 * static_cast<double>(x))) << x;
        EXPECT_EQ(v.windowGain(x, 1500, 1000.0f), static_cast<float>(0.0049 * static_cast<double>(x))) << x;
        EXPECT_NEAR(v.windowGain(x, 500, 1000.0f), x, 5e-6f * std::fabs(x)) << x;
        v.setWindowType(0);
        EXPECT_NEAR(v.windowGain(x, 250, 1000.0f), 0.5f * x, 5e-6f * std::fabs(x)) << x;
        v.setWindowType(2);
        EXPECT_EQ(v.windowGain(x, 250, 1000.0f), x) << x;
    }
}

TEST(GranularVoice, ArpeggioWalksOverTheScaleAndRange) {
    struct Case {
        const char* name;
        int scale;
        int range;
        int direction;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"major +oct up", 2, 0, 0, {0, 2, 4, 5, 7, 9, 11, 12, 0}},
        {"major +oct down", 2, 0, 1, {0, 12, 11, 9, 7, 5, 4, 2, 0, 12}},
        {"major pentatonic +oct up", 4, 0, 0, {0, 2, 4, 7, 9, 12, 0}},
        {"octaves +2oct/-2oct up", 6, 7, 0, {-24, -12, 0, 12, 24, -24}},
        {"major chord +oct up never reaches 12", 14, 0, 0, {0, 4, 7, 0, 4, 7}},
        {"major +oct/-oct starts an octave down", 2, 4, 0, {-12, -10, -8}},
        {"none", 0, 0, 0, {0, 0, 0}},
        {"chromatic +oct up", 1, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 1}},
        {"chromatic +oct down", 1, 0, 1, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 12}},
        {"direction 3 holds the index", 2, 0, 3, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(walk(c.scale, c.range, c.direction, static_cast<int>(c.expected.size())), c.expected) << c.name;
    }
    // "Chromatic" with a direction other than 0 to 2 keeps the step it has (here 5, set by a pitch
    // shift), neither walking on nor going back to the range's low bound.
    GranularVoice held(kBlock, kRate, 0.1f);
    held.setArpScale(1);
    held.setArpDirection(3);
    held.setPitchShift(5);
    for (int n = 0; n < 3; ++n) {
        held.nextArpStep();
        EXPECT_EQ(held.getStep(), 5) << n;
    }
    // A table scale with such a direction repeats the entry where the walk stands, away from the
    // root too: "Major" "+OCT" walked up twice stands at index 16 (4 semitones) and stays there.
    GranularVoice standing(kBlock, kRate, 0.1f);
    standing.setArpScale(2);
    standing.setArpRange(0);
    standing.setArpDirection(0);
    standing.resetArpIndex();
    standing.nextArpStep();
    standing.nextArpStep();
    standing.setArpDirection(3);
    for (int n = 0; n < 3; ++n) {
        standing.nextArpStep();
        EXPECT_EQ(standing.getStep(), 4) << n;
        EXPECT_EQ(standing.getArpIndex(), 16) << n;
    }
}

// A scale change moves no index: "Major" walked up "+2OCT" from its reset to index 20, then
// "Octaves" without a reset reads the flat table at its first index 100 plus 20, entry 120 (the -21
// of "Circle of Fifths", whose slice starts at 119), and the walk brings the index back to lo 2 of
// "Octaves" in "+2OCT", whose entries 0, 12 and 24 follow.
TEST(GranularVoice, AScaleChangeWithoutAResetReadsOnAtTheOldIndex) {
    GranularVoice v(kBlock, kRate, 0.1f);
    v.setArpScale(2);
    v.setArpRange(1);
    v.setArpDirection(0);
    v.resetArpIndex();
    for (int i = 0; i < 6; ++i) {
        v.nextArpStep();
    }
    ASSERT_EQ(v.getArpIndex(), 20);
    v.setArpScale(6);
    EXPECT_EQ(v.getArpIndex(), 20);
    v.nextArpStep();
    EXPECT_EQ(v.getStep(), -21);
    EXPECT_EQ(v.getArpIndex(), 2);
    std::vector<int> steps;
    for (int i = 0; i < 4; ++i) {
        v.nextArpStep();
        steps.push_back(v.getStep());
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 12, 24, 0}));

    // "Chromatic" (1), "None" (0) and a scale outside 1 to 35 have no slice: neither a reset nor a
    // step moves the index the table walk left (20); the step is 0, or for "Chromatic" one semitone
    // above the walk's last step, 9.
    const struct {
        int scale;
        int step;
    } sliceless[] = {{1, 10}, {0, 0}, {36, 0}, {-1, 0}};
    for (const auto& c : sliceless) {
        GranularVoice w(kBlock, kRate, 0.1f);
        w.setArpScale(2);
        w.setArpRange(1);
        w.setArpDirection(0);
        w.resetArpIndex();
        for (int i = 0; i < 6; ++i) {
            w.nextArpStep();
        }
        w.setArpScale(c.scale);
        w.resetArpIndex();
        EXPECT_EQ(w.getArpIndex(), 20) << c.scale;
        w.nextArpStep();
        EXPECT_EQ(w.getArpIndex(), 20) << c.scale;
        EXPECT_EQ(w.getStep(), c.step) << c.scale;
    }
}

// The walk bounds, lo and hi of every slice class in every range: a reset puts the index at lo, and
// an upward walk climbs to hi before it starts again at lo ("Chromatic" walks semitones from 0).
// A range outside 0 to 7, above or below, resets the index to 0 and walks with the bounds of range 0.
TEST(GranularVoice, TheWalkBoundsOfEverySliceClassAndRange) {
    const struct {
        int scale;
        int bounds[8][2];
    } classes[] = {
        {2, {{14, 21}, {14, 28}, {7, 14}, {0, 14}, {7, 21}, {7, 28}, {0, 21}, {0, 28}}},
        {4, {{10, 15}, {10, 20}, {5, 10}, {0, 10}, {5, 15}, {5, 20}, {0, 15}, {0, 20}}},
        {6, {{2, 3}, {2, 4}, {1, 2}, {0, 2}, {1, 3}, {1, 4}, {0, 3}, {0, 4}}},
        {8, {{4, 6}, {4, 8}, {2, 4}, {0, 4}, {2, 6}, {2, 8}, {0, 6}, {0, 8}}},
        {13, {{6, 9}, {6, 12}, {3, 6}, {0, 6}, {3, 9}, {3, 12}, {0, 9}, {0, 12}}},
        {14, {{6, 8}, {6, 11}, {3, 5}, {0, 5}, {3, 8}, {3, 11}, {0, 8}, {0, 11}}},
        {16, {{8, 11}, {8, 15}, {4, 7}, {0, 7}, {4, 11}, {4, 15}, {0, 11}, {0, 15}}},
        {1, {{0, 12}, {0, 24}, {-12, 0}, {-24, 0}, {-12, 12}, {-12, 24}, {-24, 12}, {-24, 24}}},
    };
    for (const auto& c : classes) {
        for (int range = -1; range <= 8; ++range) {
            const bool outside = range < 0 || range > 7;
            const int lo = c.bounds[outside ? 0 : range][0];
            const int hi = c.bounds[outside ? 0 : range][1];
            GranularVoice v(kBlock, kRate, 0.1f);
            v.setArpScale(c.scale);
            v.setArpRange(range);
            v.setArpDirection(0);
            v.resetArpIndex();
            const bool chromatic = c.scale == 1;
            if (!chromatic) {
                EXPECT_EQ(v.getArpIndex(), outside ? 0 : lo) << "scale " << c.scale << " range " << range;
            }
            int lowest = 1000;
            int highest = -1000;
            for (int i = 0; i < 120; ++i) {
                v.nextArpStep();
                const int at = chromatic ? v.getStep() : v.getArpIndex();
                if (i >= 60) { // past the first climb from the reset (or from 0)
                    lowest = std::min(lowest, at);
                    highest = std::max(highest, at);
                }
            }
            EXPECT_EQ(lowest, lo) << "scale " << c.scale << " range " << range;
            EXPECT_EQ(highest, hi) << "scale " << c.scale << " range " << range;
        }
    }
}

// Both onset detectors run at the voice's rate and block size with a fast envelope of 0.012 s
// attack and 0.03 s release and a slow one of 0.15 s and 0.19 s, a rise of 4 dB over a floor of
// -55 dB, 3 dB of hysteresis and no input gain (0 dB, a factor 1); the grain length glides from 0
// towards its one second of samples with a 0.32 s time constant (1 - 1/e of the way after 0.32 s).
TEST(GranularVoice, TheOnsetDetectorsAndTheLengthGlideAsBuilt) {
    GranularVoice v(kBlock, kRate, 3.0f);
    for (const OnsetDetector* d : {&v.getStartDetector(), &v.getRetriggerDetector()}) {
        EXPECT_EQ(d->getSampleRate(), kRate);
        EXPECT_EQ(d->getBlockSize(), kBlock);
        EXPECT_EQ(d->getFastAttackSec(), 0.012f);
        EXPECT_EQ(d->getFastReleaseSec(), 0.03f);
        EXPECT_EQ(d->getSlowAttackSec(), 0.15f);
        EXPECT_EQ(d->getSlowReleaseSec(), 0.19f);
        EXPECT_EQ(d->getThresholdDb(), 4.0f);
        EXPECT_EQ(d->getFloorDb(), -55.0f);
        EXPECT_EQ(d->getHysteresisDb(), 3.0f);
        EXPECT_EQ(d->getInputGain(), 1.0f);
    }
    const int samples = static_cast<int>(0.32f * kRate);
    for (int i = 0; i < samples; ++i) {
        v.processArp(0.0f);
    }
    // 0.005 s either way of 0.32 s moves the length by about 250 samples here.
    EXPECT_NEAR(v.getLoopLength(), 44100.0 * (1.0 - std::exp(-1.0)), 250.0);
    // The dry and wet gains glide with 3.2 ms a sample.
    const auto weight = [](float seconds) { return SmoothedValue(TimeConstantSec{seconds}, kRate).getInputWeight(); };
    for (const float w : {v.getDryGlideWeight(), v.getWetGlideWeight()}) {
        EXPECT_EQ(w, weight(0.0032f));
        EXPECT_NE(w, weight(0.00315f));
        EXPECT_NE(w, weight(0.00325f));
    }
}

// The start detector listens only while the voice waits for a note: a new voice is triggered, so
// over its recording and its four grains the start detector hears nothing (its followers stay at
// rest) while the retrigger detector hears every sample; once the cycle restarts untriggered the
// start detector hears the input too.
TEST(GranularVoice, TheStartDetectorListensOnlyWhileTheVoiceWaits) {
    GranularVoice v(kBlock, kRate, 0.1f);
    v.setLength(100, true);
    ASSERT_EQ(v.getNumLoops(), 4);
    for (int n = 0; n < 499; ++n) {
        v.processArp(0.5f);
        ASSERT_EQ(v.getStartDetector().getFastLevel(), 0.0f) << n;
        ASSERT_EQ(v.getStartDetector().getSlowLevel(), 0.0f) << n;
        ASSERT_GT(v.getRetriggerDetector().getFastLevel(), 0.0f) << n;
    }
    for (int n = 499; n < 600; ++n) {
        v.processArp(0.5f);
    }
    EXPECT_GT(v.getStartDetector().getFastLevel(), 0.0f);
    EXPECT_GT(v.getStartDetector().getSlowLevel(), 0.0f);
}

TEST(GranularVoice, RandomStepsStayInsideTheRangeOfEveryScale) {
    for (int scale = 1; scale <= 35; ++scale) {
        for (int range = 0; range < 8; ++range) {
            const int loOct[8] = {0, 0, -12, -24, -12, -12, -24, -24};
            const int hiOct[8] = {12, 24, 0, 0, 12, 24, 12, 24};
            for (int step : walk(scale, range, 2, 64)) {
                // The circle of fifths reaches a major third past the octaves.
                const int slack = (scale == 9) ? 4 : 0;
                EXPECT_GE(step, loOct[range] - slack) << "scale " << scale << " range " << range;
                EXPECT_LE(step, hiOct[range] + slack) << "scale " << scale << " range " << range;
            }
        }
    }
}

// A random step takes its generator's next values (0 to 32767) in turn: the index lo + r mod
// (hi - lo + 1) (for every seven-note scale in range 5, 28 - r mod 22), then the speed candidate
// r mod 3 (0.5, 1 or 2), then the weight r / 32767, which a randomisation of 1 never beats. The
// voice's own generator, mirrored here from its seed.
TEST(GranularVoice, ARandomStepDrawsItsIndexThenItsSpeed) {
    const float factors[3] = {0.5f, 1.0f, 2.0f};
    const struct {
        int scale, range, lo, hi;
    } cases[] = {{2, 5, 7, 28},   {2, 4, 7, 21},  {4, 1, 10, 20}, {16, 7, 0, 15},
                 {1, 6, -24, 12}, {3, 0, 14, 21}, {3, 5, 7, 28},  {35, 5, 7, 28}};
    for (const auto& c : cases) {
        const std::uint32_t seed = 977u + static_cast<std::uint32_t>(c.scale * 10 + c.range);
        GranularVoice v(kBlock, kRate, 0.1f, seed);
        std::uint32_t state = seed;
        const auto next = [&state] {
            state = state * 1103515245u + 12345u;
            return static_cast<int>((state >> 16) & 0x7fffu);
        };
        v.setArpScale(c.scale);
        v.setArpRange(c.range);
        if (c.scale != 3) {
            v.setArpDirection(2); // the minor case keeps the direction the voice is built with: random
        }
        v.setSpeedRandomization(1.0f);
        v.resetArpIndex();
        for (int n = 0; n < 40; ++n) {
            v.nextArpStep();
            const int r = next();
            const bool sevenNoteWide = c.lo == 7 && c.hi == 28; // a 29-entry scale in range 5
            const int expected = sevenNoteWide ? 28 - r % 22 : c.lo + r % (c.hi - c.lo + 1);
            EXPECT_EQ(c.scale == 1 ? v.getStep() : v.getArpIndex(), expected) << "scale " << c.scale << " step " << n;
            EXPECT_EQ(v.getRandomSpeedFactor(), factors[next() % 3]) << "scale " << c.scale << " step " << n;
            next();
        }
    }
    // Between the ends the weight decides: a randomisation of 0.3 keeps the default factor 1 while
    // 1 - 0.3 > r / 32767 and takes the candidate otherwise (an upward walk draws no index).
    GranularVoice v(kBlock, kRate, 0.1f, 4242u);
    std::uint32_t state = 4242u;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) & 0x7fffu);
    };
    v.setArpScale(2);
    v.setArpDirection(0);
    v.setSpeedRandomization(0.3f);
    v.resetArpIndex();
    int kept = 0;
    int drawn = 0;
    for (int n = 0; n < 200; ++n) {
        v.nextArpStep();
        const float candidate = factors[next() % 3];
        const float u = static_cast<float>(next()) / 32767.0f;
        const bool keep = (1.0f - 0.3f) > u;
        (keep ? kept : drawn) += 1;
        EXPECT_EQ(v.getRandomSpeedFactor(), keep ? 1.0f : candidate) << "step " << n;
    }
    EXPECT_GT(kept, 100);
    EXPECT_GT(drawn, 30);

    // Without randomisation the default factor 1 gives way only to a weight draw of 32767 (1.0,
    // not below 1 - 0): the seeds 5287 and 20272 draw it at their first step, after candidates of
    // 2 and 0.5; the rate of that step is the candidate's.
    for (const auto& [seed, candidate] : {std::pair{5287u, 2.0f}, std::pair{20272u, 0.5f}}) {
        GranularVoice edge(kBlock, kRate, 0.1f, seed);
        edge.setArpScale(2);
        edge.setArpDirection(0);
        edge.setSpeedRandomization(0.0f);
        edge.resetArpIndex();
        edge.nextArpStep();
        EXPECT_EQ(edge.getRandomSpeedFactor(), candidate) << seed;
        EXPECT_EQ(edge.getTargetRate(), candidate) << seed;
        edge.nextArpStep();
        EXPECT_EQ(edge.getRandomSpeedFactor(), 1.0f) << seed;
    }

    // "None" and a scale outside 1 to 35 draw no step, even with the direction random: each step
    // takes two values, the candidate and then the weight.
    for (const int scale : {0, 36, -1}) {
        GranularVoice none(kBlock, kRate, 0.1f, 777u);
        std::uint32_t noneState = 777u;
        const auto draw = [&noneState] {
            noneState = noneState * 1103515245u + 12345u;
            return static_cast<int>((noneState >> 16) & 0x7fffu);
        };
        none.setArpScale(scale);
        none.setArpDirection(2);
        none.setSpeedRandomization(1.0f);
        for (int n = 0; n < 40; ++n) {
            none.nextArpStep();
            EXPECT_EQ(none.getStep(), 0) << "scale " << scale << " step " << n;
            EXPECT_EQ(none.getRandomSpeedFactor(), factors[draw() % 3]) << "scale " << scale << " step " << n;
            draw();
        }
    }
}

TEST(GranularVoice, StepRateCombinesTranspositionStepAndSpeed) {
    GranularVoice v(kBlock, kRate, 0.1f);
    v.setArpScale(7); // fifths: 0 then 7 in the +OCT range
    v.setArpDirection(0);
    v.setArpPitchShift(12);
    v.setSpeedRandomization(0.0f);
    v.resetArpIndex();
    v.nextArpStep();
    v.nextArpStep();
    EXPECT_EQ(v.getStep(), 7);
    EXPECT_NEAR(v.getTargetRate(), 2.9966f, 5e-5f);

    v.setSpeed(0.5f);
    EXPECT_NEAR(v.getTargetRate(), 2.9966f, 5e-5f); // the speed alone changes no rate
    EXPECT_FLOAT_EQ(v.setPitchShift(12), 1.0f);

    std::multiset<float> factors;
    v.setSpeedRandomization(1.0f);
    for (int i = 0; i < 300; ++i) {
        v.nextArpStep();
        factors.insert(v.getRandomSpeedFactor());
        // Each step's rate: 2^((12 + step) / 12), the exponent a float division of the whole sum,
        // times the base speed 0.5 set above, times the step's drawn factor, all in single precision.
        const float expected =
            std::pow(2.0f, static_cast<float>(12 + v.getStep()) / 12.0f) * 0.5f * v.getRandomSpeedFactor();
        ASSERT_EQ(v.getTargetRate(), expected) << i;
    }
    for (float f : {0.5f, 1.0f, 2.0f}) {
        EXPECT_GT(factors.count(f), 60u) << f;
    }
    EXPECT_EQ(factors.count(0.5f) + factors.count(1.0f) + factors.count(2.0f), 300u);
}

TEST(GranularVoice, ConstructionAndTheFreezeAndStepSetters) {
    GranularVoice v(kBlock, kRate, 3.0f);
    EXPECT_EQ(v.getBufferLength(), 132300);
    // The looper's pre-delay line holds up to the buffer's length and reads linearly.
    EXPECT_EQ(v.getInputDelayLine().getMaxDelay(), 132300u);
    EXPECT_TRUE(v.getInputDelayLine().isLinear());
    EXPECT_EQ(v.getDryTarget(), 0.0f);
    EXPECT_EQ(v.getWetTarget(), 1.0f);
    EXPECT_EQ(v.getLengthTarget(), 44100.0f);
    EXPECT_EQ(v.getNumLoops(), 4);
    EXPECT_EQ(v.getNumSteps(), 1);
    // The counters, the rates and the step generator as built: base speed, rates and random
    // factor 1, step and index 0, speed mode 1, not frozen, nothing counted.
    EXPECT_EQ(v.getSpeedFactor(), 1.0f);
    EXPECT_EQ(v.getCurrentRate(), 1.0f);
    EXPECT_EQ(v.getTargetRate(), 1.0f);
    EXPECT_EQ(v.getRandomSpeedFactor(), 1.0f);
    EXPECT_EQ(v.getStep(), 0);
    EXPECT_EQ(v.getArpIndex(), 0);
    EXPECT_EQ(v.getSpeedMode(), 1);
    EXPECT_FALSE(v.isFrozen());
    EXPECT_FALSE(v.isComplete());
    EXPECT_FALSE(v.isReverseRequested());
    EXPECT_EQ(v.getLoopCount(), 0);
    EXPECT_EQ(v.getStepCount(), 0);
    EXPECT_EQ(v.getFrozenLength(), 0);
    EXPECT_EQ(v.getInputDelayTarget(), 0.0f);
    // At other rates the buffer is int(fs x seconds) and the length glides towards int(fs) samples,
    // whole samples cut off.
    for (const auto& [rate, buffer, length] : {std::tuple{48000.0f, 144000, 48000.0f},
                                               std::tuple{96000.0f, 288000, 96000.0f},
                                               std::tuple{22050.5f, 66151, 22050.0f}}) {
        const GranularVoice other(kBlock, rate, 3.0f);
        EXPECT_EQ(other.getBufferLength(), buffer) << rate;
        EXPECT_EQ(other.getLengthTarget(), length) << rate;
        EXPECT_EQ(other.getLength(), 0.0f) << rate;
    }
    {
        // The generator's settings as built: scale 0 ("None"), no transposition and no speed
        // randomisation, so every step is 0 at rate 1 and the index stays 0; range 0 ("+OCT"),
        // where a reset of "Major" puts the index at 14; and the random direction, which moves it.
        GranularVoice fresh(kBlock, kRate, 3.0f);
        for (int n = 0; n < 20; ++n) {
            fresh.nextArpStep();
            ASSERT_EQ(fresh.getStep(), 0) << n;
            ASSERT_EQ(fresh.getArpIndex(), 0) << n;
            ASSERT_EQ(fresh.getTargetRate(), 1.0f) << n;
        }
        fresh.setArpScale(2);
        fresh.resetArpIndex();
        EXPECT_EQ(fresh.getArpIndex(), 14);
        std::set<int> indices;
        for (int n = 0; n < 40; ++n) {
            fresh.nextArpStep();
            indices.insert(fresh.getArpIndex());
        }
        EXPECT_GT(indices.size(), 4u); // an upward walk would visit them in turn; these come at random
        EXPECT_GE(*indices.begin(), 14);
        EXPECT_LE(*indices.rbegin(), 21);
    }

    v.setFreeze(true);
    EXPECT_EQ(v.getNumLoops(), GranularVoice::kUnlimited);
    v.setNumLoops(7); // ignored while frozen
    v.setFreeze(false);
    EXPECT_EQ(v.getNumLoops(), 4);
    EXPECT_EQ(v.getLoopCount(), 3); // the cycle ends at the next grain end
    // A second freeze while frozen saves nothing again, so the release still restores 4 (not the
    // unlimited count the hold put in its place); a release without a hold changes nothing.
    GranularVoice twice(kBlock, kRate, 0.1f);
    twice.setFreeze(true);
    twice.setFreeze(true);
    EXPECT_EQ(twice.getNumLoops(), GranularVoice::kUnlimited);
    twice.setFreeze(false);
    EXPECT_EQ(twice.getNumLoops(), 4);
    EXPECT_EQ(twice.getLoopCount(), 3);
    EXPECT_FALSE(twice.isFrozen());
    // The hold keeps the whole samples of the gliding length: built gliding from 0 towards one
    // second with 0.32 s, it is frozen where the glide's fraction is past one half, and truncates.
    GranularVoice gliding(kBlock, kRate, 3.0f);
    SmoothedValue length(TimeConstantSec{0.32f}, kRate);
    length.setTarget(44100.0f);
    float now = 0.0f;
    for (int n = 0; n < 1000 && !(now - std::floor(now) > 0.5f); ++n) {
        gliding.processArp(0.0f);
        now = length.process();
    }
    ASSERT_GT(now - std::floor(now), 0.5f);
    gliding.setFreeze(true);
    EXPECT_EQ(gliding.getFrozenLength(), static_cast<int>(now));
    GranularVoice unheld(kBlock, kRate, 0.1f);
    unheld.setFreeze(false);
    EXPECT_EQ(unheld.getNumLoops(), 4);
    EXPECT_EQ(unheld.getLoopCount(), 0);
    twice.setFreeze(false); // released already: nothing is restored twice
    EXPECT_EQ(twice.getNumLoops(), 4);
    EXPECT_EQ(twice.getLoopCount(), 3);
    v.setSteps(5);
    EXPECT_EQ(v.getStepCount(), 5);
    v.setSteps(5);
    EXPECT_EQ(v.getStepCount(), 5);
    // The same count again leaves a counter that grains have moved on where it is.
    GranularVoice counting(kBlock, kRate, 0.1f);
    counting.setLength(100, true);
    counting.setSteps(3);
    for (int n = 0; n < 350; ++n) {
        counting.processArp(0.5f);
    }
    const int moved = counting.getStepCount();
    EXPECT_GT(moved, 3);
    counting.setSteps(3);
    EXPECT_EQ(counting.getStepCount(), moved);
    // Once the steps are sounded the voice is silent, its dry path too: at half blend a 100-sample
    // recording of 0.5 passes 0.25 while it records, its one grain starts on the sample that
    // completes the recording, and after it nothing sounds until the cycle restarts at its fourth
    // grain end.
    GranularVoice oneStep(kBlock, kRate, 0.1f);
    oneStep.setBlend(0.5f, true);
    oneStep.setLength(100, true);
    oneStep.setSteps(1);
    for (int n = 0; n < 498; ++n) {
        const float y = oneStep.processArp(0.5f);
        if (n < 99) {
            ASSERT_EQ(y, 0.25f) << n;
        } else if (n < 198) {
            ASSERT_NE(y, 0.25f) << n;
        } else {
            ASSERT_EQ(y, 0.0f) << n;
        }
    }

    v.setSpeedLock(true);
    v.setSpeedMode(3);
    EXPECT_EQ(v.getSpeedMode(), 1);
    // Nor is the code kept for later: the unlock takes up the code last set while unlocked.
    v.setSpeedLock(false);
    EXPECT_EQ(v.getSpeedMode(), 1);
}

// The voice's buffers are written in full when it is built, so its sample steps take no memory from
// the system: a voice with its 3-second buffers records a second of input and plays it back without
// a single page of them being touched for the first time (each would be a page fault on the audio
// thread). The thread's minor faults are counted around the samples alone.
TEST(GranularVoice, TheSampleStepsTouchNoMemoryForTheFirstTime) {
    GranularVoice v(kBlock, kRate, 3.0f);
    v.setLength(44100, true);
    const std::vector<float> in = noise(3 * 44100, 41u);
    float sum = 0.0f;
    rusage before{};
    ASSERT_EQ(getrusage(RUSAGE_THREAD, &before), 0);
    for (const float x : in) {
        sum += v.processArp(x);
    }
    rusage after{};
    ASSERT_EQ(getrusage(RUSAGE_THREAD, &after), 0);
    EXPECT_TRUE(std::isfinite(sum));
    EXPECT_GT(v.getLoopCount(), 0); // the recording is complete and its grains have played
    EXPECT_LT(after.ru_minflt - before.ru_minflt, 8);
}

// The length is used as given, even outside the buffer (the owners keep it inside): its glide
// takes the very value, and both sample processes, forwards and reversed, run over it within the
// buffer with a finite output. Below 0 (under the shortest loop) the voice passes its dry part.
TEST(GranularVoice, ALengthOutsideTheBufferIsUsedAsGiven) {
    for (const int length : {4410 + 1500, -20}) {
        for (const bool reversed : {false, true}) {
            GranularVoice arp(kBlock, kRate, 0.1f), looper(kBlock, kRate, 0.1f);
            ASSERT_EQ(arp.getBufferLength(), 4410);
            for (GranularVoice* v : {&arp, &looper}) {
                v->setBlend(0.5f, true);
                v->setLength(length, true);
                v->setReverse(reversed);
                EXPECT_EQ(v->getLengthTarget(), static_cast<float>(length)) << length;
            }
            arp.setFreeze(true);
            const std::vector<float> in = noise(6 * 4410, 29u);
            for (std::size_t n = 0; n < in.size(); ++n) {
                const float a = arp.processArp(in[n]);
                const float l = looper.process(in[n]);
                ASSERT_TRUE(std::isfinite(a) && std::isfinite(l)) << length << " " << n;
                if (length < 0) {
                    ASSERT_EQ(a, 0.5f * in[n]) << n;
                    ASSERT_EQ(l, 0.5f * in[n]) << n;
                }
            }
            if (length > 0) {
                EXPECT_EQ(arp.getLoopLength(), length);
            }
        }
    }
}

// As built: every voice at blend 1 (dry 0, wet 1), four repeats, speed code 1 and pitch step 0,
// the active layers unlocked; the layers spread over the buffer time.
TEST(GranularLayers, TheConstructorSetsUpEveryVoice) {
    GranularLayers layers(kBlock, kRate, 3.0f, 4);
    EXPECT_EQ(layers.getNumLayers(), 4);
    EXPECT_EQ(layers.getLoopTimeSamples(), 132300);
    for (int i = 0; i < 4; ++i) {
        const GranularVoice& v = layers.voice(i);
        EXPECT_EQ(v.getNumLoops(), 4) << i;
        EXPECT_EQ(v.getSpeedMode(), 1) << i;
        EXPECT_EQ(v.getStep(), 0) << i;
        EXPECT_EQ(v.getDryTarget(), 0.0f) << i;
        EXPECT_EQ(v.getWetTarget(), 1.0f) << i;
        EXPECT_EQ(v.getBufferLength(), 132300) << i;
    }
    // The loop time is the engine's seconds as given, past the voices' 3-second buffers too.
    GranularLayers longer(kBlock, kRate, 5.0f, 4);
    EXPECT_EQ(longer.getLoopTimeSamples(), 220500);
    EXPECT_EQ(longer.voice(0).getLengthTarget(), 220500.0f);
    EXPECT_EQ(longer.voice(0).getBufferLength(), 132300);
}

// The repeat count reaches every voice unless frozen; a count set while frozen is stored, and the
// release gives it to every voice (each then plays one last pass of its held slice: the count it
// saved, 5, less one).
TEST(GranularLayers, ARepeatCountSetWhileFrozenReachesTheVoicesAtTheRelease) {
    GranularLayers layers(kBlock, kRate, 1.0f, 4);
    layers.setNumLoops(5);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(layers.voice(i).getNumLoops(), 5) << i;
    }
    layers.setFreeze(true);
    layers.setNumLoops(6);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(layers.voice(i).isFrozen()) << i;
        EXPECT_EQ(layers.voice(i).getNumLoops(), GranularVoice::kUnlimited) << i;
    }
    layers.setFreeze(false);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(layers.voice(i).isFrozen()) << i;
        EXPECT_EQ(layers.voice(i).getNumLoops(), 6) << i;
        EXPECT_EQ(layers.voice(i).getLoopCount(), 4) << i;
    }
}

// The stereo width glides a sample at a time with a 49.73592 Hz cutoff; each voice's shortest loop is
// int(fs / 100000) samples (none at the usual rates), below which the voice passes dry x x.
TEST(GranularLayers, TheWidthGlidesEverySampleAndTheShortestLoopIsItsFigure) {
    const GranularLayers layers(kBlock, kRate, 3.0f, 4);
    EXPECT_EQ(layers.getStereoWidthGlideWeight(), SmoothedValue(49.73592f, kRate).getInputWeight());
    EXPECT_NE(layers.getStereoWidthGlideWeight(), SmoothedValue(49.73592f, kRate / kBlock).getInputWeight());
    for (const auto& [rate, shortest] : {std::pair{44100.0f, 0}, {96000.0f, 0}, {100000.0f, 1}, {250000.0f, 2}}) {
        EXPECT_EQ(GranularVoice(kBlock, rate, 0.1f).getMinLength(), shortest) << rate;
    }
    // Below the shortest loop the arpeggio's voice passes dry x x and does nothing else: no sample
    // is recorded and neither onset detector hears the input. At the shortest loop it records.
    for (const auto& [length, passes] : {std::pair{1, true}, {2, false}}) {
        GranularVoice voice(kBlock, 200000.0f, 0.1f);
        ASSERT_EQ(voice.getMinLength(), 2);
        voice.setBlend(0.25f, true);
        voice.setLength(length, true);
        const GranularVoice fresh(kBlock, 200000.0f, 0.1f);
        for (int n = 0; n < 64; ++n) {
            const float x = (n % 2 == 0) ? 0.5f : -0.25f;
            const float y = voice.processArp(x);
            if (passes) {
                ASSERT_EQ(y, 0.75f * x) << n;
            }
        }
        EXPECT_EQ(voice.getRawBuffer()[0] == 0.0f, passes) << length;
        for (const auto& [heard, built] : {std::pair{&voice.getStartDetector(), &fresh.getStartDetector()},
                                           {&voice.getRetriggerDetector(), &fresh.getRetriggerDetector()}}) {
            EXPECT_EQ(heard->getFastLevel() == built->getFastLevel() && heard->getSlowLevel() == built->getSlowLevel(),
                      passes) << length;
        }
    }
    // The looper's voice alike: below the shortest loop it returns its dry part alone and records nothing.
    for (const auto& [length, passes] : {std::pair{1, true}, {2, false}}) {
        GranularVoice voice(kBlock, 200000.0f, 0.1f);
        voice.setBlend(0.25f, true);
        voice.setLength(length, true);
        for (int n = 0; n < 64; ++n) {
            const float x = (n % 2 == 0) ? 0.5f : -0.25f;
            const float y = voice.process(x);
            if (passes) {
                ASSERT_EQ(y, 0.75f * x) << n;
            }
        }
        EXPECT_EQ(voice.getRawBuffer()[0] == 0.0f, passes) << length;
    }
}

// The voice's dry and wet gains glide a sample at a time, each step of 49.73592 Hz at the rate: from
// blend 0 to blend 1 the dry gain falls from 1 and the wet one rises from 0, sample by sample as two
// such smoothers do, over the recording (wet silent) and into the replay, which a wet-only twin
// gives as it plays.
TEST(GranularVoice, TheDryAndWetGainsGlideASampleAtATime) {
    GranularVoice gliding(kBlock, kRate, 0.1f);
    GranularVoice wetOnly(kBlock, kRate, 0.1f);
    for (GranularVoice* v : {&gliding, &wetOnly}) {
        v->setLength(100, true);
    }
    gliding.setBlend(0.0f, true);
    gliding.setBlend(1.0f, false);
    wetOnly.setBlend(1.0f, true);
    SmoothedValue dry(1.0f, 49.73592f, kRate);
    SmoothedValue wet(0.0f, 49.73592f, kRate);
    dry.setTarget(0.0f);
    wet.setTarget(1.0f);
    const std::vector<float> in = noise(600, 41u);
    for (std::size_t n = 0; n < in.size(); ++n) {
        const float x = in[n];
        const float played = wetOnly.process(x);
        const float gd = dry.process();
        const float gw = wet.process();
        ASSERT_EQ(gliding.process(x), played * gw + gd * x) << n;
    }
}

// The stereo width glides a sample at a time: after a step from 0 to 1 each sample's even layer
// goes e = 0.5 w + 0.5 to the left and 1 - e to the right, w a 49.73592 Hz smoother stepped per
// sample; a twin held at width 0 gives the layer's output (half on each side).
TEST(GranularLayers, TheWidthGlidesSampleBySampleInProcess) {
    GranularLayers gliding(kBlock, kRate, 3.0f, 1);
    GranularLayers centred(kBlock, kRate, 3.0f, 1);
    for (GranularLayers* l : {&gliding, &centred}) {
        l->setLoopTime(0.01f, true);
        l->setStereoWidth(0.0f, true);
    }
    const std::vector<float> in = noise(1200, 43u);
    SmoothedValue width(0.0f, 49.73592f, kRate);
    int heard = 0;
    for (std::size_t n = 0; n < in.size(); ++n) {
        if (n == 500) {
            gliding.setStereoWidth(1.0f, false);
            width.setTarget(1.0f);
        }
        float l = 0.0f, r = 0.0f, cl = 0.0f, cr = 0.0f;
        gliding.process(in[n], in[n], l, r);
        centred.process(in[n], in[n], cl, cr);
        const float e = 0.5f * width.process() + 0.5f;
        const float y = cl + cr;
        ASSERT_EQ(l, e * y) << n;
        ASSERT_EQ(r, (1.0f - e) * y) << n;
        heard += n >= 500 && n < 600 && std::fabs(y) > 0.05f ? 1 : 0;
    }
    EXPECT_GT(heard, 20); // the glide is heard over its first hundred samples
}

// The looper's speed modes over the active layers: -1 to 3 on every layer; 4 to 9 a faster first
// half (the layers below active / 2) and a slower rest; 10 gives layer i the code 3 - i; any other
// code 1x. The layers beyond the active count are left as they are.
TEST(GranularLayers, SpeedModesSplitTheActiveLayers) {
    struct Case {
        int active;
        int mode;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {4, -1, {-1, -1, -1, -1}}, {4, 0, {0, 0, 0, 0}}, {4, 1, {1, 1, 1, 1}},   {4, 2, {2, 2, 2, 2}},
        {4, 3, {3, 3, 3, 3}},      {4, 4, {1, 1, 0, 0}},
        {4, 5, {2, 2, 0, 0}},      {4, 6, {3, 3, 0, 0}}, {4, 7, {2, 2, 1, 1}},   {4, 8, {3, 3, 1, 1}},
        {4, 9, {3, 3, 2, 2}},      {4, 10, {3, 2, 1, 0}}, {4, 12, {1, 1, 1, 1}}, {4, -2, {1, 1, 1, 1}}, {3, 7, {2, 1, 1}},
        {3, 10, {3, 2, 1}},
    };
    for (const Case& c : cases) {
        GranularLayers layers(kBlock, kRate, 1.0f, 4);
        layers.setNumLayers(c.active, true);
        layers.setSpeedMode(2); // away from the built 1x, so that every code shows
        layers.setSpeedMode(c.mode);
        for (int i = 0; i < c.active; ++i) {
            EXPECT_EQ(layers.voice(i).getSpeedMode(), c.codes[static_cast<std::size_t>(i)])
                << "mode " << c.mode << " of " << c.active << " layers, layer " << i;
        }
        for (int i = c.active; i < 4; ++i) { // a layer beyond the active ones keeps its built 1x
            EXPECT_EQ(layers.voice(i).getSpeedMode(), 1) << "mode " << c.mode << ", inactive layer " << i;
        }
    }
}

// Speed mode 11 locks every active voice's speed: its code then moves on by two at each grain end,
// past 3 back to 0 (half speed), so a voice built at 1 plays 3, 0, 2, 0, 2 in turn.
TEST(GranularLayers, SpeedModeElevenLetsEveryVoiceCycleItsOwnCode) {
    GranularLayers layers(kBlock, kRate, 1.0f, 4);
    layers.setLoopTime(0.02f, true);
    layers.setSpeedMode(11);
    std::vector<int> codes{layers.voice(0).getSpeedMode()};
    for (float x : noise(40000, 29u)) {
        float l = 0.0f;
        float r = 0.0f;
        layers.process(x, x, l, r);
        if (layers.voice(0).getSpeedMode() != codes.back()) {
            codes.push_back(layers.voice(0).getSpeedMode());
        }
    }
    ASSERT_GE(codes.size(), 5u);
    EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + 5), (std::vector<int>{1, 3, 0, 2, 0}));
    // A later mode releases the lock and sets its code again.
    layers.setSpeedMode(3);
    EXPECT_EQ(layers.voice(0).getSpeedMode(), 3);
}

// The speed codes of the arpeggiator form: -2, -1, 0, 1, 2 and 3 give 0.125, 0.25, 0.5, 1, 2 and 4,
// any other code 1. A voice's loop length and pre-delay glide per sample with a 0.32 s time constant.
TEST(GranularVoice, SpeedCodesAndTheLengthAndPreDelayGlides) {
    for (const auto& [code, factor] : {std::pair{-2, 0.125f}, std::pair{-1, 0.25f}, std::pair{0, 0.5f},
                                       std::pair{1, 1.0f}, std::pair{2, 2.0f}, std::pair{3, 4.0f},
                                       std::pair{4, 1.0f}, std::pair{-3, 1.0f}}) {
        EXPECT_EQ(GranularVoice::speedFactorOf(code), factor) << code;
    }
    GranularVoice v(kBlock, kRate, 3.0f);
    v.setLength(22050, true);
    v.setLength(44100, false);
    v.setInputDelay(0.0f, true);
    v.setInputDelay(10000.0f, false);
    const int n = static_cast<int>(0.32f * kRate);
    for (int i = 0; i < n; ++i) {
        v.process(0.0f);
    }
    const auto at = [&](double tau) { return 44100.0 - 22050.0 * std::exp(-n / (tau * kRate)); };
    EXPECT_GE(v.getLoopLength(), static_cast<int>(at(0.325)) - 1);
    EXPECT_LE(v.getLoopLength(), static_cast<int>(at(0.315)) + 1);
    const auto delayAt = [&](double tau) { return 10000.0 * (1.0 - std::exp(-n / (tau * kRate))); };
    EXPECT_GE(v.getInputDelay(), delayAt(0.325) - 0.05);
    EXPECT_LE(v.getInputDelay(), delayAt(0.315) + 0.05);
}

TEST(GranularLayers, LayersLoopSuccessiveFractionsOfTheLoopTime) {
    GranularLayers layers(kBlock, kRate, 1.0f, 4);
    layers.setLoopTime(1.0f, true);
    const float lengths[] = {44100.0f, 22050.0f, 11025.0f, 5512.0f};
    const float delays[] = {44100.0f, 22050.0f, 11025.0f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(layers.voice(i).getLengthTarget(), lengths[i]) << i;
        EXPECT_EQ(layers.voice(i).getInputDelayTarget(), delays[i]) << i;
    }
    struct Division {
        int code;
        float divisor;
    };
    for (const Division d : {Division{1, 1.0f}, Division{2, 1.25f}, Division{3, 1.5f}, Division{4, 1.75f},
                             Division{5, 2.0f}, Division{6, 2.25f}, Division{7, 2.5f}, Division{12, 3.75f},
                             Division{13, 4.0f}, Division{0, 2.0f}, Division{14, 2.0f}}) {
        layers.setDivision(d.code, true);
        EXPECT_EQ(layers.getDivisor(), d.divisor) << d.code;
        EXPECT_EQ(layers.voice(1).getLengthTarget(), std::floor(44100.0f / d.divisor)) << d.code;
    }
    layers.setLoopTime(std::nanf(""), true); // never a length
    EXPECT_EQ(layers.getLoopTimeSamples(), 44100);
    layers.setLoopTime(2.0f, true); // the voices' buffers hold 3 s, whatever the engine's seconds
    EXPECT_EQ(layers.getLoopTimeSamples(), 88200);
    EXPECT_EQ(layers.voice(0).getLengthTarget(), 88200.0f);
    layers.setLoopTime(0.10001f, true); // the whole samples of 4410.44
    EXPECT_EQ(layers.getLoopTimeSamples(), 4410);
    EXPECT_EQ(layers.voice(1).getLengthTarget(), 2205.0f);
    // Past the voices' buffers and below zero the time is passed on as it stands; only a product past
    // int's range is held to the largest int a float reaches.
    struct Time {
        float seconds;
        int samples;
    };
    for (const Time t : {Time{9.0f, 396900}, Time{-1.0f, -44100}, Time{1e30f, 2147483520},
                         Time{-1e30f, -2147483520}}) {
        layers.setLoopTime(t.seconds, true);
        EXPECT_EQ(layers.getLoopTimeSamples(), t.samples) << t.seconds;
        EXPECT_EQ(layers.voice(0).getLengthTarget(), static_cast<float>(t.samples)) << t.seconds;
    }
    layers.setNumLayers(9, true);
    EXPECT_EQ(layers.getNumLayers(), 4);
}

// The arpeggiator's speed code reaches every voice, the inactive ones too, as its factor: -2..3 give
// 0.125 .. 4 and any other code, past either end too, 1 (the bank itself holds no code to its ends).
TEST(GranularLayers, TheSpeedCodeGivesEveryVoiceItsFactorAndOtherCodesOne) {
    GranularLayers layers(kBlock, kRate, 1.0f, 4);
    layers.setNumLayers(2, true);
    struct Speed {
        int code;
        float factor;
    };
    for (const Speed c : {Speed{-2, 0.125f}, Speed{-1, 0.25f}, Speed{0, 0.5f}, Speed{2, 2.0f}, Speed{3, 4.0f},
                          Speed{1, 1.0f}, Speed{3, 4.0f}, Speed{4, 1.0f}, Speed{-2, 0.125f}, Speed{-3, 1.0f},
                          Speed{3, 4.0f}, Speed{99, 1.0f}}) {
        layers.setSpeed(c.code);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(layers.voice(i).getSpeedFactor(), c.factor) << c.code << " voice " << i;
        }
    }
}

// A new division spreads the layers again with the init flag it is given: the voices' lengths and
// pre-delays stand at their new values at once with it and glide there without it.
TEST(GranularLayers, ADivisionRespreadsTheLayersAtOnceWithTheFlagAndGlidingWithout) {
    const auto make = [] {
        auto layers = std::make_unique<GranularLayers>(kBlock, kRate, 3.0f, 4);
        layers->setLoopTime(1.0f, true);
        layers->setNumLayers(4, true);
        layers->setDivision(5, true);
        return layers;
    };
    const auto run = [](GranularLayers& layers, int) {
        float l = 0.0f, r = 0.0f;
        for (int i = 0; i < kBlock; ++i) {
            layers.process(0.1f, 0.1f, l, r);
        }
        std::vector<float> now;
        for (int i = 0; i < 4; ++i) {
            now.push_back(layers.voice(i).getLength());
            now.push_back(layers.voice(i).getInputDelay());
        }
        return now;
    };
    initflag::expectJumpsAndGlideArrives(
        "setDivision", make, [](GranularLayers& layers, bool f) { layers.setDivision(1, f); }, run, 4, 0, -1.0);
}

// The two inputs apart: every voice hears their mean, so four layers spread across the sides play, bit
// for bit, as a twin's fed the mean on both inputs.
TEST(GranularLayers, EveryVoiceHearsTheInputsMean) {
    GranularLayers apart(kBlock, kRate, 3.0f, 4), twin(kBlock, kRate, 3.0f, 4);
    for (GranularLayers* layers : {&apart, &twin}) {
        layers->setNumLayers(4, true);
        layers->setLoopTime(0.05f, true);
        layers->setStereoWidth(0.7f, true);
    }
    const std::vector<float> a = noise(4410, 17u), b = noise(4410, 18u);
    double heard = 0.0;
    for (int n = 0; n < 4 * 4410; ++n) {
        const auto k = static_cast<std::size_t>(n % 4410);
        const float l = n < 4410 ? a[k] : 0.0f;
        const float r = n < 2000 ? 0.0f : (n < 4410 ? 0.5f * b[k] : 0.0f);
        const float m = 0.5f * l + 0.5f * r;
        float outL = 0.0f, outR = 0.0f, twinL = 0.0f, twinR = 0.0f;
        apart.process(l, r, outL, outR);
        twin.process(m, m, twinL, twinR);
        ASSERT_EQ(outL, twinL) << n;
        ASSERT_EQ(outR, twinR) << n;
        heard += std::fabs(outL) + std::fabs(outR);
    }
    EXPECT_GT(heard, 10.0);
}

TEST(GranularLayers, TheLooperPlaysBackWhatItRecordedFourTimes) {
    constexpr int kLength = 4410;
    GranularLayers layers(kBlock, kRate, 3.0f, 4);
    layers.setNumLayers(1, true);
    layers.setLoopTime(kLength / kRate, true);
    layers.setStereoWidth(0.0f, true);
    const std::vector<float> in = noise(kLength, 7u);
    std::vector<float> out;
    for (int n = 0; n < 7 * kLength; ++n) {
        const float x = n < kLength ? in[static_cast<std::size_t>(n)] : 0.0f;
        float l = 0.0f;
        float r = 0.0f;
        layers.process(x, x, l, r);
        EXPECT_EQ(l, r);
        out.push_back(l + r);
    }
    const GranularVoice& v = layers.voice(0);
    for (int n = 0; n < kLength - 1; ++n) {
        EXPECT_EQ(out[static_cast<std::size_t>(n)], 0.0f) << "recording, sample " << n;
    }
    for (int repeat = 0; repeat < 4; ++repeat) {
        for (int n = 0; n < kLength; n += 7) {
            const float expected = v.windowGain(in[static_cast<std::size_t>(n)], n, kLength);
            // The wet gain's glide toward 1 stalls a few millionths short of it, so the grain plays a hair low.
            EXPECT_NEAR(out[static_cast<std::size_t>(kLength - 1 + repeat * kLength + n)], expected, 1e-5f)
                << "repeat " << repeat << " sample " << n;
        }
    }
    // After four repeats it records a fresh (silent) segment.
    for (int n = 5 * kLength + 5; n < 6 * kLength - 5; ++n) {
        EXPECT_EQ(out[static_cast<std::size_t>(n)], 0.0f) << n;
    }
}

TEST(GranularLayers, WidthOneSendsEvenLayersLeftAndOddLayersRight) {
    for (int layer = 0; layer < 2; ++layer) {
        GranularLayers layers(kBlock, kRate, 3.0f, 4);
        layers.setStereoWidth(1.0f, true);
        layers.setNumLayers(2, true);
        layers.setLoopTime(0.05f, true);
        const std::vector<float> in = noise(20000, 3u);
        double left = 0.0;
        double right = 0.0;
        for (float x : in) {
            float l = 0.0f;
            float r = 0.0f;
            layers.process(x, x, l, r);
            left += std::fabs(l);
            right += std::fabs(r);
        }
        EXPECT_GT(left, 1.0);
        EXPECT_GT(right, 1.0);
        (void)layer;
    }
    GranularLayers single(kBlock, kRate, 3.0f, 4);
    single.setStereoWidth(1.0f, true);
    single.setNumLayers(1, true);
    single.setLoopTime(0.05f, true);
    double right = 0.0;
    double left = 0.0;
    for (float x : noise(20000, 5u)) {
        float l = 0.0f;
        float r = 0.0f;
        single.process(x, x, l, r);
        left += std::fabs(l);
        right += std::fabs(r);
    }
    EXPECT_GT(left, 1.0);
    EXPECT_EQ(right, 0.0);
}

// Between the ends each side takes both layers: at width 0.4 (e = 0.7) the even layer adds e x y0 to
// the left and (1 - e) x y0 to the right, the odd layer (1 - e) x y1 to the left and e x y1 to the
// right, bit for bit, y0 and y1 the two voices' own outputs. Two voices of our own, set as the bank
// spreads its two layers over 441 samples (441 samples pre-delayed by 441, then 220 undelayed), play
// the inputs' mean beside it.
// The width is a knob held to 0..1 before it reaches the smoother (an infinity to its end, a NaN as
// 0, centred).
TEST(GranularLayers, TheWidthIsHeldToTheKnobsTravel) {
    const float inf = std::numeric_limits<float>::infinity();
    for (const auto& [width, held] : {std::pair{1.5f, 1.0f}, std::pair{-0.5f, 0.0f}, std::pair{inf, 1.0f},
                                      std::pair{-inf, 0.0f}, std::pair{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        GranularLayers layers(kBlock, kRate, 3.0f, 2);
        layers.setStereoWidth(0.7f, true);
        layers.setStereoWidth(width, true);
        EXPECT_EQ(layers.getStereoWidthTarget(), held) << width;
        EXPECT_EQ(layers.getStereoWidth(), held) << width;
    }
}

TEST(GranularLayers, BetweenTheEndsEachSideTakesTheEvenAndTheOddLayerByTheirShares) {
    GranularLayers bank(kBlock, kRate, 3.0f, 2);
    bank.setLoopTime(0.01f, true);
    bank.setStereoWidth(0.4f, true);
    GranularVoice even(kBlock, kRate, 3.0f), odd(kBlock, kRate, 3.0f);
    even.setLength(441, true);
    even.setInputDelay(441.0f, true);
    odd.setLength(220, true);
    odd.setInputDelay(0.0f, true);
    const float e = 0.5f * 0.4f + 0.5f;
    const std::vector<float> a = noise(4000, 61u), b = noise(4000, 62u);
    double oddHeard = 0.0;
    for (std::size_t n = 0; n < a.size(); ++n) {
        float l = 0.0f, r = 0.0f;
        bank.process(a[n], b[n], l, r);
        const float m = 0.5f * a[n] + 0.5f * b[n];
        const float y0 = even.process(m);
        const float y1 = odd.process(m);
        ASSERT_EQ(l, e * y0 + (1.0f - e) * y1) << n;
        ASSERT_EQ(r, (1.0f - e) * y0 + e * y1) << n;
        oddHeard += std::fabs(y1);
    }
    EXPECT_GT(oddHeard, 10.0);
}

TEST(GranularLayers, TheSameSettingsGiveTheSameArpeggioAndNothingIsAllocated) {
    auto build = [] {
        GranularLayers layers(kBlock, kRate, 1.0f, 4);
        layers.setFreeze(true);
        layers.setLoopTime(0.05f, true);
        layers.setArpScale(2);
        layers.setArpDirection(2);
        layers.setArpRange(7);
        layers.setSpeedRandomization(1.0f);
        layers.setSteps(2147483647);
        return layers;
    };
    GranularLayers a = build();
    GranularLayers b = build();
    std::vector<float> in = noise(40000, 11u);
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (i % 8000 >= 2000) {
            in[i] = 0.0f; // notes of 2000 samples, each a fresh onset
        }
    }
    double energy = 0.0;
    AllocationCounter allocations;
    for (float x : in) {
        float al = 0.0f;
        float ar = 0.0f;
        float bl = 0.0f;
        float br = 0.0f;
        a.processArp(x, x, al, ar);
        b.processArp(x, x, bl, br);
        ASSERT_EQ(al, bl);
        ASSERT_EQ(ar, br);
        ASSERT_TRUE(std::isfinite(al) && std::isfinite(ar));
        energy += static_cast<double>(al) * al;
    }
    float l = 0.0f;
    float r = 0.0f;
    for (int i = 0; i < 1000; ++i) {
        a.process(0.1f, 0.1f, l, r);
    }
    EXPECT_EQ(allocations.count(), 0u);
    EXPECT_GT(energy, 1.0);
}

// The onset-gated looper, one sample at a time; the longest run of exact zeros in [from, to).
struct TriggeredRun {
    std::vector<float> out;
    int longestSilence(int from, int to) const {
        int best = 0, run = 0;
        for (int i = from; i < to; ++i) {
            run = out[static_cast<std::size_t>(i)] == 0.0f ? run + 1 : 0;
            best = std::max(best, run);
        }
        return best;
    }
    int firstSound(int from) const {
        for (int i = from; i < static_cast<int>(out.size()); ++i) {
            if (out[static_cast<std::size_t>(i)] != 0.0f) {
                return i;
            }
        }
        return -1;
    }
};

TriggeredRun runTriggered(int loops, const std::vector<float>& in, bool frozen = false) {
    GranularVoice v(kBlock, kRate, 0.1f);
    v.setBlend(1.0f, true);
    v.setLength(1000, true);
    v.setNumLoops(loops);
    TriggeredRun run;
    for (float x : in) {
        // A freeze holds the length the voice has (1000 samples once it has run a sample).
        if (frozen && run.out.size() == 1) {
            v.setFreeze(true);
        }
        run.out.push_back(v.processTriggered(x));
    }
    return run;
}

std::vector<float> sineFrom(int start, int count, float amplitude) {
    std::vector<float> x(static_cast<std::size_t>(count), 0.0f);
    for (int i = start; i < count; ++i) {
        x[static_cast<std::size_t>(i)] = amplitude * std::sin(0.05f * static_cast<float>(i));
    }
    return x;
}

// A held voice played the input sample by sample: its outputs, the rate each was read at, the sample
// at which the note's onset let the hold go and the one at which the new recording, complete, starts
// its first grain (-1 when none).
struct HeldRun {
    std::vector<float> out;
    std::vector<float> rates;
    int released = -1;
    int start = -1;
};

HeldRun runHeldVoice(GranularVoice& v, const std::vector<float>& in, int note) {
    HeldRun run;
    for (std::size_t i = 0; i < in.size(); ++i) {
        run.rates.push_back(v.getCurrentRate());
        const bool wasComplete = v.isComplete();
        run.out.push_back(v.processArp(in[i]));
        const int n = static_cast<int>(i);
        if (run.released < 0 && n >= note && !v.isFrozen()) {
            run.released = n;
        } else if (run.released >= 0 && run.start < 0 && v.isFrozen() && !wasComplete && v.isComplete()) {
            run.start = n;
        }
    }
    return run;
}

// Silent until an onset; then a 1000-sample segment recorded from the onset (silent meanwhile),
// replayed twice, and silence again: a steady note gives no second onset.
TEST(GranularVoice, TheTriggeredLooperRecordsFromAnOnsetAndWaitsAfterItsRepeats) {
    constexpr int kStart = 3000;
    const TriggeredRun run = runTriggered(2, sineFrom(kStart, 12000, 0.3f));
    EXPECT_EQ(run.firstSound(0), run.firstSound(kStart));
    const int first = run.firstSound(0);
    ASSERT_GE(first, kStart + 1000); // the recording, from the onset on
    EXPECT_LE(first, kStart + 1000 + 300) << "the onset comes within a few milliseconds";
    EXPECT_LT(run.longestSilence(first, first + 2000), 10) << "two repeats of 1000 samples";
    EXPECT_EQ(run.longestSilence(first + 2000, 12000), 12000 - (first + 2000)) << "then it waits";

    // Without an onset nothing is recorded or played.
    const TriggeredRun quiet = runTriggered(2, std::vector<float>(6000, 0.0f));
    EXPECT_EQ(quiet.firstSound(0), -1);
}

// An onset during the replay (a second note after a short gap) ends the repeats at the next grain
// end and records a fresh 1000-sample segment at once: a silence of the recording's length
// within a grain of the note, where the first note alone replays on through its twelve repeats.
TEST(GranularVoice, ASecondOnsetEndsTheRepeatsAndRecordsAgain) {
    constexpr int kStart = 2000, kGapStart = 8000, kSecond = 9000;
    std::vector<float> firstOnly = sineFrom(kStart, 14000, 0.3f);
    std::fill(firstOnly.begin() + kGapStart, firstOnly.end(), 0.0f);
    std::vector<float> both = sineFrom(kStart, 14000, 0.3f);
    std::fill(both.begin() + kGapStart, both.begin() + kSecond, 0.0f);
    const TriggeredRun cut = runTriggered(12, both);
    const TriggeredRun alone = runTriggered(12, firstOnly);
    EXPECT_GE(cut.longestSilence(kSecond, kSecond + 2300), 990);
    EXPECT_LT(alone.longestSilence(kSecond, kSecond + 2300), 10) << "the repeats play on";
}

// Frozen, the onset-gated looper records its 1000 samples from the first onset and then no more: it
// replays them past its two repeats, and a second note's onset neither ends the replay nor records
// again, so it plays bit for bit as a frozen twin that never hears the second note.
TEST(GranularVoice, AFrozenTriggeredLooperKeepsItsSegmentThroughASecondOnset) {
    constexpr int kStart = 2000, kGapStart = 8000, kSecond = 9000;
    std::vector<float> firstOnly = sineFrom(kStart, 14000, 0.3f);
    std::fill(firstOnly.begin() + kGapStart, firstOnly.end(), 0.0f);
    std::vector<float> both = sineFrom(kStart, 14000, 0.3f);
    std::fill(both.begin() + kGapStart, both.begin() + kSecond, 0.0f);
    const TriggeredRun held = runTriggered(2, both, true);
    const TriggeredRun twin = runTriggered(2, firstOnly, true);
    const int first = held.firstSound(0);
    ASSERT_GE(first, kStart + 1000);
    EXPECT_LT(held.longestSilence(first, 14000), 10) << "it replays on past its two repeats";
    EXPECT_EQ(held.out, twin.out);
}

// A held arpeggio voice (frozen before its first sample, as the arpeggiator builds it) first records
// and replays silence. A note onset during the replay releases the hold at once; the sounding grain
// plays to its end at its own rate, the cycle restarts held again and records the new note at once (silent while it
// records), and the arpeggio starts from the lowest note of the range when the step sounding at the
// onset was not 0; a step of 0 leaves the walk where it was. Each second note comes after a gap of
// at least 6,500 samples (the detectors' slow envelopes fall back), while the first note's grains
// play; the onsets fall on different steps of the walk.
TEST(GranularVoice, ARetriggerOnsetFinishesTheGrainThenRecordsAndRestartsTheArpeggio) {
    constexpr int kLength = 1000, kFirst = 2000, kGap = 6000;
    GranularVoice reference(kBlock, kRate, 0.1f);
    reference.setArpScale(7);
    reference.setArpDirection(0);
    reference.resetArpIndex();
    const int lowestIndex = reference.getArpIndex();
    reference.nextArpStep();
    const int lowestStep = reference.getStep();

    int restartsFromNonZero = 0, restartsFromZero = 0;
    for (const int second : {12500, 13000, 13500, 14000}) {
        SCOPED_TRACE(second);
        GranularVoice v(kBlock, kRate, 0.1f);
        v.setBlend(1.0f, true);
        v.setLength(kLength, true);
        v.setArpScale(7);
        v.setArpDirection(0);
        v.setSpeedRandomization(0.0f);
        v.setSteps(GranularVoice::kUnlimited);
        v.setFreeze(true);
        std::vector<float> in = sineFrom(kFirst, second + 6000, 0.3f);
        std::fill(in.begin() + kGap, in.begin() + second, 0.0f);

        std::vector<float> out;
        int onset = -1, restart = -1;
        int stepBefore = 0, indexBefore = 0, stepAtOnset = 0, indexAtOnset = 0, stepAtRestart = 0;
        std::vector<float> rates; // the rate each sample is read at
        for (int i = 0; i < static_cast<int>(in.size()); ++i) {
            const bool wasFrozen = v.isFrozen();
            const int step = v.getStep(), index = v.getArpIndex();
            rates.push_back(v.getCurrentRate());
            out.push_back(v.processArp(in[static_cast<std::size_t>(i)]));
            if (i >= second && onset < 0 && wasFrozen && !v.isFrozen()) {
                onset = i;
                stepBefore = step;
                indexBefore = index;
                stepAtOnset = v.getStep();
                indexAtOnset = v.getArpIndex();
            } else if (onset >= 0 && restart < 0 && v.isFrozen()) {
                restart = i;
                stepAtRestart = v.getStep();
            }
        }
        ASSERT_GE(onset, second);
        ASSERT_LE(onset, second + 400) << "the onset comes within a few milliseconds";
        ASSERT_GT(restart, onset);
        // The grain sounding at the onset plays on to its end: at most one grain (kLength at 1x).
        EXPECT_LE(restart - onset, kLength + 1);
        int sounding = 0;
        for (int i = onset; i < restart; ++i) {
            sounding += out[static_cast<std::size_t>(i)] != 0.0f ? 1 : 0;
        }
        EXPECT_GT(sounding, (restart - onset) / 2) << "the first note's grain goes on";
        // at its own pitch: the onset returns the walk, not the rate of the grain sounding.
        for (int i = onset; i < restart; ++i) {
            ASSERT_EQ(rates[static_cast<std::size_t>(i)], rates[static_cast<std::size_t>(onset)]) << i;
        }
        if (stepBefore != 0) {
            EXPECT_NE(rates[static_cast<std::size_t>(onset)], 1.0f);
        }
        // Then the new note is recorded, the wet path silent meanwhile, and its grains follow.
        for (int i = restart; i < restart + kLength - 1; ++i) {
            ASSERT_EQ(out[static_cast<std::size_t>(i)], 0.0f) << i;
        }
        int laterSound = 0;
        for (int i = restart + kLength + 1; i < restart + 2 * kLength; ++i) {
            laterSound += out[static_cast<std::size_t>(i)] != 0.0f ? 1 : 0;
        }
        EXPECT_GT(laterSound, kLength / 2);
        if (stepBefore != 0) {
            ++restartsFromNonZero;
            EXPECT_EQ(stepAtOnset, 0);
            EXPECT_EQ(indexAtOnset, lowestIndex);
            EXPECT_EQ(stepAtRestart, lowestStep) << "the new note starts on the lowest note";
        } else {
            ++restartsFromZero;
            EXPECT_EQ(indexAtOnset, indexBefore) << "a step of 0 keeps the walk's place";
        }
    }
    EXPECT_GT(restartsFromNonZero, 0);
    EXPECT_GT(restartsFromZero, 0);
}

// A looping voice's cycle restart takes the arpeggio back to its lowest note when the step sounding
// is not 0: the step becomes 0, both rates the base speed itself (no transposition, step or drawn
// factor in it) and the index the range's low bound; a step of 0 leaves rates and index as they are.
// "Major" walked up from its reset at twice the speed, transposed 5 semitones: the first grain end
// picks step 0, the second step 2, so a limit of 1 restarts on step 0 and a limit of 2 on step 2.
TEST(GranularVoice, ALoopingVoicesRestartReturnsANonZeroStepToTheBaseSpeedAndTheLowestNote) {
    const float transposed = std::pow(2.0f, 5.0f / 12.0f) * 2.0f;
    const struct {
        int loops;
        int step;
        float rate;
        int index;
    } cases[] = {{1, 0, transposed, 15}, {2, 0, 2.0f, 14}};
    for (const auto& c : cases) {
        GranularVoice v(kBlock, kRate, 0.1f);
        v.setLength(100, true);
        v.setNumLoops(c.loops);
        v.setSteps(GranularVoice::kUnlimited);
        v.setSpeed(2.0f);
        v.setArpPitchShift(5);
        v.setSpeedRandomization(0.0f);
        v.setArpScale(2);
        v.setArpDirection(0);
        v.resetArpIndex();
        ASSERT_EQ(v.getArpIndex(), 14);
        int restart = -1;
        int stepBefore = -1;
        for (int n = 0; n < 400 && restart < 0; ++n) {
            const int loops = v.getLoopCount();
            const int step = v.getStep();
            v.processArp(0.5f); // a steady input: no second onset, the restarted voice waits
            if (loops == c.loops && v.getLoopCount() == 0) {
                restart = n;
                stepBefore = step;
            }
        }
        ASSERT_GT(restart, 0) << c.loops;
        EXPECT_EQ(stepBefore, c.loops == 1 ? 0 : 2) << c.loops;
        EXPECT_FALSE(v.isFrozen());
        EXPECT_EQ(v.getStep(), c.step) << c.loops;
        EXPECT_EQ(v.getCurrentRate(), c.rate) << c.loops;
        EXPECT_EQ(v.getTargetRate(), c.rate) << c.loops;
        EXPECT_EQ(v.getArpIndex(), c.index) << c.loops;
    }
}

// The restart of a retrigger holds the voice again and keeps the note the interrupted grain chose
// at its end: in "Major" over "-2OCT" the lowest note is -24, not 0, so the new recording's first
// grain plays two octaves down (rate 0.25) rather than at the base speed. The interrupted grain's
// last sample, forwards or reversed, jumps the step count to its limit: at half blend the voice
// gives exactly 0 there, not its dry half of the note. Two notes, apart by a silence: the first
// restart ends the voice's first cycle, silent under its new step limit; the second interrupts a
// sounding grain of the first note's recording.
TEST(GranularVoice, ARetriggerRestartKeepsTheLowestNoteForTheNewRecordingsFirstGrain) {
    constexpr int kLength = 1000, kNote = 2000, kSilence = 5500, kSecond = 9000;
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "forwards");
        GranularVoice v(kBlock, kRate, 0.1f);
        v.setBlend(0.5f, true);
        v.setLength(kLength, true);
        v.setSteps(GranularVoice::kUnlimited);
        v.setSpeedRandomization(0.0f);
        v.setArpScale(2);
        v.setArpRange(3);
        v.setArpDirection(0);
        v.setReverse(reversed);
        v.resetArpIndex();
        const int lowestIndex = v.getArpIndex();
        v.setFreeze(true);
        std::vector<float> in = sineFrom(kNote, kSecond + 3 * kLength, 0.3f);
        std::fill(in.begin() + kSilence, in.begin() + kSecond, 0.0f);
        std::vector<float> out;
        std::vector<int> restarts;
        bool released = false;
        int start = -1;
        for (int i = 0; i < static_cast<int>(in.size()); ++i) {
            const bool wasFrozen = v.isFrozen();
            const bool wasComplete = v.isComplete();
            out.push_back(v.processArp(in[static_cast<std::size_t>(i)]));
            if (i >= kNote && wasFrozen && !v.isFrozen()) {
                released = true;
            } else if (released && v.isFrozen()) {
                released = false;
                restarts.push_back(i);
                EXPECT_EQ(v.getStep(), -24) << i;
                EXPECT_EQ(v.getCurrentRate(), 0.25f) << i;
                EXPECT_EQ(v.getArpIndex(), lowestIndex + 1) << "the walk went back to its low bound, " << i;
            } else if (!restarts.empty() && restarts.back() >= kSecond && start < 0 && !wasComplete &&
                       v.isComplete()) {
                start = i;
                EXPECT_EQ(v.getStep(), -24);
                EXPECT_EQ(v.getCurrentRate(), 0.25f) << "the first grain plays two octaves down";
            }
        }
        ASSERT_EQ(restarts.size(), 2u);
        ASSERT_LT(restarts[0], kSilence);
        const auto end = static_cast<std::size_t>(restarts[1] - 1);
        ASSERT_NE(in[end], 0.0f);
        ASSERT_NE(out[end - 1], 0.0f) << "the first note's grain sounds up to its end";
        EXPECT_EQ(out[end], 0.0f) << "the interrupted grain's last sample";
        EXPECT_EQ(start, restarts[1] + kLength) << "recorded from the sample after the restart";
    }
}

// Once a held voice's recording is complete it takes no further sample in the cycle, even when its
// length then grows; a looping voice records on up to the new length, over its first cells again
// (the write index went back to 0 at the old length). The hold comes after the recording (a steady
// noise, whose start is the only onset), so no onset lets it go.
TEST(GranularVoice, AHeldRecordingOnceCompleteTakesNoMoreSamplesWhenTheLengthGrows) {
    const std::vector<float> in = noise(201, 7u);
    for (const bool frozen : {true, false}) {
        GranularVoice v(kBlock, kRate, 0.1f);
        v.setLength(100, true);
        for (std::size_t n = 0; n < 100; ++n) {
            v.processArp(in[n]);
        }
        v.setFreeze(frozen);
        v.processArp(in[100]); // held, the full recording is marked complete here
        EXPECT_EQ(v.isComplete(), frozen);
        v.setLength(200, true);
        for (std::size_t n = 101; n < 201; ++n) {
            v.processArp(in[n]);
        }
        ASSERT_EQ(v.isFrozen(), frozen);
        for (std::size_t i = 0; i < 100; ++i) {
            ASSERT_EQ(v.getRawBuffer()[i], in[frozen ? i : i + 101]) << "frozen " << frozen << ", " << i;
        }
    }
}

// A note onset while a held voice records releases the hold without asking for a restart: the
// limit of 4 comes back with the loop count at 3, the frozen length becomes the length at the last
// setting (0 here, set before the first sample), the recording runs on to its 1000 samples, the
// voice plays the one grain left (from the sample that completes the recording), and the cycle
// restarts unheld and untriggered: over the silence that follows, no start onset comes, so nothing
// is recorded or played and the loop count stays 0.
TEST(GranularVoice, AnOnsetWhileAHeldVoiceRecordsReleasesItForOneGrainThenItWaits) {
    constexpr int kLength = 1000;
    GranularVoice v(kBlock, kRate, 0.1f);
    v.setBlend(1.0f, true);
    v.setLength(kLength, true); // set before any sample: the length at the setting is 0
    v.processArp(0.0f);             // the recording's first sample
    v.setFreeze(true);
    ASSERT_EQ(v.getFrozenLength(), kLength);
    std::vector<float> in = sineFrom(100, 8000, 0.3f);
    std::fill(in.begin() + 1500, in.end(), 0.0f);
    int onset = -1, restart = -1;
    std::vector<float> out;
    for (int i = 0; i < static_cast<int>(in.size()); ++i) {
        const bool wasFrozen = v.isFrozen();
        const int loopsBefore = v.getLoopCount();
        out.push_back(v.processArp(in[static_cast<std::size_t>(i)]));
        if (onset < 0 && wasFrozen && !v.isFrozen()) {
            onset = i;
            EXPECT_EQ(v.getNumLoops(), 4);
            EXPECT_EQ(v.getLoopCount(), 3);
            EXPECT_EQ(v.getFrozenLength(), 0) << "the release keeps the length at the last setting";
        }
        if (restart < 0 && loopsBefore == 4 && v.getLoopCount() == 0) {
            restart = i;
        }
        if (restart >= 0) {
            ASSERT_FALSE(v.isFrozen()) << i;
            ASSERT_EQ(v.getLoopCount(), 0) << i;
            ASSERT_EQ(v.getNumLoops(), 4) << i;
            ASSERT_EQ(out.back(), 0.0f) << i;
        }
    }
    ASSERT_GT(onset, 100);
    ASSERT_LT(onset, kLength - 2) << "the onset falls inside the recording";
    EXPECT_EQ(restart, 2 * kLength - 2);
    EXPECT_FALSE(v.isComplete());
    int sounding = 0;
    for (int i = kLength - 2; i < 2 * kLength - 2; ++i) {
        sounding += out[static_cast<std::size_t>(i)] != 0.0f ? 1 : 0;
    }
    EXPECT_GT(sounding, kLength / 2) << "the one grain sounds";
}

// A voice that loops (never held) records a note from each start onset and plays its repeats: at
// half blend, with three repeats and one step, a 1000-sample recording of silence from the first
// sample ends in a restart that waits. Each note that follows is heard dry (half of it) while its
// onset arms and records it; the first grain sounds from the sample that completes the recording,
// exactly 0 from its last sample through the two silent repeats, and the restart passes the dry
// half again while it waits (the note goes on steady: no new onset). The second note, after a long
// silence, takes the same course: each restart starts the step count again.
TEST(GranularVoice, ALoopingVoiceRecordsAndRepeatsEachNoteFromItsOnsetThenWaits) {
    constexpr int kLength = 1000, kLoops = 3;
    constexpr int kNotes[2] = {6000, 18000}, kNoteLength = 5000, kTotal = 24000;
    GranularVoice v(kBlock, kRate, 0.1f);
    v.setBlend(0.5f, true);
    v.setLength(kLength, true);
    v.setNumLoops(kLoops);
    v.setSteps(1);
    std::vector<float> in(static_cast<std::size_t>(kTotal), 0.0f);
    for (const int note : kNotes) {
        const std::vector<float> tone = sineFrom(0, kNoteLength, 0.3f);
        std::copy(tone.begin(), tone.end(), in.begin() + note);
    }
    std::vector<float> out;
    for (const float x : in) {
        out.push_back(v.processArp(x));
    }
    const auto dry = [&](int i) { return 0.5f * in[static_cast<std::size_t>(i)]; };
    for (int i = 0; i < kNotes[0]; ++i) {
        ASSERT_EQ(out[static_cast<std::size_t>(i)], 0.0f) << i;
    }
    for (const int note : kNotes) {
        SCOPED_TRACE(note);
        int grain = -1;
        for (int i = note; i < note + 2 * kLength && grain < 0; ++i) {
            grain = out[static_cast<std::size_t>(i)] != dry(i) ? i : -1;
        }
        ASSERT_GE(grain, note + kLength - 1) << "dry while the onset arms and the note records";
        ASSERT_LE(grain, note + kLength + 300) << "the onset comes within a few milliseconds";
        if (note == kNotes[1]) {
            for (int i = 0; i < kLength; ++i) {
                ASSERT_EQ(v.getRawBuffer()[i], in[static_cast<std::size_t>(grain - kLength + 1 + i)])
                    << "recorded from the onset, " << i;
            }
        }
        int sounding = 0;
        for (int i = grain; i < grain + kLength - 1; ++i) {
            sounding += out[static_cast<std::size_t>(i)] != dry(i) ? 1 : 0;
        }
        EXPECT_GT(sounding, kLength / 2) << "the first grain";
        for (int i = grain + kLength - 1; i < grain + kLoops * kLength; ++i) {
            ASSERT_EQ(out[static_cast<std::size_t>(i)], 0.0f) << "past the step limit, " << i;
        }
        const int waitsUntil = note == kNotes[0] ? kNotes[1] : kTotal;
        for (int i = grain + kLoops * kLength; i < waitsUntil; ++i) {
            ASSERT_EQ(out[static_cast<std::size_t>(i)], dry(i)) << "the restart waits, " << i;
        }
        if (note == kNotes[0]) {
            ASSERT_GT(grain + kLoops * kLength, note + kLength) << "the note sounds on while the voice waits";
            ASSERT_LT(grain + kLoops * kLength, note + kNoteLength);
        }
    }
    EXPECT_FALSE(v.isFrozen());
    EXPECT_EQ(v.getNumLoops(), kLoops);
}

// Each sample recorded is windowed over the length at that very sample: gliding from 1000 down to
// 600 samples at 48 kHz, the 900 samples a new voice records first (the length stays above them)
// take the glide's value of their own sample, neither the length asked for nor the one set before.
TEST(GranularVoice, ARecordingWindowsEachSampleOverTheGlidingLengthOfItsSample) {
    constexpr float kRate48 = 48000.0f;
    constexpr int kRecorded = 900;
    GranularVoice v(kBlock, kRate48, 0.1f);
    v.setLength(1000, true);
    v.setLength(600, false);
    SmoothedValue glide(TimeConstantSec{0.32f}, kRate48);
    glide.setTarget(1000.0f, true);
    glide.setTarget(600.0f);
    const std::vector<float> in = noise(kRecorded, 31u);
    std::vector<float> lengths;
    for (const float x : in) {
        lengths.push_back(glide.process());
        v.processArp(x);
    }
    ASSERT_GT(lengths.back(), static_cast<float>(kRecorded));
    int apart = 0;
    for (int i = 0; i < kRecorded; ++i) {
        const float x = in[static_cast<std::size_t>(i)];
        const float length = lengths[static_cast<std::size_t>(i)];
        ASSERT_EQ(v.getRawBuffer()[i], x) << i;
        ASSERT_EQ(v.getWindowedBuffer()[i], v.windowGain(x, i, length)) << i;
        apart += v.getWindowedBuffer()[i] != v.windowGain(x, i, 1000.0f) ? 1 : 0;
    }
    EXPECT_GT(apart, kRecorded / 2);
}

// A note onset in a looping voice's replay asks for a restart as a held voice's does, but releases
// nothing: the new voice records 1000 samples of silence and replays them (grains end at 1998,
// 2998, ...); a note at 2000 lets the grain sounding run to its end, and the restart at 2999 holds
// the voice (the limit of 4 saved, the loop count unlimited), records the note from the next sample
// on and plays it held, grain after grain, well past the old limit.
TEST(GranularVoice, AnOnsetInALoopingVoicesReplayRecordsTheNoteAndHoldsIt) {
    constexpr int kLength = 1000, kNote = 2000, kTotal = 12000;
    GranularVoice v(kBlock, kRate, 0.1f);
    v.setBlend(1.0f, true);
    v.setLength(kLength, true);
    v.setSteps(GranularVoice::kUnlimited);
    const std::vector<float> in = sineFrom(kNote, kTotal, 0.3f);
    std::vector<float> out;
    int restart = -1;
    for (int i = 0; i < kTotal; ++i) {
        out.push_back(v.processArp(in[static_cast<std::size_t>(i)]));
        if (restart < 0 && v.isFrozen()) {
            restart = i;
            EXPECT_EQ(v.getNumLoops(), GranularVoice::kUnlimited);
            EXPECT_EQ(v.getLoopCount(), 0);
            EXPECT_EQ(v.getFrozenLength(), kLength);
        } else if (restart < 0) {
            ASSERT_EQ(v.getNumLoops(), 4) << i;
        }
    }
    ASSERT_EQ(restart, 3 * kLength - 1);
    for (int i = 0; i < kLength; ++i) {
        ASSERT_EQ(v.getRawBuffer()[i], in[static_cast<std::size_t>(restart + 1 + i)]) << "from the next sample, " << i;
    }
    for (int i = restart; i < restart + kLength; ++i) {
        ASSERT_EQ(out[static_cast<std::size_t>(i)], 0.0f) << "the wet path is silent while it records, " << i;
    }
    EXPECT_TRUE(v.isFrozen()) << "a steady note gives no second onset";
    EXPECT_TRUE(v.isComplete());
    EXPECT_EQ(v.getLoopCount(), 0);
    int lastGrainSounding = 0;
    for (int i = kTotal - kLength; i < kTotal; ++i) {
        lastGrainSounding += out[static_cast<std::size_t>(i)] != 0.0f ? 1 : 0;
    }
    EXPECT_GT(lastGrainSounding, kLength / 2) << "the eighth grain of the held note";
}

// The length a release keeps is the voice's length at the sample before the last setLength, in
// whole samples: neither the length that setLength asks for nor the one frozen at the hold. Held
// from the start, the voice is given 600 samples at once and, one sample later, 1000 (kept: 600);
// or it glides from 0 towards 1000 for 100 samples before 1000 is set again (kept: the glide's
// whole samples then, about 7). A note onset then lets the hold go.
TEST(GranularVoice, AReleaseKeepsTheLengthTheVoiceHadAtTheLastSetting) {
    SmoothedValue glide(TimeConstantSec{0.32f}, kRate);
    glide.setTarget(1000.0f);
    float glided = 0.0f;
    for (int n = 0; n < 100; ++n) {
        glided = glide.process();
    }
    ASSERT_GT(glided, 5.0f);
    const struct {
        const char* name;
        bool immediate;
        int firstLength;
        int samplesBetween;
        int kept;
    } cases[] = {{"at once", true, 600, 1, 600}, {"gliding", false, 1000, 100, static_cast<int>(glided)}};
    for (const auto& c : cases) {
        GranularVoice v(kBlock, kRate, 0.1f);
        v.setFreeze(true);
        ASSERT_EQ(v.getFrozenLength(), 0) << c.name;
        v.setLength(c.firstLength, c.immediate);
        for (int n = 0; n < c.samplesBetween; ++n) {
            v.processArp(0.0f);
        }
        v.setLength(1000, c.immediate);
        const std::vector<float> in = sineFrom(100, 2000, 0.3f);
        int released = -1;
        for (int i = 0; i < static_cast<int>(in.size()) && released < 0; ++i) {
            v.processArp(in[static_cast<std::size_t>(i)]);
            if (!v.isFrozen()) {
                released = i;
            }
        }
        ASSERT_GE(released, 100) << c.name;
        EXPECT_EQ(v.getFrozenLength(), c.kept) << c.name;
    }
}

// A held voice plays grains of len / speedFactor output samples, one after another, however many
// repeats its limit allows: walking octaves (steps 0 and 12, so the rate changes at every grain end)
// over a 1000-sample recording (of silence, which no onset interrupts), the grain ends fall every
// 1000 samples at speed 1 and every 500 at speed 2, twenty grains on, with the limit of 2 repeats
// set before the hold.
TEST(GranularVoice, AHeldVoicesGrainsLastTheLengthOverTheSpeedAndIgnoreTheLimit) {
    constexpr int kLength = 1000;
    for (const float speed : {1.0f, 2.0f}) {
        GranularVoice v(kBlock, kRate, 0.1f);
        v.setBlend(1.0f, true);
        v.setLength(kLength, true);
        v.setArpScale(6);
        v.setArpRange(0);
        v.setArpDirection(0);
        v.setSpeedRandomization(0.0f);
        v.setSteps(GranularVoice::kUnlimited);
        v.setNumLoops(2);
        v.setSpeed(speed);
        v.resetArpIndex();
        v.setFreeze(true);
        std::vector<int> ends;
        float rate = v.getCurrentRate();
        for (int i = 0; i < 25 * kLength; ++i) {
            v.processArp(0.0f); // silence: no onset releases the hold
            if (v.getCurrentRate() != rate) {
                rate = v.getCurrentRate();
                ends.push_back(i);
            }
        }
        const int grain = static_cast<int>(kLength / speed);
        ASSERT_GE(ends.size(), 20u) << speed;
        for (std::size_t k = 1; k < ends.size(); ++k) {
            EXPECT_EQ(ends[k] - ends[k - 1], grain) << "speed " << speed << " grain " << k;
        }
        EXPECT_TRUE(v.isFrozen());
        EXPECT_EQ(v.getLoopCount(), 0) << "a held voice counts no loops";
    }
}

// At the base speed a grain lasts the length whatever its step: walking octaves (steps 0 and 12)
// over a held note, the step-0 grain reads the windowed recording one sample a sample, and the
// grain an octave up (rate 2) reads all of it in the first half of its samples and holds the last
// windowed sample read (index length - 2) for the rest. The note's onset restarts the held voice's
// cycle (its steps sound again) and records the steady note that follows.
TEST(GranularVoice, AnOctaveUpGrainReadsTheRecordingInHalfItsLengthThenHoldsItsLastSample) {
    constexpr int kLength = 1000, kNote = 2000, kTotal = 12000;
    GranularVoice v(kBlock, kRate, 0.1f);
    v.setBlend(1.0f, true);
    v.setLength(kLength, true);
    v.setArpScale(6);
    v.setArpRange(0);
    v.setArpDirection(0);
    v.setSpeedRandomization(0.0f);
    v.setSteps(GranularVoice::kUnlimited);
    v.setSpeed(1.0f);
    v.setFreeze(true);
    const std::vector<float> in = sineFrom(kNote, kTotal, 0.3f);
    const HeldRun run = runHeldVoice(v, in, kNote);
    ASSERT_GE(run.released, kNote);
    ASSERT_GT(run.start, run.released);
    const std::vector<float>& out = run.out;
    const std::vector<float>& rates = run.rates;
    const int start = run.start;
    ASSERT_TRUE(v.isFrozen()) << "a steady note gives no second onset";
    ASSERT_EQ(v.getFrozenLength(), kLength);
    const float* windowed = v.getWindowedBuffer();
    int octaveGrains = 0;
    int plainGrains = 0;
    for (auto at = static_cast<std::size_t>(start); at + kLength <= out.size(); at += kLength) {
        const float rate = rates[at];
        ASSERT_TRUE(rate == 1.0f || rate == 2.0f) << at;
        for (std::size_t k = 0; k < kLength; ++k) {
            ASSERT_EQ(rates[at + k], rate) << "the grain lasts the length, " << at << " + " << k;
            const std::size_t read = rate == 1.0f ? k : std::min<std::size_t>(2 * k, kLength - 2);
            ASSERT_EQ(out[at + k], windowed[read]) << "rate " << rate << ", " << at << " + " << k;
        }
        (rate == 2.0f ? octaveGrains : plainGrains) += 1;
    }
    EXPECT_GE(octaveGrains, 2);
    EXPECT_GE(plainGrains, 2);
    EXPECT_NE(windowed[kLength - 2], 0.0f);
}

// At twice the base speed a grain lasts half the length whatever its step: the step-0 grain (rate
// 2, an octave up) reads the whole windowed recording, every second sample, over its length / 2
// samples, and the grain an octave above it (rate 4) reads all of it in half of those and holds the
// last windowed sample read (index length - 4) for the rest.
TEST(GranularVoice, AtTwiceTheSpeedAStepZeroGrainPlaysTheWholeRecordingAtRateTwo) {
    constexpr int kLength = 1000, kNote = 2000, kTotal = 9000, kGrain = kLength / 2;
    GranularVoice v(kBlock, kRate, 0.1f);
    v.setBlend(1.0f, true);
    v.setLength(kLength, true);
    v.setArpScale(6);
    v.setArpRange(0);
    v.setArpDirection(0);
    v.setSpeedRandomization(0.0f);
    v.setSteps(GranularVoice::kUnlimited);
    v.setSpeed(2.0f);
    v.setFreeze(true);
    const HeldRun run = runHeldVoice(v, sineFrom(kNote, kTotal, 0.3f), kNote);
    ASSERT_GT(run.start, run.released);
    ASSERT_TRUE(v.isFrozen());
    const float* windowed = v.getWindowedBuffer();
    int grains[2] = {0, 0};
    for (auto at = static_cast<std::size_t>(run.start); at + kGrain <= run.out.size(); at += kGrain) {
        const float rate = run.rates[at];
        ASSERT_TRUE(rate == 2.0f || rate == 4.0f) << at;
        const auto step = static_cast<std::size_t>(rate);
        for (std::size_t k = 0; k < kGrain; ++k) {
            ASSERT_EQ(run.rates[at + k], rate) << "the grain lasts half the length, " << at << " + " << k;
            ASSERT_EQ(run.out[at + k], windowed[std::min(step * k, kLength - step)]) << "rate " << rate << ", " << k;
        }
        ++grains[rate == 2.0f ? 0 : 1];
    }
    EXPECT_GE(grains[0], 2);
    EXPECT_GE(grains[1], 2);
    EXPECT_NE(windowed[kLength - 2], 0.0f);
}

// A held arpeggio voice whose length was shortened under the hold (frozen length F = 1000, length
// L = 600; the recording past L is kept) plays its reversed grains an octave down (rate 0.5, below
// the base speed) from F backwards, not from L: each grain lasts L / rate - L / speed = 600 samples,
// and each sample is the raw read windowed over L / speed. The note is recorded as the arpeggiator
// does it: its onset lets the hold go, and the restart holds again and records it.
TEST(GranularVoice, AReversedHeldGrainBelowTheBaseSpeedStartsAtTheFrozenLength) {
    constexpr int kFrozen = 1000, kLength = 600, kNote = 2000;
    GranularVoice v(kBlock, kRate, 0.1f);
    v.setBlend(1.0f, true);
    v.setLength(kFrozen, true);
    v.setSteps(GranularVoice::kUnlimited);
    v.setSpeedRandomization(0.0f);
    v.setArpPitchShift(-12); // scale 0 steps 0: every grain from the first grain end on at rate 0.5
    v.setFreeze(true);
    const std::vector<float> in = sineFrom(kNote, kNote + 2500, 0.3f);
    const HeldRun run = runHeldVoice(v, in, kNote);
    ASSERT_GT(run.start, run.released);
    ASSERT_TRUE(v.isFrozen());
    ASSERT_TRUE(v.isComplete());
    ASSERT_EQ(v.getFrozenLength(), kFrozen);
    v.setLength(kLength, true);
    v.setReverse(true);
    // The grain sounding ends forwards and leaves its counters at 0, so the first reversed grain ends
    // at once; the one after it is the first whole reversed grain.
    int ends = 0;
    for (int n = 0; n < 4 * kFrozen && ends < 2; ++n) {
        const int before = v.getStepCount();
        v.processArp(0.0f);
        ends += v.getStepCount() != before ? 1 : 0;
    }
    ASSERT_EQ(ends, 2);
    ASSERT_EQ(v.getCurrentRate(), 0.5f);
    const float* raw = v.getRawBuffer();
    ASSERT_NE(raw[kFrozen - 1], 0.0f);
    ASSERT_NE(raw[kLength - 1], 0.0f);
    const auto grainFrom = [&](float start) {
        std::vector<float> out;
        float p = start;
        for (int j = 0; j < kLength; ++j) {
            const float whole = std::floor(p);
            const float f = p - whole;
            const auto here = static_cast<std::size_t>(whole);
            const std::size_t previous = whole - 1.0f < 0.0f ? here : here - 1;
            const float r = (1.0f - f) * raw[previous] + f * raw[here];
            out.push_back(v.windowGain(r, j, static_cast<float>(kLength)));
            p -= 0.5f;
        }
        return out;
    };
    const std::vector<float> fromFrozen = grainFrom(static_cast<float>(kFrozen));
    const std::vector<float> fromLength = grainFrom(static_cast<float>(kLength));
    for (int grain = 0; grain < 3; ++grain) {
        int apart = 0;
        for (int j = 0; j < kLength; ++j) {
            const float y = v.processArp(0.0f);
            ASSERT_EQ(y, fromFrozen[static_cast<std::size_t>(j)]) << "grain " << grain << " sample " << j;
            apart += y != fromLength[static_cast<std::size_t>(j)] ? 1 : 0;
        }
        EXPECT_GT(apart, kLength / 2) << grain;
    }
    EXPECT_TRUE(v.isFrozen());
}

// Reversed, a held voice's grains read the recording backwards, each the length: asked for before
// the first sample, the reverse is taken up at the first grain end, and after the note's onset the
// new recording's grains play windowed[999], windowed[998], ... windowed[0] (the read position
// falls on whole samples at the base speed and 0 semitones), grain after grain.
TEST(GranularVoice, AReversedHeldVoicePlaysEachGrainBackwardsOverTheLength) {
    constexpr int kLength = 1000, kNote = 2000, kTotal = 9000;
    GranularVoice v(kBlock, kRate, 0.1f);
    v.setBlend(1.0f, true);
    v.setLength(kLength, true);
    v.setSteps(GranularVoice::kUnlimited);
    v.setReverse(true);
    v.setFreeze(true);
    const std::vector<float> in = sineFrom(kNote, kTotal, 0.3f);
    const HeldRun run = runHeldVoice(v, in, kNote);
    ASSERT_GE(run.released, kNote);
    ASSERT_GT(run.start, run.released);
    const std::vector<float>& out = run.out;
    const int start = run.start;
    ASSERT_TRUE(v.isFrozen());
    const float* windowed = v.getWindowedBuffer();
    int grains = 0;
    for (auto at = static_cast<std::size_t>(start); at + kLength <= out.size(); at += kLength) {
        for (std::size_t k = 0; k < kLength; ++k) {
            ASSERT_EQ(out[at + k], windowed[kLength - 1 - k]) << at << " + " << k;
        }
        ++grains;
    }
    EXPECT_GE(grains, 3);
    EXPECT_NE(windowed[kLength / 2], 0.0f);
    EXPECT_EQ(v.getLoopCount(), 0) << "a held voice counts no loops, reversed grains neither";
}

// A voice that loops (not held) counts every grain end towards its limit in either direction, and a
// new direction starts from the counters the ending grain leaves: over a 100-sample recording with
// a limit of 6, the first grain (forwards, asked to reverse before the first sample) ends at 198 and
// leaves its position at 0, so the first reversed grain ends at once (199); the reversed grains then
// last 100 samples (299, 399); asked forwards again, the reversed grain sounding ends at 499 and
// leaves its position at 100, so the first forward grain ends at once (500); the sixth end restarts
// the cycle at the next sample.
TEST(GranularVoice, ALoopingVoiceCountsGrainsOfBothDirectionsAndANewDirectionStartsFromTheOldCounters) {
    GranularVoice v(kBlock, kRate, 0.1f);
    v.setLength(100, true);
    v.setNumLoops(6);
    v.setReverse(true);
    std::vector<int> ends;
    int restart = -1;
    for (int n = 0; n < 700 && restart < 0; ++n) {
        const int before = v.getLoopCount();
        v.processArp(0.5f);
        if (v.getLoopCount() > before) {
            ends.push_back(n);
        } else if (v.getLoopCount() < before) {
            restart = n;
        }
        if (n == 399) {
            v.setReverse(false);
        }
    }
    EXPECT_EQ(ends, (std::vector<int>{198, 199, 299, 399, 499, 500}));
    EXPECT_EQ(restart, 501);
    EXPECT_FALSE(v.isFrozen());
}

// A reversed looping voice's restart places the next grain's position at the length over the rate
// of the grain that ended, before a non-zero step takes the rates back to the base speed: walking
// octaves (steps 0, 12, ...) over 100 samples, a limit of 2 restarts on step 12 (rate 2), so the
// first reversed grain of the next note lasts 100 / 2 samples and the one after it 100; a limit of
// 1 restarts on step 0 (rate 1) and its one grain lasts 100. A grain end shows as a loop counted.
TEST(GranularVoice, AReversedLoopingRestartStartsTheNextGrainAtTheLengthOverTheEndedGrainsRate) {
    constexpr int kLength = 100, kNote = 2000, kTotal = 3000;
    const struct {
        int loops;
        int stepAtRestart;
        int firstGrain;
    } cases[] = {{1, 0, 100}, {2, 12, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loops);
        GranularVoice v(kBlock, kRate, 0.1f);
        v.setLength(kLength, true);
        v.setNumLoops(c.loops);
        v.setSteps(GranularVoice::kUnlimited);
        v.setSpeedRandomization(0.0f);
        v.setArpScale(6);
        v.setArpRange(0);
        v.setArpDirection(0);
        v.resetArpIndex();
        v.setReverse(true);
        const std::vector<float> in = sineFrom(kNote, kTotal, 0.3f); // silence, then one steady note
        int restart = -1, onset = -1;
        std::vector<int> ends;
        for (int n = 0; n < kTotal; ++n) {
            const int loops = v.getLoopCount();
            const int step = v.getStep();
            v.processArp(in[static_cast<std::size_t>(n)]);
            if (restart < 0 && v.getLoopCount() < loops) {
                restart = n;
                EXPECT_EQ(step, c.stepAtRestart);
                EXPECT_EQ(v.getCurrentRate(), 1.0f);
            } else if (onset < 0 && n >= kNote && v.getRawBuffer()[0] != 0.0f) {
                onset = n; // the note's first sample recorded
            } else if (onset >= 0 && v.getLoopCount() > loops) {
                ends.push_back(n);
            }
        }
        ASSERT_GT(restart, 0);
        ASSERT_GE(onset, kNote);
        ASSERT_FALSE(v.isFrozen()) << "a steady note gives no second onset";
        ASSERT_EQ(ends.size(), static_cast<std::size_t>(c.loops)) << "then the restart waits for a new onset";
        // The recording's last sample plays the grain's first.
        EXPECT_EQ(ends[0] - (onset + kLength - 1) + 1, c.firstGrain);
        if (c.loops > 1) {
            EXPECT_EQ(ends[1] - ends[0], kLength);
        }
    }
}

// The hold a retrigger's restart takes saves the limit the restart was compared with: a looping
// voice (limit 4) replays a 10,000-sample recording of silence, a note during that grain asks for
// the restart, which holds the voice and records the note; a second note, after a gap, comes while
// that recording runs and lets the hold go with the limit of 4 back and the loop count at 3.
TEST(GranularVoice, ARetriggerRestartsHoldSavesTheLimitItWasComparedWith) {
    constexpr int kLength = 10000, kFirst = 12000, kGap = 21000, kSecond = 28500, kTotal = 31000;
    GranularVoice v(kBlock, kRate, 0.5f);
    v.setBlend(1.0f, true);
    v.setLength(kLength, true);
    v.setSteps(GranularVoice::kUnlimited);
    std::vector<float> in = sineFrom(kFirst, kTotal, 0.3f);
    std::fill(in.begin() + kGap, in.begin() + kSecond, 0.0f);
    int hold = -1, release = -1;
    for (int i = 0; i < kTotal && release < 0; ++i) {
        const bool wasFrozen = v.isFrozen();
        v.processArp(in[static_cast<std::size_t>(i)]);
        if (hold < 0 && v.isFrozen()) {
            hold = i;
            ASSERT_EQ(v.getNumLoops(), GranularVoice::kUnlimited);
        } else if (hold >= 0 && wasFrozen && !v.isFrozen()) {
            release = i;
            EXPECT_EQ(v.getNumLoops(), 4);
            EXPECT_EQ(v.getLoopCount(), 3);
        }
    }
    ASSERT_EQ(hold, 2 * kLength - 1) << "the grain sounding at the first note ends first";
    ASSERT_GE(release, kSecond);
    ASSERT_LT(release, hold + kLength) << "the second note comes while the first is recorded";
}

// A restart records the next note from the buffer's start, wherever the last recording left off: a
// looping voice records 100 samples of silence, is given 150 during its replay (it records 50 more,
// over cells 0 to 49, and its write position stays at 50), and after its restart the note that
// follows fills cells 0 to 149 in order from its onset.
TEST(GranularVoice, ARestartRecordsTheNextNoteFromTheBuffersStart) {
    constexpr int kNote = 2000, kTotal = 3500;
    GranularVoice v(kBlock, kRate, 0.1f);
    v.setLength(100, true);
    v.setNumLoops(2);
    const std::vector<float> in = sineFrom(kNote, kTotal, 0.3f);
    for (int n = 0; n < kTotal; ++n) {
        if (n == 150) {
            v.setLength(150, true);
        }
        v.processArp(in[static_cast<std::size_t>(n)]);
    }
    ASSERT_FALSE(v.isFrozen()) << "a steady note gives no second onset";
    const float* raw = v.getRawBuffer();
    int onset = -1;
    for (int n = kNote; n < kTotal && onset < 0; ++n) {
        onset = in[static_cast<std::size_t>(n)] == raw[0] ? n : -1;
    }
    ASSERT_GE(onset, kNote);
    for (int i = 0; i < 150; ++i) {
        ASSERT_EQ(raw[i], in[static_cast<std::size_t>(onset + i)]) << i;
    }
}

// Below 100,000 Hz the shortest loop is 0, so no length takes the early return, 0 neither: a
// zero-length voice runs its detectors and its grains, each of which ends at once and counts its
// step, so at one step the voice gives exactly 0 rather than its dry part.
TEST(GranularVoice, BelowTheShortestLoopsRateAZeroLengthVoiceStillRunsItsGrains) {
    for (const float rate : {44100.0f, 48000.0f, 96000.0f, 99999.0f}) {
        SCOPED_TRACE(rate);
        GranularVoice v(kBlock, rate, 0.1f);
        ASSERT_EQ(v.getMinLength(), 0);
        v.setBlend(0.5f, true);
        v.setLength(0, true);
        const GranularVoice fresh(kBlock, rate, 0.1f);
        EXPECT_EQ(v.processArp(0.5f), 0.0f);
        EXPECT_EQ(v.getStepCount(), 1);
        EXPECT_EQ(v.getLoopCount(), 1);
        EXPECT_NE(v.getRetriggerDetector().getFastLevel(), fresh.getRetriggerDetector().getFastLevel());
    }
}

TEST(GranularVoice, AnOverdubOfTheFrozenLengthAddsAndUndoTakesItOut) {
    constexpr int kLength = 2000;
    GranularVoice v(kBlock, kRate, 0.1f);
    v.setLength(kLength, true);
    const std::vector<float> in = noise(kLength, 9u);
    for (int n = 0; n < kLength; ++n) {
        v.process(in[static_cast<std::size_t>(n)]);
    }
    v.setFreeze(true);
    v.process(0.0f);
    ASSERT_TRUE(v.isComplete());
    const int size = v.getBufferLength();
    const std::vector<float> raw(v.getRawBuffer(), v.getRawBuffer() + size);
    const std::vector<float> windowed(v.getWindowedBuffer(), v.getWindowedBuffer() + size);
    const std::vector<float> overdubRaw = noise(size, 21u);
    const std::vector<float> overdubWindowed = noise(size, 22u);

    v.startOverdub(overdubWindowed.data(), overdubRaw.data(), kLength);
    for (int n = 0; n < size; ++n) {
        v.process(0.0f);
    }
    for (int i = 0; i < size; i += 13) {
        const auto k = static_cast<std::size_t>(i);
        ASSERT_EQ(v.getRawBuffer()[k], raw[k] + overdubRaw[k]) << i;
        ASSERT_EQ(v.getWindowedBuffer()[k], windowed[k] + overdubWindowed[k]) << i;
    }
    v.startUndo();
    for (int n = 0; n < size; ++n) {
        v.process(0.0f);
    }
    for (int i = 0; i < size; i += 13) {
        const auto k = static_cast<std::size_t>(i);
        ASSERT_EQ(v.getRawBuffer()[k], raw[k]) << i;
        // Undo subtracts the overdub back out of the sum, which rounds: (a + b) - b is a only to rounding.
        ASSERT_NEAR(v.getWindowedBuffer()[k], windowed[k], 1e-6f) << i;
    }
}

} // namespace

namespace {

// In the looper's form and the arpeggiator's alike.
TEST(GranularVoice, ShorteningTheLengthClearsTheRecordingTailUnlessFrozen) {
    for (const bool arp : {false, true}) {
        for (const bool frozen : {false, true}) {
            GranularVoice v(kBlock, kRate, 0.1f);
            const auto step = [&](float x) { return arp ? v.processArp(x) : v.process(x); };
            v.setLength(2000, true);
            const std::vector<float> in = noise(2000, 4u);
            for (float x : in) {
                step(x);
            }
            v.setFreeze(frozen);
            v.setLength(1000, true);
            step(0.0f);
            int nonZeroTail = 0;
            for (int i = 1000; i < 2000; ++i) {
                nonZeroTail += v.getRawBuffer()[static_cast<std::size_t>(i)] != 0.0f ? 1 : 0;
                nonZeroTail += v.getWindowedBuffer()[static_cast<std::size_t>(i)] != 0.0f ? 1 : 0;
            }
            EXPECT_EQ(nonZeroTail == 0, !frozen) << "arp " << arp << ", frozen " << frozen;
            EXPECT_EQ(v.getRawBuffer()[999], in[999]) << "arp " << arp << ", frozen " << frozen;
        }
    }
    // Gliding down, each sample clears from the whole samples of the length on: the cell at
    // int(length) is 0 at once while the length still has a fraction, and the one below it is kept.
    for (const bool arp : {false, true}) {
        GranularVoice v(kBlock, kRate, 0.1f);
        const auto step = [&](float x) { return arp ? v.processArp(x) : v.process(x); };
        v.setLength(2000, true);
        const std::vector<float> in = noise(2000, 5u);
        for (float x : in) {
            step(x);
        }
        v.setLength(1000, false);
        int fractional = 0;
        for (int n = 0; n < 300; ++n) {
            step(0.0f);
            const float len = v.getLength();
            const auto whole = static_cast<std::size_t>(len);
            fractional += len != std::floor(len) ? 1 : 0;
            ASSERT_EQ(v.getRawBuffer()[whole], 0.0f) << "arp " << arp << ", " << len;
            ASSERT_EQ(v.getWindowedBuffer()[whole], 0.0f) << "arp " << arp << ", " << len;
            ASSERT_EQ(v.getRawBuffer()[whole - 1], in[whole - 1]) << "arp " << arp << ", " << len;
        }
        EXPECT_GT(fractional, 250) << arp;
    }
}

} // namespace

namespace {

TEST(GranularLayers, AReversedGrainPlaysTheRecordingBackwardsFromTheNextGrainOn) {
    constexpr int kLength = 2205;
    GranularLayers layers(kBlock, kRate, 3.0f, 4);
    layers.setNumLayers(1, true);
    layers.setLoopTime(kLength / kRate, true);
    layers.setReverse(true);
    const std::vector<float> in = noise(kLength, 13u);
    std::vector<float> out;
    for (int n = 0; n < 3 * kLength; ++n) {
        const float x = n < kLength ? in[static_cast<std::size_t>(n)] : 0.0f;
        float l = 0.0f;
        float r = 0.0f;
        layers.process(x, x, l, r);
        out.push_back(l + r);
    }
    const GranularVoice& v = layers.voice(0);
    for (int n = 0; n < kLength; n += 5) {
        const int k = kLength - 1 - n;
        const float expected = v.windowGain(in[static_cast<std::size_t>(k)], k, kLength);
        // The wet gain's glide toward 1 stalls a few millionths short of it, so the grain plays a hair low.
        EXPECT_NEAR(out[static_cast<std::size_t>(2 * kLength - 1 + n)], expected, 1e-5f) << n;
    }
}

} // namespace

namespace {

// Noise recorded into a 400-sample segment; the first grain plays at 1x, the speed code applies
// from the second grain on: that grain reads the windowed recording at `factor` samples per output
// sample for 400 / factor samples, and the next grain repeats it. The looper knows no code -2.
TEST(GranularVoice, TheLooperSpeedCodeSetsTheGrainRateAndLength) {
    constexpr int kLength = 400;
    struct Case {
        int code;
        float factor;
    };
    const Case cases[] = {{-1, 0.25f}, {0, 0.5f}, {1, 1.0f}, {2, 2.0f}, {3, 4.0f}, {-2, 1.0f}, {9, 1.0f}};
    const std::vector<float> in = noise(kLength, 17u);
    for (const Case& c : cases) {
        GranularVoice v(kBlock, kRate, 0.1f);
        v.setBlend(1.0f, true);
        v.setLength(kLength, true);
        v.setNumLoops(100);
        v.setSpeedMode(c.code);
        const int grain = static_cast<int>(kLength / c.factor);
        const int second = 2 * kLength - 1;
        std::vector<float> out;
        for (int n = 0; n < second + 2 * grain; ++n) {
            out.push_back(v.process(n < kLength ? in[static_cast<std::size_t>(n)] : 0.0f));
        }
        auto windowed = [&](int k) { return v.windowGain(in[static_cast<std::size_t>(k)], k, kLength); };
        for (int j = 0; j < grain; ++j) {
            const float p = static_cast<float>(j) * c.factor;
            const int i = static_cast<int>(p);
            const float f = p - static_cast<float>(i);
            const float expected = f * windowed(i + 1 < kLength ? i + 1 : i) + (1.0f - f) * windowed(i);
            const auto at = static_cast<std::size_t>(second + j);
            ASSERT_EQ(out[at], expected) << "code " << c.code << " sample " << j;
            ASSERT_EQ(out[at + static_cast<std::size_t>(grain)], out[at]) << "code " << c.code << " sample " << j;
        }
    }
    // The code in force given again flags no change: a base speed set beside it still stands after
    // the grain ends, where a new code replaces it with its own factor.
    for (const auto& [code, factor] : {std::pair{1, 2.0f}, std::pair{0, 0.5f}}) {
        GranularVoice v(kBlock, kRate, 0.1f);
        v.setLength(kLength, true);
        v.setNumLoops(100);
        v.setSpeed(2.0f);
        v.setSpeedMode(code);
        for (int n = 0; n < 3 * kLength; ++n) {
            v.process(0.0f);
        }
        EXPECT_EQ(v.getSpeedMode(), code);
        EXPECT_EQ(v.getSpeedFactor(), factor) << "code " << code;
    }
}

// No active layer: the count is stored, no length is re-spread and every voice is silent; with
// layers again they sound.
TEST(GranularLayers, NoActiveLayerStoresTheCountAndSilencesEveryVoice) {
    GranularLayers layers(kBlock, kRate, 1.0f, 4);
    layers.setLoopTime(0.05f, true);
    layers.setNumLayers(0, true);
    layers.setLoopTime(0.02f, true);
    EXPECT_EQ(layers.getNumLayers(), 0);
    EXPECT_EQ(layers.voice(0).getLengthTarget(), 2205.0f);
    EXPECT_EQ(layers.voice(3).getInputDelayTarget(), 0.0f);
    double silent = 0.0;
    for (float x : noise(8000, 19u)) {
        float l = 0.0f;
        float r = 0.0f;
        layers.process(x, x, l, r);
        silent += std::fabs(l) + std::fabs(r);
    }
    EXPECT_EQ(silent, 0.0);
    layers.setNumLayers(2, true);
    EXPECT_EQ(layers.voice(0).getLengthTarget(), 882.0f);
    double sound = 0.0;
    for (float x : noise(8000, 23u)) {
        float l = 0.0f;
        float r = 0.0f;
        layers.process(x, x, l, r);
        sound += std::fabs(l) + std::fabs(r);
    }
    EXPECT_GT(sound, 1.0);
}

// A frozen looper voice whose loop length has moved away from its frozen length F picks, grain by
// grain, the windowed recording or the raw one windowed over the grain (index the grain's sample,
// length L/s, or L/c reversed when the rate c is above the speed s). Forward: with F > L the windowed
// one when c > s and L/s >= F/c, with F <= L when c >= s or F/c < L/s. Reversed: with F > L always
// the raw one, with F <= L the windowed one when c >= s or L/s > F/c. Each row's first 400 grain
// samples against both reads written out (linear; forward from 0 for F/c samples, then holding the
// last; reversed from L, or F when c < s, for int(L/c) + 1 samples, then silent): bit for bit the
// chosen one, and apart from the other.
TEST(GranularVoice, AFrozenVoicePicksItsWindowByTheFrozenAndLoopLengths) {
    struct Case {
        int frozen, length, semitones;
        bool reversed, windowed;
        float windowLength; // of the raw read, grain samples
    };
    const Case cases[] = {
        {1000, 600, 12, false, true, 600.0f},    {1000, 400, 12, false, false, 400.0f},
        {1000, 600, -12, false, false, 600.0f},  {600, 1500, -12, false, true, 1500.0f},
        {600, 1000, -12, false, false, 1000.0f}, {600, 1500, 12, false, true, 1500.0f},
        {1000, 600, 12, true, false, 300.0f},    {1000, 600, -12, true, false, 600.0f},
        {600, 1500, -12, true, true, 1500.0f},   {600, 1000, -12, true, false, 1000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "F " << c.frozen << ", L " << c.length << ", " << c.semitones << " semitones"
                                        << (c.reversed ? ", reversed" : ""));
        GranularVoice v(kBlock, kRate, 0.1f);
        v.setBlend(1.0f, true);
        v.setLength(c.frozen, true);
        for (float x : noise(c.frozen, 61u)) {
            v.process(x);
        }
        v.setFreeze(true);
        v.process(0.0f);
        ASSERT_EQ(v.getFrozenLength(), c.frozen);
        v.setLength(c.length, true);
        const float rate = v.setPitchShift(c.semitones);
        v.setReverse(c.reversed);
        for (int n = 0; n < 4 * c.length && v.getCurrentRate() != rate; ++n) {
            v.process(0.0f);
        }
        ASSERT_EQ(v.getCurrentRate(), rate);
        const int size = v.getBufferLength();
        const std::vector<float> raw(v.getRawBuffer(), v.getRawBuffer() + size);
        const std::vector<float> win(v.getWindowedBuffer(), v.getWindowedBuffer() + size);
        const auto at = [size](float whole) {
            return static_cast<std::size_t>(std::clamp(static_cast<int>(whole), 0, size - 1));
        };
        const auto length = static_cast<float>(c.length);
        const float start = !c.reversed ? 0.0f : (rate < 1.0f ? static_cast<float>(c.frozen) : length);
        const int reversedReads = static_cast<int>(length / rate) + 1;
        float p = start;
        float w = 0.0f, r = 0.0f;
        int apart = 0;
        for (int j = 0; j < 400; ++j) {
            const float whole = std::floor(p);
            const float f = p - whole;
            const std::size_t here = at(whole);
            if (!c.reversed && static_cast<float>(c.frozen) / rate > static_cast<float>(j)) {
                const std::size_t next = length > whole + 1.0f ? at(whole + 1.0f) : here;
                w = f * win[next] + (1.0f - f) * win[here];
                r = f * raw[next] + (1.0f - f) * raw[here];
                p += rate;
            } else if (c.reversed && j < reversedReads) {
                const std::size_t previous = whole - 1.0f < 0.0f ? here : at(whole - 1.0f);
                w = (1.0f - f) * win[previous] + f * win[here];
                r = (1.0f - f) * raw[previous] + f * raw[here];
                p -= rate;
                p = p < 0.0f ? start : p;
            }
            const bool silent = c.reversed && j >= reversedReads;
            const float slow = silent ? 0.0f : v.windowGain(r, j, c.windowLength);
            const float windowed = silent ? 0.0f : w;
            const float y = v.process(0.0f);
            ASSERT_EQ(y, c.windowed ? windowed : slow) << "grain sample " << j;
            apart += (c.windowed ? slow : windowed) != y ? 1 : 0;
        }
        EXPECT_GT(apart, 150);
    }
}

// A layer beyond the active count still runs on the inputs' mean, its output dropped: with two voices
// and one active, the second records its 220-sample slice (no pre-delay, being the last of the two
// spread) and plays its grains while the bank sounds, bit for bit, as a one-voice bank spread alike.
TEST(GranularLayers, AnInactiveLayerKeepsRecordingWhileItsOutputIsDropped) {
    GranularLayers bank(kBlock, kRate, 3.0f, 2);
    bank.setLoopTime(0.01f, true);
    bank.setNumLayers(1, true);
    GranularLayers single(kBlock, kRate, 3.0f, 1);
    single.setLoopTime(0.01f, true);
    const GranularVoice& idle = bank.voice(1);
    ASSERT_EQ(idle.getLength(), 220.0f);
    ASSERT_EQ(idle.getInputDelay(), 0.0f);
    const std::vector<float> a = noise(3000, 51u), b = noise(3000, 52u);
    for (std::size_t n = 0; n < a.size(); ++n) {
        float l = 0.0f, r = 0.0f, sl = 0.0f, sr = 0.0f;
        bank.process(a[n], b[n], l, r);
        single.process(a[n], b[n], sl, sr);
        ASSERT_EQ(l, sl) << n;
        ASSERT_EQ(r, sr) << n;
        if (n == 219) {
            for (std::size_t k = 0; k < 220; ++k) {
                ASSERT_EQ(idle.getRawBuffer()[k], 0.5f * a[k] + 0.5f * b[k]) << k;
            }
        }
    }
    EXPECT_GT(idle.getLoopCount(), 0) << "its grains ran";
}

// An overdub of another length than the frozen one: a longer one is cut to the frozen length with
// the grain window, a shorter one takes a Hann window of its own length; either is added to both
// recordings, and undo takes it out again.
TEST(GranularVoice, AnOverdubOfAnotherLengthIsWindowedBeforeItIsAdded) {
    constexpr int kFrozen = 2000;
    struct Case {
        int length;
        int windowType;
        int windowLength;
    };
    for (const Case c : {Case{4000, 1, kFrozen}, Case{700, 0, 700}}) {
        GranularVoice v(kBlock, kRate, 0.1f);
        v.setLength(kFrozen, true);
        for (float x : noise(kFrozen, 9u)) {
            v.process(x);
        }
        v.setFreeze(true);
        v.process(0.0f);
        ASSERT_TRUE(v.isComplete());
        const int size = v.getBufferLength();
        const std::vector<float> raw(v.getRawBuffer(), v.getRawBuffer() + size);
        const std::vector<float> windowed(v.getWindowedBuffer(), v.getWindowedBuffer() + size);
        const std::vector<float> overdubRaw = noise(size, 31u);
        const std::vector<float> overdubWindowed = noise(size, 32u);
        GranularVoice window(kBlock, kRate, 0.1f);
        window.setWindowType(c.windowType);

        v.startOverdub(overdubWindowed.data(), overdubRaw.data(), c.length);
        for (int n = 0; n < size; ++n) {
            v.process(0.0f);
        }
        for (int i = 0; i < size; i += 11) {
            const auto k = static_cast<std::size_t>(i);
            const float added =
                i < c.windowLength ? window.windowGain(overdubRaw[k], i, static_cast<float>(c.windowLength)) : 0.0f;
            ASSERT_EQ(v.getRawBuffer()[k], raw[k] + added) << "length " << c.length << " index " << i;
            ASSERT_EQ(v.getWindowedBuffer()[k], windowed[k] + added)
                << "length " << c.length << " index " << i;
        }
        v.startUndo();
        for (int n = 0; n < size; ++n) {
            v.process(0.0f);
        }
        for (int i = 0; i < size; i += 11) {
            const auto k = static_cast<std::size_t>(i);
            // Undo subtracts the very windowed overdub the add pass added, bit for bit: (a + b) - b,
            // which is a only to rounding.
            const float added =
                i < c.windowLength ? window.windowGain(overdubRaw[k], i, static_cast<float>(c.windowLength)) : 0.0f;
            ASSERT_EQ(v.getRawBuffer()[k], (raw[k] + added) - added) << "length " << c.length << " index " << i;
            ASSERT_EQ(v.getWindowedBuffer()[k], (windowed[k] + added) - added)
                << "length " << c.length << " index " << i;
        }
    }
}

} // namespace
