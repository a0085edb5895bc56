#pragma once

#include "reverb/common/VelmarModulatedReverb.h"

// The large modulated hall: the chorused hall network (VelmarModulatedReverb tells the model, its
// controls and its threading) over the large hall's record.
class VelmarLargeModulatedHall : public VelmarModulatedReverb {
public:
    VelmarLargeModulatedHall(int blockSize, float sampleRate);
};
