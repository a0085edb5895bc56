#pragma once

#include "reverb/common/SpringNetwork.h"

// The 1965 amp's spring reverb on the shared spring network (SpringNetwork tells the model, its
// limits and its threading), every control a 0..1 knob: WetLvl is a linear gain, Decay and Tone
// move their one-pole coefficients linearly across the record's ranges.
class AcdSpring65 : public SpringNetwork {
public:
    AcdSpring65(int blockSize, float sampleRate);

    void setWetLvl(float gain, bool immediate) { setWetLevelLinear(gain, immediate); }
    void setDecay(float knob) { setDecayKnob(knob); }
    void setTone(float knob) { setToneKnob(knob); }
};
