#pragma once

#include "delay/DelayFilter/BoilerPlateDelayFilter.h"

// The stereo filtered digital delay: the filtered delay with the right sweep LFO a quarter period
// (90°) ahead of the left, so the two band-passes move apart.
class BoilerPlateStereoFilter : public BoilerPlateDelayFilter {
public:
    BoilerPlateStereoFilter(int blockSize, float sampleRate, float maxDelaySec)
        : BoilerPlateDelayFilter(blockSize, sampleRate, maxDelaySec, 90.0f) {}
};
