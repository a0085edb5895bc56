#pragma once

#include "modulation/UniVibe/UniVibePhaseStage.h"

// One of the vibrato's four stages: the shared first-order phase-shift stage under the vibrato's
// name for it, with the corner setter and the sample step as the vibrato calls them. It adds no
// state and no arithmetic of its own, so the stage's sound is the shared stage's to the bit.
class UniVibeStage : public UniVibePhaseStage {
public:
    using UniVibePhaseStage::UniVibePhaseStage;

    void setFreq(float hz) { setFrequency(hz); }
    float process(float x) { return processSample(x); }
};
