#pragma once

#include "amp/EffectBlockStandIns.h"
#include "amp/AcdVelmarSmallRoom/AcdVelmarSmallRoomSetters.h"

// Stand-in of the AcdVelmarSmallRoom algorithm until its DSP body is written: the generated setters and
// the stereo process its units' block hook tells the sample count (amp/EffectBlockStandIns.h).
class AcdVelmarSmallRoom : public amp::CountedStereoStandIn<AcdVelmarSmallRoomSetters> {
public:
    using CountedStereoStandIn::CountedStereoStandIn;
};
