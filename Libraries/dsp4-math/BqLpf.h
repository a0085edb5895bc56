#pragma once

#include "dsp4-math/BqDesignedSection.h"

// Low-pass section (cookbook design) with its numerator scaled by a linear gain g; the gain is
// given in dB to the constructor and setGain, and as the factor g to setAllParameters.
class BqLpf : public BqDesignedSection {
public:
    explicit BqLpf(float sampleRate);
    // Frequencies at or above half the sample rate are truncated just below it (warning).
    BqLpf(float gainDb, float freqHz, float q, float sampleRate);

    void setAllParameters(float gain, float freqHz, float q) override;
    void getCoefficients(float out[kNumCoefficients]) const override;
    float getGain() const override;
    float getFreq() const override;
    float getQ() const override;

    void setFreq(float freqHz);
    void setGain(float gainDb);
    void setQ(float q);

private:
    void design();
};
