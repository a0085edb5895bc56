#pragma once

#include "reverb/common/BVHallRoomReverb.h"
#include "reverb/common/BVReverbVoicings.h"

// The small BV room: the large room's voicing with a lower starting decay; Decay 0..1 gives
// a loop gain of 0..0.3556, RoomSize 0..30 ms.
// The network and the control mapping are BVRoomReverb's (reverb/common/BVHallRoomReverb.h), the
// voicing is in reverb/common/BVReverbVoicings.cpp.
class BVSmallRoom : public BVRoomReverb<BVSmallRoomLaws> {
public:
    BVSmallRoom(int blockSize, float sampleRate)
        : BVRoomReverb(blockSize, sampleRate, bvvoicing::smallRoom()) {}
};
