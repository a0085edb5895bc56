#pragma once

#include "standins/BlockStandIns.h"
#include "reverb/VelmarLargeHall/VelmarLargeModulatedHallSetters.h"

// Stand-in of the VelmarLargeModulatedHall algorithm until its DSP body is written: the generated setters and
// the stereo process its units' block hook tells the sample count (standins/BlockStandIns.h).
class VelmarLargeModulatedHall : public amp::CountedStereoStandIn<VelmarLargeModulatedHallSetters> {
public:
    using CountedStereoStandIn::CountedStereoStandIn;
};
