#pragma once

#include "dsp4-math/SmoothedGain.h"

// The Greenbox's drive and post gains: a fixed make-up of 10^(dB/20) times a level of at most 1,
// the current value gliding toward that product by 1 - exp(-2 pi / (period x rate)) a sample and
// multiplying each sample. It is the math library's smoothed gain stage under the overdrive's own
// name for it, so the two cannot drift apart; it adds only the overdrive's names for the level
// setters, each the stage's own step. One owner thread.
class ScaledSmoothedGain : public SmoothedGain {
public:
    using SmoothedGain::SmoothedGain;

    // The target (at most 1), which the current value then glides toward.
    void setTarget(float v) { setLevel(v); }
    // The target (at most 1) and the current value at once.
    void setImmediate(float v) { setLevelNow(v); }
    // The current value put at the target.
    void snap() { jump(); }
};
