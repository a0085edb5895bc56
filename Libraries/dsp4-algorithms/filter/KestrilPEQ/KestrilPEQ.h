#pragma once

#include "dsp4-math/BqPeak.h"
#include "dsp4-math/SmoothedValue.h"

// A three-band parametric tone control: low, middle and high peaking sections in series behind
// a fixed -15 dB input pad. A knob k sets its band's amplitude A = 10^((30 k - 15) / 40), the
// section's gain being A^2 at its centre: -15 .. +15 dB over 0..1, unclamped. The amplitudes
// and the middle frequency glide through 3.2 ms smoothers stepped every sample, each step
// re-tuning the three sections; the smoothers start at 0 (the bands glide in from amplitude 0
// and 0 Hz unless the owner resets). With every knob at 0.5 the whole control is a -15 dB gain.
// KestrilPEQDouble is the block-rate form with a double-precision low band.
//
// Setters on the owner's control path, process() on its audio thread; nothing allocates.
class KestrilPEQ {
public:
    struct Band {
        float gainDb;
        float freqHz;
        float q;
    };

    KestrilPEQ(int blockSize, float sampleRate, const Band& low, const Band& mid, const Band& high);
    virtual ~KestrilPEQ() = default;

    // blockSize samples, in place.
    void process(float* block);

    void setBass(float knob);
    void setMid(float knob);
    void setTreble(float knob);
    // Outside 20 .. 20000 Hz logs "unexpected valueHz == <Hz>" and is applied all the same, kept
    // within 1 Hz .. 0.49 of the sample rate, where the peak's design stays stable.
    void setMidFreq(float hz);
    virtual void reset();

    static float amplitudeForKnob(float knob);

    static constexpr double kInputTrim = 0.177827941; // -15 dB
    static constexpr float kInitialMidFreqHz = 500.0f;

private:
    int blockSize_;
    float sampleRate_;
    BqPeak low_;
    BqPeak mid_;
    BqPeak high_;
    float midQ_;
    SmoothedValue lowAmplitude_;
    SmoothedValue midAmplitude_;
    SmoothedValue highAmplitude_;
    SmoothedValue midFreq_;
};

// The setter rules both forms share.
namespace kestril {
// A knob whose amplitude is not finite is ignored: it would leave every later block NaN.
void setAmplitudeTarget(SmoothedValue& amplitude, float knob);
void setMidFreqTarget(SmoothedValue& midFreq, float hz, float sampleRate);
} // namespace kestril
