#pragma once

#include <vector>

#include "dsp4-math/StandardTaper.h"
#include "modulation/ChorusCE2/ChorusCECore.h"

// The bucket-brigade chorus with an effect level: the delayed path's band limit follows the
// level ("t15r" of the knob 0..1, limited, NaN taken as 0), about 16 dB lower in mid band at 0
// (ChorusCECore tells the circuit). Mono, in place on the unit's buffer.
class ChorusCE2B : public ChorusCECore {
public:
    ChorusCE2B(int blockSize, float sampleRate);

    // blockSize samples in place.
    void process(float* samples);
    void setEffectLevel(float knob, bool immediate);
    float* getMonoBuffer() { return workBuffer.data(); }

private:
    StandardTaper levelTaper;
    ChorusCE2BLevelFilter levelFilter;
    ChorusCEDeEmphasis deEmphasis;
};
