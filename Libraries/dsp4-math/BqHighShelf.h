#pragma once

#include "dsp4-math/BqDesignedSection.h"

// High shelf (cookbook) parameterised by the shelf slope: the Q handed in is stored as
// S = Q/4, so Q 4 is the steepest slope without overshoot. Gain stored as A = 10^(dB/40),
// the shelf plateau being A²; setAllParameters and setGainLinear take A.
class BqHighShelf : public BqDesignedSection {
public:
    explicit BqHighShelf(float sampleRate);
    // Frequencies at or above half the sample rate are truncated just below it (warning).
    BqHighShelf(float gainDb, float freqHz, float q, float sampleRate);

    void setAllParameters(float gainFactor, float freqHz, float q) override;
    void getCoefficients(float out[kNumCoefficients]) const override;
    float getGain() const override;
    float getFreq() const override;
    float getQ() const override;

    void setFreq(float freqHz);
    void setGain(float gainDb);
    void setGainLinear(float gainFactor);
    void setQ(float q);

private:
    void design();
};
