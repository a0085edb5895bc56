#pragma once

#include "standins/BlockStandIns.h"
#include "reverb/VelmarSmallHall/VelmarSmallModulatedHallSetters.h"

// Stand-in of the VelmarSmallModulatedHall algorithm until its DSP body is written: the generated setters and
// the stereo process its units' block hook tells the sample count (standins/BlockStandIns.h).
class VelmarSmallModulatedHall : public amp::CountedStereoStandIn<VelmarSmallModulatedHallSetters> {
public:
    using CountedStereoStandIn::CountedStereoStandIn;
};
