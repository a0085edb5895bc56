#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ToneAnalysis.h"

#include "AllocationCounter.h"
#include "InitFlagChecks.h"
#include "SaturatedInt.h"

#include "dsp4-math/AutoCorrelator.h"
#include "dsp4-math/BqLpf.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/ShimmerPitchShifter.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "pitch/ChromaticPitch/ChromaticPitchShifter.h"
#include "pitch/DiatonicPitch/DiatonicPitchComputer.h"
#include "pitch/DiatonicPitch/DiatonicPitchShifter.h"
#include "pitch/DiatonicPitch/FadeDelayLine.h"
#include "tables/DelayReverbTables.h"

// The forms of the core's setters: every setter takes the init flag but the mode, which takes its
// type alone; the chromatic interval returns its ratio. The setters that ignore the flag may be
// called with the value alone, as their callers call them.
static_assert(std::is_same_v<decltype(&DiatonicPitchShifter::setMode), void (DiatonicPitchShifter::*)(int)>);
static_assert(std::is_same_v<decltype(&DiatonicPitchShifter::setChromaticPitchInterval),
                             float (DiatonicPitchShifter::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&DiatonicPitchShifter::setDiatonicPitchInterval),
                             void (DiatonicPitchShifter::*)(int, bool)>);
static_assert(std::is_same_v<decltype(&DiatonicPitchShifter::setKey), void (DiatonicPitchShifter::*)(int, bool)>);
static_assert(std::is_same_v<decltype(&DiatonicPitchShifter::setScale), void (DiatonicPitchShifter::*)(int, bool)>);
static_assert(std::is_same_v<decltype(&DiatonicPitchShifter::setWetDry), void (DiatonicPitchShifter::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&DiatonicPitchShifter::setFeedback), void (DiatonicPitchShifter::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&DiatonicPitchShifter::setHighTrim), void (DiatonicPitchShifter::*)(float, bool)>);
static_assert(std::is_same_v<decltype(std::declval<DiatonicPitchShifter&>().setChromaticPitchInterval(1.0f)), float>);
static_assert(std::is_void_v<decltype(std::declval<DiatonicPitchShifter&>().setDiatonicPitchInterval(1))>);
static_assert(std::is_void_v<decltype(std::declval<DiatonicPitchShifter&>().setKey(1))>);
static_assert(std::is_void_v<decltype(std::declval<DiatonicPitchShifter&>().setScale(1))>);
static_assert(std::is_void_v<decltype(std::declval<DiatonicPitchShifter&>().setFeedback(0.5f))>);
static_assert(std::is_void_v<decltype(std::declval<DiatonicPitchShifter&>().setHighTrim(0.5f))>);
static_assert(std::is_same_v<decltype(&DiatonicPitchShifter::setSyncTime), void (DiatonicPitchShifter::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&DiatonicPitchShifter::changeDelay), void (DiatonicPitchShifter::*)(float)>);
static_assert(std::is_same_v<decltype(&ChromaticPitchShifter::setPitch), void (ChromaticPitchShifter::*)(float, bool)>);

// The sections' setters, in the forms their owners call them with.
static_assert(std::is_same_v<decltype(&DiatonicPitchComputer::setInterval), void (DiatonicPitchComputer::*)(int)>);
static_assert(std::is_same_v<decltype(&DiatonicPitchComputer::setKey), void (DiatonicPitchComputer::*)(int)>);
static_assert(std::is_same_v<decltype(&DiatonicPitchComputer::setScale), void (DiatonicPitchComputer::*)(int)>);

static_assert(std::is_same_v<decltype(&FadeDelayLine::setDelay), void (FadeDelayLine::*)(float, bool)>);

namespace {

using tone_analysis::kPi;
using tone_analysis::kRate;
using tone_analysis::powerAt;
using tone_analysis::sine;
using tone_analysis::strongestCentsFrom;

constexpr int kBlock = 64;

float noteHz(float midiNote) {
    return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f);
}

TEST(DiatonicPitchComputer, ShiftsByScaleStepsInTheKey) {
    struct Case {
        int key, scale, interval;
        float pitchClass;
        float expectedSemitones;
    };
    const Case cases[] = {
        // C major, a third up: C +4, D +3, E +3, F +4, F sharp (counted as F) +4, G +4, B +3.
        {0, 0, 2, 0.0f, 4.0f},
        {0, 0, 2, 2.0f, 3.0f},
        {0, 0, 2, 4.0f, 3.0f},
        {0, 0, 2, 5.0f, 4.0f},
        {0, 0, 2, 6.0f, 4.0f},
        {0, 0, 2, 7.0f, 4.0f},
        {0, 0, 2, 11.0f, 3.0f},
        // Unison, octaves and two octaves, whatever the note.
        {0, 0, 0, 9.0f, 0.0f},
        {3, 6, -7, 4.2f, -12.0f},
        {5, 8, 7, 1.0f, 12.0f},
        {0, 1, 14, 10.0f, 24.0f},
        // A minor, a third up: A +3, C +4, E +3.
        {9, 5, 2, 9.0f, 3.0f},
        {9, 5, 2, 0.0f, 4.0f},
        {9, 5, 2, 4.0f, 3.0f},
        // Rounding halves away from zero (Phrygian: C +1 to Db, C sharp +2 to Eb): -0.4 and
        // 0.4 are C, 0.5 is C sharp, -0.5 is B flat's row (+2 to C).
        {0, 2, 1, -0.4f, 1.0f},
        {0, 2, 1, 0.4f, 1.0f},
        {0, 2, 1, 0.5f, 2.0f},
        {0, 2, 1, -0.5f, 2.0f},
        // -0.5 with key 11 rounds to -12: the key note itself (B major, a third up: +4).
        {11, 0, 2, -0.5f, 4.0f},
        // No valid index from values the detector never gives: NaN shifts nothing, 13 is 1.
        {0, 0, 2, std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {0, 2, 1, 13.0f, 2.0f},
    };
    for (const Case& c : cases) {
        DiatonicPitchComputer computer;
        computer.setKey(c.key);
        computer.setScale(c.scale);
        computer.setInterval(c.interval);
        EXPECT_EQ(computer.getPitchShift(c.pitchClass), c.expectedSemitones)
            << "key " << c.key << " scale " << c.scale << " interval " << c.interval << " pitch " << c.pitchClass;
    }
}

// C major's two tables as written: the degree of each offset from the key (a note outside the scale
// counts as the one below it) and the semitones of degrees -7 to 20. Every offset and every interval
// gives the difference of the two step entries its degree picks.
TEST(DiatonicPitchComputer, MajorShiftsAreTheStepDifferencesOfEachOffsetsDegree) {
    const int degree[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
    const int step[28] = {-12, -10, -8, -7, -5, -3, -1, 0,  2,  4,  5,  7,  9,  11,
                          12,  14,  16, 17, 19, 21, 23, 24, 26, 28, 29, 31, 33, 35};
    for (int key : {0, 7}) {
        for (int interval = -7; interval <= 14; ++interval) {
            DiatonicPitchComputer computer;
            computer.setKey(key);
            computer.setInterval(interval);
            for (int offset = 0; offset < 12; ++offset) {
                const int d = degree[offset];
                const float expected = static_cast<float>(step[d + interval + 7] - step[d + 7]);
                EXPECT_EQ(computer.getPitchShift(static_cast<float>((key + offset) % 12)), expected)
                    << "key " << key << " offset " << offset << " interval " << interval;
            }
        }
    }
}

// Each scale's seven degrees above the tonic, in semitones: from the key note, k steps up land on
// the scale's k-th degree.
TEST(DiatonicPitchComputer, EachScaleHoldsItsSevenDegrees) {
    const int patterns[9][7] = {
        {0, 2, 4, 5, 7, 9, 11}, // Major
        {0, 2, 3, 5, 7, 9, 10}, // Dorian
        {0, 1, 3, 5, 7, 8, 10}, // Phrygian
        {0, 2, 4, 6, 7, 9, 11}, // Lydian
        {0, 2, 4, 5, 7, 9, 10}, // Mixolydian
        {0, 2, 3, 5, 7, 8, 10}, // Minor
        {0, 1, 3, 5, 6, 8, 10}, // Locrian
        {0, 2, 3, 5, 7, 8, 11}, // Harmonic Minor
        {0, 2, 3, 5, 7, 9, 11}, // Melodic Minor
    };
    for (int scale = 0; scale < 9; ++scale) {
        for (int steps = 0; steps < 7; ++steps) {
            DiatonicPitchComputer computer;
            computer.setKey(4);
            computer.setScale(scale);
            computer.setInterval(steps);
            EXPECT_EQ(computer.getPitchShift(4.0f), static_cast<float>(patterns[scale][steps]))
                << "scale " << scale << " steps " << steps;
        }
    }
}

// Every scale's tables from its pattern p: an offset c from the key has the highest degree d with
// p[d] <= c (a note outside the scale counts as the one below it), degree d sits 12 floor(d / 7) +
// p[d mod 7] semitones above the key, and each interval shifts by the difference of the two degrees'
// positions; for every scale, offset and interval in two keys.
TEST(DiatonicPitchComputer, EveryScalesShiftsAreTheStepDifferencesOfEachOffsetsDegree) {
    const int patterns[9][7] = {{0, 2, 4, 5, 7, 9, 11}, {0, 2, 3, 5, 7, 9, 10}, {0, 1, 3, 5, 7, 8, 10},
                                {0, 2, 4, 6, 7, 9, 11}, {0, 2, 4, 5, 7, 9, 10}, {0, 2, 3, 5, 7, 8, 10},
                                {0, 1, 3, 5, 6, 8, 10}, {0, 2, 3, 5, 7, 8, 11}, {0, 2, 3, 5, 7, 9, 11}};
    for (int scale = 0; scale < 9; ++scale) {
        const int* p = patterns[scale];
        const auto position = [p](int d) {
            const int octave = d >= 0 ? d / 7 : -((6 - d) / 7);
            return 12 * octave + p[d - 7 * octave];
        };
        for (int key : {2, 10}) {
            for (int interval = -7; interval <= 14; ++interval) {
                DiatonicPitchComputer computer;
                computer.setKey(key);
                computer.setScale(scale);
                computer.setInterval(interval);
                for (int offset = 0; offset < 12; ++offset) {
                    int d = 6;
                    while (p[d] > offset) {
                        --d;
                    }
                    const float expected = static_cast<float>(position(d + interval) - position(d));
                    EXPECT_EQ(computer.getPitchShift(static_cast<float>((key + offset) % 12)), expected)
                        << "scale " << scale << " key " << key << " offset " << offset << " interval " << interval;
                }
            }
        }
    }
}

// The two counts that bound the key and scale setters: twelve chromatic pitches, nine scales.
static_assert(DiatonicPitchComputer::NUM_CHROMATIC_PITCHES == 12);
static_assert(DiatonicPitchComputer::NUM_SCALES == 9);

TEST(DiatonicPitchComputer, OutOfRangeSettersFallBackToZero) {
    DiatonicPitchComputer computer;
    // As built: C major, no shift.
    EXPECT_EQ(computer.getScale(), 0);
    EXPECT_EQ(computer.getKey(), 0);
    EXPECT_EQ(computer.getInterval(), 0);
    for (float pitchClass : {0.0f, 4.0f, 11.0f}) {
        EXPECT_EQ(computer.getPitchShift(pitchClass), 0.0f) << pitchClass;
    }
    for (int key : {12, -1}) {
        computer.setKey(5);
        computer.setKey(key);
        EXPECT_EQ(computer.getKey(), 0) << key;
    }
    // Each refused value gives 0, not the value before it; the ends themselves are taken.
    for (int interval : {15, -8}) {
        computer.setInterval(3);
        computer.setInterval(interval);
        EXPECT_EQ(computer.getInterval(), 0) << interval;
    }
    computer.setInterval(14);
    EXPECT_EQ(computer.getInterval(), 14);
    computer.setInterval(-7);
    EXPECT_EQ(computer.getInterval(), -7);
    computer.setScale(8);
    EXPECT_EQ(computer.getScale(), 8);
    computer.setScale(9);
    EXPECT_EQ(computer.getScale(), 0);
    computer.setKey(11);
    EXPECT_EQ(computer.getKey(), 11);
    computer.setScale(3);
    computer.setScale(-1);
    EXPECT_EQ(computer.getScale(), 0);
}

// The peak picker over one sweep: lag 0 sets the line at ratio x its value; it waits for the
// sweep to fall below the line, follows the lobe above it and confirms the lobe's maximum at the
// first value at or below the line (a value equal to the line confirms); the lag is refined by
// the parabola through the maximum and its two neighbours, exact when they are equal.
TEST(PeakPicker, ConfirmsTheFirstLobeAboveTheLineAndRefinesItsLag) {
    const float line = 10.0f * 0.9f;
    struct Case {
        std::vector<float> sweep; // the values of lags 0, 1, 2, ...
        int peaks;
        float lag;
    };
    const Case cases[] = {
        {{10.0f, 9.5f, 8.0f, 9.5f, 9.8f, 9.6f, line}, 1, 4.0f + (9.6f - 9.5f) / (2.0f * (2.0f * 9.8f - 9.6f - 9.5f))},
        {{10.0f, 9.5f, 8.0f, 9.5f, 9.8f, 9.5f, line}, 1, 4.0f},
        // A lobe whose first value above the line is its maximum has no value before it: 0 there.
        {{10.0f, 9.5f, 8.0f, 9.8f, 9.5f, line}, 1, 3.0f + (9.5f - 0.0f) / (2.0f * (2.0f * 9.8f - 9.5f - 0.0f))},
        {{10.0f, 9.5f, 8.0f, 9.5f, 9.8f, 9.6f, std::nextafter(line, 20.0f)}, 0, 0.0f},
        // A lobe that rises again after a dip: the new maximum's previous value is the maximum it
        // replaced (9.8), not the dip just before it (9.6); its next value the one after it.
        {{10.0f, 9.5f, 8.0f, 9.5f, 9.8f, 9.6f, 9.9f, 9.7f, line}, 1, 6.0f + (9.7f - 9.8f) / (2.0f * (2.0f * 9.9f - 9.7f - 9.8f))},
        // The value that ends the lobe is also its maximum's next value.
        {{10.0f, 9.5f, 8.0f, 9.8f, line}, 1, 3.0f + (line - 0.0f) / (2.0f * (2.0f * 9.8f - line - 0.0f))},
        {{10.0f, 9.5f, 9.6f, 9.8f, 9.6f, 8.0f}, 0, 0.0f}, // never below the line: still waiting
    };
    for (const Case& c : cases) {
        PeakPicker picker(1388, 0.9f);
        for (std::size_t lag = 0; lag < c.sweep.size(); ++lag) {
            picker.update(c.sweep[lag], static_cast<int>(lag));
        }
        EXPECT_EQ(picker.getLagZeroValue(), 10.0f);
        ASSERT_EQ(picker.getPeakCount(), c.peaks) << c.sweep.back();
        if (c.peaks > 0) {
            // The parabola's own arithmetic: equal neighbours give the lag itself, bit for bit.
            EXPECT_EQ(picker.getInterpolatedLag(), c.lag) << c.sweep.back();
        }
    }

    // A reset clears the sweep's line, its energy and its count, and keeps the confirmed peak: the
    // refined lag reads as before, and with the line back at 0 the picker waits until a value falls
    // below 0, so a lobe the old line would have confirmed is not seen.
    PeakPicker picker(1388, 0.9f);
    for (const auto& [value, lag] : std::vector<std::pair<float, int>>{{10.0f, 0}, {8.0f, 1}, {9.8f, 2}, {9.5f, 3}, {8.5f, 4}}) {
        picker.update(value, lag);
    }
    ASSERT_EQ(picker.getPeakCount(), 1);
    const float confirmed = picker.getInterpolatedLag();
    picker.reset();
    EXPECT_EQ(picker.getPeakCount(), 0);
    EXPECT_EQ(picker.getLagZeroValue(), 0.0f);
    EXPECT_EQ(picker.getInterpolatedLag(), confirmed);
    for (const auto& [value, lag] : std::vector<std::pair<float, int>>{{5.0f, 5}, {9.8f, 6}, {8.5f, 7}, {9.7f, 8}, {8.0f, 9}}) {
        picker.update(value, lag);
    }
    EXPECT_EQ(picker.getPeakCount(), 0) << "still waiting below a line of 0";
    EXPECT_EQ(picker.getInterpolatedLag(), confirmed);
}

// A sustained tone of a known note: the detected note number, pitch class, nearest semitone and
// cents. A tone 0.4 semitone below C reads as pitch class -0.4 (11.6 brought below 0) and
// rounds to C; one 0.6 semitone below C stays at 11.4 and rounds to B.
TEST(AutoCorrelator, ATonesPeriodGivesItsNoteAndPitchClass) {
    struct Case {
        float midiNote;
        float expectedPitchClass;
        int expectedIndex;
    };
    // 59.4 lies on the other side of the 11.5 break: pitch class 11.4, nearest semitone B.
    const Case cases[] = {{69.0f, 9.0f, 9}, {59.6f, -0.4f, 0}, {59.4f, 11.4f, 11}, {40.0f, 4.0f, 4}, {62.3f, 2.3f, 2}};
    for (const Case& c : cases) {
        AutoCorrelator detector(kRate, 1389, 0, 4, -66.32f);
        EXPECT_EQ(detector.getPeriod(), 0.0f);
        EXPECT_EQ(detector.getPitchClass(), -1.0f) << "no pitch before the first detection";
        EXPECT_EQ(detector.getNoteIndex(), -1) << "no semitone without a pitch";
        EXPECT_EQ(detector.getCents(), 0.0f) << "no deviation without a pitch";
        const float hz = noteHz(c.midiNote);
        for (int i = 0; i < 22050; ++i) {
            detector.process(sine(i, hz));
        }
        EXPECT_NEAR(detector.getPeriod(), kRate / hz, 0.01f * kRate / hz) << c.midiNote;
        EXPECT_NEAR(detector.getNote(), c.midiNote, 0.1f) << c.midiNote;
        // The note is counted from MIDI note 0 at 8.175799 Hz, to the float's last digits.
        EXPECT_NEAR(detector.getNote(), 12.0 * std::log2(detector.getFrequency() / 8.175799), 8e-6) << c.midiNote;
        EXPECT_NEAR(detector.getPitchClass(), c.expectedPitchClass, 0.1f) << c.midiNote;
        EXPECT_EQ(detector.getNoteIndex(), c.expectedIndex) << c.midiNote;
        const float cents = detector.getCents();
        EXPECT_NEAR(cents, (c.expectedPitchClass - static_cast<float>(c.expectedIndex)) * 100.0f, 10.0f);
        // The pitch class is the note within its octave, brought below 0 from 11.5 on, and the
        // cents are 100 x its distance from the nearest semitone, to the float's last digits.
        float octave = std::fmod(detector.getNote(), 12.0f);
        octave = octave >= 11.5f ? octave - 12.0f : octave;
        EXPECT_NEAR(detector.getPitchClass(), octave, 2e-5f) << c.midiNote;
        EXPECT_NEAR(cents, (detector.getPitchClass() - static_cast<float>(detector.getNoteIndex())) * 100.0f, 1e-4f)
            << c.midiNote;
    }
    // Silence: the sweep restarts every sample and the period never moves.
    AutoCorrelator quiet(kRate, 1389, 0, 4, -66.32f);
    // The detections taken: 21,000 Hz (fs / 2.1) down to 31.75 Hz (fs / N).
    EXPECT_NEAR(quiet.getMaxFrequency(), 21000.0f, 0.5f);
    EXPECT_NEAR(quiet.getMinFrequency(), 31.75f, 0.005f);
    for (int i = 0; i < 10000; ++i) {
        quiet.process(0.0f);
    }
    EXPECT_EQ(quiet.getPeriod(), 0.0f);
    EXPECT_EQ(quiet.getNote(), -1.0f);
    EXPECT_FALSE(std::isfinite(quiet.getFrequency())) << "no frequency from a period of 0";

    // A quiet passage after a tone keeps the last period: once the window the ring holds has gone
    // quiet (the tone's last window still detects), every sample is a lag 0 under the line and the
    // period stays; the level follows the passage down.
    AutoCorrelator held(kRate, 1389, 0, 4, -66.32f);
    for (int i = 0; i < 22050; ++i) {
        held.process(sine(i, 330.0f));
    }
    const float toneDb = held.getLevelDb();
    for (int i = 0; i < 3000; ++i) {
        held.process(0.0f);
    }
    const float heldPeriod = held.getPeriod();
    ASSERT_NEAR(heldPeriod, kRate / 330.0f, 0.01f * kRate / 330.0f);
    for (int i = 0; i < 10000; ++i) {
        held.process(0.0f);
        ASSERT_EQ(held.getPeriod(), heldPeriod) << i;
    }
    EXPECT_LT(held.getLevelDb(), toneDb - 60.0f);
    EXPECT_NEAR(held.getFrequency(), 330.0f, 3.3f);

    // The note is 12 log2(f / 8.175799); reset restarts the sweep and keeps the period and the
    // level.
    AutoCorrelator tone(kRate, 1389, 0, 4, -66.32f);
    for (int i = 0; i < 22050; ++i) {
        tone.process(sine(i, 440.0f));
    }
    EXPECT_EQ(AutoCorrelator::kNoteZeroHz, 8.175799f);
    EXPECT_NEAR(tone.getNote(), 12.0 * std::log2(static_cast<double>(tone.getFrequency()) / 8.175799), 2e-5);
    const float period = tone.getPeriod();
    const float levelDb = tone.getLevelDb();
    tone.reset();
    EXPECT_EQ(tone.getPeriod(), period);
    EXPECT_EQ(tone.getLevelDb(), levelDb);
}

// A pitch class exactly half way between two semitones takes, after the one is added, the integer
// away from zero: a tone half a semitone below C (11.5, read as -0.5) is C, index 0 and -50 cents, and
// 1.5 is D, index 2 and -50 cents (rounding halves to even would give -1 and B, then C#). The same
// samples are read at sample rates a float step apart until the detected pitch class is the half.
TEST(AutoCorrelator, AHalfSemitoneRoundsAwayFromZero) {
    std::vector<float> tone(6000);
    for (std::size_t n = 0; n < tone.size(); ++n) {
        tone[n] = sine(static_cast<int>(n), 254.0);
    }
    const auto detectAt = [&tone](float rate) {
        AutoCorrelator detector(rate, 1389, 0, 4, -66.32f);
        detector.processBlock(tone.data(), static_cast<int>(tone.size()));
        return detector;
    };
    const float period = detectAt(kRate).getPeriod();
    ASSERT_NEAR(period, kRate / 254.0f, 0.01f * kRate / 254.0f);
    const struct {
        double note;
        float pitchClass;
        int index;
    } rows[] = {{59.5, -0.5f, 0}, {61.5, 1.5f, 2}};
    for (const auto& row : rows) {
        float rate = static_cast<float>(period * 8.175799 * std::pow(2.0, row.note / 12.0));
        for (int k = 0; k < 40; ++k) {
            rate = std::nextafter(rate, 0.0f);
        }
        bool found = false;
        for (int k = 0; k < 80 && !found; ++k, rate = std::nextafter(rate, 1e6f)) {
            AutoCorrelator detector = detectAt(rate);
            if (detector.getPitchClass() != row.pitchClass) {
                continue;
            }
            found = true;
            EXPECT_EQ(detector.getNoteIndex(), row.index) << row.note << " at " << rate << " Hz";
            EXPECT_EQ(detector.getCents(), -50.0f) << row.note << " at " << rate << " Hz";
        }
        EXPECT_TRUE(found) << "no rate near " << rate << " Hz reads pitch class " << row.pitchClass;
    }
}

// A block is the samples one by one: a detector fed blocks of odd sizes (an empty one among them)
// keeps the twin's level, period and frequency fed sample by sample, bit for bit.
TEST(AutoCorrelator, ABlockIsItsSamplesInTurn) {
    AutoCorrelator blocks(kRate, 1389, 0, 4, -66.32f);
    AutoCorrelator samples(kRate, 1389, 0, 4, -66.32f);
    std::vector<float> in(9000);
    for (std::size_t n = 0; n < in.size(); ++n) {
        in[n] = sine(static_cast<int>(n), 262.0);
    }
    std::size_t start = 0;
    for (const int count : {0, 1, 37, 500, 1389, 0, 2048, 5000}) {
        blocks.processBlock(in.data() + start, count);
        for (int i = 0; i < count; ++i) {
            samples.process(in[start + static_cast<std::size_t>(i)]);
        }
        start += static_cast<std::size_t>(count);
        EXPECT_EQ(blocks.getLevelDb(), samples.getLevelDb()) << start;
        EXPECT_EQ(blocks.getPeriod(), samples.getPeriod()) << start;
    }
    ASSERT_EQ(start, 8975u);
    EXPECT_NEAR(blocks.getFrequency(), 262.0f, 2.62f);
}

// A reset part way through a tone's sweep: the next sample measures lag 0 again, so its level is
// the lag-0 sum of the window the ring still holds. The twin's threshold lies far above any
// signal, so it restarts its sweep on every sample and its level is always that sum; reset with
// it, on the same samples, the two levels are the same bits. Both keep the window: the level
// stays near the tone's energy, not that of the one sample after the reset.
TEST(AutoCorrelator, AResetPartWayThroughASweepMeasuresLagZeroNext) {
    AutoCorrelator detector(kRate, 1389, 0, 4, -66.32f);
    AutoCorrelator everyLagZero(kRate, 1389, 0, 4, 200.0f);
    int n = 0;
    const auto feed = [&](int count) {
        for (int i = 0; i < count; ++i, ++n) {
            const float x = sine(n, 440.0);
            detector.process(x);
            everyLagZero.process(x);
        }
    };
    for (const int run : {3001, 1507, 913, 2089}) {
        feed(run);
        ASSERT_GT(detector.getPeriod(), 0.0f) << n;
        const float windowDb = everyLagZero.getLevelDb();
        detector.reset();
        everyLagZero.reset();
        feed(1);
        EXPECT_EQ(detector.getLevelDb(), everyLagZero.getLevelDb()) << "reset after sample " << n - 1;
        EXPECT_NEAR(detector.getLevelDb(), windowDb, 1.0f) << n;
    }
    // The sweep goes on from lag 0 and finds the tone's period again.
    feed(2000);
    EXPECT_NEAR(detector.getPeriod(), kRate / 440.0f, 0.01f * kRate / 440.0f);
}

// Power 1 halves the rate the detector runs at: it takes every second low-passed sample, reads from
// fs / 2 / 2.1 (10,500 Hz) down to fs / 2 / N, and gives the period in input samples (twice the
// decimated lag) and the frequency from the decimated rate.
TEST(AutoCorrelator, PowerOneDecimatesByTwo) {
    AutoCorrelator detector(kRate, 700, 1, 4, -66.32f);
    EXPECT_NEAR(detector.getMaxFrequency(), 10500.0f, 5e-3f);
    EXPECT_NEAR(detector.getMinFrequency(), 31.5f, 5e-5f);
    for (const float hz : {220.0f, 110.0f}) {
        for (int i = 0; i < 44100; ++i) {
            detector.process(sine(i, hz));
        }
        EXPECT_NEAR(detector.getPeriod(), kRate / hz, 0.01f * kRate / hz) << hz;
        EXPECT_NEAR(detector.getFrequency(), hz, 0.01f * hz) << hz;
        EXPECT_NEAR(detector.getFrequency() * detector.getPeriod(), kRate, 0.5f) << hz;
    }
}

// A power below 0 (2^power below 1, whose integer part 0 would keep no sample after the first and
// put both limits at infinity) counts as power 0: the detector reads as one built with power 0.
TEST(AutoCorrelator, ANegativePowerCountsAsPowerZero) {
    AutoCorrelator negative(kRate, 1389, -1, 4, -66.32f);
    AutoCorrelator zero(kRate, 1389, 0, 4, -66.32f);
    EXPECT_EQ(negative.getMaxFrequency(), zero.getMaxFrequency());
    EXPECT_EQ(negative.getMinFrequency(), zero.getMinFrequency());
    for (int i = 0; i < 8000; ++i) {
        const float x = sine(i, 440.0);
        negative.process(x);
        zero.process(x);
    }
    ASSERT_NEAR(zero.getPeriod(), kRate / 440.0f, 0.01f * kRate / 440.0f);
    EXPECT_EQ(negative.getPeriod(), zero.getPeriod());
    EXPECT_EQ(negative.getLevelDb(), zero.getLevelDb());
}

// Below the energy threshold every sample measures lag 0, so the level is the energy of the last
// window of low-passed samples (every fourth one back). The low-pass is a direct-form-II step
// summing its taps newest first, y = b0·w + b1·w1 + b2·w2: the level follows that step bit for bit.
// With power p the low-pass runs every sample at a cutoff of fs / 2^p / 2.1 and only every 2^p-th
// low-passed sample goes on, the first one included; the level stays between them. A reset
// half way (on a sample that does not go on) clears the low-pass alone: the ring's samples and the
// decimation's count carry on. At 48 and 96 kHz the low-pass and the limits follow the rate: each
// limit is the float nearest its figure (fs / 2.1f in float would be a step above it at 48 kHz).
TEST(AutoCorrelator, AQuietSignalsLevelIsItsLowPassedWindowsEnergy) {
    constexpr int kStride = 4;
    const struct {
        float rate;
        int power;
        int window;
        float maxHz, minHz; // fs / 2^p / 2.1 and fs / 2^p / N, rounded once
    } cases[] = {
        {kRate, 0, 1389, 21000.0f, 31.74946f},
        {kRate, 1, 700, 10500.0f, 31.5f},
        {kRate, 2, 350, 5250.0f, 31.5f},
        {48000.0f, 0, 1512, 22857.1428571f, 31.7460317f},
        {96000.0f, 1, 1512, 22857.1428571f, 31.7460317f},
    };
    for (const auto& c : cases) {
        const int decimation = 1 << c.power;
        AutoCorrelator detector(c.rate, c.window, c.power, kStride, -66.32f);
        EXPECT_EQ(detector.getMaxFrequency(), c.maxHz) << c.rate << " " << c.power;
        EXPECT_EQ(detector.getMinFrequency(), c.minHz) << c.rate << " " << c.power;
        const BqLpf lowPass(0.0f, c.maxHz, 0.707f, c.rate);
        float k[5]; // a1, a2, b2, b1, b0
        lowPass.getCoefficients(k);
        float w1 = 0.0f;
        float w2 = 0.0f;
        std::vector<float> kept; // the low-passed samples that go on
        float level = 0.0f;
        std::uint32_t noise = 987654321u;
        for (int n = 0; n < 4000; ++n) {
            if (n == 2001) {
                detector.reset();
                w1 = 0.0f;
                w2 = 0.0f;
            }
            noise = noise * 1664525u + 1013904223u;
            const float x = static_cast<float>(static_cast<std::int32_t>(noise)) * 4.6566e-14f; // about -86 dB
            const float w = x - k[0] * w1 - k[1] * w2;
            const float y = k[4] * w + k[3] * w1 + k[2] * w2;
            w2 = w1;
            w1 = w;
            if (n % decimation == 0) {
                kept.push_back(y);
                const int newest = static_cast<int>(kept.size()) - 1;
                level = 0.0f;
                for (int j = 0; j * kStride < c.window; ++j) {
                    const int at = newest - j * kStride;
                    const float v = at >= 0 ? kept[static_cast<std::size_t>(at)] : 0.0f;
                    level += v * v;
                }
            }
            detector.process(x);
            ASSERT_EQ(detector.getLevelDb(), 10.0f * std::log10(level / static_cast<float>(c.window / kStride)))
                << c.rate << " Hz, power " << c.power << ", sample " << n;
        }
        EXPECT_EQ(detector.getPeriod(), 0.0f) << "too quiet for a detection";
    }
}

// The quiet line is a mean product of -66.32 dB over the window's 347 products: a 440 Hz sine
// whose mean square lies 1.5 dB above it is detected, one 1.5 dB below it never is.
TEST(AutoCorrelator, ATonesDetectionStartsAtTheQuietLine) {
    const double lineAmplitude = std::sqrt(2.0 * std::pow(10.0, -66.32 / 10.0));
    for (const double db : {1.5, -1.5}) {
        AutoCorrelator detector(kRate, 1389, 0, 4, -66.32f);
        const float amplitude = static_cast<float>(lineAmplitude * std::pow(10.0, db / 20.0));
        for (int i = 0; i < 22050; ++i) {
            detector.process(sine(i, 440.0, amplitude));
        }
        if (db > 0.0) {
            EXPECT_NEAR(detector.getPeriod(), kRate / 440.0f, 0.01f * kRate / 440.0f) << db;
        } else {
            EXPECT_EQ(detector.getPeriod(), 0.0f) << db;
        }
        EXPECT_NEAR(detector.getLevelDb(), -66.32 + db, 0.3) << db;
    }
}

// The first lobe that rises above 90 % of the energy gives the period. A tone of period P with an
// octave b times stronger than its fundamental has an autocorrelation lobe at P / 2 of
// (b^2 - 1) / (b^2 + 1) of the energy, and the full energy again at P: at b = 3.5 (85 %) the lobe at
// P / 2 stays under the line and P is read; at b = 6 (95 %) it rises above it and P / 2 is read.
TEST(AutoCorrelator, TheFirstLobeAboveNinetyPercentOfTheEnergyGivesThePeriod) {
    constexpr double kPeriod = 200.0;
    const struct {
        double octave;
        double period;
    } cases[] = {{3.5, kPeriod}, {6.0, kPeriod / 2.0}};
    for (const auto& c : cases) {
        AutoCorrelator detector(kRate, 1389, 0, 4, -66.32f);
        for (int n = 0; n < 22050; ++n) {
            const double phase = 2.0 * kPi * n / kPeriod;
            detector.process(static_cast<float>(0.05 * (std::sin(phase) + c.octave * std::sin(2.0 * phase))));
        }
        EXPECT_NEAR(detector.getPeriod(), c.period, 0.01 * c.period) << "octave x " << c.octave;
    }
}

// The ring against a plain ring of its own, bit for bit: a 2N-sample ring, and the products of every
// stride-th pair back from the newest sample and the one lag samples older, indices wrapped, added
// one after another from k = 0. Windows that are no multiple of the stride, a stride above the
// window, wraps of the ring on either index and sweeps restarted part way.
TEST(CorrelationRing, AddsTheProductsInTurnBitForBit) {
    struct Case {
        int window;
        int stride;
    };
    const Case cases[] = {{1389, 4}, {1387, 4}, {10, 3}, {7, 1}, {33, 5}, {5, 4}, {3, 7}, {64, 2}};
    for (const Case& c : cases) {
        CorrelationRing ring(c.window, c.stride);
        const int length = 2 * c.window;
        std::vector<float> plain(static_cast<std::size_t>(length), 0.0f);
        const auto at = [&](int index) { return plain[static_cast<std::size_t>(((index % length) + length) % length)]; };
        int writeIndex = 0;
        int readIndex = 0;
        std::uint32_t noise = 12345u;
        for (int n = 0; n < 5 * length; ++n) {
            noise = noise * 1664525u + 1013904223u;
            const float value = static_cast<float>(static_cast<std::int32_t>(noise)) * 4.6566e-10f;
            int expectedLag = writeIndex - readIndex;
            if (expectedLag < 0) {
                expectedLag += length;
            }
            plain[static_cast<std::size_t>(writeIndex)] = value;
            float expected = 0.0f;
            for (int k = 0; k * c.stride < c.window; ++k) {
                expected += at(writeIndex - k * c.stride) * at(readIndex - k * c.stride);
            }
            if (++writeIndex > length - 1) {
                writeIndex = 0;
            }
            if (expectedLag >= c.window - 1) {
                readIndex = writeIndex;
            }

            int lag = -1;
            const float sum = ring.push(value, lag);
            ASSERT_EQ(lag, expectedLag) << c.window << "/" << c.stride << " sample " << n;
            ASSERT_EQ(sum, expected) << c.window << "/" << c.stride << " sample " << n;
            if (n % 97 == 41) {
                ring.restartSweep();
                readIndex = writeIndex;
            }
        }
    }
}

// A change fades out and back in over floor(0.01 fs) samples each and clears the line's
// ceil(0.5 fs) + 1 samples 1024 a call: at 22.05 kHz, where 0.01 fs is 220.5, 220 samples whose
// fade-out gain is 1 - k/220, then 11 clearing calls. The gain scales the sample written and the
// one read alike, so at a delay of 0 the output is (1 - k/220)^2.
TEST(FadeDelayLine, TheFadesLastTheWholeSamplesOfTenMilliseconds) {
    const struct {
        float rate;
        int fade, clearCalls;
    } rows[] = {{22050.0f, 220, 11}, {kRate, 441, 22}, {48000.0f, 480, 24}};
    for (const auto& row : rows) {
        FadeDelayLine line(0.5f, row.rate);
        line.setDelay(0.0f, true);
        for (int n = 0; n < 1000; ++n) {
            line.process(1.0f);
        }
        line.changeDelay(0.01f);
        int counts[4] = {0, 0, 0, 0};
        for (int n = 0; n < 100000 && (n == 0 || line.getState() != FadeDelayLine::running); ++n) {
            const int state = line.getState();
            const float y = line.process(1.0f);
            if (state == FadeDelayLine::fadingOut) {
                // The line sums its float step 1 / fade a sample, whose rounding gathers (1.5e-6 seen).
                EXPECT_NEAR(y, std::pow(1.0 - counts[state] / static_cast<double>(row.fade), 2.0), 5e-6)
                    << row.rate << " fade-out sample " << counts[state];
            }
            ++counts[state];
        }
        EXPECT_EQ(counts[FadeDelayLine::fadingOut], row.fade) << row.rate;
        EXPECT_EQ(counts[FadeDelayLine::clearing], row.clearCalls) << row.rate;
        EXPECT_EQ(counts[FadeDelayLine::fadingIn], row.fade) << row.rate;
    }
}

TEST(FadeDelayLine, LimitsTheDelayAndChangesItByFadingAndClearing) {
    FadeDelayLine line(0.5f, kRate);
    line.setDelay(0.7f, true);
    EXPECT_EQ(line.getDelaySeconds(), 0.5f);
    line.setDelay(-1.0f, true);
    EXPECT_EQ(line.getDelaySeconds(), 0.0f);
    line.setDelay(std::numeric_limits<float>::quiet_NaN(), true);
    EXPECT_EQ(line.getDelaySeconds(), 0.0f);

    // The longest delay is a real delay: an impulse comes out 22,050 samples later.
    line.setDelay(0.5f, true);
    for (int i = 0; i < 30000; ++i) {
        const float y = line.process(i == 100 ? 1.0f : 0.0f);
        ASSERT_EQ(y, i == 100 + 22050 ? 1.0f : 0.0f) << i;
    }

    // A change while a tone runs: 441 samples fade out, 22 calls clear the line (silent), 441
    // fade back in, and the line runs at the new delay.
    FadeDelayLine changing(0.5f, kRate);
    changing.setDelay(0.0f, true);
    int n = 0;
    for (; n < 1000; ++n) {
        changing.process(1.0f);
    }
    changing.changeDelay(0.01f);
    EXPECT_EQ(changing.getState(), FadeDelayLine::fadingOut);
    float previous = 2.0f;
    for (int i = 0; i < 441; ++i, ++n) {
        const float y = changing.process(1.0f);
        ASSERT_LE(y, previous) << "fading out, " << i;
        previous = y;
    }
    EXPECT_EQ(changing.getState(), FadeDelayLine::clearing);
    EXPECT_EQ(changing.getDelaySeconds(), 0.01f);
    changing.changeDelay(0.02f); // restarts at the fade-out, from the silent output
    for (int i = 0; i < 441; ++i) {
        changing.process(1.0f);
    }
    for (int i = 0; i < 22; ++i) {
        EXPECT_EQ(changing.getState(), FadeDelayLine::clearing) << i;
        EXPECT_EQ(changing.process(1.0f), 0.0f);
    }
    EXPECT_EQ(changing.getState(), FadeDelayLine::fadingIn);
    for (int i = 0; i < 441; ++i) {
        // Until the new delay has passed, the cleared line gives silence.
        EXPECT_EQ(changing.process(1.0f), 0.0f);
    }
    EXPECT_EQ(changing.getState(), FadeDelayLine::running);
    for (int i = 0; i < 2000; ++i) {
        changing.process(1.0f);
    }
    EXPECT_NEAR(changing.process(1.0f), 1.0f, 1e-6f);
}

// A change that comes while the line is part-way through clearing starts again from the top: a
// fresh fade-out, then the whole line cleared anew (22 calls, not the 17 left of the first
// clearing), and at the end of the fade-out the delay jumps to the new time, so once faded in the
// line delays by trunc(0.03 fs) samples at once instead of gliding there from the first change's.
TEST(FadeDelayLine, AChangeWhileClearingClearsTheWholeLineAgainAndJumpsToItsDelay) {
    FadeDelayLine line(0.5f, kRate);
    line.setDelay(0.01f, true);
    for (int i = 0; i < 1000; ++i) {
        line.process(1.0f);
    }
    line.changeDelay(0.05f);
    for (int i = 0; i < 441; ++i) {
        line.process(1.0f);
    }
    ASSERT_EQ(line.getState(), FadeDelayLine::clearing);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(line.process(1.0f), 0.0f);
    }
    ASSERT_EQ(line.getState(), FadeDelayLine::clearing);
    line.changeDelay(0.03f);
    EXPECT_EQ(line.getState(), FadeDelayLine::fadingOut);
    for (int i = 0; i < 441; ++i) {
        EXPECT_EQ(line.process(0.0f), 0.0f) << "the new fade-out starts from the silent output, " << i;
    }
    int clearingCalls = 0;
    while (line.getState() == FadeDelayLine::clearing && clearingCalls < 100) {
        line.process(0.0f);
        ++clearingCalls;
    }
    EXPECT_EQ(clearingCalls, 22);
    EXPECT_EQ(line.getDelaySeconds(), 0.03f);
    for (int i = 0; i < 441; ++i) {
        line.process(0.0f);
    }
    ASSERT_EQ(line.getState(), FadeDelayLine::running);
    const int delay = static_cast<int>(0.03f * kRate); // 1,323 samples
    for (int i = 0; i < 3000; ++i) {
        const float y = line.process(i == 10 ? 1.0f : 0.0f);
        ASSERT_EQ(y, i == 10 + delay ? 1.0f : 0.0f) << i;
    }
}

// The tone low-passes sit at 500 Hz + (fs / 2.1 - 500 Hz) x "t10"(HighTrim): 500 Hz at 0, fs / 2.1
// at 1. The chromatic shift glides with a 5 Hz one-pole, the diatonic one with 10000 Hz, and the
// mix with 50 Hz (the cutoffs read back from the per-sample weights).
TEST(PitchShifters, TheToneLawAndTheGlideCutoffs) {
    const StandardTaper t10("t10");
    const float ceiling = kRate / 2.1f;
    ChromaticPitchShifter chromatic(kBlock, kRate, 0.5f);
    DiatonicPitchShifter diatonic(kBlock, kRate, 0.5f);
    // Both trim sections take the corner 500 + (ceiling - 500) x "t10"(position): 500 Hz at 0, the
    // 21 kHz ceiling at 1.
    const auto expectTrimsAt = [&chromatic](float cutoffHz, float position) {
        OnePoleLpf expected(1000.0f, kRate);
        expected.setFreqFast(cutoffHz);
        for (const int section : {0, 1}) {
            EXPECT_EQ(chromatic.getTrim(section).getInputWeight(), expected.getInputWeight())
                << position << " section " << section;
        }
    };
    for (const float position : {0.0f, 0.25f, 0.5f, 1.0f}) {
        chromatic.setHighTrim(position);
        expectTrimsAt(500.0f + (ceiling - 500.0f) * t10.calc(position), position);
    }
    chromatic.setHighTrim(0.0f);
    expectTrimsAt(500.0f, 0.0f);
    chromatic.setHighTrim(1.0f);
    expectTrimsAt(21000.0f, 1.0f);
    const auto cutoffOf = [](float weight) {
        return -std::log(1.0 - static_cast<double>(weight)) * kRate / (2.0 * M_PI);
    };
    EXPECT_NEAR(cutoffOf(chromatic.getPitchSmoothingWeight()), 5.0, 0.05);
    EXPECT_NEAR(cutoffOf(chromatic.getMixSmoothingWeight()), 50.0, 0.5);
    EXPECT_NEAR(cutoffOf(diatonic.getMixSmoothingWeight()), 50.0, 0.5);
    EXPECT_NEAR(cutoffOf(diatonic.getPitchSmoothingWeight()), 10000.0, 0.5); // all but at once
    // The feedback gate glides per sample at 50 Hz too, shut as built and opening only with a delay
    // set, toward half the feedback amount.
    EXPECT_NEAR(cutoffOf(diatonic.getFeedbackGate().getInputWeight()), 50.0, 0.5);
    EXPECT_NE(diatonic.getFeedbackGate().getInputWeight(), SmoothedValue(49.0f, kRate).getInputWeight());
    EXPECT_NE(diatonic.getFeedbackGate().getInputWeight(), SmoothedValue(51.0f, kRate).getInputWeight());
    EXPECT_EQ(diatonic.getFeedbackGate().getInputWeight(), SmoothedValue(50.0f, kRate).getInputWeight());
    EXPECT_EQ(diatonic.getFeedbackGate().getTarget(), 0.0f);
    EXPECT_EQ(diatonic.getFeedbackGate().getCurrent(), 0.0f);
    diatonic.setFeedback(0.6f);
    diatonic.process(0.0f);
    EXPECT_EQ(diatonic.getFeedbackGate().getTarget(), 0.0f); // no delay: shut
    diatonic.setSyncTime(0.05f, true);
    diatonic.process(0.0f);
    EXPECT_EQ(diatonic.getFeedbackGate().getTarget(), 0.3f);
}

// The fades' curves, read at delay 0 (where each read is the sample just written, so the gain acts
// twice): out over 441 steps by 1 - p, in over 441 steps by p^4, p counting up in steps of 1/441.
TEST(FadeDelayLine, FadesOutLinearlyAndInByTheFourthPower) {
    FadeDelayLine line(0.5f, kRate);
    line.setDelay(0.0f, true);
    for (int i = 0; i < 100; ++i) {
        line.process(1.0f);
    }
    line.changeDelay(0.0f);
    const float step = 1.0f / 441.0f;
    float p = 0.0f;
    for (int i = 0; i < 441; ++i) {
        const float g = 1.0f - p;
        ASSERT_EQ(line.process(1.0f), g * (g * 1.0f)) << "out " << i;
        p += step;
    }
    while (line.getState() == FadeDelayLine::clearing) {
        line.process(1.0f);
    }
    p = 0.0f;
    for (int i = 0; i < 441; ++i) {
        const float g = p * p * p * p;
        ASSERT_EQ(line.process(1.0f), g * (g * 1.0f)) << "in " << i;
        p += step;
    }
    EXPECT_EQ(line.getState(), FadeDelayLine::running);
}

// The block forms mix at equal power: out = sqrt(m) shifted + sqrt(1 - m) dry, the wet/dry glide
// stepped once a sample (50 Hz); the stereo forms shift the mono sum and mix each side's own dry.
TEST(PitchShifters, TheBlockFormsMixAtEqualPower) {
    const float cutoff = 50.0f;
    for (const float m : {0.25f, 0.5f, 0.9f}) {
        DiatonicPitchShifter block(kBlock, kRate, 0.5f), stereo(kBlock, kRate, 0.5f), single(kBlock, kRate, 0.5f),
            singleStereo(kBlock, kRate, 0.5f);
        ChromaticPitchShifter chromatic(kBlock, kRate, 0.5f), chromaticSingle(kBlock, kRate, 0.5f);
        for (DiatonicPitchShifter* s : {&block, &stereo, &single, &singleStereo,
                                        static_cast<DiatonicPitchShifter*>(&chromatic),
                                        static_cast<DiatonicPitchShifter*>(&chromaticSingle)}) {
            s->setWetDry(0.0f, true);
            s->setWetDry(m, false);
        }
        chromatic.setPitch(500.0f, true);
        chromaticSingle.setPitch(500.0f, true);
        SmoothedValue glide(0.0f, cutoff, kRate);
        glide.setTarget(m);
        std::vector<float> inL(kBlock), inR(kBlock), out(kBlock), outL(kBlock), outR(kBlock), cL(kBlock), cR(kBlock);
        for (int b = 0; b < 40; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                inL[i] = sine(b * kBlock + i, 220.0f);
                inR[i] = 0.5f * sine(b * kBlock + i, 330.0f);
            }
            block.processBlock(inL.data(), out.data(), kBlock);
            stereo.processBlockStereo(inL.data(), inR.data(), outL.data(), outR.data(), kBlock);
            chromatic.process(inL.data(), inR.data(), cL.data(), cR.data());
            for (int i = 0; i < kBlock; ++i) {
                const float g = glide.process();
                const float wet = std::sqrt(g), dry = std::sqrt(1.0f - g);
                const float a = (inL[i] + inR[i]) * 0.5f;
                const float s = single.process(inL[i], inL[i]);
                const float t = singleStereo.process(a, a);
                const float c = chromaticSingle.process(a, a);
                ASSERT_EQ(out[i], wet * s + dry * inL[i]) << m << ", block " << b << ", sample " << i;
                ASSERT_EQ(outL[i], wet * t + dry * inL[i]) << m << ", block " << b << ", sample " << i;
                ASSERT_EQ(outR[i], wet * t + dry * inR[i]) << m << ", block " << b << ", sample " << i;
                ASSERT_EQ(cL[i], wet * c + dry * a) << m << ", block " << b << ", sample " << i;
                ASSERT_EQ(cR[i], wet * c + dry * a) << m << ", block " << b << ", sample " << i;
            }
        }
    }
    // As built the wet/dry rests at 0: a fresh shifter's block forms pass the dry input alone.
    DiatonicPitchShifter fresh(kBlock, kRate, 0.5f), freshStereo(kBlock, kRate, 0.5f);
    ChromaticPitchShifter freshChromatic(kBlock, kRate, 0.5f);
    EXPECT_EQ(fresh.getWetDryTarget(), 0.0f);
    EXPECT_EQ(freshChromatic.getWetDryTarget(), 0.0f);
    std::vector<float> inL(kBlock), inR(kBlock), out(kBlock), outL(kBlock), outR(kBlock), cL(kBlock), cR(kBlock);
    for (int b = 0; b < 40; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            inL[i] = sine(b * kBlock + i, 220.0f);
            inR[i] = 0.5f * sine(b * kBlock + i, 330.0f);
        }
        fresh.processBlock(inL.data(), out.data(), kBlock);
        freshStereo.processBlockStereo(inL.data(), inR.data(), outL.data(), outR.data(), kBlock);
        freshChromatic.process(inL.data(), inR.data(), cL.data(), cR.data());
        for (int i = 0; i < kBlock; ++i) {
            const float a = (inL[i] + inR[i]) * 0.5f;
            ASSERT_EQ(out[i], inL[i]) << b << " " << i;
            ASSERT_EQ(outL[i], inL[i]) << b << " " << i;
            ASSERT_EQ(outR[i], inR[i]) << b << " " << i;
            ASSERT_EQ(cL[i], a) << b << " " << i;
            ASSERT_EQ(cR[i], a) << b << " " << i;
        }
    }
}

// A shifter built with the caller's detection buffer detects on that buffer, sample by sample at
// the block's index, in both block forms: the same as the single-sample form given it as the
// detection input (here an E while the input plays a lower A).
TEST(DiatonicPitchShifter, TheBlockFormsDetectOnTheCallersBuffer) {
    std::vector<float> detection(kBlock), inL(kBlock), inR(kBlock), out(kBlock), outL(kBlock), outR(kBlock);
    DiatonicPitchShifter block(kBlock, kRate, 0.5f, detection.data()), stereo(kBlock, kRate, 0.5f, detection.data());
    DiatonicPitchShifter single(kBlock, kRate, 0.5f), singleStereo(kBlock, kRate, 0.5f), own(kBlock, kRate, 0.5f);
    SmoothedValue glide(0.0f, 50.0f, kRate);
    glide.setTarget(0.7f);
    for (DiatonicPitchShifter* s : {&block, &stereo, &single, &singleStereo, &own}) {
        s->setDiatonicPitchInterval(2);
        s->setWetDry(0.7f, false);
    }
    bool apart = false;
    for (int b = 0; b < 60; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            detection[i] = sine(b * kBlock + i, 329.63f);
            inL[i] = sine(b * kBlock + i, 220.0f);
            inR[i] = 0.5f * sine(b * kBlock + i, 110.0f);
        }
        block.processBlock(inL.data(), out.data(), kBlock);
        stereo.processBlockStereo(inL.data(), inR.data(), outL.data(), outR.data(), kBlock);
        for (int i = 0; i < kBlock; ++i) {
            const float g = glide.process();
            const float wet = std::sqrt(g), dry = std::sqrt(1.0f - g);
            const float a = (inL[i] + inR[i]) * 0.5f;
            const float s = single.process(inL[i], detection[i]);
            const float t = singleStereo.process(a, detection[i]);
            ASSERT_EQ(out[i], wet * s + dry * inL[i]) << b << " " << i;
            ASSERT_EQ(outL[i], wet * t + dry * inL[i]) << b << " " << i;
            ASSERT_EQ(outR[i], wet * t + dry * inR[i]) << b << " " << i;
            apart = apart || std::fabs(own.process(inL[i]) - s) > 1e-3f;
        }
    }
    EXPECT_TRUE(apart) << "detecting on the input itself would shift by another interval";
}

// The chromatic shifter on a sine: the output's strongest component lies at 2^(n/12) times
// the input frequency, within 15 cents.
TEST(ChromaticPitchShifter, ASineShiftedByNSemitonesComesOutAt2PowNOver12) {
    for (float semitones : {12.0f, 7.0f, 2.0f, -5.0f, -12.0f}) {
        ChromaticPitchShifter shifter(kBlock, kRate, 0.5f);
        shifter.setWetDry(1.0f, true);
        shifter.setHighTrim(1.0f);
        shifter.setSyncTime(0.0f, true);
        shifter.setPitch(semitones * 100.0f, true);
        const float inputHz = 261.63f;
        std::vector<float> in(kBlock), outL(kBlock), outR(kBlock), kept;
        for (int b = 0; b < 3 * 44100 / kBlock; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                in[i] = sine(b * kBlock + i, inputHz);
            }
            shifter.process(in.data(), in.data(), outL.data(), outR.data());
            ASSERT_EQ(outL, outR);
            if (b * kBlock >= 44100 + 22050) {
                kept.insert(kept.end(), outL.begin(), outL.end());
            }
        }
        EXPECT_LE(std::fabs(strongestCentsFrom(kept, inputHz * std::exp2(semitones / 12.0f))), 15.0f)
            << semitones << " semitones";
    }
}

// The pitch's flag does nothing: a pitch given with it (as an init) glides from no shift along
// the 5 Hz ratio smoother exactly as one given without it, sample for sample.
TEST(ChromaticPitchShifter, APitchInitGlidesLikeASet) {
    ChromaticPitchShifter init(kBlock, kRate, 0.5f);
    ChromaticPitchShifter set(kBlock, kRate, 0.5f);
    for (ChromaticPitchShifter* s : {&init, &set}) {
        s->setWetDry(1.0f, true);
        s->setSyncTime(0.0f, true);
    }
    init.setPitch(-2400.0f, true);
    set.setPitch(-2400.0f, false);
    EXPECT_EQ(init.getTargetRatio(), set.getTargetRatio());
    EXPECT_FLOAT_EQ(init.getTargetRatio(), 0.25f); // two octaves down
    std::vector<float> in(kBlock), initL(kBlock), initR(kBlock), setL(kBlock), setR(kBlock);
    for (int b = 0; b < 200; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            in[i] = sine(b * kBlock + i, 220.0);
        }
        init.process(in.data(), in.data(), initL.data(), initR.data());
        set.process(in.data(), in.data(), setL.data(), setR.data());
        ASSERT_EQ(initL, setL) << b;
    }
}

// Diatonic mode in C major, a third up: a detected E is raised 3 semitones (to G), a D
// 3 (to F), a C 4 (to E); the grain stays a whole number of periods of 16 to 31 ms.
TEST(DiatonicPitchShifter, ADetectedNoteIsRaisedByTheScaleStep) {
    struct Case {
        float midiNote;
        float expectedShift;
    };
    for (const Case& c : {Case{64.0f, 3.0f}, Case{62.0f, 3.0f}, Case{60.0f, 4.0f}, Case{52.0f, 3.0f}}) {
        DiatonicPitchShifter shifter(kBlock, kRate, 0.5f);
        shifter.setKey(0);
        shifter.setScale(0);
        shifter.setDiatonicPitchInterval(2);
        shifter.setHighTrim(1.0f);
        const float hz = noteHz(c.midiNote);
        std::vector<float> kept;
        for (int i = 0; i < 2 * 44100; ++i) {
            const float y = shifter.process(sine(i, hz));
            if (i >= 44100) {
                kept.push_back(y);
            }
        }
        EXPECT_LE(std::fabs(strongestCentsFrom(kept, hz * std::exp2(c.expectedShift / 12.0f))), 15.0f)
            << "note " << c.midiNote;
        const float grain = shifter.getGrainLength();
        EXPECT_GE(grain, 0.0162f * kRate) << c.midiNote;
        EXPECT_LE(grain, 0.0315f * kRate) << c.midiNote;
        EXPECT_NEAR(grain / shifter.getDetectedPeriod(), std::round(grain / shifter.getDetectedPeriod()), 1e-3f) << c.midiNote;
    }
}

// While no note is detected the shift stands where it was: a fresh core in C major a third up keeps
// the ratio 1 through silence (no pitch class yet), a played C moves it to +4 semitones, and
// silence after the note leaves it there.
TEST(DiatonicPitchShifter, WithoutADetectedNoteTheShiftKeepsItsLastValue) {
    DiatonicPitchShifter shifter(kBlock, kRate, 0.5f);
    shifter.setKey(0);
    shifter.setScale(0);
    shifter.setDiatonicPitchInterval(2);
    int n = 0;
    for (; n < 22050; ++n) {
        shifter.process(0.0f);
    }
    EXPECT_EQ(shifter.getPitchClass(), -1.0f);
    EXPECT_EQ(shifter.getTargetRatio(), 1.0f);
    const float c = noteHz(60.0f);
    for (; n < 22050 + 44100; ++n) {
        shifter.process(sine(n, c));
    }
    const float third = shifter.getTargetRatio();
    EXPECT_EQ(third, std::exp2(4.0f / 12.0f));
    for (; n < 22050 + 2 * 44100; ++n) {
        shifter.process(0.0f);
        ASSERT_EQ(shifter.getTargetRatio(), third) << n;
    }
}

// The tracker's longest period comes from the lowest accepted fundamental, a quarter tone below
// C1 (31.772007 Hz): at 44.1 kHz maxPeriod is ceil(1388.0143) = 1389, and a fresh shifter holds the
// longest accepted period, 1388 samples, as its period and its grain.
TEST(DiatonicPitchShifter, AFreshShifterStartsAtTheLongestAcceptedPeriod) {
    DiatonicPitchShifter shifter(64, kRate, 0.5f);
    EXPECT_EQ(shifter.getDetectedPeriod(), 1388.0f);
    EXPECT_EQ(shifter.getGrainLength(), 1388.0f);
    DiatonicPitchShifter at48k(64, 48000.0f, 0.5f); // ceil(48000 / 31.772007) = 1511
    EXPECT_EQ(at48k.getDetectedPeriod(), 1510.0f);
}

// The period getter is the detector's, as the level, note, pitch class and frequency getters are:
// 0 while nothing is detected (the grain's period stays at its longest), and on a tone above the
// tracked range (1,500 Hz) the detector's short period, which the grain does not take.
TEST(DiatonicPitchShifter, ThePeriodGetterIsTheDetectorsPeriod) {
    DiatonicPitchShifter shifter(kBlock, kRate, 0.5f);
    EXPECT_EQ(shifter.getPeriod(), 0.0f);
    for (int n = 0; n < 20000; ++n) {
        shifter.process(sine(n, 1500.0));
        ASSERT_EQ(shifter.getPeriod(), shifter.getDetector().getPeriod()) << n;
    }
    EXPECT_NEAR(shifter.getPeriod(), kRate / 1500.0f, 0.5f);
    EXPECT_EQ(shifter.getDetectedPeriod(), 1388.0f);
}

// The detection input passes a 5,000 Hz low-pass (Q 0.707, 0 dB) on its way to the detector, and
// the delay ahead of the shifter glides through a 10 Hz smoother. The tracker takes no period
// shorter than fs / 1016.71 Hz (a quarter tone above B5): a 1,500 Hz tone leaves the period where
// it was, a 900 Hz one is taken (49 samples). Sample by sample on tones either side of the bound
// (43.375 samples): at 1025 Hz the detector's periods of about 43.0 are refused and the last one
// stays, at 1015 Hz its periods of about 43.45 are each taken as they come.
TEST(DiatonicPitchShifter, TheDetectionFilterTheDelayGlideAndTheHighestTrackedNote) {
    DiatonicPitchShifter shifter(kBlock, kRate, 0.5f);
    const BqLpf& detection = shifter.getDetectionFilter();
    EXPECT_NEAR(detection.getFreq(), 5000.0f, 0.5f);
    EXPECT_NEAR(detection.getQ(), 0.707f, 5e-4f);
    EXPECT_NEAR(detection.getGain(), 0.0f, 5e-6f);
    const double weight = shifter.getDelayLine().getDelaySmoothingWeight();
    EXPECT_NEAR(-std::log(1.0 - weight) * kRate / (2.0 * M_PI), 10.0, 0.05);

    for (int i = 0; i < 44100; ++i) {
        shifter.process(sine(i, 1500.0f));
    }
    EXPECT_EQ(shifter.getDetectedPeriod(), 1388.0f);
    const float shortest = kRate / 1016.71f;
    for (const float hz : {1025.0f, 1015.0f, 1025.0f}) {
        int refused = 0;
        int taken = 0;
        for (int i = 0; i < 44100; ++i) {
            const float before = shifter.getDetectedPeriod();
            shifter.process(sine(i, hz));
            const float p = shifter.getDetector().getPeriod();
            if (p > 0.0f && p < shortest) {
                ASSERT_EQ(shifter.getDetectedPeriod(), before) << hz << " Hz, sample " << i;
                ++refused;
            } else if (p >= shortest && p <= 1388.0f) {
                ASSERT_EQ(shifter.getDetectedPeriod(), p) << hz << " Hz, sample " << i;
                ++taken;
            }
        }
        EXPECT_GT(hz > 1016.71f ? refused : taken, 40000) << hz;
    }
    EXPECT_GT(shifter.getDetectedPeriod(), shortest);
    EXPECT_LT(shifter.getDetectedPeriod(), kRate / 1014.0f);
    for (int i = 0; i < 44100; ++i) {
        shifter.process(sine(i, 900.0f));
    }
    EXPECT_NEAR(shifter.getDetectedPeriod(), kRate / 900.0f, 0.5f);
}

// A time change with the flag clear glides: the line keeps running (no fade, no clearing), the new
// time is taken at once, and the delay in samples moves by the 10 Hz one-pole, read on a ramp put
// through a line (each output is the input trunc(delay) calls ago). On a core running a tone the
// delayed tone carries on through the change.
TEST(DiatonicPitchShifter, ATimeChangeWithTheFlagClearGlidesAt10Hz) {
    FadeDelayLine line(0.5f, kRate);
    line.setDelay(0.05f, true);
    int n = 0;
    for (; n < 5000; ++n) {
        ASSERT_EQ(line.process(static_cast<float>(n)), n >= 2205 ? static_cast<float>(n - 2205) : 0.0f) << n;
    }
    line.setDelay(0.1f, false);
    EXPECT_EQ(line.getDelaySeconds(), 0.1f);
    const double weight = 1.0 - std::exp(-2.0 * kPi * 10.0 / kRate);
    double delay = 2205.0;
    for (int i = 0; i < 20000; ++i, ++n) {
        delay += weight * (4410.0 - delay);
        const float y = line.process(static_cast<float>(n));
        ASSERT_EQ(line.getState(), FadeDelayLine::running) << i;
        ASSERT_NEAR(y, static_cast<float>(n) - std::trunc(delay), 1.0f) << i;
        if (i == 701) { // one time constant, 1 / (2 pi 10 Hz): 63.2 % of the way
            EXPECT_NEAR(static_cast<float>(n) - y, 2205.0 + 0.632 * 2205.0, 3.0);
        }
    }
    EXPECT_NEAR(static_cast<float>(n) - line.process(static_cast<float>(n)), 4410.0f, 1.0f); // settled

    DiatonicPitchShifter shifter(kBlock, kRate, 0.5f);
    shifter.setHighTrim(1.0f);
    shifter.setSyncTime(0.05f, true);
    for (n = 0; n < 44100; ++n) {
        shifter.process(sine(n, 220.0f));
    }
    double before = 0.0;
    for (int i = 0; i < 4000; ++i, ++n) {
        const float y = shifter.process(sine(n, 220.0f));
        before += static_cast<double>(y) * y;
    }
    shifter.setSyncTime(0.1f, false);
    EXPECT_EQ(shifter.getDelayLine().getDelaySeconds(), 0.1f);
    double after = 0.0;
    for (int i = 0; i < 4000; ++i, ++n) {
        const float y = shifter.process(sine(n, 220.0f));
        ASSERT_EQ(shifter.getDelayLine().getState(), FadeDelayLine::running) << i;
        after += static_cast<double>(y) * y;
    }
    EXPECT_GT(after, 0.5 * before);
}

// The mix and the delay time jump with the init flag and glide without it (the mix at 50 Hz, the
// time at 10 Hz, heard through the feedback), under a steady tone a fifth up.
TEST(DiatonicPitchShifter, TheMixAndTheTimeJumpWithTheFlagAndGlideWithout) {
    const auto make = [] {
        auto s = std::make_unique<DiatonicPitchShifter>(kBlock, kRate, 0.5f);
        s->setMode(1);
        s->setChromaticPitchInterval(7.0f);
        s->setWetDry(0.3f, true);
        s->setFeedback(0.8f);
        s->setSyncTime(0.05f, true);
        return s;
    };
    const auto run = [](DiatonicPitchShifter& s, int b) {
        std::vector<float> in(kBlock), out(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = sine(b * kBlock + i, 220.0);
        }
        s.processBlock(in.data(), out.data(), kBlock);
        return out;
    };
    const struct {
        const char* what;
        void (*set)(DiatonicPitchShifter&, bool);
        double arrived;
    } rows[] = {// the mix's smoother ends an ulp from the jumped one's, and the feedback loop carries
                // it round (1.1e-6 seen, 1.5e-6 4000 blocks on)
                {"mix", [](DiatonicPitchShifter& s, bool f) { s.setWetDry(0.9f, f); }, 5e-6},
                // the glide leaves the grains' phase behind for good
                {"time", [](DiatonicPitchShifter& s, bool f) { s.setSyncTime(0.213f, f); }, -1.0}};
    for (const auto& row : rows) {
        initflag::expectJumpsAndGlideArrives(row.what, make, row.set, run, 200, 400, row.arrived, 40);
    }
}

// The interval, key, scale, feedback and trim setters ignore the init flag: set with either flag, a
// core plays sample for sample as a twin given the value alone, under a played C a third up in C
// major with the feedback open (the chromatic interval in chromatic mode), and unlike an untouched one.
TEST(DiatonicPitchShifter, TheSettersWithoutAGlideIgnoreTheInitFlag) {
    const auto core = [](int mode) {
        auto s = std::make_unique<DiatonicPitchShifter>(kBlock, kRate, 0.5f);
        s->setMode(mode);
        s->setKey(0);
        s->setScale(0);
        s->setDiatonicPitchInterval(2);
        s->setChromaticPitchInterval(7.0f);
        s->setWetDry(0.7f, true);
        s->setFeedback(0.3f);
        s->setSyncTime(0.05f, true);
        return s;
    };
    const auto run = [](DiatonicPitchShifter& s, int b) {
        std::vector<float> out(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            out[static_cast<std::size_t>(i)] = s.process(sine(b * kBlock + i, noteHz(60.0f)));
        }
        return out;
    };
    using Flagged = void (*)(DiatonicPitchShifter&, bool);
    using Alone = void (*)(DiatonicPitchShifter&);
    const struct {
        const char* what;
        int mode;
        Flagged flagged;
        Alone alone;
    } rows[] = {
        {"interval", 0, [](DiatonicPitchShifter& s, bool f) { s.setDiatonicPitchInterval(4, f); },
         [](DiatonicPitchShifter& s) { s.setDiatonicPitchInterval(4); }},
        {"key", 0, [](DiatonicPitchShifter& s, bool f) { s.setKey(1, f); }, [](DiatonicPitchShifter& s) { s.setKey(1); }},
        {"scale", 0, [](DiatonicPitchShifter& s, bool f) { s.setScale(5, f); },
         [](DiatonicPitchShifter& s) { s.setScale(5); }},
        {"feedback", 0, [](DiatonicPitchShifter& s, bool f) { s.setFeedback(0.8f, f); },
         [](DiatonicPitchShifter& s) { s.setFeedback(0.8f); }},
        {"high trim", 0, [](DiatonicPitchShifter& s, bool f) { s.setHighTrim(0.2f, f); },
         [](DiatonicPitchShifter& s) { s.setHighTrim(0.2f); }},
        {"chromatic interval", 1, [](DiatonicPitchShifter& s, bool f) { s.setChromaticPitchInterval(3.0f, f); },
         [](DiatonicPitchShifter& s) { s.setChromaticPitchInterval(3.0f); }},
    };
    for (const auto& row : rows) {
        for (const bool immediate : {true, false}) {
            initflag::expectFlagIgnored(
                std::string(row.what) + (immediate ? ", flag set" : ", flag clear"),
                [&core, &row] { return core(row.mode); },
                [&row, immediate](DiatonicPitchShifter& s, bool flagged) {
                    if (flagged) {
                        row.flagged(s, immediate);
                    } else {
                        row.alone(s);
                    }
                },
                run, 200, 100);
        }
    }
}

// The core's detector takes a window as too quiet below 10^(-66.32 / 10) x 347 (the window of 1389
// samples over the stride of 4), the float nearest that figure for the float -66.32 it is given (powf
// in float lands a step below it), and reads from 21,000 Hz (fs / 2.1) down to 31.75 Hz (fs / 1389).
TEST(DiatonicPitchShifter, TheDetectorsQuietLineIsMinus66Point32DbAWindow) {
    const DiatonicPitchShifter shifter(kBlock, kRate, 0.5f);
    const AutoCorrelator& detector = shifter.getDetector();
    EXPECT_EQ(detector.getEnergyThreshold(),
              static_cast<float>(std::pow(10.0, static_cast<double>(-66.32f) / 10.0) * 347.0));
    EXPECT_NEAR(detector.getMaxFrequency(), 21000.0f, 0.5f);
    EXPECT_NEAR(detector.getMinFrequency(), 31.75f, 0.005f);
}

TEST(DiatonicPitchShifter, AnOctaveJumpRecomputesTheGrainMultiple) {
    DiatonicPitchShifter shifter(kBlock, kRate, 0.5f);
    for (int i = 0; i < 22050; ++i) {
        shifter.process(sine(i, 110.0f));
    }
    const int low = shifter.getGrainMultiple();
    for (int i = 0; i < 22050; ++i) {
        shifter.process(sine(i, 220.0f));
    }
    const int high = shifter.getGrainMultiple();
    EXPECT_EQ(low, 2); // 400.9 samples: two periods, 802 samples (18 ms)
    EXPECT_EQ(high, 4);
}

// The multiple is judged against the period last taken: a note of about 300 samples takes three
// periods (about 900 samples), and a move to about 400 samples, within an octave of it and with
// three periods (1,200) still inside the bounds, keeps three, where a multiple counted afresh would
// be two (800).
TEST(DiatonicPitchShifter, AMultipleStandsWhileThePeriodStaysWithinAnOctaveAndTheBounds) {
    DiatonicPitchShifter shifter(kBlock, kRate, 0.5f);
    for (int i = 0; i < 22050; ++i) {
        shifter.process(sine(i, 147.0f));
    }
    EXPECT_NEAR(shifter.getDetectedPeriod(), 300.0f, 3.0f);
    EXPECT_EQ(shifter.getGrainMultiple(), 3);
    for (int i = 0; i < 22050; ++i) {
        shifter.process(sine(i, 110.25f));
    }
    EXPECT_NEAR(shifter.getDetectedPeriod(), 400.0f, 3.0f);
    EXPECT_EQ(shifter.getGrainMultiple(), 3);
    EXPECT_EQ(shifter.getGrainLength(), 3.0f * shifter.getDetectedPeriod());
}

// The high trim: both sections built at fs / 2.1 (21,000 Hz), then at 500 + (fs / 2.1 - 500) x
// t10(position) Hz; the feedback gain is 0.5 x the amount.
TEST(DiatonicPitchShifter, TheHighTrimAndTheFeedbackGainFollowTheirLaws) {
    DiatonicPitchShifter shifter(kBlock, kRate, 0.5f);
    const float ceiling = kRate / 2.1f;
    EXPECT_NEAR(ceiling, 21000.0f, 5e-3f);
    const OnePoleLpf built(ceiling, kRate);
    for (const int section : {0, 1}) {
        EXPECT_EQ(shifter.getTrim(section).getInputWeight(), built.getInputWeight()) << section;
    }
    const StandardTaper t10("t10");
    for (const float position : {0.0f, 0.3f, 0.5f, 1.0f}) {
        shifter.setHighTrim(position);
        OnePoleLpf expected(1000.0f, kRate);
        expected.setFreqFast(500.0f + (ceiling - 500.0f) * t10.calc(position));
        for (const int section : {0, 1}) {
            EXPECT_EQ(shifter.getTrim(section).getInputWeight(), expected.getInputWeight()) << position;
        }
    }
    for (const float amount : {0.0f, 0.4f, 1.0f, 1.99f, -1.99f}) {
        shifter.setFeedback(amount);
        EXPECT_EQ(shifter.getFeedbackGain(), 0.5f * amount) << amount;
    }
    // From a loop gain of 1 on (an amount of +-2) the loop would keep all it is fed: the gain is held
    // at the largest float under 1 either way.
    const float largest = std::nextafter(1.0f, 0.0f);
    for (const auto& [amount, gain] : {std::pair{2.0f, largest}, {5.0f, largest}, {-2.0f, -largest}, {-1e30f, -largest}}) {
        shifter.setFeedback(amount);
        EXPECT_EQ(shifter.getFeedbackGain(), gain) << amount;
    }
}

// The corners the rate over 2.1 gives, the diatonic core's high-trim ceiling fs / 2.1 and the
// detector's top frequency fs / 2^p / 2.1, are the floats nearest their quotients at every rate, not
// only where the quotient is whole (44,100 Hz): 22857.1426 Hz at 48,000 Hz, not the 22857.1445 Hz a
// float division by 2.1f gives; the trims are built there and the taper runs up to it.
TEST(PitchShifters, TheCornersOverTwoPointOneAreTheNearestFloatsToTheirQuotients) {
    const StandardTaper t10("t10");
    for (const float rate : {44100.0f, 48000.0f, 96000.0f}) {
        SCOPED_TRACE(rate);
        const float ceiling = static_cast<float>(static_cast<double>(rate) / 2.1);
        DiatonicPitchShifter diatonic(kBlock, rate, 0.5f);
        const OnePoleLpf built(ceiling, rate);
        for (const int section : {0, 1}) {
            EXPECT_EQ(diatonic.getTrim(section).getInputWeight(), built.getInputWeight()) << section;
        }
        for (const float position : {1.0f, 0.5f}) {
            diatonic.setHighTrim(position);
            OnePoleLpf expected(1000.0f, rate);
            expected.setFreqFast(500.0f + (ceiling - 500.0f) * t10.calc(position));
            for (const int section : {0, 1}) {
                EXPECT_EQ(diatonic.getTrim(section).getInputWeight(), expected.getInputWeight())
                    << position << " section " << section;
            }
        }
        for (const int power : {0, 1, 2}) {
            const AutoCorrelator detector(rate, 1512, power, 4, -66.32f);
            const double quotient = static_cast<double>(rate) / static_cast<double>(1 << power) / 2.1;
            EXPECT_EQ(detector.getMaxFrequency(), static_cast<float>(quotient)) << "power " << power;
        }
    }
    EXPECT_EQ(static_cast<float>(48000.0 / 2.1), 22857.142578125f);
}

// A steady period picks the smallest whole multiple that reaches the period of B1 (714.34 samples at
// 44.1 kHz) while staying below the longest period (1388.01): 100 samples give 800 (8 periods), 500
// give 1000 (2), 1000 and 700 one period each (two periods of 700 would reach the longest period).
TEST(DiatonicPitchShifter, ASteadyPeriodTakesItsGrainMultiple) {
    const struct {
        double period;
        int multiple;
    } cases[] = {{100.0, 8}, {500.0, 2}, {1000.0, 1}, {700.0, 1}};
    for (const auto& c : cases) {
        DiatonicPitchShifter shifter(kBlock, kRate, 0.5f);
        for (int i = 0; i < 44100; ++i) {
            shifter.process(sine(i, kRate / c.period));
        }
        EXPECT_NEAR(shifter.getDetectedPeriod(), c.period, 0.01 * c.period) << c.period;
        EXPECT_EQ(shifter.getGrainMultiple(), c.multiple) << c.period;
        EXPECT_EQ(shifter.getGrainLength(), static_cast<float>(c.multiple) * shifter.getDetectedPeriod()) << c.period;
    }
}

// The grain's bounds, 1,388.0 and 714.3 samples at 44.1 kHz (fs / fmin and fs / (2^(23/24) fmin)),
// and the rule driven with chosen periods on both sides of each: a grain of two periods just short
// of 714.3 takes a third, just past it stays at two; two periods just short of 1,388.0 are taken,
// just past it one stays. A multiple last judged stands while the grain stays strictly inside the
// bounds and the period within an octave of the last one.
TEST(DiatonicPitchShifter, TheGrainBoundsAndTheRuleOnEitherSideOfThem) {
    const DiatonicPitchShifter shifter(kBlock, kRate, 0.5f);
    const float gMin = shifter.getMinGrainLength();
    const float gMax = shifter.getMaxGrainLength();
    EXPECT_NEAR(gMin, 714.3f, 0.05f);
    EXPECT_NEAR(gMax, 1388.0f, 0.05f);
    const struct {
        float period, previousPeriod;
        int multiple, expected;
    } cases[] = {
        // Counted afresh (no period judged yet).
        {357.13f, 0.0f, 1, 3}, // 2 x 357.13 = 714.26, short of the bound
        {357.175f, 0.0f, 1, 2}, // 714.35 reaches it
        {693.98f, 0.0f, 1, 2}, // 1,387.96 stays short of the longest grain
        {694.02f, 0.0f, 1, 1}, // 1,388.04 would pass it
        {714.2f, 0.0f, 1, 1}, // one period short of the bound, two past the longest
        // A standing multiple.
        {357.19f, 357.2f, 2, 2}, // 714.38, inside
        {357.16f, 357.2f, 2, 3}, // 714.32, at or below the bound: counted again
        {693.99f, 694.0f, 2, 2}, // 1,387.98, inside
        {694.02f, 694.0f, 2, 1}, // 1,388.04, at or past the longest: counted again
        {200.0f, 100.0f, 5, 5}, // an octave up from the last period, the grain 1,000: kept
        {200.0f, 99.9f, 5, 4}, // more than an octave: counted again
        {200.0f, 400.0f, 5, 5}, // an octave down: kept
        {200.0f, 400.1f, 5, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DiatonicPitchShifter::grainMultipleFor(c.period, c.previousPeriod, c.multiple, gMin, gMax),
                  c.expected)
            << c.period << " after " << c.previousPeriod << " x " << c.multiple;
    }
    const DiatonicPitchShifter at48k(kBlock, 48000.0f, 0.5f);
    EXPECT_NEAR(at48k.getMaxGrainLength(), 48000.0f / 31.772007f, 0.005f);
    EXPECT_NEAR(at48k.getMinGrainLength(), 48000.0f / (std::exp2(23.0 / 24.0) * 31.772007), 0.005f);
}

// reset brings every filter, line and glide to rest: after a tone through a fed-back delay, silence
// comes out silent from the first sample. It keeps the settings: the mode (its glide), the key,
// scale and interval, and the delay line's delay.
TEST(DiatonicPitchShifter, ResetSilencesTheLinesAndKeepsTheSettings) {
    DiatonicPitchShifter shifter(kBlock, kRate, 0.5f);
    shifter.setKey(2);
    shifter.setScale(5);
    shifter.setDiatonicPitchInterval(4);
    shifter.setSyncTime(0.05f, true);
    shifter.setFeedback(0.8f);
    shifter.setHighTrim(0.5f);
    ChromaticPitchShifter chromatic(kBlock, kRate, 0.5f);
    chromatic.setPitch(700.0f, true);
    chromatic.setSyncTime(0.05f, true);
    chromatic.setFeedback(0.8f);
    for (int n = 0; n < 20000; ++n) {
        shifter.process(sine(n, 196.0));
        chromatic.process(sine(n, 196.0));
    }
    const float glide = chromatic.getPitchSmoothingWeight();
    shifter.reset();
    chromatic.reset();
    for (int n = 0; n < 30000; ++n) {
        ASSERT_EQ(shifter.process(0.0f), 0.0f) << n;
        ASSERT_EQ(chromatic.process(0.0f), 0.0f) << n;
    }
    EXPECT_EQ(chromatic.getPitchSmoothingWeight(), glide);
    EXPECT_EQ(shifter.getComputer().getKey(), 2);
    EXPECT_EQ(shifter.getComputer().getScale(), 5);
    EXPECT_EQ(shifter.getComputer().getInterval(), 4);
    EXPECT_EQ(shifter.getDelayLine().getDelaySeconds(), 0.05f);
    EXPECT_EQ(chromatic.getTargetRatio(), std::exp2(7.0f / 12.0f));
    EXPECT_TRUE(shifter.isDiatonic());
    EXPECT_FALSE(chromatic.isDiatonic());

    // A delay change in flight goes on through a reset: 100 of the fade-out's 441 steps before it,
    // the other 341 after it, then the clearing.
    DiatonicPitchShifter fading(kBlock, kRate, 0.5f);
    fading.setSyncTime(0.01f, true);
    for (int n = 0; n < 1000; ++n) {
        fading.process(sine(n, 196.0));
    }
    fading.changeDelay(0.02f);
    for (int n = 0; n < 100; ++n) {
        fading.process(sine(n, 196.0));
    }
    fading.reset();
    EXPECT_EQ(fading.getDelayLine().getState(), FadeDelayLine::fadingOut);
    for (int n = 0; n < 340; ++n) {
        fading.process(sine(n, 196.0));
    }
    EXPECT_EQ(fading.getDelayLine().getState(), FadeDelayLine::fadingOut);
    fading.process(0.0f);
    EXPECT_EQ(fading.getDelayLine().getState(), FadeDelayLine::clearing);
    EXPECT_EQ(fading.getDelayLine().getDelaySeconds(), 0.02f);

    // The glides end at their targets: the mix, the feedback gate (open toward 0.3 once a delay is
    // set) and the line's delay, which reads at its new 4,410 samples from the first call.
    DiatonicPitchShifter gliding(kBlock, kRate, 0.5f);
    gliding.setWetDry(0.8f, false);
    gliding.setSyncTime(0.05f, true);
    gliding.setFeedback(0.6f);
    gliding.process(0.0f);
    ASSERT_LT(gliding.getFeedbackGate().getCurrent(), 0.3f);
    gliding.reset();
    EXPECT_EQ(gliding.getFeedbackGate().getCurrent(), 0.3f);
    EXPECT_EQ(gliding.stepMixSmoother(), 0.8f);
    FadeDelayLine line(0.5f, kRate);
    line.setDelay(0.05f, true);
    line.setDelay(0.1f, false);
    line.reset();
    for (int n = 0; n < 6000; ++n) {
        ASSERT_EQ(line.process(static_cast<float>(n + 1)), n >= 4410 ? static_cast<float>(n + 1 - 4410) : 0.0f) << n;
    }
}

// reset clears the detection pre-filter and resets the detector (its anti-alias filter, sweep and
// peak search; its samples, period and level stay): after a loud glide, the used core's detector
// reads, sample by sample and bit for bit, as a copy of its detector reset by hand and fed through a
// fresh core's pre-filter.
TEST(DiatonicPitchShifter, ResetClearsThePreFilterAndRestartsTheDetector) {
    DiatonicPitchShifter used(kBlock, kRate, 0.5f), fresh(kBlock, kRate, 0.5f);
    used.setSyncTime(0.03f, true);
    used.setFeedback(0.7f);
    double phase = 0.0;
    for (int n = 0; n < 30000; ++n) {
        phase += 2.0 * kPi * (110.0 + 500.0 * n / 30000.0) / kRate;
        const float x = static_cast<float>(0.9 * std::sin(phase) + 0.3 * std::sin(3.1 * phase));
        used.process(x, x);
    }
    AutoCorrelator expected = used.getDetector();
    expected.reset();
    BqLpf preFilter = fresh.getDetectionFilter();
    used.reset();
    for (int n = 0; n < 6000; ++n) {
        const float x = static_cast<float>(0.6 * std::sin(2.0 * kPi * 233.0 * n / kRate));
        used.process(x, x);
        expected.process(preFilter.processSample(x));
        ASSERT_EQ(used.getDetector().getLevelDb(), expected.getLevelDb()) << "sample " << n;
        ASSERT_EQ(used.getDetector().getPeriod(), expected.getPeriod()) << "sample " << n;
    }
}

// One sample of the core against its steps run here on parts built alike, bit for bit, in both
// modes: the delay line takes the input plus the last feedback sample; the detection input passes
// the 5 kHz low-pass into the detector; a period inside fs / 1016.71 Hz .. P - 1 is taken; the grain
// rule gives the voice its window; in diatonic mode a detected pitch class sets the scale step's
// shift; the voice shifts the delayed sample; the feedback is the gated (50 Hz, open while a delay is
// set) share of the shifted sample before the trims; the two trims run in series. The tone changes
// note and falls silent, and the delay is taken to 0 late in the run (the gate then shuts).
TEST(DiatonicPitchShifter, EachSampleRunsItsStepsInTurn) {
    const int maxPeriod = static_cast<int>(std::ceil(kRate / tables::kPitchTrackerMinFreqHz));
    ASSERT_EQ(maxPeriod, 1389);
    const float ceiling = kRate / 2.1f;
    const float trimHz = 500.0f + (ceiling - 500.0f) * StandardTaper("t10").calc(0.3f);
    for (const bool diatonic : {true, false}) {
        DiatonicPitchShifter core(kBlock, kRate, 0.5f);
        FadeDelayLine line(0.5f, kRate);
        BqLpf detection(0.0f, 5000.0f, 0.707f, kRate);
        AutoCorrelator detector(kRate, maxPeriod, 0, 4, -66.32f);
        ShimmerPitchShifter voice(kRate, maxPeriod, 10000.0f);
        OnePoleLpf trim1(ceiling, kRate), trim2(ceiling, kRate);
        SmoothedValue gate(50.0f, kRate);
        DiatonicPitchComputer computer;
        if (diatonic) {
            core.setKey(2);
            core.setScale(5);
            core.setDiatonicPitchInterval(2);
            computer.setKey(2);
            computer.setScale(5);
            computer.setInterval(2);
        } else {
            core.setMode(1);
            core.setChromaticPitchInterval(5.0f);
            voice.setPitchSmoothing(5.0f);
            voice.setPitch(5.0f);
        }
        core.setSyncTime(0.01f, true);
        line.setDelay(0.01f, true);
        core.setFeedback(0.8f);
        core.setHighTrim(0.3f);
        trim1.setFreqFast(trimHz);
        trim2.setFreqFast(trimHz);
        const float gMin = core.getMinGrainLength();
        const float gMax = core.getMaxGrainLength();
        float period = static_cast<float>(maxPeriod - 1);
        float previousPeriod = 0.0f;
        int multiple = 1;
        float feedback = 0.0f;
        int multiplesSeen = 0;
        int lastMultiple = 1;
        for (int n = 0; n < 60000; ++n) {
            if (n == 50000) {
                core.setSyncTime(0.0f, true);
                line.setDelay(0.0f, true);
            }
            const float x = n < 20000 ? 0.5f * sine(n, 196.0f) : n < 40000 ? 0.4f * sine(n, 523.25f) : 0.0f;
            const float d = line.process(x + feedback);
            detector.process(detection.processSample(x));
            const float p = detector.getPeriod();
            if (p > 0.0f && p >= kRate / tables::kPitchTrackerMaxFreqHz && p <= static_cast<float>(maxPeriod - 1)) {
                period = p;
            }
            multiple = DiatonicPitchShifter::grainMultipleFor(period, previousPeriod, multiple, gMin, gMax);
            previousPeriod = period;
            voice.setWindowLength(static_cast<float>(multiple) * period);
            if (diatonic) {
                const float pitchClass = detector.getPitchClass();
                if (pitchClass != -1.0f) {
                    voice.setPitch(computer.getPitchShift(pitchClass));
                }
            }
            const float y = voice.process(d);
            gate.setTarget(line.getDelaySeconds() != 0.0f ? 0.4f : 0.0f);
            feedback = gate.process() * y;
            const float want = trim2.process(trim1.process(y));
            ASSERT_EQ(core.process(x), want) << (diatonic ? "diatonic" : "chromatic") << ", sample " << n;
            ASSERT_EQ(core.getGrainMultiple(), multiple) << n;
            multiplesSeen += multiple != lastMultiple ? 1 : 0;
            lastMultiple = multiple;
        }
        EXPECT_GE(multiplesSeen, 2) << "the note change recounts the grain";
        EXPECT_EQ(core.getFeedbackGate().getTarget(), 0.0f);
    }
}

// A setter of the other mode is still taken (with its warning): a chromatic interval in diatonic
// mode sets the ratio and returns it, a scale step in chromatic mode is stored for diatonic use
// and leaves the ratio. An unknown mode changes nothing: the mode and its glide stay.
TEST(DiatonicPitchShifter, TheOtherModesSettersAreTakenAndAnUnknownModeChangesNothing) {
    DiatonicPitchShifter diatonic(kBlock, kRate, 0.5f);
    EXPECT_EQ(diatonic.setChromaticPitchInterval(3.0f), std::exp2(3.0f / 12.0f));
    EXPECT_EQ(diatonic.getTargetRatio(), 1.0f - (1.0f - std::exp2(3.0f / 12.0f)));
    EXPECT_TRUE(diatonic.isDiatonic());

    ChromaticPitchShifter chromatic(kBlock, kRate, 0.5f);
    chromatic.setPitch(-700.0f, false);
    const float ratio = chromatic.getTargetRatio();
    chromatic.setDiatonicPitchInterval(4);
    EXPECT_EQ(chromatic.getComputer().getInterval(), 4);
    EXPECT_EQ(chromatic.getTargetRatio(), ratio);

    for (DiatonicPitchShifter* core : {&diatonic, static_cast<DiatonicPitchShifter*>(&chromatic)}) {
        const bool mode = core->isDiatonic();
        const float glide = core->getPitchSmoothingWeight();
        for (const int type : {2, -1, 5}) {
            core->setMode(type);
            EXPECT_EQ(core->isDiatonic(), mode) << type;
            EXPECT_EQ(core->getPitchSmoothingWeight(), glide) << type;
        }
    }
}

TEST(DiatonicPitchShifter, FeedbackNeedsADelay) {
    // With delay 0 the feedback gate stays shut: feedback 1 sounds as feedback 0.
    DiatonicPitchShifter without(kBlock, kRate, 0.5f);
    DiatonicPitchShifter with(kBlock, kRate, 0.5f);
    with.setFeedback(1.0f);
    for (int i = 0; i < 20000; ++i) {
        const float x = sine(i, 196.0f);
        ASSERT_EQ(without.process(x), with.process(x)) << i;
    }
    // With a delay it feeds back.
    DiatonicPitchShifter delayed(kBlock, kRate, 0.5f);
    DiatonicPitchShifter delayedWith(kBlock, kRate, 0.5f);
    delayed.setSyncTime(0.05f, true);
    delayedWith.setSyncTime(0.05f, true);
    delayedWith.setFeedback(1.0f);
    float difference = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const float x = sine(i, 196.0f);
        difference += std::fabs(delayed.process(x) - delayedWith.process(x));
    }
    EXPECT_GT(difference, 1.0f);
    // The amount is taken past 0..1 (its gain 0.5 x amount held at +-1): 1.5 and -1 feed back
    // otherwise than 1 and 0 do.
    for (const auto& [amount, other] : {std::pair{1.5f, 1.0f}, std::pair{-1.0f, 0.0f}}) {
        DiatonicPitchShifter a(kBlock, kRate, 0.5f);
        DiatonicPitchShifter b(kBlock, kRate, 0.5f);
        a.setSyncTime(0.05f, true);
        b.setSyncTime(0.05f, true);
        a.setFeedback(amount);
        b.setFeedback(other);
        float apart = 0.0f;
        for (int i = 0; i < 20000; ++i) {
            const float x = sine(i, 196.0f);
            apart += std::fabs(a.process(x) - b.process(x));
        }
        EXPECT_GT(apart, 1.0f) << amount;
    }
    // Past an amount of 2 the gain stays at 1: 3 feeds back as 2 does, and -3 as -2.
    for (const auto& [amount, held] : {std::pair{3.0f, 2.0f}, std::pair{-3.0f, -2.0f}}) {
        DiatonicPitchShifter a(kBlock, kRate, 0.5f);
        DiatonicPitchShifter b(kBlock, kRate, 0.5f);
        a.setSyncTime(0.05f, true);
        b.setSyncTime(0.05f, true);
        a.setFeedback(amount);
        b.setFeedback(held);
        for (int i = 0; i < 20000; ++i) {
            const float x = sine(i, 196.0f);
            ASSERT_EQ(a.process(x), b.process(x)) << amount << " " << i;
        }
    }
}

TEST(PitchShifters, SetterFuzzKeepsTheOutputFiniteAndBoundedWithoutAllocating) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {0.0f, 1.0f, 0.5f, -3.0f, 4.0f, nan, inf, -inf, 1e30f};
    ChromaticPitchShifter chromatic(kBlock, kRate, 0.5f);
    DiatonicPitchShifter diatonic(kBlock, kRate, 0.5f);
    std::vector<float> in(kBlock), outL(kBlock), outR(kBlock);
    int n = 0;
    for (float v : values) {
        chromatic.setPitch(v * 2400.0f, false);
        chromatic.setWetDry(v, true);
        chromatic.setFeedback(v);
        chromatic.setHighTrim(v);
        chromatic.setSyncTime(v * 0.5f, v > 0.5f);
        diatonic.setDiatonicPitchInterval(std::isfinite(v) ? saturatedInt(v * 5.0f) : 20);
        diatonic.setKey(std::isfinite(v) ? saturatedInt(v * 4.0f) : 13);
        diatonic.setScale(std::isfinite(v) ? saturatedInt(v * 3.0f) : -2);
        diatonic.setWetDry(v, false);
        diatonic.setFeedback(v);
        diatonic.setHighTrim(v);
        diatonic.changeDelay(v * 0.5f);
        AllocationCounter allocations;
        for (int b = 0; b < 200; ++b) {
            for (int i = 0; i < kBlock; ++i, ++n) {
                in[i] = (n / 5000) % 2 == 1 ? sine(n, 150.0f + 0.01f * static_cast<float>(n % 5000), 1.0f) : 0.0f;
            }
            chromatic.process(in.data(), in.data(), outL.data(), outR.data());
            diatonic.processBlockStereo(in.data(), in.data(), outR.data(), outR.data(), kBlock);
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_TRUE(std::isfinite(outL[i]) && std::isfinite(outR[i])) << v;
                ASSERT_LT(std::fabs(outL[i]) + std::fabs(outR[i]), 8.0f) << v;
            }
        }
        EXPECT_EQ(allocations.count(), 0u) << v;
    }
}

} // namespace
