#pragma once

#include "dsp4-math/BqDesignedSection.h"

// Band-pass section (cookbook, 0 dB at the centre) scaled by a linear gain. It has no
// setAllParameters of its own: the interface slot only warns.
class BqBandPass : public BqDesignedSection {
public:
    explicit BqBandPass(float sampleRate);
    // Frequencies at or above half the sample rate are truncated just below it (warning).
    BqBandPass(float gainDb, float freqHz, float q, float sampleRate);

    float getGain() const override;
    float getFreq() const override;
    float getQ() const override;

    void setFreq(float freqHz);
    void setGain(float gainDb);
    void setQ(float q);

private:
    void design();
};
