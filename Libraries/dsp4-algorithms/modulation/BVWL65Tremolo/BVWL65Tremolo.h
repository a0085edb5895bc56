#pragma once

#include <array>

#include "dsp4-math/LfoSine.h"
#include "dsp4-math/LinearRamp.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// Amp-panel tremolo on a switched ramp: a sine (2..10 Hz) is compared with a threshold; while it
// is above, a linear ramp rises to 1 in 23.8 ms, otherwise it falls in the fall time (73.2 ms at
// the slowest speed, 53.2 ms at the fastest). The ramp goes through an S-shaped response curve,
// loses depthLoss of its top, and attenuates the mono sum by 1 - intensity x curve, so full
// intensity leaves 0.14..0.19 of the signal, never silence. Both outputs carry the same signal.
//
// Controls: speed and intensity knobs 0..1 (limited; NaN taken as 0), every derived value gliding
// per sample through 3.2 ms smoothers unless set immediately. Built for one block size and
// sample rate; one owner thread; process allocates, locks and logs nothing.
class BVWL65Tremolo {
public:
    BVWL65Tremolo(int blockSize, float sampleRate);

    // blockSize samples per buffer; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    void setIntensity(float knob, bool immediate);
    void setSpeed(float knob, bool immediate);

    float getRampValue() const { return switchRamp.getValue(); }
    // The switched ramp itself: its steps up and down as last set.
    const LinearRamp& getSwitchRamp() const { return switchRamp; }
    // The switching threshold the sine is compared with, as last stepped.
    float getThreshold() const { return threshold.getCurrent(); }
    // The response curve's exponent as it glides (negative).
    float getCurve() const { return curve.getCurrent(); }
    float getSampleRate() const { return sampleRate; }
    // The six per-sample smoothers in member order: speed, intensity, threshold, curve, depth loss,
    // fall time.
    std::array<const SmoothedValue*, 6> getSmoothers() const {
        return {&speedHz, &intensity, &threshold, &curve, &depthLoss, &fallTime};
    }

private:
    int blockSize;
    float sampleRate;
    float minSpeedHz = 2.0f;
    float maxSpeedHz = 10.0f;
    SmoothedValue speedHz;
    SmoothedValue intensity;
    SmoothedValue threshold;
    SmoothedValue curve;
    SmoothedValue depthLoss;
    SmoothedValue fallTime;
    LfoSine lfo;
    float lossMin = 0.14125375f; // 10^-0.85
    float lossMax = 0.19054607f; // 10^-0.72
    LinearRamp switchRamp;
    StandardTaper intensityTaper;
    StandardTaper thresholdTaper;
    StandardTaper curveTaper;
};
