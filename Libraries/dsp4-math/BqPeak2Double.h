#pragma once

#include "dsp4-math/BqDesignedSectionDouble.h"

// Double-precision BqPeak2: gain stored as G = 10^(dB/20), the gain at the centre;
// setAllParameters takes dB.
class BqPeak2Double : public BqDesignedSectionDouble {
public:
    explicit BqPeak2Double(double sampleRate);
    // Frequencies at or above half the sample rate are truncated just below it (warning).
    BqPeak2Double(double gainDb, double freqHz, double q, double sampleRate);

    void setAllParameters(double gainDb, double freqHz, double q);
    double getGain() const;
    double getFreq() const;
    double getQ() const;

    void setFreq(double freqHz);
    void setGain(double gainDb);
    void setQ(double q);

private:
    void design();
};
