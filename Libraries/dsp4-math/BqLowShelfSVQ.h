#pragma once

#include "dsp4-math/BqDesignedSection.h"

// Low shelf (cookbook) parameterised by Q (β = 2·√A·α). Gain stored as A = 10^(dB/40).
// The equaliser display builds these from the user's settings, so the designing
// constructor and setFreq keep the frequency below sampleRate·0.495.
class BqLowShelfSVQ : public BqDesignedSection {
public:
    explicit BqLowShelfSVQ(float sampleRate);
    // Frequencies above sampleRate·0.495 are truncated to it (warning).
    BqLowShelfSVQ(float gainDb, float freqHz, float q, float sampleRate);

    // Takes A; the frequency is used as given.
    void setAllParameters(float gainFactor, float freqHz, float q) override;
    void getCoefficients(float out[kNumCoefficients]) const override;
    float getGain() const override;
    float getFreq() const override;
    float getQ() const override;

    // Clamps to sampleRate·0.495 without a message.
    void setFreq(float freqHz);
    void setGain(float gainDb);
    void setGainLinear(float gainFactor);
    void setQ(float q);
    void setAllParametersDb(float gainDb, float freqHz, float q);

private:
    void design();
};
