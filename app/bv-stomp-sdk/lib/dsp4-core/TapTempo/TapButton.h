#pragma once

#include <cstdint>

// Turns the times of successive tap-tempo presses into a beat interval. The first interval of
// a run is taken as it is; later intervals within 25 % of the interval that started the run
// are folded into a running mean, and one further off starts a new run. A press more than 2 s
// after the previous one gives no result, and the run it interrupted is not forgotten: the next
// press within 2 s is judged against that run's reference again.
//
// Press times are seconds on a steady clock chosen by the owner (the first press is measured
// from time 0). Used by its owner's thread only.
class TapButton {
public:
    // The interval in seconds after this press, or -1 when there is none yet.
    float tap(float pressTimeSec);

private:
    std::int32_t numTaps = 0;
    float lastTapTime = 0.0f;
    float interval = 0.0f;          // last interval reported, -1 when none
    float referenceInterval = 0.0f; // the interval that started the current run
    float averageInterval = 0.0f;   // running mean of the current run
};
