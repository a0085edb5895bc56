#pragma once

#include "pitch/DiatonicPitch/DiatonicPitchShifter.h"

// The pitch-shifter core fixed in chromatic mode, its pitch given in cents (-2,400 to 2,400),
// gliding at 5 Hz. One block shifts the mono sum of the inputs and mixes it equal-power with
// that sum on both outputs. Threading as DiatonicPitchShifter.
class ChromaticPitchShifter : public DiatonicPitchShifter {
public:
    ChromaticPitchShifter(int blockSize, float sampleRate, float maxDelaySeconds);

    void setPitch(float cents, bool immediate);
    // One block of blockSize samples; outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    using DiatonicPitchShifter::process;
};
