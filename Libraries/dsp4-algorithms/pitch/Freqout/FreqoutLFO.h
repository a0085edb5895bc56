#pragma once

#include <cstdint>
#include <vector>

#include "dsp4-math/LfoSine.h"
#include "dsp4-math/LinearRamp.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// The feedback tone: a sine at the chosen frequency, scaled by the level ("t25" of its control,
// up to 0.5) and by a swell: a ramp from -1 to +1 that climbs while the direction is positive
// (0.09 to 4.3 s for a full swing, from the onset control) and falls otherwise (0.09 to 0.5 s),
// through an S-curve to a gain of 0 to 1. Rise, fall and level step once a block. Positions
// outside 0..1 are logged and limited. Built on a control thread; process allocates nothing.
class FreqoutLFO {
public:
    FreqoutLFO(int blockSize, int hopSize, float sampleRate);

    void setOnset(float onset, bool immediate);
    void setLevel(float level, bool immediate);
    static float shape(float x);
    // One block of blockSize samples into output.
    void process(float frequency, float direction, float* output);

private:
    std::int32_t blockSize;
    [[maybe_unused]] std::int32_t hopSize; // stored with the block size; the generator runs once per block
    float sampleRate;
    std::vector<float> toneBuffer;
    SmoothedValue riseTime;
    SmoothedValue fallTime;
    SmoothedValue level;
    StandardTaper levelTaper;
    LfoSine tone;
    LinearRamp envelope;
};
