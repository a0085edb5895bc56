/*
 * Checks how taps become a beat interval, and how a time or a rate follows a tempo through a named
 * note division. TapButton carries state from one press to the next, so a case replays its presses
 * in order on a fresh button. The time holder is either locked to a division, when a tempo change
 * recomputes the time, or "off", when a directly set time stands; setting a time or rate directly
 * switches it to "off". The rate variant applies the same rules to the reciprocal, in Hz.
 */
#include "dsp4-core/TapTempo/NoteDivisionAndBPM.h"
#include "dsp4-core/TapTempo/NoteDivisionAndBpmHz.h"
#include "dsp4-core/TapTempo/TapButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

TEST(TapButton, TurnsPressTimesIntoABeatInterval) {
    struct Press {
        float timeSec;
        float interval; // -1: none
    };
    struct Case {
        const char* what;
        std::vector<Press> presses;
    };
    // Weights of the running mean in single precision: 0.6 on the old mean, 1 - 0.6 on the new.
    const float meanOf06And05 = (1.0f - 0.6f) * (11.1f - 10.5f) + 0.6f * 0.5f;
    // Gaps of 0.5 and then 0.6 give 0.4 x 0.6 + 0.6 x 0.5 = 0.54, while a gap of 0.7 after 0.5 is
    // returned unaveraged. The restart limit lies between the ratios 1.2 and 1.4; these rows do
    // not fix it more closely.
    const Case kCases[] = {
        {"steady taps; the first comes more than 2 s after time 0",
         {{10.0f, -1.0f}, {10.5f, 0.5f}, {11.0f, 0.5f}, {11.5f, 0.5f}}},
        {"a first press within 2 s of time 0 gives nothing either", {{1.0f, -1.0f}, {1.5f, 0.5f}}},
        {"1.4 times the reference restarts the run", {{10.0f, -1.0f}, {10.5f, 0.5f}, {11.2f, 11.2f - 10.5f}}},
        {"1.2 times the reference is averaged", {{10.0f, -1.0f}, {10.5f, 0.5f}, {11.1f, meanOf06And05}}},
        {"a pause gives nothing, and the run before it still counts",
         {{1.0f, -1.0f}, {1.5f, 0.5f}, {4.0f, -1.0f}, {4.5f, 0.5f}}},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.what);
        TapButton button;
        for (const auto& press : testCase.presses) {
            EXPECT_FLOAT_EQ(button.tap(press.timeSec), press.interval) << "press at " << press.timeSec;
        }
    }
    // Guards the expected value itself, since it is built from rounded float differences instead
    // of a literal.
    EXPECT_NEAR(meanOf06And05, 0.54f, 1e-6f);
}

// Each division's time to the bit: its milliseconds at 1 bpm over the tempo, then over 1000, so
// (k / bpm) / 1000; the dotted half is half of the half note's b = 120000 / bpm added to b, then
// over 1000. At 21.5 and 24.5 bpm these forms land a float step away from 60 / bpm x beats and
// from 180000 / bpm / 1000, so another order of the same arithmetic is told apart.
TEST(NoteDivisionAndBPM, LocksTheTimeToEveryNoteDivision) {
    struct Division {
        const char* name;
        float beats;
        // 0 marks the dotted half, which is built from the half note further down instead of from
        // a factor of its own.
        float msAtOneBpm;
    };
    const Division kDivisions[] = {
        {"whole", 4.0f, 240000.0f},
        {"half", 2.0f, 120000.0f},
        {"dottedHalf", 3.0f, 0.0f},
        {"halfNoteTriplet", 4.0f / 3.0f, 80000.0f},
        {"quarter", 1.0f, 60000.0f},
        {"dottedQuarter", 1.5f, 90000.0f},
        {"quarterNoteTriplet", 2.0f / 3.0f, 40000.0f},
        {"eighth", 0.5f, 30000.0f},
        {"dottedEighth", 0.75f, 45000.0f},
        {"eighthNoteTriplet", 1.0f / 3.0f, 20000.0f},
        {"sixteenthNote", 0.25f, 15000.0f},
        {"dottedSixteenthNote", 0.375f, 22500.0f},
        {"sixteenthNoteTriplet", 1.0f / 6.0f, 10000.0f},
        {"thirtySecondsNote", 0.125f, 7500.0f},
        {"dottedThirtySecondsNote", 0.1875f, 11250.0f},
        {"thirtySecondsNoteTriplet", 1.0f / 12.0f, 5000.0f},
        {"sixtyFourthsNote", 0.0625f, 3750.0f},
        {"dottedSixtyFourthsNote", 0.09375f, 5625.0f},
        {"sixtyFourthsNoteTriplet", 1.0f / 24.0f, 2500.0f},
    };
    for (const float bpm : {120.0f, 97.0f, 21.5f, 24.5f}) {
        for (const auto& division : kDivisions) {
            // The bounds of 0 and 20 s keep clamping out of the comparison: the longest time here,
            // a whole at 21.5 bpm, is about 11.2 s.
            NoteDivisionAndBPM time(bpm, 1.0f, 0.0f, 20.0f, division.name);
            EXPECT_EQ(time.getNoteDivision(), division.name);
            float expected = (division.msAtOneBpm / bpm) / 1000.0f;
            if (division.msAtOneBpm == 0.0f) {
                const float half = 120000.0f / bpm;
                expected = (half * 0.5f + half) / 1000.0f;
            }
            EXPECT_EQ(time.getTimeSec(), expected) << division.name << " at " << bpm;
            // A second check by way of beats; the tolerance is one millionth of the expected time,
            // so short divisions are held as tightly as long ones.
            EXPECT_NEAR(time.getTimeSec(), division.beats * 60.0f / bpm, 1e-6f * division.beats * 60.0f / bpm)
                << division.name << " at " << bpm;
        }
    }
    // Proves that 21.5 bpm really separates the forms; at a tempo where they round alike, the
    // exact comparison above could not tell them apart.
    const float half = 120000.0f / 21.5f;
    EXPECT_NE((half * 0.5f + half) / 1000.0f, (180000.0f / 21.5f) / 1000.0f);
    EXPECT_NE((60000.0f / 21.5f) / 1000.0f, 60.0f / 21.5f);
}

TEST(NoteDivisionAndBPM, FollowsTheTempoOnlyWhileLocked) {
    NoteDivisionAndBPM time(120.0f, 1.0f, 0.001f, 2.0f, "quarter");
    EXPECT_FLOAT_EQ(time.getTimeSec(), 0.5f);
    time.setBpm(60.0f);
    EXPECT_FLOAT_EQ(time.getTimeSec(), 1.0f);
    // Setting the time drops the lock, so the tempo change below leaves 0.3 s alone; a quarter at
    // 120 would be 0.5 s.
    time.setTimeSec(0.3f);
    EXPECT_EQ(time.getNoteDivision(), "off");
    time.setBpm(120.0f);
    EXPECT_FLOAT_EQ(time.getTimeSec(), 0.3f);
}

TEST(NoteDivisionAndBPM, ClampsTimesToItsBounds) {
    struct Case {
        const char* what;
        float bpm;
        const char* division;
        float lowerSec;
        float upperSec;
        float freeTimeSec; // set when the division is "off"
        float expectedSec;
    };
    // At tempo 0 the division yields infinity, which the upper bound cuts to 1.5. The sixteenth
    // triplet at 120 is 0.5 / 6, about 0.083 s, and is raised to 0.1. In the last row the time
    // before is the 0.5 s given to the constructor.
    const Case kCases[] = {
        {"a whole at 40 BPM is 6 s", 40.0f, "whole", 0.03f, 1.5f, 0.0f, 1.5f},
        {"tempo 0 makes a locked time endless", 0.0f, "quarter", 0.03f, 1.5f, 0.0f, 1.5f},
        {"negative free time, lower bound 0", 120.0f, "off", 0.0f, 1.5f, -1.0f, 0.0f},
        {"negative free time, lower bound 0.03", 120.0f, "off", 0.03f, 1.5f, -1.0f, 0.03f},
        {"negative bounds still keep time at 0 or above", 120.0f, "off", -5.0f, 1.5f, -1.0f, 0.0f},
        {"a sixteenth triplet below the lower bound", 120.0f, "sixteenthNoteTriplet", 0.1f, 1.5f, 0.0f, 0.1f},
        {"a NaN free time keeps the time before", 120.0f, "off", 0.03f, 1.5f,
         std::numeric_limits<float>::quiet_NaN(), 0.5f},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.what);
        NoteDivisionAndBPM time(testCase.bpm, 0.5f, testCase.lowerSec, testCase.upperSec, testCase.division);
        // A direct time on a locked case would unlock it and replace the value under test.
        if (time.getNoteDivision() == "off") {
            time.setTimeSec(testCase.freeTimeSec);
        }
        EXPECT_FLOAT_EQ(time.getTimeSec(), testCase.expectedSec);
    }
}

TEST(NoteDivisionAndBPM, StartsAtADefinedTempoAndIgnoresInvalidOnes) {
    NoteDivisionAndBPM time;
    EXPECT_FLOAT_EQ(time.getBpm(), 120.0f);
    EXPECT_FLOAT_EQ(time.getTimeSec(), 0.0f);
    EXPECT_FLOAT_EQ(time.getLowerBoundSec(), 0.0f);
    EXPECT_FLOAT_EQ(time.getUpperBoundSec(), 5.0f);
    EXPECT_EQ(time.getNoteDivision(), "off");

    // Negative and NaN tempos are dropped, but 0 below is accepted as a tempo.
    time.setBpm(-10.0f);
    time.setBpm(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(time.getBpm(), 120.0f);
    time.setBpm(0.0f);
    EXPECT_FLOAT_EQ(time.getBpm(), 0.0f);
}

TEST(NoteDivisionAndBPM, MatchesDivisionNamesExactly) {
    NoteDivisionAndBPM time(120.0f, 0.2f, 0.0f, 5.0f, "quarter");
    for (const char* unknown : {"Quarter", "quarter ", "", "sixteenth"}) {
        // Locks again first, so that "off" must come from the unknown name and not from the round
        // before.
        time.setNoteDivision("quarter");
        time.setNoteDivision(unknown);
        EXPECT_EQ(time.getNoteDivision(), "off") << '"' << unknown << '"';
    }
}

TEST(NoteDivisionAndBpmHz, HoldsARateAsItsPeriod) {
    NoteDivisionAndBpmHz rate(120.0f, 2.0f, 0.1f, 10.0f, "off");
    EXPECT_FLOAT_EQ(rate.getHz(), 2.0f);
    // 20 Hz is a period of 0.05 s, shorter than the 0.1 s that belongs to the upper bound of 10
    // Hz: the highest rate is the shortest period.
    rate.setHz(20.0f); // above the highest rate
    EXPECT_FLOAT_EQ(rate.getHz(), 10.0f);
    rate.setHz(0.01f); // below the lowest rate
    EXPECT_FLOAT_EQ(rate.getHz(), 0.1f);

    rate.setNoteDivision("quarter");
    EXPECT_FLOAT_EQ(rate.getHz(), 2.0f);
    // Still locked, so the rate becomes 90 / 60 = 1.5 beats per second.
    rate.setBpm(90.0f);
    EXPECT_FLOAT_EQ(rate.getHz(), 1.5f);
    rate.setHz(3.0f);
    EXPECT_EQ(rate.getNoteDivision(), "off");

    rate.setUpperBoundHz(4.0f);
    rate.setHz(8.0f);
    EXPECT_FLOAT_EQ(rate.getHz(), 4.0f);
    rate.setLowerBoundHz(1.0f);
    rate.setHz(0.5f);
    EXPECT_FLOAT_EQ(rate.getHz(), 1.0f);
}
