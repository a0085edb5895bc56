#pragma once

#include "dsp4-math/BqDesignedSectionDouble.h"

// Double-precision BqPeak: gain stored as A = 10^(dB/40); setAllParameters and
// setGainLinear take A.
class BqPeakDouble : public BqDesignedSectionDouble {
public:
    // Undesigned section at 32 kHz, about 100 Hz, Q 1; outputs silence until a setter runs.
    BqPeakDouble();
    explicit BqPeakDouble(double sampleRate);
    // Frequencies at or above half the sample rate are truncated just below it (warning).
    BqPeakDouble(double gainDb, double freqHz, double q, double sampleRate);

    void setAllParameters(double gainFactor, double freqHz, double q);
    double getGain() const;
    double getFreq() const;
    double getQ() const;

    void setFreq(double freqHz);
    void setGain(double gainDb);
    void setGainLinear(double gainFactor);
    void setQ(double q);
    // Takes effect with the next setter; no redesign here.
    void setSampleRate(double sampleRate);

private:
    void design();
};
