#pragma once

#include "reverb/common/VelmarModulatedReverb.h"

// The small modulated hall: the chorused hall network (rvb::VelmarModulatedReverb tells the model, its
// controls and its threading) over the small hall's record, with less early reflection and
// shorter-damped combs.
class VelmarSmallModulatedHall : public rvb::VelmarModulatedReverb {
public:
    VelmarSmallModulatedHall(int blockSize, float sampleRate);
};
