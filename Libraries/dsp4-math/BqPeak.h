#pragma once

#include "dsp4-math/BqDesignedSection.h"

// Peaking section (cookbook). The gain is stored as A = 10^(dB/40), the section's gain at its
// centre being A²; setAllParameters and setGainLinear take A itself.
class BqPeak : public BqDesignedSection {
public:
    // Undesigned section at 32 kHz, about 100 Hz, Q 1; outputs silence until a setter runs.
    BqPeak();
    explicit BqPeak(float sampleRate);
    // Frequencies at or above half the sample rate are truncated just below it (warning).
    BqPeak(float gainDb, float freqHz, float q, float sampleRate);

    void setAllParameters(float gainFactor, float freqHz, float q) override;
    void getCoefficients(float out[kNumCoefficients]) const override;
    float getGain() const override;
    float getFreq() const override;
    float getQ() const override;

    void setFreq(float freqHz);
    void setGain(float gainDb);
    void setGainLinear(float gainFactor);
    void setQ(float q);
    // Takes effect with the next setter; no redesign here.
    void setSampleRate(float sampleRate);

private:
    void design();
};
