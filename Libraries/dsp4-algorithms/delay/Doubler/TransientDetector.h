#pragma once

#include "dsp4-math/OnsetDetector.h"

// The doubler's pick-attack test under its own name: the math library's onset detector (a fast
// and a slow follower of |x| compared in dB, one report per attack, re-armed below the line less
// the hysteresis or under the floor), with detect() as the doubler's per-sample call. It adds no
// state, so the engine and every owner that reads its detector see the same settings and answers.
class TransientDetector : public OnsetDetector {
public:
    using OnsetDetector::OnsetDetector;

    // True on the sample at which an onset is recognised; x is the sum of both channels.
    bool detect(float x) { return process(x); }
};
