#pragma once

#include "dsp4-math/LfoSine.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// Bias tremolo: a plain sine gain between L x (1 - intensity) and L, with L the level control,
// 1..1.9952623 (0 to +6 dB through the "t30" taper). Controls: rate 0.75..12 Hz, intensity and
// level 0..1, each limited to its range (a NaN, which would stay in the smoother for good, taken
// as 0) and gliding once per block with a 5 ms
// time constant. The level starts at 0, so the output is silent until the level is set.
//
// Built for one block size and sample rate; one owner thread; process allocates, locks and
// logs nothing.
class TremoloBias {
public:
    static constexpr float kMinRateHz = 0.75f;
    static constexpr float kMaxRateHz = 12.0f;

    TremoloBias(int blockSize, float sampleRate);

    // blockSize samples per buffer; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    void setRate(float hz, bool immediate);
    void setIntensity(float knob, bool immediate);
    void setLevel(float knob, bool immediate);

    float getSampleRate() const { return sampleRate; }
    // The rate the glide heads for, as setRate held it.
    float getRateTarget() const { return rate.getTarget(); }
    // The glides of the rate (0), intensity (1) and level (2): each one's weight of its target, a step.
    float getGlideWeight(int which) const {
        const SmoothedValue* glides[3] = {&rate, &intensity, &level};
        return glides[which < 0 ? 0 : (which > 2 ? 2 : which)]->getInputWeight();
    }

private:
    float sampleRate;
    int blockSize;
    LfoSine lfo;
    float levelRange = 0.9952623f; // 10^0.3 - 1
    float levelFloor = 1.0f;
    SmoothedValue rate;
    SmoothedValue intensity;
    SmoothedValue level;
    StandardTaper levelTaper;
};
