#pragma once

#include <cstdint>

#include "dsp4-math/BqPeak.h"
#include "dsp4-math/SmoothedValue.h"

// One channel of a three-band parametric equaliser: bass, mid and treble peaking sections in
// series. Gains (clamped to ±12 dB), the mid frequency (clamped to its limits) and the mid Q
// glide with 8 ms smoothers: the bass gain per sample, the others once per block. The
// smoothers start at 0 and glide in unless reset() snaps them.
//
// process allocates, locks and logs nothing; setMidQ logs, so it is for control rate.
class PalomarPEQChannel {
public:
    struct Band {
        float gainDb;
        float freqHz;
        float q;
    };

    PalomarPEQChannel(int blockSize, float sampleRate, const Band& bass, const Band& mid, const Band& treble,
                      float midFreqMin, float midFreqMax);

    // immediate snaps the smoother, otherwise it glides.
    void setBass(float gainDb, bool immediate);
    void setMid(float gainDb, bool immediate);
    void setTreble(float gainDb, bool immediate);
    void setMidFreq(float freqHz, bool immediate);
    // Q = 5.8 × control + 0.2, the control taken as it comes while the law gives a Q above 0.
    // Further below 0 it is taken as 0 (and a NaN too): a Q at or below 0 makes the peak's design
    // divide by zero or turn unstable. A control whose Q is not finite is refused (the Q it would
    // leave in the smoother could never glide away).
    void setMidQ(float control, bool immediate);

    // [first, last) into out (in place allowed); one block of the owner's block size.
    void process(const float* first, const float* last, float* out);

    // Zeroes the sections' states and snaps every smoother to its target.
    void reset();

private:
    [[maybe_unused]] std::int32_t blockSize_; // the block the once-a-block smoothers' rate is worked out for
    BqPeak bass_;
    BqPeak mid_;
    BqPeak treble_;
    SmoothedValue bassGain_;
    SmoothedValue midGain_;
    SmoothedValue trebleGain_;
    SmoothedValue midFreq_;
    SmoothedValue midQ_;
    float midFreqMin_;
    float midFreqMax_;
};
