#pragma once

#include "dsp4-math/SVCore.h"

// State-variable low shelf: gain 10^(dB/20) at DC, unity at high frequencies, half the dB
// at the corner.
// The gain is kept as A = 10^(dB/40).
class SVLowShelf : public SVCore {
public:
    // A sample rate <= 0 is logged as an error; a Q <= 0 is logged and replaced by 0.707.
    SVLowShelf(float gainDb, float freqHz, float q, float sampleRate);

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
