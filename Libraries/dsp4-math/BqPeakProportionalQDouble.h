#pragma once

#include "dsp4-math/BqDesignedSectionDouble.h"

// Double-precision BqPeakProportionalQ: A = 10^(dB/40) shapes the response and the gain in
// dB sets the widened Q; every setter keeps the two in step.
class BqPeakProportionalQDouble : public BqDesignedSectionDouble {
public:
    explicit BqPeakProportionalQDouble(double sampleRate);
    // Frequencies at or above half the sample rate are truncated just below it (warning).
    BqPeakProportionalQDouble(double gainDb, double freqHz, double q, double sampleRate);

    void setAllParameters(double gainFactor, double freqHz, double q);
    double getGain() const;
    double getFreq() const;
    double getQ() const;

    void setFreq(double freqHz);
    void setGain(double gainDb);
    void setGainLinear(double gainFactor);
    void setQ(double q);

private:
    void design();

    double gainDb_ = 0.0;
};
