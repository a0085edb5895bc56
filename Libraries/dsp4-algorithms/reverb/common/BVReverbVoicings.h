#pragma once

#include "reverb/common/BVHallRoomReverb.h"
#include "reverb/common/BVPlateReverb.h"

// The voicings of the BV halls, rooms and plates: one shared record of engine values, and what
// each variant changes in it.
namespace bvvoicing {

BVReverbVoicing largeHall();
BVReverbVoicing smallHall();
BVReverbVoicing largeRoom();
BVReverbVoicing smallRoom();
BVPlateVoicing largePlate();
BVPlateVoicing smallPlate();

} // namespace bvvoicing
