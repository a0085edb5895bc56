#pragma once

#include "dsp4-math/DelayRing.h"

// The wave-morphing synthesiser's sample ring: the fixed-length ring the band-voice synthesisers and
// the freeze effects share (DelayRing) under the synthesiser's name for it. Built with (length,
// reserve), it holds length + 1 samples; each step reads the oldest sample and writes the new one in
// its place, so it delays by length + 1 samples. It adds no state and no arithmetic of its own.
// Built at control rate (it allocates); step allocates nothing.
class SampleRing : public DelayRing {
public:
    using DelayRing::DelayRing;
};
