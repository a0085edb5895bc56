#pragma once

#include "dsp4-math/BqDesignedSectionDouble.h"

// Double-precision BqLowShelf (slope S = Q/4, A = 10^(dB/40)).
class BqLowShelfDouble : public BqDesignedSectionDouble {
public:
    explicit BqLowShelfDouble(double sampleRate);
    // Frequencies at or above half the sample rate are truncated just below it (warning).
    BqLowShelfDouble(double gainDb, double freqHz, double q, double sampleRate);

    double getGain() const;
    double getFreq() const;
    double getQ() const;

    void setFreq(double freqHz);
    void setGain(double gainDb);
    void setQ(double q);

private:
    void design();
};
