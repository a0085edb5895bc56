#pragma once

#include <vector>

#include "dsp4-math/LfoQuad.h"
#include "dsp4-math/SmoothedValue.h"
#include "modulation/common/TremoloControls.h"

// Shaped sine tremolo: the gain is a 0..1 wave from an LfoQuad (offset and amplitude 0.5) whose
// duty cycle skews the sine by phase modulation (0.5 is a pure raised cosine starting at 0),
// whose shape moves the phase of that skew, and whose clip amount multiplies the wave by up to
// two and clips it at 1; the wet level mixes the tremolo with the dry signal. Both channels get
// the same gain.
//
// Controls: rate 1.3..10 Hz and wet ("t30" taper) glide per sample with 5 Hz; duty cycle, clip
// and shape (0..1; a value outside is logged and taken as 0) glide once per block.
//
// Built for one block size and sample rate; one owner thread; process allocates, locks and
// logs nothing.
class TremoloSine {
public:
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

    float getRate() const { return controls.rateHz; }
    float getLfoValue() const { return lastLfo; }

private:
    // The block's duty, shape and clip steps, then its gains and wet levels.
    void startBlock();

    LfoQuad lfo;
    float lfoClip = 0.0f;
    float shape = 0.5f;
    float lastLfo = 0.0f;
    int blockSize;
    modulation::TremoloControls controls; // the rate glides per sample
    SmoothedValue clip;
    SmoothedValue shapeSmooth;
    float clipFactor = 1.0f;
    std::vector<float> rateRun; // blockSize values each
    std::vector<float> gainRun;
    std::vector<float> wetRun;
};
