#pragma once

#include "dsp4-math/SVCore.h"

// State-variable High-pass (12 dB/octave); blocks DC.
class SVHpf : public SVCore {
public:
    // gainDb is unused; the argument list matches the biquads'. A sample rate <= 0 is logged
    // as an error; a Q <= 0 is logged and replaced by 0.707.
    SVHpf(float gainDb, float freqHz, float q, float sampleRate);

    // A Q <= 0 is logged and replaced by 1. None of the setters touches the state.
    void setFreqAndQ(float freqHz, float q);
    void setFreq(float freqHz);
    void setQ(float q);

private:
    void design();

    float freqHz_;
    float q_;
    float sampleRate_;
};
