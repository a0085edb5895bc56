#pragma once

#include "dsp4-math/BqDesignedSection.h"

// Peaking section whose bandwidth widens as its gain approaches 0 dB (the Q used is
// Q·√(1 - 1/p²), p = 10^max(|dB|/40, 0.01)), as analogue graphic equalisers behave. The gain
// is kept both as A = 10^(dB/40), which shapes the response, and in dB, which sets the Q;
// every setter keeps the two in step.
class BqPeakProportionalQ : public BqDesignedSection {
public:
    explicit BqPeakProportionalQ(float sampleRate);
    // Frequencies at or above half the sample rate are truncated just below it (warning).
    BqPeakProportionalQ(float gainDb, float freqHz, float q, float sampleRate);

    void setAllParameters(float gainFactor, float freqHz, float q) override;
    float getGain() const override;
    float getFreq() const override;
    float getQ() const override;

    void setFreq(float freqHz);
    void setGain(float gainDb);
    void setGainLinear(float gainFactor);
    void setQ(float q);

private:
    void design();

    float gainDb_ = 0.0f;
};
