/*
 * Measures each press against the previous one and either starts a run from that interval or
 * blends it into the run's mean.
 */
#include "dsp4-core/TapTempo/TapButton.h"

#include "dsp4-utility/VelmarLogger.h"

namespace {
constexpr const char* kTag = "TapButton";
constexpr float kLongestIntervalSec = 2.0f;
// A new interval continues the run while it stays within 25 % of the run's reference.
constexpr float kLowestRatio = 0.75f;
constexpr float kHighestRatio = 1.25f;
// Weight of the old mean; the new interval gets 1 - 0.6 (0.39999998 in single precision).
constexpr float kMeanWeight = 0.6f;
constexpr float kNoInterval = -1.0f;
} // namespace

float TapButton::tap(float pressTimeSec) {
    vlx::VelmarLogger::log(kTag, "tap press recognized @ timestamp %fs", pressTimeSec);
    const std::int32_t taps = numTaps + 1;
    const float sincePrevious = pressTimeSec - lastTapTime;
    lastTapTime = pressTimeSec;
    numTaps = taps;

    // The press time and count are already stored, so a late press still serves as the starting
    // point of the next interval.
    if (sincePrevious > kLongestIntervalSec) {
        return kNoInterval;
    }
    if (taps <= 1) {
        interval = kNoInterval;
        return kNoInterval;
    }
    vlx::VelmarLogger::log(kTag, "tap interval =  %4.3fs, numTaps = %d", sincePrevious, taps);

    const float ratio = sincePrevious / referenceInterval;
    // Against a 0.5 s reference, 0.6 s gives 1.2 and is averaged, while 0.7 s gives 1.4 and
    // restarts.
    if (taps == 2 || ratio < kLowestRatio || ratio > kHighestRatio) {
        interval = sincePrevious;
        averageInterval = sincePrevious;
        referenceInterval = sincePrevious;
        return sincePrevious;
    }
    // A mean of 0.5 s and a new 0.6 s give 0.24 + 0.3 = 0.54 s; the reference stays put.
    averageInterval = (1.0f - kMeanWeight) * sincePrevious + kMeanWeight * averageInterval;
    interval = averageInterval;
    vlx::VelmarLogger::log(kTag, "new interval calculated = %4.3fs", interval);
    return interval;
}
