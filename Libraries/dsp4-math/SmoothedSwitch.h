#pragma once

#include "dsp4-math/SmoothedValue.h"

// An on/off gain: a state and a gain smoother starting at 0 (a time constant at a sample rate).
// Opening the switch sets the gain's target to 1, closing it to 0; applying it multiplies a sample
// by one smoothing step of the gain. Allocates nothing, locks nothing, logs nothing.
class SmoothedSwitch {
public:
    SmoothedSwitch(float timeConstantSec, float sampleRate) : gain_(0.0f, TimeConstantSec{timeConstantSec}, sampleRate) {}

    void setOpen(bool open) {
        open_ = open;
        gain_.setTarget(open ? 1.0f : 0.0f);
    }
    float apply(float x) { return x * gain_.process(); }

    bool isOpen() const { return open_; }
    float getGain() const { return gain_.getCurrent(); }

private:
    bool open_ = false;
    SmoothedValue gain_;
};
