#pragma once

#include <vector>

#include "dsp4-math/LfoQuad.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// Shaped sine tremolo: the gain is a 0..1 wave from an LfoQuad (offset and amplitude 0.5) whose
// duty cycle skews the sine by phase modulation (0.5 is a pure raised cosine starting at 0),
// whose shape moves the phase of that skew, and whose clip amount multiplies the wave by up to
// two and clips it at 1; the wet level mixes the tremolo with the dry signal. Both channels get
// the same gain.
//
// Controls: rate 1.3..10 Hz (a period in ms sets 1000 / ms unlimited, a backwards rate held at
// minus the sample rate) and wet ("t30" taper) glide per sample with 5 Hz; duty cycle, clip
// and shape (0..1; a value outside is logged and taken as 0) glide once per block.
//
// Built for one block size and sample rate; one owner thread; process allocates, locks and
// logs nothing.
class TremoloSine {
public:
    static constexpr float kMinRateHz = 1.3f;
    static constexpr float kMaxRateHz = 10.0f;

    TremoloSine(int blockSize, float sampleRate);

    // blockSize samples per buffer; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    void processMono(const float* in, float* out);
    void reset();

    void setRate(float hz, bool immediate);
    void setPeriodMs(float ms);
    void setDutyCycle(float knob, bool immediate);
    void setLfoClip(float knob, bool immediate);
    void setShape(float knob, bool immediate);
    void setWetLvl(float knob, bool immediate);

    float getRate() const { return rateHz; }
    float getLfoValue() const { return lastLfo; }
    // The glides of the rate (0), duty (1), clip (2), shape (3) and wet level (4): each one's weight of its target, a step.
    float getGlideWeight(int which) const {
        const SmoothedValue* glides[5] = {&rate, &duty, &clip, &shapeSmooth, &wet};
        return glides[which < 0 ? 0 : (which > 4 ? 4 : which)]->getInputWeight();
    }

private:
    // The block's duty, shape and clip steps, then its gains and wet levels.
    void startBlock();

    LfoQuad lfo;
    float rateHz = 5.4f;
    float dutyCycle = 0.5f;
    float lfoClip = 0.0f;
    float shape = 0.5f;
    float lastLfo = 0.0f;
    int blockSize;
    SmoothedValue rate; // 5 Hz, stepped per sample
    SmoothedValue duty; // duty, clip and shape: 5 x the block size, stepped per block
    SmoothedValue clip;
    SmoothedValue shapeSmooth;
    SmoothedValue wet; // 5 Hz, stepped per sample
    StandardTaper wetTaper;
    // The block's run of values, worked out before its samples: the rate, the oscillator and the
    // wet level step in the order the samples would step them and depend on no output, so the
    // runs give each sample the bits a step per sample gives.
    std::vector<float> rateRun; // blockSize values each
    std::vector<float> gainRun;
    std::vector<float> wetRun;
    // The rate the tremolo is built for: a period's rate is held at minus it.
    float sampleRate;
};
