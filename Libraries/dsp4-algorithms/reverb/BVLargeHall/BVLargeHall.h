#pragma once

#include "reverb/common/BVHallRoomReverb.h"
#include "reverb/common/BVReverbVoicings.h"

// The large BV hall: an 80 ms tank with 6 ms stage sweeps and a -10 dB wet level.
// The network and the control mapping are BVHallReverb's (reverb/common/BVHallRoomReverb.h), the
// voicing is in reverb/common/BVReverbVoicings.cpp.
class BVLargeHall : public BVHallReverb {
public:
    BVLargeHall(int blockSize, float sampleRate) : BVHallReverb(blockSize, sampleRate, bvvoicing::largeHall()) {}
};
