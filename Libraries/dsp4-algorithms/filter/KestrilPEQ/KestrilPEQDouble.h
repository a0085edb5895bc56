#pragma once

#include <cstdint>

#include "dsp4-math/BqPeak.h"
#include "dsp4-math/BqPeakDouble.h"
#include "dsp4-math/SmoothedValue.h"
#include "filter/KestrilPEQ/KestrilPEQ.h"

// A three-band parametric tone stack with a sweepable middle: a low peak in double precision
// (its poles sit close to the unit circle), middle and high peaks in single precision. The
// input is taken down by 15 dB first. Band amplitudes (A, the peak's gain being A^2 at its
// centre) and the middle frequency glide with block-rate smoothers (3.2 ms) that start at 0,
// so the first blocks after construction are coloured until they settle or reset() ends the
// ramp. A knob k sets the amplitude 10^((30 k - 15) / 40): -15 .. +15 dB over 0..1, unclamped.
//
// Setters on the owner's control path, process() on its audio thread; nothing allocates.
class KestrilPEQDouble {
public:
    using Band = KestrilPEQ::Band;

    KestrilPEQDouble(std::int32_t blockSize, float sampleRate, const Band& low, const Band& mid, const Band& high);

    // blockSize samples, in place.
    void process(float* block);

    void setBass(float knob) { KestrilControls::setAmplitude(lowAmplitude_, knob); }
    void setMid(float knob) { KestrilControls::setAmplitude(midAmplitude_, knob); }
    void setTreble(float knob) { KestrilControls::setAmplitude(highAmplitude_, knob); }
    // Outside 20 .. 20000 Hz it writes "unexpected valueHz == <Hz>" and is applied all the same.
    void setMidFreq(float hz);
    void reset();

private:
    std::int32_t blockSize_;
    BqPeakDouble low_;
    BqPeak mid_;
    BqPeak high_;
    float midQ_;
    SmoothedValue lowAmplitude_;
    SmoothedValue midAmplitude_;
    SmoothedValue highAmplitude_;
    SmoothedValue midFreq_;
};
