#pragma once

#include "reverb/common/BVHallRoomReverb.h"
#include "reverb/common/BVReverbVoicings.h"

// The large BV room: a 33 ms tank at 85 %, damped 0.3 ms sweeps, the input all-passes on;
// Decay 0..1 gives a loop gain of 0.3556..0.8, RoomSize 0..100 ms.
// The network and the control mapping are BVRoomReverb's (reverb/common/BVHallRoomReverb.h), the
// voicing is in reverb/common/BVReverbVoicings.cpp.
class BVLargeRoom : public BVRoomReverb<BVLargeRoomLaws> {
public:
    BVLargeRoom(int blockSize, float sampleRate)
        : BVRoomReverb(blockSize, sampleRate, bvvoicing::largeRoom()) {}
};
