#pragma once

#include "dsp4-math/BqDesignedSection.h"

// Peaking section built around a second-order all-pass: boost and cut of the same size have
// the same bandwidth. Gain stored as G = 10^(dB/20), the gain at the centre; unlike BqPeak,
// setAllParameters takes the gain in dB.
class BqPeak2 : public BqDesignedSection {
public:
    explicit BqPeak2(float sampleRate);
    // Frequencies at or above half the sample rate are truncated just below it (warning).
    BqPeak2(float gainDb, float freqHz, float q, float sampleRate);

    void setAllParameters(float gainDb, float freqHz, float q) override;
    float getGain() const override;
    float getFreq() const override;
    float getQ() const override;

    void setFreq(float freqHz);
    void setGain(float gainDb);
    void setQ(float q);

private:
    void design();
};
