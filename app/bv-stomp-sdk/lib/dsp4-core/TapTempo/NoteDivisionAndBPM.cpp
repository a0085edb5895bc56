#include "dsp4-core/TapTempo/NoteDivisionAndBPM.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kTag = "NoteDivisionAndBPM";

struct NoteDivision {
    const char* name;
    // The note's length in milliseconds at 1 BPM: seconds = (msAtOneBpm / bpm) / 1000.
    float msAtOneBpm;
};

// Indexed by the stored division; 0 is free time.
constexpr NoteDivision kNoteDivisions[] = {
    {"off", 0.0f},
    {"whole", 240000.0f},
    {"half", 120000.0f},
    {"dottedHalf", 180000.0f},
    {"halfNoteTriplet", 80000.0f},
    {"quarter", 60000.0f},
    {"dottedQuarter", 90000.0f},
    {"quarterNoteTriplet", 40000.0f},
    {"eighth", 30000.0f},
    {"dottedEighth", 45000.0f},
    {"eighthNoteTriplet", 20000.0f},
    {"sixteenthNote", 15000.0f},
    {"dottedSixteenthNote", 22500.0f},
    {"sixteenthNoteTriplet", 10000.0f},
    {"thirtySecondsNote", 7500.0f},
    {"dottedThirtySecondsNote", 11250.0f},
    {"thirtySecondsNoteTriplet", 5000.0f},
    {"sixtyFourthsNote", 3750.0f},
    {"dottedSixtyFourthsNote", 5625.0f},
    {"sixtyFourthsNoteTriplet", 2500.0f},
};
constexpr std::int32_t kDivisionCount = static_cast<std::int32_t>(std::size(kNoteDivisions));
constexpr std::int32_t kOff = 0;
constexpr std::int32_t kDottedHalf = 3;
constexpr std::int32_t kQuarter = 5;

// An index that no name produces stands for a quarter note.
const NoteDivision& noteDivisionAt(std::int32_t index) {
    return index >= 0 && index < kDivisionCount ? kNoteDivisions[index] : kNoteDivisions[kQuarter];
}

std::int32_t noteDivisionIndex(const std::string& name) {
    for (std::int32_t index = 0; index < kDivisionCount; ++index) {
        if (name == kNoteDivisions[index].name) {
            return index;
        }
    }
    return kOff;
}

float noteDivisionTimeSec(std::int32_t index, float bpm) {
    if (index == kDottedHalf) {
        // A half note plus half of it, in this order, so the single-precision result is the
        // device's own.
        const float halfMs = noteDivisionAt(2).msAtOneBpm / bpm;
        return (halfMs * 0.5f + halfMs) / 1000.0f;
    }
    return (noteDivisionAt(index).msAtOneBpm / bpm) / 1000.0f;
}

} // namespace

NoteDivisionAndBPM::NoteDivisionAndBPM(float bpm, float timeSec, float lowerBoundSec, float upperBoundSec,
                                       const std::string& noteDivision)
    : bpm(bpm), timeSec(timeSec), lowerBoundSec(lowerBoundSec), upperBoundSec(upperBoundSec),
      noteDivision(noteDivisionIndex(noteDivision)) {}

float NoteDivisionAndBPM::getTimeSec() {
    if (noteDivision != kOff) {
        setTimeBoundsCheck(noteDivisionTimeSec(noteDivision, bpm));
    }
    vlx::VelmarLogger::log(kTag, "NoteDivision getTimeSec, timeSec: %f", timeSec);
    return timeSec;
}

void NoteDivisionAndBPM::setTimeSec(float seconds) {
    noteDivision = kOff;
    setTimeBoundsCheck(seconds);
}

float NoteDivisionAndBPM::setTimeBoundsCheck(float seconds) {
    vlx::VelmarLogger::log(kTag, "NoteDivision setTimeBoundsCheck, input: %f ,upperBoundsec: %f, lowerBoundSec: %f",
                           seconds, upperBoundSec, lowerBoundSec);
    // A NaN fails both bound tests, and the greater of 0 and a NaN is 0, which lies below a
    // positive lower bound: the time unit would pass 0 s on to its algorithm. A NaN names no time,
    // so the stored time stands and is returned.
    if (std::isnan(seconds)) {
        return timeSec;
    }
    if (seconds > upperBoundSec) {
        timeSec = upperBoundSec;
    } else if (seconds < lowerBoundSec) {
        timeSec = lowerBoundSec;
    } else {
        timeSec = std::max(0.0f, seconds);
    }
    return timeSec;
}

void NoteDivisionAndBPM::setBpm(float newBpm) {
    if (newBpm >= 0.0f) {
        bpm = newBpm;
    }
}

void NoteDivisionAndBPM::setNoteDivision(const std::string& name) {
    noteDivision = noteDivisionIndex(name);
}

std::string NoteDivisionAndBPM::getNoteDivision() const {
    return noteDivisionAt(noteDivision).name;
}
