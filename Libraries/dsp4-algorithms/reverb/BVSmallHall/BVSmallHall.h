#pragma once

#include "reverb/common/BVHallRoomReverb.h"
#include "reverb/common/BVReverbVoicings.h"

// The small BV hall: a 100 ms tank with 3 ms stage sweeps, a lower starting decay and a
// -10 dB wet level.
// The network and the control mapping are BVHallReverb's (reverb/common/BVHallRoomReverb.h), the
// voicing is in reverb/common/BVReverbVoicings.cpp.
class BVSmallHall : public BVHallReverb {
public:
    BVSmallHall(int blockSize, float sampleRate) : BVHallReverb(blockSize, sampleRate, bvvoicing::smallHall()) {}
};
