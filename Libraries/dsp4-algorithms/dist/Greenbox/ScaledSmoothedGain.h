#pragma once

#include "dsp4-math/SmoothedGain.h"

// The Greenbox's drive and post gains: a fixed make-up of 10^(dB/20) times a level of at most 1,
// the current value gliding toward that product by 1 - exp(-2 pi / (period x rate)) a sample and
// multiplying each sample. It is the math library's smoothed gain stage under the overdrive's own
// name for it, adding nothing, so the two cannot drift apart. One owner thread.
class ScaledSmoothedGain : public SmoothedGain {
public:
    using SmoothedGain::SmoothedGain;
};
