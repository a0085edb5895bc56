#pragma once

#include "delay/DelayFilter/BoilerPlateDelayFilter.h"

// The stereo filtered digital delay: the filtered delay with the right sweep LFO a quarter period
// (90°) ahead of the left, so the two band-passes move apart.
// Its setters are the filtered delay's, in the same forms: the sweep and the resonance take the
// value alone (no ramp holds either), so the unit's handlers pass no init flag to them.
class BoilerPlateStereoFilter : public BoilerPlateDelayFilter {
public:
    BoilerPlateStereoFilter(int blockSize, float sampleRate, float maxDelaySec)
        : BoilerPlateDelayFilter(blockSize, sampleRate, maxDelaySec, 90.0f) {}
};
