#pragma once

#include "standins/BlockStandIns.h"
#include "reverb/AcdVelmarSmallRoom/AcdVelmarSmallRoomSetters.h"

// Stand-in of the AcdVelmarSmallRoom algorithm until its DSP body is written: the generated setters and
// the stereo process its units' block hook tells the sample count (standins/BlockStandIns.h).
class AcdVelmarSmallRoom : public amp::CountedStereoStandIn<AcdVelmarSmallRoomSetters> {
public:
    using CountedStereoStandIn::CountedStereoStandIn;
};
