#pragma once

#include <vector>

#include "dsp4-math/LfoQuad.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// On/off tremolo: while the LFO (an LfoQuad whose duty cycle skews its sine) is positive the
// gain rises towards 1 through one one-pole, otherwise it falls towards 0 through another, each
// taking over the other's value, so the gain moves between 0 and 1 with separate fall and rise
// times. The cutoffs follow the rate and the share p = 0.5 x duty + 0.25 of the cycle with a
// positive LFO: fall = rate / ((1 - p)(0.9 attack + 0.1) 1.414), rise = rate / (p (0.9 release
// + 0.1) 1.414). The mono sum is processed and copied to both outputs.
//
// Controls: rate in Hz (the control's range is 1.3..10; any finite rate is taken, a glide cutoff
// below 0 applied as 0) and duty cycle glide once per block; wet ("t30") per sample with 5 Hz;
// duty, attack and release ratios outside 0..1 are logged and taken as 0.
//
// Built for one block size and sample rate; one owner thread; process allocates, locks and
// logs nothing.
class TremoloVintage {
public:
    TremoloVintage(int blockSize, float sampleRate);

    // blockSize samples per buffer; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    void processMono(const float* in, float* out);
    void reset();

    void setRate(float hz, bool immediate);
    void setPeriodMs(float ms);
    void setDutyCycle(float knob, bool immediate);
    // The immediate flag has no effect: the ratios set the envelope cutoffs directly.
    void setAttackRatio(float knob, bool immediate);
    void setReleaseRatio(float knob, bool immediate);
    void setWetLvl(float knob, bool immediate);

    float getRate() const { return rateHz; }
    float getLfoValue() const { return lastLfo; }
    float getFallCutoff() const { return fallCutoff; }
    float getRiseCutoff() const { return riseCutoff; }
    // The glides of the rate (0), duty (1) and wet level (2): each one's weight of its target, a step.
    float getGlideWeight(int which) const {
        const SmoothedValue* glides[3] = {&rate, &duty, &wet};
        return glides[which < 0 ? 0 : (which > 2 ? 2 : which)]->getInputWeight();
    }

private:
    void updateCutoffs();

    LfoQuad lfo;
    float rateHz = 5.4f;
    float dutyCycle = 0.5f;
    float lastLfo = 0.0f;
    SmoothedValue rate; // rate and duty: 5 x the block size, stepped per block
    SmoothedValue duty;
    OnePoleLpf fallFilter;
    OnePoleLpf riseFilter;
    float sampleRate;
    int blockSize;
    SmoothedValue wet; // 5 Hz, stepped per sample
    StandardTaper wetTaper;
    float fallCutoff = 60.0f;
    float riseCutoff = 60.0f;
    float attackRatio = 0.5f;
    float releaseRatio = 0.5f;
    std::vector<float> buffer;
};
