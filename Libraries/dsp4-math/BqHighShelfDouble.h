#pragma once

#include "dsp4-math/BqDesignedSectionDouble.h"

// Double-precision BqHighShelf (slope S = Q/4, A = 10^(dB/40)). Takes and reports floats;
// designs and filters in double.
class BqHighShelfDouble : public BqDesignedSectionDouble {
public:
    explicit BqHighShelfDouble(float sampleRate);
    // Frequencies at or above half the sample rate are truncated just below it (warning).
    BqHighShelfDouble(float gainDb, float freqHz, float q, float sampleRate);

    void setAllParameters(float gainFactor, float freqHz, float q);
    float getGain() const;
    float getFreq() const;
    float getQ() const;

    void setFreq(float freqHz);
    void setGain(float gainDb);
    void setGainLinear(float gainFactor);
    void setQ(float q);

private:
    void design();
};
