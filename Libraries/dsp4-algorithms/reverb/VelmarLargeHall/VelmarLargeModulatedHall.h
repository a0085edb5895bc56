#pragma once

#include "reverb/common/VelmarModulatedReverb.h"

// The large modulated hall: the chorused hall network (rvb::VelmarModulatedReverb tells the model, its
// controls and its threading) over the large hall's record.
class VelmarLargeModulatedHall : public rvb::VelmarModulatedReverb {
public:
    VelmarLargeModulatedHall(int blockSize, float sampleRate);
};
