#pragma once

#include "reverb/acdLegacy/common/AcdVelmarBaseReverb.h"

// The large hall on the legacy hall base (AcdVelmarBaseReverb, over the shared hall network, tells the
// model, its limits and its threading) with the large hall's record; every control a 0..1 knob.
class AcdVelmarLargeHall : public AcdVelmarBaseReverb {
public:
    AcdVelmarLargeHall(int blockSize, float sampleRate);
};
