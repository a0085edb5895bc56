#pragma once

#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"

// Two-band tone control: a one-pole crossover splits the input into low = lpf(x) and
// high = x - low, each weighted by a knob gain that glides with a 20 ms time constant.
// Both gains at 0.5 give half the input at every frequency.
class TwoBandTone {
public:
    TwoBandTone(float crossoverHz, float sampleRate);

    float process(float x) {
        const float low = lowPass_.process(x);
        return highGain_.process() * (x - low) + lowGain_.process() * low;
    }

    // Clears the crossover and jumps both gains to their targets.
    void reset();

    // Knob 0..1; outside that range an error is logged and the nearest end is used.
    void setLowTone(float knob);
    void setHighTone(float knob);

private:
    OnePoleLpf lowPass_;
    SmoothedValue lowGain_;
    SmoothedValue highGain_;
};
