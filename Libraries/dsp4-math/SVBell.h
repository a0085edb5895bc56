#pragma once

#include "dsp4-math/SVCore.h"

// State-variable bell (peaking) filter: gain 10^(dB/20) at the centre, unity far from it; the
// damping shrinks with the gain (k = 1/(Q·A)), so boost and cut of the same size mirror
// each other.
// The gain is kept as A = 10^(dB/40).
class SVBell : public SVCore {
public:
    // A sample rate <= 0 is logged as an error; a Q <= 0 is logged and replaced by 0.707.
    SVBell(float gainDb, float freqHz, float q, float sampleRate);

    // A Q <= 0 is logged and replaced by 1. None of the setters touches the state.
    void setAllParameters(float gainDb, float freqHz, float q);
    void setFreq(float freqHz);
    void setGainDB(float gainDb);
    void setQ(float q);

private:
    void design();

    float gain_;
    float freqHz_;
    float q_;
    float sampleRate_;
};
