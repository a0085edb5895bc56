#pragma once

#include "standins/BlockStandIns.h"
#include "reverb/AcdVelmarLargeHall/AcdVelmarLargeHallSetters.h"

// Stand-in of the AcdVelmarLargeHall algorithm until its DSP body is written: the generated setters and
// the stereo process its units' block hook tells the sample count (standins/BlockStandIns.h).
class AcdVelmarLargeHall : public amp::CountedStereoStandIn<AcdVelmarLargeHallSetters> {
public:
    using CountedStereoStandIn::CountedStereoStandIn;
};
