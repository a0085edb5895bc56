#pragma once

#include "dsp4-math/SmoothedValue.h"

// The smoothed pan position and gain of one step of the step tremolo, applied to a stereo frame
// in place: the left slot by the cosine, the right by the sine of pan x pi/2 (rational
// approximations), both times the gain. Pan 0.5 is the equal-power centre. Pan and gain glide
// over one shared time constant (10 ms at construction).
class StepTremoloVoice {
public:
    explicit StepTremoloVoice(float sampleRate);

    // Scales *outL and *outR, which hold the frame to be panned, and returns the right one; the
    // inputs are not read (the frame arrives in the output slots).
    float processSample(float inL, float inR, float* outL, float* outR);
    void setLevel(float target) { level.setTarget(target); }
    void setPan(float target) { pan.setTarget(target); }
    // The pan and level smoothers' time constant, in seconds.
    void setSmoothing(float seconds);

private:
    [[maybe_unused]] float sampleRate;
    SmoothedValue pan;
    SmoothedValue level;
};
