#pragma once

#include "reverb/acdLegacy/common/AcdVelmarBaseReverb.h"

// The small room on the legacy hall base (AcdVelmarBaseReverb, over the shared hall network, tells the
// model, its limits and its threading) with the small room's record; every control a 0..1 knob.
class AcdVelmarSmallRoom : public AcdVelmarBaseReverb {
public:
    AcdVelmarSmallRoom(int blockSize, float sampleRate);
};
