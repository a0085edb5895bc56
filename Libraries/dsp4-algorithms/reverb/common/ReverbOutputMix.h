#pragma once

#include "dsp4-math/SmoothedPair.h"

// The output mixers of the record-driven reverbs: per side out = dry x input + wet x reverb, the
// (dry, wet) pair of each side gliding to its targets with one time constant, a step per sample.
// One owner thread; mix allocates, locks and logs nothing.
class ReverbOutputMix {
public:
    ReverbOutputMix(float dryLeft, float wetLeft, float dryRight, float wetRight, float timeSec, float sampleRate);

    // Both sides take (dry, wet): at once, or as targets to glide to.
    void set(float dry, float wet, bool immediate);

    // count samples; an output may be its side's dry or wet input.
    void mix(const float* dryL, const float* dryR, const float* wetL, const float* wetR, float* outL, float* outR,
             int count);

private:
    SmoothedPair left_;
    SmoothedPair right_;
};
