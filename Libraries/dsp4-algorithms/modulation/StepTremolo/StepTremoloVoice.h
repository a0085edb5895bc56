#pragma once

#include "dsp4-math/SmoothedValue.h"

// The smoothed pan position and gain of one step of the step tremolo, applied to a stereo frame
// in place: the left slot by the cosine, the right by the sine of pan x pi/2 (rational
// approximations), both times the gain. Pan 0.5 is the equal-power centre. Pan and gain glide
// over one shared time constant (10 ms at construction).
class StepPanGain {
public:
    explicit StepPanGain(float sampleRate);

    // Scales *outL and *outR, which hold the frame to be panned.
    void process(float* outL, float* outR);
    void setGainTarget(float target) { gain.setTarget(target); }
    void setPanTarget(float target) { pan.setTarget(target); }
    void setGlideTime(float seconds);

private:
    SmoothedValue inputGain; // kept at 1: the frame arrives at its level
    SmoothedValue pan;
    SmoothedValue gain;
};
