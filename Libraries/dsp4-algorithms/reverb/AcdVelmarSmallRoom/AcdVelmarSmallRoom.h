#pragma once

#include "reverb/common/VelmarHallNetwork.h"

// The small room on the shared hall network (VelmarHallNetwork tells the model, its limits and its
// threading), every control a 0..1 knob: WetLvl is a linear gain.
class AcdVelmarSmallRoom : public VelmarHallNetwork {
public:
    AcdVelmarSmallRoom(int blockSize, float sampleRate);

    // The wet level as a linear knob; a knob below 0.001 gives 0.001 (-60 dB).
    void setWetLvl(float gain, bool immediate) { setWetLevelLinear(gain, immediate); }
};
